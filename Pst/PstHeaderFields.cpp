#include "PstHeaderFields.h"

namespace PstHeaders {

void removeCR(QByteArray& text)
{
    text.replace('\r', QByteArray());
}

int my_stristr(const QByteArray& text, const QByteArray& needle, int from)
{
    if (needle.isEmpty()) {
        return from <= text.size() ? from : -1;
    }
    const int last = text.size() - needle.size();
    for (int i = qMax(0, from); i <= last; ++i) {
        if (qstrnicmp(text.constData() + i, needle.constData(), uint(needle.size())) == 0) {
            return i;
        }
    }
    return -1;
}

int header_get_field(const QByteArray& text, const QByteArray& pattern)
{
    const int found = my_stristr(text, pattern);
    if (found >= 0) {
        return found;
    }
    // A field on the first line has no line feed before it.
    const QByteArray bare = pattern.startsWith('\n') ? pattern.mid(1) : pattern;
    return qstrnicmp(text.constData(), bare.constData(), uint(bare.size())) == 0 && text.size() >= bare.size() ? 0 : -1;
}

bool header_has_field(const QByteArray& text, const QByteArray& pattern)
{
    return header_get_field(text, pattern) >= 0;
}

int header_end_field(const QByteArray& text, int field)
{
    for (int i = text.indexOf('\n', field + 2); i >= 0; i = text.indexOf('\n', i + 1)) {
        const char next = i + 1 < text.size() ? text.at(i + 1) : '\0';
        if (next != ' ' && next != '\t') {
            return i;
        }
    }
    return -1;
}

void header_strip_field(QByteArray& text, const QByteArray& pattern)
{
    for (int field = header_get_field(text, pattern); field >= 0; field = header_get_field(text, pattern)) {
        const int end = header_end_field(text, field);
        if (end < 0) {
            text.truncate(field);
        } else if (field == 0 && text.at(0) != '\n') {
            text.remove(0, end + 1);
        } else {
            text.remove(field, end - field);
        }
    }
}

QByteArray header_get_subfield(const QByteArray& text, int field, const QByteArray& name)
{
    if (field < 0) {
        return {};
    }
    const int end = header_end_field(text, field);
    const QByteArray value = text.mid(field + 1, end < 0 ? -1 : end - field - 1);
    QByteArray pattern = name;
    pattern += '=';
    pattern.truncate(58);
    // The parameter follows a blank; on a folded line that blank is often a tab.
    int found = -1;
    for (int at = my_stristr(value, pattern); at >= 0; at = my_stristr(value, pattern, at + 1)) {
        const char before = at > 0 ? value.at(at - 1) : '\0';
        if (before == ' ' || before == '\t' || before == ';') {
            found = at;
            break;
        }
    }
    if (found < 0) {
        return {};
    }
    int start = found + pattern.size();
    int stop = -1;
    if (start < value.size() && value.at(start) == '"') {
        ++start;
        stop = value.indexOf('"', start);
    } else {
        stop = value.indexOf(';', start);
    }
    return value.mid(start, stop < 0 ? -1 : stop - start);
}

void find_rfc822_headers(QByteArray& headers)
{
    static const QByteArray Rfc822("message/rfc822");
    for (int cut = headers.indexOf("\n\n"); cut >= 0; cut = headers.indexOf("\n\n")) {
        const QByteArray block = headers.left(cut + 1);
        headers = headers.mid(cut + 2);
        const int field = header_get_field(block, QByteArrayLiteral("\nContent-Type:"));
        if (field < 0) {
            continue;
        }
        const int colon = block.indexOf(':', field);
        int start = colon + 1;
        while (start < block.size() && block.at(start) == ' ') {
            ++start;
        }
        int stop = block.indexOf(';', start);
        const int lineEnd = block.indexOf('\n', start);
        if (stop < 0 || (lineEnd >= 0 && lineEnd < stop)) {
            stop = lineEnd < 0 ? block.size() : lineEnd;
        }
        if (block.mid(start, stop - start).trimmed().compare(Rfc822, Qt::CaseInsensitive) == 0) {
            return;
        }
    }
}

QByteArray quote_string(const QByteArray& text)
{
    QByteArray quoted;
    quoted.reserve(text.size());
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted;
}

bool acceptable_ext(const QByteArray& name)
{
    Q_UNUSED(name)
    return true;
}

} // namespace PstHeaders
