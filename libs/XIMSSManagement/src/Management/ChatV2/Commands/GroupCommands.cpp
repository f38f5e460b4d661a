#include "ChatV2/Commands/GroupCommands.h"

#include "ChatV2/Commands/CommandJson_p.h"
#include "ChatV2/ToJson.h"

#include <QCborArray>

namespace ChatV2 {

CreateGroupCommand::CreateGroupCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& subject, const QStringList& users, const std::optional<QString>& description)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_subject(subject)
    , m_users(users)
    , m_description(description)
{
}

CreateGroupCommand::~CreateGroupCommand() = default;

QString CreateGroupCommand::eventName() const
{
    return QStringLiteral("createGroup");
}

QCborMap CreateGroupCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("subject"), m_subject);
    json.insert(QStringLiteral("users"), QCborArray::fromStringList(m_users));
    if (m_description) {
        json.insert(QStringLiteral("description"), *m_description);
    }
    return json;
}

AddUserToGroupCommand::AddUserToGroupCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, const QString& userName)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
    , m_userName(userName)
{
}

AddUserToGroupCommand::~AddUserToGroupCommand() = default;

QString AddUserToGroupCommand::eventName() const
{
    return QStringLiteral("addUserToGroup");
}

QCborMap AddUserToGroupCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    json.insert(QStringLiteral("userName"), m_userName);
    return json;
}

RemoveUserFromGroupCommand::RemoveUserFromGroupCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, const QString& userName)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
    , m_userName(userName)
{
}

RemoveUserFromGroupCommand::~RemoveUserFromGroupCommand() = default;

QString RemoveUserFromGroupCommand::eventName() const
{
    return QStringLiteral("removeUserFromGroup");
}

QCborMap RemoveUserFromGroupCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    json.insert(QStringLiteral("userName"), m_userName);
    return json;
}

SetParticipantRoleCommand::SetParticipantRoleCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, const QString& userName, MemberRole role)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
    , m_userName(userName)
    , m_role(role)
{
}

SetParticipantRoleCommand::~SetParticipantRoleCommand() = default;

QString SetParticipantRoleCommand::eventName() const
{
    return QStringLiteral("setParticipantRole");
}

QCborMap SetParticipantRoleCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    json.insert(QStringLiteral("userName"), m_userName);
    json.insert(QStringLiteral("role"), MemberRoleHelper::ToString(m_role));
    return json;
}

GetGroupMembersCommand::GetGroupMembersCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
{
}

GetGroupMembersCommand::~GetGroupMembersCommand() = default;

QString GetGroupMembersCommand::eventName() const
{
    return QStringLiteral("getGroupMembers");
}

QCborMap GetGroupMembersCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    return json;
}

GroupRightsCommand::GroupRightsCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
{
}

GroupRightsCommand::~GroupRightsCommand() = default;

QString GroupRightsCommand::eventName() const
{
    return QStringLiteral("getGroupRights");
}

QCborMap GroupRightsCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    return json;
}

GetGroupParamsCommand::GetGroupParamsCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
{
}

GetGroupParamsCommand::~GetGroupParamsCommand() = default;

QString GetGroupParamsCommand::eventName() const
{
    return QStringLiteral("getGroupParams");
}

QCborMap GetGroupParamsCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    return json;
}

UpdateGroupRightsCommand::UpdateGroupRightsCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, GroupRight right, bool allow)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
    , m_right(right)
    , m_allow(allow)
{
}

UpdateGroupRightsCommand::~UpdateGroupRightsCommand() = default;

QString UpdateGroupRightsCommand::eventName() const
{
    return QStringLiteral("updateGroupRights");
}

QCborMap UpdateGroupRightsCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    QCborMap rights;
    rights.insert(GroupRightHelper::toString(m_right), allowWord(m_allow));
    json.insert(QStringLiteral("rights"), rights);
    return json;
}

UpdateGroupParamsCommand::UpdateGroupParamsCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, GroupParam param, bool allow)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
    , m_param(param)
    , m_allow(allow)
{
}

