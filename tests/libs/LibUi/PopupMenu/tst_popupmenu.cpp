/*
 * Opens real popup menus, drives them with synthetic mouse and key events, and checks what exec
 * returns, which signals fire and which menus stay open. Since exec blocks in an event loop of its
 * own, each interaction is queued beforehand as a script that runs inside that loop. The input
 * helpers look up the popup on top anew for every event, so a script can follow menus as they open
 * and close. Each case gets a fresh, exposed parent window holding a line edit, and it is deleted
 * again afterwards.
 */
#include "../../../Support/WindowWaits.h"
#include "LibUi/PopupMenu.h"
#include "LibUi/PopupPlacement.h"

#include <QtTest>
#include <QtWidgets>
#include <functional>

using namespace LibUi;

namespace {

// Mouse and keys reach the menus the way the window system delivers them: to a
// window, from where Qt routes them to the popup that is open on top.
QWindow* topWindow()
{
    // Null once no popup is open. The helpers below then send nothing, so a script whose menu has
    // already closed runs on without a crash and its checks report the difference.
    QWidget* popup = QApplication::activePopupWidget();
    return popup ? popup->windowHandle() : nullptr;
}

// The event goes to the top popup even when the point lies over another menu or outside all of
// them; its window coordinates may then be negative or beyond the window's size.
void moveTo(QPoint global)
{
    QWindow* window = topWindow();
    if (!window)
        return;
    // Qt drops a move to where the pointer already is: come from one pixel aside.
    QTest::mouseMove(window, window->mapFromGlobal(global + QPoint(1, 1)));
    // Keeps the real pointer in step with the synthetic move.
    QCursor::setPos(global);
    QTest::mouseMove(window, window->mapFromGlobal(global));
}

// Press and release each look up the window themselves, because the event before may have opened
// or closed a popup.
void press(QPoint global, Qt::MouseButton button = Qt::LeftButton)
{
    if (QWindow* window = topWindow())
        QTest::mousePress(window, button, {}, window->mapFromGlobal(global));
}

void release(QPoint global, Qt::MouseButton button = Qt::LeftButton)
{
    if (QWindow* window = topWindow())
        QTest::mouseRelease(window, button, {}, window->mapFromGlobal(global));
}

void click(QPoint global)
{
    // The pointer is moved first so that the entry is hovered before the button goes down, as with
    // a real mouse.
    moveTo(global);
    press(global);
    release(global);
}

void pressKey(Qt::Key key)
{
    if (QWindow* window = topWindow())
        QTest::keyClick(window, key);
}

// The action's rectangle is in the coordinates of the menu widget. Scripts ask for it only while
// the menu is open, as the global position is not settled before exec has placed the menu.
QPoint centerOf(PopupMenu& menu, QAction* action)
{
    const QRect rect = menu.menuWidget().actionRect(action);
    return menu.menuWidget().mapToGlobal(rect.center());
}

/// Runs menu.exec(at) with @p script running inside its loop. A watchdog closes
/// every menu if the script leaves them open, so a failing case cannot hang.
QAction* execWith(PopupMenu& menu, QPoint at, const std::function<void()>& script)
{
    // Queued before exec starts, so it fires once the loop inside exec runs. A failing QCOMPARE in
    // a script returns from the script only, which may skip the step that closes the menu; the
    // watchdog exists for that.
    QTimer::singleShot(0, script);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&menu] {
        QTest::qFail("The menu was left open", __FILE__, __LINE__);
        menu.hideTopLevelMenu();
    });
    // Ten seconds is far more than a script needs. On a normal return the local timer is destroyed
    // and never fires.
    watchdog.start(10000);
    return menu.exec(at);
}

} // namespace

class PopupMenuTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->setGeometry(50, 50, 300, 200);
        // Owned by the window, so it goes when cleanup deletes that.
        m_edit = new QLineEdit(m_window.get());
        m_window->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(m_window.get()));
    }

    // Menus that a case keeps on the stack are gone by now, so the window does not delete them as
    // its children.
    void cleanup() { m_window.reset(); }

    // Lets QSignalSpy store the QAction* argument of PopupMenu::triggered.
    void initTestCase() { qRegisterMetaType<QAction*>(); }

    void execReturnsTheActionReleasedOn()
    {
        PopupMenu menu(m_window.get());
        QAction* first = menu.createAction(u"First");
        QAction* second = menu.createAction(u"Second");
        menu.createAction(u"Third");
        QSignalSpy triggered(&menu, &PopupMenu::triggered);
        QSignalSpy fired(second, &QAction::triggered);
        QSignalSpy firstFired(first, &QAction::triggered);

        QAction* result = execWith(menu, QPoint(100, 100), [&] {
            QCOMPARE(QApplication::activePopupWidget(), &menu);
            // The content's corner is at the point.
            QCOMPARE(menu.mapToGlobal(menu.rectWithoutShadow().topLeft()), QPoint(100, 100));
            // Hovering the first entry and then releasing on the second shows that the entry under
            // the release decides, not the one hovered first.
            moveTo(centerOf(menu, first));
            QCOMPARE(menu.menuWidget().hoveredActionIndex(), std::optional<unsigned long>(0));
            click(centerOf(menu, second));
        });
        QCOMPARE(result, second);
        QVERIFY(!menu.isVisible());
        QVERIFY(!menu.hasEventLoop());
        QCOMPARE(triggered.count(), 1);
        QCOMPARE(triggered.first().first().value<QAction*>(), second);
        // The menu's own signal and that of the action must both fire, once each.
        QCOMPARE(fired.count(), 1);
        QCOMPARE(firstFired.count(), 0);
    }

    void closingWithoutTriggerReturnsNull_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Escape") << true;
        QTest::newRow("release outside") << false;
    }

    void closingWithoutTriggerReturnsNull()
    {
        QFETCH(bool, byEscape);
        PopupMenu menu(m_window.get());
        QAction* action = menu.createAction(u"Only");
        QSignalSpy hidden(&menu, &PopupWidget::aboutToHide);
        QSignalSpy fired(action, &QAction::triggered);

        QAction* result = execWith(menu, QPoint(100, 100), [&] {
            // An entry is hovered before the menu closes, so the null result also shows that
            // hovering alone chooses nothing.
            moveTo(centerOf(menu, action));
            if (byEscape) {
                pressKey(Qt::Key_Escape);
            } else {
                // Clear of the menu at (100, 100) and of the parent window, which is 300 by 200 at
                // (50, 50).
                const QPoint outside(500, 400);
                moveTo(outside);
                press(outside);
                release(outside);
            }
        });
        QCOMPARE(result, nullptr);
        QVERIFY(!menu.isVisible());
        // Closing must announce itself once, whichever way it happens.
        QCOMPARE(hidden.count(), 1);
        QCOMPARE(fired.count(), 0);
    }

    void withoutCloseOnTriggerTheMenuStaysOpen()
    {
        PopupMenu menu(m_window.get());
        menu.setCloseOnTrigger(false);
        QAction* action = menu.createAction(u"Toggle");
        QSignalSpy triggered(&menu, &PopupMenu::triggered);
        QSignalSpy fired(action, &QAction::triggered);

        // Escape closes this menu too, yet exec returns the action: an earlier trigger outlasts
        // the Escape, unlike in the case above where nothing was triggered.
        QAction* result = execWith(menu, QPoint(100, 100), [&] {
            click(centerOf(menu, action));
            QVERIFY(menu.isVisible());
            QCOMPARE(triggered.count(), 1);
            QCOMPARE(fired.count(), 1);
            click(centerOf(menu, action));
            QCOMPARE(fired.count(), 2);
            pressKey(Qt::Key_Escape);
        });
        // The last triggered action is what the menu reports.
        QCOMPARE(result, action);
        QCOMPARE(fired.count(), 2);
    }

    void nestedSubmenusCloseTogether()
    {
        PopupMenu menu(m_window.get());
        // Three levels: the menu holds Open, Open holds More, and More holds Leaf. Each menu also
        // reports a trigger that happens deeper down.
        PopupMenu* middle = menu.createMenu(u"Open");
        QAction* plain = menu.createAction(u"Plain");
        PopupMenu* inner = middle->createMenu(u"More");
        middle->createAction(u"Other");
        QAction* leaf = inner->createAction(u"Leaf");
        QSignalSpy fired(leaf, &QAction::triggered);
        QStringList order;
        connect(&menu, &PopupMenu::triggered, this, [&] { order << QStringLiteral("top"); });
        connect(middle, &PopupMenu::triggered, this, [&] { order << QStringLiteral("middle"); });
        connect(inner, &PopupMenu::triggered, this, [&] { order << QStringLiteral("inner"); });
        QCOMPARE(middle->parentMenu(), &menu);
        QCOMPARE(middle->menuAction()->text(), QStringLiteral("Open"));

        QAction* result = execWith(menu, QPoint(100, 100), [&] {
            // The checks follow without any waiting, so hovering has to open the sub-menu at once,
            // not after a delay.
            moveTo(centerOf(menu, middle->menuAction()));
            QVERIFY(middle->isVisible());
            QCOMPARE(menu.currentSubmenu(), middle);
            QCOMPARE(QApplication::activePopupWidget(), middle);
            // The sub-menu opens at the entry's top-right corner, 8 pixels higher.
            const QRect entry = menu.menuWidget().actionRect(middle->menuAction());
            // QRect::right() is left + width - 1, so this is the entry's last pixel column and not
            // the one after it.
            const QPoint corner = menu.menuWidget().mapToGlobal(QPoint(entry.right(), entry.top()));
            QCOMPARE(middle->mapToGlobal(middle->rectWithoutShadow().topLeft()), corner - QPoint(0, 8));

            moveTo(centerOf(*middle, inner->menuAction()));
            QVERIFY(inner->isVisible());
            QVERIFY(middle->isVisible());
            QCOMPARE(inner->topMostMenu(), &menu);

            // One click on the innermost entry has to close all three menus and end the outermost
            // exec, which returns the leaf.
            click(centerOf(*inner, leaf));
        });
        QCOMPARE(result, leaf);
        QVERIFY(!menu.isVisible());
        QVERIFY(!middle->isVisible());
        QVERIFY(!inner->isVisible());
        QCOMPARE(fired.count(), 1);
        // The outermost menu reports first and the one holding the leaf last.
        QCOMPARE(order, (QStringList { QStringLiteral("top"), QStringLiteral("middle"), QStringLiteral("inner") }));
        Q_UNUSED(plain)
    }

    void hoveringElsewhereClosesTheSubmenu()
    {
        PopupMenu menu(m_window.get());
        PopupMenu* sub = menu.createMenu(u"Open");
        QAction* subEntry = sub->createAction(u"Inside");
        QAction* plain = menu.createAction(u"Plain");

        execWith(menu, QPoint(100, 100), [&] {
            moveTo(centerOf(menu, sub->menuAction()));
            QVERIFY(sub->isVisible());
            // Into the open sub-menu: it stays.
            moveTo(centerOf(*sub, subEntry));
            QVERIFY(sub->isVisible());
            QCOMPARE(menu.currentSubmenu(), sub);
            // Outside every menu: nothing changes while a sub-menu is open.
            moveTo(QPoint(600, 500));
            QVERIFY(sub->isVisible());
            // Back to an entry without sub-menu: it closes.
            moveTo(centerOf(menu, plain));
            QVERIFY(!sub->isVisible());
            QCOMPARE(menu.currentSubmenu(), nullptr);
            QVERIFY(menu.isVisible());
            pressKey(Qt::Key_Escape);
        });
    }

    void aDisabledEntryDoesNotOpenItsSubmenu()
    {
        PopupMenu menu(m_window.get());
        PopupMenu* sub = menu.createMenu(u"Open");
        sub->createAction(u"Inside");
        // Disabling the entry in the parent menu is enough; the sub-menu itself is not touched.
        sub->menuAction()->setEnabled(false);

        const QAction* result = execWith(menu, QPoint(100, 100), [&] {
            click(centerOf(menu, sub->menuAction()));
            QVERIFY(!sub->isVisible());
            QVERIFY(menu.isVisible()); // a release on a sub-menu entry triggers nothing
            pressKey(Qt::Key_Escape);
        });
        QCOMPARE(result, nullptr);
    }

    void escapeInASubmenuClosesOnlyIt()
    {
        PopupMenu menu(m_window.get());
        PopupMenu* sub = menu.createMenu(u"Open");
        sub->createAction(u"Inside");

        execWith(menu, QPoint(100, 100), [&] {
            moveTo(centerOf(menu, sub->menuAction()));
            QVERIFY(sub->isVisible());
            pressKey(Qt::Key_Escape);
            QVERIFY(!sub->isVisible());
            QVERIFY(menu.isVisible());
            // With the sub-menu gone, the top popup is the outer menu, so the same key now closes
            // that one.
            pressKey(Qt::Key_Escape);
        });
        QVERIFY(!menu.isVisible());
    }

    void theReleaseEndingAContextClickIsIgnored()
    {
        PopupMenu menu(m_window.get());
        QAction* action = menu.createAction(u"Copy");
        QSignalSpy fired(action, &QAction::triggered);

        QAction* result = execWith(menu, QPoint(100, 100), [&] {
            const QPoint point = centerOf(menu, action);
            moveTo(point);
            // Stands for a menu opened by pressing the right button: letting go of it reaches the
            // new menu, possibly over an entry, and must neither trigger nor close anything. The
            // left click afterwards still works.
            release(point, Qt::RightButton);
            QVERIFY(menu.isVisible());
            QCOMPARE(fired.count(), 0);
            click(point);
        });
        QCOMPARE(result, action);
        QCOMPARE(fired.count(), 1);
    }

    void aQMenuSubmenuOpensOnHover()
    {
        auto* qmenu = new QMenu;
        qmenu->addAction(QStringLiteral("Top"));
        QMenu* qsub = qmenu->addMenu(QStringLiteral("Nested"));
        QAction* inner = qsub->addAction(QStringLiteral("Inner"));
        QSignalSpy fired(inner, &QAction::triggered);
        PopupMenu menu(qmenu, m_window.get());
        // The plain entry, and the one that stands for the nested QMenu.
        QCOMPARE(menu.actions().size(), 2);

        QAction* result = execWith(menu, QPoint(100, 100), [&] {
            moveTo(centerOf(menu, qsub->menuAction()));
            // No PopupMenu for the nested QMenu is at hand beforehand, so it is fetched after
            // hovering. The check stops the script before a null pointer is used.
            PopupMenu* sub = menu.currentSubmenu();
            QVERIFY(sub);
            QVERIFY(sub->isVisible());
            // The very same QAction objects are shown, not copies, which is why the spy on the
            // original action fires.
            QCOMPARE(sub->actions(), QList<QAction*> { inner });
            click(centerOf(*sub, inner));
        });
        QCOMPARE(result, inner);
        QCOMPARE(fired.count(), 1);
    }

    void addMenuWithAPopupMenu()
    {
        PopupMenu menu(m_window.get());
        // Turns null if the sub-menu is deleted by someone else, instead of dangling.
        QPointer<PopupMenu> sub = new PopupMenu(m_window.get());
        QAction* inner = sub->createAction(u"Inner");
        menu.addMenu(u"Extra", sub);
        QAction* entry = menu.actions().constLast();
        // The new entry carries a QMenu, although what was added is a PopupMenu.
        QVERIFY(entry->menu() != nullptr);

        QAction* result = execWith(menu, QPoint(100, 100), [&] {
            moveTo(centerOf(menu, entry));
            QCOMPARE(menu.currentSubmenu(), sub.data());
            click(centerOf(*sub, inner));
        });
        QCOMPARE(result, inner);
    }

    void keySequencesShownOrBound()
    {
        PopupMenu menu(m_window.get());
        // Ctrl+F is only displayed beside its entry, while Ctrl+S below is also bound as a
        // shortcut on the parent window. The menu is never opened in this case.
        QAction* shown = menu.createActionWithKeySequence(u"Find", QKeySequence(Qt::CTRL + Qt::Key_F));
        QAction* bound = menu.createActionWithShortcut(u"Save", QKeySequence(Qt::CTRL + Qt::Key_S));
        QSignalSpy shownFired(shown, &QAction::triggered);
        QSignalSpy boundFired(bound, &QAction::triggered);
        QCOMPARE(menu.menuWidget().actionRect(shown).isNull(), false);

        // Shortcuts fire only in the active window, so activation and focus must be settled before
        // keys are sent.
        m_window->activateWindow();
        QVERIFY(MaerluneTest::waitForWindowActive(m_window.get()));
        m_edit->setFocus();
        QTRY_VERIFY(m_edit->hasFocus());

        // Bound on the window whether or not the menu is open.
        QTest::keyClick(m_edit, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClick(m_edit, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(shownFired.count(), 0);
        QCOMPARE(boundFired.count(), 1);

        // A disabled action must not fire from the keyboard, so the count stays at 1.
        bound->setEnabled(false);
        QTest::keyClick(m_edit, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(boundFired.count(), 1);
        // Enabled again first, so that being hidden is the only thing left that can hold the
        // shortcut back.
        bound->setEnabled(true);
        bound->setVisible(false);
        QTest::keyClick(m_edit, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(boundFired.count(), 1);

        // Deleting the action releases its shortcut.
        delete bound;
        QTest::keyClick(m_edit, Qt::Key_S, Qt::ControlModifier);
        // Objects given to deleteLater() would otherwise wait for the event loop; this deletes
        // them now, so the count below sees only shortcuts that were really left behind.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(m_window->findChildren<QShortcut*>().size(), 0);
    }

    void wrappingAQMenuMirrorsInsertions()
    {
        auto* qmenu = new QMenu;
        QAction* one = qmenu->addAction(QStringLiteral("One"));
        QAction* three = qmenu->addAction(QStringLiteral("Three"));
        PopupMenu menu(qmenu, m_window.get());
        // QMenu::addAction(text) makes the QMenu the parent; wrapping it hands the action over to
        // the menu widget.
        QCOMPARE(one->parent(), &menu.menuWidget());

        auto* two = new QAction(QStringLiteral("Two"));
        menu.insertActionAndTakeOwnership(three, two);
        QCOMPARE(menu.actions(), (QList<QAction*> { one, two, three }));
        // The wrapped QMenu has to keep the same order as the popup, because both lists are read.
        QCOMPARE(qmenu->actions(), (QList<QAction*> { one, two, three }));

        QAction kept(QStringLiteral("Kept"));
        menu.addActionWithoutOwnership(&kept);
        // The action lives on the stack, so a parent that deleted it would free it wrongly. It is
        // removed again before it goes out of scope.
        QCOMPARE(kept.parent(), nullptr);
        menu.removeAction(&kept);
        QCOMPARE(menu.actions().size(), 3);
    }

    void theParentGoingAwayEndsExec()
    {
        auto* window = new QWidget;
        window->show();
        QPointer<PopupMenu> menu = new PopupMenu(window);
        menu->createAction(u"Entry");
        // Deletes the parent, and with it the menu, while exec is still running. exec must notice
        // and return null without using the destroyed menu.
        QTimer::singleShot(0, [window] { delete window; });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [&menu] {
            // The menu may be gone by the time this runs, so the QPointer is tested first.
            if (menu)
                menu->hideTopLevelMenu();
        });
        watchdog.start(10000);
        QCOMPARE(menu->exec(QPoint(100, 100)), nullptr);
        // A single-shot timer that has fired is inactive, so this proves that the deletion ended
        // exec and not the watchdog.
        QVERIFY(watchdog.isActive());
        QVERIFY(menu.isNull());
    }

    void execOnTheSidesOfAnAnchor()
    {
        auto* anchor = new QWidget(m_window.get());
        anchor->setGeometry(100, 40, 60, 30);
        anchor->show();
        const QPoint anchorTopLeft = anchor->mapToGlobal(QPoint(0, 0));

        PopupMenu menu(m_window.get());
        menu.createAction(u"Entry");
        const int contentWidth = menu.sizeHintWithoutShadow().width();
        QCOMPARE(contentWidth, 188);

        QTimer::singleShot(0, [&] {
            // The anchor is 60 by 30, so its last column and row are 59 and 29 from its corner.
            // The content's right side meets that column: with a width of 188 its left edge is at
            // x - 129. Its top is 8 below the last row, at y + 37.
            QCOMPARE(menu.mapToGlobal(menu.rectWithoutShadow().topLeft()),
                QPoint(anchorTopLeft.x() + 59 - contentWidth, anchorTopLeft.y() + 29 + 8));
            pressKey(Qt::Key_Escape);
        });
        QCOMPARE(ExecOnTheRight(menu, *anchor), nullptr);
        QTimer::singleShot(0, [&] {
            // Here the whole window counts, 40 wider than the content. For an anchor at x = 150
            // its middle is (300 + 59) / 2 = 179, half the window is 227 / 2 = 113, and the left
            // edge comes to 66.
            const int left = (2 * anchorTopLeft.x() + 59) / 2 - (contentWidth + 40 - 1) / 2;
            QCOMPARE(menu.pos().x(), left);
            pressKey(Qt::Key_Escape);
        });
        QCOMPARE(ExecInTheCenter(menu, *anchor), nullptr);
    }

    void withoutParentTheMenuSaysSo()
    {
        // Registered before the menu is built, since its constructor logs them; each one must
        // appear or the case fails.
        QTest::ignoreMessage(QtDebugMsg, "Parent for this widget is not set!");
        QTest::ignoreMessage(QtDebugMsg, "This can affect how widget behaves in certain situations on a certain OSes");
        QTest::ignoreMessage(QtDebugMsg, "Setting parent widget is desirable to fix those issues");
        PopupMenu menu;
        QVERIFY(!menu.hasParentWidget());
        // Without a parent widget no shortcut can be bound.
        QAction* action = menu.createActionWithShortcut(u"Save", QKeySequence(Qt::CTRL + Qt::Key_S));
        QVERIFY(action);
    }

private:
    // Made anew for each case, so shortcuts and focus do not carry over.
    std::unique_ptr<QWidget> m_window;
    // A child of the window, valid only between init and cleanup.
    QLineEdit* m_edit = nullptr;
};

QTEST_MAIN(PopupMenuTest)
#include "tst_popupmenu.moc"
