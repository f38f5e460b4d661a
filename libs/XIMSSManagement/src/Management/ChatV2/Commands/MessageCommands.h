#pragma once

// Commands on messages: send, edit, delete, forward, read and delivery marks, pins, delivery information and history.

#include "ChatV2/Commands/NetworkCommandBase.h"
#include "ChatV2/Ids.h"
#include "ChatV2/Message.h"
#include "ChatV2/MessageEdit.h"
#include "ChatV2/MessageOut.h"
#include <QStringList>

#include <QString>

namespace Kestrune::Environment {
class XIMSSAgent;
}

namespace ChatV2 {

/// "sendMessage": the message's JSON.
class SendMessageCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    SendMessageCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const MessageOut& message);
    ~SendMessageCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

    /// Replaces the message the next execution sends.
    void setMessage(const MessageOut& message) { m_message = message; }
    MessageOut message() const { return m_message; }

private:
    MessageOut m_message;
};

/// "editMessage": the edit's JSON.
class EditMessageCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    EditMessageCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const MessageEdit& edit);
    ~EditMessageCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    MessageEdit m_edit;
};

/// "deleteMessages": "globally" only when deleted for everyone.
class DeleteMessagesCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    DeleteMessagesCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, const MessageIds& ids, bool globally);
    ~DeleteMessagesCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_chatName;
    MessageIds m_ids;
    bool m_globally;
};

/// "forwardMessages": the target chat as "chatName", the source as "fromChatName"; sender id i belongs to message id i.
class ForwardMessagesCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    ForwardMessagesCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& fromChatName, const MessageIds& messageIds, const QStringList& senderIds, const QString& chatName);
    ~ForwardMessagesCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_chatName;
    QString m_fromChatName;
    QStringList m_senderIds;
    MessageIds m_messageIds;
};

/// "readMessage": the chat is read up to the message.
class ReadMessageCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    ReadMessageCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, MessageId messageId);
    ~ReadMessageCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_chatName;
    MessageId m_messageId;
};

/// "ackMessage": the message was delivered; only its chat name and id are kept.
class AckMessageCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    AckMessageCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const Message& message);
    ~AckMessageCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_chatName;
    MessageId m_messageId = 0;
};

/// "pinMessage": false unpins.
class PinMessageCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    PinMessageCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, MessageId messageId, bool pinned);
    ~PinMessageCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_chatName;
    MessageId m_messageId;
    bool m_pinned;
};

/// "getMessageInfo": delivery and read records of a message.
class GetMessageInfoCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    GetMessageInfoCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, MessageId messageId);
    ~GetMessageInfoCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_chatName;
    MessageId m_messageId;
};

/// "getHistory": at most limit messages of the stretch that ends at tillID; "skip" only when not 0.
class GetHistoryCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    GetHistoryCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, qint64 tillId, qint64 skip, qint64 limit);
    GetHistoryCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, qint64 tillId, qint64 limit);
    ~GetHistoryCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_chatName;
    qint64 m_tillId = 0;
    qint64 m_skip = 0;
    qint64 m_limit = 0;
};

} // namespace ChatV2
