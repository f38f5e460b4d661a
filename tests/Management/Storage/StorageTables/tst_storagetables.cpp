/*
 * Runs the providers of the StorageFiles and StorageFileDirs tables, and the update scripts of the
 * storage database, against SQLite databases in a temporary directory. Each test opens a database
 * of its own and reads it back through a provider's select() or, to see the stored form without
 * the provider's conversions, through raw SQL. The provider tests call prepare() before anything
 * else, since it creates the tables. The two script tests build old tables by hand instead, and
 * call InitStorageDatabaseScripts() before they run a script.
 */
#include "../Support/StorageLogCapture.h"

#include "Agent/AgentManager.h"
#include "Database/OfflineChangesDbProvider.h"
#include "Database/UpdateDbProvider.h"
#include "Storage/StorageFileDbProvider.h"
#include "Storage/StorageFileDirDbProvider.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using Kestrune::Environment::ObjectState;
using Kestrune::Storage::StorageFile;
using Kestrune::Storage::StorageFileDir;

namespace {

// Takes the first value of each row as text, so a NULL comes out as an empty string. A statement
// that fails gives a single "error: ..." entry, which makes the comparison in the caller print the
// database's message instead of an empty list.
QStringList column(QSqlDatabase db, const QString& sql)
{
    QStringList values;
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        return { QStringLiteral("error: ") + query.lastError().text() };
    }
    while (query.next()) {
        values << query.value(0).toString();
    }
    return values;
}

} // namespace

// The tests share only the directory and the counter, so none depends on rows another one left
// behind.
class TestStorageTables : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Raised before use, so the names run storage1, storage2 and so on, and no two tests ask for
    // the same one.
    int m_counter = 0;

    // A failed open is only logged; the unopened connection is still returned, and the test then
    // fails at its first checked statement.
    QSqlDatabase openDatabase()
    {
        const QString name = QStringLiteral("storage%1").arg(++m_counter);
        QSqlDatabase db = AgentManager::createDbConnection(nullptr, m_dir.path(), name);
        if (!db.open()) {
            qWarning() << db.lastError().text();
        }
        return db;
    }

