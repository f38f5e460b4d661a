// The chat manager against the loopback server's chat service: how a session opens (and
// opens again after failures), how commands made before it follow it, how futures end, and
// what the manager answers by itself (acknowledgements, pong).

#include "../../../Support/ChatClientRun.h"

#include "../ChatTestSupport.h"

#include "ChatV2/Manager/ResponseException.h"
#include "ChatV2/MetaTypes.h"
#include "Transactions/TaskServiceMessages.h"

#include <xmlParser/xmlParser.h>

#include <QFutureWatcher>
#include <QSet>
#include <QTemporaryDir>

#include <optional>
#include <thread>

using namespace ChatManagerTest;
using ChatV2::ChatManager;

namespace {

/// The text of the exception a finished future carries, or "no exception".
template <typename T>
QString failureOf(QFuture<T> future)
{
    // waitForFinished() rethrows the exception stored in a future, so the text comes from the
    // handler that catches it. A future that was merely cancelled stores nothing and falls through
    // to "no exception"; the tests use this to tell a cancelled command from one the service
    // rejected. Handlers are tried in order, so the one for ResponseException has to stay before
    // the general one.
    try {
        future.waitForFinished();
    } catch (const ChatV2::ResponseException& error) {
        return error.text();
    } catch (const QException&) {
        return QStringLiteral("other exception");
    }
    return QStringLiteral("no exception");
}

/// "no photo", the text of a ResponseException, or "no exception".
QString photoFailureOf(QFuture<QPixmap> future)
{
    // Photos have a failure of their own, "there is none", which carries no service text and is
    // therefore given a fixed one here. There is no general handler: an exception of another kind
    // leaves this function and is not turned into a string.
    try {
        future.waitForFinished();
    } catch (const ChatV2::NullPhotoException&) {
        return QStringLiteral("no photo");
    } catch (const ChatV2::ResponseException& error) {
        return error.text();
    }
    return QStringLiteral("no exception");
}

// The cast yields int whatever integer type the Qt in use returns from count(), so that QCOMPARE
// against an int literal sees the same type on both sides.
int count(const QStringList& list, const QString& item)
{
    return int(list.count(item));
}

} // namespace

// The server object and the accounts database are shared by the test functions, while scripts,
// faults, recorded requests and the agent's directory start fresh in init(). A test normally makes
// its own ChatClientRun, signs in and then compares two views of the same event: what the
// manager's futures and signals say, and what the server recorded. Counts of requests hold from
// the last clearRequests(), which some tests call again in mid-run.
class TestChatManager : public QObject
{
    Q_OBJECT

private:
    XimssTest::XimssTestServer m_server;
    // Made once in initTestCase() and handed by reference to each client run, so it has to outlive
    // the clients, which are locals of the test functions.
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    std::unique_ptr<QTemporaryDir> m_dir;

    /// The chat helper page's requests of @p operation: "whole", or "offset N size M" for a piece.
    QStringList helperRequests(const QString& operation) const
    {
        // The helper page takes JSON bodies that name the operation in "op" and its arguments in
        // "params". A body that does not parse gives an empty object, whose "op" is an empty
        // string, so it is passed over like a request of another operation.
        QStringList forms;
        for (const auto& request : m_server.requests(XimssTest::Endpoint::ChatHelper)) {
            const QJsonObject body = QJsonDocument::fromJson(request.request.body).object();
            if (body.value(QStringLiteral("op")).toString() != operation) {
                continue;
            }
            const QJsonObject params = body.value(QStringLiteral("params")).toObject();
            // JSON numbers come back as double. The conversion to qint64 makes them print as plain
            // digits; formatted as a double, 1048576 could come out in exponent form and would not
            // match the expected text.
            forms << (params.contains(QStringLiteral("offset"))
                    ? QStringLiteral("offset %1 size %2")
                          .arg(qint64(params.value(QStringLiteral("offset")).toDouble()))
                          .arg(qint64(params.value(QStringLiteral("size")).toDouble()))
                    : QStringLiteral("whole"));
        }
        return forms;
    }

