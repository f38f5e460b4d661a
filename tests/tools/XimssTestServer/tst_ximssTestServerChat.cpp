// The chat service of the test server, driven over loopback HTTP as the client drives it:
// session opening, the commands of each family with their replies and the events other
// sessions get, the error answers, repeated commands, a restart with the state file, the
// helper page, the fixture and the test controls.

#include "ChatTestClient.h"
#include "XimssTestServer/XimssTestServer.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace XimssTest;

namespace {

// Sends chat commands from several clients and checks, for each client, the exact sequence of
// events but just a chosen part of their contents. startServer() loads accounts and chats,
// chatClient() opens a session for a login, and matches() with holds() compares events with short
// JSON patterns. The message ids and counters expected throughout follow from the fixture, where
// alice's dialog with bob has three messages and the group "project" one. Clients queue what they
// are sent, so a test drains them with takeEvents() before the step it checks.
const QString Alice = QStringLiteral("alice");
const QString Bob = QStringLiteral("bob");
const QString Carol = QStringLiteral("carol@example.test");

// Text that is not a JSON object gives an empty object, and holds() finds an empty object in any
// object. Patterns therefore have to be valid JSON to check anything.
QJsonObject json(const QByteArray& text)
{
    return QJsonDocument::fromJson(text).object();
}

/// Whether @p actual holds @p expected: every key of an expected object with a matching value,
/// arrays of the same length matching element by element, other values equal.
bool holds(const QJsonValue& actual, const QJsonValue& expected)
{
    if (expected.isObject()) {
        const QJsonObject want = expected.toObject();
        const QJsonObject have = actual.toObject();
        // Keys of the actual object that the pattern does not name are ignored at every depth. The
        // pattern {"lastMsg":{"msgID":3}} fits a chat with many more fields, also inside
        // "lastMsg".
        for (auto it = want.constBegin(); it != want.constEnd(); ++it) {
            if (!have.contains(it.key()) || !holds(have.value(it.key()), it.value())) {
                return false;
            }
        }
        // The loop does not run for an empty pattern, and a value that is no object converts to an
        // empty one. This last test makes {} mean "some object is here" and not "anything at all".
        return actual.isObject();
    }
    if (expected.isArray()) {
        const QJsonArray want = expected.toArray();
        const QJsonArray have = actual.toArray();
        // Arrays have to agree in length, unlike objects in their keys: [1] does not fit [1,2].
        // This is what makes lists of chats, messages or pins complete in the patterns.
        if (!actual.isArray() || want.size() != have.size()) {
            return false;
        }
        for (int i = 0; i < want.size(); ++i) {
            if (!holds(have.at(i), want.at(i))) {
                return false;
            }
        }
        return true;
    }
    return actual == expected;
}

/// The events as "name {json}" lines, for a failure message.
QString listed(const QVector<ChatDocument>& documents)
{
    QStringList lines;
    for (const ChatDocument& document : documents) {
        lines.append(document.name + QLatin1Char(' ')
            + QString::fromUtf8(QJsonDocument(document.body).toJson(QJsonDocument::Compact)));
    }
    return lines.join(QLatin1Char('\n'));
}

/// Each expected "name {subset}" matches the event in the same place.
bool matches(const QVector<ChatDocument>& events, const QStringList& expected)
{
    // The number of events is part of the expectation, so an event too many fails as surely as one
    // that is missing.
    if (events.size() != expected.size()) {
        return false;
    }
    for (int i = 0; i < expected.size(); ++i) {
        // The line is split at its first space: the name before it, everything behind it as the
        // pattern, further spaces included. A line with just a name, such as "ping", leaves the
        // pattern empty and the event's body unchecked.
        const QString name = expected.at(i).section(QLatin1Char(' '), 0, 0);
        const QString subset = expected.at(i).section(QLatin1Char(' '), 1);
        if (events.at(i).name != name || (!subset.isEmpty() && !holds(events.at(i).body, json(subset.toUtf8())))) {
            return false;
        }
    }
    return true;
}

} // namespace

// Each test function and data row starts from a server with the same fixture, so ids can be
// written into the expectations: the next message in the dialog of alice and bob is 4, and the
// first new group is "group-1". Most tests act through ChatTestClient; those on restarts, the demo
// and a server without chats put another server in place of the first.
class XimssTestServerChatTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<XimssTestServer> m_server;
    std::unique_ptr<HttpTestClient> m_client;
    // Changes with each server that is started, so clients made for an earlier server cannot be
    // carried over.
    QUrl m_base;

    /// A server with the accounts of data/accounts.json and the chats of data/chats.json.
    void startServer(const QString& stateFile = QString());
    /// A logged-in client of @p login with its chat session open.
    std::unique_ptr<ChatTestClient> chatClient(const QString& login);
    HttpResult helper(const QJsonObject& request);
    QJsonObject helperRequest(const QString& sessionId, const QString& op, const QJsonObject& params);
    /// Alice sends bob a message with one file of @p size bytes; its file id.
    QString sendFile(ChatTestClient& alice, const QByteArray& data);

private Q_SLOTS:
    void init();
    void cleanup();
    void sessionOpensThroughAnActivatedMeeting();
    void meetingsAndSessionRequestFailures();
    void withoutChatServiceTheRequestsAreUnknown();
    void taskSendEventErrors_data();
    void taskSendEventErrors();
    void commandReplies_data();
    void commandReplies();
    void commandEvents_data();
    void commandEvents();
    void sessionGoingOnIsToldItsPeersPresence();
    void repeatedCommandsAreAnsweredAsBefore();
    void editWithinThePeriodReachesEveryone();
    void invitationsHonourTheInviteesPreference();
    void invitationLinksAndRights();
    void protocolBefore105AnswersMembersWithTheChatName();
    void restartKeepsChatsAndForgetsSessions();
    void helperPage_data();
    void helperPage();
    void helperPageRequestErrorsAndPhotos();
    void aThumbnailUploadIsKeptAndAnsweredByItsFileId();
    void messengerProbeSaysTheTaskName();
    void demoFixtureOffersChats();
    void fixtureGeneratesLongHistories();
    void fixtureDatesCanEndNow();
    void controlsActAsOtherUsers();
    void aRefusedCommandAnswersTheGivenErrorAndIsNotCarriedOut();
    void anEndedSessionGoesOfflineAndGetsNothing();
};

// The bodies are kept from moc, which reads raw string literals as ordinary ones.
#ifndef Q_MOC_RUN

void XimssTestServerChatTest::startServer(const QString& stateFile)
{
    // An assignment like this builds the new server before the old one goes. Callers that restart
    // on the same state file therefore reset m_server first.
    m_server = std::make_unique<XimssTestServer>();
    QString error;
    // The accounts come first because the chats name them: a chat with a user who has no account
    // is refused.
    QVERIFY2(m_server->loadFixture(QStringLiteral(MAERLUNE_TEST_DATA_DIR "/accounts.json"), &error), qPrintable(error));
    QVERIFY2(m_server->loadFixture(QStringLiteral(MAERLUNE_TEST_DATA_DIR "/chats.json"), &error), qPrintable(error));
    if (!stateFile.isEmpty()) {
        // The state file is applied after the fixtures, so on a restart the kept chats take the
        // place of the fixture's. restartKeepsChatsAndForgetsSessions() depends on this order.
        QVERIFY2(m_server->useStateFile(stateFile, &error), qPrintable(error));
    }
    QVERIFY2(m_server->listen(), qPrintable(m_server->errorString()));
    // The address is known only once the server listens.
    m_base = m_server->baseUrl();
}

std::unique_ptr<ChatTestClient> XimssTestServerChatTest::chatClient(const QString& login)
{
    // The session is opened on the server object directly, without a login request. All clients of
    // a test share one HTTP client and differ by their session.
    auto client = std::make_unique<ChatTestClient>(*m_client, m_base, m_server->openSession(login));
    client->openChatSession();
    return client;
}

HttpResult XimssTestServerChatTest::helper(const QJsonObject& request)
{
    // The page takes the whole request as one JSON object in the body, the session included, so it
    // needs no session in its address.
    return m_client->post(m_base.resolved(QUrl(QStringLiteral("/sys/imserver.wtlx"))),
        QJsonDocument(request).toJson(QJsonDocument::Compact), "application/json");
}

QJsonObject XimssTestServerChatTest::helperRequest(
    const QString& sessionId, const QString& op, const QJsonObject& params)
{
    return QJsonObject { { QStringLiteral("sessionId"), sessionId }, { QStringLiteral("op"), op },
        { QStringLiteral("params"), params } };
}

QString XimssTestServerChatTest::sendFile(ChatTestClient& alice, const QByteArray& data)
{
    // The bytes are uploaded under a name chosen here, "u1", which the message then refers to. The
    // file id is a different thing: the server gives it out when the message is stored.
    const HttpResult put = m_client->put(
        sessionUrl(m_base, alice.sessionId(), QStringLiteral("UPLOAD/u1")), data, "application/octet-stream");
    if (put.status != 200) {
        return QString();
    }
    // Events from before are dropped, so that the first "message" found below is the one sent
    // here.
    alice.takeEvents();
    alice.call(QStringLiteral("sendMessage"),
        json(
            R"({"chatName":"bob","body":"","files":[{"name":"big.bin","uploadID":"u1","type":"application/octet-stream"}]})"));
    // The id is read from the event that the sender gets about its own message. Without such an
    // event the result is empty, as it is after a failed upload, so callers check for an empty
    // string. The message takes the next id in the dialog, which later steps of a test have to
    // count in.
    for (const ChatDocument& event : alice.takeEvents()) {
        if (event.name == QLatin1String("message")) {
            return event.body.value(QStringLiteral("files"))
                .toArray()
                .at(0)
                .toObject()
                .value(QStringLiteral("fileID"))
                .toString();
        }
    }
    return QString();
}

void XimssTestServerChatTest::init()
{
    m_client = std::make_unique<HttpTestClient>();
    startServer();
}

void XimssTestServerChatTest::cleanup()
{
    m_client.reset();
    m_server.reset();
}

void XimssTestServerChatTest::sessionOpensThroughAnActivatedMeeting()
{
    // The client is made by hand here and not by chatClient(), because the test needs the return
    // value of the opening itself.
    ChatTestClient alice(*m_client, m_base, m_server->openSession(Alice));
    const QString taskRef = alice.openChatSession();
    QVERIFY(!taskRef.isEmpty());
    QCOMPARE(m_server->chatTaskRef(alice.sessionId()), taskRef);
    // These limits are what other rows rely on: 100 characters of text, two files in a message and
    // 600 seconds for edits.
    QVERIFY(holds(alice.sessionData(),
        json(R"({"userName":"alice@example.test","version":"v1.0.5","maxMsgTextSize":100,"maxMsgFilesNumber":2,)"
             R"("msgEditPeriod":600,"maxAttachmentSize":104857600})")));
    QVERIFY(!alice.sessionData().contains(QStringLiteral("error")));

    // The same XIMSS session asks again: the same chat session, said to exist already.
    alice.openChatSession();
    // Asking again is not a failure: the session data come with the known reference, and the
    // "error" in them just says that the session was there already.
    QCOMPARE(alice.taskRef(), taskRef);
    QCOMPARE(alice.sessionData().value(QStringLiteral("error")).toString(), QStringLiteral("session already exists"));

    // Another XIMSS session of the same account gets a chat session of its own.
    ChatTestClient second(*m_client, m_base, m_server->openSession(Alice));
    QVERIFY(!second.openChatSession().isEmpty());
    QVERIFY(second.taskRef() != taskRef);
}

