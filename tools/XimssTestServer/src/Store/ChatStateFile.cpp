/*
 * Turns a chat store into a flat binary stream and back, with a writer and a matching reader for
 * each nested type: store, limits, chat and message. The stream holds no field names, so a reader
 * must take the fields in the order and with the types its writer used. Maps and lists of structs
 * go as a qint32 count followed by their elements, and the reading loops stop once the stream
 * reports an error. The chat pair also serves to make a deep copy in memory.
 */
#include "Store/ChatStateFile.h"

#include "Store/StateBlobs.h"
#include "XimssTestServer/ChatStore.h"

#include <QDataStream>
#include <QJsonDocument>

namespace XimssTest {

namespace {

// An empty object is written as an empty byte array, not as "{}", so an unset field costs only the
// length prefix. readObject() turns it back into an empty object.
QByteArray jsonBytes(const QJsonObject& object)
{
    return object.isEmpty() ? QByteArray() : QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray jsonBytes(const QJsonArray& array)
{
    return array.isEmpty() ? QByteArray() : QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Bytes that do not parse, or that hold something other than an object, give an empty object. The
// stream's status does not change because of that, only because of a failed read.
QJsonObject readObject(QDataStream& in)
{
    QByteArray bytes;
    in >> bytes;
    return bytes.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(bytes).object();
}

QJsonArray readArray(QDataStream& in)
{
    QByteArray bytes;
    in >> bytes;
    return bytes.isEmpty() ? QJsonArray() : QJsonDocument::fromJson(bytes).array();
}

// The order is alphabetical and must stay the same as in readLimits(): a limit added in one of
// them alone shifts every value after it. The members are written with their own types, so
// changing a limit's type changes the format too.
void writeLimits(QDataStream& out, const ChatLimits& limits)
{
    out << limits.maxAttachmentSize << limits.maxChatPhotoSize << limits.maxGroupDescrSize << limits.maxGroupSubjectSize
        << limits.maxInvitesNumber << limits.maxMsgFilesNumber << limits.maxMsgObjectNumber << limits.maxMsgTextSize
        << limits.maxSessEventSize << limits.maxUserChatsNumber << limits.msgEditPeriod;
}

void readLimits(QDataStream& in, ChatLimits& limits)
{
    in >> limits.maxAttachmentSize >> limits.maxChatPhotoSize >> limits.maxGroupDescrSize >> limits.maxGroupSubjectSize
        >> limits.maxInvitesNumber >> limits.maxMsgFilesNumber >> limits.maxMsgObjectNumber >> limits.maxMsgTextSize
        >> limits.maxSessEventSize >> limits.maxUserChatsNumber >> limits.msgEditPeriod;
}

void writeMessage(QDataStream& out, const ChatMessage& message)
{
    out << message.id << message.from << message.date << message.body << message.replyId << jsonBytes(message.files)
        << jsonBytes(message.objects) << jsonBytes(message.serviceOperation) << message.editDate << message.deleted
        << message.senderMsgId << message.origFrom << message.origChatName << message.origMsgId << message.hiddenFor;
}

ChatMessage readMessage(QDataStream& in)
{
    ChatMessage message;
    in >> message.id >> message.from >> message.date >> message.body >> message.replyId;
    // The three JSON fields sit between replyId and editDate in the stream. Their helpers read
    // from the same stream, which is why the chain of reads is split here; moving these calls
    // would make them take other fields' bytes.
    message.files = readArray(in);
    message.objects = readArray(in);
    message.serviceOperation = readObject(in);
    in >> message.editDate >> message.deleted >> message.senderMsgId >> message.origFrom >> message.origChatName
        >> message.origMsgId >> message.hiddenFor;
    return message;
}

void writeChat(QDataStream& out, const Chat& chat)
{
    out << chat.name << chat.group << chat.users << chat.subject << chat.description << chat.created;
    // The cast fixes the count's width in the stream, whatever type size() returns. readChat()
    // reads each count as a qint32.
    out << qint32(chat.members.size());
    // The user name is the map's key and is not part of the value written after it, so it goes
    // first and readChat() uses it to insert the member again.
    for (auto it = chat.members.cbegin(); it != chat.members.cend(); ++it) {
        out << it.key() << it->role << it->joined;
    }
    out << qint32(chat.invitations.size());
    for (auto it = chat.invitations.cbegin(); it != chat.invitations.cend(); ++it) {
        out << it.key() << it->by << it->invited;
    }
    out << chat.inviteCodes << chat.rights << chat.params << chat.photoFileId << chat.photoHash << chat.pins;
    out << qint32(chat.messages.size());
    for (const ChatMessage& message : chat.messages) {
        writeMessage(out, message);
    }
    // What each user has done with the chat (listing, muting, read position, draft) is kept per
    // user and apart from the messages, so it needs its own counted block after them.
    out << qint32(chat.userStates.size());
    for (auto it = chat.userStates.cbegin(); it != chat.userStates.cend(); ++it) {
        out << it.key() << it->listed << it->hidden << it->pinned << it->muted << it->mutedUntil << it->ackId
            << it->readId << it->clearId << it->firstVisibleId << jsonBytes(it->draft);
    }
    out << chat.conferenceSubject << chat.conferenceStarted << chat.conferencePeers;
}

Chat readChat(QDataStream& in)
{
    Chat chat;
    in >> chat.name >> chat.group >> chat.users >> chat.subject >> chat.description >> chat.created;
    // One variable serves the four counted blocks in turn: members, invitations, messages, user
    // states. Each count must be read just before its own loop.
    qint32 count = 0;
    in >> count;
    // The status test bounds the loop by the data really there. With a count of 5 and data for 2
    // members, the third read fails, its incomplete entry is still inserted, and the loop ends
    // with no further rounds. Callers can tell from the stream's status.
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString user;
        ChatMember member;
        in >> user >> member.role >> member.joined;
        chat.members.insert(user, member);
    }
    in >> count;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString user;
        ChatInvitation invitation;
        in >> user >> invitation.by >> invitation.invited;
        chat.invitations.insert(user, invitation);
    }
    in >> chat.inviteCodes >> chat.rights >> chat.params >> chat.photoFileId >> chat.photoHash >> chat.pins;
    in >> count;
    chat.messages.reserve(qMax(0, count));
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        chat.messages.append(readMessage(in));
    }
    in >> count;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString user;
        ChatUserState state;
        in >> user >> state.listed >> state.hidden >> state.pinned >> state.muted >> state.mutedUntil >> state.ackId
            >> state.readId >> state.clearId >> state.firstVisibleId;
        state.draft = readObject(in);
        chat.userStates.insert(user, state);
    }
    in >> chat.conferenceSubject >> chat.conferenceStarted >> chat.conferencePeers;
    return chat;
}

} // namespace

