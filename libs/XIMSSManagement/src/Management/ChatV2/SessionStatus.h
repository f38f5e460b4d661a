#pragma once

#include <QString>

namespace ChatV2 {

/// The status of the chat session on the server.
enum class SessionStatus : qint32 { On = 0, Off = 1 };

class SessionStatusHelper
{
public:
    /// "on", "off"; an empty text for any other value.
    static QString ToString(const SessionStatus& status);
};

} // namespace ChatV2
