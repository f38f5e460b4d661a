/*
 * Turns raw message text into the rich text of the feed. convertTextAsLink cuts the text at its
 * links, wraps these in anchors and sends the runs between them through percent-decoding, smiley
 * replacement and escaping. showsAsPlainText foretells whether that work would change what is
 * seen, so its tests must follow any change to the conversion or the patterns.
 */
#include "Forms/TalkTab/FeedText.h"

#include "Utils/TextUtils.h"

#include <QRegularExpression>
#include <QUrl>

namespace FeedText {

namespace {

/// Links of the schemes the feed makes clickable, in raw (unescaped) text.
const QRegularExpression& linkPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:https?://|www\.|mailto:|xmpp:)[^\s<>"]+)"), QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

/// The smiley codes in raw text, tried in the order of their pictures.
const QRegularExpression& smileyPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(:-\)|;-\)|:-\(|;-\(|;_\(|:-D|>:-O|;-O|;-\*|;p|:p|;-D)"));
    return pattern;
}

QString decoded(const QString& text)
{
    if (!text.contains(QLatin1Char('%'))) {
        return text;
    }
    // "%41" becomes "A", while "%FF" is no valid UTF-8, yields the replacement character and makes
    // the function return its input.
    const QByteArray bytes = QByteArray::fromPercentEncoding(text.toUtf8());
    const QString result = QString::fromUtf8(bytes);
    // Not UTF-8 after decoding: shown as it came.
    return result.contains(QChar::ReplacementCharacter) && !text.contains(QChar::ReplacementCharacter) ? text : result;
}

/// Escaped text with smileys as pictures and blanks kept.
QString plain(const QString& raw)
{
    QString out;
    int from = 0;
    auto it = smileyPattern().globalMatch(raw);
    // Rich text collapses runs of blanks, so each pair becomes one wide space: three blanks give
    // "&ensp;" and a blank. Escaping comes first, or the ampersand of the entity would be escaped
    // as well.
    auto escapeRun
        = [](const QString& run) { return escape(run).replace(QStringLiteral("  "), QStringLiteral("&ensp;")); };
    while (it.hasNext()) {
        const auto match = it.next();
        out += escapeRun(raw.mid(from, match.capturedStart() - from));
        const QString file = AppUtils::Text::smileFile(match.captured(), true);
        out += file.isEmpty() ? escape(match.captured())
                              : QStringLiteral(R"(<img height="24" width="24" src="%1">)").arg(escape(file));
        from = match.capturedEnd();
    }
    out += escapeRun(raw.mid(from));
    return out;
}

// The shown text goes in as it is, so callers must escape it; href and color are escaped here.
// Passing all three to one arg() call keeps a "%2" inside a link from being taken for a place
// marker.
QString anchor(const QString& href, const QString& shown, const QString& color)
{
    return QStringLiteral(R"(<a style="color: %1" href="%2">%3</a>)").arg(escape(color), escape(href), shown);
}

} // namespace

QString escape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '"':
            out += QStringLiteral("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool isOpenableLink(const QString& url)
{
    const QString scheme = QUrl(url).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")
        || scheme == QLatin1String("xmpp");
}

// In doubt the answer is false, which only costs the conversion. "At 12:30" has a colon, so the
// patterns are tried, none matches and it is plain; two blanks in a row are not, because the
// conversion treats them specially.
bool showsAsPlainText(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Every link and smiley holds ":", ";" or "www." (a quote holds ">" and ":"): a text
    // without them needs no pattern.
    bool mayMatch = false;
    QChar before;
    for (const QChar c : trimmed) {
        switch (c.unicode()) {
        case '%':
            return false;
        case ':':
        case ';':
            mayMatch = true;
            break;
        case ' ':
            if (before == QLatin1Char(' ') || before == QLatin1Char('\n')) {
                return false;
            }
            break;
        case '\n':
            if (before == QLatin1Char(' ')) {
                return false;
            }
            break;
        default:
            if (c.isSpace() || c.category() == QChar::Other_Control) {
                return false;
            }
        }
        before = c;
    }
    if (trimmed.contains(QLatin1String("www."), Qt::CaseInsensitive)) {
        mayMatch = true;
    }
    if (!mayMatch) {
        return true;
    }
    return !linkPattern().match(trimmed).hasMatch() && !smileyPattern().match(trimmed).hasMatch()
        && findQuote(text).whole.isEmpty();
}

QString fileLinkName(const QString& url)
{
    // The name is cut off before decoding, so an encoded slash cannot split it. The pattern then
    // drops the tag that ChatContainer::storageName adds: "report-1a2b3c.tar.gz" shows as
    // "report.tar.gz".
    QString name = url.section(QLatin1Char('/'), -1);
    name = decoded(name);
    static const QRegularExpression tagged(QStringLiteral(R"(^(.+)-\w{6}(\..*)?$)"));
    const auto match = tagged.match(name);
    if (match.hasMatch()) {
        return match.captured(1) + match.captured(2);
    }
    return name;
}

QString convertTextAsLink(const QString& text, bool fileLink, const QString& linkColor)
{
    const QString trimmed = text.trimmed();
    QString out;
    if (fileLink) {
        out = anchor(trimmed, escape(fileLinkName(trimmed)), linkColor);
    } else {
        int from = 0;
        // Links are sought before decoding, so href keeps its percent codes and only the shown
        // text is decoded.
        auto it = linkPattern().globalMatch(trimmed);
        while (it.hasNext()) {
            const auto match = it.next();
            out += plain(decoded(trimmed.mid(from, match.capturedStart() - from)));
            const QString link = match.captured();
            QString href = link;
            if (link.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) {
                href.prepend(QStringLiteral("http://"));
            }
            out += anchor(href, escape(decoded(link)), linkColor);
            from = match.capturedEnd();
        }
        out += plain(decoded(trimmed.mid(from)));
    }
    // Done last, so that the tag is not escaped and newlines that came out of decoding are covered
    // too.
    return out.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

Quote findQuote(const QString& message)
{
    if (!message.contains(QLatin1Char('>'))) {
        return {};
    }
    // "." stops at a newline: the quote is its first line and the following lines that begin with ">".
    static const QRegularExpression pattern(
        QStringLiteral(R"(>(.+\s\(\d{2}\.\d{2}.\d{4} \d{2}:\d{2}:\d{2}\):\s)([^\n]*(\n>[^\n]*)*))"));
    // For the lines ">Ann (date and time): hi", ">more" and "reply", the whole is the first two
    // lines, the header "Ann (date and time): " without its ">", and the text "hi" plus the line
    // ">more" with its mark kept.
    const auto match = pattern.match(message);
    if (!match.hasMatch()) {
        return {};
    }
    return { match.captured(0), match.captured(1), match.captured(2) };
}

} // namespace FeedText
