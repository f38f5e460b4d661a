/*
 * Tests the mapping of entities to table rows on real SQLite files: creating tables, writing
 * single rows and batches, reading by key or condition, and reporting errors. For a test function,
 * init() starts a log capture and opens a new file, and the provider under test turns Note objects
 * into statements on that connection. Larger reads and batches go through NativeSelect and
 * NativeWrite, whose results are compared with those of Qt's own driver. Many checks look at three
 * things together: the return value, the provider's error state and the captured log. Two SQL
 * functions registered once for the run make a chosen row fail or cancel its statement.
 */
#include "../DatabaseTestSupport.h"

#include "Database/NativeSelect.h"
#include "Database/NativeWrite.h"
#include "LibCore/DatabaseTransaction.h"

#include <QSqlError>
#include <QSqlField>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

#include <stdexcept>

using namespace DatabaseTest;

namespace {

// Bound as a value in statements that fail, so a search of the log shows whether bound values leak
// into the messages.
const QString Secret = QStringLiteral("SECRET-VALUE-7731");

/// A table without a primary key.
class KeylessDbProvider : public DbProvider<Note>
{
public:
    // Without a key there is no condition that picks out one row, which is what update() and
    // remove() by entity need.
    explicit KeylessDbProvider(const QSqlDatabase& db)
        : DbProvider<Note>(QStringLiteral("Keyless"), db)
    {
        // The argument true makes the column NOT NULL, and the value after it is the column's
        // default, as in "Size INTEGER NOT NULL DEFAULT 0".
        mapFieldM(QStringLiteral("Subject"), &Note::setSubject, &Note::subject, true);
        mapFieldM(QStringLiteral("Size"), &Note::setSize, &Note::size, true, 0);
    }
};

/// A table whose column Parent references Notes(ID), deferred: violations show at commit.
class ChildDbProvider : public DbProvider<Note>
{
public:
    explicit ChildDbProvider(const QSqlDatabase& db)
        : DbProvider<Note>(QStringLiteral("Children"), db)
    {
        mapFieldM(
            DbProviderData("ID", DbProviderData::PrimaryKey | DbProviderData::AutoIncrement), &Note::setId, &Note::id);
        // Parent is fed from the note's size, so a test chooses the referenced row with setSize():
        // 12345 is a parent that does not exist.
        mapFieldM(QStringLiteral("Parent"), &Note::setSize, &Note::size, true);
    }
};

/// A table keyed by two columns, UID and Subject: rows share either part but not both.
class PairKeyDbProvider : public DbProvider<Note>
{
public:
    explicit PairKeyDbProvider(const QSqlDatabase& db)
        : DbProvider<Note>(QStringLiteral("Pairs"), db)
    {
        using C = DbProviderData;
        // Both columns carry the PrimaryKey flag and neither is generated, so the caller supplies
        // the whole key.
        mapFieldM(C(QStringLiteral("UID"), C::PrimaryKey | C::NotNull), &Note::setUid, &Note::uid);
        mapFieldM(C(QStringLiteral("Subject"), C::PrimaryKey | C::NotNull), &Note::setSubject, &Note::subject);
        mapFieldM(QStringLiteral("Size"), &Note::setSize, &Note::size, true, 0);
    }
};

int count(const QSqlDatabase& db, const QString& table)
{
    // Gives -1 when the query returns no row, for instance because the table is missing, so that a
    // missing table is not taken for an empty one.
    return column(db, QStringLiteral("SELECT count() FROM \"%1\"").arg(table)).value(0, -1).toInt();
}

bool exec(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        // Helper statements report through qWarning and not through the captured "database"
        // logger, so they do not disturb checks of m_log.
        qWarning() << sql << query.lastError().text();
        return false;
    }
    return true;
}

/// A second connection on the same file that does not wait for locks. It runs no
/// settings script, which would switch the file back to WAL.
QSqlDatabase otherConnection(const QSqlDatabase& db)
{
    // The handle is returned whether or not it could be opened, so callers check isOpen()
    // themselves.
    QSqlDatabase other
        = QSqlDatabase::addDatabase(QString::fromLatin1(SqliteCipherDriver::DriverName), QStringLiteral("other"));
    other.setDatabaseName(db.databaseName());
    if (other.open()) {
        exec(other, QStringLiteral("PRAGMA busy_timeout = 0"));
    }
    return other;
}

} // namespace

class DbProviderTest : public QObject
{
    Q_OBJECT

private:
    // Static because the SQL function that reads it is registered once for the whole run and knows
    // nothing of the test object. Null means that no statement is to be interrupted.
    static inline QSqlDriver* s_interrupted = nullptr;
    FreshDatabase m_fresh;
    QSqlDatabase& m_db = m_fresh.db;
    LogCapture* m_log = nullptr;

private Q_SLOTS:
    // Runs once, before the first init() opens a connection, so the functions are known to the
    // driver by the time the tests use them.
    void initTestCase()
    {
        // RefuseRow(value, refused) fails the statement on the row where they are equal.
        SqliteCipherDriver::registerFunction("RefuseRow", 2, [](const QVariantList& args) -> QVariant {
            // The exception's text becomes the statement's SQL error, which a test below finds in
            // lastError().
            if (args[0] == args[1]) {
                throw std::runtime_error("row refused");
            }
            return 1;
        });
        // InterruptAt(value, target) cancels the running statement, as the program's cancel
        // of a read does, on the row where they are equal.
        SqliteCipherDriver::registerFunction("InterruptAt", 2, [](const QVariantList& args) -> QVariant {
            if (args[0] == args[1] && s_interrupted != nullptr) {
                s_interrupted->cancelQuery();
            }
            // The result 1 counts as true in a WHERE clause, so rows that are not the target pass
            // the filter.
            return 1;
        });
    }

    void init()
    {
        // The capture starts before the database opens and, in cleanup(), ends after it closes, so
        // messages from both steps are caught as well.
        m_log = new LogCapture;
        m_fresh.open();
        QVERIFY(m_db.isOpen());
    }

    void cleanup()
    {
        m_fresh.close();
        delete m_log;
    }

    void prepareCreatesTableAndIndexesOnce()
    {
        NoteDbProvider notes(m_db);
        QVERIFY(notes.prepare());
        // SQLite makes its own index for a UNIQUE column and stores no SQL text for it, so the
        // condition on sql leaves just the declared indexes. Their names are the table and the
        // columns joined by underscores.
        QCOMPARE(column(m_db,
                     "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Notes' AND sql "
                     "IS NOT NULL ORDER BY name"),
            QVariantList({ "Notes_Date", "Notes_Subject_Size" }));
        // SQLite stores the statement without IF NOT EXISTS. UID is unique twice, once by its
        // column flag and once through the unique fields of the upsert, and the ignored column
        // Cache is created all the same.
        QCOMPARE(column(m_db, "SELECT sql FROM sqlite_master WHERE name = 'Notes'").value(0).toString(),
            QStringLiteral(
                "CREATE TABLE \"Notes\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, \"UID\" TEXT NOT "
                "NULL UNIQUE, \"Subject\" TEXT NOT NULL, \"Date\" DATETIME, \"Size\" INTEGER NOT NULL "
                "DEFAULT 0, \"Flags\" INTEGER NOT NULL DEFAULT 0, \"Kind\" INTEGER NOT NULL DEFAULT 0, "
                "\"Pinned\" INTEGER NOT NULL DEFAULT 0, \"Body\" BLOB, \"Score\" REAL NOT NULL DEFAULT 0, "
                "\"Cache\" TEXT, UNIQUE (UID))"));

        // A second prepare runs CREATE TABLE again but no index statement.
        QSqlQuery(m_db).exec("DROP INDEX \"Notes_Date\"");
        QVERIFY(notes.prepare());
        QCOMPARE(column(m_db, "SELECT count() FROM sqlite_master WHERE name = 'Notes_Date'"), QVariantList({ 0 }));

        // A table that already exists keeps its columns.
        QSqlQuery(m_db).exec("CREATE TABLE Other (Date TEXT, Subject TEXT, Size INTEGER)");
        // The table has exactly the three columns that the two declared index groups use, so the
        // indexes can be made although the rest of the mapped columns are missing.
        NoteDbProvider other(m_db, "Other");
        QVERIFY(other.prepare());
        QCOMPARE(m_db.record("Other").count(), 3);

        // The last index group fails: prepare() still reports the table as ready.
        QSqlQuery(m_db).exec("CREATE TABLE Third_Subject_Size (A TEXT)");
        NoteDbProvider third(m_db, "Third");
        m_log->clear();
        QVERIFY(third.prepare());
        const QString index = "CREATE INDEX IF NOT EXISTS \"Third_Subject_Size\" ON \"Third\" (\"Subject\",\"Size\");";
        const QStringList log = m_log->messages();
        // One failure leaves four records, from the innermost step outwards: prepare, execute,
        // this index, the indexes of the table.
        QCOMPARE(log.size(), 4);
        QVERIFY(log[0].startsWith("Prepare query failed! Query text: '" + index
            + "'; Sql error info: Error type: "
              "'QSqlError::StatementError'; Database text: 'there is already a table named "
              "Third_Subject_Size'"));
        QVERIFY(log[1].startsWith("Exec sql failed! Query text: '" + index + "'; Sql error info: "));
        QCOMPARE(log[2], "Create index failed with sql query! Query text: '" + index + "'");
        QCOMPARE(log[3], QStringLiteral("Create indexes for table 'Third' failed!"));
        // prepare() returned true, so the error state is what tells a caller about the missing
        // index.
        QVERIFY(third.isError());
    }

    void quoteInTableNameIsDoubled()
    {
        // A table name may hold a user name from the server: a quote never ends the identifier.
        NoteDbProvider quoted(m_db, "Bad\"Name");
        QVERIFY(quoted.prepare());
        // The doubling belongs to the SQL text alone; the stored name has a single quote
        // character.
        QVERIFY(m_db.tables().contains(QStringLiteral("Bad\"Name")));
    }

