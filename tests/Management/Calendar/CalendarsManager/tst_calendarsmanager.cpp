// The calendars manager against the loopback server: calendars are read into the "Events"
// table of the account's "calendar" database, kept in step while the session lives, and the
// main calendar is made when the account has none.

#include "../../Agent/Support/AgentTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Calendar/CalendarReader.h"
#include "Calendar/CalendarsManager.h"

#include <XimssTestServer/CalendarStore.h>
#include <XimssTestServer/ScriptedReply.h>
#include <XimssTestServer/ServerState.h>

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

} // namespace

/// One run of the client: alice's agent with its calendars manager on the kept database.
class Run
{
public:
    Run(AgentTest::Server& server, AgentTest::AccountsDb& accounts)
    {
        auto info = server.record();
        info->setUserName(QStringLiteral("alice@example.test"));
        agent = std::make_unique<XIMSSAgent>(accounts.db, info);
        agent->initializeAccountData(info);
        manager = agent->getPlugin<CalendarsManager>();
        if (manager) {
            manager->initialize();
        }
    }
    bool signIn()
    {
        agent->prepareState();
        return QTest::qWaitFor([this]() { return agent->state() == XIMSSAgent::Authorized; }, 10000);
    }

    std::unique_ptr<XIMSSAgent> agent;
    CalendarsManager* manager = nullptr;
};

class TestCalendarsManager : public QObject
{
    Q_OBJECT

    AgentTest::Server m_server;
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    std::unique_ptr<QTemporaryDir> m_dir;

    std::unique_ptr<Run> run() { return std::make_unique<Run>(m_server, *m_accounts); }

    /// What the calendar database holds, read through a connection of the test's own.
    QStringList rows(const QString& sql) const
    {
        QStringList values;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
            db.setDatabaseName(m_dir->filePath(QStringLiteral("alice@example.test_calendar.db")));
            if (db.open()) {
                QSqlQuery query(db);
                if (!query.exec(sql)) {
                    values << query.lastError().text();
                }
                while (query.next()) {
                    QStringList row;
                    for (int i = 0; i < query.record().count(); ++i) {
                        row << query.value(i).toString();
                    }
                    values << row.join(QLatin1Char('|'));
                }
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("peek"));
        return values;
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
    /// Signs in and waits until the main calendar has been read.
    bool signInAndRead(Run& client)
    {
        QSignalSpy read(client.manager, &FolderManager::finishedReadingMailbox);
        if (!client.signIn()) {
            return false;
        }
        return QTest::qWaitFor(
            [&]() {
                for (const auto& arguments : read) {
                    if (arguments.first().toString() == Main) {
                        return true;
                    }
                }
                return false;
            },
            10000);
    }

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
