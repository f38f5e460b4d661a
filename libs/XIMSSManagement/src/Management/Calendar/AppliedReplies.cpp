#include "Calendar/AppliedReplies.h"

namespace Kestrune::Calendars {

namespace {

const QString StampFormat = QStringLiteral("yyyyMMdd'T'HHmmss'Z'");

} // namespace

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

QDateTime AppliedReplies::StampFromText(const QString& text)
{
    QDateTime stamp = QDateTime::fromString(text.trimmed(), StampFormat);
    stamp.setTimeSpec(Qt::UTC);
    return stamp;
}

QString AppliedReplies::StampText(const QDateTime& stamp)
{
    return stamp.toUTC().toString(StampFormat);
}

} // namespace Kestrune::Calendars
