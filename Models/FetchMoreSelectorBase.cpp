#include "Models/FetchMoreSelectorBase.h"

#include "Transactions/OwnThread.h"

#include <QMetaType>

FetchMoreSelectorBase::FetchMoreSelectorBase(QObject* parent)
    : QObject(parent)
    , m_cancellation(QSharedPointer<SelectorCancellation>::create())
{
    static const int registered = qRegisterMetaType<QVector<QVariant>>("QVector<QVariant>");
    Q_UNUSED(registered)
}

void FetchMoreSelectorBase::handOver(int offset, int limit, QVector<QVariant> rows)
{
    if (!m_handler) {
        return;
    }
    // The step owns the rows and the handler: the pool may delete the selector before it runs.
    onOwnThread(
        m_receiver, [cancellation = m_cancellation, handler = m_handler, offset, limit, rows = std::move(rows)] {
            if (!cancellation->isCancelled()) {
                handler(offset, limit, rows);
            }
        });
}
