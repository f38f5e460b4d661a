/*
 * Keeps the stored messages and the journal of changes still to be sent to the server, as SQL over
 * a database connection handed in by the caller. The message side finds rows by folder, UID, date
 * or state, and its updates change a few columns in place instead of writing whole messages. A
 * journal row carries the local id of its message but no folder, so the folder-wide journal
 * queries join the message table to learn it. The replay in MailCommandSynchronizer ties the two
 * together: it takes a folder's journal rows in key order, counts copies among the messages to see
 * whether a queued copy was made, and sets the message state once its rows are done.
 */
#include "Mail/MailDbProvider.h"

#include "Database/DbIndexInfo.h"
#include "Database/NativeSelect.h"

#include <QSqlError>
#include <QSqlQuery>

using Kestrune::Mail::EMail;

MailDbProvider::MailDbProvider(const QSqlDatabase& db)
    : BaseMailDbProvider(db)
{
    _indexes.append({ DbIndexInfo(QStringLiteral("Mailbox"), DbIndexInfo::Ascending) });
    // Serves the lookups that fix the folder and then a UID or a range of them: selectByUid(),
    // selectStoredUids() and selectWithoutUid().
    _indexes.append({ DbIndexInfo(QStringLiteral("Mailbox")), DbIndexInfo(QStringLiteral("UID")) });
    // Without a folder (the list before one is chosen, a search everywhere) it pages all
    // messages in date order.
    _indexes.append({ DbIndexInfo(QStringLiteral("Date")) });
}

bool MailDbProvider::prepare()
{
    // An index can only be made on a table that exists, so nothing more is tried once the base
    // step has failed.
    if (!BaseMailDbProvider::prepare()) {
        return false;
    }
    // Sorting a folder by sender reads this index instead of sorting the folder.
    const bool sender = execManipulationQuery(
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"Mails_Mailbox_FullFrom\" ON %1 (\"Mailbox\", %2);")
            .arg(_composer.escapedTableName(), senderSortExpression()));
    // The message list pages a folder in date order (its default). Made after the sender
    // index on purpose: without statistics SQLite takes the newest of equally good
    // indexes, and a count or search over a folder ("Mailbox" = ? and nothing to sort)
    // reads the table in date order, close to the order of storage, but in sender order
    // jumps across the whole file (several times slower on a large folder).
    const bool date = execManipulationQuery(
        _composer.createIndexQuery({ DbIndexInfo(QStringLiteral("Mailbox")), DbIndexInfo(QStringLiteral("Date")) }));
    // Both statements have run by now: a failed sender index does not keep the date index from
    // being made, but either failure is reported.
    return sender && date;
}

// Matches the exact name only: renaming "Work" leaves the messages of "Work/2024" where they are,
// so each sub-folder needs its own call. Journal rows need no change, as their folder is read from
// the message row.
bool MailDbProvider::updateMailbox(const QString& oldName, const QString& newName) const
{
    return execManipulationQuery(
        QStringLiteral("UPDATE %1 SET \"Mailbox\" = ? WHERE \"Mailbox\" = ?;").arg(_composer.escapedTableName()),
        { newName, oldName });
}

bool MailDbProvider::updateDetails(const QSharedPointer<EMail>& mail) const
{
    if (mail.isNull()) {
        return false;
    }
    QByteArray header = serializeAttachmentHeader(mail->getFiles());
    // Only the bytes before the first zero byte are stored. A header that starts with one becomes
    // empty and is written as an empty text below.
    const int nul = header.indexOf('\0');
    if (nul >= 0) {
        header.truncate(nul);
    }
    return execManipulationQuery(
        QStringLiteral("UPDATE %1 SET \"Details\" = ?, \"PlainText\" = ?, \"AttachmentHeader\" = ? WHERE \"IID\" = ?;")
            .arg(_composer.escapedTableName()),
        // An empty list is an empty text: the column takes no NULL.
        { mail->getDetails(), mail->getPlainText(), header.isEmpty() ? QStringLiteral("") : QString::fromUtf8(header),
            mail->getIID() });
}

// Moves only messages that are synced or waiting for the server; a message of the folder in any
// other state, such as an error, keeps it.
bool MailDbProvider::updateObjectStateForSync(const QString& mailbox, Kestrune::Environment::ObjectState state) const
{
    return execManipulationQuery(
        QStringLiteral("UPDATE %1 SET \"ObjectState\" = ? WHERE \"Mailbox\" = ? AND (\"ObjectState\" = ? OR "
                       "\"ObjectState\" = ?);")
            .arg(_composer.escapedTableName()),
        { static_cast<int>(state), mailbox, static_cast<int>(Kestrune::Environment::osSynced),
            static_cast<int>(Kestrune::Environment::osWaitServer) });
}

