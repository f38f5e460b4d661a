#include "XimssTestServer/XmlElement.h"

#include <QBuffer>
#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cstring>

namespace XimssTest {

namespace {

bool isBlank(const QString& text)
{
    for (const QChar c : text) {
        if (!c.isSpace()) {
            return false;
        }
    }
    return true;
}

// Reads the element whose start tag the reader has just reported.
XmlElement readElement(QXmlStreamReader& reader)
{
    XmlElement element(reader.qualifiedName().toString());
    for (const QXmlStreamAttribute& attribute : reader.attributes()) {
        element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
    }
    QString text;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            element.addChild(readElement(reader));
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            text += reader.text();
            break;
        case QXmlStreamReader::EndElement:
            element.setText(!element.children().isEmpty() && isBlank(text) ? QString() : text);
            return element;
        default:
            break;
        }
    }
    return element;
}

// Requests are plain documents: ASCII elements, attributes and text, the predefined entities and
// character references, no declarations, comments, CDATA sections or processing instructions.
// PlainReader reads those many times faster than QXmlStreamReader and gives the very elements
// that readElement() gives; at anything else, well-formed or not, it gives up, and the stream
// reader reads the document (and reports its faults) as before.
class PlainReader
{
public:
    explicit PlainReader(const QByteArray& xml)
        : m_at(xml.constData())
        , m_end(xml.constData() + xml.size())
    {
    }

    bool read(XmlElement& root)
    {
        skipSpace();
        if (m_at == m_end || *m_at != '<' || !readElement(root, 0)) {
            return false;
        }
        skipSpace();
        return m_at == m_end;
    }

    static bool isNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
    static bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

private:
    static constexpr int MaxDepth = 64;

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    void skipSpace()
    {
        while (m_at != m_end && isSpace(*m_at)) {
            ++m_at;
        }
    }

    bool readName(QString& name, bool attribute = false)
    {
        const char* start = m_at;
        if (m_at == m_end || !isNameStart(*m_at)) {
            return false;
        }
        while (m_at != m_end && isNameChar(*m_at)) {
            ++m_at;
        }
        // Names of the "xml" family are reserved; the stream reader has its own view of them.
        // A default namespace (the calendar objects in messages carry one) is an attribute like
        // any other to it, as namespaces are not processed.
        const int length = int(m_at - start);
        if (length >= 3 && qstrnicmp(start, "xml", 3) == 0
            && !(attribute && length == 5 && qstrncmp(start, "xmlns", 5) == 0)) {
            return false;
        }
        // Requests use a few names over and over: each is made once per thread.
        static thread_local QHash<QByteArray, QString> known;
        const auto it = known.constFind(QByteArray::fromRawData(start, length));
        if (it != known.constEnd()) {
            name = *it;
        } else {
            name = QString::fromLatin1(start, length);
            if (known.size() < 1024) {
                known.insert(QByteArray(start, length), name);
            }
        }
        return true;
    }

    // A reference after its '&', appended to @p out.
    bool readReference(QString& out)
    {
        const char* start = m_at;
        while (m_at != m_end && *m_at != ';' && m_at - start < 10) {
            ++m_at;
        }
        if (m_at == m_end || *m_at != ';') {
            return false;
        }
        const QByteArray name = QByteArray::fromRawData(start, int(m_at - start));
        ++m_at;
        if (name == "lt") {
            out += QLatin1Char('<');
        } else if (name == "gt") {
            out += QLatin1Char('>');
        } else if (name == "amp") {
            out += QLatin1Char('&');
        } else if (name == "quot") {
            out += QLatin1Char('"');
        } else if (name == "apos") {
            out += QLatin1Char('\'');
        } else if (name.startsWith('#') && name.size() > 1) {
            const bool hex = name.at(1) == 'x';
            const QByteArray digits = name.mid(hex ? 2 : 1);
            if (digits.isEmpty() || digits.size() > 6) {
                return false;
            }
            uint code = 0;
            for (const char c : digits) {
                int value = -1;
                if (c >= '0' && c <= '9') {
                    value = c - '0';
                } else if (hex && c >= 'a' && c <= 'f') {
                    value = c - 'a' + 10;
                } else if (hex && c >= 'A' && c <= 'F') {
                    value = c - 'A' + 10;
                }
                if (value < 0) {
                    return false;
                }
                code = code * (hex ? 16 : 10) + uint(value);
            }
            const bool allowed = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF)
                || (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
            if (!allowed) {
                return false;
            }
            if (code >= 0x10000) {
                out += QChar(QChar::highSurrogate(code));
                out += QChar(QChar::lowSurrogate(code));
            } else {
                out += QChar(ushort(code));
            }
        } else {
            return false;
        }
        return true;
    }

