#include "Calendar/AppliedReplies.h"

namespace Kestrune::Calendars {

QString AppliedReplies::keyOf(const QString& uid, const QString& attendee)
{
    return uid + QLatin1Char('\n') + attendee.toLower();
}

bool AppliedReplies::isOlder(
    const QString& uid, const QString& attendee, quint32 sequence, const QDateTime& stamp) const
{
    const auto applied = m_applied.constFind(keyOf(uid, attendee));
    if (applied == m_applied.constEnd() || !stamp.isValid()) {
        return false;
    }
    if (sequence != applied->sequence) {
        return sequence < applied->sequence;
    }
    return applied->stamp.isValid() && stamp < applied->stamp;
}

void AppliedReplies::note(const QString& uid, const QString& attendee, quint32 sequence, const QDateTime& stamp)
{
    m_applied.insert(keyOf(uid, attendee), Applied { sequence, stamp });
}

} // namespace Kestrune::Calendars
