/*
 * Converts between presence statuses and wire words through one table, in which a word's position
 * is its enum value.
 */
#include "Transactions/PeerStatus.h"

#include <QStringList>

namespace XIMSS {

namespace {
const QStringList& words()
{
    // The order must follow PeerStatus: "away" is at index 7, which is Away. Reordering would
    // change both directions of the conversion.
    static const QStringList list { QStringLiteral("offline"), QStringLiteral("dnd"), QStringLiteral("on-phone"),
        QStringLiteral("be-back"), QStringLiteral("busy"), QStringLiteral("in-meeting"), QStringLiteral("out-lunch"),
        QStringLiteral("away"), QStringLiteral("online"), QStringLiteral("mobile") };
    return list;
}
} // namespace

QString peerStatusWord(PeerStatus status)
{
    const int value = static_cast<int>(status);
    return value >= 0 && value < words().size() ? words().at(value) : QString();
}

PeerStatus peerStatusFromWord(const QString& word)
{
    const int index = words().indexOf(word);
    return index < 0 ? PeerStatus::Null : static_cast<PeerStatus>(index);
}

} // namespace XIMSS
