#pragma once

#include "Models/FetchMoreSelectorBase.h"
#include "Models/SelectorConnection.h"

#include "Database/DbProvider.h"
#include "Database/ErrorInfo.h"

#include <QDebug>
#include <QList>
#include <QRunnable>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>

#include <atomic>

/// Loads, on a thread of a pool, one page of a table (@p limit rows after
/// @p offset, in the given ordering) on a read-only clone of the owner's
/// connection. Hands (offset, limit, rows) to its receiver's thread (deliverTo()) unless
/// cancelled or failed, and emits finished() in every case. Cancel through cancellation(),
/// as with CountSelector.
template <typename T>
class FetchMoreSelector : public FetchMoreSelectorBase, public QRunnable
{
public:
    /// @p filter: SQL without WHERE, "?" for @p values (empty: all rows);
    /// @p ordering: an ORDER BY text without the keywords (empty: natural order).
    FetchMoreSelector(const QSqlDatabase& database, const QString& filter, const QString& ordering,
        const QList<QVariant>& values, int offset, int limit)
        : m_database(database)
        , m_filter(filter)
        , m_ordering(ordering)
        , m_values(values)
        , m_offset(offset)
        , m_limit(limit)
    {
    }

    ~FetchMoreSelector() override
    {
        // The table object goes before the clone (m_connection, after this body).
        delete m_provider.exchange(nullptr);
    }

    void run() override
    {
        load();
        Q_EMIT finished();
    }

protected:
    /// A new table object for T on @p clone, ready for queries, or null. The selector owns it.
    virtual DbProvider<T>* createDbProvider(const QSqlDatabase& clone) = 0;
    /// The statement of the page on @p provider, with what it binds in @p values: by default
    /// the table's own select with the filter and the ordering, then the limit and the offset.
    virtual QString pageQuery(const DbProvider<T>& provider, QList<QVariant>& values) const
    {
        values = m_values;
        values << m_limit << m_offset;
        return provider.composer().selectLimitQuery(m_filter, m_ordering);
    }
    const QString& filter() const { return m_filter; }
    const QString& ordering() const { return m_ordering; }
    const QList<QVariant>& filterValues() const { return m_values; }
    int offset() const { return m_offset; }
    int limit() const { return m_limit; }

private:
    void load()
    {
        // A clone that failed to open goes on: the failure shows, and is logged, when the
        // table object is made on it or queried.
        const SelectorConnection::Clone clone(m_connection, m_database, *m_cancellation);
        if (!clone.opened()) {
            return;
        }
        DbProvider<T>* provider = createDbProvider(clone.database());
        if (provider == nullptr) {
            return;
        }
        delete m_provider.exchange(provider);
        if (isCancelled()) {
            return;
        }
        QList<QVariant> values;
        const QString sql = pageQuery(*provider, values);
        QVector<QSharedPointer<T>> rows;
        {
            SelectorCancellation::Attachment attachment(*m_cancellation, clone.database().driver());
            // A cancel() before the attachment had no statement to interrupt.
            if (isCancelled()) {
                return;
            }
            rows = provider->execMultiSelect(sql, values);
        }
        deliver(*provider, m_offset, m_limit, rows);
    }

    const QSqlDatabase m_database;
    SelectorConnection m_connection;
    const QString m_filter;
    const QString m_ordering;
    const QList<QVariant> m_values;
    std::atomic<DbProvider<T>*> m_provider { nullptr };
    const int m_offset;
    const int m_limit;
};
