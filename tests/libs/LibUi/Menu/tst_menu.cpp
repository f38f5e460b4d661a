/*
 * Checks a popup menu made of actions: how entries are measured and stacked, how text and
 * shortcuts are split, how mouse input becomes hover and trigger callbacks, and who owns what.
 * Mouse tests call the menu's handlers directly with global points, taken from actionRect through
 * mapToGlobal, after the window is exposed. The test class has no fields; menus, items and actions
 * are built inside the slot that uses them. Heights follow one sum throughout: 8 above, the
 * visible entries, 8 below.
 */
#include "../../../Support/WindowWaits.h"
#include "../Support/DesktopTransparency.h"
#include "LibUi/ActionItem.h"
#include "LibUi/ColorPalette.h"
#include "LibUi/Font.h"
#include "LibUi/Menu.h"
#include "LibUi/SectionItem.h"
#include "LibUi/WidgetActionItem.h"

#include <LibFontAwesome/FontAwesome.h>
#include <QtTest>
#include <QtWidgets>
#include <cmath>

using namespace LibUi;

namespace {

/// A widget entry of a chosen size.
class SizedWidget : public QWidget
{
public:
    explicit SizedWidget(QSize hint, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_hint(hint)
    {
    }
    QSize sizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

// The action starts without a parent and owns its default widget. Callers hand it to the menu with
// TransferOwnership::Yes, so that it is destroyed with the menu.
QWidgetAction* widgetAction(QSize hint)
{
    auto* action = new QWidgetAction(nullptr);
    action->setDefaultWidget(new SizedWidget(hint));
    return action;
}

// Has no parent either; the caller must pass ownership on or delete it.
QAction* separator()
{
    auto* action = new QAction;
    action->setSeparator(true);
    return action;
}

// Rounds the fractional advance up, so a text 30.2 wide counts as 31. Expected widths are computed
// from the font in use, since they differ between machines.
int textWidth(const QString& text, int pixelSize)
{
    return static_cast<int>(std::ceil(QFontMetricsF(Font().setPixelSize(pixelSize)).horizontalAdvance(text)));
}

} // namespace

class MenuTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With nothing visible only the padding is left, 8 + 8 = 16, at the minimum width of 188. A
    // hidden action stays in actions() but takes no height until it is shown again.
    void emptyOrHiddenMenusHaveTheSmallSize()
    {
        Menu menu;
        QCOMPARE(menu.sizeHint(), QSize(188, 16));
        QAction* hidden = menu.addAction(u"Hidden");
        hidden->setVisible(false);
        QCOMPARE(menu.sizeHint(), QSize(188, 16));
        QCOMPARE(menu.actions(), QList<QAction*> { hidden });
        hidden->setVisible(true);
        QCOMPARE(menu.sizeHint(), QSize(188, 8 + 32 + 8));
    }

    void cornersFollowTheDesktop_data()
    {
        QTest::addColumn<bool>("translucent");
        QTest::newRow("translucent windows: rounded") << true;
        QTest::newRow("no transparency: square") << false;
    }

    void cornersFollowTheDesktop()
    {
        QFETCH(bool, translucent);
        // Set up before the menu and kept alive until after the rendering, so the menu is built
        // and painted under the same desktop state.
        const DesktopTransparency desktop(translucent);
        Menu menu;
        menu.addAction(u"Entry");
        menu.resize(menu.sizeHint());

        // A marker colour: a pixel that still has it afterwards was not painted by the menu.
        const QColor untouched(255, 0, 255);
        QImage image(menu.size(), QImage::Format_ARGB32);
        image.fill(untouched);
        menu.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // Inside the corner: outside a rounded outline of radius 8, inside a square one.
        QCOMPARE(image.pixelColor(1, 1) == untouched, translucent);
        // The centre of pixel (1, 1) is 6.5 away from the arc's centre (8, 8) on both axes, about
        // 9.2 in all, which is beyond the radius of 8.
        QCOMPARE(image.pixelColor(1, 1) == GetPalette().bgMedium, !translucent);
        // The menu is 48 high, so this samples y = 4, in the padding above the entry, where no
        // text can disturb the colour.
        QCOMPARE(image.pixelColor(menu.width() / 2, menu.height() / 2 - 20), GetPalette().bgMedium);
    }

