#pragma once

// The XML layer of the XIMSS messages: a small DOM with shared handles.
//
// Every text that goes in or comes out is UTF-8 in plain 8-bit strings.
//
// Handles: an XMLNode is a handle on one element of a tree. Copying a handle
// copies the handle, not the element: both copies see the same element and
// every change made through one of them. The tree lives as long as any handle
// on any of its nodes lives. deepCopy() makes an independent tree.
//
// Threads: a tree may be read through several handles on several threads at
// once; changing a tree (adding attributes, children or text) needs exclusive
// use of that tree.
//
// Output: createXMLString() writes an element with its attributes in the order
// in which they were added, each as ` name="value"`, closes an element without
// content with "/>" (no blank before it), and writes "&", "<", ">", '"' and "'"
// in attribute values and texts as "&amp;", "&lt;", "&gt;", "&quot;" and "&apos;";
// a carriage return as "&#13;", and in attribute values also tab and line feed
// as "&#9;" and "&#10;", so that a reader gets back exactly the value written.
// Format 0 adds no white space at all. Any other format indents: every element
// starts on a line of its own, indented by one tab per level; an element whose
// only content is one text keeps it on its line ("<a>text</a>"); other content
// goes on the lines between the start and the end tag, one level deeper; every
// line, the last included, ends with "\n". Text that is only white space between
// child elements is left out of the indented form (the indentation stands in
// for it); format 0 writes it as it is.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace pugi {
struct xml_node_struct;
}

using XMLCHAR = char;
using XMLSTR = char*;
using XMLCSTR = const char*;

/// Why parseString() failed.
enum XMLError {
    eXMLErrorNone = 0,
    eXMLErrorEmpty, ///< no text was given
    eXMLErrorNoElements, ///< the text holds no element
    eXMLErrorFirstTagNotFound, ///< the requested first tag is not in the text
    eXMLErrorMismatchedEndTag, ///< an end tag does not match its start tag, or one is missing
    eXMLErrorBadStartTag, ///< malformed start tag
    eXMLErrorBadEndTag, ///< malformed end tag
    eXMLErrorBadAttribute, ///< malformed attribute
    eXMLErrorBadText, ///< malformed character data
    eXMLErrorBadComment, ///< malformed comment
    eXMLErrorBadCDATA, ///< malformed CDATA section
    eXMLErrorBadProcessingInstruction, ///< malformed declaration or processing instruction
    eXMLErrorBadDoctype, ///< malformed document type declaration
    eXMLErrorUnexpectedToken, ///< "<" that starts no known construct
    eXMLErrorOutsideRoot, ///< text or a second element outside the root element
    eXMLErrorOutOfMemory, ///< the parser ran out of memory
    eXMLErrorBadCharacterReference, ///< "&#...;" malformed or naming no XML character ("&#0;", "&#xD800;")
    eXMLErrorDuplicateAttribute, ///< one element names the same attribute twice
    eXMLErrorTooDeep, ///< elements nested deeper than XMLNode::MaxDepth
    eXMLErrorInternal ///< any other failure of the parser
};

/// The outcome of parseString(): the error and, for a failure inside the text,
/// its 1-based line and column (0 and 0 otherwise).
struct XMLResults
{
    XMLError error = eXMLErrorNone;
    int nLine = 0;
    int nColumn = 0;
};

namespace XmlParserDetail {
struct XMLTree;
}

class XMLNode
{
public:
    /// The empty node: no element, no tree.
    XMLNode() = default;

    /// The empty node.
    static XMLNode emptyNode() { return XMLNode(); }
    /// True for the empty node.
    bool isEmpty() const { return m_node == nullptr; }

    /// A new tree with one top element named @p name. With @p isDeclaration
    /// the top node is a declaration ("<?name ...?>"), which takes attributes only.
    static XMLNode createXMLTopNode(XMLCSTR name, bool isDeclaration = false);

    /// The deepest nesting of elements that parseString() accepts (the root is at depth 1).
    static constexpr int MaxDepth = 256;