void XimssTestServerChatTest::meetingsAndSessionRequestFailures()
{
    ChatTestClient alice(*m_client, m_base, m_server->openSession(Alice));
    // The string holds the attributes and the end of the tag, so each request is put together from
    // an opening with its id and this shared rest.
    const QByteArray meeting = " meetingName=\"m-1\" meetingSet=\"MaerluneDesktop\"/>";
    // The five requests go out in one package and are carried out in order, which the answers
    // show: 1 comes before the meeting exists, 2 creates it, 3 activates it, 4 finds it activated,
    // and 5 is refused for its empty name.
    XmlElement root = alice.sync("<taskActivateMeeting id=\"1\"" + meeting + "<taskCreateMeeting id=\"2\"" + meeting
        + "<taskActivateMeeting id=\"3\"" + meeting + "<taskActivateMeeting id=\"4\"" + meeting
        + "<taskCreateMeeting id=\"5\" meetingName=\"\" meetingSet=\"x\"/>");
    QCOMPARE(errorTextOf(root, QStringLiteral("1")), QStringLiteral("meeting not found"));
    QCOMPARE(responseOf(root, QStringLiteral("2")), QStringLiteral("0"));
    QCOMPARE(responseOf(root, QStringLiteral("3")), QStringLiteral("0"));
    QCOMPARE(errorTextOf(root, QStringLiteral("4")), QStringLiteral("meeting is already activated"));
    QCOMPARE(responseOf(root, QStringLiteral("5")), QStringLiteral("400"));

    // A session request for a meeting that is not there: accepted, then an "errorIM" naming it.
    root = alice.sync(
        R"(<sendIM id="7" peer="messenger"><createSession>{"setName":"MaerluneDesktop","key":"m-2"}</createSession></sendIM>)");
    QCOMPARE(responseOf(root, QStringLiteral("7")), QStringLiteral("0"));
    const QVector<XmlElement> messages = alice.poll();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().name(), QStringLiteral("errorIM"));
    // The response to the sendIM has already said "0", so the asynchronous error is tied to its
    // request only by this attribute, which repeats the id 7.
    QCOMPARE(messages.first().attribute(QStringLiteral("sendid")), QStringLiteral("7"));
    QCOMPARE(messages.first().attribute(QStringLiteral("peer")), QStringLiteral("messenger"));
    QVERIFY(!messages.first().attribute(QStringLiteral("errorText")).isEmpty());

    // Removing the meeting twice; a body that is no JSON; a user's address, which the
    // first-generation messenger serves (bob reads no messages: nothing reaches him).
    root = alice.sync("<taskRemoveMeeting id=\"8\"" + meeting + "<taskRemoveMeeting id=\"9\"" + meeting
        + R"(<sendIM id="10" peer="messenger"><createSession>no json</createSession></sendIM>)"
        + R"(<sendIM id="11" peer="bob@example.test"><body>hi</body></sendIM><signalBind id="12" deviceName="d" presence="yes" readIM="1"/>)");
    QCOMPARE(responseOf(root, QStringLiteral("8")), QStringLiteral("0"));
    QCOMPARE(errorTextOf(root, QStringLiteral("9")), QStringLiteral("meeting not found"));
    QCOMPARE(responseOf(root, QStringLiteral("10")), QStringLiteral("400"));
    QCOMPARE(responseOf(root, QStringLiteral("11")), QStringLiteral("0"));
    QCOMPARE(responseOf(root, QStringLiteral("12")), QStringLiteral("0"));
    // The body that was no JSON failed in its response with 400, so unlike the unknown meeting it
    // brings no "errorIM".
    QVERIFY(alice.poll().isEmpty());
}

void XimssTestServerChatTest::withoutChatServiceTheRequestsAreUnknown()
{
    // Only the accounts are loaded this time. The chat service comes with the chats fixture, and
    // without it both kinds of request are answered with 501, before any look at the meeting or
    // the task reference.
    m_server = std::make_unique<XimssTestServer>();
    QVERIFY(m_server->loadFixture(QStringLiteral(MAERLUNE_TEST_DATA_DIR "/accounts.json")));
    QVERIFY(m_server->listen());
    m_base = m_server->baseUrl();
    ChatTestClient alice(*m_client, m_base, m_server->openSession(Alice));
    const XmlElement root
        = alice.sync(R"(<taskCreateMeeting id="1" meetingName="m" meetingSet="s"/>)"
                     R"(<taskSendEvent id="2" taskRef="t" eventName="listChats">{"id":"1"}</taskSendEvent>)");
    QCOMPARE(responseOf(root, QStringLiteral("1")), QStringLiteral("501"));
    QCOMPARE(responseOf(root, QStringLiteral("2")), QStringLiteral("501"));
}

void XimssTestServerChatTest::taskSendEventErrors_data()
{
    QTest::addColumn<QString>("taskRef"); // "own", "other" (bob's) or the text itself
    QTest::addColumn<QString>("eventName");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("ximssError");
    QTest::addColumn<QString>("responseError"); // "none": no chat reply at all
    QTest::newRow("unknown task reference") << "chat-0-0"
                                            << "listChats" << QByteArray(R"({"id":"1"})") << "async Object not found"
                                            << "none";
    // bob's reference is valid, but only for his own session. For alice it is as unknown as an
    // invented one, and the error does not give away the difference.
    QTest::newRow("another session's task reference")
        << "other"
        << "listChats" << QByteArray(R"({"id":"1"})") << "async Object not found"
        << "none";
    QTest::newRow("body is not JSON") << "own"
                                      << "listChats" << QByteArray("listChats") << "illegal command parameter"
                                      << "none";
    QTest::newRow("body is an array") << "own"
                                      << "listChats" << QByteArray("[1]") << "illegal command parameter"
                                      << "none";
    // A command id has to be a string; the number 1 is refused like a body that is no JSON.
    QTest::newRow("id is a number") << "own"
                                    << "listChats" << QByteArray(R"({"id":1})") << "illegal command parameter"
                                    << "none";
    QTest::newRow("no event name") << "own"
                                   << "" << QByteArray(R"({"id":"1"})") << "illegal command parameter"
                                   << "none";
    // From here on the request is well formed, so the XIMSS layer accepts it and the error comes
    // as a chat reply. This is the line between the two error columns: a bad request fails in the
    // response, a bad command in the event after it.
    QTest::newRow("unknown command") << "own"
                                     << "sendSmoke" << QByteArray(R"({"id":"1"})") << ""
                                     << "unknown command";
    QTest::newRow("command fails") << "own"
                                   << "getChat" << QByteArray(R"({"id":"1","chatName":"nobody"})") << ""
                                   << "chat not found";
}

void XimssTestServerChatTest::taskSendEventErrors()
{
    QFETCH(QString, taskRef);
    QFETCH(QString, eventName);
    QFETCH(QByteArray, body);
    QFETCH(QString, ximssError);
    QFETCH(QString, responseError);
    auto alice = chatClient(Alice);
    auto bob = chatClient(Bob);
    const QString ref = taskRef == QLatin1String("own") ? alice->taskRef()
        : taskRef == QLatin1String("other")             ? bob->taskRef()
                                                        : taskRef;
    // The body is escaped because JSON is full of quotes and may hold brackets, and it stands as
    // text inside an XML element. The three values are filled in by one arg() call, so a percent
    // sign in the body is left alone.
    const XmlElement root
        = alice->sync(QStringLiteral(R"(<taskSendEvent id="9" taskRef="%1" eventName="%2">%3</taskSendEvent>)")
                          .arg(ref, eventName, QString::fromUtf8(body).toHtmlEscaped())
                          .toUtf8());
    QCOMPARE(errorTextOf(root, QStringLiteral("9")), ximssError);
    // Errors that begin with "async" come with the number 500, the others with 400.
    if (!ximssError.isEmpty()) {
        QCOMPARE(responseOf(root, QStringLiteral("9")),
            ximssError.startsWith(QLatin1String("async")) ? QStringLiteral("500") : QStringLiteral("400"));
    }
    QVector<XmlElement> messages = alice->poll();
    // A request refused at the XIMSS level must not produce a chat reply in addition.
    if (responseError == QLatin1String("none")) {
        QVERIFY(messages.isEmpty());
        return;
    }
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().attribute(QStringLiteral("eventName")), QStringLiteral("response"));
    QCOMPARE(messages.first().attribute(QStringLiteral("taskRef")), alice->taskRef());
    // Compared as a whole and not with holds(): an error reply has an id and an error and nothing
    // else.
    QCOMPARE(json(messages.first().text().toUtf8()),
        QJsonObject({ { QStringLiteral("id"), QStringLiteral("1") }, { QStringLiteral("error"), responseError } }));
}

void XimssTestServerChatTest::commandReplies_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("reply"); // the data reply's name; empty: only "response"
    QTest::addColumn<QByteArray>("expected"); // what the data reply holds, or the response's "error"
    // "%1" in expected stands for the server's address.
    QTest::newRow("listChats")
        << "listChats" << QByteArray("{}") << "chatList"
        << QByteArray(R"({"data":[{"chatName":"bob@example.test","realName":"Bob Example",)"
                      R"("nUnread":1,"pinMsgs":[1],"userReadID":1,"chatReadID":3,"lastMsg":{"msgID":3}},)"
                      R"({"chatName":"project@example.test","type":"group","subject":"Project",)"
                      R"("role":"owner","nMembers":2,"restrictions":{"sendFiles":"prohibit"}}]})");
    QTest::newRow("getChat of a dialog")
        << "getChat" << QByteArray(R"({"chatName":"bob"})") << "chatInfo"
        << QByteArray(
               R"({"info":{"chatName":"bob@example.test","lastMsg":{"msgID":3,"fromName":"bob@example.test",)"
               R"("files":[{"name":"plan.txt","size":8,"type":"text/plain"}]},"hiddenMsgs":[],"deletedMsgs":[]}})");
    QTest::newRow("getChat of unknown chat")
        << "getChat" << QByteArray(R"({"chatName":"nobody"})") << "" << QByteArray("chat not found");
    // All history rows use the dialog's messages 1 to 3, and the answers list them oldest first.
    // Here tillID 2 is the upper end and is included, so the limit of 5 is not reached.
    QTest::newRow("history up to tillID, tillID included")
        << "getHistory" << QByteArray(R"({"chatName":"bob","tillID":2,"limit":5})") << "messages"
        << QByteArray(
               R"({"messages":[{"msgID":1,"body":"Hello Alice","pinned":true},{"msgID":2,"fromName":"alice@example.test"}]})");
    QTest::newRow("history limited to the newest")
        << "getHistory" << QByteArray(R"({"chatName":"bob","tillID":3,"limit":2})") << "messages"
        << QByteArray(R"({"messages":[{"msgID":2},{"msgID":3}]})");
    // Skipping counts back from tillID: from 3, a skip of 2 passes over 3 and 2 and leaves 1.
    QTest::newRow("history skipping") << "getHistory"
                                      << QByteArray(R"({"chatName":"bob","tillID":3,"skip":2,"limit":5})") << "messages"
                                      << QByteArray(R"({"messages":[{"msgID":1}]})");
    // A skip of -1 is a special case: it gives the one message tillID names, even with a limit of
    // 5. A skip of 0 would give messages 1 and 2.
    QTest::newRow("history skip -1 gives tillID itself")
        << "getHistory" << QByteArray(R"({"chatName":"bob","tillID":2,"skip":-1,"limit":5})") << "messages"
        << QByteArray(R"({"messages":[{"msgID":2}]})");
    // A tillID of 0 stands for the newest message, so a client can open a chat without knowing its
    // last id.
    QTest::newRow("history from the newest") << "getHistory" << QByteArray(R"({"chatName":"bob","tillID":0,"limit":1})")
                                             << "messages" << QByteArray(R"({"messages":[{"msgID":3}]})");
    QTest::newRow("history without limit") << "getHistory" << QByteArray(R"({"chatName":"bob","tillID":3})") << ""
                                           << QByteArray("limit must be greater than 0");
    // The message is alice's own, and bob is listed as having read it. The empty "ack" in the
    // pattern asks only that such an object is there, not that it is empty.
    QTest::newRow("message info")
        << "getMessageInfo" << QByteArray(R"({"chatName":"bob","msgID":2})") << "messageInfo"
        << QByteArray(R"({"info":{"ack":{},"read":{"bob@example.test":{"realName":"Bob Example"}}}})");
    QTest::newRow("group members")
        << "getGroupMembers" << QByteArray(R"({"chatName":"project"})") << "members"
        << QByteArray(R"({"members":{"alice@example.test":{"role":"owner","realName":"Alice Example"},)"
                      R"("bob@example.test":{"role":"admin"}}})");
    QTest::newRow("members of a dialog") << "getGroupMembers" << QByteArray(R"({"chatName":"bob"})") << ""
                                         << QByteArray("not a group");
    // The link contains the address of the running server, whose port is not known when the rows
    // are built; commandReplies() puts it in for "%1".
    QTest::newRow("group settings")
        << "getSettings" << QByteArray(R"({"chatName":"project","type":"group"})") << "settings"
        << QByteArray(
               R"({"settings":{"chatName":"project@example.test","subject":"Project",)"
               R"("description":"The project's group","invites":{"JoinProject":{"link":"%1/sys/imserver.wtlx?join=JoinProject"}},)"
               R"("invitedUsers":{}}})");
    // "custom" lists just what the group changed, here the ban on files, while "default" keeps the
    // value without that change. A client has to put the first over the second.
    QTest::newRow("group rights")
        << "getGroupRights" << QByteArray(R"({"chatName":"project"})") << "groupRights"
        << QByteArray(R"({"custom":{"sendFiles":"prohibit"},"default":{"editMessage":"allow",)"
                      R"("inviteUsers":"allow","pinMessage":"allow","sendFiles":"allow","sendMessage":"allow"}})");
    QTest::newRow("group parameters") << "getGroupParams" << QByteArray(R"({"chatName":"project"})") << "groupParams"
                                      << QByteArray(R"({"custom":{},"default":{"guestMembers":"prohibit",)"
                                                    R"("messageForwarding":"allow","showPrevHistory":"allow"}})");
    QTest::newRow("preferences") << "getUserPrefs" << QByteArray("{}") << "prefs"
                                 << QByteArray(R"({"custom":{},"default":{"addToGroupDirectly":"allow"}})");
    // alice is already a member, so the link leads her to the chat's name. A non-member gets the
    // description of the group instead, as invitationLinksAndRights() shows.
    QTest::newRow("invitation link of a member's group")
        << "resolveGroupInvite" << QByteArray(R"({"inviteID":"JoinProject"})") << "inviteInfo"
        << QByteArray(R"({"chatName":"project@example.test"})");
    QTest::newRow("unknown invitation link")
        << "resolveGroupInvite" << QByteArray(R"({"inviteID":"nope"})") << "" << QByteArray("invitation not found");
    QTest::newRow("new group") << "createGroup" << QByteArray(R"({"subject":"Lunch","users":["bob"]})") << "chatName"
                               << QByteArray(R"({"chatName":"group-1@example.test"})");
    // A subject of one blank counts as no subject.
    QTest::newRow("group without subject")
        << "createGroup" << QByteArray(R"({"subject":" ","users":[]})") << "" << QByteArray("illegal subject");
    QTest::newRow("group with an unknown user")
        << "createGroup" << QByteArray(R"({"subject":"x","users":["nobody"]})") << "" << QByteArray("user not found");
}

