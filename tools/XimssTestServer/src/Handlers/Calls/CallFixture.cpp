/*
 * Copies the "calls" object of a fixture into the server state: the ring time-out first, then the
 * written-out logs, then the generated ones. Each part is checked as it is read, and the first bad
 * entry stops the load. What was stored before that point stays in the state, so a caller that
 * gets false holds a partly loaded state.
 */
#include "Handlers/Calls/CallFixture.h"

#include "XimssTestServer/CallStore.h"
#include "XimssTestServer/ServerState.h"

#include <QDateTime>
#include <QJsonArray>

#include <algorithm>

namespace XimssTest {

namespace {

// Inclusive: 1000000 records still load, 1000001 is refused.
constexpr int MaxGenerated = 1000000;

// Returns false in every case, so a check can report and leave in one statement; a null error
// pointer just loses the text.
bool fail(QString* error, const QString& text)
{
    if (error) {
        *error = text;
    }
    return false;
}

// A missing or unreadable time comes back invalid rather than as an error; the caller decides
// which times are required.
QDateTime timeOf(const QJsonObject& record, const QString& key)
{
    return QDateTime::fromString(record.value(key).toString(), Qt::ISODate).toUTC();
}

} // namespace

bool loadCallFixture(const QJsonObject& calls, ServerState& state, QString* error)
{
    // Without the key the time-out already in the state is kept; a negative or non-numeric value
    // becomes 0.
    if (calls.contains(QStringLiteral("ringTimeoutMs"))) {
        state.calls.ringTimeoutMs = qMax(0, calls.value(QStringLiteral("ringTimeoutMs")).toInt());
    }
    const QJsonObject logs = calls.value(QStringLiteral("logs")).toObject();
    for (auto it = logs.begin(); it != logs.end(); ++it) {
        QVector<CallLogRecord>& log = state.calls.logs[it.key()];
        for (const QJsonValue& value : it.value().toArray()) {
            const QJsonObject object = value.toObject();
            CallLogRecord record;
            record.callId = object.value(QStringLiteral("callId")).toString();
            record.peer = object.value(QStringLiteral("peer")).toString();
            record.realName = object.value(QStringLiteral("realName")).toString();
            const QString direction = object.value(QStringLiteral("direction")).toString(QStringLiteral("out"));
            if (direction != QLatin1String("inp") && direction != QLatin1String("out")) {
                return fail(error, QStringLiteral("call log of %1: direction \"%2\"").arg(it.key(), direction));
            }
            record.incoming = direction == QLatin1String("inp");
            record.started = timeOf(object, QStringLiteral("started"));
            if (!record.started.isValid()) {
                return fail(error, QStringLiteral("call log of %1: a record without a valid start").arg(it.key()));
            }
            record.connected = timeOf(object, QStringLiteral("connected"));
            record.disconnected = timeOf(object, QStringLiteral("disconnected"));
            // A record without an end gets zero length: connected at 09:00:05 it also ends at
            // 09:00:05, and unanswered it ends at its start.
            if (!record.disconnected.isValid()) {
                record.disconnected = record.connected.isValid() ? record.connected : record.started;
            }
            record.dialogError = object.value(QStringLiteral("dialogError")).toString();
            record.dialogApp = object.value(QStringLiteral("dialogApp")).toString();
            log.append(record);
        }
        // Sorts the whole log, including records it held before this load; being stable, it keeps
        // records with equal starts in their order.
        std::stable_sort(log.begin(), log.end(),
            [](const CallLogRecord& a, const CallLogRecord& b) { return a.started < b.started; });
    }
    const QJsonObject generated = calls.value(QStringLiteral("generatedLogs")).toObject();
    for (auto it = generated.begin(); it != generated.end(); ++it) {
        // The default of -1 makes a value that is not a whole number fail the range check below
        // instead of passing as 0.
        const int count = it.value().toInt(-1);
        if (count < 0 || count > MaxGenerated) {
            return fail(error, QStringLiteral("generated call log of %1: %2 records").arg(it.key()).arg(count));
        }
        state.calls.generateLog(it.key(), count, QDateTime::currentDateTimeUtc());
    }
    return true;
}

} // namespace XimssTest