    /// Whether the chat session's own first command ("setSessionStatus", sent once the session
    /// is there) has gone out and been answered: a reply scripted after it is the answer to the
    /// test's own command, not to that one.
    bool ownCommandAnswered(ChatClientRun& client)
    {
        // The order of the three waits matters. The pending count can be 0 before the command has
        // gone out at all, so the command must first be seen at the server, and a count of 0 then
        // means that its answer has arrived. The last wait lets the remaining traffic of this
        // XIMSS session come to rest. A wait that times out ends the chain and returns false.
        return MaerluneTest::waitFor(
                   [this] { return sentCommands(m_server, QStringLiteral("setSessionStatus")).size() >= 1; }, 10000)
            && MaerluneTest::waitFor([&client] { return client.manager->pendingCount() == 0; }, 10000)
            && m_server.waitSettled(MaerluneTest::scaledTimeout(10000), client.ximssSessionId());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Both registrations come before the first manager exists. Qt must know the event types to
        // carry them through queued signals, and the signal spies below read them back out of a
        // QVariant as MessageEvent.
        ChatV2::registerMetaTypes();
        ChatManager::registerPlugin();
        m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("chat-accounts"));
        QVERIFY(m_accounts->ok);
    }
    void init()
    {
        // The server is closed before the fixture is loaded, so no client talks to it while its
        // state is being replaced. Tests change that state (messages, members, protocol version),
        // and reloading gives the next one the same starting point.
        m_server.close();
        QVERIFY(m_server.loadFixtureJson(fixture()));
        QVERIFY(m_server.listen());
        // A script or fault may be left over from the previous test, above all when that test
        // failed half-way or scripted a reply without end with times(-1). Clearing the requests as
        // well makes the exact counts below start from zero.
        m_server.clearScriptsAndFaults();
        m_server.clearRequests();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(AgentManager::instance()->init(m_dir->path(), false));
    }
    // Qt Test runs this after a failed test function too. The test's client run is a local and is
    // gone by then, so the directory is removed after its user.
    void cleanup() { m_dir.reset(); }

    void theSessionOpensInOrderAndCommandsMadeBeforeItFollowInOrder()
    {
        ChatClientRun alice(m_server, *m_accounts);
        QVERIFY(alice.manager);
        // Given commands made before the session exists,
        const QFuture<ChatV2::Prefs> prefs = alice.manager->getUserPrefs();
        const QFuture<QList<ChatV2::ChatListEvent::Data>> chats = alice.manager->listChats();
        // Without a session the commands wait in the manager under their names, first made first.
        // The next check shows that waiting leaves the future open: it is neither finished nor
        // rejected for want of a connection.
        QCOMPARE(alice.manager->queuedCommands(), (QStringList { "getUserPrefs", "listChats" }));
        QVERIFY(!prefs.isFinished());
        // when the account signs in,
        QVERIFY(alice.signInToChat());
        QVERIFY(waitFor(prefs));
        QVERIFY(waitFor(chats));
        // The answers to the two queued commands may arrive before the manager has sent its own
        // status command or removed the meeting. Both are awaited here, as the list of steps taken
        // next has to contain them.
        QTRY_VERIFY(sentCommands(m_server, QStringLiteral("setSessionStatus")).size() == 1);
        QTRY_VERIFY(sessionSteps(m_server).contains(QStringLiteral("taskRemoveMeeting")));
        // then the meeting, the session request and the queued commands go out in this order,
        const QStringList steps = sessionSteps(m_server);
        // The first five steps have a fixed order and are compared as a whole. The meeting's
        // removal and the status command are checked by position alone: the removal comes after
        // "sendIM", the status after the last queued command, and their order to each other is
        // left open.
        QCOMPARE(steps.mid(0, 5),
            (QStringList { "taskCreateMeeting", "taskActivateMeeting", "sendIM", "taskSendEvent getUserPrefs",
                "taskSendEvent listChats" }));
        QVERIFY(steps.indexOf(QStringLiteral("taskRemoveMeeting")) > steps.indexOf(QStringLiteral("sendIM")));
        QVERIFY(steps.indexOf(QStringLiteral("taskSendEvent setSessionStatus"))
            > steps.indexOf(QStringLiteral("taskSendEvent listChats")));
        // and their futures hold the service's answers.
        QCOMPARE(prefs.resultCount(), 1);
        QCOMPARE(prefs.result().custom.value(QStringLiteral("addToGroupDirectly")), QStringLiteral("prohibit"));
        // The answer to getUserPrefs has two destinations: the caller's future and the manager's
        // own preference store. Both must show the same value.
        QCOMPARE(alice.manager->prefManager()->customs().value(QStringLiteral("addToGroupDirectly")),
            QStringLiteral("prohibit"));
        QCOMPARE(chats.resultCount(), 1);
        QStringList names;
        for (const ChatV2::ChatListEvent::Data& entry : chats.result()) {
            names << entry.chat.chatName();
        }
        // Sorted because the order of the chats in the list is not what is tested; the comparison
        // would otherwise depend on how the server walks through them.
        names.sort();
        QCOMPARE(names, (QStringList { "bob@example.test", "plain@example.test", "project@example.test" }));
        QCOMPARE(alice.manager->session().version(), QVersionNumber(1, 0, 5));
        QCOMPARE(alice.manager->queuedCommands(), QStringList());
        // The chat list's acknowledgement may still be on its way.
        QTRY_COMPARE(alice.manager->pendingCount(), std::size_t(0));
        // The manager and the server must name the same task for this XIMSS session, since later
        // commands and events are matched by that reference.
        QCOMPARE(m_server.chatTaskRef(alice.ximssSessionId()), alice.manager->taskRef());
    }

    void theSessionRequestNamesTheActivatedMeeting()
    {
        ChatClientRun alice(m_server, *m_accounts);
        QVERIFY(alice.signInToChat());
        const QStringList created = AgentTest::requestForms(m_server, QStringLiteral("taskCreateMeeting"));
        const QStringList sent = AgentTest::requestForms(m_server, QStringLiteral("sendIM"));
        QCOMPARE(created.size(), 1);
        QCOMPARE(sent.size(), 1);
        // Cuts the value out of the request's text: the first section() keeps what follows
        // "meetingName=", the second keeps this up to the next space. From "meetingName=abc x=1"
        // it leaves "abc".
        const QString meeting
            = created.first().section(QStringLiteral("meetingName="), 1).section(QLatin1Char(' '), 0, 0);
        QCOMPARE(meeting.size(), 36);
        // The same name must come back as "key" in the session request, as this ties the request
        // to the meeting activated before it. The form is given as the message on failure, because
        // a bare "false" would not show what was sent.
        QVERIFY2(sent.first().contains(QStringLiteral("\"key\":\"%1\"").arg(meeting)), qPrintable(sent.first()));
        QVERIFY(sent.first().contains(QStringLiteral("\"setName\":\"MaerluneDesktop\"")));
        QVERIFY(sent.first().contains(QStringLiteral("\"protocolVersion\":\"1.0.2\"")));
        QVERIFY(sent.first().startsWith(QStringLiteral("peer=messenger")));
    }

    void futuresAreFulfilledRejectedOrCancelledByAFailedGuard()
    {
        ChatClientRun alice(m_server, *m_accounts);
        QVERIFY(alice.signInToChat());
        // Fulfilled: the history of the dialog with bob.
        const QFuture<QList<ChatV2::Message>> history
            = alice.manager->getHistory(QStringLiteral("bob@example.test"), -1, 0, 10);
        QVERIFY(waitFor(history));
        QVERIFY(!history.isCanceled());
        // The whole list is one result of the future, so the count is 1 although the list holds
        // two messages.
        QCOMPARE(history.resultCount(), 1);
        QStringList bodies;
        for (const ChatV2::Message& message : history.result()) {
            bodies << message.body;
        }
        bodies.sort();
        QCOMPARE(bodies, (QStringList { "Hello Alice", "Hello Bob" }));
        // Rejected: the service's error text reaches the caller, with no value.
        const QFuture<ChatV2::Settings> settings
            = alice.manager->getSettings(QStringLiteral("nosuchgroup@example.test"));
        QVERIFY(waitFor(settings));
        QVERIFY(settings.isCanceled());
        QCOMPARE(settings.resultCount(), 0);
        // The two checks together leave one possibility, a ResponseException with the service's
        // text, without fixing the wording of that text.
        QVERIFY(failureOf(settings) != QLatin1String("no exception"));
        QVERIFY(failureOf(settings) != QLatin1String("other exception"));
        // Cancelled by a failed guard: reported, finished at once, nothing sent.
        const int before = sentCommands(m_server).size();
        // The log must exist before the two calls, because the guards report while the calls run.
        // The first is refused for its empty name, the second because 2 message ids meet 3 sender
        // ids.
        ChatTest::AssertionLog assertions;
        const QFuture<void> refused = alice.manager->createChat(QString());
        const QFuture<void> forwarded = alice.manager->forwardMessages(QStringLiteral("bob@example.test"), { 1, 2 },
            { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }, QStringLiteral("x@example.test"));
        QVERIFY(refused.isFinished() && refused.isCanceled() && refused.isStarted());
        QVERIFY(forwarded.isFinished() && forwarded.isCanceled());
        QCOMPARE(assertions.reports(),
            (QStringList { "!chatName.isEmpty() | Chat name cannot be empty!",
                "messageIds.size() == senderIds.size() | MessageId and SenderMessageId array sizes must match!" }));
        // A refused guard cancels without storing an exception, unlike the rejection above, where
        // the future is cancelled too but carries the service's text. A caller can tell the two
        // apart by this alone.
        QCOMPARE(failureOf(refused), QStringLiteral("no exception"));
        QTest::qWait(50); // a fixed wait: nothing more may go out
        QCOMPARE(sentCommands(m_server).size(), before);
        QCOMPARE(alice.manager->pendingCount(), std::size_t(0));
    }

    void pendingFuturesAreCancelledWhenTheManagerGoes()
    {
        // Declared outside the block so that it outlives the client run. The account never signs
        // in, so the command is still queued when the closing brace destroys the manager, and the
        // future must be ended by that destruction or a waiter would hang.
        QFuture<ChatV2::Prefs> prefs;
        {
            ChatClientRun alice(m_server, *m_accounts);
            prefs = alice.manager->getUserPrefs();
            QVERIFY(!prefs.isFinished());
        }
        QVERIFY(prefs.isFinished());
        QVERIFY(prefs.isCanceled());
        QCOMPARE(failureOf(prefs), QStringLiteral("no exception"));
    }

    void aPingIsAnsweredWithOnePong()
    {
        ChatClientRun alice(m_server, *m_accounts);
        QVERIFY(alice.signInToChat());
        // Earlier tests' sessions of alice may still be live on the server: each gets one.
        QVERIFY(m_server.pingChatSessions(QStringLiteral("alice")) >= 1);
        QTRY_COMPARE(m_server.chatPongs(alice.ximssSessionId()), 1);
        // QTRY_COMPARE stops as soon as the count is 1 and would miss a second pong just behind
        // the first. The count is therefore read again once the session's traffic has come to
        // rest.
        QVERIFY(m_server.waitSettled(MaerluneTest::scaledTimeout(10000), alice.ximssSessionId()));
        QCOMPARE(m_server.chatPongs(alice.ximssSessionId()), 1);
        QCOMPARE(sentCommands(m_server, QStringLiteral("pong")).size(), 1);
    }

    void anIncomingMessageIsAcknowledgedButTheOwnEchoIsNot()
    {
        ChatClientRun alice(m_server, *m_accounts);
        QVERIFY(alice.signInToChat());
        // The spy records both kinds of message, those of others and the echo of one's own. The
        // two counts must part: after both messages the spy holds 2 entries while one
        // acknowledgement has gone out.
        QSignalSpy messages(alice.manager, &ChatManager::message);
        QVERIFY(
            m_server.postChatMessage(QStringLiteral("bob"), QStringLiteral("alice"), QStringLiteral("From Bob")) > 0);
        QTRY_COMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).value<ChatV2::MessageEvent>().message().body, QStringLiteral("From Bob"));
        QTRY_COMPARE(sentCommands(m_server, QStringLiteral("ackMessage")).size(), 1);

        ChatV2::MessageOut own;
        own.chatName = QStringLiteral("bob@example.test");
        own.body = QStringLiteral("From Alice");
        const QFuture<void> sent = alice.manager->sendMessage(own);
        QVERIFY(waitFor(sent));
        QVERIFY(!sent.isCanceled());
        QTRY_COMPARE(messages.count(), 2);
        // An absent acknowledgement can only be shown after everything under way has arrived;
        // checked right after the echo, the count could still be 1 by chance.
        QVERIFY(m_server.waitSettled(MaerluneTest::scaledTimeout(10000), alice.ximssSessionId()));
        QCOMPARE(sentCommands(m_server, QStringLiteral("ackMessage")).size(), 1);
    }

    void theChatListAcknowledgesOnlyChatsWithUnacknowledgedLastMessages()
    {
        ChatClientRun alice(m_server, *m_accounts);
        QVERIFY(alice.signInToChat());
        const QFuture<QList<ChatV2::ChatListEvent::Data>> first = alice.manager->listChats();
        QVERIFY(waitFor(first));
        // The dialog and the project group end with bob's messages, which alice has not
        // acknowledged yet; the plain group has no message.
        QTRY_COMPARE(sentCommands(m_server, QStringLiteral("ackMessage")).size(), 2);
        // The first listing acknowledged two of the three chats. A second listing of the same
        // chats must leave the total at 2, which shows that the acknowledgement state is taken
        // into account and that listing does not acknowledge blindly.
        const QFuture<QList<ChatV2::ChatListEvent::Data>> second = alice.manager->listChats();
        QVERIFY(waitFor(second));
        QVERIFY(m_server.waitSettled(MaerluneTest::scaledTimeout(10000), alice.ximssSessionId()));
        QCOMPARE(sentCommands(m_server, QStringLiteral("ackMessage")).size(), 2);
    }

    void aDeadSessionIsReplacedAndTheCommandIsAppliedOnce()
    {
        ChatClientRun alice(m_server, *m_accounts);
        QVERIFY(alice.signInToChat());
        const QString oldTask = alice.manager->taskRef();
        // The service ends the chat session on its side: the next command meets an unknown task.
        QVERIFY(m_server.endChatSession(alice.ximssSessionId()));
        ChatV2::MessageOut text;
        text.chatName = QStringLiteral("bob@example.test");
        text.body = QStringLiteral("After the end");
        // The manager still holds the old task reference here and sends with it. It learns from
        // the refusal that the session is gone, opens another one and sends the message again,
        // while the caller sees a single future that is fulfilled in the end.
        const QFuture<void> sent = alice.manager->sendMessage(text);
        QVERIFY(waitFor(sent));
        QVERIFY(!sent.isCanceled());
        QVERIFY(alice.manager->taskRef() != oldTask);
        QCOMPARE(m_server.chatTaskRef(alice.ximssSessionId()), alice.manager->taskRef());
        // One "sendIM" belongs to the first session and one to its replacement; a third would mean
        // that the manager opened a session for nothing.
        QCOMPARE(count(sessionSteps(m_server), QStringLiteral("sendIM")), 2);
        const auto chat = m_server.chat(QStringLiteral("alice"), QStringLiteral("bob@example.test"));
        QVERIFY(chat.has_value());
        // Counted in the server's own state and not by requests, because the command may well
        // travel twice; what has to be single is its effect.
        int copies = 0;
        for (const auto& message : chat->messages) {
            copies += message.body == QLatin1String("After the end") ? 1 : 0;
        }
        QCOMPARE(copies, 1);
    }

    void aSessionRequestCancelledByTheTimeOutIsSentAgainForTheSameMeeting()
    {
        ChatClientRun alice(m_server, *m_accounts);
        auto policy = alice.manager->retryPolicy();
        // The time-out holds for the meeting's requests too, which are answered: on a busy
        // machine they need more than a quiet one's 700 ms.
        policy.requestTimeout = std::chrono::milliseconds(MaerluneTest::scaledTimeout(700));
        // The policy is read, changed and set as a whole, so the other values keep their defaults.
        // This is done before signing in, so that it already holds for the first opening.
        alice.manager->setRetryPolicy(policy);
        m_server.injectFault(XimssTest::Fault::noAnswer().forTag(QStringLiteral("sendIM")));
        QVERIFY(alice.signInToChat());
        const QStringList sent = AgentTest::requestForms(m_server, QStringLiteral("sendIM"));
        QCOMPARE(sent.size(), 2);
        // The request carries the meeting's name as its key, so equal text means that the same
        // meeting is asked for again. The count of "taskCreateMeeting" over all steps, not just
        // the first four, confirms that no second meeting was made later.
        QCOMPARE(sent.at(1), sent.at(0));
        const QStringList steps = sessionSteps(m_server);
        QCOMPARE(steps.mid(0, 4), (QStringList { "taskCreateMeeting", "taskActivateMeeting", "sendIM", "sendIM" }));
        QCOMPARE(count(steps, QStringLiteral("taskCreateMeeting")), 1);
    }

    void aFailedOpeningStartsAFreshAttemptAfterAPause()
    {
        ChatClientRun alice(m_server, *m_accounts);
        // The scripted error is used up by the first activation; the next one is answered by the
        // service as usual, and signing in therefore succeeds on the second attempt.
        m_server.scriptReply(
            QStringLiteral("taskActivateMeeting"), XimssTest::ScriptedReply::error(5, "meeting broken"));
        QVERIFY(alice.signInToChat());
        // The session can be open before the last removal has gone out, hence the wait for both.
        QTRY_VERIFY(count(sessionSteps(m_server), QStringLiteral("taskRemoveMeeting")) == 2);
        const QStringList created = AgentTest::requestForms(m_server, QStringLiteral("taskCreateMeeting"));
        const QStringList removed = AgentTest::requestForms(m_server, QStringLiteral("taskRemoveMeeting"));
        QCOMPARE(created.size(), 2);
        // The two meetings must differ before they are compared as sets: equal ones would shrink
        // to a single element, and the set comparison would then no longer prove that both were
        // removed. Sets are used because the order of the removals does not matter.
        QVERIFY(created.at(0) != created.at(1));
        // Both meetings are removed: the failed attempt's and the session's.
        QCOMPARE(QSet<QString>(removed.begin(), removed.end()), QSet<QString>(created.begin(), created.end()));
    }

    void aMeetingAlreadyActivatedGoesOnToTheSessionRequest()
    {
        ChatClientRun alice(m_server, *m_accounts);
        // The error number is 5, as for the broken meeting in the test before, and yet the outcome
        // is the opposite. The text of the error is what separates a failed opening from a meeting
        // that is already active and can be used.
        m_server.scriptReply(QStringLiteral("taskActivateMeeting"),
            XimssTest::ScriptedReply::error(5, QStringLiteral("meeting is already activated")));
        QVERIFY(alice.signIn());
        QTRY_VERIFY(sessionSteps(m_server).contains(QStringLiteral("sendIM")));
        QCOMPARE(
            sessionSteps(m_server).mid(0, 3), (QStringList { "taskCreateMeeting", "taskActivateMeeting", "sendIM" }));
        QVERIFY(alice.waitForChat());
    }

    void aRefusedTaskReferenceOpensANewSessionAndTheCommandFollows()
    {
        ChatClientRun alice(m_server, *m_accounts);
        QVERIFY(alice.signInToChat());
        // The script below answers the next "taskSendEvent", whatever command it carries. If the
        // session's own status command were still to come, it would take the error and
        // getUserPrefs would pass untouched.
        QVERIFY(ownCommandAnswered(alice));
        const QString oldTask = alice.manager->taskRef();
        m_server.scriptReply(QStringLiteral("taskSendEvent"),
            XimssTest::ScriptedReply::error(5, QStringLiteral("illegal command parameter")));
        const QFuture<ChatV2::Prefs> prefs = alice.manager->getUserPrefs();
        QVERIFY(waitFor(prefs));
        QVERIFY(!prefs.isCanceled());
        QCOMPARE(prefs.resultCount(), 1);
        // The service keeps one task per XIMSS session: the new session request gets it back.
        QCOMPARE(count(sessionSteps(m_server), QStringLiteral("sendIM")), 2);
        QCOMPARE(alice.manager->taskRef(), oldTask);
        // The command went out twice, refused the first time and answered in the new session. The
        // caller's future stayed open across both and received one result.
        QCOMPARE(sentCommands(m_server, QStringLiteral("getUserPrefs")).size(), 2);
    }

    void aCommandRefusedOverAndOverIsDroppedAndItsFutureRejected()
    {
        ChatClientRun alice(m_server, *m_accounts);
        QVERIFY(alice.signInToChat());
        QVERIFY(ownCommandAnswered(alice));
        auto policy = alice.manager->retryPolicy();
        // With 3 attempts allowed and a script that never runs out, the command is sent three
        // times and then given up. Without such a limit, a command the service will not take would
        // open new sessions for ever and hold up those queued behind it.
        policy.commandAttempts = 3;
        alice.manager->setRetryPolicy(policy);
        m_server.scriptReply(QStringLiteral("taskSendEvent"),
            XimssTest::ScriptedReply::error(500, QStringLiteral("async Object not found")).times(-1));
        const QFuture<void> pinned = alice.manager->pinChat(QStringLiteral("bob@example.test"), true);
        QVERIFY(waitFor(pinned));
        QVERIFY(pinned.isCanceled());
        QCOMPARE(failureOf(pinned), QStringLiteral("async Object not found"));
        QCOMPARE(sentCommands(m_server, QStringLiteral("pinChat")).size(), 3);
        // The script would also hit the status command of a new session, as that is a
        // "taskSendEvent" too. With it cleared, the manager must recover and have a working
        // session: dropping a command does not end the chat.
        m_server.clearScriptsAndFaults();
        QVERIFY(alice.waitForChat());
    }

    void eventsOfAnotherTaskAreIgnored()
    {
        ChatClientRun alice(m_server, *m_accounts);
        QVERIFY(alice.signInToChat());
        QSignalSpy messages(alice.manager, &ChatManager::message);
        const QString foreign = QStringLiteral(
            "<taskEvent taskRef=\"someone-else\" eventName=\"message\">{\"chatName\":\"bob\",\"msg\":"
            "{\"chatName\":\"bob\",\"fromName\":\"bob\",\"msgID\":99,\"body\":\"foreign\"}}</taskEvent>");
        // The foreign event is queued before the real message. Once the real one has arrived, the
        // foreign one has had its turn, and a count of 1 means that it was ignored and is not
        // merely late.
        QVERIFY(m_server.queueMessage(alice.ximssSessionId(), foreign));
        QVERIFY(
            m_server.postChatMessage(QStringLiteral("bob"), QStringLiteral("alice"), QStringLiteral("own task")) > 0);
        QTRY_COMPARE(messages.count(), 1);
        QVERIFY(m_server.waitSettled(MaerluneTest::scaledTimeout(10000), alice.ximssSessionId()));
        // Delivers signals still queued for this thread, so that a late second message would be
        // counted by the check that follows.
        QCoreApplication::processEvents();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).value<ChatV2::MessageEvent>().message().body, QStringLiteral("own task"));
    }

    void conferenceEventsReadNullValuesAsFalseButLeaveTextAlone()
    {
        ChatClientRun alice(m_server, *m_accounts);
        QVERIFY(alice.signInToChat());
        QSignalSpy joined(alice.manager, &ChatManager::peerJoined);
        // The event has null in each place that matters: as a direct value, inside a nested object
        // and inside an array. The note "a:null" looks like a key with a null value but is text,
        // so a plain replacement of ":null" in the raw string would damage it.
        const QString event = QStringLiteral("<taskEvent taskRef=\"%1\" eventName=\"peerJoined\">"
                                             "{\"chatName\":\"bob\",\"audio\":null,\"note\":\"a:null\","
                                             "\"peer\":{\"video\":null,\"ids\":[null,1]}}</taskEvent>")
                                  .arg(alice.manager->taskRef());
        QVERIFY(m_server.queueMessage(alice.ximssSessionId(), event));
        QTRY_COMPARE(joined.count(), 1);
        // QJsonObject writes its keys in sorted order, so the compact text can be compared byte by
        // byte although the event had them in another order.
        QCOMPARE(QJsonDocument(joined.at(0).at(0).toJsonObject()).toJson(QJsonDocument::Compact),
            QByteArray(R"({"audio":false,"chatName":"bob","note":"a:null","peer":{"ids":[false,1],"video":false}})"));
    }

    void aRestartedServerGetsANewSessionWithNothingLostOrAppliedTwice()
    {
        // A server of its own, whose state lives in a file: a new server object on the same
        // port is the same server restarted, without its sessions.
        QTemporaryDir stateDir;
        const QString stateFile = stateDir.filePath(QStringLiteral("state.bin"));
        auto first = std::make_unique<XimssTest::XimssTestServer>();
        QVERIFY(first->loadFixtureJson(fixture()));
        QVERIFY(first->useStateFile(stateFile));
        QVERIFY(first->listen());
        // Read while the server still exists: the client keeps trying the address it signed in to,
        // so the second server has to listen on this very port.
        const quint16 port = first->port();
        ChatClientRun alice(*first, *m_accounts);
        QVERIFY(alice.signInToChat());
        const QString before = alice.manager->taskRef();
        first.reset();
        ChatV2::MessageOut text;
        text.chatName = QStringLiteral("bob@example.test");
        text.body = QStringLiteral("Across the restart");
        // Made while no server is listening. The command has to wait through the lost connection,
        // a new sign-in and a new chat session before it can be carried out.
        const QFuture<void> sent = alice.manager->sendMessage(text);
        XimssTest::XimssTestServer restarted;
        // The fixture is not loaded here. The accounts and chats come from the state file, which
        // is set before listening so that the first client request already meets the saved state.
        QVERIFY(restarted.useStateFile(stateFile));
        QVERIFY(restarted.listen(port));
        QVERIFY(waitFor(sent, 30000));
        QVERIFY(!sent.isCanceled());
        // A new chat session on the restarted server carried the command.
        QVERIFY(alice.waitForChat());
        QVERIFY(count(sessionSteps(restarted), QStringLiteral("sendIM")) >= 1);
        QCOMPARE(restarted.chatTaskRef(alice.ximssSessionId()), alice.manager->taskRef());
        Q_UNUSED(before)
        const auto chat = restarted.chat(QStringLiteral("alice"), QStringLiteral("bob@example.test"));
        QVERIFY(chat.has_value());
        int copies = 0;
        for (const auto& message : chat->messages) {
            copies += message.body == QLatin1String("Across the restart") ? 1 : 0;
        }
        QCOMPARE(copies, 1);
    }

    // The connection goes while a send is on the wire, unanswered and not carried out, and the
    // user forwards a message then, offline: the send comes back after the forward was queued,
    // and still goes before it in the next session. Each lands once, in the user's order.
    void aSendTakenBackWhenTheConnectionGoesStillGoesBeforeAForwardMadeAfterIt()
    {
        ChatClientRun alice(m_server, *m_accounts);
        QVERIFY(alice.signInToChat());
        // The fault set below swallows a "taskSendEvent". With nothing pending and the session at
        // rest, the next one is the test's own send and not a status command or an
        // acknowledgement.
        QTRY_COMPARE(alice.manager->pendingCount(), std::size_t(0));
        QVERIFY(m_server.waitSettled(MaerluneTest::scaledTimeout(10000), alice.ximssSessionId()));
        const QString dialog = QStringLiteral("bob@example.test");
        const QString group = QStringLiteral("plain@example.test");
        const auto source = m_server.chat(QStringLiteral("alice"), dialog);
        QVERIFY(source.has_value());
        // Stays 0 when the message is not found, which the check after the loop catches before the
        // id is used for the forward.
        qint64 hello = 0;
        for (const auto& message : source->messages) {
            hello = message.body == QLatin1String("Hello Alice") ? message.id : hello;
        }
        QVERIFY(hello > 0);

        // Given a send that the server takes and neither carries out nor answers,
        m_server.injectFault(XimssTest::Fault::noAnswer().forTag(QStringLiteral("taskSendEvent")));
        ChatV2::MessageOut text;
        text.chatName = group;
        text.body = QStringLiteral("Before the forward");
        text.senderMessageId = QStringLiteral("{send-1}");
        const QFuture<void> sent = alice.manager->sendMessage(text);
        QTRY_COMPARE(sentCommands(m_server, QStringLiteral("sendMessage")).size(), 1);
        // and a forward made as the connection goes (the send is still on the wire then),
        std::optional<QFuture<void>> forwarded;
        QMetaObject::Connection once;
        // The slot unhooks itself first, so a further disconnection during the new sign-in cannot
        // make a second forward. The forward is held in an optional because it does not exist
        // until the signal comes, and the test waits for that below.
        once = connect(alice.manager, &ChatManager::pluginDisconnected, this, [&]() {
            disconnect(once);
            forwarded = alice.manager->forwardMessages(dialog, { hello }, { QStringLiteral("fwd-1") }, group);
        });
        // when the server forgets the session and the client signs in anew,
        QVERIFY(m_server.endSession(alice.ximssSessionId()));
        QTRY_VERIFY(forwarded.has_value());
        QVERIFY(waitFor(sent, 30000));
        QVERIFY(waitFor(*forwarded, 30000));
        disconnect(once);

        // then both were carried out, the send first, each once.
        QVERIFY(!sent.isCanceled());
        QVERIFY(!forwarded->isCanceled());
        QStringList order;
        for (const QString& name : sentCommands(m_server)) {
            if (name == QLatin1String("sendMessage") || name == QLatin1String("forwardMessages")) {
                order << name;
            }
        }
        // The send appears twice, once unanswered and once in the next session; the forward
        // appears once, after both. A queue that simply appended the returned send would give
        // "sendMessage", "forwardMessages", "sendMessage".
        QCOMPARE(order, (QStringList { "sendMessage", "sendMessage", "forwardMessages" }));
        const auto target = m_server.chat(QStringLiteral("alice"), group);
        QVERIFY(target.has_value());
        QStringList landed;
        for (const auto& message : target->messages) {
            landed << message.body;
        }
        // The group had no messages before, so this is its whole content. The forwarded message
        // lands with the body of its source, "Hello Alice".
        QCOMPARE(landed, (QStringList { "Before the forward", "Hello Alice" }));
    }

    // The answer to a command is on its way as the connection goes: the agent's worker takes it
    // before the disconnection (and the manager's thread after it), or only after it. Either
    // way the command has been carried out, and the next session does not get it again.
    void anAnswerOnItsWayWhenTheConnectionGoesEndsItsCommand_data()
    {
        QTest::addColumn<bool>("takenBeforeTheDisconnection");
        QTest::newRow("taken before") << true;
        QTest::newRow("taken after") << false;
    }
    void anAnswerOnItsWayWhenTheConnectionGoesEndsItsCommand()
    {
        QFETCH(bool, takenBeforeTheDisconnection);
        ChatClientRun alice(m_server, *m_accounts);
        QVERIFY(alice.signInToChat());
        QTRY_COMPARE(alice.manager->pendingCount(), std::size_t(0));
        QVERIFY(m_server.waitSettled(MaerluneTest::scaledTimeout(10000), alice.ximssSessionId()));
        // Withholds the server's answer to this command, so that the test can build the answer
        // itself and deliver it at the moment each data row asks for.
        m_server.silenceChatCommand(QStringLiteral("pinChat"));
        const QFuture<void> pinned = alice.manager->pinChat(QStringLiteral("bob@example.test"), true);
        QTRY_COMPARE(sentCommands(m_server, QStringLiteral("pinChat")).size(), 1);
        QVERIFY(m_server.waitSettled(MaerluneTest::scaledTimeout(10000), alice.ximssSessionId()));
        // The manager matches an answer to its command by this id, which it chose itself. It is
        // therefore read back out of the recorded request and put into the handmade answer.
        QString id;
        for (const auto& request : m_server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.attribute(QStringLiteral("eventName")) == QLatin1String("pinChat")) {
                    id = QJsonDocument::fromJson(element.text().toUtf8())
                             .object()
                             .value(QStringLiteral("id"))
                             .toString();
                }
            }
        }
        QVERIFY(!id.isEmpty());
        const QString xml
            = QStringLiteral("<taskEvent taskRef=\"%1\" eventName=\"response\">{\"id\":\"%2\"}</taskEvent>")
                  .arg(alice.manager->taskRef(), id);
        auto answer = QSharedPointer<InMsg_TaskEvent>::create(QString());
        answer->fillFrom(XMLNode::parseString(xml.toUtf8().constData()));
        bool taken = false;
        const auto take = [&]() {
            // The answer is handed over on another thread, as the agent's worker does. Joining at
            // once makes "taken" readable here without a race, and keeps this thread's event loop
            // from running in between, so that whatever the manager leaves for its own thread is
            // still waiting when the next line runs.
            std::thread worker([&]() { taken = alice.manager->processInMessage(answer); });
            worker.join();
        };
        // The agent's disconnection comes before this thread's events run; then the server
        // forgets the session and the client signs in anew.
        if (takenBeforeTheDisconnection) {
            take();
            alice.manager->processDisconnected();
        } else {
            alice.manager->processDisconnected();
            take();
        }
        QVERIFY(taken);
        QVERIFY(m_server.endSession(alice.ximssSessionId()));
        QVERIFY(waitFor(pinned));
        QVERIFY(!pinned.isCanceled());
        // A second status command shows that a new session has opened. Not until then does a
        // single "pinChat" mean anything: before it, a repeated command would not yet have had a
        // chance to go out.
        QTRY_VERIFY(sentCommands(m_server, QStringLiteral("setSessionStatus")).size() >= 2);
        QVERIFY(alice.waitForChat());
        QVERIFY(m_server.waitSettled(MaerluneTest::scaledTimeout(10000), alice.ximssSessionId()));
        QCOMPARE(sentCommands(m_server, QStringLiteral("pinChat")).size(), 1);
        QCOMPARE(alice.manager->queuedCommands(), QStringList());
    }

    // An invitation link of a group one belongs to is answered with the group's name; how,
    // depends on the service's protocol version: from 1.0.5 inside "inviteInfo", before it as
    // "chatName", which the older form of the operation reads as its second alternative.
    void invitationLinksResolveByTheServicesProtocolVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("before 1.0.5") << QStringLiteral("v1.0.4");
        QTest::newRow("from 1.0.5") << QStringLiteral("v1.0.5");
    }
    void invitationLinksResolveByTheServicesProtocolVersion()
    {
        QFETCH(QString, version);
        // Set before any client signs in, because the version is learned when the session opens.
        // Taking bob out of the group gives one login that belongs to it and one that does not,
        // while the invitation code leads both to the same group.
        m_server.withState([&version](XimssTest::ServerState& state) {
            state.chat.version = version;
            state.chat.inviteCodes.insert(QStringLiteral("PLAINCODE"), QStringLiteral("plain@example.test"));
            state.chat.chats[QStringLiteral("plain@example.test")].members.remove(QStringLiteral("bob@example.test"));
        });
        const bool current = version == QLatin1String("v1.0.5");
        for (const QString& login : { QStringLiteral("alice"), QStringLiteral("bob") }) {
            ChatClientRun run(m_server, *m_accounts, login);
            QVERIFY(run.signInToChat());
            const bool member = login == QLatin1String("alice");
            if (current) {
                const QFuture<ChatV2::InviteInfo> info = run.manager->resolveGroupInvite(QStringLiteral("PLAINCODE"));
                QVERIFY(waitFor(info));
                QCOMPARE(info.resultCount(), 1);
                // result() returns by value. Binding a reference to a member of that temporary
                // keeps the whole object alive to the end of the block.
                const auto& result = info.result().result;
                QCOMPARE(std::holds_alternative<QString>(result), member);
                if (member) {
                    QCOMPARE(std::get<QString>(result), QStringLiteral("plain@example.test"));
                } else {
                    QCOMPARE(std::get<ChatV2::InviteInfo::Data>(result).subject, QStringLiteral("Plain"));
                }
            } else {
                // The older operation returns the variant itself, without the surrounding object:
                // the group's name for a member, the group's details for somebody else.
                const auto info = run.manager->resolveGroupInvitePre105(QStringLiteral("PLAINCODE"));
                QVERIFY(waitFor(info));
                QCOMPARE(info.resultCount(), 1);
                const auto result = info.result();
                QCOMPARE(std::holds_alternative<QString>(result), member);
                if (member) {
                    QCOMPARE(std::get<QString>(result), QStringLiteral("plain@example.test"));
                } else {
                    const ChatV2::Pre105::InviteInfo group = std::get<ChatV2::Pre105::InviteInfo>(result);
                    QCOMPARE(group.subject, QStringLiteral("Plain"));
                    // With bob removed above, one member is left in the group.
                    QCOMPARE(group.nMembers, 1);
                    QCOMPARE(group.inviteId, QStringLiteral("PLAINCODE"));
                }
            }
        }
    }

    void overlappingAsksForAGroupPhotoShareOneDownload()
    {
        ChatClientRun alice(m_server, *m_accounts);
        QVERIFY(alice.signInToChat());
        m_server.clearRequests();
        const QFuture<QPixmap> first = alice.manager->getChatPhoto(QStringLiteral("project@example.test"));
        // Asked without returning to the event loop, so the first download cannot have finished
        // yet. Both futures must then be served by the one request counted below.
        const QFuture<QPixmap> second = alice.manager->getChatPhoto(QStringLiteral("project@example.test"));
        QVERIFY(waitFor(first));
        QVERIFY(waitFor(second));
        QCOMPARE(helperRequests(QStringLiteral("getChatPhoto")).size(), 1);
        QCOMPARE(first.resultCount(), 1);
        QCOMPARE(second.resultCount(), 1);
        QVERIFY(!first.result().isNull());
        // Compared as images because QPixmap has no comparison of its own.
        QCOMPARE(first.result().toImage(), second.result().toImage());
        // A finished download is not kept: the next ask fetches again.
        QVERIFY(waitFor(alice.manager->getChatPhoto(QStringLiteral("project@example.test"))));
        QCOMPARE(helperRequests(QStringLiteral("getChatPhoto")).size(), 2);
    }

    void aGroupWithoutAPhotoOrAFailedDownloadRejectTheirOwnWay()
    {
        ChatClientRun alice(m_server, *m_accounts);
        QVERIFY(alice.signInToChat());
        const QFuture<QPixmap> none = alice.manager->getChatPhoto(QStringLiteral("plain@example.test"));
        QVERIFY(waitFor(none));
        QVERIFY(none.isCanceled());
        QCOMPARE(photoFailureOf(none), QStringLiteral("no photo"));
        // Set after the first ask has finished, so that it strikes the second. The HTTP reason
        // phrase "Busy" becomes the exception's text, which keeps a failed download apart from a
        // group that has no photo.
        m_server.injectFault(XimssTest::Fault::status(503, "Busy").on(XimssTest::Endpoint::ChatHelper));
        const QFuture<QPixmap> failed = alice.manager->getChatPhoto(QStringLiteral("project@example.test"));
        QVERIFY(waitFor(failed));
        QCOMPARE(photoFailureOf(failed), QStringLiteral("Busy"));
    }

    void attachmentsUpToOneMebibyteComeInOneRequestLargerInPieces()
    {
        ChatClientRun alice(m_server, *m_accounts);
        QVERIFY(alice.signInToChat());
        const QFuture<QList<ChatV2::Message>> history
            = alice.manager->getHistory(QStringLiteral("project@example.test"), -1, 0, 10);
        QVERIFY(waitFor(history));
        QList<ChatV2::Attachment> files;
        for (const ChatV2::Message& message : history.result()) {
            files += message.files;
        }
        QCOMPARE(files.size(), 2);
        ChatV2::ChatInfo group;
        group.setChatName(QStringLiteral("project@example.test"));
        group.setChatType(ChatV2::ChatType::Group);
        for (const ChatV2::Attachment& file : files) {
            m_server.clearRequests();
            const bool whole = file.size == WholeSize;
            // One of the two files must have exactly the limit and the other one byte more, the
            // two sizes at which the choice between whole and pieces turns.
            QCOMPARE(file.size, whole ? WholeSize : WholeSize + 1);
            const QFuture<QByteArray> bytes = alice.manager->getMsgAttachment(group, file);
            QVERIFY(waitFor(bytes));
            QCOMPARE(bytes.resultCount(), 1);
            QCOMPARE(bytes.result(), whole ? QByteArray(WholeSize, 'a') : QByteArray(WholeSize + 1, 'b'));
            const QStringList pieces = helperRequests(QStringLiteral("getMsgAttachment"));
            // The larger file takes two requests, at offsets 0 and 1048576. The second asks for a
            // full piece again although one byte is left, so the reply may be shorter than the
            // size asked for, and the joined bytes must still be exact.
            QCOMPARE(pieces,
                whole ? QStringList { "whole" }
                      : (QStringList { "offset 0 size 1048576", "offset 1048576 size 1048576" }));
        }
    }

    void aUserPhotoAnsweredIsKeptAndAFailedOneAskedAgain()
    {
        ChatClientRun alice(m_server, *m_accounts);
        QVERIFY(alice.signInToChat());
        m_server.clearRequests();
        const QFuture<QPixmap> first = alice.manager->getUserPhoto(QStringLiteral("bob@example.test"));
        const QFuture<QPixmap> second = alice.manager->getUserPhoto(QStringLiteral("bob@example.test"));
        QVERIFY(waitFor(first));
        // Not awaited: both asks share one request, so the answer that ends the first future has
        // to end the second as well.
        QVERIFY(second.isFinished());
        QCOMPARE(AgentTest::requestForms(m_server, QStringLiteral("iqSend")).size(), 1);
        // bob has no photo in his card: the answer is kept, no new request.
        QCOMPARE(photoFailureOf(first), QStringLiteral("no photo"));
        // Already finished on return, with no events run in between, so it can only come from the
        // kept answer. "No photo" counts as an answer here and is kept like a picture.
        QVERIFY(alice.manager->getUserPhoto(QStringLiteral("bob@example.test")).isFinished());
        QCOMPARE(AgentTest::requestForms(m_server, QStringLiteral("iqSend")).size(), 1);
        // A refused request is forgotten: the next ask sends again.
        m_server.scriptReply(QStringLiteral("iqSend"), XimssTest::ScriptedReply::error(5, "no such user"));
        const QFuture<QPixmap> refused = alice.manager->getUserPhoto(QStringLiteral("nobody@example.test"));
        QVERIFY(waitFor(refused));
        QCOMPARE(photoFailureOf(refused), QStringLiteral("no such user"));
        QVERIFY(waitFor(alice.manager->getUserPhoto(QStringLiteral("nobody@example.test"))));
        // One request for bob and two for the unknown peer, the refused one and its repetition.
        QCOMPARE(AgentTest::requestForms(m_server, QStringLiteral("iqSend")).size(), 3);
    }

    void aUserPhotoWhoseAnswerNeverComesTimesOut()
    {
        ChatClientRun alice(m_server, *m_accounts);
        auto policy = alice.manager->retryPolicy();
        policy.photoTimeout = std::chrono::milliseconds(300);
        alice.manager->setRetryPolicy(policy);
        QVERIFY(alice.signInToChat());
        // The request is taken, but no "iqRead" follows.
        m_server.scriptReply(QStringLiteral("iqSend"), XimssTest::ScriptedReply::success());
        const QFuture<QPixmap> silent = alice.manager->getUserPhoto(QStringLiteral("bob@example.test"));
        QVERIFY(waitFor(silent));
        QCOMPARE(photoFailureOf(silent), QStringLiteral("No answer to the vCard request"));
    }

    void aSessionDataThatNeverComesStartsAFreshAttempt()
    {
        ChatClientRun alice(m_server, *m_accounts);
        auto policy = alice.manager->retryPolicy();
        policy.sessionDataTimeout = std::chrono::milliseconds(300);
        alice.manager->setRetryPolicy(policy);
        // The session request is taken, but the service never sends "sessionData" for it.
        m_server.scriptReply(QStringLiteral("sendIM"), XimssTest::ScriptedReply::success());
        QVERIFY(alice.signInToChat());
        // Two session requests and two meetings: here the attempt is abandoned as a whole. This
        // differs from a session request that got no answer, which is repeated for the meeting
        // already made.
        QCOMPARE(count(sessionSteps(m_server), QStringLiteral("sendIM")), 2);
        QCOMPARE(count(sessionSteps(m_server), QStringLiteral("taskCreateMeeting")), 2);
    }

    void anIqReadAnswersOnlyTheRequestOfItsId()
    {
        ChatClientRun alice(m_server, *m_accounts);
        QVERIFY(alice.signInToChat());
        m_server.clearRequests();
        m_server.scriptReply(QStringLiteral("iqSend"), XimssTest::ScriptedReply::success());
        const QFuture<QPixmap> photo = alice.manager->getUserPhoto(QStringLiteral("bob@example.test"));
        // Waits until the request has reached the server, because its id can be read from nowhere
        // else in this test.
        QTRY_COMPARE(AgentTest::requestForms(m_server, QStringLiteral("iqSend")).size(), 1);
        QString iqId;
        for (const auto& request : m_server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == QLatin1String("iqSend")) {
                    iqId = element.attribute(QStringLiteral("iqid"));
                }
            }
        }
        QVERIFY(!iqId.isEmpty());
        // A template for two answers that are alike except for the id, so the id alone decides
        // which one is accepted. Both places are filled by one arg() call, which replaces them in
        // a single pass and leaves the inserted text alone.
        const QString card
            = QStringLiteral("<iqRead peer=\"bob@example.test\" iqid=\"%1\" type=\"result\">"
                             "<vCard xmlns=\"vcard-temp\"><PHOTO><TYPE>image/png</TYPE><BINVAL>%2</BINVAL>"
                             "</PHOTO></vCard></iqRead>");
        // The same peer under another request id is somebody else's answer.
        QVERIFY(m_server.queueMessage(alice.ximssSessionId(), card.arg(QStringLiteral("not-ours"), onePixelPng())));
        QVERIFY(m_server.waitSettled(MaerluneTest::scaledTimeout(10000), alice.ximssSessionId()));
        QCoreApplication::processEvents();
        // By now the foreign answer has been delivered and its events have run, so an open future
        // means that the card was not taken for bob's although the peer matches.
        QVERIFY(!photo.isFinished());
        QVERIFY(m_server.queueMessage(alice.ximssSessionId(), card.arg(iqId, onePixelPng())));
        QVERIFY(waitFor(photo));
        QCOMPARE(photo.resultCount(), 1);
        QCOMPARE(photo.result().width(), 1);
    }
};

// QPixmap needs a GUI application object, which QTEST_MAIN creates when the test is built with Qt
// Gui or Widgets. The generated moc file is included after the class because a Q_OBJECT class
// declared in a source file needs its full definition in view there.
QTEST_MAIN(TestChatManager)
#include "tst_chatmanager.moc"
