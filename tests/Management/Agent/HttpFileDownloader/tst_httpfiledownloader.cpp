// Downloads of a stored file over loopback HTTP from the test server: the body is streamed to
// a part file beside the target and renamed only when complete, a download cut off by the
// server is resumed by byte range from where its part file ends, and a name the server gives
// never places the file outside the chosen folder.

#include "Agent/Modules/Storage/HttpFileDownloader.h"

#include "DownloadTestData.h"

#include <XimssTestServer/Fault.h>
#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray Fixture = R"({ "accounts": [ { "login": "alice", "password": "alice-password" } ] })";
const QString StoredPath = QStringLiteral("docs/big file.bin");

using DownloadTest::randomBytes;
using DownloadTest::sha256;

QByteArray fileSha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QByteArray();
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

} // namespace

class TestHttpFileDownloader : public QObject
{
    Q_OBJECT

private:
    XimssTest::XimssTestServer m_server;
    QString m_sessionId;

    void storeFile(const QByteArray& data, const QDateTime& modified)
    {
        m_server.withState([&](XimssTest::ServerState& state) {
            state.findAccount(QStringLiteral("alice"))->files.insert(StoredPath, { data, modified });
        });
    }

    QUrl fileUrl() const
    {
        QUrl url = m_server.baseUrl();
        url.setPath(QStringLiteral("/Session/%1/DOWNLOAD/%2").arg(m_sessionId, StoredPath));
        return url;
    }

    /// Runs the downloader's current request to its end; the name of the signal that ended it.
    static QString waitForEnd(HttpFileDownloader& downloader)
    {
        QString end;
        QObject context;
        connect(&downloader, &HttpFileDownloader::complete, &context, [&]() { end = QStringLiteral("complete"); });
        connect(&downloader, &HttpFileDownloader::stopped, &context, [&]() { end = QStringLiteral("stopped"); });
        connect(&downloader, &HttpFileDownloader::exceptionReceived, &context,
            [&](const QString&) { end = QStringLiteral("failed"); });
        if (!MaerluneTest::waitFor([&]() { return !end.isEmpty(); }, 20000)) {
            return QStringLiteral("timed out");
        }
        return end;
    }

