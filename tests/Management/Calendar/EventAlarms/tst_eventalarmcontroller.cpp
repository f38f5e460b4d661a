// The client's own event reminders over a real calendar database: which events are planned,
// when the timer runs out, and what is announced together. Time is the controller's clock,
// moved by the test; the timer's expiry is driven by calling timeout().

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Calendar/CalendarsManager.h"
#include "Calendar/Database/CalendarEventDbProvider.h"
#include "Calendar/EventAlarmController.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using Kestrune::Calendars::Alarm;
using Kestrune::Calendars::CalendarEvent;
using Kestrune::Calendars::RecurrencyRule;
using EventList = QVector<QSharedPointer<CalendarEvent>>;

namespace {

// The moment every test starts from, 10:00. It is in UTC so that adding days or seconds never
// crosses a change to or from summer time.
const QDateTime Start(QDate(2031, 3, 3), QTime(10, 0), Qt::UTC);

// Makes an event of one hour whose uid is also its summary. alarmSeconds is the lead before the
// start: 600 on an event at 12:00 reminds at 11:50, 0 reminds at the start itself, and -1 stands
// for no reminder. The default calendar is the user's own; the tests use "~bob/Calendar" for
// another user's.
QSharedPointer<CalendarEvent> timedEvent(
    const QString& uid, const QDateTime& start, int alarmSeconds, const QString& calendar = QStringLiteral("Calendar"))
{
    auto event = QSharedPointer<CalendarEvent>::create();
    event->setEventUid(uid);
    event->setSummary(uid);
    event->setCalendarName(calendar);
    event->setDateStart(start);
    event->setDateEnd(start.addSecs(3600));
    event->setAlarm(Alarm(alarmSeconds));
    event->setObjectState(Kestrune::Environment::osSynced);
    event->applyDetails();
    return event;
}

// Sorted, so a comparison does not depend on the order of the events. Expected lists have to be
// written in sorted order too, as in "added", "next".
QStringList uids(const EventList& events)
{
    QStringList list;
    for (const auto& event : events) {
        list << event->eventUid();
    }
    list.sort();
    return list;
}

} // namespace

// One database serves all tests and is emptied before each, while the controller is made anew. A
// test stores events, calls start() or reports a change, and reads pendingEvents() and
// waitInterval(). It then moves m_now and calls timeout(), and looks at what was signalled.
class TestEventAlarmController : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QSqlDatabase m_db;
    // What the controller's clock returns, read anew at each call. Changing it does not wake the
    // controller, so a test has to call timeout() after it.
    QDateTime m_now;
    std::unique_ptr<EventAlarmController> m_controller;

    // Writes the row and hands the same pointer back, so it can go straight into a call on the
    // controller. It does not tell the controller itself. QVERIFY cannot be used here, as it
    // returns without a value.
    QSharedPointer<CalendarEvent> store(const QSharedPointer<CalendarEvent>& event)
    {
        if (!CalendarEventDbProvider(m_db).insert(event)) {
            qWarning("insert failed");
        }
        return event;
    }
    // Whole minutes, the rest dropped: 6,600,000 ms give 110, and so do 6,659,999. Tests that care
    // about seconds compare waitInterval() itself.
    qint64 minutes(int interval) const { return interval / 60000; }
    // The list of events is the signal's first argument. Reading it back as EventList relies on
    // the registration in initTestCase().
    EventList announced(const QSignalSpy& spy, int index) const { return spy.at(index).at(0).value<EventList>(); }

