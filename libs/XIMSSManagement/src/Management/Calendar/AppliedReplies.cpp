#include "Calendar/AppliedReplies.h"

#include <QSqlRecord>

namespace Kestrune::Calendars {

namespace {

const QString Table = QStringLiteral("AppliedReplies");

// Stamps are kept as UTC text with milliseconds: one form, read back as written.
QVariant stampValue(const QDateTime& stamp)
{
    return stamp.isValid() ? QVariant(stamp.toUTC().toString(Qt::ISODateWithMs)) : QVariant(QVariant::String);
}

QDateTime stampFrom(const QVariant& value)
{
    if (value.isNull()) {
        return QDateTime();
    }
    QDateTime stamp = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    return stamp.isValid() ? stamp.toUTC() : QDateTime();
}

} // namespace

AppliedReplies::AppliedReplies(const QSqlDatabase& database)
    : DbProviderBase(Table, database)
{
}

bool AppliedReplies::prepare()
{
    return execManipulationQuery(
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"AppliedReplies\" (\"Object\" TEXT NOT NULL, \"Attendee\" TEXT "
                       "NOT NULL, \"Sequence\" INTEGER NOT NULL DEFAULT 0, \"Stamp\" TEXT, "
                       "PRIMARY KEY (\"Object\", \"Attendee\"));"));
}

bool AppliedReplies::IsOlder(
    quint32 appliedSequence, const QDateTime& appliedStamp, quint32 sequence, const QDateTime& stamp)
{
    if (!stamp.isValid()) {
        return false;
    }
    if (sequence != appliedSequence) {
        return sequence < appliedSequence;
    }
    return appliedStamp.isValid() && stamp < appliedStamp;
}

QString AppliedReplies::EventKey(const QString& eventUid, const QDateTime& occurrence)
{
    // An answer to one occurrence is told apart from one to the series.
    return occurrence.isValid() ? eventUid + QLatin1Char('\n') + occurrence.toUTC().toString(Qt::ISODate) : eventUid;
}

bool AppliedReplies::isOlder(
    const QString& object, const QString& attendee, quint32 sequence, const QDateTime& stamp) const
{
    if (!stamp.isValid()) {
        return false;
    }
    const QSqlRecord applied
        = execSelect(QStringLiteral("SELECT \"Sequence\", \"Stamp\" FROM \"AppliedReplies\" WHERE \"Object\" = ? AND "
                                    "\"Attendee\" = ?;"),
            { object, attendee.toLower() });
    if (applied.isEmpty()) {
        return false;
    }
    return IsOlder(quint32(applied.value(0).toLongLong()), stampFrom(applied.value(1)), sequence, stamp);
}

bool AppliedReplies::note(const QString& object, const QString& attendee, quint32 sequence, const QDateTime& stamp)
{
    return execManipulationQuery(
        QStringLiteral("INSERT OR REPLACE INTO \"AppliedReplies\" (\"Object\", \"Attendee\", \"Sequence\", "
                       "\"Stamp\") VALUES (?, ?, ?, ?);"),
        { object, attendee.toLower(), qint64(sequence), stampValue(stamp) });
}

} // namespace Kestrune::Calendars
