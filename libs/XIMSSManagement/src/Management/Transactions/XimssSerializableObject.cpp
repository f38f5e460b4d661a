#include "Transactions/XimssSerializableObject.h"

XimssSerializableObject::XimssSerializableObject(NodeWriter nodeWriter, StreamWriter streamWriter)
    : m_nodeWriter(std::move(nodeWriter))
    , m_streamWriter(std::move(streamWriter))
{
}

void XimssSerializableObject::serialize(XMLNode node) const
{
    if (m_nodeWriter) {
        m_nodeWriter(node);
    }
}

void XimssSerializableObject::serialize(QXmlStreamWriter& writer) const
{
    if (m_streamWriter) {
        m_streamWriter(writer);
    }
}
