#include "xmlParser/xmlParser.h"

#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace XmlParserDetail {

/// One tree shared by all handles on its nodes. Nodes are only ever added,
/// never removed, so a node stays valid as long as its tree lives.
struct XMLTree
{
    XMLTree()
        : serial(nextSerial())
    {
    }

    static std::uint64_t nextSerial()
    {
        static std::atomic<std::uint64_t> counter { 0 };
        return counter.fetch_add(1, std::memory_order_relaxed) + 1;
    }

    pugi::xml_document document;
    /// Unique for the life of the process, so a cached position of a dead
    /// tree can never be mistaken for one of a live tree at the same address.
    std::uint64_t serial;
    /// Bumped on every change of a tree's structure; invalidates cached counts.
    std::uint64_t changes = 0;
    /// Bumped whenever an attribute is added; invalidates remembered attribute lists.
    std::uint64_t attributeChanges = 0;
};

} // namespace XmlParserDetail

namespace {

using XmlParserDetail::XMLTree;

bool isTextNode(const pugi::xml_node& node)
{
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

bool isElementNamed(const pugi::xml_node& node, XMLCSTR name)
{
    return node.type() == pugi::node_element && (name == nullptr || std::strcmp(node.name(), name) == 0);
}

// The first child element at or after @p node; named: the first one with that name.
// pugixml's own named search runs its loop inside the library, which matters
// on long child lists.
pugi::xml_node nextElement(pugi::xml_node node, XMLCSTR name)
{
    if (!node || isElementNamed(node, name)) {
        return node;
    }
    if (name) {
        return node.next_sibling(name);
    }
    do {
        node = node.next_sibling();
    } while (node && node.type() != pugi::node_element);
    return node;
}

pugi::xml_node firstElement(const pugi::xml_node& parent, XMLCSTR name)
{
    return name ? parent.child(name) : nextElement(parent.first_child(), nullptr);
}

pugi::xml_node followingElement(const pugi::xml_node& node, XMLCSTR name)
{
    return name ? node.next_sibling(name) : nextElement(node.next_sibling(), nullptr);
}

// Children are reached by index, and callers walk them in a loop
// ("for i < nChildNode(): getChildNode(i)"). Without help that loop is
// quadratic on a reply with thousands of elements, so each thread remembers
// where its last look-up ended and continues from there when the next index
// is not smaller. A tree only grows at the end of a child list, so a
// remembered (parent, index, child) stays true while its tree lives; counts
// are remembered together with the tree's change counter.
struct ChildCursor
{
    std::uint64_t serial = 0;
    pugi::xml_node_struct* parent = nullptr;
    std::string name;
    bool named = false;
    int index = 0;
    pugi::xml_node_struct* child = nullptr;
};

struct ChildCount
{
    std::uint64_t serial = 0;
    std::uint64_t changes = 0;
    pugi::xml_node_struct* parent = nullptr;
    std::string name;
    bool named = false;
    int count = 0;
};

thread_local ChildCursor t_cursor;
thread_local ChildCursor t_namedCursor;
thread_local ChildCount t_count;
thread_local ChildCount t_namedCount;

bool sameQuery(const std::string& storedName, bool storedNamed, XMLCSTR name)
{
    if (name == nullptr) {
        return !storedNamed;
    }
    return storedNamed && storedName == name;
}

// The first four bytes of @p name, padded with zeros (never read past its end).
std::uint32_t prefixOf(const char* name)
{
    const auto byte = [name](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(name[i])); };
    std::uint32_t prefix = byte(0);
    if (prefix != 0 && name[1] != '\0') {
        prefix |= byte(1) << 8;
        if (name[2] != '\0') {
            prefix |= byte(2) << 16 | byte(3) << 24;
        }
    }
    return prefix;
}

// True when @p name, whose prefix is @p prefix, is @p other, whose prefix is the same.
bool sameName(std::uint32_t prefix, const char* name, const char* other)
{
    // Four bytes that end in a NUL are the whole name; otherwise both go on. Names are short:
    // compared here rather than by a call.
    if ((prefix >> 24) == 0) {
        return true;
    }
    for (name += 4, other += 4; *name == *other; ++name, ++other) {
        if (*name == '\0') {
            return true;
        }
    }
    return false;
}

// Messages read an element's fields by name one after the other ("Subject", then "E-From",
// ...), and each such look-up would compare the name with every child before the one it
// finds. So each thread keeps, for the last few elements it searched by name, a compact list
// of their child elements with the first four bytes of each name, in document order and as
// far as a search has read; a look-up compares those bytes first. The list of a parent only
// ever grows at its end, as its child list does, so it stays true while its tree lives.
class NamedChildren
{
public:
    /// The first child element of @p parent named @p name, or null.
    static pugi::xml_node_struct* first(const XMLTree& tree, pugi::xml_node_struct* parent, XMLCSTR name)
    {
        return listOf(tree, parent).find(name);
    }

private:
    static constexpr int Lists = 4;
    /// A list that grew past this many entries gives its memory back when it is reused.
    static constexpr std::size_t KeptCapacity = 1024;

    static NamedChildren& listOf(const XMLTree& tree, pugi::xml_node_struct* parent)
    {
        thread_local NamedChildren lists[Lists];
        thread_local NamedChildren* last = &lists[0];
        thread_local std::uint64_t uses = 0;
        if (last->m_serial == tree.serial && last->m_parent == parent) {
            return *last;
        }
        NamedChildren* oldest = &lists[0];
        for (NamedChildren& list : lists) {
            if (list.m_serial == tree.serial && list.m_parent == parent) {
                oldest = &list;
                break;
            }
            if (list.m_lastUse < oldest->m_lastUse) {
                oldest = &list;
            }
        }
        if (oldest->m_serial != tree.serial || oldest->m_parent != parent) {
            oldest->reset(tree.serial, parent);
        }
        oldest->m_lastUse = ++uses;
        last = oldest;
        return *oldest;
    }

    void reset(std::uint64_t serial, pugi::xml_node_struct* parent)
    {
        m_serial = serial;
        m_parent = parent;
        m_lastRead = nullptr;
        m_seen = 0;
        if (m_prefixes.capacity() > KeptCapacity) {
            std::vector<std::uint32_t>().swap(m_prefixes);
            std::vector<std::pair<const char*, pugi::xml_node_struct*>>().swap(m_children);
        }
        m_prefixes.clear();
        m_children.clear();
    }

