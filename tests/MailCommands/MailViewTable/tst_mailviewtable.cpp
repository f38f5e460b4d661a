/*
 * Fills two SQLite files, the account's mail database and an archive, and checks that the view
 * provider shows their "Mails" tables as one. The archive is written through a connection of its
 * own, then attached by path to the account's connection when a test calls prepare() on its
 * provider. So a test stores its rows first, prepares the view next and then compares computed
 * columns, counts, row numbers or details. The two connections are shared by the tests and made
 * anew around each of them.
 */
#include "../../Management/Database/DatabaseTestSupport.h"

#include "Database/SqliteCipherDriver.h"
#include "Folders/BaseMailboxItem.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailViewDbProvider.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using Kestrune::Mail::EMail;

namespace {

// The column values of one stored message. The QVariant members may be null, so that a test can
// put SQL NULL into Flags and FromReal.
struct Row
{
    QString mailbox;
    QVariant flags;
    QVariant fromReal;
    QString from;
    QVariant attachmentHeader;
    QString contentType;
    qint64 size;
};

} // namespace

/// The account's "Mails" and the archive's, seen as one table.
class TestMailViewTable : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so the files in it outlast a single test and init() has to
    // remove them.
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
    QSqlDatabase m_archive;

    QString archivePath() const { return m_dir.filePath(QStringLiteral("local_mail.db")); }

    // Stores the message through the provider, then overwrites columns with raw SQL, so that the
    // view meets exactly the given flags and NULLs. Returns the row's final IID, or -1 when a
    // statement fails.
    static int insert(const QSqlDatabase& db, const Row& row)
    {
        auto email = QSharedPointer<EMail>::create();
        email->setMailboxName(row.mailbox);
        email->setSubject(QStringLiteral("s"));
        email->setSize(int(row.size));
        // This comes before the UPDATE, which finds the row by the IID the email holds after the
        // insert.
        MailDbProvider(db).insert(email);
        QSqlQuery query(db);
        query.prepare(QStringLiteral("UPDATE Mails SET Flags = ?, FromReal = ?, \"From\" = ?, AttachmentHeader = ?, "
                                     "ContentType = ?, Details = ? WHERE IID = ?;"));
        query.addBindValue(row.flags);
        query.addBindValue(row.fromReal);
        query.addBindValue(row.from);
        // A null header is stored as a string, not as NULL, unlike null flags or a null name.
        query.addBindValue(row.attachmentHeader.isNull() ? QVariant(QString("")) : row.attachmentHeader);
        query.addBindValue(row.contentType);
        // The text names the mailbox, so a test can tell from which message loadDetails() took it.
        query.addBindValue(QString(QStringLiteral("details of ") + row.mailbox));
        query.addBindValue(email->getIID());
        if (!query.exec()) {
            qWarning() << query.lastError().text();
            return -1;
        }
        // Archived messages get local ids of their own range, as after years of use.
        if (db.connectionName() == QLatin1String("archive")) {
            QSqlQuery move(db);
            // The returned value repeats this sum and must change with it: a row inserted as 1 is
            // moved to 101, and 101 is returned.
            move.prepare(QStringLiteral("UPDATE Mails SET IID = IID + 100 WHERE IID = ?;"));
            move.addBindValue(email->getIID());
            return move.exec() ? email->getIID() + 100 : -1;
        }
        return email->getIID();
    }

    /// The computed columns of the view's row of message @p iid in @p mailbox.
    QString computed(int iid, const QString& mailbox) const
    {
        // The view is a temporary one, visible just to the connection that made it, so the query
        // has to run on m_db.
        QSqlQuery query(m_db);
        query.prepare(QStringLiteral("SELECT FullFrom, isUnseen, isFavorite, isAttachment FROM Mails_tmpView "
                                     "WHERE IID = ? AND Mailbox = ?;"));
        query.addBindValue(iid);
        query.addBindValue(mailbox);
        if (!query.exec() || !query.next()) {
            // A failed query and a missing row both give this text, which then shows up in the
            // failed comparison.
            return QStringLiteral("<no row>");
        }
        // One arg() call with all four values keeps a percent sign in a sender's name from being
        // taken for a placeholder.
        return QStringLiteral("[%1] unseen %2 favorite %3 attachment %4")
            .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                query.value(3).toString());
    }

