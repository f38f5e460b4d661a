// The threads of the file storage. The account's worker receives every answer; the storage
// manager, its "storage" connection, its commands, its uploads and the walk of what another
// user shares live on the thread that made them (here the test's, as the GUI thread in the
// client). Each applies an answer, and tells of it, on its own thread; and no signal of the
// manager comes while it holds its lock, where a receiver that waits for another thread
// using the manager would wait for ever.

#include "../../../Support/LockProbe.h"
#include "../Support/StorageLogCapture.h"
#include "../Support/StorageTestSupport.h"

#include "Storage/FileUploadManager.h"
#include "Storage/StorageCommands.h"
#include "Storage/StorageTreeResolver.h"

#include <QMutex>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <functional>
#include <memory>

using namespace StorageTest;
using Kestrune::Environment::ObjectState;
using Kestrune::Storage::StorageBase;
using Kestrune::Storage::StorageFile;
using Kestrune::Storage::StorageFileDir;

namespace {

QByteArray threadsFixture()
{
    return R"({
        "server": { "domain": "example.test" },
        "accounts": [
            { "login": "alice", "password": "alice-password", "realName": "Alice Example",
              "fileQuota": { "sizeLimit": 100000, "filesLimit": 100 },
              "files": {
                  "docs/a.txt": { "text": "alpha" },
                  "docs/sub/b.txt": { "text": "bravo" },
                  "top.txt": { "text": "top" }
              } },
            { "login": "bob", "password": "bob-password", "realName": "Bob Example",
              "files": { "shared/plans/q1.txt": { "text": "first" }, "shared/a.txt": { "text": "a" } },
              "fileAcls": { "shared": { "alice": "r" } } }
        ]
    })";
}

