/*
 * Maps calendar events to rows of "Events" and runs the SQL on that table and on the journal of
 * queued event commands. The constructor's field list drives how whole rows are written and
 * refilled, while narrower statements change one column or read just keys, states or days, sparing
 * the parse of "Details". The two tables meet through IID alone: the journal holds no calendar
 * name and finds it by a join, so journal rows have to be handled while their events still exist.
 * Long key lists are cut into slices, and the alarm queries compare moments inside SQLite as
 * Julian days.
 */
#include "Calendar/Database/CalendarEventDbProvider.h"

#include "Database/DbForeignKey.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

using Kestrune::Calendars::CalendarEvent;
using Kestrune::Environment::ObjectState;

// The order of the mappings matters: "Details" refills the event, and the fields mapped after it
// are applied on top. The lambdas capture this provider and work on whatever _object points to
// when they are called, not on an object known here.
CalendarEventDbProvider::CalendarEventDbProvider(const QSqlDatabase& database)
    : DbProvider<CalendarEvent>(QStringLiteral("Events"), database)
{
    using C = DbProviderData;
    mapFieldM(C(QStringLiteral("IID"), C::PrimaryKey | C::AutoIncrement | C::NotNull), &CalendarEvent::setIid,
        &CalendarEvent::iid);
    mapFieldM(C(QStringLiteral("UID"), C::NotNull), &CalendarEvent::setUid, &CalendarEvent::uid);
    mapFieldM(C(QStringLiteral("Sequence"), C::NotNull, 0), &CalendarEvent::setSequence, &CalendarEvent::sequence);
    mapFieldM(C(QStringLiteral("EventUID"), C::NotNull), &CalendarEvent::setEventUid, &CalendarEvent::eventUid);
    mapFieldM(C(QStringLiteral("DateStamp"), C::NotNull), &CalendarEvent::setDateStamp, &CalendarEvent::dateStamp);
    mapFieldM(
        C(QStringLiteral("DateCreated"), C::NotNull), &CalendarEvent::setDateCreated, &CalendarEvent::dateCreated);
    mapFieldM(
        C(QStringLiteral("DateModified"), C::NotNull), &CalendarEvent::setDateModified, &CalendarEvent::dateModified);
    mapFieldM(C(QStringLiteral("DateStart"), C::NotNull), &CalendarEvent::setDateStart, &CalendarEvent::dateStart);
    mapFieldM(QStringLiteral("DateEnd"), &CalendarEvent::setDateEndReal, &CalendarEvent::dateEndReal);
    mapFieldM(QStringLiteral("isOrganizer"), &CalendarEvent::setOrganizerFlag, &CalendarEvent::isOrganizer);
    mapFieldM(QStringLiteral("Location"), &CalendarEvent::setLocation, &CalendarEvent::location);
    mapFieldM(QStringLiteral("Category"), &CalendarEvent::setCategory, &CalendarEvent::category);
    mapFieldM(QStringLiteral("Summary"), &CalendarEvent::setSummary, &CalendarEvent::summary);
    mapFieldM(QStringLiteral("Description"), &CalendarEvent::setDescription, &CalendarEvent::description);
    mapFieldM(C(QStringLiteral("Private"), C::NotNull), &CalendarEvent::setPrivate, &CalendarEvent::isPrivate);
    mapFieldM(C(QStringLiteral("Recurrent"), C::NotNull), &CalendarEvent::setRecurrent, &CalendarEvent::isRecurrent);
    mapFieldM(C(QStringLiteral("Calendar"), C::NotNull), &CalendarEvent::setCalendarName, &CalendarEvent::calendarName);
    // Dividing line of the list: moving a mapping from one side of it to the other changes whether
    // the column or the details text has the last word when a row is read.
    mapFieldM(C(QStringLiteral("Details"), C::NotNull), &CalendarEvent::setDetails, &CalendarEvent::details);
    mapFieldM(QStringLiteral("Comment"), &CalendarEvent::setComment, &CalendarEvent::comment);
    // The enum is stored as its number, so renumbering its values would change the meaning of rows
    // already on disk.
    mapField(
        QStringLiteral("BusyStatus"),
        [this](const QVariant& value) { _object->setBusyStatus(Kestrune::Calendars::BusyStatus::Type(value.toInt())); },
        [this]() { return QVariant(int(_object->busyStatus())); }, true);
    // An empty organizer is stored as a null address and a null display name.
    mapField(
        QStringLiteral("Organizer"),
        [this](const QVariant& value) { _object->setOrganizer(value.toString(), _object->organizer().getRealName()); },
        [this]() {
            const auto organizer = _object->organizer();
            return organizer.getPeer().isEmpty() && organizer.getRealName().isEmpty() ? QVariant(QVariant::String)
                                                                                      : QVariant(organizer.getPeer());
        },
        true);
    // Address and display name share one setter but have a column each, so each reader passes the
    // other half back unchanged; otherwise the second column read would wipe what the first had
    // set. The null test looks at both halves, so that both columns turn null together.
    mapField(
        QStringLiteral("OrganizerReal"),
        [this](const QVariant& value) { _object->setOrganizer(_object->organizer().getPeer(), value.toString()); },
        [this]() {
            const auto organizer = _object->organizer();
            return organizer.getPeer().isEmpty() && organizer.getRealName().isEmpty()
                ? QVariant(QVariant::String)
                : QVariant(organizer.getRealName());
        });
    // A null or non-numeric value makes toInt() report failure and is read as priority 0.
    mapField(
        QStringLiteral("Priority"),
        [this](const QVariant& value) {
            bool ok = false;
            const int priority = value.toInt(&ok);
            _object->setPriority(Kestrune::Calendars::Priority(ok ? priority : 0));
        },
        [this]() { return QVariant(int(_object->priority())); }, true);
    // A stored value is ignored on reading and false is what gets written. The spelling is the
    // column's name in the table; a changed one would address another column.
    mapField(
        QStringLiteral("IsSendReuqest"), [](const QVariant&) {}, []() { return QVariant(false); }, true);
    // Kept as a number that the statements below also bind directly, so the enum's values are part
    // of the file's format.
    mapField(
        QStringLiteral("ObjectState"),
        [this](const QVariant& value) { _object->setObjectState(ObjectState(value.toInt())); },
        [this]() { return QVariant(_object->getObjectState()); }, true);
    // Seconds before the start, as the alarm queries subtract them: 900 means a quarter of an
    // hour. Those queries take only rows with Alarm >= 0, so the default of -1 keeps an event out
    // of them.
    mapField(
        QStringLiteral("Alarm"),
        [this](const QVariant& value) { _object->setAlarm(Kestrune::Calendars::Alarm(value.toInt())); },
        [this]() { return QVariant(_object->alarm().trigger()); }, true, -1);
    // The rule, with its end, comes back from "Details"; the column serves the alarm queries.
    mapField(
        QStringLiteral("Until"), [](const QVariant&) {},
        [this]() { return QVariant(_object->isRecurrent() ? _object->until() : QDate()); });
    mapFieldM(C(QStringLiteral("ORIGUID"), C::NotNull), &CalendarEvent::setOrigUid, &CalendarEvent::origUid);

    _indexes.append({ DbIndexInfo(QStringLiteral("Calendar"), DbIndexInfo::Ascending) });
    // The pairs serve lookups that fix the calendar and one identifier: this one selectByUid(),
    // selectByUids() and selectStatesByUids(), the last one selectByOrigUid().
    _indexes.append({ DbIndexInfo(QStringLiteral("Calendar")), DbIndexInfo(QStringLiteral("UID")) });
    _indexes.append({ DbIndexInfo(QStringLiteral("Calendar")), DbIndexInfo(QStringLiteral("EventUID")) });
    _indexes.append({ DbIndexInfo(QStringLiteral("Calendar")), DbIndexInfo(QStringLiteral("ORIGUID")) });
}

