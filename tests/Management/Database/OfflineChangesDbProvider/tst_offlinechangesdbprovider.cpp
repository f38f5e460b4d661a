/*
 * Checks the table that journals offline changes, on a fresh SQLite file for each test. A journal
 * is named after its module, so "Mails" gives Mails_OfflineChanges, and prepare creates the table
 * before rows go in. Rows are built in memory, get their keys on insert and are then found by key,
 * object, command or stored error. Other tests cover a table made by hand with an error column
 * added later, a missing table and a foreign key that clears rows with their object.
 */
#include "../DatabaseTestSupport.h"

#include "Database/OfflineChangesDbProvider.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace DatabaseTest;

namespace {

// Builds a row in memory only; its id stays -1 until a provider inserts it. Without a param the
// string is null, yet the insert into the NOT NULL column works.
QSharedPointer<OfflineChange> change(int iid, const QString& command, const QString& param = QString())
{
    auto row = QSharedPointer<OfflineChange>::create();
    row->setIid(iid);
    row->setCommand(command);
    row->setParam(param);
    return row;
}

} // namespace

class OfflineChangesTest : public QObject
{
    Q_OBJECT

private:
    FreshDatabase m_fresh;
    // A reference, so it must come after m_fresh, and it shows whatever connection open puts
    // there.
    QSqlDatabase& m_db = m_fresh.db;

private Q_SLOTS:
    void init()
    {
        m_fresh.open();
        QVERIFY(m_db.isOpen());
    }

    void cleanup() { m_fresh.close(); }

    void journalTableAndRows()
    {
        OfflineChangesDbProvider journal("Mails", m_db, DbForeignKey());
        QCOMPARE(journal.tableName(), QStringLiteral("Mails_OfflineChanges"));
        QVERIFY(journal.prepare());
        // SQLite keeps the text of the statement that made the table, so the comparison fixes
        // column order, types and constraints, and shows that an empty DbForeignKey adds no
        // clause.
        QCOMPARE(column(m_db, "SELECT sql FROM sqlite_master WHERE name = 'Mails_OfflineChanges'").value(0).toString(),
            QStringLiteral("CREATE TABLE \"Mails_OfflineChanges\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
                           "\"IID\" INTEGER NOT NULL, \"Command\" TEXT NOT NULL, \"Param\" TEXT NOT NULL, "
                           "\"ErrorInfo\" BLOB)"));

        const auto first = change(7, "move", "{\"to\":\"Trash\"}");
        const auto second = change(7, "move", "{\"to\":\"Archive\"}");
        const auto other = change(7, "mark");
        const auto otherObject = change(8, "move");
        QVERIFY(journal.insert(QVector<QSharedPointer<OfflineChange>> { first, second, other, otherObject }));
        // The insert of several rows writes the new keys back into the row objects, in the order
        // of the vector.
        QCOMPARE(first->id(), 1);
        QCOMPARE(otherObject->id(), 4);

        const auto same = journal.selectUnique(7, "move");
        QCOMPARE(same.size(), 2);
        QCOMPARE(same[0]->param(), QStringLiteral("{\"to\":\"Trash\"}"));
        QCOMPARE(same[1]->id(), 2);
        QCOMPARE(journal.selectByCommand("move").size(), 3);
        QCOMPARE(journal.selectCount(qMakePair(QStringLiteral("IID"), QVariant(7))), qint64(3));

        // A command replaces its earlier rows before it journals itself again.
        for (const auto& earlier : same) {
            QVERIFY(journal.remove(earlier));
        }
        QCOMPARE(journal.selectUnique(7, "move").size(), 0);
        QVERIFY(journal.remove(qMakePair(QStringLiteral("IID"), QVariant(8))));
        // Rows 1 and 2 went one by one and row 4 by its object, so only the "mark" of object 7 is
        // left.
        QCOMPARE(journal.selectCount(), qint64(1));
    }