/// The signals that came on another thread than the one the test runs on, by name.
class OffThreadSignals
{
public:
    template <typename Sender, typename Signal>
    void watch(Sender* sender, Signal signal, const QString& name)
    {
        QObject::connect(
            sender, signal, sender,
            [this, name]() {
                if (QThread::currentThread() != qApp->thread()) {
                    QMutexLocker locker(&m_mutex);
                    m_names << name;
                }
            },
            Qt::DirectConnection);
    }
    QStringList names() const
    {
        QMutexLocker locker(&m_mutex);
        return m_names;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_names;
};

/// Both watchers on every signal of the manager.
void watchManager(StorageManager* storage, OffThreadSignals& threads, ThreadTest::LockProbe& probe)
{
    const auto both = [&](auto signal, const QString& name) {
        threads.watch(storage, signal, name);
        probe.watch(storage, signal, name);
    };
    both(&StorageManager::storageAdded, QStringLiteral("storageAdded"));
    both(&StorageManager::storageUpdated, QStringLiteral("storageUpdated"));
    both(&StorageManager::storageRemoves, QStringLiteral("storageRemoves"));
    both(&StorageManager::storageRenamed, QStringLiteral("storageRenamed"));
    both(&StorageManager::startNewUploader, QStringLiteral("startNewUploader"));
    both(&StorageManager::sharedReceived, QStringLiteral("sharedReceived"));
    both(&StorageManager::quotaUpdated, QStringLiteral("quotaUpdated"));
    both(&StorageManager::startedRefresh, QStringLiteral("startedRefresh"));
    both(&StorageManager::finishedRefresh, QStringLiteral("finishedRefresh"));
    both(&StorageManager::error, QStringLiteral("error"));
    both(&StorageManager::sharedLink, QStringLiteral("sharedLink"));
    both(&StorageManager::revokeLink, QStringLiteral("revokeLink"));
}

/// What a case is given: the session, the signed-in manager and the watchers of the uploads
/// it starts.
struct CaseContext
{
    StorageSession& session;
    StorageManager* storage;
    OffThreadSignals& threads;
};

struct ThreadCase
{
    const char* name;
    /// Makes the manager work and waits for the outcome; false when that did not come.
    std::function<bool(CaseContext&)> run;
};

bool waitFor(const std::function<bool()>& done)
{
    return MaerluneTest::waitFor(done, 10000);
}

QSharedPointer<StorageFileDir> folder(StorageManager* storage, const QString& path)
{
    return storage->findStorageFromRoot(path).dynamicCast<StorageFileDir>();
}

const ThreadCase ThreadCases[] = {
    { "a refresh merges what the listings found",
        [](CaseContext& c) {
            c.session.setServerFile(QStringLiteral("docs/new.txt"), "new");
            c.session.setServerFile(QStringLiteral("top.txt"), QByteArray());
            QSignalSpy finished(c.storage, &StorageManager::finishedRefresh);
            c.storage->refreshStorageFileDir(QString());
            return finished.wait(10000) && c.storage->findStorageFromRoot(QStringLiteral("docs/new.txt"))
                && !c.storage->findStorageFromRoot(QStringLiteral("top.txt"));
        } },
    { "the tree operations change both trees and the rows",
        [](CaseContext& c) {
            auto file = QSharedPointer<StorageFile>::create(QStringLiteral("docs"), QStringLiteral("local.txt"));
            file->setObjectState(ObjectState::osSynced);
            if (!c.storage->insertNewStorageBase(folder(c.storage, QStringLiteral("docs")), file)) {
                return false;
            }
            c.storage->localAddStorage(file);
            c.storage->localRenameStorage(file, QStringLiteral("docs/sub/moved.txt"));
            c.storage->localRemoveStorage(c.storage->findStorageFromRoot(QStringLiteral("docs/sub")));
            return !c.storage->findStorageFromRoot(QStringLiteral("docs/sub"));
        } },
    { "a row that cannot be written is reported",
        [](CaseContext& c) {
            QSignalSpy errors(c.storage, &StorageManager::error);
            auto twin = QSharedPointer<StorageFile>::create(QString(), QStringLiteral("top.txt"));
            return !c.storage->insertNewStorageBase(c.storage->getRootDir(), twin) && errors.count() == 1;
        } },
    { "the quota is read",
        [](CaseContext& c) {
            QSignalSpy quota(c.storage, &StorageManager::quotaUpdated);
            c.storage->freeSpaceRequest();
            return quota.wait(10000);
        } },
    { "commands change the server and the trees",
        [](CaseContext& c) {
            const auto made = c.storage->createFileDir(QStringLiteral("made"), {});
            c.storage->renameFile(
                c.storage->findStorageFromRoot(QStringLiteral("top.txt")), QStringLiteral("renamed.txt"));
            c.storage->removeStorage(c.storage->findStorageFromRoot(QStringLiteral("docs/a.txt")));
            return made && waitFor([&] {
                return made->objectState() == ObjectState::osSynced
                    && c.storage->findStorageFromRoot(QStringLiteral("renamed.txt"))
                    && !c.storage->findStorageFromRoot(QStringLiteral("docs/a.txt"));
            });
        } },
    { "a link is made and taken away",
        [](CaseContext& c) {
            QSignalSpy shared(c.storage, &StorageManager::sharedLink);
            QSignalSpy revoked(c.storage, &StorageManager::revokeLink);
            const auto top = c.storage->findStorageFromRoot(QStringLiteral("top.txt"));
            c.storage->share(top);
            if (!shared.wait(10000) || top->accessPwd().isEmpty()) {
                return false;
            }
            c.storage->unshare(top);
            return revoked.wait(10000) && top->accessPwd().isEmpty();
        } },
    { "a file is uploaded and stored",
        [](CaseContext& c) {
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("up.txt"));
            QFile local(path);
            if (!local.open(QIODevice::WriteOnly) || local.write("uploaded") != 8) {
                return false;
            }
            local.close();
            QObject::connect(
                c.storage, &StorageManager::startNewUploader, c.storage, [&c](FileUploadManager* uploader) {
                    if (uploader) {
                        c.threads.watch(uploader, &FileUploadManager::complete, QStringLiteral("upload complete"));
                        c.threads.watch(uploader, &FileUploadManager::storeRefused, QStringLiteral("upload refused"));
                    }
                });
            FileUploadManager* uploader = c.storage->uploadFile(path, folder(c.storage, QStringLiteral("docs")), {});
            if (!uploader) {
                return false;
            }
            QSignalSpy complete(uploader, &FileUploadManager::complete);
            const bool stored = complete.wait(20000);
            const auto entry = c.storage->findStorageFromRoot(QStringLiteral("docs/up.txt"));
            return stored && entry && waitFor([&] { return entry->objectState() == ObjectState::osSynced; });
        } },
    { "what another user shares is walked",
        [](CaseContext& c) {
            QSignalSpy received(c.storage, &StorageManager::sharedReceived);
            c.storage->resolveSharedFolders(QStringLiteral("bob"));
            return received.wait(10000)
                && received.first().at(1).toStringList().contains(QStringLiteral("~bob/shared/a.txt"));
        } },
};

} // namespace

class TestStorageThreads : public QObject
{
    Q_OBJECT

