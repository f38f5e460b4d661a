/*
 * Opens the context menus that the wrapper functions attach to line edits, text edits, labels and
 * spin boxes, and checks their entries and effects. A menu runs its own event loop and blocks the
 * code that opened it, so withContextMenu queues an inspection callback first and then sends the
 * event. Inside the callback the tests read the entries through texts and actionNamed or press one
 * with clickEntry. Once the menu has closed they check the selection, the clipboard or that no
 * menu object remains.
 */
#include "../../../Support/WindowWaits.h"
#include "LibUi/ContextMenuWrappers.h"
#include "LibUi/PopupMenu.h"

#include <QtTest>
#include <QtWidgets>
#include <functional>

using namespace LibUi;

namespace {

/// Asks @p widget for its context menu the way a right click does, and runs
/// @p inspect on the popup menu that opens (null when none opens). The menu is
/// closed afterwards unless @p inspect closed it.
void withContextMenu(QWidget& widget, const std::function<void(PopupMenu*)>& inspect)
{
    // Tells whether the callback ran inside a menu's loop, that is, before sendEvent returned.
    bool ran = false;
    // Queued before the event is sent, because sendEvent does not return while a menu is open. The
    // menu's own loop fires the timer. The lambda uses locals by reference, so it has to run
    // before this function ends.
    QTimer::singleShot(0, [&] {
        ran = true;
        // The inspection may destroy the menu (with the widget it belongs to).
        const QPointer<PopupMenu> menu = qobject_cast<PopupMenu*>(QApplication::activePopupWidget());
        inspect(menu);
        // The pointer is tested again since the callback may have deleted or closed the menu.
        // Hiding it ends its loop and lets sendEvent return.
        if (menu && menu->isVisible())
            menu->hideTopLevelMenu();
    });
    // The menu opens at the pointer.
    QCursor::setPos(widget.mapToGlobal(QPoint(5, 5)));
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), widget.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&widget, &event);
    if (!ran) {
        // No menu ran a loop: let the inspection see that.
        QCoreApplication::processEvents();
    }
}

// Separators become "-", so one list comparison covers entries, order and grouping.
QStringList texts(PopupMenu* menu)
{
    QStringList result;
    for (QAction* action : menu->actions())
        result << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}

// Matches the whole text, including a mnemonic ampersand if there is one. Returns null when
// nothing matches.
QAction* actionNamed(PopupMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Goes through the native window rather than calling the action, so the menu handles it like real
// input. The entry's rectangle is relative to the inner menu widget, so its centre is mapped to
// the screen and then into the window. The move comes first so that the pointer is on the entry
// before the press.
void clickEntry(PopupMenu* menu, QAction* action)
{
    const QPoint global = menu->menuWidget().mapToGlobal(menu->menuWidget().actionRect(action).center());
    QWindow* window = menu->windowHandle();
    QTest::mouseMove(window, window->mapFromGlobal(global));
    QTest::mouseClick(window, Qt::LeftButton, {}, window->mapFromGlobal(global));
}

} // namespace

class ContextMenuWrappersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->setGeometry(100, 100, 300, 200);
        m_window->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    void aLineEditGetsItsStandardMenu()
    {
        auto* edit = new QLineEdit(QStringLiteral("some text"), m_window.get());
        edit->show();
        WrapAsPopupMenu(*edit);
        // With this policy Qt emits customContextMenuRequested instead of calling the edit's own
        // contextMenuEvent, so the built-in menu does not open as well.
        QCOMPARE(edit->contextMenuPolicy(), Qt::CustomContextMenu);

        // A failing QVERIFY in the lambda leaves the lambda alone, so this flag tells the test
        // body whether a menu was seen.
        bool shown = false;
        withContextMenu(*edit, [&](PopupMenu* menu) {
            QVERIFY(menu);
            shown = true;
            QCOMPARE(menu->parentWidget(), edit);
            QAction* selectAll = nullptr;
            // The standard entry carries a mnemonic ampersand and may have its shortcut appended,
            // hence the stripping and the prefix match. text() returns a copy, so the action
            // itself is unchanged.
            for (QAction* action : menu->actions())
                if (action->text().remove(QLatin1Char('&')).startsWith(QLatin1String("Select All")))
                    selectAll = action;
            QVERIFY(selectAll);
            clickEntry(menu, selectAll);
        });
        QVERIFY(shown);
        QCOMPARE(edit->selectedText(), QStringLiteral("some text"));
        // The menu is a child of the edit, so one that outlived its closing would be found here.
        QVERIFY(edit->findChildren<PopupMenu*>().isEmpty()); // the menu went after it closed
    }

    void aPlainTextEditGetsItsStandardMenu()
    {
        auto* edit = new QPlainTextEdit(QStringLiteral("plain"), m_window.get());
        edit->show();
        WrapAsPopupMenu(*edit);
        bool shown = false;
        // A scroll area receives its mouse input on the viewport, so the event is sent there and
        // not to the edit.
        withContextMenu(*edit->viewport(), [&](PopupMenu* menu) { shown = menu != nullptr; });
        QVERIFY(shown);
    }

    void theWidgetGoingAwayWhileItsMenuRuns()
    {
        QPointer<QLineEdit> edit = new QLineEdit(QStringLiteral("text"), m_window.get());
        edit->show();
        WrapAsPopupMenu(*edit);
        withContextMenu(*edit, [&](PopupMenu* menu) {
            QVERIFY(menu);
            // Deletes the edit while its menu's loop is still running. The menu is its child and
            // goes with it, so the helper finds a null pointer and skips the hide.
            delete edit.data();
        });
        QVERIFY(edit.isNull());
    }

    void spinBoxesShowNoMenu()
    {
        QSpinBox spinBox;
        WrapAsPopupMenu2(spinBox);
        // A spin box gets no replacement menu: the policy turns the context menu off.
        QCOMPARE(spinBox.contextMenuPolicy(), Qt::NoContextMenu);
    }

    void aLinkOnlyLabel()
    {
        auto* label = new QLabel(QStringLiteral("<a href=\"https://example.org\">site</a>"), m_window.get());
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        label->show();
        WrapAsPopupMenu2(*label);

        withContextMenu(*label, [&](PopupMenu* menu) {
            QVERIFY(menu);
            QCOMPARE(texts(menu), QStringList { QStringLiteral("Copy Link Location") });
            // No link has been hovered yet, so there is no address to copy.
            QVERIFY(!menu->actions().first()->isEnabled());
        });

        // Stands in for the pointer resting on the link. The address given here is the one the
        // next menu copies.
        Q_EMIT label->linkHovered(QStringLiteral("https://example.org"));
        withContextMenu(*label, [&](PopupMenu* menu) {
            QVERIFY(menu);
            QAction* copy = menu->actions().first();
            QVERIFY(copy->isEnabled());
            clickEntry(menu, copy);
        });
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://example.org"));
    }

    void aSelectableLabel()
    {
        auto* label = new QLabel(QStringLiteral("Select me"), m_window.get());
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->show();
        WrapAsPopupMenu2(*label);

        withContextMenu(*label, [&](PopupMenu* menu) {
            QVERIFY(menu);
            QCOMPARE(texts(menu),
                (QStringList { QStringLiteral("Copy"), QStringLiteral("-"), QStringLiteral("Select All") }));
            // Copy is disabled as long as no text is selected.
            QVERIFY(!actionNamed(menu, QStringLiteral("Copy"))->isEnabled());
            clickEntry(menu, actionNamed(menu, QStringLiteral("Select All")));
        });
        QCOMPARE(label->selectedText(), QStringLiteral("Select me"));

        // Relies on the selection left by Select All in the first menu, which is what enables Copy
        // this time.
        withContextMenu(*label, [&](PopupMenu* menu) {
            QVERIFY(menu);
            QAction* copy = actionNamed(menu, QStringLiteral("Copy"));
            QVERIFY(copy->isEnabled());
            clickEntry(menu, copy);
        });
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Select me"));
    }

    void aPlainLabelShowsNoMenu()
    {
        auto* label = new QLabel(QStringLiteral("Plain"), m_window.get());
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        label->show();
        WrapAsPopupMenu2(*label);
        // Starts as true so that the test also fails if the callback does not run.
        bool opened = true;
        withContextMenu(*label, [&](PopupMenu* menu) { opened = menu != nullptr; });
        QVERIFY(!opened);
        QVERIFY(label->findChildren<PopupMenu*>().isEmpty());
    }

private:
    std::unique_ptr<QWidget> m_window;
};

QTEST_MAIN(ContextMenuWrappersTest)
#include "tst_contextmenuwrappers.moc"
