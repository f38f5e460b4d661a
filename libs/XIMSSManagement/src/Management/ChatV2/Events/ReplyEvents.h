#pragma once

// The replies of the chat service: each echoes the id of the command it answers.

#include "Agent/Modules/ChatV2/PrefManager.h"
#include "ChatV2/ChatInfo.h"
#include "ChatV2/Events/EventBase.h"
#include "ChatV2/InviteInfo.h"
#include "ChatV2/Member.h"
#include "ChatV2/Message.h"
#include "ChatV2/MessageInfoAtom.h"
#include "ChatV2/Settings.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>

namespace ChatV2 {

/// One chat of the chat list (or the one chat of a chat information reply).
struct ChatData
{
    ChatInfo chat;
    /// The chat's last message.
    Message lastMessage;
    /// Ids of messages hidden for the user, ascending.
    MessageIds hiddenMessageIds;
    /// Ids of deleted messages, ascending.
    MessageIds deletedMessageIds;
    /// Edit date by message id.
    QMap<MessageId, QDateTime> editedMessages;
};

/// "response": the generic reply; the error text is empty when the command succeeded.
class ResponseEvent : public SyncEventBase
{
public:
    EventType type() const override { return EventType::Response; }
    QString error() const { return m_error; }
    void setError(const QString& error) { m_error = error; }
    bool hasError() const { return !m_error.isEmpty(); }
    /// Neither an id nor an error.
    bool isNull() const { return id().isEmpty() && m_error.isEmpty(); }

private:
    QString m_error;
};

/// "chatList": one entry per chat of the user.
class ChatListEvent : public SyncEventBase
{
public:
    using Data = ChatData;
    EventType type() const override { return EventType::ChatList; }
    QList<Data> data() const { return m_data; }
    void setData(const QList<Data>& data) { m_data = data; }

private:
    QList<Data> m_data;
};

/// "chatInfo": one chat.
class ChatInfoEvent : public SyncEventBase
{
public:
    using Data = ChatData;
    EventType type() const override { return EventType::ChatInfo; }
    Data data() const { return m_data; }
    void setData(const Data& data) { m_data = data; }

private:
    Data m_data;
};

/// "chatName": a chat name, for example of a chat just created or joined.
class ChatNameEvent : public SyncEventBase
{
public:
    EventType type() const override { return EventType::ChatName; }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

private:
    QString m_name;
};

/// "settings": a group's settings.
class SettingsEvent : public SyncEventBase, public ChatNamed
{
public:
    EventType type() const override { return EventType::Settings; }
    Settings settings() const { return m_settings; }
    void setSettings(const Settings& settings) { m_settings = settings; }

private:
    Settings m_settings;
};

/// "prefs": the user's own preference values and the server's defaults.
class PrefsEvent : public SyncEventBase
{
public:
    EventType type() const override { return EventType::Prefs; }
    Prefs prefs() const { return m_prefs; }
    void setPrefs(Prefs prefs) { m_prefs = std::move(prefs); }

private:
    Prefs m_prefs;
};

/// "messageInfo": the delivery and read records of one message.
class MessageInfoEvent : public SyncEventBase
{
public:
    EventType type() const override { return EventType::MessageInfo; }
    QList<MessageInfoAtom> data() const { return m_data; }
    void setData(const QList<MessageInfoAtom>& data) { m_data = data; }

private:
    QList<MessageInfoAtom> m_data;
};

/// "members": a group's members.
class MembersEvent : public SyncEventBase
{
public:
    EventType type() const override { return EventType::Members; }
    QList<Member> members() const { return m_members; }
    void setMembers(const QList<Member>& members) { m_members = members; }

private:
    QList<Member> m_members;
};

namespace detail {

/// "inviteInfo": what resolving an invitation link tells, in the form of the server's protocol.
template <typename Info>
class InviteInfoEventOf : public SyncEventBase
{
public:
    EventType type() const override { return EventType::InviteInfo; }
    Info inviteInfo() const { return m_inviteInfo; }
    void setInviteInfo(const Info& info) { m_inviteInfo = info; }

private:
    Info m_inviteInfo;
};

} // namespace detail

/// "inviteInfo" from servers of protocol 1.0.5 on.
using InviteInfoEvent = detail::InviteInfoEventOf<InviteInfo>;

namespace Pre105 {

/// "inviteInfo" from servers below protocol 1.0.5.
using InviteInfoEvent = detail::InviteInfoEventOf<InviteInfo>;

} // namespace Pre105

} // namespace ChatV2

Q_DECLARE_METATYPE(ChatV2::ChatData)
Q_DECLARE_METATYPE(ChatV2::ResponseEvent)
Q_DECLARE_METATYPE(ChatV2::ChatListEvent)
Q_DECLARE_METATYPE(ChatV2::ChatInfoEvent)
Q_DECLARE_METATYPE(ChatV2::ChatNameEvent)
Q_DECLARE_METATYPE(ChatV2::SettingsEvent)
Q_DECLARE_METATYPE(ChatV2::PrefsEvent)
Q_DECLARE_METATYPE(ChatV2::MessageInfoEvent)
Q_DECLARE_METATYPE(ChatV2::MembersEvent)
Q_DECLARE_METATYPE(ChatV2::InviteInfoEvent)
Q_DECLARE_METATYPE(ChatV2::Pre105::InviteInfoEvent)