void XimssTestServerChatTest::commandReplies()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, body);
    QFETCH(QString, reply);
    QFETCH(QByteArray, expected);
    auto alice = chatClient(Alice);
    const QVector<ChatDocument> replies = alice->call(command, json(body));
    // The data reply, if there is one, comes first and "response" closes the sequence. A client
    // can therefore take "response" as the end of a command.
    QVERIFY2(!replies.isEmpty() && replies.last().name == QLatin1String("response"), qPrintable(listed(replies)));
    // Each reply repeats the id of its command and the task reference, the data reply as well as
    // the closing one.
    for (const ChatDocument& document : replies) {
        QCOMPARE(document.body.value(QStringLiteral("id")).toString(), alice->lastId());
        QCOMPARE(document.taskRef, alice->taskRef());
    }
    // A failed command has the closing "response" alone, and the column holds its error text.
    if (reply.isEmpty()) {
        QCOMPARE(replies.size(), 1);
        QCOMPARE(replies.last().body.value(QStringLiteral("error")).toString(), QString::fromUtf8(expected));
        return;
    }
    QVERIFY2(
        replies.size() == 2 && !replies.last().body.contains(QStringLiteral("error")), qPrintable(listed(replies)));
    QCOMPARE(replies.first().name, reply);
    // The replacement changes the copy fetched for this row, not the table. Rows without "%1" pass
    // through unchanged.
    const QByteArray want = expected.replace("%1", m_base.toString().toUtf8());
    QVERIFY2(holds(replies.first().body, json(want)), qPrintable(listed(replies)));
}

