// The personal address books against the loopback server: the "IPF.Contact" folders of an
// account are read into the "AddressBook" and "AddressBookGroup" tables of its "contacts"
// database and kept in step, and contacts and groups are saved and removed through the
// offline-capable commands, which are replayed once after the next sign-in.

#include "../../../Support/FailingJournal.h"
#include "../../../Support/KillPointProbe.h"
#include "../../../Support/LockProbe.h"
#include "../../../Support/UnchangedRowWrites.h"
#include "../../Agent/Support/AgentTestSupport.h"
#include "../Support/ContactsTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Books/AddressBook.h"
#include "Contacts/Books/AddressBookReader.h"
#include "Contacts/Commands/AddressBookCommands.h"
#include "Contacts/ContactsDatabase.h"
#include "Contacts/Models/ContactsPeerModel.h"
#include "Contacts/Tables/AddressGroupPeerDbProvider.h"
#include "Contacts/Tables/AddressPeerDbProvider.h"
#include "Models/VisibleRowsPrefetcher.h"
#include "Types/Contacts/AddressGroupPeer.h"
#include "Types/Contacts/AddressPeer.h"
#include "Types/Contacts/UniquePeer.h"

#include <XimssTestServer/ContactStore.h>
#include <XimssTestServer/Fault.h>
#include <XimssTestServer/ScriptedReply.h>
#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/XmlElement.h>

#include <QPointer>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

using Kestrune::Environment::XIMSSAgent;

namespace {

const QString Book = QStringLiteral("Contacts");

QString card(const QString& name, const QString& address, const QString& extra = QString())
{
    return QStringLiteral("<vCard><FN><VALUE>%1</VALUE></FN><EMAIL><INTERNET/><WORK/><VALUE>%2</VALUE></EMAIL>%3"
                          "</vCard>")
        .arg(name, address, extra);
}

QString groupCard(const QString& name, const QStringList& members)
{
    QString text = QStringLiteral("<vCardGroup><FN><VALUE>%1</VALUE></FN>").arg(name);
    for (const QString& member : members) {
        text += QStringLiteral("<MEMBER CN=\"%1\"><VALUE>%1</VALUE></MEMBER>").arg(member);
    }
    return text + QStringLiteral("</vCardGroup>");
}

} // namespace

/// One run of the client: alice's agent with its contacts plug-in on the kept database.
class Run
{
public:
    Run(AgentTest::Server& server, AgentTest::AccountsDb& accounts)
    {
        auto info = server.record();
        info->setUserName(QStringLiteral("alice@example.test"));
        agent = std::make_unique<XIMSSAgent>(accounts.db, info);
        agent->initializeAccountData(info);
        contacts = agent->getPlugin<ContactsManager>();
        book = contacts ? qobject_cast<AddressBook*>(contacts->getAddressBook()) : nullptr;
        if (contacts) {
            contacts->initialize();
        }
    }
    bool signIn()
    {
        agent->prepareState();
        return MaerluneTest::waitFor([this]() { return agent->state() == XIMSSAgent::Authorized; }, 10000);
    }
    /// Signs in and waits until the book's folder has been read, its cards included.
    bool signInAndRead()
    {
        QSignalSpy read(book, &FolderManager::finishedReadingMailbox);
        if (!signIn() || !MaerluneTest::waitFor([&]() { return read.count() > 0 && reader(); }, 10000)) {
            return false;
        }
        AddressBookReader* folderReader = reader();
        return MaerluneTest::waitFor(
            [&]() { return folderReader->folder()->getState() == Kestrune::Mail::Mailbox::Loaded; }, 10000);
    }
    AddressBookReader* reader() const { return book ? book->readerOf(Book) : nullptr; }

    std::unique_ptr<XIMSSAgent> agent;
    ContactsManager* contacts = nullptr;
    AddressBook* book = nullptr;
};

class TestAddressBook : public QObject
{
    Q_OBJECT

    AgentTest::Server m_server;
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    std::unique_ptr<QTemporaryDir> m_dir;

    std::unique_ptr<Run> run() { return std::make_unique<Run>(m_server, *m_accounts); }

