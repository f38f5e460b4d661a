#include "Forms/ChatV2/WebSnippet/PageHeadReader.h"

#include <QElapsedTimer>

#include <libxml/HTMLparser.h>

namespace {

/// How often (in characters read) the time budget is looked at.
constexpr int BudgetStride = 65536;
/// The longest named character reference of HTML is shorter.
constexpr int MaxReferenceName = 32;

bool isSpace(QChar c)
{
    const ushort u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\f' || u == '\r';
}

bool isAsciiLetter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool isAsciiAlnum(QChar c)
{
    return isAsciiLetter(c) || (c.unicode() >= '0' && c.unicode() <= '9');
}

/// Whether @p text at @p at starts with @p word (ASCII, lower case), letters compared without case.
bool startsWithNoCase(QStringView text, int at, QLatin1String word)
{
    if (at < 0 || text.size() - at < word.size()) {
        return false;
    }
    for (int i = 0; i < word.size(); ++i) {
        if (text.at(at + i).toLower() != QLatin1Char(word.at(i))) {
            return false;
        }
    }
    return true;
}

/// Where @p needle (ASCII) next starts in @p text from @p from, or -1.
int find(QStringView text, int from, QLatin1String needle)
{
    return from > text.size() ? -1 : int(text.indexOf(needle, from));
}

/// The elements whose content is text up to their own end tag ("raw text" of HTML): markup
/// inside them is not read. The title's content is kept; the others' is skipped.
bool isRawText(QStringView name)
{
    static const QLatin1String names[]
        = { QLatin1String("script"), QLatin1String("style"), QLatin1String("title"), QLatin1String("textarea"),
              QLatin1String("xmp"), QLatin1String("iframe"), QLatin1String("noembed"), QLatin1String("noframes") };
    for (const QLatin1String& n : names) {
        if (name.compare(n, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

/// Where the end tag of raw-text element @p name begins, from @p from; -1 when it never comes.
/// Each "<" is looked at once, so the search is linear.
int findEndTag(QStringView text, int from, QStringView name)
{
    int at = from;
    while (true) {
        at = find(text, at, QLatin1String("</"));
        if (at == -1) {
            return -1;
        }
        const int after = at + 2 + int(name.size());
        if (after <= text.size() && text.mid(at + 2, name.size()).compare(name, Qt::CaseInsensitive) == 0
            && (after == text.size() || isSpace(text.at(after)) || text.at(after) == QLatin1Char('/')
                || text.at(after) == QLatin1Char('>'))) {
            return at;
        }
        at += 2;
    }
}

/// The Windows-1252 characters that numeric references 0x80 to 0x9F stand for in HTML.
uint windows1252(uint code)
{
    static const ushort table[32] = { 0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
        0x0160, 0x2039, 0x0152, 0x8D, 0x017D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178 };
    return code >= 0x80 && code <= 0x9F ? table[code - 0x80] : code;
}

void appendCodePoint(QString& out, uint code)
{
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        code = 0xFFFD;
    }
    code = windows1252(code);
    if (QChar::requiresSurrogates(code)) {
        out += QChar(QChar::highSurrogate(code));
        out += QChar(QChar::lowSurrogate(code));
    } else {
        out += QChar(ushort(code));
    }
}

/// Reads a numeric reference after "&#" at @p at; its end (after ";" if one is there) or -1.
int readNumeric(QStringView raw, int at, QString& out)
{
    bool hex = false;
    if (at < raw.size() && (raw.at(at) == QLatin1Char('x') || raw.at(at) == QLatin1Char('X'))) {
        hex = true;
        ++at;
    }
    uint code = 0;
    int digits = 0;
    while (at < raw.size()) {
        const ushort u = raw.at(at).unicode();
        int digit = -1;
        if (u >= '0' && u <= '9') {
            digit = u - '0';
        } else if (hex && u >= 'a' && u <= 'f') {
            digit = u - 'a' + 10;
        } else if (hex && u >= 'A' && u <= 'F') {
            digit = u - 'A' + 10;
        }
        if (digit < 0) {
            break;
        }
        // Past the last code point the value only needs to stay out of range.
        if (code <= 0x10FFFF) {
            code = code * (hex ? 16 : 10) + uint(digit);
        }
        ++digits;
        ++at;
    }
    if (digits == 0) {
        return -1;
    }
    appendCodePoint(out, code);
    if (at < raw.size() && raw.at(at) == QLatin1Char(';')) {
        ++at;
    }
    return at;
}

/// Reads a named reference after "&" at @p at; its end or -1 when it names nothing known.
int readNamed(QStringView raw, int at, QString& out)
{
    int end = at;
    while (end < raw.size() && end - at < MaxReferenceName && isAsciiAlnum(raw.at(end))) {
        ++end;
    }
    if (end == at || end >= raw.size() || raw.at(end) != QLatin1Char(';')) {
        return -1;
    }
    const QByteArray name = raw.mid(at, end - at).toLatin1();
    const htmlEntityDesc* entity = htmlEntityLookup(reinterpret_cast<const xmlChar*>(name.constData()));
    if (!entity) {
        return -1;
    }
    appendCodePoint(out, entity->value);
    return end + 1;
}

/// One meta tag's keys and content as the tokenizer met them (the first of each attribute).
struct MetaTag
{
    QStringView property;
    QStringView name;
    QStringView content;
    bool hasProperty = false;
    bool hasName = false;
    bool hasContent = false;
};

class Tokenizer
{
public:
    Tokenizer(QStringView text, int budgetMs)
        : m_text(text.left(PageHeadReader::MaxChars))
        , m_budgetMs(budgetMs)
    {
        m_head.complete = text.size() <= PageHeadReader::MaxChars;
        m_clock.start();
    }

    PageHeadReader::Head run()
    {
        int at = 0;
        int nextCheck = BudgetStride;
        while (at != -1 && at < m_text.size()) {
            if (at >= nextCheck) {
                nextCheck = at + BudgetStride;
                if (m_budgetMs > 0 && m_clock.elapsed() > m_budgetMs) {
                    m_head.complete = false;
                    break;
                }
            }
            at = int(m_text.indexOf(QLatin1Char('<'), at));
            if (at == -1) {
                break;
            }
            at = markup(at);
        }
        return m_head;
    }

private:
    /// Reads the markup that starts with "<" at @p at; where reading goes on, or -1 to stop.
    int markup(int at)
    {
        const int next = at + 1;
        if (next >= m_text.size()) {
            return -1;
        }
        const QChar c = m_text.at(next);
        if (c == QLatin1Char('!')) {
            if (startsWithNoCase(m_text, next + 1, QLatin1String("--"))) {
                // "<!-->" and "<!--->" end where they stand, as in a browser.
                const int end = find(m_text, next - 1 + 2, QLatin1String("-->"));
                return end == -1 ? -1 : end + 3;
            }
            return skipTo(next + 1, QLatin1Char('>'));
        }
        if (c == QLatin1Char('?')) {
            return skipTo(next + 1, QLatin1Char('>'));
        }
        if (c == QLatin1Char('/')) {
            if (next + 1 < m_text.size() && isAsciiLetter(m_text.at(next + 1))) {
                int nameEnd = next + 1;
                const QStringView name = tagName(nameEnd);
                if (name.compare(QLatin1String("head"), Qt::CaseInsensitive) == 0) {
                    return -1;
                }
                MetaTag ignored;
                return attributes(nameEnd, nullptr, ignored);
            }
            return skipTo(next + 1, QLatin1Char('>'));
        }
        if (!isAsciiLetter(c)) {
            return next;
        }
        int nameEnd = next;
        const QStringView name = tagName(nameEnd);
        const bool isMeta = name.compare(QLatin1String("meta"), Qt::CaseInsensitive) == 0;
        MetaTag meta;
        const int end = attributes(nameEnd, isMeta ? &meta : nullptr, meta);
        if (end == -1) {
            // A tag cut by the end of the text counts for nothing, as in a browser.
            return -1;
        }
        if (isMeta) {
            keep(meta);
            return end;
        }
        if (name.compare(QLatin1String("body"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("plaintext"), Qt::CaseInsensitive) == 0) {
            return -1;
        }
        if (!isRawText(name)) {
            return end;
        }
        const int close = findEndTag(m_text, end, name);
        const bool isTitle = name.compare(QLatin1String("title"), Qt::CaseInsensitive) == 0;
        if (isTitle && !m_head.hasTitle) {
            m_head.hasTitle = true;
            m_head.title = (close == -1 ? m_text.mid(end) : m_text.mid(end, close - end)).toString();
        }
        return close;
    }

    /// The tag name from @p at; @p at moves past it.
    QStringView tagName(int& at) const
    {
        const int start = at;
        while (at < m_text.size() && !isSpace(m_text.at(at)) && m_text.at(at) != QLatin1Char('/')
            && m_text.at(at) != QLatin1Char('>')) {
            ++at;
        }
        return m_text.mid(start, at - start);
    }

    /// Past the next @p c from @p from, or -1.
    int skipTo(int from, QChar c) const
    {
        const int found = from > m_text.size() ? -1 : int(m_text.indexOf(c, from));
        return found == -1 ? -1 : found + 1;
    }

    /// Reads a tag's attributes from @p at up to and past its ">"; -1 when the text ends first.
    /// With @p wanted set, the first property, name and content attributes go into @p meta.
    int attributes(int at, const MetaTag* wanted, MetaTag& meta) const
    {
        const int size = int(m_text.size());
        while (true) {
            while (at < size && (isSpace(m_text.at(at)) || m_text.at(at) == QLatin1Char('/'))) {
                ++at;
            }
            if (at >= size) {
                return -1;
            }
            if (m_text.at(at) == QLatin1Char('>')) {
                return at + 1;
            }
            // A name runs to white space, "/", ">" or "="; its first character may be "=".
            const int nameStart = at++;
            while (at < size && !isSpace(m_text.at(at)) && m_text.at(at) != QLatin1Char('/')
                && m_text.at(at) != QLatin1Char('>') && m_text.at(at) != QLatin1Char('=')) {
                ++at;
            }
            const QStringView attributeName = m_text.mid(nameStart, at - nameStart);
            while (at < size && isSpace(m_text.at(at))) {
                ++at;
            }
            QStringView value;
            if (at < size && m_text.at(at) == QLatin1Char('=')) {
                ++at;
                while (at < size && isSpace(m_text.at(at))) {
                    ++at;
                }
                if (at >= size) {
                    return -1;
                }
                const QChar quote = m_text.at(at);
                if (quote == QLatin1Char('"') || quote == QLatin1Char('\'')) {
                    const int close = int(m_text.indexOf(quote, at + 1));
                    if (close == -1) {
                        return -1;
                    }
                    value = m_text.mid(at + 1, close - at - 1);
                    at = close + 1;
                } else if (quote != QLatin1Char('>')) {
                    const int start = at;
                    while (at < size && !isSpace(m_text.at(at)) && m_text.at(at) != QLatin1Char('>')) {
                        ++at;
                    }
                    value = m_text.mid(start, at - start);
                }
            }
            if (wanted) {
                take(meta, attributeName, value);
            }
        }
    }

    /// Only the first of each attribute counts, as in a browser.
    static void take(MetaTag& meta, QStringView name, QStringView value)
    {
        if (!meta.hasProperty && name.compare(QLatin1String("property"), Qt::CaseInsensitive) == 0) {
            meta.property = value;
            meta.hasProperty = true;
        } else if (!meta.hasName && name.compare(QLatin1String("name"), Qt::CaseInsensitive) == 0) {
            meta.name = value;
            meta.hasName = true;
        } else if (!meta.hasContent && name.compare(QLatin1String("content"), Qt::CaseInsensitive) == 0) {
            meta.content = value;
            meta.hasContent = true;
        }
    }

    void keep(const MetaTag& meta)
    {
        if (meta.content.isEmpty()) {
            return;
        }
        for (const QStringView key : { meta.property, meta.name }) {
            // Keys are short words; a longer one is no key the preview reads.
            if (key.isEmpty() || key.size() > 64) {
                continue;
            }
            const QString lower = key.trimmed().toString().toLower();
            if (m_head.metas.contains(lower) || m_head.metas.size() >= PageHeadReader::MaxKeys) {
                continue;
            }
            m_head.metas.insert(lower, meta.content.toString());
        }
    }

    const QStringView m_text;
    const int m_budgetMs;
    QElapsedTimer m_clock;
    PageHeadReader::Head m_head;
};

} // namespace

PageHeadReader::Head PageHeadReader::read(QStringView text, int budgetMs)
{
    return Tokenizer(text, budgetMs).run();
}

QString PageHeadReader::decodeReferences(QStringView raw)
{
    QString out;
    out.reserve(int(raw.size()));
    int at = 0;
    while (at < raw.size()) {
        const int amp = int(raw.indexOf(QLatin1Char('&'), at));
        if (amp == -1) {
            out += raw.mid(at);
            break;
        }
        out += raw.mid(at, amp - at);
        at = amp + 1;
        const int end = at < raw.size() && raw.at(at) == QLatin1Char('#') ? readNumeric(raw, at + 1, out)
                                                                          : readNamed(raw, at, out);
        if (end == -1) {
            out += QLatin1Char('&');
        } else {
            at = end;
        }
    }
    return out;
}

QString PageHeadReader::plainText(QStringView raw, int maxChars)
{
    // Tags and comments out first, as a rich-text reader drops them before it decodes what is
    // left: "&lt;b&gt;" stays as the text "<b>".
    QString text;
    text.reserve(qMin(int(raw.size()), maxChars));
    int at = 0;
    while (at < raw.size() && text.size() < maxChars) {
        const QChar c = raw.at(at);
        const QChar next = at + 1 < raw.size() ? raw.at(at + 1) : QChar();
        if (c == QLatin1Char('<') && (isAsciiLetter(next) || next == QLatin1Char('/') || next == QLatin1Char('!'))) {
            const bool comment = startsWithNoCase(raw, at + 1, QLatin1String("!--"));
            const int end = comment ? find(raw, at + 2, QLatin1String("-->")) : int(raw.indexOf(QLatin1Char('>'), at));
            if (end == -1) {
                break;
            }
            at = comment ? end + 3 : end + 1;
            continue;
        }
        text += c;
        ++at;
    }
    return decodeReferences(text).simplified();
}
