/*
 * Remembers requested rows as persistent indexes, so that repeated reports of the visible rows do
 * not repeat their requests. A call to prefetch() first prunes that list, then offers the
 * remaining rows to the fetch callback until the batch is full. Between calls, the model's signals
 * remove entries whose rows changed or went away.
 */
#include "Models/VisibleRowsPrefetcher.h"

#include <QAbstractItemModel>

#include <algorithm>

VisibleRowsPrefetcher::VisibleRowsPrefetcher(QAbstractItemModel* model, Fetch fetch)
    : QObject(model)
    , m_model(model)
    , m_fetch(std::move(fetch))
{
    connect(model, &QAbstractItemModel::dataChanged, this, &VisibleRowsPrefetcher::forgetChanged);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &VisibleRowsPrefetcher::forgetGone);
    connect(model, &QAbstractItemModel::modelReset, this, [this]() { m_awaited.clear(); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this]() { m_awaited.clear(); });
}

VisibleRowsPrefetcher::~VisibleRowsPrefetcher() = default;

VisibleRowsPrefetcher* VisibleRowsPrefetcher::of(const QAbstractItemModel* model)
{
    // Relies on the constructor making the model the parent; a prefetcher deeper in the object
    // tree is not found.
    return model ? model->findChild<VisibleRowsPrefetcher*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QAbstractItemModel* VisibleRowsPrefetcher::model() const
{
    return m_model;
}

int VisibleRowsPrefetcher::prefetch(const QVector<int>& rows)
{
    forgetGone();
    m_awaited.erase(std::remove_if(m_awaited.begin(), m_awaited.end(),
                        [&rows](const QPersistentModelIndex& index) { return !rows.contains(index.row()); }),
        m_awaited.end());
    const QVector<int> awaited = awaitedRows();
    int asked = 0;
    for (const int row : rows) {
        // Only rows whose fetch returned true count: with 60 rows shown and 20 of them complete,
        // the other 40 all fit in one batch.
        if (asked == BatchLimit) {
            break;
        }
        if (row < 0 || row >= m_model->rowCount() || awaited.contains(row)) {
            continue;
        }
        if (!m_fetch(row)) {
            continue;
        }
        // A persistent index follows its row: after two insertions above row 5, it reports row 7.
        m_awaited.append(QPersistentModelIndex(m_model->index(row, 0)));
        ++asked;
        Q_EMIT fetchStarted(row);
    }
    return asked;
}

QVector<int> VisibleRowsPrefetcher::awaitedRows() const
{
    QVector<int> rows;
    for (const QPersistentModelIndex& index : m_awaited) {
        if (index.isValid()) {
            rows.append(index.row());
        }
    }
    return rows;
}

void VisibleRowsPrefetcher::forgetChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    // Child row numbers could otherwise match unrelated top-level rows.
    if (topLeft.parent().isValid()) {
        return;
    }
    m_awaited.erase(std::remove_if(m_awaited.begin(), m_awaited.end(),
                        [&](const QPersistentModelIndex& index) {
                            // Both ends are included: a change of rows 3 to 5 releases all three.
                            return !index.isValid()
                                || (index.row() >= topLeft.row() && index.row() <= bottomRight.row());
                        }),
        m_awaited.end());
}

void VisibleRowsPrefetcher::forgetGone()
{
    m_awaited.erase(std::remove_if(m_awaited.begin(), m_awaited.end(),
                        [](const QPersistentModelIndex& index) { return !index.isValid(); }),
        m_awaited.end());
}
