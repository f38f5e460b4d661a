/*
 * Turns HTML mail into plain text with libxml2's forgiving HTML reader. htmlToPlainText() parses
 * the whole input into a tree, then walks it along parent and sibling links instead of recursing.
 * It feeds text nodes and block boundaries to a TextCollector, which merges white space and line
 * breaks as they come. Entering and leaving an element must stay paired, since the walk counts the
 * preformatted elements that are open.
 */
#include "Mail/HtmlPlainText.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <mutex>

namespace Kestrune::Mail {

namespace {

// The charset a mail's own markup names is ignored: the part is already decoded to UTF-8.
const int ParseOptions = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET
    | HTML_PARSE_NODEFDTD | HTML_PARSE_IGNORE_ENC | XML_PARSE_HUGE;

bool isOneOf(const xmlChar* name, std::initializer_list<const char*> names)
{
    const char* text = reinterpret_cast<const char*>(name);
    for (const char* candidate : names) {
        // An exact comparison is enough, as libxml2's HTML reader turns element names into lower
        // case.
        if (std::strcmp(text, candidate) == 0) {
            return true;
        }
    }
    return false;
}

/// Elements whose content is never shown.
bool isHidden(const xmlChar* name)
{
    return isOneOf(name, { "head", "style", "script", "title", "template", "object", "iframe" });
}

/// Elements that stand on lines of their own.
bool isBlock(const xmlChar* name)
{
    return isOneOf(name,
        { "p", "div", "br", "li", "ul", "ol", "dl", "dt", "dd", "table", "tr", "td", "th", "caption", "thead", "tbody",
            "tfoot", "h1", "h2", "h3", "h4", "h5", "h6", "blockquote", "pre", "hr", "center", "address", "body", "html",
            "section", "article", "header", "footer", "nav", "aside", "main", "figure", "figcaption", "form",
            "fieldset", "legend", "option" });
}

// Builds the text piece by piece. m_atSpace carries over between calls, so white space split over
// neighbouring elements still yields one space: "a " followed by " b" becomes "a b".
class TextCollector
{
public:
    void text(const xmlChar* content, bool preformatted)
    {
        const QString words = QString::fromUtf8(reinterpret_cast<const char*>(content));
        m_result.reserve(m_result.size() + words.size());
        for (const QChar c : words) {
            const ushort code = c.unicode();
            const bool space = code == ' ' || code == '\t' || code == '\n' || code == '\r' || code == '\f';
            if (space && !preformatted) {
                if (!m_atSpace) {
                    m_result.append(QLatin1Char(' '));
                    m_atSpace = true;
                }
                continue;
            }
            m_atSpace = false;
            // The no-break space is not part of the white space test above, so a run of them keeps
            // its length: two give two spaces.
            m_result.append(code == 0xA0 ? QChar(QLatin1Char(' ')) : c);
        }
    }
    void lineBreak()
    {
        // No break is added at the start or after another one, so nested blocks, which ask for one
        // on entry and on exit, cost a single line feed.
        if (!m_result.isEmpty() && !m_result.endsWith(QLatin1Char('\n'))) {
            m_result.append(QLatin1Char('\n'));
        }
        m_atSpace = true;
    }
    QString result() const { return m_result; }

private:
    QString m_result;
    // A block's leading white space is no word gap.
    bool m_atSpace = true;
};

} // namespace

QString htmlToPlainText(const QString& html)
{
    if (html.isEmpty()) {
        return QString();
    }
    static std::once_flag initialised;
    // xmlInitParser() has to be finished before several threads parse; call_once makes the others
    // wait for the first.
    std::call_once(initialised, [] { xmlInitParser(); });
    QString source = html;
    // libxml2 handles text as zero-terminated strings, so an embedded NUL could cut the mail
    // short.
    source.replace(QChar(0), QChar(0xFFFD));
    const QByteArray bytes = source.toUtf8();
    htmlDocPtr document = htmlReadMemory(bytes.constData(), bytes.size(), nullptr, "UTF-8", ParseOptions);
    if (!document) {
        return QString();
    }
    TextCollector collector;
    // An iterative walk: hostile nesting is deep, the stack is not.
    xmlNode* const top = reinterpret_cast<xmlNode*>(document);
    // The document node itself is never visited; reaching it on the way up ends the walk.
    xmlNode* current = top->children;
    int preformatted = 0;
    while (current) {
        bool descend = false;
        if (current->type == XML_ELEMENT_NODE && current->name) {
            // A hidden element is passed over with its whole subtree. Neither the count nor the
            // line breaks are touched, so the climb below never has to close it.
            if (!isHidden(current->name)) {
                if (isBlock(current->name)) {
                    collector.lineBreak();
                }
                if (isOneOf(current->name, { "pre", "textarea" })) {
                    ++preformatted;
                }
                descend = current->children != nullptr;
                // An element without children is closed right here, because the climb closes only
                // the parents it reaches.
                if (!descend) {
                    if (isOneOf(current->name, { "pre", "textarea" })) {
                        --preformatted;
                    }
                    if (isBlock(current->name)) {
                        collector.lineBreak();
                    }
                }
            }
        } else if ((current->type == XML_TEXT_NODE || current->type == XML_CDATA_SECTION_NODE) && current->content) {
            collector.text(current->content, preformatted > 0);
        }
        if (descend) {
            current = current->children;
            continue;
        }
        // Up to the next sibling, closing the elements left on the way.
        while (current && current != top && !current->next) {
            current = current->parent;
            if (current && current != top && current->type == XML_ELEMENT_NODE && current->name) {
                if (isOneOf(current->name, { "pre", "textarea" })) {
                    --preformatted;
                }
                if (isBlock(current->name)) {
                    collector.lineBreak();
                }
            }
        }
        current = current && current != top ? current->next : nullptr;
    }
    // The collector holds its own copy of the text, so the tree can be freed first.
    xmlFreeDoc(document);
    return collector.result();
}

} // namespace Kestrune::Mail