    // The first entry whose name is @p name (whose prefix is @p prefix), or -1.
    // One of 64 bits for a prefix: the bits of the prefixes in the list tell most names that
    // are not in it without a search.
    static std::uint64_t seenBit(std::uint32_t prefix) { return std::uint64_t(1) << ((prefix * 0x9E3779B1u) >> 26); }

    std::ptrdiff_t findEntry(std::uint32_t prefix, XMLCSTR name) const
    {
        if ((m_seen & seenBit(prefix)) == 0) {
            return -1;
        }
        const std::size_t count = m_prefixes.size();
        std::size_t i = 0;
#ifdef __SSE2__
        const __m128i wanted = _mm_set1_epi32(static_cast<int>(prefix));
        for (; i + 4 <= count; i += 4) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_prefixes.data() + i));
            // One bit per byte: four bits for each of the four prefixes.
            unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi32(block, wanted)));
            for (; mask != 0; mask &= ~(0xFu << (__builtin_ctz(mask) & ~3u))) {
                const std::size_t at = i + __builtin_ctz(mask) / 4;
                if (sameName(prefix, m_children[at].first, name)) {
                    return static_cast<std::ptrdiff_t>(at);
                }
            }
        }
#endif
        for (; i < count; ++i) {
            if (m_prefixes[i] == prefix && sameName(prefix, m_children[i].first, name)) {
                return static_cast<std::ptrdiff_t>(i);
            }
        }
        return -1;
    }

    pugi::xml_node_struct* find(XMLCSTR name)
    {
        const std::uint32_t prefix = prefixOf(name);
        const std::ptrdiff_t known = findEntry(prefix, name);
        if (known >= 0) {
            return m_children[static_cast<std::size_t>(known)].second;
        }
        // Read on where the list ends; children added since then are read too.
        pugi::xml_node child
            = m_lastRead ? pugi::xml_node(m_lastRead).next_sibling() : pugi::xml_node(m_parent).first_child();
        for (pugi::xml_node_type type; (type = child.type()) != pugi::node_null; child = child.next_sibling()) {
            m_lastRead = child.internal_object();
            if (type != pugi::node_element) {
                continue;
            }
            const char* childName = child.name();
            const std::uint32_t childPrefix = prefixOf(childName);
            m_prefixes.push_back(childPrefix);
            m_seen |= seenBit(childPrefix);
            m_children.emplace_back(childName, m_lastRead);
            if (childPrefix == prefix && sameName(prefix, childName, name)) {
                return m_lastRead;
            }
        }
        return nullptr;
    }

    std::uint64_t m_serial = 0;
    pugi::xml_node_struct* m_parent = nullptr;
    std::uint64_t m_lastUse = 0;
    /// The last child (of any kind) read into the list; null: none yet.
    pugi::xml_node_struct* m_lastRead = nullptr;
    /// seenBit() of every prefix in the list.
    std::uint64_t m_seen = 0;
    /// The children read so far, in order: the first four bytes of each name apart, so
    /// that a search compares four of them at once, then the name and the node.
    std::vector<std::uint32_t> m_prefixes;
    std::vector<std::pair<const char*, pugi::xml_node_struct*>> m_children;
};

// Messages read an element's attributes one after the other by name, often the same name twice
// (isAttributeSet(), then getAttribute()), and each look-up in pugixml compares the name with
// every attribute before the one it finds. So each thread keeps, for the last elements whose
// attributes it looked up, the attributes read so far with the first four bytes of each name
// (as for children by name); a look-up compares those first, and reads on in the element only
// when the name is not among them. The list is dropped when the tree gains an attribute.
class AttributeList
{
public:
    /// The value of the first attribute of @p node named @p name, or null.
    static const char* value(const XMLTree& tree, pugi::xml_node_struct* node, XMLCSTR name)
    {
        return listOf(tree, node).find(node, name);
    }

private:
    static constexpr int Lists = 2;
    /// Attributes past this many are looked up by pugixml itself.
    static constexpr int Kept = 16;

    static AttributeList& listOf(const XMLTree& tree, pugi::xml_node_struct* node)
    {
        thread_local AttributeList lists[Lists];
        thread_local int last = 0;
        AttributeList* list = &lists[last];
        if (list->m_serial == tree.serial && list->m_node == node && list->m_changes == tree.attributeChanges) {
            return *list;
        }
        last = (last + 1) % Lists;
        list = &lists[last];
        if (!(list->m_serial == tree.serial && list->m_node == node && list->m_changes == tree.attributeChanges)) {
            list->m_serial = tree.serial;
            list->m_node = node;
            list->m_changes = tree.attributeChanges;
            list->m_count = 0;
            list->m_next = pugi::xml_node(node).first_attribute().internal_object();
        }
        return *list;
    }

    const char* find(pugi::xml_node_struct* node, XMLCSTR name)
    {
        const std::uint32_t prefix = prefixOf(name);
        for (int i = 0; i < m_count; ++i) {
            if (m_prefixes[i] == prefix && sameName(prefix, m_names[i], name)) {
                return m_values[i];
            }
        }
        for (pugi::xml_attribute attribute(m_next); attribute; attribute = attribute.next_attribute()) {
            if (m_count == Kept) {
                // A long list: pugixml looks up the rest.
                const pugi::xml_attribute found = pugi::xml_node(node).attribute(name);
                return found ? found.value() : nullptr;
            }
            const char* const own = attribute.name();
            const std::uint32_t ownPrefix = prefixOf(own);
            const int i = m_count++;
            m_prefixes[i] = ownPrefix;
            m_names[i] = own;
            m_values[i] = attribute.value();
            m_next = attribute.next_attribute().internal_object();
            if (ownPrefix == prefix && sameName(prefix, own, name)) {
                return m_values[i];
            }
        }
        return nullptr;
    }

    std::uint64_t m_serial = 0;
    pugi::xml_node_struct* m_node = nullptr;
    std::uint64_t m_changes = 0;
    /// The next attribute to read into the list; null: all are read.
    pugi::xml_attribute_struct* m_next = nullptr;
    int m_count = 0;
    std::uint32_t m_prefixes[Kept] = {};
    const char* m_names[Kept] = {};
    const char* m_values[Kept] = {};
};

