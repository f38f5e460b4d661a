/*
 * Reads and writes the text form of vCards. Reading goes from fromFile() to fromByteArray(), which
 * normalises line ends, joins folded lines into logical ones and hands each line inside a card to
 * parseLine(); that separates name, parameters and value, undoes the transfer encoding, decodes
 * the charset and splits the value last. Writing runs the other way in toByteArray(), where values
 * are escaped, joined and, if they hold a line break, encoded. splitValues() and escapeValue() are
 * counterparts and must be changed together.
 */
#include "Forms/ContactsWidget/MaerluneSDK/VCardText.h"

#include <QFile>
#include <QTextCodec>

namespace {

// Lets parseLine() recognise an encoding given without its key, as in "PHOTO;BASE64:". The 8BIT
// and 7BIT forms are recognised too but lead to no decoding.
bool isEncodingWord(const QString& text)
{
    const QString upper = text.toUpper();
    return upper == QLatin1String("QUOTED-PRINTABLE") || upper == QLatin1String("BASE64") || upper == QLatin1String("B")
        || upper == QLatin1String("8BIT") || upper == QLatin1String("7BIT");
}

// Splits at @p separator outside double quotes.
QList<QByteArray> splitOutsideQuotes(const QByteArray& text, char separator)
{
    // The quotes stay in the parts and parseLine() strips them later. There is at least one part,
    // even for empty text, so taking the first is valid. For example, TEL;X="a;b" gives two parts,
    // TEL and X="a;b".
    QList<QByteArray> parts;
    QByteArray current;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"')
            quoted = !quoted;
        if (c == separator && !quoted) {
            parts << current;
            current.clear();
        } else {
            current += c;
        }
    }
    parts << current;
    return parts;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // Not a hexadecimal digit; decodeQuotedPrintable() relies on the negative result to tell a
    // real escape from a stray "=".
    return -1;
}

QByteArray decodeQuotedPrintable(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        // Both digits must exist and be valid. "=C3" gives 12 * 16 + 3 = 195, one byte of the
        // result; "=4" at the end of the text is copied unchanged. The result is still bytes,
        // since a character may need several of them.
        if (c == '=' && i + 2 < text.size() && hexValue(text.at(i + 1)) >= 0 && hexValue(text.at(i + 2)) >= 0) {
            out += char(hexValue(text.at(i + 1)) * 16 + hexValue(text.at(i + 2)));
            i += 2;
        } else {
            // A stray "=" is kept as written.
            out += c;
        }
    }
    return out;
}

QByteArray encodeQuotedPrintable(const QByteArray& text)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    int lineLength = 0;
    // Works byte by byte on UTF-8, so a non-ASCII character becomes several "=XX" groups. A line
    // feed is byte 10 and becomes "=0A", which keeps real line breaks out of the value.
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        QByteArray piece;
        if ((byte >= 33 && byte <= 126 && byte != '=') || byte == ' ')
            piece = QByteArray(1, c);
        else
            piece = QByteArray("=") + hex[byte >> 4] + hex[byte & 15];
        // Soft line breaks keep each written line short; readers join them again.
        if (lineLength + piece.size() > 74) {
            // The break goes in before a whole piece, so an "=XX" group is never cut in two. With
            // 73 characters on the line, a three-character group would make 76 and starts a new
            // line instead. The count begins at the value and leaves out the property name before
            // it.
            out += "=\n";
            lineLength = 0;
        }
        out += piece;
        lineLength += piece.size();
    }
    return out;
}

// Text from the bytes of a value: the named charset, else UTF-8 when the bytes are UTF-8,
// else Windows-1252 (what older programs wrote without saying so).
QString decodeText(const QByteArray& bytes, const QString& charset)
{
    if (!charset.isEmpty()) {
        // A charset name that Qt does not know falls through to the detection below instead of
        // losing the text.
        if (QTextCodec* codec = QTextCodec::codecForName(charset.toLatin1()))
            return codec->toUnicode(bytes);
    }
    QTextCodec::ConverterState state;
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars == 0)
        return text;
    if (QTextCodec* codec = QTextCodec::codecForName("Windows-1252"))
        return codec->toUnicode(bytes);
    return QString::fromLatin1(bytes);
}