private Q_SLOTS:
    void initTestCase()
    {
        // Registered under the full name of the type, so that QSignalSpy can record the signal's
        // argument.
        qRegisterMetaType<EventList>("QVector<QSharedPointer<Kestrune::Calendars::CalendarEvent>>");
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("alarms"));
        m_db.setDatabaseName(m_dir.filePath(QStringLiteral("calendar.db")));
        QVERIFY(m_db.open());
        // Creates the Events table, which the DELETE in init() needs.
        QVERIFY(CalendarEventDbProvider(m_db).prepare());
    }
    void init()
    {
        QSqlQuery query(m_db);
        QVERIFY(query.exec(QStringLiteral("DELETE FROM Events;")));
        m_now = Start;
        m_controller = std::make_unique<EventAlarmController>(nullptr, m_db);
        // Set before any test calls start(), because planning already asks the clock for the time.
        m_controller->setClock([this]() { return m_now; });
    }
    // Ends the controller, and its timer with it, before the next init() empties the table.
    void cleanup() { m_controller.reset(); }

    void withoutRemindersItLooksAgainEveryHour()
    {
        // Both events start at 10:30, and neither may be planned: the first has no reminder, the
        // second lies in another user's calendar.
        store(timedEvent(QStringLiteral("no alarm"), Start.addSecs(1800), -1));
        store(timedEvent(QStringLiteral("other user's"), Start.addSecs(1800), 0, QStringLiteral("~bob/Calendar")));
        QSignalSpy announce(m_controller.get(), &EventAlarmController::notifyUpcommingEvent);
        m_controller->start();
        QVERIFY(m_controller->isWaiting());
        QCOMPARE(m_controller->waitInterval(), EventAlarmController::IdleInterval);
        m_now = m_now.addSecs(3600);
        m_controller->timeout();
        // The signal comes even with nothing to announce, carrying an empty list. Whoever listens
        // to it has to cope with that.
        QCOMPARE(announce.count(), 1);
        QVERIFY(announced(announce, 0).isEmpty());
        QCOMPARE(m_controller->waitInterval(), EventAlarmController::IdleInterval);
    }

    void remindersOfTheSameMinuteAreAnnouncedTogether()
    {
        // Both remind at 11:50; the third at 13:50.
        store(timedEvent(QStringLiteral("a"), Start.addSecs(2 * 3600), 600));
        // Starts at 12:05, and 900 s before that is 11:50. The first event gets there from 12:00
        // with 600 s. Reminders are grouped by their own time, not by the start of the event.
        store(timedEvent(QStringLiteral("b"), Start.addSecs(2 * 3600 + 300), 900));
        store(timedEvent(QStringLiteral("c"), Start.addSecs(4 * 3600), 600));
        QSignalSpy announce(m_controller.get(), &EventAlarmController::notifyUpcommingEvent);
        m_controller->start();
        QCOMPARE(uids(m_controller->pendingEvents()), (QStringList { "a", "b" }));
        QCOMPARE(minutes(m_controller->waitInterval()), 110);

        // 110 minutes after 10:00 is 11:50, the moment both reminders are due.
        m_now = Start.addSecs(110 * 60);
        m_controller->timeout();
        QCOMPARE(announce.count(), 1);
        QCOMPARE(uids(announced(announce, 0)), (QStringList { "a", "b" }));
        // Planned anew: the next reminder, two hours on.
        QCOMPARE(uids(m_controller->pendingEvents()), QStringList { "c" });
        QCOMPARE(minutes(m_controller->waitInterval()), 120);
    }

    void aReminderBeyondOneWaitIsNotAnnouncedEarly()
    {
        // 40 days are 3,456,000,000 ms, more than the 2,147,483,647 an int interval of a QTimer
        // can hold. Such a wait has to be made in several parts.
        store(timedEvent(QStringLiteral("far"), Start.addDays(40), 0));
        QSignalSpy announce(m_controller.get(), &EventAlarmController::notifyUpcommingEvent);
        m_controller->start();
        QCOMPARE(uids(m_controller->pendingEvents()), QStringList { "far" });
        QCOMPARE(m_controller->waitInterval(), EventAlarmController::LongestWait);
        // The first part is over, but the clock is still short of the reminder, so this timeout()
        // must announce nothing.
        m_now = m_now.addMSecs(EventAlarmController::LongestWait);
        m_controller->timeout();
        QCOMPARE(announce.count(), 0);
        m_now = Start.addDays(40);
        m_controller->timeout();
        QCOMPARE(announce.count(), 1);
        QCOMPARE(uids(announced(announce, 0)), QStringList { "far" });
    }

    void theWaitRunsFromTheClockNotFromTheMinute()
    {
        // The program's own clock: planning is by the minute, but the wait runs from the clock
        // itself (from the minute's start the reminder came as many seconds late as the minute
        // had gone when it was planned). Away from a minute's edges, so the seconds tell.
        EventAlarmController controller(nullptr, m_db);
        // From second 50 the wait for second 5 of the next minute is up to 15 s.
        QTRY_VERIFY_WITH_TIMEOUT(QTime::currentTime().second() >= 5 && QTime::currentTime().second() < 50, 20000);
        // Cuts the seconds and milliseconds off, leaving the start of the current minute.
        QDateTime minute = QDateTime::currentDateTime();
        minute.setTime(QTime(minute.time().hour(), minute.time().minute()));
        // Three minutes from the start of this minute. With the clock between second 5 and second
        // 50, the true wait is between about 175 and 130 s.
        const QDateTime moment = minute.addSecs(3 * 60);
        // Starts ten minutes after the moment with a lead of 600 s, which puts the reminder on the
        // moment itself.
        store(timedEvent(QStringLiteral("soon"), moment.addSecs(600).toUTC(), 600));
        controller.start();
        // Measured just after planning, so it may be a little shorter than the wait; a second is
        // allowed for that. A wait counted from the minute's start would be 180 s, at least 5 s
        // too long, and would fail.
        const qint64 expected = QDateTime::currentDateTime().msecsTo(moment);
        QVERIFY2(qAbs(controller.waitInterval() - expected) < 1000,
            qPrintable(
                QStringLiteral("waits %1 ms for a reminder %2 ms ahead").arg(controller.waitInterval()).arg(expected)));
    }

    void theWaitIsPreciseToTheMillisecond()
    {
        // A coarse timer may run out 5 % of its wait late: 90 s on a wait of half an hour.
        m_controller->start();
        // The event starts at 10:35 and reminds 300 s earlier, at 10:30. From 10:00 that is
        // 1,800,000 ms.
        m_controller->onCalendarEventAdded(store(timedEvent(QStringLiteral("later"), Start.addSecs(35 * 60), 300)));
        QCOMPARE(m_controller->waitInterval(), 30 * 60 * 1000);
        QCOMPARE(m_controller->waitTimerType(), Qt::PreciseTimer);
    }

    // On a clock that runs, 1.237 s before a reminder: the wait is planned to that very
    // millisecond, and the reminder is told once the clock has reached it, never before.
    void aReminderIsToldWhenTheClockReachesItsMomentAndNotBefore()
    {
        const QDateTime moment = Start.addSecs(60 * 60);
        QElapsedTimer running;
        running.start();
        // Runs with real time: at 0 ms elapsed it reads 1237 ms before the moment, and at 1237 ms
        // it reads the moment itself.
        m_controller->setClock([&running, moment]() { return moment.addMSecs(running.elapsed() - 1237); });
        QSignalSpy announce(m_controller.get(), &EventAlarmController::notifyUpcommingEvent);
        QDateTime told;
        // Ends the connection below when the function returns, so the lambda is not called once
        // the local variables it refers to are gone.
        QObject context;
        connect(m_controller.get(), &EventAlarmController::notifyUpcommingEvent, &context,
            [&]() { told = moment.addMSecs(running.elapsed() - 1237); });
        m_controller->start();
        // Taken on both sides of the call, because the exact time at which the controller reads
        // the clock is not known. With 2 ms before and 9 ms after, the wait has to be from 1228 to
        // 1235 ms.
        const qint64 before = running.elapsed();
        m_controller->onCalendarEventAdded(store(timedEvent(QStringLiteral("sharp"), moment.addSecs(300), 300)));
        const qint64 after = running.elapsed();
        const int wait = m_controller->waitInterval();
        QVERIFY2(1237 - after <= wait && wait <= 1237 - before,
            qPrintable(QStringLiteral("waits %1 ms, planned %2 to %3 ms before")
                           .arg(wait)
                           .arg(1237 - after)
                           .arg(1237 - before)));
        // Here the controller's own timer does the work: timeout() is not called by the test, and
        // the event loop runs until the signal comes.
        QTRY_VERIFY_WITH_TIMEOUT(!announce.isEmpty(), 10000);
        QCOMPARE(uids(announced(announce, 0)), QStringList { "sharp" });
        // told was noted inside the signal by the same formula as the clock, so it is the time the
        // controller itself would have read.
        QVERIFY2(told >= moment, qPrintable(QStringLiteral("told %1 ms early").arg(told.msecsTo(moment))));
    }

    void aTimerRunningOutEarlyWaitsOnlyTheRest()
    {
        // Added at 10:01:30, reminding at 10:03: 90 s of wait.
        m_now = Start.addSecs(90);
        QSignalSpy announce(m_controller.get(), &EventAlarmController::notifyUpcommingEvent);
        m_controller->start();
        auto added = store(timedEvent(QStringLiteral("added"), Start.addSecs(8 * 60), 300));
        m_controller->onCalendarEventAdded(added);
        QCOMPARE(m_controller->waitInterval(), 90 * 1000);
        // Run out 400 ms early: the rest is waited, not the minute again.
        m_now = Start.addSecs(3 * 60).addMSecs(-400);
        m_controller->timeout();
        QCOMPARE(announce.count(), 0);
        QCOMPARE(m_controller->waitInterval(), 400);
        // Now the clock stands at 10:03 exactly, and the same call announces the event it held
        // back 400 ms earlier.
        m_now = Start.addSecs(3 * 60);
        m_controller->timeout();
        QCOMPARE(uids(announced(announce, 0)), QStringList { "added" });
    }

    // Start times are minutes from 10:00, and the reminder falls alarmSeconds before them. The
    // last two columns are the state after the event was added: what is pending, and how long
    // until it is announced.
    void addedEvents_data()
    {
        QTest::addColumn<int>("startMinutes");
        QTest::addColumn<int>("alarmSeconds");
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<bool>("announcedAtOnce");
        QTest::addColumn<QStringList>("pending");
        QTest::addColumn<int>("waitMinutes");
        // A reminder is pending at 11:00 (the event "next").
        const QString own = QStringLiteral("Calendar");
        // Starts at 10:20 and reminds at 10:10, before "next". It takes the place of that event as
        // the pending one, and the wait shrinks from 60 to 10 minutes.
        QTest::newRow("ten minutes ahead, earlier") << 20 << 600 << own << false << QStringList { "added" } << 10;
        // The reminder was due at 9:55, but the event runs until 11:00, so it is still worth
        // telling. What was planned stays as it was.
        QTest::newRow("passed, not ended") << 0 << 300 << own << true << QStringList { "next" } << 60;
        QTest::newRow("this minute") << 10 << 600 << own << false << QStringList { "next" } << 60;
        // Starts at 11:10 and reminds at 11:00 like "next", so it joins the pending events and the
        // wait does not change.
        QTest::newRow("same moment") << 70 << 600 << own << false << QStringList { "added", "next" } << 60;
        // Reminds at 12:50, after "next", and so is left for a later planning.
        QTest::newRow("later") << 180 << 600 << own << false << QStringList { "next" } << 60;
        QTest::newRow("no reminder") << 20 << -1 << own << false << QStringList { "next" } << 60;
        // Ran from 8:00 to 9:00. Its reminder has passed too, but an event that is over is not
        // announced.
        QTest::newRow("ended") << -120 << 0 << own << false << QStringList { "next" } << 60;
        QTest::newRow("other user's, passed") << 0 << 300 << "~bob/Calendar" << false << QStringList { "next" } << 60;
        QTest::newRow("other user's, earlier") << 20 << 600 << "~bob/Calendar" << false << QStringList { "next" } << 60;
    }
    void addedEvents()
    {
        QFETCH(int, startMinutes);
        QFETCH(int, alarmSeconds);
        QFETCH(QString, calendar);
        QFETCH(bool, announcedAtOnce);
        QFETCH(QStringList, pending);
        QFETCH(int, waitMinutes);
        // Starts at 11:10 with a lead of 600 s: the reminder at 11:00 the data rows count on, 60
        // minutes away.
        store(timedEvent(QStringLiteral("next"), Start.addSecs(3600 + 600), 600));
        m_controller->start();
        QCOMPARE(minutes(m_controller->waitInterval()), 60);

        // Made after start(), so it counts just the signals that come from adding the event.
        QSignalSpy announce(m_controller.get(), &EventAlarmController::notifyUpcommingEvent);
        auto added
            = store(timedEvent(QStringLiteral("added"), Start.addSecs(startMinutes * 60), alarmSeconds, calendar));
        m_controller->onCalendarEventAdded(added);
        QCOMPARE(announce.count(), announcedAtOnce ? 1 : 0);
        if (announcedAtOnce) {
            QCOMPARE(uids(announced(announce, 0)), QStringList { "added" });
        }
        QCOMPARE(uids(m_controller->pendingEvents()), pending);
        QCOMPARE(minutes(m_controller->waitInterval()), waitMinutes);
    }

    void removingThePendingEventPlansAnew()
    {
        auto next = store(timedEvent(QStringLiteral("next"), Start.addSecs(3600), 0));
        auto after = store(timedEvent(QStringLiteral("after"), Start.addSecs(3 * 3600), 0));
        m_controller->start();
        // Not pending: nothing changes.
        m_controller->onCalendarEventRemoved(after);
        QCOMPARE(uids(m_controller->pendingEvents()), QStringList { "next" });

        // The row has to go before the controller is told, since it plans anew from the database
        // and would otherwise find "next" again.
        QVERIFY(CalendarEventDbProvider(m_db).remove(next));
        m_controller->onCalendarEventRemoved(next);
        QCOMPARE(uids(m_controller->pendingEvents()), QStringList { "after" });
        // "after" starts at 13:00 and reminds at its start, 180 minutes from 10:00.
        QCOMPARE(minutes(m_controller->waitInterval()), 180);
    }

    void recurringEventsRemindInsideTheWindow()
    {
        // Daily at 09:00 from yesterday, reminded 30 minutes before: next at 08:30 tomorrow.
        auto daily = timedEvent(QStringLiteral("daily"), Start.addDays(-1).addSecs(-3600), 1800);
        daily->setRecurrent(true);
        daily->setRecurrenceRule(RecurrencyRule(RecurrencyRule::DAILY, Kestrune::Calendars::Monday, 1, 0, QDate()));
        // Called a second time because the recurrence was set after timedEvent() had already
        // applied the details.
        daily->applyDetails();
        store(daily);
        // Reminds at 10:00 in two days, later than the next two reminders of "daily", so it never
        // becomes the pending event here.
        store(timedEvent(QStringLiteral("single"), Start.addDays(2), 0));
        QSignalSpy announce(m_controller.get(), &EventAlarmController::notifyUpcommingEvent);
        m_controller->start();
        QCOMPARE(uids(m_controller->pendingEvents()), QStringList { "daily" });
        // The pending event carries the start of the occurrence, 09:00 tomorrow, and not the
        // stored start of the series, which lies in the past.
        QCOMPARE(m_controller->pendingEvents().first()->dateStart(), Start.addDays(1).addSecs(-3600));
        // From 10:00 today to 08:30 tomorrow are 22 hours and 30 minutes.
        QCOMPARE(minutes(m_controller->waitInterval()), 22 * 60 + 30);

        // 5400 s are 90 minutes, so the clock goes to 08:30 tomorrow, when the reminder is due.
        m_now = Start.addDays(1).addSecs(-5400);
        m_controller->timeout();
        QCOMPARE(uids(announced(announce, 0)), QStringList { "daily" });
        // The next occurrence reminds at 08:30 on the day after, still an hour and a half ahead of
        // "single".
        QCOMPARE(minutes(m_controller->waitInterval()), 24 * 60);
    }

    void currentEventsAreReportedOnce()
    {
        // At 10:00, "running" has been on since 9:30, and "soon" starts at 10:10 with its reminder
        // due since 9:55. "ahead" reminds only at 10:50 and "over" ended at 8:00, so those two are
        // left out.
        store(timedEvent(QStringLiteral("running"), Start.addSecs(-1800), 0));
        store(timedEvent(QStringLiteral("soon"), Start.addSecs(600), 900));
        store(timedEvent(QStringLiteral("ahead"), Start.addSecs(3600), 600));
        store(timedEvent(QStringLiteral("over"), Start.addSecs(-3 * 3600), 0));
        QSignalSpy announce(m_controller.get(), &EventAlarmController::notifyUpcommingEvent);
        // Works without start(): the call reads the events and sends the signal by itself.
        m_controller->notifyAboutCurrentEvents();
        QCOMPARE(announce.count(), 1);
        QCOMPARE(uids(announced(announce, 0)), (QStringList { "running", "soon" }));

        QSqlQuery query(m_db);
        QVERIFY(query.exec(QStringLiteral("DELETE FROM Events;")));
        m_controller->notifyAboutCurrentEvents();
        QCOMPARE(announce.count(), 2);
        // With no events left the signal still comes, with an empty list.
        QVERIFY(announced(announce, 1).isEmpty());
    }

    void theManagerFollowsThePreference()
    {
        // Registered before the agent is made, as getPlugin() below has to find the manager.
        CalendarsManager::registerPlugin();
        QTemporaryDir accounts;
        // The agent works on a database of its own in this folder, not on m_db.
        QVERIFY(AgentManager::instance()->init(accounts.path(), false));
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setUserName(QStringLiteral("alice@example.test"));
        Kestrune::Environment::XIMSSAgent agent(AgentManager::instance()->dbEngine(), info);
        agent.initializeAccountData(info);
        auto* manager = agent.getPlugin<CalendarsManager>();
        auto* prefs = agent.getPlugin<PrefSettingsManager>();
        QVERIFY(manager && prefs);
        manager->initialize();
        // Without the preference the manager has no controller, and alarmController() returns
        // null.
        QVERIFY(!manager->alarmController());

        prefs->setValue(QStringLiteral("CalendarAlarmMaerlune"), QStringLiteral("YES"), false);
        // Waits in the event loop, so the test does not depend on the manager following the
        // preference within the call to setValue().
        QTRY_VERIFY(manager->alarmController());
        QVERIFY(manager->alarmController()->isWaiting());
        QSignalSpy shown(manager, &CalendarsManager::showNotificationUpcommingEvents);
        // Nothing is due, but the empty announcement still reaches the manager, which sends its
        // own signal on.
        manager->alarmController()->timeout();
        QCOMPARE(shown.count(), 1);

        prefs->setValue(QStringLiteral("CalendarAlarmMaerlune"), QStringLiteral("NO"), false);
        // The controller goes away with the preference. A pointer to it must not be kept across a
        // change, which is why alarmController() is asked again each time.
        QTRY_VERIFY(!manager->alarmController());
    }
};

// Runs on a QCoreApplication without a GUI, which is enough for the event loop that timers and the
// QTRY macros need.
QTEST_GUILESS_MAIN(TestEventAlarmController)
#include "tst_eventalarmcontroller.moc"
