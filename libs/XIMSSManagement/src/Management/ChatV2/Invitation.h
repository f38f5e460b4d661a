#pragma once

#include "ChatV2/User.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>

namespace ChatV2 {

/// The invitation through which the user was invited into a chat.
struct Invitation
{
    User inviter;
    QDateTime invited;

    bool operator==(const Invitation& other) const { return inviter == other.inviter && invited == other.invited; }
};

/// A user invited into a group who has not joined yet.
struct PendingInvitation
{
    User inviter;
    /// The invited user.
    User user;
    QDateTime invited;

    bool operator==(const PendingInvitation& other) const
    {
        return inviter == other.inviter && user == other.user && invited == other.invited;
    }
};

} // namespace ChatV2

Q_DECLARE_METATYPE(ChatV2::Invitation)
Q_DECLARE_METATYPE(ChatV2::PendingInvitation)
