// The calendar tab against the loopback test server, reached as a person reaches it: the
// settings window's "Calendar" entry under Modules. Loading shows the account's own values
// with their cloud buttons on and the server defaults, greyed, where the buttons are off;
// Save writes exactly what differs from the store, as the server receives it; Revert shows the
// stored values again. The calendar page's "My Calendar" pane follows the saved week.

#include "../../Support/WindowWaits.h"
#include "ModuleTabsSupport.h"

#include "Forms/CalendarWidget/MaerluneSdk/EmbeddedModuleCalendarWidget.h"
#include "Forms/SettingsWidget/SettingsTabs/CalendarSettingsTab.h"
#include "Forms/UtilityClasses/PeerTreeSelectorWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"

#include "Calendar/CalendarSettings.h"
#include "Calendar/CalendarsManager.h"
#include "Settings/Preferences/PrefSettingsManager.h"

#include <LibUi/Checkbox.h>

#include <QtQuick/QQuickItem>
#include <QtQuickWidgets/QQuickWidget>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTimeEdit>
#include <XimssTestServer/ScriptedReply.h>
#include <algorithm>

using namespace MainWindowTest;
using namespace SettingsTest;
using Kestrune::Environment::XIMSSAgent;

namespace {

const QByteArray Fixture = R"({
    "server": { "domain": "example.test", "defaultPrefs": {
        "EnableDomainBooks": "YES", "CalendarBox": "Calendar",
        "WorkDays": "<WorkDays><subValue>Mon</subValue><subValue>Tue</subValue><subValue>Wed</subValue><subValue>Thu</subValue><subValue>Fri</subValue></WorkDays>",
        "WeekStart": "Sun", "WorkDayStart": "36000", "WorkDayEnd": "64800",
        "CalendarAlarmEMail": "YES", "CalendarAlarmIM": "YES", "CalendarAlarmCall": "NO",
        "PublishFreeBusy": "60" } },
    "accounts": [
        { "login": "alice", "password": "alice-password", "realName": "Alice Example",
          "mailboxes": [ { "name": "INBOX" },
              { "name": "Calendar", "class": "IPF.Appointment" },
              { "name": "Work", "class": "IPF.Appointment" } ],
          "prefs": { "CalendarBox": "Work", "WeekStart": "mon", "WorkDayStart": "32400", "WorkDayEnd": "64800",
              "CalendarAlarmIM": "yes",
              "WorkDays": "<WorkDays><subValue>Sat</subValue><subValue>Sun</subValue></WorkDays>" } },
        { "login": "bob", "password": "bob-password", "realName": "Bob Example",
          "mailboxes": [ { "name": "INBOX" }, { "name": "Meetings", "class": "IPF.Appointment" } ] }
    ] })";

using Window = TabWindow<CalendarSettingsTab>;

const QStringList CalendarPrefs { "CalendarBox", "WorkDays", "WeekStart", "WorkDayStart", "WorkDayEnd",
    "CalendarAlarmEMail", "CalendarAlarmIM", "CalendarAlarmCall", "CalendarAlarmMaerlune", "PublishFreeBusy" };

/// The checked day boxes as "Mon Tue ...", Monday first.
QString checkedDays(const CalendarSettingsTab* tab)
{
    QStringList days;
    for (const int day : { 1, 2, 3, 4, 5, 6, 0 }) {
        if (tab->form().dayBoxes[day]->isChecked())
            days << tab->form().dayBoxes[day]->text();
    }
    return days.join(QLatin1Char(' '));
}

/// The calendars the main-calendar drop-down offers, in order.
QStringList offeredCalendars(const CalendarSettingsTab* tab)
{
    QStringList names;
    const QAbstractItemModel* model = tab->form().comboBoxMainCalendarName->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    return names;
}

QString selectedCalendar(const CalendarSettingsTab* tab)
{
    return tab->form().comboBoxMainCalendarName->selectedIndex().data().toString();
}

} // namespace

class CalendarSettingsTest : public QObject
{
    Q_OBJECT

private:
    Environment* m_env = nullptr;
    LiveServer m_live;
    XIMSSAgent* m_alice = nullptr;
    /// An account made before the calendars manager was registered, so without one.
    XIMSSAgent* m_withoutCalendars = nullptr;