pugi::xml_node_struct* childAt(const XMLTree& tree, pugi::xml_node_struct* parent, XMLCSTR name, int i)
{
    if (i == 0) {
        return name ? NamedChildren::first(tree, parent, name)
                    : firstElement(pugi::xml_node(parent), nullptr).internal_object();
    }
    ChildCursor& cursor = name ? t_namedCursor : t_cursor;
    pugi::xml_node node;
    int index = 0;
    if (cursor.serial == tree.serial && cursor.parent == parent && cursor.index <= i
        && sameQuery(cursor.name, cursor.named, name)) {
        node = pugi::xml_node(cursor.child);
        index = cursor.index;
    } else {
        node = firstElement(pugi::xml_node(parent), name);
    }
    while (node && index < i) {
        node = followingElement(node, name);
        ++index;
    }
    if (!node) {
        return nullptr;
    }
    cursor.serial = tree.serial;
    cursor.parent = parent;
    if (name) {
        cursor.name.assign(name);
    }
    cursor.named = name != nullptr;
    cursor.index = index;
    cursor.child = node.internal_object();
    return node.internal_object();
}

int childCount(const XMLTree& tree, pugi::xml_node_struct* parent, XMLCSTR name)
{
    ChildCount& cached = name ? t_namedCount : t_count;
    if (cached.serial == tree.serial && cached.changes == tree.changes && cached.parent == parent
        && sameQuery(cached.name, cached.named, name)) {
        return cached.count;
    }
    int count = 0;
    for (pugi::xml_node node = firstElement(pugi::xml_node(parent), name); node; node = followingElement(node, name)) {
        ++count;
    }
    cached.serial = tree.serial;
    cached.changes = tree.changes;
    cached.parent = parent;
    if (name) {
        cached.name.assign(name);
    }
    cached.named = name != nullptr;
    cached.count = count;
    return count;
}

XMLError errorOf(pugi::xml_parse_status status)
{
    switch (status) {
    case pugi::status_ok:
        return eXMLErrorNone;
    case pugi::status_out_of_memory:
        return eXMLErrorOutOfMemory;
    case pugi::status_unrecognized_tag:
        return eXMLErrorUnexpectedToken;
    case pugi::status_bad_pi:
        return eXMLErrorBadProcessingInstruction;
    case pugi::status_bad_comment:
        return eXMLErrorBadComment;
    case pugi::status_bad_cdata:
        return eXMLErrorBadCDATA;
    case pugi::status_bad_doctype:
        return eXMLErrorBadDoctype;
    case pugi::status_bad_pcdata:
        return eXMLErrorBadText;
    case pugi::status_bad_start_element:
        return eXMLErrorBadStartTag;
    case pugi::status_bad_attribute:
        return eXMLErrorBadAttribute;
    case pugi::status_bad_end_element:
        return eXMLErrorBadEndTag;
    case pugi::status_end_element_mismatch:
        return eXMLErrorMismatchedEndTag;
    case pugi::status_no_document_element:
        return eXMLErrorNoElements;
    default:
        return eXMLErrorInternal;
    }
}

void setPosition(XMLResults* results, XMLCSTR text, std::ptrdiff_t offset)
{
    int line = 1;
    int column = 1;
    for (std::ptrdiff_t i = 0; i < offset && text[i] != '\0'; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    results->nLine = line;
    results->nColumn = column;
}

// Writes @p text with the five special characters as entities. In an
// attribute value tab, line feed and carriage return are written as character
// references too: a reader normalises them to blanks otherwise. In text only
// the carriage return needs one (a reader turns "\r\n" and "\r" into "\n").
void appendEscaped(std::string& out, const char* text, bool attribute)
{
    const char* run = text;
    for (const char* p = text; *p; ++p) {
        const char* entity = nullptr;
        switch (*p) {
        case '&':
            entity = "&amp;";
            break;
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        case '"':
            entity = "&quot;";
            break;
        case '\'':
            entity = "&apos;";
            break;
        case '\r':
            entity = "&#13;";
            break;
        case '\t':
            entity = attribute ? "&#9;" : nullptr;
            break;
        case '\n':
            entity = attribute ? "&#10;" : nullptr;
            break;
        default:
            break;
        }
        if (entity == nullptr) {
            continue;
        }
        out.append(run, static_cast<std::size_t>(p - run));
        out.append(entity);
        run = p + 1;
    }
    out.append(run);
}

void appendIndent(std::string& out, bool formatted, int depth)
{
    if (formatted) {
        out.append(static_cast<std::size_t>(depth), '\t');
    }
}

void appendLineEnd(std::string& out, bool formatted)
{
    if (formatted) {
        out.push_back('\n');
    }
}

bool isBlankText(const pugi::xml_node& node)
{
    const char* value = node.value();
    return node.type() == pugi::node_pcdata && std::strspn(value, " \t\r\n") == std::strlen(value);
}

void appendText(std::string& out, const pugi::xml_node& node)
{
    if (node.type() == pugi::node_cdata) {
        out.append("<![CDATA[").append(node.value()).append("]]>");
    } else {
        appendEscaped(out, node.value(), false);
    }
}

void appendAttributes(std::string& out, const pugi::xml_node& node)
{
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        out.push_back(' ');
        out.append(attribute.name());
        out.append("=\"");
        appendEscaped(out, attribute.value(), true);
        out.push_back('"');
    }
}

void appendEndTag(std::string& out, const pugi::xml_node& node, bool formatted, int depth)
{
    appendIndent(out, formatted, depth);
    out.append("</").append(node.name()).push_back('>');
    appendLineEnd(out, formatted);
}

