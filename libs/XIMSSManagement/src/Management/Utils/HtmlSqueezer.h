#pragma once

#include <QString>

namespace AppUtils::HTML {

/// Breaks the lines of an HTML mail body so that none is longer than the
/// line limit of Internet mail. Lengths are measured as the text travels in
/// XIMSS XML: bytes of its UTF-8 form after XML escaping ("&" counts 5, "<" and
/// ">" 4, '"' and "'" 6). Breaks go where HTML keeps its meaning: after white
/// space, after a tag, before a tag, or between the attributes of a tag; only
/// a word longer than a line is cut inside, on a code-point boundary. The
/// result is the input, in order, with only separators added, and no line of
/// it is longer than the limit (unless the limit is below the length of one
/// escaped character).
///
/// The composer uses the limit 998 with the separator "\r\n" (998 + 2 = the
/// 1000 of RFC 5322). Keeps no state between calls.
class HtmlSqueezer
{
public:
    /// The largest accepted limit.
    static constexpr int DefaultMaxLength = 998;
    /// Limit and separator together may not exceed this.
    static constexpr int MaxLineWithSeparator = 1000;

    HtmlSqueezer(int maxLength, const QString& separator);

    /// Every "\n"-separated line of @p html through squeezeLine(), joined with "\n".
    QString squeeze(const QString& html) const;

    /// One line with separators inserted; empty (and a logged warning) for an
    /// empty line, a limit outside 1..998 or a separator longer than
    /// 1000 - limit.
    QString squeezeLine(const QString& line) const;

private:
    int m_maxLength;
    QString m_separator;
};

} // namespace AppUtils::HTML
