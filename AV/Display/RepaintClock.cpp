#include "AV/Display/RepaintClock.h"

#include "AV/Display/FrameDisplayerV2.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTimer>

namespace AV {

RepaintClock* RepaintClock::instance()
{
    static QPointer<RepaintClock> clock;
    if (!clock && QCoreApplication::instance()) {
        Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
        clock = new RepaintClock(QCoreApplication::instance());
    }
    return clock;
}

RepaintClock::RepaintClock(QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    // One tick a refresh of the screen (60 a second where the screen does not say).
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal rate = screen && screen->refreshRate() >= 30 ? qMin(screen->refreshRate(), qreal(144)) : qreal(60);
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(qMax(1, int(1000 / rate)));
    connect(m_timer, &QTimer::timeout, this, &RepaintClock::tick);
}

void RepaintClock::request(FrameDisplayerV2* tile)
{
    bool wake = false;
    {
        QMutexLocker locker(&m_mutex);
        if (!m_pending.contains(tile)) {
            m_pending.append(tile);
        }
        wake = !m_running;
        m_running = true;
    }
    if (wake) {
        QMetaObject::invokeMethod(this, &RepaintClock::start, Qt::QueuedConnection);
    }
}

void RepaintClock::forget(FrameDisplayerV2* tile)
{
    QMutexLocker locker(&m_mutex);
    m_pending.removeAll(tile);
}

void RepaintClock::start()
{
    // The first request after a pause waits for no tick; the ones after it for the next.
    if (tick() && !m_timer->isActive()) {
        m_timer->start();
    }
}

bool RepaintClock::tick()
{
    QVector<FrameDisplayerV2*> tiles;
    {
        QMutexLocker locker(&m_mutex);
        tiles.swap(m_pending);
        if (tiles.isEmpty()) {
            // A refresh without a request: the clock sleeps until the next.
            m_running = false;
        }
    }
    if (tiles.isEmpty()) {
        m_timer->stop();
        return false;
    }
    ++m_ticks;
    // Updates only mark the tiles: the window paints them all in its one next paint.
    for (FrameDisplayerV2* tile : tiles) {
        tile->update();
    }
    return true;
}

} // namespace AV
