#include "HtmlEditor/HtmlTree.h"

#include <libxml/HTMLparser.h>
#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <mutex>
#include <vector>

namespace HtmlTree {

namespace {

// Any depth: a browser keeps the text of a deeply nested document, the parser would stop
// at the 256th level and leave out the rest. The walks below are iterative.
const int ParseOptions
    = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | XML_PARSE_HUGE;

/// The parser's element start, keeping a prefixed name ("o:p" of office programs) whole:
/// the tree builder would keep only "p", a paragraph.
void startElement(void* context, const xmlChar* name, const xmlChar** attributes)
{
    xmlSAX2StartElement(context, name, attributes);
    const auto* parser = static_cast<xmlParserCtxtPtr>(context);
    if (name && xmlStrchr(name, ':') && parser->node && !xmlStrEqual(parser->node->name, name)) {
        xmlNodeSetName(parser->node, name);
    }
}

bool isLetter(ushort u)
{
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

/// A tag or attribute name a browser reads as the same name: ASCII letters, digits and
/// "-", "_", ".", ":" (the prefixed names of office programs, "o:p"), starting with a
/// letter (an attribute also with "_" or ":").
bool isPlainName(const QString& name, bool attribute)
{
    if (name.isEmpty()) {
        return false;
    }
    const ushort first = name.at(0).unicode();
    if (!isLetter(first) && !(attribute && (first == '_' || first == ':'))) {
        return false;
    }
    for (const QChar c : name) {
        const ushort u = c.unicode();
        if (!isLetter(u) && !(u >= '0' && u <= '9') && u != '-' && u != '_' && u != '.' && u != ':') {
            return false;
        }
    }
    return true;
}

bool isVoidElement(const QString& name)
{
    static const QStringList names { "area", "base", "basefont", "bgsound", "br", "col", "command", "embed", "frame",
        "hr", "img", "input", "isindex", "keygen", "link", "meta", "param", "source", "track", "wbr" };
    return names.contains(name);
}

QString fromXml(const xmlChar* text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

QString attributeValue(const xmlAttr* attribute)
{
    const xmlNode* child = attribute->children;
    if (!child) {
        return QString();
    }
    if (child->type == XML_TEXT_NODE && !child->next) {
        return fromXml(child->content);
    }
    xmlChar* value = xmlNodeListGetString(attribute->doc, child, 1);
    const QString result = fromXml(value);
    xmlFree(value);
    return result;
}

void appendEscaped(QString& out, const QString& text, bool inAttribute)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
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
            if (inAttribute) {
                out += QLatin1String("&quot;");
            } else {
                out += c;
            }
            break;
        default:
            out += c;
        }
    }
}

bool isScriptOrStyle(const xmlNode* element)
{
    return element && element->type == XML_ELEMENT_NODE && element->name
        && (xmlStrcasecmp(element->name, BAD_CAST "script") == 0
            || xmlStrcasecmp(element->name, BAD_CAST "style") == 0);
}

void writeStartTag(QString& out, const xmlNode* element, const QString& name, const WritePolicy& policy)
{
    out += QLatin1Char('<');
    out += name;
    for (const xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
        const QString attributeName = fromXml(attribute->name).toLower();
        if (!isPlainName(attributeName, true)) {
            continue;
        }
        QString value = attributeValue(attribute);
        if (policy.attribute && !policy.attribute(attributeName, value)) {
            continue;
        }
        out += QLatin1Char(' ');
        out += attributeName;
        out += QLatin1String("=\"");
        appendEscaped(out, value, true);
        out += QLatin1Char('"');
    }
    out += QLatin1Char('>');
}

} // namespace