// The values are bound in the order of the marks: the new state, the calendar, then the two states
// that may be replaced. An event edited locally has another state and is not matched, so its
// pending change is not marked as settled.
bool CalendarEventDbProvider::updateObjectStateForSync(const QString& calendar, ObjectState state) const
{
    return execManipulationQuery(
        QStringLiteral("UPDATE %1 SET \"ObjectState\" = ? WHERE \"Calendar\" = ? AND (\"ObjectState\" = ? OR "
                       "\"ObjectState\" = ?);")
            .arg(_composer.escapedTableName()),
        { int(state), calendar, int(Kestrune::Environment::osSynced), int(Kestrune::Environment::osWaitServer) });
}

// Needs a non-null event that already has its IID. The other columns, "Details" included, are left
// as stored, so edits held in this object are not written along with the UID.
bool CalendarEventDbProvider::updateOnlyUid(const Pointer& event) const
{
    return execManipulationQuery(
        QStringLiteral("UPDATE %1 SET \"UID\" = ? WHERE \"IID\" = ? ;").arg(_composer.escapedTableName()),
        { event->uid(), event->iid() });
}

// Rows keep their IID, so the journal needs no change: its queries look up the calendar through
// the event and find the moved rows under the new name.
bool CalendarEventDbProvider::updateMailbox(const QString& from, const QString& to) const
{
    return execManipulationQuery(
        QStringLiteral("UPDATE %1 SET \"Calendar\" = ? WHERE \"Calendar\" = ?;").arg(_composer.escapedTableName()),
        { to, from });
}

