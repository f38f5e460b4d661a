/*
 * Drives CustomAclMenu through clicks and menu entries and checks the rights it reports, then
 * checks how ACLData compares two lists of peers. The menu tests fill the control with
 * initializeBy(), open its popup with open(), trigger entries looked up by their text, and call
 * close() before the popup is opened again. An OpenMenu carries the popup and its "Special"
 * submenu between these steps. Rights and signal counts build up from trigger to trigger, so the
 * order of the steps matters.
 */
#include "ACL/ACLData.h"
#include "ACL/ACLRecord.h"
#include "AccessRights/CustomAclMenu.h"

#include <LibUi/PopupMenu.h>

#include <QtGui/QMouseEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>

using namespace Kestrune::Environment;

namespace {
constexpr ACLTypes L = ACLType::Lookup;
constexpr ACLTypes R = ACLType::Read;
constexpr ACLTypes W = ACLType::Write;
constexpr ACLTypes D = ACLType::Delete;
constexpr ACLTypes A = ACLType::Admin;

// Holds borrowed pointers to an open popup. entry() and checkedPresets() dereference menu,
// single() and singles() dereference special, so both need a null check beforehand and should not
// be used once close() has run.
struct OpenMenu
{
    LibUi::PopupMenu* menu = nullptr;
    LibUi::PopupMenu* special = nullptr;

    QAction* entry(const QString& text) const
    {
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                return action;
            }
        }
        return nullptr;
    }
    QAction* single(const QString& text) const
    {
        for (QAction* action : special->actions()) {
            if (action->text() == text) {
                return action;
            }
        }
        return nullptr;
    }
    QStringList checkedPresets() const
    {
        QStringList names;
        for (QAction* action : menu->actions()) {
            if (action->isCheckable() && action->isChecked()) {
                names << action->text();
            }
        }
        return names;
    }
    QStringList singles() const
    {
        QStringList names;
        for (QAction* action : special->actions()) {
            // A trailing star marks a checked entry, so one list comparison covers the order, the
            // texts and the check marks.
            names << action->text() + (action->isChecked() ? "*" : "");
        }
        return names;
    }
};

/// Clicks the control as a user would and returns the menu it opened.
OpenMenu open(CustomAclMenu& control)
{
    QTest::mouseClick(&control, Qt::LeftButton, {}, control.rect().center());
    OpenMenu opened;
    // The last match is the most recently added child, so a popup still awaiting deletion does not
    // hide the new one. Without a match both pointers stay null.
    const auto menus = control.findChildren<LibUi::PopupMenu*>(QStringLiteral("aclMenu"));
    opened.menu = menus.isEmpty() ? nullptr : menus.last();
    if (opened.menu) {
        opened.special = opened.menu->findChild<LibUi::PopupMenu*>(QStringLiteral("aclSpecialMenu"));
    }
    return opened;
}

