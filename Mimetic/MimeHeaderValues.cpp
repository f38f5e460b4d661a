/*
 * Turns the raw header values of a mail message into typed data: values with parameters, address
 * lists, dates, and text in a fitting charset. The parsers walk a string by an index that
 * readQuoted() and readComment() move forward, so a delimiter inside quotes or comments splits
 * nothing. Pieces are cut out first and decoded afterwards, through decodeWords() or
 * joinParameters(). Bytes without a usable charset go to headerText(), which tries UTF-8 before
 * the guess of eightBitText(). No state is kept between calls, and input that does not read is
 * skipped or gives an empty or invalid result.
 */
#include "Mimetic/MimeHeaderValues.h"

#include "Utils/RFC2047.h"

#include <QTextCodec>
#include <QTimeZone>
#include <QVector>

#include <algorithm>

namespace MimeHeaderValues {

namespace {

using Kestrune::Mail::Address;
using Kestrune::Mail::AddressCollection;

bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

/// Whether @p bytes read as UTF-8 without a single invalid sequence.
bool isValidUtf8(const QByteArray& bytes)
{
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    // A sequence cut off at the end is not counted as invalid but as remaining, so both counters
    // are needed: a lone 0xD0 as the last byte fails by the second one.
    return state.invalidChars == 0 && state.remainingChars == 0;
}

/// Reads a quoted string starting at the '"' at @p i; @p i ends after the closing quote (or
/// at the end). Backslash escapes are undone.
QString readQuoted(const QString& text, int& i)
{
    QString out;
    // Steps over the opening quote, which the caller must be standing on. Without a closing quote
    // the rest of the text becomes the content.
    ++i;
    while (i < text.size()) {
        const QChar c = text.at(i);
        // A backslash that is the last character has nothing to escape and is kept as an ordinary
        // character.
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            out += text.at(i + 1);
            i += 2;
            continue;
        }
        ++i;
        if (c == QLatin1Char('"')) {
            break;
        }
        out += c;
    }
    return out;
}

/// Skips a comment starting at the '(' at @p i (nested, with escapes); returns its text.
QString readComment(const QString& text, int& i)
{
    QString out;
    // Counts the open parentheses. The outermost pair is left out of the result and inner ones are
    // kept: "(a (b) c)" gives "a (b) c". An unclosed comment takes the rest of the text.
    int depth = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            out += text.at(i + 1);
            i += 2;
            continue;
        }
        ++i;
        if (c == QLatin1Char('(')) {
            if (depth++ > 0) {
                out += c;
            }
        } else if (c == QLatin1Char(')')) {
            if (--depth == 0) {
                break;
            }
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

// Text without "=?" cannot hold an encoded word, so it is only trimmed and the decoder is not run.
QString decodeWords(const QString& text)
{
    if (!text.contains(QLatin1String("=?"))) {
        return text.trimmed();
    }
    return RFC2047().decode(text);
}

// A parameter as it was read: the name in lower case with its "*" suffixes still on, the value
// unquoted but not decoded. joinParameters() needs both in this form.
struct RawParameter
{
    QString name;
    QString value;
};

// Undoes %XX escapes into bytes, not characters, since one character may take several: "%E2%82%AC"
// becomes the three bytes E2 82 AC. A "%" without a readable hex number after it stays as it is.
QByteArray percentDecoded(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    QByteArray out;
    out.reserve(bytes.size());
    for (int i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) == '%' && i + 2 < bytes.size()) {
            bool ok = false;
            const int value = bytes.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += char(value);
                i += 2;
                continue;
            }
        }
        out += bytes.at(i);
    }
    return out;
}

// Falls back to headerText() when the charset is empty or has no codec, so an unknown name still
// gives text.
QString textInCharset(const QByteArray& bytes, const QString& charset)
{
    QTextCodec* codec = charset.isEmpty() ? nullptr : QTextCodec::codecForName(charset.toLatin1());
    if (codec) {
        return codec->toUnicode(bytes);
    }
    return headerText(bytes);
}

