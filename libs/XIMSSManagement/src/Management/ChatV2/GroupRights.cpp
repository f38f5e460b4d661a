/*
 * Maps group rights and parameters to the words the service uses, and a word back to its right.
 * The words stand only in the toString switches: rightFromString tries the entries of allRights()
 * through toString, so a new right can be read back only once it is in both places.
 */
#include "ChatV2/GroupRights.h"

namespace ChatV2 {

QList<GroupRight> GroupRightHelper::allRights()
{
    return { GroupRight::EditMessage, GroupRight::InviteUsers, GroupRight::PinMessage, GroupRight::SendFiles,
        GroupRight::SendMessage };
}

QList<GroupParam> GroupRightHelper::allParams()
{
    return { GroupParam::GuestMembers, GroupParam::MessageForwarding, GroupParam::ShowPrevHistory };
}

QString GroupRightHelper::toString(GroupRight right)
{
    switch (right) {
    case GroupRight::EditMessage:
        return QStringLiteral("editMessage");
    case GroupRight::InviteUsers:
        return QStringLiteral("inviteUsers");
    case GroupRight::PinMessage:
        return QStringLiteral("pinMessage");
    case GroupRight::SendFiles:
        return QStringLiteral("sendFiles");
    case GroupRight::SendMessage:
        return QStringLiteral("sendMessage");
    }
    return QString();
}

QString GroupRightHelper::toString(GroupParam param)
{
    switch (param) {
    case GroupParam::GuestMembers:
        return QStringLiteral("guestMembers");
    case GroupParam::MessageForwarding:
        return QStringLiteral("messageForwarding");
    case GroupParam::ShowPrevHistory:
        return QStringLiteral("showPrevHistory");
    }
    return QString();
}

GroupRight GroupRightHelper::rightFromString(const QString& word)
{
    for (const GroupRight right : allRights()) {
        if (toString(right) == word) {
            return right;
        }
    }
    // Zero sets no bit, so a caller that ORs the result into a GroupRights, as restrictions()
    // does, keeps its set unchanged for an unknown word.
    return static_cast<GroupRight>(0);
}

} // namespace ChatV2