    // Text up to the next '<' (or an attribute value up to @p quote), its line ends as one
    // line feed and, in an attribute, its white space as spaces.
    bool readText(QString& out, char quote)
    {
        const char* run = m_at;
        const auto flush = [&]() {
            if (m_at != run) {
                out += QLatin1String(run, int(m_at - run));
            }
        };
        while (m_at != m_end) {
            const char c = *m_at;
            if (c == quote || (quote == 0 && c == '<')) {
                flush();
                return true;
            }
            if (c == '&') {
                flush();
                ++m_at;
                if (!readReference(out)) {
                    return false;
                }
                run = m_at;
            } else if (c == '\r' || (quote != 0 && (c == '\t' || c == '\n'))) {
                flush();
                ++m_at;
                if (c == '\r' && m_at != m_end && *m_at == '\n') {
                    ++m_at;
                }
                out += QLatin1Char(quote != 0 ? ' ' : '\n');
                run = m_at;
            } else if ((uchar(c) < 0x20 && c != '\t' && c != '\n') || uchar(c) >= 0x7F || (quote != 0 && c == '<')) {
                return false;
            } else if (c == '>' && quote == 0 && m_at - run >= 2 && m_at[-1] == ']' && m_at[-2] == ']') {
                return false;
            } else if (c == '>' && quote == 0 && (m_at - run < 2) && !out.isEmpty()) {
                // "]]>" across a reference or a line end: left to the stream reader.
                return false;
            } else {
                ++m_at;
            }
        }
        return quote == 0;
    }

    // The element whose '<' is at m_at.
    bool readElement(XmlElement& element, int depth)
    {
        if (depth > MaxDepth) {
            return false;
        }
        ++m_at;
        QString name;
        if (!readName(name)) {
            return false;
        }
        element = XmlElement(name);
        for (;;) {
            const char* beforeSpace = m_at;
            skipSpace();
            if (m_at == m_end) {
                return false;
            }
            if (*m_at == '/') {
                ++m_at;
                if (m_at == m_end || *m_at != '>') {
                    return false;
                }
                ++m_at;
                return true;
            }
            if (*m_at == '>') {
                ++m_at;
                break;
            }
            QString attribute;
            if (m_at == beforeSpace || !readName(attribute, true) || element.hasAttribute(attribute)) {
                return false;
            }
            skipSpace();
            if (m_at == m_end || *m_at != '=') {
                return false;
            }
            ++m_at;
            skipSpace();
            if (m_at == m_end || (*m_at != '"' && *m_at != '\'')) {
                return false;
            }
            const char quote = *m_at++;
            QString value;
            if (!readText(value, quote)) {
                return false;
            }
            ++m_at;
            element.setAttribute(attribute, value);
        }
        QString text;
        for (;;) {
            if (!readText(text, 0) || m_at == m_end) {
                return false;
            }
            // At a '<'.
            if (m_at + 1 == m_end) {
                return false;
            }
            if (m_at[1] == '/') {
                m_at += 2;
                QString closing;
                if (!readName(closing) || closing != name) {
                    return false;
                }
                skipSpace();
                if (m_at == m_end || *m_at != '>') {
                    return false;
                }
                ++m_at;
                element.setText(!element.children().isEmpty() && isBlank(text) ? QString() : text);
                return true;
            }
            XmlElement child;
            if (!readElement(child, depth + 1)) {
                return false;
            }
            element.addChild(child);
        }
    }

    const char* m_at;
    const char* const m_end;
};

// The direct writer below gives the very bytes that QXmlStreamWriter gives, which a large
// reply reaches several times faster. QXmlStreamWriter's output for a lone surrogate is
// malformed in a way not worth copying, so such elements still go through it.

bool hasLoneSurrogate(const QString& text)
{
    const QChar* chars = text.constData();
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        if (chars[i].isHighSurrogate() && i + 1 < size && chars[i + 1].isLowSurrogate()) {
            ++i;
        } else if (chars[i].isSurrogate()) {
            return true;
        }
    }
    return false;
}

