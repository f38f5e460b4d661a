// The sidebar on its own: names of the module types, button look-up, badges, the
// narrow mode of a low window, visibility and the one-checked group.

#include "MainWindowTestSupport.h"

#include "Forms/ModulePages/MainSidebar.h"
#include "Forms/UtilityClasses/QFontIconButton.h"

#include <QtTest/QtTest>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

using namespace MainWindowTest;
using Type = MainSidebar::WidgetType;

// Drives a MainSidebar through its public calls and reads the result back from its real buttons
// and labels. One shared Environment is made for the whole run and reset before each test function
// and each data row, while the bar itself is a fresh local object in every test. The preparation
// step also announces a warning that a bar has to log, so a new test here must build a MainSidebar
// even when it checks static functions alone.
class MainSidebarTest : public QObject
{
    Q_OBJECT

private:
    Environment* m_env = nullptr;

    // Finds the badge among the children of the type's button, so the result is null while no
    // badge has been made. The type must have a button, because the look-up result is dereferenced
    // unchecked.
    static QLabel* badgeOf(const MainSidebar& bar, Type type)
    {
        return bar.buttonBy(type)->findChild<QLabel*>(QStringLiteral("unreadCounter"));
    }

private Q_SLOTS:
    void initTestCase() { m_env = new Environment; }
    void cleanupTestCase() { delete m_env; }
    void init()
    {
        m_env->reset();
        // QtTest fails a test whose announced message does not arrive, so this line obliges the
        // test that follows to construct a bar.
        QTest::ignoreMessage(QtWarningMsg, "Load last toggled button failed!");
    }