    /// What the contacts database holds, read through a connection of the test's own.
    QStringList rows(const QString& sql) const
    {
        return AgentTest::tableRows(m_dir->filePath(QStringLiteral("alice@example.test_contacts.db")), sql);
    }
    QStringList requestsOf(const QString& tag) const { return m_server.requestForms(tag); }
    int put(const QString& xml)
    {
        int uid = 0;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            auto* book = state.findAccount(QStringLiteral("alice"))->mail.find(Book);
            uid = book ? XimssTest::appendContact(*book, xml) : 0;
        });
        return uid;
    }
    /// The subjects (the cards' names) of the cards on the server, sorted.
    QStringList serverNames()
    {
        QStringList names;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            const auto* book = state.findAccount(QStringLiteral("alice"))->mail.find(Book);
            for (const auto& message : book->messages) {
                const int at = message.raw.indexOf("\r\nSubject: ") + 11;
                names << QString::fromUtf8(message.raw.mid(at, message.raw.indexOf("\r\n", at) - at));
            }
        });
        names.sort();
        return names;
    }
    static bool runToEnd(AbstractCommand* command) { return ContactsTest::runToEnd(command); }
    /// Carol's card on the server, read into the book by a first run that then ends.
    bool carolReadOnce()
    {
        put(card(QStringLiteral("Carol Jensen"), QStringLiteral("carol@example.test")));
        auto first = run();
        return first->signInAndRead()
            && MaerluneTest::waitFor(
                [this]() { return rows(QStringLiteral("SELECT COUNT(*) FROM AddressBook")) == QStringList { "1" }; },
                10000);
    }
    QSharedPointer<AddressPeer> storedContact(Run& client, const QString& address) const
    {
        const auto found = AddressPeerDbProvider(client.contacts->getDbEngine())
                               .select(qMakePair(QStringLiteral("Peer"), QVariant(address)));
        return found.isEmpty() ? QSharedPointer<AddressPeer>() : found.first();
    }
    /// A client signed in with Carol's card, and a contact or group made there whose save the
    /// server has stored while it holds back the answer.
    struct HeldSave
    {
        std::unique_ptr<Run> client;
        QSharedPointer<UniquePeer> record;
        std::unique_ptr<QSignalSpy> saved; ///< the save's finished()
        QString made; ///< the card's name on the server
        QString table; ///< the record's table
        QString journal; ///< its journal
    };
    /// The stored row of the held save's record as a page shows it: the group by its local id,
    /// the contact by its address.
    QSharedPointer<UniquePeer> storedBrief(Run& client, bool group, const QSharedPointer<UniquePeer>& record)
    {
        if (group) {
            return AddressGroupPeerDbProvider(client.contacts->getDbEngine()).select(QList<QVariant> { record->iid() });
        }
        return storedContact(client, QStringLiteral("brief@example.test"));
    }
    /// The rows of a test on a held save: a contact or a group, the answer coming or a quit
    /// before it.
    static void heldSaveRows()
    {
        QTest::addColumn<bool>("group");
        QTest::addColumn<bool>("quitBeforeTheAnswer");
        QTest::newRow("contact, answer comes") << false << false;
        QTest::newRow("contact, quit before the answer") << false << true;
        QTest::newRow("group, answer comes") << true << false;
        QTest::newRow("group, quit before the answer") << true << true;
    }
    /// The held answer let go: to the client, which books it, or, once the client has quit, to
    /// nobody, and a new run signs in.
    bool answerOrQuit(HeldSave& held, bool quit)
    {
        if (quit) {
            held.client.reset();
            m_server.server.releaseHeldReplies(); // to a client that is gone
            m_server.reset();
            held.client = run();
            return held.client->signInAndRead();
        }
        m_server.server.releaseHeldReplies();
        return held.saved->count() > 0 || held.saved->wait(10000);
    }
    bool makeHeldSave(bool group, HeldSave& held)
    {
        put(card(QStringLiteral("Carol Jensen"), QStringLiteral("carol@example.test")));
        held.client = run();
        Run& client = *held.client;
        if (!client.signInAndRead()
            || !MaerluneTest::waitFor(
                [&] { return storedContact(client, QStringLiteral("carol@example.test")); }, 10000)) {
            return false;
        }
        m_server.server.injectFault(
            XimssTest::Fault::hold().on(XimssTest::Endpoint::Sync).forTag(QStringLiteral("contactAppend")));
        held.made = group ? QStringLiteral("Brief Team") : QStringLiteral("Brief Visit");
        held.table = group ? QStringLiteral("AddressBookGroup") : QStringLiteral("AddressBook");
        held.journal
            = group ? QStringLiteral("AddressGroupPeer_OfflineChanges") : QStringLiteral("AddressPeer_OfflineChanges");
        if (group) {
            auto team = QSharedPointer<AddressGroupPeer>::create(QStringLiteral("GROUP"), held.made);
            team->setDisplayName(held.made);
            team->append(QSharedPointer<Peer>::create(QStringLiteral("bob@example.test"), QStringLiteral("Bob")));
            held.record = team;
        } else {
            held.record = QSharedPointer<AddressPeer>::create(QStringLiteral("brief@example.test"), held.made);
        }
        auto* save = client.contacts->createPeerCommand<AddressBookSave>(held.record);
        if (!client.contacts->tryStoreLocalFor(held.record, client.book->getMailbox(Book), save)) {
            return false;
        }
        held.saved = std::make_unique<QSignalSpy>(save, &AbstractCommand::finished);
        const int heldBefore = m_server.server.heldReplies();
        save->exec();
        return MaerluneTest::waitFor(
                   [&] {
                       return serverNames() == QStringList { held.made, "Carol Jensen" };
                   },
                   10000)
            && MaerluneTest::waitFor([&] { return m_server.server.heldReplies() == heldBefore + 1; }, 10000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        ContactsDatabase::registerAccountPreparation();
        AddressBook::registerBooks();
        QVERIFY(m_server.start());
        m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("contacts-accounts"));
        QVERIFY(m_accounts->ok);
    }
    void init()
    {
        m_server.reset();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(AgentManager::instance()->init(m_dir->path(), false));
        m_server.server.withState([](XimssTest::ServerState& state) {
            XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            alice->mail.mailboxes.remove(Book);
            XimssTest::Mailbox book;
            book.name = Book;
            book.mailboxClass = QStringLiteral("IPF.Contact");
            alice->mail.mailboxes.insert(Book, book);
            state.defaultPrefs.insert(
                QStringLiteral("ContactsBox"), XimssTest::XmlElement(QStringLiteral("ContactsBox")).setText(Book));
        });
    }
    void cleanup() { m_dir.reset(); }

    void contactsAndGroupsAreReadIntoTheirTables()
    {
        put(card(QStringLiteral("Carol Jensen"), QStringLiteral("carol@example.test"),
            QStringLiteral("<ORG><ORGNAME>Example Ltd</ORGNAME></ORG><TEL><CELL/><VALUE>+1 555 0100</VALUE></TEL>")));
        put(card(QStringLiteral("François Dupont"), QStringLiteral("f.dupont@partner.example")));
        put(groupCard(QStringLiteral("Design team"), { QStringLiteral("carol@example.test") }));

        auto client = run();
        QVERIFY(client->book);
        QSignalSpy added(client->book, &AddressBook::addedPeer);
        QVERIFY(client->signInAndRead());
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT Peer, DisplayName, Folder, ObjectState, Organization FROM AddressBook "
                                "ORDER BY Peer")),
            (QStringList { "carol@example.test|Carol Jensen|Contacts|5|Example Ltd",
                "f.dupont@partner.example|François Dupont|Contacts|5|" }),
            10000);
        QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT DisplayName, Folder, ObjectState FROM AddressBookGroup")),
            QStringList { "Design team|Contacts|5" }, 10000);
        QVERIFY(rows(QStringLiteral("SELECT PeerList FROM AddressBookGroup")).value(0).contains("carol@example.test"));
        QCOMPARE(added.count(), 3);
        // The card was read whole: the phone number came with it.
        const auto carol = storedContact(*client, QStringLiteral("carol@example.test"));
        QVERIFY(carol);
        QCOMPARE(carol->getPhoneList().size(), 1);
        QCOMPARE(carol->getPhoneList().first().getValue(), QStringLiteral("+1 555 0100"));
        QCOMPARE(client->reader()->filesCount(), 3);
        // Lookups by address reach the stored books, also from another thread (on its own
        // connection).
        const auto found
            = client->contacts->findPeer(QStringLiteral("carol@example.test"), ContactPeerItem::AddressBook)
                  .dynamicCast<AddressPeer>();
        QVERIFY(found);
        QCOMPARE(found->getDisplayName(), QStringLiteral("Carol Jensen"));
        QVERIFY(!client->contacts->findPeer(QStringLiteral("carol@example.test"), ContactPeerItem::Domain));
        QSharedPointer<Peer> fromThread;
        std::unique_ptr<QThread> lookup(QThread::create(
            [&]() { fromThread = client->contacts->findPeer(QStringLiteral("f.dupont@partner.example")); }));
        lookup->start();
        QVERIFY(lookup->wait(10000));
        QVERIFY(fromThread);
        QCOMPARE(fromThread->getDisplayName(), QStringLiteral("François Dupont"));
        // New contacts go to the book that the preference "ContactsBox" names.
        QTRY_VERIFY_WITH_TIMEOUT(client->contacts->defaultAddressBook(), 10000);
        QCOMPARE(client->contacts->defaultAddressBook()->fullName(), Book);

        // The next start opens the folder again: the stored rows wait to be confirmed (state 6)
        // and are checked one by one as they are shown. Carol's card went away meanwhile.
        const QStringList before = rows(QStringLiteral("SELECT IID, UID FROM AddressBook ORDER BY IID"));
        const auto dupont = storedContact(*client, QStringLiteral("f.dupont@partner.example"));
        client.reset();
        m_server.reset();
        m_server.server.withState([&](XimssTest::ServerState& state) {
            QVERIFY(XimssTest::removeContact(state, QStringLiteral("alice"), Book, carol->uid()));
        });
        auto second = run();
        QCOMPARE(second->reader() ? second->reader()->filesCount() : -1, 3);
        QVERIFY(second->signInAndRead());
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT ObjectState FROM AddressBook")), (QStringList { "6", "6" }), 10000);
        QCOMPARE(rows(QStringLiteral("SELECT IID, UID FROM AddressBook ORDER BY IID")), before);
        QSignalSpy removed(second->book, &AddressBook::removedPeer);
        // Asked twice while the first check runs: one request.
        second->book->fetchHeadersFor(storedContact(*second, QStringLiteral("f.dupont@partner.example")));
        second->book->fetchHeadersFor(storedContact(*second, QStringLiteral("f.dupont@partner.example")));
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT ObjectState FROM AddressBook WHERE IID = %1").arg(dupont->iid())),
            QStringList { "5" }, 10000);
        QCOMPARE(requestsOf(QStringLiteral("folderBrowse")).size(), 1);
        // Reading the contact list's rows, every cell in every role and through a sorting proxy,
        // checks nothing on the server.
        std::unique_ptr<ContactsPeerModel> list(
            ContactsPeerModel::createContactsPeerModel(second->agent.get(), nullptr));
        list->select();
        QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 3, 10000);
        QSortFilterProxyModel sorted;
        sorted.setSourceModel(list.get());
        sorted.sort(0, Qt::DescendingOrder);
        for (int row = 0; row < 3; ++row) {
            list->data(list->index(row, 0), Qt::DisplayRole);
            QTRY_VERIFY_WITH_TIMEOUT(
                list->data(list->index(row, 0), BaseContactsPeerModel::isLoadedData).toBool(), 10000);
        }
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < sorted.columnCount(); ++column) {
                for (int role = Qt::DisplayRole; role <= BaseContactsPeerModel::rEmailEntryType; ++role) {
                    sorted.index(row, column).data(role);
                }
            }
        }
        QTest::qWait(200); // proves that nothing is sent
        QCOMPARE(requestsOf(QStringLiteral("folderBrowse")).size(), 1);
        // The list checks the rows it is told are shown, once each while the check runs:
        // Carol is gone, the group is confirmed.
        QCOMPARE(list->prefetcher()->prefetch({ 0, 1, 2 }), 2);
        QCOMPARE(list->prefetcher()->prefetch({ 0, 1, 2 }), 0);
        QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT IID, Peer, ObjectState FROM AddressBook")),
            QStringList { QStringLiteral("%1|f.dupont@partner.example|5").arg(dupont->iid()) }, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT ObjectState FROM AddressBookGroup")), QStringList { "5" }, 10000);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(requestsOf(QStringLiteral("folderBrowse")).size(), 3);
    }

    void cardsAddedAndRemovedOnTheServerFollowWhileSignedIn()
    {
        const int carol = put(card(QStringLiteral("Carol Jensen"), QStringLiteral("carol@example.test")));
        auto client = run();
        QVERIFY(client->signInAndRead());
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT Peer FROM AddressBook")), QStringList { "carol@example.test" }, 10000);

        QSignalSpy removed(client->book, &AddressBook::removedPeer);
        m_server.server.withState([&](XimssTest::ServerState& state) {
            QVERIFY(XimssTest::removeContact(state, QStringLiteral("alice"), Book, carol));
            QVERIFY(XimssTest::putContact(state, QStringLiteral("alice"), Book,
                card(QStringLiteral("Erin O'Neill"), QStringLiteral("erin@example.test"))));
        });
        QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT Peer, DisplayName FROM AddressBook")),
            QStringList { "erin@example.test|Erin O'Neill" }, 10000);
        QCOMPARE(removed.count(), 1);
    }

    // The folder list (and the access list it asks for) writes its own columns of the folder's
    // row, never the reader's counters: those the reader writes no further than the cards it
    // has stored. Before, the list wrote the whole row, and a UID mark that had passed cards
    // still on their way (taken from the live folder) with it: a start after a kill then never
    // listed those cards, and a queued save whose card the server held went a second time.
    void theFolderListLeavesTheReadersCountersAlone()
    {
        const int carol = put(card(QStringLiteral("Carol Jensen"), QStringLiteral("carol@example.test")));
        auto client = run();
        QVERIFY(client->signInAndRead());
        const QString mark = QStringLiteral("SELECT UIDNext FROM AddressBookFolder WHERE Name = 'Contacts'");
        QTRY_COMPARE_WITH_TIMEOUT(rows(mark), QStringList { QString::number(carol + 1) }, 10000);

        // The live folder's mark as it stands while reported cards are still being read.
        client->reader()->folder()->setUidNext(carol + 5);
        const int acls = requestsOf(QStringLiteral("mailboxACLList")).size();
        QSignalSpy listed(client->book, &FolderManager::finishedReadingMailboxes);
        client->book->readMailboxList();
        QVERIFY(listed.count() > 0 || listed.wait(10000));
        QTRY_VERIFY_WITH_TIMEOUT(requestsOf(QStringLiteral("mailboxACLList")).size() > acls, 10000);
        QTest::qWait(200); // lets the access list's answer be taken in
        QCOMPARE(rows(mark), QStringList { QString::number(carol + 1) });
    }

    // A card the server reports again is stored only where it differs from its row: one that
    // the row holds already (its message's flags changed, or this client's own save read back)
    // leaves the row alone, one changed on another device is stored. The book tells of the
    // card either way.
    void aCardReadAgainIsStoredOnlyWhenItChanged_data()
    {
        QTest::addColumn<QString>("serverName");
        QTest::newRow("the card the row holds") << QStringLiteral("Carol Jensen");
        QTest::newRow("changed on another device") << QStringLiteral("Carol Jensen-Berg");
    }
    void aCardReadAgainIsStoredOnlyWhenItChanged()
    {
        QFETCH(QString, serverName);
        put(card(QStringLiteral("Carol Jensen"), QStringLiteral("carol@example.test")));
        auto client = run();
        QVERIFY(client->signInAndRead());
        QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT DisplayName, ObjectState FROM AddressBook")),
            QStringList { "Carol Jensen|5" }, 10000);
        AddressBookReader* reader = client->reader();
        QTRY_VERIFY_WITH_TIMEOUT(!reader->isReadingCards(), 10000);
        const RowWrites::Run sql = [this](const QString& statement) { return rows(statement); };
        QVERIFY(RowWrites::watchUnchanged(sql, QStringLiteral("AddressBook")));

        QSignalSpy updated(client->book, &AddressBook::updatedPeer);
        QSignalSpy added(client->book, &AddressBook::addedPeer);
        // Carol's message changes in place (its flags, and on another device its card); a new
        // card makes the server tell the open book, whose sync reports both.
        m_server.server.withState([&](XimssTest::ServerState& state) {
            auto* book = state.findAccount(QStringLiteral("alice"))->mail.find(Book);
            QVERIFY(book && book->messages.size() == 1);
            auto& message = book->messages.first();
            message.flags << QStringLiteral("Flagged");
            message.raw = XimssTest::contactMessageText(card(serverName, QStringLiteral("carol@example.test")));
            message.details.reset();
            message.reportFields.reset();
            QVERIFY(XimssTest::putContact(state, QStringLiteral("alice"), Book,
                card(QStringLiteral("Dave Lee"), QStringLiteral("dave@example.test"))));
        });
        QTRY_VERIFY_WITH_TIMEOUT(added.count() == 1 && !updated.isEmpty() && !reader->isReadingCards(), 10000);
        QTest::qWait(100); // proves that nothing more is written
        QCOMPARE(RowWrites::unchanged(sql), QStringList());
        QCOMPARE(rows(QStringLiteral("SELECT DisplayName, ObjectState FROM AddressBook ORDER BY Peer")),
            (QStringList { serverName + QStringLiteral("|5"), "Dave Lee|5" }));
        QStringList told;
        for (const auto& arguments : qAsConst(updated)) {
            const auto record = arguments.value(0).value<QSharedPointer<Peer>>();
            told << (record ? record->getDisplayName() : QStringLiteral("(rows)"));
        }
        QCOMPARE(told, QStringList { serverName });
    }

    // The book tells of a folder's rows moved or removed, and of a failed step, once it has let
    // its lock go: a receiver may wait for another thread that asks the book for something.
    void theBookTellsOfAFoldersRowsOutsideItsLock()
    {
        auto client = run();
        QVERIFY(client->book);
        AddressBook* book = client->book;
        const auto folder = QSharedPointer<Kestrune::Mail::Mailbox>::create(QStringLiteral("Renamed"));
        QSignalSpy updated(book, &AddressBook::updatedPeer);
        QSignalSpy failed(book, &FolderManager::error);
        QStringList blocked;
        {
            ThreadTest::LockProbe probe([book]() { book->fetchHeadersFor(QSharedPointer<AddressPeer>()); });
            probe.watch(book, &AddressBook::updatedPeer, QStringLiteral("updatedPeer"));
            probe.watch(book, &FolderManager::error, QStringLiteral("error"));
            book->renameLocalMailbox(folder, Book);
            book->removeLocalMailbox(folder);
            // The steps that fail: the journal of the replay, then the group rows of a rename.
            QSqlQuery drop(client->contacts->getDbEngine());
            QVERIFY(drop.exec(QStringLiteral("DROP TABLE AddressPeer_OfflineChanges")));
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("AddressPeer_OfflineChanges")));
            book->syncPeerActions(folder);
            QVERIFY(drop.exec(QStringLiteral("DROP TABLE AddressBookGroup")));
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("AddressBookGroup")));
            book->renameLocalMailbox(folder, Book);
            blocked = probe.blocked();
        }
        QCOMPARE(updated.count(), 2);
        QCOMPARE(failed.count(), 2);
        QCOMPARE(blocked, QStringList());
    }

    // A book's folder that goes (a subscription dropped) while the end of its read is on its
    // way: the reader is freed first, by its deleteLater(), and the queued end goes with it
    // (it used the freed reader).
    void aReaderRemovedWhileTheEndOfItsReadIsOnItsWayTakesTheEndWithIt()
    {
        auto client = run();
        QVERIFY(client->book);
        QVERIFY(client->signInAndRead());
        QPointer<AddressBookReader> reader = client->reader();
        QVERIFY(reader);
        client->book->autoRemoveMailbox(reader->folder());
        // Told after the removal, as from the agent's thread: queued behind the deleteLater().
        Q_EMIT reader->readFinished();
        // The end of the read's sync may still run on the worker: the reader goes after it.
        QTRY_VERIFY_WITH_TIMEOUT(!reader, 10000);
        QCoreApplication::processEvents();
        QCOMPARE(client->reader(), nullptr);
    }

    // A book's folder that goes while the end of its sync runs on the agent's worker: the
    // reader leaves the book at once and is freed once that end is done, never under it (it
    // was freed on the book's thread while the completion still ran in it).
    void aReaderRemovedWhileItsSyncEndsOnTheWorkerGoesOnceTheEndIsDone()
    {
        auto client = run();
        QVERIFY(client->book);
        QVERIFY(client->signInAndRead());
        QPointer<AddressBookReader> reader = client->reader();
        QVERIFY(reader);
        const auto folder = reader->folder();
        QSemaphore inside;
        QSemaphore removed;
        std::atomic<bool> held { false };
        std::atomic<bool> onWorker { false };
        std::atomic<bool> letGo { false };
        // The next end of a sync waits inside its completion until the folder was removed.
        connect(
            reader.data(), &FolderReader::syncFinished, reader.data(),
            [&]() {
                if (held.exchange(true)) {
                    return;
                }
                onWorker = QThread::currentThread() != QCoreApplication::instance()->thread();
                inside.release();
                letGo = removed.tryAcquire(1, MaerluneTest::scaledTimeout(20000));
            },
            Qt::DirectConnection);
        QVERIFY(QMetaObject::invokeMethod(reader.data(), "folderSync"));
        QVERIFY(MaerluneTest::waitFor([&]() { return inside.available() > 0; }, 10000));
        QVERIFY(onWorker);

        client->book->autoRemoveMailbox(folder);
        QCOMPARE(client->reader(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool keptWhileItsEndRuns = !reader.isNull();
        removed.release();
        QVERIFY(keptWhileItsEndRuns);
        QTRY_VERIFY_WITH_TIMEOUT(!reader, 10000);
        QVERIFY(letGo);
        // Nothing of the reader runs any more: a later sync of the folder finds no reader.
        QCOMPARE(client->reader(), nullptr);
    }

    void aNewContactIsSavedAndTakesTheServersUid()
    {
        auto client = run();
        QVERIFY(client->signInAndRead());
        auto contact = QSharedPointer<AddressPeer>::create(QStringLiteral("dmitri@elsewhere.org"), "Dmitri Volkov");
        contact->addEmail(ExtendedEMail(ExtendedEMail::Home, QStringLiteral("dmitri@elsewhere.org")));
        QVERIFY(client->contacts->tryStoreLocal(contact, client->book->getMailbox(Book)));
        QCOMPARE(contact->objectState(), Kestrune::Environment::osNew);
        QCOMPARE(rows(QStringLiteral("SELECT ObjectState, UID FROM AddressBook")), QStringList { "1|0" });

        auto* command = client->contacts->createPeerCommand<AddressBookSave>(contact);
        QVERIFY(command);
        QSignalSpy updated(client->book, &AddressBook::updatedPeer);
        QVERIFY(runToEnd(command));

        const QString view = client->book->getMailbox(Book)->getFetchViewName();
        QCOMPARE(requestsOf(QStringLiteral("contactAppend")),
            QStringList { QStringLiteral("folder=%1 targetMailbox=Contacts report=uid <vCard>").arg(view) });
        QCOMPARE(serverNames(), QStringList { "Dmitri Volkov" });
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT ObjectState, UID > 0 FROM AddressBook")), QStringList { "5|1" }, 10000);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM AddressPeer_OfflineChanges")), QStringList { "0" });
        QVERIFY(contact->uid() > 0);
        QVERIFY(updated.count() >= 1);
        // The server's own report of the new card finds the row by its UID: still one row.
        QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT COUNT(*) FROM AddressBook")), QStringList { "1" }, 10000);

        // A change of the stored contact replaces its card on the server.
        m_server.reset();
        contact->setDisplayName(QStringLiteral("Dmitri A. Volkov"));
        QVERIFY(client->contacts->tryStoreLocal(contact, client->book->getMailbox(Book)));
        QCOMPARE(contact->objectState(), Kestrune::Environment::osChanged);
        const int oldUid = contact->uid();
        QVERIFY(runToEnd(client->contacts->createPeerCommand<AddressBookSave>(contact)));
        QCOMPARE(requestsOf(QStringLiteral("contactAppend")),
            QStringList { QStringLiteral("folder=%1 targetMailbox=Contacts report=uid replacesUID=%2 "
                                         "checkOld=yes <vCard>")
                              .arg(view)
                              .arg(oldUid) });
        QCOMPARE(serverNames(), QStringList { "Dmitri A. Volkov" });
        QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT DisplayName, ObjectState FROM AddressBook")),
            QStringList { "Dmitri A. Volkov|5" }, 10000);
    }

    // A new contact and its queued save are kept together: when the journal row cannot be
    // written, the contact's row goes with it and nothing is announced; once it can, both are
    // written and the save reaches the server.
    void aNewContactWhoseJournalRowCannotBeWrittenIsNotKept()
    {
        auto client = run();
        QVERIFY(client->signInAndRead());
        auto full = std::make_unique<JournalTest::FailingJournal>(
            client->contacts->getDbEngine(), QStringLiteral("AddressPeer_OfflineChanges"));
        QVERIFY(full->isArmed());
        QSignalSpy added(client->book, &AddressBook::addedPeer);
        auto lost = QSharedPointer<AddressPeer>::create(QStringLiteral("lost@elsewhere.org"), "Lost");
        QVERIFY(!client->contacts->tryStoreLocalFor(
            lost, client->book->getMailbox(Book), client->contacts->createPeerCommand<AddressBookSave>(lost)));
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM AddressBook")), QStringList { "0" });
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM AddressPeer_OfflineChanges")), QStringList { "0" });
        QCOMPARE(added.count(), 0);

        full.reset();
        auto kept = QSharedPointer<AddressPeer>::create(QStringLiteral("kept@elsewhere.org"), "Kept");
        auto* save = client->contacts->createPeerCommand<AddressBookSave>(kept);
        QVERIFY(client->contacts->tryStoreLocalFor(kept, client->book->getMailbox(Book), save));
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM AddressPeer_OfflineChanges")), QStringList { "1" });
        QTRY_COMPARE(added.count(), 1);
        QVERIFY(runToEnd(save));
        QCOMPARE(serverNames(), QStringList { "Kept" });
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT ObjectState, UID > 0 FROM AddressBook")), QStringList { "5|1" }, 10000);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM AddressPeer_OfflineChanges")), QStringList { "0" });
    }

    void aGroupIsSavedAsItsGroupCard()
    {
        auto client = run();
        QVERIFY(client->signInAndRead());
        auto group = QSharedPointer<AddressGroupPeer>::create(QStringLiteral("GROUP"), QStringLiteral("Reviewers"));
        group->append(QSharedPointer<Peer>::create(QStringLiteral("bob@example.test"), QStringLiteral("Bob")));
        QVERIFY(client->contacts->tryStoreLocal(group, client->book->getMailbox(Book)));
        QVERIFY(runToEnd(client->contacts->createPeerCommand<AddressBookSave>(group)));
        QCOMPARE(requestsOf(QStringLiteral("contactAppend")),
            QStringList { QStringLiteral("folder=%1 targetMailbox=Contacts report=uid <vCardGroup>")
                              .arg(client->book->getMailbox(Book)->getFetchViewName()) });
        QCOMPARE(serverNames(), QStringList { "Reviewers" });
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT DisplayName, ObjectState, UID > 0 FROM AddressBookGroup")),
            QStringList { "Reviewers|5|1" }, 10000);
        QVERIFY(rows(QStringLiteral("SELECT PeerList FROM AddressBookGroup")).value(0).contains("bob@example.test"));
    }

    void aSaveMadeOfflineIsReplayedOnceAfterSignIn()
    {
        QVERIFY(carolReadOnce());
        // Offline: the folder is known, the session is not there.
        m_server.reset();
        auto offline = run();
        auto contact = QSharedPointer<AddressPeer>::create(QStringLiteral("erin@example.test"), "Erin O'Neill");
        QVERIFY(offline->contacts->tryStoreLocal(contact, offline->book->getMailbox(Book)));
        auto* command = offline->contacts->createPeerCommand<AddressBookSave>(contact);
        QSignalSpy failed(command, &AbstractCommand::failed);
        QVERIFY(runToEnd(command));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(rows(QStringLiteral("SELECT Command FROM AddressPeer_OfflineChanges")), QStringList { "save" });
        QCOMPARE(rows(QStringLiteral("SELECT ObjectState FROM AddressBook WHERE Peer = 'erin@example.test'")),
            QStringList { "1" });
        QVERIFY(requestsOf(QStringLiteral("contactAppend")).isEmpty());

        // Signed in: the folder is read, then the queued save runs, once.
        QVERIFY(offline->signInAndRead());
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT COUNT(*) FROM AddressPeer_OfflineChanges")), QStringList { "0" }, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT ObjectState, UID > 0 FROM AddressBook WHERE Peer = 'erin@example.test'")),
            QStringList { "5|1" }, 10000);
        QCOMPARE(requestsOf(QStringLiteral("contactAppend")).size(), 1);
        QCOMPARE(serverNames(), (QStringList { "Carol Jensen", "Erin O'Neill" }));

        // A later sign-in has nothing left to replay.
        offline.reset();
        m_server.reset();
        auto again = run();
        QVERIFY(again->signInAndRead());
        QTest::qWait(200); // proves that nothing more is sent
        QVERIFY(requestsOf(QStringLiteral("contactAppend")).isEmpty());
        QCOMPARE(serverNames(), (QStringList { "Carol Jensen", "Erin O'Neill" }));
    }

    void aRefusedSaveKeepsItsErrorAndIsNotSentAgain()
    {
        auto client = run();
        QVERIFY(client->signInAndRead());
        m_server.server.scriptReply(QStringLiteral("contactAppend"),
            XimssTest::ScriptedReply::error(403, QStringLiteral("no right to insert")));
        auto contact = QSharedPointer<AddressPeer>::create(QStringLiteral("mallory@example.test"), "Mallory");
        QVERIFY(client->contacts->tryStoreLocal(contact, client->book->getMailbox(Book)));
        auto* command = client->contacts->createPeerCommand<AddressBookSave>(contact);
        QSignalSpy errors(command, &AbstractCommand::error);
        QVERIFY(runToEnd(command));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().first().value<NotificationError>().header(), QStringLiteral("Failed to save"));
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT ObjectState FROM AddressBook")), QStringList { "8" }, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT ErrorInfo FROM AddressPeer_OfflineChanges")).value(0).contains("403"), 10000);

        // The next read of the folder leaves the refused change where it is.
        m_server.server.clearScriptsAndFaults();
        m_server.reset();
        client.reset();
        auto second = run();
        QVERIFY(second->signInAndRead());
        QTest::qWait(200); // proves that nothing more is sent
        QVERIFY(requestsOf(QStringLiteral("contactAppend")).isEmpty());
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM AddressPeer_OfflineChanges")), QStringList { "1" });
    }

    void removals()
    {
        const int carolUid = put(card(QStringLiteral("Carol Jensen"), QStringLiteral("carol@example.test")));
        auto client = run();
        QVERIFY(client->signInAndRead());
        QTRY_VERIFY_WITH_TIMEOUT(storedContact(*client, QStringLiteral("carol@example.test")), 10000);

        // A card of the server: "messageRemove", and the row goes when the folder reports it.
        const auto carol = storedContact(*client, QStringLiteral("carol@example.test"));
        QVERIFY(runToEnd(client->contacts->createPeerCommand<AddressBookRemove>(carol)));
        QCOMPARE(requestsOf(QStringLiteral("messageRemove")),
            QStringList { QStringLiteral("folder=%1 mode=Immediately <UID>%2")
                              .arg(client->book->getMailbox(Book)->getFetchViewName())
                              .arg(carolUid) });
        QVERIFY(serverNames().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT COUNT(*) FROM AddressBook")), QStringList { "0" }, 10000);

        // A contact made here and never sent: deleted here at once, no command, no request.
        m_server.reset();
        auto local = QSharedPointer<AddressPeer>::create(QStringLiteral("temp@example.test"), "Temp");
        QVERIFY(client->contacts->tryStoreLocal(local, client->book->getMailbox(Book)));
        QVERIFY(!client->contacts->createPeerCommand<AddressBookRemove>(local));
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM AddressBook")), QStringList { "0" });

        // A contact without UID whose save the server refused (state 8): the removal ends here,
        // with the row and its queued save.
        m_server.server.scriptReply(
            QStringLiteral("contactAppend"), XimssTest::ScriptedReply::error(403, QStringLiteral("no right")));
        auto refused = QSharedPointer<AddressPeer>::create(QStringLiteral("refused@example.test"), "Refused");
        QVERIFY(client->contacts->tryStoreLocal(refused, client->book->getMailbox(Book)));
        QVERIFY(runToEnd(client->contacts->createPeerCommand<AddressBookSave>(refused)));
        QTRY_COMPARE_WITH_TIMEOUT(refused->objectState(), Kestrune::Environment::osError, 10000);
        auto* remove = client->contacts->createPeerCommand<AddressBookRemove>(refused);
        QVERIFY(remove);
        QSignalSpy removed(client->book, &AddressBook::removedPeer);
        QVERIFY(runToEnd(remove));
        QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT COUNT(*) FROM AddressBook")), QStringList { "0" }, 10000);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM AddressPeer_OfflineChanges")), QStringList { "0" });
        QVERIFY(requestsOf(QStringLiteral("messageRemove")).isEmpty());
        QCOMPARE(removed.count(), 1);

        // A card the server no longer has ("not found"): an earlier run removed it and ended
        // before its answer. The removal is done: the row and its journal go.
        m_server.server.clearScriptsAndFaults();
        m_server.server.withState([&](XimssTest::ServerState& state) {
            QVERIFY(XimssTest::putContact(state, QStringLiteral("alice"), Book,
                card(QStringLiteral("Dana Gone"), QStringLiteral("dana@example.test"))));
        });
        QTRY_VERIFY_WITH_TIMEOUT(storedContact(*client, QStringLiteral("dana@example.test")), 10000);
        m_server.server.scriptReply(
            QStringLiteral("messageRemove"), XimssTest::ScriptedReply::error(404, QStringLiteral("Message not found")));
        auto* gone = client->contacts->createPeerCommand<AddressBookRemove>(
            storedContact(*client, QStringLiteral("dana@example.test")));
        QSignalSpy goneErrors(gone, &AbstractCommand::error);
        QVERIFY(runToEnd(gone));
        QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT COUNT(*) FROM AddressBook")), QStringList { "0" }, 10000);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM AddressPeer_OfflineChanges")), QStringList { "0" });
        QCOMPARE(goneErrors.count(), 0);
        QCOMPARE(removed.count(), 2);
    }

    // A view's copy of a contact read before its save was booked still says "new", without
    // UID, while the row already carries the server's UID: the removal asks the server all
    // the same (the card goes there, not only here). The same for a group.
    void aRemovalOfACopyReadBeforeTheSaveWasBookedReachesTheServer()
    {
        auto client = run();
        QVERIFY(client->signInAndRead());
        auto contact = QSharedPointer<AddressPeer>::create(QStringLiteral("dana@example.test"), "Dana");
        contact->addEmail(ExtendedEMail(ExtendedEMail::Home, QStringLiteral("dana@example.test")));
        QVERIFY(client->contacts->tryStoreLocal(contact, client->book->getMailbox(Book)));
        auto group = QSharedPointer<AddressGroupPeer>::create(QStringLiteral("GROUP"), QStringLiteral("Team"));
        group->append(QSharedPointer<Peer>::create(QStringLiteral("bob@example.test"), QStringLiteral("Bob")));
        QVERIFY(client->contacts->tryStoreLocal(group, client->book->getMailbox(Book)));
        // What a page read of the rows gave before the saves' answers.
        const auto shownContact = storedContact(*client, QStringLiteral("dana@example.test"));
        const auto shownGroup
            = AddressGroupPeerDbProvider(client->contacts->getDbEngine()).select(QList<QVariant> { group->iid() });
        QVERIFY(shownContact && shownGroup);
        QCOMPARE(shownContact->objectState(), Kestrune::Environment::osNew);
        QCOMPARE(shownGroup->objectState(), Kestrune::Environment::osNew);

        QVERIFY(runToEnd(client->contacts->createPeerCommand<AddressBookSave>(contact)));
        QVERIFY(runToEnd(client->contacts->createPeerCommand<AddressBookSave>(group)));
        QTRY_COMPARE_WITH_TIMEOUT(serverNames(), (QStringList { "Dana", "Team" }), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT ObjectState, UID > 0 FROM AddressBook")), QStringList { "5|1" }, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT ObjectState, UID > 0 FROM AddressBookGroup")), QStringList { "5|1" }, 10000);
        QCOMPARE(shownContact->uid(), 0);

        QSignalSpy removed(client->book, &AddressBook::removedPeer);
        auto* removeContact = client->contacts->createPeerCommand<AddressBookRemove>(shownContact);
        QVERIFY(removeContact);
        QVERIFY(runToEnd(removeContact));
        auto* removeGroup = client->contacts->createPeerCommand<AddressBookRemove>(shownGroup);
        QVERIFY(removeGroup);
        QVERIFY(runToEnd(removeGroup));
        QTRY_VERIFY_WITH_TIMEOUT(serverNames().isEmpty(), 10000);
        QCOMPARE(requestsOf(QStringLiteral("messageRemove")).size(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT COUNT(*) FROM AddressBook")), QStringList { "0" }, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT COUNT(*) FROM AddressBookGroup")), QStringList { "0" }, 10000);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM AddressPeer_OfflineChanges")), QStringList { "0" });
        QCOMPARE(removed.count(), 2);

        // A contact the server never had is still removed here only, from a copy as from the row.
        m_server.reset();
        auto local = QSharedPointer<AddressPeer>::create(QStringLiteral("temp@example.test"), "Temp");
        QVERIFY(client->contacts->tryStoreLocal(local, client->book->getMailbox(Book)));
        QVERIFY(!client->contacts->createPeerCommand<AddressBookRemove>(
            storedContact(*client, QStringLiteral("temp@example.test"))));
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM AddressBook")), QStringList { "0" });
        QVERIFY(requestsOf(QStringLiteral("messageRemove")).isEmpty());
    }

    // An offline change of a contact commits its row and its journal row together: at the
    // kill point between the two writes another connection still sees the book as it was,
    // afterwards both are there, once. The next sign-in sends the change once and leaves the
    // row in step with the server.
    void anOfflineChangeIsCommittedWithItsJournalRowAndSentOnce_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<ContactsTest::OfflineChangeCase>("expected");
        // Carol's row, untouched, waits to be confirmed after the new read of the folder (6).
        QTest::newRow("new contact") << "new"
                                     << ContactsTest::OfflineChangeCase {
                                            { "carol@example.test|Carol Jensen|5", "erin@example.test|Erin O'Neill|1",
                                                "journal|save" },
                                            "contactAppend", { "Carol Jensen", "Erin O'Neill" },
                                            { "carol@example.test|Carol Jensen|6", "erin@example.test|Erin O'Neill|5" }
                                        };
        QTest::newRow("changed contact") << "update"
                                         << ContactsTest::OfflineChangeCase { { "carol@example.test|Carol J. Jensen|3",
                                                                                  "journal|save" },
                                                "contactAppend", { "Carol J. Jensen" },
                                                { "carol@example.test|Carol J. Jensen|5" } };
        QTest::newRow("removed contact") << "remove"
                                         << ContactsTest::OfflineChangeCase { { "carol@example.test|Carol Jensen|3",
                                                                                  "journal|remove" },
                                                "messageRemove", {}, {} };
    }
    void anOfflineChangeIsCommittedWithItsJournalRowAndSentOnce()
    {
        QFETCH(QString, change);
        QFETCH(ContactsTest::OfflineChangeCase, expected);
        QVERIFY(carolReadOnce());
        m_server.reset();
        const auto committed = [this]() {
            return rows(QStringLiteral("SELECT Peer, DisplayName, ObjectState FROM AddressBook ORDER BY Peer"))
                + rows(QStringLiteral("SELECT 'journal', Command FROM AddressPeer_OfflineChanges ORDER BY ID"));
        };
        const QStringList before = committed();
        QCOMPARE(before, QStringList { "carol@example.test|Carol Jensen|5" });

        // Offline: the change is journalled and its command fails at once.
        auto offline = run();
        const auto folder = offline->book->getMailbox(Book);
        QVERIFY(folder);
        AbstractCommand* command = nullptr;
        {
            JournalTest::KillPointProbe probe(committed);
            if (change == QLatin1String("new")) {
                auto erin = QSharedPointer<AddressPeer>::create(QStringLiteral("erin@example.test"), "Erin O'Neill");
                command = offline->contacts->createPeerCommand<AddressBookSave>(erin);
                QVERIFY(offline->contacts->tryStoreLocalFor(erin, folder, command));
            } else if (change == QLatin1String("update")) {
                const auto carol = storedContact(*offline, QStringLiteral("carol@example.test"));
                QVERIFY(carol);
                carol->setDisplayName(QStringLiteral("Carol J. Jensen"));
                command = offline->contacts->createPeerCommand<AddressBookSave>(carol);
                QVERIFY(offline->contacts->tryStoreLocalFor(carol, folder, command));
            } else {
                command = offline->contacts->createPeerCommand<AddressBookRemove>(
                    storedContact(*offline, QStringLiteral("carol@example.test")));
            }
            QCOMPARE(ContactsTest::failuresOffline(command), 1);
            QCOMPARE(probe.passed(), 1);
            QCOMPARE(probe.seen(), before);
        }
        QCOMPARE(committed(), expected.journalled);
        QVERIFY(requestsOf(expected.request).isEmpty());

        // Signed in: the folder is read and the change replayed, once.
        QVERIFY(offline->signInAndRead());
        QTRY_COMPARE_WITH_TIMEOUT(committed(), expected.storedAfter, 10000);
        QCOMPARE(serverNames(), expected.serverAfter);
        QTest::qWait(200); // proves that nothing more is sent
        QCOMPARE(requestsOf(expected.request).size(), 1);
        QCOMPARE(committed(), expected.storedAfter);
    }

    // A save that the server carries out while the client ends before its answer: the next
    // start finds the card among the folder's cards and books the save done. Nothing is sent
    // again, so no second card for a new contact and no refused replacement of a card that is
    // gone already; the contact shows once, in step with the server.
    void aSaveWhoseAnswerIsLostIsNotDoneAgain_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("serverAfter");
        QTest::addColumn<QStringList>("storedAfter");
        // Carol's row, untouched, waits to be confirmed after the new read of the folder (6).
        QTest::newRow("new contact") << "new" << QStringList { "Carol Jensen", "Erin O'Neill" }
                                     << QStringList { "carol@example.test|Carol Jensen|6",
                                            "erin@example.test|Erin O'Neill|5" };
        QTest::newRow("changed contact") << "changed" << QStringList { "Carol J. Jensen" }
                                         << QStringList { "carol@example.test|Carol J. Jensen|5" };
        QTest::newRow("new group") << "group" << QStringList { "Carol Jensen", "Reviewers" }
                                   << QStringList { "carol@example.test|Carol Jensen|6", "group|Reviewers|5" };
    }
    void aSaveWhoseAnswerIsLostIsNotDoneAgain()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, serverAfter);
        QFETCH(QStringList, storedAfter);
        const bool group = kind == QLatin1String("group");
        const QString journal
            = group ? QStringLiteral("AddressGroupPeer_OfflineChanges") : QStringLiteral("AddressPeer_OfflineChanges");
        QVERIFY(carolReadOnce());
        m_server.reset();
        auto client = run();
        QVERIFY(client->signInAndRead());
        QTRY_VERIFY_WITH_TIMEOUT(storedContact(*client, QStringLiteral("carol@example.test")), 10000);

        // The server stores the card at once and holds its answer back for 3 s.
        m_server.server.injectFault(
            XimssTest::Fault::delay(3000).on(XimssTest::Endpoint::Sync).forTag(QStringLiteral("contactAppend")));
        QSharedPointer<UniquePeer> record;
        if (kind == QLatin1String("changed")) {
            const auto carol = storedContact(*client, QStringLiteral("carol@example.test"));
            carol->setDisplayName(QStringLiteral("Carol J. Jensen"));
            record = carol;
        } else if (group) {
            auto reviewers
                = QSharedPointer<AddressGroupPeer>::create(QStringLiteral("GROUP"), QStringLiteral("Reviewers"));
            reviewers->append(QSharedPointer<Peer>::create(QStringLiteral("bob@example.test"), QStringLiteral("Bob")));
            record = reviewers;
        } else {
            record = QSharedPointer<AddressPeer>::create(QStringLiteral("erin@example.test"), "Erin O'Neill");
        }
        auto* save = client->contacts->createPeerCommand<AddressBookSave>(record);
        QVERIFY(client->contacts->tryStoreLocalFor(record, client->book->getMailbox(Book), save));
        save->exec();
        QTRY_COMPARE_WITH_TIMEOUT(serverNames(), serverAfter, 10000);
        QCOMPARE(rows(QStringLiteral("SELECT Command FROM %1").arg(journal)), QStringList { "save" });
        // The client ends with the answer still on its way.
        client.reset();
        m_server.reset();

        auto again = run();
        QVERIFY(again->signInAndRead());
        const auto stored = [this]() {
            return rows(QStringLiteral("SELECT Peer, DisplayName, ObjectState FROM AddressBook ORDER BY Peer"))
                + rows(QStringLiteral("SELECT 'group', DisplayName, ObjectState FROM AddressBookGroup"));
        };
        QTRY_COMPARE_WITH_TIMEOUT(stored(), storedAfter, 10000);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(journal)), QStringList { "0" });
        QTest::qWait(200); // proves that nothing more is sent
        QVERIFY(requestsOf(QStringLiteral("contactAppend")).isEmpty());
        QCOMPARE(serverNames(), serverAfter);
        QCOMPARE(stored(), storedAfter);
        if (group) {
            return;
        }
        // The row carries the UID of the card the server holds: a later change replaces it.
        const auto kept = storedContact(*again, record->getPeer());
        QVERIFY(kept);
        kept->setDisplayName(QStringLiteral("Once More"));
        QVERIFY(again->contacts->tryStoreLocal(kept, again->book->getMailbox(Book)));
        QVERIFY(runToEnd(again->contacts->createPeerCommand<AddressBookSave>(kept)));
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT COUNT(*) FROM AddressPeer_OfflineChanges")), QStringList { "0" }, 10000);
        QCOMPARE(serverNames().count(QStringLiteral("Once More")), 1);
        QCOMPARE(serverNames().size(), serverAfter.size());
    }

    // As above, but the next start ends too, after the folder's browse listed the card and
    // while its read is on its way: the folder's stored counters never pass a card not stored
    // yet, so the start after it lists the card again and books the save done. Before, the
    // stored UID mark passed it, that start read nothing (its rows, the queued one among them,
    // outnumbered the server's cards), and the save went again: a second card of the contact.
    void aSaveWhoseAnswerIsLostIsNotDoneAgainWhenTheNextStartEndsBeforeItsCardIsRead()
    {
        QVERIFY(carolReadOnce());
        m_server.reset();
        auto client = run();
        QVERIFY(client->signInAndRead());
        QTRY_VERIFY_WITH_TIMEOUT(storedContact(*client, QStringLiteral("carol@example.test")), 10000);
        m_server.server.injectFault(
            XimssTest::Fault::hold().on(XimssTest::Endpoint::Sync).forTag(QStringLiteral("contactAppend")));
        const auto erin = QSharedPointer<AddressPeer>::create(QStringLiteral("erin@example.test"), "Erin O'Neill");
        auto* save = client->contacts->createPeerCommand<AddressBookSave>(erin);
        QVERIFY(client->contacts->tryStoreLocalFor(erin, client->book->getMailbox(Book), save));
        save->exec();
        const QStringList both { "Carol Jensen", "Erin O'Neill" };
        QTRY_COMPARE_WITH_TIMEOUT(serverNames(), both, 10000);
        client.reset(); // the answer never reaches it
        m_server.server.releaseHeldReplies();
        m_server.reset();

        // The next start lists the new card and ends while its read is held back.
        m_server.server.injectFault(
            XimssTest::Fault::hold().on(XimssTest::Endpoint::Sync).forTag(QStringLiteral("folderRead")));
        auto second = run();
        QVERIFY(second->signIn());
        QTRY_VERIFY_WITH_TIMEOUT(m_server.server.heldReplies() > 0, 10000);
        second.reset();
        m_server.server.releaseHeldReplies();
        m_server.reset();
        QCOMPARE(rows(QStringLiteral("SELECT Command FROM AddressPeer_OfflineChanges")), QStringList { "save" });

        auto third = run();
        QVERIFY(third->signInAndRead());
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT COUNT(*) FROM AddressPeer_OfflineChanges")), QStringList { "0" }, 10000);
        QTest::qWait(200); // proves that nothing more is sent
        QVERIFY(requestsOf(QStringLiteral("contactAppend")).isEmpty());
        QCOMPARE(serverNames(), both);
        QCOMPARE(rows(QStringLiteral("SELECT Peer, ObjectState FROM AddressBook ORDER BY Peer")),
            (QStringList { "carol@example.test|6", "erin@example.test|5" }));
    }

    // Changes of one contact made one after the other while offline reach the server in that
    // order, each with the card the one before left: an edit and then a removal remove the
    // edited card, not the one the edit replaced.
    void anEditThenARemovalMadeOfflineRemoveTheEditedCard()
    {
        QVERIFY(carolReadOnce());
        m_server.reset();
        auto offline = run();
        const auto carol = storedContact(*offline, QStringLiteral("carol@example.test"));
        QVERIFY(carol);
        carol->setDisplayName(QStringLiteral("Carol J. Jensen"));
        auto* save = offline->contacts->createPeerCommand<AddressBookSave>(carol);
        QVERIFY(offline->contacts->tryStoreLocalFor(carol, offline->book->getMailbox(Book), save));
        QCOMPARE(ContactsTest::failuresOffline(save), 1);
        QCOMPARE(ContactsTest::failuresOffline(offline->contacts->createPeerCommand<AddressBookRemove>(
                     storedContact(*offline, QStringLiteral("carol@example.test")))),
            1);
        QCOMPARE(rows(QStringLiteral("SELECT Command FROM AddressPeer_OfflineChanges ORDER BY ID")),
            (QStringList { "save", "remove" }));

        QVERIFY(offline->signInAndRead());
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT COUNT(*) FROM AddressPeer_OfflineChanges")), QStringList { "0" }, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(serverNames().isEmpty(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT COUNT(*) FROM AddressBook")), QStringList { "0" }, 10000);
        QCOMPARE(requestsOf(QStringLiteral("contactAppend")).size(), 1);
        QCOMPARE(requestsOf(QStringLiteral("messageRemove")).size(), 1);
    }

    // A contact removed here while offline that another device changed meanwhile (its card
    // stored again under a new UID): the server no longer has the card removed, the other
    // device's version is kept, and the user hears of both, so that the removal is not lost
    // silently.
    void aRemovalOfAContactAnotherDeviceChangedKeepsTheirVersionAndTellsTheUser()
    {
        const int uid = put(card(QStringLiteral("Carol Jensen"), QStringLiteral("carol@example.test")));
        put(card(QStringLiteral("Dave Other"), QStringLiteral("dave@example.test")));
        {
            auto first = run();
            QVERIFY(first->signInAndRead());
            QTRY_COMPARE_WITH_TIMEOUT(
                rows(QStringLiteral("SELECT COUNT(*) FROM AddressBook")), QStringList { "2" }, 10000);
        }
        {
            auto offline = run();
            QCOMPARE(ContactsTest::failuresOffline(offline->contacts->createPeerCommand<AddressBookRemove>(
                         storedContact(*offline, QStringLiteral("carol@example.test")))),
                1);
        }
        QCOMPARE(rows(QStringLiteral("SELECT Command FROM AddressPeer_OfflineChanges")), QStringList { "remove" });
        // The other device's edit.
        m_server.server.withState([&](XimssTest::ServerState& state) {
            QVERIFY(XimssTest::removeContact(state, QStringLiteral("alice"), Book, uid));
            QVERIFY(XimssTest::putContact(state, QStringLiteral("alice"), Book,
                card(QStringLiteral("Carol J. Jensen"), QStringLiteral("carol@example.test"))));
        });
        m_server.reset();

        auto online = run();
        QSignalSpy errors(online->agent.get(), &XIMSSAgent::error);
        QVERIFY(online->signInAndRead());
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT COUNT(*) FROM AddressPeer_OfflineChanges")), QStringList { "0" }, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT Peer, DisplayName, ObjectState FROM AddressBook "
                                                      "ORDER BY Peer")),
            (QStringList { "carol@example.test|Carol J. Jensen|5", "dave@example.test|Dave Other|6" }), 10000);
        QCOMPARE(serverNames(), (QStringList { "Carol J. Jensen", "Dave Other" }));
        QCOMPARE(requestsOf(QStringLiteral("messageRemove")).size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 10000);
        const auto notice = errors.first().first().value<NotificationError>();
        QCOMPARE(notice.header(), QStringLiteral("Changed on another device"));
        QCOMPARE(notice.text(),
            QStringLiteral("Carol Jensen: this removal was not carried out; the version of another device is kept "
                           "(Carol J. Jensen)."));
        QTest::qWait(200); // proves that nothing more is told
        QCOMPARE(errors.count(), 1);
    }

    // A contact edited here while offline that another device changed (its card stored again
    // under a new UID) or removed meanwhile: the save cannot replace the card it was made on.
    // Changed there: the other device's version is kept, the edit is not sent over it, and the
    // user hears of both, as for an event or a task (it stayed in error with "Failed to save"
    // beside their card). Removed there: the removal holds, the edit is not sent, its row
    // goes and the user is told (it stayed in error for ever). Nothing is lost silently.
    void anEditOfAContactAnotherDeviceChangedKeepsTheirVersionAndTellsTheUser_data()
    {
        QTest::addColumn<bool>("removedThere");
        QTest::addColumn<QStringList>("storedAfter");
        QTest::addColumn<QStringList>("serverAfter");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("told");
        QTest::addColumn<int>("journalAfter");
        QTest::newRow("edit against edit")
            << false << QStringList { "carol@example.test|Carol J. Jensen|5", "dave@example.test|Dave Other|6" }
            << QStringList { "Carol J. Jensen", "Dave Other" } << "Changed on another device"
            << "Carol J. Jensen: this change was not sent (Carol Mine); the version of another device is kept "
               "(Carol J. Jensen)."
            << 0;
        QTest::newRow("edit against removal")
            << true << QStringList { "dave@example.test|Dave Other|6" } << QStringList { "Dave Other" }
            << "Removed on another device"
            << "Carol Mine: this change was not sent; the contact was removed on another device." << 0;
    }
    void anEditOfAContactAnotherDeviceChangedKeepsTheirVersionAndTellsTheUser()
    {
        QFETCH(bool, removedThere);
        QFETCH(QStringList, storedAfter);
        QFETCH(QStringList, serverAfter);
        QFETCH(QString, header);
        QFETCH(QString, told);
        QFETCH(int, journalAfter);
        const int uid = put(card(QStringLiteral("Carol Jensen"), QStringLiteral("carol@example.test")));
        put(card(QStringLiteral("Dave Other"), QStringLiteral("dave@example.test")));
        {
            auto first = run();
            QVERIFY(first->signInAndRead());
            QTRY_COMPARE_WITH_TIMEOUT(
                rows(QStringLiteral("SELECT COUNT(*) FROM AddressBook")), QStringList { "2" }, 10000);
        }
        {
            auto offline = run();
            const auto carol = storedContact(*offline, QStringLiteral("carol@example.test"));
            QVERIFY(carol);
            carol->setDisplayName(QStringLiteral("Carol Mine"));
            auto* save = offline->contacts->createPeerCommand<AddressBookSave>(carol);
            QVERIFY(offline->contacts->tryStoreLocalFor(carol, offline->book->getMailbox(Book), save));
            QCOMPARE(ContactsTest::failuresOffline(save), 1);
        }
        QCOMPARE(rows(QStringLiteral("SELECT Command FROM AddressPeer_OfflineChanges")), QStringList { "save" });
        // The other device's edit or removal.
        m_server.server.withState([&](XimssTest::ServerState& state) {
            QVERIFY(XimssTest::removeContact(state, QStringLiteral("alice"), Book, uid));
            if (!removedThere) {
                QVERIFY(XimssTest::putContact(state, QStringLiteral("alice"), Book,
                    card(QStringLiteral("Carol J. Jensen"), QStringLiteral("carol@example.test"))));
            }
        });
        m_server.reset();

        auto online = run();
        QSignalSpy errors(online->agent.get(), &XIMSSAgent::error);
        QVERIFY(online->signInAndRead());
        QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT Peer, DisplayName, ObjectState FROM AddressBook "
                                                      "ORDER BY Peer")),
            storedAfter, 10000);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM AddressPeer_OfflineChanges")),
            QStringList { QString::number(journalAfter) });
        QCOMPARE(serverNames(), serverAfter);
        QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 10000);
        const auto notice = errors.first().first().value<NotificationError>();
        QCOMPARE(notice.header(), header);
        QCOMPARE(notice.text(), told);
        QTest::qWait(200); // proves that nothing more is told
        QCOMPARE(errors.count(), 1);
    }

    // Two cards of one address: removing the older one is an ordinary removal, not a change
    // on another device. The other card stays, and nothing is told.
    void aRemovalOfOneOfTwoCardsOfAnAddressTellsNothing()
    {
        put(card(QStringLiteral("Carol Jensen"), QStringLiteral("carol@example.test")));
        put(card(QStringLiteral("Carol at Home"), QStringLiteral("carol@example.test")));
        auto client = run();
        QSignalSpy errors(client->agent.get(), &XIMSSAgent::error);
        QVERIFY(client->signInAndRead());
        QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT COUNT(*) FROM AddressBook")), QStringList { "2" }, 10000);
        const auto older
            = AddressPeerDbProvider(client->contacts->getDbEngine())
                  .select(qMakePair(QStringLiteral("DisplayName"), QVariant(QStringLiteral("Carol Jensen"))));
        QCOMPARE(older.size(), 1);
        QVERIFY(runToEnd(client->contacts->createPeerCommand<AddressBookRemove>(older.first())));
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT DisplayName FROM AddressBook")), QStringList { "Carol at Home" }, 10000);
        QCOMPARE(serverNames(), QStringList { "Carol at Home" });
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM AddressPeer_OfflineChanges")), QStringList { "0" });
        QTest::qWait(200); // proves that nothing is told
        QCOMPARE(errors.count(), 0);
    }

    // A contact made here and removed while its first save is on its way to the server: the
    // card the server stores for it goes too, so the next read does not bring it back; also
    // when the client ends before that removal is answered. Until then its row is marked
    // removed, with the removal queued behind the save.
    void aContactRemovedWhileItsSaveIsUnderWayDoesNotComeBack_data()
    {
        QTest::addColumn<bool>("endAtOnce");
        QTest::newRow("client stays") << false;
        QTest::newRow("client ends at once") << true;
    }
    void aContactRemovedWhileItsSaveIsUnderWayDoesNotComeBack()
    {
        QFETCH(bool, endAtOnce);
        put(card(QStringLiteral("Carol Jensen"), QStringLiteral("carol@example.test")));
        auto client = run();
        QVERIFY(client->signInAndRead());
        auto contact = QSharedPointer<AddressPeer>::create(QStringLiteral("brief@example.test"), "Brief Visit");
        QVERIFY(client->contacts->tryStoreLocal(contact, client->book->getMailbox(Book)));
        auto* save = client->contacts->createPeerCommand<AddressBookSave>(contact);
        QVERIFY(save);
        QSignalSpy saved(save, &AbstractCommand::finished);
        save->exec();
        QCOMPARE(ContactsTest::failuresOffline(client->contacts->createPeerCommand<AddressBookRemove>(contact)), 1);
        QCOMPARE(rows(QStringLiteral("SELECT ObjectState FROM AddressBook WHERE Peer = 'brief@example.test'")),
            QStringList { "2" });
        QVERIFY(saved.count() > 0 || saved.wait(10000));
        if (!endAtOnce) {
            QTRY_COMPARE_WITH_TIMEOUT(serverNames(), QStringList { "Carol Jensen" }, 10000);
            QTRY_COMPARE_WITH_TIMEOUT(
                rows(QStringLiteral("SELECT COUNT(*) FROM AddressPeer_OfflineChanges")), QStringList { "0" }, 10000);
            QTRY_COMPARE_WITH_TIMEOUT(
                rows(QStringLiteral("SELECT Peer FROM AddressBook")), QStringList { "carol@example.test" }, 10000);
        }
        client.reset();

        // The next sign-in reads the folder (and sends what was left): the contact stays gone.
        auto again = run();
        QVERIFY(again->signInAndRead());
        QTRY_COMPARE_WITH_TIMEOUT(serverNames(), QStringList { "Carol Jensen" }, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT COUNT(*) FROM AddressPeer_OfflineChanges")), QStringList { "0" }, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT Peer FROM AddressBook")), QStringList { "carol@example.test" }, 10000);
    }

    // A contact or group made here and removed while the server holds back the answer to its
    // save (the card is stored there already): the removal is journalled behind the save and
    // goes out with the card's UID, when the answer comes or, after a quit before it, once the
    // next start has read the folder and found the card of that save. The card goes from the
    // server, the record from the client, and nothing is sent twice.
    void aRecordRemovedBeforeItsSaveIsAnsweredGoesFromTheServer_data() { heldSaveRows(); }
    void aRecordRemovedBeforeItsSaveIsAnsweredGoesFromTheServer()
    {
        QFETCH(bool, group);
        QFETCH(bool, quitBeforeTheAnswer);
        HeldSave held;
        QVERIFY(makeHeldSave(group, held));
        const QString& table = held.table;
        const QString& journal = held.journal;
        auto& client = held.client;
        const QSharedPointer<UniquePeer>& record = held.record;

        // Removed from the row a page shows, which still says new, without UID.
        const QSharedPointer<Peer> shown = group
            ? QSharedPointer<Peer>(
                AddressGroupPeerDbProvider(client->contacts->getDbEngine()).select(QList<QVariant> { record->iid() }))
            : QSharedPointer<Peer>(storedContact(*client, QStringLiteral("brief@example.test")));
        QVERIFY(shown);
        QCOMPARE(shown.dynamicCast<UniquePeer>()->objectState(), Kestrune::Environment::osNew);
        // A list as the contacts page has it: it follows the book's signals.
        const auto listed = [](Run& client) {
            std::unique_ptr<ContactsPeerModel> list(
                ContactsPeerModel::createContactsPeerModel(client.agent.get(), nullptr));
            connect(client.book, &AddressBook::addedPeer, list.get(), &ContactsPeerModel::insertPeer);
            connect(client.book, &AddressBook::removedPeer, list.get(), &ContactsPeerModel::deletePeer);
            connect(client.book, &AddressBook::updatedPeer, list.get(), &ContactsPeerModel::updatePeer);
            list->select();
            return list;
        };
        auto list = listed(*client);
        QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 2, 10000);
        QCOMPARE(ContactsTest::failuresOffline(client->contacts->createPeerCommand<AddressBookRemove>(shown)), 1);
        QCOMPARE(rows(QStringLiteral("SELECT ObjectState, UID FROM %1 WHERE IID = %2").arg(table).arg(record->iid())),
            QStringList { "2|0" });
        QCOMPARE(rows(QStringLiteral("SELECT Command FROM %1 ORDER BY ID").arg(journal)),
            (QStringList { "save", "remove" }));
        // Removed once more from the list that still shows it: one removal, still behind the save.
        QCOMPARE(ContactsTest::failuresOffline(client->contacts->createPeerCommand<AddressBookRemove>(shown)), 1);
        QCOMPARE(rows(QStringLiteral("SELECT ObjectState, UID FROM %1 WHERE IID = %2").arg(table).arg(record->iid())),
            QStringList { "2|0" });
        QCOMPARE(rows(QStringLiteral("SELECT Command FROM %1 ORDER BY ID").arg(journal)),
            (QStringList { "save", "remove" }));
        QVERIFY(requestsOf(QStringLiteral("messageRemove")).isEmpty());

        if (quitBeforeTheAnswer) {
            list.reset();
        }
        QVERIFY(answerOrQuit(held, quitBeforeTheAnswer));
        QTRY_COMPARE_WITH_TIMEOUT(serverNames(), QStringList { "Carol Jensen" }, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(journal)), QStringList { "0" }, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), QStringList { group ? "0" : "1" }, 10000);
        if (!quitBeforeTheAnswer) {
            QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 1, 10000); // the list that was shown
        }
        list = listed(*client);
        QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(list->data(list->index(0, 0), BaseContactsPeerModel::DisplayName).toString(),
            QStringLiteral("Carol Jensen"), 10000);
        QTest::qWait(200); // proves that nothing more is sent
        QCOMPARE(requestsOf(QStringLiteral("messageRemove")).size(), 1);
        QVERIFY(requestsOf(QStringLiteral("contactAppend")).size() <= 1);
        QCOMPARE(serverNames(), QStringList { "Carol Jensen" });
    }

    // A contact or group made here and edited while the server holds back the answer to its
    // save (the card is stored there already): the edit is journalled behind the save instead
    // of replacing it, and goes out as the replacement of that card, when the answer comes or,
    // after a quit before it, once the next start has read the folder and found the card of
    // that save. A second edit meanwhile replaces the first, which never went out. The server
    // ends with one card, carrying the last edit, the client with one row of it.
    void aRecordEditedBeforeItsSaveIsAnsweredStaysOneCard_data() { heldSaveRows(); }
    void aRecordEditedBeforeItsSaveIsAnsweredStaysOneCard()
    {
        QFETCH(bool, group);
        QFETCH(bool, quitBeforeTheAnswer);
        HeldSave held;
        QVERIFY(makeHeldSave(group, held));
        const QString& table = held.table;
        const QString& journal = held.journal;
        auto& client = held.client;
        const QSharedPointer<UniquePeer>& record = held.record;
        const QString& made = held.made;

        // Edited twice from the row a page shows, which still says new, without UID.
        const auto shown = [&]() { return storedBrief(*client, group, record); };
        for (const QString& name :
            QStringList { made + QStringLiteral(" (draft)"), made + QStringLiteral(" (edited)") }) {
            const QSharedPointer<UniquePeer> copy = shown();
            QVERIFY(copy);
            QCOMPARE(copy->objectState(), Kestrune::Environment::osNew);
            copy->setDisplayName(name);
            auto* edit = client->contacts->createPeerCommand<AddressBookSave>(copy);
            QVERIFY(client->contacts->tryStoreLocalFor(copy, client->book->getMailbox(Book), edit));
            QCOMPARE(ContactsTest::failuresOffline(edit), 1); // it waits behind the first save
            QCOMPARE(rows(QStringLiteral("SELECT Command FROM %1 ORDER BY ID").arg(journal)),
                (QStringList { "save", "save" }));
        }
        QCOMPARE(rows(QStringLiteral("SELECT DisplayName, ObjectState, UID FROM %1 WHERE IID = %2")
                          .arg(table)
                          .arg(record->iid())),
            (QStringList { made + QStringLiteral(" (edited)|1|0") }));
        QCOMPARE(requestsOf(QStringLiteral("contactAppend")).size(), 1);
        const QSharedPointer<UniquePeer> early = shown(); // an editor opened before the answer

        QVERIFY(answerOrQuit(held, quitBeforeTheAnswer));
        const QString edited = made + QStringLiteral(" (edited)");
        QTRY_COMPARE_WITH_TIMEOUT(serverNames(), (QStringList { edited, "Carol Jensen" }), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(journal)), QStringList { "0" }, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT DisplayName, ObjectState FROM %1 WHERE DisplayName LIKE 'Brief%'").arg(table)),
            QStringList { edited + QStringLiteral("|5") }, 10000);
        // The replacement went with the UID the first save's card had.
        const QStringList appends = requestsOf(QStringLiteral("contactAppend"));
        QCOMPARE(appends.size(), quitBeforeTheAnswer ? 1 : 2);
        QVERIFY2(appends.last().contains(QStringLiteral("replacesUID=")), qPrintable(appends.last()));
        QTest::qWait(200); // proves that nothing more is sent
        QCOMPARE(requestsOf(QStringLiteral("contactAppend")).size(), appends.size());
        QCOMPARE(serverNames(), (QStringList { edited, "Carol Jensen" }));
        int uid = 0;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            const auto* book = state.findAccount(QStringLiteral("alice"))->mail.find(Book);
            for (const auto& message : book->messages) {
                if (message.raw.contains(edited.toUtf8())) {
                    uid = message.uid;
                }
            }
        });
        QCOMPARE(rows(QStringLiteral("SELECT UID FROM %1 WHERE DisplayName = '%2'").arg(table, edited)),
            QStringList { QString::number(uid) });

        // Saved now from the editor opened before the answer, whose copy still says new, without
        // UID: the change replaces the card the row knows, it makes no second one.
        const QString again = made + QStringLiteral(" (again)");
        early->setDisplayName(again);
        auto* late = client->contacts->createPeerCommand<AddressBookSave>(early);
        QVERIFY(client->contacts->tryStoreLocalFor(early, client->book->getMailbox(Book), late));
        QVERIFY(runToEnd(late));
        QTRY_COMPARE_WITH_TIMEOUT(serverNames(), (QStringList { again, "Carol Jensen" }), 10000);
        QVERIFY2(requestsOf(QStringLiteral("contactAppend")).last().contains(QStringLiteral("replacesUID=%1").arg(uid)),
            qPrintable(requestsOf(QStringLiteral("contactAppend")).last()));
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT DisplayName, ObjectState FROM %1 WHERE DisplayName LIKE 'Brief%'").arg(table)),
            QStringList { again + QStringLiteral("|5") }, 10000);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(journal)), QStringList { "0" });
    }

    // A contact or group made here and saved in its editor while the server holds back the
    // answer to its first save: the row takes the edit (and still says new), which goes behind
    // the save as the replacement of its card. The row kept the first text, which the save
    // behind sent, and the edit was lost.
    void aRecordSavedInItsEditorBeforeItsSaveIsAnsweredKeepsTheEdit_data() { heldSaveRows(); }
    void aRecordSavedInItsEditorBeforeItsSaveIsAnsweredKeepsTheEdit()
    {
        QFETCH(bool, group);
        QFETCH(bool, quitBeforeTheAnswer);
        HeldSave held;
        QVERIFY(makeHeldSave(group, held));
        const QString edited = held.made + QStringLiteral(" (edited)");
        const QSharedPointer<UniquePeer> copy = storedBrief(*held.client, group, held.record);
        QVERIFY(copy);
        QCOMPARE(copy->objectState(), Kestrune::Environment::osNew);
        copy->setDisplayName(edited);
        QCOMPARE(ContactsTest::failuresOffline(held.client->contacts->createPeerCommand<AddressBookSave>(copy)), 1);
        QCOMPARE(rows(QStringLiteral("SELECT DisplayName, ObjectState FROM %1 WHERE IID = %2")
                          .arg(held.table)
                          .arg(held.record->iid())),
            QStringList { edited + QStringLiteral("|1") });

        QVERIFY(answerOrQuit(held, quitBeforeTheAnswer));
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(held.journal)), QStringList { "0" }, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(serverNames(), (QStringList { edited, "Carol Jensen" }), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT DisplayName, ObjectState FROM %1 WHERE DisplayName LIKE 'Brief%'")
                     .arg(held.table)),
            QStringList { edited + QStringLiteral("|5") }, 10000);
        QTest::qWait(200); // proves that nothing more is sent
        QCOMPARE(serverNames(), (QStringList { edited, "Carol Jensen" }));
    }

    // A contact or group made here and edited while its first save is on its way, edited again
    // while that edit is on its way in turn (sent once the first save was answered, as the
    // replacement of its card): the server gives the replacement a new UID, so the second edit
    // waits behind the first and goes as the replacement of that card, when the answer comes
    // or, after a quit before it, once the next start has read the folder and found the card
    // of the first edit. It went at once as the replacement of the card already replaced, was
    // refused, and the record went ("removed on another device") or stood twice. The server
    // ends with one card, carrying the last edit, the client with one row of it, and nobody is
    // told of a change elsewhere.
    void anEditWhileTheEditBehindTheFirstSaveIsOnItsWayFollowsIt_data() { heldSaveRows(); }
    void anEditWhileTheEditBehindTheFirstSaveIsOnItsWayFollowsIt()
    {
        QFETCH(bool, group);
        QFETCH(bool, quitBeforeTheAnswer);
        HeldSave held;
        QVERIFY(makeHeldSave(group, held));
        auto& client = held.client;
        const QString& table = held.table;
        const QString& journal = held.journal;
        const QSharedPointer<UniquePeer>& record = held.record;
        const auto shown = [&]() { return storedBrief(*client, group, record); };
        const auto edit = [&](const QString& name) {
            const QSharedPointer<UniquePeer> copy = shown();
            copy->setDisplayName(name);
            auto* save = client->contacts->createPeerCommand<AddressBookSave>(copy);
            return client->contacts->tryStoreLocalFor(copy, client->book->getMailbox(Book), save)
                ? ContactsTest::failuresOffline(save)
                : -1;
        };
        const QString edited = held.made + QStringLiteral(" (edited)");
        QCOMPARE(edit(edited), 1); // behind the first save
        // The first save answered: the edit goes, and the server holds its answer back in turn.
        m_server.server.injectFault(
            XimssTest::Fault::hold().on(XimssTest::Endpoint::Sync).forTag(QStringLiteral("contactAppend")));
        m_server.server.releaseHeldReplies();
        QVERIFY(held.saved->count() > 0 || held.saved->wait(10000));
        QTRY_COMPARE_WITH_TIMEOUT(serverNames(), (QStringList { edited, "Carol Jensen" }), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.server.heldReplies(), 1, 10000);
        QCOMPARE(shown()->uid() > 0, true); // the first card's UID, booked

        QSignalSpy errors(client->agent.get(), &XIMSSAgent::error);
        const QString again = held.made + QStringLiteral(" (again)");
        QCOMPARE(edit(again), 1); // behind the edit on its way
        QCOMPARE(
            rows(QStringLiteral("SELECT Command FROM %1 ORDER BY ID").arg(journal)), (QStringList { "save", "save" }));
        QCOMPARE(requestsOf(QStringLiteral("contactAppend")).size(), 2);

        QVERIFY(answerOrQuit(held, quitBeforeTheAnswer));
        QTRY_COMPARE_WITH_TIMEOUT(serverNames(), (QStringList { again, "Carol Jensen" }), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(journal)), QStringList { "0" }, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT DisplayName, ObjectState FROM %1 WHERE DisplayName LIKE 'Brief%'").arg(table)),
            QStringList { again + QStringLiteral("|5") }, 10000);
        QTest::qWait(200); // proves that nothing more is sent or told
        QCOMPARE(serverNames(), (QStringList { again, "Carol Jensen" }));
        if (!quitBeforeTheAnswer) {
            QCOMPARE(errors.count(), 0);
        }
        int uid = 0;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            const auto* book = state.findAccount(QStringLiteral("alice"))->mail.find(Book);
            for (const auto& message : book->messages) {
                if (message.raw.contains(again.toUtf8())) {
                    uid = message.uid;
                }
            }
        });
        QCOMPARE(rows(QStringLiteral("SELECT UID FROM %1 WHERE DisplayName = '%2'").arg(table, again)),
            QStringList { QString::number(uid) });
    }

    // A contact or group made here and edited while its save is on its way, whose save the
    // server refuses; the edit goes as the card's creation, and the client quits before its
    // answer. The next start finds the card of that creation and books it: the refused save,
    // which the creation carried out, goes with it, and the record is in step (it stayed in
    // the error state for good, with the refused row). Nothing is sent again.
    void aCreationAfterARefusedSaveWhoseAnswerIsLostIsBookedInStep_data()
    {
        QTest::addColumn<bool>("group");
        QTest::newRow("contact") << false;
        QTest::newRow("group") << true;
    }
    void aCreationAfterARefusedSaveWhoseAnswerIsLostIsBookedInStep()
    {
        QFETCH(bool, group);
        QVERIFY(carolReadOnce());
        auto client = run();
        QVERIFY(client->signInAndRead());
        m_server.server.scriptReply(
            QStringLiteral("contactAppend"), XimssTest::ScriptedReply::error(403, QStringLiteral("no right")));
        // The refusal and the creation after it are both held back.
        m_server.server.injectFault(
            XimssTest::Fault::hold().on(XimssTest::Endpoint::Sync).forTag(QStringLiteral("contactAppend")).times(2));
        const QString made = group ? QStringLiteral("Brief Team") : QStringLiteral("Brief Visit");
        const QString edited = made + QStringLiteral(" (edited)");
        const QString table = group ? QStringLiteral("AddressBookGroup") : QStringLiteral("AddressBook");
        const QString journal
            = group ? QStringLiteral("AddressGroupPeer_OfflineChanges") : QStringLiteral("AddressPeer_OfflineChanges");
        QSharedPointer<UniquePeer> record;
        if (group) {
            auto team = QSharedPointer<AddressGroupPeer>::create(QStringLiteral("GROUP"), made);
            team->setDisplayName(made);
            team->append(QSharedPointer<Peer>::create(QStringLiteral("bob@example.test"), QStringLiteral("Bob")));
            record = team;
        } else {
            record = QSharedPointer<AddressPeer>::create(QStringLiteral("brief@example.test"), made);
        }
        auto* save = client->contacts->createPeerCommand<AddressBookSave>(record);
        QVERIFY(client->contacts->tryStoreLocalFor(record, client->book->getMailbox(Book), save));
        QSignalSpy saved(save, &AbstractCommand::finished);
        save->exec();
        QTRY_COMPARE_WITH_TIMEOUT(m_server.server.heldReplies(), 1, 10000);
        const QSharedPointer<UniquePeer> copy = group
            ? QSharedPointer<UniquePeer>(
                AddressGroupPeerDbProvider(client->contacts->getDbEngine()).select(QList<QVariant> { record->iid() }))
            : QSharedPointer<UniquePeer>(storedContact(*client, QStringLiteral("brief@example.test")));
        QVERIFY(copy);
        copy->setDisplayName(edited);
        auto* edit = client->contacts->createPeerCommand<AddressBookSave>(copy);
        QVERIFY(client->contacts->tryStoreLocalFor(copy, client->book->getMailbox(Book), edit));
        QCOMPARE(ContactsTest::failuresOffline(edit), 1); // behind the first save
        m_server.server.releaseHeldReplies();
        QVERIFY(saved.count() > 0 || saved.wait(10000));
        QTRY_COMPARE_WITH_TIMEOUT(m_server.server.heldReplies(), 1, 10000); // the creation
        QTRY_COMPARE_WITH_TIMEOUT(serverNames(), (QStringList { edited, "Carol Jensen" }), 10000);

        client.reset();
        m_server.server.releaseHeldReplies(); // to a client that is gone
        m_server.reset();
        client = run();
        QVERIFY(client->signInAndRead());
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(journal)), QStringList { "0" }, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT DisplayName, ObjectState, UID > 0 FROM %1 "
                                                      "WHERE DisplayName LIKE 'Brief%'")
                                           .arg(table)),
            QStringList { edited + QStringLiteral("|5|1") }, 10000);
        QTest::qWait(200); // proves that nothing more is sent
        QVERIFY(requestsOf(QStringLiteral("contactAppend")).isEmpty());
        QCOMPARE(serverNames(), (QStringList { edited, "Carol Jensen" }));
    }

    // A contact made here and edited while its save is on its way, whose save the server
    // refuses, and removed while the edit is on its way as the card's creation: the row says
    // removed until the removal is done (it said changed, and the list showed the contact as
    // kept), and the card that creation stores goes too. No card is left, nor the row.
    void aRemovalWhileTheCreationAfterARefusedSaveIsOnItsWayMarksTheRecordRemoved()
    {
        QVERIFY(carolReadOnce());
        auto client = run();
        QVERIFY(client->signInAndRead());
        m_server.server.scriptReply(
            QStringLiteral("contactAppend"), XimssTest::ScriptedReply::error(403, QStringLiteral("no right")));
        // The refusal and the creation after it are both held back.
        m_server.server.injectFault(
            XimssTest::Fault::hold().on(XimssTest::Endpoint::Sync).forTag(QStringLiteral("contactAppend")).times(2));
        auto brief = QSharedPointer<AddressPeer>::create(QStringLiteral("brief@example.test"), "Brief Visit");
        auto* save = client->contacts->createPeerCommand<AddressBookSave>(brief);
        QVERIFY(client->contacts->tryStoreLocalFor(brief, client->book->getMailbox(Book), save));
        QSignalSpy saved(save, &AbstractCommand::finished);
        save->exec();
        QTRY_COMPARE_WITH_TIMEOUT(m_server.server.heldReplies(), 1, 10000);
        const auto copy = storedContact(*client, QStringLiteral("brief@example.test"));
        QVERIFY(copy);
        copy->setDisplayName(QStringLiteral("Brief Visit (edited)"));
        auto* edit = client->contacts->createPeerCommand<AddressBookSave>(copy);
        QVERIFY(client->contacts->tryStoreLocalFor(copy, client->book->getMailbox(Book), edit));
        QCOMPARE(ContactsTest::failuresOffline(edit), 1); // behind the first save
        m_server.server.releaseHeldReplies();
        QVERIFY(saved.count() > 0 || saved.wait(10000));
        QTRY_COMPARE_WITH_TIMEOUT(m_server.server.heldReplies(), 1, 10000); // the creation
        QTRY_COMPARE_WITH_TIMEOUT(serverNames(), (QStringList { "Brief Visit (edited)", "Carol Jensen" }), 10000);

        QCOMPARE(ContactsTest::failuresOffline(client->contacts->createPeerCommand<AddressBookRemove>(
                     storedContact(*client, QStringLiteral("brief@example.test")))),
            1); // behind the creation
        QCOMPARE(rows(QStringLiteral("SELECT ObjectState, UID FROM AddressBook WHERE IID = %1").arg(brief->iid())),
            QStringList { "2|0" });
        m_server.server.releaseHeldReplies();
        QTRY_COMPARE_WITH_TIMEOUT(serverNames(), QStringList { "Carol Jensen" }, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT COUNT(*) FROM AddressPeer_OfflineChanges")), QStringList { "0" }, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT Peer FROM AddressBook")), QStringList { "carol@example.test" }, 10000);
        QTest::qWait(200); // proves that nothing more is sent
        QCOMPARE(requestsOf(QStringLiteral("contactAppend")).size(), 2);
        QCOMPARE(requestsOf(QStringLiteral("messageRemove")).size(), 1);
        QCOMPARE(serverNames(), QStringList { "Carol Jensen" });
    }

    // A contact or group made here, edited while its first save is on its way, and removed
    // while that edit is on its way in turn (as the replacement of the first card, which the
    // server stores under a new UID): the card that edit stored goes too, when the answers
    // come or, after a quit before them, once the next start has read the folder. No card is
    // left, and the record goes from the client.
    void aRemovalWhileTheEditBehindTheFirstSaveIsOnItsWayTakesItsCard_data() { heldSaveRows(); }
    void aRemovalWhileTheEditBehindTheFirstSaveIsOnItsWayTakesItsCard()
    {
        QFETCH(bool, group);
        QFETCH(bool, quitBeforeTheAnswer);
        HeldSave held;
        QVERIFY(makeHeldSave(group, held));
        auto& client = held.client;
        const QString& table = held.table;
        const QString& journal = held.journal;
        const QSharedPointer<UniquePeer>& record = held.record;
        const auto shown = [&]() { return storedBrief(*client, group, record); };
        const QString edited = held.made + QStringLiteral(" (edited)");
        {
            const QSharedPointer<UniquePeer> copy = shown();
            copy->setDisplayName(edited);
            auto* save = client->contacts->createPeerCommand<AddressBookSave>(copy);
            QVERIFY(client->contacts->tryStoreLocalFor(copy, client->book->getMailbox(Book), save));
            QCOMPARE(ContactsTest::failuresOffline(save), 1); // behind the first save
        }
        m_server.server.injectFault(
            XimssTest::Fault::hold().on(XimssTest::Endpoint::Sync).forTag(QStringLiteral("contactAppend")));
        m_server.server.releaseHeldReplies();
        QVERIFY(held.saved->count() > 0 || held.saved->wait(10000));
        QTRY_COMPARE_WITH_TIMEOUT(serverNames(), (QStringList { edited, "Carol Jensen" }), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.server.heldReplies(), 1, 10000);

        auto* remove = client->contacts->createPeerCommand<AddressBookRemove>(shown());
        QVERIFY(remove);
        remove->exec();
        QVERIFY(answerOrQuit(held, quitBeforeTheAnswer));
        QTRY_COMPARE_WITH_TIMEOUT(serverNames(), QStringList { "Carol Jensen" }, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(journal)), QStringList { "0" }, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DisplayName LIKE 'Brief%'").arg(table)),
            QStringList { "0" }, 10000);
        QTest::qWait(200); // proves that nothing more comes
        QCOMPARE(serverNames(), QStringList { "Carol Jensen" });
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DisplayName LIKE 'Brief%'").arg(table)),
            QStringList { "0" });
    }

    // A contact made and edited while offline, also with a quit between the two: the edit waits
    // behind the save that makes the card and, once signed in, goes as that card's replacement.
    // The server ends with one card, carrying the edit; the client with one row of it.
    //
    // Saved in the card editor, the edit is the command alone, which writes the row itself (it
    // wrote nothing for a card still new, and the replay sent the first text).
    void aRecordMadeAndEditedOfflineEndsAsOneCard_data()
    {
        QTest::addColumn<bool>("quitBetween");
        QTest::addColumn<bool>("inTheEditor");
        QTest::newRow("one run") << false << false;
        QTest::newRow("quit between") << true << false;
        QTest::newRow("one run, saved in the editor") << false << true;
        QTest::newRow("quit between, saved in the editor") << true << true;
    }
    void aRecordMadeAndEditedOfflineEndsAsOneCard()
    {
        QFETCH(bool, quitBetween);
        QFETCH(bool, inTheEditor);
        QVERIFY(carolReadOnce());
        m_server.reset();
        auto offline = run();
        auto brief = QSharedPointer<AddressPeer>::create(QStringLiteral("brief@example.test"), "Brief Visit");
        auto* save = offline->contacts->createPeerCommand<AddressBookSave>(brief);
        QVERIFY(offline->contacts->tryStoreLocalFor(brief, offline->book->getMailbox(Book), save));
        QCOMPARE(ContactsTest::failuresOffline(save), 1);
        if (quitBetween) {
            offline.reset();
            offline = run();
        }
        const auto copy = storedContact(*offline, QStringLiteral("brief@example.test"));
        QVERIFY(copy);
        copy->setDisplayName(QStringLiteral("Brief Visit (edited)"));
        auto* edit = offline->contacts->createPeerCommand<AddressBookSave>(copy);
        if (!inTheEditor) {
            QVERIFY(offline->contacts->tryStoreLocalFor(copy, offline->book->getMailbox(Book), edit));
        }
        QCOMPARE(ContactsTest::failuresOffline(edit), 1);
        QCOMPARE(rows(QStringLiteral("SELECT Command FROM AddressPeer_OfflineChanges ORDER BY ID")),
            (QStringList { "save", "save" }));
        QCOMPARE(
            rows(QStringLiteral("SELECT DisplayName, ObjectState FROM AddressBook WHERE Peer = 'brief@example.test'")),
            QStringList { "Brief Visit (edited)|1" });
        offline.reset();

        auto online = run();
        QVERIFY(online->signInAndRead());
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT COUNT(*) FROM AddressPeer_OfflineChanges")), QStringList { "0" }, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(serverNames(), (QStringList { "Brief Visit (edited)", "Carol Jensen" }), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT DisplayName, ObjectState FROM AddressBook WHERE Peer = 'brief@example.test'")),
            QStringList { "Brief Visit (edited)|5" }, 10000);
        QTest::qWait(200); // proves that nothing more is sent
        // One card made, at most one replacement of it (the two saves may go as one).
        const QStringList appends = requestsOf(QStringLiteral("contactAppend"));
        QVERIFY(appends.size() <= 2);
        QCOMPARE(appends.filter(QStringLiteral("replacesUID=")).size(), appends.size() - 1);
        QCOMPARE(serverNames(), (QStringList { "Brief Visit (edited)", "Carol Jensen" }));
    }

    // A contact made here, edited and then removed while the server holds back the answer to its
    // save: both wait behind the save, in that order, and the card goes from the server, when
    // the answer comes or after a quit before it. No second card is left.
    void aRecordEditedThenRemovedBeforeItsSaveIsAnsweredGoes_data()
    {
        QTest::addColumn<bool>("quitBeforeTheAnswer");
        QTest::newRow("answer comes") << false;
        QTest::newRow("quit before the answer") << true;
    }
    void aRecordEditedThenRemovedBeforeItsSaveIsAnsweredGoes()
    {
        QFETCH(bool, quitBeforeTheAnswer);
        HeldSave held;
        QVERIFY(makeHeldSave(false, held));
        auto& client = held.client;
        const QSharedPointer<UniquePeer>& brief = held.record;

        const auto copy = storedContact(*client, QStringLiteral("brief@example.test"));
        QVERIFY(copy);
        copy->setDisplayName(QStringLiteral("Brief Visit (edited)"));
        auto* edit = client->contacts->createPeerCommand<AddressBookSave>(copy);
        QVERIFY(client->contacts->tryStoreLocalFor(copy, client->book->getMailbox(Book), edit));
        QCOMPARE(ContactsTest::failuresOffline(edit), 1);
        QCOMPARE(ContactsTest::failuresOffline(client->contacts->createPeerCommand<AddressBookRemove>(
                     storedContact(*client, QStringLiteral("brief@example.test")))),
            1);
        QCOMPARE(rows(QStringLiteral("SELECT Command FROM AddressPeer_OfflineChanges ORDER BY ID")),
            (QStringList { "save", "save", "remove" }));
        QCOMPARE(rows(QStringLiteral("SELECT ObjectState, UID FROM AddressBook WHERE IID = %1").arg(brief->iid())),
            QStringList { "2|0" });

        QVERIFY(answerOrQuit(held, quitBeforeTheAnswer));
        QTRY_COMPARE_WITH_TIMEOUT(serverNames(), QStringList { "Carol Jensen" }, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT COUNT(*) FROM AddressPeer_OfflineChanges")), QStringList { "0" }, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT Peer FROM AddressBook")), QStringList { "carol@example.test" }, 10000);
        QTest::qWait(200); // proves that nothing more is sent
        QCOMPARE(requestsOf(QStringLiteral("messageRemove")).size(), 1);
        // One card made (before the quit, whose start clears the server's log); the edit may
        // have replaced it before the removal took it.
        const QStringList appends = requestsOf(QStringLiteral("contactAppend"));
        QCOMPARE(appends.size() - appends.filter(QStringLiteral("replacesUID=")).size(), quitBeforeTheAnswer ? 0 : 1);
        QVERIFY(appends.size() <= 2);
        QCOMPARE(serverNames(), QStringList { "Carol Jensen" });
    }

    // A contact or group made here and changed while its save is on its way, whose save the
    // server then refuses: the server never stored the card, so what waits behind that save
    // goes at once, in the order it was made, and once. An edit goes as the card's creation,
    // with the edit (the refused save writes its state alone, not its older copy of the
    // record), and takes the refused save with it; a removal ends here, with nothing sent. A
    // quit and the next start send nothing more. The same for a contact or group made and
    // edited offline whose save the server refuses when the next sign-in replays it.
    void aChangeBehindARefusedSaveGoesAtOnce_data()
    {
        QTest::addColumn<bool>("group");
        QTest::addColumn<QStringList>("behind");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<bool>("madeOffline");
        const QStringList edit { QStringLiteral("edit") };
        const QStringList removal { QStringLiteral("remove") };
        const QStringList editThenRemoval { QStringLiteral("edit"), QStringLiteral("remove") };
        QTest::newRow("contact, edit") << false << edit << true << false;
        QTest::newRow("contact, removal") << false << removal << false << false;
        QTest::newRow("contact, edit then removal") << false << editThenRemoval << false << false;
        QTest::newRow("group, edit") << true << edit << true << false;
        QTest::newRow("group, removal") << true << removal << false << false;
        QTest::newRow("contact, edit, made offline") << false << edit << true << true;
        QTest::newRow("group, edit, made offline") << true << edit << true << true;
    }
    void aChangeBehindARefusedSaveGoesAtOnce()
    {
        QFETCH(bool, group);
        QFETCH(QStringList, behind);
        QFETCH(bool, kept);
        QFETCH(bool, madeOffline);
        QVERIFY(carolReadOnce());
        const auto refuseTheSave = [this]() {
            m_server.server.scriptReply(
                QStringLiteral("contactAppend"), XimssTest::ScriptedReply::error(403, QStringLiteral("no right")));
        };
        if (madeOffline) {
            m_server.reset();
        }
        auto client = run();
        if (!madeOffline) {
            QVERIFY(client->signInAndRead());
            refuseTheSave();
        }
        const QString made = group ? QStringLiteral("Brief Team") : QStringLiteral("Brief Visit");
        const QString edited = made + QStringLiteral(" (edited)");
        const QString table = group ? QStringLiteral("AddressBookGroup") : QStringLiteral("AddressBook");
        const QString journal
            = group ? QStringLiteral("AddressGroupPeer_OfflineChanges") : QStringLiteral("AddressPeer_OfflineChanges");
        QSharedPointer<UniquePeer> record;
        if (group) {
            auto team = QSharedPointer<AddressGroupPeer>::create(QStringLiteral("GROUP"), made);
            team->setDisplayName(made);
            team->append(QSharedPointer<Peer>::create(QStringLiteral("bob@example.test"), QStringLiteral("Bob")));
            record = team;
        } else {
            record = QSharedPointer<AddressPeer>::create(QStringLiteral("brief@example.test"), made);
        }
        const auto shown = [&]() { return storedBrief(*client, group, record); };
        auto* save = client->contacts->createPeerCommand<AddressBookSave>(record);
        QVERIFY(client->contacts->tryStoreLocalFor(record, client->book->getMailbox(Book), save));
        QSignalSpy saved(save, &AbstractCommand::finished);
        auto removed = std::make_unique<QSignalSpy>(client->book, &AddressBook::removedPeer);
        save->exec();
        // Changed before the event loop has run, so before the save's answer can be booked.
        QStringList journalled { QStringLiteral("save") };
        for (const QString& change : behind) {
            const QSharedPointer<UniquePeer> copy = shown();
            QVERIFY(copy);
            AbstractCommand* command = nullptr;
            if (change == QLatin1String("edit")) {
                copy->setDisplayName(edited);
                command = client->contacts->createPeerCommand<AddressBookSave>(copy);
                QVERIFY(client->contacts->tryStoreLocalFor(copy, client->book->getMailbox(Book), command));
                journalled << QStringLiteral("save");
            } else {
                command = client->contacts->createPeerCommand<AddressBookRemove>(copy);
                journalled << QStringLiteral("remove");
            }
            QCOMPARE(ContactsTest::failuresOffline(command), 1); // it waits behind the save
        }
        QCOMPARE(rows(QStringLiteral("SELECT Command FROM %1 ORDER BY ID").arg(journal)), journalled);
        QVERIFY(saved.count() > 0 || saved.wait(10000));
        if (madeOffline) {
            // The next sign-in replays the save, which the server refuses.
            client.reset();
            refuseTheSave();
            client = run();
            removed = std::make_unique<QSignalSpy>(client->book, &AddressBook::removedPeer);
            QVERIFY(client->signInAndRead());
        }

        // The waiting change goes without a sign-in of its own.
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(journal)), QStringList { "0" }, 10000);
        const QStringList serverAfter
            = kept ? QStringList { edited, QStringLiteral("Carol Jensen") } : QStringList { "Carol Jensen" };
        QTRY_COMPARE_WITH_TIMEOUT(serverNames(), serverAfter, 10000);
        const QStringList storedAfter = kept ? QStringList { edited + QStringLiteral("|5|1") } : QStringList();
        QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT DisplayName, ObjectState, UID > 0 FROM %1 "
                                                      "WHERE DisplayName LIKE 'Brief%'")
                                           .arg(table)),
            storedAfter, 10000);
        if (!kept) {
            QTRY_COMPARE_WITH_TIMEOUT(removed->count(), 1, 10000);
        }
        QTest::qWait(200); // proves that nothing more is sent
        const QStringList appends = requestsOf(QStringLiteral("contactAppend"));
        QCOMPARE(appends.size(), kept ? 2 : 1);
        if (kept) {
            // A creation (carrying the edit, as the server's card shows), not a replacement of a
            // card the server never had.
            QVERIFY2(!appends.last().contains(QStringLiteral("replacesUID=")), qPrintable(appends.last()));
        }
        QVERIFY(requestsOf(QStringLiteral("messageRemove")).isEmpty());

        client.reset();
        m_server.reset();
        client = run();
        QVERIFY(client->signInAndRead());
        QTest::qWait(200); // proves that nothing more is sent
        QVERIFY(requestsOf(QStringLiteral("contactAppend")).isEmpty());
        QVERIFY(requestsOf(QStringLiteral("messageRemove")).isEmpty());
        QCOMPARE(serverNames(), serverAfter);
        QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT DisplayName, UID > 0 FROM %1 "
                                                      "WHERE DisplayName LIKE 'Brief%'")
                                           .arg(table)),
            kept ? QStringList { edited + QStringLiteral("|1") } : QStringList(), 10000);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(journal)), QStringList { "0" });
    }

    // A contact made and removed while offline, also with a quit between the two: its save never
    // went out, so both its changes end at the next sign-in and nothing reaches the server.
    void aRecordMadeAndRemovedOfflineSendsNothing_data()
    {
        QTest::addColumn<bool>("quitBetween");
        QTest::newRow("one run") << false;
        QTest::newRow("quit between") << true;
    }
    void aRecordMadeAndRemovedOfflineSendsNothing()
    {
        QFETCH(bool, quitBetween);
        put(card(QStringLiteral("Carol Jensen"), QStringLiteral("carol@example.test")));
        {
            auto first = run();
            QVERIFY(first->signInAndRead());
            QTRY_VERIFY_WITH_TIMEOUT(storedContact(*first, QStringLiteral("carol@example.test")), 10000);
        }
        m_server.reset();
        auto offline = run();
        auto brief = QSharedPointer<AddressPeer>::create(QStringLiteral("brief@example.test"), "Brief Visit");
        auto* save = offline->contacts->createPeerCommand<AddressBookSave>(brief);
        QVERIFY(offline->contacts->tryStoreLocalFor(brief, offline->book->getMailbox(Book), save));
        QCOMPARE(ContactsTest::failuresOffline(save), 1);
        if (quitBetween) {
            offline.reset();
            offline = run();
        }
        QCOMPARE(ContactsTest::failuresOffline(offline->contacts->createPeerCommand<AddressBookRemove>(
                     storedContact(*offline, QStringLiteral("brief@example.test")))),
            1);
        QCOMPARE(rows(QStringLiteral("SELECT Command FROM AddressPeer_OfflineChanges ORDER BY ID")),
            (QStringList { "save", "remove" }));
        offline.reset();

        auto online = run();
        QVERIFY(online->signInAndRead());
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT COUNT(*) FROM AddressPeer_OfflineChanges")), QStringList { "0" }, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT Peer FROM AddressBook")), QStringList { "carol@example.test" }, 10000);
        QTest::qWait(200); // proves that nothing is sent
        QVERIFY(requestsOf(QStringLiteral("contactAppend")).isEmpty());
        QVERIFY(requestsOf(QStringLiteral("messageRemove")).isEmpty());
        QCOMPARE(serverNames(), QStringList { "Carol Jensen" });
    }
};

QTEST_MAIN(TestAddressBook)
#include "tst_addressbook.moc"