void XimssTestServerChatTest::commandEvents_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("toBob"); // each "event {what it holds}"
    QTest::addColumn<QStringList>("toAlicesOther"); // alice's second client
    QTest::addColumn<QStringList>("toCarol");
    QTest::newRow("message to a dialog")
        << "sendMessage" << QByteArray(R"({"chatName":"bob","body":"Hi","senderMsgID":"s-1"})") << ""
        << QStringList { R"(message {"chatName":"alice@example.test","msgID":4,"body":"Hi","fromName":"alice@example.test","nUnread":1})" }
        << QStringList { R"(message {"chatName":"bob@example.test","msgID":4,"senderMsgID":"s-1"})" } << QStringList {};
    // 101 characters are one more than the limit of 100 in the fixture.
    QTest::newRow("message that is too long")
        << "sendMessage" << QByteArray(R"({"chatName":"bob","body":")" + QByteArray(101, 'x') + R"("})")
        << "message is too long" << QStringList {} << QStringList {} << QStringList {};
    QTest::newRow("message with a sender id that is too long")
        << "sendMessage"
        << QByteArray(R"({"chatName":"bob","body":"x","senderMsgID":")" + QByteArray(257, 'i') + R"("})")
        << "senderMsgID is too long" << QStringList {} << QStringList {} << QStringList {};
    QTest::newRow("reply to a message that is not there")
        << "sendMessage" << QByteArray(R"({"chatName":"bob","body":"x","replyID":9})") << "message not found"
        << QStringList {} << QStringList {} << QStringList {};
    // The number is far outside the range of a 64-bit integer, and converting such a double would
    // be undefined in C++. It has to be turned away as an id that does not exist.
    QTest::newRow("message id beyond what a double holds")
        << "readMessage" << QByteArray(R"({"chatName":"bob","msgID":1e300})") << "message not found" << QStringList {}
        << QStringList {} << QStringList {};
    // Both sides get the chat before its first message, so a client never has to place a message
    // in a chat it does not know.
    QTest::newRow("message to a new dialog")
        << "sendMessage" << QByteArray(R"({"chatName":"carol","body":"Hi"})") << "" << QStringList {}
        << QStringList { R"(chatAdded {"chatName":"carol@example.test","lastMsg":{"msgID":1}})",
               "message {\"msgID\":1}" }
        << QStringList { R"(chatAdded {"chatName":"alice@example.test","nUnread":1})", "message {\"nUnread\":1}" };
    // The client names only the stored path and the picture's measures. The name is taken from the
    // last part of the path and the size, 27 bytes, from the file itself; width and height are
    // passed on as given.
    QTest::newRow("message with a stored file")
        << "sendMessage"
        << QByteArray(
               R"({"chatName":"bob","body":"","files":[{"src":"private/settings/signatures/signature.html","type":"text/html","width":3,"height":4}]})")
        << ""
        << QStringList { R"(message {"msgID":4,"body":"","files":[{"name":"signature.html","size":27,"type":"text/html","width":3,"height":4}]})" }
        << QStringList { "message" } << QStringList {};
    QTest::newRow("message with a stored file named from the storage's root")
        << "sendMessage"
        << QByteArray(
               R"({"chatName":"bob","body":"","files":[{"src":"/private/settings/signatures/signature.html","type":"text/html"}]})")
        << ""
        << QStringList { R"(message {"msgID":4,"body":"","files":[{"name":"signature.html","size":27,"type":"text/html"}]})" }
        << QStringList { "message" } << QStringList {};
    // carol is not told of a dialog that has no message yet. Her "chatAdded" comes with the first
    // message, as in the row for a message to a new dialog.
    QTest::newRow("new dialog") << "createChat" << QByteArray(R"({"chatName":"carol"})") << "" << QStringList {}
                                << QStringList { R"(chatAdded {"chatName":"carol@example.test","nUnread":0})" }
                                << QStringList {};
    QTest::newRow("dialog with nobody") << "createChat" << QByteArray(R"({"chatName":"nobody"})") << "user not found"
                                        << QStringList {} << QStringList {} << QStringList {};
    // Deleting a dialog takes it from alice's own list; bob keeps his side and hears nothing. For
    // a group the same command has a wider effect, see the row that deletes one.
    QTest::newRow("dialog gone from the list")
        << "deleteChat" << QByteArray(R"({"chatName":"bob"})") << "" << QStringList {}
        << QStringList { R"(chatRemoved {"chatName":"bob@example.test"})" } << QStringList {};
    // None of the three names needs to exist: the number of files, three against the limit of two,
    // is checked before the files are looked up.
    QTest::newRow("message with too many files")
        << "sendMessage" << QByteArray(R"({"chatName":"bob","body":"","files":[{"src":"a"},{"src":"b"},{"src":"c"}]})")
        << "too many files" << QStringList {} << QStringList {} << QStringList {};
    QTest::newRow("message with a stored file that is not there")
        << "sendMessage"
        << QByteArray(
               R"({"chatName":"bob","body":"","files":[{"name":"x","src":"private/none.txt","type":"text/plain"}]})")
        << "file not found" << QStringList {} << QStringList {} << QStringList {};
    // Message 2 is alice's own, so she would be allowed to edit it, but its date in the fixture
    // lies further back than the 600 seconds of the edit period.
    QTest::newRow("edit after the edit period")
        << "editMessage" << QByteArray(R"({"chatName":"bob","msgID":2,"body":"x"})") << "edit period has expired"
        << QStringList {} << QStringList {} << QStringList {};
    QTest::newRow("edit of another's message")
        << "editMessage" << QByteArray(R"({"chatName":"bob","msgID":1,"body":"x"})") << "not permitted"
        << QStringList {} << QStringList {} << QStringList {};
    // The same message that is too old to be edited can still be deleted for everyone.
    QTest::newRow("delete for everyone")
        << "deleteMessages" << QByteArray(R"({"chatName":"bob","msgIDs":[2],"globally":true})") << ""
        << QStringList { R"(messageUpdated {"chatName":"alice@example.test","msgIDs":[2],"deleted":true})" }
        << QStringList { R"(messageUpdated {"chatName":"bob@example.test","msgIDs":[2],"deleted":true})" }
        << QStringList {};
    // Message 3 is bob's. alice may remove it from her own view, which bob does not hear of, but
    // not for everyone, as the row after the next comment's command shows.
    QTest::newRow("delete for oneself") << "deleteMessages" << QByteArray(R"({"chatName":"bob","msgIDs":[3]})") << ""
                                        << QStringList {} << QStringList { R"(messageRemoved {"msgIDs":[3]})" }
                                        << QStringList {};
    QTest::newRow("delete another's message for everyone")
        << "deleteMessages" << QByteArray(R"({"chatName":"bob","msgIDs":[3],"globally":true})") << "not permitted"
        << QStringList {} << QStringList {} << QStringList {};
    // A pin brings three events in a fixed order: the message's mark, the chat's list of pins and
    // a service message. The list has 1 in it already from the fixture, and the service message
    // takes an id of its own, 4, so it counts in the history.
    QTest::newRow("pin a message")
        << "pinMessage" << QByteArray(R"({"chatName":"bob","msgID":2,"pinned":true})") << ""
        << QStringList { R"(messageUpdated {"msgIDs":[2],"pinned":true})", R"(chatUpdated {"pinMsgs":[1,2]})",
               R"(message {"msgID":4,"serviceOperation":{"type":"messagePinned","msgID":2,"text":"Hello Bob"}})" }
        << QStringList { R"(messageUpdated {"msgIDs":[2],"pinned":true})", R"(chatUpdated {"pinMsgs":[1,2]})",
               R"(message {"msgID":4})" }
        << QStringList {};
    // One read position is told in two ways: to bob as "chatReadID", how far the other side has
    // read, and to alice's own clients as "userReadID" together with the number still unread.
    QTest::newRow("read up to a message")
        << "readMessage" << QByteArray(R"({"chatName":"bob","msgID":3})") << ""
        << QStringList { R"(chatUpdated {"chatName":"alice@example.test","chatReadID":3})" }
        << QStringList { R"(chatUpdated {"userReadID":3,"nUnread":0})" } << QStringList {};
    // The last message is 3, so 4 cannot be marked as read ahead of its arrival.
    QTest::newRow("read past the last message")
        << "readMessage" << QByteArray(R"({"chatName":"bob","msgID":4})") << "message not found" << QStringList {}
        << QStringList {} << QStringList {};
    // Delivery moves only the acknowledged position to 3; the read position stays at 1. alice's
    // other client gets nothing, since her own view of the chat has not changed.
    QTest::newRow("delivered") << "ackMessage" << QByteArray(R"({"chatName":"bob","msgID":3})") << ""
                               << QStringList { R"(chatUpdated {"chatAckID":3,"chatReadID":1})" } << QStringList {}
                               << QStringList {};
    // Hiding, pinning and muting a chat are settings of one user, so they reach alice's other
    // client and not the other participants.
    QTest::newRow("hide") << "setChatHidden" << QByteArray(R"({"chatName":"bob","hidden":true})") << ""
                          << QStringList {}
                          << QStringList { R"(chatUpdated {"chatName":"bob@example.test","hidden":true})" }
                          << QStringList {};
    QTest::newRow("pin a chat") << "pinChat" << QByteArray(R"({"chatName":"project","pinned":true})") << ""
                                << QStringList {} << QStringList { R"(chatUpdated {"pinned":true})" } << QStringList {};
    QTest::newRow("mute for a while") << "muteChat" << QByteArray(R"({"chatName":"bob","muted":true,"duration":60})")
                                      << "" << QStringList {} << QStringList { R"(chatUpdated {"muted":true})" }
                                      << QStringList {};
    // "clearID" is the id of the last message at that moment, 3. Only alice's view is cleared, so
    // bob gets no event.
    QTest::newRow("clear history") << "clearHistory" << QByteArray(R"({"chatName":"bob"})") << "" << QStringList {}
                                   << QStringList { R"(messageRemoved {"removeAll":true,"msgIDs":[]})",
                                          R"(chatUpdated {"clearID":3,"nUnread":0})" }
                                   << QStringList {};
    // The state goes to the other members and not to alice's own clients. It carries a duration,
    // so a receiver can let it lapse without a further event.
    QTest::newRow("typing")
        << "setChatState" << QByteArray(R"({"chatName":"project","state":"typing"})") << ""
        << QStringList { R"(chatUpdated {"chatName":"project@example.test","chatState":{"userName":"alice@example.test","state":"typing","duration":5}})" }
        << QStringList {} << QStringList {};
    QTest::newRow("draft") << "editDraft" << QByteArray(R"({"chatName":"bob","draft":{"body":"half","replyID":2}})")
                           << "" << QStringList {}
                           << QStringList { R"(chatUpdated {"draft":{"body":"half","replyID":2}})" } << QStringList {};
    QTest::newRow("preference") << "updateUserPrefs" << QByteArray(R"({"prefs":{"addToGroupDirectly":"prohibit"}})")
                                << "" << QStringList {}
                                << QStringList { R"(prefsUpdated {"addToGroupDirectly":"prohibit"})" }
                                << QStringList {};
    // The description changes in the same command, but only the new subject gets a service
    // message. Its text has the old subject too, so the history can say what was replaced.
    QTest::newRow("subject")
        << "updateSettings"
        << QByteArray(R"({"chatName":"project","type":"group","settings":{"subject":"Plans","description":""}})") << ""
        << QStringList { R"(chatUpdated {"subject":"Plans"})",
               R"(message {"serviceOperation":{"type":"subjectChanged","subject":"Plans","oldSubject":"Project"}})" }
        << QStringList { R"(chatUpdated {"subject":"Plans"})", "message" } << QStringList {};
    // Changed rights are added to those in force: the fixture's ban on files stays beside the new
    // one on pins. Members are sent the resulting set and not just the change.
    QTest::newRow("member rights")
        << "updateGroupRights" << QByteArray(R"({"chatName":"project","rights":{"pinMessage":"prohibit"}})") << ""
        << QStringList { R"(chatUpdated {"restrictions":{"pinMessage":"prohibit","sendFiles":"prohibit"}})" }
        << QStringList { "chatUpdated" } << QStringList {};
    QTest::newRow("unknown right") << "updateGroupRights"
                                   << QByteArray(R"({"chatName":"project","rights":{"fly":"allow"}})") << "illegal fly"
                                   << QStringList {} << QStringList {} << QStringList {};
    QTest::newRow("forwarding prohibited")
        << "updateGroupParams" << QByteArray(R"({"chatName":"project","params":{"messageForwarding":"prohibit"}})")
        << "" << QStringList { R"(chatUpdated {"fwdProhibited":true})" } << QStringList { "chatUpdated" }
        << QStringList {};
    // carol's preference asks for an invitation first. She gets the group with an "invitation" in
    // it, and the members hear nothing until she accepts.
    QTest::newRow("invite a user who is asked first")
        << "addUserToGroup" << QByteArray(R"({"chatName":"project","userName":"carol"})") << "" << QStringList {}
        << QStringList {}
        << QStringList {
               R"(chatAdded {"chatName":"project@example.test","invitation":{"byUserName":"alice@example.test","byRealName":"Alice Example"}})"
           };
    // bob is added at once and carol only invited, so the group counts two members, alice and bob.
    // alice's clients get one service message for the creation and one for bob; carol gets none of
    // them.
    QTest::newRow("new group")
        << "createGroup" << QByteArray(R"({"subject":"Lunch","users":["bob","carol"],"description":"at noon"})") << ""
        << QStringList { R"(chatAdded {"chatName":"group-1@example.test","role":"member","subject":"Lunch"})",
               R"(message {"serviceOperation":{"type":"userAdded","userName":"bob@example.test"}})",
               R"(chatUpdated {"nMembers":2})" }
        << QStringList { R"(chatAdded {"role":"owner"})",
               R"(message {"serviceOperation":{"type":"groupCreated","subject":"Lunch"}})", "message", "chatUpdated" }
        << QStringList { R"(chatAdded {"invitation":{"byUserName":"alice@example.test"}})" };
    // bob still gets the message that says he was removed, but not the new member count, which
    // goes to those who remain.
    QTest::newRow("remove a member")
        << "removeUserFromGroup" << QByteArray(R"({"chatName":"project","userName":"bob"})") << ""
        << QStringList { R"(message {"chatName":"project@example.test","serviceOperation":{"type":"userRemoved","userName":"bob@example.test","removedBy":"alice@example.test"}})" }
        << QStringList { R"(message {"serviceOperation":{"type":"userRemoved","userName":"bob@example.test","removedBy":"alice@example.test"}})",
               R"(chatUpdated {"nMembers":1})" }
        << QStringList {};
    // A group has one owner: giving the role away turns the former owner into an admin in the same
    // step.
    QTest::newRow("hand over the group") << "setParticipantRole"
                                         << QByteArray(R"({"chatName":"project","userName":"bob","role":"owner"})")
                                         << "" << QStringList { R"(chatUpdated {"role":"owner"})" }
                                         << QStringList { R"(chatUpdated {"role":"admin"})" } << QStringList {};
    // alice owns the group, so deleting it removes it for bob too. For a plain member the same
    // command means leaving.
    QTest::newRow("delete the group") << "deleteChat" << QByteArray(R"({"chatName":"project"})") << ""
                                      << QStringList { R"(chatRemoved {"chatName":"project@example.test"})" }
                                      << QStringList { R"(chatRemoved {"chatName":"project@example.test"})" }
                                      << QStringList {};
    // An empty hash is how clients learn that there is no photo any more.
    QTest::newRow("remove the photo") << "setChatPhoto" << QByteArray(R"({"chatName":"project","delete":true})") << ""
                                      << QStringList { R"(chatUpdated {"photoHash":""})",
                                             R"(message {"serviceOperation":{"type":"photoChanged","deleted":true}})" }
                                      << QStringList { "chatUpdated", "message" } << QStringList {};
    QTest::newRow("photo from an upload that is not there")
        << "setChatPhoto" << QByteArray(R"({"chatName":"project","uploadID":"none","type":"image/png"})")
        << "upload not found" << QStringList {} << QStringList {} << QStringList {};
    // Joining with "produce" and a subject starts the conference when none is running. alice's
    // clients also get "peerJoined", which bob, who has not joined, does not.
    QTest::newRow("conference")
        << "joinConference"
        << QByteArray(R"({"chatName":"project","mode":"produce","type":"conference","subject":"Standup"})") << ""
        << QStringList { R"(chatUpdated {"nPeers":1,"conference":{"subject":"Standup"}})",
               R"(message {"serviceOperation":{"type":"confCreated","subject":"Standup"}})" }
        << QStringList { "chatUpdated", "message", "peerJoined" } << QStringList {};
    // "consume" only joins what is there and does not start a conference.
    QTest::newRow("join a conference that is not there")
        << "joinConference" << QByteArray(R"({"chatName":"project","mode":"consume","type":"conference"})")
        << "no conference" << QStringList {} << QStringList {} << QStringList {};
    // Forwarded messages get new ids in the target chat: the group has one message, so 1 and 3
    // become 2 and 3. "fwdInfo" keeps the origin, and the two sender ids are given out in the
    // order of msgIDs.
    QTest::newRow("forward")
        << "forwardMessages"
        << QByteArray(R"({"chatName":"project","fromChatName":"bob","msgIDs":[1,3],"senderMsgIDs":["f1","f2"]})") << ""
        << QStringList { R"(message {"chatName":"project@example.test","msgID":2,"body":"Hello Alice","fwdInfo":{"origFromName":"bob@example.test","origChatName":"bob@example.test","origMsgID":1}})",
               R"(message {"msgID":3,"files":[{"name":"plan.txt","size":8}]})" }
        << QStringList { R"(message {"senderMsgID":"f1"})", R"(message {"senderMsgID":"f2"})" } << QStringList {};
    // Two sender ids for one message cannot be assigned to each other, so the command is refused
    // as a whole.
    QTest::newRow("forward with sizes that differ")
        << "forwardMessages"
        << QByteArray(R"({"chatName":"project","fromChatName":"bob","msgIDs":[1],"senderMsgIDs":["a","b"]})")
        << "illegal msgIDs" << QStringList {} << QStringList {} << QStringList {};
    QTest::newRow("conference signalling")
        << "confSendEvent" << QByteArray(R"({"chatName":"project","info":{"op":"rtpCapabilities"}})") << ""
        << QStringList {} << QStringList {} << QStringList {};
    QTest::newRow("leave a conference not joined")
        << "leaveConference" << QByteArray(R"({"chatName":"project"})") << "not in the conference" << QStringList {}
        << QStringList {} << QStringList {};
    QTest::newRow("invitation link") << "addGroupInvite" << QByteArray(R"({"chatName":"project"})") << ""
                                     << QStringList {} << QStringList {} << QStringList {};
    // bob is told because he has a dialog with alice. carol has none in the fixture and hears
    // nothing.
    QTest::newRow("session status on")
        << "setSessionStatus" << QByteArray(R"({"status":"on"})") << ""
        << QStringList { R"(userStatus {"userName":"alice@example.test","status":"on"})" } << QStringList {}
        << QStringList {};
}

