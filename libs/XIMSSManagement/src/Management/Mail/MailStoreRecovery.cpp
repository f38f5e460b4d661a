/*
 * Turns a damaged SQLite mail store into a fresh one without losing queued changes that are still
 * readable. The salvaged rows are held in memory as QSqlRecord copies, which is what lets them
 * outlive the connection being closed and reopened on another file. Salvaging must therefore come
 * before the file is set aside, and restoring must wait until the new file has its tables, because
 * the inserts follow the columns found there.
 */
#include "Mail/MailStoreRecovery.h"

#include <QDateTime>
#include <QFile>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

namespace {

/// The row's values bound in column order into "INSERT INTO table (columns) VALUES (...)",
/// with only the columns that the fresh table has.
bool insertRecord(QSqlQuery& query, const QString& table, const QSqlRecord& row, const QSqlRecord& columns)
{
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (int i = 0; i < row.count(); ++i) {
        const QString name = row.fieldName(i);
        // A column unknown to the fresh table is left out instead of failing the insert: a row
        // with ID, IID and X going into a table with ID and IID becomes ("ID","IID") VALUES (?,?).
        if (columns.indexOf(name) < 0) {
            continue;
        }
        names << QLatin1Char('"') + name + QLatin1Char('"');
        marks << QStringLiteral("?");
        values << row.value(i);
    }
    if (names.isEmpty()) {
        return false;
    }
    // OR REPLACE lets a row whose key is already present overwrite it instead of ending the
    // restore. Preparing anew for each row is needed because the column list can differ between
    // rows.
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO \"%1\" (%2) VALUES (%3);")
                      .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    for (const QVariant& value : qAsConst(values)) {
        query.addBindValue(value);
    }
    return query.exec();
}

} // namespace

QString MailStoreRecovery::check(const QSqlDatabase& database)
{
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("PRAGMA quick_check;"))) {
        const QString text = query.lastError().text();
        return text.isEmpty() ? QStringLiteral("the store cannot be read") : text;
    }
    QStringList problems;
    while (query.next()) {
        const QString line = query.value(0).toString();
        if (line != QLatin1String("ok")) {
            problems << line;
        }
    }
    // next() returns false both at the end of the rows and on a read error, so the error is
    // checked separately; otherwise a check that broke off early would look like a sound store.
    if (query.lastError().isValid()) {
        problems << query.lastError().text();
    }
    return problems.join(QLatin1Char('\n'));
}

MailStoreRecovery::Salvage MailStoreRecovery::salvage(const QSqlDatabase& database)
{
    Salvage found;
    QSqlQuery changes(database);
    changes.setForwardOnly(true);
    if (!changes.exec(QStringLiteral("SELECT * FROM \"Mails_OfflineChanges\" ORDER BY \"ID\";"))) {
        return found;
    }
    // Rows up to the first one the damage hides.
    while (changes.next()) {
        found.changes.append(changes.record());
    }
    QSqlQuery mail(database);
    QVector<int> seen;
    // With changes for IID 7, 7 and 9, where message 9 is unreadable, 7 is looked up once, 9 is
    // tried once and skipped, and the filter below keeps the two changes for 7.
    for (const QSqlRecord& change : qAsConst(found.changes)) {
        const int iid = change.value(QStringLiteral("IID")).toInt();
        if (seen.contains(iid)) {
            continue;
        }
        seen.append(iid);
        mail.prepare(QStringLiteral("SELECT * FROM \"Mails\" WHERE \"IID\" = ?;"));
        mail.addBindValue(iid);
        if (mail.exec() && mail.next()) {
            found.mails.append(mail.record());
        }
    }
    // A queued change whose message cannot be read cannot be replayed either.
    QVector<QSqlRecord> kept;
    for (const QSqlRecord& change : qAsConst(found.changes)) {
        const QVariant iid = change.value(QStringLiteral("IID"));
        const bool hasMessage = std::any_of(found.mails.cbegin(), found.mails.cend(),
            [&iid](const QSqlRecord& row) { return row.value(QStringLiteral("IID")) == iid; });
        if (hasMessage) {
            kept.append(change);
        }
    }
    found.changes = kept;
    return found;
}

QString MailStoreRecovery::setAside(QSqlDatabase& database)
{
    const QString path = database.databaseName();
    // The path is unchanged by closing, so the later open() creates the new file under the old
    // name.
    database.close();
    const QString aside = QStringLiteral("%1.damaged-%2")
                              .arg(path, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    // QFile::rename does not overwrite, so an existing file with the same timestamped name also
    // ends here, with the connection closed.
    if (!QFile::rename(path, aside)) {
        return QString();
    }
    // The log and shared-memory files belong to the damaged file: a fresh store must not read
    // them, and they may hold what was written last.
    for (const QString& suffix : { QStringLiteral("-wal"), QStringLiteral("-shm") }) {
        if (QFile::exists(path + suffix)) {
            QFile::rename(path + suffix, aside + suffix);
            QFile::remove(path + suffix);
        }
    }
    if (!database.open()) {
        return QString();
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return aside;
}

int MailStoreRecovery::restore(const QSqlDatabase& database, const Salvage& salvage)
{
    if (salvage.changes.isEmpty()) {
        return 0;
    }
    // transaction(), commit() and rollback() are not const; the copy shares the same underlying
    // connection.
    QSqlDatabase db = database;
    if (!db.transaction()) {
        return -1;
    }
    // If a table has not been created yet, its record is empty, insertRecord finds no columns and
    // the restore ends with -1.
    const QSqlRecord mailColumns = db.record(QStringLiteral("Mails"));
    const QSqlRecord changeColumns = db.record(QStringLiteral("Mails_OfflineChanges"));
    QSqlQuery query(db);
    for (const QSqlRecord& row : salvage.mails) {
        if (!insertRecord(query, QStringLiteral("Mails"), row, mailColumns)) {
            // One failed row undoes them all, so a change is never left in the store without its
            // message.
            db.rollback();
            return -1;
        }
    }
    int restored = 0;
    for (const QSqlRecord& row : salvage.changes) {
        if (!insertRecord(query, QStringLiteral("Mails_OfflineChanges"), row, changeColumns)) {
            db.rollback();
            return -1;
        }
        ++restored;
    }
    return db.commit() ? restored : -1;
}
