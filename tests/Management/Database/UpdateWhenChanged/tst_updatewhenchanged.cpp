// The write of a row that happens only where the row changes: a row that holds the entity's
// values already is not written (no row changed, no frame in the write-ahead log, no trigger
// run), and any difference that a write would store, NULL against an empty text or a moment
// at another offset among them, is written as update() writes it.

#include "../DatabaseTestSupport.h"

#include "Database/UpdateWhenChanged.h"

#include <QSqlError>
#include <QTimeZone>
#include <QtTest>

#include <functional>

using namespace DatabaseTest;

namespace {

using Notes = UpdateWhenChanged<NoteDbProvider>;

/// The rows changed on the connection so far.
int totalChanges(const QSqlDatabase& db)
{
    return column(db, QStringLiteral("SELECT total_changes()")).value(0, -1).toInt();
}

/// Empties the write-ahead log (its frames written into the database).
bool emptyLog(const QSqlDatabase& db)
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) && query.next() && query.value(0).toInt() == 0;
}

/// The frames in the write-ahead log; -1 when it cannot be told.
int framesInLog(const QSqlDatabase& db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")) || !query.next()) {
        return -1;
    }
    return query.value(1).toInt();
}

/// The stored row of @p uid as text: subject, date as stored, body NULL or not, body in hex, flags.
QString row(const QSqlDatabase& db, const QString& uid)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT Subject, Date, Body IS NULL, hex(Body), Flags FROM Notes WHERE UID = ?"));
    query.addBindValue(uid);
    QStringList values;
    if (query.exec() && query.next()) {
        for (int i = 0; i < 5; ++i) {
            values << query.value(i).toString();
        }
    }
    return values.join(QLatin1Char('|'));
}

using Change = std::function<void(Note&)>;

} // namespace

Q_DECLARE_METATYPE(Change)

class UpdateWhenChangedTest : public QObject
{
    Q_OBJECT

private:
    FreshDatabase m_fresh;
    QSqlDatabase& m_db = m_fresh.db;
    LogCapture* m_log = nullptr;

    /// Two stored notes, "a" and "b", read back as a reader reads them.
    QSharedPointer<Note> storeTwo()
    {
        NoteDbProvider notes(m_db);
        if (!notes.prepare() || !notes.insert(NoteDbProvider::Vector { makeNote("a"), makeNote("b", "Other") })) {
            return {};
        }
        const auto read = notes.select(qMakePair(QStringLiteral("UID"), QVariant(QStringLiteral("a"))));
        return read.isEmpty() ? QSharedPointer<Note>() : read.first();
    }

private Q_SLOTS:
    void init()
    {
        m_log = new LogCapture;
        m_fresh.open();
        QVERIFY(m_db.isOpen());
        QCOMPARE(column(m_db, "PRAGMA journal_mode = WAL"), QVariantList({ "wal" }));
    }
    void cleanup()
    {
        m_fresh.close();
        delete m_log;
    }

