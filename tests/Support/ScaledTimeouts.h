// A guard rather than #pragma once: the header is read first from the precompiled header,
// under its absolute path, and again by the headers that include it by a relative one, which
// GCC does not take for the same file.
#ifndef MAERLUNE_TESTS_SUPPORT_SCALEDTIMEOUTS_H
#define MAERLUNE_TESTS_SUPPORT_SCALEDTIMEOUTS_H

// Every test's waits grow with the machine's load: the QTRY_* macros wait up to their time-out
// times one factor, read once from MAERLUNE_TEST_TIME_FACTOR (a number of at least 1; 1 when
// unset). scripts/test.sh raises it when the machine is busy, so a test that waits for an event
// still sees it on a loaded machine, while one that passes waits no longer than before: the
// macros return as soon as their condition holds. So do the waits of QSignalSpy (every test's
// QSignalSpy is the scaled one below), MaerluneTest::waitFor() (every test's QTest::qWaitFor,
// which scripts/check-waits.py keeps so) and, through tests/Support/WindowWaits.h, Qt's waits
// for a window. A sanitizer build runs many times slower whatever the load: its tests are run
// with MAERLUNE_TEST_SLOWDOWN (cmake/MaerluneTest.cmake), which multiplies the factor.
//
// This header is part of every test's precompiled header, ahead of any include of the test's
// own; a test built without the precompiled header has it included first all the same.

#include <QtCore/qtestsupport_core.h>
#include <QtTest/qsignalspy.h>
#include <QtTest/qtestcase.h>

#include <cmath>
#include <cstdlib>

namespace MaerluneTest {

/// A factor of at least 1 and at most @p limit read from the environment variable @p name
/// (1 when unset or not a number).
inline double factorFromEnvironment(const char* name, double limit)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return 1.0;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || !std::isfinite(value) || value < 1.0)
        return 1.0;
    return value > limit ? limit : value;
}

/// The factor the waits of this run are scaled by: the machine's load (at most 20) times the
/// build's own slowness (a sanitizer's, at most 10).
inline double timeFactor()
{
    static const double factor = factorFromEnvironment("MAERLUNE_TEST_TIME_FACTOR", 20.0)
        * factorFromEnvironment("MAERLUNE_TEST_SLOWDOWN", 10.0);
    return factor;
}

/// @p milliseconds scaled by the run's factor (for a wait that QTRY_* does not do).
inline int scaledTimeout(int milliseconds)
{
    return static_cast<int>(std::lround(milliseconds * timeFactor()));
}

/// A QSignalSpy whose wait() waits its time-out scaled by the run's factor (Qt's five seconds
/// when none is given). A wait that proves that nothing comes grows with it, as it should on a
/// machine where the signal may simply come later.
class SignalSpy : public QSignalSpy
{
public:
    using QSignalSpy::QSignalSpy;
    bool wait(int timeout = 5000) { return QSignalSpy::wait(scaledTimeout(timeout)); }
};

/// QTest::qWaitFor with its time-out scaled by the run's factor: every test waits for a
/// condition through this one (scripts/check-waits.py refuses Qt's own).
template <typename Functor>
[[nodiscard]] bool waitFor(Functor predicate, int timeout = 5000)
{
    return QTest::qWaitFor(predicate, scaledTimeout(timeout));
}

} // namespace MaerluneTest

// Every test's spy is the scaled one; QSignalSpy's own header is read above, before this.
#define QSignalSpy ::MaerluneTest::SignalSpy

// Qt's own definition with the time-out scaled (its step stays that of the time-out asked for).
#undef QTRY_IMPL
#define QTRY_IMPL(expr, timeout)                                                                                       \
    const int qt_test_step = (timeout) < 350 ? (timeout) / 7 + 1 : 50;                                                 \
    const int qt_test_timeoutValue = ::MaerluneTest::scaledTimeout(timeout);                                           \
    {                                                                                                                  \
        QTRY_LOOP_IMPL((expr), qt_test_timeoutValue, qt_test_step);                                                    \
    }                                                                                                                  \
    QTRY_TIMEOUT_DEBUG_IMPL((expr), qt_test_timeoutValue, qt_test_step)

#endif // MAERLUNE_TESTS_SUPPORT_SCALEDTIMEOUTS_H