/// Joins the RFC 2231 sections of the parameters: "name*" and "name*0*", "name*1", … in
/// their numeric order; an extended first section names the charset ("utf-8'en'…").
QMap<QString, QString> joinParameters(const QVector<RawParameter>& raw)
{
    struct Section
    {
        int index;
        bool encoded;
        QString value;
    };
    QMap<QString, QString> plain;
    QMap<QString, QVector<Section>> extended;
    for (const RawParameter& parameter : raw) {
        const int star = parameter.name.indexOf(QLatin1Char('*'));
        if (star < 0) {
            // Of several ordinary parameters with the same name, the first one counts.
            if (!plain.contains(parameter.name)) {
                plain.insert(parameter.name, decodeWords(parameter.value));
            }
            continue;
        }
        const QString base = parameter.name.left(star);
        QString rest = parameter.name.mid(star + 1);
        // "name*" leaves an empty rest: encoded, section 0. "name*0*" leaves "0*": encoded,
        // section 0 once the star is cut. "name*1" leaves "1": section 1, taken literally.
        const bool encoded = rest.endsWith(QLatin1Char('*')) || rest.isEmpty();
        if (rest.endsWith(QLatin1Char('*'))) {
            rest.chop(1);
        }
        bool ok = true;
        const int index = rest.isEmpty() ? 0 : rest.toInt(&ok);
        if (!ok || index < 0 || index > 999) {
            continue;
        }
        extended[base].append({ index, encoded, parameter.value });
    }
    for (auto it = extended.begin(); it != extended.end(); ++it) {
        QVector<Section>& sections = it.value();
        // The sort is stable so that sections with the same number stay in message order. With the
        // numbers 0, 1, 1, 2 the loop below takes 0 and the first 1, then stops at the second 1
        // because it expects 2.
        std::stable_sort(
            sections.begin(), sections.end(), [](const Section& a, const Section& b) { return a.index < b.index; });
        QString charset;
        QByteArray bytes;
        int expected = 0;
        for (const Section& section : std::as_const(sections)) {
            if (section.index != expected) {
                break; // a missing section ends the value
            }
            ++expected;
            QString value = section.value;
            // Just the first section can carry the charset'language' prefix. In
            // "utf-8'en'%E2%82%AC" the quotes are at 5 and 8, which gives the charset "utf-8" and
            // the value "%E2%82%AC"; the language is dropped. Without two quotes the value is left
            // whole.
            if (section.encoded && section.index == 0) {
                const int first = value.indexOf(QLatin1Char('\''));
                const int second = first < 0 ? -1 : value.indexOf(QLatin1Char('\''), first + 1);
                if (second >= 0) {
                    charset = value.left(first);
                    value = value.mid(second + 1);
                }
            }
            // Sections are joined as bytes and converted once at the end, so a multi-byte
            // character split between two sections still decodes.
            bytes += section.encoded ? percentDecoded(value) : value.toUtf8();
        }
        // Replaces an ordinary parameter of the same name: with both "filename" and "filename*"
        // present, the extended one wins wherever it stood.
        plain.insert(it.key(), textInCharset(bytes, charset));
    }
    return plain;
}

/// Splits an address list into its items at the commas (and group delimiters) outside
/// quoted strings, comments and angle brackets.
QStringList splitAddressList(const QString& text)
{
    QStringList items;
    QString current;
    bool inAngle = false;
    for (int i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"')) {
            const int start = i;
            // Called only to move the index past the string. The item gets the original text,
            // quotes and escapes included, because readAddress() parses it again.
            readQuoted(text, i);
            current += text.mid(start, i - start);
            continue;
        }
        if (c == QLatin1Char('(')) {
            const int start = i;
            readComment(text, i);
            current += text.mid(start, i - start);
            continue;
        }
        ++i;
        if (c == QLatin1Char('<')) {
            inAngle = true;
        } else if (c == QLatin1Char('>')) {
            inAngle = false;
        } else if (!inAngle && (c == QLatin1Char(',') || c == QLatin1Char(';'))) {
            // A ";" ends a group just as a comma ends an item: "team: a@x, b@y;" gives "a@x", "
            // b@y" and an empty last item, which parseAddressList() drops.
            items << current;
            current.clear();
            continue;
        } else if (!inAngle && c == QLatin1Char(':')) {
            // "group name:" opens a group: its name is not an address.
            current.clear();
            continue;
        }
        current += c;
    }
    items << current;
    return items;
}

