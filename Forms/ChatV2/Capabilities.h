#pragma once

// What the own user may do in one chat: the group's restrictions taken from its members, the
// forwarding prohibition, the own role and whether the server offers conferences. A value
// with every right false (the default) serves until the real one arrives.

#include "ChatV2/ChatInfo.h"
#include "ChatV2/GroupRights.h"
#include "ChatV2/MemberRole.h"
#include "ChatV2/Session.h"

#include <QMetaType>

class Capabilities
{
public:
    Capabilities() = default;
    Capabilities(const ChatV2::ChatInfo& info, const ChatV2::Session& session);

    bool canSendMessage() const;
    /// Neither files nor messages are restricted.
    bool canSendFiles() const;
    bool canEditMessage() const;
    /// The same right as editing.
    bool canDeleteMessage() const;
    bool canInviteUsers() const;
    bool canPinMessage() const;
    bool canForwardMessages() const { return m_forwarding; }
    bool canEditInviteLinks() const { return adminOrOwner(); }
    bool canEditGroupProfile() const { return adminOrOwner(); }
    bool canEditGroupPermissions() const { return m_role == quint8(ChatV2::MemberRole::Owner); }
    bool canStartConference() const { return m_conferences && adminOrOwner(); }

private:
    bool allows(ChatV2::GroupRight right) const { return (m_allowed & quint32(right)) != 0; }
    bool adminOrOwner() const
    {
        return m_role == quint8(ChatV2::MemberRole::Admin) || m_role == quint8(ChatV2::MemberRole::Owner);
    }

    bool m_conferences = false;
    bool m_forwarding = false;
    quint8 m_role = 0;
    quint32 m_allowed = 0;
};

Q_DECLARE_METATYPE(Capabilities)
