#include "XimssTestServer/XmlElement.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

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

bool hasLoneSurrogate(const XmlElement& element)
{
    if (hasLoneSurrogate(element.name()) || hasLoneSurrogate(element.text())) {
        return true;
    }
    for (const XmlElement::Attribute& attribute : element.attributes()) {
        if (hasLoneSurrogate(attribute.first) || hasLoneSurrogate(attribute.second)) {
            return true;
        }
    }
    for (const XmlElement& child : element.children()) {
        if (hasLoneSurrogate(child)) {
            return true;
        }
    }
    return false;
}

/// Appends @p text as UTF-8, escaped as QXmlStreamWriter escapes character data (or an
/// attribute value): the markup characters as entities, tab, line feed and carriage return
/// as character references in attributes, other control characters and U+FFFE/U+FFFF left out.
void appendEscaped(QByteArray& out, const QString& text, bool attribute)
{
    const ushort* chars = text.utf16();
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        const ushort c = chars[i];
        if (c < 0x80) {
            switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\t':
                out += attribute ? "&#9;" : "\t";
                break;
            case '\n':
                out += attribute ? "&#10;" : "\n";
                break;
            case '\r':
                out += attribute ? "&#13;" : "\r";
                break;
            default:
                if (c >= 0x20) {
                    out += char(c);
                }
                break;
            }
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(chars[i + 1])) {
            const uint code = QChar::surrogateToUcs4(c, chars[++i]);
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else if (c != 0xFFFE && c != 0xFFFF) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
}

void appendXml(QByteArray& out, const XmlElement& element)
{
    const QByteArray name = element.name().toUtf8();
    out += '<';
    out += name;
    for (const XmlElement::Attribute& attribute : element.attributes()) {
        out += ' ';
        out += attribute.first.toUtf8();
        out += "=\"";
        appendEscaped(out, attribute.second, true);
        out += '"';
    }
    if (element.text().isEmpty() && element.children().isEmpty()) {
        out += "/>";
        return;
    }
    out += '>';
    appendEscaped(out, element.text(), false);
    for (const XmlElement& child : element.children()) {
        appendXml(out, child);
    }
    out += "</";
    out += name;
    out += '>';
}

} // namespace

XmlElement::XmlElement(const QString& name)
    : m_name(name)
{
}

XmlElement XmlElement::parse(const QByteArray& xml, QString* error)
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
            return *this;
        }
    }
    m_attributes.append(qMakePair(name, value));
    return *this;
}

XmlElement& XmlElement::setId(const QString& id)
{
    removeAttribute(QStringLiteral("id"));
    m_attributes.prepend(qMakePair(QStringLiteral("id"), id));
    return *this;
}

void XmlElement::removeAttribute(const QString& name)
{
    for (int i = m_attributes.size() - 1; i >= 0; --i) {
        if (m_attributes.at(i).first == name) {
            m_attributes.remove(i);
        }
    }
}

XmlElement& XmlElement::setText(const QString& text)
{
    m_text = text;
    return *this;
}

XmlElement& XmlElement::addChild(const XmlElement& child)
{
    m_children.append(child);
    return *this;
}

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
    if (!hasLoneSurrogate(*this)) {
        out.reserve(4096);
        appendXml(out, *this);
        return out;
    }
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(false);
    write(writer);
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
    for (const XmlElement& child : m_children) {
        child.write(writer);
    }
    writer.writeEndElement();
}

} // namespace XimssTest
