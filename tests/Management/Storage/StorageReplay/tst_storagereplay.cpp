// The replay of the storage's journals against the loopback server: several offline changes
// of one entry and of several entries in the order the user made them, a folder made before
// what is uploaded into it, the rows that are never sent (a lasting refusal, an earlier
// session's store), and a new entry's row written with its journal row or not at all.

#include "../Support/StorageLogCapture.h"
#include "../Support/StorageTestSupport.h"

#include "Database/OfflineChangeReplay.h"
#include "Storage/StorageCommand.h"
#include "Storage/StorageFileDirItem.h"
#include "Storage/StorageFileDirsModel.h"

#include <XimssTestServer/Fault.h>

#include <QThread>
#include <QtTest>

using namespace StorageTest;
using Kestrune::Environment::ObjectState;
using Kestrune::Storage::StorageBase;
using Kestrune::Storage::StorageFileDir;

namespace {

/// Both journals as "Dir|command|param" / "File|command|param", each in journal order.
QStringList journal(const QString& path)
{
    return queryFile(path,
        QStringLiteral("SELECT * FROM (SELECT 'Dir', Command, Param FROM Dir_OfflineChanges ORDER BY ID) UNION ALL "
                       "SELECT * FROM (SELECT 'File', Command, Param FROM File_OfflineChanges ORDER BY ID)"));
}

QString withoutSlash(QString name)
{
    return name.startsWith(QLatin1Char('/')) ? name.mid(1) : name;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

/// The notices @p errors caught, as "header: text".
QStringList noticesOf(const QSignalSpy& errors)
{
    QStringList heard;
    for (const auto& notice : errors) {
        const auto error = notice.first().value<NotificationError>();
        heard << error.header() + QStringLiteral(": ") + error.text();
    }
    return heard;
}

} // namespace

class TestStorageReplay : public QObject
{
    Q_OBJECT

    std::unique_ptr<StorageSession> m_session;
    QTemporaryDir m_local;

    /// The changes of the server's files that the server received, in order, as
    /// "request fileName[ newName]".
    QStringList changesSent() const
    {
        static const QStringList changes { "fileRename", "fileDirRename", "fileCopy", "fileRemove", "fileDirRemove",
            "fileDirCreate", "fileAttrWrite", "fileStore" };
        QStringList sent;
        for (const auto& request : m_session->server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (!changes.contains(element.name())) {
                    continue;
                }
                QString line
                    = element.name() + QLatin1Char(' ') + withoutSlash(element.attribute(QStringLiteral("fileName")));
                const QString newName = element.attribute(QStringLiteral("newName"));
                if (!newName.isEmpty()) {
                    line += QLatin1Char(' ') + withoutSlash(newName);
                }
                sent << line;
            }
        }
        return sent;
    }

    QStringList serverPaths() const
    {
        QStringList paths;
        m_session->server.withState(
            [&](XimssTest::ServerState& state) { paths = state.findAccount(QStringLiteral("alice"))->files.keys(); });
        return paths;
    }

    /// The server's storage listed into a fresh database, then the agent dropped.
    bool listedOnce()
    {
        auto first = m_session->listedAgent();
        return bool(first);
    }

    /// An agent for alice with its tables loaded, never signed in.
    std::unique_ptr<XIMSSAgent> offlineAgent()
    {
        auto agent = m_session->makeAgent();
        agent->initializeAllPlugins();
        return agent;
    }

    /// A new agent on the same files, signed in: the journals replay.
    std::unique_ptr<XIMSSAgent> reconnected()
    {
        m_session->server.clearRequests();
        auto agent = m_session->makeAgent();
        agent->initializeAllPlugins();
        if (!StorageSession::signIn(*agent)) {
            return nullptr;
        }
        return agent;
    }

    /// Starts @p agent (its spies are set on its manager before) and signs it in; true once
    /// both journals are empty.
    bool replaysEverything(XIMSSAgent& agent)
    {
        agent.initializeAllPlugins();
        m_session->server.clearRequests();
        return StorageSession::signIn(agent)
            && MaerluneTest::waitFor([this]() { return journal(m_session->databasePath()).isEmpty(); }, 10000);
    }

    /// A start after the replay, signed in: it sends no change and tells the user nothing.
    void nextStartSendsAndTellsNothing()
    {
        m_session->server.clearRequests();
        auto again = m_session->makeAgent();
        QSignalSpy later(StorageSession::manager(*again), &StorageManager::error);
        again->initializeAllPlugins();
        QVERIFY(StorageSession::signIn(*again));
        QTest::qWait(300); // proves that nothing more is sent
        QCOMPARE(changesSent(), QStringList());
        QCOMPARE(later.count(), 0);
    }

    QString localFile(const QString& name, const QByteArray& data)
    {
        QFile file(m_local.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
            return QString();
        }
        return file.fileName();
    }

private Q_SLOTS:
    void initTestCase()
    {
        qRegisterMetaType<NotificationError>();
        StorageManager::registerPlugin();
        m_session = std::make_unique<StorageSession>();
        QVERIFY(m_session->start());
        QVERIFY(m_local.isValid());
    }

    void init() { m_session->reset(); }

    void cleanup() { OfflineJournal::setKillPoint({}); }

    void cleanupTestCase() { m_session.reset(); }

