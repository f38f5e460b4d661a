#pragma once

#include <QString>

namespace ChatV2 {

/// The kind of a server event or reply; classes that one server event builds share a kind.
enum class EventType : qint32 {
    SessionData = 0,
    Response = 1,
    ChatList = 2,
    ChatInfo = 3,
    ChatRemoved = 4,
    ChatAdded = 5,
    ChatUpdated = 6,
    ChatName = 7,
    Message = 8,
    Messages = 9,
    MessageUpdated = 10,
    MessageRemoved = 11,
    MessageInfo = 12,
    Settings = 13,
    UserStatus = 14,
    Prefs = 15,
    PrefsUpdated = 16,
    GroupRights = 17,
    GroupParams = 18,
    Members = 19,
    InviteInfo = 20,
    Ping = 21,
};

/// The root of the chat service's events and replies: plain copyable values that own their
/// data and do no input or output.
class EventBase
{
public:
    virtual ~EventBase() = default;
    virtual EventType type() const = 0;

protected:
    EventBase() = default;
    EventBase(const EventBase&) = default;
    EventBase& operator=(const EventBase&) = default;
};

/// The base of replies: they echo the id of the command they answer.
class SyncEventBase : public EventBase
{
public:
    QString id() const { return m_id; }
    void setId(const QString& id) { m_id = id; }

protected:
    SyncEventBase() = default;
    SyncEventBase(const SyncEventBase&) = default;
    SyncEventBase& operator=(const SyncEventBase&) = default;

private:
    QString m_id;
};

/// The chat an event is about; always set by the reader.
class ChatNamed
{
public:
    QString chatName() const { return m_chatName; }
    void setChatName(const QString& chatName) { m_chatName = chatName; }

private:
    QString m_chatName;
};

} // namespace ChatV2