    void prepareFailureIsReported()
    {
        // Names starting with "sqlite_" are reserved by SQLite.
        NoteDbProvider broken(m_db, "sqlite_Bad");
        QVERIFY(!broken.prepare());
        QVERIFY(broken.isError());
        // A single record here, against four for a failing index: CREATE TABLE fails in one step
        // and is reported once.
        QCOMPARE(m_log->messages().size(), 1);
        QVERIFY(m_log->messages().first().startsWith("Exec sql failed! Query text: 'CREATE TABLE IF NOT EXISTS"));
    }

    void executionCoreRecordsAndClearsErrors()
    {
        NoteDbProvider notes(m_db);
        QVERIFY(notes.prepare());

        QSqlQuery query(m_db);
        // This text does not compile, so the record names the prepare step, in contrast to the
        // constraint failure further down.
        QVERIFY(!notes.tryExecSqlQuery(query, "SELEC nonsense", {}));
        QVERIFY(notes.isError());
        QCOMPARE(m_log->messages().size(), 1);
        QVERIFY(m_log->messages().first().startsWith("Prepare query failed! Query text: 'SELEC nonsense'"));

        // A successful statement resets the error of the one before it, so isError() speaks of the
        // latest call. Deleting no row counts as success.
        QVERIFY(notes.execManipulationQuery("DELETE FROM Notes WHERE ID = ?", { 1 }));
        QVERIFY(!notes.isError());
        QCOMPARE(notes.lastError().type(), QSqlError::NoError);

        // Compiles, fails when run: the execute record, then the statement record.
        m_log->clear();
        // The secret is bound to UID, while the literal NULL for Subject breaks the constraint.
        // The message may name the column but not the bound value.
        QVERIFY(!notes.execManipulationQuery("INSERT INTO Notes (UID, Subject) VALUES (?, NULL)", { Secret }));
        QCOMPARE(m_log->messages().size(), 2);
        QVERIFY(m_log->messages()[0].startsWith("Exec query failed! Query text: 'INSERT INTO Notes (UID, Subject) "
                                                "VALUES (?, NULL)'; Sql error info: Error type: "
                                                "'QSqlError::ConnectionError'; Database text: 'NOT NULL "
                                                "constraint failed: Notes.Subject';"));
        QVERIFY(m_log->messages()[1].startsWith("Exec sql failed! Query text: 'INSERT INTO Notes"));
        QVERIFY(!m_log->all().contains(Secret));

        m_log->clear();
        // An empty statement gives an empty result and no error. An empty list alone therefore
        // does not tell failure from absence; isError() does.
        QVERIFY(notes.execSelect(QString()).isEmpty());
        QVERIFY(!notes.isError());
        QVERIFY(notes.execSelect("SELECT * FROM Notes WHERE ID = ?", { 5 }).isEmpty());
        QVERIFY(!notes.isError());
        QCOMPARE(m_log->messages(), QStringList());
    }

    void insertReadsKeysBackAndRoundTripsEveryType()
    {
        NoteDbProvider notes(m_db);
        QVERIFY(notes.prepare());
        const auto note = makeNote("u1");
        QVERIFY(notes.insert(note));
        // The generated key is written back into the entity, which held -1 before the insert.
        QCOMPARE(note->id(), 1);
        const NoteDbProvider::Vector more { makeNote("u2"), makeNote("u3") };
        QVERIFY(notes.insert(more));
        QCOMPARE(more[0]->id(), 2);
        QCOMPARE(more[1]->id(), 3);

        // The list holds one value for each key column; this table has one.
        const auto read = notes.select(QList<QVariant> { 1 });
        QVERIFY(read);
        QCOMPARE(read->uid(), QStringLiteral("u1"));
        QCOMPARE(read->subject(), QStringLiteral("Hello"));
        QCOMPARE(read->date(), note->date());
        QCOMPARE(read->size(), qint64(1234));
        QCOMPARE(read->flags(), Note::Seen | Note::Flagged);
        QCOMPARE(read->kind(), Note::Rich);
        QCOMPARE(read->pinned(), true);
        // The explicit length of 6 keeps the zero byte at the front from ending the array.
        QCOMPARE(read->body(), QByteArray("\x00\x01body", 6));
        QCOMPARE(read->score(), 0.5);
        QCOMPARE(read->cache(), QString()); // ignored: neither written nor read
        QCOMPARE(column(m_db, "SELECT quote(Cache) FROM Notes WHERE ID = 1"), QVariantList({ "NULL" }));

        // Null values: NOT NULL text becomes '', nullable columns become NULL.
        auto sparse = QSharedPointer<Note>::create();
        sparse->setUid("u4");
        QVERIFY(notes.insert(sparse));
        QCOMPARE(column(m_db,
                     "SELECT quote(Subject) || '|' || quote(Date) || '|' || quote(Body) FROM Notes WHERE UID = 'u4'"),
            QVariantList({ "''|NULL|NULL" }));
        // An empty batch is a success that writes nothing, so the count below stays at 4.
        QVERIFY(notes.insert(NoteDbProvider::Vector()));
        QCOMPARE(notes.selectCount(), qint64(4));
        QCOMPARE(m_log->messages(), QStringList());
    }

    void batchWithFailingRowLeavesNothingBehind()
    {
        NoteDbProvider notes(m_db);
        QVERIFY(notes.prepare());
        QVERIFY(notes.insert(makeNote("existing")));
        m_log->clear();

        // The second row repeats the UID that is already stored, so the batch fails after its
        // first row was written and before the third.
        const NoteDbProvider::Vector batch { makeNote("new-1", Secret), makeNote("existing", Secret),
            makeNote("new-2") };
        QVERIFY(!notes.insert(batch));
        QVERIFY(notes.isError());
        QCOMPARE(notes.lastError().nativeErrorCode(), QStringLiteral("19")); // SQLITE_CONSTRAINT
        QCOMPARE(count(m_db, "Notes"), 1);
        // After a failed batch an entity's key does not prove that its row exists: here 2 was
        // given out and then rolled back.
        QCOMPARE(batch[0]->id(), 2); // keys read back before the rollback stay in the entities

        const QStringList log = m_log->messages();
        // The layers add one record each: the failed execution, the failed statement and the
        // failed INSERT operation.
        QCOMPARE(log.size(), 3);
        QVERIFY(log[0].startsWith("Exec query failed! Query text: 'INSERT INTO \"Notes\" (\"UID\",\"Subject\",\"Date\","
                                  "\"Size\",\"Flags\",\"Kind\",\"Pinned\",\"Body\",\"Score\") VALUES "
                                  "(?,?,?,?,?,?,?,?,?);'"));
        QVERIFY(log[1].startsWith("Exec sql failed! Query text: 'INSERT INTO \"Notes\""));
        QCOMPARE(log[2],
            QStringLiteral("Exec INSERT query failed! Query text: 'INSERT INTO \"Notes\" (\"UID\",\"Subject\","
                           "\"Date\",\"Size\",\"Flags\",\"Kind\",\"Pinned\",\"Body\",\"Score\") VALUES "
                           "(?,?,?,?,?,?,?,?,?);'"));
        QVERIFY(!m_log->all().contains(Secret));

        // The connection is usable afterwards: no transaction was left open.
        QVERIFY(notes.insert(makeNote("after")));
        QCOMPARE(count(m_db, "Notes"), 2);
    }

    void replaceAndUpsert()
    {
        NoteDbProvider notes(m_db);
        QVERIFY(notes.prepare());
        QVERIFY(notes.insert(makeNote("a", "first")));
        QVERIFY(notes.insert(makeNote("b", "second")));

        const auto replacement = makeNote("a", "replaced");
        QVERIFY(notes.replace(replacement));
        // Keys 1 and 2 were taken. The conflict on UID "a" deletes row 1, and AUTOINCREMENT hands
        // out 3, so code that still holds key 1 no longer finds the row.
        QCOMPARE(replacement->id(), 3); // INSERT OR REPLACE deletes the old row and adds a new one
        QCOMPARE(column(m_db, "SELECT Subject FROM Notes ORDER BY ID"), QVariantList({ "second", "replaced" }));

        const auto changed = makeNote("b", "updated");
        const auto added = makeNote("c", "added");
        // One batch with both outcomes: "b" hits the unique UID and is updated in place, while "c"
        // is new and is inserted.
        QVERIFY(notes.insertOrUpdate(NoteDbProvider::Vector { changed, added }));
        QCOMPARE(changed->id(), 2); // the existing row keeps its key and hands it back
        // Only a key above 3 is asked for, not exactly 4, so the test does not depend on how the
        // upsert uses up key numbers.
        QVERIFY(added->id() > 3);
        QCOMPARE(column(m_db, "SELECT ID || ':' || Subject FROM Notes ORDER BY ID"),
            QVariantList({ "2:updated", "3:replaced", QString("%1:added").arg(added->id()) }));

        // A failing row undoes the whole upsert batch.
        QSqlQuery(m_db).exec("CREATE TRIGGER refuse BEFORE INSERT ON Notes WHEN NEW.Subject = 'refused-value' "
                             "BEGIN SELECT RAISE(ABORT, 'blocked'); END");
        m_log->clear();
        QVERIFY(
            !notes.insertOrUpdate(NoteDbProvider::Vector { makeNote("b", "again"), makeNote("d", "refused-value") }));
        // "b" came first in the batch and had already become "again"; reading "updated" shows that
        // it was rolled back.
        QCOMPARE(column(m_db, "SELECT Subject FROM Notes WHERE UID = 'b'"), QVariantList({ "updated" }));
        QCOMPARE(count(m_db, "Notes"), 3);
        QVERIFY(m_log->messages().last().startsWith("Exec INSERT OR UPDATE query failed! Query text: 'INSERT INTO "
                                                    "\"Notes\""));
        QVERIFY(!m_log->all().contains("refused-value"));
    }

