#pragma once

#include "DbForeignKey.h"
#include "DbProvider.h"
#include "OfflineChange.h"

#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <optional>

/// The journal of offline changes that belongs to one object table: the table
/// "<base name>_OfflineChanges" with the columns ID, IID, Command, Param and
/// ErrorInfo (the JSON form of the last server error).
///
/// A command journals itself before it runs:
///
///     OfflineChangesDbProvider journal("Mails", db, DbForeignKey());
///     journal.prepare();
///     for (const auto& earlier : journal.selectUnique(iid, command)) journal.remove(earlier);
///     auto change = QSharedPointer<OfflineChange>::create();
///     change->setIid(iid); change->setCommand(command); change->setParam(params);
///     journal.insert(change);               // change->id() now holds the row's key
///     ...
///     change->setErrorInfo(TransactionErrorInfo(transaction));
///     journal.update(change);               // the server refused: keep why
class OfflineChangesDbProvider : public DbProvider<OfflineChange>
{
public:
    OfflineChangesDbProvider(const QString& baseName, const QSqlDatabase& database, const DbForeignKey& foreignKey);

    /// Every row of that object and command (there may be several).
    QVector<QSharedPointer<OfflineChange>> selectUnique(qint64 iid, const QString& command) const;
    /// Every row of that command.
    QVector<QSharedPointer<OfflineChange>> selectByCommand(const QString& command) const;
    /// The rows of the object @p iid made before the row of journal key @p id (a smaller
    /// key), in the order made; empty also on a failure (lastError()).
    QVector<QSharedPointer<OfflineChange>> selectEarlier(qint64 iid, qint64 id) const;
    /// Removes the row of journal key @p id (no row is no error). The statement is kept
    /// prepared on the connection for the next booking; false on a failure (lastError()).
    bool removeById(qint64 id);
    /// How many rows the object @p iid has left; -1 on a failure (lastError()). Kept prepared.
    qint64 countOf(qint64 iid) const;
    /// Whether the row of journal key @p id is still there for the object @p iid and the
    /// command @p command, found by its key (what selectUnique() would tell of it, without
    /// reading the object's rows); nullopt on a failure (lastError()). Kept prepared.
    std::optional<bool> holds(qint64 id, qint64 iid, const QString& command) const;
    /// The non-empty stored errors of the object's rows, in row order; empty also
    /// when the select fails (which is logged).
    QVector<TransactionErrorInfo> selectTransactionErrorInfo(int iid) const;
};
