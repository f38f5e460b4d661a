/*
 * Stores and reads the entries of the domain directory, with short statements for lookups, state
 * changes and removals, and a faster path for writing whole pages. A page is first tried on the
 * raw SQLite handle, inside one write and with one prepared statement. It goes to the generic
 * insertOrUpdate() only when the native path reports that it cannot bind, not when SQLite fails.
 * The statement text and the binding loop walk the same column list with the same tests, so the
 * two must change together.
 */
#include "Contacts/Tables/DomainPeerDbProvider.h"

#include "Contacts/Tables/PeerTableStatements.h"
#include "Database/NativeWrite.h"
#include "Database/SqliteCipherDriver.h"

#include <QSqlError>

#include <sqlite3.h>

namespace {

QString quotedName(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

} // namespace

DomainPeerDbProvider::DomainPeerDbProvider(const QSqlDatabase& database)
    : BasePeerDbProvider<DomainPeer>(QStringLiteral("DomainBook"), database)
{
    using C = DbProviderData;
    mapFieldM(C(QStringLiteral("Folder"), C::NotNull), &DomainPeer::setFolderName, &DomainPeer::folderName);
    // pageStatement() names this same pair in its ON CONFLICT clause, and SQLite refuses to
    // prepare that clause unless a unique constraint or index covers exactly these columns.
    _composer.setUniqueFields({ QStringLiteral("Folder"), QStringLiteral("Peer") });
    _indexes.append({ DbIndexInfo(QStringLiteral("Peer")) });
    _indexes.append({ DbIndexInfo(QStringLiteral("Folder")), DbIndexInfo(QStringLiteral("Peer")) });
    // Serves selectBy() and removeBy(), which test both columns for equality.
    _indexes.append({ DbIndexInfo(QStringLiteral("ObjectState")), DbIndexInfo(QStringLiteral("Folder")) });
    PeerTableStatements::addNameIndexes(_indexes);
}

int DomainPeerDbProvider::lastIid() const
{
    // An empty book has no greatest IID: -1, below every row's.
    return int(execSelectCount(
        QStringLiteral("SELECT coalesce(max(IID), -1) FROM %1 ;").arg(PeerTableStatements::quoted(*this)), {}, 0));
}

DomainPeerDbProvider::Vector DomainPeerDbProvider::selectByPeer(const QString& peer) const
{
    return execMultiSelect(
        QStringLiteral("SELECT * FROM %1 WHERE \"Peer\" = ?;").arg(PeerTableStatements::quoted(*this)), { peer });
}

// The pair is unique, so at most one row can match.
DomainPeerDbProvider::Pointer DomainPeerDbProvider::selectByPeer(const QString& folder, const QString& peer) const
{
    return execSingleSelect(QStringLiteral("SELECT * FROM %1 WHERE \"Folder\" = ? AND \"Peer\" = ?;")
                                .arg(PeerTableStatements::quoted(*this)),
        { folder, peer });
}

DomainPeerDbProvider::Vector DomainPeerDbProvider::selectBy(
    const QString& folder, Kestrune::Environment::ObjectState state) const
{
    return execMultiSelect(QStringLiteral("SELECT * FROM %1 WHERE \"Folder\" = ? AND \"ObjectState\" = ?;")
                               .arg(PeerTableStatements::quoted(*this)),
        { folder, int(state) });
}

bool DomainPeerDbProvider::updateAvatar(const QByteArray& avatar, int iid) const
{
    return execManipulationQuery(
        QStringLiteral("UPDATE %1 SET \"Avatar\" = ? WHERE \"IID\" = ?;").arg(PeerTableStatements::quoted(*this)),
        { avatar, iid });
}

bool DomainPeerDbProvider::updateObjectState(const QString& folder, Kestrune::Environment::ObjectState state) const
{
    return PeerTableStatements::updateObjectState(*this, folder, state);
}

bool DomainPeerDbProvider::removeBy(const QString& folder, Kestrune::Environment::ObjectState state) const
{
    return execManipulationQuery(QStringLiteral("DELETE FROM %1 WHERE \"Folder\" = ? AND \"ObjectState\" = ?;")
                                     .arg(PeerTableStatements::quoted(*this)),
        { folder, int(state) });
}

QByteArray DomainPeerDbProvider::pageStatement() const
{
    QStringList insert;
    QStringList update;
    QStringList returning;
    // The order of this walk fixes the parameter numbers and the positions of the returned
    // columns; writePageNatively() relies on both.
    for (const DbProviderData& column : _composer.columns()) {
        if (!_composer.isNotInsertColumn(column)) {
            insert << quotedName(column.name());
        }
        if (!_composer.isNotUpdateColumn(column)) {
            // "excluded" is the row that failed to insert, so an update takes its values from
            // there and needs no parameters of its own.
            update << QStringLiteral("%1 = excluded.%1").arg(quotedName(column.name()));
        }
        // On a conflict the stored row keeps its key, and RETURNING gives that key rather than a
        // new one.
        if (column.isAutoIncrement()) {
            returning << quotedName(column.name());
        }
    }
    QStringList places;
    for (int i = 0; i < insert.size(); ++i) {
        places << QStringLiteral("?");
    }
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT(\"Folder\", \"Peer\") DO UPDATE SET %4")
                      .arg(PeerTableStatements::quoted(*this), insert.join(QLatin1Char(',')),
                          places.join(QLatin1Char(',')), update.join(QLatin1Char(',')));
    if (!returning.isEmpty()) {
        sql += QStringLiteral(" RETURNING ") + returning.join(QLatin1Char(','));
    }
    return sql.toUtf8();
}

bool DomainPeerDbProvider::insertOrUpdatePage(const Vector& peers)
{
    if (peers.isEmpty()) {
        return true;
    }
    bool unbindable = false;
    if (writePageNatively(peers, &unbindable)) {
        return true;
    }
    // A failed statement leaves unbindable false, so the page is not tried a second time and the
    // error stays with the caller.
    return unbindable && insertOrUpdate(peers);
}

bool DomainPeerDbProvider::writePageNatively(const Vector& peers, bool* unbindable)
{
    // A closed connection counts as one without a handle and takes the generic path too.
    sqlite3* handle = _database.isOpen() ? SqliteCipherDriver::sqliteHandle(_database.driver()) : nullptr;
    if (!handle) {
        *unbindable = true;
        return false;
    }
    // Only the text is kept between pages; the statement is prepared anew for each page.
    if (m_pageStatement.isEmpty()) {
        m_pageStatement = pageStatement();
    }
    if (!beginWrite()) {
        return false;
    }
    // Null until prepared, so that fail() may finalize it even when the prepare itself failed:
    // SQLite ignores a null statement.
    sqlite3_stmt* statement = nullptr;
    const auto fail = [&]() {
        // The message is taken first, because finalizing and rolling back use the same handle and
        // can replace it. The error is set last, so that the rollback cannot overwrite it.
        const QSqlError error(QStringLiteral("Exec INSERT OR UPDATE query failed!"),
            QString::fromUtf8(sqlite3_errmsg(handle)), QSqlError::StatementError);
        sqlite3_finalize(statement);
        rollbackWrite();
        setLastError(error);
        return false;
    };
    if (sqlite3_prepare_v2(handle, m_pageStatement.constData(), m_pageStatement.size(), &statement, nullptr)
            != SQLITE_OK
        || !statement) {
        return fail();
    }
    const QList<DbProviderData>& columns = _composer.columns();
    // These point into the composer's column list, which must not change while the page is
    // written.
    QVector<const DbProviderData*> bound;
    QVector<const DbProviderData*> keys;
    for (const DbProviderData& column : columns) {
        if (!_composer.isNotInsertColumn(column)) {
            bound << &column;
        }
        if (column.isAutoIncrement()) {
            keys << &column;
        }
    }
    // Declared outside the loop, so that each value outlives the step that uses it.
    QVector<QVariant> values(bound.size());
    for (const QSharedPointer<DomainPeer>& peer : peers) {
        // The mapped columns read from and write to the current _object, so it must be set before
        // any value() or setValue().
        _object = peer;
        int rc = SQLITE_OK;
        for (int i = 0; i < bound.size() && rc == SQLITE_OK; ++i) {
            values[i] = bound.at(i)->value();
            // One such value gives up the whole page: if the third entry has it, the two rows
            // already written are rolled back, and the generic path starts again from the first.
            if (!NativeWrite::canBind(values.at(i))) {
                sqlite3_finalize(statement);
                rollbackWrite();
                *unbindable = true;
                return false;
            }
            // SQLite counts parameters from 1 but result columns from 0: bound column 0 goes to
            // parameter 1, while key 0 is read from result column 0.
            rc = NativeWrite::bind(statement, i + 1, values.at(i));
        }
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(statement);
        }
        // With RETURNING, the first step yields the row with the key and a second one is needed to
        // reach SQLITE_DONE. Without key columns the first step is already done.
        if (rc == SQLITE_ROW) {
            for (int k = 0; k < keys.size(); ++k) {
                keys.at(k)->setValue(QVariant(qlonglong(sqlite3_column_int64(statement, k))));
            }
            rc = sqlite3_step(statement);
        }
        // A failed bind ends here as well, since it skips the step and leaves its own code in rc.
        if (rc != SQLITE_DONE) {
            return fail();
        }
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    _object.reset();
    // Finalized before the commit, so that no statement is still open when the write ends.
    sqlite3_finalize(statement);
    return commitWrite();
}
