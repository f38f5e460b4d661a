#pragma once

// Commands on groups: creation, members and roles, rights, parameters, settings, invitation links and personal invitations.

#include "ChatV2/Commands/NetworkCommandBase.h"
#include "ChatV2/ChatType.h"
#include "ChatV2/GroupRights.h"
#include "ChatV2/MemberRole.h"
#include "ChatV2/Settings.h"
#include <QStringList>
#include <optional>

#include <QString>

namespace Kestrune::Environment {
class XIMSSAgent;
}

namespace ChatV2 {

/// "createGroup": "description" whenever one is given, also an empty one.
class CreateGroupCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    CreateGroupCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& subject, const QStringList& users, const std::optional<QString>& description);
    ~CreateGroupCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_subject;
    QStringList m_users;
    std::optional<QString> m_description;
};

/// "addUserToGroup".
class AddUserToGroupCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    AddUserToGroupCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, const QString& userName);
    ~AddUserToGroupCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_chatName;
    QString m_userName;
};

/// "removeUserFromGroup".
class RemoveUserFromGroupCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    RemoveUserFromGroupCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, const QString& userName);
    ~RemoveUserFromGroupCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_chatName;
    QString m_userName;
};

/// "setParticipantRole": the role's word.
class SetParticipantRoleCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    SetParticipantRoleCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, const QString& userName, MemberRole role);
    ~SetParticipantRoleCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_chatName;
    QString m_userName;
    MemberRole m_role;
};

/// "getGroupMembers": the one command the manager may send on a separate connection.
class GetGroupMembersCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    GetGroupMembersCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName);
    ~GetGroupMembersCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_chatName;
};

/// "getGroupRights" (the one class not named after its event).
class GroupRightsCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    GroupRightsCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName);
    ~GroupRightsCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_chatName;
};

/// "getGroupParams".
class GetGroupParamsCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    GetGroupParamsCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName);
    ~GetGroupParamsCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_chatName;
};

/// "updateGroupRights": one right, "allow" or "prohibit".
class UpdateGroupRightsCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    UpdateGroupRightsCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, GroupRight right, bool allow);
    ~UpdateGroupRightsCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_chatName;
    GroupRight m_right;
    bool m_allow;
};

/// "updateGroupParams": one parameter, "allow" or "prohibit".
class UpdateGroupParamsCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    UpdateGroupParamsCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, GroupParam param, bool allow);
    ~UpdateGroupParamsCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_chatName;
    GroupParam m_param;
    bool m_allow;
};

/// "getSettings": always of the group type.
class GetSettingsCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    GetSettingsCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName);
    ~GetSettingsCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_chatName;
};

/// "updateSettings": subject and description, both always written.
class UpdateSettingsCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    UpdateSettingsCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, const SettingsOut& settings);
    ~UpdateSettingsCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_chatName;
    SettingsOut m_settings;
};

/// "addGroupInvite": a new invitation link.
class AddGroupInviteCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    AddGroupInviteCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName);
    ~AddGroupInviteCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_chatName;
};

/// "removeGroupInvite".
class RemoveGroupInviteCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    RemoveGroupInviteCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, const QString& inviteId);
    ~RemoveGroupInviteCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_chatName;
    QString m_inviteId;
};

/// "resolveGroupInvite": the same request for every protocol version.
class ResolveGroupInviteCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    ResolveGroupInviteCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& inviteId);
    ~ResolveGroupInviteCommand() override;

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
    ~JoinGroupCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_inviteId;
};

/// "acceptInvitation".
class AcceptInvitationCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    AcceptInvitationCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName);
    ~AcceptInvitationCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_chatName;
};

/// "declineInvitation".
class DeclineInvitationCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    DeclineInvitationCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName);
    ~DeclineInvitationCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_chatName;
};

/// "revokeInvitation": the invited user's invitation is withdrawn.
class RevokeInvitationCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    RevokeInvitationCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, const QString& userName);
    ~RevokeInvitationCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_chatName;
    QString m_userName;
};

} // namespace ChatV2
