// Older "tasks" databases on real SQLite files, brought up to this version as the task
// manager does when it opens them, then read through this version's tables.

#include "Database/UpdateDbProvider.h"
#include "Forms/Tasks/Database/ActionDbProviders.h"
#include "Tasks/Database/TaskDbProvider.h"
#include "Tasks/Database/TasksDatabaseUpdate.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The tables as clients before 4.5.3 made them: no "LastModified", queued publishes with a
// "Completed" flag.
const char* const OldTaskTable
    = "CREATE TABLE \"Task\" (\"Mailbox\" TEXT NOT NULL, \"UID\" INTEGER NOT NULL, \"ORIGUID\" INTEGER NOT NULL, "
      "\"TaskUid\" TEXT NOT NULL, \"Sequence\" INTEGER, \"IsOrganizer\" INTEGER, \"OrganizerUserName\" TEXT, "
      "\"OrganizerRealName\" TEXT, \"Subject\" TEXT, \"Description\" TEXT, \"Completed\" INTEGER, \"Priority\" "
      "INTEGER, \"CreatedAt\" DATETIME, \"StartAt\" DATETIME, \"EndAt\" DATETIME, \"DtStamp\" DATETIME, "
      "UNIQUE(\"Mailbox\", \"UID\"))";
const char* const OldPublishTable
    = "CREATE TABLE \"UserAction_Publish\" (\"UUID\" TEXT PRIMARY KEY NOT NULL, \"Mailbox\" TEXT, \"Subject\" TEXT, "
      "\"Description\" TEXT, \"Priority\" INTEGER, \"Deadline\" DATETIME, \"Organizer\" TEXT, \"Assignee\" TEXT, "
      "\"LocalFiles\" TEXT, \"CloudFiles\" TEXT, \"CopyFiles\" TEXT, \"ItemUid\" TEXT, \"Sequence\" INTEGER, "
      "\"Completed\" INTEGER)";

} // namespace

