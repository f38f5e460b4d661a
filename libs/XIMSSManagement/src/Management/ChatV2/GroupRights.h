#pragma once

// The rights a group can take from its ordinary members, and the group parameters, with the
// words the chat service keys them by.

#include <QFlags>
#include <QList>
#include <QMetaType>
#include <QString>

namespace ChatV2 {
namespace detail {

struct GroupRightEnumHolder
{
    /// Single bits, so that a set of rights fits in GroupRights.
    enum GroupRight : qint32 {
        EditMessage = 2,
        InviteUsers = 4,
        PinMessage = 8,
        SendFiles = 16,
        SendMessage = 32,
    };
};

struct GroupParamsEnumHolder
{
    enum GroupParam : qint32 {
        GuestMembers = 1,
        MessageForwarding = 2,
        ShowPrevHistory = 4,
    };
};

} // namespace detail

using GroupRight = detail::GroupRightEnumHolder::GroupRight;
using GroupRights = QFlags<GroupRight>;
using GroupParam = detail::GroupParamsEnumHolder::GroupParam;

/// The service words of the rights and parameters, compared exactly.
class GroupRightHelper
{
public:
    /// The five rights in the service's order: editMessage, inviteUsers, pinMessage,
    /// sendFiles, sendMessage.
    static QList<GroupRight> allRights();
    /// The three parameters: guestMembers, messageForwarding, showPrevHistory.
    static QList<GroupParam> allParams();
    /// The word of a right; a null QString for a value without one.
    static QString toString(GroupRight right);
    static QString toString(GroupParam param);
    /// The right of @p word, or 0 for a word that names none.
    static GroupRight rightFromString(const QString& word);
};

} // namespace ChatV2

Q_DECLARE_OPERATORS_FOR_FLAGS(ChatV2::GroupRights)
Q_DECLARE_METATYPE(ChatV2::GroupRights)
