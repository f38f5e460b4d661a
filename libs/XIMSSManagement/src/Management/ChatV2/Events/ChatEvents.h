/*
 * Defines the value classes that carry one asynchronous event each from its reader to its
 * consumers. A reader fills an event through its constructor or setters, and consumers use type()
 * and the getters, which return copies. ChatUpdatedEvent differs from the rest: it keeps its
 * values in a map, so that a field which did not change can be told from one set to false, 0 or
 * empty. Events about an existing chat take its name from ChatNamed, while ChatAddedEvent holds
 * the whole chat.
 */
#pragma once

// The chat service's asynchronous events about the session, chats, presence and preferences.

#include "ChatV2/ChatInfo.h"
#include "ChatV2/ChatState.h"
#include "ChatV2/Events/EventBase.h"
#include "ChatV2/Message.h"
#include "ChatV2/SessionSettings.h"
#include "ChatV2/User.h"

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

namespace ChatV2 {

/// "sessionData": the session announced, with the service's protocol version, the
/// conference offer, the limits (when the service sent any) and a warning of the service.
class SessionDataEvent : public EventBase
{
public:
    // Spelled out because the constructor below suppresses the implicit one, and a type declared
    // to the meta-type system must be default constructible.
    SessionDataEvent() = default;
    // The texts and optionals are taken by value and moved into the members, so a caller that
    // passes temporaries pays for no deep copy.
    SessionDataEvent(QString userName, QString version, bool confAvailable, std::optional<SessionSettings> settings,
        std::optional<QString> error)
        : m_userName(std::move(userName))
        , m_version(std::move(version))
        , m_confAvailable(confAvailable)
        , m_settings(std::move(settings))
        , m_error(std::move(error))
    {
    }

    EventType type() const override { return EventType::SessionData; }
    QString userName() const { return m_userName; }
    /// The version text exactly as the service sent it.
    QString version() const { return m_version; }
    bool hasConfereces() const { return m_confAvailable; }
    // Empty when the service sent no limits, which is different from limits that hold default
    // values; test it before reading.
    std::optional<SessionSettings> settings() const { return m_settings; }
    // An empty optional means no warning came; a present but empty text is still a warning that
    // was sent.
    std::optional<QString> error() const { return m_error; }

private:
    QString m_userName;
    QString m_version;
    bool m_confAvailable = false;
    std::optional<SessionSettings> m_settings;
    std::optional<QString> m_error;
};

/// "chatAdded": a new chat with its last message.
class ChatAddedEvent : public EventBase
{
public:
    // Needed beside the other constructor for the same reason as in SessionDataEvent.
    ChatAddedEvent() = default;
    ChatAddedEvent(const ChatInfo& chat, const Message& message)
        : m_chat(chat)
        , m_message(message)
    {
    }

    EventType type() const override { return EventType::ChatAdded; }
    ChatInfo chat() const { return m_chat; }
    Message message() const { return m_message; }

private:
    ChatInfo m_chat;
    Message m_message;
};

/// "chatRemoved".
class ChatRemovedEvent : public EventBase, public ChatNamed
{
public:
    // The chat name inherited from ChatNamed is the whole content. Delete a heap-allocated event
    // through EventBase, whose destructor is virtual, and not through ChatNamed, which has none.
    EventType type() const override { return EventType::ChatRemoved; }

private:
};

/// "chatUpdated" without a draft: only the fields that changed. A field is present once set
/// and stays present; readers test hasField() before the getter, which reports an absent
/// field and returns the empty value of its type.
class ChatUpdatedEvent : public EventBase, public ChatNamed
{
public:
    // These are the keys of the map below. A new field needs an enumerator with its own value, a
    // setter that stores the type its getter reads, and that getter; two fields with the same
    // value would overwrite each other.
    enum class Field : qint32 {
        Type = 0,
        Subject = 1,
        Hidden = 2,
        ClearId = 3,
        OldestId = 4,
        ChatReadId = 5,
        ChatAckId = 6,
        UserReadId = 7,
        UserAckId = 8,
        Photo = 9,
        ChatState = 10,
        // The list of message ids, separate from the flag Pinned, which is next.
        PinnedMessages = 11,
        Pinned = 12,
        Muted = 13,
        Invitation = 14,
        nUnread = 15,
        nMembers = 16,
        Role = 17,
        FwdProhibited = 18,
        Restrictions = 19,
        Conference = 20,
        nPeers = 21,
    };

    EventType type() const override { return EventType::ChatUpdated; }
    // Tells presence, not truth: after setHidden(false) this is true for Field::Hidden while
    // isHidden() returns false.
    bool hasField(Field field) const { return m_fields.contains(field); }

    // A consumer applies an update field by field, as in: if hasField(Field::Type), take
    // chatType(). Calling a getter without the test gives a fallback that looks like a real
    // change, such as a subject reset to empty.
    ChatV2::ChatType chatType() const;
    QString subject() const;
    bool isHidden() const;
    MessageId clearId() const;
    MessageId oldestId() const;
    MessageId chatReadId() const;
    MessageId chatAckId() const;
    MessageId userReadId() const;
    MessageId userAckId() const;
    QString photoHash() const;
    ChatV2::ChatState chatState() const;
    MessageIds pinnedMessages() const;
    bool pinned() const;
    bool muted() const;
    ChatV2::Invitation invitation() const;
    qint64 nUnread() const;
    qint64 nMembers() const;
    MemberRole role() const;
    bool fwdProhibited() const;
    GroupRights restrictions() const;
    ConferenceData conferenceData() const;
    qint64 nPeers() const;