/// One address of a list item: the angle address and the display name before it, or a
/// bare address with its comment as the name.
Address readAddress(const QString& item)
{
    // Quoted text collects in name and unquoted text in outside, until a "<" shows that outside
    // belongs to the display name as well. At the end hasAngle decides which buffer holds the
    // address.
    QString name;
    QString comment;
    QString outside;
    QString angle;
    bool inAngle = false;
    bool hasAngle = false;
    for (int i = 0; i < item.size();) {
        const QChar c = item.at(i);
        if (c == QLatin1Char('"') && !inAngle) {
            name += readQuoted(item, i);
            continue;
        }
        if (c == QLatin1Char('(')) {
            const QString text = readComment(item, i);
            // The first comment wins. It serves as the name only for an item without an angle
            // address: "j@d (John)" gives the address "j@d" and the name "John".
            if (comment.isEmpty()) {
                comment = text;
            }
            continue;
        }
        ++i;
        if (c == QLatin1Char('<') && !hasAngle) {
            inAngle = true;
            hasAngle = true;
            name += outside;
            outside.clear();
            continue;
        }
        if (c == QLatin1Char('>') && inAngle) {
            inAngle = false;
            continue;
        }
        if (inAngle) {
            angle += c;
        } else if (hasAngle) {
            // text after the angle address: ignored
        } else {
            outside += c;
        }
    }
    QString address;
    if (hasAngle) {
        address = angle.trimmed();
        address.remove(QLatin1Char(' '));
    } else {
        address = outside.trimmed();
        // Quoted text without an angle address is a quoted local part: keep it as written.
        if (!name.isEmpty()) {
            address = QString(name + outside).trimmed();
            name.clear();
        }
        name = comment;
    }
    QString display = decodeWords(name.simplified());
    // The charset repair is tried only when decoding changed nothing. A name from an encoded word
    // was already converted by its declared charset.
    if (display == name.simplified()) {
        display = repairCp1251Name(display);
    }
    // A bare address has no display name: the address is never made its own name (a message
    // stored again would carry "addr" <addr>).
    return Address(address, display);
}

// Compares the first three letters without regard to case, so "July" gives 7 as "Jul" does. 0
// means no month, and parseDate() rejects it.
int monthOf(const QString& name)
{
    static const char* const Months[]
        = { "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec" };
    const QString lower = name.left(3).toLower();
    for (int i = 0; i < 12; ++i) {
        if (lower == QLatin1String(Months[i])) {
            return i + 1;
        }
    }
    return 0;
}

/// The offset in seconds of a zone ("+0200", "EST", "Z"); false when it is not one.
bool zoneOffset(const QString& zone, int* seconds)
{
    if (zone.size() == 5 && (zone.at(0) == QLatin1Char('+') || zone.at(0) == QLatin1Char('-'))) {
        bool ok = false;
        // The four digits are read as one number and split by 100: "+0530" gives 530, so 5 hours
        // and 30 minutes, 19800 seconds. Minutes of 60 or more make it no zone.
        const int value = zone.mid(1).toInt(&ok);
        if (!ok || value % 100 >= 60) {
            return false;
        }
        *seconds = (value / 100 * 3600 + value % 100 * 60) * (zone.at(0) == QLatin1Char('-') ? -1 : 1);
        return true;
    }
    static const struct
    {
        const char* name;
        int hours;
    } Names[] = { { "UT", 0 }, { "UTC", 0 }, { "GMT", 0 }, { "EST", -5 }, { "EDT", -4 }, { "CST", -6 }, { "CDT", -5 },
        { "MST", -7 }, { "MDT", -6 }, { "PST", -8 }, { "PDT", -7 } };
    const QString upper = zone.toUpper();
    for (const auto& name : Names) {
        if (upper == QLatin1String(name.name)) {
            *seconds = name.hours * 3600;
            return true;
        }
    }
    // Military zones carry no reliable meaning (RFC 5322 4.3): read as UTC.
    if (upper.size() == 1 && upper.at(0).isLetter() && upper != QLatin1String("J")) {
        *seconds = 0;
        return true;
    }
    return false;
}

} // namespace

