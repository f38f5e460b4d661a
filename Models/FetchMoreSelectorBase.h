#pragma once

#include "Models/SelectorCancellation.h"

#include "Database/ErrorInfo.h"

#include <QDebug>
#include <QObject>
#include <QSharedPointer>
#include <QVariant>
#include <QVector>

#include <functional>

/// The hand-over and the signal of a background page load; see FetchMoreSelector.
class FetchMoreSelectorBase : public QObject
{
    Q_OBJECT

public:
    /// Takes the requested offset and limit and the rows read, each a QVariant holding a
    /// QSharedPointer<T>; there may be fewer rows than the limit.
    using RowsHandler = std::function<void(int offset, int limit, const QVector<QVariant>& rows)>;

    explicit FetchMoreSelectorBase(QObject* parent = nullptr);

    /// The rows of the run are handed to @p receiver's thread through the one hand-over
    /// (onOwnThread()) and given to @p handler there, unless the run was cancelled by then:
    /// they are the receiver's only after that hop, and nothing of them stays with the
    /// selector. Set it before the selector starts; @p receiver outlives the run (its owner
    /// waits for its pool), and a run without a receiver delivers nothing.
    void deliverTo(QObject* receiver, RowsHandler handler)
    {
        m_receiver = receiver;
        m_handler = std::move(handler);
    }

    /// Marks the selector cancelled and interrupts its running statement. Call it only
    /// while the selector surely exists; otherwise use cancellation().
    void cancel() { m_cancellation->cancel(); }
    /// The cancellation state, which outlives the selector.
    QSharedPointer<SelectorCancellation> cancellation() const { return m_cancellation; }

Q_SIGNALS:
    /// The run is over, whatever its outcome; emitted after the rows were handed over.
    void finished();

protected:
    bool isCancelled() const { return m_cancellation->isCancelled(); }

    /// Hands the rows that @p provider read to the receiver (deliverTo()), unless the run was
    /// cancelled or the read failed (a failure of a run that was not cancelled is logged).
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
        handOver(offset, limit, std::move(variants));
    }

    const QSharedPointer<SelectorCancellation> m_cancellation;

private:
    void handOver(int offset, int limit, QVector<QVariant> rows);

    QObject* m_receiver = nullptr;
    RowsHandler m_handler;
};
