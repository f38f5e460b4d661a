#pragma once

// Value encodings shared by the command bodies.

#include "ChatV2/Ids.h"

#include <QCborArray>
#include <QString>

namespace ChatV2 {

/// Message ids as an array of exact numbers, in list order.
inline QCborArray idArray(const MessageIds& ids)
{
    QCborArray array;
    for (const MessageId id : ids) {
        array.append(id);
    }
    return array;
}

/// "allow" when @p allow is set, else "prohibit".
inline QString allowWord(bool allow)
{
    return allow ? QStringLiteral("allow") : QStringLiteral("prohibit");
}

} // namespace ChatV2
