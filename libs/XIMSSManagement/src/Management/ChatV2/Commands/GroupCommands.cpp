/*
 * Builds the commands that create groups and manage their members, rights, settings and invites.
 * Bodies on an existing group extend ChatCommandBase or ChatUserCommandBase and so begin with the
 * chat name. Creating a group, and resolving or joining by invite, start from an empty map
 * instead, because the command holds no chat name. Rights, parameters and settings are nested in a
 * map of their own beside the chat name.
 */
#include "ChatV2/Commands/GroupCommands.h"

#include "ChatV2/Commands/CommandJson_p.h"
#include "ChatV2/ToJson.h"

#include <QCborArray>

namespace ChatV2 {

CreateGroupCommand::CreateGroupCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef,
    const QString& subject, const QStringList& users, const std::optional<QString>& description)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_subject(subject)
    , m_users(users)
    , m_description(description)
{
}

QString CreateGroupCommand::eventName() const
{
    return QStringLiteral("createGroup");
}

QCborMap CreateGroupCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("subject"), m_subject);
    // List order and duplicates are kept as given, and an empty list is sent as an empty array,
    // not left out.
    json.insert(QStringLiteral("users"), QCborArray::fromStringList(m_users));
    // An unset description leaves the member out, while one set to the empty string is written.
    if (m_description) {
        json.insert(QStringLiteral("description"), *m_description);
    }
    return json;
}

QString AddUserToGroupCommand::eventName() const
{
    return QStringLiteral("addUserToGroup");
}

QString RemoveUserFromGroupCommand::eventName() const
{
    return QStringLiteral("removeUserFromGroup");
}

SetParticipantRoleCommand::SetParticipantRoleCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef,
    const QString& chatName, const QString& userName, MemberRole role)
    : ChatUserCommandBase(agent, taskRef, chatName, userName)
    , m_role(role)
{
}

QString SetParticipantRoleCommand::eventName() const
{
    return QStringLiteral("setParticipantRole");
}

QCborMap SetParticipantRoleCommand::body() const
{
    QCborMap json = ChatUserCommandBase::body();
    // Added to the chat and user names from the base class, so the body has three members. The
    // role goes out as its word, not as the enum's number.
    json.insert(QStringLiteral("role"), MemberRoleHelper::ToString(m_role));
    return json;
}

QString GetGroupMembersCommand::eventName() const
{
    return QStringLiteral("getGroupMembers");
}

// The reading counterpart of UpdateGroupRightsCommand; the event word carries the "get" that the
// class name lacks.
QString GroupRightsCommand::eventName() const
{
    return QStringLiteral("getGroupRights");
}

QString GetGroupParamsCommand::eventName() const
{
    return QStringLiteral("getGroupParams");
}

UpdateGroupRightsCommand::UpdateGroupRightsCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef,
    const QString& chatName, GroupRight right, bool allow)
    : ChatCommandBase(agent, taskRef, chatName)
    , m_right(right)
    , m_allow(allow)
{
}

QString UpdateGroupRightsCommand::eventName() const
{
    return QStringLiteral("updateGroupRights");
}

// Carries exactly one right per command, as a map with a single entry from the right's word to
// "allow" or "prohibit". Changing two rights therefore takes two commands.
QCborMap UpdateGroupRightsCommand::body() const
{
    QCborMap json = ChatCommandBase::body();
    QCborMap rights;
    rights.insert(GroupRightHelper::toString(m_right), allowWord(m_allow));
    json.insert(QStringLiteral("rights"), rights);
    return json;
}

UpdateGroupParamsCommand::UpdateGroupParamsCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef,
    const QString& chatName, GroupParam param, bool allow)
    : ChatCommandBase(agent, taskRef, chatName)
    , m_param(param)
    , m_allow(allow)
{
}

QString UpdateGroupParamsCommand::eventName() const
{
    return QStringLiteral("updateGroupParams");
}

