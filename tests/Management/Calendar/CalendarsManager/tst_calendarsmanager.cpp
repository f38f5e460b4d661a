// The calendars manager against the loopback server: calendars are read into the "Events"
// table of the account's "calendar" database, kept in step while the session lives, and the
// main calendar is made when the account has none.

#include "../../../Support/FailingJournal.h"
#include "../../../Support/UnchangedRowWrites.h"
#include "../../Agent/Support/SessionDown.h"
#include "../Support/CalendarClientRun.h"
#include "../Support/DefaultLogCapture.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Calendar/CalendarReader.h"
#include "Calendar/CalendarSettings.h"
#include "Calendar/CalendarsManager.h"
#include "Calendar/Commands/CalendarCommandSynchronizer.h"
#include "Calendar/Commands/CalendarRequests.h"
#include "Calendar/Commands/EventTransactionExecutor.h"
#include "Calendar/Database/CalendarEventDbProvider.h"
#include "Calendar/EventAlarmController.h"
#include "Transactions/SessionRequests.h"

#include <XimssTestServer/CalendarStore.h>
#include <XimssTestServer/Fault.h>
#include <XimssTestServer/ScriptedReply.h>
#include <XimssTestServer/ServerState.h>
#include <xmlParser/xmlParser.h>

#include <QMutex>
#include <QMutexLocker>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

using Kestrune::Calendars::CalendarEvent;
using Kestrune::Environment::XIMSSAgent;

namespace {

const QString Main = QStringLiteral("Calendar");

QString vevent(const QString& uid, const QString& summary, const QString& extra = QString())
{
    return QStringLiteral(
        "<iCalendar xmlns=\"urn:ietf:params:xml:ns:xcal\"><vCalendar version=\"2.0\" "
        "method=\"PUBLISH\"><vevent organizer=\"yes\"><uid>%1</uid><dtstamp>20240301T080000Z</dtstamp>"
        "<organizer CN=\"Alice\">MAILTO:alice@example.test</organizer><summary>%2</summary>%3"
        "</vevent></vCalendar></iCalendar>")
        .arg(uid, summary, extra);
}

QString timed(const QString& start, const QString& end)
{
    return QStringLiteral("<dtstart>%1</dtstart><dtend>%2</dtend>").arg(start, end);
}

/// A new event of an hour on 1 April 2024, its XML form made as the event editor makes it.
QSharedPointer<CalendarEvent> composed(const QString& summary)
{
    auto event = QSharedPointer<CalendarEvent>::create();
    event->setSummary(summary);
    event->setDateStart(QDateTime(QDate(2024, 4, 1), QTime(9, 30), Qt::UTC));
    event->setDateEnd(QDateTime(QDate(2024, 4, 1), QTime(10, 30), Qt::UTC));
    event->applyDetails();
    return event;
}

} // namespace

using Run = CalendarClientRun;

class TestCalendarsManager : public QObject
{
    Q_OBJECT

    AgentTest::Server m_server;
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    std::unique_ptr<QTemporaryDir> m_dir;

    std::unique_ptr<Run> run() { return std::make_unique<Run>(m_server, *m_accounts); }
    /// Switches the program's own reminders on, as the preference's change does.
    static void enableReminders(Run& client)
    {
        client.manager->calendarSettings()->setAlarmMaerlune(true);
        Q_EMIT client.manager->calendarSettings()->settingsUpdated(QStringLiteral("CalendarAlarmMaerlune"));
    }

    /// What the calendar database holds, read through a connection of the test's own.
    QStringList rows(const QString& sql) const
    {
        return AgentTest::tableRows(m_dir->filePath(QStringLiteral("alice@example.test_calendar.db")), sql);
    }
    /// The main calendar, with @p count generated events on the server.
    void addGeneratedCalendar(int count)
    {
        addCalendar(Main);
        m_server.server.withState([&](XimssTest::ServerState& state) {
            XimssTest::generateEvents(state.findAccount(QStringLiteral("alice"))->mail.mailboxes[Main], count, 5,
                QStringLiteral("example.test"));
        });
    }
    int requestCount(const QString& tag) const
    {
        int count = 0;
        for (const auto& request : m_server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                count += element.name() == tag ? 1 : 0;
            }
        }
        return count;
    }
    int put(const QString& xml, int origUid = 0, const QString& calendar = Main)
    {
        int uid = 0;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            uid = XimssTest::putEvent(state, QStringLiteral("alice"), calendar, xml, origUid);
        });
        return uid;
    }
    bool remove(int origUid)
    {
        bool removed = false;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            removed = XimssTest::removeEvent(state, QStringLiteral("alice"), Main, origUid);
        });
        return removed;
    }
    void addCalendar(const QString& name)
    {
        m_server.server.withState([&](XimssTest::ServerState& state) {
            XimssTest::Mailbox calendar;
            calendar.name = name;
            calendar.mailboxClass = QStringLiteral("IPF.Appointment");
            state.findAccount(QStringLiteral("alice"))->mail.mailboxes.insert(name, calendar);
        });
    }
    QStringList requestsOf(const QString& tag) const { return m_server.requestForms(tag); }
    /// One run that signs in, reads the main calendar and ends.
    bool readOnce()
    {
        auto first = run();
        return signInAndRead(*first);
    }
    /// Waits (10 s at most) until no journal row is left.
    bool journalEmptied() const
    {
        return MaerluneTest::waitFor(
            [this]() {
                return rows(QStringLiteral("SELECT COUNT(*) FROM CalendarEvent_OfflineChanges")) == QStringList { "0" };
            },
            10000);
    }
    QStringList serverSummaries()
    {
        QStringList summaries;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            const auto* calendar = state.findAccount(QStringLiteral("alice"))->mail.find(Main);
            for (const auto& message : calendar->messages) {
                const int at = message.raw.indexOf("<summary>");
                summaries << QString::fromUtf8(message.raw.mid(at + 9, message.raw.indexOf("</summary>") - at - 9));
            }
        });
        summaries.sort();
        return summaries;
    }
    /// The calendar mails of @p method ("REQUEST", "REPLY") in the INBOX of @p login.
    int mailsIn(const QString& login, const QString& method)
    {
        int count = 0;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            const auto* inbox = state.findAccount(login)->mail.find(QStringLiteral("INBOX"));
            for (const auto& message : inbox ? inbox->messages : decltype(inbox->messages) {}) {
                count += message.raw.contains("method=" + method.toUtf8() + "\r\n") ? 1 : 0;
            }
        });
        return count;
    }
    QSharedPointer<CalendarEvent> stored(Run& client, const QString& uid) const
    {
        return CalendarEventDbProvider(client.manager->getDbEngine()).eventBy(uid);
    }
    /// Runs @p command and waits until it has finished.
    static bool runToEnd(AbstractCommand* command)
    {
        if (!command) {
            return false;
        }
        QSignalSpy finished(command, &AbstractCommand::finished);
        command->exec();
        return finished.count() > 0 || finished.wait(10000);
    }
    void releaseWithTheSessionDown(Run& client, bool answerTaken = true)
    {
        AgentTest::releaseWithTheSessionDown(m_server.server, *client.agent, answerTaken);
    }
    /// Signs in with the answer of the first package of event reads held back at the server
    /// (the server has carried them out), and waits until it is held.
    bool signInWithTheFirstReadsHeld(Run& client)
    {
        m_server.server.injectFault(
            XimssTest::Fault::hold().on(XimssTest::Endpoint::Sync).forTag(QStringLiteral("folderRead")));
        return client.signIn() && MaerluneTest::waitFor([this]() { return m_server.server.heldReplies() == 1; }, 10000);
    }
    /// "e1" and "e2" on the server and read here; then, offline, an edit of "e1" and its cancel.
    void queueAnEditThenACancelOffline()
    {
        addCalendar(Main);
        put(vevent(QStringLiteral("e1"), QStringLiteral("Planning")));
        put(vevent(QStringLiteral("e2"), QStringLiteral("Other")));
        QVERIFY(readOnce());
        using namespace Kestrune::Calendars;
        {
            auto offline = run();
            const auto event = stored(*offline, QStringLiteral("e1"));
            QVERIFY(event);
            event->setSummary(QStringLiteral("Planning, moved"));
            QVERIFY(
                runToEnd(offline->manager->createEventCommand<CalendarEventUpdateCommand>(event, false, QString())));
            QVERIFY(runToEnd(offline->manager->createEventCommand<CalendarEventCancelCommand>(
                stored(*offline, QStringLiteral("e1")), false, QString())));
            QCOMPARE(rows(QStringLiteral("SELECT Command FROM CalendarEvent_OfflineChanges ORDER BY ID")),
                (QStringList { "update", "cancel" }));
        }
    }
    /// Signs in and waits until the main calendar has been read.
    bool signInAndRead(Run& client) { return client.signInAndRead(Main); }