    // A separator needs a visible entry on both sides, and a run of them collapses to its first.
    // The dropped ones stay in the menu with a null rectangle.
    void separatorsAreShownOnlyBetweenEntries()
    {
        Menu menu;
        QAction* leading = separator();
        auto* a = new QAction(QStringLiteral("A"));
        QAction* first = separator();
        QAction* second = separator();
        auto* b = new QAction(QStringLiteral("B"));
        QAction* trailing = separator();
        menu.addActions({ leading, a, first, second, b, trailing }, Menu::TransferOwnership::Yes);
        QCOMPARE(a->parent(), &menu);

        QVERIFY(menu.actionRect(leading).isNull());
        QVERIFY(!menu.actionRect(first).isNull());
        QVERIFY(menu.actionRect(second).isNull());
        QVERIFY(menu.actionRect(trailing).isNull());
        // The three dropped separators add nothing: 8 + 32 + 17 + 32 + 8 = 97. The tops below
        // follow from the same sum: 8, then 8 + 32 = 40, then 40 + 17 = 57.
        QCOMPARE(menu.sizeHint().height(), 8 + 32 + 17 + 32 + 8);
        QCOMPARE(menu.actionRect(a).top(), 8);
        QCOMPARE(menu.actionRect(first).top(), 40);
        QCOMPARE(menu.actionRect(b).top(), 57);

        // A section is not a separator.
        Menu sectioned;
        QAction* section = sectioned.addSection(u"Title");
        sectioned.addAction(u"Entry");
        // The section comes first and is still laid out, where a leading separator would be
        // dropped.
        QVERIFY(!sectioned.actionRect(section).isNull());
        QVERIFY(dynamic_cast<SectionItem*>(sectioned.itemAt(0)));
    }

    // An entry with only text is 58 wider than the text. Once something stands on the right, its
    // own width is added and the fixed part grows by 24, to 82.
    void entrySizes()
    {
        Menu menu;
        QAction* plain = menu.addAction(u"Open the file");
        QCOMPARE(menu.itemAt(0)->sizeHint(), QSize(textWidth(QStringLiteral("Open the file"), 13) + 58, 32));

        QAction* withHint = menu.addAction(u"Copy", u"Hint");
        const int hintWidth = textWidth(QStringLiteral("Hint"), 12);
        QCOMPARE(menu.itemAt(1)->sizeHint().width(), textWidth(QStringLiteral("Copy"), 13) + hintWidth + 82);

        QAction* checkable = menu.addAction(u"Bold");
        // The action is never checked here, yet room for the check mark is already reserved.
        checkable->setCheckable(true);
        const int checkWidth
            = LibFontAwesome::GlyphWidth(LibFontAwesome::Style::Light, LibFontAwesome::Glyph::Check, 16);
        QCOMPARE(menu.itemAt(2)->sizeHint().width(), textWidth(QStringLiteral("Bold"), 13) + checkWidth + 82);

        QCOMPARE(menu.sizeHint().height(), 8 + 3 * 32 + 8);
        // All three entries are narrower than the minimum, so the menu stays at 188.
        QCOMPARE(menu.sizeHint().width(), 188);
        Q_UNUSED(plain)
        Q_UNUSED(withHint)
    }

    // The menu adds 1 on each side of the widest entry, then keeps the result between 188 and 326:
    // 185 gives 187 and is raised to 188, 200 gives 202, 400 gives 402 and is cut to 326.
    void widthFollowsTheWidestEntry_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 100 << 188;
        QTest::newRow("185 still narrow") << 185 << 188;
        QTest::newRow("200") << 200 << 202;
        QTest::newRow("400 capped") << 400 << 326;
    }

    void widthFollowsTheWidestEntry()
    {
        QFETCH(int, entry);
        QFETCH(int, width);
        Menu menu;
        menu.addAction(widgetAction(QSize(entry, 20)), Menu::TransferOwnership::Yes);
        // A widget entry keeps its own height of 20 and is not raised to the 32 of a text entry.
        QCOMPARE(menu.sizeHint(), QSize(width, 8 + 20 + 8));
    }

    void textAndShortcutParsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("right");

