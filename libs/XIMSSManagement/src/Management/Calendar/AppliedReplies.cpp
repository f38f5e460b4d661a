/*
 * Remembers the sequence and stamp of a noted reply per object and attendee, and tells whether
 * another reply is older. isOlder fetches the row and leaves the decision to IsOlder; note writes
 * without comparing, so the question has to come first. Both lower-case the attendee and thereby
 * meet the same key.
 */
#include "Calendar/AppliedReplies.h"

namespace Kestrune::Calendars {

namespace {

// Stamps are kept as UTC text with milliseconds: one form, read back as written.
QVariant stampValue(const QDateTime& stamp)
{
    // An invalid stamp becomes a null text, which stampFrom turns back into an invalid stamp.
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
    : DbProvider<AppliedReply>(QStringLiteral("AppliedReplies"), database)
{
    // The columns, their order and their words are those of the files already written.
    const bool notNull = true;
    const bool key = true;
    // Each mapping pairs a setter with a getter for the same field. The two key columns come in
    // the order in which isOlder lists its values for select.
    mapField(
        QStringLiteral("Object"), [this](const QVariant& value) { _object->object = value.toString(); },
        [this] { return QVariant(_object->object); }, notNull, QVariant(), key);
    mapField(
        QStringLiteral("Attendee"), [this](const QVariant& value) { _object->attendee = value.toString(); },
        [this] { return QVariant(_object->attendee); }, notNull, QVariant(), key);
    // Carried as a signed 64-bit number, so a sequence above 2147483647 does not turn negative.
    mapField(
        QStringLiteral("Sequence"), [this](const QVariant& value) { _object->sequence = quint32(value.toLongLong()); },
        [this] { return QVariant(qint64(_object->sequence)); }, notNull, QVariant(0));
    mapField(
        QStringLiteral("Stamp"), [this](const QVariant& value) { _object->stamp = stampFrom(value); },
        [this] { return stampValue(_object->stamp); });
}

bool AppliedReplies::IsOlder(
    quint32 appliedSequence, const QDateTime& appliedStamp, quint32 sequence, const QDateTime& stamp)
{
    if (!stamp.isValid()) {
        return false;
    }
    // The sequence decides first: 2 after 3 is older whatever the stamps say. Stamps count only
    // between equal sequences, and an equal stamp is not older, so the same reply arriving again
    // passes.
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
    const auto applied = select(QList<QVariant> { object, attendee.toLower() });
    // With no row noted yet, nothing can be older and the answer is false.
    return applied && IsOlder(applied->sequence, applied->stamp, sequence, stamp);
}

bool AppliedReplies::note(const QString& object, const QString& attendee, quint32 sequence, const QDateTime& stamp)
{
    return replace(QSharedPointer<AppliedReply>::create(AppliedReply { object, attendee.toLower(), sequence, stamp }));
}

} // namespace Kestrune::Calendars
