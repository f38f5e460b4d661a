// The first-generation messenger of real account agents against the loopback server: the
// connect sequence, messages both ways with their history files, offline sending and its
// replay, the history reader's blocks and skip rules, and the dialog operations.

#include "../../Agent/Support/AgentTestSupport.h"
#include "../../Agent/Support/SessionDown.h"
#include "../Support/MessengerTestClient.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Chat/Database/HistoryNotesDbProvider.h"
#include "Chat/DialogsManager.h"
#include "Chat/Multichat.h"
#include "Chat/MultichatItemModel.h"
#include "Chat/MultichatsManager.h"
#include "Chat/Requests/MessengerRequests.h"
#include "Storage/StorageManager.h"
#include "Transactions/MessengerInMessages.h"
#include "Types/Contacts/Peer.h"

#include <XimssTestServer/MessengerHistory.h>
#include <XimssTestServer/ServerState.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

using Kestrune::Environment::XIMSSAgent;
using Kestrune::Messenger::Dialog;
using Kestrune::Messenger::DialogHistoryNote;

namespace {

const QByteArray Fixture = R"({
    "server": { "domain": "example.test" },
    "accounts": [
        { "login": "alice", "password": "alice-password", "realName": "Alice Example" },
        { "login": "bob", "password": "bob-password", "realName": "Bob Example" },
        { "login": "malice", "password": "malice-password", "realName": "Mallory" },
        { "login": "carol", "password": "carol-password", "realName": "Carol Example" }
    ]
})";

QString historyPath(const QString& peer)
{
    return QStringLiteral("private/IM/") + peer + QStringLiteral(".log");
}

/// Every Qt message of the process while it lives, passed on to the handler before it.
class QtMessageCapture
{
public:
    // The lines are static and outlive the object, so a new capture first drops what an earlier
    // one gathered; this happens before the handler goes in, when no message can reach the list.
    // Only one capture may be alive at a time: a second one would get handle() back as the
    // previous handler, and handle() would then call itself without end.
    QtMessageCapture()
    {
        s_lines.clear();
        s_previous = qInstallMessageHandler(&QtMessageCapture::handle);
    }
    // Puts back the handler that was there before, so messages logged after the scope ends go
    // their normal way again. As a destructor it also runs when a failed check leaves the case
    // early.
    ~QtMessageCapture() { qInstallMessageHandler(s_previous); }
    // A copy of everything logged so far, one message after the other. The lock is needed because
    // Qt calls the handler on whatever thread logs, which may be adding a line just now.
    QString text() const
    {
        QMutexLocker locker(&s_mutex);
        return s_lines.join(QLatin1Char('\n'));
    }

private:
    // Records first, then passes on. The inner block ends the lock before the previous handler
    // runs, so a thread that logs meanwhile doesn't have to wait for the time that handler takes
    // to write.
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        {
            QMutexLocker locker(&s_mutex);
            s_lines << message;
        }
        if (s_previous) {
            s_previous(type, context, message);
        }
    }
    // Qt takes a plain function as its message handler and hands it no object, so what handle()
    // needs lives in static members. Null would mean there is no handler to pass on to, which
    // handle() checks.
    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_lines;
    static inline QMutex s_mutex;
};

} // namespace

using MessengerTest::address;
using MessengerTest::Client;

// Each private slot is one case. A case usually acts through a client's DialogsManager and then
// checks from three sides: the signals, the client's database file through rows(), and the
// server's state through sent(), serverFile() or withState(). QTRY macros run the event loop until
// the value is right, for what needs an answer from the server; a plain QCOMPARE straight after a
// call states that the effect is there before the call returns.
class TestDialogsManager : public QObject
{
    Q_OBJECT

    // Each case has a server, an accounts database and a folder of its own: what a case that
    // failed half way left (rooms with their occupants, live sessions, files) is gone for the next.
    std::unique_ptr<AgentTest::Server> m_server;
    // The accounts database that the clients of a case share. It outlives a client, so a case can
    // end one client and make another for the same login, as the program's next start would.
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    std::unique_ptr<QTemporaryDir> m_dir;

    // Makes the client without signing it in. The messenger database is opened at this point
    // already, so a case that prepares a database file or blocks its path has to do so before this
    // call, and a case about offline work simply leaves out signIn().
    std::unique_ptr<Client> client(const QString& login)
    {
        return std::make_unique<Client>(*m_server, *m_accounts, login);
    }
    QStringList rows(const QString& login, const QString& sql) const
    {
        return AgentTest::tableRows(m_dir->filePath(address(login) + QStringLiteral("_messenger.db")), sql);
    }
    // A file that isn't there and an empty one both give an empty result, because value() falls
    // back to a default StoredFile. Cases that need the difference ask files.contains() instead.
    QByteArray serverFile(const QString& login, const QString& path)
    {
        QByteArray data;
        m_server->server.withState(
            [&](XimssTest::ServerState& state) { data = state.findAccount(login)->files.value(path).contents(); });
        return data;
    }
    // Replaces the whole file, with the present time as its date. A null chatType leaves the chat
    // attributes alone: a new file then has no type, while a file that was typed "chat" earlier
    // keeps it. The server's state is written directly, so no client is told of the change.
    void putServerFile(const QString& login, const QString& path, const QByteArray& data, const QString& chatType)
    {
        m_server->server.withState([&](XimssTest::ServerState& state) {
            XimssTest::Account* account = state.findAccount(login);
            account->files.insert(path, XimssTest::StoredFile(data, QDateTime::currentDateTimeUtc()));
            if (!chatType.isNull()) {
                account->chatFileAttributes[path].insert(QStringLiteral("chatType"), chatType);
            }
        });
    }
    // Takes the id of the session the client has at this moment, so it belongs after signIn().
    // Cases use it before another account writes to this client, when the message has to arrive
    // live.
    bool waitBound(const Client& client)
    {
        return MessengerTest::waitBound(*m_server, client.agent->getConnectionInfo()->getSessionId());
    }
    bool signInAll(std::initializer_list<Client*> clients) { return MessengerTest::signInAll(*m_server, clients); }
    // Collects the elements with this tag from every request the server has recorded in the case,
    // in the order of arrival; one request can carry several. There is no filter by account, so an
    // exact count means something only when one account sends that tag, and other cases compare
    // with a count taken earlier.
    QList<XimssTest::XmlElement> sent(const QString& tag) const
    {
        QList<XimssTest::XmlElement> found;
        for (const auto& request : m_server->server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == tag) {
                    found << element;
                }
            }
        }
        return found;
    }

