#include "ChatV2/Commands/MessageCommands.h"

#include "ChatV2/Commands/CommandJson_p.h"
#include "ChatV2/ToJson.h"

#include <QCborArray>

namespace ChatV2 {

SendMessageCommand::SendMessageCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const MessageOut& message)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_message(message)
{
}

SendMessageCommand::~SendMessageCommand() = default;

QString SendMessageCommand::eventName() const
{
    return QStringLiteral("sendMessage");
}

QCborMap SendMessageCommand::body() const
{
    QCborMap json;
    json = toJson(m_message);
    return json;
}

EditMessageCommand::EditMessageCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const MessageEdit& edit)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_edit(edit)
{
}

EditMessageCommand::~EditMessageCommand() = default;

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

DeleteMessagesCommand::DeleteMessagesCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, const MessageIds& ids, bool globally)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
    , m_ids(ids)
    , m_globally(globally)
{
}

DeleteMessagesCommand::~DeleteMessagesCommand() = default;

QString DeleteMessagesCommand::eventName() const
{
    return QStringLiteral("deleteMessages");
}

QCborMap DeleteMessagesCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    json.insert(QStringLiteral("msgIDs"), idArray(m_ids));
    if (m_globally) {
        json.insert(QStringLiteral("globally"), true);
    }
    return json;
}

ForwardMessagesCommand::ForwardMessagesCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& fromChatName, const MessageIds& messageIds, const QStringList& senderIds, const QString& chatName)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
    , m_fromChatName(fromChatName)
    , m_senderIds(senderIds)
    , m_messageIds(messageIds)
{
}

ForwardMessagesCommand::~ForwardMessagesCommand() = default;

QString ForwardMessagesCommand::eventName() const
{
    return QStringLiteral("forwardMessages");
}

QCborMap ForwardMessagesCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    json.insert(QStringLiteral("fromChatName"), m_fromChatName);
    json.insert(QStringLiteral("msgIDs"), idArray(m_messageIds));
    json.insert(QStringLiteral("senderMsgIDs"), QCborArray::fromStringList(m_senderIds));
    return json;
}

ReadMessageCommand::ReadMessageCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, MessageId messageId)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
    , m_messageId(messageId)
{
}

ReadMessageCommand::~ReadMessageCommand() = default;

QString ReadMessageCommand::eventName() const
{
    return QStringLiteral("readMessage");
}

QCborMap ReadMessageCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    json.insert(QStringLiteral("msgID"), m_messageId);
    return json;
}

AckMessageCommand::AckMessageCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const Message& message)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(message.chatName)
    , m_messageId(message.id)
{
}

AckMessageCommand::~AckMessageCommand() = default;

QString AckMessageCommand::eventName() const
{
    return QStringLiteral("ackMessage");
}

QCborMap AckMessageCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    json.insert(QStringLiteral("msgID"), m_messageId);
    return json;
}

PinMessageCommand::PinMessageCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, MessageId messageId, bool pinned)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
    , m_messageId(messageId)
    , m_pinned(pinned)
{
}

PinMessageCommand::~PinMessageCommand() = default;

QString PinMessageCommand::eventName() const
{
    return QStringLiteral("pinMessage");
}

QCborMap PinMessageCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    json.insert(QStringLiteral("msgID"), m_messageId);
    json.insert(QStringLiteral("pinned"), m_pinned);
    return json;
}

GetMessageInfoCommand::GetMessageInfoCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, MessageId messageId)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
    , m_messageId(messageId)
{
}

GetMessageInfoCommand::~GetMessageInfoCommand() = default;

QString GetMessageInfoCommand::eventName() const
{
    return QStringLiteral("getMessageInfo");
}

QCborMap GetMessageInfoCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    json.insert(QStringLiteral("msgID"), m_messageId);
    return json;
}

GetHistoryCommand::GetHistoryCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, qint64 tillId, qint64 skip, qint64 limit)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
    , m_tillId(tillId)
    , m_skip(skip)
    , m_limit(limit)
{
}
GetHistoryCommand::GetHistoryCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, qint64 tillId, qint64 limit)
    : GetHistoryCommand(agent, taskRef, chatName, tillId, 0, limit)
{
}

GetHistoryCommand::~GetHistoryCommand() = default;

QString GetHistoryCommand::eventName() const
{
    return QStringLiteral("getHistory");
}

QCborMap GetHistoryCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    json.insert(QStringLiteral("tillID"), m_tillId);
    if (m_skip != 0) {
        json.insert(QStringLiteral("skip"), m_skip);
    }
    json.insert(QStringLiteral("limit"), m_limit);
    return json;
}

} // namespace ChatV2