    PrefSettingsManager* prefs() const { return m_alice->getPlugin<PrefSettingsManager>(); }

    /// Waits until the calendars are listed and the tab shows alice's main calendar.
    static void waitForCalendars(Window& w)
    {
        QTRY_COMPARE_WITH_TIMEOUT(offeredCalendars(w.tab).size(), 2, 10000);
        w.revert();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_env = new Environment;
        m_env->reset();
        m_withoutCalendars = m_env->addAccount(QStringLiteral("carol"), QStringLiteral("Carol Example"), allModules());
        QVERIFY(!m_withoutCalendars->getPlugin<CalendarsManager>());
        CalendarsManager::registerPlugin();
        QVERIFY(m_live.start(Fixture));
        m_alice = m_live.signIn(QStringLiteral("alice"));
        QVERIFY(m_alice);
        AgentManager::instance()->setCurrentAgentPeer(m_alice->peer());
        QTRY_VERIFY_WITH_TIMEOUT(prefs()->getIsFinishedReadPrefs(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(prefs()->value(QStringLiteral("WeekStart")), QStringLiteral("mon"), 10000);
    }
    void cleanupTestCase()
    {
        LiveServer::removeAccounts();
        delete m_env;
    }
    void init() { m_live.server.clearRequests(); }

    void theTabSitsUnderModulesWithTheCloudHint()
    {
        Window w(SettingsTabType::Calendar);
        QVERIFY(w.tab);
        QCOMPARE(w.entryPath(), QStringLiteral("Modules/Calendar"));
        QVERIFY(w.widget.saveButton()->isVisible());
        QCOMPARE(w.widget.findChildren<QFontIconButton*>(QStringLiteral("defaultSetting")).size() >= 8, true);
    }

    void loadingShowsOwnValuesWithTheirButtonsOnAndDefaultsGreyed()
    {
        Window w(SettingsTabType::Calendar);
        waitForCalendars(w);
        const Ui_CalendarSettingsTab& form = w.tab->form();

        // Own values: the buttons on, the editors enabled.
        QCOMPARE(offeredCalendars(w.tab), (QStringList { QStringLiteral("Calendar"), QStringLiteral("Work") }));
        QVERIFY(form.widgetDefaultMailCalendar->isChecked());
        QCOMPARE(selectedCalendar(w.tab), QStringLiteral("Work"));
        QVERIFY(form.widgetDefaultWorkingWeek->isChecked());
        QVERIFY(form.frameWorkingDays->isEnabled());
        QCOMPARE(checkedDays(w.tab), QStringLiteral("Sat Sun"));
        QCOMPARE(form.comboBoxWeekStart->currentIndex(), 1); // "mon" reads as Monday
        QCOMPARE(form.timeEditWorkingHoursStart->time(), QTime(9, 0));
        QCOMPARE(form.timeEditWorkingHoursEnd->time(), QTime(18, 0));
        QVERIFY(form.widgetDefaultAlarmIM->isChecked());
        QVERIFY(!form.checkBoxAlarmIM->isChecked()); // "yes" is not "YES"

        // Defaults: the buttons off, the editors disabled and showing the server's defaults.
        QVERIFY(!form.widgetDefaultAlarmEmail->isChecked());
        QVERIFY(!form.checkBoxAlarmEmail->isEnabled());
        QVERIFY(form.checkBoxAlarmEmail->isChecked());
        QVERIFY(!form.widgetDefaultAlarmCall->isChecked());
        QVERIFY(!form.checkBoxAlarmCall->isChecked());
        QVERIFY(!form.widgetDefaultDaysPublish->isChecked());
        QVERIFY(!form.comboBoxPublishDays->isEnabled());
        QCOMPARE(form.comboBoxPublishDays->currentText(), QStringLiteral("60"));
        QVERIFY(!form.checkBoxAlarmMaerlune->isChecked());

        // Turning a default's button on shows the own value, which is the default until one is set.
        QTest::mouseClick(form.widgetDefaultDaysPublish, Qt::LeftButton);
        QVERIFY(form.comboBoxPublishDays->isEnabled());
        QCOMPARE(form.comboBoxPublishDays->currentText(), QStringLiteral("60"));
        // And turning an own value's button off shows the default.
        QTest::mouseClick(form.widgetDefaultWorkingWeek, Qt::LeftButton);
        QVERIFY(!form.frameWorkingDays->isEnabled());
        QCOMPARE(checkedDays(w.tab), QStringLiteral("Mon Tue Wed Thu Fri"));
        QCOMPARE(prefWrites(m_live, CalendarPrefs), QStringList());
    }

    // A server that gives neither own values nor defaults for the week's layout: the tab shows
    // what the calendar views use, not Sunday, no working day and 00:00 to 00:00.
    void withoutServerValuesTheTabShowsTheViewsWeek()
    {
        LiveServer bare;
        QVERIFY(bare.start(R"({ "server": { "domain": "example.test" },
            "accounts": [ { "login": "erin", "password": "erin-password", "realName": "Erin Example",
                "mailboxes": [ { "name": "INBOX" }, { "name": "Calendar", "class": "IPF.Appointment" } ] } ] })"));
        XIMSSAgent* erin = bare.signIn(QStringLiteral("erin"));
        QVERIFY(erin);
        auto* erinPrefs = erin->getPlugin<PrefSettingsManager>();
        QTRY_VERIFY_WITH_TIMEOUT(erinPrefs->getIsFinishedReadPrefs(), 10000);
        QVERIFY(erinPrefs->value(QStringLiteral("WeekStart")).isEmpty());
        AgentManager::instance()->setCurrentAgentPeer(erin->peer());
        {
            Window w(SettingsTabType::Calendar);
            const Ui_CalendarSettingsTab& form = w.tab->form();
            QVERIFY(!form.widgetDefaultFirstWeekDay->isChecked());
            QCOMPARE(form.comboBoxWeekStart->currentIndex(), 1);
            QCOMPARE(checkedDays(w.tab), QStringLiteral("Mon Tue Wed Thu Fri"));
            QCOMPARE(form.timeEditWorkingHoursStart->time(), QTime(10, 0));
            QCOMPARE(form.timeEditWorkingHoursEnd->time(), QTime(18, 0));
            // Taking the values as own ones keeps them.
            QTest::mouseClick(form.widgetDefaultWorkingHours, Qt::LeftButton);
            QCOMPARE(form.timeEditWorkingHoursStart->time(), QTime(10, 0));
        }
        AgentManager::instance()->setCurrentAgentPeer(m_alice->peer());
        AgentManager::instance()->removeAgent(erin->peer());
        QTRY_VERIFY_WITH_TIMEOUT(!AgentManager::instance()->getAgent(QStringLiteral("erin@example.test")), 10000);
    }

    void savingAnUnchangedTabWritesOnlyTheValuesItSpellsDifferently()
    {
        Window w(SettingsTabType::Calendar);
        waitForCalendars(w);
        w.save();
        // The working days go again (the store keeps the server's XML layout, the tab writes its
        // own); "mon" is written as the tab names it; the lower-case "yes" was shown off and is
        // written so; the client's own reminder switch stays on the client.
        QTRY_COMPARE_WITH_TIMEOUT(prefWrites(m_live, CalendarPrefs),
            (QStringList { QStringLiteral("<WorkDays><subValue>Sat</subValue><subValue>Sun</subValue></WorkDays>"),
                QStringLiteral("<WeekStart>Mon</WeekStart>"),
                QStringLiteral("<CalendarAlarmIM>NO</CalendarAlarmIM>") }),
            10000);
        QCOMPARE(prefs()->value(QStringLiteral("CalendarAlarmMaerlune")), QStringLiteral("NO"));
        QTRY_COMPARE_WITH_TIMEOUT(serverPref(m_live, QStringLiteral("alice"), QStringLiteral("WeekStart")),
            QStringLiteral("<WeekStart>Mon</WeekStart>"), 10000);
    }

    void changesAreSavedAsOwnValuesOrResetsAndRevertShowsTheStore()
    {
        Window w(SettingsTabType::Calendar);
        waitForCalendars(w);
        const Ui_CalendarSettingsTab& form = w.tab->form();

        // The e-mail reminder becomes an own value, off; work starts at 08:30; the days are
        // Monday, Tuesday and Sunday; the main calendar is Calendar; alarms by this client on.
        QTest::mouseClick(form.widgetDefaultAlarmEmail, Qt::LeftButton);
        flip(form.checkBoxAlarmEmail);
        form.timeEditWorkingHoursStart->setTime(QTime(8, 30, 15));
        QTest::mouseClick(form.dayBoxes[6], Qt::LeftButton);
        QTest::mouseClick(form.dayBoxes[1], Qt::LeftButton);
        QTest::mouseClick(form.dayBoxes[2], Qt::LeftButton);
        form.comboBoxMainCalendarName->selectIndex(form.comboBoxMainCalendarName->model()->index(0, 0));
        flip(form.checkBoxAlarmMaerlune);
        QCOMPARE(w.tab->workDaysValue(),
            QStringLiteral(
                "<WorkDays><subValue>Mon</subValue><subValue>Tue</subValue><subValue>Sun</subValue></WorkDays>"));
        w.save();
        QTRY_COMPARE_WITH_TIMEOUT(prefWrites(m_live, CalendarPrefs),
            (QStringList { QStringLiteral("<CalendarBox>Calendar</CalendarBox>"),
                QStringLiteral(
                    "<WorkDays><subValue>Mon</subValue><subValue>Tue</subValue><subValue>Sun</subValue></WorkDays>"),
                QStringLiteral("<WorkDayStart>30600</WorkDayStart>"),
                QStringLiteral("<CalendarAlarmEMail>NO</CalendarAlarmEMail>") }),
            10000);
        QCOMPARE(prefs()->value(QStringLiteral("CalendarAlarmMaerlune")), QStringLiteral("YES"));

        // An unsaved edit goes with Revert.
        m_live.server.clearRequests();
        QTest::mouseClick(form.widgetDefaultAlarmEmail, Qt::LeftButton);
        form.comboBoxWeekStart->setCurrentIndex(4);
        w.revert();
        QVERIFY(form.widgetDefaultAlarmEmail->isChecked());
        QVERIFY(!form.checkBoxAlarmEmail->isChecked());
        QCOMPARE(form.comboBoxWeekStart->currentIndex(), 1);
        QCOMPARE(form.timeEditWorkingHoursStart->time(), QTime(8, 30));
        QCOMPARE(selectedCalendar(w.tab), QStringLiteral("Calendar"));
        QVERIFY(form.checkBoxAlarmMaerlune->isChecked());

        // One button rules both hours: off, both go back to the server's defaults.
        QTest::mouseClick(form.widgetDefaultWorkingHours, Qt::LeftButton);
        QCOMPARE(form.timeEditWorkingHoursStart->time(), QTime(10, 0));
        QTest::mouseClick(form.widgetDefaultAlarmEmail, Qt::LeftButton);
        w.save();
        QTRY_COMPARE_WITH_TIMEOUT(prefWrites(m_live, CalendarPrefs),
            (QStringList { QStringLiteral("<WorkDayStart>default</WorkDayStart>"),
                QStringLiteral("<WorkDayEnd>default</WorkDayEnd>"),
                QStringLiteral("<CalendarAlarmEMail>default</CalendarAlarmEMail>") }),
            10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            serverPref(m_live, QStringLiteral("alice"), QStringLiteral("WorkDayEnd")), QString(), 10000);
    }

    // In a 1024-pixel window the settings page is about 940 wide: every day box is wholly in
    // view (in one row, Sunday lay beyond the page's right edge).
    void theWorkingDaysStayInViewOnANarrowPage()
    {
        Window w(SettingsTabType::Calendar);
        w.widget.resize(940, 700);
        QVERIFY(MaerluneTest::waitForWindowExposed(&w.widget));
        const auto boxes = w.tab->findChildren<LibUi::Checkbox*>(QRegularExpression(QStringLiteral("^checkBox")));
        QCOMPARE(boxes.size(), 7);
        const auto hidden = [&]() {
            QStringList names;
            for (LibUi::Checkbox* box : boxes) {
                if (box->visibleRegion().boundingRect().size() != box->size()) {
                    names << QStringLiteral("%1 at %2 of %3 in %4")
                                 .arg(box->text())
                                 .arg(box->mapTo(w.tab, QPoint()).x())
                                 .arg(box->width())
                                 .arg(w.tab->width());
                }
            }
            return names;
        };
        QTRY_VERIFY2(hidden().isEmpty(), qPrintable(hidden().join(QStringLiteral("; "))));
        // Where there is room they stand in one row.
        w.widget.resize(1400, 700);
        QTRY_VERIFY(std::all_of(boxes.cbegin(), boxes.cend(), [&](LibUi::Checkbox* box) {
            return box->mapTo(w.tab, QPoint()).y() == boxes.first()->mapTo(w.tab, QPoint()).y();
        }));
        QTRY_VERIFY2(hidden().isEmpty(), qPrintable(hidden().join(QStringLiteral("; "))));
    }

    void workingDaysAreReadFromTheirItems_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("checked");
        QTest::newRow("weekend only") << "<WorkDays><subValue>Sat</subValue><subValue>Sun</subValue></WorkDays>"
                                      << "Sat Sun";
        QTest::newRow("lower case day") << "<WorkDays><subValue>monday</subValue></WorkDays>"
                                        << "Mon";
        QTest::newRow("an item that names no day is Sunday") << "<WorkDays><subValue>holiday</subValue></WorkDays>"
                                                             << "Sun";
        QTest::newRow("root of any name") << "<Days><subValue>Wed</subValue></Days>"
                                          << "Wed";
        QTest::newRow("no day") << "<WorkDays/>"
                                << "";
    }
    void workingDaysAreReadFromTheirItems()
    {
        QFETCH(QString, value);
        QFETCH(QString, checked);
        Window w(SettingsTabType::Calendar);
        const QString stored = prefs()->value(QStringLiteral("WorkDays"));
        prefs()->setValue(QStringLiteral("WorkDays"), value, false);
        w.revert();
        QCOMPARE(checkedDays(w.tab), checked);
        prefs()->setValue(QStringLiteral("WorkDays"), stored, false);
    }

    void anUnreadableWorkingDaysValueIsLoggedAndChecksNoDay()
    {
        Window w(SettingsTabType::Calendar);
        const QString stored = prefs()->value(QStringLiteral("WorkDays"));
        prefs()->setValue(QStringLiteral("WorkDays"), QStringLiteral("<WorkDays><subValue>Mon"), false);
        QTest::ignoreMessage(QtCriticalMsg,
            QRegularExpression(QStringLiteral("^invalid xml <WorkDays><subValue>Mon; Error .*; Line:1; Column:\\d+$")));
        w.revert();
        QCOMPARE(checkedDays(w.tab), QString());
        prefs()->setValue(QStringLiteral("WorkDays"), stored, false);
    }

    void aMainCalendarNamedNowhereSelectsNothingAndSavingKeepsTheName()
    {
        Window w(SettingsTabType::Calendar);
        waitForCalendars(w);
        const Ui_CalendarSettingsTab& form = w.tab->form();
        prefs()->setValue(QStringLiteral("CalendarBox"), QStringLiteral("Gone"), false);
        w.revert();
        // An own value that names no calendar: no selection, and Save leaves the name alone.
        QVERIFY(form.widgetDefaultMailCalendar->isChecked());
        QVERIFY(!form.comboBoxMainCalendarName->selectedIndex().isValid());
        w.save();
        QCOMPARE(prefs()->value(QStringLiteral("CalendarBox")), QStringLiteral("Gone"));
        prefs()->setValue(QStringLiteral("CalendarBox"), QStringLiteral("Calendar"), false);
    }

    void myCalendarPaneFollowsTheSavedWeek()
    {
        EmbeddedModuleCalendarWidget pane;
        pane.resize(400, 700);
        pane.setAgent(m_alice);
        auto* quick = pane.findChild<QQuickWidget*>();
        QVERIFY(quick);
        QTRY_VERIFY_WITH_TIMEOUT(quick->rootObject(), 10000);
        Window w(SettingsTabType::Calendar);
        waitForCalendars(w);
        const Ui_CalendarSettingsTab& form = w.tab->form();
        form.comboBoxWeekStart->setCurrentIndex(3);
        if (!form.widgetDefaultWorkingHours->isChecked())
            QTest::mouseClick(form.widgetDefaultWorkingHours, Qt::LeftButton);
        form.timeEditWorkingHoursEnd->setTime(QTime(17, 0));
        w.save();
        // The pane's week starts on Wednesday (0 is Monday there) and its working hours end at 17:00.
        QTRY_COMPARE_WITH_TIMEOUT(quick->rootObject()->property("firstWeekDay").toInt(), 2, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(quick->rootObject()->property("endWorkingTime").toInt(), 17 * 60, 10000);
    }

    void anotherAccountsCalendarsReplaceTheListAndAMissingDefaultShowsAsText()
    {
        // bob may not create calendars: his client cannot add the main calendar the server's
        // default names.
        m_live.server.scriptReply(QStringLiteral("mailboxCreate"), XimssTest::ScriptedReply::error(5, "not allowed"));
        XIMSSAgent* bob = m_live.signIn(QStringLiteral("bob"));
        QVERIFY(bob);
        AgentManager::instance()->setCurrentAgentPeer(m_alice->peer());
        Window w(SettingsTabType::Calendar);
        waitForCalendars(w);
        AgentManager::instance()->setCurrentAgentPeer(bob->peer());
        QTRY_COMPARE_WITH_TIMEOUT(offeredCalendars(w.tab), QStringList { QStringLiteral("Meetings") }, 10000);
        // bob follows the server's main calendar, which he has not: it shows as text.
        w.revert();
        const Ui_CalendarSettingsTab& form = w.tab->form();
        QVERIFY(!form.widgetDefaultMailCalendar->isChecked());
        QVERIFY(form.comboBoxMainCalendarName->isEditable());
        QCOMPARE(form.comboBoxMainCalendarName->lineEdit()->text(), QStringLiteral("Calendar"));
        m_live.server.clearScriptsAndFaults();
        AgentManager::instance()->setCurrentAgentPeer(m_alice->peer());
        QTRY_COMPARE_WITH_TIMEOUT(offeredCalendars(w.tab).size(), 2, 10000);
    }

    void anAccountWithoutCalendarsManagerOffersNoCalendarAndKeepsItsOwn()
    {
        // Given carol's own main calendar and week start, and the tab showing alice's calendars,
        auto* carolPrefs = m_withoutCalendars->getPlugin<PrefSettingsManager>();
        carolPrefs->setValue(QStringLiteral("CalendarBox"), QStringLiteral("Carol's"), false);
        carolPrefs->setValue(QStringLiteral("WeekStart"), QStringLiteral("Tue"), false);
        Window w(SettingsTabType::Calendar);
        waitForCalendars(w);
        QVERIFY(!selectedCalendar(w.tab).isEmpty());

        // when carol, whose client has no calendars manager, becomes current,
        AssertionRecorder recorder;
        AssertionRecorder::reports().clear();
        AgentManager::instance()->setCurrentAgentPeer(m_withoutCalendars->peer());

        // then the broken invariant is reported, alice's calendars are gone from the list and
        // carol's other values show;
        QVERIFY(!AssertionRecorder::reports().isEmpty());
        for (const QString& report : qAsConst(AssertionRecorder::reports()))
            QVERIFY2(report.contains(QLatin1String("Condition: calendarManager")), qPrintable(report));
        const Ui_CalendarSettingsTab& form = w.tab->form();
        QCOMPARE(offeredCalendars(w.tab), QStringList());
        QVERIFY(form.widgetDefaultMailCalendar->isChecked());
        QCOMPARE(form.comboBoxWeekStart->currentIndex(), 2);

        // a save keeps her main calendar and stores the rest.
        form.comboBoxWeekStart->setCurrentIndex(3);
        w.tab->saveSettings();
        QCOMPARE(carolPrefs->value(QStringLiteral("CalendarBox")), QStringLiteral("Carol's"));
        QCOMPARE(carolPrefs->value(QStringLiteral("WeekStart")), QStringLiteral("Wed"));
        AgentManager::instance()->setCurrentAgentPeer(m_alice->peer());
        QTRY_COMPARE_WITH_TIMEOUT(offeredCalendars(w.tab).size(), 2, 10000);
    }
};

QTEST_MAIN(CalendarSettingsTest)
#include "tst_calendarsettingstab.moc"