    void aRowIsWrittenOnlyWhenAValueDiffers_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("stored");
        const QString asInserted = QStringLiteral("Hello|2024-05-17T10:30:00.000Z|0|001B6F647900|3");
        QTest::newRow("nothing") << Change([](Note&) {}) << false << asInserted;
        QTest::newRow("the same values set again") << Change([](Note& note) {
            note.setSubject(QStringLiteral("Hello"));
            note.setDate(QDateTime(QDate(2024, 5, 17), QTime(10, 30), Qt::UTC));
        }) << false << asInserted;
        QTest::newRow("a column that is not stored")
            << Change([](Note& note) { note.setCache(QStringLiteral("other")); }) << false << asInserted;
        QTest::newRow("a plain column") << Change([](Note& note) { note.setFlags(Note::Seen); }) << true
                                        << QStringLiteral("Hello|2024-05-17T10:30:00.000Z|0|001B6F647900|1");
        QTest::newRow("an indexed column") << Change([](Note& note) { note.setSubject(QStringLiteral("New")); }) << true
                                           << QStringLiteral("New|2024-05-17T10:30:00.000Z|0|001B6F647900|3");
        QTest::newRow("NULL over a body") << Change([](Note& note) { note.setBody(QByteArray()); }) << true
                                          << QStringLiteral("Hello|2024-05-17T10:30:00.000Z|1||3");
        QTest::newRow("an empty body over NULL") << Change([](Note& note) { note.setBody(QByteArray("")); }) << true
                                                 << QStringLiteral("Hello|2024-05-17T10:30:00.000Z|0||3");
        QTest::newRow("the same moment at another offset") << Change([](Note& note) {
            note.setDate(QDateTime(QDate(2024, 5, 17), QTime(12, 30), Qt::OffsetFromUTC, 2 * 3600));
        }) << true << QStringLiteral("Hello|2024-05-17T12:30:00.000+02:00|0|001B6F647900|3");
        QTest::newRow("no date") << Change([](Note& note) { note.setDate(QDateTime()); }) << true
                                 << QStringLiteral("Hello||0|001B6F647900|3");
    }
    void aRowIsWrittenOnlyWhenAValueDiffers()
    {
        QFETCH(Change, change);
        QFETCH(bool, written);
        QFETCH(QString, stored);
        const auto note = storeTwo();
        QVERIFY(note);
        // The empty body is written over a row that holds NULL.
        if (QTest::currentDataTag() == QByteArray("an empty body over NULL")) {
            note->setBody(QByteArray());
            QVERIFY(Notes(m_db).updateChanged(note));
        }
        QVERIFY(emptyLog(m_db));
        const int changesBefore = totalChanges(m_db);

        change(*note);
        QVERIFY(Notes(m_db).updateChanged(note));
        QCOMPARE(totalChanges(m_db) - changesBefore, written ? 1 : 0);
        QCOMPARE(framesInLog(m_db) > 0, written);
        QCOMPARE(row(m_db, QStringLiteral("a")), stored);
        QCOMPARE(row(m_db, QStringLiteral("b")).section(QLatin1Char('|'), 0, 0), QStringLiteral("Other"));
        QVERIFY(m_log->messagesFrom(spdlog::level::warn).isEmpty());
    }

    void anUnchangedRowRunsNoTriggerAndAChangedOneRunsItOnce()
    {
        const auto note = storeTwo();
        QVERIFY(note);
        QSqlQuery query(m_db);
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE Writes (UID TEXT, Subject TEXT)")));
        QVERIFY(query.exec(QStringLiteral("CREATE TRIGGER NoteWritten AFTER UPDATE ON Notes BEGIN INSERT INTO Writes "
                                          "VALUES (new.UID, new.Subject); END")));
        QVERIFY(Notes(m_db).updateChanged(note));
        QCOMPARE(column(m_db, QStringLiteral("SELECT count() FROM Writes")), QVariantList({ 0 }));
        note->setSubject(QStringLiteral("Changed"));
        note->setFlags(Note::NoFlag);
        QVERIFY(Notes(m_db).updateChanged(note));
        QCOMPARE(
            column(m_db, QStringLiteral("SELECT UID || '|' || Subject FROM Writes")), QVariantList({ "a|Changed" }));
        QCOMPARE(row(m_db, QStringLiteral("a")), QStringLiteral("Changed|2024-05-17T10:30:00.000Z|0|001B6F647900|0"));
    }

    // The statement texts are kept per table and indexed columns: a table object that has
    // forgotten its indexes (prepare() creates them and forgets them) writes the whole row in
    // one statement, one that knows them writes the parts apart, whichever came first.
    void tableObjectsWithAndWithoutTheirIndexesBothWriteEveryColumn()
    {
        // A table of its own, whose first write is made by a table object that forgot its indexes.
        const QString table = QStringLiteral("Fresh");
        NoteDbProvider made(m_db, table);
        const auto note = makeNote("a");
        QVERIFY(made.prepare() && made.insert(note));
        const auto fresh = [this]() {
            return column(m_db, QStringLiteral("SELECT Subject || '|' || Flags FROM Fresh")).value(0).toString();
        };
        Notes prepared(m_db, table);
        QVERIFY(prepared.prepare());
        note->setSubject(QStringLiteral("First"));
        note->setFlags(Note::Draft);
        QVERIFY(prepared.updateChanged(note));
        QCOMPARE(fresh(), QStringLiteral("First|4"));
        note->setSubject(QStringLiteral("Second"));
        note->setFlags(Note::Seen);
        QVERIFY(Notes(m_db, table).updateChanged(note));
        QCOMPARE(fresh(), QStringLiteral("Second|1"));
        note->setSubject(QStringLiteral("Third"));
        QVERIFY(prepared.updateChanged(note));
        QCOMPARE(fresh(), QStringLiteral("Third|1"));
    }

    void aFailureUndoesTheWholeRowAndAMissingRowIsNoFailure()
    {
        const auto note = storeTwo();
        QVERIFY(note);
        QSqlQuery query(m_db);
        QVERIFY(query.exec(QStringLiteral("CREATE UNIQUE INDEX OneSubject ON Notes(Subject)")));
        // A refused indexed part undoes the plain part, alone or inside a caller's transaction.
        note->setSubject(QStringLiteral("Other"));
        note->setFlags(Note::Draft);
        QVERIFY(!Notes(m_db).updateChanged(note));
        QCOMPARE(row(m_db, QStringLiteral("a")), QStringLiteral("Hello|2024-05-17T10:30:00.000Z|0|001B6F647900|3"));
        QVERIFY(m_db.transaction());
        QVERIFY(query.exec(QStringLiteral("UPDATE Notes SET Size = 7 WHERE UID = 'b'")));
        Notes inside(m_db);
        QVERIFY(!inside.updateChanged(note));
        QVERIFY(inside.isError());
        QVERIFY(m_db.commit());
        QCOMPARE(row(m_db, QStringLiteral("a")), QStringLiteral("Hello|2024-05-17T10:30:00.000Z|0|001B6F647900|3"));
        QCOMPARE(column(m_db, QStringLiteral("SELECT Size FROM Notes WHERE UID = 'b'")), QVariantList({ 7 }));
        m_log->clear();

        auto missing = makeNote("zz");
        missing->setId(99);
        QVERIFY(Notes(m_db).updateChanged(missing));
        QCOMPARE(column(m_db, QStringLiteral("SELECT count() FROM Notes")), QVariantList({ 2 }));
    }
};

QTEST_GUILESS_MAIN(UpdateWhenChangedTest)
#include "tst_updatewhenchanged.moc"