        // Native shortcut text differs by platform, so the expected string is produced by Qt
        // instead of being written out.
        const QString ctrlS = QKeySequence(Qt::CTRL + Qt::Key_S).toString(QKeySequence::NativeText);
        // The ampersand of the mnemonic is removed, the text is cut at the tab, and the right part
        // is shown in native form.
        QTest::newRow("tab part becomes the shortcut")
            << QStringLiteral("Sa&ve\tCtrl+S") << QString() << QStringLiteral("Save") << ctrlS;
        // With a shortcut set on the action, the tab is not parsed at all and stays part of the
        // visible text.
        QTest::newRow("own shortcut keeps the tab part")
            << QStringLiteral("Save\tCtrl+S") << QStringLiteral("Ctrl+P") << QStringLiteral("Save\tCtrl+S")
            << QKeySequence(Qt::CTRL + Qt::Key_P).toString(QKeySequence::NativeText);
        QTest::newRow("doubled ampersand before a blank stays")
            << QStringLiteral("Fish && Chips") << QString() << QStringLiteral("Fish && Chips") << QString();
        QTest::newRow("mnemonic on a word")
            << QStringLiteral("&Open &Recent") << QString() << QStringLiteral("Open Recent") << QString();
        // A tab at position 0 would leave an empty title, so the text is kept whole and nothing
        // appears on the right.
        QTest::newRow("leading tab is text")
            << QStringLiteral("\tCtrl+S") << QString() << QStringLiteral("\tCtrl+S") << QString();
    }

    void textAndShortcutParsing()
    {
        QFETCH(QString, text);
        QFETCH(QString, shortcut);
        QFETCH(QString, shown);
        QFETCH(QString, right);

        QAction action(text);
        // Set before the item is built, so the item already finds both text and shortcut when it
        // is constructed.
        if (!shortcut.isEmpty())
            action.setShortcut(QKeySequence(shortcut));
        ActionItem item(action);
        QCOMPARE(item.text(), shown);
        QCOMPARE(item.shortcutOrHint(), right);
    }

    // Once a hint is set, a later text with a tab is no longer split: the hint stays on the right
    // and the tab part stays in the text. The mnemonic ampersand is still removed.
    void aHintSetFirstSurvivesTextChanges()
    {
        QAction action(QStringLiteral("Save"));
        ActionItem item(action);
        item.setHint(QStringLiteral("anywhere"));
        action.setText(QStringLiteral("Sa&ve\tCtrl+S"));
        QCOMPARE(item.text(), QStringLiteral("Save\tCtrl+S"));
        QCOMPARE(item.shortcutOrHint(), QStringLiteral("anywhere"));
    }

    // Being checkable is not enough for a control on the right; the action must be checked. The
    // item follows changes made to the action after its construction. A sub-menu counts as a
    // control too.
    void controlsOnTheRight()
    {
        QAction action(QStringLiteral("Bold"));
        action.setShortcut(QKeySequence(Qt::CTRL + Qt::Key_B));
        action.setCheckable(true);
        ActionItem item(action);
        QVERIFY(!item.hasControl());
        action.setChecked(true);
        QVERIFY(item.hasControl()); // the check mark replaces the shortcut
        item.setUseAlternativeCheckbox(true);
        QVERIFY(!item.hasControl()); // the box in the icon column shows it instead

        QMenu sub;
        QAction parent(QStringLiteral("More"));
        parent.setMenu(&sub);
        ActionItem withMenu(parent);
        QVERIFY(withMenu.hasMenu());
        QVERIFY(withMenu.hasControl());
    }

    // The kind column selects how the slot below builds its target: 0 enabled, 1 disabled, 2 with
    // a sub-menu, 3 a section title.
    void releasingTriggersOnlyPlainEnabledEntries_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("triggers");
        QTest::newRow("enabled entry") << 0 << true;
        QTest::newRow("disabled entry") << 1 << false;
        QTest::newRow("entry with sub-menu") << 2 << false;
        QTest::newRow("section") << 3 << false;
    }

    void releasingTriggersOnlyPlainEnabledEntries()
    {
        QFETCH(int, kind);
        QFETCH(bool, triggers);

        Menu menu;
        // Puts the target at index 1, between two neighbours, so a handler that always took the
        // first or last entry would be noticed.
        menu.addAction(u"Before");
        QAction* target = nullptr;
        QMenu sub;
        switch (kind) {
        case 0:
            target = menu.addAction(u"Target");
            break;
        case 1:
            target = menu.addAction(u"Target");
            target->setEnabled(false);
            break;
        case 2:
            target = menu.addAction(u"Target");
            target->setMenu(&sub);
            break;
        case 3:
            target = menu.addSection(u"Target");
            break;
        }
        menu.addAction(u"After");
        QList<CallbackData> hovers;
        QList<CallbackData> triggered;
        menu.setHoverCallback([&](CallbackData data) { hovers.append(data); });
        menu.setTriggerCallback([&](CallbackData data) { triggered.append(data); });
        menu.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&menu));

        const QRect rect = menu.actionRect(target);
        // Entries leave a border of 1 on each side. QRect::right() is left + width - 1, so in a
        // menu 188 wide the entry runs from 1 to 186.
        QCOMPARE(rect.left(), 1);
        QCOMPARE(rect.right(), menu.width() - 2);
        const QPoint point = menu.mapToGlobal(rect.center());
        menu.handleMouseMove(point);
        QVERIFY(!hovers.isEmpty());
        QCOMPARE(hovers.last().action, kind == 3 ? target : target);
        menu.handleMousePress({ point, Qt::LeftButton });
        menu.handleMouseMove(point);
        // Disabled entries, sections and entries with a sub-menu become hovered and pressed like
        // the plain one; they differ only at the release.
        QCOMPARE(menu.pressedActionIndex(), std::optional<unsigned long>(1));
        menu.handleMouseRelease({ point, Qt::LeftButton });
        QCOMPARE(menu.pressedActionIndex(), std::nullopt);
        QCOMPARE(triggered.size(), triggers ? 1 : 0);
        // After a trigger the hover is cleared as well, so the menu does not keep the entry
        // highlighted.
        if (triggers) {
            QCOMPARE(triggered.first().action, target);
            QCOMPARE(triggered.first().rect, rect);
            QCOMPARE(menu.hoveredActionIndex(), std::nullopt);
        }
    }

    // No press is sent here: a left release over an entry triggers by itself. The position given
    // with the release counts, since the one at (-5, -5) does nothing although the entry was
    // hovered just before.
    void theRightButtonAndPointsOutsideTriggerNothing()
    {
        Menu menu;
        QAction* action = menu.addAction(u"Entry");
        int triggered = 0;
        menu.setTriggerCallback([&](CallbackData) { ++triggered; });
        menu.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&menu));
        const QPoint point = menu.mapToGlobal(menu.actionRect(action).center());
        menu.handleMouseMove(point);
        menu.handleMouseRelease({ point, Qt::RightButton });
        menu.handleMouseRelease({ menu.mapToGlobal(QPoint(-5, -5)), Qt::LeftButton });
        QCOMPARE(triggered, 0);
        menu.handleMouseRelease({ point, Qt::LeftButton });
        QCOMPARE(triggered, 1);
    }

    void theHoverCallbackRunsOnEveryCall()
    {
        Menu menu;
        menu.addAction(u"Entry");
        int calls = 0;
        // A non-null start value that is never dereferenced. Without it, the null check further
        // down would pass even if the callback had not delivered a null action.
        QAction* last = reinterpret_cast<QAction*>(1);
        menu.setHoverCallback([&](CallbackData data) {
            ++calls;
            last = data.action;
        });
        menu.setHoveredActionIndex(0);
        // The same index again still runs the callback, so receivers must cope with repeated
        // reports.
        menu.setHoveredActionIndex(0);
        QCOMPARE(calls, 2);
        menu.clearHoveredActionIndex();
        QCOMPARE(calls, 3);
        QCOMPARE(last, nullptr);
        // Reports once more although nothing is hovered by now.
        menu.resetState();
        QCOMPARE(calls, 4);
    }

    void addingAndRemovingActions()
    {
        Menu menu;
        QAction* a = menu.addAction(u"A");
        QAction* c = menu.addAction(u"C");
        auto* b = new QAction(QStringLiteral("B"));
        // The first argument is the action to insert before. With TransferOwnership::No the action
        // gets no parent, so the test deletes it itself at the end.
        menu.insertAction(c, b, Menu::TransferOwnership::No);
        QCOMPARE(menu.actions(), (QList<QAction*> { a, b, c }));
        QCOMPARE(b->parent(), nullptr);

        menu.addAction(a, Menu::TransferOwnership::Yes); // already there: nothing changes
        QCOMPARE(menu.actions(), (QList<QAction*> { a, b, c }));

        // Index 2 is C. Removing B at index 1 must shift the hover down to 1, or it would point
        // past the end of the two remaining entries.
        menu.setHoveredActionIndex(2);
        menu.removeAction(b);
        QCOMPARE(menu.actions(), (QList<QAction*> { a, c }));
        QCOMPARE(menu.hoveredActionIndex(), std::optional<unsigned long>(1)); // still names C
        QVERIFY(menu.actionRect(b).isNull());
        QCOMPARE(menu.sizeHint().height(), 8 + 2 * 32 + 8);

        delete c; // a destroyed action loses its entry
        QCOMPARE(menu.actions(), QList<QAction*> { a });
        // The hovered entry itself is gone, so the hover is dropped and not moved to a neighbour.
        QCOMPARE(menu.hoveredActionIndex(), std::nullopt);
        delete b;

        menu.removeAllActions();
        QVERIFY(menu.actions().isEmpty());
        QCOMPARE(menu.sizeHint(), QSize(188, 16));
    }

    // A menu that took out an action it owns (as the mail menu does): the action goes with the
    // menu's children, after the menu's own parts, and must not call back into them (the
    // sanitizer run reports it).
    void anOwnedActionTakenOutGoesQuietlyWithTheMenu()
    {
        auto* menu = new Menu;
        QPointer<QAction> taken = menu->addAction(u"Taken");
        menu->addAction(u"Kept");
        menu->removeAction(taken);
        QCOMPARE(menu->actions().size(), 1);
        // Removing an entry does not change ownership: the action is still a child of the menu,
        // which is why the guarded pointer becomes null once the menu is deleted.
        QCOMPARE(taken->parent(), menu);
        taken->setText(QStringLiteral("Changed")); // not an entry any more: nothing to lay out
        QCOMPARE(menu->actions().size(), 1);
        delete menu;
        QVERIFY(taken.isNull());
    }

    void aVisibleMenuFollowsItsActions()
    {
        Menu menu;
        QAction* action = menu.addAction(u"Entry");
        menu.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&menu));
        QCOMPARE(menu.size(), QSize(188, 48));
        // Sixty wide letters exceed the limit, so the width stops at 326. The size is compared
        // straight after the change, without running the event loop: a visible menu must resize
        // within the call. The second entry then adds 32, from 48 to 80.
        action->setText(QString(60, QLatin1Char('W')));
        QCOMPARE(menu.size(), QSize(326, 48));
        menu.addAction(u"Second");
        QCOMPARE(menu.size(), QSize(326, 80));
    }

    void widgetEntries()
    {
        Menu menu;
        QWidgetAction* action = widgetAction(QSize(150, 40));
        QPointer<QWidget> widget = action->defaultWidget();
        menu.addAction(action, Menu::TransferOwnership::Yes);
        auto* item = dynamic_cast<WidgetActionItem*>(menu.itemAt(0));
        QVERIFY(item);
        QCOMPARE(item->widget(), widget.data());
        // The widget was created without a parent; adding the action makes the menu its parent.
        QCOMPARE(widget->parentWidget(), &menu);
        QVERIFY(widget->hasMouseTracking());
        menu.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&menu));
        menu.repaint();
        // The widget is stretched from its hint of 150 to the entry width, 188 - 2 = 186, and
        // starts below the padding of 8.
        QCOMPARE(widget->geometry(), QRect(1, 8, 186, 40));
        // An embedded widget takes its own mouse input: no entry there.
        QCOMPARE(menu.findActionIndexAt(QPoint(50, 20)), std::nullopt);

        // Hiding the action has to hide the embedded widget too, as it is a real child of the
        // menu.
        action->setVisible(false);
        menu.repaint();
        QVERIFY(!widget->isVisible());

        // Its widget destroyed, the entry neither measures nor places it.
        delete widget;
        // The action is visible again but has no widget left, so its item must answer with an
        // empty size and the repaint must get through without one.
        action->setVisible(true);
        QCOMPARE(item->sizeHint(), QSize(0, 0));
        menu.repaint();
    }

    void anActionWithoutWidgetIsReported()
    {
        Menu menu;
        auto* action = new QWidgetAction(nullptr);
        // Registered first because the complaint comes while the action is being added. The entry
        // is created all the same, and showing and painting must then work with no widget.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Condition: _widget")));
        menu.addAction(action, Menu::TransferOwnership::Yes);
        QVERIFY(menu.itemAt(0)->isWidgetAction());
        menu.show();
        menu.repaint();
    }

    // The wrapped menu becomes a hidden child, so it is destroyed with the wrapper. Its actions
    // appear in the wrapper, and an action added to the wrapper is added to it as well, keeping
    // both lists equal.
    void wrappingAQMenu()
    {
        auto* qmenu = new QMenu;
        QAction* one = qmenu->addAction(QStringLiteral("One"));
        QPointer<QMenu> guard(qmenu);
        {
            Menu menu(qmenu, nullptr);
            QCOMPARE(menu.mirroredMenu(), qmenu);
            QCOMPARE(qmenu->parentWidget(), &menu);
            QVERIFY(!qmenu->isVisible());
            QCOMPARE(menu.actions(), QList<QAction*> { one });
            QAction* two = menu.addAction(u"Two");
            QCOMPARE(qmenu->actions(), (QList<QAction*> { one, two }));
        }
        QVERIFY(guard.isNull());
    }
};

QTEST_MAIN(MenuTest)
#include "tst_menu.moc"