private Q_SLOTS:
    // Runs before each test and each data row, so no row or IID is carried over from the one
    // before.
    void init()
    {
        SqliteCipherDriver::registerDriver();
        QFile::remove(m_dir.filePath(QStringLiteral("mail.db")));
        QFile::remove(archivePath());
        m_archive
            = QSqlDatabase::addDatabase(QString::fromLatin1(SqliteCipherDriver::DriverName), QStringLiteral("archive"));
        m_archive.setDatabaseName(archivePath());
        QVERIFY(m_archive.open());
        QVERIFY(MailDbProvider(m_archive).prepare());
        m_db = QSqlDatabase::addDatabase(QString::fromLatin1(SqliteCipherDriver::DriverName), QStringLiteral("mail"));
        m_db.setDatabaseName(m_dir.filePath(QStringLiteral("mail.db")));
        QVERIFY(m_db.open());
        QVERIFY(MailDbProvider(m_db).prepare());
    }
    void cleanup()
    {
        m_db.close();
        m_archive.close();
        // Qt warns that a connection is still in use if a handle to it is alive when
        // removeDatabase() is called, so both members let go first.
        m_db = m_archive = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("mail"));
        QSqlDatabase::removeDatabase(QStringLiteral("archive"));
    }

    void computedColumns_data()
    {
        QTest::addColumn<QVariant>("flags");
        QTest::addColumn<QVariant>("fromReal");
        QTest::addColumn<QVariant>("attachmentHeader");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QString>("expected");
        const QVariant null(QVariant::String);
        QTest::newRow("no flags") << null << QVariant("Bob") << null << "text/plain"
                                  << "[Bob bob@x] unseen 1 favorite 0 attachment 0";
        QTest::newRow("seen") << QVariant("Seen") << QVariant("Bob") << null << "text/plain"
                              << "[Bob bob@x] unseen 0 favorite 0 attachment 0";
        QTest::newRow("unseen wins over seen") << QVariant("Seen,Unseen") << QVariant("Bob") << null << "text/plain"
                                               << "[Bob bob@x] unseen 1 favorite 0 attachment 0";
        // "Unflagged" contains "flagged", so a search that ignores case, as LIKE does in SQLite,
        // would wrongly give favorite 1 here.
        QTest::newRow("unflagged is not flagged")
            << QVariant("Seen,Unflagged") << QVariant("Bob") << null << "text/plain"
            << "[Bob bob@x] unseen 0 favorite 0 attachment 0";
        QTest::newRow("flagged") << QVariant("Flagged,Seen") << QVariant("Bob") << null << "text/plain"
                                 << "[Bob bob@x] unseen 0 favorite 1 attachment 0";
        QTest::newRow("a keyword of another case")
            << QVariant("Seen,flagged") << QVariant("Bob") << null << "text/plain"
            << "[Bob bob@x] unseen 0 favorite 0 attachment 0";
        // Joining NULL to text with || gives NULL in SQL. The expected value keeps the address and
        // the space before it, so a missing name must not wipe out the whole sender.
        QTest::newRow("no display name") << QVariant("Seen") << null << null << "text/plain"
                                         << "[ bob@x] unseen 0 favorite 0 attachment 0";
        QTest::newRow("attachment header")
            << QVariant("Seen") << QVariant("Bob") << QVariant("[{\"file\":\"a\"}]") << "text/plain"
            << "[Bob bob@x] unseen 0 favorite 0 attachment 1";
        // There is no header here, so the 1 comes from the content type, which has to match
        // despite the parameter after it.
        QTest::newRow("mixed content") << QVariant("Seen") << QVariant("Bob") << null << "multipart/mixed; b=1"
                                       << "[Bob bob@x] unseen 0 favorite 0 attachment 1";
    }
    // Stores the same values in both databases and expects the same text from both, so the two
    // halves of the view cannot drift apart.
    void computedColumns()
    {
        QFETCH(QVariant, flags);
        QFETCH(QVariant, fromReal);
        QFETCH(QVariant, attachmentHeader);
        QFETCH(QString, contentType);
        QFETCH(QString, expected);
        const Row row { QStringLiteral("INBOX"), flags, fromReal, QStringLiteral("bob@x"), attachmentHeader,
            contentType, 1 };
        const int own = insert(m_db, row);
        const QString local = BaseMailboxItem::localMailboxName() + QStringLiteral("/Old");
        const int archived
            = insert(m_archive, { local, flags, fromReal, QStringLiteral("bob@x"), attachmentHeader, contentType, 1 });
        MailViewDbProvider view(archivePath(), m_db);
        QVERIFY(view.prepare());
        QCOMPARE(computed(own, QStringLiteral("INBOX")), expected);
        QCOMPARE(computed(archived, local), expected);
    }

    void countsRowNumbersAndDetailsSpanBothTables()
    {
        // Given three of the account's messages and two archived ones, sizes 1 to 5.
        QVector<int> own;
        // own holds the IIDs in this order, so own.at(1) is the message of size 1.
        for (qint64 size : { 3, 1, 3 }) {
            own << insert(m_db,
                { QStringLiteral("INBOX"), QVariant(), QVariant(), QStringLiteral("a@x"), QVariant(), QString(),
                    size });
        }
        const QString local = BaseMailboxItem::localMailboxName() + QStringLiteral("/Old");
        const int archived
            = insert(m_archive, { local, QVariant(), QVariant(), QStringLiteral("a@x"), QVariant(), QString(), 5 });
        insert(m_archive, { local, QVariant(), QVariant(), QStringLiteral("a@x"), QVariant(), QString(), 2 });
        MailViewDbProvider view(archivePath(), m_db);
        QVERIFY(view.prepare());
        QCOMPARE(view.attachmentDbTable(), QStringLiteral("local_db.Mails"));

        QCOMPARE(view.selectCount(QString(), {}), qint64(5));
        // Of the sizes 3, 1, 3, 5 and 2, three are at least 3: two of the account's and one
        // archived.
        QCOMPARE(view.selectCount(QStringLiteral("\"Size\" >= ?"), { 3 }), qint64(3));
        QCOMPARE(view.select().size(), 5);

        // The largest comes first in descending order; ties follow the list's own order.
        QCOMPARE(view.selectRowNumber(QString(), {}, QStringLiteral("\"Size\""), Qt::DescendingOrder, archived), 0);
        // Positions start at 0, and the filter applies before counting: among the inbox sizes 3, 1
        // and 3, the 1 comes first.
        QCOMPARE(view.selectRowNumber(QStringLiteral("\"Mailbox\" = ?"), { QStringLiteral("INBOX") },
                     QStringLiteral("\"Size\""), Qt::AscendingOrder, own.at(1)),
            0);
        // A message outside the list has no position, which is no fault: nothing in the database log.
        DatabaseTest::LogCapture log;
        QCOMPARE(view.selectRowNumber(QStringLiteral("\"Mailbox\" = ?"), { QStringLiteral("INBOX") },
                     QStringLiteral("\"Size\""), Qt::AscendingOrder, archived),
            -1);
        QCOMPARE(log.messages(), QStringList());

        // The mails carry just an IID and a mailbox name, so the details can come from nowhere but
        // the database.
        auto localMail = QSharedPointer<EMail>::create();
        localMail->setIID(archived);
        localMail->setMailboxName(local);
        QCOMPARE(view.loadDetails(localMail), QStringLiteral("details of ") + local);
        auto ownMail = QSharedPointer<EMail>::create();
        ownMail->setIID(own.first());
        ownMail->setMailboxName(QStringLiteral("INBOX"));
        QCOMPARE(view.loadDetails(ownMail), QStringLiteral("details of INBOX"));
    }

    void theArchivePathIsBoundNotPasted()
    {
        // A file name with a quote and SQL in it is attached as it is.
        const QString odd = m_dir.filePath(QStringLiteral("it's'; DROP TABLE Mails; --.db"));
        QVERIFY(QFile::copy(archivePath(), odd));
        insert(
            m_db, { QStringLiteral("INBOX"), QVariant(), QVariant(), QStringLiteral("a@x"), QVariant(), QString(), 1 });
        MailViewDbProvider view(odd, m_db);
        QVERIFY(view.prepare());
        // Nothing was archived in this test, so the one message counted is the account's own.
        QCOMPARE(view.selectCount(QString(), {}), qint64(1));
        QVERIFY(m_db.tables().contains(QStringLiteral("Mails")));
        QVERIFY(view.detachExternalDatabase(QStringLiteral("local_db")));
        // With the archive detached, no schema name is left in front of the dot.
        QCOMPARE(view.attachmentDbTable(), QStringLiteral(".Mails"));
    }

    void aMissingArchiveFailsThePreparation()
    {
        MailViewDbProvider view(m_dir.filePath(QStringLiteral("missing.db")), m_db);
        // Has to be set before prepare() gives the warning. The test also fails if the warning
        // never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("File '.*missing.db' doesn't exist!")));
        QVERIFY(!view.prepare());
        // SQLite creates a missing file when it attaches one, so this shows that the provider gave
        // up before attaching.
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("missing.db"))));
        QSqlQuery query(m_db);
        // Temporary views are listed in sqlite_temp_master, not in sqlite_master. No row means
        // that the failed preparation left no view behind.
        QVERIFY(query.exec(QStringLiteral("SELECT name FROM sqlite_temp_master WHERE name = 'Mails_tmpView';")));
        QVERIFY(!query.next());
    }
};

QTEST_GUILESS_MAIN(TestMailViewTable)
#include "tst_mailviewtable.moc"