void XimssTestServerChatTest::commandEvents()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    QFETCH(QStringList, toBob);
    QFETCH(QStringList, toAlicesOther);
    QFETCH(QStringList, toCarol);
    // All four clients open their sessions before the command, so each has a queue for the events
    // it causes. Two of them belong to alice, which shows what a user's other devices are told.
    auto alice = chatClient(Alice);
    auto other = chatClient(Alice);
    auto bob = chatClient(Bob);
    auto carol = chatClient(Carol);
    QCOMPARE(alice->error(command, json(body)), error);
    const QVector<ChatDocument> bobs = bob->takeEvents();
    QVERIFY2(matches(bobs, toBob), qPrintable(listed(bobs)));
    const QVector<ChatDocument> others = other->takeEvents();
    QVERIFY2(matches(others, toAlicesOther), qPrintable(listed(others)));
    const QVector<ChatDocument> carols = carol->takeEvents();
    QVERIFY2(matches(carols, toCarol), qPrintable(listed(carols)));
    // The sending client gets the same events as the user's other one (a session that goes
    // "on" is also told its peers' presence: see sessionGoingOnIsToldItsPeersPresence).
    QVector<ChatDocument> own = alice->takeEvents();
    // What the session learns of others' presence when it goes "on" concerns it alone, so it is
    // taken out before the comparison with the other client's list.
    if (command == QLatin1String("setSessionStatus")) {
        own.erase(std::remove_if(own.begin(), own.end(),
                      [](const ChatDocument& event) { return event.name == QLatin1String("userStatus"); }),
            own.end());
    }
    QVERIFY2(matches(own, toAlicesOther), qPrintable(listed(own)));
}

void XimssTestServerChatTest::sessionGoingOnIsToldItsPeersPresence()
{
    // Given bob online (alice's one dialog is with him)
    auto bob = chatClient(Bob);
    QCOMPARE(bob->error(QStringLiteral("setSessionStatus"), json(R"({"status":"on"})")), QString());
    auto alice = chatClient(Alice);
    // Opening a session and going "on" may have left events in bob's queue; dropping them leaves
    // just what alice's change causes.
    bob->takeEvents();

    // When alice's session goes on, it alone is told the presence of each of her dialogs' peers
    QCOMPARE(alice->error(QStringLiteral("setSessionStatus"), json(R"({"status":"on"})")), QString());
    QVector<ChatDocument> own = alice->takeEvents();
    // Only the presence events matter here, so anything else in the queue is removed. One entry
    // has to remain, because alice's other chat is a group and group members are not listed this
    // way.
    own.erase(std::remove_if(own.begin(), own.end(),
                  [](const ChatDocument& event) { return event.name != QLatin1String("userStatus"); }),
        own.end());
    QVERIFY2(matches(own, { R"(userStatus {"userName":"bob@example.test","status":"on"})" }), qPrintable(listed(own)));
    const QVector<ChatDocument> bobs = bob->takeEvents();
    QVERIFY2(
        matches(bobs, { R"(userStatus {"userName":"alice@example.test","status":"on"})" }), qPrintable(listed(bobs)));
}

void XimssTestServerChatTest::repeatedCommandsAreAnsweredAsBefore()
{
    auto alice = chatClient(Alice);
    auto bob = chatClient(Bob);
    const QJsonObject send = json(R"({"chatName":"bob","body":"once"})");
    // The command id is given explicitly, so that the second call below can repeat it. Without it
    // each call gets an id of its own.
    const QVector<ChatDocument> first = alice->call(QStringLiteral("sendMessage"), send, QStringLiteral("77"));
    alice->takeEvents();
    QCOMPARE(bob->takeEvents().size(), 1);

    // The same command id with the same body: the same answers, nothing done again.
    const QVector<ChatDocument> again = alice->call(QStringLiteral("sendMessage"), send, QStringLiteral("77"));
    // The texts of all replies are compared, so the repeated command has to give the same
    // documents in the same order.
    QCOMPARE(listed(again), listed(first));
    QVERIFY(alice->takeEvents().isEmpty());
    QVERIFY(bob->takeEvents().isEmpty());
    // The fixture's three messages and one new one: the second call has stored nothing.
    QCOMPARE(m_server->chat(Alice, Bob)->lastId(), qint64(4));

    // A send that comes again under a new id but with its sender message id is echoed to
    // the sending session only, and stored once.
    const QJsonObject tagged = json(R"({"chatName":"bob","body":"tagged","senderMsgID":"client-9"})");
    QCOMPARE(alice->error(QStringLiteral("sendMessage"), tagged), QString());
    alice->takeEvents();
    bob->takeEvents();
    QCOMPARE(alice->error(QStringLiteral("sendMessage"), tagged), QString());
    // The echo has the id of the stored message, 5. A client that lost the first answer learns
    // from it that its message has arrived and under which id.
    QVERIFY(matches(alice->takeEvents(), { R"(message {"msgID":5,"senderMsgID":"client-9","body":"tagged"})" }));
    QVERIFY(bob->takeEvents().isEmpty());
    QCOMPARE(m_server->chat(Alice, Bob)->lastId(), qint64(5));

    // Forwards likewise, by their sender message ids.
    const QJsonObject forward
        = json(R"({"chatName":"project","fromChatName":"bob","msgIDs":[1],"senderMsgIDs":["fw-1"]})");
    QCOMPARE(alice->error(QStringLiteral("forwardMessages"), forward), QString());
    QCOMPARE(alice->error(QStringLiteral("forwardMessages"), forward), QString());
    // The group had one message, so two equal forwards that were both stored would give 3.
    QCOMPARE(m_server->chat(Alice, QStringLiteral("project"))->lastId(), qint64(2));
}

void XimssTestServerChatTest::editWithinThePeriodReachesEveryone()
{
    auto alice = chatClient(Alice);
    auto bob = chatClient(Bob);
    QCOMPARE(alice->error(QStringLiteral("sendMessage"), json(R"({"chatName":"bob","body":"tpyo"})")), QString());
    alice->takeEvents();
    bob->takeEvents();
    // Message 4 was sent a moment ago and is well within the 600 seconds, unlike the fixture's
    // message that commandEvents_data() tries to edit.
    QCOMPARE(
        alice->error(QStringLiteral("editMessage"), json(R"({"chatName":"bob","msgID":4,"body":"typo"})")), QString());
    QVERIFY(matches(
        bob->takeEvents(), { R"(messageUpdated {"chatName":"alice@example.test","msgIDs":[4],"body":"typo"})" }));
    // The skip of -1 fetches just this message. The edit replaces its text under the same id and
    // adds "editDate", which tells clients that it was changed.
    const QJsonObject history
        = alice->data(QStringLiteral("getHistory"), json(R"({"chatName":"bob","tillID":4,"skip":-1,"limit":1})"));
    QVERIFY(holds(history, json(R"({"messages":[{"msgID":4,"body":"typo"}]})")));
    QVERIFY(history.value(QStringLiteral("messages")).toArray().at(0).toObject().contains(QStringLiteral("editDate")));
}

void XimssTestServerChatTest::invitationsHonourTheInviteesPreference()
{
    auto alice = chatClient(Alice);
    auto bob = chatClient(Bob);
    auto carol = chatClient(Carol);
    // Carol asks first: an invitation, which she declines; invited again, she accepts.
    QCOMPARE(alice->error(QStringLiteral("addUserToGroup"), json(R"({"chatName":"project","userName":"carol"})")),
        QString());
    // While the invitation is open, the members see carol in "invitedUsers", with the one who
    // invited her, and not among the members.
    QVERIFY(holds(alice->data(QStringLiteral("getSettings"), json(R"({"chatName":"project"})")),
        json(
            R"({"settings":{"invitedUsers":{"carol@example.test":{"byUserName":"alice@example.test","realName":"Carol Example"}}}})")));
    // An invitation does not let her read: to the invited user the chat is still "not found".
    QCOMPARE(carol->error(QStringLiteral("getHistory"), json(R"({"chatName":"project","tillID":0,"limit":5})")),
        QStringLiteral("chat not found"));
    QCOMPARE(carol->error(QStringLiteral("declineInvitation"), json(R"({"chatName":"project"})")), QString());
    QVERIFY(matches(carol->takeEvents(), { "chatAdded", R"(chatRemoved {"chatName":"project@example.test"})" }));
    QCOMPARE(alice->error(QStringLiteral("addUserToGroup"), json(R"({"chatName":"project","userName":"carol"})")),
        QString());
    // This drains what bob got before, so that the next check sees only the two events of carol
    // joining.
    bob->takeEvents();
    QCOMPARE(carol->error(QStringLiteral("acceptInvitation"), json(R"({"chatName":"project"})")), QString());
    QVERIFY(matches(bob->takeEvents(),
        { R"(message {"serviceOperation":{"type":"userJoined","userName":"carol@example.test"}})",
            R"(chatUpdated {"nMembers":3})" }));
    // Accepting uses the invitation up, so a second try finds none.
    QCOMPARE(carol->error(QStringLiteral("acceptInvitation"), json(R"({"chatName":"project"})")),
        QStringLiteral("invitation not found"));

    // Bob lets others add him directly; a new member of a group sees its earlier history.
    QCOMPARE(bob->error(QStringLiteral("updateUserPrefs"), json(R"({"prefs":{"addToGroupDirectly":"prohibit"}})")),
        QString());
    const QString group = alice->data(QStringLiteral("createGroup"), json(R"({"subject":"Lunch","users":["bob"]})"))
                              .value(QStringLiteral("chatName"))
                              .toString();
    QCOMPARE(group, QStringLiteral("group-1@example.test"));
    QVERIFY(matches(
        bob->takeEvents(), { "prefsUpdated", R"(chatAdded {"invitation":{"byUserName":"alice@example.test"}})" }));
    // Withdrawing the invitation takes the group from bob's list again, with the same event he
    // would get for a deleted chat.
    QCOMPARE(alice->error(QStringLiteral("revokeInvitation"), json(R"({"chatName":"group-1","userName":"bob"})")),
        QString());
    QVERIFY(matches(bob->takeEvents(), { R"(chatRemoved {"chatName":"group-1@example.test"})" }));
}

void XimssTestServerChatTest::invitationLinksAndRights()
{
    auto alice = chatClient(Alice);
    auto carol = chatClient(Carol);
    // A link resolves to the group's description for a non-member, who joins by it.
    QVERIFY(holds(carol->data(QStringLiteral("resolveGroupInvite"), json(R"({"inviteID":"JoinProject"})")),
        json(R"({"inviteID":"JoinProject","nMembers":2,"subject":"Project"})")));
    // Joining by a link makes carol a member at once, although her preference asks for an
    // invitation first: that setting is about others adding her.
    QVERIFY(holds(carol->data(QStringLiteral("joinGroup"), json(R"({"inviteID":"JoinProject"})")),
        json(R"({"chatName":"project@example.test"})")));
    QVERIFY(matches(carol->takeEvents(), { R"(chatAdded {"role":"member"})", "message", "chatUpdated" }));

    // A member may not do what the group takes from members, nor what is for admins.
    const struct
    {
        const char* command;
        const char* body;
        const char* error;
    } refused[] = {
        { "sendMessage", R"({"chatName":"project","body":"","files":[{"name":"a","src":"x","type":"text/plain"}]})",
            "not permitted" },
        { "updateSettings", R"({"chatName":"project","settings":{"subject":"Mine","description":""}})",
            "not permitted" },
        { "updateGroupRights", R"({"chatName":"project","rights":{"sendFiles":"allow"}})", "not permitted" },
        { "removeUserFromGroup", R"({"chatName":"project","userName":"bob"})", "not permitted" },
        { "setParticipantRole", R"({"chatName":"project","userName":"carol","role":"admin"})", "not permitted" },
        { "setChatPhoto", R"({"chatName":"project","delete":true})", "not permitted" },
        { "deleteMessages", R"({"chatName":"project","msgIDs":[1],"globally":true})", "not permitted" },
    };
    // No row may change anything, since the steps below rely on carol still being a member and on
    // bob still being in the group.
    for (const auto& row : refused) {
        QCOMPARE(carol->error(QString::fromLatin1(row.command), json(row.body)), QString::fromLatin1(row.error));
    }
    // What the group allows members, it allows: messages, links (within the limit of two).
    QCOMPARE(carol->error(QStringLiteral("sendMessage"), json(R"({"chatName":"project","body":"hi all"})")), QString());
    // The fixture's link "JoinProject" counts towards the limit of two, so carol's first new link
    // is the last one allowed.
    QCOMPARE(carol->error(QStringLiteral("addGroupInvite"), json(R"({"chatName":"project"})")), QString());
    QCOMPARE(carol->error(QStringLiteral("addGroupInvite"), json(R"({"chatName":"project"})")),
        QStringLiteral("too many invitation links"));
    const QJsonObject invites = alice->data(QStringLiteral("getSettings"), json(R"({"chatName":"project"})"))
                                    .value(QStringLiteral("settings"))
                                    .toObject()
                                    .value(QStringLiteral("invites"))
                                    .toObject();
    QCOMPARE(invites.size(), 2);
    // The keys of a JSON object come sorted, and the new code may sort before or after
    // "JoinProject". The one that is not the fixture's is the new one.
    const QString code = invites.keys().at(invites.keys().first() == QLatin1String("JoinProject") ? 1 : 0);
    // The link is an ordinary web address and is fetched here without a session.
    QCOMPARE(m_client->get(QUrl(invites.value(code).toObject().value(QStringLiteral("link")).toString())).status, 200);
    QCOMPARE(alice->error(QStringLiteral("removeGroupInvite"),
                 json(QStringLiteral(R"({"chatName":"project","inviteID":"%1"})").arg(code).toUtf8())),
        QString());
    // A removed link no longer lets anyone in, not even carol, who made it.
    QCOMPARE(carol->error(QStringLiteral("joinGroup"), json(QStringLiteral(R"({"inviteID":"%1"})").arg(code).toUtf8())),
        QStringLiteral("invitation not found"));

    // Leaving: carol is gone from the group.
    QCOMPARE(carol->error(QStringLiteral("deleteChat"), json(R"({"chatName":"project"})")), QString());
    QCOMPARE(
        carol->error(QStringLiteral("getChat"), json(R"({"chatName":"project"})")), QStringLiteral("chat not found"));
}

