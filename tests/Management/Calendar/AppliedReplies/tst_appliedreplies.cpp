#include "../../Database/DatabaseTestSupport.h"

#include "Calendar/AppliedReplies.h"

#include <QSqlError>
#include <QtTest>

using namespace DatabaseTest;
using Kestrune::Calendars::AppliedReplies;

namespace {

// The table as the earlier, hand-written version of AppliedReplies made and wrote it: the
// statements are kept here word for word, so that a file of that version is what the test opens.
const QString EarlierCreate
    = QStringLiteral("CREATE TABLE IF NOT EXISTS \"AppliedReplies\" (\"Object\" TEXT NOT NULL, \"Attendee\" TEXT "
                     "NOT NULL, \"Sequence\" INTEGER NOT NULL DEFAULT 0, \"Stamp\" TEXT, "
                     "PRIMARY KEY (\"Object\", \"Attendee\"));");
const QString EarlierWrite = QStringLiteral("INSERT OR REPLACE INTO \"AppliedReplies\" (\"Object\", \"Attendee\", "
                                            "\"Sequence\", \"Stamp\") VALUES (?, ?, ?, ?);");

QDateTime utc(int hour, int minute = 0, int ms = 0)
{
    return QDateTime(QDate(2024, 3, 4), QTime(hour, minute, 0, ms), Qt::UTC);
}

/// Writes a row as the earlier version did: the attendee in lower case, the sequence as a
/// 64-bit integer, the stamp as UTC text with milliseconds or NULL.
bool writeEarlier(
    const QSqlDatabase& db, const QString& object, const QString& attendee, quint32 sequence, const QDateTime& stamp)
{
    QSqlQuery query(db);
    query.prepare(EarlierWrite);
    query.addBindValue(object);
    query.addBindValue(attendee.toLower());
    query.addBindValue(qint64(sequence));
    query.addBindValue(
        stamp.isValid() ? QVariant(stamp.toUTC().toString(Qt::ISODateWithMs)) : QVariant(QVariant::String));
    if (!query.exec()) {
        qWarning() << query.lastError().text();
        return false;
    }
    return true;
}

/// The table's definition and its key index as SQLite keeps them in the file.
QVariantList schema(const QSqlDatabase& db)
{
    return column(db,
        "SELECT type || ':' || name || ':' || ifnull(sql, '') FROM sqlite_master WHERE tbl_name = 'AppliedReplies' "
        "ORDER BY name");
}

/// Every row with the storage class of each value.
QVariantList rows(const QSqlDatabase& db)
{
    return column(db,
        "SELECT replace(Object, char(10), '|') || ' ' || Attendee || ' ' || Sequence || ':' || typeof(Sequence) || ' "
        "' || ifnull(Stamp, '-') || ':' || typeof(Stamp) FROM AppliedReplies ORDER BY Object, Attendee");
}

} // namespace

class AppliedRepliesTest : public QObject
{
    Q_OBJECT

private:
    FreshDatabase m_fresh;
    LogCapture* m_log = nullptr;

private Q_SLOTS:
    void init() { m_log = new LogCapture; }
    void cleanup()
    {
        m_fresh.close();
        delete m_log;
    }

    void aFileOfTheEarlierVersionOpensAndKeepsItsRows()
    {
        // Given a calendar file whose table and rows the earlier version wrote, closed.
        const QString occurrence = AppliedReplies::EventKey("plan", utc(9));
        QVariantList earlierSchema;
        QString path;
        {
            QSqlDatabase& db = m_fresh.open(QStringLiteral("earlier"));
            path = db.databaseName();
            QVERIFY(QSqlQuery(db).exec(EarlierCreate));
            QVERIFY(writeEarlier(db, "plan", "Bob@Example.test", 2, utc(10, 0, 250)));
            QVERIFY(writeEarlier(db, "plan", "carol@example.test", 1, QDateTime()));
            QVERIFY(writeEarlier(db, occurrence, "bob@example.test", 3, utc(8)));
            earlierSchema = schema(db);
            m_fresh.close();
        }
        const QVariantList earlierRows { "plan bob@example.test 2:integer 2024-03-04T10:00:00.250Z:text",
            "plan carol@example.test 1:integer -:null",
            "plan|2024-03-04T09:00:00Z bob@example.test 3:integer 2024-03-04T08:00:00.000Z:text" };

        // When this version opens it, the table stays as it was and so do its rows.
        QSqlDatabase db = openDatabase(path, QStringLiteral("reopened"));
        QVERIFY(db.isOpen());
        AppliedReplies applied(db);
        QVERIFY(applied.prepare());
        QCOMPARE(schema(db), earlierSchema);
        QCOMPARE(rows(db), earlierRows);

        // The rows are read by object and attendee (any case), each occurrence on its own.
        QVERIFY(applied.isOlder("plan", "BOB@example.test", 1, utc(11)));
        QVERIFY(applied.isOlder("plan", "bob@example.test", 2, utc(10, 0, 249)));
        QVERIFY(!applied.isOlder("plan", "bob@example.test", 2, utc(10, 0, 250)));
        QVERIFY(!applied.isOlder("plan", "carol@example.test", 1, utc(7)));
        QVERIFY(applied.isOlder(occurrence, "bob@example.test", 2, utc(12)));
        QVERIFY(!applied.isOlder(AppliedReplies::EventKey("plan", utc(10)), "bob@example.test", 0, utc(1)));

        // A newer answer takes the row's place, written in the same form.
        QVERIFY(applied.note("plan", "Carol@Example.test", 4, utc(12, 30)));
        QCOMPARE(rows(db),
            QVariantList(
                { earlierRows[0], "plan carol@example.test 4:integer 2024-03-04T12:30:00.000Z:text", earlierRows[2] }));
        QVERIFY(applied.isOlder("plan", "carol@example.test", 3, utc(13)));
        QCOMPARE(m_log->messages(), QStringList());
    }

