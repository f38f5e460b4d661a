#include "../DatabaseTestSupport.h"
#include "Database/NativeSelect.h"
#include "Database/NativeWrite.h"
#include "Database/ReadTogether.h"
#include "Database/StatementCache.h"

#include <QSqlError>
#include <QThread>
#include <QtTest>

#include <sqlite3.h>

#include <stdexcept>

using namespace DatabaseTest;

namespace {

/// The statements alive on the connection, kept or in use.
int statementsOn(const QSqlDatabase& db)
{
    sqlite3* handle = SqliteCipherDriver::sqliteHandle(db.driver());
    int count = 0;
    for (sqlite3_stmt* statement = sqlite3_next_stmt(handle, nullptr); statement;
         statement = sqlite3_next_stmt(handle, statement)) {
        ++count;
    }
    return count;
}

/// The first column of every row of @p sql with @p params, read through the layer's direct path.
QVariantList nativeColumn(const QSqlDatabase& db, const QString& sql, const QList<QVariant>& params = {})
{
    NativeSelect select(db, sql, params);
    QVariantList values;
    if (select.isAvailable() && select.exec()) {
        while (select.next()) {
            values << select.value(0);
        }
    }
    return values;
}

const QString ByGroup = QStringLiteral("SELECT Name FROM People WHERE Team = ? ORDER BY Name");

} // namespace

class StatementCacheTest : public QObject
{
    Q_OBJECT

private:
    FreshDatabase m_store;

    QSqlDatabase& people()
    {
        QSqlDatabase& db = m_store.open();
        QSqlQuery query(db);
        query.exec(QStringLiteral("CREATE TABLE People (Name TEXT, Team INTEGER)"));
        query.exec(QStringLiteral("INSERT INTO People VALUES ('ann', 1), ('bob', 1), ('cy', 2), ('dee', 2)"));
        return db;
    }

private Q_SLOTS:
    void initTestCase()
    {
        SqliteCipherDriver::registerFunction(QStringLiteral("RefuseTwo"), 1, [](const QVariantList& args) -> QVariant {
            if (args[0].toInt() == 2) {
                throw std::runtime_error("two refused");
            }
            return args[0];
        });
    }

    void cleanup() { m_store.close(); }

    void aStatementRunAgainIsNotCompiledAgain()
    {
        QSqlDatabase& db = people();
        const std::shared_ptr<StatementCache> cache = StatementCache::of(db);
        QVERIFY(cache);
        QCOMPARE(nativeColumn(db, ByGroup, { 1 }), QVariantList({ "ann", "bob" }));
        QCOMPARE(cache->size(), 1);
        QCOMPARE(statementsOn(db), 1);
        // The same text with other values: the kept statement, with the new values only.
        QCOMPARE(nativeColumn(db, ByGroup, { 2 }), QVariantList({ "cy", "dee" }));
        QCOMPARE(statementsOn(db), 1);

        // A kept statement holds no value of its last user: unbound, its parameter is NULL.
        sqlite3_stmt* kept = cache->take(ByGroup.toUtf8());
        QVERIFY(kept != nullptr);
        QCOMPARE(cache->size(), 0);
        QCOMPARE(sqlite3_step(kept), SQLITE_DONE);
        cache->give(ByGroup.toUtf8(), kept);
        QCOMPARE(cache->size(), 1);

        // A writer's statement too, whichever batch runs it.
        const QString insert = QStringLiteral("INSERT INTO People VALUES (?, ?)");
        for (const QString& name : { QStringLiteral("eve"), QStringLiteral("fay") }) {
            NativeWrite write(db, insert);
            QVERIFY(write.isAvailable());
            QVERIFY(write.exec({ name, 3 }));
        }
        QCOMPARE(cache->size(), 2);
        QCOMPARE(statementsOn(db), 2);
        QCOMPARE(column(db, QStringLiteral("SELECT Name FROM People WHERE Team = 3 ORDER BY Name")),
            QVariantList({ "eve", "fay" }));
    }

