// The directory books against the loopback server: the account's datasets are mirrored as
// folders with their records into table "DirectoryBook", records are added, changed and
// deleted through the offline-capable directory commands (replayed once the folder is read
// again), and a reader and its book never wait for each other whichever side starts.

#include "../../../Support/FailingJournal.h"
#include "../../../Support/KillPointProbe.h"
#include "../../Agent/Support/AgentTestSupport.h"
#include "../Support/ContactsTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Books/DirectoryBook.h"
#include "Contacts/Books/DirectoryBookReader.h"
#include "Contacts/Commands/DirectoryCommands.h"
#include "Contacts/ContactsDatabase.h"

#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <atomic>

using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::Mailbox;

namespace {

const QByteArray Fixture = R"({
    "server": { "domain": "example.test" },
    "accounts": [ { "login": "alice", "password": "alice-password", "realName": "Alice Example",
        "datasets": {
            "Partners": { "r1": { "addressbook.Email": "p1@partner.test", "addressbook.CommonName": "Pat One" },
                          "R1": { "addressbook.Email": "other@partner.test", "addressbook.CommonName": "Same name" },
                          "r2": { "addressbook.Email": "p2@partner.test", "addressbook.CommonName": "Pat Two" } },
            "Friends": { "f1": { "addressbook.Email": "f1@friends.test", "addressbook.CommonName": "Fran" } } } } ] })";

} // namespace

class Client
{
public:
    Client(XimssTest::XimssTestServer& server, AgentTest::AccountsDb& accounts)
    {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(
            QStringLiteral("127.0.0.1"), QStringLiteral("alice"), QStringLiteral("alice-password"), server.port());
        info->setSSL(false);
        info->setUserName(QStringLiteral("alice@example.test"));
        agent = std::make_unique<XIMSSAgent>(accounts.db, info);
        agent->initializeAccountData(info);
        contacts = agent->getPlugin<ContactsManager>();
        book = contacts ? qobject_cast<DirectoryBook*>(contacts->getDirectoryBook()) : nullptr;
        if (contacts) {
            contacts->initialize();
        }
    }
    /// Signs in and waits until every folder of @p names is read.
    bool signInAndRead(const QStringList& names)
    {
        agent->prepareState();
        return MaerluneTest::waitFor(
            [&]() {
                if (agent->state() != XIMSSAgent::Authorized || book->directoryGroups() != names) {
                    return false;
                }
                for (const QString& name : names) {
                    if (book->folder(name)->getState() != Mailbox::Loaded) {
                        return false;
                    }
                }
                return true;
            },
            10000);
    }

    std::unique_ptr<XIMSSAgent> agent;
    ContactsManager* contacts = nullptr;
    DirectoryBook* book = nullptr;
};

class TestDirectoryBook : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<XimssTest::XimssTestServer> m_server;
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;

    std::unique_ptr<Client> client() { return std::make_unique<Client>(*m_server, *m_accounts); }
    QStringList rows(const QString& sql) const
    {
        return ContactsTest::peekRows(
            AgentManager::instance()->databaseFolder() + QStringLiteral("/alice@example.test_contacts.db"), sql);
    }
    /// alice's dataset @p name on the server, as "entry=email/name" sorted.
    QStringList serverDataset(const QString& name)
    {
        QStringList entries;
        m_server->withState([&](XimssTest::ServerState& state) {
            const auto dataset = state.findAccount(QStringLiteral("alice"))->datasets.value(name);
            for (auto it = dataset.cbegin(); it != dataset.cend(); ++it) {
                entries << it.key() + QLatin1Char('=') + it->value(QStringLiteral("addressbook.Email"))
                        + QLatin1Char('/') + it->value(QStringLiteral("addressbook.CommonName"));
            }
        });
        return entries;
    }