// Writes the start of @p node. Returns true when the node's children follow
// on lines of their own (its end tag is then written after them).
bool appendStart(std::string& out, const pugi::xml_node& node, bool formatted, int depth)
{
    appendIndent(out, formatted, depth);
    if (node.type() == pugi::node_declaration) {
        out.append("<?").append(node.name());
        appendAttributes(out, node);
        out.append("?>");
        appendLineEnd(out, formatted);
        return false;
    }
    out.push_back('<');
    out.append(node.name());
    appendAttributes(out, node);

    int contentCount = 0;
    pugi::xml_node onlyContent;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element || isTextNode(child)) {
            ++contentCount;
            onlyContent = child;
        }
    }
    if (contentCount == 0) {
        out.append("/>");
        appendLineEnd(out, formatted);
        return false;
    }
    out.push_back('>');
    if (contentCount == 1 && isTextNode(onlyContent)) {
        appendText(out, onlyContent);
        out.append("</").append(node.name()).push_back('>');
        appendLineEnd(out, formatted);
        return false;
    }
    appendLineEnd(out, formatted);
    return true;
}

// Writes @p top and everything below it without recursion: a tree that code
// builds may be deeper than the parser accepts, and the stack must not be
// what limits it.
void writeNode(std::string& out, const pugi::xml_node& top, bool formatted)
{
    struct Open
    {
        pugi::xml_node node;
        pugi::xml_node next; // the next child to write
    };
    std::vector<Open> open;
    if (appendStart(out, top, formatted, 0)) {
        open.push_back({ top, top.first_child() });
    }
    while (!open.empty()) {
        const int depth = static_cast<int>(open.size());
        pugi::xml_node child = open.back().next;
        if (!child) {
            appendEndTag(out, open.back().node, formatted, depth - 1);
            open.pop_back();
            continue;
        }
        open.back().next = child.next_sibling();
        if (child.type() == pugi::node_element) {
            if (appendStart(out, child, formatted, depth)) {
                open.push_back({ child, child.first_child() });
            }
        } else if (isTextNode(child)) {
            // Between child elements, the indentation of the formatted form
            // stands in for text that is only white space.
            if (formatted && isBlankText(child)) {
                continue;
            }
            appendIndent(out, formatted, depth);
            appendText(out, child);
            appendLineEnd(out, formatted);
        }
    }
}

