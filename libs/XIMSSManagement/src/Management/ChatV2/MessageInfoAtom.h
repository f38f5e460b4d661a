#pragma once

#include "ChatV2/User.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>

namespace ChatV2 {

/// One delivery or read record of a message.
struct MessageInfoAtom
{
    enum State : qint32 { Read = 0, Delivered = 1 };

    /// Delivered (1) or Read (0).
    qint32 state = Read;
    User user;
    /// The service sends no time; it stays null.
    QDateTime time;

    bool operator==(const MessageInfoAtom& other) const
    {
        return state == other.state && user == other.user && time == other.time;
    }
};

} // namespace ChatV2

Q_DECLARE_METATYPE(ChatV2::MessageInfoAtom)
Q_DECLARE_METATYPE(QList<ChatV2::MessageInfoAtom>)
