#include "Utils/HtmlUtils.h"

#include "Utils/TextUtils.h"

#include <QRegularExpression>
#include <QRegularExpressionMatch>
#include <QTextDocument>
#include <QVector>

namespace {

const QLatin1String quoteMark("&gt;");
const QLatin1String lineBreak("<br/>");

QString plainAnchor()
{
    return QStringLiteral(R"(<a href="\1">\1</a>)");
}

// The quote depth of a line: the "&gt;" marks in the run of '&', 'g', 't' and
// ';' that opens it (marks separated by blanks count up to the first blank).
int quoteDepth(const QString& line)
{
    static const QRegularExpression marks(QStringLiteral("^[&gt;]{0,}"));
    return marks.match(line).captured().count(quoteMark);
}

// Marks the lines of one blockquote fragment with "&gt;".
QString markQuotedLines(const QString& fragment)
{
    static const QRegularExpression openingTag(QStringLiteral(R"((<(blockquote|div|br|p|h\d).*?>))"));
    static const QRegularExpression closingThenBreak(
        QStringLiteral(R"((<\/(blockquote|div|p|h\d)>)((?!<\/?blockquote|<\/?div|<\/?p|<\/?h\d).)*?<\/?br)"));
    static const QRegularExpression breakIntoBlock(
        QStringLiteral(R"((<br\/?>)%1((?!<br).)*<\/?(blockquote|div|p|h\d))").arg(quoteMark));

    QString copy = fragment;
    copy.replace(openingTag, QStringLiteral("\\1") + quoteMark);

    // A closing block tag that a line break follows starts a new quoted line.
    QVector<int> insertAt;
    for (auto it = closingThenBreak.globalMatch(copy); it.hasNext();) {
        insertAt.append(it.next().capturedEnd(1));
    }
    for (int i = 0; i < insertAt.size(); ++i) {
        copy.insert(insertAt.at(i) + i * quoteMark.size(), quoteMark);
    }

    // A line break whose new line runs straight into a block boundary loses its mark.
    for (QRegularExpressionMatch match = breakIntoBlock.match(copy); match.hasMatch();
         match = breakIntoBlock.match(copy)) {
        copy.remove(match.capturedEnd(1), quoteMark.size());
    }
    return copy;
}

} // namespace

namespace AppUtils::HTML {

QString replaceSpecialSymbolsToHtml(const QString& text)
{
    QString result = text;
    // The ampersand goes first so that the entities made below stay intact.
    result.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    result.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    result.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    result.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    result.replace(QLatin1Char('`'), QLatin1String("&#x60;"));
    result.replace(QLatin1Char('\n'), lineBreak);
    return result;
}

QString replaceLinksToHtml(const QString& text)
{
    static const QRegularExpression link(AppUtils::Text::urlRegularPattern());
    QString result = text;
    return result.replace(link, plainAnchor());
}

QString convertPlainTextLinksToHtml(const QString& text, const QString& linkColor)
{
    static const QRegularExpression link(AppUtils::Text::urlRegularPattern());
    const QString anchor = !linkColor.isEmpty()
        ? QStringLiteral(R"(<a href="\1" style="color: %1;">\1</a>)").arg(linkColor)
        : plainAnchor();
    QString result = text;
    return result.replace(link, anchor);
}

QString& removeHtmlComments(QString& html)
{
    static const QRegularExpression comment(
        QStringLiteral(R"((?=<!--)([\s\S]*?)-->)"), QRegularExpression::MultilineOption);
    return html.remove(comment);
}

QString replaceQuotingToHtml(const QString& html)
{
    if (html.isEmpty()) {
        return {};
    }
    QString text = html;
    if (!text.endsWith(lineBreak)) {
        text += lineBreak;
    }

    QVector<int> levels;
    QString result;
    const QStringList lines = text.split(lineBreak);
    for (const QString& line : lines) {
        const int depth = quoteDepth(line);
        if (levels.isEmpty() && depth == 0) {
            result += line + lineBreak;
            continue;
        }
        if (levels.isEmpty()) {
            levels.append(depth);
            result += QLatin1String("<blockquote>");
        } else if (levels.last() < depth) {
            // Opens depth - top levels when the stack holds 1..top; a stack that
            // began deeper opens fewer or none.
            const int top = levels.last();
            const int last = (depth - top) + levels.size();
            for (int level = top + 1; level <= last; ++level) {
                levels.append(level);
                result += QLatin1String("<blockquote>");
            }
        } else if (levels.last() > depth) {
            for (int count = levels.last() - depth; count > 0 && !levels.isEmpty(); --count) {
                levels.removeLast();
                result += QLatin1String("</blockquote>");
            }
        }
        result += line.mid(quoteMark.size() * depth).trimmed() + lineBreak;
    }
    result.chop(lineBreak.size());
    return result;
}

QString replaceQuotingToPlain(QString html, QStringList blockquotes)
{
    for (int i = 0; i < blockquotes.size(); ++i) {
        const QString fragment = blockquotes.at(i);
        const QString marked = markQuotedLines(fragment);
        html.replace(fragment, marked);
        for (int j = i + 1; j < blockquotes.size(); ++j) {
            blockquotes[j].replace(fragment, marked);
        }
    }

    html.remove(QStringLiteral("\"=\"\""));
    static const QRegularExpression blockquoteTags(QStringLiteral("(<blockquote.*?>)|(</blockquote>)"));
    html.remove(blockquoteTags);

    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

} // namespace AppUtils::HTML