// One logical line (unfolded) made into a property.
vCardProperty parseLine(const QByteArray& line)
{
    // The value starts at the first colon outside quotes, so a quoted parameter may contain one.
    // Without a colon, or with nothing before it, the property returned has an empty name, which
    // fromByteArray() skips.
    int colon = -1;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        if (line.at(i) == '"')
            quoted = !quoted;
        else if (line.at(i) == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon <= 0)
        return {};
    const QList<QByteArray> header = splitOutsideQuotes(line.left(colon), ';');
    QString name = QString::fromUtf8(header.first()).trimmed().toUpper();
    // "item1.EMAIL": the group prefix is not part of the name.
    if (const int dot = name.lastIndexOf(QLatin1Char('.')); dot >= 0)
        name = name.mid(dot + 1);

    QList<vCardParam> params;
    QString encoding;
    QString charset;
    for (int i = 1; i < header.size(); ++i) {
        const QString text = QString::fromUtf8(header.at(i)).trimmed();
        if (text.isEmpty())
            continue;
        const int equals = text.indexOf(QLatin1Char('='));
        // Without "=" the index is -1 and left() returns the whole text; the tests for equals > 0
        // below keep such a parameter out of the keyed cases.
        const QString key = text.left(equals).toUpper();
        QString value = equals < 0 ? QString() : text.mid(equals + 1);
        if (value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')) && value.size() >= 2)
            value = value.mid(1, value.size() - 2);
        if (equals > 0 && key == QLatin1String("TYPE")) {
            for (const QString& type : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
                params << vCardParam(type.trimmed(), vCardParam::Type);
        } else if (equals > 0 && key == QLatin1String("ENCODING")) {
            encoding = value.toUpper();
            params << vCardParam(value, vCardParam::Encoding);
        } else if (equals > 0 && key == QLatin1String("CHARSET")) {
            charset = value;
            params << vCardParam(value, vCardParam::Charset);
        } else {
            // The word sets the encoding and is also kept as a bare parameter, so the property
            // still shows how its value was marked.
            if (equals < 0 && isEncodingWord(text))
                encoding = text.toUpper();
            params << vCardParam(text, vCardParam::Bare);
        }
    }

    QByteArray raw = line.mid(colon + 1);
    if (encoding == QLatin1String("BASE64") || encoding == QLatin1String("B")) {
        // Base64 data never holds ";"; the whitespace of folded lines is not part of it.
        QByteArray data;
        for (const char c : raw)
            if (c != ' ' && c != '\t')
                data += c;
        // The data is stored as one value, still in Base64; neither charset decoding nor splitting
        // applies to it.
        return vCardProperty(name, QStringList { QString::fromLatin1(data) }, params);
    }
    // Transfer decoding has to come before charset decoding, because the charset describes the
    // decoded bytes. Splitting comes last, so the separators and backslash escapes it sees are
    // those of the decoded text.
    if (encoding == QLatin1String("QUOTED-PRINTABLE"))
        raw = decodeQuotedPrintable(raw);
    return vCardProperty(name, vCardProperty::splitValues(decodeText(raw, charset)), params);
}

// Looks only at the part before the colon. This keeps a Base64 value that ends in "=" padding from
// being taken for a soft line break.
bool isQuotedPrintableHeader(const QByteArray& line)
{
    const int colon = line.indexOf(':');
    return colon > 0 && line.left(colon).toUpper().contains("QUOTED-PRINTABLE");
}

QString escapeValue(QString value)
{
    // Backslashes go first; otherwise the ones added for ";" would be doubled in turn. The value
    // a;b\c becomes a\;b\\c, which splitValues() reads back as the same single value. Commas need
    // no escape because splitValues() does not split at them.
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    value.replace(QLatin1Char(';'), QLatin1String("\\;"));
    return value;
}

} // namespace

vCardParam::vCardParam(const QString& value, Group group)
    : m_value(value)
    , m_group(group)
{
}

QList<vCardParam> vCardParam::fromText(const QString& text)
{
    QList<vCardParam> params;
    // Parts are not taken apart any further: "ENCODING=BASE64" becomes one bare parameter holding
    // that whole text, and toByteArray() writes it back in the same form.
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        params << vCardParam(part, Bare);
    return params;
}

vCardProperty::vCardProperty(const QString& name, const QString& value, const QString& params)
    : vCardProperty(name, value, vCardParam::fromText(params))
{
}

vCardProperty::vCardProperty(const QString& name, const QStringList& values, const QList<vCardParam>& params)
    : m_name(name)
    , m_values(values)
    , m_params(params)
{
}

vCardProperty::vCardProperty(const QString& name, const QString& value, const QList<vCardParam>& params)
    : vCardProperty(name, splitValues(value), params)
{
}

// Needs a name, at least one value and no empty parameter. A single empty string counts as a
// value, so a property with blank content can be valid.
bool vCardProperty::isValid() const
{
    if (m_name.isEmpty() || m_values.isEmpty())
        return false;
    for (const vCardParam& param : m_params)
        if (!param.isValid())
            return false;
    return true;
}

QStringList vCardProperty::splitValues(const QString& text)
{
    QStringList values;
    QString current;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash consumes the character after it, so an escaped ";" never reaches the
        // separator case. The text a\;b;c gives the two values "a;b" and "c". A backslash at the
        // very end has nothing to escape and is kept.
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text.at(++i);
            if (next == QLatin1Char('n') || next == QLatin1Char('N'))
                current += QLatin1Char('\n');
            else if (next == QLatin1Char(',') || next == QLatin1Char(';') || next == QLatin1Char('\\'))
                current += next;
            else {
                // An unknown escape is kept as written.
                current += c;
                current += next;
            }
        } else if (c == QLatin1Char(';')) {
            values << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // The last value has no ";" after it and is added here. Empty values keep their place, so
    // "a;;b" gives three values and empty text gives one empty value.
    values << current;
    return values;
}

QList<vCardProperty> vCard::properties(const QString& name) const
{
    QList<vCardProperty> found;
    for (const vCardProperty& property : m_properties)
        if (property.name() == name)
            found << property;
    return found;
}

vCardProperty vCard::property(const QString& name) const
{
    for (const vCardProperty& property : m_properties)
        if (property.name() == name)
            return property;
    return {};
}

QList<vCard> vCard::fromByteArray(const QByteArray& text)
{
    QByteArray normalised = text;
    // The pair must be replaced before the single carriage return, or each CRLF would turn into
    // two line feeds and the extra empty line would break the unfolding.
    normalised.replace("\r\n", "\n");
    normalised.replace('\r', '\n');
    // With the UTF-8 byte order mark left in place, the first line would not compare equal to
    // BEGIN:VCARD and its card would be lost.
    if (normalised.startsWith("\xEF\xBB\xBF"))
        normalised.remove(0, 3);
    const QList<QByteArray> physical = normalised.split('\n');

    // Unfold: a line that starts with a blank continues the one before it, and a
    // quoted-printable value that ends in "=" continues on the next line.
    QList<QByteArray> logical;
    for (const QByteArray& line : physical) {
        const bool continuation = !logical.isEmpty() && (line.startsWith(' ') || line.startsWith('\t'));
        const bool softBreak
            = !logical.isEmpty() && logical.last().endsWith('=') && isQuotedPrintableHeader(logical.last());
        if (softBreak) {
            // The "=" is only the break marker, so it is dropped before the next line is attached.
            // "AB=" followed by "CD" becomes "ABCD", and if that line ends in "=" again the
            // joining goes on.
            logical.last().chop(1);
            logical.last() += continuation ? line.mid(1) : line;
        } else if (continuation) {
            logical.last() += line.mid(1);
        } else {
            logical << line;
        }
    }

    QList<vCard> cards;
    vCard current;
    bool inside = false;
    for (const QByteArray& line : logical) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        const QByteArray upper = trimmed.toUpper();
        if (upper == "BEGIN:VCARD") {
            // A second BEGIN before an END starts over and discards the properties gathered so
            // far.
            current = vCard();
            inside = true;
        } else if (upper == "END:VCARD") {
            if (inside)
                cards << current;
            inside = false;
        } else if (inside) {
            const vCardProperty property = parseLine(trimmed);
            // VERSION is left out because toByteArray() writes its own version line.
            if (!property.name().isEmpty() && property.name() != QLatin1String("VERSION"))
                current.addProperty(property);
        }
    }
    return cards;
}

