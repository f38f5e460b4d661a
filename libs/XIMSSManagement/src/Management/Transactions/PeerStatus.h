#pragma once

#include <QMetaType>
#include <QString>

namespace XIMSS {

/// The presence status shared by the account, contact and messenger code,
/// with its wire words ("offline", "dnd", "on-phone", "be-back", "busy",
/// "in-meeting", "out-lunch", "away", "online", "mobile").
enum class PeerStatus : int {
    Null = -1,
    Offline = 0,
    Dnd = 1,
    OnPhone = 2,
    BeBack = 3,
    Busy = 4,
    InMeeting = 5,
    OutLunch = 6,
    Away = 7,
    Online = 8,
    Mobile = 9
};

/// The wire word of a status from 0 to 9; a null string for any other value.
QString peerStatusWord(PeerStatus status);
/// The status of a wire word; -1 (Null) for a word that is not one of the ten.
PeerStatus peerStatusFromWord(const QString& word);

} // namespace XIMSS

Q_DECLARE_METATYPE(XIMSS::PeerStatus)