void XimssTestServerChatTest::protocolBefore105AnswersMembersWithTheChatName()
{
    // The second fixture is laid over the first and changes the version alone; the chats stay. It
    // has to be loaded before the session opens, because the session is told the version at that
    // point.
    QVERIFY(m_server->loadFixtureJson(R"({"server":{"chatService":{"version":"v1.0.4"}}})"));
    auto alice = chatClient(Alice);
    QCOMPARE(alice->sessionData().value(QStringLiteral("version")).toString(), QStringLiteral("v1.0.4"));
    const QVector<ChatDocument> replies
        = alice->call(QStringLiteral("resolveGroupInvite"), json(R"({"inviteID":"JoinProject"})"));
    // Since 1.0.5 the same request is answered by "inviteInfo", as the table of replies shows.
    QVERIFY2(matches(replies, { R"(chatName {"chatName":"project@example.test"})", "response" }),
        qPrintable(listed(replies)));
}

void XimssTestServerChatTest::restartKeepsChatsAndForgetsSessions()
{
    QTemporaryDir dir;
    const QString stateFile = dir.filePath(QStringLiteral("state.bin"));
    // This replaces the server from init(), which has no state file.
    startServer(stateFile);
    auto alice = chatClient(Alice);
    QCOMPARE(
        alice->error(QStringLiteral("sendMessage"), json(R"({"chatName":"bob","body":"before","senderMsgID":"r-1"})")),
        QString());
    QCOMPARE(alice->error(QStringLiteral("pinChat"), json(R"({"chatName":"bob","pinned":true})")), QString());
    QCOMPARE(alice->error(QStringLiteral("updateUserPrefs"), json(R"({"prefs":{"addToGroupDirectly":"prohibit"}})")),
        QString());
    const QString oldTaskRef = alice->taskRef();

    // The same state file, a new server: the XIMSS session and its chat session are gone.
    m_server.reset();
    startServer(stateFile);
    auto again = std::make_unique<ChatTestClient>(*m_client, m_base, m_server->openSession(Alice));
    // The old reference is put into a new client on purpose. A client that missed the restart
    // would send just this, and it has to get the error that tells it to open a new session.
    again->setTaskRef(oldTaskRef);
    QCOMPARE(again->send(QStringLiteral("listChats"), QJsonObject()), QStringLiteral("async Object not found"));
    QVERIFY(!again->openChatSession().isEmpty());
    QVERIFY(again->taskRef() != oldTaskRef);
    // The fixture is loaded again on the restart and has neither the pin nor message 4, so finding
    // both shows that the kept state won.
    QVERIFY(holds(again->data(QStringLiteral("getChat"), json(R"({"chatName":"bob"})")),
        json(R"({"info":{"pinned":true,"lastMsg":{"msgID":4,"body":"before"}}})")));
    QVERIFY(holds(again->data(QStringLiteral("getUserPrefs"), QJsonObject()),
        json(R"({"custom":{"addToGroupDirectly":"prohibit"}})")));
    // The send that comes again after the restart is still recognised; ids stay dense.
    QCOMPARE(
        again->error(QStringLiteral("sendMessage"), json(R"({"chatName":"bob","body":"before","senderMsgID":"r-1"})")),
        QString());
    QCOMPARE(again->error(QStringLiteral("sendMessage"), json(R"({"chatName":"bob","body":"after"})")), QString());
    // The three messages of the fixture, "before" as 4 and "after" as 5. The repeated send added
    // nothing, so the server still knew the sender's id "r-1" after the restart.
    QCOMPARE(m_server->chat(Alice, Bob)->lastId(), qint64(5));
    const QString file = sendFile(*again, "kept bytes");
    QVERIFY(!file.isEmpty());
    m_server.reset();
    startServer(stateFile);
    const QString session = m_server->openSession(Bob);
    // bob has only a XIMSS session here and no chat session: the page asks for no more than that.
    // He names the chat by alice's address, as he sees it.
    const HttpResult download = helper(helperRequest(session, QStringLiteral("getMsgAttachment"),
        QJsonObject { { QStringLiteral("chatName"), QStringLiteral("alice@example.test") },
            { QStringLiteral("fileID"), file } }));
    QCOMPARE(download.body, QByteArray("kept bytes"));
}

void XimssTestServerChatTest::helperPage_data()
{
    QTest::addColumn<int>("size"); // of the file alice sends bob
    QTest::addColumn<QString>("method"); // "POST", or "GET" with the request in the address
    QTest::addColumn<QByteArray>("params"); // "%1" stands for the file's id
    QTest::addColumn<QByteArray>("range");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("from"); // the bytes of the file answered: from, count
    QTest::addColumn<int>("count"); // -1: the answer is the error object in "error"
    QTest::addColumn<QByteArray>("error");
    // Size and type of the file are the same kind of request in many rows; those that need an
    // offset or leave something out write their own.
    const QByteArray file
        = R"({"chatName":"bob","fileID":"%1","fileName":"big.bin","type":"application/octet-stream"})";
    // This size and the next are one mebibyte and one byte more, so a limit or buffer of exactly
    // that length would show up between the two rows.
    QTest::newRow("whole, 1,048,576 bytes")
        << 1048576 << "POST" << file << QByteArray() << 200 << 0 << 1048576 << QByteArray();
    QTest::newRow("whole, 1,048,577 bytes")
        << 1048577 << "POST" << file << QByteArray() << 200 << 0 << 1048577 << QByteArray();
    QTest::newRow("first chunk of 1,048,577 bytes")
        << 1048577 << "POST" << QByteArray(R"({"chatName":"bob","fileID":"%1","offset":0,"size":1048576})")
        << QByteArray() << 200 << 0 << 1048576 << QByteArray();
    // The first chunk ended at byte 1,048,575. The second asks for a full mebibyte again and gets
    // the single byte that is left: a chunk is shortened at the end of the file and is not an
    // error.
    QTest::newRow("second chunk of 1,048,577 bytes")
        << 1048577 << "POST" << QByteArray(R"({"chatName":"bob","fileID":"%1","offset":1048576,"size":1048576})")
        << QByteArray() << 200 << 1048576 << 1 << QByteArray();
    // An offset equal to the size is still valid and gives an empty answer, so a client that reads
    // until nothing comes can end this way. One byte further, in the next row, is an error.
    QTest::newRow("chunk at the end") << 10 << "POST"
                                      << QByteArray(R"({"chatName":"bob","fileID":"%1","offset":10,"size":5})")
                                      << QByteArray() << 200 << 10 << 0 << QByteArray();
    // The error is inside the answer: the HTTP status is 200 and the body is an object with the
    // number 400. A client has to look at the body before it takes it for file data.
    QTest::newRow("chunk past the end") << 10 << "POST"
                                        << QByteArray(R"({"chatName":"bob","fileID":"%1","offset":11,"size":5})")
                                        << QByteArray() << 200 << 0 << -1 << QByteArray("400");
    QTest::newRow("negative offset") << 10 << "POST"
                                     << QByteArray(R"({"chatName":"bob","fileID":"%1","offset":-1,"size":5})")
                                     << QByteArray() << 200 << 0 << -1 << QByteArray("400");
    QTest::newRow("GET whole") << 1000 << "GET" << file << QByteArray() << 200 << 0 << 1000 << QByteArray();
    // Both ends of a range count, so 100-199 is 100 bytes, and the status is 206 instead of 200.
    QTest::newRow("GET a range") << 1000 << "GET" << file << QByteArray("bytes=100-199") << 206 << 100 << 100
                                 << QByteArray();
    QTest::newRow("GET an open range") << 1000 << "GET" << file << QByteArray("bytes=900-") << 206 << 900 << 100
                                       << QByteArray();
    // The file has bytes 0 to 999, so a range that starts at 1000 cannot be met. The columns for
    // the bytes are not used with such a status.
    QTest::newRow("GET a range past the end")
        << 1000 << "GET" << file << QByteArray("bytes=1000-") << 416 << 0 << 0 << QByteArray();
    QTest::newRow("unknown file") << 10 << "POST" << QByteArray(R"({"chatName":"bob","fileID":"f0-000000"})")
                                  << QByteArray() << 404 << 0 << 0 << QByteArray();
    // The file exists, but in alice's dialog with bob. Asked for through another chat, even one
    // she belongs to, it is not found.
    QTest::newRow("file of another chat") << 10 << "POST" << QByteArray(R"({"chatName":"project","fileID":"%1"})")
                                          << QByteArray() << 404 << 0 << 0 << QByteArray();
    QTest::newRow("no file id") << 10 << "POST" << QByteArray(R"({"chatName":"bob"})") << QByteArray() << 200 << 0 << -1
                                << QByteArray("400");
}

void XimssTestServerChatTest::helperPage()
{
    QFETCH(int, size);
    QFETCH(QString, method);
    QFETCH(QByteArray, params);
    QFETCH(QByteArray, range);
    QFETCH(int, status);
    QFETCH(int, from);
    QFETCH(int, count);
    QFETCH(QByteArray, error);
    auto alice = chatClient(Alice);
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) {
        // The letters repeat every 26 bytes, and the second term shifts them by one after each 251
        // bytes. Bytes from a wrong offset would therefore mostly differ. Byte 0 is "a", byte 1 is
        // "h", and byte 251 is (1757 + 1) % 26 = 16, "q", where the plain pattern would have "p".
        data[i] = char('a' + (i * 7 + i / 251) % 26);
    }
    const QString fileId = sendFile(*alice, data);
    QVERIFY(!fileId.isEmpty());
    const QJsonObject request = helperRequest(alice->sessionId(), QStringLiteral("getMsgAttachment"),
        json(QByteArray(params).replace("%1", fileId.toUtf8())));
    HttpResult result;
    // For GET the same JSON request is put into the address in base64. The "Range" header is sent
    // only for rows that have one.
    if (method == QLatin1String("GET")) {
        QUrl url = m_base.resolved(QUrl(QStringLiteral("/sys/imserver.wtlx")));
        url.setQuery(QStringLiteral("request=")
            + QString::fromLatin1(QJsonDocument(request).toJson(QJsonDocument::Compact).toBase64()));
        result = range.isEmpty() ? m_client->get(url) : m_client->get(url, { { "Range", range } });
    } else {
        result = helper(request);
    }
    QCOMPARE(result.status, status);
    // A negative count marks the rows whose answer is an error object. Rows with a status of 300
    // or more are checked by their status alone.
    if (count < 0) {
        QCOMPARE(QByteArray::number(json(result.body).value(QStringLiteral("errorNum")).toInt()), error);
        QVERIFY(json(result.body).contains(QStringLiteral("errorText")));
    } else if (status < 300) {
        QCOMPARE(result.body.size(), count);
        QVERIFY(result.body == data.mid(from, count));
        QCOMPARE(result.header("Content-Type"), QByteArray("application/octet-stream"));
    }
}