/// Appends @p text as UTF-8, escaped as QXmlStreamWriter escapes character data (or an
/// attribute value): the markup characters as entities, tab, line feed and carriage return
/// as character references in attributes, other control characters and U+FFFE/U+FFFF left out.
/// Returns false, with @p out partly written, at a lone surrogate.
bool appendEscaped(QByteArray& out, const QString& text, bool attribute)
{
    const ushort* chars = text.utf16();
    const int size = text.size();
    if (size == 0) {
        return true;
    }
    // Written straight into room for the longest form (an entity of six bytes a character),
    // then cut to what was written; the room grows the array geometrically.
    const int start = out.size();
    out.resize(start + size * 6);
    char* const begin = out.data() + start;
    char* to = begin;
    const auto put = [&to](const char* entity, int length) {
        std::memcpy(to, entity, size_t(length));
        to += length;
    };
    for (int i = 0; i < size; ++i) {
        const ushort c = chars[i];
        if (c < 0x80) {
            switch (c) {
            case '<':
                put("&lt;", 4);
                break;
            case '>':
                put("&gt;", 4);
                break;
            case '&':
                put("&amp;", 5);
                break;
            case '"':
                put("&quot;", 6);
                break;
            case '\t':
                attribute ? put("&#9;", 4) : put("\t", 1);
                break;
            case '\n':
                attribute ? put("&#10;", 5) : put("\n", 1);
                break;
            case '\r':
                attribute ? put("&#13;", 5) : put("\r", 1);
                break;
            default:
                if (c >= 0x20) {
                    *to++ = char(c);
                }
                break;
            }
        } else if (c < 0x800) {
            *to++ = char(0xC0 | (c >> 6));
            *to++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            if (!QChar::isHighSurrogate(c) || i + 1 >= size || !QChar::isLowSurrogate(chars[i + 1])) {
                out.resize(int(to - out.constData()));
                return false;
            }
            const uint code = QChar::surrogateToUcs4(c, chars[++i]);
            *to++ = char(0xF0 | (code >> 18));
            *to++ = char(0x80 | ((code >> 12) & 0x3F));
            *to++ = char(0x80 | ((code >> 6) & 0x3F));
            *to++ = char(0x80 | (code & 0x3F));
        } else if (c != 0xFFFE && c != 0xFFFF) {
            *to++ = char(0xE0 | (c >> 12));
            *to++ = char(0x80 | ((c >> 6) & 0x3F));
            *to++ = char(0x80 | (c & 0x3F));
        }
    }
    out.resize(start + int(to - begin));
    return true;
}

} // namespace

XmlElement::XmlElement(const QString& name)
    : m_name(name)
{
}

XmlElement XmlElement::parse(const QByteArray& xml, QString* error)
{
    XmlElement plain;
    if (PlainReader(xml).read(plain)) {
        if (error) {
            error->clear();
        }
        return plain;
    }
    return parseWithStreamReader(xml, error);
}

XmlElement XmlElement::parseWithStreamReader(const QByteArray& xml, QString* error)
{
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);
    XmlElement root;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (!root.isNull()) {
                reader.raiseError(QStringLiteral("more than one root element"));
                break;
            }
            root = readElement(reader);
        } else if (token == QXmlStreamReader::DTD) {
            // Requests never carry a DTD; refusing it keeps entity tricks out.
            reader.raiseError(QStringLiteral("document type declarations are not accepted"));
            break;
        }
    }
    if (!reader.hasError() && root.isNull()) {
        reader.raiseError(QStringLiteral("no root element"));
    }
    if (reader.hasError()) {
        if (error) {
            *error = QStringLiteral("line %1, column %2: %3")
                         .arg(reader.lineNumber())
                         .arg(reader.columnNumber())
                         .arg(reader.errorString());
        }
        return XmlElement();
    }
    if (error) {
        error->clear();
    }
    return root;
}

XmlElement XmlElement::parse(const QString& xml, QString* error)
{
    return parse(xml.toUtf8(), error);
}

bool XmlElement::hasAttribute(const QString& name) const
{
    for (const Attribute& attribute : m_attributes) {
        if (attribute.first == name) {
            return true;
        }
    }
    return false;
}

QString XmlElement::attribute(const QString& name, const QString& defaultValue) const
{
    for (const Attribute& attribute : m_attributes) {
        if (attribute.first == name) {
            return attribute.second;
        }
    }
    return defaultValue;
}

XmlElement& XmlElement::setAttribute(const QString& name, const QString& value)
{
    for (Attribute& attribute : m_attributes) {
        if (attribute.first == name) {
            attribute.second = value;
            m_markup.clear();
            return *this;
        }
    }
    m_attributes.append(qMakePair(name, value));
    m_markup.clear();
    return *this;
}

