/*
 * Maps a session status to its lower-case word; a value outside the enum gives a null QString.
 */
#include "ChatV2/SessionStatus.h"

namespace ChatV2 {

QString SessionStatusHelper::ToString(const SessionStatus& status)
{
    switch (status) {
    case SessionStatus::On:
        return QStringLiteral("on");
    case SessionStatus::Off:
        return QStringLiteral("off");
    }
    return QString();
}

} // namespace ChatV2
