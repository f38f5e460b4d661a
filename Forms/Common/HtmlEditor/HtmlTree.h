#pragma once

// A parsed HTML document for the helpers of this folder that read and rewrite received
// or pasted HTML without a web engine: usable on any thread, nothing runs or loads.

#include <QtCore/QString>

#include <functional>
#include <memory>

struct _xmlDoc;
struct _xmlNode;

namespace HtmlTree {

using Node = _xmlNode;

/// What the writer does with an element.
enum class ElementAction {
    Keep, ///< the element, its attributes as the filter leaves them, and its content
    Unwrap, ///< its content only
    Drop, ///< nothing of it
};

/// How a document is written back as HTML text.
struct WritePolicy
{
    /// For each element, by its lower-case name; Keep when not set. Elements whose name is
    /// not a plain tag name are always unwrapped.
    std::function<ElementAction(const QString& name)> element;
    /// For each attribute of a kept element, by its lower-case name: whether it stays; it
    /// may rewrite @p value. Attributes whose name is not a plain name never stay.
    std::function<bool(const QString& name, QString& value)> attribute;
    /// Script and style content written as it is, as the parser read it; otherwise every
    /// text is escaped.
    bool rawScriptText = false;
};

/// A document parsed as a browser parses HTML, forgiving every error, with the network,
/// scripts and external entities off. Text between tags and attribute values are held
/// decoded; the writer escapes them again.
class Document
{
public:
    explicit Document(const QString& html);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    /// The document node (the parent of the root element and of comments around it);
    /// null when nothing could be read.
    Node* node() const;
    /// The first element named @p name (lower case) in document order, or null.
    Node* findFirst(const char* name) const;
    /// Calls @p visit for every element in document order. Iterative: any depth.
    void forEachElement(const std::function<void(Node*)>& visit) const;
    /// The content of @p parent (not @p parent itself) written as HTML under @p policy.
    /// Comments and processing instructions are left out. Iterative: any depth.
    QString write(Node* parent, const WritePolicy& policy) const;

    static QString name(const Node* element);
    static QString attribute(const Node* element, const char* name);
    static void setAttribute(Node* element, const char* name, const QString& value);
    /// The text of @p element and its descendants, decoded.
    static QString text(const Node* element);

private:
    _xmlDoc* m_doc = nullptr;
};

} // namespace HtmlTree