    void updateAndRemove()
    {
        NoteDbProvider notes(m_db);
        QVERIFY(notes.prepare());
        const NoteDbProvider::Vector rows { makeNote("a"), makeNote("b"), makeNote("c") };
        QVERIFY(notes.insert(rows));

        // The other two rows are read back too, since an update without its key condition would
        // have changed them as well.
        rows[1]->setSubject("changed");
        QVERIFY(notes.update(rows[1]));
        QCOMPARE(column(m_db, "SELECT Subject FROM Notes ORDER BY ID"), QVariantList({ "Hello", "changed", "Hello" }));

        auto missing = makeNote("zz");
        missing->setId(99);
        QVERIFY(notes.update(missing)); // matching no row is not an error

        QVERIFY(notes.remove(rows[0]));
        // Removes by a column and its value instead of an entity's key, so no entity has to be
        // loaded first.
        QVERIFY(notes.remove(qMakePair(QStringLiteral("UID"), QVariant("c"))));
        QCOMPARE(column(m_db, "SELECT UID FROM Notes"), QVariantList({ "b" }));
        QCOMPARE(m_log->messages(), QStringList());
    }

    /// The write-ahead log's frames since its last checkpoint, the log then emptied.
    static int framesSinceCheckpoint(const QSqlDatabase& db)
    {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")) || !query.next()) {
            return -1;
        }
        const int frames = query.value(1).toInt();
        // Ends the first statement before the next checkpoint, as an unfinished read on the
        // connection stands in the way of emptying the log.
        query.finish();
        // TRUNCATE empties the log, so the next call counts the frames of the writes made in
        // between. A failure gives -1, which the tests can tell from 0 frames.
        return query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) ? frames : -1;
    }

    void anUpdateWritesIndexedColumnsOnlyWhenTheyChange()
    {
        // Given a table with declared indexes (and the unique UID's), which every provider
        // reads from the schema, in a write-ahead log as the program's databases are.
        QCOMPARE(column(m_db, "PRAGMA journal_mode = WAL"), QVariantList({ "wal" }));
        NoteDbProvider made(m_db);
        QVERIFY(made.prepare());
        const NoteDbProvider::Vector rows { makeNote("a"), makeNote("b", "Other") };
        QVERIFY(made.insert(rows));
        // Joins five values into one text, the third being 1 when Date is NULL and 0 otherwise.
        // "Hello|1234|0|plain|1" is thus a row with a date, the body "plain" and the flag Seen.
        const auto row = [this](const char* uid) {
            QSqlQuery query(m_db);
            query.prepare("SELECT Subject, Size, Date IS NULL, Body, Flags FROM Notes WHERE UID = ?");
            query.addBindValue(QString::fromLatin1(uid));
            QStringList values;
            if (query.exec() && query.next()) {
                for (int i = 0; i < 5; ++i) {
                    values << query.value(i).toString();
                }
            }
            return values.join(QLatin1Char('|'));
        };
        // A new provider for each write, without prepare(), so it has to take the indexed columns
        // from the schema and not from something an earlier call left in the object.
        const auto write = [this](const QSharedPointer<Note>& note) { return NoteDbProvider(m_db).update(note); };

        // Plain columns alone, then an indexed one with them, then one made NULL and set again.
        rows[0]->setBody("plain");
        rows[0]->setFlags(Note::Seen);
        QVERIFY(write(rows[0]));
        QCOMPARE(row("a"), QStringLiteral("Hello|1234|0|plain|1"));
        rows[0]->setSubject("New");
        rows[0]->setBody("both");
        QVERIFY(write(rows[0]));
        QCOMPARE(row("a"), QStringLiteral("New|1234|0|both|1"));
        // An invalid date-time is stored as NULL. The comparison of old and new values has to
        // notice a change to NULL, and below a change back from it, where a plain SQL "<>" gives
        // NULL.
        rows[0]->setDate(QDateTime());
        QVERIFY(write(rows[0]));
        QCOMPARE(row("a"), QStringLiteral("New|1234|1|both|1"));
        rows[0]->setDate(QDateTime(QDate(2025, 1, 2), QTime(3, 4), Qt::UTC));
        QVERIFY(write(rows[0]));
        QCOMPARE(row("a"), QStringLiteral("New|1234|0|both|1"));
        // Row "b" was not part of any write and must have kept its values.
        QCOMPARE(row("b").section(QLatin1Char('|'), 0, 1), QStringLiteral("Other|1234"));
        // integrity_check compares the indexes with the table, so an index entry left behind by a
        // write in two parts would show here.
        QCOMPARE(column(m_db, "PRAGMA integrity_check"), QVariantList({ "ok" }));

        // Unchanged indexed columns leave their indexes' pages out of the log: fewer frames
        // than the same write of the whole row, which a table with a trigger gets (the
        // prepared provider, which has forgotten the indexes it made, writes apart as well).
        QVERIFY(framesSinceCheckpoint(m_db) >= 0);
        rows[0]->setBody("again");
        // Only Body differs, a column without an index, so the indexes' pages can stay out of the
        // log.
        QVERIFY(made.update(rows[0]));
        const int apart = framesSinceCheckpoint(m_db);
        QCOMPARE(row("a"), QStringLiteral("New|1234|0|again|1"));
        QVERIFY(exec(m_db, "CREATE TRIGGER NotesWritten AFTER UPDATE ON Notes BEGIN SELECT 1; END"));
        // Called for its side effect: it empties the log, so the pages written by CREATE TRIGGER
        // are not counted with the update.
        QVERIFY(framesSinceCheckpoint(m_db) >= 0);
        rows[0]->setBody("whole");
        QVERIFY(made.update(rows[0]));
        const int whole = framesSinceCheckpoint(m_db);
        QVERIFY(exec(m_db, "DROP TRIGGER NotesWritten"));
        // Both counts come from updates that change just Body. Requiring more than 0 rules out -1
        // from a failed checkpoint and an update that wrote nothing.
        QVERIFY2(apart > 0 && apart < whole, qPrintable(QStringLiteral("%1 frames, %2 whole").arg(apart).arg(whole)));
        QCOMPARE(row("a"), QStringLiteral("New|1234|0|whole|1"));

        // A refused indexed part undoes the plain part, alone or in a caller's transaction.
        QVERIFY(exec(m_db, "CREATE UNIQUE INDEX OneSubject ON Notes(Subject)"));
        rows[0]->setSubject("Other");
        rows[0]->setBody("refused");
        QVERIFY(!write(rows[0]));
        QCOMPARE(row("a"), QStringLiteral("New|1234|0|whole|1"));
        // The same refused write inside a transaction of the caller: its parts must be undone
        // without ending that transaction.
        QVERIFY(m_db.transaction());
        QVERIFY(exec(m_db, "UPDATE Notes SET Size = 7 WHERE UID = 'b'"));
        QVERIFY(!write(rows[0]));
        QVERIFY(m_db.commit());
        QCOMPARE(row("a"), QStringLiteral("New|1234|0|whole|1"));
        // The caller's own change was committed, so the failed update took back no more than its
        // own work.
        QCOMPARE(row("b").section(QLatin1Char('|'), 1, 1), QStringLiteral("7"));
        // The refused writes above left records, which are dropped here.
        m_log->clear();

        // A row that is not there is no failure and is not made.
        auto missing = makeNote("zz");
        missing->setId(99);
        QVERIFY(write(missing));
        QCOMPARE(count(m_db, "Notes"), 2);
    }

    void anUpdateOfSomeColumnsWritesThemAloneAndOnlyWhenTheyChange()
    {
        // Given a stored row, and the entity changed in more columns than the write names.
        QCOMPARE(column(m_db, "PRAGMA journal_mode = WAL"), QVariantList({ "wal" }));
        NoteDbProvider notes(m_db);
        QVERIFY(notes.prepare());
        const auto note = makeNote("a");
        QVERIFY(notes.insert(note));
        const auto row = [this]() {
            return column(m_db, "SELECT Subject || '|' || Size || '|' || Flags FROM Notes WHERE UID = 'a'")
                .value(0)
                .toString();
        };
        // The flags read 3 because makeNote() sets Seen (1) and Flagged (2).
        QCOMPARE(row(), QStringLiteral("Hello|1234|3"));
        // The entity now differs from the row in Size and in Flags, and the write below names only
        // Size.
        note->setSize(77);
        note->setFlags(Note::Seen);

        // When only Size is written, the row takes it and keeps its other columns.
        QVERIFY(framesSinceCheckpoint(m_db) >= 0);
        // The stored flags stay at 3 although the entity holds 1: columns that are not named keep
        // the value of the row.
        QVERIFY(NoteDbProvider(m_db).updateColumns(note, { QStringLiteral("Size") }));
        QCOMPARE(row(), QStringLiteral("Hello|77|3"));
        QVERIFY(framesSinceCheckpoint(m_db) > 0);

        // Then a write of values the row holds already changes nothing and logs no page.
        QVERIFY(NoteDbProvider(m_db).updateColumns(note, { QStringLiteral("Size"), QStringLiteral("Subject") }));
        // Zero frames means that the matching row was not written at all, not even with equal
        // values.
        QCOMPARE(framesSinceCheckpoint(m_db), 0);
        QCOMPARE(row(), QStringLiteral("Hello|77|3"));

        // A row that is not there is no failure; a list without a written column is refused.
        auto missing = makeNote("zz");
        missing->setId(99);
        QVERIFY(NoteDbProvider(m_db).updateColumns(missing, { QStringLiteral("Size") }));
        QCOMPARE(count(m_db, "Notes"), 1);
        QCOMPARE(m_log->messages(), QStringList());
        NoteDbProvider refusing(m_db);
        // ID is the key that finds the row and is not a column to write, so nothing is left to set
        // and the call is refused with an error.
        QVERIFY(!refusing.updateColumns(note, { QStringLiteral("ID") }));
        QVERIFY(refusing.isError());
        QVERIFY(m_log->messages().join(QLatin1Char('\n')).contains(QLatin1String("Generate query text failed!")));
    }

    void aKeyOfTwoColumnsMatchesBothParts()
    {
        PairKeyDbProvider pairs(m_db);
        QVERIFY(pairs.prepare());
        QCOMPARE(column(m_db, "SELECT name FROM pragma_table_info('Pairs') WHERE pk > 0 ORDER BY pk"),
            QVariantList({ "UID", "Subject" }));
        const auto note = [](const QString& uid, const QString& subject, qint64 size) {
            auto made = makeNote(uid, subject);
            made->setSize(size);
            return made;
        };
        // The rows share "a" in UID and "x" in Subject, so a statement that matched one part of
        // the key would hit two of them.
        QVERIFY(pairs.insert(PairKeyDbProvider::Vector { note("a", "x", 1), note("a", "y", 2), note("b", "x", 3) }));
        // The same pair again is a conflict, not a new row; a replace takes its place.
        m_log->clear();
        QVERIFY(!pairs.insert(note("a", "y", 9)));
        QVERIFY(pairs.replace(note("a", "y", 4)));
        QCOMPARE(column(m_db, "SELECT UID || Subject || Size FROM Pairs ORDER BY UID, Subject"),
            QVariantList({ "ax1", "ay4", "bx3" }));

        // The key values are given in the order in which the key columns were declared: UID, then
        // Subject.
        const auto found = pairs.select(QList<QVariant> { "a", "y" });
        QVERIFY(found);
        QCOMPARE(found->size(), 4);
        // "b" and "y" both occur, but not in the same row. The result is null without an error.
        QVERIFY(!pairs.select(QList<QVariant> { "b", "y" }));
        QVERIFY(!pairs.isError());

        QVERIFY(pairs.update(note("b", "x", 5)));
        // The size 0 differs from the stored 1 and does not matter, since removal goes by the key
        // alone.
        QVERIFY(pairs.remove(note("a", "x", 0)));
        QCOMPARE(column(m_db, "SELECT UID || Subject || Size FROM Pairs ORDER BY UID, Subject"),
            QVariantList({ "ay4", "bx5" }));
    }

    void updateWithoutKeyIsRefused()
    {
        KeylessDbProvider keyless(m_db);
        QVERIFY(keyless.prepare());
        // Inserting works without a key; just the operations that must find one row are refused.
        QVERIFY(keyless.insert(NoteDbProvider::Vector { makeNote("a", "one"), makeNote("b", "two") }));
        // With no key columns there is no WHERE condition, and the statement would overwrite the
        // whole table.
        QVERIFY(!keyless.update(makeNote("x", "every row")));
        QVERIFY(keyless.isError());
        // Refused even though a row with the subject "one" exists: the other columns are not used
        // as a substitute for a key.
        QVERIFY(!keyless.remove(makeNote("x", "one")));
        QCOMPARE(column(m_db, "SELECT Subject FROM Keyless ORDER BY rowid"), QVariantList({ "one", "two" }));
    }

    void selectsAndCounts()
    {
        NoteDbProvider notes(m_db);
        QVERIFY(notes.prepare());
        // An empty table gives a null pointer and no error, so callers have to check the pointer
        // before they use it.
        QVERIFY(notes.selectFirst().isNull());
        QVERIFY(!notes.isError());
        QVERIFY(notes.insert(NoteDbProvider::Vector { makeNote("a", "x"), makeNote("b", "y"), makeNote("c", "x") }));

        QCOMPARE(notes.select().size(), 3);
        QCOMPARE(notes.select(qMakePair(QStringLiteral("Subject"), QVariant("x"))).size(), 2);
        // The rows were inserted as a, b, c, and selectFirst() gives "c", the one with the highest
        // key, not the one inserted first.
        QCOMPARE(notes.selectFirst()->uid(), QStringLiteral("c"));
        QCOMPARE(notes.selectCount(), qint64(3));
        // The condition is SQL text placed in the WHERE clause. The next call passes the value as
        // a bound parameter instead.
        QCOMPARE(notes.selectCount(QStringLiteral("\"Subject\" = 'x'")), qint64(2));
        QCOMPARE(notes.selectCount(QStringLiteral("\"Subject\" = ?"), { "y" }), qint64(1));
        QCOMPARE(notes.selectCount(qMakePair(QStringLiteral("UID"), QVariant("b"))), qint64(1));
        QCOMPARE(notes.execSingleSelect("SELECT * FROM Notes ORDER BY ID DESC", {})->uid(), QStringLiteral("c"));
        QCOMPARE(m_log->messages(), QStringList());

        // A wrong number of key values runs no statement.
        QVERIFY(notes.select(QList<QVariant> { 1, 2 }).isNull());
        QCOMPARE(m_log->messages(),
            QStringList({ "Number of primary keys does not match the passed unique "
                          "identifiers! Primary keys count: '1' UID count: '2'!" }));

        m_log->clear();
        NoteDbProvider absent(m_db, "Absent");
        // -1 stands for a count that could not be made, as opposed to 0 for an empty table. This
        // provider was not prepared, so its table does not exist.
        QCOMPARE(absent.selectCount(), qint64(-1));
        QVERIFY(absent.isError());
        QCOMPARE(m_log->messages().last(), QStringLiteral("Get value by position '0' failed!"));
        QVERIFY(absent.select().isEmpty());
        QVERIFY(absent.isError());
    }

    void readsByManyKeysAndLookUpsOfOneKey()
    {
        NoteDbProvider notes(m_db);
        QVERIFY(notes.prepare());
        // More keys than one statement binds: the read goes in slices.
        NoteDbProvider::Vector made;
        for (int i = 0; i < 1200; ++i) {
            made.append(makeNote(QStringLiteral("n%1").arg(i)));
        }
        QVERIFY(notes.insert(made));
        QVector<qint64> keys;
        // Takes every second entity, n0, n2 up to n1198, which makes 600 keys, more than half of
        // the table.
        for (int i = 0; i < made.size(); i += 2) {
            keys.append(made.at(i)->id());
        }
        // A key without a row is left out of the result and is not an error.
        keys.append(99999); // no such row
        const auto read = notes.selectByKeys(keys);
        QVERIFY(!notes.isError());
        // Collected in a set because the slices promise no order, and a row returned twice would
        // not raise the count.
        QSet<QString> uids;
        for (const auto& note : read) {
            uids.insert(note->uid());
        }
        QCOMPARE(uids.size(), 600);
        QVERIFY(uids.contains(QStringLiteral("n0")) && uids.contains(QStringLiteral("n1198")));
        QVERIFY(!uids.contains(QStringLiteral("n1")));
        QVERIFY(notes.selectByKeys({}).isEmpty());

        // Some columns of the first matching row, without the rest.
        const auto values = notes.selectValues(
            { QStringLiteral("ID"), QStringLiteral("Subject") }, QStringLiteral("\"UID\" = ?"), { "n7" });
        // The optional is filled and holds the values in the order asked for: the key, then the
        // subject.
        QVERIFY(values);
        QCOMPARE(*values, QList<QVariant>({ made.at(7)->id(), "Hello" }));
        const auto none = notes.selectValues({ QStringLiteral("ID") }, QStringLiteral("\"UID\" = ?"), { "none" });
        // A filled optional with an empty list means that no row matched. A failed read gives
        // std::nullopt, as shown for the absent table below.
        QVERIFY(none && none->isEmpty());

        // Three answers are possible: true, false and std::nullopt for a look-up that failed.
        // Testing the optional alone would take a found false for a yes.
        QCOMPARE(notes.containsKey(made.first()->id()), std::optional<bool>(true));
        QCOMPARE(notes.containsKey(99999), std::optional<bool>(false));
        QVERIFY(!notes.isError());
        QCOMPARE(m_log->messages(), QStringList());

        // A key of two columns is no key for either.
        PairKeyDbProvider pairs(m_db);
        QVERIFY(pairs.prepare());
        // A single value cannot identify a row of a two-column key, so these calls are refused
        // with a record before any look-up.
        QVERIFY(pairs.selectByKeys({ 1 }).isEmpty());
        QCOMPARE(pairs.containsKey(1), std::nullopt);
        QCOMPARE(m_log->messages(),
            QStringList({ "A select by keys needs a table of one key column; it has 2.",
                "A look-up by key needs a table of one key column; it has 2." }));
        m_log->clear();
        NoteDbProvider absent(m_db, "Absent");
        QCOMPARE(absent.containsKey(1), std::nullopt);
        QVERIFY(absent.isError());
        QCOMPARE(absent.selectValues({ QStringLiteral("ID") }, QStringLiteral("\"ID\" = ?"), { 1 }), std::nullopt);
        QVERIFY(absent.isError());
    }

    void rowThatCannotBeReadFailsTheWholeSelect()
    {
        NoteDbProvider notes(m_db);
        QVERIFY(notes.prepare());
        QVERIFY(notes.insert(NoteDbProvider::Vector { makeNote("a"), makeNote("b"), makeNote(Secret) }));
        // Rows come in rowid order without a sorter, so the third row fails only
        // after the first two have been read.
        const QString sql = "SELECT * FROM Notes WHERE RefuseRow(UID, ?) ORDER BY ID";
        // No UID equals "none", so the function lets the three rows pass. This shows that the
        // statement itself works.
        QCOMPARE(notes.execMultiSelect(sql, { "none" }).size(), 3);
        QVERIFY(!notes.isError());

        m_log->clear();
        // Two rows had been read when the third failed. Returning them would look like a complete
        // answer, so the list is emptied.
        QVERIFY(notes.execMultiSelect(sql, { Secret }).isEmpty()); // not a list cut short
        QVERIFY(notes.isError());
        QVERIFY(notes.lastError().databaseText().contains("row refused"));
        const QStringList log = m_log->messages();
        // The first record names the fetch step, since the statement compiled and began to deliver
        // rows before it failed.
        QCOMPARE(log.size(), 2);
        QVERIFY(log[0].startsWith("Fetch row failed! Query text: '" + sql + "'; Sql error info: "));
        QVERIFY(log[1].startsWith("Exec sql failed! Query text: '" + sql + "'"));
        QVERIFY(!m_log->all().contains(Secret));

        // The next statement starts clean.
        QCOMPARE(notes.select().size(), 3);
        QVERIFY(!notes.isError());
    }

    // A read cancelled by the program (the mail list's read at shutdown) fails as any failed
    // read does, but is no fault: nothing is logged as critical. A real failure still is.
    void readInterruptedOnRequestFailsWithoutACritical()
    {
        NoteDbProvider notes(m_db);
        QVERIFY(notes.prepare());
        QVERIFY(notes.insert(NoteDbProvider::Vector { makeNote("a"), makeNote("b"), makeNote("c") }));
        // The SQL function has no access to the connection that runs it, so the driver to cancel
        // is handed over through this static pointer.
        s_interrupted = m_db.driver();
        const QString sql = "SELECT * FROM Notes WHERE InterruptAt(UID, ?) ORDER BY ID";
        for (const char* at : { "a", "c" }) { // early and late in the read
            m_log->clear();
            // The cancelled read gives an empty list and sets the error state like any failed
            // read; just the log treats it differently.
            QVERIFY(notes.execMultiSelect(sql, { at }).isEmpty());
            QVERIFY(notes.isError());
            QCOMPARE(notes.lastError().databaseText(), QStringLiteral("interrupted"));
            QCOMPARE(m_log->messagesFrom(spdlog::level::warn), QStringList());
            // One record remains, below warning level, so an interrupted read can still be traced.
            QCOMPARE(m_log->messages().size(), 1);
            QVERIFY(m_log->messages().first().contains("interrupted as asked"));
        }
        // Cleared so that the function cannot cancel a later statement or touch the driver of a
        // connection that is gone.
        s_interrupted = nullptr;

        m_log->clear();
        // The counterpart: a row that really fails still gives two critical records, so the quiet
        // treatment is limited to interrupts.
        QVERIFY(notes.execMultiSelect("SELECT * FROM Notes WHERE RefuseRow(UID, ?)", { "b" }).isEmpty());
        QCOMPARE(m_log->messagesFrom(spdlog::level::critical).size(), 2);

        // The connection reads on after the interrupt.
        QCOMPARE(notes.select().size(), 3);
        QVERIFY(!notes.isError());
    }

    // A count cancelled by the program (a mail search that a newer one replaced) fails without
    // a critical either: it logged two, one for the statement and one for the missing value.
    void aCountInterruptedOnRequestFailsWithoutACritical()
    {
        NoteDbProvider notes(m_db);
        QVERIFY(notes.prepare());
        QVERIFY(notes.insert(NoteDbProvider::Vector { makeNote("a"), makeNote("b"), makeNote("c") }));
        s_interrupted = m_db.driver();
        m_log->clear();
        // A cancelled count gives -1 like a failed one, so it cannot be taken for "no matches".
        QCOMPARE(notes.execSelectCount("SELECT COUNT(*) FROM Notes WHERE InterruptAt(UID, ?)", { "b" }, 0), -1);
        s_interrupted = nullptr;
        QVERIFY(notes.isError());
        QCOMPARE(m_log->messagesFrom(spdlog::level::warn), QStringList());
        // The connection counts normally again, and the result covers the three rows.
        QCOMPARE(notes.execSelectCount("SELECT COUNT(*) FROM Notes", {}, 0), 3);
    }

    // Reads of many rows skip Qt's result and read the statement directly; each value and
    // each bound parameter must come out as Qt's driver gives it, type included.
    void directReadsGiveWhatQtsDriverGives_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("parameter");
        QTest::newRow("integer") << "?" << QVariant(42);
        // This is 2 to the power of 53 plus 1, which a double cannot hold, so a detour through
        // floating point would change it.
        QTest::newRow("64-bit integer") << "?" << QVariant(Q_INT64_C(9007199254740993));
        // Above 2147483647, so it would turn negative if it were bound as a signed 32-bit integer.
        QTest::newRow("unsigned") << "?" << QVariant(4000000000u);
        QTest::newRow("bool") << "?" << QVariant(true);
        QTest::newRow("real") << "?" << QVariant(2.5);
        QTest::newRow("text with non-ASCII")
            << "?" << QVariant(QStringLiteral("Jürgen \u041f\u0440\u0438\u0432\u0435\u0442 \U0001F600"));
        // Empty text and null text are separate rows because SQLite stores '' and NULL as
        // different values.
        QTest::newRow("empty text") << "?" << QVariant(QStringLiteral(""));
        QTest::newRow("null text") << "?" << QVariant(QString());
        QTest::newRow("invalid variant") << "?" << QVariant();
        QTest::newRow("blob with zero bytes") << "?" << QVariant(QByteArray("a\0b\xff", 4));
        QTest::newRow("computed text") << "? || 'x'" << QVariant(QStringLiteral("ab"));
        // Has no placeholder, so the parameter 0 is not bound; the list of parameters stays empty
        // for this row.
        QTest::newRow("computed null") << "NULL" << QVariant(0);
        // Asks SQLite itself which type the bound value got, so a bool bound as text would show.
        QTest::newRow("typeof of a bool") << "typeof(?)" << QVariant(false);
    }
    void directReadsGiveWhatQtsDriverGives()
    {
        QFETCH(QString, expression);
        QFETCH(QVariant, parameter);
        // The constant 7 in a second column checks that reading by position does not stop at the
        // first one.
        const QString sql = QStringLiteral("SELECT %1 AS Value, 7 AS \"Other\"").arg(expression);
        const QList<QVariant> params = expression.contains('?') ? QList<QVariant> { parameter } : QList<QVariant> {};

        QSqlQuery query(m_db);
        QVERIFY(query.prepare(sql));
        for (int i = 0; i < params.size(); ++i) {
            query.bindValue(i, params[i]);
        }
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        QVERIFY(query.next());
        // Qt's driver sets the expectation; nothing is written down here about what the value
        // should be.
        const QVariant expected = query.value(0);

        NativeSelect select(m_db, sql, params);
        QVERIFY(select.isAvailable());
        QVERIFY(select.exec());
        // The alias is "Value" and is found as "value": column names are matched without regard to
        // case.
        QCOMPARE(select.indexOf("value"), 0);
        QCOMPARE(select.indexOf("other"), 1);
        QVERIFY(select.next());
        const QVariant actual = select.value(0);
        // Type and null state are compared on their own, because QVariant's equality may convert
        // between numeric types.
        QCOMPARE(actual.userType(), expected.userType());
        QCOMPARE(actual.isNull(), expected.isNull());
        QCOMPARE(actual, expected);
        // The typed reads give the same without the variant.
        if (expected.userType() == QMetaType::QString) {
            QCOMPARE(select.text(0), expected.toString());
            // Equality of QString treats null and empty text as the same, so the null state needs
            // its own check here and for the bytes.
            QCOMPARE(select.text(0).isNull(), expected.isNull());
            QCOMPARE(select.textBytes(0), expected.toString().toUtf8());
            QCOMPARE(select.textBytes(0).isNull(), expected.isNull());
        } else if (expected.userType() == QMetaType::LongLong) {
            QCOMPARE(select.integer(0), expected.toLongLong());
        }
        QCOMPARE(select.integer(1), qint64(7));
        // The result has the columns 0 and 1. Reading position 2 gives an empty text and no crash.
        QCOMPARE(select.text(2), QString());
        QVERIFY(!select.next());
        // Reaching the end of the rows also makes next() return false, and error() is what sets it
        // apart from a failure.
        QVERIFY(!select.error().isValid());
    }

    // Parameters of other kinds go through Qt's own binding.
    // The rows of a select reach the entities' properties without a variant where the column
    // holds text or an integer; every kind of value must arrive as the variant would bring it.
    void typedColumnReadsGiveWhatTheVariantGives_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::newRow("integer") << "42";
        QTest::newRow("negative integer") << "-7";
        QTest::newRow("zero") << "0";
        // This is 2 to the power of 40 plus 1, whose lower 32 bits are just 1. Reads into narrower
        // types must agree with the variant's conversion.
        QTest::newRow("integer past 32 bits") << "1099511627777";
        QTest::newRow("large negative integer") << "-9223372036854775807";
        QTest::newRow("real") << "3.7";
        QTest::newRow("negative real") << "-2.5";
        // The column holds text while the property may be a number, so the typed read has to
        // convert in the same way as the variant does.
        QTest::newRow("digits as text") << "'12'";
        QTest::newRow("digits and letters as text") << "'12abc'";
        QTest::newRow("true as text") << "'true'";
        QTest::newRow("non-ASCII text") << "'J\u00fcrgen \u041f\u0440\u0438'";
        QTest::newRow("empty text") << "''";
        QTest::newRow("null") << "NULL";
        // The bytes are the digits 1 and 2, then 0xFF and 0x00: readable as a number at the start,
        // but not valid UTF-8 and with a zero at the end.
        QTest::newRow("blob") << "x'3132ff00'";
        QTest::newRow("date-time text") << "'2024-01-31T12:10:00.123Z'";
    }
    void typedColumnReadsGiveWhatTheVariantGives()
    {
        QFETCH(QString, expression);
        NativeSelect select(m_db, QStringLiteral("SELECT %1 AS Value").arg(expression), {});
        QVERIFY(select.exec());
        QVERIFY(select.next());
        // Both ways read the same row of the same statement, so any difference comes from the
        // conversion.
        const QVariant variant = select.value(0);
        using DbProviderDetail::fromColumn;
        using DbProviderDetail::fromVariant;
        // fromColumn() reads the statement directly and fromVariant() converts the value fetched
        // above. The pairs below go through the property types one by one.
        QCOMPARE(fromColumn<QString>(select, 0), fromVariant<QString>(variant));
        QCOMPARE(fromColumn<QString>(select, 0).isNull(), fromVariant<QString>(variant).isNull());
        QCOMPARE(fromColumn<int>(select, 0), fromVariant<int>(variant));
        QCOMPARE(fromColumn<unsigned>(select, 0), fromVariant<unsigned>(variant));
        QCOMPARE(fromColumn<qint64>(select, 0), fromVariant<qint64>(variant));
        QCOMPARE(fromColumn<quint64>(select, 0), fromVariant<quint64>(variant));
        QCOMPARE(fromColumn<bool>(select, 0), fromVariant<bool>(variant));
        QCOMPARE(fromColumn<short>(select, 0), fromVariant<short>(variant));
        QCOMPARE(fromColumn<unsigned short>(select, 0), fromVariant<unsigned short>(variant));
        QCOMPARE(fromColumn<long>(select, 0), fromVariant<long>(variant));
        QCOMPARE(fromColumn<unsigned long>(select, 0), fromVariant<unsigned long>(variant));
        // Cast to int so that the character types are compared, and shown on failure, as numbers.
        QCOMPARE(int(fromColumn<char>(select, 0)), int(fromVariant<char>(variant)));
        QCOMPARE(int(fromColumn<signed char>(select, 0)), int(fromVariant<signed char>(variant)));
        QCOMPARE(int(fromColumn<unsigned char>(select, 0)), int(fromVariant<unsigned char>(variant)));
        QCOMPARE(int(fromColumn<Note::Kind>(select, 0)), int(fromVariant<Note::Kind>(variant)));
        QCOMPARE(int(fromColumn<Note::Flags>(select, 0)), int(fromVariant<Note::Flags>(variant)));
        QCOMPARE(fromColumn<double>(select, 0), fromVariant<double>(variant));
        QCOMPARE(fromColumn<QByteArray>(select, 0), fromVariant<QByteArray>(variant));
        QCOMPARE(fromColumn<QDateTime>(select, 0), fromVariant<QDateTime>(variant));
        // A column the select does not have reads as the missing column's value does.
        QCOMPARE(fromColumn<QString>(select, 3).isNull(), true);
        // The select has one column, so position 3 is missing and has to read like an invalid
        // variant.
        QCOMPARE(fromColumn<int>(select, 3), fromVariant<int>(QVariant()));
    }

    // A table's rows read back through the column readers are the rows written, and a setter
    // set by hand after the column was declared is the one the rows go through.
    void rowsReadThroughColumnReadersRoundTrip()
    {
        NoteDbProvider notes(m_db);
        QVERIFY(notes.prepare());
        auto note = makeNote("reader");
        note->setFlags(Note::Seen | Note::Draft);
        note->setKind(Note::Rich);
        note->setPinned(true);
        // Needs more than 32 bits, so a reader that narrowed the size to int would be noticed.
        note->setSize(Q_INT64_C(1099511627777));
        QVERIFY(notes.insert(NoteDbProvider::Vector { note }));
        const auto rows = notes.select();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first()->uid(), note->uid());
        QCOMPARE(rows.first()->subject(), note->subject());
        QCOMPARE(rows.first()->date(), note->date());
        QCOMPARE(rows.first()->size(), note->size());
        QCOMPARE(rows.first()->flags(), note->flags());
        QCOMPARE(rows.first()->kind(), note->kind());
        QCOMPARE(rows.first()->pinned(), true);

        DbProviderData column(QStringLiteral("Subject"));
        // This reader must not survive the setSetter() call below; if it ran, QFAIL would fail the
        // test.
        column.setColumnReader([](const NativeSelect&, int) { QFAIL("the dropped reader ran"); });
        QStringList handed;
        column.setSetter([&handed](const QVariant& value) { handed << value.toString(); });
        NativeSelect select(m_db, QStringLiteral("SELECT Subject FROM Notes"), {});
        QVERIFY(select.exec());
        QVERIFY(select.next());
        // Hands over column 0 of the current row. The value arrives as a variant at the setter set
        // by hand, which records it.
        column.setValueFrom(select, 0);
        QCOMPARE(handed, QStringList { note->subject() });
    }

    void directReadsLeaveOtherParametersToQt()
    {
        // isAvailable() is false when a parameter is of a type that the direct path does not bind,
        // such as a date-time or a 64-bit unsigned integer.
        QVERIFY(!NativeSelect(m_db, "SELECT ?", { QDateTime::currentDateTimeUtc() }).isAvailable());
        QVERIFY(!NativeSelect(m_db, "SELECT ?", { QVariant::fromValue(Q_UINT64_C(1)) }).isAvailable());
        QVERIFY(NativeSelect(m_db, "SELECT ?", { QStringLiteral("a") }).isAvailable());

        NoteDbProvider notes(m_db);
        QVERIFY(notes.prepare());
        QVERIFY(notes.insert(NoteDbProvider::Vector { makeNote("a"), makeNote("b") }));
        const QString sql = "SELECT * FROM Notes WHERE UID <> ? ORDER BY ID";
        // The provider still answers, with Qt's binding. The date-time equals neither UID, so both
        // rows come back; with "a" just one remains.
        QCOMPARE(notes.execMultiSelect(sql, { QDateTime::currentDateTimeUtc() }).size(), 2);
        QCOMPARE(notes.execMultiSelect(sql, { QStringLiteral("a") }).size(), 1);
        QVERIFY(!notes.isError());
    }

    // Batches of rows are written straight on the statement; what reaches the table must be
    // what Qt's driver stores, in a column without type and in a DATETIME column.
    void directWritesStoreWhatQtsDriverStores_data()
    {
        QTest::addColumn<QVariant>("value");
        // Says whether NativeWrite::canBind() is expected to accept the value.
        QTest::addColumn<bool>("direct");
        const QTimeZone berlin("Europe/Berlin");
        const QTimeZone newYork("America/New_York");
        QTest::newRow("integer") << QVariant(42) << true;
        QTest::newRow("64-bit integer") << QVariant(Q_INT64_C(9007199254740993)) << true;
        QTest::newRow("unsigned") << QVariant(4000000000u) << true;
        QTest::newRow("bool") << QVariant(true) << true;
        QTest::newRow("real") << QVariant(2.5) << true;
        QTest::newRow("text with non-ASCII")
            << QVariant(QStringLiteral("J\u00fcrgen \u041f\u0440\u0438\u0432\u0435\u0442 \U0001F600")) << true;
        // Shows the effect of the column type: the untyped column keeps the text '0012', while
        // DATETIME has numeric affinity and turns it into the integer 12.
        QTest::newRow("text like a number") << QVariant(QStringLiteral("0012")) << true;
        QTest::newRow("empty text") << QVariant(QStringLiteral("")) << true;
        QTest::newRow("null text") << QVariant(QString()) << true;
        QTest::newRow("invalid variant") << QVariant() << true;
        QTest::newRow("blob with zero bytes") << QVariant(QByteArray("a\0b\xff", 4)) << true;
        QTest::newRow("UTC date-time") << QVariant(QDateTime(QDate(2026, 1, 5), QTime(10, 0, 7, 42), Qt::UTC)) << true;
        QTest::newRow("date-time in a zone, summer")
            << QVariant(QDateTime(QDate(2026, 7, 1), QTime(23, 59, 59, 999), berlin)) << true;
        QTest::newRow("date-time in a zone west of UTC")
            << QVariant(QDateTime(QDate(2026, 12, 31), QTime(0, 0), newYork)) << true;
        // The offset is 5 * 3600 + 30 * 60 = 19800 seconds, that is +05:30. The next row has a
        // negative one, -03:45, where sign and minutes have to be worked out separately.
        QTest::newRow("date-time with an offset")
            << QVariant(QDateTime(QDate(2026, 3, 2), QTime(4, 5, 6), Qt::OffsetFromUTC, 5 * 3600 + 30 * 60)) << true;
        QTest::newRow("date-time with a negative offset")
            << QVariant(QDateTime(QDate(2026, 3, 2), QTime(4, 5, 6), Qt::OffsetFromUTC, -(3 * 3600 + 45 * 60))) << true;
        QTest::newRow("local date-time") << QVariant(QDateTime(QDate(1999, 12, 31), QTime(12, 0), Qt::LocalTime))
                                         << true;
        // The year 7 has to be padded to four digits to fit the ISO form.
        QTest::newRow("date-time of the first century")
            << QVariant(QDateTime(QDate(7, 2, 3), QTime(1, 2, 3), Qt::UTC)) << true;
        // A year of five digits does not fit the ISO form's four, so what Qt makes of it has to be
        // met as well.
        QTest::newRow("date-time past year 9999")
            << QVariant(QDateTime(QDate(12345, 1, 1), QTime(0, 0), Qt::UTC)) << true;
        QTest::newRow("invalid date-time") << QVariant(QDateTime()) << true;
        QTest::newRow("date") << QVariant(QDate(2026, 1, 5)) << false;
        QTest::newRow("64-bit unsigned") << QVariant::fromValue(Q_UINT64_C(18446744073709551615)) << false;
    }
    void directWritesStoreWhatQtsDriverStores()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, direct);
        QCOMPARE(NativeWrite::canBind(value), direct);
        // Plain has no type and keeps what was bound, while Moment may convert it. Storing the
        // value in both shows the bound type and the effect of the column.
        QVERIFY(exec(m_db, "CREATE TABLE Bound (Via TEXT, Plain, Moment DATETIME)"));
        const QString sql = QStringLiteral("INSERT INTO Bound (Via, Plain, Moment) VALUES (?, ?, ?)");
        QSqlQuery query(m_db);
        QVERIFY(query.prepare(sql));
        query.bindValue(0, QStringLiteral("qt"));
        query.bindValue(1, value);
        query.bindValue(2, value);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        NativeWrite write(m_db, sql);
        QVERIFY(write.isAvailable());
        // Runs for the values that canBind() refuses as well, and these have to be stored in the
        // same way too.
        QVERIFY(write.exec({ QStringLiteral("direct"), value, value }));
        QVERIFY(!write.error().isValid());
        // Qt's insert made row 1, so the direct insert has rowid 2.
        QCOMPARE(write.lastInsertId(), QVariant(qint64(2)));
        const QString stored = QStringLiteral(
            "SELECT quote(Plain) || ' ' || typeof(Plain) || ' ' || quote(Moment) || ' ' || typeof(Moment) FROM Bound "
            "WHERE Via = '%1'");
        const QVariantList byQt = column(m_db, stored.arg("qt"));
        // Makes sure that a row was found; otherwise two empty results would pass as equal.
        QCOMPARE(byQt.size(), 1);
        QCOMPARE(column(m_db, stored.arg("direct")), byQt);
    }

    void directDateTimeTextIsQtsIsoForm()
    {
        // The zones include offsets that are not whole hours, one far east of UTC, and two given
        // as plain offsets of 0 and -11 hours.
        const QTimeZone zones[]
            = { QTimeZone("Europe/Berlin"), QTimeZone("Asia/Kathmandu"), QTimeZone("America/St_Johns"),
                  QTimeZone("Pacific/Kiritimati"), QTimeZone("Etc/UTC"), QTimeZone(0), QTimeZone(-11 * 3600) };
        // Starts shortly before 1970, where the count of milliseconds since the epoch is negative.
        QDateTime moment(QDate(1969, 12, 31), QTime(22, 13, 1, 5), Qt::UTC);
        for (int step = 0; step < 1200; ++step) {
            // A step is 23 days, 1 hour and 7 seconds plus up to 999 milliseconds. Over 1200 steps
            // this covers about 75 years and drifts through the hours, seconds and summer-time
            // periods.
            moment = moment.addSecs(86400 * 23 + 3607).addMSecs(step % 1000);
            for (const QTimeZone& zone : zones) {
                const QDateTime inZone = moment.toTimeZone(zone);
                QCOMPARE(QString::fromUtf8(NativeWrite::isoDateWithMs(inZone)), inZone.toString(Qt::ISODateWithMs));
            }
            QCOMPARE(QString::fromUtf8(NativeWrite::isoDateWithMs(moment)), moment.toString(Qt::ISODateWithMs));
            // The local zone is that of the machine running the test, so this part checks whatever
            // zone is set there.
            const QDateTime local = moment.toLocalTime();
            QCOMPARE(QString::fromUtf8(NativeWrite::isoDateWithMs(local)), local.toString(Qt::ISODateWithMs));
        }
    }

    // A failing row of a direct batch is reported as Qt's driver reports it.
    void directWriteFailuresCarrySqlitesCode()
    {
        QVERIFY(exec(m_db, "CREATE TABLE Unique1 (Name TEXT UNIQUE)"));
        NativeWrite write(m_db, QStringLiteral("INSERT INTO Unique1 (Name) VALUES (?)"));
        QVERIFY(write.exec({ QStringLiteral("a") }));
        QVERIFY(!write.exec({ QStringLiteral("a") }));
        // The statement compiled and failed on its row. wasPrepared() tells this apart from a
        // statement that did not compile, as in the second half.
        QVERIFY(write.wasPrepared());
        QCOMPARE(write.error().nativeErrorCode(), QStringLiteral("19")); // SQLITE_CONSTRAINT
        // Qt's SQLite driver reports a failure while a statement runs as ConnectionError, and the
        // direct write has to give the same type.
        QCOMPARE(write.error().type(), QSqlError::ConnectionError);
        QVERIFY(write.error().databaseText().contains(QStringLiteral("UNIQUE")));
        QVERIFY(write.exec({ QStringLiteral("b") })); // the statement is usable again
        QCOMPARE(count(m_db, "Unique1"), 2);

        NativeWrite bad(m_db, QStringLiteral("INSERT INTO NoSuchTable VALUES (?)"));
        QVERIFY(!bad.exec({ 1 }));
        QVERIFY(!bad.wasPrepared());
        QCOMPARE(bad.error().type(), QSqlError::StatementError);
    }

    // A statement that does not prepare fails the read, logged as before.
    void directReadOfABadStatementFails()
    {
        NoteDbProvider notes(m_db);
        QVERIFY(notes.prepare());
        m_log->clear();
        QVERIFY(notes.execMultiSelect("SELECT * FROM NoSuchTable", {}).isEmpty());
        QVERIFY(notes.isError());
        QVERIFY(notes.lastError().databaseText().contains("no such table"));
        // Two values for one placeholder: the statement compiles but is not run with a wrong
        // number of parameters, so no row is returned.
        QVERIFY(!notes.execSingleSelect("SELECT * FROM Notes WHERE UID = ?", { 1, 2 }));
        QVERIFY(notes.isError());
        const QStringList log = m_log->messages();
        // Two records for each of the two failures. The first pair starts at the prepare step, the
        // second at the execute step.
        QCOMPARE(log.size(), 4);
        QVERIFY(log[0].startsWith("Prepare query failed! Query text: 'SELECT * FROM NoSuchTable'"));
        QVERIFY(log[2].startsWith("Exec query failed! Query text: 'SELECT * FROM Notes WHERE UID = ?'"));
    }

    void rowsMapIntoEntities()
    {
        NoteDbProvider notes(m_db);
        // A record made by hand, so mapping is tested without a table; this provider is not
        // prepared.
        QSqlRecord record;
        record.append(QSqlField("UID", QVariant::String));
        record.append(QSqlField("Cache", QVariant::String));
        record.setValue("UID", "from record");
        record.setValue("Cache", "cached");
        // With true the ignored column Cache is skipped even though the record has it; with false,
        // as in the last line, it is read.
        const auto mapped = notes.fromRecord(record, true);
        QCOMPARE(mapped->uid(), QStringLiteral("from record"));
        QCOMPARE(mapped->cache(), QString());
        QCOMPARE(mapped->size(), qint64(0)); // missing column: default value
        // A new Note starts with the key -1. Getting 0 shows that a missing column is set to its
        // default value and not left alone.
        QCOMPARE(mapped->id(), 0);
        QCOMPARE(notes.fromRecord(record, false)->cache(), QStringLiteral("cached"));
    }

    void entitiesAreCheckedAgainstConditions()
    {
        NoteDbProvider notes(m_db);
        const auto note = makeNote("a", "Quarterly report");
        // An empty condition holds for any entity that is not null.
        QVERIFY(notes.checkObjectByCondition(note, QString(), {}));
        // The size 1234 is above 1000 and "Quarterly report" ends in "report", so both parts hold.
        // The entity's values stand in for the columns.
        QVERIFY(notes.checkObjectByCondition(note, "\"Size\" > ? AND \"Subject\" LIKE ?", { 1000, "%report" }));
        QVERIFY(!notes.checkObjectByCondition(note, "\"Size\" > ?", { 5000 }));
        QVERIFY(!notes.isError());
        // The file has no table at all, as prepare() was not called, so the conditions were
        // evaluated without stored rows.
        QCOMPARE(count(m_db, "sqlite_master"), 0); // the table is never read

        // Returns false like a condition that does not hold; the error state shows that it could
        // not be evaluated.
        QVERIFY(!notes.checkObjectByCondition(note, "Cache = 'x'", {})); // ignored: not exposed
        QVERIFY(notes.isError());
        m_log->clear();
        QVERIFY(!notes.checkObjectByCondition(QSharedPointer<Note>(), "1", {}));
        QCOMPARE(m_log->messages(), QStringList({ "Input argument 't' is null!" }));
    }

    void handWrittenColumnsAndTriggersThatNegateKeys()
    {
        NoteDbProvider notes(m_db, "Negated");
        QVERIFY(notes.prepare());
        QSqlQuery(m_db).exec("CREATE TRIGGER negate AFTER INSERT ON Negated BEGIN "
                             "UPDATE Negated SET ID = -NEW.ID WHERE ID = NEW.ID; END");
        const auto note = makeNote("a");
        QVERIFY(notes.insert(note));
        // The row was inserted with key 1 and moved to -1 by the trigger. SQLite's last insert id
        // would still say 1, which no longer names a row.
        QCOMPARE(note->id(), -1);

        // A trigger that moves only some rows (as the messenger's notes table does with a
        // peer's newest note): every row of a batch gets its own key back, moved or not.
        QSqlQuery(m_db).exec("DROP TRIGGER negate");
        QVERIFY(
            QSqlQuery(m_db).exec("CREATE TRIGGER negate AFTER INSERT ON Negated WHEN NEW.UID NOT LIKE 'kept%' BEGIN "
                                 "UPDATE Negated SET ID = -NEW.ID WHERE ID = NEW.ID; END"));
        // The batch gets the keys 2 to 5, since AUTOINCREMENT goes on from 1 although that row is
        // now -1. The trigger then negates 2 and 4 and leaves the "kept" rows alone.
        const NoteDbProvider::Vector batch { makeNote("b"), makeNote("kept-1"), makeNote("c"), makeNote("kept-2") };
        QVERIFY(notes.insert(batch));
        QCOMPARE(batch.at(0)->id(), -2);
        QCOMPARE(batch.at(1)->id(), 3);
        QCOMPARE(batch.at(2)->id(), -4);
        QCOMPARE(batch.at(3)->id(), 5);
        // Ordered by UID, the rows are a, b, c, kept-1 and kept-2, which gives this sequence of
        // keys.
        QCOMPARE(column(m_db, "SELECT ID FROM Negated ORDER BY UID, ID"), QVariantList({ -1, -2, -4, 3, 5 }));
    }

    // What a write asks of the schema (triggers, indexed columns) is kept per connection and
    // read again once the schema changes, from this connection or another one.
    void theSchemaKeptPerConnectionFollowsItsChanges()
    {
        QCOMPARE(column(m_db, "PRAGMA journal_mode = WAL"), QVariantList({ "wal" }));
        NoteDbProvider notes(m_db, "Negated");
        QVERIFY(notes.prepare());
        const auto first = makeNote("a");
        QVERIFY(notes.insert(first));
        QCOMPARE(first->id(), 1);
        QVERIFY(notes.hasTriggers() == false);
        // UID counts as indexed through its UNIQUE constraint. ID is missing from the set, as the
        // integer primary key is the table's own order.
        QCOMPARE(notes.indexedColumns(), (QSet<QString> { "UID", "Date", "Subject", "Size" }));

        // A trigger made after the first insert, which stores keys negated: the next insert
        // reads its key back the careful way.
        QVERIFY(exec(m_db,
            "CREATE TRIGGER negate AFTER INSERT ON Negated BEGIN UPDATE Negated SET ID = -NEW.ID WHERE ID = "
            "NEW.ID; END"));
        const auto second = makeNote("b");
        // A new provider object on the same connection: what was remembered about the schema
        // outlives the first object and has to be renewed here.
        QVERIFY(NoteDbProvider(m_db, "Negated").insert(second));
        QCOMPARE(second->id(), -2);
        QVERIFY(exec(m_db, "DROP TRIGGER negate"));
        const auto third = makeNote("c");
        QVERIFY(NoteDbProvider(m_db, "Negated").insert(third));
        // With the trigger gone, the key stays as generated; the sequence had reached 2.
        QCOMPARE(third->id(), 3);

        // An index made by another connection after an update: an unchanged value of its
        // column then leaves the row's index pages alone.
        const auto frames = [this](const std::function<bool()>& write) {
            if (framesSinceCheckpoint(m_db) < 0 || !write()) {
                return -1;
            }
            return framesSinceCheckpoint(m_db);
        };
        first->setFlags(Note::Seen);
        const int beforeIndex = frames([&]() { return NoteDbProvider(m_db, "Negated").update(first); });
        {
            // The inner block ends the handle before removeDatabase(), which expects that nobody
            // uses the connection any more.
            QSqlDatabase other = otherConnection(m_db);
            QVERIFY(other.isOpen());
            QVERIFY(exec(other, "CREATE INDEX NegatedBody ON Negated(Body)"));
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        // The new index came from outside, so only a fresh look at the schema can bring Body into
        // the set.
        QCOMPARE(NoteDbProvider(m_db, "Negated").indexedColumns(),
            (QSet<QString> { "UID", "Date", "Subject", "Size", "Body" }));
        first->setFlags(Note::Flagged);
        const int afterIndex = frames([&]() { return NoteDbProvider(m_db, "Negated").update(first); });
        // Both updates change Flags alone. Equal counts show that the new index on the unchanged
        // Body added no page to the write.
        QVERIFY2(beforeIndex > 0 && afterIndex == beforeIndex,
            qPrintable(QStringLiteral("%1 frames before the index, %2 after").arg(beforeIndex).arg(afterIndex)));
        QCOMPARE(column(m_db, "SELECT Flags FROM Negated WHERE UID = 'a'"), QVariantList({ int(Note::Flagged) }));
        QCOMPARE(m_log->messages(), QStringList());
    }

    void batchesNestInsideACallersTransaction()
    {
        NoteDbProvider notes(m_db);
        QVERIFY(notes.prepare());
        {
            LibCore::DatabaseTransaction scope(m_db);
            QVERIFY(scope.transactionStarted());
            // Written within the caller's transaction, so it becomes permanent with the scope and
            // not with this call.
            QVERIFY(notes.insert(makeNote("kept")));
            // "undone" is written first and taken back when "kept" collides. The earlier "kept"
            // row stays, so the rollback reaches just to the start of this batch.
            QVERIFY(!notes.insert(NoteDbProvider::Vector { makeNote("undone"), makeNote("kept") }));
            QVERIFY(notes.insert(makeNote("also kept")));
            // Ends the scope with a commit, which makes the two successful inserts permanent.
            QVERIFY(scope.end());
        }
        QCOMPARE(column(m_db, "SELECT UID FROM Notes ORDER BY ID"), QVariantList({ "kept", "also kept" }));
        {
            LibCore::DatabaseTransaction scope(m_db);
            QVERIFY(notes.insert(makeNote("rolled back with the caller")));
            // Makes the scope roll back when it ends, so the insert is lost although it returned
            // true.
            scope.setShouldCommit(false);
        }
        QCOMPARE(count(m_db, "Notes"), 2);
    }

    void failedCommitIsAFailure()
    {
        NoteDbProvider notes(m_db);
        QVERIFY(notes.prepare());
        // Made by hand because the provider's mapping does not declare the foreign key; prepare()
        // then keeps the existing table.
        QVERIFY(QSqlQuery(m_db).exec("CREATE TABLE Children (ID INTEGER PRIMARY KEY AUTOINCREMENT, Parent INTEGER NOT "
                                     "NULL REFERENCES Notes(ID) DEFERRABLE INITIALLY DEFERRED)"));
        ChildDbProvider children(m_db);
        QVERIFY(children.prepare());
        auto orphan = QSharedPointer<Note>::create();
        orphan->setSize(12345); // no such parent: the statement passes, the commit does not
        // A deferred foreign key is checked at the end of the transaction, so the failure appears
        // when the savepoint is released and has to reach the caller from there.
        QVERIFY(!children.insert(orphan));
        QVERIFY(children.isError());
        QCOMPARE(count(m_db, "Children"), 0);
        QVERIFY(m_log->messages().first().startsWith(
            "Transaction statement failed! Query text: 'RELEASE maerlune_write;'"));

        // Nothing is left open: the next batch commits normally.
        QVERIFY(notes.insert(makeNote("parent")));
        // The parent just inserted is the first row of Notes and has the key 1, so the orphan's
        // reference is now valid.
        orphan->setSize(1);
        QVERIFY(children.insert(orphan));
        QCOMPARE(count(m_db, "Children"), 1);
    }

    void aFailedCommitLeavesNoTransactionOpen_data()
    {
        QTest::addColumn<QString>("journalMode");
        QTest::addColumn<QString>("holder"); // what the other connection holds while the batch runs
        QTest::addColumn<bool>("orphan"); // the row breaks a deferred foreign key: the commit fails

        // The reader keeps the commit from taking its exclusive lock; the retried RELEASE
        // after ROLLBACK TO finds the database just as busy.
        QTest::newRow("rollback journal, reader holds the database at commit") << "DELETE"
                                                                               << "BEGIN" << false;
        QTest::newRow("rollback journal, writer holds the database") << "DELETE"
                                                                     << "BEGIN IMMEDIATE" << false;
        QTest::newRow("rollback journal, deferred constraint at commit") << "DELETE" << QString() << true;
        // In WAL mode a reader never blocks a commit; a writer makes the batch's first
        // statement busy.
        QTest::newRow("WAL, reader holds the database") << "WAL"
                                                        << "BEGIN" << false;
        QTest::newRow("WAL, writer holds the database") << "WAL"
                                                        << "BEGIN IMMEDIATE" << false;
        QTest::newRow("WAL, deferred constraint at commit") << "WAL" << QString() << true;
    }

    void aFailedCommitLeavesNoTransactionOpen()
    {
        QFETCH(QString, journalMode);
        QFETCH(QString, holder);
        QFETCH(bool, orphan);

        // Given a parent row and a second connection, with no busy wait on either.
        NoteDbProvider notes(m_db);
        QVERIFY(notes.prepare());
        QVERIFY(exec(m_db,
            "CREATE TABLE Children (ID INTEGER PRIMARY KEY AUTOINCREMENT, Parent INTEGER NOT NULL "
            "REFERENCES Notes(ID) DEFERRABLE INITIALLY DEFERRED)"));
        ChildDbProvider children(m_db);
        QVERIFY(children.prepare());
        const auto parent = makeNote("parent");
        QVERIFY(notes.insert(parent));
        // Without a busy wait a lock conflict is reported at once, which keeps the test fast and
        // its outcome fixed.
        QVERIFY(exec(m_db, "PRAGMA busy_timeout = 0"));
        // The mode is switched before the second connection opens, because leaving WAL needs the
        // database file without other users.
        QCOMPARE(column(m_db, "PRAGMA journal_mode = " + journalMode).value(0).toString().toUpper(), journalMode);
        QSqlDatabase other = otherConnection(m_db);
        QVERIFY(other.isOpen());

        // When a batch runs while the other connection holds the database (or breaks a
        // deferred constraint), it fails.
        QSqlQuery reading(other);
        if (!holder.isEmpty()) {
            QVERIFY(exec(other, holder));
            // A plain BEGIN takes no lock by itself. Reading a row is what makes the other
            // connection hold the database while the batch runs.
            QVERIFY(reading.exec("SELECT count() FROM Notes") && reading.next());
        }
        auto child = QSharedPointer<Note>::create();
        // Either a parent that does not exist, to break the constraint, or the key of the stored
        // one.
        child->setSize(orphan ? 12345 : parent->id());
        const bool written = children.insert(child);
        // Ends the select before its transaction is rolled back, which frees the database for the
        // checks below.
        reading.finish();
        if (!holder.isEmpty()) {
            QVERIFY(exec(other, "ROLLBACK"));
        }
        // The one combination in which the batch succeeds, because in WAL mode a reader does not
        // hinder a writer.
        const bool readerOnly = holder == QLatin1String("BEGIN") && journalMode == QLatin1String("WAL");
        if (readerOnly) {
            QVERIFY(written);
            // Counted on the other connection, which sees committed rows only, so this proves the
            // commit and not just the write.
            QCOMPARE(count(other, "Children"), 1);
        } else {
            QVERIFY(!written);
            QVERIFY(children.isError());
            QCOMPARE(count(other, "Children"), 0);
        }

        // Then no transaction is left open on the provider's connection, and the next
        // batch is committed: another connection sees its row.
        QVERIFY(exec(m_db, "BEGIN"));
        QVERIFY(exec(m_db, "ROLLBACK"));
        child->setSize(parent->id());
        QVERIFY(children.insert(child));
        // Two rows when the first batch had succeeded, otherwise just the one written now.
        QCOMPARE(count(other, "Children"), readerOnly ? 2 : 1);
        QVERIFY(exec(other, "BEGIN IMMEDIATE")); // nothing of the provider's holds a lock
        QVERIFY(exec(other, "ROLLBACK"));
    }

    void readOnlyCloneRefusesWrites()
    {
        NoteDbProvider notes(m_db);
        QVERIFY(notes.prepare());
        QVERIFY(notes.insert(makeNote("a")));
        QSqlDatabase clone = AppUtils::Database::openCloneDatabase(m_db, true);
        // Kept because the connection has to be removed by name after the handle is gone.
        const QString name = clone.connectionName();
        {
            NoteDbProvider readOnly(clone);
            // Reading through the clone works, so the refused insert below is due to the read-only
            // mode and not to a broken connection.
            QCOMPARE(readOnly.select().size(), 1);
            QVERIFY(!readOnly.insert(makeNote("b")));
            QVERIFY(readOnly.isError());
        }
        // The block above has ended the provider, and this drops the last handle here, so the
        // connection is unused when it is removed.
        clone = QSqlDatabase();
        AppUtils::Database::removeDbConnections(name);
        QCOMPARE(count(m_db, "Notes"), 1);
    }
};

// Runs with a QCoreApplication, as these tests need no display.
QTEST_GUILESS_MAIN(DbProviderTest)
#include "tst_dbprovider.moc"
