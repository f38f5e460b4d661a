// Older "calendar" databases on real SQLite files, brought up to this version as the
// calendars manager does when it opens one, then used through this version's tables: the
// events, their journal and the calendar folders with theirs.

#include "Calendar/CalendarEvent.h"
#include "Calendar/Database/CalendarDatabaseUpdate.h"
#include "Calendar/Database/CalendarEventDbProvider.h"
#include "Database/OfflineChangesDbProvider.h"
#include "Folders/MailboxDbProvider.h"
#include "Types/Mail/Mailbox.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QVersionNumber>

using Kestrune::Calendars::CalendarEvent;

namespace {

// The tables as a client of 3.0 left them: events in their early form, calendars without
// shared rights or sync marks, journals without error texts.
const char* const Tables30[] = {
    "CREATE TABLE \"Events\" (\"IID\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, \"UID\" INTEGER NOT NULL, "
    "\"EventUID\" TEXT NOT NULL, \"Summary\" TEXT, \"Calendar\" TEXT NOT NULL, \"Details\" TEXT NOT NULL)",
    "CREATE TABLE \"Calendars\" (\"IID\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, \"Name\" TEXT NOT NULL, "
    "\"UIDValidity\" INTEGER NOT NULL DEFAULT 0, \"UIDNext\" INTEGER NOT NULL DEFAULT 0, \"LoadingUID\" INTEGER NOT "
    "NULL DEFAULT 0, \"Unseen\" INTEGER NOT NULL DEFAULT 0, \"ACL\" TEXT, \"ObjectState\" INTEGER NOT NULL)",
    "CREATE TABLE \"Calendars_OfflineChanges\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, \"IID\" INTEGER "
    "NOT NULL, \"Command\" TEXT NOT NULL, \"Param\" TEXT NOT NULL)",
    "CREATE TABLE \"CalendarEvent_OfflineChanges\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, \"IID\" "
    "INTEGER NOT NULL, \"Command\" TEXT NOT NULL, \"Param\" TEXT NOT NULL)",
    "INSERT INTO Events (UID, EventUID, Summary, Calendar, Details) VALUES (1, 'old', 'Old', 'Calendar', '')",
    "INSERT INTO Calendars (Name, ObjectState) VALUES ('Calendar', 5), ('~bob/Calendar', 5)",
};

} // namespace