// Not meant for UID -1, which events without a stored server copy share: it would name several
// rows, not one.
CalendarEventDbProvider::Pointer CalendarEventDbProvider::selectByUid(const QString& calendar, int uid) const
{
    return execSingleSelect(
        _composer.selectAllQuery(QStringLiteral(" WHERE \"Calendar\" = ? AND \"UID\" = ?;")), { calendar, uid });
}

CalendarEventDbProvider::Vector CalendarEventDbProvider::selectByUids(
    const QString& calendar, const QVector<int>& uids) const
{
    // In slices, within SQLite's limit of bound values.
    constexpr int Slice = 500;
    Vector rows;
    // 1200 UIDs run as slices of 500, 500 and 200; each statement binds the calendar besides, at
    // most 501 values. A UID repeated within a slice gives its row once, but repeated in two
    // slices gives it twice.
    for (int from = 0; from < uids.size(); from += Slice) {
        const int count = std::min(Slice, int(uids.size()) - from);
        QList<QVariant> values { calendar };
        QStringList marks;
        for (int i = from; i < from + count; ++i) {
            values.append(uids.at(i));
            marks.append(QStringLiteral("?"));
        }
        rows
            += execMultiSelect(_composer.selectAllQuery(
                                   QStringLiteral(" WHERE \"Calendar\" = ? AND \"UID\" IN (%1);").arg(marks.join(','))),
                values);
        // One failed slice discards the rows gathered so far, so a caller never takes a partial
        // list for the full answer.
        if (isError()) {
            return {};
        }
    }
    return rows;
}

CalendarEventDbProvider::Pointer CalendarEventDbProvider::selectByOrigUid(const QString& calendar, int origUid) const
{
    return execSingleSelect(_composer.selectAllQuery(QStringLiteral(" WHERE \"Calendar\" = ? AND \"ORIGUID\" = ?;")),
        { calendar, origUid });
}

// Searches every calendar and sets no order: if two calendars hold the same event UID, the
// statement does not fix which of the rows comes back.
CalendarEventDbProvider::Pointer CalendarEventDbProvider::eventBy(const QString& eventUid) const
{
    return execSingleSelect(
        QStringLiteral("SELECT * FROM %1 WHERE \"EventUID\" = ?;").arg(_composer.escapedTableName()), { eventUid });
}