class TestTasksDatabaseUpdate : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QSqlDatabase m_db;
    int m_run = 0;

    void exec(const QString& sql)
    {
        QSqlQuery query(m_db);
        QVERIFY2(query.exec(sql), qPrintable(sql + QLatin1String(": ") + query.lastError().text()));
    }

    QStringList column(const QString& sql)
    {
        QStringList out;
        QSqlQuery query(m_db);
        if (!query.exec(sql)) {
            return { query.lastError().text() };
        }
        while (query.next()) {
            out << (query.isNull(0) ? QStringLiteral("NULL") : query.value(0).toString());
        }
        return out;
    }

    QString version() { return column(QStringLiteral("SELECT Version FROM Version")).join(QLatin1Char(',')); }

    /// "name type pk notnull" of each column, for comparing a table's form.
    QStringList form(const QString& table)
    {
        return column(
            QStringLiteral("SELECT name || ' ' || type || ' ' || pk || ' ' || \"notnull\" FROM pragma_table_info('%1')")
                .arg(table));
    }

    /// A file last brought up to date by @p recorded, with a task starting before 1980 and
    /// one after, and three queued publishes (done, not done, half done).
    void makeOldFile(const QString& recorded, bool withPublishTable)
    {
        exec(QStringLiteral("CREATE TABLE \"Version\" (\"Version\" TEXT NOT NULL)"));
        exec(QStringLiteral("INSERT INTO Version VALUES ('%1')").arg(recorded));
        exec(QLatin1String(OldTaskTable));
        if (QVersionNumber::fromString(recorded) >= QVersionNumber(4, 5, 3)) {
            exec(QStringLiteral("ALTER TABLE Task ADD COLUMN LastModified DATETIME"));
        }
        exec(QStringLiteral("INSERT INTO Task (Mailbox, UID, ORIGUID, TaskUid, StartAt) VALUES "
                            "('Tasks', 1, 1, 'old', '1970-01-01T00:00:00.000Z'), "
                            "('Tasks', 2, 2, 'new', '2024-05-01T08:00:00.000Z')"));
        exec(QStringLiteral("CREATE TABLE TaskSyncState (Mailbox TEXT PRIMARY KEY NOT NULL, SyncId TEXT NOT NULL)"));
        exec(QStringLiteral("INSERT INTO TaskSyncState VALUES ('Tasks', '42')"));
        // Enough rows to fill pages that an emptied file gives back.
        exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                            "INSERT INTO Task (Mailbox, UID, ORIGUID, TaskUid, Description) SELECT 'Filler', i, i, "
                            "'f' || i, hex(randomblob(200)) FROM n"));
        if (withPublishTable) {
            exec(QLatin1String(OldPublishTable));
            exec(QStringLiteral("INSERT INTO UserAction_Publish (UUID, Mailbox, Completed) VALUES "
                                "('p-done', 'Tasks', 1), ('p-open', 'Tasks', 0), ('p-half', 'Tasks', 50)"));
        }
    }

    /// This version's form of a queued actions' table (UserAction_Publish, UserAction_Cancel),
    /// made by its provider on a new file.
    template <typename Provider = TasksUi::PublishActionDbProvider>
    QStringList currentForm(const QString& table = QStringLiteral("UserAction_Publish"))
    {
        QSqlDatabase fresh = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fresh"));
        fresh.setDatabaseName(m_dir.filePath(QStringLiteral("fresh_%1_%2.db").arg(m_run).arg(table)));
        fresh.open();
        Provider(fresh).prepare();
        QStringList out;
        QSqlQuery query(QStringLiteral("SELECT name || ' ' || type || ' ' || pk || ' ' || \"notnull\" FROM "
                                       "pragma_table_info('%1')")
                            .arg(table),
            fresh);
        while (query.next()) {
            out << query.value(0).toString();
        }
        query = QSqlQuery();
        fresh.close();
        fresh = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("fresh"));
        return out;
    }

    /// Checks that @p table has this version's form and holds one queued action, for the task
    /// @p uid, that does not know the task's iCalendar UID yet; gives that row, or null after a
    /// failed check.
    template <typename Provider>
    auto theOneQueuedRow(const QString& table, uint uid) ->
        typename std::decay_t<decltype(std::declval<Provider&>().select())>::value_type
    {
        const auto wanted = currentForm<Provider>(table);
        if (form(table) != wanted) {
            qWarning() << table << form(table) << "wanted" << wanted;
            return {};
        }
        Provider provider(m_db);
        if (!provider.prepare()) {
            return {};
        }
        const auto rows = provider.select();
        if (rows.size() != 1 || rows[0]->uid != uid || !rows[0]->taskUid.isEmpty()) {
            qWarning() << table << rows.size() << "rows" << (rows.isEmpty() ? 0u : rows[0]->uid);
            return {};
        }
        return rows[0];
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QCoreApplication::setApplicationVersion(QStringLiteral("4.7.14"));
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tasks"));
        m_db.setDatabaseName(m_dir.filePath(QStringLiteral("alice_tasks_%1.db").arg(++m_run)));
        QVERIFY(m_db.open());
    }

    void cleanup()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("tasks"));
    }

    void startTimesBefore1980AreClearedAndLastModifiedAdded()
    {
        makeOldFile(QStringLiteral("4.5.0"), false);
        // The step alone: the whole chain empties such a file at 4.6.8 right after.
        UpdateDbProvider updates(m_db);
        QVERIFY(updates.execUpdateScript(QStringLiteral(":/dbupdate/update_tasks-4.5.3.sql")));
        QCOMPARE(column(QStringLiteral("SELECT StartAt FROM Task WHERE Mailbox = 'Tasks' ORDER BY UID")),
            QStringList({ QStringLiteral("NULL"), QStringLiteral("2024-05-01T08:00:00.000Z") }));
        QVERIFY(form(QStringLiteral("Task")).contains(QStringLiteral("LastModified DATETIME 0 0")));
    }

    void aFileFromBefore468IsEmptiedAndMadeAfresh_data()
    {
        QTest::addColumn<QString>("recorded");
        QTest::addColumn<bool>("withPublishTable");
        QTest::newRow("4.5.0 with queued publishes") << QStringLiteral("4.5.0") << true;
        QTest::newRow("4.5.3 without") << QStringLiteral("4.5.3") << false;
    }

    void aFileFromBefore468IsEmptiedAndMadeAfresh()
    {
        QFETCH(QString, recorded);
        QFETCH(bool, withPublishTable);
        makeOldFile(recorded, withPublishTable);

        QVERIFY(Tasks::UpdateDatabase(m_db));
        QCOMPARE(version(), QStringLiteral("4.7.14"));
        // Everything but the version record is gone, the sync marks included, so the lists are
        // read again from the start; the queued publishes' and cancels' tables are in this
        // version's form.
        QCOMPARE(column(QStringLiteral("SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY name")),
            QStringList({ QStringLiteral("UserAction_Cancel"), QStringLiteral("UserAction_Publish"),
                QStringLiteral("Version") }));
        QCOMPARE(form(QStringLiteral("UserAction_Publish")), currentForm());
        const auto cancelForm
            = [this]() { return currentForm<TasksUi::CancelActionDbProvider>(QStringLiteral("UserAction_Cancel")); };
        QCOMPARE(form(QStringLiteral("UserAction_Cancel")), cancelForm());
        QCOMPARE(
            column(QStringLiteral("SELECT count(*) FROM UserAction_Publish")), QStringList { QStringLiteral("0") });
        // The pages of the dropped tables went back to the file system.
        QCOMPARE(column(QStringLiteral("PRAGMA freelist_count")), QStringList { QStringLiteral("0") });

        // This version's tables come up on it and work.
        Tasks::TaskDbProvider tasks(m_db);
        QVERIFY(tasks.prepare());
        QVERIFY(tasks.select().isEmpty());
        QVERIFY(TasksUi::PublishActionDbProvider(m_db).prepare());
    }

    void queuedPublishesReadTheirCompletionAsAPercentage_data()
    {
        QTest::addColumn<QString>("recorded");
        QTest::newRow("4.6.8") << QStringLiteral("4.6.8");
        QTest::newRow("4.7.0") << QStringLiteral("4.7.0");
    }

    void queuedPublishesReadTheirCompletionAsAPercentage()
    {
        QFETCH(QString, recorded);
        makeOldFile(recorded, true);
        // A queued cancel of that version: it keeps its place and reads as one without the
        // version it removes.
        exec(QStringLiteral("CREATE TABLE \"UserAction_Cancel\" (\"UUID\" TEXT PRIMARY KEY NOT NULL, \"Mailbox\" TEXT "
                            "NOT NULL, \"Uid\" INTEGER, \"SendRequests\" INTEGER)"));
        exec(QStringLiteral("INSERT INTO UserAction_Cancel VALUES ('c-1', 'Tasks', 7, 0)"));
        // And a queued move: it reads as one that does not know the task's iCalendar UID yet.
        exec(QStringLiteral("CREATE TABLE \"UserAction_Move\" (\"UUID\" TEXT PRIMARY KEY NOT NULL, \"SourceMailbox\" "
                            "TEXT NOT NULL, \"TargetMailbox\" TEXT NOT NULL, \"Uid\" INTEGER)"));
        exec(QStringLiteral("INSERT INTO UserAction_Move VALUES ('m-1', 'Tasks', 'Work', 9)"));

        QVERIFY(Tasks::UpdateDatabase(m_db));
        QCOMPARE(version(), QStringLiteral("4.7.14"));
        QCOMPARE(form(QStringLiteral("UserAction_Publish")), currentForm());
        const auto cancel = theOneQueuedRow<TasksUi::CancelActionDbProvider>(QStringLiteral("UserAction_Cancel"), 7);
        QVERIFY(cancel);
        QVERIFY(!cancel->sequence.has_value());
        QVERIFY(theOneQueuedRow<TasksUi::MoveActionDbProvider>(QStringLiteral("UserAction_Move"), 9));
        // The tasks and the sync marks stay.
        QCOMPARE(column(QStringLiteral("SELECT TaskUid FROM Task WHERE Mailbox = 'Tasks' ORDER BY UID")),
            QStringList({ QStringLiteral("old"), QStringLiteral("new") }));
        QCOMPARE(column(QStringLiteral("SELECT SyncId FROM TaskSyncState")), QStringList { QStringLiteral("42") });

        TasksUi::PublishActionDbProvider publishes(m_db);
        QVERIFY(publishes.prepare());
        QMap<QString, int> completion;
        for (const auto& row : publishes.select()) {
            QVERIFY(row->completion.has_value());
            completion.insert(row->uuid, *row->completion);
        }
        QCOMPARE(completion.value(QStringLiteral("p-done")), 100);
        QCOMPARE(completion.value(QStringLiteral("p-open")), 0);
        QCOMPARE(completion.value(QStringLiteral("p-half")), 50);
    }

    void aFileWhoseTaskPageNeverOpenedIsUpdatedToo()
    {
        makeOldFile(QStringLiteral("4.7.0"), false);
        QVERIFY(Tasks::UpdateDatabase(m_db));
        QCOMPARE(version(), QStringLiteral("4.7.14"));
        QCOMPARE(form(QStringLiteral("UserAction_Publish")), currentForm());
    }

    // What a start of 4.7.14 left when its schema update failed half-way (the task bridge's
    // connection wrote beside it): the version of 4.7.4 and the queued publishes in its form.
    void aFileLeftAt474GetsTheQueuedPublishesLaterColumns()
    {
        makeOldFile(QStringLiteral("4.7.4"), true);
        exec(QStringLiteral("ALTER TABLE UserAction_Publish RENAME COLUMN Completed TO Completion"));
        QVERIFY(!form(QStringLiteral("UserAction_Publish"))
                     .join(QLatin1Char(','))
                     .contains(QLatin1String("Participation")));
        QVERIFY(Tasks::UpdateDatabase(m_db));
        QCOMPARE(version(), QStringLiteral("4.7.14"));
        QCOMPARE(form(QStringLiteral("UserAction_Publish")), currentForm());
        QCOMPARE(column(QStringLiteral("SELECT UUID || ':' || Completion FROM UserAction_Publish ORDER BY UUID")),
            QStringList({ QStringLiteral("p-done:1"), QStringLiteral("p-half:50"), QStringLiteral("p-open:0") }));
        // A kept composer's row is written in full.
        TasksUi::PublishActionDbProvider publishes(m_db);
        QVERIFY(publishes.prepare());
        auto kept = QSharedPointer<TasksUi::PublishActionPayload>::create();
        kept->uuid = QStringLiteral("p-kept");
        kept->subject = QStringLiteral("Kept at quit");
        TasksUi::PublishActionPayload::Participation participation;
        participation.assignee = QStringLiteral("bob@example.test");
        kept->participation = participation;
        QVERIFY2(publishes.replace(kept), qPrintable(publishes.lastError().text()));
        QCOMPARE(column(QStringLiteral("SELECT count(*) FROM UserAction_Publish WHERE Participation IS NOT NULL")),
            QStringList { QStringLiteral("1") });
    }

    void aCurrentFileIsLeftAsItIs()
    {
        makeOldFile(QStringLiteral("4.7.4"), false);
        TasksUi::PublishActionDbProvider(m_db).prepare();
        exec(QStringLiteral("INSERT INTO UserAction_Publish (UUID, Completion) VALUES ('p-1', 1)"));
        QVERIFY(Tasks::UpdateDatabase(m_db));
        QCOMPARE(version(), QStringLiteral("4.7.14"));
        QCOMPARE(
            column(QStringLiteral("SELECT Completion FROM UserAction_Publish")), QStringList { QStringLiteral("1") });
        QCOMPARE(column(QStringLiteral("SELECT count(*) FROM Task WHERE Mailbox = 'Tasks'")),
            QStringList { QStringLiteral("2") });
    }
};

QTEST_GUILESS_MAIN(TestTasksDatabaseUpdate)
#include "tst_tasksdatabaseupdate.moc"
