#include "HtmlEditor/StyleInliner.h"

#include "HtmlEditor/HtmlTree.h"

#include <QtCore/QMap>
#include <QtCore/QRegularExpression>

#include <algorithm>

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

/// Whether @p element matches @p selector, a class (".name") or an element name, as a
/// browser matches them in a document without a document type (names in any letter
/// case). A name that is no CSS identifier (it starts with a digit) matches nothing.
bool matches(const HtmlTree::Node* element, const QString& selector, bool isClass)
{
    const QString name = isClass ? selector.mid(1) : selector;
    if (name.isEmpty() || name.at(0).isDigit()) {
        return false;
    }
    if (!isClass) {
        return HtmlTree::Document::name(element).compare(name, Qt::CaseInsensitive) == 0;
    }
    const QString classes = HtmlTree::Document::attribute(element, "class");
    if (classes.isEmpty()) {
        return false;
    }
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\n\\f\\r]+"));
    const QStringList names = classes.split(blanks, Qt::SkipEmptyParts);
    return std::any_of(names.cbegin(), names.cend(),
        [&name](const QString& each) { return each.compare(name, Qt::CaseInsensitive) == 0; });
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
    HtmlTree::Document document(html);
    const HtmlTree::Node* style = document.findFirst("style");
    if (!style) {
        return html;
    }
    QString sheet = HtmlTree::Document::text(style);
    sheet.remove(QStringLiteral("\n\t"));

    QMap<QString, QString> rules;
    static const QRegularExpression rule(QStringLiteral("(\\.?\\w*)\\n?\\t?\\s*{([^}]*)}"));
    auto found = rule.globalMatch(sheet);
    while (found.hasNext()) {
        const QRegularExpressionMatch match = found.next();
        rules.insert(match.captured(1), match.captured(2));
    }

    for (auto it = rules.cbegin(); it != rules.cend(); ++it) {
        const QString& selector = it.key();
        const bool isClass = selector.startsWith(QLatin1Char('.'));
        document.forEachElement([&](HtmlTree::Node* element) {
            if (!matches(element, selector, isClass)) {
                return;
            }
            const QString own = HtmlTree::Document::attribute(element, "style");
            HtmlTree::Document::setAttribute(
                element, "style", isClass ? mergeStyles(own, it.value()) : mergeStyles(it.value(), own));
        });
    }
    HtmlTree::WritePolicy policy;
    policy.rawScriptText = true;
    return document.write(document.node(), policy);
}