    void aTransactionAndAProviderWriteAreNotCompiledAgain()
    {
        QSqlDatabase& db = m_store.open();
        NoteDbProvider notes(db);
        QVERIFY(notes.prepare());
        const auto note = makeNote(QStringLiteral("n1"));
        QVERIFY(notes.insert(note));
        const std::shared_ptr<StatementCache> cache = StatementCache::of(db);
        QVERIFY(cache);
        const int keptBefore = cache->size();

        // Each change in a transaction of its own, as a replay books them: the second round
        // compiles nothing that the first did not.
        int statements = -1;
        for (int round = 1; round <= 3; ++round) {
            QVERIFY(db.transaction());
            note->setSubject(QStringLiteral("round %1").arg(round));
            QVERIFY(notes.update(note));
            QVERIFY(db.commit());
            if (round == 1) {
                statements = statementsOn(db);
                // BEGIN, the update's two statements (its plain columns, then its indexed ones,
                // in the savepoint the insert kept already) and COMMIT
                QCOMPARE(cache->size(), keptBefore + 4);
            }
            QCOMPARE(statementsOn(db), statements);
        }
        QCOMPARE(column(db, QStringLiteral("SELECT Subject FROM Notes")), QVariantList({ "round 3" }));
        for (const QByteArray& kept : { QByteArrayLiteral("BEGIN"), QByteArrayLiteral("COMMIT") }) {
            sqlite3_stmt* statement = cache->take(kept);
            QVERIFY2(statement != nullptr, kept.constData());
            cache->give(kept, statement);
        }

        // A rollback through the kept statement undoes the write.
        QVERIFY(db.transaction());
        note->setSubject(QStringLiteral("undone"));
        QVERIFY(notes.update(note));
        QVERIFY(db.rollback());
        QCOMPARE(column(db, QStringLiteral("SELECT Subject FROM Notes")), QVariantList({ "round 3" }));

        // A write the table refuses (a second note taking the first one's unique key) reports
        // its error; the connection writes on.
        const auto second = makeNote(QStringLiteral("n2"));
        QVERIFY(notes.insert(second));
        second->setUid(QStringLiteral("n1"));
        QVERIFY(!notes.update(second));
        QVERIFY(notes.isError());
        QCOMPARE(notes.lastError().nativeErrorCode(), QString::number(SQLITE_CONSTRAINT));
        note->setSubject(QStringLiteral("after"));
        QVERIFY(notes.update(note));
        QCOMPARE(
            column(db, QStringLiteral("SELECT Subject FROM Notes ORDER BY ID")), QVariantList({ "after", "Hello" }));
    }

