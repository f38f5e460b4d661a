// A process killed (SIGKILL) while it writes pages of messages leaves a chat database that opens
// and reads back whole pages: every message with its file and link, a multiple of 100 of them,
// at least as many as the writer reported stored.

#include "ChatDbTestSupport.h"

#include "Forms/ChatV2/Database/AsyncMessageDbProvider.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace ChatDbTest;

// Starts the writer program as a child process, follows its output until enough pages are
// reported, kills it and then inspects the file it left. The file is checked twice: with the
// sqlite3 tool for integrity and row counts, and through the message provider for complete
// messages.
class TestChatDbKill : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aKilledWriterLeavesWholePages_data()
    {
        // The number is a minimum: 2 pages demand at least 200 stored messages, 7 pages at least
        // 700.
        QTest::addColumn<int>("pages");
        QTest::newRow("after 2 pages") << 2;
        QTest::newRow("after 7 pages") << 7;
    }

    void aKilledWriterLeavesWholePages()
    {
        QFETCH(int, pages);
        QTemporaryDir dir;
        QProcess writer;
        writer.setProcessChannelMode(QProcess::SeparateChannels);
        writer.start(QStringLiteral(CHATDB_PAGE_WRITER), { dir.path() });
        QVERIFY(writer.waitForStarted());
        int reported = 0;
        QString output;
        while (reported < pages) {
            QVERIFY2(writer.waitForReadyRead(30000), qPrintable(writer.readAllStandardError()));
            // Output is collected because a chunk may end inside a line. A cut line never
            // overstates: "page 1" of "page 12" reads as 1, and "pag" as 0.
            output += QString::fromUtf8(writer.readAllStandardOutput());
            const auto lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (!lines.isEmpty()) {
                reported = lines.last().section(QLatin1Char(' '), 1).toInt();
            }
        }
        writer.kill(); // SIGKILL, most likely in the middle of the next page
        QVERIFY(writer.waitForFinished());
        // A writer that ended by itself, say after a failed store, would show a normal exit here.
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

        const QString file = dir.filePath(QStringLiteral("writer_messenger_v2.db"));
        QCOMPARE(sqlite(file, "PRAGMA integrity_check;"), QStringLiteral("ok"));
        const int stored = sqlite(file, "SELECT count() FROM Message;").toInt();
        QVERIFY2(stored % 100 == 0, qPrintable(QString::number(stored)));
        // More than reported is allowed, as a page can be stored before its line is read: after 2
        // reported pages 300 rows pass, 250 do not.
        QVERIFY(stored >= reported * 100);
        QCOMPARE(sqlite(file, "SELECT count() FROM File;").toInt(), stored);
        QCOMPARE(sqlite(file, "SELECT count() FROM TextObject;").toInt(), stored);

        QSqlDatabase database
            = QSqlDatabase::addDatabase(QStringLiteral("SQLITECIPHER"), QStringLiteral("reader%1").arg(pages));
        database.setDatabaseName(file);
        {
            auto pool = newPool();
            AsyncMessageDbProvider messages(database, QStringLiteral("team"), pool.get());
            const auto last = resultOf(messages.selectLast(100));
            QCOMPARE(last.size(), 100);
            // Ids start at 1 without gaps, so the newest id, which comes first, equals the row
            // count.
            QCOMPARE(last.first().id, stored);
            for (const auto& message : last) {
                QCOMPARE(message.files.size(), 1);
                QCOMPARE(message.objects.size(), 1);
            }
            pool->waitForDone();
        }
        // The handle must be let go before removeDatabase(), or Qt warns that the connection is
        // still in use.
        database = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("reader%1").arg(pages));
    }
};

QTEST_MAIN(TestChatDbKill)
#include "tst_chatdbkill.moc"