CalendarEventDbProvider::Vector CalendarEventDbProvider::selectObjectState(const QString& calendar, int state) const
{
    return execMultiSelect(_composer.selectAllQuery(QStringLiteral(" WHERE \"Calendar\" = ? AND \"ObjectState\" = ?;")),
        { calendar, state });
}

QVector<CalendarEventDbProvider::Keys> CalendarEventDbProvider::selectKeysByState(
    const QString& calendar, int state) const
{
    QVector<Keys> keys;
    QSqlQuery query(_database);
    // Has to be set before the query runs. The rows are read once from first to last, so they need
    // not be cached.
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT \"IID\", \"UID\", \"ORIGUID\" FROM %1 WHERE \"Calendar\" = ? AND "
                                      "\"ObjectState\" = ?;")
                           .arg(_composer.escapedTableName()))) {
        setLastError(query.lastError());
        return {};
    }
    query.addBindValue(calendar);
    query.addBindValue(state);
    if (!query.exec()) {
        setLastError(query.lastError());
        return {};
    }
    while (query.next()) {
        keys.append({ query.value(0).toLongLong(), query.value(1).toInt(), query.value(2).toInt() });
    }
    // Clears an error left by an earlier call; without this a caller that gets an empty list could
    // not tell "no such events" from a failure.
    setLastError(QSqlError());
    return keys;
}

QVector<CalendarEventDbProvider::Keys> CalendarEventDbProvider::selectKeysByIids(const QVector<qint64>& iids) const
{
    // In slices, within SQLite's limit of bound values.
    constexpr int Slice = 500;
    // An empty key list runs no statement at all, so an earlier error must be cleared here or
    // isError() would report it for this call.
    clearLastError();
    QVector<Keys> keys;
    const auto take = [&keys](const auto& row) {
        keys.append({ row.value(0).toLongLong(), row.value(1).toInt(), row.value(2).toInt() });
    };
    for (int from = 0; from < iids.size(); from += Slice) {
        const int count = std::min(Slice, int(iids.size()) - from);
        QList<QVariant> values;
        for (int i = from; i < from + count; ++i) {
            values.append(iids.at(i));
        }
        // The first mark is written out and the rest repeated: three keys give "?,?,?". The loop
        // body runs only while keys remain, so count is at least 1 and the repeat count is not
        // negative.
        const QString sql = QStringLiteral("SELECT \"IID\", \"UID\", \"ORIGUID\" FROM %1 WHERE \"IID\" IN (?%2);")
                                .arg(_composer.escapedTableName(), QStringLiteral(",?").repeated(count - 1));
        if (!forEachRow(sql, values, take)) {
            return {};
        }
    }
    return keys;
}

// Works like selectKeysByIids(), but within one calendar and with the state as a fourth column.
// The inner braces in the lambda fill Keys, so the column order of the SELECT must stay that of
// the struct.
QVector<CalendarEventDbProvider::KeysAndState> CalendarEventDbProvider::selectStatesByUids(
    const QString& calendar, const QVector<int>& uids) const
{
    // In slices, within SQLite's limit of bound values.
    constexpr int Slice = 500;
    clearLastError();
    QVector<KeysAndState> rows;
    const auto take = [&rows](const auto& row) {
        rows.append(
            { { row.value(0).toLongLong(), row.value(1).toInt(), row.value(2).toInt() }, row.value(3).toInt() });
    };
    for (int from = 0; from < uids.size(); from += Slice) {
        const int count = std::min(Slice, int(uids.size()) - from);
        // The calendar goes first because its mark precedes the UID list in the statement.
        QList<QVariant> values { calendar };
        for (int i = from; i < from + count; ++i) {
            values.append(uids.at(i));
        }
        const QString sql = QStringLiteral("SELECT \"IID\", \"UID\", \"ORIGUID\", \"ObjectState\" FROM %1 WHERE "
                                           "\"Calendar\" = ? AND \"UID\" IN (?%2);")
                                .arg(_composer.escapedTableName(), QStringLiteral(",?").repeated(count - 1));
        if (!forEachRow(sql, values, take)) {
            return {};
        }
    }
    return rows;
}

