#include "Chat/Database/HistoryNotesDbProvider.h"

#include "Database/DbIndexInfo.h"
#include "Database/ErrorInfo.h"
#include "Utils/StringUtils.h"

#include <QDebug>
#include <QSqlError>

using Kestrune::Messenger::DialogHistoryNote;

namespace {

// The moment of a text this table writes, "yyyy-MM-ddTHH:mm:ss.zzzZ" (or without the
// milliseconds), read by hand: the general ISO reader was a tenth of the messenger's start.
// An invalid date-time for any other text, which then takes the general path.
QDateTime writtenUtcMoment(const QString& text)
{
    const int size = text.size();
    if ((size != 24 && size != 20) || text.at(size - 1) != QLatin1Char('Z') || text.at(4) != QLatin1Char('-')
        || text.at(7) != QLatin1Char('-') || text.at(10) != QLatin1Char('T') || text.at(13) != QLatin1Char(':')
        || text.at(16) != QLatin1Char(':') || (size == 24 && text.at(19) != QLatin1Char('.'))) {
        return QDateTime();
    }
    const int year = StringUtils::digitsAt(text, 0, 4);
    const int month = StringUtils::digitsAt(text, 5, 2);
    const int day = StringUtils::digitsAt(text, 8, 2);
    const int hour = StringUtils::digitsAt(text, 11, 2);
    const int minute = StringUtils::digitsAt(text, 14, 2);
    const int second = StringUtils::digitsAt(text, 17, 2);
    const int msec = size == 24 ? StringUtils::digitsAt(text, 20, 3) : 0;
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 || msec < 0) {
        return QDateTime();
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    return date.isValid() && time.isValid() ? QDateTime(date, time, Qt::UTC) : QDateTime();
}

} // namespace

HistoryNotesDbProvider::HistoryNotesDbProvider(const QSqlDatabase& database)
    : DbProvider<DialogHistoryNote>(QStringLiteral("HistoryHotes"), database)
{
    using C = DbProviderData;
    mapFieldM(C(QStringLiteral("IID"), C::NotNull | C::PrimaryKey | C::AutoIncrement), &DialogHistoryNote::setIID,
        &DialogHistoryNote::getIID);
    mapFieldM(C(QStringLiteral("Peer"), C::NotNull), &DialogHistoryNote::setPeer, &DialogHistoryNote::getPeer);
    // Written in UTC: the trigger and the index compare the stored texts.
    mapField(
        QStringLiteral("DateTime"),
        [this](const QVariant& value) {
            if (value.type() == QVariant::String) {
                const QDateTime written = writtenUtcMoment(value.toString());
                if (written.isValid()) {
                    _object->setDateTime(written);
                    return;
                }
            }
            QDateTime moment = value.toDateTime();
            if (moment.isValid() && moment.timeSpec() == Qt::LocalTime && value.type() == QVariant::String
                && !value.toString().endsWith(QLatin1Char('Z'))) {
                // A text without zone mark is the UTC text this table writes.
                moment.setTimeSpec(Qt::UTC);
            }
            _object->setDateTime(moment);
        },
        [this]() { return QVariant(_object->getUtcDateTime()); }, true);
    mapFieldM(C(QStringLiteral("Text"), C::NotNull), &DialogHistoryNote::setText, &DialogHistoryNote::getText);
    mapFieldM(C(QStringLiteral("Sender"), C::NotNull), &DialogHistoryNote::setSender, &DialogHistoryNote::getSender);
    mapFieldM(C(QStringLiteral("Direction"), C::NotNull), &DialogHistoryNote::setFromMe, &DialogHistoryNote::getFromMe);
    mapFieldM(C(QStringLiteral("SyncHistory"), C::NotNull), &DialogHistoryNote::setSyncHistoryFile,
        &DialogHistoryNote::isSyncHistoryFile);
    mapField(
        QStringLiteral("ObjectState"),
        [this](const QVariant& value) { _object->setObjectState(Kestrune::Environment::ObjectState(value.toInt())); },
        [this]() { return QVariant(int(_object->objectState())); }, true);
}

HistoryNotesDbProvider::~HistoryNotesDbProvider() = default;

const QString& HistoryNotesDbProvider::triggerStatement()
{
    static const QString statement = QStringLiteral(
        "CREATE TRIGGER IF NOT EXISTS insert_not_sync AFTER INSERT    ON HistoryHotes     FOR EACH ROW     WHEN "
        "NEW.DateTime >= (SELECT max(DateTime) FROM HistoryHotes WHERE Peer = NEW.Peer)    BEGIN         UPDATE "
        "HistoryHotes SET IID = -1*NEW.IID WHERE IID = NEW.IID;     END;");
    return statement;
}