bool isXmlChar(unsigned long c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

const char* skipPast(const char* p, const char* end)
{
    const char* found = std::strstr(p, end);
    return found ? found + std::strlen(end) : nullptr;
}

// Reads the character reference at @p p ("&#...;"). Returns the position
// after it, or null when it is malformed or names no XML character.
const char* readCharacterReference(const char* p)
{
    p += 2;
    const bool hex = *p == 'x';
    p += hex ? 1 : 0;
    unsigned long value = 0;
    int digits = 0;
    for (;; ++p, ++digits) {
        int digit = -1;
        if (*p >= '0' && *p <= '9') {
            digit = *p - '0';
        } else if (hex && *p >= 'a' && *p <= 'f') {
            digit = *p - 'a' + 10;
        } else if (hex && *p >= 'A' && *p <= 'F') {
            digit = *p - 'A' + 10;
        }
        if (digit < 0) {
            break;
        }
        value = value * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
        if (value > 0x10FFFF) {
            value = 0x110000; // stays out of range, never wraps
        }
    }
    return (digits > 0 && *p == ';' && isXmlChar(value)) ? p + 1 : nullptr;
}

// Character classes of the markup pass, one table look-up per character.
enum CharClass : unsigned char { Plain = 0, NameEnd = 1, Blank = 2 };

struct CharClasses
{
    unsigned char table[256] = {};
    constexpr CharClasses()
    {
        for (const unsigned char c : { '/', '>', '=', '\0' }) {
            table[c] = NameEnd;
        }
        for (const unsigned char c : { ' ', '\t', '\r', '\n' }) {
            table[c] = NameEnd | Blank;
        }
    }
};

constexpr CharClasses kCharClasses;

bool isNameEnd(char c)
{
    return kCharClasses.table[static_cast<unsigned char>(c)] & NameEnd;
}

bool isBlank(char c)
{
    return kCharClasses.table[static_cast<unsigned char>(c)] & Blank;
}

/// What the reading of a text finds before the parser sees it. The parser writes a character
/// reference that is malformed or names no XML character ("&#0;", "&#xD800;", "&#x110000;")
/// as a NUL that cuts the value, or as bytes that are no UTF-8: such a reference is refused
/// first, whatever else is wrong. Elements nested deeper than XMLNode::MaxDepth and an
/// attribute named twice on one element are refused once the text has parsed (its own errors
/// come first).
struct TextCheck
{
    /// The length of the text: up to its first NUL.
    std::size_t length = 0;
    std::ptrdiff_t badReference = -1;
    XMLError treeError = eXMLErrorNone;
    std::ptrdiff_t treeErrorOffset = -1;
};

/// Copies a text to the buffer that the parser then reads in place (it would copy the text
/// itself otherwise), and reads its markup in the same pass, 64 characters at a time: for each
/// block it notes where "<", ">", "=", the two quotes and "#" stand, and then steps from one of
/// them to the next, taking those that matter where the reading is (in text, in a start tag, in
/// a quoted value, in an end tag). It counts the depth of elements, compares the names of one
/// element's attributes and reads every character reference in text, tags and values; those
/// inside comments, CDATA sections, processing instructions and the document type are none
/// (these are copied unread). It reads well-formed markup right; what is not well-formed, the
/// parser refuses first. The first bad reference ends the reading: the text is refused for it,
/// and the copy is then left unfinished.
class MarkupReader
{
public:
    /// @p copy has room for @p length bytes and the closing NUL. With @p mayHoldNul the text,
    /// whose @p length bytes are followed by a NUL, may hold one before: it then ends there.
    MarkupReader(XMLCSTR text, std::size_t length, char* copy, bool mayHoldNul)
        : m_text(text)
        , m_length(length)
        , m_copy(copy)
        , m_mayHoldNul(mayHoldNul)
    {
    }

    TextCheck run()
    {
        const char* const text = m_text;
        std::size_t length = m_length;
        char* const copy = m_copy;
        // Kept apart from the members: the characters read and written could alias them.
        State state = InText;
        int depth = 0;
        const char* name = nullptr; // of the start tag being read
        std::size_t block = 0; // the start of the block being read
        std::size_t pos = 0; // where the reading goes on
        while (block < length) {
            std::size_t size = std::min<std::size_t>(64, length - block);
            bool nul = false;
            std::uint64_t found = copyBlock(block, size, nul);
            if (nul) {
                // The text ends at its first NUL, here.
                size = static_cast<std::size_t>(static_cast<const char*>(std::memchr(text + block, 0, size)) - text)
                    - block;
                length = block + size;
                m_length = length;
                found &= size == 0 ? 0 : ~std::uint64_t(0) >> (64 - size);
            }
            const std::size_t blockEnd = block + size;
            // The marks before pos lie in a stretch already read (an opening quote, blanks).
            std::uint64_t pending = found & (~std::uint64_t(0) << (pos > block ? pos - block : 0));
            for (; pending != 0; pending &= pending - 1) {
                const std::size_t at = block + static_cast<std::size_t>(__builtin_ctzll(pending));
                if (at < pos) {
                    continue;
                }
                const char* p = text + at;
                const char c = *p;
                if (c == '#') {
                    // A character reference is marked at its "#" ("&" alone starts none, and
                    // most "&" of a text start entities): the "&" before it is never a mark,
                    // nor the end of a stretch already read.
                    if (at > 0 && p[-1] == '&' && readCharacterReference(p - 1) == nullptr) {
                        m_check.badReference = static_cast<std::ptrdiff_t>(at - 1);
                        return m_check;
                    }
                    continue;
                }
                switch (state) {
                case InText:
                    if (c != '<') {
                        continue;
                    }
                    if (p[1] == '/') {
                        --depth;
                        state = InEndTag;
                    } else if (p[1] == '!' || p[1] == '?') {
                        pos = pastSection(p);
                        if (pos == Stop) {
                            return finish(blockEnd);
                        }
                        break;
                    } else {
                        if (depth + 1 > XMLNode::MaxDepth) {
                            noteTreeError(eXMLErrorTooDeep, p + 1);
                        }
                        name = p + 1;
                        m_names.clear();
                        state = InStartTag;
                    }
                    // Most tags end at the next mark, a ">" in the same block: it is taken here
                    // as the tag's own state would take it.
                    if (const std::uint64_t rest = pending & (pending - 1); rest != 0) {
                        const char* const next = text + block + static_cast<std::size_t>(__builtin_ctzll(rest));
                        if (*next == '>') {
                            if (state == InStartTag && next[-1] != '/') {
                                ++depth;
                            }
                            state = InText;
                            pending = rest;
                        }
                    }
                    continue;
                case InStartTag:
                    if (c == '<') {
                        continue;
                    }
                    if (c == '=') {
                        attributeName(name, p);
                        ++p;
                        while (isBlank(*p)) {
                            ++p;
                        }
                        const char quote = *p;
                        if (quote == '"' || quote == '\'') {
                            state = quote == '"' ? InDoubleQuoted : InSingleQuoted;
                            ++p;
                        }
                        pos = static_cast<std::size_t>(p - text);
                        if (state != InStartTag && pos < blockEnd) {
                            // Most values end at the next mark in the same block, their closing
                            // quote: it is taken here as the value's own state would take it.
                            const std::uint64_t rest = pending & (pending - 1) & (~std::uint64_t(0) << (pos - block));
                            if (rest != 0 && text[block + static_cast<std::size_t>(__builtin_ctzll(rest))] == quote) {
                                state = InStartTag;
                                pending = rest;
                            }
                        }
                        break;
                    }
                    if (c == '>' && p[-1] != '/') {
                        ++depth;
                    }
                    // A quote without its "=" is not well-formed: the parser refuses it.
                    state = InText;
                    break;
                case InDoubleQuoted:
                    if (c == '"') {
                        state = InStartTag;
                    }
                    break;
                case InSingleQuoted:
                    if (c == '\'') {
                        state = InStartTag;
                    }
                    break;
                case InEndTag:
                    if (c != '<') {
                        state = InText;
                    }
                    break;
                }
                if (pos >= blockEnd) {
                    break;
                }
            }
            if (pos > blockEnd) {
                // Past a section, or blanks after an "=", that went on beyond the block.
                std::memcpy(copy + blockEnd, text + blockEnd, std::min(pos, length) - blockEnd);
                block = pos;
            } else {
                block = blockEnd;
            }
        }
        copy[length] = '\0';
        m_check.length = length;
        return m_check;
    }

private:
    static constexpr std::size_t Stop = ~std::size_t(0);
    enum State { InText, InStartTag, InDoubleQuoted, InSingleQuoted, InEndTag };

    // Copies the block at @p block of @p size characters (64 but at the end of the text), and
    // returns where in it "<", ">", "=", the two quotes and "#" stand, one bit each.
    // With @p nul set when the block holds a NUL (looked for only where the text may hold one).
    std::uint64_t copyBlock(std::size_t block, std::size_t size, bool& nul) const
    {
        const char* p = m_text + block;
        char* out = m_copy + block;
#ifdef __SSE2__
        alignas(16) char padded[64];
        if (size < 64) {
            nul = m_mayHoldNul && std::memchr(p, 0, size) != nullptr;
            std::memset(padded, 0, sizeof padded);
            std::memcpy(padded, p, size);
            std::memcpy(out, p, size);
            p = padded;
        }
        std::uint64_t found = 0;
        __m128i zeros = _mm_setzero_si128();
        for (int i = 0; i < 4; ++i) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
            if (m_mayHoldNul && size == 64) {
                zeros = _mm_or_si128(zeros, _mm_cmpeq_epi8(b, _mm_setzero_si128()));
            }
            if (size == 64) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * i), b);
            }
            // "<", "=" and ">" are 0x3C to 0x3E: those three and no other are at most 2 above
            // 0x3C. '"' and "#" are 0x22 and 0x23: those two and no other give 0x23 with bit 0 set.
            const __m128i fromLess = _mm_sub_epi8(b, _mm_set1_epi8('<'));
            const __m128i angles = _mm_cmpeq_epi8(_mm_min_epu8(fromLess, _mm_set1_epi8(2)), fromLess);
            const __m128i quoteOrHash = _mm_cmpeq_epi8(_mm_or_si128(b, _mm_set1_epi8(1)), _mm_set1_epi8('#'));
            const __m128i hits
                = _mm_or_si128(_mm_or_si128(angles, quoteOrHash), _mm_cmpeq_epi8(b, _mm_set1_epi8('\'')));
            found |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(hits))) << (16 * i);
        }
        if (m_mayHoldNul && size == 64) {
            nul = _mm_movemask_epi8(zeros) != 0;
        }
        return found;