Document::Document(const QString& html)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { xmlInitParser(); });

    QString text = html;
    text.replace(QChar(0), QChar(0xFFFD));
    // Text before the first tag would get a paragraph of its own from the parser; a
    // browser leaves it in the body as it is.
    int first = 0;
    while (first < text.size() && text.at(first).isSpace()) {
        ++first;
    }
    if (first < text.size() && text.at(first) != QLatin1Char('<')) {
        text.prepend(QLatin1String("<body>"));
    }
    const QByteArray bytes = text.toUtf8();
    htmlParserCtxtPtr parser = htmlNewParserCtxt();
    if (!parser) {
        return;
    }
    parser->sax->startElement = startElement;
    m_doc = htmlCtxtReadMemory(parser, bytes.constData(), bytes.size(), nullptr, "UTF-8", ParseOptions);
    htmlFreeParserCtxt(parser);
}

Document::~Document()
{
    if (m_doc) {
        xmlFreeDoc(m_doc);
    }
}

Node* Document::node() const
{
    return reinterpret_cast<Node*>(m_doc);
}

void Document::forEachElement(const std::function<void(Node*)>& visit) const
{
    xmlNode* const top = node();
    if (!top) {
        return;
    }
    xmlNode* current = top->children;
    while (current) {
        if (current->type == XML_ELEMENT_NODE) {
            visit(current);
            if (current->children) {
                current = current->children;
                continue;
            }
        }
        while (!current->next) {
            current = current->parent;
            if (!current || current == top) {
                return;
            }
        }
        current = current->next;
    }
}

Node* Document::findFirst(const char* name) const
{
    Node* found = nullptr;
    // A walk that stops at the first match would need its own loop; documents are small
    // enough for one visit of every element.
    forEachElement([&found, name](Node* element) {
        if (!found && xmlStrcasecmp(element->name, BAD_CAST name) == 0) {
            found = element;
        }
    });
    return found;
}

QString Document::write(Node* parent, const WritePolicy& policy) const
{
    QString out;
    if (!parent) {
        return out;
    }
    // The elements entered and whether their end tag is due.
    struct Open
    {
        xmlNode* element;
        bool endTag;
    };
    std::vector<Open> open;
    xmlNode* current = parent->children;
    while (current) {
        bool enter = false;
        bool endTag = false;
        if (current->type == XML_ELEMENT_NODE) {
            const QString tag = fromXml(current->name).toLower();
            const ElementAction action = !isPlainName(tag, false) ? ElementAction::Unwrap
                : policy.element                                  ? policy.element(tag)
                                                                  : ElementAction::Keep;
            if (action == ElementAction::Keep) {
                writeStartTag(out, current, tag, policy);
                endTag = !isVoidElement(tag);
            }
            enter = action != ElementAction::Drop;
            if (enter && !current->children && endTag) {
                out += QLatin1String("</") + tag + QLatin1Char('>');
            }
        } else if (current->type == XML_TEXT_NODE || current->type == XML_CDATA_SECTION_NODE) {
            if (policy.rawScriptText && isScriptOrStyle(current->parent)) {
                out += fromXml(current->content);
            } else {
                appendEscaped(out, fromXml(current->content), false);
            }
        }
        if (enter && current->children) {
            open.push_back({ current, endTag });
            current = current->children;
            continue;
        }
        while (!current->next) {
            if (open.empty()) {
                return out;
            }
            const Open closed = open.back();
            open.pop_back();
            if (closed.endTag) {
                out += QLatin1String("</") + fromXml(closed.element->name).toLower() + QLatin1Char('>');
            }
            current = closed.element;
        }
        current = current->next;
    }
    return out;
}

QString Document::name(const Node* element)
{
    return fromXml(element->name).toLower();
}

QString Document::attribute(const Node* element, const char* name)
{
    for (const xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
        if (xmlStrcasecmp(attribute->name, BAD_CAST name) == 0) {
            return attributeValue(attribute);
        }
    }
    return QString();
}

void Document::setAttribute(Node* element, const char* name, const QString& value)
{
    xmlSetProp(element, BAD_CAST name, BAD_CAST value.toUtf8().constData());
}

QString Document::text(const Node* element)
{
    xmlChar* content = xmlNodeGetContent(element);
    const QString result = fromXml(content);
    xmlFree(content);
    return result;
}

} // namespace HtmlTree