private Q_SLOTS:
    // Runs once, before the first init(), so the registration is in place for every agent the
    // cases make and isn't repeated for each of them.
    void initTestCase()
    {
        StorageManager::registerPlugin();
        DialogsManager::registerPlugin();
    }
    // Runs before each case and before each row of a case with data. The accounts are loaded
    // before the server listens, and AgentManager gets the new folder before any client is made,
    // as the messenger database is opened there. If a check fails here, Qt Test doesn't run the
    // case.
    void init()
    {
        m_server = std::make_unique<AgentTest::Server>();
        QVERIFY(m_server->server.loadFixtureJson(Fixture));
        QVERIFY(m_server->server.listen());
        m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("messenger-accounts"));
        QVERIFY(m_accounts->ok);
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(AgentManager::instance()->init(m_dir->path(), false));
    }
    // Runs after each case, failed ones too. The clients are local variables of the case, so they
    // are gone by now; they were made with references to the accounts database and the server,
    // which therefore have to last until here. Resetting the folder deletes the databases in it.
    void cleanup()
    {
        m_dir.reset();
        m_accounts.reset();
        m_server.reset();
    }

    void theConnectBindsListsChatsAndTurnsCarbonsOn()
    {
        // A chat of each kind on the server: typed, a group chat without type, history only.
        putServerFile(QStringLiteral("alice"), historyPath(address("bob")),
            XimssTest::historyRecord(
                QDateTime::currentDateTimeUtc(), false, QStringLiteral("Bob <bob@example.test>"), QStringLiteral("hi")),
            QStringLiteral("chat"));
        putServerFile(QStringLiteral("alice"), historyPath(QStringLiteral("chatgroup-team@example.test")),
            XimssTest::historyRecord(QDateTime::currentDateTimeUtc(), true, QString(), QStringLiteral("team")),
            QString());
        putServerFile(QStringLiteral("alice"), historyPath(QStringLiteral("old@example.test")),
            XimssTest::historyRecord(QDateTime::currentDateTimeUtc(), true, QString(), QStringLiteral("x")), QString());
        putServerFile(QStringLiteral("alice"), historyPath(QStringLiteral("empty@example.test")), QByteArray(),
            QStringLiteral("chat"));
        // Set before the sign-in, so that the client finds a value that means yes to a reader but
        // isn't spelled the way it writes it itself.
        m_server->server.withState([](XimssTest::ServerState& state) {
            state.findAccount(QStringLiteral("alice"))
                ->prefs.insert(QStringLiteral("IMCarbons"),
                    XimssTest::XmlElement(QStringLiteral("IMCarbons")).setText(QStringLiteral("yes")));
        });
        auto alice = client(QStringLiteral("alice"));
        QVERIFY(alice->dialogs && alice->dialogs->isEnabled());
        QVERIFY(alice->signIn());

        const auto bob = alice->waitDialog(address("bob"));
        QVERIFY(bob);
        QCOMPARE(bob->getType(), ChatType::Chat);
        QCOMPARE(bob->getDisplayName(), address("bob")); // in no contact book: its address
        const auto team = alice->waitDialog(QStringLiteral("chatgroup-team@example.test"));
        QVERIFY(team);
        QCOMPARE(team->getType(), ChatType::GroupChat);
        QVERIFY(team.dynamicCast<Kestrune::Messenger::Multichat>());
        const auto old = alice->waitDialog(QStringLiteral("old@example.test"));
        QVERIFY(old);
        QCOMPARE(old->getType(), ChatType::Unknown);
        QCOMPARE(old->getDisplayName(), QString());
        QVERIFY(!alice->dialogs->dialog(QStringLiteral("empty@example.test"))); // size 0: not listed

        // Searched with any_of because the client may list other directories too; what counts is
        // that the chat folder was among them.
        const auto lists = sent(QStringLiteral("fileList"));
        QVERIFY(std::any_of(lists.begin(), lists.end(),
            [](const auto& e) { return e.attribute(QStringLiteral("directory")) == QLatin1String("private/IM"); }));
        // The first bind of all has to ask for the messages already. Looking at a later one would
        // not show whether messages were let through from the start.
        const auto binds = sent(QStringLiteral("signalBind"));
        QVERIFY(!binds.isEmpty());
        QCOMPARE(binds.first().attribute(QStringLiteral("readIM")), QStringLiteral("1"));
        // "yes" is not "YES": the preference is written again.
        QTRY_COMPARE_WITH_TIMEOUT(
            [&]() {
                // The lambda is called within the macro's argument, so every new try asks the
                // server's state again. A value worked out beforehand would be compared unchanged
                // until the time ran out.
                QString value;
                m_server->server.withState([&](XimssTest::ServerState& state) {
                    value = state.findAccount(QStringLiteral("alice"))->prefs.value(QStringLiteral("IMCarbons")).text();
                });
                return value;
            }(),
            QStringLiteral("YES"), 5000);
        // Dialogs that are not active are written back as hidden.
        QTRY_COMPARE_WITH_TIMEOUT(
            [&]() {
                QString hidden;
                m_server->server.withState([&](XimssTest::ServerState& state) {
                    hidden = state.findAccount(QStringLiteral("alice"))
                                 ->chatFileAttributes.value(historyPath(address("bob")))
                                 .value(QStringLiteral("hidden"));
                });
                return hidden;
            }(),
            QStringLiteral("1"), 5000);
        // The three dialogs are stored, and the history line of each was read once.
        QTRY_COMPARE(rows(QStringLiteral("alice"), QStringLiteral("SELECT Peer, Type FROM Dialogs ORDER BY Peer")),
            (QStringList { QStringLiteral("bob@example.test|0"), QStringLiteral("chatgroup-team@example.test|1"),
                QStringLiteral("old@example.test|-1") }));
        QTRY_COMPARE(rows(QStringLiteral("alice"),
                         QStringLiteral("SELECT Peer, Text, Direction, Sender FROM HistoryHotes "
                                        "WHERE Peer = 'bob@example.test'")),
            QStringList { QStringLiteral("bob@example.test|hi|0|bob@example.test") });
    }

    // Follows two messages along the two ways into the database. The first finds no dialog, so it
    // makes one and is stored by the reading of the history file; the second finds a dialog that
    // has been read and is stored as it comes. Each must end up as one row, although the server
    // has a line for both.
    void aMessageReachesThePeerWithItsSignalsAndIsStoredOnce()
    {
        auto alice = client(QStringLiteral("alice"));
        auto bob = client(QStringLiteral("bob"));
        QVERIFY(alice->signIn());
        QVERIFY(bob->signIn());
        QVERIFY(waitBound(*alice));
        QSignalSpy added(alice->dialogs, &DialogsManager::dialogAdded);
        QSignalSpy newMessage(alice->dialogs, &DialogsManager::dialogNewMessage);
        QSignalSpy forModel(alice->dialogs, &DialogsManager::dialogNewMessageForModel);
        QSignalSpy states(alice->dialogs, &DialogsManager::dialogIncomingIMStateChanged);

        // Bob's first message makes alice's dialog; it is counted and announced, and its line
        // comes with the dialog's history reading.
        const auto toAlice = bob->dialogs->startDialog(address("alice"), QStringLiteral("Alice"));
        QVERIFY(toAlice);
        QVERIFY(bob->waitSynchronised(toAlice));
        // Tags and outer blanks are there to be watched. The live note must hold the tags as plain
        // characters and lose the blanks, while the server writes the text to its files just as it
        // was sent.
        bob->dialogs->sendIM(toAlice, QStringLiteral(" <b>first</b> "));
        QTRY_COMPARE(newMessage.count(), 1);
        const auto fromBob = alice->dialogs->dialog(address("bob"));
        QVERIFY(fromBob);
        QCOMPARE(added.count(), 1);
        QCOMPARE(forModel.count(), 0); // not read yet: not stored
        QCOMPARE(states.count(), 1);
        // A message also ends a typing state, so it brings one state change with it, of value 2.
        // Typing itself gives 3 and 4, as the next case shows.
        QCOMPARE(states.first().at(1).toInt(), 2);
        // The signal carries the dialog first and then a vector of notes, which holds a single
        // note for a live message.
        const auto note = newMessage.first().at(1).value<QVector<QSharedPointer<DialogHistoryNote>>>().first();
        QCOMPARE(note->getText(), QStringLiteral("<b>first</b>"));
        QCOMPARE(note->getSender(), QStringLiteral("Bob Example <bob@example.test>"));
        QVERIFY(!note->getFromMe());
        QVERIFY(alice->waitSynchronised(fromBob));
        // Checked after the reading: the message was counted when it arrived, and finding its line
        // in the file must not count it again.
        QCOMPARE(fromBob->unreadMessages(), 1u);

        // The second one arrives in a read dialog: stored live, and skipped when its line is read.
        bob->dialogs->sendIM(toAlice, QStringLiteral("second \"quoted\"\nline"));
        QTRY_COMPARE(forModel.count(), 1);
        QCOMPARE(newMessage.count(), 2);
        QCOMPARE(fromBob->unreadMessages(), 2u);
        // Bob's own lines are in his file, alice's lines in hers.
        QTRY_VERIFY(serverFile(QStringLiteral("bob"), historyPath(address("alice"))).count("\r\n") == 2);
        // A record is one line that ends with CR LF, and the text is quoted and escaped to keep it
        // so. The quotes inside get a backslash and the line break becomes a backslash with "e",
        // which is why a message of two lines still counts as one when the line ends are counted
        // above.
        QVERIFY(serverFile(QStringLiteral("alice"), historyPath(address("bob")))
                    .contains("\t<\tBob Example <bob@example.test>\t\"second \\\"quoted\\\"\\eline\"\r\n"));
        fromBob->setSyncHistory(false); // as after a new connection
        // A dialog marked as synchronised starts no new reading, so the mark has to be taken off
        // before updateHistory(). The reading then meets the line of the second message, which is
        // stored already, and must recognise it.
        alice->dialogs->updateHistory(fromBob);
        QVERIFY(alice->waitSynchronised(fromBob));
        // IID descending is oldest first: a newer message gets a smaller IID than those before it.
        // All cases that check the order of a conversation sort this way. SyncHistory is 1 on both
        // rows now, so the live note has been matched with its line in the file.
        QCOMPARE(rows(QStringLiteral("alice"),
                     QStringLiteral("SELECT Text, SyncHistory FROM HistoryHotes WHERE Peer = 'bob@example.test' "
                                    "ORDER BY IID DESC")),
            // The first came with the reading: the line as the server wrote it, untrimmed.
            (QStringList { QStringLiteral(" <b>first</b> |1"), QStringLiteral("second \"quoted\"\nline|1") }));
        // Bob's copies are in step with the server.
        QTRY_COMPARE(rows(QStringLiteral("bob"),
                         QStringLiteral("SELECT Text, ObjectState, Direction FROM HistoryHotes ORDER BY IID DESC")),
            (QStringList { QStringLiteral(" <b>first</b> |5|1"), QStringLiteral("second \"quoted\"\nline|5|1") }));

        // Read live (the page shows the dialog as its messages come), a message is added and
        // announced but not counted; once the page no longer reads along, the next one counts.
        const uint unread = fromBob->unreadMessages();
        alice->dialogs->setReadLive(address("bob"), true);
        QVERIFY(alice->dialogs->isReadLive(address("bob")));
        const int shown = forModel.count();
        bob->dialogs->sendIM(toAlice, QStringLiteral("read as it comes"));
        QTRY_COMPARE(forModel.count(), shown + 1);
        QCOMPARE(fromBob->unreadMessages(), unread);
        alice->dialogs->setReadLive(address("bob"), false);
        bob->dialogs->sendIM(toAlice, QStringLiteral("read later"));
        QTRY_COMPARE(forModel.count(), shown + 2);
        QCOMPARE(fromBob->unreadMessages(), unread + 1);
    }

    // Alice has her dialog open, read and bound before Bob sends, so that the three states find a
    // dialog to belong to. They arrive in the order sent, as 3, 4 and 4: composing, paused, and
    // the value outside the enum. A state has no text, so it must leave nothing in the history
    // file.
    void typingStatesReachThePeer()
    {
        auto alice = client(QStringLiteral("alice"));
        auto bob = client(QStringLiteral("bob"));
        QVERIFY(alice->signIn());
        QVERIFY(bob->signIn());
        QVERIFY(waitBound(*alice));
        const auto toAlice = bob->dialogs->startDialog(address("alice"), QString());
        const auto toBob = alice->dialogs->startDialog(address("bob"), QString());
        QVERIFY(alice->waitSynchronised(toBob));
        QSignalSpy states(alice->dialogs, &DialogsManager::dialogIncomingIMStateChanged);
        bob->dialogs->sendIMState(toAlice, ImState::Composing);
        bob->dialogs->sendIMState(toAlice, ImState::Paused);
        bob->dialogs->sendIMState(toAlice, ImState(42)); // anything else is "paused"
        QTRY_COMPARE(states.count(), 3);
        QCOMPARE(states.at(0).at(1).toInt(), 3);
        QCOMPARE(states.at(1).at(1).toInt(), 4);
        QCOMPARE(states.at(2).at(1).toInt(), 4);
        QCOMPARE(serverFile(QStringLiteral("alice"), historyPath(address("bob"))), QByteArray()); // no lines
    }

    // Who wrote a message is decided in two ways here. For a normal one the sender's address must
    // be the account's own as a whole, and for a copy from another session the mark on the message
    // says so. Both arrive in the same dialog with Mallory, so the dialog alone tells nothing
    // about the side.
    void carbonsAndOnlyTheExactOwnAddressAreFromMe()
    {
        auto alice = client(QStringLiteral("alice"));
        auto malice = client(QStringLiteral("malice"));
        QVERIFY(alice->signIn());
        QVERIFY(malice->signIn());
        QVERIFY(waitBound(*alice));
        const auto toMalice = alice->dialogs->startDialog(address("malice"), QString());
        QVERIFY(alice->waitSynchronised(toMalice));
        QSignalSpy incoming(alice->dialogs, &DialogsManager::dialogNewMessage);

        // "malice@example.test" holds "alice@example.test": still someone else.
        const auto toAlice = malice->dialogs->startDialog(address("alice"), QString());
        QVERIFY(malice->waitSynchronised(toAlice));
        malice->dialogs->sendIM(toAlice, QStringLiteral("not you"));
        QTRY_COMPARE(incoming.count(), 1);
        auto note = incoming.last().at(1).value<QVector<QSharedPointer<DialogHistoryNote>>>().first();
        QVERIFY(!note->getFromMe());
        QCOMPARE(note->getSender(), QStringLiteral("Mallory <malice@example.test>"));

        // What alice sends from another session of hers comes back as a copy of her own.
        m_server->server.withState([](XimssTest::ServerState& state) {
            // The copy is built by hand as the server would send it. Its peer is the other side of
            // the talk, Mallory, and not the writer; "carbonFromInstance" is what marks it as
            // Alice's own. The client therefore has to put in her address as the sender itself,
            // which comes without a real name.
            XimssTest::XmlElement copy(QStringLiteral("readIM"));
            copy.setAttribute(QStringLiteral("peer"), address("malice"));
            copy.setAttribute(QStringLiteral("peerName"), QStringLiteral("Mallory"));
            copy.setAttribute(QStringLiteral("type"), QStringLiteral("chat"));
            copy.setAttribute(QStringLiteral("carbonFromInstance"), QStringLiteral("2001"));
            copy.addChild(XimssTest::XmlElement(QStringLiteral("body")).setText(QStringLiteral("from my phone")));
            // Sessions that have ended can still be in the list, so the live ones of Alice are
            // picked out. The copy is queued there and comes to the client the way any message
            // does.
            for (const XimssTest::Session& session : state.sessions) {
                if (session.live && session.login == QLatin1String("alice")) {
                    state.queueMessage(session.id, copy);
                }
            }
        });
        QTRY_COMPARE(incoming.count(), 2);
        note = incoming.last().at(1).value<QVector<QSharedPointer<DialogHistoryNote>>>().first();
        QVERIFY(note->getFromMe());
        QCOMPARE(note->getSender(), address("alice"));
        QCOMPARE(note->getText(), QStringLiteral("from my phone"));
        QCOMPARE(alice->dialogs->dialog(address("malice"))->unreadMessages(), 2u); // own copies count too
    }

    // A note starts with ObjectState 1, which means it is still to be sent, and has 5 once the
    // server has taken it. The replay goes by these rows, so it works across a restart of the
    // program. The replay must not send a note twice although it can be started more than once.
    void offlineMessagesWaitInStateOneAndAreSentOnceAfterTheHistoryRead()
    {
        {
            // The inner block ends this client before the second one is made. What the second
            // sends can then come from the database alone, not from anything the first still had
            // in memory.
            auto alice = client(QStringLiteral("alice"));
            const auto toBob = alice->dialogs->startDialog(address("bob"), QStringLiteral("Bob"));
            QVERIFY(toBob);
            QSignalSpy newMessage(alice->dialogs, &DialogsManager::dialogNewMessage);
            QSignalSpy needUpdate(alice->dialogs, &DialogsManager::needUpdateDialog);
            // Storing, announcing and updating the last message don't wait for a connection, which
            // is why plain QCOMPARE follows. The outer blanks stay in the row and in the message
            // that goes out later.
            alice->dialogs->sendIM(toBob, QStringLiteral("  written offline  "));
            alice->dialogs->sendIM(toBob, QStringLiteral("and a second"));
            QCOMPARE(newMessage.count(), 2);
            QVERIFY(needUpdate.count() >= 2);
            QCOMPARE(toBob->getLastMessage(), QStringLiteral("and a second"));
            QTest::qWait(200); // nothing goes out while offline
            QVERIFY(sent(QStringLiteral("sendIM")).isEmpty());
            QCOMPARE(rows(QStringLiteral("alice"),
                         QStringLiteral("SELECT Text, ObjectState FROM HistoryHotes ORDER BY IID DESC")),
                (QStringList { QStringLiteral("  written offline  |1"), QStringLiteral("and a second|1") }));
        }
        // The next start signs in: after the dialog's history has been read, both go, once each.
        auto alice = client(QStringLiteral("alice"));
        QVERIFY(alice->signIn());
        // Waiting for both rows to show 5 would also succeed if a note had gone out twice. The
        // wait and the count of "sendIM" elements after it are what rule that out; the count
        // covers both clients, as the server keeps its records for the whole case.
        QTRY_COMPARE(rows(QStringLiteral("alice"), QStringLiteral("SELECT ObjectState FROM HistoryHotes")),
            (QStringList { QStringLiteral("5"), QStringLiteral("5") }));
        QTest::qWait(300); // the second end of the reading runs the replay again: nothing left
        const auto sends = sent(QStringLiteral("sendIM"));
        QCOMPARE(sends.size(), 2);
        QCOMPARE(sends.at(0).firstChild(QStringLiteral("body"))->text(), QStringLiteral("  written offline  "));
        QCOMPARE(sends.at(0).attribute(QStringLiteral("type")), QStringLiteral("chat"));
        QTRY_COMPARE(serverFile(QStringLiteral("bob"), historyPath(address("alice"))).count("\r\n"), 2);
    }

    // The hard moment is when the client still believes it is connected. sendIM() must store the
    // note before it counts on the server, the failed request must not lose or double it, and the
    // next start has to send it even though the history file has become shorter than the position
    // the client remembers.
    void aMessageWrittenWhileTheServerIsDownIsStoredAtOnceAndSentOnceAfterwards()
    {
        const QByteArray earlier = XimssTest::historyRecord(QDateTime::currentDateTimeUtc().addDays(-1), false,
                                       address("bob"), QStringLiteral("an earlier message"))
            + XimssTest::historyRecord(
                QDateTime::currentDateTimeUtc().addSecs(-3600), true, QString(), QStringLiteral("its answer"));
        putServerFile(QStringLiteral("alice"), historyPath(address("bob")), earlier, QStringLiteral("chat"));
        auto alice = client(QStringLiteral("alice"));
        auto bob = client(QStringLiteral("bob"));
        QVERIFY(signInAll({ alice.get(), bob.get() }));
        const auto toBob = alice->waitDialog(address("bob"));
        QVERIFY(alice->waitSynchronised(toBob));
        // Both old lines must be stored before the table is emptied; a reading still under way
        // could otherwise put one back and spoil the counts below.
        QTRY_COMPARE(rows(QStringLiteral("alice"), QStringLiteral("SELECT count(*) FROM HistoryHotes")),
            QStringList { QStringLiteral("2") });
        // Only the notes go, through the client's own connection. The dialog's row keeps its
        // position and file size, so the old lines aren't read again in this session and the table
        // shows just the new note.
        QSqlQuery(alice->dialogs->dbEngine()).exec(QStringLiteral("DELETE FROM HistoryHotes"));
        // Kept so the server can come back on the same port; the accounts database still points
        // the client there.
        const quint16 port = m_server->server.port();
        // The server goes away; the client has not noticed yet.
        m_server->server.close();
        QSignalSpy newMessage(alice->dialogs, &DialogsManager::dialogNewMessage);
        // sendIM() has to announce and store the note before it returns. The two checks that
        // follow don't run the event loop, so a store put off to a later moment would show up here
        // as an empty table.
        alice->dialogs->sendIM(toBob, QStringLiteral("written while the server is down"));
        QCOMPARE(newMessage.count(), 1);
        // Then the note is on disk before anything else happens (a kill now keeps it).
        QCOMPARE(rows(QStringLiteral("alice"), QStringLiteral("SELECT Text, ObjectState FROM HistoryHotes")),
            QStringList { QStringLiteral("written while the server is down|1") });
        // Gives the request time to fail and the client time to notice. Afterwards there must
        // still be one row, in state 1: neither taken as sent nor stored a second time.
        QTest::qWait(3000);
        QCOMPARE(rows(QStringLiteral("alice"), QStringLiteral("SELECT Text, ObjectState FROM HistoryHotes")),
            QStringList { QStringLiteral("written while the server is down|1") });
        // The program ends (as killed: nothing more is sent), the server comes back, the next
        // start sends the note once.
        alice.reset();
        // A server that comes back from an older copy of its files: alice's history file
        // with bob is shorter than the client has read.
        putServerFile(QStringLiteral("alice"), historyPath(address("bob")), earlier.left(earlier.indexOf("\r\n") + 2),
            QStringLiteral("chat"));
        QVERIFY(m_server->server.listen(port));
        auto again = client(QStringLiteral("alice"));
        QVERIFY(again->signIn());
        // Reading the shortened file can bring "an earlier message" back into the table, so the
        // query picks out the one note by its first letter. The long time limit covers the
        // sign-in, the new reading and the replay that waits for it.
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("alice"),
                QStringLiteral("SELECT Text, ObjectState FROM HistoryHotes WHERE Text LIKE 'w%'")),
            QStringList { QStringLiteral("written while the server is down|5") }, 15000);
        // Looks at Bob's file, where a message that was delivered twice would have two lines,
        // whatever the state in Alice's database says.
        QTRY_COMPARE(serverFile(QStringLiteral("bob"), historyPath(address("alice"))).count("written while"), 1);
    }

    // The message falls into a gap: the reading under way asks only up to the size the server gave
    // it, and the new line lies behind that. The live message must close the gap by itself, and a
    // later look at the file must not store it twice.
    void aMessageThatComesWhileTheHistoryIsReadAgainIsShownAtOnce()
    {
        auto alice = client(QStringLiteral("alice"));
        auto bob = client(QStringLiteral("bob"));
        QVERIFY(signInAll({ alice.get(), bob.get() }));
        const auto toBob = alice->dialogs->startDialog(address("bob"), QStringLiteral("Bob"));
        QVERIFY(alice->waitSynchronised(toBob));
        alice->dialogs->sendIM(toBob, QStringLiteral("first"));
        const auto toAlice = bob->waitDialog(address("alice"));
        QVERIFY(bob->waitSynchronised(toAlice));
        QTRY_COMPARE(rows(QStringLiteral("bob"), QStringLiteral("SELECT Text FROM HistoryHotes")),
            QStringList { QStringLiteral("first") });
        // Given bob's connection restored: his dialog's history is read again, up to the size
        // the server gives now, and the server keeps that answer back for a while.
        const QString session = bob->agent->getConnectionInfo()->getSessionId();
        // (The chat list is read with a "fileList" of its own: the package held is the first
        // one, and a package waiting behind it is not sent before it has been answered.)
        m_server->server.injectFault(XimssTest::Fault::hold().forTag(QStringLiteral("fileList")).forSession(session));
        // Taken before the new connection so that one more "fileList" shows that the request has
        // arrived at the server and its answer is being held.
        const int listed = sent(QStringLiteral("fileList")).size();
        // Tells only the messenger that the connection went and came back. The agent keeps its
        // session, so the hold set for this session id still applies to the reading that starts
        // now.
        bob->dialogs->processDisconnected();
        bob->dialogs->processRestored();
        QTRY_VERIFY(bob->dialogs->historyReader(toAlice));
        QTRY_VERIFY(sent(QStringLiteral("fileList")).size() >= listed + 1);
        // When alice's next message comes meanwhile (its line now in the file, past that size),
        const QString text = QStringLiteral("during the reading");
        // The line is put into the file directly and the message handed to the client by hand
        // below. Sent through Alice's client, it would come at a time the case can't choose; this
        // way it surely arrives while the answer is held.
        m_server->server.withState([&](XimssTest::ServerState& state) {
            XimssTest::appendHistory(*state.findAccount(QStringLiteral("bob")), address("alice"),
                XimssTest::historyRecord(QDateTime::currentDateTimeUtc(), false,
                    QStringLiteral("Alice Example <%1>").arg(address("alice")), text),
                QStringLiteral("chat"));
        });
        auto message = QSharedPointer<Kestrune::Messenger::InMsg_ReadIM>::create(QStringLiteral("1"));
        message->peer = address("alice");
        message->peerName = QStringLiteral("Alice Example");
        message->body = text;
        QSignalSpy announced(bob->dialogs, &DialogsManager::dialogNewMessage);
        QVERIFY(bob->dialogs->processInMessage(message));
        QTRY_COMPARE(announced.count(), 1);
        // Proves the order the case depends on: the message has been announced and the reading is
        // still open. Were the dialog synchronised already, the rest would pass without testing
        // anything.
        QVERIFY(!toAlice->isSyncHistory());
        m_server->server.releaseHeldReplies();
        // Then it is stored, shown and counted once, without another connection.
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("bob"), QStringLiteral("SELECT Text FROM HistoryHotes ORDER BY IID DESC")),
            (QStringList { QStringLiteral("first"), text }), 10000);
        QTRY_COMPARE(toAlice->getLastMessage(), text);
        QTRY_VERIFY(!bob->dialogs->historyReader(toAlice));
        // Asked again once the reader is gone, when no reading can add a row any more. The check
        // of the texts above could have passed just before a second copy came.
        QCOMPARE(rows(QStringLiteral("bob"), QStringLiteral("SELECT count(*) FROM HistoryHotes")),
            QStringList { QStringLiteral("2") });
    }

    // History reads that the connection cut (the server's session went while the first one's
    // answer was held and the second one waited behind it, unsent) are read again by the next
    // connection, and nobody is told of a failure. (The read ended unsent was told as "Failed to
    // read chat history" and logged as critical.)
    void historyReadsCutByTheConnectionAreReadAgainAndNeverTold()
    {
        auto alice = client(QStringLiteral("alice"));
        auto bob = client(QStringLiteral("bob"));
        auto carol = client(QStringLiteral("carol"));
        QVERIFY(signInAll({ alice.get(), bob.get(), carol.get() }));
        // Each peer writes one line and Bob's dialog with that peer is read to its end, so both
        // dialogs have a known position. The lines added afterwards are then new history, which
        // has to be fetched with "fileRead".
        for (Client* peer : { alice.get(), carol.get() }) {
            const auto toBob = peer->dialogs->startDialog(address("bob"), QStringLiteral("Bob"));
            QVERIFY(peer->waitSynchronised(toBob));
            peer->dialogs->sendIM(toBob, QStringLiteral("first from %1").arg(peer->login));
            QVERIFY(bob->waitSynchronised(bob->waitDialog(address(peer->login))));
        }
        QTRY_COMPARE(rows(QStringLiteral("bob"), QStringLiteral("SELECT count(*) FROM HistoryHotes")),
            QStringList { QStringLiteral("2") });
        // Given a line of each that bob has not read yet, and the first of his reads held at the
        // server (the other one waits behind it),
        m_server->server.withState([&](XimssTest::ServerState& state) {
            for (const QString& peer : { QStringLiteral("alice"), QStringLiteral("carol") }) {
                XimssTest::appendHistory(*state.findAccount(QStringLiteral("bob")), address(peer),
                    XimssTest::historyRecord(QDateTime::currentDateTimeUtc(), false,
                        QStringLiteral("%1 <%2>").arg(peer, address(peer)), QStringLiteral("second from %1").arg(peer)),
                    QStringLiteral("chat"));
            }
        });
        const QString session = bob->agent->getConnectionInfo()->getSessionId();
        m_server->server.injectFault(XimssTest::Fault::hold().forTag(QStringLiteral("fileRead")).forSession(session));
        QSignalSpy errors(bob->dialogs, &DialogsManager::error);
        bob->dialogs->processDisconnected();
        bob->dialogs->processRestored();
        // One held answer and not two: the second read is in a package that waits behind the
        // first. The case needs both kinds, one read that was sent and one that was not.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->server.heldReplies(), 1, 10000);
        // when the session goes while the answer is held,
        AgentTest::releaseWithTheSessionDown(m_server->server, *bob->agent, false);
        // A failed check inside a helper leaves the helper alone, not the function that called it.
        // Without this line the case would go on with a session that never went down.
        if (QTest::currentTestFailed())
            return;
        // Both readers must have ended with the lost session. If one stayed, its dialog would
        // count as being read and the next connection could not start anew.
        QTRY_VERIFY(!bob->dialogs->historyReader(bob->dialogs->dialog(address("alice"))));
        QTRY_VERIFY(!bob->dialogs->historyReader(bob->dialogs->dialog(address("carol"))));
        // then nothing is told, and the next connection reads the lines.
        m_server->server.clearScriptsAndFaults();
        QTRY_COMPARE_WITH_TIMEOUT(bob->agent->state(), Kestrune::Environment::XIMSSAgent::Authorized, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("bob"), QStringLiteral("SELECT count(*) FROM HistoryHotes WHERE Text LIKE 'second%'")),
            QStringList { QStringLiteral("2") }, 20000);
        // Left to the very end, so that it covers the cut, the new connection and the second
        // reading alike.
        QCOMPARE(errors.count(), 0);
    }

    // The dialog is read first, so the send goes out at once and meets the scripted refusal. The
    // user gets one error, and the note stays in state 1 as an unsent one does, so its text isn't
    // lost.
    void aRefusedMessageStaysInStateOne()
    {
        auto alice = client(QStringLiteral("alice"));
        QVERIFY(alice->signIn());
        const auto nobody = alice->dialogs->startDialog(QStringLiteral("nobody@example.test"), QString());
        QVERIFY(alice->waitSynchronised(nobody));
        QSignalSpy errors(alice->dialogs, &DialogsManager::error);
        m_server->server.scriptReply(
            QStringLiteral("sendIM"), XimssTest::ScriptedReply::error(500, QStringLiteral("refused")));
        alice->dialogs->sendIM(nobody, QStringLiteral("lost?"));
        QTRY_COMPARE(errors.count(), 1);
        QCOMPARE(errors.first().at(0).value<NotificationError>().header(), QStringLiteral("Failed to send message"));
        QCOMPARE(rows(QStringLiteral("alice"), QStringLiteral("SELECT ObjectState FROM HistoryHotes")),
            QStringList { QStringLiteral("1") });
    }

    // A chat seen for the first time is read from its newest lines back to the oldest. Blocks
    // start at any byte, so most of them begin in the middle of a record; the parts have to be
    // joined again with those of the next block, without losing or doubling a record.
    void olderHistoryIsReadBackwardsInBlocks()
    {
        // 25,000 bytes of records: read from the end in blocks of 10,240 bytes.
        QByteArray file;
        int count = 0;
        const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-10);
        // Adds records until the file is just over 25,000 bytes, so its exact size depends on
        // their length and the checks below are worked out from it. Every third line is the
        // account's own, to have both sides in the blocks.
        while (file.size() < 25000) {
            file += XimssTest::historyRecord(start.addSecs(count), count % 3 == 0,
                QStringLiteral("Bob <bob@example.test>"),
                QStringLiteral("line %1 ").arg(count) + QString(40, QLatin1Char('x')));
            ++count;
        }
        const int size = file.size();
        putServerFile(QStringLiteral("alice"), historyPath(address("bob")), file, QStringLiteral("chat"));
        auto alice = client(QStringLiteral("alice"));
        QVERIFY(alice->signIn());
        const auto bob = alice->waitDialog(address("bob"));
        QVERIFY(bob);
        // The position moves back as the blocks are read, and 0 means the start of the file has
        // been reached. Waiting for it, and not just for the first block, makes the list of reads
        // complete.
        QTRY_COMPARE_WITH_TIMEOUT(bob->getCurrentPosition(), 0, 10000);
        QVector<QPair<qint64, qint64>> reads;
        for (const auto& read : sent(QStringLiteral("fileRead"))) {
            reads.append({ read.attribute(QStringLiteral("position")).toLongLong(),
                read.attribute(QStringLiteral("limit")).toLongLong() });
        }
        // With a file of 25,060 bytes, say, the reads are 10,240 bytes from 14,820, then 10,240
        // from 4,580, and last the 4,580 bytes left, from 0. The last limit is cut to the rest, so
        // that nothing is read twice.
        QCOMPARE(reads,
            (QVector<QPair<qint64, qint64>> { { size - 10240, 10240 }, { size - 20480, 10240 }, { 0, size - 20480 } }));
        // Every record once, and IID descending is the file's order.
        QTRY_COMPARE(rows(QStringLiteral("alice"), QStringLiteral("SELECT count(*) FROM HistoryHotes")),
            QStringList { QString::number(count) });
        const QStringList texts = rows(
            QStringLiteral("alice"), QStringLiteral("SELECT substr(Text, 1, 9) FROM HistoryHotes ORDER BY IID DESC"));
        for (int i = 0; i < count; ++i) {
            QVERIFY2(texts.at(i).startsWith(QStringLiteral("line %1 ").arg(i).left(9)), qPrintable(texts.at(i)));
        }
        QCOMPARE(bob->getLastMessage().left(8), QStringLiteral("line %1 ").arg(count - 1).left(8));
        QCOMPARE(bob->unreadMessages(), 0u); // older history is no news
    }

    // A live note waits in a skip list for its own line in the file. The match has to go by what
    // the line says and not by its turn: the first new line here belongs to another message and
    // must become a row of its own.
    void newLinesTheClientDidNotSeeAreKeptBesideTheLiveOnes()
    {
        auto alice = client(QStringLiteral("alice"));
        auto bob = client(QStringLiteral("bob"));
        QVERIFY(alice->signIn());
        QVERIFY(bob->signIn());
        QVERIFY(waitBound(*alice));
        const auto toBob = alice->dialogs->startDialog(address("bob"), QString());
        QVERIFY(alice->waitSynchronised(toBob));
        const auto toAlice = bob->dialogs->startDialog(address("alice"), QString());
        QVERIFY(bob->waitSynchronised(toAlice));
        QSignalSpy forModel(alice->dialogs, &DialogsManager::dialogNewMessageForModel);
        bob->dialogs->sendIM(toAlice, QStringLiteral("seen live"));
        QTRY_COMPARE(forModel.count(), 1);
        // A line written meanwhile that the client never saw live, in front of the live one's
        // line: it must not take the live message's place in the skip list.
        m_server->server.withState([](XimssTest::ServerState& state) {
            // The new record is set in front of what the file holds. Alice's client had read an
            // empty file, so both lines are new to it and are read together. The old content is
            // copied before the assignment, as it is needed for the new one.
            XimssTest::Account* account = state.findAccount(QStringLiteral("alice"));
            XimssTest::StoredFile& stored = account->files[historyPath(address("bob"))];
            const QByteArray live = stored.data;
            stored.data = XimssTest::historyRecord(QDateTime::currentDateTimeUtc(), false,
                              QStringLiteral("Bob <bob@example.test>"), QStringLiteral("from another client"))
                + live;
        });
        toBob->setSyncHistory(false); // as after a new connection
        alice->dialogs->updateHistory(toBob);
        QVERIFY(alice->waitSynchronised(toBob));
        QCOMPARE(
            rows(QStringLiteral("alice"), QStringLiteral("SELECT Text, SyncHistory FROM HistoryHotes ORDER BY Text")),
            (QStringList { QStringLiteral("from another client|1"), QStringLiteral("seen live|1") }));
    }

    // A file smaller than the size the client knows can't be a continuation of what it has read.
    // The notes it had are dropped and the file is read as if for the first time, so "old one" and
    // "old two" must be gone and not stand beside "new".
    void aShrunkFileIsReadAgainFromItsEnd()
    {
        auto alice = client(QStringLiteral("alice"));
        putServerFile(QStringLiteral("alice"), historyPath(address("bob")),
            XimssTest::historyRecord(QDateTime::currentDateTimeUtc(), false, QString(), QStringLiteral("old one"))
                + XimssTest::historyRecord(
                    QDateTime::currentDateTimeUtc(), false, QString(), QStringLiteral("old two")),
            QStringLiteral("chat"));
        QVERIFY(alice->signIn());
        const auto bob = alice->waitDialog(address("bob"));
        QVERIFY(bob && alice->waitSynchronised(bob));
        QTRY_COMPARE(
            rows(QStringLiteral("alice"), QStringLiteral("SELECT count(*) FROM HistoryHotes")), QStringList { "2" });
        // One short record in place of two makes the file smaller. The null type leaves the
        // attribute from the first call, so the dialog stays a one-to-one chat.
        putServerFile(QStringLiteral("alice"), historyPath(address("bob")),
            XimssTest::historyRecord(QDateTime::currentDateTimeUtc(), false, QString(), QStringLiteral("new")),
            QString());
        bob->setSyncHistory(false);
        alice->dialogs->updateHistory(bob);
        QVERIFY(alice->waitSynchronised(bob));
        // The reading may still be ending when the dialog first shows as synchronised.
        QTRY_COMPARE(rows(QStringLiteral("alice"), QStringLiteral("SELECT Text, Sender FROM HistoryHotes")),
            QStringList { QStringLiteral("new|bob@example.test") }); // an empty user name: the peer
        QCOMPARE(bob->getLastMessage(), QStringLiteral("new"));
    }

    // The two ways of reading gather a record from its blocks in opposite directions, so each
    // needs its own check that one that is too long is given up.
    void aRecordOverOneMegabyteIsDropped_data()
    {
        QTest::addColumn<bool>("newLines");
        QTest::newRow("older history, read backwards") << false;
        QTest::newRow("new history, read forwards") << true;
    }
    // The huge record stands between two short ones, and both of those must be stored. Giving up
    // the long one must neither take a neighbour with it nor stop the reading.
    void aRecordOverOneMegabyteIsDropped()
    {
        QFETCH(bool, newLines);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QByteArray before = XimssTest::historyRecord(now.addSecs(-3), false, QString(), QStringLiteral("before"));
        // The text alone is 1,126,400 bytes, more than the 1,048,576 of one megabyte. Read
        // backwards in blocks of 10,240 bytes it takes about 110 requests, hence the longer time
        // limit below.
        const QByteArray huge
            = XimssTest::historyRecord(now.addSecs(-2), false, QString(), QString(1100 * 1024, QLatin1Char('x')));
        const QByteArray after = XimssTest::historyRecord(now.addSecs(-1), false, QString(), QStringLiteral("after"));
        auto alice = client(QStringLiteral("alice"));
        if (newLines) {
            // A dialog read to the end of an empty file: everything is new history.
            putServerFile(QStringLiteral("alice"), historyPath(address("bob")), QByteArray(), QStringLiteral("chat"));
            QVERIFY(alice->signIn());
            const auto bob = alice->dialogs->startDialog(address("bob"), QString());
            QVERIFY(alice->waitSynchronised(bob));
            putServerFile(QStringLiteral("alice"), historyPath(address("bob")), before + huge + after, QString());
            bob->setSyncHistory(false);
            alice->dialogs->updateHistory(bob);
            QVERIFY(alice->waitSynchronised(bob));
        } else {
            putServerFile(
                QStringLiteral("alice"), historyPath(address("bob")), before + huge + after, QStringLiteral("chat"));
            QVERIFY(alice->signIn());
            const auto bob = alice->waitDialog(address("bob"));
            QVERIFY(bob);
            QTRY_COMPARE_WITH_TIMEOUT(bob->getCurrentPosition(), 0, 20000);
        }
        QTRY_COMPARE(rows(QStringLiteral("alice"), QStringLiteral("SELECT Text FROM HistoryHotes ORDER BY IID DESC")),
            (QStringList { QStringLiteral("before"), QStringLiteral("after") }));
    }

    // With no file on the server there is nothing to read: the dialog counts as read at position 0
    // without a single "fileRead", and the client makes an empty file that carries the chat type.
    // The type lets a later chat list tell what kind of dialog it is.
    void aMissingHistoryFileIsCreatedWithItsType()
    {
        auto alice = client(QStringLiteral("alice"));
        QVERIFY(alice->signIn());
        const auto carol = alice->dialogs->startDialog(address("carol"), QStringLiteral("Carol"));
        QVERIFY(carol && alice->waitSynchronised(carol));
        QCOMPARE(carol->getCurrentPosition(), 0);
        QVERIFY(sent(QStringLiteral("fileRead")).isEmpty());
        QTRY_VERIFY([&]() {
            bool made = false;
            m_server->server.withState([&](XimssTest::ServerState& state) {
                const XimssTest::Account* account = state.findAccount(QStringLiteral("alice"));
                made = account->files.contains(historyPath(address("carol")))
                    && account->chatFileAttributes.value(historyPath(address("carol")))
                            .value(QStringLiteral("chatType"))
                        == QLatin1String("chat");
            });
            return made;
        }());
        // Once read to its start, a synchronised dialog starts no reader.
        alice->dialogs->updateHistory(carol);
        QVERIFY(!alice->dialogs->historyReader(carol));
    }

    // One chat goes through three stages: found in the list with an unknown type, started by the
    // user as a one-to-one chat, and deleted. A dialog's kind is fixed in its object, so the
    // change of type replaces the object.
    void startingConvertingAndDeletingADialog()
    {
        auto alice = client(QStringLiteral("alice"));
        QVERIFY(alice->signIn());
        putServerFile(QStringLiteral("alice"), historyPath(QStringLiteral("someone@example.test")),
            XimssTest::historyRecord(QDateTime::currentDateTimeUtc(), false, QString(), QStringLiteral("hello")),
            QString());
        const auto unknown = alice->waitDialog(QStringLiteral("someone@example.test"));
        QVERIFY(unknown);
        QCOMPARE(unknown->getType(), ChatType::Unknown);
        QVERIFY(alice->waitSynchronised(unknown));
        QSignalSpy removed(alice->dialogs, &DialogsManager::dialogRemoved);
        QSignalSpy added(alice->dialogs, &DialogsManager::dialogAdded);
        QSignalSpy active(alice->dialogs, &DialogsManager::dialogUpdateActive);

        // Starting a chat with it rebuilds it as a one-to-one dialog.
        const auto chat = alice->dialogs->startDialog(QStringLiteral("someone@example.test"), QString());
        QVERIFY(chat && chat != unknown);
        QCOMPARE(chat->getType(), ChatType::Chat);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(added.count(), 1);
        QCOMPARE(alice->dialogs->startDialog(QStringLiteral("someone@example.test"), QString()), chat); // same kind
        QCOMPARE(added.count(), 1);
        QVERIFY(alice->dialogs->isDialogActive(chat));
        QTRY_VERIFY([&]() {
            QString type;
            m_server->server.withState([&](XimssTest::ServerState& state) {
                type = state.findAccount(QStringLiteral("alice"))
                           ->chatFileAttributes.value(historyPath(QStringLiteral("someone@example.test")))
                           .value(QStringLiteral("chatType"));
            });
            return type == QLatin1String("chat");
        }());
        QVERIFY(alice->waitSynchronised(chat));

        // Deleting it removes it here and its history file there.
        alice->dialogs->deleteDialogHistory(chat);
        // Two in all: one from the change of kind above and one from this deletion.
        QCOMPARE(removed.count(), 2);
        QCOMPARE(active.last().at(1).toBool(), false);
        QVERIFY(!alice->dialogs->dialog(QStringLiteral("someone@example.test")));
        QVERIFY(!alice->dialogs->isDialogActive(chat));
        const QString where = QStringLiteral(" WHERE Peer = 'someone@example.test'");
        // The local rows are gone as soon as the call returns, so these are plain checks. The file
        // on the server goes with a request, and the last check has to wait for it.
        QCOMPARE(
            rows(QStringLiteral("alice"), QStringLiteral("SELECT count(*) FROM Dialogs") + where), QStringList { "0" });
        QCOMPARE(rows(QStringLiteral("alice"), QStringLiteral("SELECT count(*) FROM HistoryHotes") + where),
            QStringList { "0" });
        QTRY_VERIFY([&]() {
            bool gone = false;
            m_server->server.withState([&](XimssTest::ServerState& state) {
                gone = !state.findAccount(QStringLiteral("alice"))
                            ->files.contains(historyPath(QStringLiteral("someone@example.test")));
            });
            return gone;
        }());
    }

    // One long case, because each step needs the room as the step before left it. Alice enters
    // first and so owns the room; that is what lets her take Carol out and end the room for all.
    void aRoomIsJoinedTalkedInRenamedAndEnded()
    {
        using Kestrune::Messenger::ConnectionState;
        using Kestrune::Messenger::Multichat;
        auto alice = client(QStringLiteral("alice"));
        auto bob = client(QStringLiteral("bob"));
        auto carol = client(QStringLiteral("carol"));
        QVERIFY(signInAll({ alice.get(), bob.get(), carol.get() }));
        // This variable hides the address() helper within the case, which is why the members'
        // addresses are written out in full.
        const QString address = QStringLiteral("team@conference.example.test");
        const auto aliceRoom = alice->dialogs->startMultiChat(address, QStringLiteral("Team")).dynamicCast<Multichat>();
        QVERIFY(aliceRoom);
        QCOMPARE(aliceRoom->connectedId(), QStringLiteral("Alice Example <alice@example.test>"));
        QTRY_VERIFY(aliceRoom->isConnected() == ConnectionState::Connected); // the room echoed her presence
        const auto bobRoom = bob->dialogs->startMultiChat(address, QString()).dynamicCast<Multichat>();
        QVERIFY(bobRoom);
        QCOMPARE(bobRoom->getDisplayName(), QStringLiteral("team")); // from the address
        QTRY_VERIFY(bobRoom->isConnected() == ConnectionState::Connected);
        // Members are listed in the order they are known to a client, which differs between those
        // who came early and late. Sorting makes the lists comparable.
        const auto members = [](const QSharedPointer<Multichat>& room) {
            QStringList peers;
            for (const auto& member : room->participants()) {
                peers << member->peerString();
            }
            peers.sort();
            return peers;
        };
        QTRY_COMPARE(members(aliceRoom), (QStringList { "alice@example.test", "bob@example.test" }));
        QTRY_COMPARE(members(bobRoom), (QStringList { "alice@example.test", "bob@example.test" }));
        QVERIFY(alice->waitSynchronised(aliceRoom));
        QVERIFY(bob->waitSynchronised(bobRoom));

        // A message goes to every member; the sender's own copy is dropped as the room's echo.
        QSignalSpy aliceNew(alice->dialogs, &DialogsManager::dialogNewMessage);
        QSignalSpy bobNew(bob->dialogs, &DialogsManager::dialogNewMessage);
        bob->dialogs->sendIM(bobRoom, QStringLiteral("hello room"));
        QTRY_COMPARE(aliceNew.count(), 1);
        const auto note = aliceNew.first().at(1).value<QVector<QSharedPointer<DialogHistoryNote>>>().first();
        QCOMPARE(note->getSender(), QStringLiteral("Bob Example <bob@example.test>"));
        QVERIFY(!note->getFromMe());
        QTRY_COMPARE(
            rows(QStringLiteral("bob"), QStringLiteral("SELECT ObjectState FROM HistoryHotes")), QStringList { "5" });
        // A message sent to a room comes back to its sender as well. The client keeps a note of
        // each one sent until its copy has come; the list must be empty afterwards, or a later
        // message could be taken for the copy.
        QTRY_COMPARE(bobRoom->skipSendNotesSize(), 0);
        QCOMPARE(bobNew.count(), 1); // his own, once
        // Read again, the file's own line and the room's copy of it give one note.
        bobRoom->setSyncHistory(false);
        bob->dialogs->updateHistory(bobRoom);
        QVERIFY(bob->waitSynchronised(bobRoom));
        QCOMPARE(rows(QStringLiteral("bob"), QStringLiteral("SELECT Text, Direction FROM HistoryHotes")),
            QStringList { "hello room|1" });

        // The room's copy can come before the answer to the send (held here): it is still the
        // user's own message, stored once; and a message of another member that comes while
        // the user's own copy is awaited is never taken for it.
        m_server->server.injectFault(XimssTest::Fault::delay(1500)
                                         .forTag(QStringLiteral("sendIM"))
                                         .forSession(bob->agent->getConnectionInfo()->getSessionId()));
        aliceNew.clear();
        bobNew.clear();
        bob->dialogs->sendIM(bobRoom, QStringLiteral("before the answer"));
        alice->dialogs->sendIM(aliceRoom, QStringLiteral("from alice meanwhile"));
        QTRY_COMPARE(aliceNew.count(), 2); // her own, then bob's
        QTRY_COMPARE(bobNew.count(), 2); // his own once, then alice's
        QTRY_COMPARE(bobRoom->skipSendNotesSize(), 0);
        QTRY_COMPARE(
            rows(QStringLiteral("bob"), QStringLiteral("SELECT Text, Direction FROM HistoryHotes ORDER BY Text")),
            (QStringList { "before the answer|1", "from alice meanwhile|0", "hello room|1" }));
        // Ends the delay, so that the requests of the steps below are answered in their normal
        // time.
        m_server->server.clearScriptsAndFaults();

        // The subject renames the room for everyone.
        alice->dialogs->updateDialogSubject(aliceRoom, QStringLiteral("Plans <b>"));
        QTRY_COMPARE(bob->dialogs->dialog(address)->getDisplayName(), QStringLiteral("Plans <b>"));

        // A mediated invitation, accepted: carol is the third member.
        QSignalSpy invites(carol->dialogs, &DialogsManager::chatInvite);
        alice->dialogs->multichatManager()->invite(aliceRoom, QStringLiteral("carol@example.test"));
        QTRY_COMPARE(invites.count(), 1);
        QCOMPARE(invites.first().at(0).toString(), address);
        QCOMPARE(invites.first().at(1).toString(), QStringLiteral("alice@example.test"));
        QVERIFY(!carol->dialogs->dialog(address)); // an invitation makes no dialog
        QVERIFY(carol->dialogs->startGroupChat(address));
        // A room of the conference service is a multichat: the active chats say so, and the
        // dialog is made again in that kind.
        const auto carolRoom = [&]() { return carol->dialogs->dialog(address).dynamicCast<Multichat>(); };
        QTRY_VERIFY(carolRoom() && carolRoom()->isConnected() == ConnectionState::Connected);
        QCOMPARE(carolRoom()->getType(), ChatType::MultiChat);
        QTRY_COMPARE(
            members(aliceRoom), (QStringList { "alice@example.test", "bob@example.test", "carol@example.test" }));

        // The owner takes carol out of the room once her client has entered it for good: the room
        // made again as a multichat entered it a second time, and that presence, had it reached
        // the server after the owner's request, would be a real new entry.
        QVERIFY(carol->waitRequestsAnswered());
        alice->agent->startTransaction(new tran_KickMember(address, carolRoom()->connectedId()));
        QTRY_VERIFY(carolRoom()->isConnected() == ConnectionState::Disconnected);
        QTRY_COMPARE(members(aliceRoom), (QStringList { "alice@example.test", "bob@example.test" }));

        // Deleting the room she owns destroys it: bob is told.
        QSignalSpy info(bob->dialogs, &DialogsManager::genericInfo);
        // For the owner, deleting the dialog means more than clearing her side: the room itself
        // goes from the server together with her history file. Bob loses a room he was in without
        // doing anything, hence the notice to him.
        alice->dialogs->deleteDialogHistory(aliceRoom);
        QTRY_COMPARE(info.count(), 1);
        QCOMPARE(info.first().at(0).value<GenericInfo>().header(), QStringLiteral("Groupchat has been removed"));
        QTRY_VERIFY([&]() {
            bool gone = false;
            m_server->server.withState([&](XimssTest::ServerState& state) {
                gone = !state.messengerRooms.contains(address)
                    && !state.findAccount(QStringLiteral("alice"))->files.contains(historyPath(address));
            });
            return gone;
        }());
    }

    // A dialog can be hidden for two reasons that must be told apart: the chat list found it
    // without a flag, or the user hid it. A new message shows it in the first case and leaves it
    // hidden in the second.
    void aFirstMessageShowsAChatTheListMadeHidden()
    {
        // Bob's first line reaches the server while alice is away: her chat list then finds a
        // file nobody flagged, and the dialog comes hidden (in no active-chats list).
        auto bob = client(QStringLiteral("bob"));
        QVERIFY(signInAll({ bob.get() }));
        const auto toAlice = bob->dialogs->startDialog(address("alice"), QStringLiteral("Alice"));
        QVERIFY(bob->waitSynchronised(toAlice));
        bob->dialogs->sendIM(toAlice, QStringLiteral("are you there?"));
        // The line must be in Alice's file before her client is made; otherwise the message could
        // come to her live and the dialog would start as a shown one.
        QTRY_VERIFY(serverFile(QStringLiteral("alice"), historyPath(address("bob"))).contains("are you there?"));
        auto alice = client(QStringLiteral("alice"));
        QVERIFY(signInAll({ alice.get() }));
        const auto fromBob = alice->waitDialog(address("bob"));
        QVERIFY(fromBob);
        QVERIFY(alice->waitSynchronised(fromBob));
        QVERIFY(!alice->dialogs->isDialogActive(fromBob));

        // His next line shows it, as a dialog that an incoming message starts.
        QSignalSpy active(alice->dialogs, &DialogsManager::dialogUpdateActive);
        bob->dialogs->sendIM(toAlice, QStringLiteral("hello?"));
        QTRY_VERIFY(alice->dialogs->isDialogActive(alice->dialogs->dialog(address("bob"))));
        QVERIFY(!active.isEmpty());
        QVERIFY(active.last().at(1).toBool());

        // A chat the user hides again stays hidden at the next message.
        alice->dialogs->setChatHidden(alice->dialogs->dialog(address("bob")), true);
        QSignalSpy newMessages(alice->dialogs, &DialogsManager::dialogNewMessage);
        bob->dialogs->sendIM(toAlice, QStringLiteral("still there?"));
        // That something doesn't happen can't be waited for. The new message is the sign that the
        // client has dealt with it, and only then does the check for a hidden chat mean anything.
        QTRY_COMPARE(newMessages.count(), 1);
        QVERIFY(!alice->dialogs->isDialogActive(alice->dialogs->dialog(address("bob"))));
    }

    // The tree has the conference servers at the top and their rooms below. Adding a server makes
    // the top row; the rooms come with refresh(), which asks the server for them.
    void discoveredRoomsFillTheServerTree()
    {
        // A room of the fixture (no one in it yet) and one bob makes by entering it.
        QVERIFY(m_server->server.loadFixtureJson(R"({ "messengerRooms": [
            { "room": "board", "owner": "carol", "subject": "Board <room>" } ] })"));
        auto alice = client(QStringLiteral("alice"));
        auto bob = client(QStringLiteral("bob"));
        QVERIFY(signInAll({ alice.get(), bob.get() }));
        QVERIFY(bob->dialogs->startMultiChat(QStringLiteral("lobby@conference.example.test"), QStringLiteral("Lobby")));
        // Bob's room exists once the server has dealt with his presence. A refresh sent before
        // that would find just the one from the fixture.
        QTRY_VERIFY([&]() {
            bool made = false;
            m_server->server.withState([&](XimssTest::ServerState& state) {
                made = state.messengerRooms.contains(QStringLiteral("lobby@conference.example.test"));
            });
            return made;
        }());
        MultichatsManager* rooms = alice->dialogs->multichatManager();
        MultichatItemModel* tree = rooms->multichatModel();
        QVERIFY(tree);
        // Checks the model's rules at each change it signals, so wrong row numbers or missing
        // begin and end calls fail the case. It has to be made before the first server is added
        // and stays until the end.
        QAbstractItemModelTester tester(tree, QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto* server = rooms->add(QStringLiteral("conference.example.test"));
        QVERIFY(server);
        QTRY_COMPARE(tree->rowCount(), 1);
        QCOMPARE(tree->index(0, 0).data().toString(), QStringLiteral("conference.example.test"));
        QCOMPARE(tree->getServerByName(QStringLiteral("conference.example.test")), server);
        rooms->refresh(server);
        QTRY_COMPARE(tree->rowCount(tree->index(0, 0)), 2);
        // The order of the rooms isn't part of what is tested, so the names are sorted. "Lobby" is
        // the name Bob gave his own dialog and no subject of the room, so that room appears under
        // the first part of its address, "lobby".
        QStringList names { tree->index(0, 0, tree->index(0, 0)).data().toString(),
            tree->index(1, 0, tree->index(0, 0)).data().toString() };
        names.sort();
        // A room is listed by its subject when it has one.
        QCOMPARE(names, (QStringList { "Board <room>", "lobby" }));
        rooms->removeServer(QStringLiteral("conference.example.test"));
        QTRY_COMPARE(tree->rowCount(), 0);
    }

    // A room of the fixture whose owner is written as an address: its owner enters as the
    // moderator (so may set the subject and kick), and whoever enters learns its subject.
    void aRoomTellsWhoEntersItsSubjectAndKnowsItsOwnerByAddress()
    {
        using Kestrune::Messenger::ConnectionState;
        using Kestrune::Messenger::Multichat;
        QVERIFY(m_server->server.loadFixtureJson(R"({ "messengerRooms": [
            { "room": "board", "owner": "carol@example.test", "subject": "Board <room>" } ] })"));
        auto bob = client(QStringLiteral("bob"));
        auto carol = client(QStringLiteral("carol"));
        QVERIFY(signInAll({ bob.get(), carol.get() }));
        const QString address = QStringLiteral("board@conference.example.test");
        const auto carolRoom = carol->dialogs->startMultiChat(address, QString()).dynamicCast<Multichat>();
        QVERIFY(carolRoom);
        QTRY_VERIFY(carolRoom->isConnected() == ConnectionState::Connected);
        // Finds a member by address, or gives a null pointer when there is none yet. The callers
        // wait for a result before they use its role, as a client learns of the members, itself
        // included, only with the room's answers.
        const auto own = [](const QSharedPointer<Multichat>& room, const QString& peer) {
            for (const auto& member : room->participants()) {
                if (member->peerString() == peer) {
                    return member;
                }
            }
            return QSharedPointer<Kestrune::Messenger::MultichatPeer>();
        };
        QTRY_VERIFY(own(carolRoom, QStringLiteral("carol@example.test")));
        QCOMPARE(int(own(carolRoom, QStringLiteral("carol@example.test"))->role()), 2); // moderator
        QCOMPARE(int(own(carolRoom, QStringLiteral("carol@example.test"))->affiliation()), 2); // owner

        // Bob enters by the address alone: the room's name comes from its subject.
        QSignalSpy renamed(bob->dialogs, &DialogsManager::dialogIncomingIMStateChanged);
        const auto bobRoom = bob->dialogs->startMultiChat(address, QString()).dynamicCast<Multichat>();
        QVERIFY(bobRoom);
        // Right after the call the name is still the first part of the address. The room's subject
        // arrives later and replaces it, in the dialog as well as in the database, and is
        // announced once as a state change of value 6.
        QCOMPARE(bobRoom->getDisplayName(), QStringLiteral("board"));
        QTRY_COMPARE(bobRoom->getDisplayName(), QStringLiteral("Board <room>"));
        QCOMPARE(int(own(bobRoom, QStringLiteral("bob@example.test"))->role()), 1); // participant
        QCOMPARE(renamed.count(), 1);
        QCOMPARE(renamed.first().at(1).toInt(), 6);
        QCOMPARE(rows(QStringLiteral("bob"),
                     QStringLiteral("SELECT DisplayName FROM Dialogs WHERE Peer = '%1'").arg(address)),
            QStringList { "Board <room>" });
        // Carol, already inside, is not told again.
        QSignalSpy carolStates(carol->dialogs, &DialogsManager::dialogIncomingIMStateChanged);
        QTRY_VERIFY(own(carolRoom, QStringLiteral("bob@example.test")));
        // wait() gives false when no signal came within the 300 ms. Bob is seen in Carol's room
        // first, so a subject sent again to everyone on his entry would have had its chance to
        // arrive.
        QVERIFY(!carolStates.wait(300));

        // The owner may take bob out. Those told of his leave find him gone from the room's
        // members already (the pane counts them when told: it listed him after his kick).
        QStringList left;
        QStringList membersWhenTold;
        // The direct connection runs the lambda inside the signal, so participants() is read at
        // the very moment the others are told. Looking later would also succeed if the member were
        // removed from the list just after the signal.
        connect(
            carol->dialogs->multichatManager(), &MultichatsManager::participantDisconnected, this,
            [&](QSharedPointer<Multichat> room, const QString& member) {
                left << member;
                for (const auto& present : room->participants()) {
                    membersWhenTold << present->peerString();
                }
            },
            Qt::DirectConnection);
        carol->agent->startTransaction(new tran_KickMember(address, bobRoom->connectedId()));
        QTRY_VERIFY(bobRoom->isConnected() == ConnectionState::Disconnected);
        QTRY_COMPARE(left, QStringList { "bob@example.test" });
        QCOMPARE(membersWhenTold, QStringList { "carol@example.test" });
    }

    // Checks the generated data itself first and then a client that starts on it, so a failure
    // shows which of the two is wrong.
    void aGeneratedFixtureGivesManyDialogsAndALongHistory()
    {
        QVERIFY(m_server->server.loadFixtureJson(R"({ "accounts": [ { "login": "alice", "password": "alice-password",
            "realName": "Alice Example", "generatedRoster": 40,
            "generatedDialogs": { "count": 30, "records": 2 },
            "generatedHistories": [ { "peer": "bob@example.test", "name": "Bob Example", "records": 2000 } ] } ] })"));
        int roster = 0;
        m_server->server.withState(
            [&](XimssTest::ServerState& state) { roster = state.findAccount(QStringLiteral("alice"))->roster.size(); });
        QCOMPARE(roster, 40);
        // The first 15 characters of the file are the time of its first record. The expected
        // record is built with that time, so everything after it can be compared exactly without
        // knowing when the fixture was made.
        const QByteArray history = serverFile(QStringLiteral("alice"), historyPath(address("bob")));
        QCOMPARE(history.count("\r\n"), 2000);
        QVERIFY(history.startsWith(
            XimssTest::historyRecord(QDateTime::fromString(history.left(15), QStringLiteral("yyyyMMddTHHmmss")), false,
                QStringLiteral("Bob Example <bob@example.test>"), QStringLiteral("Message 1 of a long history"))));

        auto alice = client(QStringLiteral("alice"));
        QVERIFY(alice->signIn());
        // The 30 generated dialogs and the long one with Bob.
        QTRY_COMPARE(alice->dialogs->dialogs().size(), 31);
        const auto bob = alice->waitDialog(address("bob"));
        // The last of the 2,000 messages is known once the newest block has been read, because the
        // reading starts at the end of the file. The case doesn't wait for the rest.
        QVERIFY(alice->waitSynchronised(bob));
        QCOMPARE(
            alice->dialogs->dialog(address("bob"))->getLastMessage(), QStringLiteral("Message 2000 of a long history"));
        const auto person = alice->waitDialog(QStringLiteral("person7@example.test"));
        QVERIFY(alice->waitSynchronised(person));
        QCOMPARE(
            rows(QStringLiteral("alice"),
                QStringLiteral("SELECT Text FROM HistoryHotes WHERE Peer = 'person7@example.test' ORDER BY IID DESC")),
            (QStringList { "Message 1 of a long history", "Message 2 of a long history" }));
    }

    // A written history of the fixture (the demo's conversations): its messages in order,
    // each with its side and its text, the oldest first.
    void aWrittenFixtureHistoryReadsAsItsConversation()
    {
        // The message of 30 minutes ago has to come before the one of 20 minutes ago, in the file
        // and in the client's rows, and the last message is the account's own "Yes".
        QVERIFY(m_server->server.loadFixtureJson(R"({ "accounts": [ { "login": "alice", "password": "alice-password",
            "realName": "Alice Example", "messengerHistories": [ { "peer": "bob@example.test", "name": "Bob Example",
                "messages": [ { "minutesAgo": 30, "own": false, "text": "Lunch at noon?" },
                              { "minutesAgo": 20, "own": true, "text": "Yes" } ] } ] } ] })"));
        const QByteArray history = serverFile(QStringLiteral("alice"), historyPath(address("bob")));
        QCOMPARE(history.count("\r\n"), 2);
        auto alice = client(QStringLiteral("alice"));
        QVERIFY(alice->signIn());
        const auto bob = alice->waitDialog(address("bob"));
        QVERIFY(alice->waitSynchronised(bob));
        QCOMPARE(rows(QStringLiteral("alice"),
                     QStringLiteral("SELECT Text FROM HistoryHotes WHERE Peer = 'bob@example.test' ORDER BY IID DESC")),
            (QStringList { "Lunch at noon?", "Yes" }));
        QCOMPARE(alice->dialogs->dialog(address("bob"))->getLastMessage(), QStringLiteral("Yes"));
    }

    // The room is not made with a messenger request: the client asks a page over HTTP, takes the
    // room's address from its answer, enters the room, sets the subject and invites the peers. The
    // page's address holds the session id, so the case also looks through both logs for it.
    void aGroupChatIsMadeThroughTheAdministrationPage()
    {
        using Kestrune::Messenger::ConnectionState;
        using Kestrune::Messenger::Multichat;
        auto alice = client(QStringLiteral("alice"));
        auto bob = client(QStringLiteral("bob"));
        auto carol = client(QStringLiteral("carol"));
        QVERIFY(signInAll({ alice.get(), bob.get(), carol.get() }));
        QSignalSpy added(alice->dialogs, &DialogsManager::dialogAdded);
        QSignalSpy errors(alice->dialogs, &DialogsManager::error);
        QSignalSpy bobInvites(bob->dialogs, &DialogsManager::chatInvite);
        QSignalSpy carolInvites(carol->dialogs, &DialogsManager::chatInvite);
        // Both captures start before the request is made and see it whole: this one the network
        // log of Alice's account, the next one the process's Qt messages.
        AgentTest::LogCapture network({ QStringLiteral("network-alice@example.test") });
        QtMessageCapture messages;
        const QList<QSharedPointer<Peer>> peers { QSharedPointer<Peer>::create(
                                                      address("carol"), QStringLiteral("Carol")),
            QSharedPointer<Peer>::create(address("bob"), QStringLiteral("Bob")) };
        alice->dialogs->createGroupChat(peers, QStringLiteral("Group Chat <i>"));

        // The page names the new room; its dialog is made active and the room entered.
        QTRY_COMPARE(added.count(), 1);
        const auto room = added.first().at(0).value<QSharedPointer<Dialog>>().dynamicCast<Multichat>();
        QVERIFY(room);
        QVERIFY(added.first().at(1).toBool());
        const QString roomAddress = room->getPeerName();
        QVERIFY2(roomAddress.startsWith(QLatin1String("chatgroup-"))
                && roomAddress.endsWith(QLatin1String("@conference.example.test")),
            qPrintable(roomAddress));
        QCOMPARE(room->getType(), ChatType::GroupChat);
        QTRY_VERIFY(room->isConnected() == ConnectionState::Connected);

        // One plain GET: the session named by the query (in this order), no credentials.
        QVector<XimssTest::RecordedRequest> pages;
        for (const auto& request : m_server->server.requests()) {
            if (request.endpoint == XimssTest::Endpoint::GroupChatAdmin) {
                pages << request;
            }
        }
        QCOMPARE(pages.size(), 1);
        const QString sessionId = alice->agent->getConnectionInfo()->getSessionId();
        QCOMPARE(pages.first().request.method, QByteArray("GET"));
        // The whole target is compared as one string, so the order of the three parameters is part
        // of the check and not just their values.
        QCOMPARE(QString::fromUtf8(pages.first().request.target),
            QStringLiteral("/sys/chatadmin.wtlx?session=%1&op=create&type=xml").arg(sessionId));
        QVERIFY(!pages.first().request.hasHeader("Authorization"));

        // The subject is set and each peer is invited, in the list's order.
        QTRY_VERIFY([&]() {
            QString subject;
            m_server->server.withState(
                [&](XimssTest::ServerState& state) { subject = state.messengerRooms.value(roomAddress).subject; });
            return subject == QLatin1String("Group Chat <i>");
        }());
        QString owner;
        m_server->server.withState(
            [&](XimssTest::ServerState& state) { owner = state.messengerRooms.value(roomAddress).owner; });
        QCOMPARE(owner, QStringLiteral("alice"));
        QStringList invited;
        for (const auto& request : sent(QStringLiteral("sendIM"))) {
            // Invitations travel as "sendIM" elements like messages do, with an "invite" inside an
            // "x" child. Elements without that are passed over; those that remain are in the order
            // they were sent, Carol before Bob as in the list of peers.
            if (const auto* x = request.firstChild(QStringLiteral("x"))) {
                if (const auto* invite = x->firstChild(QStringLiteral("invite"))) {
                    invited << invite->attribute(QStringLiteral("to"));
                }
            }
        }
        QCOMPARE(invited, (QStringList { address("carol"), address("bob") }));
        QTRY_COMPARE(bobInvites.count(), 1);
        QTRY_COMPARE(carolInvites.count(), 1);
        QCOMPARE(bobInvites.first().at(0).toString(), roomAddress);
        QCOMPARE(bobInvites.first().at(1).toString(), address("alice"));

        // Bob accepts: he is a member of the group chat, whose lines are typed "groupchat".
        const auto bobRoom = bob->dialogs->startGroupChat(roomAddress).dynamicCast<Multichat>();
        QVERIFY(bobRoom);
        QTRY_VERIFY(bobRoom->isConnected() == ConnectionState::Connected);
        // Alice and Bob. Carol has been invited too but hasn't accepted, so she must not be
        // counted. The cast is there because QCOMPARE wants both sides to have the same type.
        QTRY_COMPARE(room->participants().size(), std::size_t(2));
        QVERIFY(bob->waitSynchronised(bobRoom));
        QSignalSpy aliceNew(alice->dialogs, &DialogsManager::dialogNewMessage);
        bob->dialogs->sendIM(bobRoom, QStringLiteral("hello group"));
        QTRY_COMPARE(aliceNew.count(), 1);
        QCOMPARE(aliceNew.first().at(1).value<QVector<QSharedPointer<DialogHistoryNote>>>().first()->getText(),
            QStringLiteral("hello group"));
        QTRY_VERIFY(serverFile(QStringLiteral("alice"), historyPath(roomAddress)).contains("hello group"));
        // A check that fails in here leaves the lambda and not the case. The failure is still
        // recorded, but the lines below run on.
        m_server->server.withState([&](XimssTest::ServerState& state) {
            QCOMPARE(state.findAccount(QStringLiteral("alice"))
                         ->chatFileAttributes.value(historyPath(roomAddress))
                         .value(QStringLiteral("chatType")),
                QStringLiteral("groupchat"));
        });
        QCOMPARE(errors.count(), 0);
        // The page's address names the session: it reaches no log of the client.
        QVERIFY(!messages.text().contains(sessionId));
        QVERIFY(!network.text().contains(sessionId));

        // The maker owns the room: deleting it ends it on the server (and leaves no active
        // chat behind for the account's next start).
        alice->dialogs->deleteDialogHistory(room);
        QTRY_VERIFY([&]() {
            bool gone = false;
            m_server->server.withState(
                [&](XimssTest::ServerState& state) { gone = !state.messengerRooms.contains(roomAddress); });
            return gone;
        }());
        QTRY_VERIFY(!alice->dialogs->dialog(roomAddress));
        // A room left in the list of active chats would be opened again at the account's next
        // start, although it no longer exists.
        QTRY_VERIFY(!alice->dialogs->chatSettings()->activeChats().contains(roomAddress));
    }

    // The refusal comes from the client itself, before any request is made: the error is there
    // when the call returns, no dialog has been added, and the page was not asked.
    void aGroupChatIsNotAskedForOffline()
    {
        auto alice = client(QStringLiteral("alice"));
        QSignalSpy errors(alice->dialogs, &DialogsManager::error);
        QSignalSpy added(alice->dialogs, &DialogsManager::dialogAdded);
        alice->dialogs->createGroupChat({ QSharedPointer<Peer>::create(address("bob")) }, QStringLiteral("Group Chat"));
        QCOMPARE(errors.count(), 1);
        const auto notice = errors.first().at(0).value<NotificationError>();
        QCOMPARE(notice.header(), QStringLiteral("Can`t create chat"));
        QCOMPARE(notice.text(), QStringLiteral("It is not possible to create Group Chat while offline!"));
        QCOMPARE(added.count(), 0);
        for (const auto& request : m_server->server.requests()) {
            QVERIFY(request.endpoint != XimssTest::Endpoint::GroupChatAdmin);
        }
    }

    // The first row holds a room address under another key, so that taking whatever the answer
    // contains would be noticed. An answer with status 200 but without a room makes no error,
    // which the empty text stands for; a failed request gives one.
    void aPageAnswerWithoutARoomMakesNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("errorText");
        QTest::newRow("another key") << 200
                                     << QByteArray("<chatAdmin><result><subKey key=\"roomTitle\">"
                                                   "x@conference.example.test</subKey></result></chatAdmin>")
                                     << QString();
        QTest::newRow("no subKey") << 200 << QByteArray("<chatAdmin><result/></chatAdmin>") << QString();
        QTest::newRow("not XML") << 200 << QByteArray("<html><body>Sorry") << QString();
        QTest::newRow("server error") << 500 << QByteArray() << QStringLiteral("Create multichat network error");
    }
    // The answer of the page is replaced by a body that isn't the expected one or by a bare
    // status. Whatever comes, no room dialog may appear.
    void aPageAnswerWithoutARoomMakesNothing()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, errorText);
        auto alice = client(QStringLiteral("alice"));
        QVERIFY(alice->signIn());
        m_server->server.injectFault(
            (status == 200 ? XimssTest::Fault::notXimss(body) : XimssTest::Fault::status(status))
                .on(XimssTest::Endpoint::GroupChatAdmin));
        QSignalSpy errors(alice->dialogs, &DialogsManager::error);
        QSignalSpy added(alice->dialogs, &DialogsManager::dialogAdded);
        alice->dialogs->createGroupChat({ QSharedPointer<Peer>::create(address("bob")) }, QStringLiteral("Group Chat"));
        // A status other than 0 shows that the server has replied to the request and not just
        // received it. Waiting for this gives the checks below a point in time after the answer
        // was sent.
        const auto answered = [&]() {
            for (const auto& request : m_server->server.requests()) {
                if (request.endpoint == XimssTest::Endpoint::GroupChatAdmin && request.replyStatus != 0) {
                    return true;
                }
            }
            return false;
        };
        QTRY_VERIFY(answered());
        if (!errorText.isEmpty()) {
            QTRY_COMPARE(errors.count(), 1);
            QCOMPARE(errors.first().at(0).value<NotificationError>().text(), errorText);
            QCOMPARE(errors.first().at(0).value<NotificationError>().header(), QStringLiteral("Can`t create chat"));
        } else {
            QTest::qWait(300); // only shows that nothing more comes
            QCOMPARE(errors.count(), 0);
        }
        for (const auto& each : added) {
            // No new room.
            QVERIFY(!each.at(0).value<QSharedPointer<Dialog>>()->getPeerName().startsWith(QLatin1String("x@")));
        }
        QVERIFY(!alice->dialogs->dialog(QStringLiteral("x@conference.example.test")));
    }

    // The client brings the database up to date when it is made, without a sign-in. For Bob's
    // dialog the position 120 moves up to the file size 900 and the 4 unread messages become 0, so
    // that the next reading takes what is new and doesn't fetch the old file again.
    void anOlderDatabaseForgetsItsNotesAndGetsTheRoomState()
    {
        // A messenger database of version 3.5.0: its notes go, every dialog counts as read back
        // to its known end, and the rooms get their connection state column.
        {
            // The block matters: Qt wants every database object and query of a connection gone
            // before removeDatabase() is called, and warns that the connection is still in use
            // otherwise. Closing the file also leaves it free for the client.
            QSqlDatabase old = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
            old.setDatabaseName(m_dir->filePath(address("alice") + QStringLiteral("_messenger.db")));
            QVERIFY(old.open());
            QSqlQuery query(old);
            // The statements run one by one because the SQLite driver takes a single statement for
            // each exec(). The tables have the columns of that version, so "Multichats" comes
            // without "ConnectionState", which the case looks for afterwards.
            for (const char* statement :
                { "CREATE TABLE Version (Version TEXT NOT NULL)", "INSERT INTO Version VALUES ('3.5.0')",
                    "CREATE TABLE Dialogs (Peer TEXT NOT NULL PRIMARY KEY, DisplayName TEXT, Type INTEGER NOT NULL "
                    "DEFAULT 0, FromActiveChats INTEGER NOT NULL DEFAULT 0, Position INTEGER NOT NULL, FileSize "
                    "INTEGER "
                    "NOT NULL, UnreadMessages INTEGER NOT NULL)",
                    "INSERT INTO Dialogs VALUES ('bob@example.test', 'Bob', 0, 0, 120, 900, 4)",
                    "CREATE TABLE HistoryHotes (IID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, Peer TEXT NOT NULL, "
                    "DateTime DATETIME NOT NULL, Text TEXT NOT NULL, Sender TEXT NOT NULL, Direction INTEGER NOT NULL, "
                    "SyncHistory INTEGER NOT NULL, ObjectState INTEGER NOT NULL)",
                    "INSERT INTO HistoryHotes (Peer, DateTime, Text, Sender, Direction, SyncHistory, ObjectState) "
                    "VALUES ('bob@example.test', '2020-01-01T00:00:00', 'old', 'bob', 0, 1, 5)",
                    "CREATE TABLE Multichats (ChatPeer TEXT NOT NULL PRIMARY KEY, ChatName TEXT, ConnectedID TEXT)" }) {
                QVERIFY2(query.exec(QLatin1String(statement)), qPrintable(query.lastError().text()));
            }
            old.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("old"));
        auto alice = client(QStringLiteral("alice"));
        QVERIFY(alice->dialogs->isEnabled());
        QCOMPARE(rows(QStringLiteral("alice"),
                     QStringLiteral("SELECT Peer, Position, FileSize, UnreadMessages FROM Dialogs")),
            QStringList { QStringLiteral("bob@example.test|900|900|0") });
        QCOMPARE(
            rows(QStringLiteral("alice"), QStringLiteral("SELECT count(*) FROM HistoryHotes")), QStringList { "0" });
        QCOMPARE(rows(QStringLiteral("alice"),
                     QStringLiteral("SELECT count(*) FROM pragma_table_info('Multichats') WHERE "
                                    "name = 'ConnectionState'")),
            QStringList { "1" });
        const auto bob = alice->dialogs->dialog(address("bob"));
        QVERIFY(bob);
        QCOMPARE(bob->getCurrentPosition(), 900);
        QCOMPARE(bob->unreadMessages(), 0u);
    }

    // Losing the messenger must not cost the account. The manager is still there, so code that
    // uses it needs no check for null; it answers isEnabled() with false, still gives out a dialog
    // object, and sending does nothing.
    void aDatabaseThatDoesNotOpenTurnsTheMessengerOff()
    {
        // A folder where the database file should be: it cannot be opened.
        QVERIFY(QDir(m_dir->path()).mkpath(address("alice") + QStringLiteral("_messenger.db")));
        // Has to stand before the client is made, as the message is logged then. It is more than a
        // filter: Qt Test fails the case if the announced message doesn't come.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("messenger is off for the account")));
        auto alice = client(QStringLiteral("alice"));
        QVERIFY(alice->dialogs);
        QVERIFY(!alice->dialogs->isEnabled());
        QVERIFY(alice->signIn()); // the rest of the account goes on
        const auto dialog = alice->dialogs->startDialog(address("bob"), QString());
        QVERIFY(dialog);
        alice->dialogs->sendIM(dialog, QStringLiteral("nothing happens"));
        QTest::qWait(200);
        QVERIFY(sent(QStringLiteral("sendIM")).isEmpty());
    }
};

// Starts the cases with a QCoreApplication, which is enough for the event loop, timers and network
// they need; no display is required. The moc file is included below because the class with
// Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDialogsManager)
#include "tst_dialogsmanager.moc"
