#pragma once

// Commands on groups: creation, members and roles, rights, parameters, settings, invitation links
// and personal invitations.

#include "ChatV2/ChatType.h"
#include "ChatV2/Commands/CommandShapes.h"
#include "ChatV2/Commands/NetworkCommandBase.h"
#include "ChatV2/GroupRights.h"
#include "ChatV2/MemberRole.h"
#include "ChatV2/Settings.h"
#include <QStringList>
#include <optional>

#include <QString>

namespace ChatV2 {

/// "createGroup": "description" whenever one is given, also an empty one.
class CreateGroupCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    CreateGroupCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& subject,
        const QStringList& users, const std::optional<QString>& description);

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_subject;
    QStringList m_users;
    std::optional<QString> m_description;
};

/// "addUserToGroup".
class AddUserToGroupCommand : public ChatUserCommandBase
{
    Q_OBJECT

public:
    using ChatUserCommandBase::ChatUserCommandBase;

    QString eventName() const override;
};

/// "removeUserFromGroup".
class RemoveUserFromGroupCommand : public ChatUserCommandBase
{
    Q_OBJECT

public:
    using ChatUserCommandBase::ChatUserCommandBase;

    QString eventName() const override;
};

/// "setParticipantRole": the role's word.
class SetParticipantRoleCommand : public ChatUserCommandBase
{
    Q_OBJECT

public:
    SetParticipantRoleCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName,
        const QString& userName, MemberRole role);

    QString eventName() const override;
    QCborMap body() const override;

private:
    MemberRole m_role;
};

/// "getGroupMembers": the one command the manager may send on a separate connection.
class GetGroupMembersCommand : public ChatCommandBase
{
    Q_OBJECT

public:
    using ChatCommandBase::ChatCommandBase;

    QString eventName() const override;
};

/// "getGroupRights" (the one class not named after its event).
class GroupRightsCommand : public ChatCommandBase
{
    Q_OBJECT

public:
    using ChatCommandBase::ChatCommandBase;

    QString eventName() const override;
};

/// "getGroupParams".
class GetGroupParamsCommand : public ChatCommandBase
{
    Q_OBJECT

public:
    using ChatCommandBase::ChatCommandBase;

    QString eventName() const override;
};

/// "updateGroupRights": one right, "allow" or "prohibit".
class UpdateGroupRightsCommand : public ChatCommandBase
{
    Q_OBJECT

public:
    UpdateGroupRightsCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName,
        GroupRight right, bool allow);

    QString eventName() const override;
    QCborMap body() const override;

private:
    GroupRight m_right;
    bool m_allow;
};

/// "updateGroupParams": one parameter, "allow" or "prohibit".
class UpdateGroupParamsCommand : public ChatCommandBase
{
    Q_OBJECT

public:
    UpdateGroupParamsCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName,
        GroupParam param, bool allow);

    QString eventName() const override;
    QCborMap body() const override;

private:
    GroupParam m_param;
    bool m_allow;
};

/// "getSettings": always of the group type.
class GetSettingsCommand : public ChatCommandBase
{
    Q_OBJECT

public:
    GetSettingsCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName);

    QString eventName() const override;
    QCborMap body() const override;
};

/// "updateSettings": subject and description, both always written.
class UpdateSettingsCommand : public ChatCommandBase
{
    Q_OBJECT

public:
    UpdateSettingsCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName,
        const SettingsOut& settings);

    QString eventName() const override;
    QCborMap body() const override;

private:
    SettingsOut m_settings;
};

/// "addGroupInvite": a new invitation link.
class AddGroupInviteCommand : public ChatCommandBase
{
    Q_OBJECT

public:
    using ChatCommandBase::ChatCommandBase;

    QString eventName() const override;
};

/// "removeGroupInvite".
class RemoveGroupInviteCommand : public ChatCommandBase
{
    Q_OBJECT

public:
    RemoveGroupInviteCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName,
        const QString& inviteId);

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_inviteId;
};

/// "resolveGroupInvite": the same request for every protocol version.
class ResolveGroupInviteCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    ResolveGroupInviteCommand(
        Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& inviteId);

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_inviteId;
};

/// "joinGroup" by an invitation link.
class JoinGroupCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    JoinGroupCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& inviteId);

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_inviteId;
};

/// "acceptInvitation".
class AcceptInvitationCommand : public ChatCommandBase
{
    Q_OBJECT

public:
    using ChatCommandBase::ChatCommandBase;

    QString eventName() const override;
};

/// "declineInvitation".
class DeclineInvitationCommand : public ChatCommandBase
{
    Q_OBJECT

public:
    using ChatCommandBase::ChatCommandBase;

    QString eventName() const override;
};

/// "revokeInvitation": the invited user's invitation is withdrawn.
class RevokeInvitationCommand : public ChatUserCommandBase
{
    Q_OBJECT

public:
    using ChatUserCommandBase::ChatUserCommandBase;

    QString eventName() const override;
};

} // namespace ChatV2
