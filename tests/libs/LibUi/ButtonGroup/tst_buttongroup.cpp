/*
 * Tests how a ButtonGroup hands out ids, relays its buttons' signals and keeps one button checked
 * when it is exclusive. Each test makes a group on the stack and buttons owned by the window, so
 * the group is destroyed before the buttons and must not own them. Clicks are sent to the buttons
 * as mouse events, and a GroupLog records what the group emits. The moment the log is created
 * matters: only signals sent after it are compared.
 */
#include "../../../Support/WindowWaits.h"
#include "LibUi/Button.h"
#include "LibUi/ButtonGroup.h"

#include <QtTest>
#include <QtWidgets>

using namespace LibUi;

namespace {

/// The group's signals in the order they come, with the button named by its text.
struct GroupLog
{
    QStringList entries;

    // For every event the group emits the id form first and the button form second, and the
    // expected lists rely on that order.
    explicit GroupLog(ButtonGroup& group)
    {
        QObject::connect(
            &group, &ButtonGroup::idClicked, [this](int id) { entries << QStringLiteral("idClicked %1").arg(id); });
        QObject::connect(&group, &ButtonGroup::buttonClicked,
            [this](AbstractButton* button) { entries << QStringLiteral("buttonClicked %1").arg(button->text()); });
        QObject::connect(&group, &ButtonGroup::idToggled,
            [this](int id, bool on) { entries << QStringLiteral("idToggled %1 %2").arg(id).arg(on); });
        QObject::connect(&group, &ButtonGroup::buttonToggled, [this](AbstractButton* button, bool on) {
            // Each arg() fills the lowest place marker left, so text "a" and true give
            // "buttonToggled a 1". Button texts in these tests must not contain markers such as %1
            // themselves.
            entries << QStringLiteral("buttonToggled %1 %2").arg(button->text()).arg(on);
        });
    }
};

// The parent owns the result. No layout is involved, so the button is given its hinted size here;
// without an area, a mouse click at its centre would have nothing to hit.
Button* makeButton(QWidget* parent, const QString& text)
{
    auto* button = new Button(parent);
    button->setText(text);
    button->resize(button->sizeHint());
    button->show();
    return button;
}

} // namespace

class ButtonGroupTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Makes the pointer type known to Qt by name at run time. Repeating it before each test
        // only returns the same type id.
        qRegisterMetaType<LibUi::AbstractButton*>();
        m_window = std::make_unique<QWidget>();
        m_window->resize(300, 200);
        m_window->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    void idsAreHandedOutInOrder()
    {
        ButtonGroup group;
        QCOMPARE(group.objectName(), QStringLiteral("LibUi::ButtonGroup"));
        Button* a = makeButton(m_window.get(), QStringLiteral("a"));
        Button* b = makeButton(m_window.get(), QStringLiteral("b"));
        QCOMPARE(group.addButton(a), 0);
        // A button already in the group and a null pointer are both refused and use up no id, so b
        // still gets 1.
        QCOMPARE(group.addButton(a), ButtonGroup::InvalidId);
        QCOMPARE(group.addButton(nullptr), ButtonGroup::InvalidId);
        QCOMPARE(group.addButton(b), 1);
        QCOMPARE(group.id(b), 1);
        QCOMPARE(group.button(0), a);
        QCOMPARE(group.buttons().size(), 2);
        group.removeButton(a);
        Button* c = makeButton(m_window.get(), QStringLiteral("c"));
        // Two buttons were accepted before, so the next id is 2, although 0 is free again.
        QCOMPARE(group.addButton(c), 2); // never reused
        QCOMPARE(group.id(a), ButtonGroup::InvalidId);
        QVERIFY(!group.isExclusive());
        // A group that is not exclusive leaves the buttons' checkable setting alone.
        QVERIFY(!a->isCheckable());
    }

    void clicksAreRelayed()
    {
        ButtonGroup group;
        GroupLog log(group);
        Button* a = makeButton(m_window.get(), QStringLiteral("a"));
        group.addButton(a);
        QTest::mouseClick(a, Qt::LeftButton, {}, a->rect().center());
        QCOMPARE(log.entries, (QStringList { QStringLiteral("idClicked 0"), QStringLiteral("buttonClicked a") }));

        log.entries.clear();
        group.removeButton(a); // its connections go with it
        QTest::mouseClick(a, Qt::LeftButton, {}, a->rect().center());
        QVERIFY(log.entries.isEmpty());
    }

    void theFirstButtonOfAnExclusiveGroupIsChecked()
    {
        ButtonGroup group;
        // Set before any button is added, so that addButton() itself makes the first one checkable
        // and checked.
        group.setExclusive(true);
        GroupLog log(group);
        Button* a = makeButton(m_window.get(), QStringLiteral("a"));
        Button* b = makeButton(m_window.get(), QStringLiteral("b"));
        group.addButton(a);
        QVERIFY(a->isCheckable());
        QVERIFY(a->isChecked());
        QCOMPARE(group.checkedId(), 0);
        QCOMPARE(group.checkedButton(), a);
        QCOMPARE(log.entries, (QStringList { QStringLiteral("idToggled 0 1"), QStringLiteral("buttonToggled a 1") }));

        log.entries.clear();
        group.addButton(b);
        QVERIFY(b->isCheckable());
        QVERIFY(!b->isChecked());
        // The second button becomes checkable but stays unchecked, so nothing changes and nothing
        // is emitted.
        QVERIFY(log.entries.isEmpty());
        QCOMPARE(group.checkedId(), 0);
    }

    void clicksInAnExclusiveGroup_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<int>("checkedId");
        // Toggles caused by the group's own correction are logged before the toggle that led to
        // it, because they are emitted while that one is still being handled. For the checked
        // button this gives "0 1" before "0 0", so the last toggle entry is not the final state.
        QTest::addColumn<QStringList>("signalOrder");

        // The checked button stays checked: it is unchecked and checked again at once.
        QTest::newRow("the checked button")
            << QStringLiteral("a") << 0
            << QStringList { QStringLiteral("idToggled 0 1"), QStringLiteral("buttonToggled a 1"),
                   QStringLiteral("idToggled 0 0"), QStringLiteral("buttonToggled a 0"), QStringLiteral("idClicked 0"),
                   QStringLiteral("buttonClicked a") };
        // The old button is reported unchecked before the new one is reported checked, and the
        // click comes last, when the group has settled.
        QTest::newRow("another button") << QStringLiteral("b") << 1
                                        << QStringList { QStringLiteral("idToggled 0 0"),
                                               QStringLiteral("buttonToggled a 0"), QStringLiteral("idToggled 1 1"),
                                               QStringLiteral("buttonToggled b 1"), QStringLiteral("idClicked 1"),
                                               QStringLiteral("buttonClicked b") };
    }

    void clicksInAnExclusiveGroup()
    {
        QFETCH(QString, clicked);
        QFETCH(int, checkedId);
        QFETCH(QStringList, signalOrder);

        ButtonGroup group;
        group.setExclusive(true);
        Button* a = makeButton(m_window.get(), QStringLiteral("a"));
        Button* b = makeButton(m_window.get(), QStringLiteral("b"));
        group.addButton(a);
        group.addButton(b);
        // Created after the buttons are added, so the toggle of the first button is not in the
        // log.
        GroupLog log(group);

        Button* target = clicked == QLatin1String("a") ? a : b;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        QCOMPARE(log.entries, signalOrder);
        QCOMPARE(group.checkedId(), checkedId);
        QCOMPARE(group.checkedButton(), target);
        QVERIFY(target->isChecked());
        // Together with the next check, this shows that exactly one of the two is checked.
        QCOMPARE(a->isChecked(), target == a);
        QCOMPARE(b->isChecked(), target == b);
    }

    void chosenIds()
    {
        ButtonGroup group;
        Button* a = makeButton(m_window.get(), QStringLiteral("a"));
        Button* b = makeButton(m_window.get(), QStringLiteral("b"));
        GroupLog log(group);
        // Giving an id to a button outside the group also adds it.
        group.setId(a, 7);
        QCOMPARE(group.id(a), 7);
        group.setId(b, 7); // b takes the id; a leaves the group
        QCOMPARE(group.button(7), b);
        QCOMPARE(group.id(a), ButtonGroup::InvalidId);
        // Losing its id to b also cut the signal connections of a, so its click must not reach the
        // group.
        QTest::mouseClick(a, Qt::LeftButton, {}, a->rect().center());
        QVERIFY(log.entries.isEmpty());

        group.setId(b, 9); // a new id replaces the old one
        QCOMPARE(group.buttons().size(), 1);
        QCOMPARE(group.id(b), 9);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        QCOMPARE(log.entries, (QStringList { QStringLiteral("idClicked 9"), QStringLiteral("buttonClicked b") }));

        // Has to be announced before the call. QtTest then expects the critical message and fails
        // the test if it does not come.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Condition: id != InvalidId")));
        group.setId(a, ButtonGroup::InvalidId);
        // The refused call must leave the group as it was, without a in it.
        QCOMPARE(group.buttons(), QList<AbstractButton*> { b });
    }

    void removedAndDestroyedButtons()
    {
        ButtonGroup group;
        group.setExclusive(true);
        Button* a = makeButton(m_window.get(), QStringLiteral("a"));
        Button* b = makeButton(m_window.get(), QStringLiteral("b"));
        group.addButton(a);
        group.addButton(b);

        group.removeButton(a);
        // Removing the checked button does not check another one. checkedId() still gives 0, the
        // id that a had, so only checkedButton() shows that no button is left checked.
        QCOMPARE(group.checkedButton(), nullptr);
        QCOMPARE(group.checkedId(), 0);

        // A deleted button must leave the group by itself; otherwise button(1) would return a
        // dangling pointer.
        delete b;
        QCOMPARE(group.button(1), nullptr);
        QVERIFY(group.buttons().isEmpty());

        // A pending button blocks its signals, but its end still reaches the group.
        Button* c = makeButton(m_window.get(), QStringLiteral("c"));
        // Ids keep counting even though the group is empty by now.
        QCOMPARE(group.addButton(c), 2);
        c->setPending(true);
        delete c;
        QCOMPARE(group.button(2), nullptr);
        QVERIFY(group.buttons().isEmpty());
    }

private:
    // Owns the buttons that a test does not delete itself, and frees them in cleanup(), after the
    // test's group is gone.
    std::unique_ptr<QWidget> m_window;
};

QTEST_MAIN(ButtonGroupTest)
#include "tst_buttongroup.moc"