// Has the same layout as the rights command, but under "params". The word comes from
// GroupRightHelper too, through its toString() for a GroupParam, so a new parameter needs its word
// there.
QCborMap UpdateGroupParamsCommand::body() const
{
    QCborMap json = ChatCommandBase::body();
    QCborMap params;
    params.insert(GroupRightHelper::toString(m_param), allowWord(m_allow));
    json.insert(QStringLiteral("params"), params);
    return json;
}

GetSettingsCommand::GetSettingsCommand(
    Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName)
    : ChatCommandBase(agent, taskRef, chatName)
{
}

QString GetSettingsCommand::eventName() const
{
    return QStringLiteral("getSettings");
}

QCborMap GetSettingsCommand::body() const
{
    QCborMap json = ChatCommandBase::body();
    // The type is fixed, not taken from the chat, so this command asks for group settings whatever
    // chat name it is given. The word comes from ChatTypeHelper, which keeps it the same as
    // elsewhere.
    json.insert(QStringLiteral("type"), ChatTypeHelper::toString(ChatType::Group));
    return json;
}

UpdateSettingsCommand::UpdateSettingsCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef,
    const QString& chatName, const SettingsOut& settings)
    : ChatCommandBase(agent, taskRef, chatName)
    , m_settings(settings)
{
}

QString UpdateSettingsCommand::eventName() const
{
    return QStringLiteral("updateSettings");
}

// Writes the subject and the description together, whatever they hold. A caller that changes only
// the subject must still fill in the description it wants sent, since neither member is ever left
// out.
QCborMap UpdateSettingsCommand::body() const
{
    QCborMap json = ChatCommandBase::body();
    json.insert(QStringLiteral("type"), ChatTypeHelper::toString(ChatType::Group));
    QCborMap settings;
    settings.insert(QStringLiteral("subject"), m_settings.subject());
    settings.insert(QStringLiteral("description"), m_settings.description());
    // Inserted only once both members are in, because the outer map takes a copy of the value: a
    // later change to the local map would not reach the body.
    json.insert(QStringLiteral("settings"), settings);
    return json;
}

QString AddGroupInviteCommand::eventName() const
{
    return QStringLiteral("addGroupInvite");
}

RemoveGroupInviteCommand::RemoveGroupInviteCommand(
    Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, const QString& inviteId)
    : ChatCommandBase(agent, taskRef, chatName)
    , m_inviteId(inviteId)
{
}

QString RemoveGroupInviteCommand::eventName() const
{
    return QStringLiteral("removeGroupInvite");
}

// Sends the chat name along with the invite id, whereas resolving and joining send the id alone.
QCborMap RemoveGroupInviteCommand::body() const
{
    QCborMap json = ChatCommandBase::body();
    json.insert(QStringLiteral("inviteID"), m_inviteId);
    return json;
}

ResolveGroupInviteCommand::ResolveGroupInviteCommand(
    Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& inviteId)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_inviteId(inviteId)
{
}

QString ResolveGroupInviteCommand::eventName() const
{
    return QStringLiteral("resolveGroupInvite");
}

// The invite id is the only member: the command has no chat name to give, so it builds on
// NetworkCommandBase directly.
QCborMap ResolveGroupInviteCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("inviteID"), m_inviteId);
    return json;
}

JoinGroupCommand::JoinGroupCommand(
    Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& inviteId)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_inviteId(inviteId)
{
}

QString JoinGroupCommand::eventName() const
{
    return QStringLiteral("joinGroup");
}

// Has the same members as the resolve command, so only the event name tells the two apart. A
// member added to one is not picked up by the other, as they share no body code.
QCborMap JoinGroupCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("inviteID"), m_inviteId);
    return json;
}

QString AcceptInvitationCommand::eventName() const
{
    return QStringLiteral("acceptInvitation");
}

QString DeclineInvitationCommand::eventName() const
{
    return QStringLiteral("declineInvitation");
}

QString RevokeInvitationCommand::eventName() const
{
    return QStringLiteral("revokeInvitation");
}

} // namespace ChatV2
