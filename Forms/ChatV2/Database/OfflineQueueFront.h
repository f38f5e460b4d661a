#pragma once

// The front shared by the four offline queue tables: every stored action in the user's order, an
// action written (replacing the row of its "UID") in one transaction, an action removed by its
// "UID". The database service keeps each front for its whole life; see AsyncFront.h.
//
// The user's order: a record written for the first time gets the next creation sequence over
// all four tables ("Seq"); written again it keeps its own. Every write runs on the one worker in
// the order it was queued, so the sequence is the order in which the actions were made, across
// kinds and across restarts.

#include "Forms/ChatV2/Database/AsyncFront.h"
#include "Forms/ChatV2/Database/SharedPointerUtils.h"

#include <QFuture>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>

class QThreadPool;

namespace ChatDatabase {

template <typename Provider, typename Payload>
class OfflineQueueFront
{
public:
    OfflineQueueFront(QSqlDatabase database, QThreadPool* pool)
        : m_front(database, pool)
    {
    }

    OfflineQueueFront(const OfflineQueueFront&) = delete;
    OfflineQueueFront& operator=(const OfflineQueueFront&) = delete;

    /// Every queued action, in creation sequence order (rows without one first, in scan order).
    QFuture<QList<Payload>> select() const
    {
        return m_front.run([](Provider& provider) {
            QList<Payload> records = SharedPointerUtils::Unwrap(provider.select());
            std::stable_sort(records.begin(), records.end(),
                [](const Payload& a, const Payload& b) { return a.sequence < b.sequence; });
            return records;
        });
    }
    /// False when a NOT NULL column is empty; nothing is stored then. The stored record's
    /// sequence is the one it already has, else the next one (the payload's own is ignored).
    QFuture<bool> upsert(const Payload& payload)
    {
        return m_front.run(
            [payload](Provider& provider) {
                auto stored = QSharedPointer<Payload>::create(payload);
                stored->sequence = sequenceFor(provider, payload.uid);
                return provider.replace(stored);
            },
            false);
    }
    /// True also when no row has the payload's "UID".
    QFuture<bool> remove(const Payload& payload)
    {
        return m_front.run(
            [payload](Provider& provider) { return provider.remove(QSharedPointer<Payload>::create(payload)); }, false);
    }

    /// The tables that share one creation sequence.
    static QStringList queueTables()
    {
        return { QStringLiteral("OfflineMessage"), QStringLiteral("OfflineForwardMessage"),
            QStringLiteral("OfflineEditMessage"), QStringLiteral("OfflineDeleteMessage"),
            QStringLiteral("OfflineChatCommand") };
    }

private:
    static qint64 sequenceFor(Provider& provider, const QString& uid)
    {
        const QSqlDatabase database = provider.database();
        QSqlQuery own(database);
        own.prepare(
            QStringLiteral("SELECT \"Seq\" FROM %1 WHERE \"UID\" = ?;").arg(provider.composer().escapedTableName()));
        own.addBindValue(uid);
        if (own.exec() && own.next() && own.value(0).toLongLong() > 0) {
            return own.value(0).toLongLong();
        }
        own.finish();
        qint64 highest = 0;
        for (const QString& table : queueTables()) {
            QSqlQuery top(database);
            // A table not made yet (or without the column) counts as empty.
            if (top.exec(QStringLiteral("SELECT MAX(\"Seq\") FROM \"%1\";").arg(table)) && top.next()) {
                highest = std::max(highest, top.value(0).toLongLong());
            }
        }
        return highest + 1;
    }

    SingleProviderFront<Provider> m_front;
};

} // namespace ChatDatabase
