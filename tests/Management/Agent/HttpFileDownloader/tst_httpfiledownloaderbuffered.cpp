// Downloads into memory over loopback HTTP from the test server: the body arrives block by
// block into the downloader's own array (each block reported, progress up to the size), a
// body the server cuts off is a failure and never a short success, a stop ends with stopped()
// alone, and failure texts never carry the session id of the address.

#include "Agent/Modules/Storage/HttpFileDownloaderBuffered.h"

#include "DownloadTestData.h"

#include <XimssTestServer/Fault.h>
#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QByteArray Fixture = R"({ "accounts": [ { "login": "alice", "password": "alice-password" } ] })";

using DownloadTest::randomBytes;
using DownloadTest::sha256;

} // namespace

class TestHttpFileDownloaderBuffered : public QObject
{
    Q_OBJECT

private:
    XimssTest::XimssTestServer m_server;
    QString m_sessionId;

    void storeFile(const QString& path, const QByteArray& data)
    {
        m_server.withState([&](XimssTest::ServerState& state) {
            state.findAccount(QStringLiteral("alice"))->files.insert(path, { data, QDateTime::currentDateTimeUtc() });
        });
    }

    QUrl fileUrl(const QString& path) const
    {
        QUrl url = m_server.baseUrl();
        url.setPath(QStringLiteral("/Session/%1/DOWNLOAD/%2").arg(m_sessionId, path));
        return url;
    }

    /// Runs the download to its end; the name of the signal that ended it, and how many
    /// signals ended it (exactly one is right).
    static QString waitForEnd(HttpFileDownloaderBuffered& downloader, int* ends)
    {
        QString end;
        *ends = 0;
        QObject context;
        connect(&downloader, &HttpFileDownloaderBuffered::complete, &context, [&]() {
            end = QStringLiteral("complete");
            ++*ends;
        });
        connect(&downloader, &HttpFileDownloaderBuffered::stopped, &context, [&]() {
            end = QStringLiteral("stopped");
            ++*ends;
        });
        connect(&downloader, &HttpFileDownloaderBuffered::exceptionReceived, &context, [&](const QString& text) {
            end = text;
            ++*ends;
        });
        if (!MaerluneTest::waitFor([&]() { return !end.isEmpty(); }, 20000)) {
            return QStringLiteral("timed out");
        }
        QTest::qWait(20); // a second end would come now
        return end;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.loadFixtureJson(Fixture));
        QVERIFY(m_server.listen());
        m_sessionId = m_server.openSession(QStringLiteral("alice"));
        QVERIFY(!m_sessionId.isEmpty());
    }

    void init() { m_server.clearScriptsAndFaults(); }

    // The whole body, in reported blocks that add up to it, with progress to its size; the
    // same downloader fetches a second file into an emptied array.
    void downloadsIntoItsOwnArrayBlockByBlock()
    {
        const QByteArray big = randomBytes(3 * 1024 * 1024 + 8, 1);
        storeFile(QStringLiteral("docs/big.bin"), big);
        storeFile(QStringLiteral("docs/small.txt"), "small");

        HttpFileDownloaderBuffered downloader;
        QByteArray blocks;
        connect(&downloader, &HttpFileDownloaderBuffered::downloadData, this,
            [&blocks](const QByteArray& data, int length) {
                QCOMPARE(length, data.size());
                blocks += data;
            });
        QSignalSpy progress(&downloader, &HttpFileDownloaderBuffered::updateProgress);
        downloader.setDownloadUrl(fileUrl(QStringLiteral("docs/big.bin")));
        QVERIFY(downloader.start());
        QVERIFY(!downloader.start()); // one download at a time
        int ends = 0;
        QCOMPARE(waitForEnd(downloader, &ends), QStringLiteral("complete"));
        QCOMPARE(ends, 1);
        QCOMPARE(sha256(downloader.targetByteArray()), sha256(big));
        QCOMPARE(sha256(blocks), sha256(big));
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last().at(0).toLongLong(), qint64(big.size()));

        downloader.setDownloadUrl(fileUrl(QStringLiteral("docs/small.txt")));
        QVERIFY(downloader.start());
        QCOMPARE(waitForEnd(downloader, &ends), QStringLiteral("complete"));
        QCOMPARE(downloader.targetByteArray(), QByteArray("small"));
    }

    // Failures end once with "Download failed: ..." and never name the session: a body cut
    // off by the server (the network layer may even report it as complete) and a missing file.
    void failuresAreReportedOnceWithoutTheSession_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("cut");
        QTest::newRow("body cut off") << "docs/cut.bin" << true;
        QTest::newRow("no such file") << "docs/missing.bin" << false;
    }
    void failuresAreReportedOnceWithoutTheSession()
    {
        QFETCH(QString, path);
        QFETCH(bool, cut);
        storeFile(QStringLiteral("docs/cut.bin"), randomBytes(2 * 1024 * 1024, 2));
        if (cut) {
            m_server.injectFault(XimssTest::Fault::closeMidReply().on(XimssTest::Endpoint::SessionResource).times(5));
        }
        HttpFileDownloaderBuffered downloader;
        downloader.setDownloadUrl(fileUrl(path));
        QVERIFY(downloader.start());
        int ends = 0;
        const QString end = waitForEnd(downloader, &ends);
        QVERIFY2(end.startsWith(QLatin1String("Download failed: ")), qPrintable(end));
        QVERIFY2(!end.contains(m_sessionId), qPrintable(end));
        QCOMPARE(ends, 1);
    }

    // A stop ends the running download with stopped() alone; on an idle one it does nothing.
    void stopEndsWithStoppedOnly()
    {
        storeFile(QStringLiteral("docs/stop.bin"), randomBytes(4 * 1024 * 1024, 3));
        HttpFileDownloaderBuffered downloader;
        QSignalSpy stopped(&downloader, &HttpFileDownloaderBuffered::stopped);
        downloader.stop();
        QCOMPARE(stopped.size(), 0);
        QSignalSpy complete(&downloader, &HttpFileDownloaderBuffered::complete);
        QSignalSpy failed(&downloader, &HttpFileDownloaderBuffered::exceptionReceived);
        downloader.setDownloadUrl(fileUrl(QStringLiteral("docs/stop.bin")));
        QVERIFY(downloader.start());
        downloader.stop();
        QTRY_COMPARE(stopped.size(), 1);
        QTest::qWait(20); // a second stop or an end would come now
        QCOMPARE(stopped.size(), 1);
        QCOMPARE(complete.size() + failed.size(), 0);
        QVERIFY(!downloader.isRunning());
    }
};

QTEST_MAIN(TestHttpFileDownloaderBuffered)
#include "tst_httpfiledownloaderbuffered.moc"
