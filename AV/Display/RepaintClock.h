#pragma once

#include <QMutex>
#include <QObject>
#include <QVector>

class QTimer;

namespace AV {

class FrameDisplayerV2;

/// Gathers the video tiles' repaints into one pass a display refresh: frames of several
/// participants that arrive within one refresh are painted together, in one paint of the
/// window, instead of one window paint each; the frames' threads only note the tile (no event
/// each). After a pause the first request is painted at once. Lives on the GUI thread (made by
/// the first tile, a child of the application).
class RepaintClock : public QObject
{
    Q_OBJECT

public:
    /// The process's clock; the first call must come from the GUI thread.
    static RepaintClock* instance();

    /// Any thread: @p tile is updated at the next tick.
    void request(FrameDisplayerV2* tile);
    /// GUI thread (the tile's destructor): a pending update of @p tile is dropped.
    void forget(FrameDisplayerV2* tile);
    /// Ticks so far (for tests).
    int ticks() const { return m_ticks; }

private:
    explicit RepaintClock(QObject* parent);
    void start();
    /// false when nothing was asked since the last tick.
    bool tick();

    QMutex m_mutex;
    QVector<FrameDisplayerV2*> m_pending;
    bool m_running = false;
    QTimer* m_timer = nullptr;
    int m_ticks = 0;
};

} // namespace AV