    // The account goes while the server's answer to a command is handed to the command's
    // thread: a refusal that would ask the server how the entry stands, or a success that
    // would be booked. Nothing is sent through the gone agent and nothing is booked; the
    // command ends with failed() and tells no error.
    void aCommandWhoseAgentWentEndsQuietly_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("refused, not found") << 404;
        QTest::newRow("carried out") << 0;
    }

    void aCommandWhoseAgentWentEndsQuietly()
    {
        QFETCH(int, answer);
        QVERIFY(listedOnce());
        auto agent = offlineAgent();
        StorageManager* storage = StorageSession::manager(*agent);
        const auto entry = storage->findStorageFromRoot(QStringLiteral("docs/a.txt"));
        QVERIFY(entry);
        QPointer<StorageCommandRename> command = storage->createStorageCommand<StorageCommandRename>(entry);
        command->setNewName(QStringLiteral("docs/renamed.txt"));
        QSignalSpy failed(command.data(), &AbstractCommand::failed);
        QSignalSpy succeeded(command.data(), &AbstractCommand::succeeded);
        QSignalSpy errors(command.data(), &AbstractCommand::error);
        m_session->server.clearRequests();

        // The answer arrives on another thread; its handling waits in this thread's queue.
        Transaction transaction(nullptr);
        transaction.setResponseCode(answer);
        QThread* worker
            = QThread::create([&command, &transaction]() { command->onServerCommandFinished(&transaction); });
        worker->start();
        QVERIFY(worker->wait(10000));
        delete worker;
        agent.reset();

        QTRY_VERIFY(!command);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(succeeded.count(), 0);
        QCOMPARE(errors.count(), 0);
        QVERIFY(m_session->server.requests().isEmpty());
    }

    // A new folder, its link and its new name, made offline in that order: each needs the one
    // before it on the server (the link is set under the name the folder has until the
    // rename is confirmed).
    void changesOfOneEntryReplayInTheOrderTheyWereMade()
    {
        QVERIFY(listedOnce());
        {
            auto agent = offlineAgent();
            StorageManager* storage = StorageSession::manager(*agent);
            const auto fresh = storage->createFileDir(QStringLiteral("fresh"), nullptr);
            QVERIFY(fresh);
            storage->share(fresh);
            storage->renameFile(fresh, QStringLiteral("fresh2"));
            QCOMPARE(journal(m_session->databasePath()).size(), 3);
        }
        auto agent = reconnected();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        QTRY_VERIFY(journal(m_session->databasePath()).isEmpty());
        QCOMPARE(changesSent(),
            (QStringList { "fileDirCreate fresh", "fileAttrWrite fresh", "fileDirRename fresh fresh2" }));
        QTRY_VERIFY(storage->findStorageFromRoot(QStringLiteral("fresh2")));
        const auto renamed = storage->findStorageFromRoot(QStringLiteral("fresh2"));
        QTRY_COMPARE(renamed->objectState(), ObjectState::osSynced);
        QVERIFY(!renamed->accessPwd().isEmpty());
        QVERIFY(serverPaths().contains(QStringLiteral("fresh2/")));
    }

    // Two files renamed offline, the second into the name the first had: the walk of the tree
    // reaches the second first, and sent first its rename would be refused (the name taken).
    void renamesOfSeveralEntriesReplayInTheOrderTheyWereMade()
    {
        QVERIFY(listedOnce());
        {
            auto agent = offlineAgent();
            StorageManager* storage = StorageSession::manager(*agent);
            storage->renameFile(storage->findStorageFromRoot(QStringLiteral("top.txt")), QStringLiteral("top2.txt"));
            storage->renameFile(storage->findStorageFromRoot(QStringLiteral("docs/a.txt")), QStringLiteral("top.txt"));
        }
        auto agent = reconnected();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        QSignalSpy errors(storage, &StorageManager::error);
        QTRY_VERIFY(journal(m_session->databasePath()).isEmpty());
        QCOMPARE(changesSent(), (QStringList { "fileRename top.txt top2.txt", "fileRename docs/a.txt top.txt" }));
        QTRY_COMPARE(sorted(treeOf(storage->getRootDir())),
            sorted({ "docs:5", "docs/sub:5", "docs/sub/b.txt:5", "private:5", "top.txt:5", "top2.txt:5" }));
        QCOMPARE(errors.count(), 0);
        QByteArray moved;
        m_session->server.withState([&](XimssTest::ServerState& state) {
            moved = state.findAccount(QStringLiteral("alice"))->files.value(QStringLiteral("top.txt")).data;
        });
        QCOMPARE(moved, QByteArray("alpha"));
    }

    // A folder renamed, then a new folder made and a file uploaded into it, offline. The
    // rename goes first (the user's order among folders), and the file waits for its new
    // folder although the walk of the tree reaches the file before the renamed folder.
    void aFileWaitsForItsNewFolderAndFoldersKeepTheUsersOrder()
    {
        const QString local = localFile(QStringLiteral("inside.txt"), "inside");
        QVERIFY(!local.isEmpty());
        QVERIFY(listedOnce());
        {
            auto agent = offlineAgent();
            StorageManager* storage = StorageSession::manager(*agent);
            storage->renameFile(storage->findStorageFromRoot(QStringLiteral("private")), QStringLiteral("secret"));
            const auto made = storage->createFileDir(QStringLiteral("docs/made"),
                storage->findStorageFromRoot(QStringLiteral("docs")).dynamicCast<StorageFileDir>());
            QVERIFY(made);
            QVERIFY(!storage->uploadFile(local, made, QString())); // offline: no uploader
            QCOMPARE(journal(m_session->databasePath()),
                (QStringList { "Dir|rename|secret", "Dir|create|", "File|upload|" + local }));
        }
        auto agent = reconnected();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        QTRY_VERIFY_WITH_TIMEOUT(journal(m_session->databasePath()).isEmpty(), 20000);
        QCOMPARE(changesSent(),
            (QStringList {
                "fileDirRename private secret", "fileDirCreate docs/made", "fileStore docs/made/inside.txt" }));
        QVERIFY(serverPaths().contains(QStringLiteral("docs/made/inside.txt")));
        QTRY_COMPARE(
            storage->findStorageFromRoot(QStringLiteral("docs/made/inside.txt"))->objectState(), ObjectState::osSynced);
    }

    // A file uploaded offline, then renamed once or twice, offline (the second rename takes
    // the first one's row): the rename goes to the file the upload stored, after the store. Sent beside the upload, the
    // first rename named a file the server did not hold yet: refused, and the user read that another device had removed
    // it, while the server kept the old name and the tree lost the file.
    void renamesOfAFileUploadedOfflineWaitForItsStore_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("renamed") << QStringList { "late renamed.txt" };
        QTest::newRow("renamed twice") << QStringList { "late 2.txt", "late 3.txt" };
    }
    void renamesOfAFileUploadedOfflineWaitForItsStore()
    {
        QFETCH(QStringList, names);
        const QString local = localFile(QStringLiteral("late.txt"), "late");
        QVERIFY(!local.isEmpty());
        QVERIFY(listedOnce());
        {
            auto agent = offlineAgent();
            StorageManager* storage = StorageSession::manager(*agent);
            QVERIFY(!storage->uploadFile(local, storage->getRootDir(), QString())); // offline: no uploader
            const auto uploaded = storage->findStorageFromRoot(QStringLiteral("late.txt"));
            QVERIFY(uploaded);
            for (const QString& name : qAsConst(names)) {
                storage->renameFile(uploaded, name);
            }
            QCOMPARE(journal(m_session->databasePath()),
                (QStringList { "File|upload|" + local, "File|rename|" + names.last() }));
        }
        auto agent = m_session->makeAgent();
        StorageManager* storage = StorageSession::manager(*agent);
        QSignalSpy errors(storage, &StorageManager::error);
        QVERIFY(replaysEverything(*agent));
        QTRY_COMPARE(changesSent(),
            (QStringList { "fileStore late.txt", QStringLiteral("fileRename late.txt ") + names.last() }));
        QCOMPARE(noticesOf(errors), QStringList());
        QTRY_VERIFY(storage->findStorageFromRoot(names.last()));
        QTRY_COMPARE(storage->findStorageFromRoot(names.last())->objectState(), ObjectState::osSynced);
        QVERIFY(!storage->findStorageFromRoot(QStringLiteral("late.txt")));
        QVERIFY(serverPaths().contains(names.last()));
        QVERIFY(!serverPaths().contains(QStringLiteral("late.txt")));
        nextStartSendsAndTellsNothing();
    }

    // A file copied offline, then the copy renamed, moved or removed, offline: the copy shows
    // in the tree at once (new, not yet on the server), and its change goes once the copy has
    // been answered, to the copy where it landed. With the copy's answer cut, the copy is sent
    // again at the next connection, found made, and its change goes then. The original stays
    // as it was; the copy is where the user last put it, once.
    void aChangeOfACopyMadeOfflineWaitsForTheCopy_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("answerLost");
        for (const bool lost : { false, true }) {
            const char* suffix = lost ? ", the copy's answer lost" : "";
            QTest::addRow("copy renamed%s", suffix) << "rename"
                                                    << "docs/sub/a copy.txt" << lost;
            QTest::addRow("copy moved into another folder%s", suffix) << "move"
                                                                      << "private/a.txt" << lost;
            QTest::addRow("copy removed%s", suffix) << "remove" << QString() << lost;
        }
    }
    void aChangeOfACopyMadeOfflineWaitsForTheCopy()
    {
        QFETCH(QString, change);
        QFETCH(QString, target);
        QFETCH(bool, answerLost);
        const QString source = QStringLiteral("docs/a.txt");
        const QString landed = QStringLiteral("docs/sub/a.txt");
        QVERIFY(listedOnce());
        const QStringList before = serverPaths();
        {
            auto agent = offlineAgent();
            StorageManager* storage = StorageSession::manager(*agent);
            storage->copyFiles(storage->findStorageFromRoot(source),
                storage->findStorageFromRoot(QStringLiteral("docs/sub")).dynamicCast<StorageFileDir>());
            const auto copy = storage->findStorageFromRoot(landed);
            QVERIFY(copy);
            QCOMPARE(copy->objectState(), ObjectState::osNew);
            if (change == QLatin1String("rename")) {
                storage->renameFile(copy, target);
            } else if (change == QLatin1String("move")) {
                storage->moveFiles(
                    copy, storage->findStorageFromRoot(QStringLiteral("private")).dynamicCast<StorageFileDir>());
            } else {
                storage->removeStorage(copy);
            }
            QCOMPARE(journal(m_session->databasePath()),
                (QStringList { "File|copy|" + landed,
                    QStringLiteral("File|") + (change == QLatin1String("remove") ? "remove|" : "rename|") + target }));
        }
        if (answerLost) {
            // The server makes the copy; its answer breaks off, and the connection with it.
            m_session->server.injectFault(
                XimssTest::Fault::closeMidReply().on(XimssTest::Endpoint::Sync).forTag(QStringLiteral("fileCopy")));
            auto agent = m_session->makeAgent();
            QSignalSpy errors(StorageSession::manager(*agent), &StorageManager::error);
            agent->initializeAllPlugins();
            m_session->server.clearRequests();
            QVERIFY(StorageSession::signIn(*agent));
            // The copy's command has ended once its row holds the cut (or, the agent back on
            // its own, once the rows are gone).
            QTRY_VERIFY_WITH_TIMEOUT(queryFile(m_session->databasePath(),
                                         QStringLiteral("SELECT COUNT(*) FROM File_OfflineChanges WHERE Command = "
                                                        "'copy' AND ErrorInfo IS NOT NULL"))
                        == QStringList { "1" }
                    || journal(m_session->databasePath()).isEmpty(),
                20000);
            QCOMPARE(noticesOf(errors), QStringList());
        }
        m_session->server.clearScriptsAndFaults();
        auto agent = m_session->makeAgent();
        StorageManager* storage = StorageSession::manager(*agent);
        QSignalSpy errors(storage, &StorageManager::error);
        QVERIFY(replaysEverything(*agent));
        QCOMPARE(noticesOf(errors), QStringList());
        const QString second = target.isEmpty() ? QStringLiteral("fileRemove ") + landed
                                                : QStringLiteral("fileRename %1 %2").arg(landed, target);
        // Cut, the copy goes again here and is found made (refused as there already).
        QTRY_COMPARE(changesSent(), (QStringList { "fileCopy " + source + ' ' + landed, second }));
        QStringList expected = before;
        if (!target.isEmpty()) {
            expected << target;
        }
        QTRY_COMPARE(sorted(serverPaths()), sorted(expected));
        QByteArray original;
        QByteArray copied;
        m_session->server.withState([&](XimssTest::ServerState& state) {
            const auto& files = state.findAccount(QStringLiteral("alice"))->files;
            original = files.value(source).data;
            copied = files.value(target).data;
        });
        QCOMPARE(original, QByteArray("alpha"));
        QTRY_COMPARE(storage->findStorageFromRoot(source)->objectState(), ObjectState::osSynced);
        if (!target.isEmpty()) {
            QCOMPARE(copied, QByteArray("alpha"));
            QTRY_VERIFY(storage->findStorageFromRoot(target));
            QTRY_COMPARE(storage->findStorageFromRoot(target)->objectState(), ObjectState::osSynced);
        }
        QTRY_VERIFY(!storage->findStorageFromRoot(landed));
        agent.reset();
        nextStartSendsAndTellsNothing();
        QVERIFY(journal(m_session->databasePath()).isEmpty());
    }

    // One file copied offline into two folders: two changes, both made, each once. Before, the
    // second copy's row replaced the first (as a second rename replaces a first), so the first
    // copy never reached the server and its entry stayed here, new, for good.
    void twoCopiesOfOneFileMadeOfflineAreBothMade()
    {
        const QString source = QStringLiteral("docs/a.txt");
        const QStringList copies { QStringLiteral("docs/sub/a.txt"), QStringLiteral("private/a.txt") };
        QVERIFY(listedOnce());
        const QStringList before = serverPaths();
        {
            auto agent = offlineAgent();
            StorageManager* storage = StorageSession::manager(*agent);
            for (const QString& folder : { QStringLiteral("docs/sub"), QStringLiteral("private") }) {
                storage->copyFiles(storage->findStorageFromRoot(source),
                    storage->findStorageFromRoot(folder).dynamicCast<StorageFileDir>());
            }
            QCOMPARE(journal(m_session->databasePath()),
                (QStringList { "File|copy|" + copies.at(0), "File|copy|" + copies.at(1) }));
        }
        m_session->server.clearRequests();
        auto agent = m_session->makeAgent();
        StorageManager* storage = StorageSession::manager(*agent);
        QSignalSpy errors(storage, &StorageManager::error);
        QVERIFY(replaysEverything(*agent));
        QCOMPARE(noticesOf(errors), QStringList());
        QTRY_COMPARE(changesSent(),
            (QStringList { "fileCopy " + source + ' ' + copies.at(0), "fileCopy " + source + ' ' + copies.at(1) }));
        QTRY_COMPARE(sorted(serverPaths()), sorted(before + copies));
        for (const QString& copy : copies) {
            QTRY_VERIFY(storage->findStorageFromRoot(copy));
            QTRY_COMPARE(storage->findStorageFromRoot(copy)->objectState(), ObjectState::osSynced);
        }
        agent.reset();
        nextStartSendsAndTellsNothing();
        QVERIFY(journal(m_session->databasePath()).isEmpty());
    }

    // A copy made offline and replayed; while its answer is out, the user renames or removes
    // the copy. The change goes behind the copy's answer (in the engine's next package), to
    // the copy where it landed; the tree shows the copy once, where the user put it, and no
    // listing brings it back at its first place.
    void aChangeOfACopyWhoseCopyIsOutWaitsForItsAnswer_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("renamed") << "docs/sub/a copy.txt";
        QTest::newRow("removed") << QString();
    }
    void aChangeOfACopyWhoseCopyIsOutWaitsForItsAnswer()
    {
        QFETCH(QString, target);
        const QString landed = QStringLiteral("docs/sub/a.txt");
        QVERIFY(listedOnce());
        const QStringList before = serverPaths();
        {
            auto agent = offlineAgent();
            StorageManager* storage = StorageSession::manager(*agent);
            storage->copyFiles(storage->findStorageFromRoot(QStringLiteral("docs/a.txt")),
                storage->findStorageFromRoot(QStringLiteral("docs/sub")).dynamicCast<StorageFileDir>());
        }
        m_session->server.injectFault(
            XimssTest::Fault::hold().on(XimssTest::Endpoint::Sync).forTag(QStringLiteral("fileCopy")));
        auto agent = m_session->makeAgent();
        StorageManager* storage = StorageSession::manager(*agent);
        QSignalSpy errors(storage, &StorageManager::error);
        agent->initializeAllPlugins();
        m_session->server.clearRequests();
        QVERIFY(StorageSession::signIn(*agent));
        QTRY_COMPARE_WITH_TIMEOUT(m_session->server.heldReplies(), 1, 20000);
        const auto copy = storage->findStorageFromRoot(landed);
        QVERIFY(copy);
        if (target.isEmpty()) {
            storage->removeStorage(copy);
        } else {
            storage->renameFile(copy, target);
        }
        QTRY_COMPARE(journal(m_session->databasePath()).size(), 2);
        QTest::qWait(300); // proves that the change is not sent meanwhile
        QCOMPARE(changesSent(), QStringList { "fileCopy docs/a.txt " + landed });
        m_session->server.releaseHeldReplies();
        QTRY_VERIFY_WITH_TIMEOUT(journal(m_session->databasePath()).isEmpty(), 20000);
        QCOMPARE(changesSent(),
            (QStringList { "fileCopy docs/a.txt " + landed,
                target.isEmpty() ? "fileRemove " + landed : QStringLiteral("fileRename %1 %2").arg(landed, target) }));
        QCOMPARE(noticesOf(errors), QStringList());
        QStringList expected = before;
        if (!target.isEmpty()) {
            expected << target;
            QTRY_VERIFY(storage->findStorageFromRoot(target));
            QTRY_COMPARE(storage->findStorageFromRoot(target)->objectState(), ObjectState::osSynced);
        }
        QCOMPARE(sorted(serverPaths()), sorted(expected));
        QTest::qWait(300); // proves that no listing brings the copy back at its first place
        QVERIFY(!storage->findStorageFromRoot(landed));
    }

    // A new folder renamed offline; the client sent both, the server carried both out, and
    // the client stopped before it heard either answer. The replay makes nothing again: made
    // again under its first name, the folder stood beside the renamed one, the rename was
    // refused and the user was told it failed.
    void aNewFolderRenamedBeforeARestartIsNotMadeAgain()
    {
        QVERIFY(listedOnce());
        {
            auto agent = offlineAgent();
            StorageManager* storage = StorageSession::manager(*agent);
            const auto fresh = storage->createFileDir(QStringLiteral("fresh"), nullptr);
            QVERIFY(fresh);
            storage->renameFile(fresh, QStringLiteral("fresh2"));
            QCOMPARE(journal(m_session->databasePath()), (QStringList { "Dir|create|", "Dir|rename|fresh2" }));
        }
        m_session->server.withState([](XimssTest::ServerState& state) {
            state.findAccount(QStringLiteral("alice"))
                ->files.insert(QStringLiteral("fresh2/"), XimssTest::StoredFile { QByteArray(), QDateTime() });
        });
        auto agent = m_session->makeAgent();
        StorageManager* storage = StorageSession::manager(*agent);
        QSignalSpy errors(storage, &StorageManager::error);
        QVERIFY(replaysEverything(*agent));
        QCOMPARE(noticesOf(errors), QStringList());
        QVERIFY(!changesSent().contains(QStringLiteral("fileDirCreate fresh")));
        QVERIFY(serverPaths().contains(QStringLiteral("fresh2/")));
        QVERIFY(!serverPaths().contains(QStringLiteral("fresh/")));
        QTRY_VERIFY(storage->findStorageFromRoot(QStringLiteral("fresh2")));
        QTRY_COMPARE(storage->findStorageFromRoot(QStringLiteral("fresh2"))->objectState(), ObjectState::osSynced);
        QVERIFY(!storage->findStorageFromRoot(QStringLiteral("fresh")));
        nextStartSendsAndTellsNothing();
    }

    // Of the rows waiting at a connection, a lasting refusal stays with its error and is not
    // sent (here it would even succeed now), an earlier session's store is dropped with a
    // warning, and the rest is replayed.
    void refusedAndStaleRowsAreNeverSent()
    {
        {
            auto agent = m_session->listedAgent();
            QVERIFY(agent);
            StorageManager* storage = StorageSession::manager(*agent);
            QSignalSpy errors(storage, &StorageManager::error);
            const auto file = storage->findStorageFromRoot(QStringLiteral("docs/a.txt"));
            storage->renameFile(file, QStringLiteral("top.txt")); // taken
            QTRY_COMPARE(file->objectState(), ObjectState::osError);
        }
        queryFile(m_session->databasePath(),
            QStringLiteral("INSERT INTO File_OfflineChanges (IID, Command, Param, ErrorInfo) "
                           "SELECT IID, 'store', 'upload-7', '' FROM StorageFiles WHERE FullName = 'docs/sub/b.txt'"));
        queryFile(m_session->databasePath(),
            QStringLiteral("UPDATE StorageFiles SET ObjectState = 3 WHERE FullName = 'docs/sub/b.txt'"));
        {
            auto agent = offlineAgent();
            StorageManager* storage = StorageSession::manager(*agent);
            storage->renameFile(storage->findStorageFromRoot(QStringLiteral("top.txt")), QStringLiteral("top2.txt"));
        }
        QCOMPARE(journal(m_session->databasePath()),
            (QStringList { "File|rename|top.txt", "File|store|upload-7", "File|rename|top2.txt" }));

        LogCapture log;
        auto agent = reconnected();
        QVERIFY(agent);
        QTRY_COMPARE(journal(m_session->databasePath()), QStringList { "File|rename|top.txt" });
        QTRY_COMPARE(changesSent(), QStringList { "fileRename top.txt top2.txt" });
        QCOMPARE(log.count(QStringLiteral("Dropping the store of an earlier session's upload (upload-7).")), 1);
        QVERIFY(serverPaths().contains(QStringLiteral("docs/a.txt")));
        QCOMPARE(StorageSession::manager(*agent)->findStorageFromRoot(QStringLiteral("docs/a.txt"))->objectState(),
            ObjectState::osError);
    }

    // A rename or move of an entry that is gone from the server (removed elsewhere) can never
    // succeed: the removal holds, the row and the entry go (under both names), the user is
    // told once, and nothing is sent again at the next start (it stayed with its row and the
    // entry in the error state). A removal of an entry that is gone is done, whether it runs
    // at once or from the journal, and tells nothing.
    void changesOfAnEntryGoneFromTheServer_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("told");
        const QString removed = QStringLiteral("Removed on another device");
        QTest::newRow("rename of a file") << "rename"
                                          << "docs/a.txt"
                                          << "docs/a2.txt" << true << removed;
        QTest::newRow("move of a file") << "rename"
                                        << "docs/a.txt"
                                        << "docs/sub/a.txt" << true << removed;
        QTest::newRow("rename of a folder") << "rename"
                                            << "private"
                                            << "secret" << true << removed;
        QTest::newRow("rename while signed in") << "rename"
                                                << "top.txt"
                                                << "top2.txt" << false << removed;
        QTest::newRow("removal of a file") << "remove"
                                           << "top.txt" << QString() << true << QString();
        QTest::newRow("removal of a folder") << "remove"
                                             << "private" << QString() << true << QString();
        QTest::newRow("removal while signed in") << "remove"
                                                 << "docs/a.txt" << QString() << false << QString();
    }
    void changesOfAnEntryGoneFromTheServer()
    {
        QFETCH(QString, change);
        QFETCH(QString, path);
        QFETCH(QString, newName);
        QFETCH(bool, offline);
        QFETCH(QString, told);
        const auto removeOnServer = [this, &path]() {
            m_session->server.withState([&](XimssTest::ServerState& state) {
                auto& files = state.findAccount(QStringLiteral("alice"))->files;
                for (const QString& key : files.keys()) {
                    if (key == path || key.startsWith(path + QLatin1Char('/'))) {
                        files.remove(key);
                    }
                }
            });
        };
        const auto run = [&](StorageManager* storage) {
            const auto entry = storage->findStorageFromRoot(path);
            QVERIFY(entry);
            if (change == QLatin1String("rename")) {
                storage->renameFile(entry, newName);
            } else {
                storage->removeStorage(entry);
            }
        };
        std::unique_ptr<XIMSSAgent> agent;
        QScopedPointer<QSignalSpy> errors;
        if (offline) {
            QVERIFY(listedOnce());
            {
                auto changed = offlineAgent();
                run(StorageSession::manager(*changed));
            }
            removeOnServer();
            agent = reconnected();
            QVERIFY(agent);
            errors.reset(new QSignalSpy(StorageSession::manager(*agent), &StorageManager::error));
        } else {
            agent = m_session->listedAgent();
            QVERIFY(agent);
            removeOnServer();
            errors.reset(new QSignalSpy(StorageSession::manager(*agent), &StorageManager::error));
            run(StorageSession::manager(*agent));
        }
        StorageManager* storage = StorageSession::manager(*agent);
        QTRY_VERIFY(journal(m_session->databasePath()).isEmpty());
        QTRY_VERIFY(!storage->findStorageFromRoot(path));
        if (told.isEmpty()) {
            QCOMPARE(errors->count(), 0);
        } else {
            QTRY_COMPARE(errors->count(), 1);
            QCOMPARE(errors->first().first().value<NotificationError>().header(), told);
            QVERIFY(!storage->findStorageFromRoot(newName));
        }
        agent.reset();
        nextStartSendsAndTellsNothing();
        QVERIFY(journal(m_session->databasePath()).isEmpty());
    }

    // A server killed under the replay: it carried out a change and went before its answer, the
    // replay sends the change again to the restarted server, which refuses it (the copy is
    // there, the file to rename is not), and the connection goes again while the client asks
    // the server whether the change was carried out. The cut question answers nothing: the
    // row waits for the next connection, which finds the change done, and the user hears of
    // nothing. Before, the copy's row kept the server's "already exists" for good (a journal
    // row that never went) and the rename told the user the file was removed on another device.
    void aChangeCarriedOutWhoseCheckTheConnectionCutWaitsForTheNextConnection_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("target");
        QTest::newRow("copy") << "copy"
                              << "docs/sub/a.txt";
        QTest::newRow("rename") << "rename"
                                << "docs/a2.txt";
    }
    void aChangeCarriedOutWhoseCheckTheConnectionCutWaitsForTheNextConnection()
    {
        QFETCH(QString, change);
        QFETCH(QString, target);
        const QString source = QStringLiteral("docs/a.txt");
        QVERIFY(listedOnce());
        {
            auto changed = offlineAgent();
            StorageManager* storage = StorageSession::manager(*changed);
            const auto entry = storage->findStorageFromRoot(source);
            QVERIFY(entry);
            if (change == QLatin1String("copy")) {
                storage->copyFiles(
                    entry, storage->findStorageFromRoot(QStringLiteral("docs/sub")).dynamicCast<StorageFileDir>());
            } else {
                storage->renameFile(entry, target);
            }
        }
        QCOMPARE(journal(m_session->databasePath()).size(), 1);
        // What the killed server had done before its answer.
        m_session->server.withState([&](XimssTest::ServerState& state) {
            auto& files = state.findAccount(QStringLiteral("alice"))->files;
            files.insert(target, change == QLatin1String("copy") ? files.value(source) : files.take(source));
        });
        // The first listing that asks is cut: its package fails.
        m_session->server.injectFault(
            XimssTest::Fault::status(400).on(XimssTest::Endpoint::Sync).forTag(QStringLiteral("fileList")));
        {
            auto agent = m_session->makeAgent();
            QSignalSpy errors(StorageSession::manager(*agent), &StorageManager::error);
            agent->initializeAllPlugins();
            m_session->server.clearRequests();
            QVERIFY(StorageSession::signIn(*agent));
            // The command has ended once its row holds the cut.
            QTRY_COMPARE_WITH_TIMEOUT(queryFile(m_session->databasePath(),
                                          QStringLiteral("SELECT COUNT(*) FROM File_OfflineChanges WHERE ErrorInfo "
                                                         "IS NOT NULL")),
                QStringList { "1" }, 20000);
            QTest::qWait(300); // proves that nothing is told meanwhile
            QCOMPARE(noticesOf(errors), QStringList());
        }
        m_session->server.clearScriptsAndFaults();
        auto agent = m_session->makeAgent();
        QSignalSpy errors(StorageSession::manager(*agent), &StorageManager::error);
        QVERIFY(replaysEverything(*agent));
        QCOMPARE(noticesOf(errors), QStringList());
        QCOMPARE(serverPaths().count(target), 1);
        QCOMPARE(serverPaths().contains(source), change == QLatin1String("copy"));
        QTRY_VERIFY(StorageSession::manager(*agent)->findStorageFromRoot(target));
        agent.reset();
        nextStartSendsAndTellsNothing();
    }

    // Two devices of one account: this one removed a file while offline, the other renamed it
    // in its folder or moved it to another folder meanwhile. The server no longer has the file
    // where it was: a file of its size and modification time under a new name in its folder,
    // or of its name, size and time in another folder this client knows, is that file: it is
    // kept, the removal's row goes, and the user is told that the removal was not carried out.
    // A file of its name but another content elsewhere, or one the other device removed too,
    // make an ordinary done removal, told nothing. A file the other device stored again at its
    // place (another content and time) is their version: it is kept, nothing is sent, the row
    // goes and the user is told.
    void aRemovalOfAFileAnotherDeviceRenamedKeepsItAndTellsTheUser_data()
    {
        QTest::addColumn<QString>("otherDevice");
        QTest::addColumn<QStringList>("serverAfter");
        QTest::addColumn<QString>("told");
        QTest::newRow("renamed there") << "rename" << QStringList { "docs/renamed.txt" }
                                       << "a.txt: this removal was not carried out; the file was renamed to "
                                          "renamed.txt on another device and is kept.";
        QTest::newRow("moved there") << "move" << QStringList { "docs/sub/a.txt" }
                                     << "a.txt: this removal was not carried out; the file was moved to "
                                        "docs/sub/a.txt on another device and is kept.";
        QTest::newRow("another file of its name elsewhere") << "other" << QStringList { "a.txt" } << QString();
        QTest::newRow("removed there too") << "remove" << QStringList() << QString();
        QTest::newRow("changed there") << "edit" << QStringList { "docs/a.txt" }
                                       << "a.txt: this removal was not carried out; the file was changed on another "
                                          "device and its version is kept.";
    }
    void aRemovalOfAFileAnotherDeviceRenamedKeepsItAndTellsTheUser()
    {
        QFETCH(QString, otherDevice);
        QFETCH(QStringList, serverAfter);
        QFETCH(QString, told);
        QVERIFY(listedOnce());
        {
            auto offline = offlineAgent();
            StorageManager* storage = StorageSession::manager(*offline);
            const auto entry = storage->findStorageFromRoot(QStringLiteral("docs/a.txt"));
            QVERIFY(entry);
            storage->removeStorage(entry);
        }
        m_session->server.withState([&](XimssTest::ServerState& state) {
            auto& files = state.findAccount(QStringLiteral("alice"))->files;
            auto file = files.take(QStringLiteral("docs/a.txt"));
            if (otherDevice == QLatin1String("edit")) {
                files.insert(QStringLiteral("docs/a.txt"),
                    XimssTest::StoredFile { "their longer version", file.modified.addSecs(60) });
            } else if (otherDevice == QLatin1String("rename")) {
                files.insert(QStringLiteral("docs/renamed.txt"), file);
            } else if (otherDevice == QLatin1String("move")) {
                files.insert(QStringLiteral("docs/sub/a.txt"), file);
            } else if (otherDevice == QLatin1String("other")) {
                files.insert(QStringLiteral("a.txt"), XimssTest::StoredFile { "another", file.modified });
            }
        });
        auto agent = m_session->makeAgent();
        QSignalSpy errors(StorageSession::manager(*agent), &StorageManager::error);
        agent->initializeAllPlugins();
        m_session->server.clearRequests();
        QVERIFY(StorageSession::signIn(*agent));
        QTRY_VERIFY(journal(m_session->databasePath()).isEmpty());
        QTRY_COMPARE(errors.count(), told.isEmpty() ? 0 : 1);
        QTest::qWait(300); // proves that nothing more is told or sent
        QCOMPARE(errors.count(), told.isEmpty() ? 0 : 1);
        QCOMPARE(changesSent(),
            otherDevice == QLatin1String("edit") ? QStringList() : QStringList { "fileRemove docs/a.txt" });
        QStringList kept;
        for (const QString& path : serverPaths()) {
            if (path.endsWith(QLatin1String("a.txt")) || path.endsWith(QLatin1String("renamed.txt"))) {
                kept << path;
            }
        }
        QCOMPARE(kept, serverAfter);
        if (!told.isEmpty()) {
            const auto notice = errors.first().first().value<NotificationError>();
            QCOMPARE(notice.header(), QStringLiteral("Changed on another device"));
            QCOMPARE(notice.text(), told);
        }
        if (otherDevice == QLatin1String("edit")) {
            // The tree shows their version where it is.
            QTRY_VERIFY(StorageSession::manager(*agent)->findStorageFromRoot(QStringLiteral("docs/a.txt")));
            const auto shown = StorageSession::manager(*agent)
                                   ->findStorageFromRoot(QStringLiteral("docs/a.txt"))
                                   .dynamicCast<Kestrune::Storage::StorageFile>();
            QVERIFY(shown);
            QTRY_COMPARE(shown->size(), qint64(QByteArray("their longer version").size()));
        }
    }

    // A folder renamed while offline whose rename the server carried out already (an earlier
    // run's request went through and its answer was lost), then a listing of the folder under
    // its old name while the replayed rename is on its way: the server lists nothing there, but
    // the files below are not gone, they are under the new name. They stay in the tree and go
    // with the folder to its new name (they were taken for removed, and the client then kept a
    // renamed folder without the files the server holds in it).
    void aListingOfAFolderWhoseRenameIsQueuedKeepsTheFilesBelowIt()
    {
        QVERIFY(listedOnce());
        {
            auto offline = offlineAgent();
            StorageManager* storage = StorageSession::manager(*offline);
            const auto docs = storage->findStorageFromRoot(QStringLiteral("docs"));
            QVERIFY(docs);
            storage->renameFile(docs, QStringLiteral("papers"));
        }
        // The earlier run's rename, carried out by the server.
        m_session->server.withState([](XimssTest::ServerState& state) {
            auto& files = state.findAccount(QStringLiteral("alice"))->files;
            for (const QString& path : files.keys()) {
                if (path.startsWith(QLatin1String("docs/"))) {
                    files.insert(QStringLiteral("papers/") + path.mid(5), files.take(path));
                }
            }
        });
        m_session->server.injectFault(
            XimssTest::Fault::delay(1500).on(XimssTest::Endpoint::Sync).forTag(QStringLiteral("fileDirRename")));
        auto agent = reconnected();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        QTRY_VERIFY(changesSent().contains(QStringLiteral("fileDirRename docs papers")));
        storage->readFileInfo(QStringLiteral("docs"), true);
        QTRY_VERIFY_WITH_TIMEOUT(journal(m_session->databasePath()).isEmpty(), 10000);
        QTRY_VERIFY(storage->findStorageFromRoot(QStringLiteral("papers/a.txt")));
        QVERIFY(storage->findStorageFromRoot(QStringLiteral("papers/sub/b.txt")));
        QCOMPARE(queryFile(m_session->databasePath(),
                     QStringLiteral("SELECT FullName FROM StorageFiles WHERE FullName LIKE 'papers/%' ORDER BY 1")),
            (QStringList { "papers/a.txt", "papers/sub/b.txt" }));
    }

    // A folder renamed offline, replayed, and a listing of the top that comes back right after
    // the rename's answer: the listing names the folder by its new name and the files below
    // it are listed at once, before the answer is booked; the folder's listing is merged after
    // the booking. The files below stay in the tree and their rows stay (the merge compared
    // the local folder with the server tree's earlier copy of it, which no listing had
    // filled, took every file below for removed and deleted their rows).
    void aListingThatMeetsARenamedFolderJustAfterItsAnswerKeepsTheFilesBelowIt()
    {
        QVERIFY(listedOnce());
        {
            auto offline = offlineAgent();
            StorageManager* storage = StorageSession::manager(*offline);
            const auto docs = storage->findStorageFromRoot(QStringLiteral("docs"));
            QVERIFY(docs);
            storage->renameFile(docs, QStringLiteral("papers"));
        }
        // The server renames at once and keeps the answer back.
        m_session->server.injectFault(
            XimssTest::Fault::hold().on(XimssTest::Endpoint::Sync).forTag(QStringLiteral("fileDirRename")));
        auto agent = reconnected();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        QTRY_COMPARE(m_session->server.heldReplies(), 1);
        QVERIFY(serverPaths().contains(QStringLiteral("papers/a.txt")));
        // The listing waits behind the held answer. Once the answer goes, this thread is busy:
        // the answer, the listing of the top and the listings of the folders it finds are read
        // on the network's thread meanwhile, and what they do to the tree waits here in that
        // order (the rename's booking, then the merges).
        const auto listedBelow = [this]() {
            for (const auto& request : m_session->server.requests()) {
                for (const auto& element : request.ximssRequests()) {
                    if (element.name() == QLatin1String("fileList")
                        && withoutSlash(element.attribute(QStringLiteral("directory"))) == QLatin1String("papers/sub")
                        && request.replyStatus != 0) {
                        return true;
                    }
                }
            }
            return false;
        };
        storage->readFileInfo(QString(), true);
        m_session->server.releaseHeldReplies();
        QElapsedTimer busy;
        busy.start();
        while (!listedBelow() && busy.elapsed() < 10000) {
            QThread::msleep(20);
        }
        QVERIFY(listedBelow());
        QThread::msleep(200); // the last answer read on the network's thread
        QTRY_VERIFY_WITH_TIMEOUT(journal(m_session->databasePath()).isEmpty(), 10000);
        QTRY_VERIFY(storage->findStorageFromRoot(QStringLiteral("papers/a.txt")));
        QTest::qWait(300); // proves that no later merge takes them away
        QVERIFY(storage->findStorageFromRoot(QStringLiteral("papers/a.txt")));
        QVERIFY(storage->findStorageFromRoot(QStringLiteral("papers/sub/b.txt")));
        QCOMPARE(queryFile(m_session->databasePath(),
                     QStringLiteral("SELECT FullName FROM StorageFiles WHERE FullName LIKE 'papers/%' ORDER BY 1")),
            (QStringList { "papers/a.txt", "papers/sub/b.txt" }));
    }

    // Two devices of one account: this one renamed a file while offline, the other renamed or
    // removed it meanwhile. The server refuses the rename "not found"; the file is gone from
    // there: the user is told once, the change is not retried at every start, and the other
    // device's version is what the server keeps. Renamed there, the file is found under its
    // new name: the row goes and the user hears where the file is; removed there, the removal
    // holds: the row and the renamed entry go (it stayed with its row and a ghost entry).
    void aRenameOfAFileAnotherDeviceRenamedOrRemovedIsToldOnce_data()
    {
        QTest::addColumn<QString>("otherDevice");
        QTest::addColumn<QStringList>("serverAfter");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QStringList>("journalAfter");
        QTest::newRow("renamed there") << "rename" << QStringList { "docs/renamed.txt" } << "Changed on another device"
                                       << "a.txt: this rename or move to docs/mine.txt was not carried out; the file "
                                          "was renamed or moved to docs/renamed.txt on another device and is kept "
                                          "there."
                                       << QStringList();
        QTest::newRow("removed there") << "remove" << QStringList() << "Removed on another device"
                                       << "a.txt: this rename or move to docs/mine.txt was not carried out; it was "
                                          "removed on another device."
                                       << QStringList();
    }
    void aRenameOfAFileAnotherDeviceRenamedOrRemovedIsToldOnce()
    {
        QFETCH(QString, otherDevice);
        QFETCH(QStringList, serverAfter);
        QFETCH(QString, header);
        QFETCH(QString, told);
        QFETCH(QStringList, journalAfter);
        QVERIFY(listedOnce());
        {
            auto offline = offlineAgent();
            StorageManager* storage = StorageSession::manager(*offline);
            const auto entry = storage->findStorageFromRoot(QStringLiteral("docs/a.txt"));
            QVERIFY(entry);
            storage->renameFile(entry, QStringLiteral("docs/mine.txt"));
        }
        m_session->server.withState([&](XimssTest::ServerState& state) {
            auto& files = state.findAccount(QStringLiteral("alice"))->files;
            const auto file = files.take(QStringLiteral("docs/a.txt"));
            if (otherDevice == QLatin1String("rename")) {
                files.insert(QStringLiteral("docs/renamed.txt"), file);
            }
        });
        const auto docs = [this]() {
            QStringList found;
            for (const QString& path : serverPaths()) {
                if (path.startsWith(QLatin1String("docs/")) && path.count(QLatin1Char('/')) == 1
                    && path != QLatin1String("docs/b.txt")) {
                    found << path;
                }
            }
            return found;
        };
        for (int start = 0; start < 2; ++start) {
            auto agent = m_session->makeAgent();
            QSignalSpy errors(StorageSession::manager(*agent), &StorageManager::error);
            agent->initializeAllPlugins();
            m_session->server.clearRequests();
            QVERIFY(StorageSession::signIn(*agent));
            if (start == 0) {
                QTRY_COMPARE(errors.count(), 1);
                QCOMPARE(errors.first().first().value<NotificationError>().header(), header);
                QCOMPARE(errors.first().first().value<NotificationError>().text(), told);
                QCOMPARE(changesSent(), QStringList { "fileRename docs/a.txt docs/mine.txt" });
            }
            QTest::qWait(300); // proves that nothing more is told or sent
            QCOMPARE(errors.count(), start == 0 ? 1 : 0);
            if (start == 1) {
                // Not sent again at the next start.
                QCOMPARE(changesSent(), QStringList());
            }
            QCOMPARE(docs(), serverAfter);
            QCOMPARE(journal(m_session->databasePath()), journalAfter);
            const auto renamed = StorageSession::manager(*agent)->findStorageFromRoot(QStringLiteral("docs/mine.txt"));
            QVERIFY2(!renamed, "no entry stays under the name of the rename that was not carried out");
        }
    }

    // Two devices of one account: this one removed, renamed or copied a file while offline;
    // the other moved it to another folder and renamed it at once, or moved it into a folder
    // this client never listed. The file is gone from its place but found in the server's
    // tree by its size and modification time (every folder the server lists is looked
    // through, not only those this client knows): it is kept where it went, the row goes
    // (the change was refused for good, or the removal booked done in silence), the user is
    // told where it is, and the tree shows it there; a change queued behind goes with it (its
    // row waited for an entry that is gone). Two files like it that cannot be told apart are
    // both kept. A file of its size and time that this client holds already is
    // another file: the removal is done.
    void aChangeOfAFileAnotherDeviceMovedAnywhereFollowsTheFileOrTellsTheUser_data()
    {
        QTest::addColumn<QString>("here");
        QTest::addColumn<QStringList>("movedTo");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("removal; moved and renamed there")
            << "remove" << QStringList { "docs/sub/kept.txt" }
            << "a.txt: this removal was not carried out; the file was moved to docs/sub/kept.txt on another "
               "device and is kept."
            << QStringList { "docs/sub/kept.txt" };
        QTest::newRow("removal; moved into a new folder")
            << "remove" << QStringList { "new/deep/a.txt" }
            << "a.txt: this removal was not carried out; the file was moved to new/deep/a.txt on another device "
               "and is kept."
            << QStringList { "new/deep/a.txt" };
        QTest::newRow("rename; moved and renamed there")
            << "rename" << QStringList { "new/kept.txt" }
            << "a.txt: this rename or move to docs/mine.txt was not carried out; the file was renamed or moved to "
               "new/kept.txt on another device and is kept there."
            << QStringList { "new/kept.txt" };
        QTest::newRow("rename then removal; moved and renamed there")
            << "rename remove" << QStringList { "new/kept.txt" }
            << "a.txt: this rename or move to docs/mine.txt was not carried out; the file was renamed or moved to "
               "new/kept.txt on another device and is kept there."
            << QStringList { "new/kept.txt" };
        QTest::newRow("copy; moved and renamed there")
            << "copy" << QStringList { "docs/sub/kept.txt" }
            << "a.txt: this copy to private/a.txt was not made; the file was renamed or moved to docs/sub/kept.txt "
               "on another device and is kept there."
            << QStringList { "docs/sub/kept.txt" };
        QTest::newRow("removal; two files like it")
            << "remove" << QStringList { "new/one.txt", "old/two.txt" }
            << "a.txt: this removal was not carried out; the file is no longer at its place, and files like it "
               "are at new/one.txt, old/two.txt (moved on another device); they are kept."
            << QStringList { "new/one.txt", "old/two.txt" };
        QTest::newRow("removal; one like it held here") << "remove held" << QStringList() << QString() << QStringList();
    }
    void aChangeOfAFileAnotherDeviceMovedAnywhereFollowsTheFileOrTellsTheUser()
    {
        QFETCH(QString, here);
        QFETCH(QStringList, movedTo);
        QFETCH(QString, told);
        QFETCH(QStringList, shown);
        if (here == QLatin1String("remove held")) {
            // A file of a.txt's size and time that this client lists already.
            m_session->server.withState([](XimssTest::ServerState& state) {
                auto& files = state.findAccount(QStringLiteral("alice"))->files;
                const XimssTest::StoredFile a = files.value(QStringLiteral("docs/a.txt"));
                files.insert(QStringLiteral("docs/sub/twin.txt"), XimssTest::StoredFile { a.data, a.modified });
            });
        }
        QVERIFY(listedOnce());
        {
            auto offline = offlineAgent();
            StorageManager* storage = StorageSession::manager(*offline);
            const auto entry = storage->findStorageFromRoot(QStringLiteral("docs/a.txt"));
            QVERIFY(entry);
            if (here.startsWith(QLatin1String("remove"))) {
                storage->removeStorage(entry);
            } else if (here.startsWith(QLatin1String("rename"))) {
                storage->renameFile(entry, QStringLiteral("docs/mine.txt"));
                if (here.endsWith(QLatin1String("remove"))) {
                    storage->removeStorage(entry);
                }
            } else {
                storage->copyFiles(
                    entry, storage->findStorageFromRoot(QStringLiteral("private")).dynamicCast<StorageFileDir>());
            }
        }
        // The other device's move, or its removal of a file like one this client holds.
        m_session->server.withState([&](XimssTest::ServerState& state) {
            auto& files = state.findAccount(QStringLiteral("alice"))->files;
            const XimssTest::StoredFile file = files.take(QStringLiteral("docs/a.txt"));
            for (const QString& path : movedTo) {
                files.insert(path, XimssTest::StoredFile { file.data, file.modified });
            }
        });
        auto agent = m_session->makeAgent();
        StorageManager* storage = StorageSession::manager(*agent);
        QSignalSpy errors(storage, &StorageManager::error);
        QVERIFY(replaysEverything(*agent));
        for (const QString& path : shown) {
            QTRY_VERIFY2(storage->findStorageFromRoot(path), qPrintable(path));
        }
        QTest::qWait(300); // proves that nothing more is told or sent
        const QStringList heard = noticesOf(errors);
        QCOMPARE(heard, told.isEmpty() ? QStringList() : QStringList { "Changed on another device: " + told });
        QVERIFY(!storage->findStorageFromRoot(QStringLiteral("docs/a.txt")));
        QCOMPARE(queryFile(m_session->databasePath(),
                     QStringLiteral("SELECT FullName FROM StorageFiles WHERE FullName IN ('docs/a.txt', "
                                    "'docs/mine.txt', 'private/a.txt')")),
            QStringList());
        for (const QString& path : movedTo) {
            QVERIFY2(serverPaths().contains(path), qPrintable(path));
        }
        QVERIFY(!serverPaths().contains(QStringLiteral("docs/mine.txt")));
        QVERIFY(!serverPaths().contains(QStringLiteral("private/a.txt")));
        agent.reset();
        nextStartSendsAndTellsNothing();
    }

    // Two devices of one account: this one gave a file or folder a link or an access list
    // while offline; the other moved the file (renamed too) or removed the entry meanwhile.
    // The server refuses the change with "not found". A link or an access list holds wherever
    // the file is: it is set where the file went, silently, and the tree shows the file
    // there. An entry removed there (or a file that cannot be told from another like it)
    // takes the change nowhere: the row goes, and the user is told once. Before, the "not
    // found" read as a broken connection, and the change was sent again at every start.
    void aSharingChangeOfAnEntryAnotherDeviceMovedOrRemovedFollowsItOrIsDropped_data()
    {
        QTest::addColumn<QString>("here");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("movedTo");
        QTest::addColumn<QString>("told");
        QTest::newRow("link; moved and renamed there")
            << "link"
            << "docs/a.txt" << QStringList { "new/deep/kept.txt" } << QString();
        QTest::newRow("access list; moved and renamed there")
            << "acl"
            << "docs/a.txt" << QStringList { "docs/sub/kept.txt" } << QString();
        QTest::newRow("link; removed there")
            << "link"
            << "docs/a.txt" << QStringList()
            << "Removed on another device: a.txt: this link was not made; it was removed on another device.";
        QTest::newRow("link taken away; removed there")
            << "unlink"
            << "docs/a.txt" << QStringList()
            << "Removed on another device: a.txt: this removal of its link was not made; it was removed on another "
               "device.";
        QTest::newRow("access list of a folder; removed there")
            << "acl"
            << "docs/sub" << QStringList()
            << "Removed on another device: sub: this change of its access list was not made; it was removed on "
               "another device.";
        QTest::newRow("link; two files like it")
            << "link"
            << "docs/a.txt" << QStringList { "new/one.txt", "old/two.txt" }
            << "Changed on another device: a.txt: this link was not made; the file is no longer at its place, and "
               "files like it are at new/one.txt, old/two.txt (moved on another device); they are kept.";
    }
    void aSharingChangeOfAnEntryAnotherDeviceMovedOrRemovedFollowsItOrIsDropped()
    {
        QFETCH(QString, here);
        QFETCH(QString, path);
        QFETCH(QStringList, movedTo);
        QFETCH(QString, told);
        if (here == QLatin1String("unlink")) {
            m_session->server.withState([&](XimssTest::ServerState& state) {
                state.findAccount(QStringLiteral("alice"))
                    ->fileAccessPasswords.insert(path, QStringLiteral("old-pass"));
            });
        }
        QVERIFY(listedOnce());
        Kestrune::Environment::ACLData acl;
        acl.fromXml(Kestrune::Environment::DomainType::Folder,
            QStringLiteral("<ACLNote><aclElem pattern=\"bob\">lr</aclElem></ACLNote>"));
        {
            auto offline = offlineAgent();
            StorageManager* storage = StorageSession::manager(*offline);
            const auto entry = storage->findStorageFromRoot(path);
            QVERIFY(entry);
            if (here == QLatin1String("link")) {
                storage->share(entry);
            } else if (here == QLatin1String("unlink")) {
                entry->setAccessPwd(QStringLiteral("old-pass"));
                storage->unshare(entry);
            } else {
                std::unique_ptr<StorageFileDirsModel> model(
                    StorageFileDirsModel::createStorageFileDirsModel(offline.get(), nullptr));
                StorageFileDirItem* item = model->item(path);
                QVERIFY(item);
                storage->updateStorageAcl(item, acl, acl, false);
            }
            QTRY_COMPARE(journal(m_session->databasePath()).size(), 1);
        }
        // The other device's move (a file of the same size and time elsewhere), or its removal.
        m_session->server.withState([&](XimssTest::ServerState& state) {
            XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            alice->fileAccessPasswords.remove(path);
            auto& files = alice->files;
            for (const QString& key : files.keys()) {
                if (key == path || key.startsWith(path + QLatin1Char('/'))) {
                    const XimssTest::StoredFile file = files.take(key);
                    for (const QString& to : movedTo) {
                        files.insert(to, XimssTest::StoredFile { file.data, file.modified });
                    }
                }
            }
        });
        auto agent = m_session->makeAgent();
        StorageManager* storage = StorageSession::manager(*agent);
        QSignalSpy errors(storage, &StorageManager::error);
        QSignalSpy links(storage, &StorageManager::sharedLink);
        QVERIFY(replaysEverything(*agent));
        const bool followed = movedTo.size() == 1;
        if (followed) {
            QTRY_VERIFY(storage->findStorageFromRoot(movedTo.first()));
        }
        QTest::qWait(300); // proves that nothing more is told or sent
        const QStringList heard = noticesOf(errors);
        QCOMPARE(heard, told.isEmpty() ? QStringList() : QStringList { told });
        QVERIFY(!storage->findStorageFromRoot(path));
        QCOMPARE(queryFile(m_session->databasePath(),
                     QStringLiteral("SELECT FullName FROM StorageFiles WHERE FullName = '%1' UNION ALL "
                                    "SELECT FullName FROM StorageFileDirs WHERE FullName = '%1'")
                         .arg(path)),
            QStringList());
        // A followed change is on the file at its new place; nothing else got it.
        QMap<QString, QString> passwords;
        QMap<QString, QMap<QString, QString>> acls;
        m_session->server.withState([&](XimssTest::ServerState& state) {
            passwords = state.findAccount(QStringLiteral("alice"))->fileAccessPasswords;
            acls = state.findAccount(QStringLiteral("alice"))->fileAcls;
        });
        if (followed && here == QLatin1String("link")) {
            QCOMPARE(passwords.keys(), movedTo);
            QCOMPARE(passwords.value(movedTo.first()).size(), 10);
            // The link handed on (to the clipboard) is that of the file's new place.
            QCOMPARE(links.count(), 1);
            const auto shared = links.first().first().value<QSharedPointer<StorageBase>>();
            QCOMPARE(shared->fullName(), movedTo.first());
            QVERIFY(storage->composeSharedLink(shared).contains(QStringLiteral("new/deep/kept.txt")));
        } else if (followed) {
            QCOMPARE(acls.keys(), movedTo);
            QCOMPARE(acls.value(movedTo.first()).value(QStringLiteral("bob")), QStringLiteral("lr"));
        } else {
            QVERIFY(acls.isEmpty());
            QVERIFY(passwords.isEmpty());
        }
        agent.reset();
        nextStartSendsAndTellsNothing();
    }

    // Two devices of one account: this one removed, renamed or gave a link to the folder
    // docs/sub while offline; the other moved it to another folder and renamed it at once. A
    // folder has no size or time of its own: the one the server lists elsewhere with every
    // file this client knows in docs/sub (name, size and time) is that folder. It is kept
    // where it went (a removal or a rename is not carried out, and the user is told), a link
    // follows it silently, and the tree shows it there. A folder holding only some of those
    // files is not taken for it.
    void aChangeOfAFolderAnotherDeviceMovedAndRenamedFollowsItOrTellsTheUser_data()
    {
        QTest::addColumn<QString>("here");
        QTest::addColumn<QStringList>("moved");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("shown");
        QTest::newRow("removal; moved and renamed there")
            << "remove" << QStringList { "b.txt", "c.txt" }
            << "Changed on another device: sub: this removal was not carried out; the folder was moved to "
               "archive/old-sub on another device and is kept."
            << "archive/old-sub/c.txt";
        QTest::newRow("rename; moved and renamed there")
            << "rename" << QStringList { "b.txt", "c.txt" }
            << "Changed on another device: sub: this rename or move to docs/mine was not carried out; the folder "
               "was renamed or moved to archive/old-sub on another device and is kept there."
            << "archive/old-sub/c.txt";
        QTest::newRow("link; moved and renamed there")
            << "link" << QStringList { "b.txt", "c.txt" } << QString() << "archive/old-sub/c.txt";
        QTest::newRow("removal; only part of it moved there")
            << "remove" << QStringList { "b.txt" } << QString() << QString();
    }
    void aChangeOfAFolderAnotherDeviceMovedAndRenamedFollowsItOrTellsTheUser()
    {
        QFETCH(QString, here);
        QFETCH(QStringList, moved);
        QFETCH(QString, told);
        QFETCH(QString, shown);
        m_session->server.withState([](XimssTest::ServerState& state) {
            state.findAccount(QStringLiteral("alice"))
                ->files.insert(QStringLiteral("docs/sub/c.txt"),
                    XimssTest::StoredFile { "charlie", QDateTime(QDate(2026, 1, 8), QTime(10, 0), Qt::UTC) });
        });
        QVERIFY(listedOnce());
        {
            auto offline = offlineAgent();
            StorageManager* storage = StorageSession::manager(*offline);
            const auto entry = storage->findStorageFromRoot(QStringLiteral("docs/sub"));
            QVERIFY(entry);
            QVERIFY(storage->findStorageFromRoot(QStringLiteral("docs/sub/c.txt")));
            if (here == QLatin1String("remove")) {
                storage->removeStorage(entry);
            } else if (here == QLatin1String("rename")) {
                storage->renameFile(entry, QStringLiteral("docs/mine"));
            } else {
                storage->share(entry);
            }
        }
        // The other device's move: the folder, with the files named, to archive/old-sub.
        m_session->server.withState([&](XimssTest::ServerState& state) {
            auto& files = state.findAccount(QStringLiteral("alice"))->files;
            for (const QString& key : files.keys()) {
                if (key.startsWith(QLatin1String("docs/sub/"))) {
                    const XimssTest::StoredFile file = files.take(key);
                    const QString name = key.mid(int(qstrlen("docs/sub/")));
                    if (moved.contains(name)) {
                        files.insert(QStringLiteral("archive/old-sub/") + name, file);
                    }
                }
            }
        });
        auto agent = m_session->makeAgent();
        StorageManager* storage = StorageSession::manager(*agent);
        QSignalSpy errors(storage, &StorageManager::error);
        QVERIFY(replaysEverything(*agent));
        if (!shown.isEmpty()) {
            QTRY_VERIFY(storage->findStorageFromRoot(shown));
        }
        QTest::qWait(300); // proves that nothing more is told or sent
        const QStringList heard = noticesOf(errors);
        QCOMPARE(heard, told.isEmpty() ? QStringList() : QStringList { told });
        QVERIFY(!storage->findStorageFromRoot(QStringLiteral("docs/sub")));
        QCOMPARE(queryFile(m_session->databasePath(),
                     QStringLiteral("SELECT FullName FROM StorageFileDirs WHERE FullName IN ('docs/sub', 'docs/mine') "
                                    "UNION ALL SELECT FullName FROM StorageFiles WHERE FullName LIKE 'docs/sub/%'")),
            QStringList());
        QStringList kept;
        for (const QString& path : serverPaths()) {
            if (path.startsWith(QLatin1String("archive/")) || path.startsWith(QLatin1String("docs/m"))) {
                kept << path;
            }
        }
        QStringList expected;
        for (const QString& name : moved) {
            expected << QStringLiteral("archive/old-sub/") + name;
        }
        QCOMPARE(kept, expected);
        QMap<QString, QString> passwords;
        m_session->server.withState([&](XimssTest::ServerState& state) {
            passwords = state.findAccount(QStringLiteral("alice"))->fileAccessPasswords;
        });
        QCOMPARE(passwords.keys(), here == QLatin1String("link") ? QStringList { "archive/old-sub" } : QStringList());
        agent.reset();
        nextStartSendsAndTellsNothing();
    }

    // The row of a new folder or file and its journal row are one transaction: at the point
    // between the two writes, what is committed holds neither.
    void aNewEntryIsWrittenWithItsJournalRowOrNotAtAll_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("new folder") << true;
        QTest::newRow("uploaded file") << false;
    }
    void aNewEntryIsWrittenWithItsJournalRowOrNotAtAll()
    {
        QFETCH(bool, folder);
        const QString local = localFile(QStringLiteral("new.txt"), "new");
        QVERIFY(!local.isEmpty());
        QVERIFY(listedOnce());
        auto agent = offlineAgent();
        StorageManager* storage = StorageSession::manager(*agent);
        const QString path = m_session->databasePath();
        QStringList committed;
        int passed = 0;
        OfflineJournal::setKillPoint([&]() {
            ++passed;
            committed = queryFile(path,
                            QStringLiteral("SELECT FullName FROM StorageFileDirs WHERE FullName LIKE 'docs/new%' "
                                           "UNION ALL SELECT FullName FROM StorageFiles WHERE FullName LIKE "
                                           "'docs/new%'"))
                + journal(path);
        });
        const auto docs = storage->findStorageFromRoot(QStringLiteral("docs")).dynamicCast<StorageFileDir>();
        if (folder) {
            QVERIFY(storage->createFileDir(QStringLiteral("docs/new"), docs));
        } else {
            QVERIFY(!storage->uploadFile(local, docs, QString()));
        }
        QCOMPARE(passed, 1);
        QCOMPARE(committed, QStringList());
        OfflineJournal::setKillPoint({});
        QCOMPARE(journal(path).size(), 1);
        QCOMPARE(queryFile(path,
                     QStringLiteral("SELECT FullName, ObjectState FROM StorageFileDirs WHERE FullName LIKE 'docs/new%' "
                                    "UNION ALL SELECT FullName, ObjectState FROM StorageFiles WHERE FullName LIKE "
                                    "'docs/new%'")),
            QStringList { folder ? QStringLiteral("docs/new|1") : QStringLiteral("docs/new.txt|1") });
    }
};

QTEST_MAIN(TestStorageReplay)
#include "tst_storagereplay.moc"