bool MailDbProvider::updateObjectState(int iid, Kestrune::Environment::ObjectState state) const
{
    return execManipulationQuery(
        QStringLiteral("UPDATE %1 SET \"ObjectState\" = ? WHERE \"IID\" = ?;").arg(_composer.escapedTableName()),
        { static_cast<int>(state), iid });
}

// The replay compares this with the number journalled before the copy: with 1 counted then, a
// result of 2 means the copy is there already, while 1 lets it run. Size is matched as well as
// Message-ID, so a message with the same id but another size does not count.
int MailDbProvider::countCopies(const QString& mailbox, const QString& messageId, int size) const
{
    return static_cast<int>(execSelectCount(
        QStringLiteral("SELECT count() FROM %1 WHERE \"Mailbox\" = ? AND \"MessageID\" = ? AND \"Size\" = ?;")
            .arg(_composer.escapedTableName()),
        { mailbox, messageId, size }, 0));
}

// Counts over all folders, whereas the select below takes one folder, so the two agree only when a
// single folder holds such messages. The date limit is inclusive.
int MailDbProvider::selectCountFilterByDateAndDetails(const QDateTime& from) const
{
    return static_cast<int>(execSelectCount(
        QStringLiteral("SELECT count() FROM %1 WHERE (\"Details\" == '' OR \"Details\" IS NULL) AND \"Date\" >= ?;")
            .arg(_composer.escapedTableName()),
        { from }, 0));
}

MailDbProvider::Mails MailDbProvider::selectFromMailboxAndFilterByDateAndDetails(
    const QSharedPointer<Kestrune::Mail::Mailbox>& mailbox, const QDateTime& from) const
{
    if (mailbox.isNull()) {
        return Mails();
    }
    return execMultiSelect(
        _composer.selectAllQuery(QStringLiteral(
            " WHERE (\"Details\" == '' OR \"Details\" IS NULL) AND \"Mailbox\" == ? AND \"Date\" >= ?;")),
        { mailbox->fullName(), from });
}

MailDbProvider::Mails MailDbProvider::selectByMailbox(const QString& mailbox) const
{
    return select(qMakePair(QStringLiteral("Mailbox"), QVariant(mailbox)));
}

MailDbProvider::Mails MailDbProvider::selectByMailboxAndDate(
    const QString& mailbox, const QDateTime& to, bool withSubfolders) const
{
    // Sub-folders are matched by an exact prefix: "%" and "_" in folder names are
    // ordinary characters here, and letter case counts.
    const QString subfolders
        = withSubfolders ? QStringLiteral(" OR substr(\"Mailbox\", 1, length(?) + 1) = ? || '/' ") : QString();
    // The values must follow the order of the placeholders: the folder, twice more for the
    // sub-folder test, then the date. For "Work" that test compares the first five characters with
    // "Work/", so "Work/2024" matches and "Workshop" does not.
    QList<QVariant> values { mailbox };
    if (withSubfolders) {
        values << mailbox << mailbox;
    }
    values << to;
    return execMultiSelect(_composer.selectAllQuery(QStringLiteral(
                               " WHERE (\"Mailbox\" = ? %1) AND \"Date\" <= ? ORDER BY \"Mailbox\" , \"Date\";")
                                                        .arg(subfolders)),
        values);
}

QSharedPointer<EMail> MailDbProvider::selectByUid(const QString& mailbox, int uid) const
{
    return execSingleSelect(
        _composer.selectAllQuery(QStringLiteral(" WHERE \"Mailbox\" = ? AND \"UID\" = ?;")), { mailbox, uid });
}

MailDbProvider::Mails MailDbProvider::selectWithoutUid(const QString& mailbox) const
{
    return execMultiSelect(
        _composer.selectAllQuery(QStringLiteral(" WHERE \"Mailbox\" = ? AND \"UID\" <= 0;")), { mailbox });
}

