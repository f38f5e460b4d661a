// The side pane's task list of an account against the loopback server, offscreen, with the
// application in a zone unlike the system's: tasks due today (or overdue) and later are
// grouped, the placeholder shows without tasks or account, a task created for today is due
// at the day's last second in the application's zone and its context menu acts through the
// bridge.

#include "../../../Management/Agent/Support/AgentTestSupport.h"
#include "../../../Support/WindowWaits.h"
#include "../Support/SidePaneTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "EmbeddedModuleMainWidget.h"
#include "Forms/Tasks/Bridge/TaskManagerBridge.h"
#include "Forms/Tasks/Composer/CreateTaskWidget.h"
#include "Forms/Tasks/Composer/ProjectPickerWidget.h"
#include "Forms/Tasks/EmbeddedModuleTaskWidget.h"
#include "Forms/Tasks/Models/TaskProxyModel.h"
#include "Forms/Tasks/TaskDelegates.h"
#include "Forms/Tasks/TaskViewWidget.h"
#include "Settings/ApplicationSettings.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Tasks/TaskManager.h"
#include "Utils/LanguageManager.h"

#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/TaskStore.h>

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>

using Kestrune::Environment::XIMSSAgent;
using namespace TasksUi;

namespace {

// The one task list the tests fill. init() empties it for alice, put() stores into it, and the
// composer test makes it the account's default list.
const QString List = QStringLiteral("Tasks");
// Far from any system zone a test machine runs in: fourteen hours ahead of UTC.
const QByteArray AppZone = QByteArrayLiteral("Pacific/Kiritimati");

// The arguments go in as raw XML, so a summary with markup must arrive already escaped, as "t7"
// does below, and extra must be complete elements or empty. The three-argument arg() fills its
// places in one pass, so a "%1" inside a summary would stay as it is.
QString vtodo(const QString& uid, const QString& summary, const QString& extra)
{
    return QStringLiteral("<iCalendar><vCalendar method=\"PUBLISH\" version=\"2.0\"><vtodo organizer=\"yes\">"
                          "<uid>%1</uid><organizer CN=\"Alice\">MAILTO:alice@example.test</organizer>"
                          "<summary>%2</summary>%3</vtodo></vCalendar></iCalendar>")
        .arg(uid, summary, extra);
}

// Written in UTC with the Z suffix, whatever zone the moment carries, and cut to whole seconds.
// The last second of 1 June 2026 in AppZone becomes 20260601T095959Z.
QString due(const QDateTime& moment)
{
    return QStringLiteral("<due>%1</due>").arg(moment.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")));
}

/// The tasks of the list in view order.
QStringList rows(const EmbeddedModuleTaskWidget& pane)
{
    // A group reads "title: task, task". Everything after the first ": " is split at ", ", so
    // "Overdue: Late" gives "Late". A summary with ", " in it would count as two rows, so the
    // tests use none.
    QStringList out;
    for (const QString& group : SidePaneTest::groups(pane)) {
        out << group.section(QStringLiteral(": "), 1).split(QStringLiteral(", "), Qt::SkipEmptyParts);
    }
    return out;
}

} // namespace

// The usual course of a test is to put() tasks on the server, signIn() with the number stored,
// then hand m_bridge to a pane made as a local of the test. QtTest runs cleanup() after the test
// function has returned, also after a failed check, so the pane is gone before the bridge it
// points to.
class TestEmbeddedTaskList : public QObject
{
    Q_OBJECT

    AgentTest::Server m_server;
    // Made once in initTestCase() and shared by the agents of all tests, unlike m_dir, which is
    // new for each test.
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Holds the settings file installed in initTestCase(), so it has to last as long as the test
    // object and is not replaced between tests.
    QTemporaryDir m_settingsDir;
    // Lent to the bridge by pointer. It is declared before the bridge, so it also outlives it when
    // the members are destroyed.
    QThreadPool m_pool;
    std::unique_ptr<XIMSSAgent> m_agent;
    std::unique_ptr<TaskManagerBridge> m_bridge;