    // Types that QVariant has no constructor for are wrapped with fromValue(), which needs them
    // declared as meta-types; texts, flags and numbers convert by themselves.
    void setChatType(ChatV2::ChatType type) { set(Field::Type, QVariant::fromValue(type)); }
    void setSubject(const QString& subject) { set(Field::Subject, subject); }
    void setHidden(bool hidden) { set(Field::Hidden, hidden); }
    // The parameter is qint64, so the variant holds a 64-bit integer and toLongLong() in the
    // getter returns it unchanged.
    void setClearId(qint64 id) { set(Field::ClearId, id); }
    void setOldestId(qint64 id) { set(Field::OldestId, id); }
    void setChatReadId(qint64 id) { set(Field::ChatReadId, id); }
    void setChatAckId(qint64 id) { set(Field::ChatAckId, id); }
    void setUserReadId(qint64 id) { set(Field::UserReadId, id); }
    void setUserAckId(qint64 id) { set(Field::UserAckId, id); }
    void setPhotoHash(const QString& hash) { set(Field::Photo, hash); }
    void setChatState(const ChatV2::ChatState& state) { set(Field::ChatState, QVariant::fromValue(state)); }
    void setPinnedMessages(const MessageIds& ids) { set(Field::PinnedMessages, QVariant::fromValue(ids)); }
    void setPinned(bool pinned) { set(Field::Pinned, pinned); }
    void setMuted(bool muted) { set(Field::Muted, muted); }
    void setInvitation(const ChatV2::Invitation& invitation)
    {
        set(Field::Invitation, QVariant::fromValue(invitation));
    }
    // Setting 0 still marks the field as present, which is how a count that dropped to zero
    // reaches the reader.
    void setNUnread(qint64 count) { set(Field::nUnread, count); }
    void setNMembers(qint64 count) { set(Field::nMembers, count); }
    void setRole(MemberRole role) { set(Field::Role, QVariant::fromValue(role)); }
    void setFwdProhibited(bool prohibited) { set(Field::FwdProhibited, prohibited); }
    void setRestrictions(GroupRights rights) { set(Field::Restrictions, QVariant::fromValue(rights)); }
    void setConferenceData(const ConferenceData& data) { set(Field::Conference, QVariant::fromValue(data)); }
    void setNPeers(qint64 count) { set(Field::nPeers, count); }

private:
    // Every setter ends here. insert() replaces an earlier value, so after setNPeers(3) and
    // setNPeers(5) the field holds 5; nothing removes a field again.
    void set(Field field, const QVariant& value) { m_fields.insert(field, value); }

    QMap<Field, QVariant> m_fields;
};

/// "chatUpdated" with a draft.
class DraftUpdatedEvent : public EventBase, public ChatNamed
{
public:
    // Same kind as ChatUpdatedEvent, so type() alone does not tell the two apart. Check the actual
    // class before a cast: this one has no field map.
    EventType type() const override { return EventType::ChatUpdated; }
    Draft draft() const { return m_draft; }
    void setDraft(const Draft& draft) { m_draft = draft; }

private:
    // An empty body with replyId 0 until setDraft() is called, the same value as an empty draft
    // that was set on purpose.
    Draft m_draft;
};

/// "userStatus": another user's presence.
class UserStatusEvent : public EventBase
{
public:
    // Not tied to a chat: the event names a user and has no chat name.
    EventType type() const override { return EventType::UserStatus; }
    QString userName() const { return m_userName; }
    void setUserName(const QString& userName) { m_userName = userName; }
    UserStatus status() const { return m_status; }
    void setUserStatus(const UserStatus& status) { m_status = status; }

private:
    QString m_userName;
    UserStatus m_status;
};

/// "prefsUpdated": the preference keys that changed, with their new values.
class PrefsUpdatedEvent : public EventBase
{
public:
    EventType type() const override { return EventType::PrefsUpdated; }
    QMap<QString, QString> prefs() const { return m_prefs; }
    // Taken by value and moved in. The call replaces the whole map and does not merge with keys
    // set before.
    void setPrefs(QMap<QString, QString> prefs) { m_prefs = std::move(prefs); }

private:
    // Holds changed keys, so a key missing here means unchanged, not removed or empty.
    QMap<QString, QString> m_prefs;
};

/// "ping": answered by the manager without building an event; kept for the kinds.
class PingEvent : public EventBase
{
public:
    EventType type() const override { return EventType::Ping; }
};

} // namespace ChatV2

// These stand at global scope because the macro specialises a template of Qt's global namespace.
// They let the events travel inside a QVariant; the abstract EventBase cannot be declared this
// way.
Q_DECLARE_METATYPE(ChatV2::SessionDataEvent)
Q_DECLARE_METATYPE(ChatV2::ChatAddedEvent)
Q_DECLARE_METATYPE(ChatV2::ChatRemovedEvent)
Q_DECLARE_METATYPE(ChatV2::ChatUpdatedEvent)
Q_DECLARE_METATYPE(ChatV2::DraftUpdatedEvent)
Q_DECLARE_METATYPE(ChatV2::UserStatusEvent)
Q_DECLARE_METATYPE(ChatV2::PrefsUpdatedEvent)
