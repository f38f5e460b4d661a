/*
 * Turns each message operation into an event name and a CBOR map, which the base class combines
 * with the command's id into the request text. Constructors only store their arguments; nothing is
 * sent until exec() or a prepared transaction asks for eventName() and jsonText(), and the latter
 * calls body(). Each body() is const and builds a new map, so a repeated execution writes the
 * current members again under the same id. Commands tied to a chat start from their base class's
 * map and add their own keys.
 */
#include "ChatV2/Commands/MessageCommands.h"

#include "ChatV2/Commands/CommandJson_p.h"
#include "ChatV2/ToJson.h"

#include <QCborArray>

namespace ChatV2 {

// The parent is null, so Qt's object tree does not delete the command; its creator has to keep it
// until finished() has been handled.
SendMessageCommand::SendMessageCommand(
    Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const MessageOut& message)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_message(message)
{
}

QString SendMessageCommand::eventName() const
{
    return QStringLiteral("sendMessage");
}

// Reads m_message at every call, so a setMessage() between two executions changes the content sent
// but not the id.
QCborMap SendMessageCommand::body() const
{
    QCborMap json;
    json = toJson(m_message);
    return json;
}

EditMessageCommand::EditMessageCommand(
    Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const MessageEdit& edit)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_edit(edit)
{
}

QString EditMessageCommand::eventName() const
{
    return QStringLiteral("editMessage");
}

QCborMap EditMessageCommand::body() const
{
    QCborMap json;
    json = toJson(m_edit);
    return json;
}

DeleteMessagesCommand::DeleteMessagesCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef,
    const QString& chatName, const MessageIds& ids, bool globally)
    : ChatCommandBase(agent, taskRef, chatName)
    , m_ids(ids)
    , m_globally(globally)
{
}

QString DeleteMessagesCommand::eventName() const
{
    return QStringLiteral("deleteMessages");
}

QCborMap DeleteMessagesCommand::body() const
{
    QCborMap json = ChatCommandBase::body();
    json.insert(QStringLiteral("msgIDs"), idArray(m_ids));
    // False is expressed by leaving the key out, not by writing false.
    if (m_globally) {
        json.insert(QStringLiteral("globally"), true);
    }
    return json;
}

// The target chat comes last and goes to the base class, the source comes first. Both are QString,
// so swapped arguments still compile and would reverse the direction of the forward.
ForwardMessagesCommand::ForwardMessagesCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef,
    const QString& fromChatName, const MessageIds& messageIds, const QStringList& senderIds, const QString& chatName)
    : ChatCommandBase(agent, taskRef, chatName)
    , m_fromChatName(fromChatName)
    , m_senderIds(senderIds)
    , m_messageIds(messageIds)
{
}

QString ForwardMessagesCommand::eventName() const
{
    return QStringLiteral("forwardMessages");
}

QCborMap ForwardMessagesCommand::body() const
{
    QCborMap json = ChatCommandBase::body();
    json.insert(QStringLiteral("fromChatName"), m_fromChatName);
    json.insert(QStringLiteral("msgIDs"), idArray(m_messageIds));
    // Paired with msgIDs by position alone, so the caller must pass both lists equally long.
    json.insert(QStringLiteral("senderMsgIDs"), QCborArray::fromStringList(m_senderIds));
    return json;
}

QString ReadMessageCommand::eventName() const
{
    return QStringLiteral("readMessage");
}

AckMessageCommand::AckMessageCommand(
    Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const Message& message)
    : ChatMessageCommandBase(agent, taskRef, message.chatName, message.id)
{
}

QString AckMessageCommand::eventName() const
{
    return QStringLiteral("ackMessage");
}

PinMessageCommand::PinMessageCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef,
    const QString& chatName, MessageId messageId, bool pinned)
    : ChatMessageCommandBase(agent, taskRef, chatName, messageId)
    , m_pinned(pinned)
{
}

QString PinMessageCommand::eventName() const
{
    return QStringLiteral("pinMessage");
}

// The flag is written for both values, because false is itself a request: to unpin.
QCborMap PinMessageCommand::body() const
{
    QCborMap json = ChatMessageCommandBase::body();
    json.insert(QStringLiteral("pinned"), m_pinned);
    return json;
}

QString GetMessageInfoCommand::eventName() const
{
    return QStringLiteral("getMessageInfo");
}

GetHistoryCommand::GetHistoryCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef,
    const QString& chatName, qint64 tillId, qint64 skip, qint64 limit)
    : ChatCommandBase(agent, taskRef, chatName)
    , m_tillId(tillId)
    , m_skip(skip)
    , m_limit(limit)
{
}
// Here the second number is the limit, while in the longer overload it is the skip. Numbers 500,
// 20 give tillID 500, skip 0 and limit 20, and body() then writes no "skip"; 500, 40, 20 writes
// "skip" as 40.
GetHistoryCommand::GetHistoryCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef,
    const QString& chatName, qint64 tillId, qint64 limit)
    : GetHistoryCommand(agent, taskRef, chatName, tillId, 0, limit)
{
}

QString GetHistoryCommand::eventName() const
{
    return QStringLiteral("getHistory");
}

QCborMap GetHistoryCommand::body() const
{
    QCborMap json = ChatCommandBase::body();
    json.insert(QStringLiteral("tillID"), m_tillId);
    if (m_skip != 0) {
        json.insert(QStringLiteral("skip"), m_skip);
    }
    json.insert(QStringLiteral("limit"), m_limit);
    return json;
}

} // namespace ChatV2
