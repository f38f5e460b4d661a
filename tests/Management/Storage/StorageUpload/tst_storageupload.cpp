// Uploads into alice's storage on the loopback server: the file goes whole or, when the server
// refuses its size, in parts, each stored with "fileStore" (the first replacing the file, the
// others appended) before the next is sent; a part the server cuts off is sent again after a
// resume; the stored file is byte for byte the local one.

#include "../Support/StorageTestSupport.h"

#include "Storage/FileUploadManager.h"

#include <XimssTestServer/Fault.h>

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QtTest>

using namespace StorageTest;

namespace {

constexpr qint64 MiB = 1024 * 1024;

QByteArray sha256(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

} // namespace

class TestStorageUpload : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StorageSession> m_session;
    QTemporaryDir m_dir;

    QString writeFile(const QString& name, qint64 size, QByteArray* data)
    {
        QRandomGenerator generator { quint32(size) };
        data->resize(int(size));
        generator.fillRange(reinterpret_cast<quint32*>(data->data()), int(size / 4));
        const QString path = m_dir.filePath(name);
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(*data) == size ? path : QString();
    }

    QByteArray storedFile(const QString& path)
    {
        QByteArray data;
        m_session->server.withState([&](XimssTest::ServerState& state) {
            const auto* alice = state.findAccount(QStringLiteral("alice"));
            data = alice->files.value(path).data;
        });
        return data;
    }

private Q_SLOTS:
    void initTestCase()
    {
        StorageManager::registerPlugin();
        m_session = std::make_unique<StorageSession>();
        QVERIFY(m_session->start());
        QVERIFY(m_dir.isValid());
    }

    void init()
    {
        m_session->reset();
        m_session->server.setLargestUpload(-1);
    }

    // Whole, in parts, and in parts with the second one cut off by the server and resumed:
    // the "fileStore" requests name each accepted upload, the first without a position and the
    // later ones appending, and the stored file matches the local one.
    void storesUploadedFile_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("largestUpload");
        QTest::addColumn<bool>("cutSecondPart");
        QTest::addColumn<QStringList>("positions");
        QTest::newRow("whole") << qint64(3 * MiB + 5) << qint64(-1) << false << QStringList { QString() };
        QTest::newRow("three parts") << qint64(5 * MiB + 5) << qint64(2 * MiB) << false
                                     << QStringList { QString(), QStringLiteral("append"), QStringLiteral("append") };
        QTest::newRow("second part cut and resumed")
            << qint64(5 * MiB + 5) << qint64(2 * MiB) << true
            << QStringList { QString(), QStringLiteral("append"), QStringLiteral("append") };
    }
    void storesUploadedFile()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, largestUpload);
        QFETCH(bool, cutSecondPart);
        QFETCH(QStringList, positions);
        m_session->server.setLargestUpload(largestUpload);
        QByteArray data;
        const QString path = writeFile(QStringLiteral("report %1.bin").arg(QTest::currentDataTag()), size, &data);
        QVERIFY(!path.isEmpty());

        auto agent = m_session->makeAgent();
        agent->initializeAllPlugins();
        QVERIFY(StorageSession::signIn(*agent));
        FileUploadManager upload(agent.get());
        upload.setRemotePath(QStringLiteral("docs"));
        upload.setRemoteName(QStringLiteral("upload.bin"));
        QCOMPARE(upload.composeRemotePath(), QStringLiteral("docs/upload.bin"));
        upload.setLocalPath(path);
        QSignalSpy complete(&upload, &FileUploadManager::complete);
        QSignalSpy failed(&upload, &UploadManager::exceptionReceived2);
        QSignalSpy texts(&upload, &UploadManager::exceptionReceived);
        if (cutSecondPart) {
            // Once the first part is accepted, every try of the next is cut off (the network
            // layer sends a request again on its own when a connection drops).
            connect(&upload, &UploadManager::completePart, this, [this](const QString&, UploadManager::PartType type) {
                if (type == UploadManager::First) {
                    m_session->server.injectFault(
                        XimssTest::Fault::closeMidReply().on(XimssTest::Endpoint::SessionResource).always());
                }
            });
        }
        QVERIFY(upload.start());
        if (cutSecondPart) {
            QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 60000);
            QCOMPARE(failed.first().at(0).value<UploadManager::Error>(), UploadManager::NetworkFailure);
            m_session->server.clearScriptsAndFaults();
            QVERIFY(upload.resumeSegmentedUpload());
        }
        QTRY_COMPARE_WITH_TIMEOUT(complete.size(), 1, 60000);
        QCOMPARE(texts.size(), cutSecondPart ? 1 : 0);

        const QVector<XimssTest::XmlElement> stores = m_session->requests(QStringLiteral("fileStore"));
        QStringList seenPositions;
        QStringList ids;
        for (const auto& store : stores) {
            seenPositions << store.attribute(QStringLiteral("position"));
            ids << store.attribute(QStringLiteral("uploadID"));
            QCOMPARE(store.attribute(QStringLiteral("fileName")), QStringLiteral("docs/upload.bin"));
        }
        QCOMPARE(seenPositions, positions);
        QCOMPARE(QSet<QString>(ids.cbegin(), ids.cend()).size(), ids.size());
        const QList<QVariant> done = complete.first();
        QCOMPARE(done.at(0).toString(), positions.size() == 1 ? ids.first() : QString());
        QCOMPARE(done.at(1).toString(), path);
        QCOMPARE(done.at(2).toString(), QStringLiteral("docs/upload.bin"));
        QCOMPARE(sha256(storedFile(QStringLiteral("docs/upload.bin"))), sha256(data));
    }

    // A refused "fileStore" ends the upload with the server's error text and sends no further part.
    void refusedStoreEndsUpload()
    {
        m_session->server.setLargestUpload(2 * MiB);
        QByteArray data;
        const QString path = writeFile(QStringLiteral("refused.bin"), 5 * MiB, &data);
        QVERIFY(!path.isEmpty());
        auto agent = m_session->makeAgent();
        agent->initializeAllPlugins();
        QVERIFY(StorageSession::signIn(*agent));
        FileUploadManager upload(agent.get());
        upload.setRemotePath(QStringLiteral("docs/../x")); // the server refuses the name
        upload.setLocalPath(path);
        QSignalSpy complete(&upload, &FileUploadManager::complete);
        QSignalSpy texts(&upload, &UploadManager::exceptionReceived);
        QSignalSpy parts(&upload, &UploadManager::completePart);
        QVERIFY(upload.start());
        QTRY_COMPARE_WITH_TIMEOUT(texts.size(), 1, 60000);
        QVERIFY(!texts.first().at(0).toString().isEmpty());
        QCOMPARE(parts.size(), 1);
        QCOMPARE(m_session->requests(QStringLiteral("fileStore")).size(), 1);
        QVERIFY(complete.isEmpty());
    }
};

QTEST_MAIN(TestStorageUpload)
#include "tst_storageupload.moc"
