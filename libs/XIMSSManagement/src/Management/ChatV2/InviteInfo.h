#pragma once

#include <QMetaType>
#include <QString>

#include <variant>

namespace ChatV2 {

/// The group an invitation link leads to.
struct InviteData
{
    QString inviteId;
    /// The number of members of the group.
    qint32 nMembers = 0;
    QString subject;

    bool operator==(const InviteData& other) const
    {
        return inviteId == other.inviteId && nMembers == other.nMembers && subject == other.subject;
    }
};

/// What resolving an invitation link tells, from servers of protocol 1.0.5 on: the group the
/// link leads to, or the chat name when the user is a member already.
struct InviteInfo
{
    using Data = InviteData;

    /// Alternative 0 (the default): the group; alternative 1: the chat name.
    std::variant<Data, QString> result;
};

namespace Pre105 {

/// The same answer from servers below protocol 1.0.5: always the group.
struct InviteInfo
{
    QString inviteId;
    qint32 nMembers = 0;
    QString subject;
};

} // namespace Pre105

} // namespace ChatV2

Q_DECLARE_METATYPE(ChatV2::InviteInfo)
Q_DECLARE_METATYPE(ChatV2::Pre105::InviteInfo)
