/*
 * Builds the requests that read and write a stored entry's attributes and gathers the answers to a
 * read. Each transaction hands its request object to the Transaction base, and applyToXML() later
 * adds the child elements to it. The ACL and password writes are ordinary attribute writes that
 * prepare one element and keep the data it stands for.
 */
#include "Storage/FileAttributeTransactions.h"

namespace Kestrune::Storage {

tran_FileAttrRead::OutMsg_FileAttrRead::OutMsg_FileAttrRead(const QString& fileName, const QVector<QString>& fields)
    : AttributeRequest(QStringLiteral("fileAttrRead"))
    , m_fields(fields)
{
    addAttribute("fileName", fileName);
}

void tran_FileAttrRead::OutMsg_FileAttrRead::applyToXML(XMLNode element) const
{
    AttributeRequest::applyToXML(element);
    for (const QString& field : m_fields) {
        addTextChild(element, "field", field);
    }
}

tran_FileAttrRead::tran_FileAttrRead(const QString& fileName, const QVector<QString>& fields, AttrDataCallback onData,
    QObject* receiver, FinishCallback onFinished)
    : Transaction(Low, receiver, std::move(onFinished), new OutMsg_FileAttrRead(fileName, fields))
    , m_fileName(fileName)
    , m_fields(fields)
    , m_onData(std::move(onData))
{
}

// Messages of other types go on to the base class. Each answer replaces the kept attributes
// instead of adding to them: after one with "a" and one with "b", only "b" is left.
void tran_FileAttrRead::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    const auto data = message.dynamicCast<InMsg_FileAttrData>();
    if (!data) {
        Transaction::processInMessageCore(message);
        return;
    }
    // The callback runs before m_attributes is replaced, so it must use the data it is given;
    // attributes() still returns the previous answer there.
    if (m_onData && checkFinishReceiver()) {
        m_onData(data);
    }
    m_attributes = data->attributes;
}

OutMsg_FileAttrWrite::OutMsg_FileAttrWrite(const QString& fileName, const QList<XMLNode>& nodes)
    : AttributeRequest(QStringLiteral("fileAttrWrite"))
{
    addAttribute("fileName", fileName);
    for (const XMLNode& node : nodes) {
        // A tree of its own: the caller's node may change or go.
        m_nodes.append(node.deepCopy());
    }
}

// The pair "color" and "red" gives an element "color" with the text "red"; "color" with an empty
// value gives one marked for deletion.
OutMsg_FileAttrWrite::OutMsg_FileAttrWrite(const QString& fileName, const QList<QPair<QString, QString>>& values)
    : AttributeRequest(QStringLiteral("fileAttrWrite"))
{
    addAttribute("fileName", fileName);
    for (const auto& value : values) {
        XMLNode node = XMLNode::createXMLTopNode(value.first.toUtf8().constData());
        if (value.second.isEmpty()) {
            node.addAttribute("mode", "delete");
        } else {
            node.addText(value.second.toUtf8().constData());
        }
        m_nodes.append(node);
    }
}

void OutMsg_FileAttrWrite::applyToXML(XMLNode element) const
{
    AttributeRequest::applyToXML(element);
    for (const XMLNode& node : m_nodes) {
        element.addChild(node);
    }
}

tran_FileAttrWrite::tran_FileAttrWrite(
    const QString& fileName, const QList<XMLNode>& nodes, QObject* receiver, FinishCallback onFinished)
    : Transaction(High, receiver, std::move(onFinished), new OutMsg_FileAttrWrite(fileName, nodes))
    , m_fileName(fileName)
{
}

tran_FileAttrWrite::tran_FileAttrWrite(
    const QString& fileName, const QList<QPair<QString, QString>>& values, QObject* receiver, FinishCallback onFinished)
    : Transaction(High, receiver, std::move(onFinished), new OutMsg_FileAttrWrite(fileName, values))
    , m_fileName(fileName)
{
}

// The element is what gets sent, while the list is only kept for acl(). Nothing here compares the
// two, so the caller must pass a matching pair.
tran_FileAclWrite::tran_FileAclWrite(const QString& fileName, const XMLNode& aclElement,
    const Kestrune::Environment::ACLData& acl, QObject* receiver, FinishCallback onFinished)
    : tran_FileAttrWrite(fileName, QList<XMLNode> { aclElement }, receiver, std::move(onFinished))
    , m_acl(acl)
{
}

// passwordElement() is static because it runs while the base class is being constructed, before
// m_password exists.
tran_FileAttrPassword::tran_FileAttrPassword(
    const QString& fileName, const QString& password, QObject* receiver, FinishCallback onFinished)
    : tran_FileAttrWrite(fileName, QList<XMLNode> { passwordElement(password) }, receiver, std::move(onFinished))
    , m_password(password)
{
}

XMLNode tran_FileAttrPassword::passwordElement(const QString& password)
{
    XMLNode node = XMLNode::createXMLTopNode("accessPwd");
    XMLNode key = node.addChild("key");
    key.addText(password.toUtf8().constData());
    return node;
}

} // namespace Kestrune::Storage
