/*
 * Maps the spans of chat history to journal rows and adds the queries that the table template's
 * mapping doesn't cover: deletion by span, by list of spans or by chat, and the ordered read of
 * one chat. A row is identified by chat, start and end together. Values are bound to placeholders,
 * so their order must follow that of the marks in the SQL.
 */
#include "SyncRangeDbProvider.h"

#include "LibAssertion/Assert.h"

SyncRangeDbProvider::SyncRangeDbProvider(QSqlDatabase database)
    : DbProvider<SyncRange>(QStringLiteral("SyncJournal"), database)
{
    mapField(
        QStringLiteral("Name"), [this](const QVariant& v) { _object->name = v.toString(); },
        [this] { return QVariant(_object->name); });
    mapField(
        QStringLiteral("Start"), [this](const QVariant& v) { _object->start = v.toLongLong(); },
        [this] { return QVariant(_object->start); });
    mapField(
        QStringLiteral("End"), [this](const QVariant& v) { _object->end = v.toLongLong(); },
        [this] { return QVariant(_object->end); });
    mapField(
        QStringLiteral("Synced"), [this](const QVariant& v) { _object->synced = v.toBool(); },
        [this] { return QVariant(_object->synced); });
    // "Synced" stays out of the key: a span keeps its identity when its messages have been
    // fetched, so 0 to 10 can't be held both as synced and as not synced.
    _composer.setUniqueFields({ QStringLiteral("Name"), QStringLiteral("Start"), QStringLiteral("End") });
}

SyncRangeDbProvider::~SyncRangeDbProvider() = default;

// Takes the chat from the first range only, so the ranges must all belong to one chat. An empty
// list counts as success, as there is nothing to delete, if the assertion lets execution go on.
bool SyncRangeDbProvider::remove(const QVector<QSharedPointer<SyncRange>>& ranges)
{
    LIB_ASSERT(!ranges.isEmpty(), "Ranges are empty!");
    if (ranges.isEmpty()) {
        return true;
    }
    QList<QVariant> values { ranges.first()->name };
    QList<QVariant> ends;
    for (const auto& range : ranges) {
        values.append(range->start);
        ends.append(range->end);
    }
    // All starts come before all ends, as in the SQL: for 1 to 5 and 8 to 12 the bound values are
    // the name, 1, 8, 5, 12.
    values.append(ends);
    const QString marks = SqlQueryComposer::generatePositionalValues(ranges.size(), QLatin1Char(','));
    return execManipulationQuery(
        QStringLiteral("DELETE FROM %1 WHERE \"Name\" = ? AND \"Start\" IN (%2) AND \"End\" IN (%3);")
            .arg(_composer.escapedTableName(), marks, marks),
        values);
}

bool SyncRangeDbProvider::remove(QSharedPointer<SyncRange> range)
{
    return execManipulationQuery(QStringLiteral("DELETE FROM %1 WHERE \"Name\" = ? AND \"Start\" = ? AND \"End\" = ?;")
                                     .arg(_composer.escapedTableName()),
        { range->name, range->start, range->end });
}

// Drops the chat's whole journal, synced spans or not.
bool SyncRangeDbProvider::remove(const QString& name)
{
    return execManipulationQuery(
        QStringLiteral("DELETE FROM %1 WHERE Name = ?;").arg(_composer.escapedTableName()), { name });
}

// An empty name yields an empty list without a query once past the assertion.
QVector<QSharedPointer<SyncRange>> SyncRangeDbProvider::select(const ChatV2::ChatName& name)
{
    LIB_ASSERT(!name.isEmpty(), "Chat name is empty!");
    if (name.isEmpty()) {
        return {};
    }
    return execMultiSelect(QStringLiteral("SELECT * FROM %1 WHERE \"Name\" = ? ORDER BY \"Start\" DESC;")
                               .arg(_composer.escapedTableName()),
        { name });
}