// An empty list succeeds without touching the database. Each chunk is a statement of its own: if
// the third of 1200 keys' chunks fails, the first 1000 events already have the new state unless
// the caller wraps the call in a transaction and rolls it back.
bool CalendarEventDbProvider::updateObjectState(const QVector<qint64>& iids, ObjectState state) const
{
    // Some hundreds of keys a statement, well below SQLite's limit of bound values.
    constexpr int Chunk = 500;
    for (int from = 0; from < iids.size(); from += Chunk) {
        const int count = std::min(Chunk, int(iids.size()) - from);
        QStringList marks;
        QList<QVariant> values { int(state) };
        for (int i = 0; i < count; ++i) {
            marks << QStringLiteral("?");
            values << iids.at(from + i);
        }
        if (!execManipulationQuery(QStringLiteral("UPDATE %1 SET \"ObjectState\" = ? WHERE \"IID\" IN (%2);")
                                       .arg(_composer.escapedTableName(), marks.join(QLatin1Char(','))),
                values)) {
            return false;
        }
    }
    return true;
}

CalendarEventDbProvider::Vector CalendarEventDbProvider::selectWithoutServerCopy(const QString& calendar) const
{
    return execMultiSelect(
        _composer.selectAllQuery(QStringLiteral(" WHERE \"Calendar\" = ? AND \"UID\" = -1;")), { calendar });
}

// The inner query finds the earliest alarm moment at or after now, the outer one takes every event
// with exactly that moment. A start at 10:00 with Alarm 900 gives 09:45. Both levels need the same
// filters, or a recurring or shared event could slip in by sharing the moment. Without a candidate
// MIN is NULL, nothing equals it and no row is returned. The limit is inclusive, which is why the
// alarm controller passes its minute plus one millisecond.
CalendarEventDbProvider::Vector CalendarEventDbProvider::selectUpcommingEvents(const QDateTime& now) const
{
    const QString moment = (now.isValid() ? now : QDateTime::currentDateTimeUtc()).toUTC().toString(Qt::ISODateWithMs);
    return execMultiSelect(
        QStringLiteral("SELECT * FROM Events WHERE Recurrent = false AND Alarm >= 0 AND Calendar NOT LIKE '~%' AND "
                       "julianday(DateStart,'-'||Alarm||'.0000 seconds') = (SELECT "
                       "MIN(julianday(DateStart,'-'||Alarm||'.0000 seconds')) FROM Events WHERE "
                       "Recurrent = false AND Alarm >= 0 AND Calendar NOT LIKE '~%' AND "
                       "julianday(DateStart,'-'||Alarm||'.0000 seconds') >= julianday(?));"),
        { moment });
}

// Both limits are inclusive: an event from 10:00 to 11:00 with Alarm 900 is returned from 09:45 up
// to 11:00. If "DateEnd" holds no date, its Julian day is NULL and the row is left out.
CalendarEventDbProvider::Vector CalendarEventDbProvider::selectCurrentEvents(const QDateTime& now) const
{
    const QString moment = (now.isValid() ? now : QDateTime::currentDateTimeUtc()).toUTC().toString(Qt::ISODateWithMs);
    return execMultiSelect(
        QStringLiteral("SELECT * FROM Events WHERE julianday(DateEnd) >= julianday(?) AND "
                       "julianday(DateStart,'-'||Alarm||'.0000 seconds') <= julianday(?) AND Recurrent = false "
                       "AND Alarm >= 0 AND Calendar NOT LIKE '~%';"),
        { moment, moment });
}