#else
        nul = m_mayHoldNul && std::memchr(p, 0, size) != nullptr;
        std::memcpy(out, p, size);
        std::uint64_t found = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const char c = p[i];
            if (c == '<' || c == '>' || c == '=' || c == '#' || c == '"' || c == '\'') {
                found |= std::uint64_t(1) << i;
            }
        }
        return found;
#endif
    }

    // The reading ends before the end of the text: the rest is copied unread.
    TextCheck finish(std::size_t copiedUpTo)
    {
        if (m_mayHoldNul) {
            // What was read so far holds no NUL; the rest may.
            m_length = copiedUpTo + std::strlen(m_text + copiedUpTo);
        }
        std::memcpy(m_copy + copiedUpTo, m_text + copiedUpTo, m_length - copiedUpTo);
        m_copy[m_length] = '\0';
        m_check.length = m_length;
        return m_check;
    }

    void noteTreeError(XMLError error, const char* where)
    {
        if (m_check.treeError == eXMLErrorNone) {
            m_check.treeError = error;
            m_check.treeErrorOffset = where - m_text;
        }
    }

    // Where the text goes on after the comment, CDATA section, processing instruction or
    // document type that starts at @p p, or Stop when the text ends inside it.
    std::size_t pastSection(const char* p) const
    {
        const char* after = nullptr;
        if (p[1] == '?') {
            after = skipPast(p + 2, "?>");
        } else if (std::strncmp(p, "<!--", 4) == 0) {
            after = skipPast(p + 4, "-->");
        } else if (std::strncmp(p, "<![CDATA[", 9) == 0) {
            after = skipPast(p + 9, "]]>");
        } else {
            int brackets = 0;
            for (++p; *p && !(*p == '>' && brackets == 0); ++p) {
                brackets += *p == '[' ? 1 : (*p == ']' ? -1 : 0);
            }
            after = *p ? p : nullptr;
        }
        return after ? static_cast<std::size_t>(after - m_text) : Stop;
    }

    // The attribute whose "=" is at @p equals, in the tag whose name begins at @p name.
    void attributeName(const char* name, const char* equals)
    {
        const char* end = equals;
        while (end > name && isBlank(end[-1])) {
            --end;
        }
        const char* start = end;
        while (start > name && !isNameEnd(start[-1])) {
            --start;
        }
        const std::size_t length = static_cast<std::size_t>(end - start);
        for (const auto& known : m_names) {
            if (known.second == length && std::memcmp(known.first, start, length) == 0) {
                noteTreeError(eXMLErrorDuplicateAttribute, name);
            }
        }
        m_names.emplace_back(start, length);
    }

    XMLCSTR m_text;
    std::size_t m_length;
    char* m_copy;
    bool m_mayHoldNul;
    TextCheck m_check;
    std::vector<std::pair<const char*, std::size_t>> m_names;
};

} // namespace

XMLNode::XMLNode(std::shared_ptr<XmlParserDetail::XMLTree> tree, pugi::xml_node_struct* node)
    : m_tree(node ? std::move(tree) : nullptr)
    , m_node(node)
{
}

namespace {

/// A tree and its new top node. Each thread keeps the tree of the last top node it made and
/// builds the next one in it once no handle refers to it any more: a new pugixml document
/// allocates a page of 32 KiB for its first node, and a request is built as a tree of its own
/// every time it is sent. A kept tree whose top node is bare (no attributes, no content) and of
/// the wanted type serves as it is, renamed where needed (most requests add nothing to their
/// element); any other is emptied and keeps its last page. Either way it gets a new serial, so
/// no cached position of its old nodes is taken for one of the new.
std::pair<std::shared_ptr<XMLTree>, pugi::xml_node> treeWithTopNode(XMLCSTR name, pugi::xml_node_type type)
{
    thread_local std::shared_ptr<XMLTree> kept;
    // A tree changed many times may be big: dropping it whole frees its pages at once.
    constexpr std::uint64_t MaxChangesOfKeptTree = 256;
    if (kept && kept.use_count() == 1 && kept->changes <= MaxChangesOfKeptTree) {
        // The last other handle may have gone on another thread: its release of the count
        // (an acquire-release step) is made to happen before this thread changes the tree.
        std::atomic_thread_fence(std::memory_order_acquire);
        pugi::xml_document& document = kept->document;
        kept->serial = XMLTree::nextSerial();
        kept->changes = 0;
        pugi::xml_node top = document.first_child();
        if (top && top.type() == type && !top.next_sibling() && !top.first_child() && !top.first_attribute()
            && (std::strcmp(top.name(), name) == 0 || top.set_name(name))) {
            return { kept, top };
        }
        // Removed leaf by leaf: pugixml removes a subtree by recursion, and a copied-in
        // subtree may be deep.
        pugi::xml_node node = document.first_child();
        while (node) {
            while (node.first_child()) {
                node = node.first_child();
            }
            pugi::xml_node parent = node.parent();
            parent.remove_child(node);
            node = parent == document ? document.first_child() : parent;
        }
    } else {
        kept = std::make_shared<XMLTree>();
    }
    pugi::xml_node node = kept->document.append_child(type);
    if (!node || !node.set_name(name)) {
        return { kept, pugi::xml_node() };
    }
    return { kept, node };
}

} // namespace

XMLNode XMLNode::createXMLTopNode(XMLCSTR name, bool isDeclaration)
{
    if (name == nullptr || *name == '\0') {
        return XMLNode();
    }
    auto [tree, node] = treeWithTopNode(name, isDeclaration ? pugi::node_declaration : pugi::node_element);
    if (!node) {
        return XMLNode();
    }
    return XMLNode(std::move(tree), node.internal_object());
}

XMLNode XMLNode::parseString(XMLCSTR text, XMLCSTR tag, XMLResults* results)
{
    return parseText(text, text ? std::strlen(text) : 0, false, tag, results);
}

XMLNode XMLNode::parseString(XMLCSTR text, std::size_t length, XMLCSTR tag, XMLResults* results)
{
    return parseText(text, length, true, tag, results);
}

