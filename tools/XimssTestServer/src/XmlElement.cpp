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
