#pragma once

#include "Models/SelectorCancellation.h"

#include <QObject>
#include <QSharedPointer>

/// The signals of a background count; see CountSelector.
class CountSelectorBase : public QObject
{
    Q_OBJECT

public:
    explicit CountSelectorBase(QObject* parent = nullptr);

    /// Marks the selector cancelled and interrupts its running statement. Call it only
    /// while the selector surely exists; otherwise use cancellation().
    void cancel() { m_cancellation->cancel(); }
    /// The cancellation state, which outlives the selector.
    QSharedPointer<SelectorCancellation> cancellation() const { return m_cancellation; }

Q_SIGNALS:
    /// The number of matching rows (not emitted on failure or when cancelled).
    void result(int value);

protected:
    bool isCancelled() const { return m_cancellation->isCancelled(); }

    const QSharedPointer<SelectorCancellation> m_cancellation;
};
