/*
 * Sends mouse, key and focus events to a ToolbarButton and checks its geometry, its signals, its
 * menu and what it draws. Before each case init builds a window with the button between two line
 * edits, so that focus has somewhere to come from and to go to. The button is not in a layout
 * there; fit gives it the size of its hint and has to be called again once a menu has made the
 * hint wider. A menu blocks in its own event loop, so whatever has to happen while it is open is
 * queued on a timer before the event that opens it.
 */
#include "../../../Support/WindowWaits.h"
#include "LibUi/ColorPalette.h"
#include "LibUi/PopupMenu.h"
#include "LibUi/ToolbarButton.h"

#include <LibFontAwesome/FontAwesome.h>
#include <QtTest>
#include <QtWidgets>
#include <cmath>
#include <functional>

using namespace LibUi;

namespace {

/// Runs @p trigger; whether it opened @p menu is seen from inside the menu's loop.
bool opensMenu(PopupMenu* menu, const std::function<void()>& trigger)
{
    bool open = false;
    // Queued before the trigger because an opened menu does not return until it is closed. The
    // timer then fires inside the menu's loop, notes whether this menu is the active popup and
    // hides it, which lets the trigger come back.
    QTimer::singleShot(0, [&] {
        open = QApplication::activePopupWidget() == menu;
        menu->hideTopLevelMenu();
    });
    trigger();
    // If no menu opened, the timer has not fired yet. It has to run before this function returns,
    // since it writes to a local variable by reference; open then stays false.
    QCoreApplication::processEvents();
    return open;
}

// Delivers one key event straight to the widget, without need of focus. Unlike QTest::keyClick it
// can send a release alone or mark the event as auto-repeat.
void sendKey(QWidget& widget, QEvent::Type type, Qt::Key key, bool autoRepeat = false)
{
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(&widget, &event);
}

} // namespace

class ToolbarButtonTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, ahead of the first init, which already puts a glyph on the button.
    void initTestCase() { LibFontAwesome::InitializeResources(); }

    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->setGeometry(50, 50, 400, 200);
        // The order in which the three children are created is also their tab order: m_before,
        // m_button, m_after.
        m_before = new QLineEdit(m_window.get());
        m_before->setGeometry(0, 0, 100, 24);
        m_button = new ToolbarButton(m_window.get());
        m_button->move(120, 0);
        m_after = new QLineEdit(m_window.get());
        m_after->setGeometry(250, 0, 100, 24);
        m_button->setFontAwesomeIcon(LibFontAwesome::Glyph::Envelope);
        fit();
        m_window->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(m_window.get()));
    }
    // Deleting the window deletes its children too. The raw pointers get new values in the next
    // init.
    void cleanup() { m_window.reset(); }

    void sizeHintsPlaceTheParts_data()
    {
        QTest::addColumn<bool>("menu");
        QTest::addColumn<QSize>("hint");
        QTest::addColumn<QRect>("iconRect");
        QTest::addColumn<QRect>("menuRect");
        // The icon is centred in the plain button: (44 - 32) / 2 = 6 across and (60 - 28) / 2 = 16
        // down. With a menu the parts stand side by side: 4 + 32 + 20 + 4 = 60, so the menu part
        // starts at 36.
        QTest::newRow("plain") << false << QSize(44, 60) << QRect(6, 16, 32, 28) << QRect();
        QTest::newRow("with menu button") << true << QSize(60, 60) << QRect(4, 16, 32, 28) << QRect(36, 16, 20, 28);
    }

    void sizeHintsPlaceTheParts()
    {
        QFETCH(bool, menu);
        QFETCH(QSize, hint);
        QFETCH(QRect, iconRect);
        QFETCH(QRect, menuRect);
        if (menu)
            m_button->menu()->createAction(u"Entry");
        QCOMPARE(m_button->sizeHint(), hint);
        QCOMPARE(m_button->minimumSizeHint(), hint);
        QCOMPARE(m_button->iconRect(), iconRect);
        QCOMPARE(m_button->menuRect(), menuRect);
        // Uniting with a null rectangle gives the other one, so in the plain row the decoration is
        // the icon alone.
        QCOMPARE(m_button->totalDecorationRect(), iconRect.united(menuRect));
        QCOMPARE(m_button->hasMenuButton(), menu);
        QCOMPARE(m_button->hasInteractiveMenu(), menu);
        QCOMPARE(m_button->objectName(), QStringLiteral("LibUi::ToolbarButton"));
        QCOMPARE(m_button->focusPolicy(), Qt::StrongFocus);
    }

    void aMenuMadeAfterTheLayoutWidensTheButton()
    {
        // The mail page's Context button at the toolbar's right end gets its menu once the
        // side pane's modules are known, after the toolbar was laid out: its menu part was
        // drawn past the button's edge, cut off by the window.
        QWidget bar;
        auto* layout = new QHBoxLayout(&bar);
        layout->setContentsMargins(0, 0, 0, 0);
        // The stretch takes the spare room and pushes the button to the right end, where a menu
        // part that is too wide would be cut.
        layout->addStretch(1);
        auto* button = new ToolbarButton(&bar);
        button->setText(QStringLiteral("Context"));
        layout->addWidget(button);
        bar.resize(400, 60);
        bar.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&bar));
        const int plain = button->width();
        button->menu()->createAction(u"Calendar");
        // The hint is wider at once, while the width follows only when the layout has handled its
        // posted request. That is why the next check polls.
        QVERIFY(button->sizeHint().width() > plain);
        QTRY_COMPARE(button->width(), button->sizeHint().width());
        QVERIFY(button->menuRect().right() < button->width());
        // The button has grown to the left: its last column is still 399 in a bar of 400.
        QCOMPARE(button->geometry().right(), bar.width() - 1);
    }

    void aCaptionWidensTheButton()
    {
        const QString caption = QStringLiteral("Mark everything as read");
        m_button->setText(caption);
        // Measured with the font of the button's style, which need not be the font of the widget.
        // Widths are fractions and are rounded up.
        const QFontMetricsF metrics(m_button->style().font);
        const int textWidth = static_cast<int>(std::ceil(metrics.horizontalAdvance(caption)));
        const int textHeight = static_cast<int>(std::ceil(metrics.height()));
        // Makes sure the caption is long enough for the case: up to 36 the sum with 8 would not
        // pass the minimum width of 44.
        QVERIFY(textWidth > 36);
        QCOMPARE(m_button->sizeHint(), QSize(textWidth + 8, 60));
        // The icon stays centred in the wider button, and the caption moves it up from row 16. A
        // text height of 12, for example, gives (30 - 12) / 2 = 9.
        QCOMPARE(m_button->iconRect(), QRect((textWidth + 8 - 32) / 2, (30 - textHeight) / 2, 32, 28));

        m_button->setText(QStringLiteral("Go"));
        QCOMPARE(m_button->sizeHint().width(), 44); // a short caption keeps the minimum
    }

    void stylePresets()
    {
        const ColorPalette& palette = GetPalette();
        const ToolbarButton::Style light = ToolbarButton::MakeStyleForPreset(ToolbarButton::StylePreset::Default);
        QCOMPARE(light.backgroundHovered, palette.txtAlt10);
        QCOMPARE(light.foregroundChecked, palette.accent);
        QCOMPARE(light.font.pixelSize(), 10);
        QVERIFY(light.useSolidStyleOnChecked);
        const ToolbarButton::Style dark = ToolbarButton::MakeStyleForPreset(ToolbarButton::StylePreset::OnDark);
        QCOMPARE(dark.foregroundNormal, palette.fgSelected75);
        QCOMPARE(dark.foregroundDisabled, palette.fgSelected50);
        // 7 is no preset. It gets the normal foreground of OnDark, not that of the default.
        const ToolbarButton::Style other
            = ToolbarButton::MakeStyleForPreset(static_cast<ToolbarButton::StylePreset>(7));
        QCOMPARE(other.foregroundNormal, palette.fgSelected75);
        m_button->setStylePreset(ToolbarButton::StylePreset::OnDark);
        QCOMPARE(m_button->style().backgroundHovered, palette.fgSelected20);
    }

    void mouseClicksDoNotKeepFocus()
    {
        // Keyboard focus is given only to widgets of the active window, so the focus checks have
        // to wait for the activation.
        m_window->activateWindow();
        QVERIFY(MaerluneTest::waitForWindowActive(m_window.get()));
        QSignalSpy clicked(m_button, &AbstractButton::clicked);
        QTest::mouseClick(m_button, Qt::LeftButton, {}, m_button->iconRect().center());
        QCOMPARE(clicked.count(), 1);
        // A click by mouse leaves the button without focus, whereas focus that came by Tab,
        // further down, is kept until Escape drops it.
        QVERIFY(!m_button->hasFocus());

        m_before->setFocus();
        QTest::keyClick(m_before, Qt::Key_Tab);
        QVERIFY(m_button->hasFocus());
        QTest::keyClick(m_button, Qt::Key_Escape);
        QVERIFY(!m_button->hasFocus());
    }

    void tabWalksThroughTheMenuPart()
    {
        m_button->menu()->createAction(u"Entry");
        fit();
        m_window->activateWindow();
        QVERIFY(MaerluneTest::waitForWindowActive(m_window.get()));
        m_before->setFocus();

        QTest::keyClick(m_before, Qt::Key_Tab);
        QVERIFY(m_button->hasFocus());
        QVERIFY(!m_button->isMenuFocused());
        // Focus stays on the same widget here and moves only from its icon part to its menu part.
        // It takes one more Tab to reach m_after.
        QTest::keyClick(m_button, Qt::Key_Tab);
        QVERIFY(m_button->hasFocus());
        QVERIFY(m_button->isMenuFocused());
        QTest::keyClick(m_button, Qt::Key_Tab);
        QVERIFY(m_after->hasFocus());
        QVERIFY(!m_button->isMenuFocused());

        QTest::keyClick(m_after, Qt::Key_Backtab);
        QVERIFY(m_button->hasFocus());
        // Going back, the button is a single stop: the first Backtab enters it and the second one
        // already leaves it.
        QTest::keyClick(m_button, Qt::Key_Backtab);
        QVERIFY(m_before->hasFocus());
    }

    void enterClicksOrOpensByTheFocusedPart()
    {
        PopupMenu* menu = m_button->menu();
        menu->createAction(u"Entry");
        fit();
        QSignalSpy clicked(m_button, &AbstractButton::clicked);
        m_window->activateWindow();
        QVERIFY(MaerluneTest::waitForWindowActive(m_window.get()));
        m_before->setFocus();

        QTest::keyClick(m_before, Qt::Key_Tab);
        QTest::keyClick(m_button, Qt::Key_Return); // icon part: a click
        QCOMPARE(clicked.count(), 1);
        QTest::keyClick(m_button, Qt::Key_Tab);
        QVERIFY(m_button->isMenuFocused());
        // On the menu part Return opens the menu and emits no click, so the count stays at the one
        // made on the icon part.
        QVERIFY(opensMenu(menu, [&] { QTest::keyClick(m_button, Qt::Key_Return); }));
        QCOMPARE(clicked.count(), 1);
        // Focus coming back from the closed menu is not keyboard focus: refused.
        QVERIFY(!m_button->hasFocus());
        QVERIFY(!m_button->isMenuFocused());
    }

    void menuPartAndIconPartByMouse()
    {
        PopupMenu* menu = m_button->menu();
        menu->createAction(u"Entry");
        fit();
        QSignalSpy clicked(m_button, &AbstractButton::clicked);
        QVERIFY(
            opensMenu(menu, [&] { QTest::mouseClick(m_button, Qt::LeftButton, {}, m_button->menuRect().center()); }));
        QCOMPARE(clicked.count(), 0);
        // The reverse of the click before: the icon part clicks and opens nothing. The timer in
        // opensMenu then finds no active popup of this menu.
        QVERIFY(
            !opensMenu(menu, [&] { QTest::mouseClick(m_button, Qt::LeftButton, {}, m_button->iconRect().center()); }));
        QCOMPARE(clicked.count(), 1);
        // Neither click may leave the button looking held down.
        QVERIFY(!m_button->isPressed());
    }

    void aDecorativeMenuPartOpensFromAnywhere()
    {
        PopupMenu* menu = m_button->menu();
        menu->createAction(u"Entry");
        fit();
        // The arrow part is still drawn, but it is no longer a target of its own. A click on
        // either part opens the menu and none is emitted as clicked.
        m_button->setMenuButtonDecorative(true);
        QVERIFY(m_button->hasMenuButton());
        QVERIFY(!m_button->hasInteractiveMenu());
        QSignalSpy clicked(m_button, &AbstractButton::clicked);
        QVERIFY(
            opensMenu(menu, [&] { QTest::mouseClick(m_button, Qt::LeftButton, {}, m_button->iconRect().center()); }));
        QVERIFY(
            opensMenu(menu, [&] { QTest::mouseClick(m_button, Qt::LeftButton, {}, m_button->menuRect().center()); }));
        QCOMPARE(clicked.count(), 0);
    }

    void anInstantMenuOpensByMouseButIsClickedByKeyboard()
    {
        PopupMenu* menu = m_button->menu();
        menu->createAction(u"Entry");
        fit();
        m_button->setPopupMode(AbstractButton::PopupMode::InstantPopup);
        QVERIFY(!m_button->hasMenuButton());
        // In this mode there is no menu part, so the hint is that of a plain button although the
        // menu has an entry.
        QCOMPARE(m_button->sizeHint(), QSize(44, 60));
        QSignalSpy clicked(m_button, &AbstractButton::clicked);
        QVERIFY(
            opensMenu(menu, [&] { QTest::mouseClick(m_button, Qt::LeftButton, {}, m_button->iconRect().center()); }));
        QCOMPARE(clicked.count(), 0);

        m_window->activateWindow();
        QVERIFY(MaerluneTest::waitForWindowActive(m_window.get()));
        // The reason matters: focus without a keyboard reason would be refused, as after a closed
        // menu.
        m_button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(m_button, Qt::Key_Space);
        QCOMPARE(clicked.count(), 1);
    }

    void aButtonDestroyedByItsClickOrItsMenu_data()
    {
        // The two flags give four ways in which the button can be deleted while it is still
        // handling the event that led to it.
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<bool>("throughMenu");
        QTest::newRow("mouse click") << false << false;
        QTest::newRow("key click") << true << false;
        QTest::newRow("menu entry opened by mouse") << false << true;
        QTest::newRow("menu entry opened by key") << true << true;
    }

    void aButtonDestroyedByItsClickOrItsMenu()
    {
        QFETCH(bool, byKey);
        QFETCH(bool, throughMenu);
        // Watches the button from outside. It turns null on deletion, so the lambda below can be
        // called again without deleting twice.
        QPointer<ToolbarButton> button = m_button;
        auto destroy = [&button] { delete button.data(); };
        QPointer<PopupMenu> menu;
        if (throughMenu) {
            menu = button->menu();
            QAction* remove = menu->createAction(u"Remove");
            connect(remove, &QAction::triggered, this, destroy);
            button->setMenuButtonDecorative(true); // the whole button opens the menu
            fit();
            // Has to be queued now, because the event sent below opens the menu and stays in its
            // loop. The lambda then runs inside that loop and chooses the entry, whose slot
            // deletes the button under the open menu.
            QTimer::singleShot(0, [&menu, remove] {
                QWindow* window = menu->windowHandle();
                // The events go to the native window, so the middle of the entry is mapped to the
                // screen and from there into window coordinates.
                const QPoint at = window->mapFromGlobal(
                    menu->menuWidget().mapToGlobal(menu->menuWidget().actionRect(remove).center()));
                QTest::mouseMove(window, at);
                QTest::mouseClick(window, Qt::LeftButton, {}, at);
            });
        } else {
            connect(button, &AbstractButton::clicked, this, destroy);
        }

        // A release alone is enough for a click by key, and sendKey does not ask for the button to
        // have focus.
        if (byKey)
            sendKey(*button, QEvent::KeyRelease, Qt::Key_Return);
        else
            QTest::mouseClick(button, Qt::LeftButton, {}, button->iconRect().center());
        // Coming back here without a crash is the main point of the case. From now on m_button
        // must not be used; cleanup goes through m_window.
        QVERIFY(button.isNull());
        // Deferred deletes wait for an event loop, so they are sent by hand before the menu is
        // checked. In the two rows without a menu the pointer is null from the start.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(menu.isNull());
    }

    void theRightButtonChangesNothing()
    {
        QSignalSpy clicked(m_button, &AbstractButton::clicked);
        QSignalSpy pressed(m_button, &AbstractButton::pressed);
        // Press and release are sent apart, so that the state between them can be checked.
        QTest::mousePress(m_button, Qt::RightButton, {}, m_button->iconRect().center());
        QVERIFY(!m_button->isPressed());
        QTest::mouseRelease(m_button, Qt::RightButton, {}, m_button->iconRect().center());
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(pressed.count(), 0);
    }

    void keyPressAndAutoRepeat()
    {
        QSignalSpy clicked(m_button, &AbstractButton::clicked);
        QSignalSpy pressed(m_button, &AbstractButton::pressed);
        sendKey(*m_button, QEvent::KeyPress, Qt::Key_Space);
        QVERIFY(m_button->isPressed());
        QCOMPARE(pressed.count(), 0); // the key press shows pressed without the signal
        // A held key sends repeated releases. The marked one neither ends the press nor clicks;
        // the real release after it does both.
        sendKey(*m_button, QEvent::KeyRelease, Qt::Key_Space, true);
        QVERIFY(m_button->isPressed());
        QCOMPARE(clicked.count(), 0);
        sendKey(*m_button, QEvent::KeyRelease, Qt::Key_Space);
        QVERIFY(!m_button->isPressed());
        QCOMPARE(clicked.count(), 1);
    }

    void checkedIconUsesTheSolidStyle()
    {
        m_button->setCheckable(true);
        // Both pictures are taken at the same size, so that a difference comes from the checked
        // state.
        m_button->resize(m_button->sizeHint());
        const QImage normal = m_button->grab().toImage();
        m_button->setChecked(true);
        const QImage checked = m_button->grab().toImage();
        QVERIFY(normal != checked);
        // Checked draws in the checked colour.
        const QColor accent = GetPalette().accent;
        // One pixel of exactly the accent colour is enough, since the edges of a glyph are blended
        // with the background.
        bool found = false;
        for (int y = 0; y < checked.height() && !found; ++y)
            for (int x = 0; x < checked.width() && !found; ++x)
                found = checked.pixelColor(x, y).rgb() == accent.rgb();
        QVERIFY(found);
    }

    void aDisabledButtonStillShowsItsMenuGlyph()
    {
        m_button->menu()->createAction(u"Entry");
        m_button->setEnabled(false);
        fit();
        const QImage image = m_button->grab().toImage();
        // No hover fill, but the glyph: pixels unlike the background inside the menu part.
        const QRect part = m_button->menuRect();
        // The corner pixel stands for the background. The scan starts two columns inside the menu
        // part, past its left edge.
        const QColor background = image.pixelColor(0, 0);
        int glyphPixels = 0;
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left() + 2; x <= part.right(); ++x)
                glyphPixels += image.pixelColor(x, y) != background ? 1 : 0;
        // Asks for more than a few differing pixels, without fixing the shape of the glyph.
        QVERIFY(glyphPixels > 5);
    }

private:
    /// What a layout would do: the button takes its size hint.
    void fit() { m_button->resize(m_button->sizeHint()); }

    // Owns the three widgets below, which are its children. The pointers are good from init to
    // cleanup, except in the case that deletes the button.
    std::unique_ptr<QWidget> m_window;
    QLineEdit* m_before = nullptr;
    QLineEdit* m_after = nullptr;
    ToolbarButton* m_button = nullptr;
};

QTEST_MAIN(ToolbarButtonTest)
#include "tst_toolbarbutton.moc"
