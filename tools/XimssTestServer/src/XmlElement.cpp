/*
 * Parses XML into a tree of elements and turns such a tree back into XML bytes. Parsing goes
 * through QXmlStreamReader and recurses once per nested element; any error discards the tree and
 * yields a default-constructed element. Writing first tries a direct UTF-8 writer and falls back
 * to QXmlStreamWriter when that one meets a lone surrogate. An element can also keep its finished
 * markup, which the direct writer then copies as it stands, so the setters that change an element
 * drop the kept bytes.
 */
#include "XimssTestServer/XmlElement.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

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
    // With namespace processing off in parse(), the qualified name is the name as written, prefix
    // included.
    XmlElement element(reader.qualifiedName().toString());
    for (const QXmlStreamAttribute& attribute : reader.attributes()) {
        element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
    }
    // Collects the character data before, between and after the children into one string, so its
    // position among them is lost: "<a>x<b/>y</a>" is held as text "xy" plus child b, and is
    // written back as "<a>xy<b/></a>".
    QString text;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            // The nested call consumes the child's end tag, so an EndElement seen by this loop is
            // this element's own.
            element.addChild(readElement(reader));
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            text += reader.text();
            break;
        case QXmlStreamReader::EndElement:
            // White space around children is taken as indentation and dropped; in an element
            // without children it is content and stays.
            element.setText(!element.children().isEmpty() && isBlank(text) ? QString() : text);
            return element;
        default:
            break;
        }
    }
    // Reached only when the input ends or fails inside the element. The partial result does no
    // harm because parse() checks the reader's error before returning the tree.
    return element;
}

// The direct writer below gives the very bytes that QXmlStreamWriter gives, which a large
// reply reaches several times faster. QXmlStreamWriter's output for a lone surrogate is
// malformed in a way not worth copying, so such elements still go through it.

bool hasLoneSurrogate(const QString& text)
{
    const QChar* chars = text.constData();
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        if (chars[i].isHighSurrogate() && i + 1 < size && chars[i + 1].isLowSurrogate()) {
            // Steps over the low half of a valid pair, which the next pass would otherwise report
            // as lone.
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
    // Six bytes per UTF-16 unit is enough: the longest entity, "&quot;", takes six, a unit above
    // 0x7FF three, and a surrogate pair four for its two units. For "a<" 12 bytes are reserved and
    // 5 kept. The raw pointers below hold only while the array isn't resized again.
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
                // Control characters other than the three handled above are skipped here.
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
            // Consumes both halves of the pair. D83D DE00 becomes U+1F600 and is written as F0 9F
            // 98 80.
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

/// Appends the element's markup; false at a lone surrogate anywhere in it (@p out is then
/// partly written).
bool appendXml(QByteArray& out, const XmlElement& element)
{
    // Null, not empty, means that no markup is kept. This also applies to children, so an
    // unchanged subtree is copied without being walked.
    if (!element.keptMarkup().isNull()) {
        out += element.keptMarkup();
        return true;
    }
    // Checked beforehand because toUtf8() would replace a lone surrogate without reporting it.
    // Names are written unescaped.
    if (hasLoneSurrogate(element.name())) {
        return false;
    }
    const QByteArray name = element.name().toUtf8();
    out += '<';
    out += name;
    for (const XmlElement::Attribute& attribute : element.attributes()) {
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
    // Tests the stored text, not the escaped output: text made only of dropped control characters
    // still gives "<a></a>" rather than "<a/>".
    if (element.text().isEmpty() && element.children().isEmpty()) {
        out += "/>";
        return true;
    }
    out += '>';
    if (!appendEscaped(out, element.text(), false)) {
        return false;
    }
    for (const XmlElement& child : element.children()) {
        if (!appendXml(out, child)) {
            return false;
        }
    }
    out += "</";
    out += name;
    out += '>';
    return true;
}

} // namespace

XmlElement::XmlElement(const QString& name)
    : m_name(name)
{
}

XmlElement XmlElement::parse(const QByteArray& xml, QString* error)
{
    QXmlStreamReader reader(xml);
    // Prefixes stay part of the names, and an undeclared prefix is no error.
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
    // An error raised earlier keeps its own message.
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
    // Removes any message left in the caller's string by an earlier call.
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

// The default stands in only for a missing attribute; one that is present but empty returns its
// empty value.
QString XmlElement::attribute(const QString& name, const QString& defaultValue) const
{
    for (const Attribute& attribute : m_attributes) {
        if (attribute.first == name) {
            return attribute.second;
        }
    }
    return defaultValue;
}

// Replacing a value keeps the attribute's position; a new name goes last. Attribute order matters
// because it is the order of output.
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

// Puts the id first whatever was there before: with a="1" id="2", setId("3") gives id="3" a="1".
// Removing the old one first prevents a duplicate.
XmlElement& XmlElement::setId(const QString& id)
{
    removeAttribute(QStringLiteral("id"));
    m_attributes.prepend(qMakePair(QStringLiteral("id"), id));
    m_markup.clear();
    return *this;
}

void XmlElement::removeAttribute(const QString& name)
{
    // Runs backwards so that a removal shifts only entries already visited.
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

// Stores a copy, so later changes to the caller's element do not show up here.
XmlElement& XmlElement::addChild(const XmlElement& child)
{
    m_children.append(child);
    m_markup.clear();
    return *this;
}

void XmlElement::keepMarkup()
{
    // Must come first, or appendXml() would just copy the old markup. After a lone surrogate
    // nothing is kept and toXml() builds the output anew.
    m_markup.clear();
    QByteArray markup;
    if (appendXml(markup, *this)) {
        m_markup = markup;
    }
}

// The pointer refers into this element's own list of children: it is valid only while the element
// lives and that list is unchanged. Null when no child has the name.
const XmlElement* XmlElement::firstChild(const QString& name) const&
{
    for (const XmlElement& child : m_children) {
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
    if (appendXml(out, *this)) {
        return out;
    }
    // Drops the part written before the lone surrogate was found, since the fallback starts again
    // from the root.
    out.clear();
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(false);
    write(writer);
    return out;
}

// Fallback for toXml(). It ignores kept markup and must emit attributes, text and children in the
// same order as appendXml().
void XmlElement::write(QXmlStreamWriter& writer) const
{
    writer.writeStartElement(m_name);
    for (const Attribute& attribute : m_attributes) {
        writer.writeAttribute(attribute.first, attribute.second);
    }
    // Writing even an empty string would close the start tag and turn "<a/>" into "<a></a>",
    // unlike the direct writer.
    if (!m_text.isEmpty()) {
        writer.writeCharacters(m_text);
    }
    for (const XmlElement& child : m_children) {
        child.write(writer);
    }
    writer.writeEndElement();
}

} // namespace XimssTest
