// Uploads over loopback HTTP to the test server, which refuses PUTs above a set size the way a
// server with a request size limit does: a file refused whole goes in parts at the largest part
// size the server takes, the parts stored under their ids make up the file byte for byte, and a
// part cut off by the server is sent again without resending the parts before it.

#include "Agent/Modules/Storage/UploadManager.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <XimssTestServer/Fault.h>
#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray Fixture = R"({ "accounts": [ { "login": "alice", "password": "alice-password" } ] })";
constexpr qint64 MiB = 1024 * 1024;

QByteArray sha256(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

} // namespace

class TestUploadManager : public QObject
{
    Q_OBJECT

private:
    XimssTest::XimssTestServer m_server;
    QSharedPointer<XIMSSConnectionInfo> m_info;
    QTemporaryDir m_dir;

    QString writeFile(qint64 size, quint32 seed, QByteArray* data)
    {
        QRandomGenerator generator(seed);
        data->resize(int(size));
        generator.fillRange(reinterpret_cast<quint32*>(data->data()), int(size / 4));
        const QString path = m_dir.filePath(QStringLiteral("file-%1.bin").arg(seed));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(*data) != size) {
            return QString();
        }
        return path;
    }

    QByteArray uploaded(const QString& uploadId)
    {
        QByteArray data;
        m_server.withState([&](XimssTest::ServerState& state) {
            const XimssTest::Session* session = state.findLiveSession(m_info->getSessionId());
            if (session && session->uploads.contains(uploadId)) {
                data = session->uploads.value(uploadId).contents(); // large ones are kept on disk
            }
        });
        return data;
    }

    /// Drives a segmented upload the way its owner does: each accepted part is noted and the
    /// next one asked for, until the upload completes, fails or stops. @p afterPart runs after
    /// each accepted part, before the next is asked for. The name of the signal that ended it.
    static QString runParts(UploadManager& upload, QStringList* partIds, QList<UploadManager::PartType>* types,
        const std::function<void(int)>& afterPart = {})
    {
        QString end;
        QObject context;
        connect(&upload, &UploadManager::completePart, &context, [&](const QString& id, UploadManager::PartType type) {
            partIds->append(id);
            types->append(type);
            if (afterPart) {
                afterPart(partIds->size());
            }
            if (type != UploadManager::Last) {
                QMetaObject::invokeMethod(&upload, &UploadManager::uploadNextChunk, Qt::QueuedConnection);
            }
        });
        connect(&upload, &UploadManager::complete, &context, [&]() { end = QStringLiteral("complete"); });
        connect(&upload, &UploadManager::stopped, &context, [&]() { end = QStringLiteral("stopped"); });
        connect(&upload, &UploadManager::exceptionReceived2, &context,
            [&](UploadManager::Error) { end = QStringLiteral("failed"); });
        if (!MaerluneTest::waitFor([&]() { return !end.isEmpty(); }, 60000)) {
            return QStringLiteral("timed out");
        }
        return end;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_server.loadFixtureJson(Fixture));
        m_server.setLargestUpload(-1);
        QVERIFY(m_server.listen());
        m_info = QSharedPointer<XIMSSConnectionInfo>::create();
        m_info->setAuthData(
            QStringLiteral("127.0.0.1"), QStringLiteral("alice"), QStringLiteral("alice-password"), m_server.port());
        m_info->setSSL(false);
        m_info->setSessionId(m_server.openSession(QStringLiteral("alice")));
        QVERIFY(!m_info->getSessionId().isEmpty());
    }

    void init()
    {
        m_server.clearScriptsAndFaults();
        m_server.setLargestUpload(-1);
    }

    // The server refuses the whole file; the part size shrinks by 1 MiB from 10 MiB until the
    // server takes a part, every try of the first part under the whole file's id, each later part
    // under the next id; the parts make up the file exactly and progress ends at its size.
    void segmentedUploadFindsPartSize_data()
    {
        QTest::addColumn<qint64>("fileSize");
        QTest::addColumn<qint64>("largestUpload");
        QTest::addColumn<qint64>("partSize");
        QTest::addColumn<QList<UploadManager::PartType>>("types");
        QTest::newRow("three parts") << qint64(7 * MiB + MiB / 2) << qint64(3 * MiB + MiB / 2) << 3 * MiB
                                     << QList<UploadManager::PartType> { UploadManager::First, UploadManager::Middle,
                                            UploadManager::Last };
        QTest::newRow("two parts at the first size tried")
            << qint64(12 * MiB) << qint64(10 * MiB + 100) << 10 * MiB
            << QList<UploadManager::PartType> { UploadManager::First, UploadManager::Last };
        QTest::newRow("last part of one byte")
            << qint64(4 * MiB + 4) << qint64(2 * MiB) << 2 * MiB
            << QList<UploadManager::PartType> { UploadManager::First, UploadManager::Middle, UploadManager::Last };
    }
    void segmentedUploadFindsPartSize()
    {
        QFETCH(qint64, fileSize);
        QFETCH(qint64, largestUpload);
        QFETCH(qint64, partSize);
        QFETCH(QList<UploadManager::PartType>, types);
        m_server.setLargestUpload(largestUpload);
        QByteArray data;
        const QString path = writeFile(fileSize, 7, &data);
        QVERIFY(!path.isEmpty());

        UploadManager upload(m_info);
        upload.setSegmentedUploadsAllowed(true);
        upload.setLocalPath(path);
        QSignalSpy complete(&upload, &UploadManager::complete);
        QSignalSpy progress(&upload, &UploadManager::updateProgress);
        QVERIFY(upload.start());
        QStringList ids;
        QList<UploadManager::PartType> seen;
        QCOMPARE(runParts(upload, &ids, &seen), QStringLiteral("complete"));

        QCOMPARE(seen, types);
        QCOMPARE(upload.chunkSizeMax(), partSize);
        QCOMPARE(complete.size(), 1);
        QCOMPARE(complete.first().at(0).toString(), QString()); // the parts carry the ids
        const QString prefix = ids.first().section(QLatin1Char('-'), 0, 0);
        QByteArray stored;
        for (int i = 0; i < ids.size(); ++i) {
            QCOMPARE(ids.at(i), QStringLiteral("%1-%2").arg(prefix).arg(i + 1));
            stored += uploaded(ids.at(i));
        }
        QCOMPARE(sha256(stored), sha256(data));
        QCOMPARE(progress.last(), (QVariantList { fileSize, fileSize }));
        for (const QVariantList& report : progress) {
            QVERIFY(report.at(0).toLongLong() <= fileSize);
        }
    }

    // Refusals that end the upload: without segmented uploads a refused size is RequestTooLarge;
    // with them, a server that takes no part of 1 MiB ends it the same way once the part size
    // has reached its minimum.
    void refusedSizeEndsUpload_data()
    {
        QTest::addColumn<bool>("segmented");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole file only") << false << QString();
        QTest::newRow("no part small enough")
            << true
            << QStringLiteral("'Stage::DetectingAcceptableSize' has reached minimum value of '_chunkSizeMax' ('0') "
                              "and transfer has not been successful, aborting!");
    }
    void refusedSizeEndsUpload()
    {
        QFETCH(bool, segmented);
        QFETCH(QString, text);
        m_server.setLargestUpload(MiB / 2);
        QByteArray data;
        const QString path = writeFile(2 * MiB, 11, &data);
        QVERIFY(!path.isEmpty());

        UploadManager upload(m_info);
        upload.setSegmentedUploadsAllowed(segmented);
        upload.setLocalPath(path);
        QSignalSpy failed(&upload, &UploadManager::exceptionReceived2);
        QSignalSpy texts(&upload, &UploadManager::exceptionReceived);
        QSignalSpy parts(&upload, &UploadManager::completePart);
        QVERIFY(upload.start());
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 60000);
        QCOMPARE(failed.first().at(0).value<UploadManager::Error>(), UploadManager::RequestTooLarge);
        QCOMPARE(texts.size(), 1);
        if (segmented) {
            QCOMPARE(texts.first().at(0).toString(), text);
        } else {
            QVERIFY(texts.first().at(0).toString().startsWith(QStringLiteral("Network error: ")));
        }
        QVERIFY(parts.isEmpty());
    }

    // A file one byte over the largest single request is never sent whole: without segmented
    // uploads it fails at once as too large, with no request at all.
    void oversizedFileIsNeverSentWhole()
    {
        const QString path = m_dir.filePath(QStringLiteral("sparse.bin"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(UploadManager::MaximumSize + 1)); // sparse: no gigabyte is written
        file.close();
        m_server.clearRequests();

        UploadManager upload(m_info);
        upload.setLocalPath(path);
        QSignalSpy failed(&upload, &UploadManager::exceptionReceived2);
        QSignalSpy texts(&upload, &UploadManager::exceptionReceived);
        QVERIFY(upload.start());
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.first().at(0).value<UploadManager::Error>(), UploadManager::RequestTooLarge);
        QCOMPARE(texts.first().at(0).toString(), QStringLiteral("Network error: 0 (2)"));
        QVERIFY(m_server.requests(XimssTest::Endpoint::SessionResource).isEmpty());
        QVERIFY(!upload.resumeSegmentedUpload());
    }

    // A path that exists but cannot be opened as a file (a folder) ends the upload as failed
    // before anything is sent, so that its owner drops it like any failed upload.
    void fileThatCannotBeOpenedFailsTheUpload()
    {
        m_server.clearRequests();
        UploadManager upload(m_info);
        upload.setLocalPath(m_dir.path());
        QSignalSpy texts(&upload, qOverload<const QString&>(&UploadManager::exceptionReceived));
        QSignalSpy completed(&upload, &UploadManager::complete);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Failed to open file ")));
        QVERIFY(upload.start());
        QVERIFY(texts.wait(10000));
        QVERIFY(texts.first().at(0).toString().contains(m_dir.path()));
        QVERIFY(completed.isEmpty());
        QVERIFY(m_server.requests(XimssTest::Endpoint::SessionResource).isEmpty());
    }

    // A whole file goes in one request, byte for byte, its progress rising in steps to its size;
    // a stop while its body is being sent ends it with stopped() alone, and nothing is kept.
    void aWholeFileGoesInOneRequestAndStopsWhenAsked()
    {
        QByteArray data;
        const QString path = writeFile(24 * MiB, 21, &data);
        {
            UploadManager upload(m_info);
            upload.setLocalPath(path);
            QSignalSpy complete(&upload, &UploadManager::complete);
            QSignalSpy progress(&upload, &UploadManager::updateProgress);
            QVERIFY(upload.start());
            QVERIFY(complete.wait(30000));
            QCOMPARE(sha256(uploaded(upload.uploadId())), sha256(data));
            QVERIFY(progress.size() > 2);
            QCOMPARE(progress.last(), (QVariantList { qint64(data.size()), qint64(data.size()) }));
        }
        UploadManager upload(m_info);
        upload.setLocalPath(path);
        QSignalSpy stopped(&upload, &UploadManager::stopped);
        QSignalSpy complete(&upload, &UploadManager::complete);
        QSignalSpy failed(&upload, qOverload<const QString&>(&UploadManager::exceptionReceived));
        connect(&upload, &UploadManager::updateProgress, &upload, [&upload](qint64 sent) {
            if (sent > 0) {
                upload.stop();
            }
        });
        QVERIFY(upload.start());
        QVERIFY(stopped.wait(30000));
        QTest::qWait(50); // nothing follows the stop
        QCOMPARE(stopped.size(), 1);
        QVERIFY(complete.isEmpty());
        QVERIFY(failed.isEmpty());
        QVERIFY(uploaded(upload.uploadId()).isEmpty());
    }

    // A proxy set for the session's network access is used: the upload goes through it (here one
    // that refuses connections, so the upload fails), never straight to the server.
    void aProxyForTheServerIsUsed()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        QNetworkAccessManager network;
        network.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), port));
        m_server.clearRequests();
        QByteArray data;
        UploadManager upload(m_info, nullptr, &network);
        upload.setLocalPath(writeFile(4096, 22, &data));
        QSignalSpy failed(&upload, qOverload<const QString&>(&UploadManager::exceptionReceived));
        QVERIFY(upload.start());
        QVERIFY(failed.wait(30000));
        QVERIFY(failed.first().at(0).toString().startsWith(QStringLiteral("Network error: 0 (")));
        QVERIFY(m_server.requests(XimssTest::Endpoint::SessionResource).isEmpty());
    }

    // Stopped between two parts, the upload ends with stopped() and sends no further part; a
    // stop with nothing running says nothing.
    void stopBetweenParts()
    {
        m_server.setLargestUpload(2 * MiB);
        QByteArray data;
        const QString path = writeFile(5 * MiB, 31, &data);
        QVERIFY(!path.isEmpty());

        UploadManager upload(m_info);
        upload.setSegmentedUploadsAllowed(true);
        upload.setLocalPath(path);
        QSignalSpy stopped(&upload, &UploadManager::stopped);
        upload.stop();
        QVERIFY(stopped.isEmpty());
        QVERIFY(upload.start());
        QStringList ids;
        QList<UploadManager::PartType> types;
        const auto stopAfterFirst = [&upload](int accepted) {
            if (accepted == 1) {
                upload.stop();
            }
        };
        QCOMPARE(runParts(upload, &ids, &types, stopAfterFirst), QStringLiteral("stopped"));
        QCOMPARE(stopped.size(), 1);
        m_server.clearRequests();
        upload.uploadNextChunk(); // the owner's queued request for the next part comes too late
        QCoreApplication::processEvents();
        QCOMPARE(ids.size(), 1);
        QVERIFY(m_server.requests(XimssTest::Endpoint::SessionResource).isEmpty());
        QCOMPARE(stopped.size(), 1);
    }

    // The server takes the second part and cuts its reply off: the upload fails with
    // NetworkFailure, the first part stays accepted, and resuming sends the cut part again under
    // a new id and goes on; the accepted parts make up the file exactly.
    // A connection that breaks while the whole file goes (no answer, the connection closed) is
    // not a refusal of the size: the same request is sent once more and the upload completes,
    // under its one id, with nothing said about the size.
    void aWholeFileWhoseConnectionBrokeOnceIsSentAgainAndCompletes()
    {
        QByteArray data;
        const QString path = writeFile(MiB + MiB / 5, 31, &data);
        QVERIFY(!path.isEmpty());
        m_server.injectFault(XimssTest::Fault::closeMidReply().on(XimssTest::Endpoint::SessionResource).times(1));

        UploadManager upload(m_info);
        upload.setLocalPath(path);
        QSignalSpy complete(&upload, &UploadManager::complete);
        QSignalSpy failed(&upload, &UploadManager::exceptionReceived2);
        QTest::ignoreMessage(QtWarningMsg,
            qPrintable(QStringLiteral("The connection closed while uploading '%1'; sending it again").arg(path)));
        QVERIFY(upload.start());
        QTRY_COMPARE_WITH_TIMEOUT(complete.size() + failed.size(), 1, 60000);
        QCOMPARE(failed.size(), 0);
        QCOMPARE(sha256(uploaded(complete.first().at(0).toString())), sha256(data));
    }

    void cutPartIsResumed()
    {
        m_server.setLargestUpload(2 * MiB);
        QByteArray data;
        const QString path = writeFile(5 * MiB + 12, 23, &data);
        QVERIFY(!path.isEmpty());

        UploadManager upload(m_info);
        upload.setSegmentedUploadsAllowed(true);
        upload.setLocalPath(path);
        QSignalSpy failed(&upload, &UploadManager::exceptionReceived2);
        QVERIFY(!upload.resumeSegmentedUpload()); // nothing to resume yet
        QVERIFY(upload.start());
        QStringList ids;
        QList<UploadManager::PartType> types;
        const auto cutNext = [this](int accepted) {
            if (accepted == 1) {
                // The network layer sends a request again on its own when a reused connection
                // drops: every try of the part is cut, until the test resumes it.
                m_server.injectFault(
                    XimssTest::Fault::closeMidReply().on(XimssTest::Endpoint::SessionResource).always());
            }
        };
        QCOMPARE(runParts(upload, &ids, &types, cutNext), QStringLiteral("failed"));
        QCOMPARE(failed.last().at(0).value<UploadManager::Error>(), UploadManager::NetworkFailure);
        QCOMPARE(ids.size(), 1);

        m_server.clearScriptsAndFaults();
        QVERIFY(upload.resumeSegmentedUpload());
        QCOMPARE(runParts(upload, &ids, &types), QStringLiteral("complete"));
        QCOMPARE(types,
            (QList<UploadManager::PartType> { UploadManager::First, UploadManager::Middle, UploadManager::Last }));
        const QString prefix = ids.first().section(QLatin1Char('-'), 0, 0);
        // The cut part's id (2) is skipped: its data is not counted as accepted.
        QCOMPARE(ids,
            (QStringList {
                prefix + QStringLiteral("-1"), prefix + QStringLiteral("-3"), prefix + QStringLiteral("-4") }));
        QByteArray stored;
        for (const QString& id : ids) {
            stored += uploaded(id);
        }
        QCOMPARE(sha256(stored), sha256(data));
        QVERIFY(!upload.resumeSegmentedUpload()); // complete: nothing left
    }
};

QTEST_MAIN(TestUploadManager)
#include "tst_uploadmanager.moc"