QString eightBitText(const QByteArray& bytes)
{
    // Cyrillic words in CP1251 are runs of letters above 0xC0; Western text in
    // Windows-1252 has its accented letters one by one between ASCII ones.
    const QString cyrillic = QTextCodec::codecForName("CP1251")->toUnicode(bytes);
    // Counts letters in the range А to я. The Windows-1252 bytes of "été" read in CP1251 as "йtй":
    // the "t" resets the count, it never reaches 3, and the text stays Western.
    int run = 0;
    for (const QChar c : cyrillic) {
        if (c.unicode() >= 0x0410 && c.unicode() <= 0x044f) {
            if (++run >= 3) {
                return cyrillic;
            }
        } else if (c.unicode() > 0x7f || c.isLetter()) {
            // ASCII digits, blanks and punctuation do not get here and leave the count alone, so
            // three Cyrillic initials with dots between them still make a run.
            run = 0;
        }
    }
    return QTextCodec::codecForName("Windows-1252")->toUnicode(bytes);
}

QString headerText(const QByteArray& bytes)
{
    // UTF-8 has to be tried first: 8-bit text seldom happens to be valid UTF-8, while a
    // single-byte codec gives some reading for nearly any bytes. Plain ASCII passes here too.
    if (isValidUtf8(bytes)) {
        return QString::fromUtf8(bytes);
    }
    return eightBitText(bytes);
}

// Undoes a wrong reading by going back to the bytes. "Я" is D0 AF in UTF-8 and shows as "РЇ" when
// read as CP1251; encoding that again gives D0 AF, which is valid UTF-8, so "Я" comes back. A
// correctly read "Я" encodes to the single byte DF, which is not, and stays.
QString repairCp1251Name(const QString& name)
{
    bool ascii = true;
    for (const QChar c : name) {
        if (c.unicode() > 0x7f) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        return name;
    }
    QTextCodec* cp1251 = QTextCodec::codecForName("CP1251");
    // A character outside CP1251 would be replaced while encoding, and the bytes would no longer
    // be those the name came from.
    if (!cp1251 || !cp1251->canEncode(name)) {
        return name;
    }
    const QByteArray bytes = cp1251->fromUnicode(name);
    if (!isValidUtf8(bytes)) {
        return name;
    }
    return QString::fromUtf8(bytes);
}

ParameterizedValue parseParameterizedValue(const QString& field)
{
    ParameterizedValue result;
    int i = 0;
    QString main;
    while (i < field.size() && field.at(i) != QLatin1Char(';')) {
        if (field.at(i) == QLatin1Char('(')) {
            readComment(field, i);
            continue;
        }
        if (field.at(i) == QLatin1Char('"')) {
            main += readQuoted(field, i);
            continue;
        }
        main += field.at(i++);
    }
    // Blanks inside go as well, so "Text / Plain" compares equal to "text/plain".
    result.value = main.trimmed().toLower();
    result.value.remove(QLatin1Char(' '));
    QVector<RawParameter> raw;
    while (i < field.size()) {
        // At a ';' or the rest of a broken parameter: skip to the next name.
        while (i < field.size() && (field.at(i) == QLatin1Char(';') || isSpace(field.at(i)))) {
            ++i;
        }
        if (i < field.size() && field.at(i) == QLatin1Char('(')) {
            readComment(field, i);
            continue;
        }
        QString name;
        while (i < field.size() && field.at(i) != QLatin1Char('=') && field.at(i) != QLatin1Char(';')) {
            name += field.at(i++);
        }
        name = name.trimmed().toLower();
        // A piece without "=" is dropped. The index now stands at a ";" or at the end, so the next
        // round moves on and the loop ends.
        if (i >= field.size() || field.at(i) != QLatin1Char('=')) {
            continue;
        }
        ++i;
        while (i < field.size() && isSpace(field.at(i))) {
            ++i;
        }
        QString value;
        if (i < field.size() && field.at(i) == QLatin1Char('"')) {
            value = readQuoted(field, i);
            // Anything up to the next ';' after a quoted string is not part of it.
            while (i < field.size() && field.at(i) != QLatin1Char(';')) {
                ++i;
            }
        } else {
            // An unquoted value runs to the next ";" and not to the next blank, so filename=my
            // file.pdf keeps its whole name.
            while (i < field.size() && field.at(i) != QLatin1Char(';')) {
                value += field.at(i++);
            }
            value = value.trimmed();
        }
        if (!name.isEmpty()) {
            raw.append({ name, value });
        }
    }
    // Joined only after the whole field is read, since the sections of a parameter may come in any
    // order and between other parameters.
    result.parameters = joinParameters(raw);
    return result;
}