bool HistoryNotesDbProvider::prepare()
{
    _indexes.clear();
    _indexes.append({ DbIndexInfo(QStringLiteral("DateTime"), DbIndexInfo::Descending) });
    // Every read is of one peer's notes (in IID order), and the trigger looks up the peer's
    // newest time at each insert: without these each was a walk of the whole table, so an
    // account's start and a long history's read grew with the square of the notes.
    _indexes.append({ DbIndexInfo(QStringLiteral("Peer")), DbIndexInfo(QStringLiteral("IID")) });
    _indexes.append({ DbIndexInfo(QStringLiteral("Peer")), DbIndexInfo(QStringLiteral("DateTime")) });
    if (!DbProvider<DialogHistoryNote>::prepare()) {
        return false;
    }
    QSqlQuery query(database());
    // The notes not yet met in a history file are few: the start-up reads them all at once.
    if (!query.exec(QStringLiteral(
            "CREATE INDEX IF NOT EXISTS HistoryHotes_unmet ON HistoryHotes (IID) WHERE SyncHistory = 0;"))) {
        updateLastError(query);
        return false;
    }
    if (!query.exec(triggerStatement())) {
        updateLastError(query);
        return false;
    }
    return !query.lastError().isValid();
}

HistoryNotesDbProvider::Pointer HistoryNotesDbProvider::selectLastNote(const QString& peer) const
{
    // Asked for every dialog at start-up: the text is composed once (every instance has the
    // same columns), and the connection keeps the statement.
    static const QString sql
        = composer().selectAllQuery(QStringLiteral(" WHERE \"Peer\" = ? ORDER BY \"IID\" ASC LIMIT ?;"));
    return execSingleSelect(sql, { peer, 1 });
}

HistoryNotesDbProvider::Vector HistoryNotesDbProvider::selectSkipedNotes(const QString& peer) const
{
    static const QString sql = composer().selectAllQuery(
        QStringLiteral(" WHERE \"Peer\" = ? AND \"SyncHistory\" = ? ORDER BY \"IID\" DESC;"));
    return execMultiSelect(sql, { peer, false });
}

HistoryNotesDbProvider::Vector HistoryNotesDbProvider::selectLastNotes() const
{
    static const QString sql = composer().selectAllQuery(
        QStringLiteral(" WHERE \"IID\" IN (SELECT min(\"IID\") FROM \"HistoryHotes\" GROUP BY \"Peer\");"));
    return execMultiSelect(sql, {});
}

HistoryNotesDbProvider::Vector HistoryNotesDbProvider::selectAllSkipedNotes() const
{
    static const QString sql
        = composer().selectAllQuery(QStringLiteral(" WHERE \"SyncHistory\" = ? ORDER BY \"IID\" DESC;"));
    return execMultiSelect(sql, { false });
}

HistoryNotesDbProvider::Vector HistoryNotesDbProvider::selectObjectState(const QString& peer, int objectState) const
{
    return execMultiSelect(
        composer().selectAllQuery(QStringLiteral(" WHERE \"Peer\" = ? AND \"ObjectState\" = ? ORDER BY \"IID\" DESC;")),
        { peer, objectState });
}

bool HistoryNotesDbProvider::deleteDialogHistory(const QString& peer)
{
    return execManipulationQuery(
        QStringLiteral("DELETE FROM %1 WHERE \"Peer\" = ?;").arg(composer().escapedTableName()), { peer });
}

bool HistoryNotesDbProvider::forgetReadHistory(const QString& peer)
{
    return execManipulationQuery(QStringLiteral("DELETE FROM %1 WHERE \"Peer\" = ? AND \"ObjectState\" <> ?;")
                                     .arg(composer().escapedTableName()),
        { peer, int(Kestrune::Environment::osNew) });
}

QSqlQuery HistoryNotesDbProvider::selectRow(
    const QString& peer, const QString& text, int iid, Qt::SortOrder order) const
{
    const bool ascending = order == Qt::AscendingOrder;
    QString sql
        = QStringLiteral("SELECT n.\"IID\", n.\"DateTime\", n.\"Text\", "
                         "(SELECT count(*) FROM \"HistoryHotes\" c WHERE c.\"Peer\" = n.\"Peer\" "
                         "AND c.\"IID\" > n.\"IID\") FROM \"HistoryHotes\" n WHERE n.\"Peer\" = ? AND n.\"IID\" ");
    sql += ascending ? QStringLiteral("> ?") : QStringLiteral("< ?");
    QList<QVariant> values { peer, iid };
    if (!text.isEmpty()) {
        sql += QStringLiteral(" AND n.\"Text\" LIKE ?");
        values << QVariant(QString(QLatin1Char('%') + text + QLatin1Char('%')));
    }
    sql += ascending ? QStringLiteral(" ORDER BY n.\"IID\" ASC LIMIT 1;")
                     : QStringLiteral(" ORDER BY n.\"IID\" DESC LIMIT 1;");
    QSqlQuery query(database());
    query.prepare(sql);
    for (const QVariant& value : values) {
        query.addBindValue(value);
    }
    if (!query.exec()) {
        qCritical().noquote() << sql << DBErrorInfo(query.lastError()).toQString();
        return QSqlQuery();
    }
    if (!query.isActive()) {
        qCritical().noquote() << QStringLiteral("SQL Query has failed: ") + sql.left(200);
        return QSqlQuery();
    }
    return query;
}
