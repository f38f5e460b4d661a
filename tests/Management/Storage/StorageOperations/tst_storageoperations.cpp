// The storage manager's operations against the loopback server: each change online (the
// request, the server's files, both trees, the rows and the journal), the same changes made
// offline and replayed once at the next connection after a restart, a replay the server had
// already carried out, a lasting refusal, and what never reaches the server.

#include "../Support/StorageTestSupport.h"

#include "Database/NotificationError.h"

#include <QtTest>

using namespace StorageTest;
using Kestrune::Environment::ObjectState;
using Kestrune::Storage::StorageBase;
using Kestrune::Storage::StorageFile;
using Kestrune::Storage::StorageFileDir;

namespace {

/// Runs @p query on a connection of its own to the storage database at @p path.
QStringList query(const QString& path, const QString& sql)
{
    return queryFile(path, sql);
}

/// Both journals as "File|command|param" / "Dir|command|param".
QStringList journal(const QString& path)
{
    return query(path,
        QStringLiteral("SELECT 'Dir', Command, Param FROM Dir_OfflineChanges UNION ALL "
                       "SELECT 'File', Command, Param FROM File_OfflineChanges"));
}

QStringList serverPaths(StorageSession& session)
{
    QStringList paths;
    session.server.withState(
        [&](XimssTest::ServerState& state) { paths = state.findAccount(QStringLiteral("alice"))->files.keys(); });
    return paths;
}

/// The local tree as treeOf() gives it, sorted: a restart loads folders before files.
QStringList sortedTree(StorageManager* storage)
{
    QStringList tree = treeOf(storage->getRootDir());
    tree.sort();
    return tree;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

using Operation = std::function<void(StorageManager*)>;

QSharedPointer<StorageBase> at(StorageManager* storage, const QString& path)
{
    return storage->findStorageFromRoot(path);
}

QSharedPointer<StorageFileDir> dirAt(StorageManager* storage, const QString& path)
{
    return storage->findStorageFromRoot(path).dynamicCast<StorageFileDir>();
}

} // namespace

Q_DECLARE_METATYPE(Operation)

class TestStorageOperations : public QObject
{
    Q_OBJECT

    std::unique_ptr<StorageSession> m_session;

    /// Signs a new agent in and waits until its first listing of the storage ended.
    std::unique_ptr<XIMSSAgent> listedAgent() { return m_session->listedAgent(); }

    /// An agent for alice with its tables loaded, never signed in.
    std::unique_ptr<XIMSSAgent> offlineAgent()
    {
        auto agent = m_session->makeAgent();
        agent->initializeAllPlugins();
        return agent;
    }

private Q_SLOTS:
    void initTestCase()
    {
        qRegisterMetaType<NotificationError>();
        StorageManager::registerPlugin();
        m_session = std::make_unique<StorageSession>();
        QVERIFY(m_session->start());
    }

    void init() { m_session->reset(); }

    void cleanupTestCase() { m_session.reset(); }

