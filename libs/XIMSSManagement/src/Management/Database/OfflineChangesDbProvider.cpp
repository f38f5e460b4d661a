/*
 * Maps journal rows to OfflineChange objects and runs the selects, counts and deletes that replays
 * and bookings ask of the journal. The constructor binds the columns to the object's accessors,
 * and the selects that return rows work through that mapping. removeById(), holds() and countOf()
 * send their own SQL through NativeWrite or NativeSelect instead, and turn to the base class's
 * query helpers when those are not available. These three clear the last error first, so that
 * lastError() afterwards speaks of that call.
 */
#include "OfflineChangesDbProvider.h"

#include "ErrorInfo.h"
#include "NativeSelect.h"
#include "NativeWrite.h"

#include <QDebug>

OfflineChangesDbProvider::OfflineChangesDbProvider(
    const QString& baseName, const QSqlDatabase& database, const DbForeignKey& foreignKey)
    : DbProvider<OfflineChange>(baseName + QStringLiteral("_OfflineChanges"), database)
{
    using C = DbProviderData;
    mapFieldM(C(QStringLiteral("ID"), C::PrimaryKey | C::AutoIncrement | C::NotNull), &OfflineChange::setId,
        &OfflineChange::id);
    mapFieldM(C(QStringLiteral("IID"), C::NotNull), &OfflineChange::setIid, &OfflineChange::iid);
    mapFieldM(C(QStringLiteral("Command"), C::NotNull), &OfflineChange::setCommand, &OfflineChange::command);
    mapFieldM(C(QStringLiteral("Param"), C::NotNull), &OfflineChange::setParam, &OfflineChange::param);
    // Mapped with lambdas because the column stores JSON while the object holds a
    // TransactionErrorInfo; both work on _object, the record being read or written.
    mapField(
        QStringLiteral("ErrorInfo"),
        [this](const QVariant& value) {
            // NULL (a column added by an update script, never written) reads as no error.
            _object->setErrorInfo(value.isNull() ? TransactionErrorInfo() : TransactionErrorInfo(value));
        },
        [this]() { return _object->errorInfo().toJson(); });
    if (!foreignKey.isEmpty()) {
        _composer.addForeignKey(foreignKey);
    }
}

QVector<QSharedPointer<OfflineChange>> OfflineChangesDbProvider::selectUnique(qint64 iid, const QString& command) const
{
    return execMultiSelect(
        _composer.selectAllQuery(QStringLiteral(" WHERE \"IID\" = ? AND \"Command\" = ?;")), { iid, command });
}

QVector<QSharedPointer<OfflineChange>> OfflineChangesDbProvider::selectByCommand(const QString& command) const
{
    return execMultiSelect(_composer.selectAllQuery(QStringLiteral(" WHERE \"Command\" = ?;")), { command });
}

QVector<QSharedPointer<OfflineChange>> OfflineChangesDbProvider::selectEarlier(qint64 iid, qint64 id) const
{
    // The result is empty both for no earlier rows and for a failure, so waitsForEarlier() asks
    // isError() next; an error left by a previous call must not answer for this one.
    clearLastError();
    // The strict comparison keeps the row itself out, or it would wait for itself: with rows 3, 5
    // and 8 of one object, id 8 gives 3 and 5, and id 3 gives none.
    return execMultiSelect(
        _composer.selectAllQuery(QStringLiteral(" WHERE \"IID\" = ? AND \"ID\" < ? ORDER BY \"ID\";")), { iid, id });
}

QVector<TransactionErrorInfo> OfflineChangesDbProvider::selectTransactionErrorInfo(int iid) const
{
    const auto rows = select(qMakePair(QStringLiteral("IID"), QVariant(iid)));
    if (isError()) {
        qCritical() << DBErrorInfo(lastError()).toQString();
        return {};
    }
    QVector<TransactionErrorInfo> errors;
    for (const auto& row : rows) {
        const TransactionErrorInfo error = row->errorInfo();
        if (!error.isEmpty()) {
            errors.append(error);
        }
    }
    return errors;
}

bool OfflineChangesDbProvider::removeById(qint64 id)
{
    clearLastError();
    const QString sql = QStringLiteral("DELETE FROM \"%1\" WHERE \"ID\" = ?;").arg(tableName());
    NativeWrite statement(_database, sql);
    if (!statement.isAvailable()) {
        return execManipulationQuery(sql, { id });
    }
    if (!statement.exec({ id })) {
        setLastError(statement.error());
        logStepFailure("Exec query", sql);
        return false;
    }
    return true;
}

std::optional<bool> OfflineChangesDbProvider::holds(qint64 id, qint64 iid, const QString& command) const
{
    clearLastError();
    const QString sql
        = QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"ID\" = ? AND \"IID\" = ? AND \"Command\" = ?;")
              .arg(tableName());
    const QList<QVariant> values { id, iid, command };
    NativeSelect select(_database, sql, values);
    if (!select.isAvailable()) {
        const qint64 count = execSelectCount(sql, values, 0);
        // A negative count is a failed read and becomes nullopt, kept apart from 0, which says
        // that the row is gone.
        return count < 0 ? std::nullopt : std::optional<bool>(count > 0);
    }
    // COUNT(*) gives one row even when nothing matches, so a missing row is a failure too; when
    // the statement carries no error of its own, one is made up so that lastError() is not empty.
    if (!select.exec() || !select.next()) {
        setLastError(select.error().isValid()
                ? select.error()
                : QSqlError(QStringLiteral("No count"), QString(), QSqlError::StatementError));
        logStepFailure("Exec query", sql);
        return std::nullopt;
    }
    return select.integer(0) > 0;
}

qint64 OfflineChangesDbProvider::countOf(qint64 iid) const
{
    clearLastError();
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"IID\" = ?;").arg(tableName());
    NativeSelect select(_database, sql, { iid });
    if (!select.isAvailable()) {
        return execSelectCount(sql, { iid }, 0);
    }
    if (!select.exec() || !select.next()) {
        setLastError(select.error().isValid()
                ? select.error()
                : QSqlError(QStringLiteral("No count"), QString(), QSqlError::StatementError));
        logStepFailure("Exec query", sql);
        // Not 0, which would tell the caller that the object has no changes left.
        return -1;
    }
    return select.value(0).toLongLong();
}
