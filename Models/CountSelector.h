#pragma once

#include "Models/CountSelectorBase.h"
#include "Models/SelectorConnection.h"

#include "Database/DbProvider.h"
#include "Database/ErrorInfo.h"

#include <QDebug>
#include <QList>
#include <QRunnable>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <atomic>

/// Counts, on a thread of a pool, the rows of a table that pass a filter, on a
/// read-only clone of the owner's connection and a table object of its own
/// (createDbProvider()). Emits result(count) unless cancelled or failed.
///
///     auto* selector = new MailCountSelector(db, "\"Mailbox\" = ?", { mailbox });
///     connect(selector, &CountSelectorBase::result, model, &Model::setRowCount); // queued
///     m_cancel = selector->cancellation();   // keep this, not the selector
///     m_pool.start(selector);                // the pool deletes it after its run
///     ...
///     m_cancel->cancel();                    // safe even after the selector is gone
template <typename T>
class CountSelector : public CountSelectorBase, public QRunnable
{
public:
    /// @p filter is SQL without WHERE, written by the program, "?" for @p values;
    /// empty counts all rows.
    CountSelector(const QSqlDatabase& database, const QString& filter, const QList<QVariant>& values)
        : m_database(database)
        , m_filter(filter)
        , m_values(values)
    {
    }

    ~CountSelector() override
    {
        // The table object goes first: no handle on the clone may remain when the
        // clone is removed (by m_connection, after this body).
        delete m_provider.exchange(nullptr);
    }

    void run() override
    {
        const SelectorConnection::Clone clone(m_connection, m_database, *m_cancellation);
        if (!clone.ready()) {
            return;
        }
        DbProvider<T>* provider = createDbProvider(clone.database());
        if (provider == nullptr) {
            return;
        }
        delete m_provider.exchange(provider);
        qint64 count = -1;
        {
            SelectorCancellation::Attachment attachment(*m_cancellation, clone.database().driver());
            // A cancel() before the attachment had no statement to interrupt.
            if (isCancelled()) {
                return;
            }
            count = provider->selectCount(m_filter, m_values);
        }
        if (provider->isError() || count < 0) {
            if (!isCancelled()) {
                qCritical() << DBErrorInfo(provider->lastError()).toQString();
            }
            return;
        }
        if (!isCancelled()) {
            Q_EMIT result(static_cast<int>(count));
        }
    }

protected:
    /// A new table object for T on @p clone, ready for queries, or null. The selector owns it.
    virtual DbProvider<T>* createDbProvider(const QSqlDatabase& clone) = 0;

private:
    const QSqlDatabase m_database;
    SelectorConnection m_connection;
    const QString m_filter;
    const QList<QVariant> m_values;
    std::atomic<DbProvider<T>*> m_provider { nullptr };
};