// Each run of a test gets a file of its own. The usual path is makeFile() for the old state,
// UpdateDatabase() for the step under test, then direct SQL for the schema and useTheTables() for
// the providers. The helpers use QVERIFY, which on failure leaves only the helper: the test is
// marked as failed, but its caller goes on.
class TestCalendarDatabaseUpdate : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The connection of the current run, opened by init() and given up by cleanup(). The helpers
    // all work on it.
    QSqlDatabase m_db;
    // Counts the runs, a data row being one run. It keeps connection and file names apart: the
    // first run uses "update-1" and "1_calendar.db".
    int m_run = 0;

    bool exec(const QString& sql)
    {
        // The statement and the database's error are printed here, since the caller's QVERIFY
        // would show just the failed expression.
        QSqlQuery query(m_db);
        if (!query.exec(sql)) {
            qWarning().noquote() << sql << query.lastError().text();
            return false;
        }
        return true;
    }
    QStringList column(const QString& sql)
    {
        QStringList out;
        QSqlQuery query(m_db);
        if (!query.exec(sql)) {
            // An error comes back as the only entry, so a comparison in a test fails with the
            // database's message beside the expected value instead of with an empty list.
            return { query.lastError().text() };
        }
        while (query.next()) {
            // NULL gets a word of its own, as toString() would make it look like an empty text.
            out << (query.isNull(0) ? QStringLiteral("NULL") : query.value(0).toString());
        }
        return out;
    }
    // Joins all rows, so a table with two versions reads like "3.5.0,3.8.1". Comparing with
    // "4.8.0" thus also checks that one row is left.
    QString version() { return column(QStringLiteral("SELECT Version FROM Version")).join(QLatin1Char(',')); }
    QStringList columnsOf(const QString& table)
    {
        return column(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table));
    }
    void recordVersion(const QString& version)
    {
        // Plain CREATE TABLE, which fails if the table is there already: a file can be given its
        // recorded version once.
        QVERIFY(exec(QStringLiteral("CREATE TABLE \"Version\" (\"Version\" TEXT NOT NULL)")));
        QVERIFY(exec(QStringLiteral("INSERT INTO Version VALUES ('%1')").arg(version)));
    }
    /// A 3.0 file brought forward by hand to @p version: the statements of every update up
    /// to it applied, as the clients of those versions did.
    void makeFile(const QString& recorded)
    {
        recordVersion(recorded);
        for (const char* statement : Tables30) {
            QVERIFY(exec(QLatin1String(statement)));
        }
        // Compared number by number, not as text. "3.5.0" passes the 3.1.2 step but not 3.5.12 (0
        // < 12), so that file gets SharedRights and nothing more. "3.8.1" gets everything except
        // SyncId, and "4.5.0" gets all of it.
        const QVersionNumber at = QVersionNumber::fromString(recorded);
        if (at >= QVersionNumber(3, 1, 2)) {
            QVERIFY(exec(QStringLiteral("ALTER TABLE Calendars ADD COLUMN SharedRights TEXT")));
        }
        if (at >= QVersionNumber(3, 5, 12)) {
            QVERIFY(exec(QStringLiteral("ALTER TABLE Events ADD COLUMN Comment TEXT")));
        }
        if (at >= QVersionNumber(3, 8, 1)) {
            QVERIFY(exec(QStringLiteral("ALTER TABLE CalendarEvent_OfflineChanges ADD COLUMN ErrorInfo TEXT")));
            QVERIFY(exec(QStringLiteral("ALTER TABLE Calendars_OfflineChanges ADD COLUMN ErrorInfo TEXT")));
            // Two refused creations that differ in their error text: "Trips" already existed,
            // "Work" timed out. The update is expected to drop the first and keep the second. They
            // need the ErrorInfo column, so they can only go in after the ALTER above.
            QVERIFY(exec(QStringLiteral(
                "INSERT INTO Calendars_OfflineChanges (IID, Command, Param, ErrorInfo) VALUES "
                "(1, 'create', 'Trips', 'Mailbox with this name already exists'), (2, 'create', 'Work', 'timeout')")));
        }
        if (at >= QVersionNumber(4, 5, 0)) {
            // SQLite adds a NOT NULL column to an existing table only with a default that is not
            // NULL.
            QVERIFY(exec(QStringLiteral("ALTER TABLE Calendars ADD COLUMN SyncId TEXT NOT NULL DEFAULT '0'")));
        }
    }
    /// This version's tables open on the file and keep what they are given.
    void useTheTables()
    {
        // The tables are prepared before anything is inserted. On an updated file they exist
        // already; on a new one this is where they come from.
        CalendarEventDbProvider events(m_db);
        QVERIFY2(events.prepare(), qPrintable(events.lastError().text()));
        QVERIFY(CalendarEventOffilneDbProvider(m_db).prepare());
        MailboxDbProvider calendars(QStringLiteral("Calendars"), m_db);
        QVERIFY2(calendars.prepare(), qPrintable(calendars.lastError().text()));
        QVERIFY(OfflineChangesDbProvider(QStringLiteral("Calendars"), m_db, DbForeignKey()).prepare());

        auto event = QSharedPointer<CalendarEvent>::create();
        event->setEventUid(QStringLiteral("new"));
        event->setSummary(QStringLiteral("Planning"));
        event->setComment(QStringLiteral("bring notes"));
        event->setCalendarName(QStringLiteral("Calendar"));
        event->setDateStart(QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC));
        event->setDateEnd(QDateTime(QDate(2026, 3, 2), QTime(10, 30), Qt::UTC));
        // The two numbers differ on purpose of the check below: were UID and ORIGUID mixed up on
        // the way in or out, either the lookup by 40 or the comparison with 39 would fail.
        event->setUid(40);
        event->setOrigUid(39);
        event->setAlarm(Kestrune::Calendars::Alarm(600));
        event->applyDetails();
        QVERIFY2(events.insert(event), qPrintable(events.lastError().text()));
        const auto back = events.selectByUid(QStringLiteral("Calendar"), 40);
        // Checked first because the comparisons below go through the pointer.
        QVERIFY(back);
        QCOMPARE(back->summary(), QStringLiteral("Planning"));
        QCOMPARE(back->comment(), QStringLiteral("bring notes"));
        QCOMPARE(back->origUid(), 39);
        QCOMPARE(back->alarm().trigger(), 600);
        QCOMPARE(back->dateStart(), event->dateStart());

        auto calendar = QSharedPointer<Kestrune::Mail::Mailbox>::create();
        calendar->setFullName(QStringLiteral("Projects"));
        // Not '0', which is the default makeFile() gives the column, so a value that was never
        // written cannot pass.
        calendar->setSyncId(QStringLiteral("7"));
        QVERIFY2(calendars.insert(calendar), qPrintable(calendars.lastError().text()));
        const auto named = calendars.selectByName(QStringLiteral("Projects"));
        // One match is expected, since an updated file has had its calendars cleared and a new
        // file never had any. The size is checked before first(), which needs a list that is not
        // empty.
        QCOMPARE(named.size(), 1);
        QCOMPARE(named.first()->syncId(), QStringLiteral("7"));
    }

