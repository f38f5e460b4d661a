/*
 * Chat history is listed, read and created through transactions whose nested message constructors
 * fill in the request attributes as soon as the transaction is built. Replies arrive in
 * processInMessageCore, where dynamicCast picks out the one message type of interest and other
 * types are ignored. The chat list collects names inside the transaction, while the resolve and
 * read requests keep nothing and pass each matching message to a callback. The attribute read
 * leaves its request to tran_FileAttrRead and adds only the chat's name.
 */
#include "Chat/Requests/HistoryRequests.h"

#include "Chat/ChatHelpers.h"

tran_ChatList::OutMsg_FileList::OutMsg_FileList(const QString& fileName, const QString& directory)
    : AttributeRequest(QStringLiteral("fileList"))
{
    if (!fileName.isEmpty()) {
        addAttribute("fileName", fileName);
    } else {
        addAttribute("directory", directory);
    }
}

// The null file name counts as empty in OutMsg_FileList, so this request takes the "directory"
// branch.
tran_ChatList::tran_ChatList(const QString& directory, QObject* receiver, FinishCallback callback)
    : Transaction(Low, receiver, std::move(callback), new OutMsg_FileList(QString(), directory))
{
}

// Names add up in arrival order with no check for duplicates, so chats() is complete only after
// the last reply.
void tran_ChatList::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    const auto info = message.dynamicCast<InMsg_FileInfo>();
    if (!info || info->size() <= 0) {
        return;
    }
    // QString::remove edits in place, hence the local copy: "alice.log" is stored as "alice".
    QString name = info->filename();
    m_chats.append(name.remove(QStringLiteral(".log")));
}

tran_ResolveHistory::OutMsg_FileList::OutMsg_FileList(const QString& peer)
    : AttributeRequest(QStringLiteral("fileList"))
{
    // An empty peer names no file, but the request still carries "fileName".
    addAttribute("fileName", peer.isEmpty() ? QString() : Chat::Helpers::chatLogPath(peer));
}

tran_ResolveHistory::tran_ResolveHistory(
    const QString& peer, InfoCallback onInfo, QObject* receiver, FinishCallback callback)
    : Transaction(Low, receiver, std::move(callback), new OutMsg_FileList(peer))
    , m_onInfo(std::move(onInfo))
{
}

void tran_ResolveHistory::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    const auto info = message.dynamicCast<InMsg_FileInfo>();
    // The callback may be empty, and calling an empty std::function throws, so it is tested first.
    if (info && m_onInfo && checkFinishReceiver()) {
        m_onInfo(info);
    }
}

// Both numbers go out in decimal without a range check: 4096 and 1024 become "4096" and "1024".
tran_ReadFile::OutMsg_ReadFile::OutMsg_ReadFile(const QString& fileName, qint64 position, qint64 limit)
    : AttributeRequest(QStringLiteral("fileRead"))
{
    addAttribute("fileName", fileName);
    addAttribute("position", QString::number(position));
    addAttribute("limit", QString::number(limit));
}

tran_ReadFile::tran_ReadFile(const QString& fileName, qint64 position, qint64 limit, DataCallback onData,
    QObject* receiver, FinishCallback callback)
    : Transaction(Low, receiver, std::move(callback), new OutMsg_ReadFile(fileName, position, limit))
    , m_onData(std::move(onData))
{
}

void tran_ReadFile::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    const auto data = message.dynamicCast<InMsg_FileData>();
    if (data && m_onData && checkFinishReceiver()) {
        m_onData(data);
    }
}

namespace Kestrune::Storage {

tran_ChatAttrRead::tran_ChatAttrRead(const QString& chatName, QObject* receiver, FinishCallback onFinished)
    : tran_FileAttrRead(Chat::Helpers::chatLogPath(chatName),
        { QStringLiteral("chatType"), QStringLiteral("chatParams") }, {}, receiver, std::move(onFinished))
    , m_chatName(chatName)
{
}

// An entry "chatType" with the pair ("a", "1") yields an element chatType with a="1". An entry
// without attributes still yields its element, and an empty list yields no nodes.
QList<XMLNode> OutMsg_FileParamsWrite::nodes(const QList<QPair<QString, Attributes>>& entries)
{
    QList<XMLNode> result;
    for (const auto& entry : entries) {
        XMLNode node = XMLNode::createXMLTopNode(entry.first.toUtf8().constData());
        for (const auto& attribute : entry.second) {
            AttributeRequest::addAttribute(node, attribute.first.toUtf8().constData(), attribute.second);
        }
        result.append(node);
    }
    return result;
}

tran_FileWrite::OutMsg_FileWrite::OutMsg_FileWrite(const QString& fileName)
    : AttributeRequest(QStringLiteral("fileWrite"))
{
    addAttribute("fileName", fileName);
    addAttribute("position", QStringLiteral("new"));
}

// No receiver or callback is passed, so the creator gets no result through this class.
tran_FileWrite::tran_FileWrite(const QString& fileName)
    : Transaction(High, new OutMsg_FileWrite(fileName))
{
}

} // namespace Kestrune::Storage
