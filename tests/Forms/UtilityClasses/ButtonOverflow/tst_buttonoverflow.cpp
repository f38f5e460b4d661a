// The shared fold of buttons that do not fit a row: which buttons leave, and the menu that
// offers them for Qt's and the kit's buttons alike.
#include "../../../Support/PopupMenuTestSupport.h"
#include "../../../Support/WindowWaits.h"
#include "Forms/UtilityClasses/ButtonOverflow.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/PopupMenu.h>
#include <LibUi/ToolbarButton.h>

#include <QtCore/QTimer>
#include <QtGui/QWindow>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

namespace {

/// Which of the row's widgets (named by their object names) leave a row of @p room pixels.
QStringList leaving(const QList<ButtonOverflow::Slot>& row, int room, int moreWidth)
{
    QStringList names;
    for (QWidget* widget : ButtonOverflow::overflowing(row, room, moreWidth))
        names.append(widget->objectName());
    return names;
}

} // namespace

class ButtonOverflowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { LibFontAwesome::InitializeResources(); }
    void theButtonsThatDoNotFitLeaveFromTheFirstThatDoesNot_data();
    void theButtonsThatDoNotFitLeaveFromTheFirstThatDoesNot();
    void theMenuOffersEachButtonAsItIsAndReturnsTheChosenOne();
};

void ButtonOverflowTest::theButtonsThatDoNotFitLeaveFromTheFirstThatDoesNot_data()
{
    QTest::addColumn<int>("room");
    QTest::addColumn<QStringList>("leave");
    // The row: a (50), b (50), a separator (10), c (50), d (30); 190 in all; "more" takes 40.
    QTest::newRow("room for all") << 190 << QStringList();
    QTest::newRow("a pixel short: beside more, a and b and the separator stay")
        << 189 << QStringList { QStringLiteral("c"), QStringLiteral("d") };
    // d would fit beside more after c left, but once one button leaves, every later one does.
    QTest::newRow("c does not fit, d would") << 185 << QStringList { QStringLiteral("c"), QStringLiteral("d") };
    QTest::newRow("the separator stays with its group without a fit test")
        << 140 << QStringList { QStringLiteral("c"), QStringLiteral("d") };
    QTest::newRow("only a fits") << 90 << QStringList { QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d") };
    QTest::newRow("not even the first") << 60
                                        << QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                               QStringLiteral("d") };
}

void ButtonOverflowTest::theButtonsThatDoNotFitLeaveFromTheFirstThatDoesNot()
{
    QFETCH(int, room);
    QFETCH(QStringList, leave);
    QWidget a, b, line, c, d;
    a.setObjectName(QStringLiteral("a"));
    b.setObjectName(QStringLiteral("b"));
    line.setObjectName(QStringLiteral("line"));
    c.setObjectName(QStringLiteral("c"));
    d.setObjectName(QStringLiteral("d"));
    const QList<ButtonOverflow::Slot> row { { &a, 50, true }, { &b, 50, true }, { &line, 10, false }, { &c, 50, true },
        { &d, 30, true } };
    QCOMPARE(leaving(row, room, 40), leave);
    // An empty row has nothing to leave.
    QCOMPARE(leaving({}, 0, 40), QStringList());
}

void ButtonOverflowTest::theMenuOffersEachButtonAsItIsAndReturnsTheChosenOne()
{
    QWidget row;
    auto* more = new LibUi::ToolbarButton(&row);
    more->setText(QStringLiteral("More"));
    // A Qt button, checked, with a drop-down of its own.
    auto* qt = new QToolButton(&row);
    qt->setObjectName(QStringLiteral("qt"));
    qt->setText(QStringLiteral("Columns"));
    qt->setCheckable(true);
    qt->setChecked(true);
    auto* dropDown = new QMenu(qt);
    QAction* import = dropDown->addAction(QStringLiteral("Import..."));
    import->setObjectName(QStringLiteral("import"));
    qt->setMenu(dropDown);
    // Two kit buttons: one with its menu glyph and a drop-down, one disabled (its drop-down is
    // left out).
    auto* kit = new LibUi::ToolbarButton(&row);
    kit->setObjectName(QStringLiteral("kit"));
    kit->setText(QStringLiteral("Table"));
    kit->setFontAwesomeIcon(LibFontAwesome::Glyph(0xF022));
    ButtonOverflow::setMenuGlyph(kit, LibFontAwesome::Glyph(0xF022));
    kit->menu()->createAction(QStringLiteral("Sort"))->setObjectName(QStringLiteral("sort"));
    auto* off = new LibUi::ToolbarButton(&row);
    off->setObjectName(QStringLiteral("off"));
    off->setText(QStringLiteral("Refresh"));
    off->setEnabled(false);
    off->menu()->createAction(QStringLiteral("Never shown"))->setObjectName(QStringLiteral("never"));
    int kitClicks = 0;
    int offClicks = 0;
    connect(kit, &LibUi::AbstractButton::clicked, this, [&kitClicks] { ++kitClicks; });
    connect(off, &LibUi::AbstractButton::clicked, this, [&offClicks] { ++offClicks; });
    row.resize(300, 60);
    row.show();
    QVERIFY(MaerluneTest::waitForWindowExposed(&row));

    // Opens the menu for the three buttons, notes its entries and chooses @p choice (none: closes it).
    const auto open = [&](const QString& choice, QStringList& entries) {
        QTimer::singleShot(0, [&entries, choice] {
            auto* menu = qobject_cast<LibUi::PopupMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                entries.append(QStringLiteral("%1 %2 %3%4%5")
                                   .arg(action->objectName(), action->text(),
                                       action->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"),
                                       action->isChecked() ? QStringLiteral(" checked") : QString(),
                                       action->icon().isNull() ? QString() : QStringLiteral(" icon")));
                if (action->objectName() == choice)
                    chosen = action;
            }
            if (!chosen) {
                menu->hideThisAndSubMenu();
                return;
            }
            PopupMenuTest::clickEntry(*menu, chosen);
        });
        return ButtonOverflow::execMenu(more, { qt, kit, off }, QStringLiteral("overflowMenu"));
    };
    QStringList entries;
    QCOMPARE(open(QString(), entries), static_cast<QWidget*>(nullptr));
    // The entries in the row's order, each button's drop-down after it; the disabled button's
    // entry is there but off, without its drop-down.
    QCOMPARE(entries,
        (QStringList { QStringLiteral("qt Columns on checked"), QStringLiteral("import Import... on"),
            QStringLiteral("kit Table on icon"), QStringLiteral("sort Sort on"), QStringLiteral("off Refresh off") }));
    entries.clear();
    QWidget* chosen = open(QStringLiteral("kit"), entries);
    QCOMPARE(chosen, static_cast<QWidget*>(kit));
    // The caller clicks the chosen button; a disabled one is not clicked.
    ButtonOverflow::click(chosen);
    ButtonOverflow::click(off);
    QCOMPARE(kitClicks, 1);
    QCOMPARE(offClicks, 0);
}

QTEST_MAIN(ButtonOverflowTest)
#include "tst_buttonoverflow.moc"
