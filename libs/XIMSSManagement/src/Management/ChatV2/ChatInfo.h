#pragma once

#include "ChatV2/ChatType.h"
#include "ChatV2/ConferenceData.h"
#include "ChatV2/Draft.h"
#include "ChatV2/GroupRights.h"
#include "ChatV2/Ids.h"
#include "ChatV2/Invitation.h"
#include "ChatV2/MemberRole.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QPixmap>
#include <QString>

namespace ChatV2 {

/// The six message-id pointers of a chat. chatAckId and chatReadId are the highest ids
/// delivered to and read by the other members, userAckId and userReadId the same for the own
/// user; clearId is where the user cleared the history, oldestId the oldest id the server keeps.
struct ChatPointers
{
    qint64 chatAckId = 0;
    qint64 chatReadId = 0;
    qint64 userAckId = 0;
    qint64 userReadId = 0;
    qint64 clearId = 0;
    qint64 oldestId = 0;

    bool operator==(const ChatPointers& other) const
    {
        return chatAckId == other.chatAckId && chatReadId == other.chatReadId && userAckId == other.userAckId
            && userReadId == other.userReadId && clearId == other.clearId && oldestId == other.oldestId;
    }
};

/// One chat as the client knows it. A plain value; equality looks at the identity fields only
/// (name, type, display name, hidden flag).
class ChatInfo
{
public:
    /// The chat's picture; the service's JSON does not carry it.
    QPixmap photo;

    ChatInfo() = default;

    QString chatName() const { return m_chatName; }
    QString displayName() const { return m_displayName; }
    ChatType type() const { return m_type; }
    bool isHidden() const { return m_hidden; }
    QDateTime lastActivity() const { return m_lastActivity; }
    qint64 memberCount() const { return m_memberCount; }
    Invitation invitation() const { return m_invitation; }
    QString photoHash() const { return m_photoHash; }
    MemberRole role() const { return m_role; }
    bool forwardProhibited() const { return m_forwardProhibited; }
    GroupRights restrictions() const { return m_restrictions; }
    ConferenceData conferenceData() const { return m_conferenceData; }
    qint64 nPeers() const { return m_nPeers; }
    ChatPointers pointers() const { return m_pointers; }
    MessageIds pinnedMessages() const { return m_pinnedMessages; }
    bool isPinned() const { return m_pinned; }
    bool isMuted() const { return m_muted; }
    Draft draft() const { return m_draft; }
    qint64 unread() const { return m_unread; }

    void setChatName(const QString& name) { m_chatName = name; }
    void setDisplayName(const QString& name) { m_displayName = name; }
    void setChatType(ChatType type) { m_type = type; }
    void setHidden(bool hidden) { m_hidden = hidden; }
    void setLastActivity(const QDateTime& time) { m_lastActivity = time; }
    void setMemberCount(qint64 count) { m_memberCount = count; }
    void setInvitation(const Invitation& invitation) { m_invitation = invitation; }
    void setPhotoHash(const QString& hash) { m_photoHash = hash; }
    void setRole(MemberRole role) { m_role = role; }
    void setForwardProhibited(bool prohibited) { m_forwardProhibited = prohibited; }
    void setRestrictions(GroupRights restrictions) { m_restrictions = restrictions; }
    void setConferenceData(const ConferenceData& data) { m_conferenceData = data; }
    void setNPeers(qint64 peers) { m_nPeers = peers; }
    void setChatAckId(qint64 id) { m_pointers.chatAckId = id; }
    void setChatReadId(qint64 id) { m_pointers.chatReadId = id; }
    void setUserAckId(qint64 id) { m_pointers.userAckId = id; }
    void setUserReadId(qint64 id) { m_pointers.userReadId = id; }
    void setClearId(qint64 id) { m_pointers.clearId = id; }
    void setOldestId(qint64 id) { m_pointers.oldestId = id; }
    void setPinnedMessages(const MessageIds& ids) { m_pinnedMessages = ids; }
    void setPinned(bool pinned) { m_pinned = pinned; }
    void setMuted(bool muted) { m_muted = muted; }
    /// Replaces body, text objects, reply id and date of the draft.
    void setDraft(const Draft& draft) { m_draft = draft; }
    void setUnread(qint64 unread) { m_unread = unread; }

    /// The chat name is empty.
    bool isNull() const { return m_chatName.isEmpty(); }
    /// The inviter is named or the invitation time is set.
    bool hasInvitaion() const { return !m_invitation.inviter.userName().isEmpty() || !m_invitation.invited.isNull(); }
    bool hasConference() const { return m_nPeers > 0; }
    bool hasPinnedMessages() const { return !m_pinnedMessages.isEmpty(); }
    /// The draft has a body, text objects or a reply id other than 0.
    bool hasDraft() const { return !m_draft.body.isEmpty() || !m_draft.objects.isEmpty() || m_draft.replyId != 0; }

    /// Same chat name, type, display name and hidden flag; every other field is ignored.
    bool equal(const ChatInfo& other) const
    {
        return m_chatName == other.m_chatName && m_type == other.m_type && m_displayName == other.m_displayName
            && m_hidden == other.m_hidden;
    }
    bool operator==(const ChatInfo& other) const { return equal(other); }
    bool operator!=(const ChatInfo& other) const { return !equal(other); }
    /// By chat name alone.
    bool operator<(const ChatInfo& other) const { return m_chatName < other.m_chatName; }

private:
    QString m_chatName;
    QString m_displayName;
    ChatType m_type = ChatType::Dialog;
    QDateTime m_lastActivity;
    bool m_hidden = false;
    bool m_pinned = false;
    bool m_muted = false;
    ChatPointers m_pointers;
    MessageIds m_pinnedMessages;
    Draft m_draft;
    qint64 m_unread = 0;
    qint64 m_memberCount = 0;
    Invitation m_invitation;
    QString m_photoHash;
    MemberRole m_role = MemberRole::Member;
    GroupRights m_restrictions;
    bool m_forwardProhibited = false;
    ConferenceData m_conferenceData;
    qint64 m_nPeers = 0;
};

} // namespace ChatV2

Q_DECLARE_METATYPE(ChatV2::ChatInfo)
