#pragma once

// Commands on messages: send, edit, delete, forward, read and delivery marks, pins, delivery
// information and history.

#include "ChatV2/Commands/CommandShapes.h"
#include "ChatV2/Commands/NetworkCommandBase.h"
#include "ChatV2/Ids.h"
#include "ChatV2/Message.h"
#include "ChatV2/MessageEdit.h"
#include "ChatV2/MessageOut.h"
#include <QStringList>

#include <QString>

namespace ChatV2 {

/// "sendMessage": the message's JSON.
class SendMessageCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    SendMessageCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const MessageOut& message);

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

    QString eventName() const override;
    QCborMap body() const override;

private:
    MessageEdit m_edit;
};

/// "deleteMessages": "globally" only when deleted for everyone.
class DeleteMessagesCommand : public ChatCommandBase
{
    Q_OBJECT

public:
    DeleteMessagesCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName,
        const MessageIds& ids, bool globally);

    QString eventName() const override;
    QCborMap body() const override;

private:
    MessageIds m_ids;
    bool m_globally;
};

/// "forwardMessages": the target chat as "chatName", the source as "fromChatName"; sender id i
/// belongs to message id i.
class ForwardMessagesCommand : public ChatCommandBase
{
    Q_OBJECT

public:
    ForwardMessagesCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef,
        const QString& fromChatName, const MessageIds& messageIds, const QStringList& senderIds,
        const QString& chatName);

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_fromChatName;
    QStringList m_senderIds;
    MessageIds m_messageIds;
};

/// "readMessage": the chat is read up to the message.
class ReadMessageCommand : public ChatMessageCommandBase
{
    Q_OBJECT

public:
    using ChatMessageCommandBase::ChatMessageCommandBase;

    QString eventName() const override;
};

/// "ackMessage": the message was delivered; only its chat name and id are kept.
class AckMessageCommand : public ChatMessageCommandBase
{
    Q_OBJECT

public:
    AckMessageCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const Message& message);

    QString eventName() const override;
};

/// "pinMessage": false unpins.
class PinMessageCommand : public ChatMessageCommandBase
{
    Q_OBJECT

public:
    PinMessageCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName,
        MessageId messageId, bool pinned);

    QString eventName() const override;
    QCborMap body() const override;

private:
    bool m_pinned;
};

/// "getMessageInfo": delivery and read records of a message.
class GetMessageInfoCommand : public ChatMessageCommandBase
{
    Q_OBJECT

public:
    using ChatMessageCommandBase::ChatMessageCommandBase;

    QString eventName() const override;
};

/// "getHistory": at most limit messages of the stretch that ends at tillID; "skip" only when
/// not 0.
class GetHistoryCommand : public ChatCommandBase
{
    Q_OBJECT

public:
    GetHistoryCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName,
        qint64 tillId, qint64 skip, qint64 limit);
    GetHistoryCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName,
        qint64 tillId, qint64 limit);

    QString eventName() const override;
    QCborMap body() const override;

private:
    qint64 m_tillId = 0;
    qint64 m_skip = 0;
    qint64 m_limit = 0;
};

} // namespace ChatV2