XmlElement& XmlElement::setId(const QString& id)
{
    removeAttribute(QStringLiteral("id"));
    m_attributes.prepend(qMakePair(QStringLiteral("id"), id));
    m_markup.clear();
    return *this;
}

void XmlElement::removeAttribute(const QString& name)
{
    for (int i = m_attributes.size() - 1; i >= 0; --i) {
        if (m_attributes.at(i).first == name) {
            m_attributes.remove(i);
            m_markup.clear();
        }
    }
}

XmlElement& XmlElement::setText(const QString& text)
{
    m_text = text;
    m_markup.clear();
    return *this;
}

XmlElement& XmlElement::addChild(const XmlElement& child)
{
    children();
    m_children.append(child);
    m_markup.clear();
    return *this;
}

XmlElement& XmlElement::setContent(const QSharedPointer<const Content>& content)
{
    m_children.clear();
    m_content = content;
    m_markup.clear();
    return *this;
}

void XmlElement::makeChildren() const
{
    m_children = m_content->children();
    m_content.reset();
}

bool XmlElement::appendXml(QByteArray& out) const
{
    if (!m_markup.isNull()) {
        out += m_markup;
        return true;
    }
    if (hasLoneSurrogate(m_name)) {
        return false;
    }
    const QByteArray name = m_name.toUtf8();
    out += '<';
    out += name;
    for (const Attribute& attribute : m_attributes) {
        if (hasLoneSurrogate(attribute.first)) {
            return false;
        }
        out += ' ';
        out += attribute.first.toUtf8();
        out += "=\"";
        if (!appendEscaped(out, attribute.second, true)) {
            return false;
        }
        out += '"';
    }
    if (m_content && m_content->markup().isNull()) {
        return false;
    }
    if (m_text.isEmpty() && (m_content ? m_content->markup().isEmpty() : m_children.isEmpty())) {
        out += "/>";
        return true;
    }
    out += '>';
    if (!appendEscaped(out, m_text, false)) {
        return false;
    }
    if (m_content) {
        out += m_content->markup();
    } else {
        for (const XmlElement& child : m_children) {
            if (!child.appendXml(out)) {
                return false;
            }
        }
    }
    out += "</";
    out += name;
    out += '>';
    return true;
}

void XmlElement::keepMarkup()
{
    m_markup.clear();
    QByteArray markup;
    if (appendXml(markup)) {
        m_markup = markup;
    }
}

const XmlElement* XmlElement::firstChild(const QString& name) const&
{
    for (const XmlElement& child : children()) {
        if (child.name() == name) {
            return &child;
        }
    }
    return nullptr;
}

QByteArray XmlElement::toXml() const
{
    QByteArray out;
    out.reserve(4096);
    if (appendXml(out)) {
        return out;
    }
    out.clear();
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(false);
    write(writer);
    return out;
}

XmlElement::Run XmlElement::run(const QVector<XmlElement>& elements)
{
    Run run;
    run.elements = elements;
    run.markup = QByteArray("", 0);
    // Room for the usual sizes at once (a browse writes fifty reports of a few hundred bytes).
    int size = 0;
    for (const XmlElement& element : elements) {
        size += !element.m_markup.isNull()
            ? element.m_markup.size()
            : 160 + (element.m_content ? element.m_content->markup().size() : 0) + 64 * element.m_children.size();
    }
    run.markup.reserve(size);
    for (const XmlElement& element : elements) {
        if (!element.appendXml(run.markup)) {
            run.markup = QByteArray();
            break;
        }
    }
    return run;
}

