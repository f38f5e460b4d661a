/*
 * Builds the bodies that concrete commands extend. Each chat shape calls the body() of its base
 * class and adds one member, so chat "team" with user "ann" gives "chatName": "team" and
 * "userName": "ann". The map is returned by value, so a subclass can add to it without changing
 * the command.
 */
#include "ChatV2/Commands/CommandShapes.h"

namespace ChatV2 {

EmptyBodyCommand::EmptyBodyCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef)
    : NetworkCommandBase(agent, taskRef, nullptr)
{
}

QCborMap EmptyBodyCommand::body() const
{
    return QCborMap();
}

ChatCommandBase::ChatCommandBase(
    Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
{
}

QCborMap ChatCommandBase::body() const
{
    QCborMap json;
    // insert() replaces the value of an existing key, so a subclass that writes "chatName" again
    // would lose this one.
    json.insert(QStringLiteral("chatName"), m_chatName);
    return json;
}

ChatUserCommandBase::ChatUserCommandBase(
    Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, const QString& userName)
    : ChatCommandBase(agent, taskRef, chatName)
    , m_userName(userName)
{
}

QCborMap ChatUserCommandBase::body() const
{
    QCborMap json = ChatCommandBase::body();
    json.insert(QStringLiteral("userName"), m_userName);
    return json;
}

ChatMessageCommandBase::ChatMessageCommandBase(
    Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, MessageId messageId)
    : ChatCommandBase(agent, taskRef, chatName)
    , m_messageId(messageId)
{
}

QCborMap ChatMessageCommandBase::body() const
{
    QCborMap json = ChatCommandBase::body();
    json.insert(QStringLiteral("msgID"), m_messageId);
    return json;
}

} // namespace ChatV2
