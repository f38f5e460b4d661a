#pragma once

#include <QObject>
#include <QPersistentModelIndex>
#include <QVector>

#include <functional>

class QAbstractItemModel;

/// Asks the server for what the rows a view shows lack, for a list model whose read-only
/// accessors start no request. The views tell it which of the model's rows they show
/// (VisibleRowsWatcher does, after scrolling, resizing or a change of the rows); it calls the
/// model's fetch for those rows only.
///
/// A row is asked for at most once while its answer is awaited: it is not asked again until
/// the model reports it changed (dataChanged), it left the visible rows, or the rows were
/// reset or laid out anew. One prefetch() asks for at most BatchLimit rows; the rest wait for
/// the next one (the answers change rows, which makes the views report again).
///
/// The prefetcher is a child of its model and lives on the GUI thread with it.
class VisibleRowsPrefetcher : public QObject
{
    Q_OBJECT

public:
    /// Starts the server read of what row @p row lacks. Returns whether the row lacked
    /// anything (a read was asked for); false for a row not loaded yet or complete.
    using Fetch = std::function<bool(int row)>;

    static constexpr int BatchLimit = 50;

    VisibleRowsPrefetcher(QAbstractItemModel* model, Fetch fetch);
    ~VisibleRowsPrefetcher() override;

    /// The prefetcher of @p model; null when it has none.
    static VisibleRowsPrefetcher* of(const QAbstractItemModel* model);

    QAbstractItemModel* model() const;

    /// @p rows (of model(), top level) are the rows shown now: the missing ones among them
    /// are asked for. Rows asked for earlier that are not among them are forgotten. Returns
    /// how many rows were asked for.
    int prefetch(const QVector<int>& rows);

    /// The rows asked for whose answer has not changed them yet.
    QVector<int> awaitedRows() const;

Q_SIGNALS:
    /// prefetch() asked the server for @p row.
    void fetchStarted(int row);

private:
    void forgetChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void forgetGone();

    QAbstractItemModel* const m_model;
    const Fetch m_fetch;
    QVector<QPersistentModelIndex> m_awaited;
};
