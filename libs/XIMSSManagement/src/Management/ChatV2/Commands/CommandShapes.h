#pragma once

// The shapes most chat commands share: no body at all, a chat name, a chat name with a user
// name, a chat name with a message id. A command of a shape only names its event and adds
// what else it carries.

#include "ChatV2/Commands/NetworkCommandBase.h"
#include "ChatV2/Ids.h"

#include <QCborMap>
#include <QString>

namespace ChatV2 {

/// A command whose JSON holds only its "id".
class EmptyBodyCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    EmptyBodyCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef);
    QCborMap body() const override;
};

/// A command on one chat: "chatName", then what a subclass adds to body().
class ChatCommandBase : public NetworkCommandBase
{
    Q_OBJECT

public:
    ChatCommandBase(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName);
    QString chatName() const { return m_chatName; }
    QCborMap body() const override;

private:
    QString m_chatName;
};

/// A command on one user of a chat: "chatName" and "userName".
class ChatUserCommandBase : public ChatCommandBase
{
    Q_OBJECT

public:
    ChatUserCommandBase(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName,
        const QString& userName);
    QString userName() const { return m_userName; }
    QCborMap body() const override;

private:
    QString m_userName;
};

/// A command on one message of a chat: "chatName" and "msgID" (an exact number).
class ChatMessageCommandBase : public ChatCommandBase
{
    Q_OBJECT

public:
    ChatMessageCommandBase(
        Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, MessageId messageId);
    MessageId messageId() const { return m_messageId; }
    QCborMap body() const override;

private:
    MessageId m_messageId;
};

} // namespace ChatV2
