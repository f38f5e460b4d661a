#pragma once

// Choosing an entry of the kit's popup menu as a person does: the pointer moved onto the
// entry, pressed and released there.

#include <LibUi/PopupMenu.h>

#include <QtCore/QPoint>
#include <QtGui/QWindow>
#include <QtTest/QtTest>

namespace PopupMenuTest {

inline void clickEntry(LibUi::PopupMenu& menu, QAction* entry)
{
    const QPoint at = menu.menuWidget().actionRect(entry).center();
    QWindow* window = menu.windowHandle();
    const QPoint local = window->mapFromGlobal(menu.menuWidget().mapToGlobal(at));
    QTest::mouseMove(window, local);
    QTest::mousePress(window, Qt::LeftButton, {}, local);
    QTest::mouseRelease(window, Qt::LeftButton, {}, local);
}

} // namespace PopupMenuTest
