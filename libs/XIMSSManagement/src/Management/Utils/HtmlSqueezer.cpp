#include "Utils/HtmlSqueezer.h"

#include "LibAssertion/ArgumentWarning.h"

#include <QDebug>
#include <QRegularExpression>
#include <QRegularExpressionMatch>
#include <QStringList>
#include <xmlParser/xmlParser.h>

namespace {

// The length of a text as escaped UTF-8 inside XML.
int escapedLength(QStringView text)
{
    if (text.isEmpty()) {
        return 0;
    }
    return static_cast<int>(ToXMLStringTool::lengthXMLString(text.toUtf8().constData()));
}

// The UTF-16 length of the longest start of @p text that is made of whole code
// points and whose escaped length is at most @p limit; at least one code point,
// so that cutting always makes progress.
int fittingPrefix(QStringView text, int limit)
{
    int length = 0;
    int escaped = 0;
    while (length < text.size()) {
        const int step
            = text.at(length).isHighSurrogate() && length + 1 < text.size() && text.at(length + 1).isLowSurrogate() ? 2
                                                                                                                    : 1;
        const int next = escapedLength(text.mid(length, step));
        if (length > 0 && escaped + next > limit) {
            break;
        }
        escaped += next;
        length += step;
    }
    return length;
}

// The pass over one line. The line being built is `pending` (text outside
// tags, completed tags included) followed by `tag` (an open tag, from its
// "<" on); both are in input order and together always shorter than the
// limit, so every line handed to `result` is within the limit.
class LineBreaker
{
public:
    LineBreaker(int maxLength, const QString& separator)
        : m_maxLength(maxLength)
        , m_separator(separator)
    {
    }

    void appendToPending(const QString& chunk)
    {
        const QString fitted = fit(chunk);
        m_pending += fitted;
        m_pendingLength += escapedLength(fitted);
    }

    void appendToTag(const QString& chunk)
    {
        const QString fitted = fit(chunk);
        m_tag += fitted;
        m_tagLength += escapedLength(fitted);
    }

    void closeTag()
    {
        m_pending += m_tag;
        m_pendingLength += m_tagLength;
        m_tag.clear();
        m_tagLength = 0;
    }

    QString finish()
    {
        m_result += m_pending;
        m_result += m_tag;
        return m_result;
    }

private:
    void emitLine(QStringView line)
    {
        m_result += line;
        m_result += m_separator;
    }

    void flushPending()
    {
        emitLine(m_pending);
        m_pending.clear();
        m_pendingLength = 0;
    }

    // Makes room for @p chunk by ending lines, and returns what of it is left
    // to append (a word longer than a line is cut here).
    QString fit(const QString& chunk)
    {
        const int chunkLength = escapedLength(chunk);
        if (chunkLength == 0) {
            return chunk;
        }

        if (!m_pending.isEmpty() && m_pendingLength + m_tagLength + chunkLength >= m_maxLength) {
            // Prefer a break right after the last tag of the pending text ...
            static const QRegularExpression tagEnd(QStringLiteral(">|&gt;"));
            const QRegularExpressionMatch last = lastMatch(tagEnd, m_pending);
            if (last.hasMatch() && last.capturedEnd() < m_pending.size()) {
                emitLine(QStringView(m_pending).left(last.capturedEnd()));
                m_pending.remove(0, last.capturedEnd());
                m_pendingLength = escapedLength(m_pending);
            }
            // ... but if the rest still does not fit, break where the chunk starts.
            if (m_pendingLength + m_tagLength + chunkLength >= m_maxLength) {
                flushPending();
            }
        }

        // Only reached with nothing pending: a long tag breaks between its attributes.
        if (!m_tag.isEmpty() && m_tagLength + chunkLength >= m_maxLength) {
            emitLine(m_tag);
            m_tag.clear();
            m_tagLength = 0;
        }

        if (chunkLength < m_maxLength) {
            return chunk;
        }

        qCritical() << "Word legth more then max length " << m_maxLength << " (" << chunk << ")";
        QString rest = chunk;
        while (escapedLength(rest) >= m_maxLength) {
            const int cut = fittingPrefix(rest, m_maxLength);
            emitLine(QStringView(rest).left(cut));
            rest.remove(0, cut);
        }
        return rest;
    }

    static QRegularExpressionMatch lastMatch(const QRegularExpression& expression, const QString& text)
    {
        QRegularExpressionMatch last;
        for (auto it = expression.globalMatch(text); it.hasNext();) {
            last = it.next();
        }
        return last;
    }

    const int m_maxLength;
    const QString& m_separator;
    QString m_result;
    QString m_pending;
    int m_pendingLength = 0;
    QString m_tag;
    int m_tagLength = 0;
};

} // namespace

namespace AppUtils::HTML {

HtmlSqueezer::HtmlSqueezer(int maxLength, const QString& separator)
    : m_maxLength(maxLength)
    , m_separator(separator)
{
}

QString HtmlSqueezer::squeeze(const QString& html) const
{
    QStringList lines = html.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        line = squeezeLine(line);
    }
    return lines.join(QLatin1Char('\n'));
}

QString HtmlSqueezer::squeezeLine(const QString& line) const
{
    if (line.isEmpty()) {
        LibAssertion::warnInputArgument("html", "' is empty!");
        return {};
    }
    if (m_maxLength <= 0) {
        qWarning() << "Max length less or equal zero!";
        return {};
    }
    if (m_maxLength > DefaultMaxLength) {
        qWarning() << "Max length greater then default max length!";
        return {};
    }
    if (m_separator.size() > MaxLineWithSeparator - m_maxLength) {
        qWarning() << "Separator length greater then max separator length!";
        return {};
    }

    // HTML white space (ASCII only: a no-break space must not become a break),
    // tag brackets and their escaped forms.
    static const QRegularExpression token(QStringLiteral(R"(\s|<|>|&gt;|&lt;)"));

    LineBreaker breaker(m_maxLength, m_separator);
    bool tagOpen = false;
    int position = 0;
    for (QRegularExpressionMatch match = token.match(line, position); match.hasMatch();
         match = token.match(line, position)) {
        const QString found = match.captured();
        if (found == QLatin1String("<") || found == QLatin1String("&lt;")) {
            const QString before = line.mid(position, match.capturedStart() - position);
            tagOpen ? breaker.appendToTag(before) : breaker.appendToPending(before);
            breaker.appendToTag(found);
            tagOpen = true;
        } else if (found == QLatin1String(">") || found == QLatin1String("&gt;")) {
            breaker.appendToTag(line.mid(position, match.capturedEnd() - position));
            breaker.closeTag();
            tagOpen = false;
        } else {
            const QString upToBlank = line.mid(position, match.capturedEnd() - position);
            tagOpen ? breaker.appendToTag(upToBlank) : breaker.appendToPending(upToBlank);
        }
        position = match.capturedEnd();
    }
    const QString rest = line.mid(position);
    tagOpen ? breaker.appendToTag(rest) : breaker.appendToPending(rest);
    return breaker.finish();
}

} // namespace AppUtils::HTML
