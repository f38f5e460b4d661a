#pragma once

// Qt's waits for a window to be exposed or active, with their time-out scaled by the run's
// factor (tests/Support/ScaledTimeouts.h) as every other wait of the tests is: Qt's own wait
// gives up after a fixed five seconds, which a busy machine can take to show a window.

#include "ScaledTimeouts.h"

#include <QtCore/QPointer>
#include <QtGui/qtestsupport_gui.h>
#ifdef QT_WIDGETS_LIB
#include <QtWidgets/qtestsupport_widgets.h>
#endif

namespace MaerluneTest {

/// Whether @p window (a QWindow or, in a widgets test, a QWidget) was exposed within the
/// scaled @p timeout.
template <typename Window>
[[nodiscard]] bool waitForWindowExposed(Window* window, int timeout = 5000)
{
    return QTest::qWaitForWindowExposed(window, scaledTimeout(timeout));
}

/// Whether @p window became the active window within the scaled @p timeout.
template <typename Window>
[[nodiscard]] bool waitForWindowActive(Window* window, int timeout = 5000)
{
    return QTest::qWaitForWindowActive(window, scaledTimeout(timeout));
}

template <typename Window>
[[nodiscard]] bool waitForWindowExposed(const QPointer<Window>& window, int timeout = 5000)
{
    return waitForWindowExposed(window.data(), timeout);
}

template <typename Window>
[[nodiscard]] bool waitForWindowActive(const QPointer<Window>& window, int timeout = 5000)
{
    return waitForWindowActive(window.data(), timeout);
}

} // namespace MaerluneTest