    std::unique_ptr<StorageSession> m_session;

private Q_SLOTS:
    void initTestCase()
    {
        StorageManager::registerPlugin();
        m_session = std::make_unique<StorageSession>(threadsFixture());
        QVERIFY(m_session->start());
    }

    void init() { m_session->reset(); }

    void cleanupTestCase() { m_session.reset(); }

    void theManagerWorksAndTellsOnItsOwnThreadOutsideItsLock_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(ThreadCases)); ++i) {
            QTest::newRow(ThreadCases[i].name) << i;
        }
    }

    // Given a signed-in manager whose answers come from the account's worker, when it works,
    // then every signal comes on the manager's own thread, none while its lock is held, and
    // its database connection is used on that thread only.
    void theManagerWorksAndTellsOnItsOwnThreadOutsideItsLock()
    {
        QFETCH(int, index);
        auto agent = m_session->listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        // The attribute reads of the first listing end after it.
        QVERIFY(MaerluneTest::waitFor(
            [&] { return m_session->requests(QStringLiteral("fileAttrRead")).size() >= 5; }, 10000));
        LogCapture log;
        OffThreadSignals threads;
        QStringList blocked;
        {
            // From inside each signal another thread reads the quota, which takes the lock.
            ThreadTest::LockProbe probe([storage]() { storage->info(); });
            watchManager(storage, threads, probe);
            CaseContext context { *m_session, storage, threads };
            QVERIFY(ThreadCases[index].run(context));
            blocked = probe.blocked();
        }
        QCOMPARE(QStringLiteral("under the lock: %1; off its thread: %2")
                     .arg(blocked.join(QLatin1Char(',')), threads.names().join(QLatin1Char(','))),
            QStringLiteral("under the lock: ; off its thread: "));
        QCOMPARE(log.count(QStringLiteral("off its own thread")), 0);
    }

    // The commands apply the server's answer to their entry, and tell of their success, on
    // their own thread.
    void commandsSucceedOnTheirOwnThread()
    {
        auto agent = m_session->listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        OffThreadSignals threads;
        const auto docs = storage->findStorageFromRoot(QStringLiteral("docs"));

        auto* share = storage->createStorageCommand<StorageCommandShare>(docs);
        share->setGeneratedPassword(QStringLiteral("Pass-0001"));
        threads.watch(share, &AbstractCommand::succeeded, QStringLiteral("share succeeded"));
        QSignalSpy shared(share, &AbstractCommand::succeeded);
        share->exec();
        QVERIFY(shared.wait(10000));
        QCOMPARE(docs->accessPwd(), QStringLiteral("Pass-0001"));

        Kestrune::Environment::ACLData acl;
        Kestrune::Environment::ACLRecord rights(Kestrune::Environment::DomainType::Folder);
        rights.fromQString(QStringLiteral("lr"));
        acl.addData(QStringLiteral("bob"), rights);
        auto* write = storage->createStorageCommand<StorageCommandAcl>(docs);
        write->setAcl(acl);
        threads.watch(write, &AbstractCommand::succeeded, QStringLiteral("acl succeeded"));
        QSignalSpy written(write, &AbstractCommand::succeeded);
        write->exec();
        QVERIFY(written.wait(10000));
        QVERIFY(docs->acl().contains(QStringLiteral("bob")));

        QCOMPARE(threads.names(), QStringList());
    }

    // The walk of what another user shares tells of each entry and of its end on the thread
    // that made it (its owner deletes it there once it has ended).
    void theSharedFolderWalkReportsOnItsOwnThread()
    {
        auto agent = m_session->listedAgent();
        QVERIFY(agent);
        OffThreadSignals threads;
        auto* resolver = new StorageTreeResolver(agent.get(), QStringLiteral("~bob"));
        threads.watch(resolver, &StorageTreeResolver::fileReceived, QStringLiteral("fileReceived"));
        threads.watch(resolver, &StorageTreeResolver::finished, QStringLiteral("finished"));
        QObject::connect(resolver, &StorageTreeResolver::finished, resolver, &QObject::deleteLater);
        QSignalSpy finished(resolver, &StorageTreeResolver::finished);
        QSignalSpy gone(resolver, &QObject::destroyed);
        resolver->exec();
        QVERIFY(finished.wait(10000));
        QVERIFY(finished.first().first().toStringList().contains(QStringLiteral("~bob/shared/plans/q1.txt")));
        QVERIFY(gone.wait(10000));
        QCOMPARE(threads.names(), QStringList());
    }
};

QTEST_MAIN(TestStorageThreads)
#include "tst_storagethreads.moc"
