#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVector>

class QAbstractItemModel;
class QAbstractItemView;

/// Tells the prefetchers of a view's models (VisibleRowsPrefetcher) which of their rows the view
/// shows, so that what those rows lack is asked of the server while the model's accessors ask
/// nothing. The view's model may be a chain of proxies (sorting, filtering, concatenating): each
/// shown row is followed down to the first model that has a prefetcher.
///
/// The rows are reported once the events have settled (a 0-ms single shot) after the view
/// scrolled, was resized or shown, or its model's rows were inserted, removed, moved, changed,
/// reset or laid out anew; a hidden view reports nothing. GUI thread only.
class VisibleRowsWatcher : public QObject
{
    Q_OBJECT

public:
    /// Starts watching @p view, or follows its current model when it is watched already: call
    /// it after each setModel(). The watcher is a child of the view.
    static VisibleRowsWatcher* watch(QAbstractItemView* view);

    /// At most this many shown rows are reported per pass.
    static constexpr int RowLimit = 200;

    /// Reports the shown rows now (what the single shot does).
    void reportVisibleRows();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit VisibleRowsWatcher(QAbstractItemView* view);
    void followModel();
    void schedule();

    QAbstractItemView* const m_view;
    QPointer<QAbstractItemModel> m_model;
    QVector<QMetaObject::Connection> m_modelConnections;
    QTimer m_timer;
};
