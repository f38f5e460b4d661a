#pragma once

// The front shared by the four offline queue tables: every stored action in table order, an
// action written (replacing the row of its "UID") in one transaction, an action removed by its
// "UID". The database service keeps each front for its whole life; see AsyncFront.h.

#include "Forms/ChatV2/Database/AsyncFront.h"
#include "Forms/ChatV2/Database/SharedPointerUtils.h"

#include <QFuture>
#include <QList>
#include <QSqlDatabase>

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

    /// Every queued action, in the table's scan order (a replaced row comes last).
    QFuture<QList<Payload>> select() const
    {
        return m_front.run([](Provider& provider) { return SharedPointerUtils::Unwrap(provider.select()); });
    }
    /// False when a NOT NULL column is empty; nothing is stored then.
    QFuture<bool> upsert(const Payload& payload)
    {
        return m_front.run(
            [payload](Provider& provider) { return provider.replace(QSharedPointer<Payload>::create(payload)); },
            false);
    }
    /// True also when no row has the payload's "UID".
    QFuture<bool> remove(const Payload& payload)
    {
        return m_front.run(
            [payload](Provider& provider) { return provider.remove(QSharedPointer<Payload>::create(payload)); }, false);
    }

private:
    SingleProviderFront<Provider> m_front;
};

} // namespace ChatDatabase