private Q_SLOTS:
    void preparingTwiceSucceedsAndDeclaresTheColumns()
    {
        QSqlDatabase db = openDatabase();
        StorageFileDbProvider files(db);
        StorageFileDirDbProvider dirs(db);
        QVERIFY(files.prepare());
        QVERIFY(dirs.prepare());
        // The second round meets tables and indexes that exist already and must still succeed.
        QVERIFY(files.prepare());
        QVERIFY(dirs.prepare());
        // Sorting by cid gives the order of declaration, so a moved column fails here as well as a
        // missing one.
        QCOMPARE(column(db, QStringLiteral("SELECT name FROM pragma_table_info('StorageFiles') ORDER BY cid")),
            QStringList({ "IID", "FullName", "Name", "Size", "TimeModified", "LocalTimeModified", "AccessPwd", "ACL",
                "ObjectState" }));
        QCOMPARE(column(db, QStringLiteral("SELECT name FROM pragma_table_info('StorageFileDirs') ORDER BY cid")),
            QStringList({ "IID", "FullName", "Name", "AccessPwd", "ACL", "ObjectState" }));
        // The word notnull is quoted because it is an SQLite keyword. IID is absent from the
        // result, so it has to be declared NOT NULL explicitly: a plain INTEGER PRIMARY KEY would
        // be listed here too.
        QCOMPARE(column(db, QStringLiteral("SELECT name FROM pragma_table_info('StorageFiles') WHERE \"notnull\" = 0")),
            QStringList({ "Name" }));
        QCOMPARE(column(db,
                     QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE "
                                    "'Storage%FullNameIndex' ORDER BY name")),
            QStringList({ "StorageFileDirs_FullNameIndex", "StorageFiles_FullNameIndex" }));
    }

    void aFileFromTheServerRoundTripsWithEmptyText()
    {
        QSqlDatabase db = openDatabase();
        StorageFileDbProvider files(db);
        QVERIFY(files.prepare());
        // A UTC time in whole seconds keeps the comparison below independent of the machine's time
        // zone.
        const QDateTime modified(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);
        auto file = QSharedPointer<StorageFile>::create(
            QStringLiteral("docs"), QStringLiteral("a.pdf"), nullptr, 1234, modified);
        file->setObjectState(ObjectState::osSynced);
        QVERIFY(files.insert(file));
        // insert() writes the id of the new row back into the entry it was given.
        QVERIFY(file->iid() > 0);
        // In SQL, joining anything with NULL gives NULL, which column() would show as an empty
        // string. Getting the two bars proves that all three columns hold empty text.
        QCOMPARE(
            column(db, QStringLiteral("SELECT LocalTimeModified || '|' || AccessPwd || '|' || ACL FROM StorageFiles")),
            QStringList({ "||" }));

        const auto rows = files.select();
        QCOMPARE(rows.size(), 1);
        const auto& read = rows.first();
        QCOMPARE(read->iid(), file->iid());
        QCOMPARE(read->fullName(), QStringLiteral("docs/a.pdf"));
        QCOMPARE(read->name(), QStringLiteral("a.pdf"));
        QCOMPARE(read->size(), qint64(1234));
        QCOMPARE(read->timeModified(), modified);
        // The empty text stored for the local time reads back as an invalid QDateTime.
        QVERIFY(!read->localTimeModified().isValid());
        QVERIFY(read->accessPwd().isEmpty());
        QVERIFY(read->acl().isEmpty());
        QCOMPARE(read->objectState(), ObjectState::osSynced);
    }

    void directoryRightsRoundTripAsFolderRecords()
    {
        QSqlDatabase db = openDatabase();
        StorageFileDirDbProvider dirs(db);
        QVERIFY(dirs.prepare());
        auto dir = QSharedPointer<StorageFileDir>::create(QString(), QStringLiteral("shared"));
        dir->parseAcl(QStringLiteral("<ACL><subKey key=\"bob\">lr</subKey><subKey key=\"#all\">l</subKey></ACL>"));
        dir->setAccessPwd(QStringLiteral("pw"));
        QVERIFY(dirs.insert(dir));
        // value(0) gives a null pointer when there are no rows, so the check below fails cleanly
        // where first() would not be allowed on an empty list.
        const auto read = dirs.select().value(0);
        QVERIFY(read);
        QCOMPARE(read->acl(), dir->acl());
        QCOMPARE(read->acl().getACL(QStringLiteral("bob")).type(), Kestrune::Environment::DomainType::Folder);
        QCOMPARE(read->accessPwd(), QStringLiteral("pw"));
    }

    void malformedStoredRightsReadAsNone()
    {
        QSqlDatabase db = openDatabase();
        StorageFileDirDbProvider dirs(db);
        QVERIFY(dirs.prepare());
        QSqlQuery query(db);
        // Raw SQL puts in rights text that breaks off inside a tag. The row must still be
        // returned, with empty rights, and not be dropped.
        QVERIFY(query.exec(QStringLiteral("INSERT INTO StorageFileDirs (FullName, Name, AccessPwd, ACL, ObjectState) "
                                          "VALUES ('d', 'd', '', '<ACLNote><aclElem', 5)")));
        const auto read = dirs.select().value(0);
        QVERIFY(read);
        QVERIFY(read->acl().isEmpty());
    }

    void aSecondRowOfTheSameFullNameIsRefused()
    {
        QSqlDatabase db = openDatabase();
        StorageFileDbProvider files(db);
        QVERIFY(files.prepare());
        QVERIFY(files.insert(QSharedPointer<StorageFile>::create(QString(), QStringLiteral("a/x"))));
        // A separate entry with no id of its own, so the full name is all that clashes. The
        // refusal must leave an error in lastError() and the first row in place.
        QVERIFY(!files.insert(QSharedPointer<StorageFile>::create(QString(), QStringLiteral("a/x"))));
        QVERIFY(files.lastError().isValid());
        QCOMPARE(files.select().size(), 1);
    }

    void oldDatabasesAreUpdatedByTheScripts()
    {
        // Given a storage database last written by 3.0.9 with duplicate rows and other users' folders.
        InitStorageDatabaseScripts();
        QSqlDatabase db = openDatabase();
        QSqlQuery query(db);
        for (const char* statement : {
                 "CREATE TABLE Version (version TEXT);",
                 "INSERT INTO Version VALUES ('3.0.9');",
                 "CREATE TABLE StorageFiles (IID INTEGER PRIMARY KEY AUTOINCREMENT, FullName TEXT, Name TEXT, Size "
                 "INTEGER, TimeModified DATETIME, LocalTimeModified DATETIME, AccessPwd TEXT, ACL TEXT, ObjectState "
                 "INTEGER);",
                 "CREATE TABLE StorageFileDirs (IID INTEGER PRIMARY KEY AUTOINCREMENT, FullName TEXT, Name TEXT, "
                 "AccessPwd TEXT, ACL TEXT, ObjectState INTEGER);",
                 "CREATE TABLE Dir_OfflineChanges (ID INTEGER PRIMARY KEY AUTOINCREMENT, IID INTEGER, Command TEXT, "
                 "Param TEXT);",
                 "CREATE TABLE File_OfflineChanges (ID INTEGER PRIMARY KEY AUTOINCREMENT, IID INTEGER, Command TEXT, "
                 "Param TEXT);",
                 "INSERT INTO StorageFiles (IID, FullName) VALUES (4, 'a/x'), (7, 'a/x'), (9, 'a/x');",
                 "INSERT INTO StorageFileDirs (IID, FullName) VALUES (2, 'a'), (3, 'a'), (5, '~bob/share'), "
                 "(6, 'PubCal'), (8, 'pubcalendar'), (10, 'docs');",
             }) {
            QVERIFY2(query.exec(QString::fromLatin1(statement)), qPrintable(query.lastError().text()));
        }

        // Of the directories, 2 and 3 share the name 'a' and the smaller id stays; 5 lies under
        // another user, 6 and 8 are calendar publications, and 10 is untouched. IID sorts as a
        // number, so 2 comes before 10.
        QVERIFY(UpdateDbProvider(db).checkUpdate(QStringLiteral("storage")));

        // Then one row per full name is left, others' folders and calendar publications are
        // gone, every file is forgotten and the journals gained their error column.
        QCOMPARE(column(db, QStringLiteral("SELECT IID || ':' || FullName FROM StorageFileDirs ORDER BY IID")),
            QStringList({ "2:a", "10:docs" }));
        QCOMPARE(column(db, QStringLiteral("SELECT COUNT(*) FROM StorageFiles")), QStringList({ "0" }));
        QVERIFY(db.record(QStringLiteral("Dir_OfflineChanges")).contains(QStringLiteral("ErrorInfo")));
        QVERIFY(db.record(QStringLiteral("File_OfflineChanges")).contains(QStringLiteral("ErrorInfo")));
        QCOMPARE(column(db,
                     QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE "
                                    "'Storage%FullNameIndex' ORDER BY name")),
            QStringList({ "StorageFileDirs_FullNameIndex", "StorageFiles_FullNameIndex" }));
        // The providers must also accept tables that the scripts, and not prepare(), brought up to
        // date.
        QVERIFY(StorageFileDirDbProvider(db).prepare());
        QVERIFY(StorageFileDbProvider(db).prepare());
    }

    // The full update empties StorageFiles, so which duplicate survives can only be seen by
    // running this script by itself.
    void theDuplicateScriptKeepsTheSmallestRowId()
    {
        // The first script alone, on the three rows of one full name.
        InitStorageDatabaseScripts();
        QSqlDatabase db = openDatabase();
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE StorageFiles (IID INTEGER PRIMARY KEY, FullName TEXT);")));
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE StorageFileDirs (IID INTEGER PRIMARY KEY, FullName TEXT);")));
        // Id 4 is neither the first nor the last row inserted, so keeping it cannot come from
        // insertion order.
        QVERIFY(query.exec(QStringLiteral("INSERT INTO StorageFiles VALUES (9, 'a/x'), (4, 'a/x'), (7, 'a/x');")));
        QFile script(QStringLiteral(":/dbupdate/update_storage-3.0.10.sql"));
        QVERIFY(script.open(QIODevice::ReadOnly));
        // The SQLite driver runs one statement per exec(), hence the split. It holds only while
        // the script has no semicolon inside a literal, comment or trigger body; the blank piece
        // after the last semicolon is skipped.
        for (const QString& statement : QString::fromUtf8(script.readAll()).split(QLatin1Char(';'))) {
            if (!statement.trimmed().isEmpty()) {
                QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
            }
        }
        QCOMPARE(column(db, QStringLiteral("SELECT IID FROM StorageFiles")), QStringList({ "4" }));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc include has to follow
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestStorageTables)
#include "tst_storagetables.moc"