void XimssTestServerChatTest::helperPageRequestErrorsAndPhotos()
{
    auto alice = chatClient(Alice);
    auto carol = chatClient(Carol);
    // The file goes out with message 4, which is the one deleted further down.
    const QString fileId = sendFile(*alice, "secret");
    const QJsonObject attachment { { QStringLiteral("chatName"), QStringLiteral("alice@example.test") },
        { QStringLiteral("fileID"), fileId } };
    // Only the chat's participants see its files, while the message is there.
    QCOMPARE(helper(helperRequest(carol->sessionId(), QStringLiteral("getMsgAttachment"), attachment)).status, 404);
    // A session that does not exist has a status of its own, 550, so a client can tell it from a
    // file that is missing.
    QCOMPARE(
        helper(helperRequest(QStringLiteral("1-no-session"), QStringLiteral("getMsgAttachment"), attachment)).status,
        550);
    // The parameter is neither base64 nor a JSON request, and the page answers with a real HTTP
    // error and not with an error object.
    QUrl url = m_base.resolved(QUrl(QStringLiteral("/sys/imserver.wtlx?request=%%%")));
    QCOMPARE(m_client->get(url).status, 400);
    QCOMPARE(alice->error(QStringLiteral("deleteMessages"), json(R"({"chatName":"bob","msgIDs":[4],"globally":true})")),
        QString());
    // With its message deleted for everyone the file is gone for alice too, who sent it.
    QCOMPARE(helper(helperRequest(alice->sessionId(), QStringLiteral("getMsgAttachment"),
                        QJsonObject { { QStringLiteral("chatName"), QStringLiteral("bob") },
                            { QStringLiteral("fileID"), fileId } }))
                 .status,
        404);

    // A group's photo; a dialog has none (an empty answer); a chat that is not carol's is not found.
    const HttpResult photo
        = helper(helperRequest(alice->sessionId(), QStringLiteral("getChatPhoto"), json(R"({"chatName":"project"})")));
    QCOMPARE(photo.status, 200);
    QCOMPARE(photo.header("Content-Type"), QByteArray("image/png"));
    // The first byte of a PNG file is 0x89, followed by the letters PNG.
    QVERIFY(photo.body.startsWith("\x89PNG"));
    // No photo is not an error: the status is 200 and the body is empty. The 404 of the next check
    // is kept for chats the user does not belong to.
    const HttpResult none
        = helper(helperRequest(alice->sessionId(), QStringLiteral("getChatPhoto"), json(R"({"chatName":"bob"})")));
    QCOMPARE(none.status, 200);
    QVERIFY(none.body.isEmpty());
    QCOMPARE(
        helper(helperRequest(carol->sessionId(), QStringLiteral("getChatPhoto"), json(R"({"chatName":"project"})")))
            .status,
        404);

    // A new photo from an upload changes the hash every member is told.
    QCOMPARE(
        m_client->put(sessionUrl(m_base, alice->sessionId(), QStringLiteral("UPLOAD/p1")), "GIF89a...", "image/gif")
            .status,
        200);
    // bob's client is opened before the photo changes, so his queue holds exactly the events of
    // that change.
    auto bob = chatClient(Bob);
    QCOMPARE(alice->error(
                 QStringLiteral("setChatPhoto"), json(R"({"chatName":"project","uploadID":"p1","type":"image/gif"})")),
        QString());
    const QVector<ChatDocument> events = bob->takeEvents();
    QVERIFY2(matches(events, { "chatUpdated", R"(message {"serviceOperation":{"type":"photoChanged"}})" }),
        qPrintable(listed(events)));
    QVERIFY(!events.first().body.value(QStringLiteral("photoHash")).toString().isEmpty());
    // The upload comes back byte for byte. The text is no real picture, so this also shows that
    // the photo is kept as sent and not decoded.
    QCOMPARE(
        helper(helperRequest(bob->sessionId(), QStringLiteral("getChatPhoto"), json(R"({"chatName":"project"})"))).body,
        QByteArray("GIF89a..."));
}

// A picture sent with its thumbnail named by an upload: the service keeps the thumbnail as a
// file of its own, names it in the message by its file id, and answers it (also for a copy
// forwarded to a group).
void XimssTestServerChatTest::aThumbnailUploadIsKeptAndAnsweredByItsFileId()
{
    auto alice = chatClient(Alice);
    // Picture and thumbnail are two uploads under different names, and the message below ties them
    // together: "uploadID" names the one, "thumbnail" the other.
    QCOMPARE(
        m_client
            ->put(sessionUrl(m_base, alice->sessionId(), QStringLiteral("UPLOAD/u1")), "the whole picture", "image/png")
            .status,
        200);
    QCOMPARE(m_client
                 ->put(sessionUrl(m_base, alice->sessionId(), QStringLiteral("UPLOAD/t1")), "the small picture",
                     "image/jpeg")
                 .status,
        200);
    alice->takeEvents();
    QCOMPARE(alice->error(QStringLiteral("sendMessage"),
                 json(R"({"chatName":"bob","body":"","files":[{"name":"p.png","uploadID":"u1","type":"image/png",)"
                      R"("width":800,"height":600,"thumbnail":"t1","thumbnailType":"image/jpeg"}]})")),
        QString());
    QJsonObject sent;
    for (const ChatDocument& event : alice->takeEvents()) {
        if (event.name == QLatin1String("message")) {
            sent = event.body.value(QStringLiteral("files")).toArray().at(0).toObject();
        }
    }
    const QString thumbnail = sent.value(QStringLiteral("thumbnail")).toString();
    // The event must no longer name the upload "t1". That name belongs to the sender's session,
    // while bob needs an id he can fetch.
    QVERIFY2(!thumbnail.isEmpty() && thumbnail != QLatin1String("t1"), qPrintable(thumbnail));
    QCOMPARE(sent.value(QStringLiteral("thumbnailType")).toString(), QStringLiteral("image/jpeg"));
    QVERIFY(thumbnail != sent.value(QStringLiteral("fileID")).toString());
    // A thumbnail is fetched by the same operation as any attachment, just with its own file id,
    // so one helper serves for both.
    const auto fetch = [&](const QString& session, const QString& chatName, const QString& fileId) {
        return helper(helperRequest(session, QStringLiteral("getMsgAttachment"),
            QJsonObject { { QStringLiteral("chatName"), chatName }, { QStringLiteral("fileID"), fileId },
                { QStringLiteral("type"), QStringLiteral("image/jpeg") } }));
    };
    const HttpResult small = fetch(m_server->openSession(Bob), QStringLiteral("alice@example.test"), thumbnail);
    QCOMPARE(small.status, 200);
    QCOMPARE(small.body, QByteArray("the small picture"));
    QCOMPARE(small.header("Content-Type"), QByteArray("image/jpeg"));
    QCOMPARE(fetch(alice->sessionId(), QStringLiteral("bob"), sent.value(QStringLiteral("fileID")).toString()).body,
        QByteArray("the whole picture"));

    // The forwarded copy names a thumbnail of the group's own.
    const qint64 id = m_server->chat(Alice, Bob)->lastId();
    QCOMPARE(alice->error(QStringLiteral("forwardMessages"),
                 json(QStringLiteral(R"({"chatName":"project","fromChatName":"bob","msgIDs":[%1]})").arg(id).toUtf8())),
        QString());
    // The group's copy is read from the server's own record and not from an event.
    const QJsonObject copied
        = m_server->chat(Alice, QStringLiteral("project"))->messages.constLast().files.at(0).toObject();
    const QString copiedThumbnail = copied.value(QStringLiteral("thumbnail")).toString();
    // The copy needs an id of its own because files are found only through the chat they belong
    // to; bob's dialog and the group have different participants.
    QVERIFY(!copiedThumbnail.isEmpty() && copiedThumbnail != thumbnail);
    QCOMPARE(
        fetch(alice->sessionId(), QStringLiteral("project"), copiedThumbnail).body, QByteArray("the small picture"));
}

void XimssTestServerChatTest::messengerProbeSaysTheTaskName()
{
    // No chat session is opened for this. A client can ask for the name first and then knows which
    // peer to address.
    const HttpResult info = helper(helperRequest(m_server->openSession(Alice), QStringLiteral("getMessengerInfo"), {}));
    QCOMPARE(info.status, 200);
    QCOMPARE(json(info.body).value(QStringLiteral("messengerTaskName")).toString(), QStringLiteral("messenger"));
}

void XimssTestServerChatTest::demoFixtureOffersChats()
{
    // The demo fixture brings its own accounts and chats, so it gets a server without the test
    // data.
    m_server = std::make_unique<XimssTestServer>();
    QString error;
    QVERIFY2(m_server->loadFixture(QStringLiteral(XIMSS_DEMO_FIXTURE), &error), qPrintable(error));
    QVERIFY(m_server->listen());
    m_base = m_server->baseUrl();
    // This is a real login over HTTP with the demo's password, unlike the sessions that other
    // tests open on the server object.
    const QString session = ::logIn(*m_client, m_base, Alice, QStringLiteral("alice-password"));
    QCOMPARE(json(helper(helperRequest(session, QStringLiteral("getMessengerInfo"), {})).body),
        json(R"({"messengerTaskName":"messenger"})"));
    ChatTestClient alice(*m_client, m_base, session);
    QVERIFY(!alice.openChatSession().isEmpty());
    // The patterns of the six chats are in the order of the list, and the list has to have exactly
    // six. The empty "invitation" only asks that the chat is an open invitation.
    QVERIFY(holds(alice.data(QStringLiteral("listChats"), QJsonObject()),
        json(
            R"({"data":[{"chatName":"bob@example.test","nUnread":1,"pinMsgs":[3]},)"
            R"({"chatName":"announcements@example.test","muted":true,"nUnread":2},)"
            R"({"chatName":"designreview@example.test","invitation":{}},)"
            R"({"chatName":"loadtest@example.test","lastMsg":{"msgID":100001}},)"
            R"({"chatName":"oldproject@example.test","hidden":true},)"
            R"({"chatName":"team@example.test","subject":"Team","role":"owner","lastMsg":{"msgID":204},"pinMsgs":[4]}]})")));
    QVERIFY(holds(alice.data(QStringLiteral("getUserPrefs"), QJsonObject()),
        json(R"({"default":{"addToGroupDirectly":"allow"}})")));
}

// A chat with "datesEndNow" has its last message the given minutes before the load, its gaps kept
// (the demo's chats were a year old beside mail that arrived today).
void XimssTestServerChatTest::fixtureDatesCanEndNow()
{
    // Taken before the load, so the server's own "now" is the same or slightly later.
    const QDateTime loaded = QDateTime::currentDateTimeUtc();
    QVERIFY(
        m_server->loadFixtureJson(R"({"chats":[{"users":["bob","carol"],"messages":[)"
                                  R"({"from":"carol","body":"a","date":"2026-01-05T09:00:00Z"},)"
                                  R"({"from":"bob","body":"b","date":"2026-01-05T09:30:00Z"}],"datesEndNow":15}]})"));
    auto bob = chatClient(Bob);
    const QJsonArray messages
        = bob->data(QStringLiteral("getHistory"), json(R"({"chatName":"carol","tillID":0,"limit":10})"))
              .value(QStringLiteral("messages"))
              .toArray();
    QCOMPARE(messages.size(), 2);
    const auto dateOf = [&messages](int i) {
        return QDateTime::fromString(
            messages.at(i).toObject().value(QStringLiteral("date")).toString(), Qt::RFC2822Date);
    };
    // The two dates were 09:00 and 09:30, so 1,800 seconds have to remain between them after the
    // shift.
    QCOMPARE(dateOf(0).secsTo(dateOf(1)), 30 * 60);
    const qint64 beforeLoad = dateOf(1).secsTo(loaded);
    // 15 minutes are 900 seconds, and the window goes from 895 to 1,020. The result falls below
    // 900 by the time that passed between reading the clock and loading, and the lower bound
    // allows five seconds for that.
    QVERIFY2(beforeLoad >= 15 * 60 - 5 && beforeLoad <= 15 * 60 + 120, qPrintable(QString::number(beforeLoad)));
}

