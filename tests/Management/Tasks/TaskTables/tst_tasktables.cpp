// The task tables on a real SQLite file: how a task, its attendees and its files are
// stored and read back, and the statements the task reader and the views use.

#include "Tasks/Database/TaskDbProvider.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using Kestrune::Calendars::Attendee;
using Tasks::Task;

namespace {

// Sets the fields that the Task table declares NOT NULL, apart from the organizer flag, which
// keeps its default. Everything else stays unset, so a test adds just the values it wants to
// check.
Task makeTask(const QString& mailbox, quint32 uid, quint32 origUid, const QString& taskUid)
{
    Task task;
    task.mailbox = mailbox;
    task.uid = uid;
    task.origUid = origUid;
    task.taskUid = taskUid;
    task.createdAt = QDateTime(QDate(2024, 1, 31), QTime(23, 59), Qt::UTC);
    task.organizer.userName = QStringLiteral("alice@example.test");
    return task;
}

} // namespace

// Works on one SQLite file through three providers that share one connection. Qt Test calls init()
// before and cleanup() after each test on the same object, so the directory outlives a single test
// while the connection, the providers and the database file do not. Tests write through the
// providers and often check with raw SQL from rows(), so that a mistake made alike in writing and
// reading still shows.
class TestTaskTables : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QSqlDatabase m_db;
    std::unique_ptr<Tasks::TaskDbProvider> m_tasks;
    std::unique_ptr<Tasks::ParticipantDbProvider> m_participants;
    std::unique_ptr<Tasks::TaskFileDbProvider> m_files;

    // Runs a statement past the providers and gives one string per result row, with the cells
    // joined by a bar: the columns Other and 4 become "Other|4". If the statement fails, the error
    // text is returned as the single row, so the caller's comparison fails and prints the reason.
    QStringList rows(const QString& sql)
    {
        QStringList out;
        QSqlQuery query(m_db);
        if (!query.exec(sql)) {
            return { query.lastError().text() };
        }
        while (query.next()) {
            QStringList row;
            for (int i = 0; i < query.record().count(); ++i) {
                // The null test has to come before toString(), which turns SQL NULL into an empty
                // string and would hide the difference from a stored empty text.
                row << (query.isNull(i) ? QStringLiteral("NULL") : query.value(i).toString());
            }
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }

    /// A task with two attendees and one file, written as the task reader writes it.
    void store(const Task& task)
    {
        // A failing QVERIFY in this helper by default returns from store() alone: the test is
        // marked as failed, but its body carries on after the call.
        QVERIFY(m_tasks->replace(QSharedPointer<Task>::create(task)));
        Tasks::ParticipantDbProvider::Vector attendees;
        for (const Attendee& attendee : task.participants) {
            attendees << QSharedPointer<Attendee>::create(attendee);
        }
        // Called for an empty list as well, so a task without attendees also checks that inserting
        // nothing reports success. The rows are tied to their task by nothing but the list name
        // and UID passed here.
        QVERIFY(m_participants->insert(task.mailbox, int(task.uid), attendees));
        Tasks::TaskFileDbProvider::Vector files;
        for (const Tasks::File& file : task.files) {
            files << QSharedPointer<Tasks::File>::create(file);
        }
        QVERIFY(m_files->insert(task.mailbox, int(task.uid), files));
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // The connection has a fixed name, which cleanup() must free again before the next init()
        // registers it.
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tasks"));
        m_db.setDatabaseName(m_dir.filePath(QStringLiteral("alice_tasks.db")));
        QVERIFY(m_db.open());
        m_tasks = std::make_unique<Tasks::TaskDbProvider>(m_db);
        m_participants = std::make_unique<Tasks::ParticipantDbProvider>(m_db);
        m_files = std::make_unique<Tasks::TaskFileDbProvider>(m_db);
        // The database file is new in every test. Once these calls are done the three tables
        // exist, which tablesHaveTheirColumnsAndKey confirms from sqlite_master.
        QVERIFY(m_tasks->prepare());
        QVERIFY(m_participants->prepare());
        QVERIFY(m_files->prepare());
    }
    void cleanup()
    {
        // The order matters: Qt warns and leaves queries unusable if a connection is removed while
        // something still uses it. The providers go first, then the member handle is replaced by
        // an empty one, and removeDatabase() comes last.
        m_tasks.reset();
        m_participants.reset();
        m_files.reset();
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("tasks"));
        // The directory is kept for the whole run, so the file itself has to go or the next test
        // would start with this test's rows.
        QFile::remove(m_dir.filePath(QStringLiteral("alice_tasks.db")));
    }

    // SQLite keeps the text of the CREATE statement, so this pins column order, types, nullability
    // and the unique key literally. simplified() folds runs of white space, so line breaks in the
    // statement do not matter. If a table is absent, value(0) gives an empty string and the
    // comparison fails.
    void tablesHaveTheirColumnsAndKey()
    {
        QCOMPARE(rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Task'")).value(0).simplified(),
            QStringLiteral("CREATE TABLE \"Task\" (\"Mailbox\" TEXT NOT NULL, \"UID\" INTEGER NOT NULL, "
                           "\"ORIGUID\" INTEGER NOT NULL, \"TaskUid\" TEXT NOT NULL, \"Sequence\" INTEGER, "
                           "\"IsOrganizer\" INTEGER NOT NULL, \"OrganizerUserName\" TEXT NOT NULL, "
                           "\"OrganizerRealName\" TEXT, \"Subject\" TEXT, \"Description\" TEXT, \"Completed\" INTEGER, "
                           "\"Priority\" INTEGER, \"CreatedAt\" DATETIME NOT NULL, \"StartAt\" DATETIME, "
                           "\"EndAt\" DATETIME, \"LastModified\" DATETIME, \"DtStamp\" DATETIME, "
                           "UNIQUE (Mailbox,UID))"));
        // There is no column for the role, and no unique key: the table itself would accept the
        // same attendee twice for one task.
        QCOMPARE(rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Participant'")).value(0).simplified(),
            QStringLiteral("CREATE TABLE \"Participant\" (\"Mailbox\" TEXT NOT NULL, \"UID\" INTEGER NOT NULL, "
                           "\"UserName\" TEXT NOT NULL, \"RealName\" TEXT, \"Partstat\" INTEGER, \"RSVP\" INTEGER)"));
        QCOMPARE(rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'File'")).value(0).simplified(),
            QStringLiteral("CREATE TABLE \"File\" (\"Mailbox\" TEXT NOT NULL, \"UID\" INTEGER NOT NULL, "
                           "\"Name\" TEXT NOT NULL, \"PartId\" TEXT NOT NULL, \"Size\" INTEGER NOT NULL)"));
    }

    void taskReadsBackAsWritten()
    {
        Task task = makeTask(QStringLiteral("Tasks"), 7, 3, QStringLiteral("u-7"));
        task.sequence = 2;
        task.isOrganizer = true;
        task.organizer.realName = QStringLiteral("Alice");
        // Both kinds of quote and the semicolon have a meaning in SQL, so the subject comes back
        // unchanged only if the value is bound or escaped.
        task.subject = QStringLiteral("Subject ' \" ;");
        task.description = QStringLiteral("Описание");
        task.completed = 100;
        task.priority = Tasks::Priority(3);
        task.dtStamp = QDateTime(QDate(2024, 2, 1), QTime(8, 0), Qt::UTC);
        task.endAt = QDateTime(QDate(2024, 2, 10), QTime(18, 0, 5), Qt::UTC);
        // The zone of a stored date-time is replaced by UTC, not converted.
        task.startAt = QDateTime(QDate(2024, 2, 2), QTime(10, 0), Qt::OffsetFromUTC, 3 * 3600);
        store(task);

        const auto back = m_tasks->selectByMailboxAndUid(QStringLiteral("Tasks"), 7);
        QVERIFY(back);
        QCOMPARE(back->origUid, 3u);
        QCOMPARE(back->taskUid, QStringLiteral("u-7"));
        QCOMPARE(back->sequence, std::optional<quint32>(2));
        QVERIFY(back->isOrganizer);
        QCOMPARE(back->organizer.realName, QStringLiteral("Alice"));
        QCOMPARE(back->subject, task.subject);
        QCOMPARE(back->description, task.description);
        QCOMPARE(back->completed, std::optional<quint8>(100));
        QCOMPARE(int(*back->priority), 3);
        QCOMPARE(back->createdAt, task.createdAt);
        // Comparing two QDateTime values compares instants, so the zone needs a check of its own.
        QCOMPARE(back->createdAt.timeSpec(), Qt::UTC);
        QCOMPARE(back->endAt, task.endAt);
        QCOMPARE(back->dtStamp, task.dtStamp);
        // 10:00 at +03:00 is the instant 07:00 UTC, but 10:00 UTC comes back. A caller that needs
        // the instant kept has to convert to UTC before storing.
        QCOMPARE(back->startAt, QDateTime(QDate(2024, 2, 2), QTime(10, 0), Qt::UTC));
        QVERIFY(!back->lastModified.isValid());
        QVERIFY(back->participants.isEmpty() && back->files.isEmpty());
    }

    void absentValuesStayAbsent()
    {
        const Task task = makeTask(QStringLiteral("Tasks"), 1, 1, QStringLiteral("u-1"));
        store(task);
        // Reads the columns directly, because an empty real name read through the provider would
        // look the same whether NULL or an empty text had been stored.
        QCOMPARE(rows(QStringLiteral("SELECT Sequence, OrganizerRealName, Completed, Priority, StartAt, EndAt, "
                                     "LastModified, DtStamp FROM Task")),
            QStringList { QStringLiteral("NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL") });
        const auto back = m_tasks->selectByMailboxAndUid(QStringLiteral("Tasks"), 1);
        QVERIFY(back);
        QVERIFY(!back->sequence && !back->completed && !back->priority);
        QVERIFY(back->organizer.realName.isEmpty());
        QVERIFY(!back->startAt.isValid() && !back->dtStamp.isValid());
    }

    void sameListAndUidIsReplaced()
    {
        Task first = makeTask(QStringLiteral("Tasks"), 5, 5, QStringLiteral("u-5"));
        first.subject = QStringLiteral("first");
        store(first);
        // The copy keeps the list name and UID, the pair under the table's unique key, and differs
        // in the subject alone. The SELECT below has no condition, so a leftover first row would
        // show up as a second entry.
        Task second = first;
        second.subject = QStringLiteral("second");
        QVERIFY(m_tasks->replace(QSharedPointer<Task>::create(second)));
        QCOMPARE(rows(QStringLiteral("SELECT Subject FROM Task")), QStringList { QStringLiteral("second") });
    }

    void attendeesKeepAllButTheirRole()
    {
        Task task = makeTask(QStringLiteral("Tasks"), 2, 2, QStringLiteral("u-2"));
        task.participants << Attendee(
            Kestrune::Mail::Address(QStringLiteral("bob@example.test"), QStringLiteral("Bob")),
            Kestrune::Calendars::OptParticipant, Kestrune::Calendars::Accepted, false);
        task.participants << Attendee(Kestrune::Mail::Address(QStringLiteral("carol@example.test"), QString()),
            Kestrune::Calendars::ReqParticipant, Kestrune::Calendars::NeedsAction, true);
        store(task);
        const auto back = m_participants->selectByMailboxAndUid(QStringLiteral("Tasks"), 2);
        QCOMPARE(back.size(), 2);
        QCOMPARE(back.at(0)->getAddress().getPeer(), QStringLiteral("bob@example.test"));
        QCOMPARE(back.at(0)->getAddress().getRealName(), QStringLiteral("Bob"));
        // Bob was stored as an optional participant and comes back as a required one, since the
        // table holds no role. Carol was required from the start, so her row could not show this.
        QCOMPARE(back.at(0)->getRole(), Kestrune::Calendars::ReqParticipant);
        QCOMPARE(back.at(0)->getPartstat(), Kestrune::Calendars::Accepted);
        QVERIFY(!back.at(0)->getRsvp());
        QCOMPARE(back.at(1)->getAddress().getPeer(), QStringLiteral("carol@example.test"));
        QVERIFY(back.at(1)->getRsvp());
        // Looking up an unknown UID is no error: attendees give an empty list and a task gives a
        // null pointer. Inserting an empty list succeeds too, here for UID 3, which has no task
        // row.
        QVERIFY(m_participants->selectByMailboxAndUid(QStringLiteral("Tasks"), 99).isEmpty());
        QVERIFY(m_participants->insert(QStringLiteral("Tasks"), 3, {}));
        QVERIFY(!m_tasks->selectByMailboxAndUid(QStringLiteral("Tasks"), 99));
    }

    void removeByOrigUidTakesTheTaskWithItsRowsInOneList()
    {
        for (const QString& list : { QStringLiteral("Tasks"), QStringLiteral("Other") }) {
            // Both lists hold the same UID 4 and original UID 9, so a removal that ignored the
            // list name would empty both. The two numbers differ on purpose: Participant and File
            // have no ORIGUID column, so 9 must first be turned into UID 4 through the Task table.
            Task task = makeTask(list, 4, 9, QStringLiteral("u-9"));
            task.participants << Attendee(Kestrune::Mail::Address(QStringLiteral("bob@example.test"), QString()));
            task.files << Tasks::File { QStringLiteral("a.txt"), QStringLiteral("2"), 12 };
            store(task);
        }
        store(makeTask(QStringLiteral("Tasks"), 5, 10, QStringLiteral("u-10")));
        // Attendees and files first: they are found through the task rows.
        QVERIFY(m_files->removeByOrigUid(QStringLiteral("Tasks"), 9));
        QVERIFY(m_participants->removeByOrigUid(QStringLiteral("Tasks"), 9));
        QVERIFY(m_tasks->removeByOrigUid(QStringLiteral("Tasks"), 9));
        QCOMPARE(rows(QStringLiteral("SELECT Mailbox, UID FROM Task ORDER BY Mailbox, UID")),
            (QStringList { QStringLiteral("Other|4"), QStringLiteral("Tasks|5") }));
        QCOMPARE(
            rows(QStringLiteral("SELECT Mailbox, UID FROM Participant")), QStringList { QStringLiteral("Other|4") });
        QCOMPARE(rows(QStringLiteral("SELECT Mailbox, UID, Name, PartId, Size FROM File")),
            QStringList { QStringLiteral("Other|4|a.txt|2|12") });
    }

    void renamedListMovesEveryRow()
    {
        Task task = makeTask(QStringLiteral("Old"), 1, 1, QStringLiteral("u-1"));
        task.participants << Attendee(Kestrune::Mail::Address(QStringLiteral("bob@example.test"), QString()));
        task.files << Tasks::File { QStringLiteral("a.txt"), QStringLiteral("2"), 12 };
        store(task);
        store(makeTask(QStringLiteral("New"), 2, 2, QStringLiteral("u-2")));
        // Every table stores the list name itself, so a rename takes three updates. The moved task
        // has UID 1 and the one already in the new list UID 2; equal UIDs would clash with the
        // unique key on list and UID.
        QVERIFY(m_tasks->updateMailbox(u"Old", u"New"));
        QVERIFY(m_participants->updateMailbox(u"Old", u"New"));
        QVERIFY(m_files->updateMailbox(u"Old", u"New"));
        for (const QString& table : { QStringLiteral("Task"), QStringLiteral("Participant"), QStringLiteral("File") }) {
            QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Mailbox = 'Old'").arg(table)),
                QStringList { QStringLiteral("0") });
        }
        // Counts the moved task together with the one that was in the list before.
        QCOMPARE(m_tasks->selectByMailbox(QStringLiteral("New")).size(), 2);
        QCOMPARE(m_files->selectByMailboxAndUid(QStringLiteral("New"), 1).size(), 1);
        QVERIFY(m_tasks->selectFirstByObjectUidAndMailbox(QStringLiteral("u-1"), QStringLiteral("New")));
        QVERIFY(!m_tasks->selectFirstByObjectUidAndMailbox(QStringLiteral("u-1"), QStringLiteral("Old")));
        QCOMPARE(m_tasks->selectFirstByObjectUid(QStringLiteral("u-2"))->uid, 2u);
        // Both tasks are in this list by now, so removing it must leave the Task table empty.
        QVERIFY(m_tasks->removeByMailbox(QStringLiteral("New")));
        QVERIFY(m_tasks->select().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTaskTables)
#include "tst_tasktables.moc"