// Settings come first, then the files, then the chats. Adding a durable field means changing this
// function, readChatStore() and takeDurableChatStore() together.
void writeChatStore(QDataStream& out, const ChatStore& store)
{
    out << store.version << store.conferencesAvailable;
    writeLimits(out, store.limits);
    out << store.defaultPrefs << store.userPrefs << store.inviteCodes << store.nextGroupNumber << store.nextFileNumber;
    out << qint32(store.files.size());
    for (auto it = store.files.cbegin(); it != store.files.cend(); ++it) {
        out << it.key();
        // The content goes through writeStateBytes() and must be read back with readStateBytes()
        // at the same place, between the id and the type.
        writeStateBytes(out, it->data);
        out << it->type << it->chat << it->messageId;
    }
    // Only the chats are written, not their map keys. readChatStore() uses each chat's name as the
    // key again, so a chat must be stored under its own name to come back in the same place.
    out << qint32(store.chats.size());
    for (const Chat& chat : store.chats) {
        writeChat(out, chat);
    }
}

void readChatStore(QDataStream& in, ChatStore& store)
{
    in >> store.version >> store.conferencesAvailable;
    readLimits(in, store.limits);
    in >> store.defaultPrefs >> store.userPrefs >> store.inviteCodes >> store.nextGroupNumber >> store.nextFileNumber;
    qint32 count = 0;
    in >> count;
    // Clearing first means the store ends with the stream's files alone, not a mix with earlier
    // ones. The chats are treated the same way below, while members such as the sessions are not
    // touched.
    store.files.clear();
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString id;
        ChatFile file;
        in >> id;
        file.data = readStateBytes(in);
        in >> file.type >> file.chat >> file.messageId;
        store.files.insert(id, file);
    }
    in >> count;
    store.chats.clear();
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        const Chat chat = readChat(in);
        store.chats.insert(chat.name, chat);
    }
}

// Qt's containers and strings share their data until one side changes it, so a plain assignment
// would still point at the same buffers. Writing the chat out and reading it back builds new ones.
// A field that writeChat() leaves out has its default value in the copy.
Chat detachedCopy(const Chat& chat)
{
    QByteArray bytes;
    {
        // The inner block ends the writer before the bytes are read. Both streams use the default
        // stream version, so they agree on the format.
        QDataStream out(&bytes, QIODevice::WriteOnly);
        writeChat(out, chat);
    }
    QDataStream in(bytes);
    return readChat(in);
}

// Copies the same set of fields that writeChatStore() writes. They are assigned one by one, not as
// a whole struct, so that the sessions and other passing data already in the target stay as they
// are.
void takeDurableChatStore(ChatStore& into, const ChatStore& from)
{
    into.version = from.version;
    into.conferencesAvailable = from.conferencesAvailable;
    into.limits = from.limits;
    into.defaultPrefs = from.defaultPrefs;
    into.chats = from.chats;
    into.files = from.files;
    into.userPrefs = from.userPrefs;
    into.inviteCodes = from.inviteCodes;
    into.nextGroupNumber = from.nextGroupNumber;
    into.nextFileNumber = from.nextFileNumber;
}

} // namespace XimssTest