QList<vCard> vCard::fromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return fromByteArray(file.readAll());
}

QByteArray vCard::toByteArray() const
{
    QList<QByteArray> lines { "BEGIN:VCARD", "VERSION:2.1" };
    for (const vCardProperty& property : m_properties) {
        QByteArray line = property.name().toUpper().toUtf8();
        for (const vCardParam& param : property.params()) {
            switch (param.group()) {
            case vCardParam::Encoding:
                line += ";ENCODING=" + param.value().toUpper().toUtf8();
                break;
            case vCardParam::Charset:
                line += ";CHARSET=" + param.value().toUpper().toUtf8();
                break;
            default:
                // Type and bare parameters are both written without a key, the 2.1 style:
                // TYPE=work is read as a Type parameter and comes out as ";WORK".
                line += ';' + param.value().toUpper().toUtf8();
            }
        }
        QStringList escaped;
        for (const QString& value : property.values())
            escaped << escapeValue(value);
        const QByteArray value = escaped.join(QLatin1Char(';')).toUtf8();
        // Only values with a line break are encoded and given the encoding and charset parameters;
        // others are written directly as UTF-8.
        if (value.contains('\n') || value.contains('\r'))
            line += ";ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:" + encodeQuotedPrintable(value);
        else
            line += ':' + value;
        lines << line;
    }
    lines << "END:VCARD";
    QByteArray text;
    for (int i = 0; i < lines.size(); ++i) {
        if (i)
            text += '\n';
        text += lines.at(i);
    }
    return text;
}

bool vCard::saveToFile(const QString& path) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(toByteArray());
    return true;
}