private Q_SLOTS:
    void initTestCase()
    {
        ContactsDatabase::registerAccountPreparation();
        DirectoryBook::registerBook();
        m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("directory-accounts"));
        QVERIFY(m_accounts->ok);
    }
    void init()
    {
        static int round = 0;
        QVERIFY(AgentManager::instance()->init(m_dir.filePath(QString::number(++round)), false));
        m_server = std::make_unique<XimssTest::XimssTestServer>();
        QVERIFY(m_server->loadFixtureJson(Fixture));
        QVERIFY(m_server->listen());
    }
    void cleanup() { m_server.reset(); }

    // Clearing a dataset removes it on the server and then its local copy, also when the
    // server no longer had it; an empty name sends nothing.
    void clearingADatasetDropsItThereAndHere()
    {
        auto alice = client();
        QVERIFY(alice->signInAndRead({ "Friends", "Partners" }));
        QSignalSpy removed(alice->book, &DirectoryBook::removedFolder);
        m_server->clearRequests();
        QTest::ignoreMessage(QtWarningMsg, "Input argument 'name' is null or empty!");
        alice->contacts->clearContactGroupBy(QString());
        alice->contacts->clearContactGroupBy(QStringLiteral("Friends"));
        QTRY_COMPARE_WITH_TIMEOUT(removed.count(), 1, 10000);
        QCOMPARE(AgentTest::requestForms(*m_server, QStringLiteral("datasetRemove")),
            QStringList { "dataset=Friends ifExists=yes" });
        QCOMPARE(serverDataset(QStringLiteral("Friends")), QStringList());
        QCOMPARE(alice->book->directoryGroups(), QStringList { "Partners" });
        QCOMPARE(rows(QStringLiteral("SELECT DISTINCT Folder FROM DirectoryBook")), QStringList { "Partners" });

        m_server->withState([](XimssTest::ServerState& state) {
            state.findAccount(QStringLiteral("alice"))->datasets.remove("Partners");
        });
        alice->contacts->clearContactGroupBy(QStringLiteral("Partners"));
        QTRY_COMPARE_WITH_TIMEOUT(removed.count(), 2, 10000);
        QCOMPARE(alice->book->directoryGroups(), QStringList());
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM DirectoryBook")), QStringList { "0" });
    }

    void theDatasetsAreMirroredAsFolders()
    {
        auto alice = client();
        QVERIFY(alice->book);
        QVERIFY(alice->signInAndRead({ "Friends", "Partners" }));
        // Two names that differ only in case are one record: the second is not read.
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT Folder, RecName, Peer, DisplayName, ObjectState FROM DirectoryBook "
                                "ORDER BY Folder, RecName")),
            (QStringList { "Friends|f1|f1@friends.test|Fran|5", "Partners|R1|other@partner.test|Same name|5",
                "Partners|r2|p2@partner.test|Pat Two|5" }),
            10000);
        QVERIFY(!alice->book->folder(QStringLiteral("Nowhere")));

        // The server drops Friends and makes Team; a changed record is not read again.
        m_server->withState([](XimssTest::ServerState& state) {
            auto& datasets = state.findAccount(QStringLiteral("alice"))->datasets;
            datasets.remove(QStringLiteral("Friends"));
            datasets[QStringLiteral("Team")][QStringLiteral("t1")][QStringLiteral("addressbook.Email")]
                = QStringLiteral("t1@example.test");
            datasets[QStringLiteral("Partners")][QStringLiteral("r2")][QStringLiteral("addressbook.CommonName")]
                = QStringLiteral("Renamed");
        });
        alice.reset();
        auto again = client();
        QCOMPARE(again->book->directoryGroups(), (QStringList { "Friends", "Partners" }));
        QSignalSpy removed(again->book, &DirectoryBook::removedFolder);
        QVERIFY(again->signInAndRead({ "Partners", "Team" }));
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.first().at(0).toString(), QStringLiteral("Friends"));
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT Folder, RecName, DisplayName FROM DirectoryBook ORDER BY Folder, RecName")),
            (QStringList { "Partners|R1|Same name", "Partners|r2|Pat Two", "Team|t1|t1@example.test" }), 10000);
        QCOMPARE(rows(QStringLiteral("SELECT Name FROM DirectoryBookFolder ORDER BY Name")),
            (QStringList { "Partners", "Team" }));
    }

    void recordsAreAddedChangedAndDeletedOnTheServer()
    {
        auto alice = client();
        QVERIFY(alice->signInAndRead({ "Friends", "Partners" }));
        // The replay that the loaded folders start runs while the add below is under way: it
        // leaves the add's journal row to the add.
        auto record = QSharedPointer<DirectoryPeer>::create(QString(), QStringLiteral("new@x.test"), "A <&> \"B\"");
        record->setFolderName(QStringLiteral("Friends"));
        QVERIFY(alice->book->tryStoreLocal(record));
        QVERIFY(ContactsTest::runToEnd(alice->contacts->createPeerCommand<DirectoryPeerAdd>(record)));
        const QStringList friends = serverDataset(QStringLiteral("Friends"));
        QCOMPARE(friends.size(), 2);
        const QString added = friends.filter(QStringLiteral("new@x.test")).value(0);
        // A fresh UUID as the entry's name; the text arrived escaped and whole.
        QVERIFY(QUuid(added.section(QLatin1Char('='), 0, 0)).isNull() == false);
        QVERIFY(added.endsWith(QStringLiteral("=new@x.test/A <&> \"B\"")));
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT ObjectState FROM DirectoryBook WHERE Peer = 'new@x.test'")),
            QStringList { "5" }, 10000);

        // A change carries its modification time; a deletion only the name.
        const auto fran = alice->book->readerOf(QStringLiteral("Friends"))->records().first();
        fran->setDisplayName(QStringLiteral("Francesca"));
        QVERIFY(ContactsTest::runToEnd(alice->contacts->createPeerCommand<DirectoryPeerChange>(fran)));
        QVERIFY(serverDataset(QStringLiteral("Friends")).contains(QStringLiteral("f1=f1@friends.test/Francesca")));
        m_server->withState([](XimssTest::ServerState& state) {
            const auto modtime = state.findAccount(QStringLiteral("alice"))
                                     ->datasets.value(QStringLiteral("Friends"))
                                     .value(QStringLiteral("f1"))
                                     .value(QStringLiteral("modtime"));
            QVERIFY(QDateTime::fromString(modtime, QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).isValid());
        });
        QSignalSpy removedPeer(alice->book, &DirectoryBook::removedPeer);
        QVERIFY(ContactsTest::runToEnd(alice->contacts->createPeerCommand<DirectoryPeerDelete>(fran)));
        QCOMPARE(AgentTest::requestForms(*m_server, QStringLiteral("datasetDelete")),
            QStringList { "dataset=Friends name=f1" });
        QVERIFY(!serverDataset(QStringLiteral("Friends")).join(',').contains(QStringLiteral("f1=")));
        QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT COUNT(*) FROM DirectoryBook WHERE RecName = 'f1'")),
            QStringList { "0" }, 10000);
        QCOMPARE(removedPeer.count(), 1);
    }

    // A record made here and its queued add are kept together: when the journal row cannot be
    // written, the record's row goes with it and nothing is announced or sent; once it can,
    // both are written and the add reaches the server once, also when a replay of the folder
    // starts while the add is under way.
    void aNewRecordWhoseJournalRowCannotBeWrittenIsNotKept()
    {
        auto alice = client();
        QVERIFY(alice->signInAndRead({ "Friends", "Partners" }));
        const auto friends = alice->book->folder(QStringLiteral("Friends"));
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT COUNT(*) FROM DirectoryBook")), QStringList { "3" }, 10000);
        m_server->clearRequests();
        auto full = std::make_unique<JournalTest::FailingJournal>(
            alice->contacts->getDbEngine(), QStringLiteral("DirectoryBook_OfflineChanges"));
        QVERIFY(full->isArmed());
        // The records the book announces, of those made here (the read's own may still come).
        QSignalSpy added(alice->book, &DirectoryBook::addedPeer);
        const auto addedHere = [&added]() {
            QStringList addresses;
            for (const QList<QVariant>& arguments : qAsConst(added)) {
                const QString address = arguments.at(0).value<QSharedPointer<Peer>>()->getPeer();
                if (address.endsWith(QStringLiteral("@x.test"))) {
                    addresses << address;
                }
            }
            return addresses;
        };
        auto lost = QSharedPointer<DirectoryPeer>::create(QString(), QStringLiteral("lost@x.test"), "Lost");
        QVERIFY(
            !alice->book->tryStoreLocalFor(lost, friends, alice->contacts->createPeerCommand<DirectoryPeerAdd>(lost)));
        QCOMPARE(
            rows(QStringLiteral("SELECT COUNT(*) FROM DirectoryBook WHERE Peer = 'lost@x.test'")), QStringList { "0" });
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM DirectoryBook_OfflineChanges")), QStringList { "0" });
        QCOMPARE(addedHere(), QStringList());

        // A folder the book does not hold keeps nothing either.
        full.reset();
        auto stray = QSharedPointer<DirectoryPeer>::create(QString(), QStringLiteral("stray@x.test"), "Stray");
        QVERIFY(!alice->book->tryStoreLocalFor(stray, QSharedPointer<Mailbox>::create(QStringLiteral("Nowhere")),
            alice->contacts->createPeerCommand<DirectoryPeerAdd>(stray)));
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM DirectoryBook")), QStringList { "3" });

        auto kept = QSharedPointer<DirectoryPeer>::create(QString(), QStringLiteral("kept@x.test"), "Kept");
        auto* add = alice->contacts->createPeerCommand<DirectoryPeerAdd>(kept);
        QVERIFY(alice->book->tryStoreLocalFor(kept, friends, add));
        QCOMPARE(rows(QStringLiteral("SELECT Folder, Peer FROM DirectoryBook WHERE Peer = 'kept@x.test'")),
            QStringList { "Friends|kept@x.test" });
        QCOMPARE(rows(QStringLiteral("SELECT Command FROM DirectoryBook_OfflineChanges")),
            QStringList { "DirectoryPeerAdd" });
        QCOMPARE(addedHere(), QStringList { "kept@x.test" });
        alice->book->syncPeerActions(friends);
        QVERIFY(ContactsTest::runToEnd(add));
        QCOMPARE(AgentTest::requestForms(*m_server, QStringLiteral("datasetSet")).size(), 1);
        QCOMPARE(serverDataset(QStringLiteral("Friends")).filter(QStringLiteral("@x.test")).size(), 1);
        QVERIFY(serverDataset(QStringLiteral("Friends"))
                    .filter(QStringLiteral("@x.test"))
                    .first()
                    .endsWith(QStringLiteral("=kept@x.test/Kept")));
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT ObjectState FROM DirectoryBook WHERE Peer = 'kept@x.test'")),
            QStringList { "5" }, 10000);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM DirectoryBook_OfflineChanges")), QStringList { "0" });
        QCOMPARE(addedHere(), QStringList { "kept@x.test" });
    }

    void aChangeMadeOfflineIsReplayedWhenItsFolderIsRead()
    {
        {
            auto first = client();
            QVERIFY(first->signInAndRead({ "Friends", "Partners" }));
        }
        auto offline = client();
        const auto fran = offline->book->readerOf(QStringLiteral("Friends"))->records().first();
        fran->setDisplayName(QStringLiteral("Offline Fran"));
        auto* change = offline->contacts->createPeerCommand<DirectoryPeerChange>(fran);
        QSignalSpy failed(change, &AbstractCommand::failed);
        QVERIFY(ContactsTest::runToEnd(change));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(rows(QStringLiteral("SELECT Command FROM DirectoryBook_OfflineChanges")),
            QStringList { "DirectoryPeerChange" });
        QVERIFY(offline->signInAndRead({ "Friends", "Partners" }));
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT COUNT(*) FROM DirectoryBook_OfflineChanges")), QStringList { "0" }, 10000);
        QVERIFY(serverDataset(QStringLiteral("Friends")).contains(QStringLiteral("f1=f1@friends.test/Offline Fran")));
        QCOMPARE(AgentTest::requestForms(*m_server, QStringLiteral("datasetSet")).size(), 1);
    }

    // An offline change of a directory record commits its row and its journal row together:
    // at the kill point between the two writes another connection still sees the folder as it
    // was, afterwards both are there, once. When the folder is read again the change is sent
    // once and the row is in step with the server.
    void anOfflineChangeIsCommittedWithItsJournalRowAndSentOnce_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<ContactsTest::OfflineChangeCase>("expected");
        QTest::newRow("new record") << "new"
                                    << ContactsTest::OfflineChangeCase { { "f1@friends.test|Fran|5",
                                                                             "new@x.test|Newcomer|1",
                                                                             "journal|DirectoryPeerAdd" },
                                           "datasetSet", { "f1@friends.test/Fran", "new@x.test/Newcomer" },
                                           { "f1@friends.test|Fran|5", "new@x.test|Newcomer|5" } };
        QTest::newRow("changed record") << "update"
                                        << ContactsTest::OfflineChangeCase { { "f1@friends.test|Francesca|3",
                                                                                 "journal|DirectoryPeerChange" },
                                               "datasetSet", { "f1@friends.test/Francesca" },
                                               { "f1@friends.test|Francesca|5" } };
        QTest::newRow("deleted record") << "remove"
                                        << ContactsTest::OfflineChangeCase { { "f1@friends.test|Fran|3",
                                                                                 "journal|DirectoryPeerDelete" },
                                               "datasetDelete", {}, {} };
    }
    void anOfflineChangeIsCommittedWithItsJournalRowAndSentOnce()
    {
        QFETCH(QString, change);
        QFETCH(ContactsTest::OfflineChangeCase, expected);
        {
            auto first = client();
            QVERIFY(first->signInAndRead({ "Friends", "Partners" }));
            QTRY_COMPARE_WITH_TIMEOUT(
                rows(QStringLiteral("SELECT COUNT(*) FROM DirectoryBook")), QStringList { "3" }, 10000);
        }
        m_server->clearRequests();
        const auto committed = [this]() {
            return rows(QStringLiteral("SELECT Peer, DisplayName, ObjectState FROM DirectoryBook "
                                       "WHERE Folder = 'Friends' ORDER BY Peer"))
                + rows(QStringLiteral("SELECT 'journal', Command FROM DirectoryBook_OfflineChanges ORDER BY ID"));
        };
        const QStringList before = committed();
        QCOMPARE(before, QStringList { "f1@friends.test|Fran|5" });
        // The Friends dataset on the server as "email/name", whatever the entries' names.
        const auto friendsOnServer = [this]() {
            QStringList entries;
            for (const QString& entry : serverDataset(QStringLiteral("Friends"))) {
                entries << entry.section(QLatin1Char('='), 1);
            }
            entries.sort();
            return entries;
        };

        // Offline: the change is journalled and its command fails at once.
        auto offline = client();
        const auto friends = offline->book->folder(QStringLiteral("Friends"));
        QVERIFY(friends);
        {
            JournalTest::KillPointProbe probe(committed);
            AbstractCommand* command = nullptr;
            if (change == QLatin1String("new")) {
                auto record
                    = QSharedPointer<DirectoryPeer>::create(QString(), QStringLiteral("new@x.test"), "Newcomer");
                command = offline->contacts->createPeerCommand<DirectoryPeerAdd>(record);
                QVERIFY(offline->book->tryStoreLocalFor(record, friends, command));
            } else {
                const auto fran = offline->book->readerOf(QStringLiteral("Friends"))->records().value(0);
                QVERIFY(fran);
                if (change == QLatin1String("update")) {
                    fran->setDisplayName(QStringLiteral("Francesca"));
                    command = offline->contacts->createPeerCommand<DirectoryPeerChange>(fran);
                } else {
                    command = offline->contacts->createPeerCommand<DirectoryPeerDelete>(fran);
                }
            }
            QCOMPARE(ContactsTest::failuresOffline(command), 1);
            QCOMPARE(probe.passed(), 1);
            QCOMPARE(probe.seen(), before);
        }
        QCOMPARE(committed(), expected.journalled);
        QVERIFY(AgentTest::requestForms(*m_server, expected.request).isEmpty());

        // Signed in: the folder is read and the change replayed, once.
        QVERIFY(offline->signInAndRead({ "Friends", "Partners" }));
        QTRY_COMPARE_WITH_TIMEOUT(committed(), expected.storedAfter, 10000);
        QCOMPARE(friendsOnServer(), expected.serverAfter);
        QTest::qWait(200); // proves that nothing more is sent
        QCOMPARE(AgentTest::requestForms(*m_server, expected.request).size(), 1);
        QCOMPARE(committed(), expected.storedAfter);

        // The next read of the folder finds the server's entries in the rows it has: nothing
        // comes twice, nothing is sent again.
        offline.reset();
        m_server->clearRequests();
        auto again = client();
        QVERIFY(again->signInAndRead({ "Friends", "Partners" }));
        QTest::qWait(200); // proves that nothing more is sent
        QCOMPARE(committed(), expected.storedAfter);
        QCOMPARE(AgentTest::requestForms(*m_server, expected.request), QStringList());
    }

    void aReaderAndItsBookNeverWaitForEachOther()
    {
        // The book takes its lock and then its readers' (closing them); a reader sends its
        // signals under its own lock, and the book's handler of them takes the book's. Driven
        // on two threads at once, the two must never wait for each other.
        auto alice = client();
        QVERIFY(alice->signInAndRead({ "Friends", "Partners" }));
        DirectoryBookReader* reader = alice->book->readerOf(QStringLiteral("Friends"));
        constexpr int Rounds = 3000;
        std::atomic<bool> bookDone { false };
        std::unique_ptr<QThread> bookSide(QThread::create([&]() {
            for (int i = 0; i < Rounds; ++i) {
                alice->book->onDisconnected();
            }
            bookDone = true;
        }));
        bookSide->start();
        for (int i = 0; i < Rounds; ++i) {
            reader->close();
            QCoreApplication::processEvents();
        }
        QVERIFY(bookSide->wait(20000));
        QVERIFY(bookDone);
        QTRY_COMPARE_WITH_TIMEOUT(reader->folder()->getState(), Mailbox::Closed, 10000);
    }
};

QTEST_MAIN(TestDirectoryBook)
#include "tst_directorybook.moc"