UpdateGroupParamsCommand::~UpdateGroupParamsCommand() = default;

QString UpdateGroupParamsCommand::eventName() const
{
    return QStringLiteral("updateGroupParams");
}

QCborMap UpdateGroupParamsCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    QCborMap params;
    params.insert(GroupRightHelper::toString(m_param), allowWord(m_allow));
    json.insert(QStringLiteral("params"), params);
    return json;
}

GetSettingsCommand::GetSettingsCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
{
}

GetSettingsCommand::~GetSettingsCommand() = default;

QString GetSettingsCommand::eventName() const
{
    return QStringLiteral("getSettings");
}

QCborMap GetSettingsCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    json.insert(QStringLiteral("type"), ChatTypeHelper::toString(ChatType::Group));
    return json;
}

UpdateSettingsCommand::UpdateSettingsCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, const SettingsOut& settings)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
    , m_settings(settings)
{
}

UpdateSettingsCommand::~UpdateSettingsCommand() = default;

QString UpdateSettingsCommand::eventName() const
{
    return QStringLiteral("updateSettings");
}

QCborMap UpdateSettingsCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    json.insert(QStringLiteral("type"), ChatTypeHelper::toString(ChatType::Group));
    QCborMap settings;
    settings.insert(QStringLiteral("subject"), m_settings.subject());
    settings.insert(QStringLiteral("description"), m_settings.description());
    json.insert(QStringLiteral("settings"), settings);
    return json;
}

AddGroupInviteCommand::AddGroupInviteCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
{
}

AddGroupInviteCommand::~AddGroupInviteCommand() = default;

QString AddGroupInviteCommand::eventName() const
{
    return QStringLiteral("addGroupInvite");
}

QCborMap AddGroupInviteCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    return json;
}

RemoveGroupInviteCommand::RemoveGroupInviteCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, const QString& inviteId)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
    , m_inviteId(inviteId)
{
}

RemoveGroupInviteCommand::~RemoveGroupInviteCommand() = default;

QString RemoveGroupInviteCommand::eventName() const
{
    return QStringLiteral("removeGroupInvite");
}

QCborMap RemoveGroupInviteCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    json.insert(QStringLiteral("inviteID"), m_inviteId);
    return json;
}

ResolveGroupInviteCommand::ResolveGroupInviteCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& inviteId)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_inviteId(inviteId)
{
}

ResolveGroupInviteCommand::~ResolveGroupInviteCommand() = default;

QString ResolveGroupInviteCommand::eventName() const
{
    return QStringLiteral("resolveGroupInvite");
}

QCborMap ResolveGroupInviteCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("inviteID"), m_inviteId);
    return json;
}

JoinGroupCommand::JoinGroupCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& inviteId)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_inviteId(inviteId)
{
}

JoinGroupCommand::~JoinGroupCommand() = default;

QString JoinGroupCommand::eventName() const
{
    return QStringLiteral("joinGroup");
}

QCborMap JoinGroupCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("inviteID"), m_inviteId);
    return json;
}

AcceptInvitationCommand::AcceptInvitationCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
{
}

AcceptInvitationCommand::~AcceptInvitationCommand() = default;

QString AcceptInvitationCommand::eventName() const
{
    return QStringLiteral("acceptInvitation");
}

QCborMap AcceptInvitationCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    return json;
}

DeclineInvitationCommand::DeclineInvitationCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
{
}

DeclineInvitationCommand::~DeclineInvitationCommand() = default;

QString DeclineInvitationCommand::eventName() const
{
    return QStringLiteral("declineInvitation");
}

QCborMap DeclineInvitationCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    return json;
}

RevokeInvitationCommand::RevokeInvitationCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, const QString& userName)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
    , m_userName(userName)
{
}

RevokeInvitationCommand::~RevokeInvitationCommand() = default;

QString RevokeInvitationCommand::eventName() const
{
    return QStringLiteral("revokeInvitation");
}

QCborMap RevokeInvitationCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    json.insert(QStringLiteral("userName"), m_userName);
    return json;
}

} // namespace ChatV2