    void operations_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QStringList>("sent"); // fileName, newName
        QTest::addColumn<QStringList>("serverHas");
        QTest::addColumn<QStringList>("serverLacks");
        QTest::addColumn<QStringList>("tree");
        QTest::newRow("rename a file") << Operation([](StorageManager* s) {
            s->renameFile(at(s, "docs/a.txt"), QStringLiteral("docs/ä.txt"));
        }) << "fileRename" << QStringList { "docs/a.txt", "docs/ä.txt" }
                                       << QStringList { "docs/ä.txt" } << QStringList { "docs/a.txt" }
                                       << QStringList { "docs:5", "docs/sub:5", "docs/sub/b.txt:5", "docs/ä.txt:5",
                                              "private:5", "top.txt:5" };
        QTest::newRow("move a file") << Operation([](StorageManager* s) {
            s->moveFiles(at(s, "top.txt"), dirAt(s, "docs/sub"));
        }) << "fileRename" << QStringList { "top.txt", "docs/sub/top.txt" }
                                     << QStringList { "docs/sub/top.txt" } << QStringList { "top.txt" }
                                     << QStringList { "docs:5", "docs/a.txt:5", "docs/sub:5", "docs/sub/b.txt:5",
                                            "docs/sub/top.txt:5", "private:5" };
        QTest::newRow("move a folder") << Operation([](StorageManager* s) {
            s->moveFiles(at(s, "docs/sub"), dirAt(s, "private"));
        }) << "fileDirRename" << QStringList { "docs/sub", "private/sub" }
                                       << QStringList { "private/sub/b.txt" } << QStringList { "docs/sub/b.txt" }
                                       << QStringList { "docs:5", "docs/a.txt:5", "private:5", "private/sub:5",
                                              "private/sub/b.txt:5", "top.txt:5" };
        QTest::newRow("copy a file") << Operation([](StorageManager* s) {
            s->copyFiles(at(s, "top.txt"), dirAt(s, "docs/sub"));
        }) << "fileCopy" << QStringList { "top.txt", "docs/sub/top.txt" }
                                     << QStringList { "top.txt", "docs/sub/top.txt" } << QStringList {}
                                     << QStringList { "docs:5", "docs/a.txt:5", "docs/sub:5", "docs/sub/b.txt:5",
                                            "docs/sub/top.txt:5", "private:5", "top.txt:5" };
        QTest::newRow("remove a folder") << Operation([](StorageManager* s) { s->removeStorage(at(s, "docs")); })
                                         << "fileDirRemove" << QStringList { "docs" } << QStringList { "top.txt" }
                                         << QStringList { "docs/a.txt", "docs/sub/b.txt" }
                                         << QStringList { "private:5", "top.txt:5" };
        QTest::newRow("remove a file") << Operation([](StorageManager* s) {
            s->removeStorage(at(s, "docs/sub/b.txt"));
        }) << "fileRemove" << QStringList { "docs/sub/b.txt" }
                                       << QStringList { "docs/sub/" } << QStringList { "docs/sub/b.txt" }
                                       << QStringList { "docs:5", "docs/a.txt:5", "docs/sub:5", "private:5",
                                              "top.txt:5" };
        QTest::newRow("create a folder") << Operation([](StorageManager* s) {
            s->createFileDir(QStringLiteral("docs/new"), dirAt(s, "docs"));
        }) << "fileDirCreate" << QStringList { "docs/new" }
                                         << QStringList { "docs/new/" } << QStringList {}
                                         << QStringList { "docs:5", "docs/a.txt:5", "docs/sub:5", "docs/sub/b.txt:5",
                                                "docs/new:5", "private:5", "top.txt:5" };
    }