void close(const OpenMenu& opened)
{
    if (opened.menu) {
        opened.menu->close();
        // A deletion requested with deleteLater() waits for the event loop, which does not run
        // between these steps. Delivering it here removes the old popup before the next open()
        // searches the control's children.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
} // namespace

class TestAclMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void labelFollowsThePresets_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("rights");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("current");
        // Zero rights are not kept for a calendar: the control moves to the Read preset, so
        // current becomes L | R and differs from the rights passed in.
        QTest::newRow("calendar without rights reads Read") << int(DomainType::Calendar) << 0 << "Read" << int(L | R);
        QTest::newRow("folder write preset")
            << int(DomainType::Folder) << int(L | R | W | D) << "Write" << int(L | R | W | D);
        // A folder's Write preset is L | R | W | D, so R | W matches no preset and is labelled
        // Custom, with the rights left as they were.
        QTest::newRow("folder read+write is custom") << int(DomainType::Folder) << int(R | W) << "Custom" << int(R | W);
        QTest::newRow("file admin") << int(DomainType::File) << int(R | W | A) << "Admin" << int(R | W | A);
        QTest::newRow("no kind, no rights") << int(DomainType::NoType) << 0 << "Read" << 0;
        QTest::newRow("no kind, some rights") << int(DomainType::NoType) << int(R) << "Custom" << int(R);
    }

    void labelFollowsThePresets()
    {
        QFETCH(int, type);
        QFETCH(int, rights);
        QFETCH(QString, label);
        QFETCH(int, current);
        CustomAclMenu control;
        // Attached before initializeBy(), so a count of 0 proves that filling the control does not
        // report a change.
        QSignalSpy changed(&control, &CustomAclMenu::aclChanged);
        control.initializeBy(ACLRecord(DomainType(type), ACLTypes(rights)));
        QCOMPARE(control.text(), label);
        QCOMPARE(int(control.currentACL()), current);
        QCOMPARE(changed.count(), 0);
    }

    void menuOffersTheKindsRights()
    {
        CustomAclMenu control;
        control.resize(80, 20);
        control.show();
        control.initializeBy(ACLRecord(DomainType::Calendar));
        OpenMenu opened = open(control);
        QVERIFY(opened.menu);
        QVERIFY(opened.special);
        QCOMPARE(opened.checkedPresets(), QStringList { "Read" });
        QCOMPARE(opened.singles(),
            (QStringList { "Lookup*", "Read*", "Seen", "Write", "Delete", "Insert", "Create", "Admin" }));
        QVERIFY(opened.entry("Delete"));
        close(opened);

        // Without a kind: no presets, an empty "Special", and only "Delete" to choose.
        CustomAclMenu bare;
        bare.resize(80, 20);
        bare.show();
        bare.initializeBy(ACLRecord());
        opened = open(bare);
        QVERIFY(opened.menu);
        QVERIFY(!opened.entry("Read"));
        QVERIFY(opened.special->actions().isEmpty());
        QSignalSpy deleted(&bare, &CustomAclMenu::deleted);
        opened.entry("Delete")->trigger();
        QCOMPARE(deleted.count(), 1);
        close(opened);

        // Hidden "Delete" leaves neither the entry nor a trailing separator.
        bare.hideDelete(true);
        opened = open(bare);
        QVERIFY(!opened.entry("Delete"));
        QVERIFY(!opened.menu->actions().last()->isSeparator());
        close(opened);
    }

    // From a preset, the first single toggle replaces the rights by that right;
    // later toggles add and remove rights one by one.
    void togglingSingleRights()
    {
        CustomAclMenu control;
        control.resize(80, 20);
        control.show();
        control.initializeBy(ACLRecord(DomainType::File, ACLType::Read));
        QSignalSpy changed(&control, &CustomAclMenu::aclChanged);
        OpenMenu opened = open(control);
        QCOMPARE(opened.singles(), (QStringList { "Read*", "Write", "Admin" }));

        opened.single("Write")->trigger();
        QCOMPARE(control.text(), QStringLiteral("Custom"));
        QCOMPARE(control.currentACL(), W);
        QVERIFY(opened.checkedPresets().isEmpty());
        opened.single("Admin")->trigger();
        QCOMPARE(control.currentACL(), W | A);
        opened.single("Read")->trigger(); // still shown checked: unchecks it
        // Read was already dropped by the first toggle, so unchecking it leaves W | A. The click
        // is still reported, which is why four triggers make a count of 4 below.
        QCOMPARE(control.currentACL(), W | A);
        opened.single("Read")->trigger();
        QCOMPARE(control.currentACL(), R | W | A);
        QCOMPARE(changed.count(), 4);
        close(opened);

        // A reopened menu shows "Custom" with no preset checked; choosing a preset
        // returns to it, and choosing it again reports again.
        opened = open(control);
        QVERIFY(opened.checkedPresets().isEmpty());
        opened.entry("Write")->trigger();
        QCOMPARE(control.text(), QStringLiteral("Write"));
        QCOMPARE(control.currentACL(), R | W);
        close(opened);
        opened = open(control);
        QCOMPARE(opened.checkedPresets(), QStringList { "Write" });
        opened.entry("Write")->trigger();
        QCOMPARE(control.currentACL(), R | W);
        // Four single toggles and two choices of Write make 6; the second choice counts although
        // the rights did not change.
        QCOMPARE(changed.count(), 6);
        close(opened);
    }

    void releaseOutsideOpensNoMenu()
    {
        CustomAclMenu control;
        control.resize(80, 20);
        control.show();
        control.initializeBy(ACLRecord(DomainType::Mail));
        // The point (120, 40) lies outside the 80 by 20 control. The event is sent straight to the
        // control, so the control itself has to test the position.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(120, 40), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(&control, &release);
        QVERIFY(control.findChildren<LibUi::PopupMenu*>().isEmpty());
    }

    void differenceOfTwoLists()
    {
        ACLData source;
        source.addData("anna", ACLRecord(DomainType::Mail, L | R));
        source.addData("bob", ACLRecord(DomainType::Mail, L | R));
        ACLData result = source;
        QVERIFY(ACLData::difference(source, result).isEmpty());

        result.data().remove("anna");
        result.addData("carl@other.test", ACLRecord(L | R));
        result.data()["bob"].setACL(L | R | W);
        const ACLData changes = ACLData::difference(source, result);
        // QList compares by position, so the order of the peers is checked as well: the removed,
        // the changed and the added one.
        QCOMPARE(changes.allPeers(), (QList<QString> { "anna", "bob", "carl@other.test" }));
        // A peer missing from the second list is reported with mode clear; a changed one has mode
        // null and carries the complete new rights, L | R | W, not just the added W.
        QCOMPARE(changes.mode("anna"), ACLRecord::clear);
        QCOMPARE(changes.mode("bob"), ACLRecord::null);
        QCOMPARE(changes.getACL("bob").acl(), L | R | W);

        // Against an empty source each peer counts as new, so the difference equals the result
        // itself. Against an empty result both peers of source come back as clear.
        QCOMPARE(ACLData::difference(ACLData(), result), result);
        const ACLData cleared = ACLData::difference(source, ACLData());
        QCOMPARE(cleared.size(), 2);
        QCOMPARE(cleared.mode("bob"), ACLRecord::clear);
    }
};

QTEST_MAIN(TestAclMenu)
#include "tst_aclmenu.moc"
