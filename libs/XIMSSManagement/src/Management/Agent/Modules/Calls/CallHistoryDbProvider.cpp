/*
 * Maps call log entries to table rows and answers what CallManager asks before it stores a fetched
 * log. lastCallDate() tells a first load from a later one, and storedCallIds() then picks out the
 * calls already kept. Failed queries are logged, and their error is kept for lastError().
 */
#include "Agent/Modules/Calls/CallHistoryDbProvider.h"

#include "Database/ErrorInfo.h"

#include <QDebug>
#include <QSqlQuery>

CallHistoryDbProvider::CallHistoryDbProvider(const QSqlDatabase& database)
    : DbProvider<CallHistoryEntry>(QStringLiteral("CallHistory"), database)
{
    using C = DbProviderData;
    mapFieldM(C(QStringLiteral("IID"), C::PrimaryKey | C::AutoIncrement | C::NotNull), &CallHistoryEntry::setIid,
        &CallHistoryEntry::iid);
    // CallId is not the key, so CallManager filters repeated calls through storedCallIds() before
    // it inserts.
    mapFieldM(C(QStringLiteral("CallId"), C::NotNull), &CallHistoryEntry::setCallId, &CallHistoryEntry::callId);
    mapFieldM(C(QStringLiteral("To"), C::NotNull), &CallHistoryEntry::setTo, &CallHistoryEntry::to);
    mapFieldM(C(QStringLiteral("RealName"), C::NotNull), &CallHistoryEntry::setRealname, &CallHistoryEntry::realName);
    mapFieldM(
        C(QStringLiteral("Connected"), C::NotNull), &CallHistoryEntry::setConnected, &CallHistoryEntry::connected);
    mapFieldM(C(QStringLiteral("Disconnected"), C::NotNull), &CallHistoryEntry::setDisconnected,
        &CallHistoryEntry::disconnected);
    mapFieldM(C(QStringLiteral("Started"), C::NotNull), &CallHistoryEntry::setStarted, &CallHistoryEntry::started);
    mapFieldM(C(QStringLiteral("DialogError"), C::NotNull), &CallHistoryEntry::setDialogError,
        &CallHistoryEntry::dialogError);
    // The enum is stored as its integer, so renumbering CallType would change the meaning of
    // stored rows.
    mapField(
        QStringLiteral("CallType"),
        [this](const QVariant& value) { _object->setCallType(CallHistoryEntry::CallType(value.toInt())); },
        [this]() { return QVariant(int(_object->callType())); });
    mapFieldM(QStringLiteral("Unseen"), &CallHistoryEntry::setUnseen, &CallHistoryEntry::unseen);
}

QDateTime CallHistoryDbProvider::lastCallDate() const
{
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("select max(Started) from CallHistory")) || !query.isActive()) {
        updateLastError(query);
        qCritical().noquote() << DBErrorInfo(query.lastError()).toQString();
        return QDateTime();
    }
    // max() gives one row even for an empty table; its NULL converts to a null date, which
    // CallManager takes as the first load.
    return query.next() ? query.value(0).toDateTime() : QDateTime();
}

std::optional<QSet<QString>> CallHistoryDbProvider::storedCallIds(const QStringList& callIds) const
{
    // In slices, well below SQLite's limit of bound values in one statement.
    constexpr int Slice = 200;
    QSet<QString> found;
    // For example, 450 ids are asked for as 200, 200 and 50. An empty list runs no query and gives
    // an empty set, not nullopt.
    for (int first = 0; first < callIds.size(); first += Slice) {
        const QStringList slice = callIds.mid(first, Slice);
        QStringList marks;
        for (int i = 0; i < slice.size(); ++i) {
            marks.append(QStringLiteral("?"));
        }
        QSqlQuery query(database());
        query.prepare(QStringLiteral("select CallId from CallHistory where CallId in (%1)").arg(marks.join(',')));
        for (const QString& id : slice) {
            query.addBindValue(id);
        }
        if (!query.exec()) {
            updateLastError(query);
            qCritical().noquote() << DBErrorInfo(query.lastError()).toQString();
            // One failed slice drops the earlier finds too, as a partial set would make stored
            // calls look new.
            return std::nullopt;
        }
        while (query.next()) {
            found.insert(query.value(0).toString());
        }
    }
    return found;
}

CallHistoryDbProvider::Vector CallHistoryDbProvider::selectAll() const
{
    // IID settles the order of calls that started at the same time.
    return execMultiSelect(composer().selectAllQuery(QStringLiteral(" ORDER BY Started, IID;")), {});
}