    void aNewFileGetsTheTableOfTheEarlierVersion()
    {
        const QSqlDatabase earlier = m_fresh.open(QStringLiteral("earlier"));
        QVERIFY(QSqlQuery(earlier).exec(EarlierCreate));
        const QVariantList expected = schema(earlier);
        const QSqlDatabase db = m_fresh.open(QStringLiteral("new"));
        AppliedReplies applied(db);
        QVERIFY(applied.prepare());
        QCOMPARE(schema(db), expected);
        // A row written now reads as one of the earlier version (no stamp: NULL).
        QVERIFY(applied.note("plan", "dave@example.test", 0, QDateTime()));
        QVERIFY(writeEarlier(earlier, "plan", "dave@example.test", 0, QDateTime()));
        QCOMPARE(rows(db), rows(earlier));
    }

    void repliesAreOrderedBySequenceThenStamp_data()
    {
        QTest::addColumn<quint32>("appliedSequence");
        QTest::addColumn<QDateTime>("appliedStamp");
        QTest::addColumn<QString>("attendee");
        QTest::addColumn<quint32>("sequence");
        QTest::addColumn<QDateTime>("stamp");
        QTest::addColumn<bool>("older");
        const QString bob = QStringLiteral("bob@example.test");

        QTest::newRow("earlier sequence, later stamp") << 2u << utc(10) << bob << 1u << utc(11) << true;
        QTest::newRow("later sequence, earlier stamp") << 2u << utc(10) << bob << 3u << utc(9) << false;
        QTest::newRow("same sequence, earlier stamp") << 2u << utc(10) << bob << 2u << utc(9, 59) << true;
        QTest::newRow("same sequence and stamp") << 2u << utc(10) << bob << 2u << utc(10) << false;
        QTest::newRow("same sequence, later stamp") << 2u << utc(10) << bob << 2u << utc(10, 1) << false;
        QTest::newRow("reply without a stamp") << 2u << utc(10) << bob << 0u << QDateTime() << false;
        QTest::newRow("applied without a stamp") << 2u << QDateTime() << bob << 2u << utc(1) << false;
        QTest::newRow("attendee in another case") << 2u << utc(10) << "BOB@Example.Test" << 1u << utc(10) << true;
        QTest::newRow("another attendee") << 2u << utc(10) << "carol@example.test" << 1u << utc(1) << false;
        QTest::newRow("largest sequence") << 4294967295u << utc(10) << bob << 4294967294u << utc(10) << true;
    }

    void repliesAreOrderedBySequenceThenStamp()
    {
        QFETCH(quint32, appliedSequence);
        QFETCH(QDateTime, appliedStamp);
        QFETCH(QString, attendee);
        QFETCH(quint32, sequence);
        QFETCH(QDateTime, stamp);
        QFETCH(bool, older);
        QSqlDatabase& db = m_fresh.open();
        AppliedReplies applied(db);
        QVERIFY(applied.prepare());
        QVERIFY(applied.note("plan", "bob@example.test", appliedSequence, appliedStamp));
        QCOMPARE(applied.isOlder("plan", attendee, sequence, stamp), older);
        QCOMPARE(AppliedReplies(db).isOlder("plan", attendee, sequence, stamp), older);
    }

    void aTableThatCannotBeReadOrWrittenIsReported()
    {
        // A file without the table (not prepared): nothing is older, and a note fails.
        QSqlDatabase& db = m_fresh.open();
        AppliedReplies applied(db);
        QVERIFY(!applied.isOlder("plan", "bob@example.test", 0, utc(1)));
        QVERIFY(applied.isError());
        QVERIFY(!applied.note("plan", "bob@example.test", 1, utc(1)));
        QVERIFY(applied.lastError().text().contains("no such table"));
        QVERIFY(!m_log->messagesFrom(spdlog::level::critical).isEmpty());
    }
};

QTEST_GUILESS_MAIN(AppliedRepliesTest)
#include "tst_appliedreplies.moc"
