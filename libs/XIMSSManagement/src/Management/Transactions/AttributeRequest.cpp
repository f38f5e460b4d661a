/*
 * Collects name and value pairs for a request and writes them in the order they were added. There
 * are two ways out: applyToXML() puts them on an existing element node, and writeElement() appends
 * the finished element as text, escaping the values itself. A change to one route usually needs
 * the same change in the other.
 */
#include "Transactions/AttributeRequest.h"

AttributeRequest::AttributeRequest(const QString& name)
    : OutMessageBase(name)
{
}

AttributeRequest::~AttributeRequest() = default;

void AttributeRequest::applyToXML(XMLNode element) const
{
    for (const auto& attribute : m_attributes) {
        addAttribute(element, attribute.first, attribute.second);
    }
}

void AttributeRequest::addAttribute(XMLNode& element, const char* name, const QString& value)
{
    // The UTF-8 buffer is a temporary that lasts only until the end of this statement.
    element.addAttribute(name, value.toUtf8().constData());
}

XMLNode AttributeRequest::addTextChild(XMLNode& element, const char* name, const QString& text)
{
    XMLNode child = element.addChild(name);
    child.addText(text.toUtf8().constData());
    return child;
}

void AttributeRequest::addAttribute(const char* name, const QString& value)
{
    // Appends without looking for the name, so adding one twice writes it twice.
    m_attributes.append(qMakePair(name, value));
}

namespace {

/// @p value as the element writer writes an attribute value: the five special characters
/// as entities and tab, line feed and carriage return as character references; like the
/// element's own text, the value ends at a null character.
void appendAttributeValue(QString& out, const QString& value)
{
    for (const QChar c : value) {
        switch (c.unicode()) {
        case 0:
            // Ends only the value; the caller still adds the closing quote, so the element stays
            // well formed.
            return;
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&apos;");
            break;
        case '\r':
            // Written literally, these three characters would be turned into spaces by an XML
            // parser's attribute normalisation; the references preserve them.
            out += QLatin1String("&#13;");
            break;
        case '\t':
            out += QLatin1String("&#9;");
            break;
        case '\n':
            out += QLatin1String("&#10;");
            break;
        default:
            out += c;
            break;
        }
    }
}

} // namespace

void AttributeRequest::writeElement(const QString& name, const QString& id, QString& out) const
{
    // An estimate that only saves reallocations: a 5-character name with two attributes reserves
    // 32 + 5 + 48 = 85 extra characters, and longer output still fits by growing.
    out.reserve(out.size() + 32 + name.size() + m_attributes.size() * 24);
    out += QLatin1Char('<');
    out += name;
    const auto attribute = [&out](const char* key, const QString& value) {
        out += QLatin1Char(' ');
        // Keys, like the element name, are written unescaped and must be valid XML names.
        out += QLatin1String(key);
        out += QLatin1String("=\"");
        appendAttributeValue(out, value);
        out += QLatin1Char('"');
    };
    if (!id.isEmpty()) {
        attribute("id", id);
    }
    for (const auto& pair : m_attributes) {
        attribute(pair.first, pair.second);
    }
    // The element is closed at once, so this route carries attributes only, no text or children.
    out += QLatin1String("/>");
}