    /// Parses a whole text, which must be one XML document: one root element,
    /// with nothing but white space, comments and processing instructions
    /// around it. Returns the root, or, when @p tag is given, the first
    /// element of that name in document order.
    /// On failure returns the empty node; @p results (optional) tells why.
    /// Comments, processing instructions and the declaration are not kept;
    /// text that is only white space is kept. Refused as malformed besides
    /// what XML itself refuses: elements nested deeper than MaxDepth, an
    /// attribute given twice on one element, and character references that
    /// name no XML character (so every value read is UTF-8 without NUL).
    static XMLNode parseString(XMLCSTR text, XMLCSTR tag = nullptr, XMLResults* results = nullptr);
    /// The same for a text whose @p length bytes are followed by a NUL (as QByteArray::constData()
    /// and std::string::c_str() give): its length is then not measured again. A NUL before
    /// those ends the text, as it does for the other form.
    static XMLNode parseString(XMLCSTR text, std::size_t length, XMLCSTR tag = nullptr, XMLResults* results = nullptr);
    /// An English text for an error code (never null).
    static XMLCSTR getError(XMLError error);

    /// The element's tag; null for the empty node.
    XMLCSTR getName() const;

    /// The i-th text part of the element (character data and CDATA between
    /// its children, in document order); null when there is none.
    XMLCSTR getText(int i = 0) const;
    /// The number of text parts.
    int nText() const;
    /// True when the element holds anything: a child element, a text part, a comment or any other node.
    bool hasContent() const;

    /// The i-th child element; the empty node when there is none.
    XMLNode getChildNode(int i = 0) const;
    /// The i-th child element named @p name (exact, case-sensitive); the empty node when there is none.
    XMLNode getChildNode(XMLCSTR name, int i = 0) const;
    /// The number of child elements.
    int nChildNode() const;
    /// The number of child elements named @p name.
    int nChildNode(XMLCSTR name) const;
    /// The element that holds this one; the empty node for a top element.
    XMLNode getParentNode() const;

    /// The value of the attribute @p name; null when the element has no such
    /// attribute (an attribute present with an empty value gives "").
    XMLCSTR getAttribute(XMLCSTR name) const;
    /// The values of the @p count attributes @p names, as getAttribute() gives each of them
    /// (null for a name the element lacks or a null name), in one walk over the element's
    /// attributes: for readers of a few attributes of many elements.
    void getAttributes(const XMLCSTR* names, XMLCSTR* values, int count) const;
    /// True when the element has the attribute @p name, whatever its value.
    bool isAttributeSet(XMLCSTR name) const;
    /// The number of attributes.
    int nAttribute() const;
    /// Name and value of the i-th attribute in the order they were added; null out of range.
    XMLCSTR getAttributeName(int i) const;
    XMLCSTR getAttributeValue(int i) const;

    /// Appends an attribute after the existing ones. A null value is stored
    /// as "". Returns false for the empty node or a null name.
    bool addAttribute(XMLCSTR name, XMLCSTR value);
    /// The same, before the existing attributes.
    bool addAttributeFirst(XMLCSTR name, XMLCSTR value);
    /// Appends a child element and returns its handle (the empty node on failure).
    XMLNode addChild(XMLCSTR name);
    /// Appends a copy of @p node (with everything below it) and returns the
    /// handle of the copy; later changes through @p node do not reach the copy.
    XMLNode addChild(const XMLNode& node);
    /// Appends a text part after the existing content. Returns false when
    /// nothing was added (empty node, null text).
    bool addText(XMLCSTR text);

    /// An independent tree holding a copy of this element and everything below it.
    XMLNode deepCopy() const;

    /// Writes the element (see the format at the top of this file). Returns a
    /// NUL-terminated buffer that the caller frees with freeXMLString(), or
    /// null for the empty node. @p pnSize, when given, receives the length in bytes.
    XMLSTR createXMLString(int nFormat = 1, int* pnSize = nullptr) const;
    /// Frees a buffer of createXMLString(); null is allowed.
    static void freeXMLString(XMLSTR text);

    /// True when both handles are on the same element (or both are empty).
    bool operator==(const XMLNode& other) const { return m_node == other.m_node; }
    bool operator!=(const XMLNode& other) const { return m_node != other.m_node; }

private:
    XMLNode(std::shared_ptr<XmlParserDetail::XMLTree> tree, pugi::xml_node_struct* node);
    static XMLNode parseText(XMLCSTR text, std::size_t length, bool mayHoldNul, XMLCSTR tag, XMLResults* results);

    std::shared_ptr<XmlParserDetail::XMLTree> m_tree;
    pugi::xml_node_struct* m_node = nullptr;
};

/// Escaping helpers of the writer.
struct ToXMLStringTool
{
    /// The number of bytes of @p source after escaping (each of the five
    /// special characters counts as its entity); 0 for null.
    static long lengthXMLString(XMLCSTR source);
};