    // Stores a task on the server, either before signIn(), to be fetched with the first
    // synchronisation, or during a session, to arrive as a change. The lambda writes uid by
    // reference and the value is read right after, so this relies on withState() running it before
    // it returns.
    int put(const QString& xml)
    {
        int uid = 0;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            uid = XimssTest::putTask(state, QStringLiteral("alice"), List, xml);
        });
        return uid;
    }
    // Gives one entry per matching element, as a single request can carry several. What was sent
    // during sign-in counts too unless the test calls clearRequests() first.
    QStringList requests(const QString& tag) const
    {
        QStringList out;
        for (const auto& request : m_server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == tag) {
                    out << element.name();
                }
            }
        }
        return out;
    }
    // Builds the agent, its task manager and the bridge, then waits until the account's tasks are
    // in the model. The argument counts the model's rows, not the pane's: a task without a
    // deadline counts here although the pane leaves it out. The tasks must be on the server before
    // the call.
    bool signIn(int tasks)
    {
        auto info = m_server.record();
        info->setUserName(QStringLiteral("alice@example.test"));
        m_agent = std::make_unique<XIMSSAgent>(m_accounts->db, info);
        m_agent->initializeAccountData(info);
        auto* manager = m_agent->getPlugin<Tasks::TaskManager>();
        manager->initialize();
        // The bridge is built on the manager taken from the agent and on the pool, so both must
        // outlive it. It is in place before prepareState(), so it is there from the start of the
        // session.
        m_bridge = std::make_unique<TaskManagerBridge>(manager, &m_pool);
        m_agent->prepareState();
        // The waits run in turn, each with its own ten seconds, and the first to fail ends the
        // chain. With zero tasks the row count already fits an empty model, so only
        // isSyncFinished() shows that the server has been asked.
        return MaerluneTest::waitFor([this] { return m_agent->state() == XIMSSAgent::Authorized; }, 10000)
            && MaerluneTest::waitFor([&] { return m_bridge->taskModel()->rowCount() == tasks; }, 10000)
            && MaerluneTest::waitFor([this] { return m_bridge->isSyncFinished(); }, 10000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Comes before any agent is made, since signIn() uses the plugin it gets from the agent
        // without checking the pointer.
        Tasks::TaskManager::registerPlugin();
        QVERIFY(m_server.start());
        m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("embedded-accounts"));
        QVERIFY(m_accounts->ok);
        // With a single thread the jobs of the pool cannot overlap. The negative expiry keeps that
        // thread alive between jobs instead of letting it end when idle.
        m_pool.setMaxThreadCount(1);
        m_pool.setExpiryTimeout(-1);
        // If the machine ran in AppZone, code that took the system's zone by mistake would still
        // give the right days. The run stops here rather than pass without proving anything.
        QVERIFY(QTimeZone::systemTimeZoneId() != AppZone);
        // The store is replaced before the first value is written, so the zone goes into a
        // temporary file and not into the settings of whoever runs the test.
        ApplicationSettings::instance()->installApplicationSettings(QSharedPointer<QSettings>::create(
            m_settingsDir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat));
        ApplicationSettings::instance()->setValue(QStringLiteral("TimeZone"), AppZone);
        // Confirms that the pane takes its zone from this setting. The later tests work out their
        // deadlines with AppZone and depend on the pane doing the same.
        QCOMPARE(EmbeddedModuleTaskWidget::ApplicationZone().id(), AppZone);
    }
    void init()
    {
        m_server.reset();
        m_dir = std::make_unique<QTemporaryDir>();
        // A new directory for each test, so files written there by one test are not found by the
        // next.
        QVERIFY(AgentManager::instance()->init(m_dir->path(), false));
        m_server.server.withState([](XimssTest::ServerState& state) {
            // signIn() waits for an exact number of rows, so a task left over from an earlier test
            // would make it time out.
            XimssTest::resetTaskList(state, QStringLiteral("alice"), List);
            state.syncPoints.clear();
        });
    }
    // The order matters: the bridge goes first because it uses the manager and the pool, then the
    // jobs still running are waited for, and only then is the agent with its manager destroyed.
    // The directory given to AgentManager goes last.
    void cleanup()
    {
        m_bridge.reset();
        m_pool.waitForDone();
        m_agent.reset();
        m_dir.reset();
    }

    // Each row holds a zone, a moment and the last second of the local day around that moment,
    // both in UTC. In New York on 8 March 2026 the day starts at 05:00Z (UTC-5) and ends at
    // 03:59:59Z (UTC-4), so adding 24 hours less a second would land an hour late, at 04:59:59Z.
    void aTaskForTodayEndsAtTheLastSecondOfTheDayInTheGivenZone_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("deadline");
        const auto utc = [](const char* text) { return QDateTime::fromString(QLatin1String(text), Qt::ISODate); };
        // Kiritimati is UTC+14: its midnight is 10:00 UTC of the day before.
        QTest::newRow("+14, a second before midnight")
            << AppZone << utc("2026-06-01T09:59:59Z") << utc("2026-06-01T09:59:59Z");
        // One second after the row above, 10:00Z is already 00:00 on 2 June in Kiritimati, so the
        // deadline jumps a whole day, to 09:59:59Z on 2 June.
        QTest::newRow("+14, at midnight") << AppZone << utc("2026-06-01T10:00:00Z") << utc("2026-06-02T09:59:59Z");
        QTest::newRow("+14, UTC's midnight is the local afternoon")
            << AppZone << utc("2026-06-01T00:00:00Z") << utc("2026-06-01T09:59:59Z");
        // Pago Pago is UTC-11: the local day is still yesterday's in the UTC morning.
        QTest::newRow("-11, UTC's new day is the local evening before")
            << QByteArray("Pacific/Pago_Pago") << utc("2026-06-01T05:00:00Z") << utc("2026-06-01T10:59:59Z");
        // 11:00Z is 00:00 on 1 June in Pago Pago. That local day ends at 23:59:59, which is
        // 10:59:59Z on 2 June.
        QTest::newRow("-11, at midnight")
            << QByteArray("Pacific/Pago_Pago") << utc("2026-06-01T11:00:00Z") << utc("2026-06-02T10:59:59Z");
        // A day of 23 hours: the clocks go forward at 02:00.
        QTest::newRow("New York, the day summer time starts")
            << QByteArray("America/New_York") << utc("2026-03-08T05:00:00Z") << utc("2026-03-09T03:59:59Z");
    }
    void aTaskForTodayEndsAtTheLastSecondOfTheDayInTheGivenZone()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, deadline);
        const QDateTime end = EmbeddedModuleTaskWidget::EndOfToday(now, QTimeZone(zone));
        // Compared as a moment first, then as a clock time in the row's own zone, so a slip in the
        // table's UTC arithmetic would show as well.
        QCOMPARE(end.toUTC(), deadline);
        QCOMPARE(end.toTimeZone(QTimeZone(zone)).time(), QTime(23, 59, 59));
        // Never overdue when made.
        QVERIFY(end >= now);
    }

    void theListShowsTheTaskPagesCategoriesAndThePlaceholderOtherwise()
    {
        const QTimeZone zone(AppZone);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QDateTime endOfToday = EmbeddedModuleTaskWidget::EndOfToday(now, zone);
        // Two days back lies before today in any zone, so this one is overdue at whatever hour the
        // test runs.
        put(vtodo(QStringLiteral("t1"), QStringLiteral("Late"), due(now.addDays(-2))));
        put(vtodo(QStringLiteral("t2"), QStringLiteral("Tonight"), due(endOfToday)));
        // One second after the day's last second is the first moment of the next local day, the
        // closest a task can come to today without belonging to it.
        put(vtodo(QStringLiteral("t3"), QStringLiteral("Tomorrow"), due(endOfToday.addSecs(1))));
        put(vtodo(QStringLiteral("t4"), QStringLiteral("Next week"), due(endOfToday.addDays(7))));
        // Shares its deadline with "Tonight" and differs in being complete, which sets up the
        // check that done tasks follow open ones within a day.
        put(vtodo(QStringLiteral("t5"), QStringLiteral("Done"),
            due(endOfToday) + QStringLiteral("<percent-complete>100</percent-complete>")));
        // Has no deadline, so it is among the six tasks signIn() waits for but not among the five
        // rows expected in the pane.
        put(vtodo(QStringLiteral("t6"), QStringLiteral("Someday"), QString()));

        EmbeddedModuleTaskWidget widget;
        auto* list = SidePaneTest::listOf(widget);
        auto* stack = widget.findChild<QStackedWidget*>();
        auto* create = widget.findChild<QToolButton*>(QStringLiteral("createButton"));
        QVERIFY(stack);
        // No account: the placeholder, nothing to create.
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("placeholderWidget"));
        QVERIFY(!create->isEnabled());

        QVERIFY(signIn(6));
        // The model is already filled, so the checks that follow expect the pane to show the tasks
        // at once, without a wait.
        widget.setBridge(m_bridge.get());
        QVERIFY(create->isEnabled());
        QCOMPARE(stack->currentWidget(), list);
        // Every list's tasks with a deadline, in the categories of the task page's list: the
        // overdue first, then a category per deadline day, the open before the done; tasks
        // without a deadline are left out.
        const QStringList shown = SidePaneTest::groups(widget);
        QVERIFY2(shown.size() >= 3, qPrintable(shown.join(QLatin1Char('|'))));
        QCOMPARE(shown.first(), QStringLiteral("Overdue: Late"));
        // The day's title depends on the date of the run, so the expected text borrows the title
        // from the group itself. What is checked is that "Next week" stands alone in the last
        // group.
        QVERIFY2(shown.last() == QStringLiteral("%1: Next week").arg(shown.last().section(QStringLiteral(": "), 0, 0)),
            qPrintable(shown.last()));
        // Leaves out the overdue group. The others are titled by day, with a bullet between the
        // parts of the title.
        for (const QString& group : shown.mid(1)) {
            QVERIFY2(group.contains(QStringLiteral(" \u2022 ")), qPrintable(group));
        }
        QStringList listed = rows(widget);
        // indexOf() gives -1 for a missing row, so this would also pass without "Tonight". The
        // comparison of the full set below rules that out.
        QVERIFY2(listed.indexOf(QStringLiteral("Done")) > listed.indexOf(QStringLiteral("Tonight")),
            qPrintable(listed.join(QLatin1Char(','))));
        // The order has been checked through the groups, so the names are sorted to compare the
        // set alone. "Someday" must not be in it.
        listed.sort();
        QCOMPARE(listed,
            (QStringList { QStringLiteral("Done"), QStringLiteral("Late"), QStringLiteral("Next week"),
                QStringLiteral("Tomorrow"), QStringLiteral("Tonight") }));
        QCOMPARE(widget.proxyModel()->filter(), TaskProxyModel::Upcoming);

        // The list follows the server.
        put(vtodo(QStringLiteral("t7"), QStringLiteral("&lt;b&gt;Later&lt;/b&gt;"), due(endOfToday.addDays(2))));
        // The task was stored with its brackets as XML entities. Reading the XML decodes them
        // once, and the row must then hold the brackets as plain characters.
        QTRY_VERIFY_WITH_TIMEOUT(rows(widget).contains(QStringLiteral("<b>Later</b>")), 10000);
        QCOMPARE(rows(widget).size(), 6);
        // The new task is due in two days and "Next week" in seven, so the last group must not
        // change.
        QCOMPARE(SidePaneTest::groups(widget).last(), shown.last());

        widget.setBridge(nullptr);
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("placeholderWidget"));
        QVERIFY(!create->isEnabled());
    }

    // The pane's texts take each new language (the title kept "Today", the placeholder "No Tasks").
    void theTextsFollowALanguageSwitch()
    {
        EmbeddedModuleTaskWidget widget;
        auto* title = widget.findChild<QLabel*>(QStringLiteral("titleLabel"));
        auto* placeholder = widget.findChild<QLabel*>(QStringLiteral("placeholderText"));
        auto* create = widget.findChild<QToolButton*>(QStringLiteral("createButton"));
        QVERIFY(title && placeholder && create);
        const QString english = QLocale::languageToString(QLocale::English);
        // The language is set for the whole process, so the guard puts English back even when a
        // failed check leaves the function early.
        const auto backToEnglish = qScopeGuard([&english] { LanguageManager::instance().setCurrentLanguage(english); });
        for (const QString& language : { QStringLiteral("German"), QStringLiteral("Russian"), english }) {
            LanguageManager::instance().setCurrentLanguage(language);
            const QString today = QCoreApplication::translate("TasksUi::EmbeddedModuleTaskWidget", "Today");
            // An untranslated text comes back unchanged, so without this check a missing
            // translation would match an untranslated title and the comparison below would prove
            // nothing.
            QVERIFY(language == english || today != QLatin1String("Today"));
            // The title is given time to follow the switch. Once it has, the placeholder and the
            // tooltip are expected to have changed too.
            QTRY_COMPARE(title->text(), today);
            QCOMPARE(placeholder->text(), QCoreApplication::translate("TasksUi::TaskPlaceholderWidget", "No Tasks"));
            QCOMPARE(
                create->toolTip(), QCoreApplication::translate("TasksUi::EmbeddedModuleTaskWidget", "Create Task..."));
        }
    }

    void aTaskCreatedForTodayIsDueTonightAndNotOverdue()
    {
        QVERIFY(signIn(0));
        m_agent->getPlugin<PrefSettingsManager>()->setValue(QStringLiteral("TasksBox"), List, false);
        // Waits until the bridge knows the default list, because the composer opened below is
        // given none and the new task must end up in this one.
        QTRY_COMPARE(m_bridge->settings()->mainMailbox(), List);
        EmbeddedModuleTaskWidget widget;
        widget.setBridge(m_bridge.get());
        QVERIFY(rows(widget).isEmpty());

        // "Create Task..." opens the task composer for a task due tonight.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        widget.findChild<QToolButton*>(QStringLiteral("createButton"))->click();
        QCOMPARE(CreateTaskWidget::openComposers().size(), 1);
        // The QPointer turns null when the composer is destroyed, which is how the test sees below
        // that Ctrl+Return finished and closed it.
        QPointer<CreateTaskWidget> composer = CreateTaskWidget::openComposers().first();
        composer->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(composer.data()));
        auto* title = composer->findChild<QPlainTextEdit*>(QStringLiteral("subjectTextEdit"));
        QTest::keyClicks(title, QStringLiteral("Call Bob"));
        QTest::keyClick(title, Qt::Key_Return, Qt::ControlModifier);
        QTRY_VERIFY(composer.isNull());

        // Shown at once, then confirmed by the server's copy.
        QTRY_COMPARE_WITH_TIMEOUT(rows(widget), QStringList { QStringLiteral("Call Bob") }, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!requests(QStringLiteral("calendarPublish")).isEmpty(), 10000);
        // The item is read only after the server's copy has taken the place of the local one, so
        // the list and deadline checked below are those that came back from the server.
        QTRY_VERIFY_WITH_TIMEOUT(!m_bridge->taskModel()->taskItems().value(0).isLocal(), 10000);
        const TaskItem item = m_bridge->taskModel()->taskItems().value(0);
        QCOMPARE(item.mailbox(), List);
        const QDateTime end = EmbeddedModuleTaskWidget::EndOfToday(before, QTimeZone(AppZone));
        const QDateTime endAfter
            = EmbeddedModuleTaskWidget::EndOfToday(QDateTime::currentDateTimeUtc(), QTimeZone(AppZone));
        // The composer took its deadline somewhere between the two readings of the clock. If
        // midnight in AppZone passes during the test, either day's last second is right.
        QVERIFY2(item.task().endAt == end || item.task().endAt == endAfter,
            qPrintable(item.task().endAt.toUTC().toString(Qt::ISODate)));
        QVERIFY(!item.isOverdue());
        QCOMPARE(m_bridge->overdueCount(), qint64(0));
        // Still a single row: the server's copy replaces the local task instead of appearing
        // beside it.
        QCOMPARE(rows(widget), QStringList { QStringLiteral("Call Bob") });
        QVERIFY2(!SidePaneTest::groups(widget).first().startsWith(QStringLiteral("Overdue")),
            qPrintable(SidePaneTest::groups(widget).first()));
    }

    // Pairs the text of a menu entry with the name of the request the server must receive when it
    // is chosen.
    void theContextMenuCompletesAndRemovesThroughTheBridge_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("request");
        QTest::newRow("done") << QStringLiteral("Mark as Done") << QStringLiteral("calendarPublish");
        QTest::newRow("remove") << QStringLiteral("Remove") << QStringLiteral("calendarCancel");
    }
    void theContextMenuCompletesAndRemovesThroughTheBridge()
    {
        QFETCH(QString, entry);
        QFETCH(QString, request);
        const QDateTime tonight
            = EmbeddedModuleTaskWidget::EndOfToday(QDateTime::currentDateTimeUtc(), QTimeZone(AppZone));
        put(vtodo(QStringLiteral("m1"), QStringLiteral("Mine"), due(tonight)));
        QVERIFY(signIn(1));
        EmbeddedModuleTaskWidget widget;
        widget.resize(300, 400);
        widget.setBridge(m_bridge.get());
        widget.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&widget));
        auto* list = SidePaneTest::listOf(widget);
        // Drops what sign-in sent, so the requests found at the end come from the menu alone.
        m_server.server.clearRequests();

        QStringList entries;
        // The menu runs its own event loop while it is open, so the choice has to be queued before
        // the menu is asked for. A failed QVERIFY in here leaves only the lambda; entries then
        // stays empty and the comparison below fails the test.
        QTimer::singleShot(0, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator()) {
                    entries << action->text();
                }
                if (action->text() == entry) {
                    action->trigger();
                }
            }
            // trigger() does not close a menu. Without this the menu would stay open and the emit
            // below would not return.
            menu->close();
        });
        // The position is given in the viewport's coordinates, which are real only once the pane
        // is sized and shown.
        const QRect row = list->visualRect(SidePaneTest::rowOf(widget, QStringLiteral("Mine")));
        Q_EMIT list->customContextMenuRequested(row.center());
        QCOMPARE(entries,
            (QStringList {
                QStringLiteral("Mark as Done"), QStringLiteral("Remove"), QStringLiteral("Create Task...") }));
        // The server hears of it: a removed task leaves the list, a done one stays among the
        // day's tasks, marked done.
        if (entry == QLatin1String("Remove")) {
            QTRY_VERIFY_WITH_TIMEOUT(rows(widget).isEmpty(), 10000);
        } else {
            // The row is looked up again on each try, because an index kept from before could be
            // stale after the model changes.
            QTRY_VERIFY_WITH_TIMEOUT(SidePaneTest::rowOf(widget, QStringLiteral("Mine"))
                                         .data(TaskListModel::TaskItemRole)
                                         .value<TaskItem>()
                                         .isCompleted(),
                10000);
        }
        // Waited for separately, as the list may show the change before the request has reached
        // the server.
        QTRY_VERIFY_WITH_TIMEOUT(!requests(request).isEmpty(), 10000);
    }

    // The row's check mark completes the task and opens nothing; the rest of the row slides
    // the task's details in over the list. The title's chevron picks the tasks shown.
    void aRowsCheckMarkCompletesItAndTheRestOfTheRowShowsIt()
    {
        const QDateTime tonight
            = EmbeddedModuleTaskWidget::EndOfToday(QDateTime::currentDateTimeUtc(), QTimeZone(AppZone));
        put(vtodo(QStringLiteral("c1"), QStringLiteral("Read me"), due(tonight)));
        QVERIFY(signIn(1));
        EmbeddedModuleTaskWidget widget;
        widget.resize(320, 480);
        widget.setBridge(m_bridge.get());
        widget.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&widget));
        auto* list = SidePaneTest::listOf(widget);
        const QRect row = list->visualRect(SidePaneTest::rowOf(widget, QStringLiteral("Read me")));
        QVERIFY(row.isValid());
        m_server.server.clearRequests();

        // The spot comes from the delegate that lays out the row, so the click follows the check
        // mark if the layout changes.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, TaskListDelegate::CheckboxHitArea(row).center());
        QTRY_VERIFY_WITH_TIMEOUT(!requests(QStringLiteral("calendarPublish")).isEmpty(), 10000);
        // Looked at only after the server has received the request, when the click has certainly
        // been handled.
        QVERIFY(!widget.findChild<TaskViewWidget*>());

        // Thirty pixels in from the right edge, away from the check mark. The rectangle measured
        // before is used again, which counts on the completed task keeping its place.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row.right() - 30, row.center().y()));
        QTRY_VERIFY(widget.findChild<TaskViewWidget*>());
        QCOMPARE(widget.findChild<TaskViewWidget*>()->mailbox(), List);

        // The chevron's taskbox choice shows the default list's tasks.
        widget.findChild<QToolButton*>(QStringLiteral("projectButton"))->click();
        auto* picker = widget.findChild<ProjectPickerWidget*>(QStringLiteral("projectPicker"));
        QVERIFY(picker);
        // The picker's signal is emitted directly, so this tests how the pane answers a choice and
        // not the picker's own rows.
        Q_EMIT picker->taskboxSelected();
        QCOMPARE(widget.proxyModel()->filter(), TaskProxyModel::Inbox);
        widget.findChild<QToolButton*>(QStringLiteral("projectButton"))->click();
        // The picker from the first click may still be among the children under the same name.
        // Children are listed in the order they were added, so the last one is the new one.
        picker = widget.findChildren<ProjectPickerWidget*>(QStringLiteral("projectPicker")).last();
        Q_EMIT picker->allProjectsSelected();
        QCOMPARE(widget.proxyModel()->filter(), TaskProxyModel::Upcoming);
    }

    /// Pictures of the pane for a look by eye, only when MAERLUNE_SCREENSHOT_DIR names a folder.
    void screenshots()
    {
        const QString dir = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        // Skips before anything is stored or signed in, so a normal run spends no time here.
        if (dir.isEmpty()) {
            QSKIP("MAERLUNE_SCREENSHOT_DIR is not set");
        }
        const QDateTime tonight
            = EmbeddedModuleTaskWidget::EndOfToday(QDateTime::currentDateTimeUtc(), QTimeZone(AppZone));
        // One task from yesterday, one for tonight and one three days ahead, so that the picture
        // has an overdue, a current and a later group.
        put(vtodo(QStringLiteral("s1"), QStringLiteral("Send the report"), due(tonight.addDays(-1))));
        put(vtodo(QStringLiteral("s2"), QStringLiteral("Call Bob"), due(tonight)));
        put(vtodo(QStringLiteral("s3"), QStringLiteral("Book the flights"), due(tonight.addDays(3))));
        QVERIFY(signIn(3));
        EmbeddedModuleTaskProvider provider;
        // The provider has no widget until it gets a bridge, so the pane can take one only after
        // setBridge().
        QVERIFY(!provider.widget());
        EmbeddedModuleMainWidget pane;
        pane.resize(320, 480);
        provider.setBridge(m_bridge.get());
        pane.setCurrentModule(provider.widget());
        pane.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&pane));
        QVERIFY(pane.grab().save(dir + QStringLiteral("/embedded-task-list.png")));
        provider.setBridge(nullptr);
        QVERIFY(pane.grab().save(dir + QStringLiteral("/embedded-task-list-empty.png")));
    }
};

// Makes the application object the widgets need and runs the slots. The class is declared in a
// source file, so its moc output has to be included below.
QTEST_MAIN(TestEmbeddedTaskList)
#include "tst_embeddedtasklist.moc"