AddressCollection parseAddressList(const QString& field)
{
    AddressCollection addresses;
    for (const QString& item : splitAddressList(field)) {
        // Empty items come from doubled commas and from empty groups: "undisclosed-recipients:;"
        // splits into two of them and gives an empty list.
        if (item.trimmed().isEmpty()) {
            continue;
        }
        const Address address = readAddress(item);
        if (!address.getPeer().isEmpty() || !address.getRealName().isEmpty()) {
            addresses.append(address);
        }
    }
    return addresses;
}

Address parseAddress(const QString& field)
{
    const AddressCollection addresses = parseAddressList(field);
    return addresses.isEmpty() ? Address(QString(), QString()) : addresses.first();
}

QDateTime parseDate(const QString& field)
{
    // Comments out, then the tokens: [day ","] day month year time [zone].
    QString text;
    for (int i = 0; i < field.size();) {
        if (field.at(i) == QLatin1Char('(')) {
            readComment(field, i);
            // A blank takes the comment's place so that the tokens on either side of it do not run
            // together.
            text += QLatin1Char(' ');
            continue;
        }
        text += field.at(i++);
    }
    text.replace(QLatin1Char(','), QLatin1Char(' '));
    QStringList tokens = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!tokens.isEmpty() && !tokens.first().at(0).isDigit()) {
        tokens.removeFirst(); // the day of the week
    }
    if (tokens.size() < 4) {
        return {};
    }
    bool ok = false;
    const int day = tokens.at(0).toInt(&ok);
    if (!ok) {
        return {};
    }
    const int month = monthOf(tokens.at(1));
    int year = tokens.at(2).toInt(&ok);
    if (!ok || month == 0) {
        return {};
    }
    // The length of the token decides, not its value: "03" becomes 2003, "99" 1999 and "103" 2003,
    // while "0003" stays the year 3.
    if (tokens.at(2).size() == 2) {
        year += year < 50 ? 2000 : 1900;
    } else if (tokens.at(2).size() == 3) {
        year += 1900;
    }
    const QStringList clock = tokens.at(3).split(QLatin1Char(':'));
    if (clock.size() < 2 || clock.size() > 3) {
        return {};
    }
    bool okHour = false;
    bool okMinute = false;
    // Starts as true because seconds may be missing; they then count as 0.
    bool okSecond = true;
    const int hour = clock.at(0).toInt(&okHour);
    const int minute = clock.at(1).toInt(&okMinute);
    const int second = clock.size() == 3 ? clock.at(2).toInt(&okSecond) : 0;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    // Numbers that did not read are 0 by now, which can pass as a valid hour or minute, so the
    // flags are checked along with the ranges.
    if (!okHour || !okMinute || !okSecond || !date.isValid() || !time.isValid()) {
        return {};
    }
    int offset = 0;
    // A missing or unknown zone does not spoil the date: the time is then taken as UTC.
    if (tokens.size() > 4 && !zoneOffset(tokens.at(4), &offset)) {
        offset = 0;
    }
    // Keeps the sender's clock time together with its offset: 10:52:37 +0200 is stored with 7200
    // seconds and equals 08:52:37 UTC.
    return QDateTime(date, time, Qt::OffsetFromUTC, offset);
}

} // namespace MimeHeaderValues
