#include "HtmlEditor/StyleInliner.h"

#include "HtmlEditor/SafeWebPage.h"

#include <QtCore/QMap>
#include <QtCore/QRegularExpression>
#include <QtWebKit/QWebElement>
#include <QtWebKitWidgets/QWebFrame>

QString mergeStyles(QString base, QString overriding)
{
    if (base.isEmpty()) {
        return overriding;
    }
    const QStringList parts = overriding.split(QLatin1Char(';'));
    for (const QString& part : parts) {
        const QString name = part.section(QLatin1Char(':'), 0, 0);
        if (name.isEmpty()) {
            continue;
        }
        // The name must not be the end of a longer property name ("color" in
        // "background-color").
        const QRegularExpression declaration(
            QStringLiteral("(?<![\\w-])") + QRegularExpression::escape(name) + QStringLiteral(":.+?(?:;|$)"));
        base.remove(declaration);
    }
    if (!base.endsWith(QLatin1Char(';'))) {
        base.append(QLatin1Char(';'));
    }
    return base + overriding;
}

QString moveStyleTagInsideClasses(const QString& html)
{
    ParsingWebPage page;
    page.load(html);
    QWebFrame* frame = page.mainFrame();
    const QWebElement document = frame->documentElement();

    QString sheet = document.findFirst(QStringLiteral("style")).toInnerXml();
    sheet.remove(QStringLiteral("\n\t"));

    QMap<QString, QString> rules;
    static const QRegularExpression rule(QStringLiteral("(\\.?\\w*)\\n?\\t?\\s*{([^}]*)}"));
    auto matches = rule.globalMatch(sheet);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        rules.insert(match.captured(1), match.captured(2));
    }

    for (auto it = rules.cbegin(); it != rules.cend(); ++it) {
        const QString& selector = it.key();
        if (selector.isEmpty() || selector == QLatin1String(".")) {
            continue;
        }
        const bool isClass = selector.startsWith(QLatin1Char('.'));
        const QWebElementCollection elements = document.findAll(selector);
        for (QWebElement element : elements) {
            const QString own = element.attribute(QStringLiteral("style"));
            element.setAttribute(
                QStringLiteral("style"), isClass ? mergeStyles(own, it.value()) : mergeStyles(it.value(), own));
        }
    }
    return frame->toHtml();
}
