#pragma once

#include <xmlParser/xmlParser.h>

#include <QXmlStreamWriter>

#include <functional>

/// A value that carries the callbacks with which an object writes itself into
/// a request: onto a kit node or onto a stream writer. Derived classes fill the
/// callbacks in their constructors; requests keep the value by copy.
class XimssSerializableObject
{
public:
    using NodeWriter = std::function<void(XMLNode)>;
    using StreamWriter = std::function<void(QXmlStreamWriter&)>;

    XimssSerializableObject() = default;
    XimssSerializableObject(NodeWriter nodeWriter, StreamWriter streamWriter);

    /// Calls the node callback with (a handle to) @p node; nothing when it is not set.
    void serialize(XMLNode node) const;
    /// Calls the writer callback with @p writer; nothing when it is not set.
    void serialize(QXmlStreamWriter& writer) const;

protected:
    void setNodeWriter(NodeWriter writer) { m_nodeWriter = std::move(writer); }
    void setStreamWriter(StreamWriter writer) { m_streamWriter = std::move(writer); }

private:
    NodeWriter m_nodeWriter;
    StreamWriter m_streamWriter;
};