XMLNode XMLNode::parseText(XMLCSTR text, std::size_t length, bool mayHoldNul, XMLCSTR tag, XMLResults* results)
{
    XMLResults local;
    XMLResults* out = results ? results : &local;
    *out = XMLResults();
    if (text == nullptr || length == 0 || *text == '\0') {
        out->error = eXMLErrorEmpty;
        return XMLNode();
    }

    // The parser reads a copy of the text in place; its markup is read, and its references
    // looked at, while the copy is made.
    struct FreeBuffer
    {
        void operator()(char* buffer) const { pugi::get_memory_deallocation_function()(buffer); }
    };
    std::unique_ptr<char, FreeBuffer> buffer(static_cast<char*>(pugi::get_memory_allocation_function()(length + 1)));
    if (!buffer) {
        out->error = eXMLErrorOutOfMemory;
        return XMLNode();
    }
    const TextCheck check = MarkupReader(text, length, buffer.get(), mayHoldNul).run();
    if (check.badReference >= 0) {
        out->error = eXMLErrorBadCharacterReference;
        setPosition(out, text, check.badReference);
        return XMLNode();
    }

    auto tree = std::make_shared<XMLTree>();
    // Keep text that is nothing but white space ("<body> </body>", blanks
    // between elements): it is data.
    // Parse as a fragment so that text beside the root stays visible and can be refused.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_fragment;
    // The document owns the buffer from here on, whatever the outcome. It is handed over
    // with its closing NUL, as the parser's own copy would be: the parser treats the last
    // character of what it is given apart, and the end of a malformed text is then read
    // (and its error found) just as in that copy.
    const pugi::xml_parse_result parsed
        = tree->document.load_buffer_inplace_own(buffer.release(), check.length + 1, options, pugi::encoding_utf8);
    if (parsed.status != pugi::status_ok) {
        out->error = errorOf(parsed.status);
        if (out->error != eXMLErrorNoElements && out->error != eXMLErrorOutOfMemory) {
            setPosition(out, text, parsed.offset);
        }
        return XMLNode();
    }

    const pugi::xml_node root
        = tree->document.find_child([](const pugi::xml_node& node) { return node.type() == pugi::node_element; });
    if (!root) {
        out->error = eXMLErrorNoElements;
        return XMLNode();
    }
    for (pugi::xml_node node = tree->document.first_child(); node; node = node.next_sibling()) {
        const bool blank
            = node.type() == pugi::node_pcdata && std::strspn(node.value(), " \t\r\n") == std::strlen(node.value());
        if (node != root && (node.type() == pugi::node_element || (isTextNode(node) && !blank))) {
            out->error = eXMLErrorOutsideRoot;
            setPosition(out, text, node.offset_debug());
            return XMLNode();
        }
    }

    if (check.treeError != eXMLErrorNone) {
        out->error = check.treeError;
        setPosition(out, text, check.treeErrorOffset);
        return XMLNode();
    }

    pugi::xml_node found;
    if (tag == nullptr || *tag == '\0') {
        found = root;
    } else {
        found = tree->document.find_node([tag](const pugi::xml_node& node) { return isElementNamed(node, tag); });
        if (!found) {
            out->error = eXMLErrorFirstTagNotFound;
            return XMLNode();
        }
    }
    return XMLNode(std::move(tree), found.internal_object());
}

XMLCSTR XMLNode::getError(XMLError error)
{
    switch (error) {
    case eXMLErrorNone:
        return "No error";
    case eXMLErrorEmpty:
        return "No XML text to parse";
    case eXMLErrorNoElements:
        return "No elements found";
    case eXMLErrorFirstTagNotFound:
        return "First tag not found";
    case eXMLErrorMismatchedEndTag:
        return "End tag does not match its start tag or is missing";
    case eXMLErrorBadStartTag:
        return "Malformed start tag";
    case eXMLErrorBadEndTag:
        return "Malformed end tag";
    case eXMLErrorBadAttribute:
        return "Malformed attribute";
    case eXMLErrorBadText:
        return "Malformed character data";
    case eXMLErrorBadComment:
        return "Malformed comment";
    case eXMLErrorBadCDATA:
        return "Malformed CDATA section";
    case eXMLErrorBadProcessingInstruction:
        return "Malformed declaration or processing instruction";
    case eXMLErrorBadDoctype:
        return "Malformed document type declaration";
    case eXMLErrorUnexpectedToken:
        return "Unexpected token";
    case eXMLErrorOutsideRoot:
        return "Text or element outside the root element";
    case eXMLErrorOutOfMemory:
        return "Out of memory";
    case eXMLErrorBadCharacterReference:
        return "Malformed character reference or one that names no XML character";
    case eXMLErrorDuplicateAttribute:
        return "Attribute given twice on one element";
    case eXMLErrorTooDeep:
        return "Elements nested too deeply";
    case eXMLErrorInternal:
        break;
    }
    return "Internal error";
}

XMLCSTR XMLNode::getName() const
{
    return m_node ? pugi::xml_node(m_node).name() : nullptr;
}

XMLCSTR XMLNode::getText(int i) const
{
    if (!m_node || i < 0) {
        return nullptr;
    }
    // The type of no node is node_null: it ends the loop without a test of its own.
    pugi::xml_node child = pugi::xml_node(m_node).first_child();
    for (pugi::xml_node_type type; (type = child.type()) != pugi::node_null; child = child.next_sibling()) {
        if ((type == pugi::node_pcdata || type == pugi::node_cdata) && i-- == 0) {
            return child.value();
        }
    }
    return nullptr;
}

int XMLNode::nText() const
{
    int count = 0;
    if (m_node) {
        for (pugi::xml_node child = pugi::xml_node(m_node).first_child(); child; child = child.next_sibling()) {
            count += isTextNode(child) ? 1 : 0;
        }
    }
    return count;
}

bool XMLNode::hasContent() const
{
    return m_node && pugi::xml_node(m_node).first_child();
}

XMLNode XMLNode::getChildNode(int i) const
{
    if (!m_node || i < 0) {
        return XMLNode();
    }
    return XMLNode(m_tree, childAt(*m_tree, m_node, nullptr, i));
}

XMLNode XMLNode::getChildNode(XMLCSTR name, int i) const
{
    if (!m_node || name == nullptr || i < 0) {
        return XMLNode();
    }
    return XMLNode(m_tree, childAt(*m_tree, m_node, name, i));
}