private Q_SLOTS:
    // The tests expect this number in the Version table after a successful update, so it has to be
    // set before the first one runs.
    void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("4.8.0")); }
    void init()
    {
        // A new connection under a new name for each run. SQLite creates the file when it is
        // opened, so a test that does not call makeFile() starts with an empty database.
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("update-%1").arg(++m_run));
        m_db.setDatabaseName(m_dir.filePath(QStringLiteral("%1_calendar.db").arg(m_run)));
        QVERIFY(m_db.open());
    }
    void cleanup()
    {
        // The name is read while the handle is still valid. Assigning an empty QSqlDatabase then
        // drops the member's hold on the connection, without which removeDatabase() would warn
        // that it is still in use.
        const QString name = m_db.connectionName();
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }

    void anOlderFileIsBroughtUpToThisVersion_data()
    {
        QTest::addColumn<QString>("recorded");
        QTest::addColumn<QStringList>("createsLeft");
        // Every file before 4.5.1 loses its cached events and calendars, to be read again;
        // the creations the server refused as already made go with 4.5.2.
        QTest::newRow("3.0.0") << QStringLiteral("3.0.0") << QStringList();
        // makeFile() writes refused creations only from 3.8.1 on, so this row and the one before
        // it expect an empty journal. The two after it start with "Trips" and "Work".
        QTest::newRow("3.2.0") << QStringLiteral("3.2.0") << QStringList();
        QTest::newRow("3.8.1") << QStringLiteral("3.8.1") << QStringList { "Work" };
        QTest::newRow("4.5.0") << QStringLiteral("4.5.0") << QStringList { "Work" };
    }
    void anOlderFileIsBroughtUpToThisVersion()
    {
        QFETCH(QString, recorded);
        QFETCH(QStringList, createsLeft);
        makeFile(recorded);
        // Only the 3.0.0 row keeps the early Events table of Tables30 and has the update deal with
        // that form.
        if (QVersionNumber::fromString(recorded) >= QVersionNumber(3, 1, 0)) {
            // The events table of a file past 3.1.0 is the one its client made.
            QVERIFY(exec(QStringLiteral("DROP TABLE Events")));
            QVERIFY(exec(QStringLiteral(
                "CREATE TABLE \"Events\" (\"IID\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, \"UID\" INTEGER NOT "
                "NULL, "
                "\"Sequence\" INTEGER NOT NULL DEFAULT 0, \"EventUID\" TEXT NOT NULL, \"DateStamp\" TEXT NOT NULL, "
                "\"DateCreated\" DATETIME NOT NULL, \"DateModified\" DATETIME NOT NULL, \"DateStart\" DATETIME NOT "
                "NULL, \"DateEnd\" DATETIME, \"isOrganizer\" INTEGER, \"Location\" TEXT, \"Category\" TEXT, "
                "\"Summary\" "
                "TEXT, \"Description\" TEXT, \"Private\" INTEGER NOT NULL, \"Recurrent\" INTEGER NOT NULL, "
                "\"Calendar\" TEXT NOT NULL, \"Details\" TEXT NOT NULL, \"BusyStatus\" INTEGER NOT NULL, \"Organizer\" "
                "TEXT NOT NULL, \"OrganizerReal\" TEXT, \"Priority\" INTEGER NOT NULL, \"IsSendReuqest\" INTEGER NOT "
                "NULL, \"ObjectState\" INTEGER NOT NULL)")));
            // The 3.0.0 and 3.2.0 files are left without the index. For them the check on
            // Calendar_index below passes only if the update creates it.
            if (QVersionNumber::fromString(recorded) >= QVersionNumber(3, 4, 4)) {
                QVERIFY(exec(QStringLiteral("CREATE INDEX Calendar_index ON Events (Calendar)")));
            }
            // makeFile() may have added this column already, but to the table that was just
            // dropped.
            if (QVersionNumber::fromString(recorded) >= QVersionNumber(3, 5, 12)) {
                QVERIFY(exec(QStringLiteral("ALTER TABLE Events ADD COLUMN Comment TEXT")));
            }
            // A cached event has to be there for the count of 0 below to mean that the update
            // cleared the table. In the 3.0.0 file the row 'old' does the same.
            QVERIFY(exec(QStringLiteral(
                "INSERT INTO Events (UID, EventUID, DateStamp, DateCreated, DateModified, DateStart, Private, "
                "Recurrent, Calendar, Details, BusyStatus, Organizer, Priority, IsSendReuqest, ObjectState) VALUES "
                "(1, 'cached', '', '2025-01-01', '2025-01-01', '2025-01-01', 0, 0, 'Calendar', '', 0, '', 0, 0, 5)")));
        }

        QSqlError error;
        QVERIFY2(Kestrune::Calendars::UpdateDatabase(m_db, &error), qPrintable(error.text()));
        QCOMPARE(version(), QStringLiteral("4.8.0"));
        // These counts have to come before useTheTables(), which adds an event and a calendar of
        // its own.
        QCOMPARE(column(QStringLiteral("SELECT count(*) FROM Events")), QStringList { "0" });
        QCOMPARE(column(QStringLiteral("SELECT count(*) FROM Calendars")), QStringList { "0" });
        QCOMPARE(column(QStringLiteral("SELECT Param FROM Calendars_OfflineChanges ORDER BY ID")), createsLeft);
        QCOMPARE(column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name = "
                                       "'Calendar_index'")),
            QStringList { "Calendar_index" });
        const QStringList columns = columnsOf(QStringLiteral("Events"));
        // Comment is in some of the files beforehand, but no statement of this test adds Alarm,
        // Until or ORIGUID: those three can only come from the update.
        for (const char* name : { "Comment", "Alarm", "Until", "ORIGUID" }) {
            QVERIFY2(columns.contains(QLatin1String(name)), name);
        }
        QVERIFY(columnsOf(QStringLiteral("Calendars")).contains(QStringLiteral("SyncId")));
        QVERIFY(columnsOf(QStringLiteral("CalendarEvent_OfflineChanges")).contains(QStringLiteral("ErrorInfo")));
        useTheTables();

        // Once up to date, the next start changes nothing.
        QVERIFY(Kestrune::Calendars::UpdateDatabase(m_db));
        // The one event is the one useTheTables() stored. Had the second call cleared the cache
        // again, the count would be 0.
        QCOMPARE(column(QStringLiteral("SELECT count(*) FROM Events")), QStringList { "1" });
    }

    void aNewFileRunsNoUpdate()
    {
        // The file has no tables at all, not even Version. The call still has to record the
        // current version, and the providers then make their tables themselves.
        QVERIFY(Kestrune::Calendars::UpdateDatabase(m_db));
        QCOMPARE(version(), QStringLiteral("4.8.0"));
        useTheTables();
        QVERIFY(!columnsOf(QStringLiteral("Events")).isEmpty());
    }

    void aFailedUpdateIsReportedAndTheFileStaysBeforeIt()
    {
        // A file that says 3.5.0 but has lost the calendars' journal: the column 3.8.1 adds to
        // it is left to the table's own making (it is made with today's columns), but the
        // cleanup of that journal in 4.5.2 cannot run: the file stays at the update before it,
        // and says why.
        makeFile(QStringLiteral("3.5.0"));
        QVERIFY(exec(QStringLiteral("DROP TABLE Calendars_OfflineChanges")));
        QSqlError error;
        QVERIFY(!Kestrune::Calendars::UpdateDatabase(m_db, &error));
        // SQLite names the table it did not find, so the text shows which step stopped the update.
        QVERIFY2(error.text().contains(QLatin1String("Calendars_OfflineChanges")), qPrintable(error.text()));
        // Takes the last version if there are several rows: "3.5.0,4.5.1" gives 4.5.1, and a
        // single entry gives itself.
        const QVersionNumber stays = QVersionNumber::fromString(version().section(QLatin1Char(','), -1));
        // From 3.8.1 up to, but not including, 4.5.2. A file still at 3.5.0 would mean the earlier
        // steps were not kept, and 4.5.2 that the failed step was recorded as done.
        QVERIFY2(QVersionNumber::compare(stays, QVersionNumber(3, 8, 1)) >= 0
                && QVersionNumber::compare(stays, QVersionNumber(4, 5, 2)) < 0,
            qPrintable(stays.toString()));
        // makeFile() gave a 3.5.0 file this journal without ErrorInfo, so finding the column shows
        // that the work done before the failure was kept.
        QVERIFY(columnsOf(QStringLiteral("CalendarEvent_OfflineChanges")).contains(QStringLiteral("ErrorInfo")));
    }
};

QTEST_GUILESS_MAIN(TestCalendarDatabaseUpdate)
#include "tst_calendardatabaseupdate.moc"