    QList<QByteArray> rangeHeaders() const
    {
        QList<QByteArray> ranges;
        for (const auto& request : m_server.requests(XimssTest::Endpoint::SessionResource)) {
            ranges.append(request.header("Range"));
        }
        return ranges;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.loadFixtureJson(Fixture));
        QVERIFY(m_server.listen());
        m_sessionId = m_server.openSession(QStringLiteral("alice"));
        QVERIFY(!m_sessionId.isEmpty());
    }

    void init()
    {
        m_server.clearScriptsAndFaults();
        m_server.clearRequests();
    }

    // A whole file arrives byte for byte under the target's name, with progress up to its
    // size and no part file left behind.
    void downloadsWholeFileThroughPartFile()
    {
        const QByteArray data = randomBytes(3 * 1024 * 1024, 1);
        storeFile(data, QDateTime(QDate(2026, 1, 5), QTime(10, 0), Qt::UTC));
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("big.bin"));

        HttpFileDownloader downloader;
        QSignalSpy progress(&downloader, &HttpFileDownloader::updateProgress);
        QVERIFY(downloader.setTargetFilePath(target, data.size()));
        downloader.setDownloadUrl(fileUrl());
        QVERIFY(downloader.start());
        QVERIFY(!downloader.start()); // one download at a time
        QCOMPARE(waitForEnd(downloader), QStringLiteral("complete"));

        QCOMPARE(fileSha256(target), sha256(data));
        QVERIFY(!QFile::exists(downloader.partFilePath()));
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last().at(0).toLongLong(), qint64(data.size()));
        QCOMPARE(rangeHeaders(), QList<QByteArray> { QByteArray() });
    }

    // Two downloads of one target at once (and a part file some earlier run left there) each
    // write a part file of their own: both complete whole, and the earlier file is left alone.
    void downloadsOfOneTargetWriteTheirOwnPartFiles()
    {
        const QByteArray data = randomBytes(3 * 1024 * 1024, 7);
        storeFile(data, QDateTime(QDate(2026, 1, 5), QTime(10, 0), Qt::UTC));
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("same.bin"));
        QFile stale(target + QStringLiteral(".part"));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("left by an earlier run");
        stale.close();

        HttpFileDownloader first;
        HttpFileDownloader second;
        QSignalSpy firstDone(&first, &HttpFileDownloader::complete);
        QSignalSpy secondDone(&second, &HttpFileDownloader::complete);
        QSignalSpy firstFailed(&first, &HttpFileDownloader::exceptionReceived);
        QSignalSpy secondFailed(&second, &HttpFileDownloader::exceptionReceived);
        for (HttpFileDownloader* downloader : { &first, &second }) {
            QVERIFY(downloader->setTargetFilePath(target, data.size()));
            downloader->setDownloadUrl(fileUrl());
            downloader->setResumable(false);
            QVERIFY(downloader->start());
        }
        const QStringList parts { first.partFilePath(), second.partFilePath() };
        QCOMPARE(parts, (QStringList { target + QStringLiteral(".1.part"), target + QStringLiteral(".2.part") }));
        QTRY_VERIFY_WITH_TIMEOUT(firstDone.size() + firstFailed.size() == 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(secondDone.size() + secondFailed.size() == 1, 20000);
        QCOMPARE(firstFailed.value(0).value(0).toString(), QString());
        QCOMPARE(secondFailed.value(0).value(0).toString(), QString());
        QCOMPARE(fileSha256(target), sha256(data));
        QVERIFY(!QFile::exists(parts.at(0)));
        QVERIFY(!QFile::exists(parts.at(1)));
        QVERIFY(stale.open(QIODevice::ReadOnly));
        QCOMPARE(stale.readAll(), QByteArray("left by an earlier run"));
    }

    // The server cuts the body off half-way: the target keeps its old contents, the part file
    // holds what arrived, and resume() asks for the rest from exactly that offset. When the
    // file changed on the server meanwhile, the server answers with the whole new file and
    // the download starts over instead of splicing two versions.
    void resumesCutDownloadFromPartFile_data()
    {
        QTest::addColumn<bool>("changedMeanwhile");
        QTest::newRow("same file") << false;
        QTest::newRow("file changed") << true;
    }

    void resumesCutDownloadFromPartFile()
    {
        QFETCH(bool, changedMeanwhile);
        const QByteArray first = randomBytes(2 * 1024 * 1024 + 12, 2);
        storeFile(first, QDateTime(QDate(2026, 1, 5), QTime(10, 0), Qt::UTC));
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("big.bin"));
        {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old contents");
        }

        HttpFileDownloader downloader;
        QVERIFY(downloader.setTargetFilePath(target, 0));
        downloader.setDownloadUrl(fileUrl());
        // The network layer may send a request again by itself, or even end a cut answer as
        // if it were whole: every try is cut, and the download must still end as failed.
        m_server.injectFault(XimssTest::Fault::closeMidReply().on(XimssTest::Endpoint::SessionResource).times(5));
        QVERIFY(downloader.start());
        QCOMPARE(waitForEnd(downloader), QStringLiteral("failed"));
        m_server.clearScriptsAndFaults();
        const int tries = rangeHeaders().size();

        const qint64 kept = QFileInfo(downloader.partFilePath()).size();
        QVERIFY2(kept > 0 && kept < first.size(), QByteArray::number(kept).constData());
        QCOMPARE(fileSha256(downloader.partFilePath()), sha256(first.left(int(kept))));
        QCOMPARE(fileSha256(target), sha256("old contents"));

        QByteArray expected = first;
        if (changedMeanwhile) {
            expected = randomBytes(first.size() + 1000, 3);
            storeFile(expected, QDateTime(QDate(2026, 1, 6), QTime(11, 0), Qt::UTC));
        }
        QVERIFY(downloader.resume());
        QCOMPARE(waitForEnd(downloader), QStringLiteral("complete"));

        QCOMPARE(fileSha256(target), sha256(expected));
        QVERIFY(!QFile::exists(downloader.partFilePath()));
        const QList<QByteArray> ranges = rangeHeaders();
        QCOMPARE(ranges.size(), tries + 1);
        QVERIFY(ranges.first().isEmpty());
        QCOMPARE(ranges.last(), "bytes=" + QByteArray::number(kept) + '-');
    }

    // A download that fails or is stopped leaves the target as it was.
    void failedOrStoppedDownloadKeepsTarget()
    {
        storeFile(randomBytes(4 * 1024 * 1024, 4), QDateTime(QDate(2026, 1, 5), QTime(10, 0), Qt::UTC));
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("kept.bin"));
        {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old contents");
        }

        HttpFileDownloader missing;
        QVERIFY(missing.setTargetFilePath(target, 0));
        QUrl url = fileUrl();
        url.setPath(url.path() + QStringLiteral(".none"));
        missing.setDownloadUrl(url);
        QVERIFY(missing.start());
        QCOMPARE(waitForEnd(missing), QStringLiteral("failed"));
        QCOMPARE(fileSha256(target), sha256("old contents"));
        // Nothing of the file arrived: no empty part file is left for a resume that has nothing
        // to resume from.
        const QStringList partFiles { QStringLiteral("*.part") };
        QCOMPARE(QDir(dir.path()).entryList(partFiles, QDir::Files), QStringList());

        HttpFileDownloader stopped;
        QSignalSpy idleStop(&stopped, &HttpFileDownloader::stopped);
        stopped.stop(); // idle: nothing to report
        QCOMPARE(idleStop.count(), 0);
        QVERIFY(stopped.setTargetFilePath(target, 0));
        stopped.setDownloadUrl(fileUrl());
        m_server.injectFault(XimssTest::Fault::delay(200).on(XimssTest::Endpoint::SessionResource));
        QSignalSpy ended(&stopped, &HttpFileDownloader::stopped);
        QSignalSpy failed(&stopped, &HttpFileDownloader::exceptionReceived);
        QVERIFY(stopped.start());
        stopped.stop();
        QTRY_COMPARE(ended.count(), 1);
        QCOMPARE(failed.count(), 0);
        QCOMPARE(fileSha256(target), sha256("old contents"));
        QCOMPARE(QDir(dir.path()).entryList(partFiles, QDir::Files), QStringList());
    }

    void refusesUnusableTargets()
    {
        HttpFileDownloader downloader;
        QSignalSpy errors(&downloader, &HttpFileDownloader::exceptionReceived);
        QVERIFY(!downloader.setTargetFilePath(QString(), 0));
        QVERIFY(!downloader.setTargetFilePath(QStringLiteral("/no/such/folder/file.bin"), 0));
        QTemporaryDir dir;
        QVERIFY(!downloader.setTargetFilePath(dir.filePath(QStringLiteral("huge.bin")), qint64(1) << 60));
        QCOMPARE(errors.count(), 3);
        QVERIFY(downloader.targetFilePath().isEmpty());
        downloader.setDownloadUrl(fileUrl());
        QVERIFY(!downloader.start());
    }

    // A name from the server names one file in the chosen folder, never another place, and
    // never an existing file.
    void targetPathInFolder_data()
    {
        QTest::addColumn<QString>("serverName");
        QTest::addColumn<QString>("expected"); // relative to the folder; empty: refused
        QTest::newRow("plain") << QStringLiteral("report.pdf") << QStringLiteral("report.pdf");
        QTest::newRow("taken") << QStringLiteral("taken.txt") << QStringLiteral("taken (2).txt");
        QTest::newRow("taken twice") << QStringLiteral("twice.v1.txt") << QStringLiteral("twice.v1 (3).txt");
        QTest::newRow("taken, no suffix") << QStringLiteral("README") << QStringLiteral("README (2)");
        QTest::newRow("hidden, taken") << QStringLiteral(".profile") << QStringLiteral(".profile (2)");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("dot") << QStringLiteral(".") << QString();
        QTest::newRow("dot dot") << QStringLiteral("..") << QString();
        QTest::newRow("climbs") << QStringLiteral("../escape.txt") << QString();
        QTest::newRow("absolute") << QStringLiteral("/etc/passwd") << QString();
        QTest::newRow("sub-folder") << QStringLiteral("sub/file.txt") << QString();
        QTest::newRow("backslash") << QStringLiteral("..\\escape.txt") << QString();
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << QString();
        // The rule mail attachments follow: control and bidirectional formatting characters
        // become "_", so that the name on disk reads as what it is.
        QTest::newRow("right-to-left override")
            << QStringLiteral("Rechnung\u202Efdp.sh") << QStringLiteral("Rechnung_fdp.sh");
        QTest::newRow("isolates and marks")
            << QStringLiteral("a\u2066b\u2069c\u200Fd.txt") << QStringLiteral("a_b_c_d.txt");
        QTest::newRow("control characters")
            << QStringLiteral("line\nbreak\ttab\x7f.txt") << QStringLiteral("line_break_tab_.txt");
    }

    void targetPathInFolder()
    {
        QFETCH(QString, serverName);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        for (const QString& name : { QStringLiteral("taken.txt"), QStringLiteral("twice.v1.txt"),
                 QStringLiteral("twice.v1 (2).txt"), QStringLiteral("README"), QStringLiteral(".profile") }) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString path = HttpFileDownloader::targetPathIn(dir.path(), serverName);
        QCOMPARE(path, expected.isEmpty() ? QString() : QDir(dir.path()).absoluteFilePath(expected));
    }
};

QTEST_GUILESS_MAIN(TestHttpFileDownloader)
#include "tst_httpfiledownloader.moc"