// Tells which of the given UIDs the folder already holds. The list is asked for in pieces: 1200
// UIDs make three statements of 500, 500 and 200. An empty list runs no statement and succeeds
// with an empty set.
QSet<int> MailDbProvider::selectStoredUids(const QString& mailbox, const QVector<int>& uids, bool* ok) const
{
    // Well under SQLite's limit of bound values per statement.
    constexpr int Chunk = 500;
    clearLastError();
    QSet<int> stored;
    bool succeeded = true;
    QSqlQuery query(_database);
    query.setForwardOnly(true);
    // The size of the piece the fallback query was last prepared for. The SQL text depends only on
    // that size, so full pieces share one prepared statement and a shorter last piece is prepared
    // anew.
    int preparedFor = -1;
    for (int from = 0; succeeded && from < uids.size(); from += Chunk) {
        const int count = qMin(Chunk, uids.size() - from);
        // One placeholder is fixed and count - 1 are added, so three UIDs give "?,?,?". The count
        // is at least 1 here, as the loop ends before an empty piece.
        const QString sql = QStringLiteral("SELECT \"UID\" FROM %1 WHERE \"Mailbox\" = ? AND \"UID\" IN (?%2);")
                                .arg(_composer.escapedTableName(), QStringLiteral(",?").repeated(count - 1));
        QList<QVariant> params { mailbox };
        for (int i = from; i < from + count; ++i) {
            params.append(uids.at(i));
        }
        // On the connection's kept statement where the driver serves it: a folder's read
        // asks once per package of reports.
        NativeSelect native(_database, sql, params);
        if (native.isAvailable()) {
            succeeded = native.exec();
            while (succeeded && native.next()) {
                stored.insert(int(native.integer(0)));
            }
            // next() returns false at the end of the rows and on an error alike, so the error is
            // looked at once the loop is over.
            if (!succeeded || native.error().type() != QSqlError::NoError) {
                setLastError(native.error());
                succeeded = false;
            }
            continue;
        }
        succeeded = preparedFor == count ? execPreparedQuery(query, sql, params) : tryExecSqlQuery(query, sql, params);
        preparedFor = succeeded ? count : -1;
        while (succeeded && query.next()) {
            stored.insert(query.value(0).toInt());
        }
    }
    query.finish();
    // After a failure the set holds just what was read until then, so a UID absent from it may
    // still be stored; a caller that must know the difference has to pass ok.
    if (ok) {
        *ok = succeeded;
    }
    return stored;
}

MailDbProvider::Mails MailDbProvider::selectObjectState(int state) const
{
    return execMultiSelect(_composer.selectAllQuery(QStringLiteral(" WHERE \"ObjectState\" = ?;")), { state });
}

MailDbProvider::Mails MailDbProvider::selectObjectState(const QString& mailbox, int state) const
{
    return execMultiSelect(_composer.selectAllQuery(QStringLiteral(" WHERE \"Mailbox\" = ? AND \"ObjectState\" = ?;")),
        { mailbox, state });
}

// The journal -------------------------------------------------------------------

MailOfflineChangesDbProvider::MailOfflineChangesDbProvider(const QSqlDatabase& db)
    : OfflineChangesDbProvider(QStringLiteral("Mails"), db, DbForeignKey())
{
}

// Has to run while the folder's messages are still stored under this name: once they are deleted
// or renamed, the join no longer finds their journal rows.
bool MailOfflineChangesDbProvider::deleteBy(const QString& mailbox) const
{
    return execManipulationQuery(
        QStringLiteral("DELETE FROM %1 WHERE ID in (SELECT ch.ID FROM %1 ch LEFT JOIN Mails ev "
                       "ON ch.IID = ev.IID WHERE ev.Mailbox = ?);")
            .arg(tableName()),
        { mailbox });
}

bool MailOfflineChangesDbProvider::deleteBy(int iid) const
{
    return execManipulationQuery(QStringLiteral("DELETE FROM %1 WHERE IID = ?;").arg(tableName()), { iid });
}

bool MailOfflineChangesDbProvider::deleteBy(int iid, const QString& command) const
{
    return execManipulationQuery(
        QStringLiteral("DELETE FROM %1 WHERE IID = ? AND Command = ?;").arg(tableName()), { iid, command });
}

// The order by key is the order in which the changes were made, and the replay relies on it to
// send them that way. Rows whose message has gone have no folder in the join and are left out.
MailOfflineChangesDbProvider::Changes MailOfflineChangesDbProvider::selectBy(const QString& mailbox) const
{
    return execMultiSelect(QStringLiteral("SELECT ch.ID, ch.IID, ch.Command, ch.Param, ch.ErrorInfo FROM %1 ch LEFT "
                                          "JOIN Mails ev ON ch.IID = ev.IID WHERE ev.Mailbox = ? ORDER BY ch.ID;")
                               .arg(tableName()),
        { mailbox });
}

// Asks for no order, so code that needs the changes in the order made has to sort them by id.
MailOfflineChangesDbProvider::Changes MailOfflineChangesDbProvider::selectBy(int iid) const
{
    return execMultiSelect(
        QStringLiteral("SELECT ID, IID, Command, Param FROM %1 WHERE IID = ?;").arg(tableName()), { iid });
}

bool MailOfflineChangesDbProvider::isCreation(const QString& command)
{
    return command == QLatin1String("send") || command == QLatin1String("save")
        || command == QLatin1String("saveDraft");
}

// Overlaps with isCreation() without being the same: "saveDraft" is in both, "update" only here,
// "send" and "save" only there.
bool MailOfflineChangesDbProvider::carriesContent(const QString& command)
{
    return command == QLatin1String("saveDraft") || command == QLatin1String("update");
}
