// The storage manager's download of a stored file from the loopback server: the file's path
// (with blanks and other characters that need encoding) reaches the server, the bytes arrive
// whole under the chosen name, and the download says which server file it was right after
// it completes.

#include "../Support/StorageTestSupport.h"

#include "Storage/FileDownloadManager.h"

#include <QtTest>

using namespace StorageTest;
using Kestrune::Storage::StorageFile;

// The session, and with it the loopback server, is shared by all tests of the class: init() resets
// it before each data row, while each test makes an agent of its own, so a row must store its
// server file and sign in by itself.
class TestStorageDownload : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StorageSession> m_session;

private Q_SLOTS:
    void initTestCase()
    {
        StorageManager::registerPlugin();
        m_session = std::make_unique<StorageSession>();
        QVERIFY(m_session->start());
    }

    void init() { m_session->reset(); }

    void downloadsStoredFile_data()
    {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("serverFileName");
        // The expected name is the full path percent-encoded from its UTF-8 bytes, with the
        // slashes between folders kept. In the third row Ü becomes %C3%9C, ï becomes %C3%AF, the
        // blank %20, the hash %23 and the percent sign itself %25.
        QTest::newRow("top level") << QString() << QStringLiteral("top.txt") << QStringLiteral("top.txt");
        QTest::newRow("blank and sub-folder") << QStringLiteral("docs/my files") << QStringLiteral("a b.txt")
                                              << QStringLiteral("docs/my%20files/a%20b.txt");
        QTest::newRow("non-ASCII, hash, percent") << QStringLiteral("docs") << QStringLiteral("Ünï #1 100%.txt")
                                                  << QStringLiteral("docs/%C3%9Cn%C3%AF%20%231%20100%25.txt");
    }

    void downloadsStoredFile()
    {
        QFETCH(QString, directory);
        QFETCH(QString, name);
        QFETCH(QString, serverFileName);
        const QString path = directory.isEmpty() ? name : directory + QLatin1Char('/') + name;
        // The path is part of the contents, so bytes of another row's file would not compare
        // equal, and the 100000 bytes of filler make a cut-off transfer show.
        const QByteArray data = QByteArray("contents of ") + path.toUtf8() + QByteArray(100000, 'x');
        m_session->setServerFile(path, data);

        auto agent = m_session->makeAgent();
        agent->initializeAllPlugins();
        StorageManager* storage = StorageSession::manager(*agent);
        QVERIFY(storage);
        QVERIFY(StorageSession::signIn(*agent));

        QTemporaryDir dir;
        const QString target = HttpFileDownloader::targetPathIn(dir.path(), name);
        // Declared after the agent and the folder, the download is destroyed before both, also
        // when a check returns early.
        std::unique_ptr<FileDownloadManager> download(
            storage->downloadFile(QSharedPointer<StorageFile>::create(directory, name), target));
        QVERIFY(download);
        // The server name must be known as soon as the download is made, before any answer could
        // be handled.
        QCOMPARE(download->serverFileName(), serverFileName);
        QStringList ends;
        connect(download.get(), &HttpFileDownloader::complete, this, [&]() { ends << QStringLiteral("complete"); });
        connect(download.get(), qOverload<const QString&>(&FileDownloadManager::complete), this,
            [&](const QString& fileName) { ends << fileName; });
        connect(download.get(), &HttpFileDownloader::exceptionReceived, this,
            [&](const QString& text) { ends << QStringLiteral("failed: ") + text; });
        // The plain completion alone does not end the wait, because the signal with the name has
        // to follow it; a failure text ends it at once and is then printed.
        QTRY_VERIFY_WITH_TIMEOUT(!ends.isEmpty() && !ends.last().startsWith(QLatin1String("complete")), 10000);
        QVERIFY2(ends.size() == 2, qPrintable(ends.join(QLatin1Char('\n'))));
        QCOMPARE(ends, (QStringList { QStringLiteral("complete"), serverFileName }));

        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), data);
        // Hidden files are listed too, so a temporary file left beside the target would fail the
        // test.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { name });
    }

    void refusesTargetOutsideAnyFolder()
    {
        auto agent = m_session->makeAgent();
        agent->initializeAllPlugins();
        StorageManager* storage = StorageSession::manager(*agent);
        QVERIFY(storage);
        // The first call is refused for its target, whose folder does not exist, the second for
        // its null file although the target's folder exists.
        QVERIFY(!storage->downloadFile(
            QSharedPointer<StorageFile>::create(QString(), QStringLiteral("top.txt")), QStringLiteral("/no/such/x")));
        QVERIFY(!storage->downloadFile(QSharedPointer<StorageFile>(), QDir::temp().filePath(QStringLiteral("x"))));
    }
};

QTEST_MAIN(TestStorageDownload)
#include "tst_storagedownload.moc"
