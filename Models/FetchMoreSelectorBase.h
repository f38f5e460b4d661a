#pragma once

#include "Models/SelectorCancellation.h"

#include "Database/ErrorInfo.h"

#include <QDebug>
#include <QObject>
#include <QSharedPointer>
#include <QVariant>
#include <QVector>

/// The signals of a background page load; see FetchMoreSelector.
class FetchMoreSelectorBase : public QObject
{
    Q_OBJECT

public:
    explicit FetchMoreSelectorBase(QObject* parent = nullptr);

    /// Marks the selector cancelled and interrupts its running statement. Call it only
    /// while the selector surely exists; otherwise use cancellation().
    void cancel() { m_cancellation->cancel(); }
    /// The cancellation state, which outlives the selector.
    QSharedPointer<SelectorCancellation> cancellation() const { return m_cancellation; }

Q_SIGNALS:
    /// The requested offset and limit and the rows read, each a QVariant holding a
    /// QSharedPointer<T>; there may be fewer rows than @p limit.
    void result(int offset, int limit, const QVector<QVariant>& rows);
    /// The run is over, whatever its outcome.
    void finished();

protected:
    bool isCancelled() const { return m_cancellation->isCancelled(); }

    /// Hands the rows that @p provider read on as result(), unless the run was cancelled
    /// or the read failed (a failure of a run that was not cancelled is logged).
    template <typename Provider, typename T>
    void deliver(const Provider& provider, int offset, int limit, const QVector<QSharedPointer<T>>& rows)
    {
        if (provider.isError()) {
            if (!isCancelled()) {
                qCritical().noquote() << DBErrorInfo(provider.lastError()).toQString();
            }
            return;
        }
        if (isCancelled()) {
            return;
        }
        QVector<QVariant> variants;
        variants.reserve(rows.size());
        for (const QSharedPointer<T>& row : rows) {
            variants.append(QVariant::fromValue(row));
        }
        Q_EMIT result(offset, limit, variants);
    }

    const QSharedPointer<SelectorCancellation> m_cancellation;
};