private Q_SLOTS:
    void initTestCase()
    {
        CalendarsManager::registerPlugin();
        QVERIFY(m_server.start());
        m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("calendar-accounts"));
        QVERIFY(m_accounts->ok);
    }
    void init()
    {
        m_server.reset();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(AgentManager::instance()->init(m_dir->path(), false));
        m_server.server.withState([](XimssTest::ServerState& state) {
            XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            for (const QString& name : alice->mail.mailboxes.keys()) {
                if (alice->mail.mailboxes.value(name).mailboxClass == QLatin1String("IPF.Appointment")) {
                    alice->mail.mailboxes.remove(name);
                }
            }
        });
    }
    void cleanup() { m_dir.reset(); }

    void calendarsAreReadIntoTheEventsTable()
    {
        addCalendar(Main);
        put(vevent(QStringLiteral("e1"), QStringLiteral("Planning"),
            timed(QStringLiteral("20240305T090000Z"), QStringLiteral("20240305T100000Z"))
                + QStringLiteral("<attendee CN=\"Bob\" PARTSTAT=\"ACCEPTED\" ROLE=\"REQ-PARTICIPANT\">"
                                 "MAILTO:bob@example.test</attendee><priority>1</priority>")));
        put(vevent(QStringLiteral("e2"), QStringLiteral("Holiday"),
            QStringLiteral("<dtstart value=\"DATE\">20240310</dtstart><dtend value=\"DATE\">20240311</dtend>")));
        put(vevent(QStringLiteral("e3"), QStringLiteral("Stand-up"),
            timed(QStringLiteral("20240304T083000Z"), QStringLiteral("20240304T084500Z"))
                + QStringLiteral("<xrule freq=\"WEEKLY\" count=\"4\"><BYDAY>MO</BYDAY></xrule>")));

        auto client = run();
        QVERIFY(client->manager);
        QSignalSpy added(client->manager, &CalendarsManager::calendarEventAdded);
        QVERIFY(signInAndRead(*client));

        QCOMPARE(rows(QStringLiteral("SELECT EventUID, Summary, Calendar, ObjectState, Recurrent, UID = ORIGUID "
                                     "FROM Events ORDER BY EventUID")),
            (QStringList { "e1|Planning|Calendar|5|0|1", "e2|Holiday|Calendar|5|0|1", "e3|Stand-up|Calendar|5|1|1" }));
        QCOMPARE(added.count(), 3);
        // The stored row gives back the whole event: its XML form is kept as "Details".
        const auto events = rows(QStringLiteral("SELECT Details FROM Events WHERE EventUID = 'e1'"));
        QCOMPARE(events.size(), 1);
        CalendarEvent restored;
        restored.setDetails(events.first());
        QCOMPARE(restored.summary(), QStringLiteral("Planning"));
        QCOMPARE(restored.attendees().size(), 1);
        QCOMPARE(restored.attendees().first().getPartstat(), Kestrune::Calendars::Accepted);
        QCOMPARE(restored.priority(), Kestrune::Calendars::PriorityHigh);
        QCOMPARE(restored.dateStart(), QDateTime(QDate(2024, 3, 5), QTime(9, 0), Qt::UTC));
        QCOMPARE(rows(QStringLiteral("SELECT Until FROM Events WHERE EventUID = 'e3'")).value(0),
            QStringLiteral("2024-03-25"));
        // The main calendar is there: nothing is created.
        QCOMPARE(requestCount(QStringLiteral("mailboxCreate")), 0);
    }

    // A calendar of several browse windows: the events are stored together, a window's worth
    // at a time, each once, and the calendar is announced as read only when the last is in.
    void aCalendarOfManyWindowsIsStoredWholeBeforeItIsAnnouncedRead()
    {
        const int count = 230;
        addGeneratedCalendar(count);
        auto client = run();
        QSignalSpy added(client->manager, &CalendarsManager::calendarEventAdded);
        QStringList atRead;
        connect(client->manager, &FolderManager::finishedReadingMailbox, this, [&](const QString& calendar) {
            if (calendar == Main && atRead.isEmpty()) {
                atRead = rows(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT UID) FROM Events"));
            }
        });
        QVERIFY(signInAndRead(*client));
        const QString all = QStringLiteral("%1|%1").arg(count);
        QCOMPARE(atRead, QStringList { all });
        QCOMPARE(added.count(), count);
        QCOMPARE(client->manager->getMailbox(Main)->getState(), Kestrune::Mail::Mailbox::Loaded);
    }

    // The next windows are asked for while a window's reads are on their way, so the reads
    // never run dry before the walk ends: after the windows asked for together at the start,
    // each window goes out among the reads of the ones before it (windows kept behind every
    // queued read went out only when the queue was empty, several at once).
    void windowsAskedForAheadGoOutAmongTheReads()
    {
        const int count = 600;
        addGeneratedCalendar(count);
        auto client = run();
        QVERIFY(signInAndRead(*client));
        QStringList sequence;
        for (const auto& request : m_server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == QLatin1String("folderBrowse") || element.name() == QLatin1String("folderRead")) {
                    sequence << element.name();
                }
            }
        }
        QCOMPARE(sequence.count(QStringLiteral("folderRead")), count);
        const int browses = sequence.count(QStringLiteral("folderBrowse"));
        QVERIFY2(browses >= count / 50, qPrintable(QString::number(browses)));
        int first = 0;
        while (first < sequence.size() && sequence.at(first) == QLatin1String("folderBrowse")) {
            ++first;
        }
        QVERIFY2(first > 1, "the first windows go out together");
        for (int i = first; i < sequence.size(); ++i) {
            if (sequence.at(i) == QLatin1String("folderBrowse")) {
                QVERIFY2(sequence.at(i - 1) == QLatin1String("folderRead"),
                    qPrintable(QStringLiteral("window at %1 follows another window").arg(i)));
                QVERIFY2(sequence.lastIndexOf(QStringLiteral("folderRead")) > i,
                    qPrintable(QStringLiteral("window at %1 after the last read").arg(i)));
            }
        }
    }

    // At a new start every stored event waits to be confirmed by a listing (state 6). Once the
    // calendar has been read and its changes replayed, one listing of the calendar confirms
    // them, without a view asking: an event the server still has is in step again, one it
    // removed while the client was away goes.
    void eventsWaitingForAListingAreConfirmedOnceTheCalendarIsRead()
    {
        addCalendar(Main);
        put(vevent(QStringLiteral("e1"), QStringLiteral("Planning")));
        const int gone = put(vevent(QStringLiteral("e2"), QStringLiteral("Review")));
        {
            auto first = run();
            QVERIFY(signInAndRead(*first));
            QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT COUNT(*) FROM Events")), QStringList { "2" }, 10000);
        }
        QVERIFY(remove(gone));
        auto again = run();
        QSignalSpy removed(again->manager, &CalendarsManager::calendarEventRemoved);
        QVERIFY(signInAndRead(*again));
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT EventUID, ObjectState FROM Events")), QStringList { "e1|5" }, 10000);
        QCOMPARE(removed.count(), 1);
    }

    void aMissingMainCalendarIsCreatedOnce()
    {
        auto client = run();
        QVERIFY(client->manager);
        QVERIFY(signInAndRead(*client));
        QCOMPARE(requestCount(QStringLiteral("mailboxCreate")), 1);
        QVERIFY(client->manager->hasMailbox(Main));
        bool onServer = false;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            const auto* calendar = state.findAccount(QStringLiteral("alice"))->mail.find(Main);
            onServer = calendar && calendar->mailboxClass == QLatin1String("IPF.Appointment");
        });
        QVERIFY(onServer);

        // The next start finds it and creates nothing more.
        client.reset();
        m_server.reset();
        auto second = run();
        QVERIFY(signInAndRead(*second));
        QCOMPARE(requestCount(QStringLiteral("mailboxCreate")), 0);
    }

    void aReplacedEventKeepsItsRowUnderItsNewUid()
    {
        addCalendar(Main);
        const int first = put(vevent(QStringLiteral("e1"), QStringLiteral("Planning"),
            timed(QStringLiteral("20240305T090000Z"), QStringLiteral("20240305T100000Z"))));
        auto client = run();
        QVERIFY(signInAndRead(*client));
        const QStringList before = rows(QStringLiteral("SELECT IID, UID FROM Events"));
        QCOMPARE(before.size(), 1);

        QSignalSpy renumbered(client->manager, &CalendarsManager::calendarEventUidUpdated);
        QSignalSpy removed(client->manager, &CalendarsManager::calendarEventRemoved);
        QSignalSpy updated(client->manager, &CalendarsManager::calendarEventUpdated);
        // The server stores the event again (a new UID, the same ORIGUID), with a new summary.
        const int second = put(vevent(QStringLiteral("e1"), QStringLiteral("Planning, moved"),
                                   timed(QStringLiteral("20240306T090000Z"), QStringLiteral("20240306T100000Z"))),
            first);
        QVERIFY(second > first);
        QTRY_COMPARE_WITH_TIMEOUT(renumbered.count(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT Summary FROM Events")) == QStringList { "Planning, moved" }, 10000);
        const QString iid = before.first().section(QLatin1Char('|'), 0, 0);
        QCOMPARE(rows(QStringLiteral("SELECT IID, UID, ORIGUID FROM Events")),
            QStringList { QStringLiteral("%1|%2|%3").arg(iid).arg(second).arg(first) });
        QCOMPARE(removed.count(), 0);
        QVERIFY(updated.count() >= 1);
    }

    // The event read under its new UID is stored into its row only where it differs: the same
    // version stored again (as this client's own change comes back) leaves the row as it is,
    // a new version is written. Either way the event is told as renumbered and updated, with
    // the server's version.
    void anEventReadAgainIsWrittenOnlyWhenItChanged_data()
    {
        QTest::addColumn<QString>("summary");
        QTest::newRow("the same version") << QStringLiteral("Planning");
        QTest::newRow("a new version") << QStringLiteral("Planning, moved");
    }
    void anEventReadAgainIsWrittenOnlyWhenItChanged()
    {
        QFETCH(QString, summary);
        addCalendar(Main);
        const QString times = timed(QStringLiteral("20240305T090000Z"), QStringLiteral("20240305T100000Z"));
        const int first = put(vevent(QStringLiteral("e1"), QStringLiteral("Planning"), times));
        auto client = run();
        QVERIFY(signInAndRead(*client));
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT Summary, ObjectState FROM Events")), QStringList { "Planning|5" }, 10000);
        const QString iid = rows(QStringLiteral("SELECT IID FROM Events")).value(0);
        const RowWrites::Run sql = [this](const QString& statement) { return rows(statement); };
        QVERIFY(RowWrites::watchUnchanged(sql, QStringLiteral("Events")));

        QSignalSpy renumbered(client->manager, &CalendarsManager::calendarEventUidUpdated);
        QSignalSpy updated(client->manager, &CalendarsManager::calendarEventUpdated);
        const int second = put(vevent(QStringLiteral("e1"), summary, times), first);
        QVERIFY(second > first);
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(updated.cbegin(), updated.cend(),
                                     [&](const QList<QVariant>& arguments) {
                                         const auto event = arguments.value(0).value<QSharedPointer<CalendarEvent>>();
                                         return event && event->uid() == second && event->summary() == summary
                                             && event->getObjectState() == Kestrune::Environment::osSynced;
                                     }),
            10000);
        QCOMPARE(renumbered.count(), 1);
        QCOMPARE(RowWrites::unchanged(sql), QStringList());
        QCOMPARE(rows(QStringLiteral("SELECT IID, UID, ORIGUID, Summary, ObjectState FROM Events")),
            QStringList { QStringLiteral("%1|%2|%3|%4|5").arg(iid).arg(second).arg(first).arg(summary) });
        const auto event = stored(*client, QStringLiteral("e1"));
        QVERIFY(event);
        QCOMPARE(event->summary(), summary);
        QCOMPARE(event->dateStart(), QDateTime(QDate(2024, 3, 5), QTime(9, 0), Qt::UTC));
    }

    // The same while the client was not running: the next session sees only the new UID (no
    // removal is reported for the old one), and the event still keeps its row.
    void anEventStoredAgainWhileTheClientWasAwayKeepsItsRow()
    {
        addCalendar(Main);
        const int first = put(vevent(QStringLiteral("e1"), QStringLiteral("Planning")));
        {
            auto client = run();
            QVERIFY(signInAndRead(*client));
        }
        const QString iid = rows(QStringLiteral("SELECT IID FROM Events")).value(0);
        const int second = put(vevent(QStringLiteral("e1"), QStringLiteral("Planning, moved")), first);
        auto client = run();
        QVERIFY(signInAndRead(*client));
        QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT IID, UID, ORIGUID, Summary FROM Events")),
            QStringList { QStringLiteral("%1|%2|%3|Planning, moved").arg(iid).arg(second).arg(first) }, 10000);
    }

    void aRemovalIsAppliedOnlyWhenItsSynchronisationCompletes()
    {
        addCalendar(Main);
        const int keep = put(vevent(QStringLiteral("keep"), QStringLiteral("Kept")));
        const int gone = put(vevent(QStringLiteral("gone"), QStringLiteral("Removed")));
        Q_UNUSED(keep)
        auto client = run();
        QVERIFY(signInAndRead(*client));
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM Events")), QStringList { "2" });

        QSignalSpy removed(client->manager, &CalendarsManager::calendarEventRemoved);
        // The first synchronisation after the removal fails: nothing is deleted.
        m_server.server.scriptReply(QStringLiteral("folderSync"), XimssTest::ScriptedReply::error(5, "busy"));
        QVERIFY(remove(gone));
        QTRY_VERIFY_WITH_TIMEOUT(requestCount(QStringLiteral("folderSync")) >= 1, 10000);
        QTest::qWait(200); // only shows that nothing more happens
        QCOMPARE(removed.count(), 0);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM Events")), QStringList { "2" });

        // The next one completes and takes the row away, once. (The server sends no further
        // notice before the client has synchronised, so the test starts that one itself.)
        m_server.server.clearScriptsAndFaults();
        put(vevent(QStringLiteral("new"), QStringLiteral("New")));
        const auto readers = client->manager->findChildren<Kestrune::Calendars::CalendarReader*>();
        QCOMPARE(readers.size(), 1);
        QVERIFY(QMetaObject::invokeMethod(readers.first(), "folderSync"));
        QTRY_COMPARE_WITH_TIMEOUT(removed.count(), 1, 10000);
        QCOMPARE(removed.first().first().value<QSharedPointer<CalendarEvent>>()->eventUid(), QStringLiteral("gone"));
        QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT EventUID FROM Events ORDER BY EventUID")),
            (QStringList { "keep", "new" }), 10000);
    }

    void anEventMadeHereTakesItsServerCopyInPlace()
    {
        addCalendar(Main);
        auto client = run();
        QVERIFY(signInAndRead(*client));

        auto event = QSharedPointer<CalendarEvent>::create();
        event->setSummary(QStringLiteral("Made here"));
        event->setDateStart(QDateTime(QDate(2024, 4, 1), QTime(9, 30), Qt::UTC));
        event->setDateEnd(QDateTime(QDate(2024, 4, 1), QTime(10, 0), Qt::UTC));
        QVERIFY(client->manager->tryStoreCalendarLocal(event, client->manager->getMailbox(Main)));
        QVERIFY(event->iid() > 0);
        QCOMPARE(event->getObjectState(), int(Kestrune::Environment::osNew));
        // A new iCalendar UID: a UUID without braces, "@" and the account's server.
        const QString uid = event->eventUid();
        QCOMPARE(uid.section(QLatin1Char('@'), 0, 0).size(), 36);
        QCOMPARE(uid.section(QLatin1Char('@'), 1), QStringLiteral("127.0.0.1"));
        QCOMPARE(rows(QStringLiteral("SELECT ObjectState, UID FROM Events")), QStringList { "1|-1" });

        QSignalSpy added(client->manager, &CalendarsManager::calendarEventAdded);
        QSignalSpy updated(client->manager, &CalendarsManager::calendarEventUpdated);
        // Its server copy shows up (as a publish would store it).
        const int serverUid = put(vevent(uid, QStringLiteral("Made here")));
        QTRY_VERIFY_WITH_TIMEOUT(!updated.isEmpty(), 10000);
        QCOMPARE(updated.first().first().value<QSharedPointer<CalendarEvent>>(), event);
        QCOMPARE(added.count(), 0);
        QCOMPARE(rows(QStringLiteral("SELECT IID, UID, ObjectState FROM Events")),
            QStringList { QStringLiteral("%1|%2|5").arg(event->iid()).arg(serverUid) });
    }

    // The offer to show a calendar follows a new event's publish only where that calendar is
    // hidden; one that is shown (ticked, or never ticked either way) gets no offer. (Every new
    // event was followed by "You have added the event to the hidden calendar ...".)
    void aNewEventOffersToShowItsCalendarOnlyWhereItIsHidden_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QStringList>("offers");
        QTest::newRow("no settings entry") << QString() << QStringList();
        QTest::newRow("shown") << "shown" << QStringList();
        QTest::newRow("hidden") << "hidden" << QStringList { Main };
    }
    void aNewEventOffersToShowItsCalendarOnlyWhereItIsHidden()
    {
        QFETCH(QString, selection);
        QFETCH(QStringList, offers);
        addCalendar(Main);
        auto client = run();
        QVERIFY(signInAndRead(*client));
        if (!selection.isEmpty()) {
            client->manager->calendarSettings()->setCalendarSelection(Main, selection == QLatin1String("shown"));
        }
        auto event = QSharedPointer<CalendarEvent>::create();
        event->setSummary(QStringLiteral("Made here"));
        event->setDateStart(QDateTime(QDate(2024, 4, 1), QTime(9, 30), Qt::UTC));
        event->setDateEnd(QDateTime(QDate(2024, 4, 1), QTime(10, 0), Qt::UTC));
        QVERIFY(client->manager->tryStoreCalendarLocal(event, client->manager->getMailbox(Main)));
        QSignalSpy offered(client->manager, &CalendarsManager::showNotificationTurnOnCalendar);
        auto* publish = client->manager->createEventCommand<Kestrune::Calendars::CalendarEventPublishCommand>(
            event, false, QString());
        QSignalSpy succeeded(publish, &AbstractCommand::succeeded);
        QVERIFY(runToEnd(publish));
        QCOMPARE(succeeded.count(), 1);
        QCoreApplication::processEvents();
        QStringList names;
        for (const auto& arguments : offered) {
            names << arguments.first().toString();
        }
        QCOMPARE(names, offers);
    }

    // An event made here with a reminder, then moved: the reminder is planned at its moment,
    // and at the moved one.
    void aNewEventIsRemindedAtItsTime()
    {
        addCalendar(Main);
        auto client = run();
        QVERIFY(signInAndRead(*client));
        enableReminders(*client);
        QTRY_VERIFY(client->manager->alarmController());
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QDateTime start(now.date(), QTime(now.time().hour(), now.time().minute()), Qt::UTC);
        auto event = QSharedPointer<CalendarEvent>::create();
        event->setSummary(QStringLiteral("Soon"));
        event->setDateStart(start.addSecs(3 * 3600));
        event->setDateEnd(start.addSecs(4 * 3600));
        event->setAlarm(Kestrune::Calendars::Alarm(300));
        QVERIFY(client->manager->tryStoreCalendarLocal(event, client->manager->getMailbox(Main)));
        auto* publish = client->manager->createEventCommand<Kestrune::Calendars::CalendarEventPublishCommand>(
            event, false, QString());
        QVERIFY(runToEnd(publish));
        const auto planned = [&] {
            QStringList found;
            for (const auto& pending : client->manager->alarmController()->pendingEvents()) {
                found << pending->summary() + QLatin1Char(' ') + pending->alarmDateTime().toUTC().toString(Qt::ISODate);
            }
            return found;
        };
        QTRY_COMPARE_WITH_TIMEOUT(planned(),
            QStringList { QStringLiteral("Soon ") + start.addSecs(3 * 3600 - 300).toString(Qt::ISODate) }, 10000);
        // Moved earlier, as the composer saves it.
        auto moved = QSharedPointer<CalendarEvent>::create(*event);
        moved->setDateStart(start.addSecs(3600));
        moved->setDateEnd(start.addSecs(4 * 3600));
        auto* update = client->manager->createEventCommand<Kestrune::Calendars::CalendarEventUpdateCommand>(
            moved, false, QString(), event->dateStart(), event->dateEnd());
        QVERIFY(runToEnd(update));
        QTRY_COMPARE_WITH_TIMEOUT(planned(),
            QStringList { QStringLiteral("Soon ") + start.addSecs(3600 - 300).toString(Qt::ISODate) }, 10000);
    }

    // An invitation answered from its mail: the mail's copy of the event is kept here as the
    // command goes, and the server's copy of the calendar takes its row. The client's reminder
    // plans the event once. (Both copies were planned: the reminder popped up twice.)
    void anAcceptedInvitationIsRemindedOnce()
    {
        addCalendar(Main);
        auto client = run();
        QVERIFY(signInAndRead(*client));
        enableReminders(*client);
        QTRY_VERIFY(client->manager->alarmController());

        const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(2 * 3600);
        auto invitation = QSharedPointer<CalendarEvent>::create();
        invitation->setEventUid(QStringLiteral("invited"));
        invitation->setSummary(QStringLiteral("Invited"));
        invitation->setOrganizer(QStringLiteral("bob@example.test"), QStringLiteral("Bob"));
        invitation->setOrganizerFlag(false);
        invitation->setDateStart(QDateTime(start.date(), QTime(start.time().hour(), 0), Qt::UTC));
        invitation->setDateEnd(invitation->dateStart().addSecs(1800));
        invitation->setAlarm(Kestrune::Calendars::Alarm(900));
        invitation->setCalendarName(Main);
        invitation->applyDetails();
        QCOMPARE(invitation->iid(), -1);
        QSignalSpy added(client->manager, &CalendarsManager::calendarEventAdded);
        auto* accept = client->manager->createEventCommand<Kestrune::Calendars::CalendarEventAcceptCommand>(
            invitation, false, QString());
        QSignalSpy finished(accept, &AbstractCommand::finished);
        QVERIFY(client->manager->answerInvitation(accept));
        QVERIFY(finished.count() > 0 || finished.wait(10000));
        QTRY_VERIFY_WITH_TIMEOUT(!added.isEmpty(), 10000);
        // The server's copy is in the row kept for the answer.
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT COUNT(*), MIN(UID) > 0 FROM Events WHERE EventUID = 'invited'")),
            QStringList { "1|1" }, 10000);
        QCoreApplication::processEvents();
        const auto pending = client->manager->alarmController()->pendingEvents();
        QStringList planned;
        for (const auto& event : pending) {
            planned << QStringLiteral("%1 %2").arg(event->eventUid()).arg(event->iid() > 0 ? "stored" : "unstored");
        }
        QCOMPARE(planned, QStringList { "invited stored" });
    }

    // An invitation answered from its mail, whose event the calendar does not hold: the event
    // is kept with the answer's journal row, so that the answer goes once, now or (given
    // offline) after the next sign-in, also when the client ended in between; the server's
    // copy takes the kept row. (Nothing was kept: "Object before command accept don`t
    // insertiten into DB" was logged, and an answer given offline was lost.)
    void anInvitationAnsweredFromItsMailIsKeptAndSentOnce_data()
    {
        QTest::addColumn<QString>("given");
        // Whether the calendar holds an earlier version of the event (a new REQUEST moved it).
        QTest::addColumn<bool>("held");
        QTest::newRow("online") << "online" << false;
        QTest::newRow("offline, then signed in") << "offline" << false;
        QTest::newRow("offline, the client ended in between") << "offline, restart" << false;
        QTest::newRow("a new version of a held event, offline") << "offline" << true;
    }
    void anInvitationAnsweredFromItsMailIsKeptAndSentOnce()
    {
        QFETCH(QString, given);
        QFETCH(bool, held);
        const auto invitationXml = [](const char* summary, const char* start) {
            return QStringLiteral("<iCalendar><vCalendar version=\"2.0\" method=\"REQUEST\"><vevent>"
                                  "<uid>invite@example.test</uid><dtstamp>20240301T080000Z</dtstamp>"
                                  "<dtstart>%2</dtstart><dtend>20240305T100000Z</dtend><summary>%1</summary>"
                                  "<organizer CN=\"Bob\">MAILTO:bob@example.test</organizer>"
                                  "<attendee CN=\"Alice\" PARTSTAT=\"NEEDS-ACTION\" RSVP=\"TRUE\">"
                                  "MAILTO:alice@example.test</attendee></vevent></vCalendar></iCalendar>")
                .arg(QLatin1String(summary), QLatin1String(start));
        };
        addCalendar(Main);
        const int heldUid = held ? put(invitationXml("Invited, first time", "20240305T083000Z")) : -1;
        QVERIFY(readOnce());
        // Read from the mail as the mail reader's block reads it: the fields alone.
        const auto invitation = [&invitationXml] {
            auto event = QSharedPointer<CalendarEvent>::create();
            event->fromICalendarXML(
                XMLNode::parseString(invitationXml("Invited", "20240305T090000Z").toUtf8().constData()));
            event->setCalendarName(Main);
            return event;
        }();
        QCOMPARE(invitation->iid(), -1);
        QCOMPARE(invitation->organizer().getPeer(), QStringLiteral("bob@example.test"));
        const QString kept = QStringLiteral("SELECT COUNT(*), MIN(UID) FROM Events WHERE EventUID = "
                                            "'invite@example.test'");
        const QString queued = QStringLiteral("SELECT Command FROM CalendarEvent_OfflineChanges");
        const int replies = mailsIn(QStringLiteral("bob"), QStringLiteral("REPLY"));
        DefaultLogCapture log;
        auto client = run();
        if (given == QLatin1String("online")) {
            QVERIFY(signInAndRead(*client));
        }
        auto* accept = client->manager->createEventCommand<Kestrune::Calendars::CalendarEventAcceptCommand>(
            invitation, true, QString());
        QSignalSpy finished(accept, &AbstractCommand::finished);
        QVERIFY(client->manager->answerInvitation(accept));
        QVERIFY(finished.count() > 0 || finished.wait(10000));
        if (given != QLatin1String("online")) {
            // Kept with its answer, waiting for the server.
            QCOMPARE(rows(kept), QStringList { QStringLiteral("1|%1").arg(heldUid) });
            QCOMPARE(rows(QStringLiteral("SELECT Summary FROM Events")), QStringList { "Invited" });
            QCOMPARE(rows(queued), QStringList { "accept" });
            QCOMPARE(requestCount(QStringLiteral("calendarAccept")), 0);
            if (given.contains(QLatin1String("restart"))) {
                client.reset();
                client = run();
            }
            QVERIFY(signInAndRead(*client));
        }
        QVERIFY(journalEmptied());
        // Sent once, the organiser answered once, the calendar holds the event once: the
        // server's copy in the kept row.
        QTRY_COMPARE_WITH_TIMEOUT(rows(kept).value(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("1"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(rows(kept).value(0).section(QLatin1Char('|'), 1).toInt() > 0, 10000);
        QCOMPARE(requestCount(QStringLiteral("calendarAccept")), 1);
        QCOMPARE(serverSummaries(), QStringList { "Invited" });
        QTRY_COMPARE_WITH_TIMEOUT(mailsIn(QStringLiteral("bob"), QStringLiteral("REPLY")), replies + 1, 10000);
        QCOMPARE(rows(kept).value(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("1"));
        QCOMPARE(log.messages().filter(QStringLiteral("insertiten")), QStringList());
        // A later start reads the calendar again: still one.
        client.reset();
        auto later = run();
        QVERIFY(signInAndRead(*later));
        QCOMPARE(rows(kept).value(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("1"));
        QCOMPARE(requestCount(QStringLiteral("calendarAccept")), 1);
    }

    void eachCommandSendsItsRequestOnAnOpenedCalendar_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("serverAfter");
        const QString view = EventTransactionExecutor::commandView(Main);
        QTest::newRow("publish without requests")
            << "publish"
            << "calendarPublish" << QStringLiteral("calendar=%1 sendRequests=no <iCalendar> <noMIME>").arg(view)
            << QStringList { "Changed", "Other" };
        QTest::newRow("update") << "update"
                                << "calendarUpdate"
                                << QStringLiteral("sendReply=no calendar=%1 <iCalendar> <noMIME>").arg(view)
                                << QStringList { "Changed", "Other" };
        QTest::newRow("cancel with a comment")
            << "cancel"
            << "calendarCancel" << QStringLiteral("calendar=%1 UID=1 <requestComment>Sorry, moved").arg(view)
            << QStringList { "Other" };
        QTest::newRow("accept with a proposal")
            << "accept"
            << "calendarAccept"
            << QStringLiteral("calendar=%1 PARTSTAT=ACCEPTED sendReply=yes proposedTimeStart=20240314T090500 "
                              "<iCalendar> <noMIME> <replyComment>Sorry, moved")
                   .arg(view)
            << QStringList { "Changed", "Other" };
        QTest::newRow("tentative")
            << "tentative"
            << "calendarAccept"
            << QStringLiteral("calendar=%1 PARTSTAT=TENTATIVE sendReply=yes proposedTimeStart=20240314T090500 "
                              "<iCalendar> <noMIME> <replyComment>Sorry, moved")
                   .arg(view)
            << QStringList { "Changed", "Other" };
        QTest::newRow("decline") << "decline"
                                 << "calendarDecline"
                                 << QStringLiteral("proposedTimeStart=20240314T090500 calendar=%1 <iCalendar> <noMIME> "
                                                   "<replyComment>Sorry, moved")
                                        .arg(view)
                                 << QStringList { "Changed", "Other" };
        QTest::newRow("forward")
            << "forward"
            << "calendarForward"
            << QStringLiteral("calendar=%1 UID=e1 <To>bob@example.test <To>carol@example.test").arg(view)
            << QStringList { "Other", "Planning" };
    }
    void eachCommandSendsItsRequestOnAnOpenedCalendar()
    {
        QFETCH(QString, command);
        QFETCH(QString, tag);
        QFETCH(QString, form);
        QFETCH(QStringList, serverAfter);
        addCalendar(Main);
        put(vevent(QStringLiteral("e1"), QStringLiteral("Planning"),
            timed(QStringLiteral("20240305T090000Z"), QStringLiteral("20240305T100000Z"))));
        put(vevent(QStringLiteral("e2"), QStringLiteral("Other")));
        auto client = run();
        QVERIFY(signInAndRead(*client));
        m_server.server.clearRequests();
        const auto event = stored(*client, QStringLiteral("e1"));
        QVERIFY(event);
        event->setSummary(QStringLiteral("Changed"));
        const QString comment = QStringLiteral("Sorry, moved");
        // A proposal in another zone than UTC is written as the command holds it.
        const QDateTime proposal(QDate(2024, 3, 14), QTime(9, 5), QTimeZone("Europe/Berlin"));
        AbstractCommand* made = nullptr;
        using namespace Kestrune::Calendars;
        if (command == QLatin1String("publish")) {
            made = client->manager->createEventCommand<CalendarEventPublishCommand>(event, false, QString());
        } else if (command == QLatin1String("update")) {
            made = client->manager->createEventCommand<CalendarEventUpdateCommand>(event, false, QString());
        } else if (command == QLatin1String("cancel")) {
            made = client->manager->createEventCommand<CalendarEventCancelCommand>(event, true, comment);
        } else if (command == QLatin1String("forward")) {
            auto* forward = client->manager->createEventCommand<CalendarEventForwardCommand>(event, false, QString());
            forward->setPeers({ Kestrune::Mail::Address(QStringLiteral("bob@example.test"), QStringLiteral("Bob")),
                Kestrune::Mail::Address(QStringLiteral("carol@example.test"), QString()) });
            made = forward;
        } else {
            BaseCalendarEventAcceptCommand* answer = nullptr;
            if (command == QLatin1String("accept")) {
                answer = client->manager->createEventCommand<CalendarEventAcceptCommand>(event, true, comment);
            } else if (command == QLatin1String("tentative")) {
                answer = client->manager->createEventCommand<CalendarEventTentativeCommand>(event, true, comment);
            } else {
                answer = client->manager->createEventCommand<CalendarEventDeclineCommand>(event, true, comment);
            }
            answer->setProposedTimeStart(proposal);
            made = answer;
        }
        QSignalSpy succeeded(made, &AbstractCommand::succeeded);
        QVERIFY(runToEnd(made));
        QCOMPARE(succeeded.count(), 1);
        const QString view = EventTransactionExecutor::commandView(Main);
        QCOMPARE(requestsOf(QStringLiteral("calendarOpen")),
            QStringList { QStringLiteral("calendar=%1 mailbox=Calendar").arg(view) });
        QCOMPARE(requestsOf(tag), QStringList { form });
        QTRY_COMPARE_WITH_TIMEOUT(requestsOf(QStringLiteral("calendarClose")),
            QStringList { QStringLiteral("calendar=%1").arg(view) }, 10000);
        QCOMPARE(serverSummaries(), serverAfter);
        // Done: no journal row is left and the event is in step.
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT COUNT(*) FROM CalendarEvent_OfflineChanges")), QStringList { "0" }, 10000);
        if (command != QLatin1String("cancel")) {
            QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT ObjectState FROM Events WHERE EventUID = 'e1'")),
                QStringList { "5" }, 10000);
        }
    }

    // Requests given before the calendar's open has been answered share that open, and one
    // given while the close is on its way waits for the close and then opens the calendar
    // again. (Each sent its own open; an open beside a close could be answered "already
    // opened" before the close went through, and its requests then found the calendar closed.)
    void theCommandsShareOneOpenAndNeverOpenBesideAClose()
    {
        addCalendar(Main);
        for (const char* uid : { "e1", "e2", "e3" }) {
            put(vevent(QString::fromLatin1(uid), QStringLiteral("Event")));
        }
        // The executor goes after the agent: its requests end on the agent's worker, the last
        // close's after the test has seen the answers it waits for.
        std::unique_ptr<EventTransactionExecutor> executorOfTest;
        auto client = run();
        QVERIFY(client->signIn());
        executorOfTest = std::make_unique<EventTransactionExecutor>(client->agent.get());
        EventTransactionExecutor& executor = *executorOfTest;
        const QString view = EventTransactionExecutor::commandView(Main);
        // Told on the agent's worker, read here.
        struct Answers
        {
            QMutex lock;
            QStringList list;
            void add(const QString& answer)
            {
                QMutexLocker locker(&lock);
                list << answer;
            }
            void clear()
            {
                QMutexLocker locker(&lock);
                list.clear();
            }
            QStringList all()
            {
                QMutexLocker locker(&lock);
                return list;
            }
        } answers;
        const auto cancel = [&](const QString& uid) {
            executor.exec(Main,
                new Kestrune::Calendars::tran_CalendarCancel(view, 0, uid, QString(), false, QString(), &executor,
                    [&answers, &executor, uid](Transaction* finished) {
                        answers.add(
                            uid + (finished->isSuccess() ? QStringLiteral(" done") : QStringLiteral(" failed")));
                        executor.closeCalendar(Main, finished);
                    }));
        };
        m_server.server.clearRequests();
        // The open's answer waits until both are given: a test thread held up between the two
        // (a busy machine) saw e1's whole open, cancel and close go by before it gave e2.
        m_server.server.injectFault(XimssTest::Fault::hold().forTag(QStringLiteral("calendarOpen")));
        cancel(QStringLiteral("e1"));
        cancel(QStringLiteral("e2"));
        QTRY_COMPARE(m_server.server.heldReplies(), 1);
        m_server.server.releaseHeldReplies();
        QTRY_COMPARE(answers.all(), (QStringList { "e1 done", "e2 done" }));
        QCOMPARE(requestsOf(QStringLiteral("calendarOpen")).size(), 1);

        // e3 is given right after the close has gone, from the last answer's callback.
        answers.clear();
        executor.exec(Main,
            new Kestrune::Calendars::tran_CalendarCancel(
                view, 0, QStringLiteral("e1x"), QString(), false, QString(), &executor, [&](Transaction* finished) {
                    answers.add(QStringLiteral("e1x"));
                    executor.closeCalendar(Main, finished);
                    cancel(QStringLiteral("e3"));
                }));
        QTRY_COMPARE_WITH_TIMEOUT(answers.all(), (QStringList { "e1x", "e3 done" }), 10000);
        // Each open again went after the close before it had been answered, never beside it.
        for (const auto& request : m_server.server.requests()) {
            const QStringList tags = request.ximssTags();
            QVERIFY2(!(tags.contains(QStringLiteral("calendarClose")) && tags.contains(QStringLiteral("calendarOpen"))),
                qPrintable(tags.join(QLatin1Char(' '))));
        }
        QCOMPARE(requestsOf(QStringLiteral("calendarOpen")).size(), 3);
        QCOMPARE(serverSummaries(), QStringList {});
    }

    void offlineChangesAreJournalledAndReplayedAfterTheNextSignIn()
    {
        addCalendar(Main);
        put(vevent(QStringLiteral("e1"), QStringLiteral("Planning")));
        put(vevent(QStringLiteral("e2"), QStringLiteral("Review")));
        QVERIFY(readOnce());
        using namespace Kestrune::Calendars;
        {
            // Offline: the changes wait in the journal; a newer change of a kind replaces the
            // queued one, and a forward keeps a display name with a comma whole.
            auto offline = run();
            const auto planning = stored(*offline, QStringLiteral("e1"));
            const auto review = stored(*offline, QStringLiteral("e2"));
            QVERIFY(planning && review);
            // The changes are made as the event editor makes them: fields, then the XML form.
            planning->setSummary(QStringLiteral("Planning, first try"));
            QVERIFY(
                runToEnd(offline->manager->createEventCommand<CalendarEventUpdateCommand>(planning, false, QString())));
            planning->setSummary(QStringLiteral("Planning, moved"));
            QVERIFY(
                runToEnd(offline->manager->createEventCommand<CalendarEventUpdateCommand>(planning, false, QString())));
            auto* forward = offline->manager->createEventCommand<CalendarEventForwardCommand>(review, false, QString());
            forward->setPeers({ Kestrune::Mail::Address(QStringLiteral("bob@example.test"), QStringLiteral("Doe, Bob")),
                Kestrune::Mail::Address(QStringLiteral("carol@example.test"), QString()) });
            QVERIFY(runToEnd(forward));
            QCOMPARE(rows(QStringLiteral(
                         "SELECT ev.EventUID, ch.Command, ev.ObjectState FROM CalendarEvent_OfflineChanges ch "
                         "JOIN Events ev ON ev.IID = ch.IID ORDER BY ch.ID")),
                (QStringList { "e1|update|3", "e2|forward|3" }));
            QCOMPARE(requestCount(QStringLiteral("calendarUpdate")), 0);
        }
        // The next sign-in reads the calendar and sends each queued change once.
        auto online = run();
        QVERIFY(signInAndRead(*online));
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT COUNT(*) FROM CalendarEvent_OfflineChanges")), QStringList { "0" }, 10000);
        QCOMPARE(requestCount(QStringLiteral("calendarUpdate")), 1);
        QCOMPARE(requestsOf(QStringLiteral("calendarForward")).value(0).section(QLatin1Char(' '), 2),
            QStringLiteral("<To>bob@example.test <To>carol@example.test"));
        QCOMPARE(serverSummaries(), (QStringList { "Planning, moved", "Review" }));
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT DISTINCT ObjectState FROM Events")), QStringList { "5" }, 10000);
    }

    // An event made here and opened again in the editor before its publish was done: offline
    // (also with a quit between), or while the publish is on its way. The row takes the edit
    // and still says new; the server and the row end with the last edit saved. (The edit was
    // never written: the replay sent the row's first text, and online the row kept it.)
    void anEventMadeAndEditedBeforeItsPublishIsDoneEndsWithTheEdit_data()
    {
        QTest::addColumn<QString>("when");
        QTest::addColumn<int>("publishes");
        QTest::newRow("offline") << "offline" << 1;
        QTest::newRow("offline, quit between") << "quit between" << 1;
        QTest::newRow("while its publish is on its way") << "on its way" << 2;
    }
    void anEventMadeAndEditedBeforeItsPublishIsDoneEndsWithTheEdit()
    {
        QFETCH(QString, when);
        QFETCH(int, publishes);
        addCalendar(Main);
        QVERIFY(readOnce());
        m_server.server.clearRequests();
        const bool online = when == QLatin1String("on its way");
        auto client = run();
        if (online) {
            QVERIFY(signInAndRead(*client));
            m_server.server.injectFault(
                XimssTest::Fault::hold().on(XimssTest::Endpoint::Sync).forTag(QStringLiteral("calendarPublish")));
        }
        const auto event = composed(QStringLiteral("First"));
        QVERIFY(client->manager->publishNewEvent(event, client->manager->getMailbox(Main), false));
        const QString uid = event->eventUid();
        if (online) {
            QTRY_COMPARE_WITH_TIMEOUT(m_server.server.heldReplies(), 1, 10000);
        } else if (when == QLatin1String("quit between")) {
            client.reset();
            client = run();
        }

        // Opened again and saved as the event editor saves an event it knows.
        const auto opened = stored(*client, uid);
        QVERIFY(opened);
        QCOMPARE(opened->getObjectState(), int(Kestrune::Environment::osNew));
        opened->setSummary(QStringLiteral("Second"));
        opened->applyDetails();
        auto* edit = client->manager->createEventCommand<Kestrune::Calendars::CalendarEventPublishCommand>(
            opened, false, QString(), opened->dateStart(), opened->dateEnd());
        QVERIFY(edit);
        edit->exec();
        QCOMPARE(rows(QStringLiteral("SELECT Summary, ObjectState FROM Events")), QStringList { "Second|1" });
        QCOMPARE(rows(QStringLiteral("SELECT Command FROM CalendarEvent_OfflineChanges")), QStringList { "publish" });

        if (online) {
            m_server.server.releaseHeldReplies();
        } else {
            client.reset();
            client = run();
            QVERIFY(signInAndRead(*client));
        }
        QVERIFY(journalEmptied());
        QTRY_COMPARE_WITH_TIMEOUT(serverSummaries(), QStringList { "Second" }, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT Summary, ObjectState FROM Events")), QStringList { "Second|5" }, 10000);
        QTest::qWait(200); // proves that nothing more is sent
        QCOMPARE(requestCount(QStringLiteral("calendarPublish")), publishes);
        QCOMPARE(serverSummaries(), QStringList { "Second" });
    }

    // The replay runs whenever a calendar has been read again, which may be while a change
    // made a moment ago is still on its way: that change goes to the server once.
    void aChangeUnderWayIsNotSentAgainByTheReplay_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QStringList>("serverAfter");
        QTest::newRow("publish of a new event") << "publish"
                                                << "calendarPublish" << QStringList { "New", "Planning" };
        QTest::newRow("update") << "update"
                                << "calendarUpdate" << QStringList { "Changed" };
        QTest::newRow("cancel") << "cancel"
                                << "calendarCancel" << QStringList {};
    }
    void aChangeUnderWayIsNotSentAgainByTheReplay()
    {
        QFETCH(QString, command);
        QFETCH(QString, tag);
        QFETCH(QStringList, serverAfter);
        addCalendar(Main);
        put(vevent(QStringLiteral("e1"), QStringLiteral("Planning")));
        auto client = run();
        QVERIFY(signInAndRead(*client));
        m_server.server.clearRequests();
        using namespace Kestrune::Calendars;
        AbstractCommand* made = nullptr;
        if (command == QLatin1String("publish")) {
            auto event = QSharedPointer<CalendarEvent>::create();
            event->setSummary(QStringLiteral("New"));
            event->setDateStart(QDateTime(QDate(2024, 4, 1), QTime(9, 30), Qt::UTC));
            event->setDateEnd(QDateTime(QDate(2024, 4, 1), QTime(10, 30), Qt::UTC));
            QVERIFY(client->manager->tryStoreCalendarLocal(event, client->manager->getMailbox(Main)));
            made = client->manager->createEventCommand<CalendarEventPublishCommand>(event, false, QString());
        } else {
            const auto event = stored(*client, QStringLiteral("e1"));
            QVERIFY(event);
            event->setSummary(QStringLiteral("Changed"));
            made = command == QLatin1String("update")
                ? static_cast<AbstractCommand*>(
                    client->manager->createEventCommand<CalendarEventUpdateCommand>(event, false, QString()))
                : client->manager->createEventCommand<CalendarEventCancelCommand>(event, false, QString());
        }
        QSignalSpy finished(made, &AbstractCommand::finished);
        made->exec();
        // Journalled and sent, not answered yet: the calendar's replay finds its row.
        QCOMPARE(rows(QStringLiteral("SELECT Command FROM CalendarEvent_OfflineChanges")), QStringList { command });
        CalendarCommandSynchronizer replay(client->manager->getDbEngine(), client->manager);
        replay.syncEventCommands(client->manager->getMailbox(Main));
        QVERIFY(finished.wait(10000));
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT COUNT(*) FROM CalendarEvent_OfflineChanges")), QStringList { "0" }, 10000);
        // Once it has finished, nothing is left to replay.
        replay.syncEventCommands(client->manager->getMailbox(Main));
        QTRY_COMPARE_WITH_TIMEOUT(requestsOf(QStringLiteral("calendarClose")).size(), 1, 10000);
        QCOMPARE(requestCount(tag), 1);
        QCOMPARE(serverSummaries(), serverAfter);
    }

    // A request with a side effect (invitations sent with a publish, the organiser's reply
    // sent with an answer) that the server carries out while the client ends before its
    // answer: the next start finds the server's copy holding the change and books it done.
    // Nothing goes out again: one REQUEST per invitation, one REPLY per answer.
    void aRequestWithASideEffectWhoseAnswerIsLostIsNotSentAgain_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("mail");
        QTest::newRow("publish of a new event with invitations") << "new"
                                                                 << "calendarPublish"
                                                                 << "REQUEST";
        QTest::newRow("publish of an edit with invitations") << "publish"
                                                             << "calendarPublish"
                                                             << "REQUEST";
        QTest::newRow("accept with a reply") << "accept"
                                             << "calendarAccept"
                                             << "REPLY";
        QTest::newRow("decline with a reply") << "decline"
                                              << "calendarDecline"
                                              << "REPLY";
    }
    void aRequestWithASideEffectWhoseAnswerIsLostIsNotSentAgain()
    {
        QFETCH(QString, command);
        QFETCH(QString, tag);
        QFETCH(QString, mail);
        addCalendar(Main);
        // e1 is alice's meeting with bob; e2 is bob's invitation to alice.
        put(vevent(QStringLiteral("e1"), QStringLiteral("Planning"),
            timed(QStringLiteral("20240305T090000Z"), QStringLiteral("20240305T100000Z"))
                + QStringLiteral("<attendee CN=\"Bob\" PARTSTAT=\"NEEDS-ACTION\" RSVP=\"TRUE\">"
                                 "MAILTO:bob@example.test</attendee>")));
        put(QStringLiteral(
            "<iCalendar xmlns=\"urn:ietf:params:xml:ns:xcal\"><vCalendar version=\"2.0\" method=\"REQUEST\">"
            "<vevent><uid>e2</uid><dtstamp>20240301T080000Z</dtstamp>"
            "<dtstart>20240306T090000Z</dtstart><dtend>20240306T100000Z</dtend>"
            "<organizer CN=\"Bob\">MAILTO:bob@example.test</organizer>"
            "<attendee CN=\"Alice\" PARTSTAT=\"NEEDS-ACTION\" RSVP=\"TRUE\">MAILTO:alice@example.test</attendee>"
            "<summary>Review</summary></vevent></vCalendar></iCalendar>"));
        auto client = run();
        QVERIFY(signInAndRead(*client));
        m_server.server.clearRequests();
        const int before = mailsIn(QStringLiteral("bob"), mail);

        // The server carries the request out at once and holds its answer back for 3 s.
        m_server.server.injectFault(XimssTest::Fault::delay(3000).on(XimssTest::Endpoint::Sync).forTag(tag));
        using namespace Kestrune::Calendars;
        QString changed = QStringLiteral("Review");
        if (command == QLatin1String("new")) {
            changed = QStringLiteral("Made here");
            auto event = QSharedPointer<CalendarEvent>::create();
            event->setSummary(QStringLiteral("Made here"));
            event->setDateStart(QDateTime(QDate(2024, 4, 1), QTime(9, 30), Qt::UTC));
            event->setDateEnd(QDateTime(QDate(2024, 4, 1), QTime(10, 30), Qt::UTC));
            event->setOrganizerFlag(true);
            event->setOrganizer(Kestrune::Mail::Address(QStringLiteral("alice@example.test"), QStringLiteral("Alice")));
            event->setAttendees({ Attendee(Kestrune::Mail::Address(QStringLiteral("bob@example.test"), "Bob")) });
            QVERIFY(client->manager->publishNewEvent(event, client->manager->getMailbox(Main), true));
        } else {
            const auto event = stored(*client, QLatin1String(command == QLatin1String("publish") ? "e1" : "e2"));
            QVERIFY(event);
            AbstractCommand* made = nullptr;
            if (command == QLatin1String("publish")) {
                changed = QStringLiteral("Planning, moved");
                event->setSummary(changed);
                event->setSequence(event->sequence() + 1);
                made = client->manager->createEventCommand<CalendarEventPublishCommand>(event, true, QString());
            } else if (command == QLatin1String("accept")) {
                made = client->manager->createEventCommand<CalendarEventAcceptCommand>(event, true, QString());
            } else {
                made = client->manager->createEventCommand<CalendarEventDeclineCommand>(event, true, QString());
            }
            made->exec();
        }
        QTRY_COMPARE_WITH_TIMEOUT(mailsIn(QStringLiteral("bob"), mail), before + 1, 10000);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM CalendarEvent_OfflineChanges")), QStringList { "1" });
        // The client ends with the answer still on its way.
        client.reset();
        m_server.reset();
        m_server.server.clearRequests();

        auto again = run();
        QSignalSpy errors(again->manager, &FolderManager::error);
        QVERIFY(signInAndRead(*again));
        QVERIFY(journalEmptied());
        QTest::qWait(200); // proves that nothing more is sent
        QCOMPARE(requestCount(tag), 0);
        // The server's copy is the change's own version: no conflict to tell.
        QCOMPARE(errors.count(), 0);
        QCOMPARE(mailsIn(QStringLiteral("bob"), mail), before + 1);
        // The changed event holds the server's copy, in step.
        QCOMPARE(rows(QStringLiteral("SELECT ObjectState FROM Events WHERE Summary = ?")
                          .replace(QLatin1Char('?'), QStringLiteral("'%1'").arg(changed))),
            QStringList { "5" });
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM Events")),
            QStringList { command == QLatin1String("new") ? "3" : "2" });
    }

    // Another device changed or removed an event while a change of it waited here offline: the
    // server's version is kept (a removed event goes here too), the change is not sent over it,
    // and the user hears of both, so that neither is lost silently.
    void aChangeOfAnEventAnotherDeviceChangedIsNotSentOverIt_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("removedThere");
        QTest::addColumn<QStringList>("storedAfter");
        QTest::addColumn<QStringList>("serverAfter");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("told");
        const QStringList both { "(Mine, 2024-03-05T09:00:00", "(Theirs, 2024-03-05T09:00:00" };
        QTest::newRow("edit against edit") << "update" << false << QStringList { "e1|Theirs|5", "e2|Other|5" }
                                           << QStringList { "Other", "Theirs" } << "Changed on another device" << both;
        QTest::newRow("published edit against edit")
            << "publish" << false << QStringList { "e1|Theirs|5", "e2|Other|5" } << QStringList { "Other", "Theirs" }
            << "Changed on another device" << both;
        QTest::newRow("edit against removal")
            << "update" << true << QStringList { "e2|Other|5" } << QStringList { "Other" }
            << "Removed on another device"
            << QStringList { "Mine: this change was not sent (Mine, 2024-03-05T09:00:00" };
        // The cancel here, the edit there: their version stays, and the user hears that the
        // cancel was not carried out (it went to the UID the edit replaced, "not found").
        QTest::newRow("cancel against edit")
            << "cancel" << false << QStringList { "e1|Theirs|5", "e2|Other|5" } << QStringList { "Other", "Theirs" }
            << "Changed on another device"
            << QStringList { "Theirs: this cancel was not carried out", "(Theirs, 2024-03-05T09:00:00" };
    }
    void aChangeOfAnEventAnotherDeviceChangedIsNotSentOverIt()
    {
        QFETCH(QString, command);
        QFETCH(bool, removedThere);
        QFETCH(QStringList, storedAfter);
        QFETCH(QStringList, serverAfter);
        QFETCH(QString, header);
        QFETCH(QStringList, told);
        addCalendar(Main);
        const QString times = timed(QStringLiteral("20240305T090000Z"), QStringLiteral("20240305T100000Z"));
        const int uid = put(vevent(QStringLiteral("e1"), QStringLiteral("Planning"), times));
        put(vevent(QStringLiteral("e2"), QStringLiteral("Other")));
        QVERIFY(readOnce());
        using namespace Kestrune::Calendars;
        {
            auto offline = run();
            const auto event = stored(*offline, QStringLiteral("e1"));
            QVERIFY(event);
            if (command == QLatin1String("cancel")) {
                QVERIFY(runToEnd(
                    offline->manager->createEventCommand<CalendarEventCancelCommand>(event, false, QString())));
            } else {
                event->setSummary(QStringLiteral("Mine"));
                QVERIFY(runToEnd(command == QLatin1String("update")
                        ? static_cast<AbstractCommand*>(
                            offline->manager->createEventCommand<CalendarEventUpdateCommand>(event, false, QString()))
                        : offline->manager->createEventCommand<CalendarEventPublishCommand>(event, false, QString())));
            }
        }
        // The other device's change: a version stored again under a new UID, or the removal.
        if (removedThere) {
            QVERIFY(remove(uid));
        } else {
            put(vevent(QStringLiteral("e1"), QStringLiteral("Theirs"), times), uid);
        }
        m_server.server.clearRequests();

        auto online = run();
        QSignalSpy errors(online->manager, &FolderManager::error);
        QVERIFY(signInAndRead(*online));
        QVERIFY(journalEmptied());
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT EventUID, Summary, ObjectState FROM Events ORDER BY EventUID")), storedAfter,
            10000);
        QTest::qWait(200); // proves that nothing more is sent
        QCOMPARE(requestCount(QStringLiteral("calendarUpdate")) + requestCount(QStringLiteral("calendarPublish"))
                + requestCount(QStringLiteral("calendarCancel")),
            0);
        QCOMPARE(serverSummaries(), serverAfter);
        QCOMPARE(errors.count(), 1);
        const auto notice = errors.first().first().value<NotificationError>();
        QCOMPARE(notice.header(), header);
        for (const QString& part : told) {
            QVERIFY2(notice.text().contains(part), qPrintable(notice.text()));
        }
    }

    // An event read this client stops itself (withdrawn while on its way, as when the account
    // stops under a large sync) is no failure of the calendar: nothing is told, and with the
    // calendar still open the event is read again.
    void aStoppedEventReadIsNotToldAsAFailure()
    {
        AgentTest::LogCapture log({ QStringLiteral("network-alice@example.test") });
        addCalendar(Main);
        put(vevent(QStringLiteral("e1"), QStringLiteral("Planning")));
        m_server.server.injectFault(
            XimssTest::Fault::hold().on(XimssTest::Endpoint::Sync).forTag(QStringLiteral("folderRead")));
        auto client = run();
        AgentTest::StartedRequests reads(*client->agent, QStringLiteral("folderRead"));
        QSignalSpy errors(client->manager, &FolderManager::error);
        QSignalSpy read(client->manager, &FolderManager::finishedReadingMailbox);
        QVERIFY(client->signIn());
        QTRY_COMPARE_WITH_TIMEOUT(m_server.server.heldReplies(), 1, 10000);
        // Its answer is held: the read lives until the answer comes.
        QCOMPARE(reads.count(), 1);
        reads.cancelFirst();
        m_server.server.releaseHeldReplies();
        QTRY_VERIFY_WITH_TIMEOUT(!read.isEmpty() || !errors.isEmpty(), 10000);
        QTest::qWait(200); // proves that nothing is told
        QVERIFY(log.contains(QStringLiteral("The read of an event of 'Calendar' was stopped.")));
        QStringList told;
        for (const auto& notice : errors) {
            told << notice.first().value<NotificationError>().header();
        }
        QCOMPARE(told, QStringList());
        QTRY_VERIFY_WITH_TIMEOUT(stored(*client, QStringLiteral("e1")), 10000);
    }

    // The server's "not found" for an event it listed (removed meanwhile), taken when the
    // session has gone down under it (a server killed just after it answered): nothing failed
    // here, and the user is not told "Failed to load event".
    void aReadRefusedJustBeforeTheSessionWentIsNotTold()
    {
        addCalendar(Main);
        put(vevent(QStringLiteral("e1"), QStringLiteral("Planning")));
        m_server.server.scriptReply(
            QStringLiteral("folderRead"), XimssTest::ScriptedReply::error(404, QStringLiteral("message not found")));
        auto client = run();
        QSignalSpy errors(client->manager, &FolderManager::error);
        QVERIFY(signInWithTheFirstReadsHeld(*client));
        releaseWithTheSessionDown(*client);
        if (QTest::currentTestFailed()) {
            return;
        }
        // Let in again: the next session reads the calendar (after the refusal was taken).
        m_server.server.clearScriptsAndFaults();
        QTRY_VERIFY_WITH_TIMEOUT(stored(*client, QStringLiteral("e1")), 60000);
        QStringList told;
        for (const auto& notice : errors) {
            told << notice.first().value<NotificationError>().header();
        }
        QCOMPARE(told, QStringList());
    }

    // The reads of events that the folder's reports brought (here the server copy of an event
    // made here) end unanswered when the session goes under them (a server killed, or one that
    // no longer knows the session): the folder's mark had moved past them with the reports, and
    // the next session browsed on from there, so the events stayed missing here (the copy never
    // taken) although the server held them. The next session reads them.
    void eventReadsEndedByTheSessionAreReadAtTheNextSession()
    {
        addCalendar(Main);
        put(vevent(QStringLiteral("e1"), QStringLiteral("Planning")));
        auto client = run();
        QVERIFY(signInAndRead(*client));
        m_server.server.injectFault(
            XimssTest::Fault::hold().on(XimssTest::Endpoint::Sync).forTag(QStringLiteral("folderRead")));
        QVERIFY(client->manager->publishNewEvent(
            composed(QStringLiteral("Made here")), client->manager->getMailbox(Main), false));
        QTRY_COMPARE_WITH_TIMEOUT(m_server.server.heldReplies(), 1, 10000);
        QCOMPARE(serverSummaries(), (QStringList { "Made here", "Planning" }));
        releaseWithTheSessionDown(*client, false);
        if (QTest::currentTestFailed()) {
            return;
        }
        m_server.server.clearScriptsAndFaults();
        QTRY_VERIFY_WITH_TIMEOUT(client->agent->state() == XIMSSAgent::Authorized, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT Summary, UID > 0, ObjectState FROM Events ORDER BY Summary"))
                .join(QLatin1String(", ")),
            QStringLiteral("Made here|1|5, Planning|1|5"), 20000);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM CalendarEvent_OfflineChanges")), QStringList { "0" });
    }

    // An event whose read was answered before the server removed it, and whose answer is stored
    // only after the folder's report of that removal was taken (the reads of a window are stored
    // together, once the last of them is in): the removal had found no row, and the event was
    // then stored, a row the server no longer had (seen as the edited version of an event whose
    // cancel followed its edit). The read is dropped.
    void anEventReadAnsweredBeforeItsRemovalIsNotStoredAfterIt()
    {
        addCalendar(Main);
        for (int i = 0; i < 20; ++i) {
            put(vevent(QStringLiteral("e%1").arg(i), QStringLiteral("Event %1").arg(i)));
        }
        auto client = run();
        QSignalSpy read(client->manager, &FolderManager::finishedReadingMailbox);
        QVERIFY(signInWithTheFirstReadsHeld(*client));
        int answered = 0;
        for (const auto& request : m_server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (answered == 0 && element.name() == QLatin1String("folderRead")) {
                    answered = element.attribute(QStringLiteral("UID")).toInt();
                }
            }
        }
        QVERIFY(answered > 0);
        const int syncs = requestCount(QStringLiteral("folderSync"));
        // Removed on the server after its read was answered: the folder's next sync reports it,
        // ahead of the last reads of the window.
        QVERIFY(remove(answered));
        m_server.server.clearScriptsAndFaults();
        m_server.server.releaseHeldReplies();
        QTRY_VERIFY_WITH_TIMEOUT(!read.isEmpty(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(requestCount(QStringLiteral("folderSync")) > syncs, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT COUNT(*) FROM Events")), QStringList { "19" }, 10000);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM Events WHERE UID = %1").arg(answered)), QStringList { "0" });
    }

    void aRefusedChangeKeepsItsErrorAndIsNotSentAgain()
    {
        addCalendar(Main);
        put(vevent(QStringLiteral("e1"), QStringLiteral("Planning")));
        {
            auto offline = run();
            QVERIFY(offline->signIn());
            QTRY_VERIFY_WITH_TIMEOUT(stored(*offline, QStringLiteral("e1")), 10000);
        }
        {
            auto offline = run();
            const auto event = stored(*offline, QStringLiteral("e1"));
            QVERIFY(runToEnd(offline->manager->createEventCommand<Kestrune::Calendars::CalendarEventUpdateCommand>(
                event, false, QString())));
        }
        m_server.server.scriptReply(QStringLiteral("calendarUpdate"), XimssTest::ScriptedReply::error(500, "refused"));
        auto online = run();
        QSignalSpy errors(online->manager, &FolderManager::error);
        QVERIFY(signInAndRead(*online));
        QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT ObjectState FROM Events")), QStringList { "8" }, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty(), 10000);
        QCOMPARE(errors.last().first().value<NotificationError>().header(), QStringLiteral("Failed to update"));
        QCOMPARE(errors.last().first().value<NotificationError>().text(), QStringLiteral("Planning"));
        QTRY_VERIFY_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT ErrorInfo FROM CalendarEvent_OfflineChanges")).value(0).contains("500"), 10000);
        // A later read of the calendar does not send it again.
        online.reset();
        auto again = run();
        QVERIFY(signInAndRead(*again));
        QCOMPARE(requestCount(QStringLiteral("calendarUpdate")), 1);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM CalendarEvent_OfflineChanges")), QStringList { "1" });
    }

    void aRequestGivenWhileDisconnectedCompletesWithAnError()
    {
        auto offline = run();
        EventTransactionExecutor executor(offline->agent.get());
        int code = 0;
        QObject receiver;
        executor.exec(Main,
            new Kestrune::Calendars::tran_CalendarClose(
                QStringLiteral("x"), &receiver, [&](Transaction* transaction) { code = transaction->responseCode(); }));
        QCOMPARE(code, 404);
    }

    // The connection drops while a change waits for its calendar to open: the change ends
    // with an error (its command finishes), stays queued, and goes once after the new sign-in
    // on a calendar opened again.
    void aChangeWaitingForItsCalendarWhenTheConnectionDropsGoesOnceAfterReconnecting()
    {
        addCalendar(Main);
        put(vevent(QStringLiteral("e1"), QStringLiteral("Planning")));
        auto client = run();
        QVERIFY(signInAndRead(*client));
        m_server.server.clearRequests();
        m_server.server.injectFault(XimssTest::Fault::noAnswer().forTag(QStringLiteral("calendarOpen")));
        const auto event = stored(*client, QStringLiteral("e1"));
        QVERIFY(event);
        event->setSummary(QStringLiteral("Changed"));
        auto* update = client->manager->createEventCommand<Kestrune::Calendars::CalendarEventUpdateCommand>(
            event, false, QString());
        QSignalSpy finished(update, &AbstractCommand::finished);
        QSignalSpy failed(update, &AbstractCommand::failed);
        QSignalSpy read(client->manager, &FolderManager::finishedReadingMailbox);
        update->exec();
        QTRY_COMPARE_WITH_TIMEOUT(requestCount(QStringLiteral("calendarOpen")), 1, 10000);
        QVERIFY(m_server.server.endSession(client->agent->getConnectionInfo()->getSessionId()));
        QVERIFY(finished.wait(20000));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(requestCount(QStringLiteral("calendarUpdate")), 0);
        // The new session reads the calendar again and replays the change.
        QTRY_VERIFY_WITH_TIMEOUT(!read.isEmpty(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT COUNT(*) FROM CalendarEvent_OfflineChanges")), QStringList { "0" }, 10000);
        QCOMPARE(requestCount(QStringLiteral("calendarOpen")), 2);
        QCOMPARE(requestCount(QStringLiteral("calendarUpdate")), 1);
        QCOMPARE(serverSummaries(), QStringList { "Changed" });
        QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT ObjectState FROM Events")), QStringList { "5" }, 10000);
    }

    // An edit and then a cancel of one event made offline: the cancel goes once the edit has
    // gone through, with the UID the edit gave the event's server copy, so the event is gone
    // from the server and from here; nothing comes back at the next start.
    void anEditThenACancelMadeOfflineCancelTheEditedEvent()
    {
        queueAnEditThenACancelOffline();
        if (QTest::currentTestFailed()) {
            return;
        }
        auto online = run();
        QSignalSpy errors(online->manager, &FolderManager::error);
        QVERIFY(signInAndRead(*online));
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT COUNT(*) FROM CalendarEvent_OfflineChanges")), QStringList { "0" }, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(serverSummaries(), QStringList { "Other" }, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT EventUID FROM Events")), QStringList { "e2" }, 10000);
        QCOMPARE(requestCount(QStringLiteral("calendarUpdate")), 1);
        QCOMPARE(requestCount(QStringLiteral("calendarCancel")), 1);
        // The number the event had went with the version the edit replaced; its uid stays.
        const QString cancel = requestsOf(QStringLiteral("calendarCancel")).value(0);
        QVERIFY2(cancel.contains(QLatin1String("itemUID=e1")) && !cancel.contains(QLatin1String(" UID=")),
            qPrintable(cancel));
        QCOMPARE(errors.count(), 0);
        online.reset();

        auto again = run();
        QVERIFY(signInAndRead(*again));
        QTest::qWait(200); // proves that nothing more is sent
        QCOMPARE(rows(QStringLiteral("SELECT EventUID FROM Events")), QStringList { "e2" });
        QCOMPARE(serverSummaries(), QStringList { "Other" });
    }

    // An edit and then a cancel made offline, the cancel's answer cut after the server had
    // cancelled the event: the cancel goes again by the event's uid (its number went with the
    // edited version), the server has no such event, and that is the cancel done: the event
    // goes here with its journal row, and nobody is told "Failed to cancel".
    void aCancelByUidWhoseAnswerWasCutIsDoneWhenTheServerHasNoSuchEvent()
    {
        queueAnEditThenACancelOffline();
        if (QTest::currentTestFailed()) {
            return;
        }
        m_server.server.injectFault(
            XimssTest::Fault::closeMidReply().on(XimssTest::Endpoint::Sync).forTag(QStringLiteral("calendarCancel")));
        auto client = run();
        QSignalSpy errors(client->manager, &FolderManager::error);
        QVERIFY(signInAndRead(*client));
        QTRY_COMPARE_WITH_TIMEOUT(serverSummaries(), QStringList { "Other" }, 20000);
        // The cut answer reaches the command: its row stays for the next replay.
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT Command FROM CalendarEvent_OfflineChanges")), QStringList { "cancel" }, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT ObjectState FROM Events WHERE EventUID = 'e1'")).size(), 1, 10000);
        const QString cut = requestsOf(QStringLiteral("calendarCancel")).value(0);
        QVERIFY2(cut.contains(QLatin1String("itemUID=e1")), qPrintable(cut));
        // The same client signs in again (a server that came back) and replays the cancel.
        QVERIFY(m_server.server.endSession(client->agent->getConnectionInfo()->getSessionId()));
        QTRY_VERIFY_WITH_TIMEOUT(requestCount(QStringLiteral("calendarCancel")) >= 2, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT COUNT(*) FROM CalendarEvent_OfflineChanges")), QStringList { "0" }, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT EventUID FROM Events")), QStringList { "e2" }, 10000);
        QCOMPARE(serverSummaries(), QStringList { "Other" });
        QStringList told;
        for (const auto& notice : errors) {
            told << notice.first().value<NotificationError>().header();
        }
        QCOMPARE(told, QStringList());
    }

    // A cancel whose event the server no longer has (an earlier run cancelled it and ended
    // before it could book the answer): the event is checked, found gone and removed here with
    // its journal row, instead of being refused at every read of the calendar.
    void aCancelOfAnEventTheServerNoLongerHasRemovesItHere()
    {
        addCalendar(Main);
        const int uid = put(vevent(QStringLiteral("e1"), QStringLiteral("Planning")));
        put(vevent(QStringLiteral("e2"), QStringLiteral("Other")));
        QVERIFY(readOnce());
        QVERIFY(remove(uid));
        {
            auto offline = run();
            const auto event = stored(*offline, QStringLiteral("e1"));
            QVERIFY(event);
            QVERIFY(runToEnd(offline->manager->createEventCommand<Kestrune::Calendars::CalendarEventCancelCommand>(
                event, false, QString())));
        }
        auto online = run();
        QSignalSpy errors(online->manager, &FolderManager::error);
        QVERIFY(signInAndRead(*online));
        QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT EventUID FROM Events")), QStringList { "e2" }, 10000);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM CalendarEvent_OfflineChanges")), QStringList { "0" });
        QCOMPARE(requestCount(QStringLiteral("calendarCancel")), 1);
        QCOMPARE(serverSummaries(), QStringList { "Other" });
        // The cancel is done: no "Failed to cancel" for it.
        QCOMPARE(errors.count(), 0);
    }

    // The same refusal taken when the session has gone down under it (a server killed just
    // after it answered): it is still the server's word, not a failure to tell; the cancel
    // stays queued, and the next session's replay finds the event gone and removes it here.
    void aCancelRefusedJustBeforeTheSessionWentIsNotToldAndEndsAtTheNextSession()
    {
        addCalendar(Main);
        const int uid = put(vevent(QStringLiteral("e1"), QStringLiteral("Planning")));
        put(vevent(QStringLiteral("e2"), QStringLiteral("Other")));
        QVERIFY(readOnce());
        QVERIFY(remove(uid));
        {
            auto offline = run();
            QVERIFY(runToEnd(offline->manager->createEventCommand<Kestrune::Calendars::CalendarEventCancelCommand>(
                stored(*offline, QStringLiteral("e1")), false, QString())));
        }
        // The refusal is made and held; the session goes, and no new one comes until it is in.
        m_server.server.injectFault(
            XimssTest::Fault::hold().on(XimssTest::Endpoint::Sync).forTag(QStringLiteral("calendarCancel")));
        auto online = run();
        QSignalSpy errors(online->manager, &FolderManager::error);
        QVERIFY(online->signIn());
        QTRY_COMPARE_WITH_TIMEOUT(m_server.server.heldReplies(), 1, 10000);
        releaseWithTheSessionDown(*online);
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(errors.count(), 0);
        m_server.server.clearScriptsAndFaults();
        QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT EventUID FROM Events")), QStringList { "e2" }, 30000);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM CalendarEvent_OfflineChanges")), QStringList { "0" });
        QCOMPARE(serverSummaries(), QStringList { "Other" });
        QCOMPARE(errors.count(), 0);
    }

    void cancellingAnEventNeverSentRemovesItHere()
    {
        addCalendar(Main);
        auto client = run();
        QVERIFY(signInAndRead(*client));
        auto event = QSharedPointer<CalendarEvent>::create();
        event->setSummary(QStringLiteral("Draft"));
        event->setDateStart(QDateTime(QDate(2024, 4, 1), QTime(9, 30), Qt::UTC));
        QVERIFY(client->manager->tryStoreCalendarLocal(event, client->manager->getMailbox(Main)));
        m_server.server.clearRequests();
        QVERIFY(!client->manager->createEventCommand<Kestrune::Calendars::CalendarEventCancelCommand>(
            event, true, QString()));
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM Events")), QStringList { "0" });
        QCOMPARE(requestCount(QStringLiteral("calendarCancel")), 0);
    }

    // A new event and its queued publish are kept together: when the journal row cannot be
    // written, the event's row goes with it, and nothing is announced or sent.
    void aNewEventWhoseJournalRowCannotBeWrittenIsNotKept()
    {
        addCalendar(Main);
        auto client = run();
        QVERIFY(signInAndRead(*client));
        m_server.server.clearRequests();
        auto full = std::make_unique<JournalTest::FailingJournal>(
            client->manager->getDbEngine(), QStringLiteral("CalendarEvent_OfflineChanges"));
        QVERIFY(full->isArmed());
        QSignalSpy added(client->manager, &CalendarsManager::calendarEventAdded);
        const auto made = [](const QString& summary) {
            auto event = QSharedPointer<CalendarEvent>::create();
            event->setSummary(summary);
            event->setDateStart(QDateTime(QDate(2024, 4, 1), QTime(9, 30), Qt::UTC));
            event->setDateEnd(QDateTime(QDate(2024, 4, 1), QTime(10, 0), Qt::UTC));
            return event;
        };
        QVERIFY(
            !client->manager->publishNewEvent(made(QStringLiteral("Lost")), client->manager->getMailbox(Main), false));
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM Events")), QStringList { "0" });
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM CalendarEvent_OfflineChanges")), QStringList { "0" });
        QCOMPARE(added.count(), 0);

        // With the journal writable again the same call keeps both, announces and publishes.
        full.reset();
        QVERIFY(
            client->manager->publishNewEvent(made(QStringLiteral("Kept")), client->manager->getMailbox(Main), false));
        QTRY_COMPARE(added.count(), 1);
        QTRY_COMPARE(requestCount(QStringLiteral("calendarPublish")), 1);
        QTRY_COMPARE(rows(QStringLiteral("SELECT Summary || ' ' || ObjectState FROM Events")),
            QStringList { QStringLiteral("Kept 5") });
    }

    void theReplayReadsEachJournalledForm_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("param");
        QTest::addColumn<QString>("built");
        QTest::newRow("publish sending") << "publish"
                                         << "1"
                                         << "publish send=1";
        QTest::newRow("publish, flag not a number") << "publish"
                                                    << "x"
                                                    << "none";
        QTest::newRow("accept, comment with commas") << "accept"
                                                     << "0,,late, sorry"
                                                     << "accept send=0 comment=late, sorry";
        // A proposal keeps its zone: the same moment is proposed again.
        QTest::newRow("tentative with a zoned proposal") << "tentative"
                                                         << "1,2024-03-14T09:05:00+01:00,ok"
                                                         << "tentative send=1 comment=ok proposed=2024-03-14T08:05:00Z";
        QTest::newRow("decline, too few fields") << "decline"
                                                 << "1,x"
                                                 << "none";
        QTest::newRow("cancel, comment with commas") << "cancel"
                                                     << "1,late, sorry"
                                                     << "cancel send=1 comment=late, sorry";
        QTest::newRow("cancel of an occurrence") << "cancel"
                                                 << "0,late,20240306T090000Z"
                                                 << "cancel send=0 comment=late occurrence=20240306T090000Z";
        QTest::newRow("cancel, one field") << "cancel"
                                           << "1"
                                           << "none";
        QTest::newRow("forward, a display name with a comma")
            << "forward"
            << "\"Doe, Bob\" <bob@example.test>,carol@example.test"
            << "forward to=bob@example.test (Doe, Bob);carol@example.test";
        QTest::newRow("unknown") << "move"
                                 << ""
                                 << "none";
    }
    void theReplayReadsEachJournalledForm()
    {
        QFETCH(QString, command);
        QFETCH(QString, param);
        QFETCH(QString, built);
        using namespace Kestrune::Calendars;
        auto client = run();
        CalendarCommandSynchronizer synchronizer(client->manager->getDbEngine(), client->manager);
        auto event = QSharedPointer<CalendarEvent>::create();
        event->setCalendarName(Main);
        event->setObjectState(Kestrune::Environment::osSynced);
        auto change = QSharedPointer<OfflineChange>::create();
        change->setCommand(command);
        change->setParam(param);
        std::unique_ptr<EventCommand> made(synchronizer.createEventCommandForChange(event, change));
        QString description = QStringLiteral("none");
        if (auto* publish = qobject_cast<CalendarEventPublishCommand*>(made.get())) {
            description = QStringLiteral("publish send=%1").arg(int(publish->isSendRequest()));
        } else if (auto* answer = qobject_cast<BaseCalendarEventAcceptCommand*>(made.get())) {
            description = QStringLiteral("%1 send=%2 comment=%3")
                              .arg(command)
                              .arg(int(answer->isSendRequest()))
                              .arg(answer->comment());
            if (answer->proposedTimeStart().isValid()) {
                description += QStringLiteral(" proposed=") + answer->proposedTimeStart().toUTC().toString(Qt::ISODate);
            }
        } else if (auto* cancel = qobject_cast<CalendarEventCancelCommand*>(made.get())) {
            description
                = QStringLiteral("cancel send=%1 comment=%2").arg(int(cancel->isSendRequest())).arg(cancel->comment());
            if (!cancel->recurrenceIdText().isEmpty()) {
                description += QStringLiteral(" occurrence=") + cancel->recurrenceIdText();
            }
        } else if (auto* forward = qobject_cast<CalendarEventForwardCommand*>(made.get())) {
            QStringList to;
            for (const auto& peer : forward->peers()) {
                to << (peer.getRealName().isEmpty() || peer.getRealName() == peer.getPeer()
                        ? peer.getPeer()
                        : QStringLiteral("%1 (%2)").arg(peer.getPeer(), peer.getRealName()));
            }
            description = QStringLiteral("forward to=") + to.join(QLatin1Char(';'));
        }
        QCOMPARE(description, built);
        if (made) {
            QCOMPARE(made->offlineChange(), change); // replayed, not journalled again
        }
    }

    void eventsOfARemovedCalendarGoWithIt()
    {
        addCalendar(Main);
        addCalendar(QStringLiteral("Work"));
        put(vevent(QStringLiteral("w1"), QStringLiteral("Work item")), 0, QStringLiteral("Work"));
        put(vevent(QStringLiteral("m1"), QStringLiteral("Main item")));
        auto client = run();
        QSignalSpy read(client->manager, &FolderManager::finishedReadingMailbox);
        QVERIFY(signInAndRead(*client));
        QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT COUNT(*) FROM Events")), QStringList { "2" }, 10000);

        client->manager->autoRemoveMailbox(client->manager->getMailbox(QStringLiteral("Work")));
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT EventUID, Calendar FROM Events")), QStringList { "m1|Calendar" }, 10000);
    }
};

QTEST_GUILESS_MAIN(TestCalendarsManager)
#include "tst_calendarsmanager.moc"
