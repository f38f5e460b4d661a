#pragma once

// The main() of a widget test that runs on an X11 display of its own: the Xvfb started, Qt's
// X11 platform chosen, then the test class run.

#include "PrivateXvfb.h"

#include <QApplication>
#include <QtGlobal>
#include <QtTest/QTest>

namespace TestSupport {

template <typename Test>
int runOnPrivateXvfb(int argc, char* argv[])
{
    PrivateXvfb xvfb;
    if (!xvfb.start()) {
        qCritical("Xvfb did not start");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace TestSupport