void XimssTestServerChatTest::fixtureGeneratesLongHistories()
{
    QVERIFY(m_server->loadFixtureJson(
        R"({"chats":[{"users":["bob","carol"],"messages":[{"from":"carol","body":"first"}],"generate":100000}]})"));
    auto bob = chatClient(Bob);
    // One written message and 100,000 generated ones make 100,001, and a tillID of 0 starts from
    // there.
    QVERIFY(holds(bob->data(QStringLiteral("getHistory"), json(R"({"chatName":"carol","tillID":0,"limit":2})")),
        json(R"({"messages":[{"msgID":100000},{"msgID":100001}]})")));
    const QJsonObject page
        = bob->data(QStringLiteral("getHistory"), json(R"({"chatName":"carol","tillID":50000,"limit":5000})"));
    // 5,000 were asked for, but one answer holds 1,000 at most. The page still ends at tillID, so
    // a client goes on with older messages by moving tillID down.
    QCOMPARE(page.value(QStringLiteral("messages")).toArray().size(), 1000);
    QCOMPARE(page.value(QStringLiteral("messages")).toArray().last().toObject().value(QStringLiteral("msgID")).toInt(),
        50000);

    // With media, every twentieth generated message carries in turn a picture, a file, a voice
    // message, an audio file, a video, a link, a reply or a forward; every 5,000th is pinned.
    QVERIFY(m_server->loadFixtureJson(R"({"chats":[{"users":["bob","carol"],"generate":{"count":10000,"media":true},)"
                                      R"("muted":["bob"],"hidden":["carol"],"pinned":["bob"]}]})"));
    bob = chatClient(Bob);
    // 141 messages up to 160 are the ids 20 to 160, which takes in eight multiples of 20, one for
    // each kind.
    const QJsonArray dressed
        = bob->data(QStringLiteral("getHistory"), json(R"({"chatName":"carol","tillID":160,"limit":141})"))
              .value(QStringLiteral("messages"))
              .toArray();
    QStringList kinds;
    for (const QJsonValue& value : dressed) {
        const QJsonObject message = value.toObject();
        const qint64 id = message.value(QStringLiteral("msgID")).toInt();
        if (id % 20 != 0) {
            QVERIFY2(!message.contains(QStringLiteral("files")) && !message.contains(QStringLiteral("replyID")),
                qPrintable(QString::number(id)));
            continue;
        }
        const QJsonObject file = message.value(QStringLiteral("files")).toArray().first().toObject();
        // The order of these questions matters where a message could fit more than one of them. A
        // voice message is also an audio file, so its mark is asked for before the type of the
        // file is taken.
        kinds << (message.contains(QStringLiteral("fwdInfo"))          ? QStringLiteral("forward")
                : message.value(QStringLiteral("replyID")).toInt() > 0 ? QStringLiteral("reply")
                : message.contains(QStringLiteral("objects"))          ? QStringLiteral("link")
                : file.value(QStringLiteral("attr")).toString() == QLatin1String("audioMsg")
                ? QStringLiteral("voice")
                : file.value(QStringLiteral("type")).toString());
    }
    // In the order of the ids: 20 is a file, 40 a voice message, 60 audio, 80 a video, 100 a link,
    // 120 a reply, 140 a forward and 160 a picture.
    QCOMPARE(kinds.join(QLatin1Char(',')),
        QStringLiteral("text/plain,voice,audio/mpeg,video/mp4,link,reply,forward,image/png"));
    // The list flags of each participant: bob muted and pinned the chat, carol hid it.
    auto listedChat = [](ChatTestClient& client, const QString& name) {
        for (const QJsonValue& chat :
            client.data(QStringLiteral("listChats"), QJsonObject()).value(QStringLiteral("data")).toArray()) {
            if (chat.toObject().value(QStringLiteral("chatName")).toString() == name) {
                return chat.toObject();
            }
        }
        return QJsonObject();
    };
    // The pins 5000 and 10000 come from the generation. The flag "pinned" is another matter: it is
    // bob's own setting for the chat in his list.
    QVERIFY(
        holds(listedChat(*bob, Carol), json(R"({"muted":true,"pinned":true,"hidden":false,"pinMsgs":[5000,10000]})")));
    auto carol = chatClient(Carol);
    QVERIFY(holds(listedChat(*carol, QStringLiteral("bob@example.test")), json(R"({"hidden":true,"muted":false})")));

    QString error;
    // "muted" may name participants only, and alice is not one of this chat. The error has to name
    // the key at fault, so that a long fixture can be corrected.
    QVERIFY(!m_server->loadFixtureJson(R"({"chats":[{"users":["bob","carol"],"muted":["alice"]}]})", &error));
    QVERIFY(error.contains(QLatin1String("muted")));
    // 100,000 were accepted above, and one more is refused.
    QVERIFY(!m_server->loadFixtureJson(R"({"chats":[{"users":["bob"],"generate":100001}]})", &error));
    QVERIFY(error.contains(QLatin1String("generate")));
    // The last two are a user without an account and a group under the name of an account.
    QVERIFY(!m_server->loadFixtureJson(R"({"chats":[{"users":["bob","nobody"]}]})", &error));
    QVERIFY(!m_server->loadFixtureJson(R"({"chats":[{"group":"alice","owner":"bob"}]})", &error));
}

void XimssTestServerChatTest::aRefusedCommandAnswersTheGivenErrorAndIsNotCarriedOut()
{
    auto alice = chatClient(Alice);
    const QJsonObject message { { QStringLiteral("chatName"), Bob }, { QStringLiteral("body"), QStringLiteral("x") } };
    // The count of 2 covers exactly the two calls that follow.
    m_server->refuseChatCommand(QStringLiteral("sendMessage"), QStringLiteral("operation prohibited"), 2);
    QCOMPARE(alice->error(QStringLiteral("sendMessage"), message), QStringLiteral("operation prohibited"));
    QCOMPARE(alice->error(QStringLiteral("sendMessage"), message), QStringLiteral("operation prohibited"));
    // Counted after the refusals and before the third send, so the difference of one belongs to
    // the send that was carried out.
    const int before = m_server->chat(Alice, Bob)->messages.size();
    // Its count used up: carried out again; other commands were never refused.
    QCOMPARE(alice->error(QStringLiteral("sendMessage"), message), QString());
    QCOMPARE(m_server->chat(Alice, Bob)->messages.size(), before + 1);
    // A count of -1 has no end: the refusal holds until clearScriptsAndFaults() lifts it.
    m_server->refuseChatCommand(QStringLiteral("getChat"), QStringLiteral("chat not found"), -1);
    const QJsonObject chat { { QStringLiteral("chatName"), Bob } };
    QCOMPARE(alice->error(QStringLiteral("getChat"), chat), QStringLiteral("chat not found"));
    QCOMPARE(alice->error(QStringLiteral("getChat"), chat), QStringLiteral("chat not found"));
    m_server->clearScriptsAndFaults();
    QCOMPARE(alice->error(QStringLiteral("getChat"), chat), QString());
}

void XimssTestServerChatTest::controlsActAsOtherUsers()
{
    auto alice = chatClient(Alice);
    auto bob = chatClient(Bob);
    // Bob's side, steered by the test: a message, typing, presence.
    QCOMPARE(m_server->postChatMessage(Bob, Alice, QStringLiteral("from the test")), qint64(4));
    QVERIFY(matches(alice->takeEvents(),
        { R"(message {"msgID":4,"fromName":"bob@example.test","body":"from the test","nUnread":2})" }));
    QVERIFY(m_server->setChatState(Bob, Alice));
    QVERIFY(matches(alice->takeEvents(),
        { R"(chatUpdated {"chatName":"bob@example.test","chatState":{"userName":"bob@example.test","state":"typing"}})" }));
    // Presence is set for bob without his own client sending a status, and reaches alice because
    // of their dialog.
    QVERIFY(m_server->setChatPresence(Bob, true));
    QVERIFY(matches(alice->takeEvents(), { R"(userStatus {"userName":"bob@example.test","status":"on"})" }));
    QVERIFY(m_server->setChatPresence(Bob, false));
    const QVector<ChatDocument> offline = alice->takeEvents();
    QVERIFY(matches(offline, { "userStatus" }));
    // For a user who is offline the status is not a word but the date since when, in the mail date
    // format.
    QVERIFY(QDateTime::fromString(offline.first().body.value(QStringLiteral("status")).toString(), Qt::RFC2822Date)
                .isValid());
    // The first sender has no account, and carol is no member of the group. Both give 0 and no
    // message.
    QCOMPARE(m_server->postChatMessage(QStringLiteral("nobody"), Alice, QStringLiteral("x")), qint64(0));
    QCOMPARE(
        m_server->postChatMessage(QStringLiteral("carol"), QStringLiteral("project"), QStringLiteral("x")), qint64(0));

    // A ping to alice's sessions, answered by a pong.
    bob->takeEvents();
    // The result is the number of sessions that were sent a ping, here alice's only one. The pong
    // comes back as an ordinary command and is counted per session.
    QCOMPARE(m_server->pingChatSessions(Alice), 1);
    QVERIFY(matches(alice->takeEvents(), { "ping" }));
    QVERIFY(bob->takeEvents().isEmpty());
    QCOMPARE(alice->error(QStringLiteral("pong"), QJsonObject()), QString());
    QCOMPARE(m_server->chatPongs(alice->sessionId()), 1);

    // The client closes its chat session; the service ends the next one on its side. Either way
    // the next command finds no such task.
    QCOMPARE(alice->error(QStringLiteral("closeSession"), QJsonObject()), QString());
    QCOMPARE(alice->send(QStringLiteral("listChats"), QJsonObject()), QStringLiteral("async Object not found"));
    QVERIFY(!alice->openChatSession().isEmpty());
    QVERIFY(m_server->endChatSession(alice->sessionId()));
    // The first call has ended the session, so the second finds none to end.
    QVERIFY(!m_server->endChatSession(alice->sessionId()));
    QCOMPARE(alice->send(QStringLiteral("listChats"), QJsonObject()), QStringLiteral("async Object not found"));
    QVERIFY(!alice->openChatSession().isEmpty());
    QCOMPARE(alice->error(QStringLiteral("listChats"), QJsonObject()), QString());
}

void XimssTestServerChatTest::anEndedSessionGoesOfflineAndGetsNothing()
{
    auto alice = chatClient(Alice);
    auto bob = chatClient(Bob);
    // Bob is online while his chat session is "on", and goes offline with his XIMSS session.
    QCOMPARE(bob->error(QStringLiteral("setSessionStatus"), json(R"({"status":"on"})")), QString());
    QVERIFY(matches(alice->takeEvents(), { R"(userStatus {"userName":"bob@example.test","status":"on"})" }));
    // The whole XIMSS session ends here and not just the chat session in it. No status command is
    // sent; the server has to tell alice by itself.
    QVERIFY(m_server->endSession(bob->sessionId()));
    const QVector<ChatDocument> offline = alice->takeEvents();
    QVERIFY2(matches(offline, { R"(userStatus {"userName":"bob@example.test"})" }), qPrintable(listed(offline)));
    // The pattern above does not look at the status, so this check makes sure that it is no longer
    // "on".
    QVERIFY(offline.first().body.value(QStringLiteral("status")).toString() != QLatin1String("on"));
    // bob has no session left, but he still has the dialog, so the message is stored and the
    // command succeeds.
    QCOMPARE(alice->error(QStringLiteral("sendMessage"), json(R"({"chatName":"bob","body":"anyone?"})")), QString());
    // The ended session must not keep a task reference, or events for bob would still have
    // somewhere to go.
    QVERIFY(m_server->chatTaskRef(bob->sessionId()).isEmpty());
}

#endif

// As in the calls test, no display is needed to run this.
QTEST_GUILESS_MAIN(XimssTestServerChatTest)
#include "tst_ximssTestServerChat.moc"
