// Uploads into alice's storage on the loopback server: the file goes whole or, when the server
// refuses its size, in parts, each stored with "fileStore" (the first replacing the file, the
// others appended) before the next is sent; a part the server cuts off is sent again after a
// resume; the stored file is byte for byte the local one.
//
// Then the storage manager's journalled uploads: the entry in the tree at once, the quota
// checked before anything changes, an offline upload replayed after a restart under the
// entry's own name, and every way an upload ends (stored, stopped, its file gone, a lasting
// refusal, a network failure resumed at the next connection) leaving no row behind that
// would wait for ever.

#include "../Support/StorageTestSupport.h"

#include "Database/NotificationError.h"
#include "Storage/FileUploadManager.h"
#include "Storage/StorageBase.h"
#include "XimssTestServer/ScriptedReply.h"

#include <XimssTestServer/Fault.h>

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QtTest>

using namespace StorageTest;
using Kestrune::Environment::ObjectState;
using Kestrune::Storage::StorageBase;
using Kestrune::Storage::StorageFile;
using Kestrune::Storage::StorageFileDir;

namespace {

constexpr qint64 MiB = 1024 * 1024;

QByteArray sha256(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

/// The file journal as "command|param" rows.
QStringList fileJournal(const QString& databasePath)
{
    return queryFile(databasePath, QStringLiteral("SELECT Command, Param FROM File_OfflineChanges"));
}

/// The folder rows, then the file rows, of the entries @p like matches, as "full name|state".
QStringList entryRows(const QString& databasePath, const QString& like = QStringLiteral("%"))
{
    QStringList rows;
    for (const char* table : { "StorageFileDirs", "StorageFiles" }) {
        rows += queryFile(databasePath,
            QStringLiteral("SELECT FullName, ObjectState FROM %1 WHERE FullName LIKE '%2' ORDER BY FullName")
                .arg(QLatin1String(table), like));
    }
    return rows;
}

QSharedPointer<StorageFileDir> folderAt(StorageManager* storage, const QString& path)
{
    return path.isEmpty() ? storage->getRootDir() : storage->findStorageFromRoot(path).dynamicCast<StorageFileDir>();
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
        qRegisterMetaType<FileUploadManager*>();
        qRegisterMetaType<NotificationError>();
        m_session = std::make_unique<StorageSession>();
        QVERIFY(m_session->start());
        QVERIFY(m_dir.isValid());
    }

    void init()
    {
        m_session->reset();
        m_session->server.withState([](XimssTest::ServerState& state) {
            QJsonObject quota { { "sizeLimit", 5000 }, { "filesLimit", 10 } };
            state.findAccount(QStringLiteral("alice"))->fixture.insert(QStringLiteral("fileQuota"), quota);
        });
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

    // A file sent from a chat goes to its default folder and is shared once stored: a
    // "fileAttrWrite" gives it a fresh random access password, and complete() carries the link
    // that opens it with that password; with sharing off no password is set and no link made.
    void aStoredFileIsSharedWithAFreshPassword_data()
    {
        QTest::addColumn<bool>("share");
        QTest::newRow("shared") << true;
        QTest::newRow("not shared") << false;
    }
    void aStoredFileIsSharedWithAFreshPassword()
    {
        QFETCH(bool, share);
        QByteArray data;
        const QString path = writeFile(QStringLiteral("note %1.txt").arg(QTest::currentDataTag()), 2048, &data);
        QVERIFY(!path.isEmpty());
        auto agent = m_session->makeAgent();
        agent->initializeAllPlugins();
        QVERIFY(StorageSession::signIn(*agent));
        FileUploadManager upload(agent.get());
        QVERIFY(upload.shareOnCompletion());
        upload.setShareOnCompletion(share);
        upload.setRemoteName(QStringLiteral("note.txt"));
        upload.setLocalPath(path);
        QCOMPARE(upload.composeRemotePath(), QStringLiteral("private/settings/imFiles/note.txt"));
        QSignalSpy complete(&upload, &FileUploadManager::complete);
        QSignalSpy texts(&upload, &UploadManager::exceptionReceived);
        QVERIFY(upload.start());
        QTRY_COMPARE_WITH_TIMEOUT(complete.size(), 1, 30000);
        QCOMPARE(texts.size(), 0);
        QCOMPARE(complete.first().at(2).toString(), QStringLiteral("private/settings/imFiles/note.txt"));
        const QVector<XimssTest::XmlElement> writes = m_session->requests(QStringLiteral("fileAttrWrite"));
        if (!share) {
            QVERIFY(writes.isEmpty());
            QVERIFY(complete.first().at(3).toString().isEmpty());
            return;
        }
        QCOMPARE(writes.size(), 1);
        QCOMPARE(
            writes.first().attribute(QStringLiteral("fileName")), QStringLiteral("private/settings/imFiles/note.txt"));
        const XimssTest::XmlElement* access = writes.first().firstChild(QStringLiteral("accessPwd"));
        QVERIFY(access);
        const XimssTest::XmlElement* key = access->firstChild(QStringLiteral("key"));
        QVERIFY(key);
        const QString password = key->text();
        QCOMPARE(password.size(), 10);
        const QString link = complete.first().at(3).toString();
        QVERIFY2(link.endsWith(
                     QStringLiteral("/~alice@example.test/protected/settings/imFiles/pwd/%1/note.txt").arg(password)),
            qPrintable(link));
        QCOMPARE(sha256(storedFile(QStringLiteral("private/settings/imFiles/note.txt"))), sha256(data));
    }

    // The storage file an upload goes to: a folder given as a path is used as it is, a storage
    // folder gets a leading "/" unless it has one or is another user's shared folder.
    void theRemotePathFollowsTheFolderAsGiven_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("stored");
        QTest::newRow("no folder") << QString() << QString() << "private/settings/imFiles/x.txt";
        QTest::newRow("a path") << "docs" << QString() << "docs/x.txt";
        QTest::newRow("a storage folder") << QString() << "docs"
                                          << "/docs/x.txt";
        QTest::newRow("a shared folder") << QString() << "~bob@example.test/shared"
                                         << "~bob@example.test/shared/x.txt";
    }
    void theRemotePathFollowsTheFolderAsGiven()
    {
        QFETCH(QString, path);
        QFETCH(QString, directory);
        QFETCH(QString, stored);
        FileUploadManager upload(nullptr);
        upload.setRemoteName(QStringLiteral("x.txt"));
        if (!path.isEmpty())
            upload.setRemotePath(path);
        if (!directory.isEmpty()) {
            auto folder = QSharedPointer<Kestrune::Storage::StorageFileDir>::create(
                Kestrune::Storage::StorageBase::parentDirName(directory), directory.section(QLatin1Char('/'), -1));
            folder->setFullName(directory);
            upload.setRemoteDirectory(folder);
        }
        QCOMPARE(upload.composeRemotePath(), stored);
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
    // Online: the entry is in the tree at once as new, the upload is announced, and once the
    // file is stored the row is gone, the entry in step with the listed size, the quota read
    // again. A taken name is overwritten, or the file goes under the name asked for.
    void uploadsIntoTheTreeAsJournalledCommands_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("remoteName");
        QTest::addColumn<QString>("stored");
        QTest::newRow("new file") << "docs" << QString() << "docs/notes.txt";
        QTest::newRow("at the top") << QString() << QString() << "notes.txt";
        QTest::newRow("overwrite") << "docs"
                                   << "a.txt"
                                   << "docs/a.txt";
        QTest::newRow("another name") << "docs"
                                      << "a (1).txt"
                                      << "docs/a (1).txt";
    }
    void uploadsIntoTheTreeAsJournalledCommands()
    {
        QFETCH(QString, folder);
        QFETCH(QString, remoteName);
        QFETCH(QString, stored);
        QByteArray data;
        const QString path = writeFile(QStringLiteral("notes.txt"), 1200, &data);
        auto agent = m_session->listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        QSignalSpy announced(storage, &StorageManager::startNewUploader);
        const int quotaReads = m_session->requests(QStringLiteral("fileDirInfo")).size();

        FileUploadManager* upload = storage->uploadFile(path, folderAt(storage, folder), remoteName);
        QVERIFY(upload);
        QCOMPARE(announced.size(), 1);
        QCOMPARE(announced.first().first().value<FileUploadManager*>(), upload);
        const auto entry = storage->findStorageFromRoot(stored).dynamicCast<StorageFile>();
        QVERIFY(entry);
        QCOMPARE(entry->objectState(), ObjectState::osNew);
        QCOMPARE(fileJournal(m_session->databasePath()), QStringList { "upload|" + path });

        QSignalSpy complete(upload, &FileUploadManager::complete);
        QTRY_COMPARE_WITH_TIMEOUT(complete.size(), 1, 20000);
        QCOMPARE(sha256(storedFile(stored)), sha256(data));
        QTRY_VERIFY(fileJournal(m_session->databasePath()).isEmpty());
        QTRY_COMPARE(entry->objectState(), ObjectState::osSynced);
        QTRY_COMPARE(entry->size(), qint64(1200));
        QTRY_VERIFY(m_session->requests(QStringLiteral("fileDirInfo")).size() > quotaReads);
        QCOMPARE(storage->findStorage(storage->serverRootDir(), stored).isNull(), false);
    }

    // The quota is checked before the tree changes: a file that does not fit is refused with
    // the notification and leaves no entry; one that fits exactly passes.
    void theQuotaIsCheckedBeforeAnythingChanges_data()
    {
        QTest::addColumn<int>("over"); // bytes over the space left
        QTest::addColumn<int>("filesLeft"); // files the count limit still takes
        QTest::addColumn<QString>("refusal");
        QTest::newRow("exactly the space left") << 0 << 1 << QString();
        QTest::newRow("one byte too many")
            << 1 << 1
            << "This account doesn't have enough space to fit current file(s). Please contact your local "
               "administrator to increase available storage space or consider deleting exsting files.";
        QTest::newRow("no file left") << 0 << 0
                                      << "This account has exceeded the file limit. Please contact your local "
                                         "administrator to increase access to the storage, consider deleting "
                                         "existing files.";
    }
    void theQuotaIsCheckedBeforeAnythingChanges()
    {
        QFETCH(int, over);
        QFETCH(int, filesLeft);
        QFETCH(QString, refusal);
        auto agent = m_session->listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        QTRY_VERIFY(storage->info().isValid());
        const StorageInfo before = storage->info();
        // The count limit so that filesLeft more files fit.
        m_session->server.withState([&](XimssTest::ServerState& state) {
            QJsonObject quota { { "sizeLimit", 5000 }, { "filesLimit", before.fileCount() + filesLeft } };
            state.findAccount(QStringLiteral("alice"))->fixture.insert(QStringLiteral("fileQuota"), quota);
        });
        QSignalSpy quota(storage, &StorageManager::quotaUpdated);
        storage->freeSpaceRequest();
        QTRY_COMPARE(quota.size(), 1);
        QByteArray data;
        const QString path = writeFile(QStringLiteral("fits.bin"), before.availableSize() + over, &data);
        QSignalSpy errors(storage, &StorageManager::error);
        m_session->server.clearRequests();

        FileUploadManager* upload = storage->uploadFile(path, folderAt(storage, QStringLiteral("docs")), QString());
        if (refusal.isEmpty()) {
            QVERIFY(upload);
            QVERIFY(storage->findStorageFromRoot(QStringLiteral("docs/fits.bin")));
            QSignalSpy complete(upload, &FileUploadManager::complete);
            QTRY_COMPARE_WITH_TIMEOUT(complete.size(), 1, 20000);
            QCOMPARE(errors.size(), 0);
            return;
        }
        QVERIFY(!upload);
        QCOMPARE(errors.size(), 1);
        const auto notification = errors.first().first().value<NotificationError>();
        QCOMPARE(notification.header(), QStringLiteral("Failed to upload file"));
        QCOMPARE(notification.text(), refusal);
        QVERIFY(!storage->findStorageFromRoot(QStringLiteral("docs/fits.bin")));
        QVERIFY(fileJournal(m_session->databasePath()).isEmpty());
        QTest::qWait(50); // proves that nothing is sent
        QVERIFY(m_session->requests(QStringLiteral("fileStore")).isEmpty());
    }

    // Offline the upload waits in the journal with its entry new in the tree; after a restart
    // the next connection starts it, announced with its uploader, and stores the file under
    // the entry's own name (a file uploaded under another name keeps that name).
    void anOfflineUploadIsReplayedAfterARestart()
    {
        {
            auto first = m_session->listedAgent();
            QVERIFY(first);
        }
        QByteArray data;
        const QString path = writeFile(QStringLiteral("a.txt"), 3000, &data);
        {
            auto agent = m_session->makeAgent();
            agent->initializeAllPlugins();
            StorageManager* storage = StorageSession::manager(*agent);
            QSignalSpy announced(storage, &StorageManager::startNewUploader);
            QVERIFY(!storage->uploadFile(path, folderAt(storage, QStringLiteral("docs")), QStringLiteral("a (1).txt")));
            QCOMPARE(announced.size(), 1);
            QCOMPARE(announced.first().first().value<FileUploadManager*>(), nullptr);
            const auto entry = storage->findStorageFromRoot(QStringLiteral("docs/a (1).txt"));
            QVERIFY(entry);
            QCOMPARE(entry->objectState(), ObjectState::osNew);
            QCOMPARE(fileJournal(m_session->databasePath()), QStringList { "upload|" + path });
        }
        m_session->server.clearRequests();
        auto agent = m_session->makeAgent();
        StorageManager* storage = StorageSession::manager(*agent);
        QSignalSpy announced(storage, &StorageManager::startNewUploader);
        agent->initializeAllPlugins();
        QVERIFY(StorageSession::signIn(*agent));
        QTRY_COMPARE(announced.size(), 1);
        QVERIFY(announced.first().first().value<FileUploadManager*>());
        QTRY_VERIFY_WITH_TIMEOUT(fileJournal(m_session->databasePath()).isEmpty(), 20000);
        QCOMPARE(sha256(storedFile(QStringLiteral("docs/a (1).txt"))), sha256(data));
        QCOMPARE(storedFile(QStringLiteral("docs/a.txt")), QByteArray("alpha"));
        QTRY_COMPARE(
            storage->findStorageFromRoot(QStringLiteral("docs/a (1).txt"))->objectState(), ObjectState::osSynced);
        QCOMPARE(m_session->requests(QStringLiteral("fileStore")).size(), 1);
    }

    // A local folder uploaded offline: the folder, its sub-folders (an empty one too) and its
    // files wait in the journals, new in the tree; after a restart the next connection makes
    // each folder before the files inside it and stores every file once, byte for byte.
    void aFolderUploadedOfflineIsMadeAndStoredAtTheNextConnection()
    {
        m_session->server.withState([](XimssTest::ServerState& state) {
            QJsonObject quota { { "sizeLimit", 1e7 }, { "filesLimit", 1000 } };
            state.findAccount(QStringLiteral("alice"))->fixture.insert(QStringLiteral("fileQuota"), quota);
        });
        {
            auto first = m_session->listedAgent();
            QVERIFY(first);
        }
        const QDir local(m_dir.filePath(QStringLiteral("album")));
        QVERIFY(local.mkpath(QStringLiteral("sub/deeper")));
        QVERIFY(local.mkpath(QStringLiteral("empty")));
        QMap<QString, QByteArray> files;
        const std::pair<const char*, int> parts[] { { "a.bin", 3000 }, { "sub/b.bin", 2000 },
            { "sub/deeper/c.bin", 9 } };
        for (const auto& [name, size] : parts) {
            QByteArray data;
            QVERIFY(QFile::rename(writeFile(QStringLiteral("part"), size, &data), local.filePath(QLatin1String(name))));
            files.insert(QStringLiteral("docs/album/") + QLatin1String(name), data);
        }
        const QStringList folders { "docs/album", "docs/album/sub", "docs/album/sub/deeper", "docs/album/empty" };
        {
            auto agent = m_session->makeAgent();
            agent->initializeAllPlugins();
            StorageManager* storage = StorageSession::manager(*agent);
            QSignalSpy announced(storage, &StorageManager::startNewUploader);
            const auto made
                = storage->uploadFolder(local.absolutePath(), folderAt(storage, QStringLiteral("docs")), {});
            QVERIFY(made);
            QCOMPARE(made->fullName(), QStringLiteral("docs/album"));
            QCOMPARE(announced.size(), files.size());
            for (const QString& path : folders + files.keys()) {
                const auto entry = storage->findStorageFromRoot(path);
                QVERIFY2(entry, qPrintable(path));
                QCOMPARE(entry->objectState(), ObjectState::osNew);
            }
            QCOMPARE(queryFile(m_session->databasePath(), QStringLiteral("SELECT Command FROM Dir_OfflineChanges")),
                QStringList() << "create"
                              << "create"
                              << "create"
                              << "create");
            QCOMPARE(fileJournal(m_session->databasePath()).size(), files.size());
        }
        m_session->server.clearRequests();
        auto agent = m_session->makeAgent();
        StorageManager* storage = StorageSession::manager(*agent);
        agent->initializeAllPlugins();
        QVERIFY(StorageSession::signIn(*agent));
        QTRY_VERIFY_WITH_TIMEOUT(fileJournal(m_session->databasePath()).isEmpty(), 20000);
        QTRY_VERIFY(queryFile(m_session->databasePath(), QStringLiteral("SELECT * FROM Dir_OfflineChanges")).isEmpty());
        for (auto file = files.cbegin(); file != files.cend(); ++file) {
            QCOMPARE(sha256(storedFile(file.key())), sha256(file.value()));
        }
        // In the order of the requests, each folder is made once and before what it holds.
        QStringList order;
        for (const auto& request : m_session->server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == QLatin1String("fileDirCreate") || element.name() == QLatin1String("fileStore")) {
                    QString name = element.attribute(QStringLiteral("fileName"));
                    order << (name.startsWith(QLatin1Char('/')) ? name.mid(1) : name);
                }
            }
        }
        QCOMPARE(order.size(), folders.size() + files.size());
        for (const QString& folder : folders) {
            QCOMPARE(order.count(folder), 1);
            for (const QString& inside : order) {
                if (inside.startsWith(folder + QLatin1Char('/'))) {
                    QVERIFY2(order.indexOf(folder) < order.indexOf(inside), qPrintable(inside));
                }
            }
        }
        for (const QString& path : folders + files.keys()) {
            QTRY_COMPARE(storage->findStorageFromRoot(path)->objectState(), ObjectState::osSynced);
        }
    }

    // A nested local folder uploaded online into "My Files" (the folder made while its own
    // content still waits to go) and into a new folder, then two refreshes: the listings find
    // the entries the tree holds, with no error and no second copy; the tree keeps every
    // child and the rows stay as they were, each once.
    void aFolderUploadedOnlineKeepsItsTreeAndRowsThroughRefreshes_data()
    {
        QTest::addColumn<bool>("intoNewFolder");
        QTest::newRow("My Files") << false;
        QTest::newRow("new folder") << true;
    }
    void aFolderUploadedOnlineKeepsItsTreeAndRowsThroughRefreshes()
    {
        QFETCH(bool, intoNewFolder);
        m_session->server.withState([](XimssTest::ServerState& state) {
            QJsonObject quota { { "sizeLimit", 1e7 }, { "filesLimit", 1000 } };
            state.findAccount(QStringLiteral("alice"))->fixture.insert(QStringLiteral("fileQuota"), quota);
        });
        const QDir local(m_dir.filePath(QStringLiteral("Trip")));
        QVERIFY(local.mkpath(QStringLiteral("sub")));
        QByteArray data;
        QFile::remove(local.filePath(QStringLiteral("a.txt")));
        QFile::remove(local.filePath(QStringLiteral("sub/photo.bin")));
        QVERIFY(QFile::rename(writeFile(QStringLiteral("part"), 40, &data), local.filePath(QStringLiteral("a.txt"))));
        QVERIFY(QFile::rename(
            writeFile(QStringLiteral("part"), 400, &data), local.filePath(QStringLiteral("sub/photo.bin"))));
        auto agent = m_session->listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        QSignalSpy errors(storage, &StorageManager::error);
        QSignalSpy refreshed(storage, &StorageManager::finishedRefresh);
        QSharedPointer<StorageFileDir> into = storage->getRootDir();
        QString base;
        if (intoNewFolder) {
            into = storage->createFileDir(QStringLiteral("/Holiday"), into);
            QVERIFY(into);
            QTRY_COMPARE(into->objectState(), ObjectState::osSynced);
            base = QStringLiteral("Holiday/");
        }
        const QStringList dirs { base + "Trip", base + "Trip/sub" };
        const QStringList files { base + "Trip/a.txt", base + "Trip/sub/photo.bin" };
        const auto top = storage->uploadFolder(local.absolutePath(), into, {});
        QVERIFY(top);
        QCOMPARE(top->fullName(), base + "Trip");
        QTRY_VERIFY_WITH_TIMEOUT(fileJournal(m_session->databasePath()).isEmpty(), 20000);
        for (const QString& path : dirs + files) {
            QTRY_COMPARE(storage->findStorageFromRoot(path)->objectState(), ObjectState::osSynced);
        }
        // The listings the uploads ask for.
        QTRY_VERIFY(refreshed.count() > 0);
        const auto rowsNow = [this]() { return entryRows(m_session->databasePath()); };
        const QStringList rows = rowsNow();
        for (const QString& path : dirs + files) {
            QCOMPARE(
                rows.filter(QRegularExpression(QStringLiteral("^%1\\|").arg(QRegularExpression::escape(path)))).size(),
                1);
        }
        const auto sortedTree = [](const QSharedPointer<StorageBase>& entry) {
            QStringList names = treeOf(entry);
            names.sort();
            return names;
        };
        const QStringList tree { base + "Trip/a.txt:5", base + "Trip/sub/photo.bin:5", base + "Trip/sub:5" };
        QCOMPARE(sortedTree(top), tree);
        for (int round = 0; round < 2; ++round) {
            refreshed.clear();
            storage->refreshStorageFileDir(QString());
            QVERIFY(refreshed.wait(10000));
            QVERIFY2(errors.isEmpty(), qPrintable(QString::number(round)));
            const auto now = storage->findStorageFromRoot(base + "Trip");
            QVERIFY(now);
            QCOMPARE(sortedTree(now), tree);
            QCOMPARE(rowsNow(), rows);
        }
        QVERIFY(errors.isEmpty());
    }

    // "New folder" and a file uploaded into it, at once (before the folder's answer) or once
    // the folder is made, then two refreshes: no error, the folder keeps its file and the
    // rows stay as they were.
    void aFileUploadedIntoANewFolderKeepsItThroughRefreshes_data()
    {
        QTest::addColumn<bool>("waitForTheFolder");
        QTest::newRow("at once") << false;
        QTest::newRow("folder made first") << true;
    }
    void aFileUploadedIntoANewFolderKeepsItThroughRefreshes()
    {
        QFETCH(bool, waitForTheFolder);
        QByteArray data;
        const QString localFile = writeFile(QStringLiteral("note.txt"), 60, &data);
        QVERIFY(!localFile.isEmpty());
        auto agent = m_session->listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        QSignalSpy errors(storage, &StorageManager::error);
        QSignalSpy refreshed(storage, &StorageManager::finishedRefresh);
        // As the new folder dialog names it.
        const auto folder = storage->createFileDir(QStringLiteral("/Fresh"), storage->getRootDir());
        QVERIFY(folder);
        if (waitForTheFolder) {
            QTRY_COMPARE(folder->objectState(), ObjectState::osSynced);
        }
        QVERIFY(storage->uploadFile(localFile, folder, QStringLiteral("note.txt")));
        QTRY_VERIFY_WITH_TIMEOUT(fileJournal(m_session->databasePath()).isEmpty(), 20000);
        QTRY_COMPARE(folder->objectState(), ObjectState::osSynced);
        QTRY_COMPARE(treeOf(folder), QStringList { QStringLiteral("Fresh/note.txt:5") });
        QTRY_VERIFY(refreshed.count() > 0);
        const auto rowsNow = [this]() { return entryRows(m_session->databasePath(), QStringLiteral("Fresh%")); };
        const QStringList rows { QStringLiteral("Fresh|5"), QStringLiteral("Fresh/note.txt|5") };
        QCOMPARE(rowsNow(), rows);
        for (int round = 0; round < 2; ++round) {
            refreshed.clear();
            storage->refreshStorageFileDir(QString());
            QVERIFY(refreshed.wait(10000));
            QVERIFY2(errors.isEmpty(), qPrintable(QString::number(round)));
            const auto now = storage->findStorageFromRoot(QStringLiteral("Fresh"));
            QVERIFY(now);
            QCOMPARE(treeOf(now), QStringList { QStringLiteral("Fresh/note.txt:5") });
            QCOMPARE(rowsNow(), rows);
        }
    }

    // An upload that ends without a stored file leaves no row: its local file gone before the
    // replay (with a notification), or stopped by the user (without one). A new entry goes; a
    // file that was there before comes back from the listing, in step.
    void anUploadThatEndsWithoutAFileLeavesNoRow_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::addColumn<QString>("name");
        QTest::newRow("file gone before the replay") << false << "gone.txt";
        QTest::newRow("stopped, new file") << true << "stopped.txt";
        QTest::newRow("stopped, file on the server") << true << "a.txt";
    }
    void anUploadThatEndsWithoutAFileLeavesNoRow()
    {
        QFETCH(bool, stop);
        QFETCH(QString, name);
        {
            auto first = m_session->listedAgent();
            QVERIFY(first);
        }
        QByteArray data;
        const QString path = writeFile(name, 2 * MiB, &data);
        const QString stored = QStringLiteral("docs/") + name;
        if (!stop) {
            auto offline = m_session->makeAgent();
            offline->initializeAllPlugins();
            StorageManager* storage = StorageSession::manager(*offline);
            storage->uploadFile(path, folderAt(storage, QStringLiteral("docs")), QString());
            QCOMPARE(fileJournal(m_session->databasePath()).size(), 1);
            QVERIFY(QFile::remove(path));
        }
        auto agent = m_session->makeAgent();
        StorageManager* storage = StorageSession::manager(*agent);
        QSignalSpy errors(storage, &StorageManager::error);
        QSignalSpy finished(storage, &StorageManager::finishedRefresh);
        agent->initializeAllPlugins();
        QVERIFY(StorageSession::signIn(*agent));
        if (stop) {
            FileUploadManager* upload = storage->uploadFile(path, folderAt(storage, QStringLiteral("docs")), QString());
            QVERIFY(upload);
            QSignalSpy stopped(upload, &UploadManager::stopped);
            upload->stop(); // the transfer strip's cancel
            QTRY_COMPARE(stopped.size(), 1);
        }
        QTRY_VERIFY(fileJournal(m_session->databasePath()).isEmpty());
        QCOMPARE(errors.size(), stop ? 0 : 1);
        if (!stop) {
            const auto notification = errors.first().first().value<NotificationError>();
            QCOMPARE(notification.header(), QStringLiteral("Failed to upload"));
            QVERIFY2(notification.text().contains(path), qPrintable(notification.text()));
        }
        if (name == QLatin1String("a.txt")) {
            QTRY_VERIFY(storage->findStorageFromRoot(stored));
            QTRY_COMPARE(storage->findStorageFromRoot(stored)->objectState(), ObjectState::osSynced);
            QCOMPARE(storedFile(stored), QByteArray("alpha"));
        } else {
            QVERIFY(!storage->findStorageFromRoot(stored));
            QVERIFY(storedFile(stored).isNull());
        }
    }

    // A lasting refusal of the store ends like any refused change: the row keeps the error,
    // the entry is failed with a notification, the next connection leaves it alone, and the
    // user can remove it.
    void aRefusedStoreEndsInTheErrorState()
    {
        QByteArray data;
        const QString path = writeFile(QStringLiteral("refused.txt"), 100, &data);
        auto agent = m_session->listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        QSignalSpy errors(storage, &StorageManager::error);
        m_session->server.scriptReply(QStringLiteral("fileStore"), XimssTest::ScriptedReply::error(5, "no access"));
        QVERIFY(storage->uploadFile(path, folderAt(storage, QStringLiteral("docs")), QString()));
        QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 20000);
        const auto notification = errors.first().first().value<NotificationError>();
        QCOMPARE(notification.header(), QStringLiteral("Failed to upload"));
        QCOMPARE(notification.text(), QStringLiteral("refused.txt"));
        const auto entry = storage->findStorageFromRoot(QStringLiteral("docs/refused.txt"));
        QTRY_COMPARE(entry->objectState(), ObjectState::osError);
        QTRY_COMPARE(fileJournal(m_session->databasePath()), QStringList { "upload|" + path });

        m_session->server.clearScriptsAndFaults();
        m_session->server.clearRequests();
        storage->processConnected();
        QTest::qWait(100); // proves that the refused upload does not start again
        QVERIFY(m_session->requests(QStringLiteral("fileStore")).isEmpty());
        storage->removeStorage(entry);
        QVERIFY(!storage->findStorageFromRoot(QStringLiteral("docs/refused.txt")));
        QVERIFY(fileJournal(m_session->databasePath()).isEmpty());
    }

    // A network failure keeps the row and the waiting upload; the next connection starts the
    // same upload again (no second announcement for the strip) and it is stored once.
    void aNetworkFailureWaitsForTheNextConnection()
    {
        QByteArray data;
        const QString path = writeFile(QStringLiteral("later.txt"), 4000, &data);
        auto agent = m_session->listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        QSignalSpy announced(storage, &StorageManager::startNewUploader);
        UploadManager::setSimulatedFailure(QStringLiteral("Connection closed"));
        FileUploadManager* upload = storage->uploadFile(path, folderAt(storage, QStringLiteral("docs")), QString());
        QVERIFY(upload);
        QSignalSpy failed(upload, &UploadManager::exceptionReceived);
        QSignalSpy complete(upload, &FileUploadManager::complete);
        QTRY_COMPARE(failed.size(), 1);
        UploadManager::setSimulatedFailure(QString());
        QCOMPARE(fileJournal(m_session->databasePath()), QStringList { "upload|" + path });
        QCOMPARE(storage->findStorageFromRoot(QStringLiteral("docs/later.txt"))->objectState(), ObjectState::osNew);

        // A listing of the folder that finds a file of that name meanwhile keeps the one
        // waiting entry (it is not added a second time).
        m_session->setServerFile(QStringLiteral("docs/later.txt"), "older");
        QSignalSpy listed(storage, &StorageManager::finishedRefresh);
        storage->readFileInfo(QStringLiteral("docs"), true);
        QTRY_COMPARE(listed.size(), 1);
        QCOMPARE(treeOf(storage->getRootDir()).filter(QStringLiteral("docs/later.txt")),
            QStringList { QStringLiteral("docs/later.txt:1") });

        storage->processConnected();
        QTRY_COMPARE_WITH_TIMEOUT(complete.size(), 1, 20000);
        QCOMPARE(announced.size(), 1);
        QCOMPARE(sha256(storedFile(QStringLiteral("docs/later.txt"))), sha256(data));
        QTRY_VERIFY(fileJournal(m_session->databasePath()).isEmpty());
        QCOMPARE(m_session->requests(QStringLiteral("fileStore")).size(), 1);
    }

    // The connection comes back while the upload is still on its way to the server that went
    // (a server killed and started again): the replay of the new connection finds it running,
    // not waiting. When that run then fails on the network, it goes again at once for the new
    // connection and is stored once; before, it waited for a connection that had already come,
    // and the row stayed until the next one.
    void anUploadThatFailsAfterTheConnectionCameBackGoesAgain()
    {
        QByteArray data;
        const QString path = writeFile(QStringLiteral("cut.txt"), 2000, &data);
        auto agent = m_session->listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        m_session->server.clearRequests();
        m_session->server.injectFault(XimssTest::Fault::status(503).on(XimssTest::Endpoint::SessionResource));
        FileUploadManager* upload = storage->uploadFile(path, folderAt(storage, QStringLiteral("docs")), QString());
        QVERIFY(upload);
        QSignalSpy failed(upload, &UploadManager::exceptionReceived);
        QSignalSpy complete(upload, &FileUploadManager::complete);
        // The request is not out yet (it goes from the event loop): the replay meets it running.
        storage->processConnected();
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(complete.size(), 1, 20000);
        QCOMPARE(sha256(storedFile(QStringLiteral("docs/cut.txt"))), sha256(data));
        QTRY_VERIFY(fileJournal(m_session->databasePath()).isEmpty());
        QTRY_COMPARE(
            storage->findStorageFromRoot(QStringLiteral("docs/cut.txt"))->objectState(), ObjectState::osSynced);
        QCOMPARE(m_session->requests(QStringLiteral("fileStore")).size(), 1);
    }
};

QTEST_MAIN(TestStorageUpload)
#include "tst_storageupload.moc"
