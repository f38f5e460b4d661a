// The chat manager against the loopback server's chat service: how a session opens (and
// opens again after failures), how commands made before it follow it, how futures end, and
// what the manager answers by itself (acknowledgements, pong).

#include "ChatClientRun.h"

#include "../ChatTestSupport.h"

#include "ChatV2/Manager/ResponseException.h"
#include "ChatV2/MetaTypes.h"

#include <QFutureWatcher>
#include <QSet>
#include <QTemporaryDir>

using namespace ChatManagerTest;
using ChatV2::ChatManager;

namespace {

/// The text of the exception a finished future carries, or "no exception".
template <typename T>
QString failureOf(QFuture<T> future)
{
    try {
        future.waitForFinished();
    } catch (const ChatV2::ResponseException& error) {
        return error.text();
    } catch (const QException&) {
        return QStringLiteral("other exception");
    }
    return QStringLiteral("no exception");
}

int count(const QStringList& list, const QString& item)
{
    return int(list.count(item));
}

} // namespace

class TestChatManager : public QObject
{
    Q_OBJECT

private:
    XimssTest::XimssTestServer m_server;
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    std::unique_ptr<QTemporaryDir> m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        ChatV2::registerMetaTypes();
        ChatManager::registerPlugin();
        m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("chat-accounts"));
        QVERIFY(m_accounts->ok);
    }
    void init()
    {
        m_server.close();
        QVERIFY(m_server.loadFixtureJson(fixture()));
        QVERIFY(m_server.listen());
        m_server.clearScriptsAndFaults();
        m_server.clearRequests();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(AgentManager::instance()->init(m_dir->path(), false));
    }
    void cleanup() { m_dir.reset(); }

    void theSessionOpensInOrderAndCommandsMadeBeforeItFollowInOrder()
    {
        ChatClientRun alice(m_server, *m_accounts);
        QVERIFY(alice.manager);
        // Given commands made before the session exists,
        const QFuture<ChatV2::Prefs> prefs = alice.manager->getUserPrefs();
        const QFuture<QList<ChatV2::ChatListEvent::Data>> chats = alice.manager->listChats();
        QCOMPARE(alice.manager->queuedCommands(), (QStringList { "getUserPrefs", "listChats" }));
        QVERIFY(!prefs.isFinished());
        // when the account signs in,
        QVERIFY(alice.signInToChat());
        QVERIFY(waitFor(prefs));
        QVERIFY(waitFor(chats));
        QTRY_VERIFY(sentCommands(m_server, QStringLiteral("setSessionStatus")).size() == 1);
        QTRY_VERIFY(sessionSteps(m_server).contains(QStringLiteral("taskRemoveMeeting")));
        // then the meeting, the session request and the queued commands go out in this order,
        const QStringList steps = sessionSteps(m_server);
        QCOMPARE(steps.mid(0, 5),
            (QStringList { "taskCreateMeeting", "taskActivateMeeting", "sendIM", "taskSendEvent getUserPrefs",
                "taskSendEvent listChats" }));
        QVERIFY(steps.indexOf(QStringLiteral("taskRemoveMeeting")) > steps.indexOf(QStringLiteral("sendIM")));
        QVERIFY(steps.indexOf(QStringLiteral("taskSendEvent setSessionStatus"))
            > steps.indexOf(QStringLiteral("taskSendEvent listChats")));
        // and their futures hold the service's answers.
        QCOMPARE(prefs.resultCount(), 1);
        QCOMPARE(prefs.result().custom.value(QStringLiteral("addToGroupDirectly")), QStringLiteral("prohibit"));
        QCOMPARE(alice.manager->prefManager()->customs().value(QStringLiteral("addToGroupDirectly")),
            QStringLiteral("prohibit"));
        QCOMPARE(chats.resultCount(), 1);
        QCOMPARE(chats.result().size(), 1);
        QCOMPARE(chats.result().first().chat.chatName(), QStringLiteral("bob@example.test"));
        QCOMPARE(alice.manager->session().version(), QVersionNumber(1, 0, 5));
        QCOMPARE(alice.manager->queuedCommands(), QStringList());
        // The chat list's acknowledgement may still be on its way.
        QTRY_COMPARE(alice.manager->pendingCount(), std::size_t(0));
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
        const QString meeting
            = created.first().section(QStringLiteral("meetingName="), 1).section(QLatin1Char(' '), 0, 0);
        QCOMPARE(meeting.size(), 36);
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
        QVERIFY(failureOf(settings) != QLatin1String("no exception"));
        QVERIFY(failureOf(settings) != QLatin1String("other exception"));
        // Cancelled by a failed guard: reported, finished at once, nothing sent.
        const int before = sentCommands(m_server).size();
        ChatTest::AssertionLog assertions;
        const QFuture<void> refused = alice.manager->createChat(QString());
        const QFuture<void> forwarded = alice.manager->forwardMessages(QStringLiteral("bob@example.test"), { 1, 2 },
            { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }, QStringLiteral("x@example.test"));
        QVERIFY(refused.isFinished() && refused.isCanceled() && refused.isStarted());
        QVERIFY(forwarded.isFinished() && forwarded.isCanceled());
        QCOMPARE(assertions.reports(),
            (QStringList { "!chatName.isEmpty() | Chat name cannot be empty!",
                "messageIds.size() == senderIds.size() | MessageId and SenderMessageId array sizes must match!" }));
        QCOMPARE(failureOf(refused), QStringLiteral("no exception"));
        QTest::qWait(50); // a fixed wait: nothing more may go out
        QCOMPARE(sentCommands(m_server).size(), before);
        QCOMPARE(alice.manager->pendingCount(), std::size_t(0));
    }

    void pendingFuturesAreCancelledWhenTheManagerGoes()
    {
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
        QTRY_VERIFY(m_server.waitSettled(10000, alice.ximssSessionId()));
        QCOMPARE(m_server.chatPongs(alice.ximssSessionId()), 1);
        QCOMPARE(sentCommands(m_server, QStringLiteral("pong")).size(), 1);
    }

    void anIncomingMessageIsAcknowledgedButTheOwnEchoIsNot()
    {
        ChatClientRun alice(m_server, *m_accounts);
        QVERIFY(alice.signInToChat());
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
        QVERIFY(m_server.waitSettled(10000, alice.ximssSessionId()));
        QCOMPARE(sentCommands(m_server, QStringLiteral("ackMessage")).size(), 1);
    }

    void theChatListAcknowledgesOnlyChatsWithUnacknowledgedLastMessages()
    {
        ChatClientRun alice(m_server, *m_accounts);
        QVERIFY(alice.signInToChat());
        const QFuture<QList<ChatV2::ChatListEvent::Data>> first = alice.manager->listChats();
        QVERIFY(waitFor(first));
        // The fixture's dialog ends with bob's message, which alice has not acknowledged yet.
        QTRY_COMPARE(sentCommands(m_server, QStringLiteral("ackMessage")).size(), 1);
        const QFuture<QList<ChatV2::ChatListEvent::Data>> second = alice.manager->listChats();
        QVERIFY(waitFor(second));
        QVERIFY(m_server.waitSettled(10000, alice.ximssSessionId()));
        QCOMPARE(sentCommands(m_server, QStringLiteral("ackMessage")).size(), 1);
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
        const QFuture<void> sent = alice.manager->sendMessage(text);
        QVERIFY(waitFor(sent));
        QVERIFY(!sent.isCanceled());
        QVERIFY(alice.manager->taskRef() != oldTask);
        QCOMPARE(m_server.chatTaskRef(alice.ximssSessionId()), alice.manager->taskRef());
        QCOMPARE(count(sessionSteps(m_server), QStringLiteral("sendIM")), 2);
        const auto chat = m_server.chat(QStringLiteral("alice"), QStringLiteral("bob@example.test"));
        QVERIFY(chat.has_value());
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
        policy.requestTimeout = std::chrono::milliseconds(700);
        alice.manager->setRetryPolicy(policy);
        m_server.injectFault(XimssTest::Fault::noAnswer().forTag(QStringLiteral("sendIM")));
        QVERIFY(alice.signInToChat());
        const QStringList sent = AgentTest::requestForms(m_server, QStringLiteral("sendIM"));
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(1), sent.at(0));
        const QStringList steps = sessionSteps(m_server);
        QCOMPARE(steps.mid(0, 4), (QStringList { "taskCreateMeeting", "taskActivateMeeting", "sendIM", "sendIM" }));
        QCOMPARE(count(steps, QStringLiteral("taskCreateMeeting")), 1);
    }

    void aFailedOpeningStartsAFreshAttemptAfterAPause()
    {
        ChatClientRun alice(m_server, *m_accounts);
        m_server.scriptReply(
            QStringLiteral("taskActivateMeeting"), XimssTest::ScriptedReply::error(5, "meeting broken"));
        QVERIFY(alice.signInToChat());
        QTRY_VERIFY(count(sessionSteps(m_server), QStringLiteral("taskRemoveMeeting")) == 2);
        const QStringList created = AgentTest::requestForms(m_server, QStringLiteral("taskCreateMeeting"));
        const QStringList removed = AgentTest::requestForms(m_server, QStringLiteral("taskRemoveMeeting"));
        QCOMPARE(created.size(), 2);
        QVERIFY(created.at(0) != created.at(1));
        // Both meetings are removed: the failed attempt's and the session's.
        QCOMPARE(QSet<QString>(removed.begin(), removed.end()), QSet<QString>(created.begin(), created.end()));
    }

    void aMeetingAlreadyActivatedGoesOnToTheSessionRequest()
    {
        ChatClientRun alice(m_server, *m_accounts);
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
        QCOMPARE(sentCommands(m_server, QStringLiteral("getUserPrefs")).size(), 2);
    }

    void aCommandRefusedOverAndOverIsDroppedAndItsFutureRejected()
    {
        ChatClientRun alice(m_server, *m_accounts);
        QVERIFY(alice.signInToChat());
        auto policy = alice.manager->retryPolicy();
        policy.commandAttempts = 3;
        alice.manager->setRetryPolicy(policy);
        m_server.scriptReply(QStringLiteral("taskSendEvent"),
            XimssTest::ScriptedReply::error(500, QStringLiteral("async Object not found")).times(-1));
        const QFuture<void> pinned = alice.manager->pinChat(QStringLiteral("bob@example.test"), true);
        QVERIFY(waitFor(pinned));
        QVERIFY(pinned.isCanceled());
        QCOMPARE(failureOf(pinned), QStringLiteral("async Object not found"));
        QCOMPARE(sentCommands(m_server, QStringLiteral("pinChat")).size(), 3);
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
        QVERIFY(m_server.queueMessage(alice.ximssSessionId(), foreign));
        QVERIFY(
            m_server.postChatMessage(QStringLiteral("bob"), QStringLiteral("alice"), QStringLiteral("own task")) > 0);
        QTRY_COMPARE(messages.count(), 1);
        QVERIFY(m_server.waitSettled(10000, alice.ximssSessionId()));
        QCoreApplication::processEvents();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).value<ChatV2::MessageEvent>().message().body, QStringLiteral("own task"));
    }

    void conferenceEventsReadNullValuesAsFalseButLeaveTextAlone()
    {
        ChatClientRun alice(m_server, *m_accounts);
        QVERIFY(alice.signInToChat());
        QSignalSpy joined(alice.manager, &ChatManager::peerJoined);
        const QString event = QStringLiteral("<taskEvent taskRef=\"%1\" eventName=\"peerJoined\">"
                                             "{\"chatName\":\"bob\",\"audio\":null,\"note\":\"a:null\","
                                             "\"peer\":{\"video\":null,\"ids\":[null,1]}}</taskEvent>")
                                  .arg(alice.manager->taskRef());
        QVERIFY(m_server.queueMessage(alice.ximssSessionId(), event));
        QTRY_COMPARE(joined.count(), 1);
        QCOMPARE(QJsonDocument(joined.at(0).at(0).toJsonObject()).toJson(QJsonDocument::Compact),
            QByteArray(R"({"audio":false,"chatName":"bob","note":"a:null","peer":{"ids":[false,1],"video":false}})"));
    }

    void aRestartedServerGetsANewSessionWithNothingLostOrAppliedTwice()
    {
        QTemporaryDir stateDir;
        QVERIFY(m_server.useStateFile(stateDir.filePath(QStringLiteral("state.bin"))));
        ChatClientRun alice(m_server, *m_accounts);
        QVERIFY(alice.signInToChat());
        // The server goes down and comes back on the same port with its stored state.
        const quint16 port = m_server.port();
        m_server.close();
        ChatV2::MessageOut text;
        text.chatName = QStringLiteral("bob@example.test");
        text.body = QStringLiteral("Across the restart");
        const QFuture<void> sent = alice.manager->sendMessage(text);
        QVERIFY(m_server.listen(port));
        QVERIFY(waitFor(sent, 30000));
        QVERIFY(!sent.isCanceled());
        // A second session request: the first session's task went with the restart.
        QCOMPARE(count(sessionSteps(m_server), QStringLiteral("sendIM")), 2);
        QVERIFY(alice.waitForChat());
        QCOMPARE(m_server.chatTaskRef(alice.ximssSessionId()), alice.manager->taskRef());
        const auto chat = m_server.chat(QStringLiteral("alice"), QStringLiteral("bob@example.test"));
        QVERIFY(chat.has_value());
        int copies = 0;
        for (const auto& message : chat->messages) {
            copies += message.body == QLatin1String("Across the restart") ? 1 : 0;
        }
        QCOMPARE(copies, 1);
    }
};

QTEST_MAIN(TestChatManager)
#include "tst_chatmanager.moc"
