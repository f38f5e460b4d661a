/*
 * Prints monotonic time stamps for named phases to stderr and hooks a window's first paint through
 * a one-shot event filter; the environment variable is looked up once and the answer kept.
 */
#include "Application/Startup/StartupTiming.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace StartupTiming {

namespace {

class FirstPaint : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // Removed first, so later paints leave no second mark; deleteLater because this
            // object's own method is still running.
            watched->removeEventFilter(this);
            mark("painted");
            QTimer::singleShot(0, watched, [] { mark("responding"); });
            deleteLater();
        }
        // False lets the widget go on to paint.
        return false;
    }
};

} // namespace

bool enabled()
{
    static const bool on = qEnvironmentVariableIsSet("MAERLUNE_STARTUP_TIMING");
    return on;
}

void mark(const char* phase)
{
    if (!enabled())
        return;
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "maerlune-startup %s %lld\n", phase,
        static_cast<long long>(now.tv_sec) * 1000000000LL + static_cast<long long>(now.tv_nsec));
    std::fflush(stderr);
}

void markFirstPaint(QWidget* window)
{
    if (!enabled() || !window)
        return;
    window->installEventFilter(new FirstPaint(window));
}

} // namespace StartupTiming