    void operations()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, request);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, serverHas);
        QFETCH(QStringList, serverLacks);
        QFETCH(QStringList, tree);

        // Online: one request, the server changed, both trees and the rows in step.
        {
            auto agent = listedAgent();
            QVERIFY(agent);
            StorageManager* storage = StorageSession::manager(*agent);
            QSignalSpy errors(storage, &StorageManager::error);
            operation(storage);
            QTRY_COMPARE(sortedTree(storage), sorted(tree));
            QTRY_VERIFY(journal(m_session->databasePath()).isEmpty());
            const auto requests = m_session->requests(request);
            QCOMPARE(requests.size(), 1);
            QCOMPARE(requests.first().attribute(QStringLiteral("fileName")), sent.value(0));
            QCOMPARE(requests.first().attribute(QStringLiteral("newName")), sent.value(1));
            for (const QString& path : serverHas) {
                QVERIFY2(serverPaths(*m_session).contains(path), qPrintable(path));
            }
            for (const QString& path : serverLacks) {
                QVERIFY2(!serverPaths(*m_session).contains(path), qPrintable(path));
            }
            QCOMPARE(errors.count(), 0);
            QStringList serverTree = treeOf(storage->serverRootDir());
            for (QString& each : serverTree) {
                each = each.section(QLatin1Char(':'), 0, 0);
            }
            QStringList localNames = tree;
            for (QString& each : localNames) {
                each = each.section(QLatin1Char(':'), 0, 0);
            }
            serverTree.sort();
            localNames.sort();
            QCOMPARE(serverTree, localNames);
        }

        // Offline, then a restart and a connection: the same change, replayed once.
        m_session->reset();
        {
            auto first = listedAgent();
            QVERIFY(first);
        }
        m_session->server.clearRequests();
        const QStringList before = serverPaths(*m_session);
        {
            auto agent = offlineAgent();
            StorageManager* storage = StorageSession::manager(*agent);
            operation(storage);
            QVERIFY(!journal(m_session->databasePath()).isEmpty());
            QCOMPARE(serverPaths(*m_session), before);
        }
        auto agent = m_session->makeAgent();
        StorageManager* storage = StorageSession::manager(*agent);
        agent->initializeAllPlugins();
        QVERIFY(StorageSession::signIn(*agent));
        QTRY_COMPARE(sortedTree(storage), sorted(tree));
        QTRY_VERIFY(journal(m_session->databasePath()).isEmpty());
        QCOMPARE(m_session->requests(request).size(), 1);
        for (const QString& path : serverHas) {
            QVERIFY2(serverPaths(*m_session).contains(path), qPrintable(path));
        }
    }

    // A rename and a move the server confirms while a refresh has cleared the server's copy
    // of the tree (its listings still to come; the Refresh button while the answers are awaited) are shown at once, in
    // the tree, in the rows and by storageRenamed, and the listing that follows leaves them as they are. Each goes out
    // once, also when the account connects again while its answer is awaited.
    void aRenameDuringARefreshIsShownOnceTheServerConfirmsIt()
    {
        auto agent = listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        QTRY_VERIFY(!storage->isWorkingRefresh());
        m_session->server.clearRequests();
        QSignalSpy renamed(storage, &StorageManager::storageRenamed);
        QSignalSpy started(storage, &StorageManager::startedRefresh);
        QSignalSpy finished(storage, &StorageManager::finishedRefresh);
        // The changes go out first, so their answers come before the listings'.
        storage->renameFile(at(storage, "docs/sub/b.txt"), QStringLiteral("docs/sub/c.txt"));
        storage->moveFiles(at(storage, "top.txt"), dirAt(storage, "docs"));
        storage->refreshStorageFileDir(QString());
        QCOMPARE(started.count(), 1);
        storage->processRestored(); // a new session while the answers are awaited
        QVERIFY(renamed.count() > 1 || (renamed.wait(10000) && (renamed.count() > 1 || renamed.wait(10000))));
        QTRY_VERIFY(finished.count() > 0);
        QTRY_VERIFY(!storage->isWorkingRefresh());
        const QStringList tree { "docs:5", "docs/a.txt:5", "docs/sub:5", "docs/sub/c.txt:5", "docs/top.txt:5",
            "private:5" };
        QCOMPARE(sortedTree(storage), sorted(tree));
        QTRY_COMPARE(sorted(query(m_session->databasePath(), QStringLiteral("SELECT FullName FROM StorageFiles"))),
            sorted({ "docs/a.txt", "docs/sub/c.txt", "docs/top.txt" }));
        QCOMPARE(renamed.count(), 2);
        QCOMPARE(m_session->requests(QStringLiteral("fileRename")).size(), 2);
        QTRY_COMPARE(journal(m_session->databasePath()), QStringList());
    }

    void offlineChangesWaitInTheJournal()
    {
        {
            auto first = listedAgent();
            QVERIFY(first);
        }
        auto agent = offlineAgent();
        StorageManager* storage = StorageSession::manager(*agent);
        const auto file = at(storage, "docs/a.txt");
        // A rename waits with the entry marked changed; renaming again replaces the row.
        storage->renameFile(file, QStringLiteral("docs/b1.txt"));
        storage->renameFile(file, QStringLiteral("docs/b2.txt"));
        QCOMPARE(file->fullName(), QStringLiteral("docs/a.txt"));
        QCOMPARE(file->objectState(), ObjectState::osChanged);
        // A new folder is in the tree at once, new; a change to it keeps it new.
        storage->createFileDir(QStringLiteral("fresh"), nullptr);
        const auto fresh = at(storage, "fresh");
        QVERIFY(fresh);
        QCOMPARE(fresh->objectState(), ObjectState::osNew);
        storage->renameFile(fresh, QStringLiteral("fresh2"));
        QCOMPARE(fresh->objectState(), ObjectState::osNew);
        QCOMPARE(journal(m_session->databasePath()),
            (QStringList { "Dir|create|", "Dir|rename|fresh2", "File|rename|docs/b2.txt" }));
        QCOMPARE(query(m_session->databasePath(),
                     QStringLiteral("SELECT ObjectState FROM StorageFiles WHERE FullName = 'docs/a.txt'")),
            QStringList { "3" });

        // Removing an entry the server never had sends nothing and takes it away at once,
        // with its waiting changes.
        storage->removeStorage(fresh);
        QVERIFY(!at(storage, "fresh"));
        QCOMPARE(journal(m_session->databasePath()), QStringList { "File|rename|docs/b2.txt" });
        QVERIFY(m_session->requests(QStringLiteral("fileDirRemove")).isEmpty());
    }

    void aReplayTheServerHadCarriedOutCountsAsDone()
    {
        {
            auto first = listedAgent();
            QVERIFY(first);
        }
        {
            auto agent = offlineAgent();
            StorageManager* storage = StorageSession::manager(*agent);
            storage->renameFile(at(storage, "docs/a.txt"), QStringLiteral("docs/c.txt"));
            storage->removeStorage(at(storage, "top.txt"));
            storage->createFileDir(QStringLiteral("docs/made"), dirAt(storage, "docs"));
        }
        // The server did all three before the client heard back (the client stopped).
        m_session->setServerFile(QStringLiteral("docs/c.txt"), "alpha");
        m_session->setServerFile(QStringLiteral("docs/a.txt"), QByteArray());
        m_session->setServerFile(QStringLiteral("top.txt"), QByteArray());
        m_session->setServerFile(QStringLiteral("docs/made/"), "");
        m_session->server.clearRequests();

        auto agent = m_session->makeAgent();
        StorageManager* storage = StorageSession::manager(*agent);
        QSignalSpy errors(storage, &StorageManager::error);
        agent->initializeAllPlugins();
        QVERIFY(StorageSession::signIn(*agent));
        QTRY_VERIFY(journal(m_session->databasePath()).isEmpty());
        QTRY_COMPARE(sortedTree(storage),
            sorted({ "docs:5", "docs/sub:5", "docs/sub/b.txt:5", "docs/c.txt:5", "docs/made:5", "private:5" }));
        QCOMPARE(errors.count(), 0);
        QCOMPARE(m_session->requests(QStringLiteral("fileRename")).size(), 1);
        QCOMPARE(m_session->requests(QStringLiteral("fileRemove")).size(), 1);
        QCOMPARE(m_session->requests(QStringLiteral("fileDirCreate")).size(), 1);
    }

    // A folder the server holds but the local tree has not listed (the settings' signature
    // folder, say) is created as done when the server answers that it exists; a file of the
    // name is still a refusal.
    void aFolderTheServerHasAlreadyIsMadeWithoutAnError()
    {
        m_session->setServerFile(QStringLiteral("private/settings/"), "");
        auto agent = listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        QSignalSpy errors(storage, &StorageManager::error);
        const auto folder = storage->createFileDir(QStringLiteral("private/settings"), dirAt(storage, "private"));
        QVERIFY(folder);
        QTRY_COMPARE(folder->objectState(), ObjectState::osSynced);
        QTRY_VERIFY(journal(m_session->databasePath()).isEmpty());
        QCOMPARE(errors.count(), 0);

        // A file another device stored after the listing.
        m_session->setServerFile(QStringLiteral("private/notes"), "text");
        const auto clash = storage->createFileDir(QStringLiteral("private/notes"), dirAt(storage, "private"));
        QVERIFY(clash);
        QTRY_COMPARE(errors.count(), 1);
        QCOMPARE(errors.first().first().value<NotificationError>().header(), QStringLiteral("Failed to create"));
    }

    void aLastingRefusalEndsInTheErrorState()
    {
        auto agent = listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        QSignalSpy errors(storage, &StorageManager::error);
        const auto file = at(storage, "docs/a.txt");
        storage->renameFile(file, QStringLiteral("top.txt")); // taken
        QTRY_COMPARE(errors.count(), 1);
        const auto notification = errors.first().first().value<NotificationError>();
        QCOMPARE(notification.header(), QStringLiteral("Failed to rename"));
        QCOMPARE(notification.text(), QStringLiteral("a.txt"));
        QTRY_COMPARE(file->objectState(), ObjectState::osError);
        QCOMPARE(file->fullName(), QStringLiteral("docs/a.txt"));
        QCOMPARE(journal(m_session->databasePath()), QStringList { "File|rename|top.txt" });
        QCOMPARE(query(m_session->databasePath(),
                     QStringLiteral("SELECT ObjectState FROM StorageFiles WHERE FullName = 'docs/a.txt'")),
            QStringList { "8" });

        // The next connection leaves the refused change alone.
        agent.reset();
        m_session->server.clearRequests();
        auto again = m_session->makeAgent();
        StorageManager* next = StorageSession::manager(*again);
        QSignalSpy quota(next, &StorageManager::quotaUpdated);
        again->initializeAllPlugins();
        QVERIFY(StorageSession::signIn(*again));
        QTRY_COMPARE(quota.count(), 1);
        QVERIFY(m_session->requests(QStringLiteral("fileRename")).isEmpty());
        QCOMPARE(journal(m_session->databasePath()), QStringList { "File|rename|top.txt" });

        // A failed entry is removed at once, without a request.
        next->removeStorage(at(next, "docs/a.txt"));
        QVERIFY(!at(next, "docs/a.txt"));
        QVERIFY(m_session->requests(QStringLiteral("fileRemove")).isEmpty());
    }

    void aFolderCopyEndsAtOnceWithoutAJournalRow()
    {
        auto agent = listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        QSignalSpy errors(storage, &StorageManager::error);
        storage->copyFiles(at(storage, "docs/sub"), dirAt(storage, "private"));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().first().value<NotificationError>().header(), QStringLiteral("Failed to copy"));
        QVERIFY(journal(m_session->databasePath()).isEmpty());
        QCOMPARE(at(storage, "docs/sub")->objectState(), ObjectState::osSynced);
        QVERIFY(m_session->requests(QStringLiteral("fileCopy")).isEmpty());
    }

    void storesOfAnEarlierSessionAreCleared()
    {
        {
            auto first = listedAgent();
            QVERIFY(first);
        }
        query(m_session->databasePath(),
            QStringLiteral("INSERT INTO File_OfflineChanges (IID, Command, Param, ErrorInfo) "
                           "SELECT IID, 'store', 'upload-1', '' FROM StorageFiles WHERE FullName = 'top.txt'"));
        query(m_session->databasePath(),
            QStringLiteral("UPDATE StorageFiles SET ObjectState = 3 WHERE FullName = 'top.txt'"));
        QCOMPARE(journal(m_session->databasePath()), QStringList { "File|store|upload-1" });
        auto agent = m_session->makeAgent();
        agent->initializeAllPlugins();
        QVERIFY(StorageSession::signIn(*agent));
        QTRY_VERIFY(journal(m_session->databasePath()).isEmpty());
        QVERIFY(m_session->requests(QStringLiteral("fileStore")).isEmpty());
    }
};

QTEST_MAIN(TestStorageOperations)
#include "tst_storageoperations.moc"
