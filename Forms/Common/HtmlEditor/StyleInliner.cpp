#include "HtmlEditor/StyleInliner.h"

#include "HtmlEditor/SafeWebPage.h"

#include <QtCore/QMap>
#include <QtCore/QRegularExpression>
#include <QtWebKit/QWebElement>
#include <QtWebKitWidgets/QWebFrame>

namespace {

/// A character that may stand inside a property name: ASCII letters, digits, "_" and "-".
bool isNameCharacter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-';
}

/// @p text without each declaration "<name>:<value>" whose name is not the end of a longer
/// property name ("color" in "background-color"); a declaration runs through its ";", or to
/// the end. The value holds at least one character and does not cross a line break (one
/// that ends the text excepted, which stays).
QString withoutDeclarations(const QString& text, const QString& name)
{
    const QString key = name + QLatin1Char(':');
    QString kept;
    int copied = 0;
    int from = 0;
    for (;;) {
        const int start = text.indexOf(key, from);
        if (start < 0) {
            break;
        }
        from = start + 1;
        if (start > 0 && isNameCharacter(text.at(start - 1))) {
            continue;
        }
        int end = start + key.size();
        if (end >= text.size() || text.at(end) == QLatin1Char('\n')) {
            continue;
        }
        ++end;
        while (end < text.size() && text.at(end) != QLatin1Char(';') && text.at(end) != QLatin1Char('\n')) {
            ++end;
        }
        if (end < text.size() && text.at(end) == QLatin1Char(';')) {
            ++end;
        } else if (end < text.size() && end != text.size() - 1) {
            continue; // a line break inside the text: not a declaration of one line
        }
        kept += QStringView(text).mid(copied, start - copied);
        copied = end;
        from = end;
    }
    if (copied == 0) {
        return text;
    }
    kept += QStringView(text).mid(copied);
    return kept;
}

} // namespace

QString mergeStyles(QString base, QString overriding)
{
    if (base.isEmpty()) {
        return overriding;
    }
    // Many elements take the same rule: the merge is plain text work, no pattern per name.
    const QStringList parts = overriding.split(QLatin1Char(';'));
    for (const QString& part : parts) {
        const QString name = part.section(QLatin1Char(':'), 0, 0);
        if (name.isEmpty()) {
            continue;
        }
        base = withoutDeclarations(base, name);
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