int XMLNode::nChildNode() const
{
    return m_node ? childCount(*m_tree, m_node, nullptr) : 0;
}

int XMLNode::nChildNode(XMLCSTR name) const
{
    return (m_node && name) ? childCount(*m_tree, m_node, name) : 0;
}

XMLNode XMLNode::getParentNode() const
{
    if (!m_node) {
        return XMLNode();
    }
    const pugi::xml_node parent = pugi::xml_node(m_node).parent();
    return parent.type() == pugi::node_element ? XMLNode(m_tree, parent.internal_object()) : XMLNode();
}

XMLCSTR XMLNode::getAttribute(XMLCSTR name) const
{
    if (!m_node || name == nullptr) {
        return nullptr;
    }
    return AttributeList::value(*m_tree, m_node, name);
}

void XMLNode::getAttributes(const XMLCSTR* names, XMLCSTR* values, int count) const
{
    for (int i = 0; i < count; ++i) {
        values[i] = nullptr;
    }
    if (!m_node) {
        return;
    }
    // The parser refuses an attribute given twice, but a tree built by hand may hold one: the
    // first of a name counts, as for getAttribute().
    int left = count;
    for (pugi::xml_attribute attribute = pugi::xml_node(m_node).first_attribute(); left > 0 && attribute;
         attribute = attribute.next_attribute()) {
        const char* const name = attribute.name();
        for (int i = 0; i < count; ++i) {
            const char* const wanted = names[i];
            if (wanted != nullptr && wanted[0] == name[0] && values[i] == nullptr && std::strcmp(wanted, name) == 0) {
                values[i] = attribute.value();
                --left;
            }
        }
    }
}

bool XMLNode::isAttributeSet(XMLCSTR name) const
{
    return getAttribute(name) != nullptr;
}

int XMLNode::nAttribute() const
{
    int count = 0;
    if (m_node) {
        for (pugi::xml_attribute a = pugi::xml_node(m_node).first_attribute(); a; a = a.next_attribute()) {
            ++count;
        }
    }
    return count;
}

namespace {
pugi::xml_attribute attributeAt(pugi::xml_node_struct* node, int i)
{
    if (!node || i < 0) {
        return pugi::xml_attribute();
    }
    pugi::xml_attribute attribute = pugi::xml_node(node).first_attribute();
    while (attribute && i-- > 0) {
        attribute = attribute.next_attribute();
    }
    return attribute;
}
} // namespace

XMLCSTR XMLNode::getAttributeName(int i) const
{
    const pugi::xml_attribute attribute = attributeAt(m_node, i);
    return attribute ? attribute.name() : nullptr;
}

XMLCSTR XMLNode::getAttributeValue(int i) const
{
    const pugi::xml_attribute attribute = attributeAt(m_node, i);
    return attribute ? attribute.value() : nullptr;
}

bool XMLNode::addAttribute(XMLCSTR name, XMLCSTR value)
{
    if (!m_node || name == nullptr || *name == '\0') {
        return false;
    }
    pugi::xml_attribute attribute = pugi::xml_node(m_node).append_attribute(name);
    ++m_tree->attributeChanges;
    return attribute && attribute.set_value(value ? value : "");
}

bool XMLNode::addAttributeFirst(XMLCSTR name, XMLCSTR value)
{
    if (!m_node || name == nullptr || *name == '\0') {
        return false;
    }
    pugi::xml_attribute attribute = pugi::xml_node(m_node).prepend_attribute(name);
    ++m_tree->attributeChanges;
    return attribute && attribute.set_value(value ? value : "");
}

XMLNode XMLNode::addChild(XMLCSTR name)
{
    if (!m_node || name == nullptr || *name == '\0') {
        return XMLNode();
    }
    pugi::xml_node child = pugi::xml_node(m_node).append_child(pugi::node_element);
    if (!child) {
        return XMLNode();
    }
    ++m_tree->changes;
    if (!child.set_name(name)) {
        return XMLNode();
    }
    return XMLNode(m_tree, child.internal_object());
}

XMLNode XMLNode::addChild(const XMLNode& node)
{
    if (!m_node || !node.m_node) {
        return XMLNode();
    }
    const pugi::xml_node copy = pugi::xml_node(m_node).append_copy(pugi::xml_node(node.m_node));
    if (!copy) {
        return XMLNode();
    }
    ++m_tree->changes;
    return XMLNode(m_tree, copy.internal_object());
}

bool XMLNode::addText(XMLCSTR text)
{
    if (!m_node || text == nullptr || pugi::xml_node(m_node).type() != pugi::node_element) {
        return false;
    }
    pugi::xml_node child = pugi::xml_node(m_node).append_child(pugi::node_pcdata);
    if (!child) {
        return false;
    }
    ++m_tree->changes;
    return child.set_value(text);
}

XMLNode XMLNode::deepCopy() const
{
    if (!m_node) {
        return XMLNode();
    }
    auto tree = std::make_shared<XMLTree>();
    const pugi::xml_node copy = tree->document.append_copy(pugi::xml_node(m_node));
    return copy ? XMLNode(std::move(tree), copy.internal_object()) : XMLNode();
}

XMLSTR XMLNode::createXMLString(int nFormat, int* pnSize) const
{
    if (pnSize) {
        *pnSize = 0;
    }
    if (!m_node) {
        return nullptr;
    }
    std::string out;
    writeNode(out, pugi::xml_node(m_node), nFormat != 0);
    auto* buffer = static_cast<XMLSTR>(std::malloc(out.size() + 1));
    if (buffer == nullptr) {
        return nullptr;
    }
    std::memcpy(buffer, out.c_str(), out.size() + 1);
    if (pnSize) {
        *pnSize = static_cast<int>(out.size());
    }
    return buffer;
}

void XMLNode::freeXMLString(XMLSTR text)
{
    std::free(text);
}

long ToXMLStringTool::lengthXMLString(XMLCSTR source)
{
    if (source == nullptr) {
        return 0;
    }
    long length = 0;
    for (const char* p = source; *p; ++p) {
        switch (*p) {
        case '&':
            length += 5;
            break;
        case '<':
        case '>':
            length += 4;
            break;
        case '"':
        case '\'':
            length += 6;
            break;
        default:
            length += 1;
        }
    }
    return length;
}