// Returns the stored masters, not their occurrences: a match says only that the rule's span
// touches the range, and the caller expands it to see whether an occurrence really falls inside.
CalendarEventDbProvider::Vector CalendarEventDbProvider::selectRecurrentEventsInRange(
    const QDateTime& begin, const QDateTime& end) const
{
    // Moments are compared as Julian days, so that stored and bound text forms ("T" or a
    // blank, a zone suffix) cannot disagree; the rule's until day counts to its end (a day added
    // to the number: the text form of the day after 31 December 9999 has no Julian day).
    const QString from = begin.toUTC().toString(Qt::ISODateWithMs);
    const QString to = end.toUTC().toString(Qt::ISODateWithMs);
    // The end is bound first, against the first alarm, and the begin second, against the rule's
    // end. With Until 10 May the sum is midnight at the start of 11 May, so a begin at 23:59 UTC
    // on the 10th still matches and one at 00:00 on the 11th does not.
    return execMultiSelect(
        QStringLiteral("SELECT * FROM Events WHERE Recurrent = true AND julianday(DateStart,'-'||Alarm||'.0000 "
                       "seconds') <= julianday(?) AND (Until IS NULL OR Until = '' OR julianday(Until) + 1 > "
                       "julianday(?)) AND Alarm >= 0 AND Calendar NOT LIKE '~%';"),
        { to, from });
}

// Cutting the text to ten characters keeps the day as written: "2000-01-01T23:30:00-05:00" stays 1
// January, though in UTC it is already the 2nd.
QVector<CalendarEventDbProvider::Reach> CalendarEventDbProvider::selectReaches() const
{
    // SQLite gives the days as Julian day numbers (NULL for a text that is no date), so that
    // no date text is parsed here; the key orders the rows as the table scan of select() does.
    const QString sql = QStringLiteral("SELECT \"IID\", \"Calendar\", julianday(substr(\"DateStart\", 1, 10)), "
                                       "julianday(substr(\"DateEnd\", 1, 10)), \"Recurrent\", "
                                       "julianday(substr(\"Until\", 1, 10)) FROM %1 ORDER BY \"IID\";")
                            .arg(_composer.escapedTableName());
    const auto day = [](const QVariant& value) {
        // SQLite's Julian days begin at noon, so a midnight ends in .5, while QDate counts whole
        // days. 1 January 2000 comes as 2451544.5 and becomes 2451545; without the half the cast
        // would cut it to the day before.
        return value.isNull() ? QDate() : QDate::fromJulianDay(qint64(value.toDouble() + 0.5));
    };
    QVector<Reach> reaches;
    const auto take = [&reaches, &day](const auto& row) {
        Reach reach;
        reach.iid = row.value(0).toLongLong();
        reach.calendar = row.value(1).toString();
        reach.start = day(row.value(2));
        reach.end = day(row.value(3));
        reach.recurrent = row.value(4).toBool();
        reach.until = day(row.value(5));
        reaches.append(reach);
    };
    if (!forEachRow(sql, {}, take)) {
        return {};
    }
    return reaches;
}

int CalendarEventDbProvider::countByCalendar(const QString& calendar) const
{
    QSqlQuery query(_database);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE \"Calendar\" = ?;").arg(_composer.escapedTableName()));
    query.addBindValue(calendar);
    // COUNT gives a row even for a calendar without events, so 0 is a real answer and -1 is left
    // for a failure.
    if (!query.exec() || !query.next()) {
        _lastError = query.lastError();
        return -1;
    }
    return query.value(0).toInt();
}

// Leaves the journal alone. To drop the queued commands too, call the journal's deleteByCalendar()
// first: once the events are gone, its join no longer finds their rows.
bool CalendarEventDbProvider::removeByCalendar(const QString& calendar) const
{
    return execManipulationQuery(
        QStringLiteral("DELETE FROM %1 WHERE \"Calendar\" = ?;").arg(_composer.escapedTableName()), { calendar });
}

CalendarEventOffilneDbProvider::CalendarEventOffilneDbProvider(const QSqlDatabase& database)
    : OfflineChangesDbProvider(QStringLiteral("CalendarEvent"), database, DbForeignKey())
{
}