    // After the setup the table holds row 2 (7, move) and row 3 (8, mark). Each refused case
    // differs from a stored row in one respect, so a check of the key alone would not pass.
    void aRowIsHeldByItsKeyWithItsObjectAndCommand_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("iid");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("held");
        QTest::newRow("the row as journalled") << 2 << 7 << "move" << true;
        QTest::newRow("a row of another object") << 2 << 8 << "move" << false;
        QTest::newRow("a row of another command") << 2 << 7 << "mark" << false;
        QTest::newRow("the row removed meanwhile") << 1 << 7 << "move" << false;
        QTest::newRow("a key never given") << 9 << 7 << "move" << false;
    }
    void aRowIsHeldByItsKeyWithItsObjectAndCommand()
    {
        QFETCH(int, id);
        QFETCH(int, iid);
        QFETCH(QString, command);
        QFETCH(bool, held);
        OfflineChangesDbProvider journal("Mails", m_db, DbForeignKey());
        QVERIFY(journal.prepare());
        const auto removed = change(7, "move");
        // The keys are 1, 2 and 3 in this order; row 1 is removed at once to play the row that
        // went meanwhile.
        QVERIFY(
            journal.insert(QVector<QSharedPointer<OfflineChange>> { removed, change(7, "move"), change(8, "mark") }));
        QVERIFY(journal.remove(removed));
        // Asked twice: the second time on the statement kept from the first.
        for (int time = 0; time < 2; ++time) {
            QCOMPARE(journal.holds(id, iid, command), std::optional<bool>(held));
        }
        // A row that is not held is an ordinary answer, not a database error.
        QVERIFY(!journal.isError());
    }

    void storedErrorsRoundTrip()
    {
        OfflineChangesDbProvider journal("CalendarEvent", m_db, DbForeignKey());
        QVERIFY(journal.prepare());
        const auto a = change(3, "publish");
        const auto b = change(3, "cancel");
        const auto c = change(3, "accept");
        QVERIFY(journal.insert(QVector<QSharedPointer<OfflineChange>> { a, b, c }));

        TransactionErrorInfo refused(512, "Mailbox with this name already exists", "calendarPublish");
        refused.setPriority(Transaction::High);
        b->setErrorInfo(refused);
        // Only b, with key 2, is written again; a and c keep what the insert stored for them.
        QVERIFY(journal.update(b));

        const QVector<TransactionErrorInfo> errors = journal.selectTransactionErrorInfo(3);
        // Object 3 has three rows, but the two without an error are left out of the list.
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors[0].responseCode(), 512);
        QCOMPARE(errors[0].responseText(), QStringLiteral("Mailbox with this name already exists"));
        QCOMPARE(errors[0].name(), QStringLiteral("calendarPublish"));
        QCOMPARE(errors[0].priority(), Transaction::High);

        // Rows written by the journal hold JSON, never NULL, even without an error.
        const QString stored
            = column(m_db, "SELECT ErrorInfo FROM CalendarEvent_OfflineChanges WHERE ID = 2").value(0).toString();
        QVERIFY(stored.contains("\"ResponseCode\": 512"));
        QCOMPARE(column(m_db, "SELECT count() FROM CalendarEvent_OfflineChanges WHERE ErrorInfo IS NULL"),
            QVariantList({ 0 }));
        // Selecting by the list of key values gives the one row itself, with its error read back
        // from the column.
        QCOMPARE(journal.select(QList<QVariant> { 2 })->errorInfo().responseCode(), 512);
    }

    void nullErrorColumnReadsAsNoError()
    {
        // A journal that gained its error column by an update script, declared as TEXT.
        QSqlQuery query(m_db);
        QVERIFY(query.exec("CREATE TABLE Dir_OfflineChanges (ID INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, IID "
                           "INTEGER NOT NULL, Command TEXT NOT NULL, Param TEXT NOT NULL)"));
        // Inserted before the column exists, so the later ALTER TABLE leaves NULL in its
        // ErrorInfo, a state the provider's own inserts do not produce.
        QVERIFY(query.exec("INSERT INTO Dir_OfflineChanges (IID, Command, Param) VALUES (5, 'create', '')"));
        QVERIFY(query.exec("ALTER TABLE Dir_OfflineChanges ADD COLUMN ErrorInfo TEXT"));
        OfflineChangesDbProvider journal("Dir", m_db, DbForeignKey());
        // Must accept the table that is already there, whose column types differ from the
        // provider's own.
        QVERIFY(journal.prepare());
        QVERIFY(journal.selectTransactionErrorInfo(5).isEmpty());
        // NULL has to be read as "no error" and not as a failure to parse.
        QVERIFY(!journal.isError());
        QVERIFY(journal.selectByCommand("create").first()->errorInfo().isEmpty());
    }

    void failedSelectIsLoggedAndEmpty()
    {
        // prepare is left out on purpose here, so the table does not exist.
        OfflineChangesDbProvider journal("Missing", m_db, DbForeignKey());
        // Must be announced before the call that logs it; Qt Test fails the test if the message
        // never comes.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*no such table: Missing_OfflineChanges.*"));
        QVERIFY(journal.selectTransactionErrorInfo(1).isEmpty());
        QVERIFY(journal.isError());
        QVERIFY(journal.selectUnique(1, "x").isEmpty());
    }

    void foreignKeyIsDeclaredWhenGiven()
    {
        // The key points at Rules.IID, which has to be a primary key or unique for SQLite to
        // accept it as a parent.
        QSqlQuery(m_db).exec("CREATE TABLE Rules (IID INTEGER PRIMARY KEY)");
        OfflineChangesDbProvider journal(
            "Rules", m_db, DbForeignKey("IID", "Rules", "IID", DbForeignKey::OnDeleteCascade));
        QVERIFY(journal.prepare());
        QVERIFY(QSqlQuery(m_db).exec("INSERT INTO Rules VALUES (1)"));
        QVERIFY(journal.insert(change(1, "store")));
        QVERIFY(!journal.insert(change(2, "store"))); // foreign keys are enforced by the settings script
        // Nothing is deleted from the journal directly: its row for object 1 goes through the
        // cascade.
        QVERIFY(QSqlQuery(m_db).exec("DELETE FROM Rules"));
        QCOMPARE(journal.selectCount(), qint64(0));
    }

    // The command alone decides: a row with an object and an error but no command still counts as
    // empty.
    void emptiness()
    {
        OfflineChange row;
        QVERIFY(row.isEmpty());
        QCOMPARE(row.id(), -1);
        QCOMPARE(row.iid(), -1);
        QVERIFY(row.errorInfo().isEmpty());
        row.setIid(3);
        row.setErrorInfo(TransactionErrorInfo(404, "x"));
        QVERIFY(row.isEmpty());
        row.setCommand("send");
        QVERIFY(!row.isEmpty());
    }
};

QTEST_GUILESS_MAIN(OfflineChangesTest)
#include "tst_offlinechangesdbprovider.moc"