    void aRefusedCommitFailsWithItsErrorAndKeepsNothing()
    {
        QSqlDatabase& db = people();
        sqlite3* handle = SqliteCipherDriver::sqliteHandle(db.driver());
        for (int round = 0; round < 2; ++round) { // the second round on the kept statements
            sqlite3_commit_hook(
                handle, [](void*) { return 1; }, nullptr);
            QVERIFY(db.transaction());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("INSERT INTO People VALUES ('zed', 9)")));
            QVERIFY(!db.commit());
            QCOMPARE(db.lastError().type(), QSqlError::TransactionError);
            QVERIFY(!db.lastError().databaseText().isEmpty());
            db.rollback(); // what a caller does after a failed commit; the transaction is gone already
            QCOMPARE(sqlite3_get_autocommit(handle), 1);
            QCOMPARE(column(db, QStringLiteral("SELECT Name FROM People WHERE Team = 9")), QVariantList());
            sqlite3_commit_hook(handle, nullptr, nullptr);
            QVERIFY(db.transaction());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("INSERT INTO People VALUES ('zoe', 9)")));
            QVERIFY(db.commit());
            QCOMPARE(column(db, QStringLiteral("SELECT Name FROM People WHERE Team = 9")), QVariantList({ "zoe" }));
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("DELETE FROM People WHERE Team = 9")));
        }
        // A transaction begun inside another fails, as before; the outer one goes on.
        QVERIFY(db.transaction());
        QVERIFY(!db.transaction());
        QCOMPARE(db.lastError().type(), QSqlError::TransactionError);
        QVERIFY(db.commit());
    }

    void twoReadersOfOneTextAtOnceReadTheirOwnRows()
    {
        QSqlDatabase& db = people();
        QStringList pairs;
        NativeSelect outer(db, ByGroup, { 1 });
        QVERIFY(outer.exec());
        while (outer.next()) {
            const QVariantList inner = nativeColumn(db, ByGroup, { 2 });
            pairs << outer.value(0).toString() + QLatin1Char(':') + inner.at(0).toString() + QLatin1Char(',')
                    + inner.at(1).toString();
        }
        QCOMPARE(pairs, QStringList({ "ann:cy,dee", "bob:cy,dee" }));
        // One of the two is kept, the other one finalized.
        QCOMPARE(StatementCache::of(db)->size(), 1);
        QCOMPARE(statementsOn(db), 1);
    }

    void aStatementThatFailedIsNotKept_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::newRow("does not prepare") << QStringLiteral("SELECT Nobody FROM People") << QVariantList();
        QTest::newRow("fails on a row") << QStringLiteral("SELECT RefuseTwo(Team) FROM People ORDER BY Team")
                                        << QVariantList();
        QTest::newRow("too few values") << ByGroup << QVariantList();
    }

    void aStatementThatFailedIsNotKept()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QSqlDatabase& db = people();
        {
            NativeSelect select(db, sql, params);
            bool failed = !select.exec();
            while (!failed && select.next()) { }
            QVERIFY(failed || select.error().isValid());
        }
        QCOMPARE(StatementCache::of(db)->size(), 0);
        // The connection reads on as before.
        QCOMPARE(nativeColumn(db, ByGroup, { 1 }), QVariantList({ "ann", "bob" }));
    }

    void aKeptStatementReadsTheColumnsOfAChangedSchema()
    {
        QSqlDatabase& db = people();
        const QString all = QStringLiteral("SELECT * FROM People WHERE Name = ?");
        QCOMPARE(nativeColumn(db, all, { "ann" }), QVariantList({ "ann" }));
        // Changed through another connection: this one learns of it only when it steps.
        QSqlDatabase other = openDatabase(db.databaseName(), QStringLiteral("other"));
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("ALTER TABLE People ADD COLUMN Room TEXT DEFAULT 'north'")));
        NativeSelect select(db, all, { "ann" });
        QVERIFY(select.exec());
        QVERIFY(select.next());
        QCOMPARE(select.indexOf(QStringLiteral("Room")), 2);
        QCOMPARE(select.value(2).toString(), QStringLiteral("north"));
        // Asked again, out of order, in another case, or for a column the row lacks.
        const int name = select.indexOf(QStringLiteral("Name"));
        QVERIFY(name >= 0 && name != 2);
        QCOMPARE(select.indexOf(QStringLiteral("ROOM")), 2);
        QCOMPARE(select.indexOf(QStringLiteral("name")), name);
        QCOMPARE(select.indexOf(QStringLiteral("Floor")), -1);
        QCOMPARE(select.indexOf(QStringLiteral("Room")), 2);
        QCOMPARE(select.value(name).toString(), QStringLiteral("ann"));
    }

    void closingTheConnectionFinalizesWhatItKept()
    {
        QSqlDatabase& db = m_store.open(QStringLiteral("main"));
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode = DELETE")));
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE People (Name TEXT, Team INTEGER)")));
        // An exclusive connection keeps its lock until it is really closed.
        QVERIFY(query.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO People VALUES ('ann', 1)")));
        query.finish();
        QCOMPARE(nativeColumn(db, ByGroup, { 1 }), QVariantList({ "ann" }));
        const std::shared_ptr<StatementCache> cache = StatementCache::of(db);
        QCOMPARE(cache->size(), 1);
        const QString path = db.databaseName();
        db.close();
        QCOMPARE(cache->size(), 0);
        QVERIFY(!StatementCache::of(db));
        QSqlDatabase other = openDatabase(path, QStringLiteral("other"), QStringLiteral("QSQLITE_BUSY_TIMEOUT=100"));
        QSqlQuery write(other);
        QVERIFY2(
            write.exec(QStringLiteral("INSERT INTO People VALUES ('bob', 1)")), qPrintable(write.lastError().text()));
    }

    void aLentStatementIsLentOnceAndComesBackToItsPlace()
    {
        QSqlDatabase& db = people();
        QCOMPARE(nativeColumn(db, ByGroup, { 1 }), QVariantList({ "ann", "bob" }));
        const std::shared_ptr<StatementCache> cache = StatementCache::of(db);
        QCOMPARE(cache->size(), 1);
        const QByteArray text = ByGroup.toUtf8();
        sqlite3_stmt* lent = cache->take(text);
        QVERIFY(lent != nullptr);
        // While lent it is not among the kept ones, and nobody else gets it.
        QCOMPARE(cache->size(), 0);
        QVERIFY(cache->take(text) == nullptr);
        QCOMPARE(statementsOn(db), 1);
        // A second user of the text meanwhile compiles its own; one of the two stays kept.
        QCOMPARE(nativeColumn(db, ByGroup, { 2 }), QVariantList({ "cy", "dee" }));
        cache->give(text, lent);
        QCOMPARE(cache->size(), 1);
        QCOMPARE(statementsOn(db), 1);
        // Taken again, it is the same statement, reset, and reads as before.
        sqlite3_stmt* again = cache->take(text);
        QVERIFY(again != nullptr);
        QCOMPARE(sqlite3_bind_parameter_count(again), 1);
        cache->give(text, again);
        QCOMPARE(nativeColumn(db, ByGroup, { 1 }), QVariantList({ "ann", "bob" }));
        QCOMPARE(cache->size(), 1);
        QCOMPARE(statementsOn(db), 1);
    }

    void theCacheKeepsAtMostItsCapacity()
    {
        QSqlDatabase& db = people();
        for (int i = 0; i < StatementCache::capacity() + 6; ++i) {
            QCOMPARE(nativeColumn(db, QStringLiteral("SELECT %1 + Team FROM People WHERE Name = ?").arg(i), { "ann" }),
                QVariantList({ qlonglong(i + 1) }));
        }
        QCOMPARE(StatementCache::of(db)->size(), StatementCache::capacity());
        QCOMPARE(statementsOn(db), StatementCache::capacity());
        // The oldest went first: the newest is still kept.
        const QByteArray newest = QStringLiteral("SELECT %1 + Team FROM People WHERE Name = ?")
                                      .arg(StatementCache::capacity() + 5)
                                      .toUtf8();
        sqlite3_stmt* kept = StatementCache::of(db)->take(newest);
        QVERIFY(kept != nullptr);
        QVERIFY(
            StatementCache::of(db)->take(QByteArrayLiteral("SELECT 0 + Team FROM People WHERE Name = ?")) == nullptr);
        StatementCache::of(db)->give(newest, kept);
    }

    void onAnotherThreadNothingIsLentOrKept()
    {
        QSqlDatabase& db = people();
        QCOMPARE(nativeColumn(db, ByGroup, { 1 }), QVariantList({ "ann", "bob" }));
        const std::shared_ptr<StatementCache> cache = StatementCache::of(db);
        sqlite3* handle = SqliteCipherDriver::sqliteHandle(db.driver());
        sqlite3_stmt* lent = reinterpret_cast<sqlite3_stmt*>(1);
        int sizeAfterGive = -1;
        QThread* other = QThread::create([&] {
            lent = cache->take(ByGroup.toUtf8());
            sqlite3_stmt* own = nullptr;
            sqlite3_prepare_v2(handle, "SELECT 1", -1, &own, nullptr);
            cache->give(QByteArrayLiteral("SELECT 1"), own);
            sizeAfterGive = cache->size();
        });
        other->start();
        QVERIFY(other->wait(5000));
        delete other;
        QVERIFY(lent == nullptr);
        QCOMPARE(sizeAfterGive, 1);
        QCOMPARE(statementsOn(db), 1);
    }

    void readsTogetherShareOneTransactionAndKeepWhatWasWritten()
    {
        QSqlDatabase& db = people();
        sqlite3* handle = SqliteCipherDriver::sqliteHandle(db.driver());
        QSqlDatabase other = openDatabase(db.databaseName(), QStringLiteral("other"));
        {
            const ReadTogether together(db);
            QVERIFY(together.began());
            QCOMPARE(nativeColumn(db, ByGroup, { 1 }), QVariantList({ "ann", "bob" }));
            QCOMPARE(sqlite3_get_autocommit(handle), 0);
            // Another connection writes meanwhile; this one goes on reading what it began with.
            QVERIFY(QSqlQuery(other).exec(QStringLiteral("INSERT INTO People VALUES ('al', 1)")));
            QCOMPARE(nativeColumn(db, ByGroup, { 1 }), QVariantList({ "ann", "bob" }));
        }
        QCOMPARE(sqlite3_get_autocommit(handle), 1);
        QCOMPARE(nativeColumn(db, ByGroup, { 1 }), QVariantList({ "al", "ann", "bob" }));

        // A write made inside is committed at the end, as it would have been on its own.
        {
            const ReadTogether together(db);
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("INSERT INTO People VALUES ('gus', 4)")));
            QCOMPARE(column(other, QStringLiteral("SELECT Name FROM People WHERE Team = 4")), QVariantList());
        }
        QCOMPARE(column(other, QStringLiteral("SELECT Name FROM People WHERE Team = 4")), QVariantList({ "gus" }));

        // Inside a caller's transaction it leaves the transaction to the caller.
        QVERIFY(db.transaction());
        {
            const ReadTogether together(db);
            QVERIFY(!together.began());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("INSERT INTO People VALUES ('hal', 5)")));
        }
        QCOMPARE(sqlite3_get_autocommit(handle), 0);
        QVERIFY(db.rollback());
        QCOMPARE(column(db, QStringLiteral("SELECT Name FROM People WHERE Team = 5")), QVariantList());
    }
};

QTEST_GUILESS_MAIN(StatementCacheTest)
#include "tst_statementcache.moc"