    void namesOfTypes_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("name");
        QTest::newRow("mail") << int(Type::Mails) << "Mails";
        QTest::newRow("home") << int(Type::Home) << "Home";
        QTest::newRow("plug-in") << int(Type::Plugin) << "Plugin";
        // Two types joined by "or" name no single type, so the expected name is a null string.
        QTest::newRow("combination") << (int(Type::Mails) | int(Type::Chats)) << QString();
        QTest::newRow("outside") << 3 << QString();
    }

    void namesOfTypes()
    {
        QFETCH(int, value);
        QFETCH(QString, name);
        QCOMPARE(MainSidebar::toQString(Type(value)), name);
        // A null name marks the rows without a way back; for the others the name has to lead to
        // the same number again.
        if (!name.isNull())
            QCOMPARE(int(MainSidebar::fromQString(name)), value);
        // Built for its warning alone, which init() has announced; the checks above need no
        // object.
        MainSidebar bar;
    }

    void unknownNamesGiveNone()
    {
        QCOMPARE(MainSidebar::fromQString(QString()), Type::None);
        QCOMPARE(MainSidebar::fromQString(QStringLiteral("Nonsense")), Type::None);
        MainSidebar bar;
    }

    void lookUpByType()
    {
        MainSidebar bar;
        // Types without a button of their own give a null pointer. The profile button exists all
        // the same, but is reached through buttonProfile().
        QVERIFY(!bar.buttonBy(Type::Profile));
        QVERIFY(!bar.buttonBy(Type::Plugin));
        QVERIFY(!bar.buttonBy(Type::Calls));
        QCOMPARE(bar.buttonProfile()->objectName(), QStringLiteral("btnProfile"));
        QCOMPARE(bar.buttonBy(Type::Mails)->objectName(), QStringLiteral("buttonMail"));
        QCOMPARE(bar.buttonBy(Type::HotKeysInfo)->objectName(), QStringLiteral("buttonHotkeysInfo"));
        // A set finds every button of its types, in layout order.
        const auto found = bar.buttons<QFontIconButton>(MainSidebar::WidgetTypes(Type::Mails) | Type::Settings);
        QCOMPARE(found.size(), 2);
        QCOMPARE(found.at(0)->objectName(), QStringLiteral("buttonMail"));
        QCOMPARE(found.at(1)->objectName(), QStringLiteral("toolButtonSettings"));
        // Home is checked in a fresh bar, before any click.
        QVERIFY(bar.buttonBy(Type::Home)->isChecked());
        QCOMPARE(bar.buttonBy(Type::Home)->toolTip(), QStringLiteral("Home (Ctrl+1)"));
    }

    void badges_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << 1 << true << "1";
        QTest::newRow("99") << 99 << true << "99";
        // 99 is the last number shown in full: 100 already becomes "99+". A negative value is
        // shown as it is, and zero hides the badge, so the text of that row is not compared.
        QTest::newRow("100") << 100 << true << "99+";
        QTest::newRow("negative") << -2 << true << "-2";
        QTest::newRow("zero") << 0 << false << QString();
    }

    void badges()
    {
        QFETCH(int, value);
        QFETCH(bool, visible);
        QFETCH(QString, text);
        MainSidebar bar;
        bar.resize(80, 900);
        // isVisible() is true only when the parents are shown too, so the bar has to be on screen
        // before badges are checked.
        bar.show();
        // A first value makes the badge, so that the value under test meets an existing one. The
        // pointer comparison below then proves that the label is reused and not stacked on a
        // second one.
        bar.setBadgeValue(Type::Mails, 5);
        QLabel* badge = badgeOf(bar, Type::Mails);
        bar.setBadgeValue(Type::Mails, value);
        QCOMPARE(badgeOf(bar, Type::Mails), badge);
        QCOMPARE(badge->isVisible(), visible);
        if (visible) {
            QCOMPARE(badge->text(), text);
            // The badge starts 30 pixels left of the button's right edge, at the top: on a button
            // 80 wide that is x = 50.
            QCOMPARE(badge->pos(), QPoint(bar.buttonBy(Type::Mails)->width() - 30, 0));
        }
    }

    void badgesForTypesWithoutAButtonOnlyLog()
    {
        MainSidebar bar;
        // The message has to be announced before the call that logs it. Plugin and None are
        // reported by name, while Calls ends in a different warning about the missing badge.
        QTest::ignoreMessage(QtWarningMsg, "Set badge for widget type 'Plugin' failed!");
        bar.setBadgeValue(Type::Plugin, 3);
        QTest::ignoreMessage(QtWarningMsg, "Set badge for widget type 'None' failed!");
        bar.setBadgeValue(Type::None, 3);
        QTest::ignoreMessage(QtWarningMsg, "Input argument 'badge' equal nullptr!");
        bar.setBadgeValue(Type::Calls, 3);
        QVERIFY(bar.findChildren<QLabel*>(QStringLiteral("unreadCounter")).isEmpty());
    }

    void aLowSidebarDropsTheTexts()
    {
        MainSidebar bar;
        bar.resize(80, 1200);
        bar.show();
        QToolButton* mail = qobject_cast<QToolButton*>(bar.buttonBy(Type::Mails));
        QCOMPARE(mail->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QCOMPARE(mail->minimumHeight(), 57);
        bar.resize(80, 400);
        // The macro keeps events running while it waits, so the switch may come after resize() has
        // returned. The heights below are compared at once, so they have to change together with
        // the style.
        QTRY_COMPARE(mail->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QCOMPARE(mail->minimumHeight(), 40);
        QCOMPARE(bar.buttonProfile()->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QCOMPARE(bar.buttonProfile()->minimumHeight(), 58);
        bar.resize(80, 1200);
        QTRY_COMPARE(mail->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QCOMPARE(mail->minimumHeight(), 57);
    }

    void aSidebarLowFromTheStartShowsNoTexts()
    {
        // The size comes before the first show, as in a low main window at start: the texts
        // are dropped all the same, and come back when the window grows.
        MainSidebar bar;
        bar.resize(80, 400);
        bar.show();
        QToolButton* mail = qobject_cast<QToolButton*>(bar.buttonBy(Type::Mails));
        QTRY_COMPARE(mail->toolButtonStyle(), Qt::ToolButtonIconOnly);
        // Hiding buttons makes room: the texts return without a resize.
        for (Type type : { Type::Chats, Type::ChatsV2, Type::CallHistory, Type::Contacts, Type::Calendars, Type::Files,
                 Type::Tasks }) {
            // Seven buttons go while the bar stays 400 high, so the room needed has to be worked
            // out again when visibility changes, not just on a resize.
            bar.setButtonVisible(type, false);
        }
        QTRY_COMPARE(mail->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    }

    void hiddenAndUndockedButtonsLeaveTheGroup()
    {
        MainSidebar bar;
        bar.show();
        QAbstractButton* tasks = bar.buttonBy(Type::Tasks);
        // Remembered now, because a button that leaves the group returns null from group() and the
        // later comparisons need the original.
        QButtonGroup* group = tasks->group();
        QVERIFY(group);
        bar.setButtonVisible(Type::Tasks, false);
        QVERIFY(!tasks->group());
        bar.setButtonVisible(Type::Tasks, true);
        QCOMPARE(tasks->group(), group);

        bar.setUndockedStyleToButton(Type::Tasks, true);
        QVERIFY(!tasks->group());
        QVERIFY(tasks->property("undocked").toBool());
        // Showing an undocked button must not bring it back into the group; that happens when the
        // undocked style is taken off.
        bar.setButtonVisible(Type::Tasks, true);
        QVERIFY(!tasks->group());
        bar.setUndockedStyleToButton(Type::Tasks, false);
        QCOMPARE(tasks->group(), group);

        // Checking an undocked button keeps the checked module page's button.
        bar.buttonBy(Type::Mails)->click();
        // An exclusive group unchecks its other members when one is checked. Tasks stands outside
        // the group here, so Mails keeps its check.
        bar.setUndockedStyleToButton(Type::Tasks, true);
        tasks->setChecked(true);
        QVERIFY(bar.buttonBy(Type::Mails)->isChecked());
    }
};

QTEST_MAIN(MainSidebarTest)
#include "tst_mainsidebar.moc"