// The condition on ev.Calendar drops journal rows whose event is missing, so the left join acts as
// an inner one here. The statement sets no order for the commands.
QVector<QSharedPointer<OfflineChange>> CalendarEventOffilneDbProvider::selectByCalendar(const QString& calendar) const
{
    return execMultiSelect(QStringLiteral("SELECT ch.ID, ch.IID, ch.Command, ch.Param, ch.ErrorInfo FROM %1 ch left "
                                          "JOIN Events ev on ch.IID = ev.IID WHERE ev.Calendar = ?;")
                               .arg(_composer.escapedTableName()),
        { calendar });
}

// SQLite's DELETE takes no join, so the subquery collects the journal IDs first. Both places of %1
// are filled by the single arg() call.
bool CalendarEventOffilneDbProvider::deleteByCalendar(const QString& calendar) const
{
    return execManipulationQuery(QStringLiteral("DELETE FROM %1 WHERE \"ID\" IN (SELECT ch.ID FROM %1 ch LEFT JOIN "
                                                "\"Events\" ev ON ch.IID = ev.IID WHERE ev.Calendar = ?);")
                                     .arg(_composer.escapedTableName()),
        { calendar });
}

// Takes every queued command of the event, cancels and forwards included; deleteVersionsOf() and
// deleteCancelsOf() remove only their own kind.
bool CalendarEventOffilneDbProvider::deleteByEvent(int iid) const
{
    return execManipulationQuery(
        QStringLiteral("DELETE FROM %1 WHERE \"IID\" = ?;").arg(_composer.escapedTableName()), { iid });
}

// The same five names are written out in the SQL of deleteVersionsOf() and selectVersionsOf(); a
// new command of this kind has to be added in all three places, or a row would count as a version
// here and yet survive the deletion.
bool CalendarEventOffilneDbProvider::carriesVersion(const QString& command)
{
    static const QStringList names { QStringLiteral("publish"), QStringLiteral("update"), QStringLiteral("accept"),
        QStringLiteral("tentative"), QStringLiteral("decline") };
    return names.contains(command);
}

bool CalendarEventOffilneDbProvider::deleteVersionsOf(qint64 iid) const
{
    return execManipulationQuery(
        QStringLiteral("DELETE FROM %1 WHERE \"IID\" = ? AND \"Command\" IN ('publish', 'update', 'accept', "
                       "'tentative', 'decline');")
            .arg(_composer.escapedTableName()),
        { iid });
}

// Reads exactly the rows that deleteCancelsOf() removes, so a caller that still needs their
// parameters has to read them before deleting.
QVector<QSharedPointer<OfflineChange>> CalendarEventOffilneDbProvider::selectCancelsOf(qint64 iid) const
{
    return execMultiSelect(QStringLiteral("SELECT ID, IID, Command, Param, ErrorInfo FROM %1 WHERE \"IID\" = ? AND "
                                          "\"Command\" = 'cancel';")
                               .arg(_composer.escapedTableName()),
        { iid });
}

bool CalendarEventOffilneDbProvider::deleteCancelsOf(qint64 iid) const
{
    return execManipulationQuery(QStringLiteral("DELETE FROM %1 WHERE \"IID\" = ? AND \"Command\" = 'cancel';")
                                     .arg(_composer.escapedTableName()),
        { iid });
}

// Uses the same condition as deleteVersionsOf(), so what is read here is what that call would
// remove, as long as the journal does not change in between.
QVector<QSharedPointer<OfflineChange>> CalendarEventOffilneDbProvider::selectVersionsOf(qint64 iid) const
{
    return execMultiSelect(QStringLiteral("SELECT ID, IID, Command, Param, ErrorInfo FROM %1 WHERE \"IID\" = ? AND "
                                          "\"Command\" IN ('publish', 'update', 'accept', 'tentative', 'decline');")
                               .arg(_composer.escapedTableName()),
        { iid });
}
