/*
 * Tests the LibUi buttons by sending real Qt events to a widget and checking the signals, sizes,
 * pixels and object lifetimes that follow. QtTest calls init() and cleanup() around every test
 * function and data row, so each starts with a fresh exposed window that serves as parent for most
 * of the buttons. Signals are gathered in a SignalLog and compared as ordered strings. Opening a
 * menu blocks in a nested event loop, so those tests queue a zero timer first, and that timer
 * looks at the menu and closes it or clicks in it from inside the loop.
 */
#include "../../../Support/WindowWaits.h"
#include "LibUi/Button.h"
#include "LibUi/ButtonAcceptance.h"
#include "LibUi/ButtonDestroy.h"
#include "LibUi/ButtonMain.h"
#include "LibUi/ButtonMainOnDark.h"
#include "LibUi/ButtonPrimary.h"
#include "LibUi/ButtonRejection.h"
#include "LibUi/ButtonTentative.h"
#include "LibUi/ColorPalette.h"
#include "LibUi/PopupMenu.h"

#include <LibFontAwesome/FontAwesome.h>
#include <QtTest>
#include <QtWidgets>
#include <functional>

using namespace LibUi;

namespace {

/// Records the button's signals in the order they come.
struct SignalLog
{
    // Booleans are logged as numbers, since arg() takes a bool as an int: clicked(true) becomes
    // "clicked(1)".
    QStringList entries;

    // The lambdas capture this and have no context object, so the connections last as long as the
    // button. A log must therefore stay at its address, without being copied or moved, for as long
    // as the button may emit.
    explicit SignalLog(AbstractButton& button)
    {
        QObject::connect(&button, &AbstractButton::pressed, [this] { entries << QStringLiteral("pressed"); });
        QObject::connect(&button, &AbstractButton::released, [this] { entries << QStringLiteral("released"); });
        QObject::connect(&button, &AbstractButton::clicked,
            [this](bool checked) { entries << QStringLiteral("clicked(%1)").arg(checked); });
        QObject::connect(&button, &AbstractButton::toggled,
            [this](bool checked) { entries << QStringLiteral("toggled(%1)").arg(checked); });
    }
};

/// Runs @p trigger and, inside the menu's loop it opens, checks that @p menu is
/// the open popup, then closes it. Returns whether the menu was open.
bool opensMenu(PopupMenu* menu, const std::function<void()>& trigger)
{
    // Stays false unless the timer finds the expected popup, so a trigger that opens nothing, or
    // opens another popup, is reported as not open.
    bool open = false;
    // Must be queued before the trigger runs: the trigger does not return while the menu is open,
    // and only the menu's own loop can then run this lambda. Hiding the menu ends that loop.
    QTimer::singleShot(0, [&] {
        open = QApplication::activePopupWidget() == menu;
        if (menu)
            menu->hideTopLevelMenu();
    });
    trigger();
    // If the trigger opened no menu, the timer is still waiting. It has to run here, because it
    // refers to the locals of this call and must not fire after the return.
    QCoreApplication::processEvents();
    return open;
}

// Gives each background state its own opaque colour, so one pixel read from a grabbed image tells
// which state was painted. Hovered and pressed text keep their default colours, so tests should
// not rely on those.
Button::Style distinctStyle()
{
    Button::Style style = Button::DefaultStyle();
    style.backgroundNormal = QColor(0, 0, 200);
    style.backgroundHovered = QColor(0, 200, 0);
    style.backgroundPressed = QColor(200, 0, 0);
    style.backgroundChecked = QColor(200, 200, 0);
    style.backgroundDisabled = QColor(90, 90, 90);
    style.foregroundNormal = Qt::white;
    style.foregroundDisabled = Qt::black;
    style.focusFrameColor = QColor(255, 0, 255);
    return style;
}

} // namespace

class ButtonTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first test function, so that the Font Awesome resources are set up
    // before any button draws a glyph.
    void initTestCase() { LibFontAwesome::InitializeResources(); }

    // If the window is not exposed in time, QVERIFY fails here and QtTest skips the test function
    // itself.
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->setGeometry(50, 50, 400, 300);
        m_window->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(m_window.get()));
    }
    // Also deletes the children still in the window, such as the line edit of shortcutsAddUp().
    // Buttons on a test's stack are gone by then and have left their parent.
    void cleanup() { m_window.reset(); }

    void checkAndClick()
    {
        Button button(m_window.get());
        SignalLog log(button);
        QCOMPARE(button.objectName(), QStringLiteral("LibUi::Button"));

        button.setChecked(true); // not checkable: nothing
        QVERIFY(!button.isChecked());
        // A click from code emits clicked alone, with no pressed or released around it.
        button.click();
        QCOMPARE(log.entries, QStringList { QStringLiteral("clicked(0)") });

        log.entries.clear();
        button.setCheckable(true);
        button.click();
        // The state changes before the click is reported, so clicked already carries the new value
        // 1. The extra parentheses keep the commas of the list from being read as separate macro
        // arguments.
        QCOMPARE(log.entries, (QStringList { QStringLiteral("toggled(1)"), QStringLiteral("clicked(1)") }));
        log.entries.clear();
        button.setChecked(true); // unchanged: nothing
        QVERIFY(log.entries.isEmpty());
        button.toggle();
        // toggle() changes the state without counting as a click: only toggled is logged.
        QCOMPARE(log.entries, QStringList { QStringLiteral("toggled(0)") });
        QVERIFY(button.property("checkable").toBool());
        // setProperty() returns true only for a property declared with Q_PROPERTY, so this checks
        // the declaration as well as the effect.
        QVERIFY(button.setProperty("checked", true));
        QVERIFY(button.isChecked());
    }

    void mouseSignals()
    {
        Button button(m_window.get());
        button.setText(QStringLiteral("Send"));
        button.adjustSize();
        button.show();
        SignalLog log(button);
        // Taken after adjustSize(), because the centre depends on the final size.
        const QPoint inside = button.rect().center();

        QTest::mousePress(&button, Qt::LeftButton, {}, inside);
        QVERIFY(button.isPressed());
        QTest::mouseRelease(&button, Qt::LeftButton, {}, inside);
        QVERIFY(!button.isPressed());
        // The click comes before the release notice.
        QCOMPARE(log.entries,
            (QStringList { QStringLiteral("pressed"), QStringLiteral("clicked(0)"), QStringLiteral("released") }));

        log.entries.clear();
        QTest::mousePress(&button, Qt::RightButton, {}, inside);
        // Only the left button puts the widget in the pressed state; the right press leaves no
        // trace in the log.
        QVERIFY(!button.isPressed());
        QVERIFY(log.entries.isEmpty());
        QTest::mouseRelease(&button, Qt::RightButton, {}, inside);
        QCOMPARE(log.entries, QStringList { QStringLiteral("clicked(0)") }); // any button's release clicks

        log.entries.clear();
        QTest::mousePress(&button, Qt::LeftButton, {}, inside);
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(-5, -5)); // released outside
        // A release outside ends the press and is still reported, but it does not count as a
        // click.
        QCOMPARE(log.entries, (QStringList { QStringLiteral("pressed"), QStringLiteral("released") }));
    }

    void keysClickOnReleaseWithFocus()
    {
        Button button(m_window.get());
        button.show();
        SignalLog log(button);
        // With TabFocus a mouse click does not move the focus to the button; it has to come from
        // the keyboard or from code.
        QCOMPARE(button.focusPolicy(), Qt::TabFocus);
        // QTest delivers the key straight to the button, so it is the button itself that must
        // ignore keys while it has no focus.
        QTest::keyClick(&button, Qt::Key_Space); // no focus
        QVERIFY(log.entries.isEmpty());

        // hasFocus() is true only in the active window, so the window must be active before the
        // focus is checked.
        m_window->activateWindow();
        QVERIFY(MaerluneTest::waitForWindowActive(m_window.get()));
        button.setFocus(Qt::TabFocusReason);
        QVERIFY(button.hasFocus());
        QTest::keyPress(&button, Qt::Key_Return);
        // The press alone does nothing. The click comes with the release, and a key click logs no
        // pressed or released entry.
        QVERIFY(log.entries.isEmpty());
        QTest::keyRelease(&button, Qt::Key_Return);
        QCOMPARE(log.entries, QStringList { QStringLiteral("clicked(0)") });
        QTest::keyClick(&button, Qt::Key_Enter);
        QTest::keyClick(&button, Qt::Key_Space);
        QTest::keyClick(&button, Qt::Key_A);
        // One click from Return above, one each from Enter and Space, and none from A: 1 + 2 + 0 =
        // 3.
        QCOMPARE(log.entries.size(), 3);
    }

    void shortcutsAddUp()
    {
        Button button(m_window.get());
        button.show(); // a hidden button's shortcuts do not fire
        auto* edit = new QLineEdit(m_window.get());
        edit->show();
        SignalLog log(button);
        button.setShortcut(QKeySequence(Qt::CTRL + Qt::Key_1));
        button.setShortcut(QKeySequence(Qt::CTRL + Qt::Key_2));
        // The getter reports the last sequence set, although the first one stays active, as the
        // two clicks below show.
        QCOMPARE(button.shortcut(), QKeySequence(Qt::CTRL + Qt::Key_2));

        m_window->activateWindow();
        QVERIFY(MaerluneTest::waitForWindowActive(m_window.get()));
        // The focus is on another widget, so the clicks can only come from the shortcuts and not
        // from the button's own key handling.
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_1, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(log.entries, (QStringList { QStringLiteral("clicked(0)"), QStringLiteral("clicked(0)") }));
    }

    void sizeHints_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("icon");
        QTest::addColumn<bool>("menu");
        // Width beyond the 12 pixels of an empty button. The value -1 marks rows with a caption,
        // whose width depends on the font and is worked out in sizeHints().
        QTest::addColumn<int>("extraWidth");

        QTest::newRow("empty") << QString() << false << false << 0;
        QTest::newRow("icon") << QString() << true << false << 20;
        QTest::newRow("menu part") << QString() << false << true << 4 + 4 + 21;
        QTest::newRow("icon and menu part") << QString() << true << true << 20 + 29;
        QTest::newRow("caption") << QStringLiteral("Reply") << false << false << -1;
        QTest::newRow("caption and icon") << QStringLiteral("Reply") << true << false << -1;
    }

    void sizeHints()
    {
        QFETCH(QString, text);
        QFETCH(bool, icon);
        QFETCH(bool, menu);
        QFETCH(int, extraWidth);

        Button::Style style = Button::DefaultStyle();
        // Fixed here because the expected width of the caption and icon row contains this spacing.
        style.iconSpacing = 6;
        Button button(style, m_window.get());
        button.setText(text);
        if (icon)
            button.setFontAwesomeIcon(LibFontAwesome::Glyph::Envelope);
        // menu() creates the menu on first use, so it must not be called for rows without one: the
        // call alone would make hasMenu() true.
        if (menu)
            button.menu()->createAction(u"Entry");
        QVERIFY(button.hasIcon() == icon);
        QVERIFY(button.hasMenu() == menu);

        // Added up for the rows without a caption: 12 when empty, 12 + 20 = 32 with an icon, 12 +
        // 29 = 41 with a menu part, and 12 + 49 = 61 with both.
        int expected = 12;
        if (extraWidth >= 0) {
            expected += extraWidth;
        } else {
            const float caption = QFontMetricsF(style.font).horizontalAdvance(text) + 8;
            // The cast cuts off the fraction before the last 6 is added. For a text 30.5 pixels
            // wide, caption is 38.5: without an icon int(6 + 38.5) + 6 = 50, and with one int(32 +
            // 38.5) + 6 = 76. The icon spacing counts only when icon and caption are both there.
            expected = static_cast<int>(static_cast<float>(6 + (icon ? 20 + 6 : 0)) + caption) + 6;
        }
        QCOMPARE(button.sizeHint(), QSize(expected, 32));
        QCOMPARE(button.minimumSizeHint(), button.sizeHint());
        // A layout may make the button narrower than its hint but not wider, and may not change
        // its height.
        QCOMPARE(button.sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
        QCOMPARE(button.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);

        // The hint must follow the popup mode at once: the menu row goes from 41 to 12, the row
        // with icon and menu from 61 to 32.
        button.setPopupMode(AbstractButton::PopupMode::InstantPopup);
        if (menu) // an instant menu has no separate part
            QCOMPARE(button.sizeHint().width(), expected - 29);
    }

    void pending()
    {
        Button button(m_window.get());
        button.show();
        SignalLog log(button);
        const QSize plain = button.sizeHint();
        // Asks the event dispatcher for the timers registered to this button, so the animation
        // timer can be counted without access to the button's internals.
        auto timers = [&] { return QAbstractEventDispatcher::instance()->registeredTimers(&button).size(); };

        button.setPending(true);
        // Repeated on purpose: a second call must add neither another slot nor another timer, as
        // the checks for 20 pixels and one timer show.
        button.setPending(true);
        QVERIFY(button.isPending());
        QCOMPARE(button.sizeHint(), plain + QSize(20, 0)); // the animation slot
        QCOMPARE(timers(), 1);
        QCOMPARE(QAbstractEventDispatcher::instance()->registeredTimers(&button).first().interval, 250);
        // While pending, neither a click from code nor one from the mouse may emit anything.
        button.click();
        QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
        QVERIFY(log.entries.isEmpty());

        // The animation runs only while the button can be seen. Hiding stops its timer, and
        // showing starts it again because the button is still pending.
        button.hide();
        QCOMPARE(timers(), 0);
        button.show();
        QCOMPARE(timers(), 1);

        button.setPending(false);
        QCOMPARE(timers(), 0);
        // Leaving the pending state gives the slot's width back and lets clicks through again.
        QCOMPARE(button.sizeHint(), plain);
        button.click();
        QCOMPARE(log.entries, QStringList { QStringLiteral("clicked(0)") });
    }

    void menuOwnership()
    {
        Button button(m_window.get());
        QVERIFY(!button.hasMenu());
        // Without a menu the call must return at once, neither creating one nor leaving the button
        // in its hovered look.
        button.popupMenu(); // nothing to show
        QVERIFY(!button.isHovered());

        PopupMenu* created = button.menu();
        QVERIFY(button.hasMenu());
        // Later calls return the menu made by the first one; its parent is the button.
        QCOMPARE(button.menu(), created);
        QCOMPARE(created->parentWidget(), &button);
        button.clearMenu();
        QVERIFY(!button.hasMenu());

        QPointer<PopupMenu> given = new PopupMenu(m_window.get());
        button.setMenu(given);
        QCOMPARE(given->parentWidget(), &button);
        // Changing a widget's parent with plain setParent() resets its window flags, so a menu
        // that is handed over must still have the popup flag afterwards.
        QVERIFY(given->windowFlags().testFlag(Qt::Popup));
        button.clearMenu();
        // The menu outlives clearMenu() until the event loop runs, so code still working in the
        // menu at that moment does not lose it. QTRY_VERIFY spins the loop until the pointer is
        // null.
        QVERIFY(!given.isNull()); // released later
        QTRY_VERIFY(given.isNull());
    }

    void theMenuPartOpensTheMenu()
    {
        Button button(m_window.get());
        button.setText(QStringLiteral("Forward"));
        PopupMenu* menu = button.menu();
        menu->createAction(u"As attachment");
        // Placed after the entry is added, so that the size hint already includes the menu part.
        button.setGeometry(QRect(QPoint(150, 60), button.sizeHint()));
        button.show();
        SignalLog log(button);

        const QRect part = button.menuRect();
        // The part is 28 pixels wide and keeps 2 pixels free at the right, top and bottom. In a
        // button 100 wide and 32 high it is the rectangle at (70, 2) measuring 28 by 28.
        QCOMPARE(part, QRect(button.width() - 28 - 2, 2, 28, button.height() - 4));
        QVERIFY(button.hitTestMenuRect(part.center()));
        QVERIFY(opensMenu(menu, [&] { QTest::mouseClick(&button, Qt::LeftButton, {}, part.center()); }));
        // A press on the menu part is reported, but it opens the menu in place of a click.
        QCOMPARE(log.entries, (QStringList { QStringLiteral("pressed"), QStringLiteral("released") }));

        log.entries.clear();
        // The point (8, 10) lies in the main part, where the split button clicks and leaves the
        // menu closed.
        QVERIFY(!opensMenu(menu, [&] { QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(8, 10)); }));
        QVERIFY(log.entries.contains(QStringLiteral("clicked(0)")));

        // Now the whole button opens the menu, so the same point that clicked before must not
        // click any more.
        button.setPopupMode(AbstractButton::PopupMode::InstantPopup);
        log.entries.clear();
        QVERIFY(opensMenu(menu, [&] { QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(8, 10)); }));
        QVERIFY(!log.entries.contains(QStringLiteral("clicked(0)")));
    }

    void theMenuOpensUnderTheButton_data()
    {
        QTest::addColumn<AbstractButton::MenuHorizontalPosition>("position");
        QTest::newRow("left") << AbstractButton::MenuHorizontalPosition::Left;
        QTest::newRow("center") << AbstractButton::MenuHorizontalPosition::Center;
        QTest::newRow("right") << AbstractButton::MenuHorizontalPosition::Right;
    }

    void theMenuOpensUnderTheButton()
    {
        QFETCH(AbstractButton::MenuHorizontalPosition, position);
        Button button(m_window.get());
        button.setGeometry(150, 60, 100, 32);
        button.show();
        button.setMenuHorizontalPosition(position);
        PopupMenu* menu = button.menu();
        menu->createAction(u"Entry");
        const QPoint topLeft = button.mapToGlobal(QPoint(0, 0));

        QPoint contentCorner;
        // Runs inside the loop of popupMenu(), the only time the menu is on screen, and notes the
        // corner before hiding the menu lets popupMenu() return.
        QTimer::singleShot(0, [&] {
            contentCorner = menu->mapToGlobal(menu->rectWithoutShadow().topLeft());
            menu->hideTopLevelMenu();
        });
        button.popupMenu();
        // QRect counts its last row as inside, so a button 32 high ends at top + 31. The content,
        // without the shadow, begins 8 pixels below that.
        QCOMPARE(contentCorner.y(), topLeft.y() + 31 + 8);
        const int width = menu->sizeHintWithoutShadow().width();
        switch (position) {
        case AbstractButton::MenuHorizontalPosition::Left:
            // The content lines up with the button's left edge; the shadow may stick out beyond
            // it.
            QCOMPARE(contentCorner.x(), topLeft.x());
            break;
        case AbstractButton::MenuHorizontalPosition::Center:
            // Compares the outer edge, shadow included, with both halves rounded down separately.
            // With the button at x = 200 and a content width of 120, (400 + 99) / 2 = 249 and 159
            // / 2 = 79, so the edge is at 170.
            QCOMPARE(contentCorner.x() - menu->shadowMargin(), (2 * topLeft.x() + 99) / 2 - (width + 39) / 2);
            break;
        case AbstractButton::MenuHorizontalPosition::Right:
            // The last column of a button 100 wide is x + 99. At x = 200 and with a content width
            // of 120, the content starts at 179.
            QCOMPARE(contentCorner.x(), topLeft.x() + 99 - width);
            break;
        }
    }

    void disabledMenuButtonPaintsBothPartsDisabled()
    {
        Button button(distinctStyle(), m_window.get());
        button.setText(QStringLiteral("Forward"));
        button.menu()->createAction(u"Entry");
        button.resize(button.sizeHint());
        button.show();

        // Every call paints the button afresh, so the pixel shows the state at that moment.
        auto pixel = [&](QPoint at) { return button.grab().toImage().pixelColor(at); };
        const QPoint main(8, button.height() / 2);
        // Column width - 27, inside the menu part and near its top, away from the middle. The gap
        // probed below is column width - 31, just left of the part, which starts at width - 30.
        const QPoint part(button.menuRect().left() + 3, 5);
        QCOMPARE(pixel(main), QColor(0, 0, 200));
        QCOMPARE(pixel(part), QColor(0, 0, 200));
        // Between the parts a one-pixel gap.
        QVERIFY(pixel(QPoint(button.width() - 2 - 28 - 1, button.height() / 2)) != QColor(0, 0, 200));

        button.setEnabled(false);
        QCOMPARE(pixel(main), QColor(90, 90, 90));
        QCOMPARE(pixel(part), QColor(90, 90, 90));
    }

    void stateColoursOfThePlainButton()
    {
        Button button(distinctStyle(), m_window.get());
        button.setText(QStringLiteral("Send"));
        button.setCheckable(true);
        button.resize(button.sizeHint());
        button.show();
        // Near the top and in from the corner, so the probe hits the fill and neither the caption
        // nor the rounded edge.
        const QPoint probe(6, 4);
        auto pixel = [&] { return button.grab().toImage().pixelColor(probe); };
        QCOMPARE(pixel(), QColor(0, 0, 200));
        button.setChecked(true);
        QCOMPARE(pixel(), QColor(200, 200, 0));
        QTest::mousePress(&button, Qt::LeftButton, {}, button.rect().center());
        QCOMPARE(pixel(), QColor(200, 0, 0)); // pressed goes before checked
        // This release completes a click and so unchecks the button; the disabled colour is read
        // from an unchecked button.
        QTest::mouseRelease(&button, Qt::LeftButton, {}, button.rect().center());
        button.setEnabled(false);
        QCOMPARE(pixel(), QColor(90, 90, 90));
    }

    void captionTooWideForTheIconShowsTheIconAlone()
    {
        Button::Style style = distinctStyle();
        Button button(style, m_window.get());
        button.setText(QStringLiteral("A long caption"));
        button.setFontAwesomeIcon(LibFontAwesome::Glyph::Envelope);
        // Too narrow for icon and caption together, which forces the button to choose.
        button.resize(40, 32);
        button.show();
        const QImage image = button.grab().toImage();
        // Only the icon, centred in the content: nothing drawn near the left and right ends.
        int whiteColumns = 0;
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                // White is the text colour of distinctStyle() and none of its fills, so a white
                // pixel can only come from the icon or the caption. Each column counts once,
                // however many white pixels it has.
                if (image.pixelColor(x, y) == QColor(Qt::white)) {
                    ++whiteColumns;
                    break;
                }
            }
        }
        QVERIFY(whiteColumns > 0);
        // The icon takes 20 pixels, so more white columns than that would mean that part of the
        // caption was drawn too.
        QVERIFY(whiteColumns <= 20);
    }

    void presets_data()
    {
        // Fills and texts in the order normal, hovered, pressed, checked, disabled.
        using Colors = QList<QColor>;
        // The name is the expected object name and also selects the class to build in presets(). A
        // new row needs a branch there, since an unknown name ends up as a ButtonTentative and
        // fails the name check.
        QTest::addColumn<QString>("name");
        QTest::addColumn<Colors>("backgrounds");
        QTest::addColumn<Colors>("foregrounds");
        QTest::addColumn<QColor>("icon");

        const ColorPalette& p = GetPalette();
        // Shared by the main, acceptance, rejection and tentative rows, which differ in fills or
        // icon colour only.
        const Colors plainTexts { p.txtMain, p.txtMain, p.txtMain, p.fgSelected, p.txtAltSecondary };
        QTest::newRow("primary") << QStringLiteral("LibUi::PrimaryButton")
                                 << Colors { p.accent, p.link85, p.accent, p.accent, p.txtAlt10 }
                                 << Colors { p.fgSelected, p.fgSelected, p.fgSelected, p.fgSelected, p.txtAltSecondary }
                                 << p.fgSelected;
        QTest::newRow("main") << QStringLiteral("LibUi::MainButton")
                              << Colors { p.txtAlt10, p.txtAlt20, p.txtAlt30, p.txtAlt, p.txtAlt10 } << plainTexts
                              << p.txtMain;
        QTest::newRow("main on dark") << QStringLiteral("LibUi::MainOnDarkButton")
                                      << Colors { p.fgSelected20, p.fgSelected30, p.fgSelected20, p.fgSelected20,
                                             p.fgSelected10 }
                                      << Colors { p.fgSelected, p.fgSelected, p.fgSelected, p.fgSelected, p.fgSelected }
                                      << p.fgSelected;
        QTest::newRow("destroy") << QStringLiteral("LibUi::DestroyButton")
                                 << Colors { p.txtAlt10, p.errorL2, p.errorL1, p.txtAlt10, p.txtAlt10 }
                                 << Colors { p.error, p.error, p.error, p.error, p.txtAltSecondary } << p.error;
        QTest::newRow("acceptance") << QStringLiteral("LibUi::ButtonAcceptance")
                                    << Colors { p.txtAlt10, p.bgAcceptanceHover, p.bgAcceptancePressed,
                                           p.bgAcceptanceSelected, p.txtAlt10 }
                                    << plainTexts << p.bgAcceptanceSelected;
        QTest::newRow("rejection") << QStringLiteral("LibUi::ButtonRejection")
                                   << Colors { p.txtAlt10, p.bgRejectionHover, p.bgRejectionPressed,
                                          p.bgRejectionSelected, p.txtAlt10 }
                                   << plainTexts << p.bgRejectionSelected;
        QTest::newRow("tentative") << QStringLiteral("LibUi::ButtonTentative")
                                   << Colors { p.txtAlt10, p.txtAlt20, p.txtAlt30, p.txtAlt, p.txtAlt10 } << plainTexts
                                   << p.accent;
    }

    void presets()
    {
        QFETCH(QString, name);
        QFETCH(QList<QColor>, backgrounds);
        QFETCH(QList<QColor>, foregrounds);
        QFETCH(QColor, icon);

        // These buttons have no parent and are never shown; grab() paints a hidden widget too.
        std::unique_ptr<Button> button;
        if (name == QLatin1String("LibUi::PrimaryButton"))
            button = std::make_unique<ButtonPrimary>();
        else if (name == QLatin1String("LibUi::MainButton"))
            button = std::make_unique<ButtonMain>();
        else if (name == QLatin1String("LibUi::MainOnDarkButton"))
            button = std::make_unique<ButtonMainOnDark>();
        else if (name == QLatin1String("LibUi::DestroyButton"))
            button = std::make_unique<ButtonDestroy>();
        else if (name == QLatin1String("LibUi::ButtonAcceptance"))
            button = std::make_unique<ButtonAcceptance>();
        else if (name == QLatin1String("LibUi::ButtonRejection"))
            button = std::make_unique<ButtonRejection>();
        else
            button = std::make_unique<ButtonTentative>();

        QCOMPARE(button->objectName(), name);
        const Button::Style style = button->style();
        // The order of the fields must match the order of the lists in presets_data().
        QCOMPARE((QList<QColor> { style.backgroundNormal, style.backgroundHovered, style.backgroundPressed,
                     style.backgroundChecked, style.backgroundDisabled }),
            backgrounds);
        QCOMPARE((QList<QColor> { style.foregroundNormal, style.foregroundHovered, style.foregroundPressed,
                     style.foregroundChecked, style.foregroundDisabled }),
            foregrounds);
        QCOMPARE(style.focusFrameColor, GetPalette().focus);
        QCOMPARE(style.borderRadius, 4);
        QCOMPARE(style.contentMargins, QMargins(4, 0, 4, 0));
        QCOMPARE(style.font.pixelSize(), 12);
        QCOMPARE(style.font.weight(), int(QFont::Medium));

        // The icon is drawn in the preset's icon colour (an invalid colour draws nothing);
        // a translucent colour is blended with the fill.
        auto close = [](const QColor& a, const QColor& b) {
            // Each channel may differ by up to 47: 200 against 160 passes, 200 against 152 does
            // not.
            return std::abs(a.red() - b.red()) < 48 && std::abs(a.green() - b.green()) < 48
                && std::abs(a.blue() - b.blue()) < 48;
        };
        button->setFontAwesomeIcon(LibFontAwesome::Glyph::Check);
        button->resize(32, 32);
        const QImage image = button->grab().toImage();
        bool iconColour = false;
        // Searches the 20 by 20 square in the middle of the 32 by 32 button, pixels 6 to 25 both
        // ways. With an invalid icon colour the loop does not start and the result stays false.
        for (int y = 6; y < 26 && icon.isValid(); ++y)
            for (int x = 6; x < 26; ++x)
                iconColour = iconColour || close(image.pixelColor(x, y), icon);
        QCOMPARE(iconColour, icon.isValid() && icon.alpha() > 0);
    }

    void aButtonDeletedByItsOwnClick()
    {
        QPointer<Button> button = new Button(m_window.get());
        button->setText(QStringLiteral("Remove"));
        button->resize(button->sizeHint());
        button->show();
        // The slot runs while the button is still handling the mouse release. After emitting
        // clicked, that handler must notice that the button is gone and touch no member.
        connect(button, &AbstractButton::clicked, this, [&button] { delete button.data(); });
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
        // The QPointer clears itself when the button is destroyed, so this proves that the click
        // arrived.
        QVERIFY(button.isNull());
    }

    void aButtonDeletedByAnEntryOfItsMenu()
    {
        QPointer<Button> button = new Button(m_window.get());
        button->setText(QStringLiteral("More"));
        button->setPopupMode(AbstractButton::PopupMode::InstantPopup);
        QAction* remove = button->menu()->createAction(u"Remove");
        // The entry is triggered while the menu's loop still runs inside the button's own mouse
        // handling, so the button dies with its own calls on the stack and they must unwind
        // without using it.
        connect(remove, &QAction::triggered, this, [&button] { delete button.data(); });
        button->resize(button->sizeHint());
        button->show();
        QPointer<PopupMenu> menu = button->menu();
        QTimer::singleShot(0, [&] {
            QWidget* popup = QApplication::activePopupWidget();
            QVERIFY(popup);
            // The entry's rectangle is in the coordinates of the inner menu widget, while the
            // events go to the popup's window; the point is converted by way of global
            // coordinates.
            const QPoint at = menu->menuWidget().mapToGlobal(menu->menuWidget().actionRect(remove).center());
            // Sent to the window, not the widget, so the event takes Qt's normal route to the
            // popup. The pointer moves onto the entry before it clicks.
            QTest::mouseMove(popup->windowHandle(), popup->windowHandle()->mapFromGlobal(at));
            QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {}, popup->windowHandle()->mapFromGlobal(at));
        });
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(button.isNull());
        // The test does not return to the event loop, so pending deferred deletions are carried
        // out by hand. After that the menu must not outlive its button.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(menu.isNull());
    }

private:
    // Parent of the buttons that tests keep on the stack. Those must be destroyed before it, or it
    // would delete them as its children.
    std::unique_ptr<QWidget> m_window;
};

// Creates the QApplication that widgets need and runs the slots. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(ButtonTest)
#include "tst_button.moc"
