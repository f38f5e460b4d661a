#pragma once

#include <pulse/mainloop.h>

#include <QDeadlineTimer>
#include <QtGlobal>

/// Runs a PulseAudio main loop of the calling thread until @p done or @p deadline; false at the
/// deadline or on a loop error. The loop waits at most 100 ms at a time.
template <typename Done>
bool runPulseLoopUntil(pa_mainloop* loop, const QDeadlineTimer& deadline, Done done)
{
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        const qint64 left = qMax<qint64>(1, deadline.remainingTime());
        if (pa_mainloop_prepare(loop, int(qMin<qint64>(left, 100)) * 1000) < 0 || pa_mainloop_poll(loop) < 0
            || pa_mainloop_dispatch(loop) < 0) {
            return false;
        }
    }
    return true;
}