namespace {

// Whether markup that appendXml() wrote reads back (by parse()) as elements that are written as
// the same bytes, in QXmlStreamWriter's every state. Reading makes a carriage return a line
// feed and drops a blank text beside children; writing left out the characters XML cannot
// carry, so a text of only those reads back as none. Anything like these (any text before a
// child that has no visible ASCII character) counts as not reading back.
bool readsBack(const QByteArray& markup)
{
    const char* at = markup.constData();
    const char* const end = at + markup.size();
    if (std::memchr(at, '\r', size_t(end - at))) {
        return false;
    }
    while (at != end) {
        if (*at != '<') {
            return false; // text between elements is never written
        }
        const char* close = static_cast<const char*>(std::memchr(at, '>', size_t(end - at)));
        if (!close) {
            return false;
        }
        if (at + 1 != end && at[1] == '/') {
            at = close + 1;
            continue;
        }
        // A start tag (attribute values hold no raw '>'), its names plain ASCII ones that any
        // reader takes.
        if (close - at < 2 || !PlainReader::isNameStart(at[1])) {
            return false;
        }
        bool quoted = false;
        for (const char* c = at + 1; c != close; ++c) {
            if (*c == '"') {
                quoted = !quoted;
            } else if (!quoted && !PlainReader::isNameChar(*c) && *c != ' ' && *c != '='
                && !(*c == '/' && c + 1 == close)) {
                return false;
            }
        }
        at = close + 1;
        if (close[-1] == '/') {
            continue;
        }
        // The element's text, up to its first child or its end tag.
        const char* text = at;
        at = static_cast<const char*>(std::memchr(at, '<', size_t(end - at)));
        if (!at) {
            return false;
        }
        const bool child = at + 1 != end && at[1] != '/';
        if (text == at && !child) {
            return false;
        }
        if (text != at && child && std::none_of(text, at, [](char c) { return uchar(c) > 0x20 && uchar(c) < 0x7F; })) {
            return false;
        }
    }
    return true;
}

} // namespace

XmlElement::Run XmlElement::compact(const Run& run)
{
    if (run.markup.isNull() || !readsBack(run.markup)) {
        return run;
    }
    Run kept;
    kept.markup = run.markup;
    kept.elements.clear();
    kept.readBack = true;
    return kept;
}

QVector<XmlElement> XmlElement::Run::children() const
{
    if (!readBack) {
        return elements;
    }
    return XmlElement::parse("<r>" + markup + "</r>").children();
}

QByteArray XmlElement::toXml(const XmlElement& shell, const QVector<Run>& runs)
{
    bool direct = shell.m_text.isEmpty() && shell.m_children.isEmpty() && !shell.m_content;
    bool empty = true;
    for (const Run& run : runs) {
        direct = direct && !run.markup.isNull();
        empty = empty && (run.readBack ? run.markup.isEmpty() : run.elements.isEmpty());
    }
    if (empty) {
        return shell.toXml();
    }
    QByteArray out;
    if (direct) {
        int size = 64;
        for (const Run& run : runs) {
            size += run.markup.size();
        }
        out.reserve(size);
        XmlElement start(shell);
        start.m_markup.clear();
        // The start tag as the shell writes it with a child, which is left out.
        if (start.appendXml(out) && out.endsWith("/>")) {
            out.chop(2);
            out += '>';
            for (const Run& run : runs) {
                out += run.markup;
            }
            out += "</";
            out += shell.m_name.toUtf8();
            out += '>';
            return out;
        }
        out.clear();
    }
    // As toXml() writes an element that cannot be written directly: the whole element through one
    // QXmlStreamWriter. Up to the first element that only it can write, the markup of a run is
    // what it gives for the run's elements, and it holds nothing back between two whole elements
    // (each ends with an ASCII '>'), so that markup goes straight to the output at its place;
    // from there on, the writer's output is its own (it leaves out every text after a lone
    // surrogate), so the elements go through it.
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    writer.setAutoFormatting(false);
    writer.writeStartElement(shell.m_name);
    for (const Attribute& attribute : shell.m_attributes) {
        writer.writeAttribute(attribute.first, attribute.second);
    }
    if (!shell.m_text.isEmpty()) {
        writer.writeCharacters(shell.m_text);
    }
    for (const XmlElement& child : shell.children()) {
        child.write(writer);
    }
    bool throughWriter = !shell.m_text.isEmpty() || !shell.children().isEmpty();
    for (const Run& run : runs) {
        throughWriter = throughWriter || run.markup.isNull();
        if (throughWriter) {
            for (const XmlElement& element : run.children()) {
                element.write(writer);
            }
        } else if (!run.markup.isEmpty()) {
            // Ends the start tag of the shell, if it is still open, as a child would.
            writer.writeCharacters(QString());
            buffer.write(run.markup);
        }
    }
    writer.writeEndElement();
    buffer.close();
    return out;
}

void XmlElement::write(QXmlStreamWriter& writer) const
{
    writer.writeStartElement(m_name);
    for (const Attribute& attribute : m_attributes) {
        writer.writeAttribute(attribute.first, attribute.second);
    }
    if (!m_text.isEmpty()) {
        writer.writeCharacters(m_text);
    }
    for (const XmlElement& child : children()) {
        child.write(writer);
    }
    writer.writeEndElement();
}

} // namespace XimssTest
