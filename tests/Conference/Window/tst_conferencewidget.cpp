// The conference window with alice's real chat core on the loopback server and its scripted
// conference router; bob takes part through his own chat core. The window's WebRTC side is
// the scripted session of this folder (our layer's real transports, producers and consumers
// that keep their state), so these tests read the signalling from the server's request log
// and the order of the media steps from the session's log: the start through the selector
// and the one retry of "peer already exists"; the joined sequence; consumers, tiles and their
// resumption, hidden tiles, paused tracks and consumers; ICE restarts; the buttons; the ways
// out of a conference and the teardown's order.

#include "../../Support/WindowWaits.h"
#include "ScriptedMediaSession.h"

#include "../../Management/Agent/Support/AgentTestSupport.h"
#include "../../Support/QuickItems.h"
#include "../../Support/ThemeTestSupport.h"

#include "AV/Camera/IVideoCaptureDevice.h"
#include "AV/Display/FrameDisplayerV2.h"
#include "AV/WebRtc/WebRtcVideoPlatform.h"
#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Application/ShellUi/QmlRegistration.h"
#include "ChatV2/ChatManager.h"
#include "Conference/MediaSoupNative/WebRtcMediaEngine.h"
#include "Conference/Panels/ConferenceChat.h"
#include "Conference/Panels/ConferenceMemberView.h"
#include "Conference/Widgets/ConferenceGrid.h"
#include "Conference/Widgets/LeaveConferenceWidget.h"
#include "Conference/Widgets/MediaDeviceSelector.h"
#include "Conference/Window/ConferenceWidget.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/ChatMemberItemModel.h"
#include "Forms/ChatV2/ChatViewMetaTypes.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/InputWidget.h"
#include "Forms/ChatV2/Widgets/Utils/UserMemberDelegate.h"
#include "Forms/UtilityClasses/QFontIconButton.h"

#include <LibFontAwesome/FontAwesome.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QListView>
#include <QMessageBox>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

namespace {

const QByteArray Fixture = R"({
    "server": { "domain": "example.test", "messengerTaskName": "messenger" },
    "accounts": [
        { "login": "alice", "password": "alice-password", "realName": "Alice Example" },
        { "login": "bob", "password": "bob-password", "realName": "Bob Example" }
    ],
    "chats": [
        { "group": "project", "subject": "Project <b>one</b>", "owner": "alice", "members": { "bob": "member" },
          "messages": [ { "from": "bob", "body": "Hello", "date": "2026-01-01T09:00:00Z" } ] }
    ]
})";

const QString Project = QStringLiteral("project@example.test");

ScriptedMedia::Log& mediaLog()
{
    static ScriptedMedia::Log log;
    return log;
}

template <typename T>
bool finished(const QFuture<T>& future)
{
    return MaerluneTest::waitFor([&future]() { return future.isFinished(); }, 15000);
}

/// A participant other than the window's user, through a chat core of its own.
struct Participant
{
    Participant(XimssTest::XimssTestServer& server, AgentTest::AccountsDb& accounts, const QString& login)
    {
        auto connection = QSharedPointer<XIMSSConnectionInfo>::create();
        connection->setAuthData(QStringLiteral("127.0.0.1"), login, login + QStringLiteral("-password"), server.port());
        connection->setSSL(false);
        connection->setUserName(login + QStringLiteral("@example.test"));
        agent = std::make_unique<Kestrune::Environment::XIMSSAgent>(accounts.db, connection);
        agent->initializeAccountData(connection);
        chat = agent->getPlugin<ChatV2::ChatManager>();
    }
    bool online()
    {
        agent->prepareState();
        return MaerluneTest::waitFor(
            [this] { return chat->sessionStatus() == ChatV2::ChatManager::MessengerSessionStatus::Online; }, 15000);
    }
    std::unique_ptr<Kestrune::Environment::XIMSSAgent> agent;
    ChatV2::ChatManager* chat = nullptr;
};

using TestSupport::itemsNamed;

QFontIconButton* button(QWidget& window, const char* name)
{
    return window.findChild<QFontIconButton*>(QLatin1String(name));
}

} // namespace

class tst_ConferenceWidget : public QObject
{
    Q_OBJECT

    XimssTest::XimssTestServer m_server;
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    QTemporaryDir m_dir;
    Kestrune::Environment::XIMSSAgent* m_alice = nullptr;
    std::unique_ptr<ChatManagerBridge> m_bridge;
    std::unique_ptr<Participant> m_bob;

    ChatItem* chat() { return &m_bridge->chatModel()->chatItem(Project); }

    /// The bodies of @p login's chat commands named @p eventName, oldest first.
    QList<QJsonObject> commands(const QString& login, const QString& eventName) const
    {
        const QStringList sessions = m_server.sessionIds(login);
        QList<QJsonObject> result;
        for (const auto& request : m_server.requests()) {
            if (!sessions.contains(request.sessionId)) {
                continue;
            }
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == QLatin1String("taskSendEvent")
                    && element.attribute(QStringLiteral("eventName")) == eventName) {
                    result << QJsonDocument::fromJson(element.text().toUtf8()).object();
                }
            }
        }
        return result;
    }
    /// The "info" of alice's "confSendEvent" commands of operation @p op.
    QList<QJsonObject> ops(const QString& op) const
    {
        QList<QJsonObject> result;
        for (const QJsonObject& body : commands(QStringLiteral("alice"), QStringLiteral("confSendEvent"))) {
            const QJsonObject info = body.value(QStringLiteral("info")).toObject();
            if (op.isEmpty() || info.value(QStringLiteral("op")).toString() == op) {
                result << info;
            }
        }
        return result;
    }
    /// The live scripted transport of type @p T (send or receive), or nullptr.
    template <typename T>
    static T* transportOf()
    {
        for (mediasoupclient::Transport* transport : mediaLog().transports) {
            if (auto* typed = dynamic_cast<T*>(transport)) {
                return typed;
            }
        }
        return nullptr;
    }

    QStringList opNames() const
    {
        QStringList names;
        for (const QJsonObject& info : ops(QString())) {
            names << info.value(QStringLiteral("op")).toString();
        }
        return names;
    }

    /// A conference created in @p window, its selector confirmed with the microphone on, until it
    /// is active with its send and receive transports (a failure fails the test).
    void startWithBothTransports(ConferenceWidget& window)
    {
        window.createConference(chat());
        QVERIFY(confirmSelector(window, true));
        QTRY_VERIFY_WITH_TIMEOUT(window.hasActiveConference(), 15000);
        QTRY_COMPARE(mediaLog().transports.size(), 2);
    }

    /// The user confirms the selector the window shows, with the microphone on or off and the
    /// camera given; false when no selector was shown.
    bool confirmSelector(ConferenceWidget& window, bool microphone, const CameraInfo& camera = CameraInfo())
    {
        // (Docked in a page, the window shows its selector over the page's window.)
        auto* selector = window.window()->findChild<MediaDeviceSelector*>();
        if (!selector) {
            return false;
        }
        AudioDeviceInfo mic;
        if (microphone) {
            mic.index = 0;
            mic.name = "Default microphone";
        }
        Q_EMIT selector->continueClicked(mic, camera, ScreenInfo());
        return true;
    }

    /// A conference started by alice in the window and joined by bob, who sends his audio and
    /// video; alice's window has consumers of both (bob's video paused at its producer).
    bool startWithBob(ConferenceWidget& window, bool microphone = true)
    {
        // Each step that fails says so: the function is used by many cases.
        const auto failed = [](const char* step) {
            qWarning("startWithBob: %s", step);
            return false;
        };
        window.createConference(chat());
        if (!confirmSelector(window, microphone)) {
            return failed("no device selector");
        }
        if (!MaerluneTest::waitFor([&] { return window.hasActiveConference(); }, 15000)) {
            return failed("the conference did not become active");
        }
        const int before = ops(QStringLiteral("recvTracks")).size();
        if (!finished(m_bob->chat->joinConference(Project))) {
            return failed("bob's join was not answered");
        }
        for (const char* kind : { "audio", "video" }) {
            QJsonObject data { { "kind", kind }, { "transportId", "send-project-bob" },
                { "rtpParameters",
                    QJsonObject { { "codecs",
                        QJsonArray { QJsonObject { { "mimeType", QStringLiteral("%1/x").arg(kind) } } } } } } };
            if (!finished(m_bob->chat->sendTrack(Project, data))) {
                return failed(qPrintable(QStringLiteral("bob's %1 track was not answered").arg(kind)));
            }
        }
        if (!MaerluneTest::waitFor([&] { return ops(QStringLiteral("recvTracks")).size() >= before + 2; }, 15000)) {
            qWarning() << "startWithBob: alice asked for" << ops(QStringLiteral("recvTracks")).size() - before
                       << "of bob's 2 tracks; her operations:" << ops(QString());
            return false;
        }
        return true;
    }

    /// The name the members panel of @p window shows on @p address's row; empty without a row.
    static QString memberRowName(ConferenceWidget& window, const QString& address)
    {
        auto* panel = window.findChild<ConferenceMemberView*>();
        auto* list = panel ? panel->findChild<QListView*>() : nullptr;
        QAbstractItemModel* model = list ? list->model() : nullptr;
        for (int row = 0; model && row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if (index.data(ChatMemberItemModel::UserNameRole).toString() == address) {
                return index.data(ChatMemberItemModel::DisplayNameRole).toString();
            }
        }
        return QString();
    }
    /// The author's name the conference chat's feed shows on @p address's first message.
    QString authorName(const QString& address)
    {
        MessageItemModel* model = chat()->messageModel();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if (index.data(MessageItemModel::UserNameRole).toString() == address) {
                return index.data(MessageItemModel::DisplayNameRole).toString();
            }
        }
        return QString();
    }

    /// A "consumerInfo" event as the router sends it to alice.
    void consumerInfo(const QJsonArray& options)
    {
        Q_EMIT m_bridge->manager()->confEvent(QJsonObject { { "chatName", Project },
            { "info", QJsonObject { { "type", "consumerInfo" }, { "consumerOptions", options } } } });
    }
    static QJsonObject description(
        const char* peer, const char* id, const char* kind, bool paused = false, bool refuse = false)
    {
        QJsonObject rtp { { "codecs", QJsonArray() } };
        if (refuse) {
            rtp.insert(QStringLiteral("refuse"), true);
        }
        return QJsonObject { { "peer", peer }, { "id", id }, { "kind", kind },
            { "producerId", QStringLiteral("p-%1").arg(QLatin1String(id)) }, { "producerPaused", paused },
            { "rtpParameters", rtp } };
    }
    /// Leaves the running conference of @p window through the prompt (no finishing).
    bool leave(ConferenceWidget& window, bool kill = false)
    {
        QSignalSpy finishedSpy(&window, &ConferenceWidget::conferenceFinished);
        button(window, "tbLeave")->click();
        auto* prompt = window.window()->findChild<LeaveConferenceWidget*>();
        if (!prompt) {
            return false;
        }
        Q_EMIT prompt->leaveClicked(kill);
        return MaerluneTest::waitFor([&finishedSpy] { return finishedSpy.size() == 1; }, 15000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("MAERLUNE_TEST_CAMERA", "1");
        // The conference chat's feed is a QML view: drawn in software, offscreen.
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
        // The QML types the program registers at its start: without them the chat's feed
        // does not load its messages ("Kestrune.Message" is not installed).
        qmlRegistration();
        AV::installWebRtcVideoPlatform();
        LibFontAwesome::InitializeResources();
        ChatViewModels::registerMetaTypes();
        ConferenceMedia::installSessionFactory([]() { return std::make_unique<ScriptedMedia::Session>(mediaLog()); });
        QVERIFY(m_server.loadFixtureJson(Fixture));
        QVERIFY(m_server.listen());
        m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("window-accounts"));
        QVERIFY(m_accounts->ok);
        QVERIFY(AgentManager::instance()->init(m_dir.path(), false));
        ChatV2::ChatManager::registerPlugin();

        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(
            QStringLiteral("127.0.0.1"), QStringLiteral("alice"), QStringLiteral("alice-password"), m_server.port());
        info->setSSL(false);
        info->setUserName(QStringLiteral("alice@example.test"));
        // Signed in as a new account is: the manager takes the agent on its authorisation.
        m_alice = AgentManager::instance()->createNewAgent(info);
        m_alice->prepareState();
        QTRY_VERIFY_WITH_TIMEOUT(AgentManager::instance()->getAgent(QStringLiteral("alice@example.test")), 30000);
        AgentManager::instance()->setCurrentAgentPeer(QStringLiteral("alice@example.test"));
        QCOMPARE(AgentManager::instance()->getCurrentAgent(), m_alice);
        QTRY_VERIFY_WITH_TIMEOUT(m_alice->getPlugin<ChatV2::ChatManager>(), 15000);
        m_bridge
            = std::make_unique<ChatManagerBridge>(m_alice->getPlugin<ChatV2::ChatManager>(), QSqlDatabase(), nullptr);
        QVERIFY(m_bridge->manager());
        QTRY_VERIFY_WITH_TIMEOUT(
            m_bridge->manager()->sessionStatus() == ChatV2::ChatManager::MessengerSessionStatus::Online, 30000);
        m_bridge->context().setSession(m_bridge->manager()->session());
        const auto list = m_bridge->manager()->listChats();
        QVERIFY(finished(list));
        for (const auto& data : list.result()) {
            m_bridge->context().createChatContext(data.chat);
            m_bridge->chatModel()->createItem(data.chat);
        }
        QCOMPARE(chat()->chatName(), Project);

        m_bob = std::make_unique<Participant>(m_server, *m_accounts, QStringLiteral("bob"));
        QVERIFY(m_bob->online());
    }
    void init()
    {
        mediaLog().clear();
        mediaLog().failThreads = false;
        m_server.clearRequests();
    }
    void cleanup()
    {
        // Nobody stays in the conference for the next test.
        for (const QString& login : { QStringLiteral("alice"), QStringLiteral("bob") }) {
            const std::optional<XimssTest::Chat> state = m_server.chat(login, Project);
            if (state && !state->conferencePeers.isEmpty()) {
                finished(m_bob->chat->leaveConference(Project, true));
                break;
            }
        }
        QTRY_VERIFY(!chat()->info().hasConference());
    }
    void cleanupTestCase()
    {
        m_bob.reset();
        m_bridge.reset();
        m_accounts.reset();
    }

    void creatingSendsTheJoinedSequenceAndTheOwnersLeaveFinishesInOrder();
    void consumersTilesAndTheirResumptionFollowTheEvents();
    void aFailedTransportRestartsIceAndAFailedRestartLeaves();
    void peersLeftAndPeerDisconnectedEndTheirParts();
    void peerAlreadyExistsIsRetriedOnceOtherErrorsAreNot();
    void mediaThatCannotStartAndTheAccountsExitEndTheConferenceCleanly();
    void theMediaButtonsPauseAndResumeTheOwnTracks();
    void nothingStartsWithoutTheUsersClick();
    void aJoinRightAfterALeaveStartsTheConferenceAgain_data();
    void aJoinRightAfterALeaveStartsTheConferenceAgain();
    void overOurMediaLayerTheSessionProducesBothTracks();
    void theWindowIsDarkInEveryTheme_data();
    void theBottomBarKeepsItsButtonsApartBesideTheSidePanel_data();
    void theBottomBarKeepsItsButtonsApartBesideTheSidePanel();
    void theUndockedWindowKeepsItsGeometryTheDockedOneSavesNone();
    void theSidePanelsShowTheirTimesComposerAndNamesWhole_data();
    void theSidePanelsShowTheirTimesComposerAndNamesWhole();
    void theWindowIsDarkInEveryTheme();
    void aTransportThatStaysFailedAfterItsRestartLeavesWithANotice();
    // Last: the unanswered request keeps alice's connection busy until it times out.
    void aRestartTheServerNeverAnswersLeavesWithANotice();
};

void tst_ConferenceWidget::creatingSendsTheJoinedSequenceAndTheOwnersLeaveFinishesInOrder()
{
    ConferenceWidget window;
    QVERIFY(!window.hasActiveConference());
    QCOMPARE(window.chatName(), QString());

    window.createConference(chat());
    // Cancelling the selector sends nothing.
    auto* first = window.findChild<MediaDeviceSelector*>();
    QVERIFY(first);
    Q_EMIT first->cancelClicked();
    QTRY_VERIFY(!window.findChild<MediaDeviceSelector*>());
    QTest::qWait(100);
    QVERIFY(commands(QStringLiteral("alice"), QStringLiteral("joinConference")).isEmpty());

    window.createConference(chat());
    QVERIFY(confirmSelector(window, true));
    QTRY_VERIFY_WITH_TIMEOUT(window.hasActiveConference(), 15000);
    const QList<QJsonObject> joins = commands(QStringLiteral("alice"), QStringLiteral("joinConference"));
    QCOMPARE(joins.size(), 1);
    QCOMPARE(joins.first().value(QStringLiteral("mode")).toString(), QStringLiteral("produce"));
    QCOMPARE(joins.first().value(QStringLiteral("type")).toString(), QStringLiteral("conference"));
    // An empty subject field: the chat's display name.
    QCOMPARE(joins.first().value(QStringLiteral("subject")).toString(), chat()->displayName());
    QCOMPARE(window.chatName(), Project);

    // The joined sequence: capabilities, the send transport's connect, audio, then video paused
    // (camera and screen off); the microphone is on, so the audio is not.
    // (The microphone's state was told first, as its button was set from the selector.)
    QTRY_COMPARE(opNames().mid(opNames().indexOf(QStringLiteral("rtpCapabilities")), 4),
        (QStringList { "rtpCapabilities", "connectTransport", "sendTrack", "sendTrack" }));
    QCOMPARE(ops(QStringLiteral("rtpCapabilities"))
                 .first()
                 .value(QStringLiteral("rtpCapabilities"))
                 .toObject()
                 .value(QStringLiteral("codecs"))
                 .toArray()
                 .first()
                 .toObject()
                 .value(QStringLiteral("mimeType"))
                 .toString(),
        QStringLiteral("audio/opus"));
    const QJsonObject connect = ops(QStringLiteral("connectTransport")).first();
    QCOMPARE(connect.value(QStringLiteral("id")).toString(), QStringLiteral("send-project-alice"));
    QCOMPARE(connect.value(QStringLiteral("dtlsParameters")).toObject().value(QStringLiteral("role")).toString(),
        QStringLiteral("client"));
    const QList<QJsonObject> tracks = ops(QStringLiteral("sendTrack"));
    QCOMPARE(tracks.at(0).value(QStringLiteral("kind")).toString(), QStringLiteral("audio"));
    QCOMPARE(tracks.at(0).value(QStringLiteral("transportId")).toString(), QStringLiteral("send-project-alice"));
    QVERIFY(!tracks.at(0).value(QStringLiteral("appData")).toObject().contains(QStringLiteral("paused")));
    QCOMPARE(tracks.at(1).value(QStringLiteral("kind")).toString(), QStringLiteral("video"));
    QCOMPARE(
        tracks.at(1).value(QStringLiteral("appData")).toObject().value(QStringLiteral("paused")), QJsonValue(true));
    const QStringList steps = mediaLog().steps();
    QVERIFY(steps.indexOf("start") < steps.indexOf("load device"));
    QVERIFY(steps.indexOf("create send transport send-project-alice")
        < steps.indexOf("create recv transport recv-project-alice"));
    QVERIFY(steps.indexOf("produce audio") < steps.indexOf("produce video"));
    QVERIFY(steps.contains("start microphone 0"));
    QVERIFY(steps.contains("pause producer video"));

    // The router's answer to the own tracks makes the own tile (audio on, video muted); the
    // own tracks are never asked for.
    auto* grid = window.findChild<ConferenceGrid*>();
    QTRY_VERIFY(grid->contains(QStringLiteral("alice")));
    QCOMPARE(window.audioStates(), (QMap<QString, bool> { { "alice", true } }));
    // The own address is in no address book: the own tile still has the account's initials
    // and name.
    QCOMPARE(grid->displayer(QStringLiteral("alice"))->initials(), QStringLiteral("AE"));
    QCOMPARE(grid->displayer(QStringLiteral("alice"))->elidedCaption(), QStringLiteral("Alice Example"));
    QTest::qWait(200);
    QVERIFY(ops(QStringLiteral("recvTracks")).isEmpty());
    // The title carries the subject as plain text.
    QCOMPARE(window.windowTitle(), QStringLiteral("Maerlune | Conference: ") + chat()->displayName());
    QVERIFY(window.windowTitle().contains(QStringLiteral("<b>")));

    // The owner leaves and finishes the conference for everybody.
    mediaLog().clear();
    QSignalSpy finishedSpy(&window, &ConferenceWidget::conferenceFinished);
    QVERIFY(leave(window, true));
    QCOMPARE(finishedSpy.size(), 1);
    const QList<QJsonObject> leaves = commands(QStringLiteral("alice"), QStringLiteral("leaveConference"));
    QCOMPARE(leaves.size(), 1);
    QCOMPARE(leaves.first().value(QStringLiteral("killConference")), QJsonValue(true));
    QVERIFY(!window.hasActiveConference());
    QVERIFY(!window.isVisible());
    QVERIFY(grid->names().isEmpty());
    const QStringList teardown = mediaLog().steps();
    const QStringList order { "stop speaker", "stop microphone", "close producer audio", "close producer video",
        "release local media", "close transport recv-project-alice", "close transport send-project-alice",
        "release device", "release audio modules", "release factory", "stop threads" };
    int last = -1;
    for (const QString& step : order) {
        const int at = teardown.indexOf(step);
        QVERIFY2(at > last, qPrintable(step + QStringLiteral(" in ") + teardown.join(QStringLiteral(", "))));
        last = at;
    }
    // A second leave (a late disconnect) tears down nothing more.
    mediaLog().clear();
    window.onPeerDisconnected(QJsonObject { { "chatName", Project } });
    QVERIFY(mediaLog().steps().isEmpty());
}

void tst_ConferenceWidget::consumersTilesAndTheirResumptionFollowTheEvents()
{
    ConferenceWidget window;
    window.resize(900, 700);
    QVERIFY(startWithBob(window));
    auto* grid = window.findChild<ConferenceGrid*>();
    QTRY_VERIFY(grid->contains(QStringLiteral("bob")));
    // bob is in none of alice's address books: his tile, his member row and his chat messages
    // are all named by the name he gave himself (the tile once the member list has come).
    QTRY_COMPARE(grid->displayer(QStringLiteral("bob"))->elidedCaption(), QStringLiteral("Bob Example"));
    QTRY_COMPARE(memberRowName(window, QStringLiteral("bob@example.test")), QStringLiteral("Bob Example"));
    QTRY_COMPARE(authorName(QStringLiteral("bob@example.test")), QStringLiteral("Bob Example"));
    // Each of bob's tracks is asked for on the receive transport.
    const QList<QJsonObject> asked = ops(QStringLiteral("recvTracks"));
    QCOMPARE(asked.size(), 2);
    for (const QJsonObject& request : asked) {
        QCOMPARE(request.value(QStringLiteral("transportId")).toString(), QStringLiteral("recv-project-alice"));
        QCOMPARE(request.value(QStringLiteral("ids")).toArray().size(), 1);
    }
    const QString bobAudio = asked.at(0).value(QStringLiteral("ids")).toArray().first().toString();
    const QString bobVideo = asked.at(1).value(QStringLiteral("ids")).toArray().first().toString();

    // Consumers: the own entry, a malformed entry and a refused one are skipped; bob's audio
    // and video (paused at its producer) are made; the first consume connects the receive
    // transport.
    const int resumesBefore = ops(QStringLiteral("resumeConsumers")).size();
    consumerInfo(QJsonArray { description("alice", "c-alice-a", "audio"), QStringLiteral("not an object"),
        QJsonObject { { "kind", "audio" } }, description("bob", "c-bob-bad", "audio", false, true),
        description("bob", "c-bob-a", "audio"), description("bob", "c-bob-v", "video", true) });
    QCOMPARE(window.consumerPeers(), QStringList { "bob" });
    QVERIFY(window.consumersOf(QStringLiteral("bob")).audioConsumer);
    QVERIFY(window.consumersOf(QStringLiteral("bob")).videoConsumer);
    QVERIFY(!mediaLog().steps().contains(QStringLiteral("consume c-alice-a audio")));
    QTRY_VERIFY(ops(QStringLiteral("connectTransport")).size() == 2);
    QCOMPARE(ops(QStringLiteral("connectTransport")).last().value(QStringLiteral("id")).toString(),
        QStringLiteral("recv-project-alice"));
    // Audio, then the visible video, are asked to flow.
    QTRY_COMPARE(ops(QStringLiteral("resumeConsumers")).size(), resumesBefore + 2);
    const QList<QJsonObject> resumes = ops(QStringLiteral("resumeConsumers")).mid(resumesBefore);
    QCOMPARE(resumes.at(0).value(QStringLiteral("ids")).toArray(), (QJsonArray { "c-bob-a" }));
    QCOMPARE(resumes.at(1).value(QStringLiteral("ids")).toArray(), (QJsonArray { "c-bob-v" }));

    // A later "consumerInfo" of nobody new asks again for the known participants' audio and
    // visible video.
    consumerInfo(QJsonArray { description("alice", "c-alice-v", "video") });
    QTRY_COMPARE(ops(QStringLiteral("resumeConsumers")).size(), resumesBefore + 4);

    // Bob mutes and unmutes his microphone: tile and member list follow; a paused track of an
    // unknown id changes nothing.
    QVERIFY(finished(m_bob->chat->pauseTrack(Project, QJsonObject { { "id", bobAudio } })));
    QTRY_COMPARE(window.audioStates().value(QStringLiteral("bob")), false);
    Q_EMIT m_bridge->manager()->confEvent(QJsonObject { { "chatName", Project },
        { "info",
            QJsonObject {
                { "type", "trackResumed" }, { "track", QJsonObject { { "id", "nope" }, { "peer", "bob" } } } } } });
    QCOMPARE(window.audioStates().value(QStringLiteral("bob")), false);
    QVERIFY(finished(m_bob->chat->resumeTrack(Project, QJsonObject { { "id", bobAudio } })));
    QTRY_COMPARE(window.audioStates().value(QStringLiteral("bob")), true);
    Q_UNUSED(bobVideo)

    // The server pauses a consumer; ids of no consumer change nothing; unknown event types
    // and events without info are ignored.
    Q_EMIT m_bridge->manager()->confEvent(QJsonObject { { "chatName", Project },
        { "info", QJsonObject { { "type", "consumersPaused" }, { "ids", QJsonArray { "c-bob-v", "c-zed" } } } } });
    QVERIFY(mediaLog().steps().contains(QStringLiteral("pause consumer c-bob-v")));
    QVERIFY(!mediaLog().steps().contains(QStringLiteral("pause consumer c-bob-a")));
    Q_EMIT m_bridge->manager()->confEvent(
        QJsonObject { { "chatName", Project }, { "info", QJsonObject { { "type", "ConsumerInfo" } } } });
    Q_EMIT m_bridge->manager()->confEvent(QJsonObject { { "chatName", Project } });
    QCOMPARE(window.consumerPeers(), QStringList { "bob" });

    // Hidden tiles pause their video; shown again, it is resumed.
    const int pausesBefore = ops(QStringLiteral("pauseConsumers")).size();
    grid->setViewType(ConferenceGrid::Single);
    if (grid->hiddenFrames().contains(QStringLiteral("bob"))) {
        QTRY_COMPARE(ops(QStringLiteral("pauseConsumers")).size(), pausesBefore + 1);
        QCOMPARE(ops(QStringLiteral("pauseConsumers")).last().value(QStringLiteral("ids")).toArray(),
            (QJsonArray { "c-bob-v" }));
        const int before = ops(QStringLiteral("resumeConsumers")).size();
        grid->setViewType(ConferenceGrid::Grid);
        QTRY_COMPARE(ops(QStringLiteral("resumeConsumers")).size(), before + 1);
    } else {
        grid->nextPage();
        QTRY_COMPARE(ops(QStringLiteral("pauseConsumers")).size(), pausesBefore + 1);
    }

    // Leaving without finishing: bob's conference goes on.
    mediaLog().clear();
    QVERIFY(leave(window));
    QVERIFY(!commands(QStringLiteral("alice"), QStringLiteral("leaveConference"))
                 .last()
                 .contains(QStringLiteral("killConference")));
    // Consumers are closed with their sinks off before their transport closes.
    const QStringList steps = mediaLog().steps();
    QVERIFY(steps.indexOf("remove sinks c-bob-v") >= 0);
    QVERIFY(steps.indexOf("remove sinks c-bob-v") < steps.indexOf("close consumer c-bob-v"));
    QVERIFY(steps.indexOf("close consumer c-bob-v") < steps.indexOf("close transport recv-project-alice"));
    QVERIFY(steps.indexOf("delete consumer c-bob-a") < steps.indexOf("stop threads"));
    QVERIFY(window.consumerPeers().isEmpty());
    QVERIFY(window.audioStates().isEmpty());
    QVERIFY(
        m_server.chat(QStringLiteral("bob"), Project)->conferencePeers.contains(QStringLiteral("bob@example.test")));
}

void tst_ConferenceWidget::aFailedTransportRestartsIceAndAFailedRestartLeaves()
{
    ConferenceWidget window;
    startWithBothTransports(window);
    if (QTest::currentTestFailed())
        return;

    // The send transport fails twice (reported from another thread, as the library does);
    // each failure asks for a restart and each answer restarts ICE on that transport.
    auto* send = transportOf<ScriptedMedia::SendTransport>();
    QVERIFY(send);
    for (int round = 1; round <= 2; ++round) {
        std::thread([send]() {
            send->report("connected");
            send->report("failed");
        }).join();
        QTRY_COMPARE(ops(QStringLiteral("restartIce")).size(), round);
        QCOMPARE(ops(QStringLiteral("restartIce")).last().value(QStringLiteral("transportId")).toString(),
            QStringLiteral("send-project-alice"));
        QTRY_COMPARE(mediaLog().steps().filter(QStringLiteral("restart ice send-project-alice")).size(), round);
    }
    // Parameters for a transport we do not have change nothing.
    Q_EMIT m_bridge->manager()->confEvent(QJsonObject { { "chatName", Project },
        { "info",
            QJsonObject { { "type", "iceParameters" }, { "transportId", "send-project-bob" },
                { "iceParameters", QJsonObject { { "password", "x" } } } } } });
    QCOMPARE(mediaLog().steps().filter(QStringLiteral("restart ice")).size(), 2);

    // A refused restart leaves the conference locally, telling the server nothing.
    m_server.refuseChatCommand(QStringLiteral("confSendEvent"), QStringLiteral("transport gone"));
    QSignalSpy finishedSpy(&window, &ConferenceWidget::conferenceFinished);
    std::thread([send]() {
        send->report("connected");
        send->report("failed");
    }).join();
    QTRY_COMPARE_WITH_TIMEOUT(finishedSpy.size(), 1, 15000);
    QVERIFY(!window.hasActiveConference());
    QVERIFY(commands(QStringLiteral("alice"), QStringLiteral("leaveConference")).isEmpty());
    m_server.refuseChatCommand(QStringLiteral("confSendEvent"), QString());
}

void tst_ConferenceWidget::aRestartTheServerNeverAnswersLeavesWithANotice()
{
    // The server is gone (killed): the request for new ICE parameters is never answered. The
    // conference is left locally after a bounded wait, with a notice; it does not hang on
    // with frozen tiles.
    ConferenceWidget window;
    startWithBothTransports(window);
    if (QTest::currentTestFailed())
        return;
    auto* recv = transportOf<ScriptedMedia::RecvTransport>();
    QVERIFY(recv);
    // (The server neither handles nor answers any event from now on, as if it were gone: the
    // chat's acknowledgement of a message may go before the request for new ICE parameters.)
    m_server.injectFault(XimssTest::Fault::noAnswer().forTag(QStringLiteral("taskSendEvent")).always());
    QSignalSpy finishedSpy(&window, &ConferenceWidget::conferenceFinished);
    std::thread([recv]() {
        recv->report("connected");
        recv->report("failed");
    }).join();
    QTRY_COMPARE_WITH_TIMEOUT(finishedSpy.size(), 1, 20000);
    QVERIFY(!window.hasActiveConference());
    QVERIFY(mediaLog().steps().filter(QStringLiteral("restart ice")).isEmpty());
    QMessageBox* notice = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
            notice = box;
        }
    }
    if (!notice) {
        notice = window.window()->findChild<QMessageBox*>(QStringLiteral("ConferenceError"));
    }
    QVERIFY(notice);
    QCOMPARE(notice->text(), QStringLiteral("The connection to the conference was lost."));
    notice->close();
    m_server.clearScriptsAndFaults();
}

void tst_ConferenceWidget::aTransportThatStaysFailedAfterItsRestartLeavesWithANotice()
{
    // A refused DTLS handshake (the server's certificate is not the one it announced) keeps
    // the transport failed whatever ICE does: after its restart the user is told and the
    // conference is left, the server told too.
    ConferenceWidget window;
    startWithBothTransports(window);
    if (QTest::currentTestFailed())
        return;
    auto* send = transportOf<ScriptedMedia::SendTransport>();
    QVERIFY(send);
    QSignalSpy finishedSpy(&window, &ConferenceWidget::conferenceFinished);
    std::thread([send]() { send->report("failed"); }).join();
    QTRY_COMPARE(mediaLog().steps().filter(QStringLiteral("restart ice send-project-alice")).size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(finishedSpy.size(), 1, 30000);
    QVERIFY(!window.hasActiveConference());
    QCOMPARE(commands(QStringLiteral("alice"), QStringLiteral("leaveConference")).size(), 1);
    QMessageBox* notice = window.window()->findChild<QMessageBox*>(QStringLiteral("ConferenceError"));
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
            notice = box;
        }
    }
    QVERIFY(notice);
    QCOMPARE(notice->text(),
        QStringLiteral("The media connection to the conference failed and could not be restored. You have left the "
                       "conference."));
    notice->close();
}

void tst_ConferenceWidget::peersLeftAndPeerDisconnectedEndTheirParts()
{
    ConferenceWidget window;
    QVERIFY(startWithBob(window));
    auto* grid = window.findChild<ConferenceGrid*>();
    consumerInfo(QJsonArray { description("bob", "c-bob-a", "audio"), description("bob", "c-bob-v", "video") });
    QTRY_VERIFY(grid->contains(QStringLiteral("bob")));

    // An unknown participant leaving changes nothing; bob leaving closes his consumers and
    // removes his tile and audio state.
    Q_EMIT m_bridge->manager()->confEvent(QJsonObject { { "chatName", Project },
        { "info", QJsonObject { { "type", "peersLeft" }, { "peerIds", QJsonArray { "dave", 7 } } } } });
    QCOMPARE(window.consumerPeers(), QStringList { "bob" });
    QVERIFY(finished(m_bob->chat->leaveConference(Project, false)));
    QTRY_VERIFY(!grid->contains(QStringLiteral("bob")));
    QVERIFY(window.consumerPeers().isEmpty());
    QVERIFY(!window.audioStates().contains(QStringLiteral("bob")));
    QVERIFY(mediaLog().steps().contains(QStringLiteral("close consumer c-bob-a")));
    QVERIFY(window.hasActiveConference());

    // The leave prompt is open when the server disconnects alice: the conference ends
    // locally (nothing sent) and the prompt closes with it.
    button(window, "tbLeave")->click();
    QVERIFY(window.findChild<LeaveConferenceWidget*>());
    QSignalSpy finishedSpy(&window, &ConferenceWidget::conferenceFinished);
    QVERIFY(finished(m_bob->chat->joinConference(Project)));
    QVERIFY(finished(m_bob->chat->leaveConference(Project, true)));
    QTRY_COMPARE_WITH_TIMEOUT(finishedSpy.size(), 1, 15000);
    QVERIFY(!window.hasActiveConference());
    QTRY_VERIFY(!window.findChild<LeaveConferenceWidget*>());
    QVERIFY(commands(QStringLiteral("alice"), QStringLiteral("leaveConference")).isEmpty());
}

void tst_ConferenceWidget::peerAlreadyExistsIsRetriedOnceOtherErrorsAreNot()
{
    // A conference runs (bob); alice's old session is still counted by the server.
    QVERIFY(finished(m_bob->chat->createConference(Project, QStringLiteral("Standup"))));
    QVERIFY(finished(m_bridge->manager()->joinConference(Project)));
    QTRY_VERIFY(chat()->info().hasConference());
    m_server.clearRequests();

    ConferenceWidget window;
    m_server.refuseChatCommand(QStringLiteral("joinConference"), QStringLiteral("peer already exists"));
    window.joinToConference(chat());
    QVERIFY(confirmSelector(window, false));
    QTRY_VERIFY_WITH_TIMEOUT(window.hasActiveConference(), 15000);
    const QList<QJsonObject> joins = commands(QStringLiteral("alice"), QStringLiteral("joinConference"));
    QCOMPARE(joins.size(), 2);
    for (const QJsonObject& join : joins) {
        QCOMPARE(join.value(QStringLiteral("mode")).toString(), QStringLiteral("consume"));
    }
    const QList<QJsonObject> leaves = commands(QStringLiteral("alice"), QStringLiteral("leaveConference"));
    QCOMPARE(leaves.size(), 1);
    QVERIFY(!leaves.first().contains(QStringLiteral("killConference")));
    // With the microphone off the audio is announced paused.
    QTRY_COMPARE(ops(QStringLiteral("sendTrack")).size(), 2);
    QCOMPARE(ops(QStringLiteral("sendTrack")).first().value(QStringLiteral("appData")).toObject().value("paused"),
        QJsonValue(true));
    QVERIFY(leave(window));

    // Any other refusal is not retried, and nothing starts.
    m_server.clearRequests();
    m_server.refuseChatCommand(QStringLiteral("joinConference"), QStringLiteral("conference is full"));
    window.joinToConference(chat());
    QVERIFY(confirmSelector(window, true));
    QTRY_COMPARE(commands(QStringLiteral("alice"), QStringLiteral("joinConference")).size(), 1);
    QTest::qWait(300);
    QCOMPARE(commands(QStringLiteral("alice"), QStringLiteral("joinConference")).size(), 1);
    QVERIFY(commands(QStringLiteral("alice"), QStringLiteral("leaveConference")).isEmpty());
    QVERIFY(!window.hasActiveConference());
}

void tst_ConferenceWidget::mediaThatCannotStartAndTheAccountsExitEndTheConferenceCleanly()
{
    // Threads that cannot start: an error is shown and the conference is left (told to the
    // server); the process goes on.
    {
        ConferenceWidget window;
        mediaLog().failThreads = true;
        QSignalSpy finishedSpy(&window, &ConferenceWidget::conferenceFinished);
        window.createConference(chat());
        QVERIFY(confirmSelector(window, true));
        QTRY_COMPARE_WITH_TIMEOUT(finishedSpy.size(), 1, 15000);
        QVERIFY(!window.hasActiveConference());
        auto* error = window.findChild<QMessageBox*>(QStringLiteral("ConferenceError"));
        QVERIFY(error);
        QVERIFY(!error->text().isEmpty());
        QTRY_COMPARE(commands(QStringLiteral("alice"), QStringLiteral("leaveConference")).size(), 1);
        QVERIFY(mediaLog().steps().filter(QStringLiteral("create")).isEmpty());
    }
    mediaLog().failThreads = false;
    mediaLog().clear();
    QTRY_VERIFY(!chat()->info().hasConference());

    // The account's exit tears an active conference down and leaves the window as it is.
    ConferenceWidget window;
    QSignalSpy finishedSpy(&window, &ConferenceWidget::conferenceFinished);
    Q_EMIT m_alice->readyExit();
    QVERIFY(mediaLog().steps().isEmpty());
    window.createConference(chat());
    QVERIFY(confirmSelector(window, true));
    QTRY_VERIFY_WITH_TIMEOUT(window.hasActiveConference(), 15000);
    QVERIFY(window.isVisible());
    Q_EMIT m_alice->readyExit();
    QVERIFY(!window.hasActiveConference());
    QVERIFY(mediaLog().steps().contains(QStringLiteral("stop threads")));
    QVERIFY(window.isVisible());
    QCOMPARE(finishedSpy.size(), 0);
}

void tst_ConferenceWidget::theMediaButtonsPauseAndResumeTheOwnTracks()
{
    const QList<CameraInfo> cameras = AV::IVideoCaptureDevice::actualCameraInfoList();
    QVERIFY(!cameras.isEmpty());
    ConferenceWidget window;
    window.createConference(chat());
    QVERIFY(confirmSelector(window, true, cameras.first()));
    QTRY_VERIFY_WITH_TIMEOUT(window.hasActiveConference(), 15000);
    QTRY_COMPARE(ops(QStringLiteral("sendTrack")).size(), 2);
    // The camera is on: the video is announced unpaused and the camera's frames reach the
    // local source.
    QVERIFY(!ops(QStringLiteral("sendTrack")).at(1).value(QStringLiteral("appData")).toObject().contains("paused"));
    QTRY_VERIFY_WITH_TIMEOUT(mediaLog().frames > 3, 10000);
    QTRY_VERIFY(window.findChild<ConferenceGrid*>()->contains(QStringLiteral("alice")));
    QTRY_VERIFY(!window.audioStates().isEmpty());

    // The own tracks' ids come from the router's answers to the own sends.
    QFontIconButton* camera = button(window, "tbCamera");
    QFontIconButton* microphone = button(window, "tbMicrophone");
    QVERIFY(camera->isChecked() && microphone->isChecked());
    const int pausesBefore = ops(QStringLiteral("pauseTrack")).size();
    camera->setChecked(false);
    QTRY_COMPARE(ops(QStringLiteral("pauseTrack")).size(), pausesBefore + 1);
    QVERIFY(!ops(QStringLiteral("pauseTrack")).last().value(QStringLiteral("id")).toString().isEmpty());
    QVERIFY(mediaLog().steps().contains(QStringLiteral("pause producer video")));
    const int frames = mediaLog().frames;
    QTest::qWait(300);
    QVERIFY(mediaLog().frames - frames <= 1);

    microphone->setChecked(false);
    QTRY_COMPARE(ops(QStringLiteral("pauseTrack")).size(), pausesBefore + 2);
    QVERIFY(mediaLog().steps().contains(QStringLiteral("pause producer audio")));
    QVERIFY(mediaLog().steps().contains(QStringLiteral("stop microphone")));
    QTRY_COMPARE(window.audioStates().value(QStringLiteral("alice")), false);

    // Both on again: resume requests and the camera runs again.
    const int resumesBefore = ops(QStringLiteral("resumeTrack")).size();
    microphone->setChecked(true);
    camera->setChecked(true);
    QTRY_COMPARE(ops(QStringLiteral("resumeTrack")).size(), resumesBefore + 2);
    QTRY_VERIFY_WITH_TIMEOUT(mediaLog().frames > frames + 3, 10000);

    // Every capture stops with the conference.
    QVERIFY(leave(window));
    const int after = mediaLog().frames;
    QTest::qWait(300);
    QCOMPARE(mediaLog().frames, after);
}

void tst_ConferenceWidget::aJoinRightAfterALeaveStartsTheConferenceAgain_data()
{
    // The server answers the leave and tells the leaver "peerDisconnected" (the test server
    // sends the event first). The late answer ran the leave a second time: it cancelled the new
    // join, whose "peerJoined" was then ignored. Also with the disconnection made to arrive
    // before anything else.
    QTest::addColumn<bool>("disconnectedFirst");
    QTest::newRow("as the server sends them") << false;
    QTest::newRow("the disconnection at once") << true;
}

void tst_ConferenceWidget::aJoinRightAfterALeaveStartsTheConferenceAgain()
{
    // A person who leaves and joins again at once (in the same turn of the event loop as the
    // end of the leave) is in the conference again.
    QFETCH(bool, disconnectedFirst);
    ConferenceWidget window;
    QVERIFY(startWithBob(window));
    QSignalSpy finishedSpy(&window, &ConferenceWidget::conferenceFinished);
    bool confirmed = false;
    connect(&window, &ConferenceWidget::conferenceFinished, this, [&]() {
        if (finishedSpy.size() == 1) {
            window.joinToConference(chat());
            confirmed = confirmSelector(window, false);
        }
    });
    button(window, "tbLeave")->click();
    auto* prompt = window.window()->findChild<LeaveConferenceWidget*>();
    QVERIFY(prompt);
    const int joinsBefore = commands(QStringLiteral("alice"), QStringLiteral("joinConference")).size();
    const int capabilitiesBefore = ops(QStringLiteral("rtpCapabilities")).size();
    Q_EMIT prompt->leaveClicked(false); // the leave is asked for; its answer is on its way
    if (disconnectedFirst) {
        Q_EMIT m_bridge->manager()->peerDisconnected(
            QJsonObject { { QStringLiteral("chatName"), Project }, { QStringLiteral("info"), QJsonObject() } });
        QCOMPARE(finishedSpy.size(), 1);
    }
    QTRY_VERIFY(confirmed);
    QTRY_COMPARE(commands(QStringLiteral("alice"), QStringLiteral("joinConference")).size(), joinsBefore + 1);
    QTRY_VERIFY_WITH_TIMEOUT(window.hasActiveConference(), 15000);
    // The answer to the old leave, come meanwhile, ended nothing.
    QCOMPARE(finishedSpy.size(), 1);
    QTRY_COMPARE(ops(QStringLiteral("rtpCapabilities")).size(), capabilitiesBefore + 1);
    disconnect(&window, &ConferenceWidget::conferenceFinished, this, nullptr);
    QVERIFY(leave(window));
}

void tst_ConferenceWidget::nothingStartsWithoutTheUsersClick()
{
    // Alice's chat core joins by itself (another client of hers): the window starts nothing.
    ConferenceWidget window;
    QSignalSpy joined(m_bridge->manager(), &ChatV2::ChatManager::peerJoined);
    QVERIFY(finished(m_bridge->manager()->createConference(Project, QStringLiteral("Elsewhere"))));
    // The joined event reaches the window (its slot runs before the spy's) and starts nothing.
    QTRY_COMPARE(joined.size(), 1);
    QVERIFY(!window.hasActiveConference());
    QVERIFY(mediaLog().steps().isEmpty());
    // Also when the window was bound to the chat by an earlier selector it was cancelled.
    window.joinToConference(chat());
    auto* selector = window.findChild<MediaDeviceSelector*>();
    QVERIFY(selector);
    Q_EMIT selector->cancelClicked();
    QVERIFY(finished(m_bridge->manager()->leaveConference(Project, false)));
    QVERIFY(finished(m_bridge->manager()->createConference(Project, QStringLiteral("Again"))));
    QTRY_COMPARE(joined.size(), 2);
    QVERIFY(!window.hasActiveConference());
    QVERIFY(finished(m_bridge->manager()->leaveConference(Project, true)));
}

void tst_ConferenceWidget::overOurMediaLayerTheSessionProducesBothTracks()
{
    // The window's default session: our mediasoup layer over the WebRTC engine (fake audio
    // devices), against the scripted router's parameters.
    ConferenceMedia::installSessionFactory({});
    Conference::installWebRtcMediaEngine();
    ConferenceWidget window;
    window.createConference(chat());
    QVERIFY(confirmSelector(window, true));
    QTRY_VERIFY_WITH_TIMEOUT(window.hasActiveConference(), 15000);
    // Both tracks are announced with the layer's RTP parameters in the router's codecs.
    auto announced = [this](const QString& kind) {
        for (const QJsonObject& track : ops(QStringLiteral("sendTrack"))) {
            if (track.value(QStringLiteral("kind")).toString() == kind) {
                return track.value(QStringLiteral("rtpParameters"))
                    .toObject()
                    .value(QStringLiteral("codecs"))
                    .toArray()
                    .first()
                    .toObject()
                    .value(QStringLiteral("mimeType"))
                    .toString()
                    .toLower();
            }
        }
        return QString();
    };
    QTRY_COMPARE_WITH_TIMEOUT(announced(QStringLiteral("video")), QStringLiteral("video/vp8"), 15000);
    QCOMPARE(announced(QStringLiteral("audio")), QStringLiteral("audio/opus"));
    QVERIFY(!ops(QStringLiteral("connectTransport")).isEmpty());
    QVERIFY(leave(window));
    ConferenceMedia::installSessionFactory([]() { return std::make_unique<ScriptedMedia::Session>(mediaLog()); });
}

void tst_ConferenceWidget::theWindowIsDarkInEveryTheme_data()
{
    QTest::addColumn<QString>("theme");
    QTest::newRow("light") << QStringLiteral("Light");
    QTest::newRow("dark") << QStringLiteral("Space");
}

void tst_ConferenceWidget::theWindowIsDarkInEveryTheme()
{
    // The window with bob's tile and the members panel open, under the application's style
    // sheet: header and bottom bar dark (as the selector), whatever the theme; pictures when
    // MAERLUNE_SCREENSHOT_DIR names a folder.
    QFETCH(QString, theme);
    ThemeTest::apply(theme);
    ConferenceWidget window;
    QVERIFY(startWithBob(window));
    // (Sized after the start, which restores the size a window of an earlier test left.)
    window.resize(1000, 640);
    consumerInfo(QJsonArray { description("bob", "c-bob-a", "audio"), description("bob", "c-bob-v", "video") });
    button(window, "tbMembers")->click();
    QVERIFY(MaerluneTest::waitForWindowExposed(&window));
    QTest::qWait(300);
    const QImage image = window.grab().toImage();
    const QRgb dark = QColor(0x22, 0x23, 0x25).rgb();
    auto* header = window.findChild<QFrame*>(QStringLiteral("frameHeader"));
    auto* bottom = window.findChild<QFrame*>(QStringLiteral("frBottomPanel"));
    QVERIFY(header && bottom);
    const QPoint inHeader = header->mapTo(&window, QPoint(header->width() / 2, 2));
    const QPoint inBottom = bottom->mapTo(&window, QPoint(bottom->width() / 2 + 20, 2));
    QCOMPARE(image.pixel(inHeader), dark);
    QCOMPARE(image.pixel(inBottom), dark);
    // The tiles paint the grid's colour in their corners themselves (they are opaque, nothing
    // behind them is painted under their frames): the colour they are given is the one the
    // style sheet gives the grid, the one beside them. bob's tile, without a frame yet, shows
    // it all over (alice's own, speaking, has the green ring in its corners).
    auto* grid = window.findChild<ConferenceGrid*>();
    QVERIFY(grid && grid->names().size() == 2);
    for (const QString& name : grid->names()) {
        AV::FrameDisplayerV2* tile = grid->displayer(name);
        QVERIFY(tile->isVisible());
        QCOMPARE(tile->backdrop().rgb(), dark);
        QVERIFY(tile->testAttribute(Qt::WA_OpaquePaintEvent));
        QCOMPARE(image.pixel(tile->mapTo(&window, QPoint(-3, tile->height() / 2))), dark);
    }
    AV::FrameDisplayerV2* bobsTile = grid->displayer(QStringLiteral("bob"));
    for (const QPoint& point : { QPoint(0, 0), QPoint(bobsTile->width() / 2, bobsTile->height() / 2),
             QPoint(bobsTile->width() - 1, bobsTile->height() - 1) }) {
        QCOMPARE(image.pixel(bobsTile->mapTo(&window, point)), dark);
    }
    // The members panel's action buttons are flat tiles of the theme's own colours, not the
    // platform's white framed boxes: the theme's medium background under each, and the glyph
    // drawn in the theme's secondary text colour.
    const QRgb tile = ThemeManager::instance()->color(ColorName::BgMedium).rgb();
    for (const char* name : { "tbInvite", "tbMail", "tbEvent" }) {
        auto* action = window.findChild<QAbstractButton*>(QLatin1String(name));
        QVERIFY(action);
        QCOMPARE(image.pixel(action->mapTo(&window, QPoint(action->width() / 2, 2))), tile);
        QCOMPARE(image.pixel(action->mapTo(&window, QPoint(3, action->height() / 2))), tile);
    }
    const QString dir = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        image.save(dir + QStringLiteral("/conference-window-members-%1.png").arg(QTest::currentDataTag()));
    }
    qApp->setStyleSheet(QString());
    QVERIFY(leave(window));
}

void tst_ConferenceWidget::theBottomBarKeepsItsButtonsApartBesideTheSidePanel_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<bool>("covers");
    // The chat page's pane beside its chat list on a 1400 wide screen, and a narrower one.
    QTest::newRow("pane, members") << 1000 << QStringLiteral("tbMembers") << false;
    QTest::newRow("pane, chat") << 1000 << QStringLiteral("tbChat") << false;
    QTest::newRow("narrow pane, members") << 760 << QStringLiteral("tbMembers") << false;
    QTest::newRow("narrow pane, chat") << 760 << QStringLiteral("tbChat") << false;
    // Narrower still: no room for the tiles' header and bar beside a whole side panel, which
    // then covers them, the whole window wide, until its own cross closes it.
    QTest::newRow("narrower pane, members") << 700 << QStringLiteral("tbMembers") << true;
    QTest::newRow("demo's pane, members") << 640 << QStringLiteral("tbMembers") << true;
    QTest::newRow("demo's pane, chat") << 640 << QStringLiteral("tbChat") << true;
}

void tst_ConferenceWidget::theBottomBarKeepsItsButtonsApartBesideTheSidePanel()
{
    // The window as wide as the chat page's pane gives it, with a side panel open: the window
    // needs no more than that width (docked, the pane cannot grow: the bar would be squeezed
    // under its buttons), every button of the bottom bar whole inside the bar and none over
    // another.
    QFETCH(int, width);
    QFETCH(QString, panel);
    QFETCH(bool, covers);
    ConferenceWidget window;
    QVERIFY(startWithBob(window));
    // (Sized after the start, which restores the size a window of an earlier row left.)
    window.resize(width, 640);
    window.show();
    QVERIFY(MaerluneTest::waitForWindowExposed(&window));
    button(window, panel.toLatin1().constData())->click();
    auto* bottom = window.findChild<QFrame*>(QStringLiteral("frBottomPanel"));
    auto* side = window.findChild<QFrame*>(QStringLiteral("frChat"));
    QVERIFY(bottom && side);
    QTRY_VERIFY(side->isVisible());
    QCoreApplication::sendPostedEvents();
    QVERIFY2(window.width() <= width, qPrintable(QString::number(window.width())));
    if (covers) {
        QTRY_VERIFY(!bottom->isVisible());
        QVERIFY(!window.findChild<ConferenceGrid*>()->isVisible());
        QCOMPARE(side->width(), window.width());
        // Closed (its cross clicks the same button), it gives the tiles and their bar back.
        button(window, panel.toLatin1().constData())->click();
        QTRY_VERIFY(!side->isVisible());
        QVERIFY(bottom->isVisible());
        QVERIFY(window.rect().contains(QRect(bottom->mapTo(&window, QPoint(0, 0)), bottom->size())));
        QVERIFY(leave(window));
        return;
    }
    const QRect bar = bottom->rect();
    QVector<QPair<QString, QRect>> placed;
    for (const char* name :
        { "tbMicrophone", "tbCamera", "tbScreen", "frArrowBtn", "tbChat", "tbMembers", "tbLeave" }) {
        auto* widget = bottom->findChild<QWidget*>(QLatin1String(name));
        QVERIFY(widget);
        if (widget->isHidden()) {
            // Only the arrows give way, and only while there is nothing to page.
            QCOMPARE(QLatin1String(name), QLatin1String("frArrowBtn"));
            QVERIFY(width < 760);
            QVERIFY(window.findChild<ConferenceGrid*>()->hiddenFrames().isEmpty());
            continue;
        }
        const QRect rect(widget->mapTo(bottom, QPoint(0, 0)), widget->size());
        QVERIFY2(bar.contains(rect), name);
        QVERIFY2(rect.width() >= widget->minimumWidth() && rect.width() > 0, name);
        for (const auto& other : placed) {
            QVERIFY2(!rect.intersects(other.second), qPrintable(QStringLiteral("%1 over %2").arg(name, other.first)));
        }
        placed.append({ QLatin1String(name), rect });
    }
    // The bar lies inside the window and the side panel beside it, not over it.
    const QRect barInWindow(bottom->mapTo(&window, QPoint(0, 0)), bottom->size());
    const QRect sideInWindow(side->mapTo(&window, QPoint(0, 0)), side->size());
    QVERIFY(window.rect().contains(barInWindow));
    QVERIFY(!barInWindow.intersects(sideInWindow));
    QVERIFY(window.rect().contains(sideInWindow));
    const QString dir = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        window.grab().save(dir + QStringLiteral("/conference-window-%1-%2.png").arg(width).arg(panel));
    }
    // Given room again, the arrows are back.
    window.resize(1000, 640);
    QTRY_VERIFY(!bottom->findChild<QWidget*>(QStringLiteral("frArrowBtn"))->isHidden());
    QVERIFY(leave(window));
}

void tst_ConferenceWidget::theSidePanelsShowTheirTimesComposerAndNamesWhole_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("theme");
    // A window of its own on a 1024 x 768 screen, and docked beside the chat list of a
    // 1024 x 768 main window (the pane the chat page leaves it).
    QTest::newRow("own window, light") << 1024 << QStringLiteral("Light");
    QTest::newRow("own window, dark") << 1024 << QStringLiteral("Space");
    QTest::newRow("docked, dark") << 548 << QStringLiteral("Space");
    QTest::newRow("docked in a wider pane, light") << 700 << QStringLiteral("Light");
}

void tst_ConferenceWidget::theSidePanelsShowTheirTimesComposerAndNamesWhole()
{
    QFETCH(int, width);
    QFETCH(QString, theme);
    ThemeTest::apply(theme);
    ConferenceWidget window;
    QVERIFY(startWithBob(window));
    window.resize(width, 768);
    window.show();
    QVERIFY(MaerluneTest::waitForWindowExposed(&window));
    const QString dir = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");

    // The chat: every message's time inside the feed, the composer and its buttons inside
    // the panel (bob's last word, with the longest time of the day, at the feed's end).
    QVERIFY(m_server.postChatMessage(
                QStringLiteral("bob"), QStringLiteral("project"), QStringLiteral("Can everyone see my screen?"))
        > 0);
    button(window, "tbChat")->click();
    auto* panel = window.findChild<ConferenceChat*>();
    QVERIFY(panel);
    QTRY_VERIFY(panel->isVisible());
    // Docked, the pane cannot grow: the window keeps the width it is given.
    QCoreApplication::sendPostedEvents();
    QVERIFY2(window.width() <= width, qPrintable(QString::number(window.width())));
    QQuickWidget* feed = panel->feedView();
    const auto times = [feed]() { return itemsNamed(feed->rootObject(), QStringLiteral("messageDate")); };
    QTRY_VERIFY_WITH_TIMEOUT(!times().isEmpty(), 15000);
    QTest::qWait(300); // only lets the feed lay out before its geometry is read
    const QRect panelRect(panel->mapTo(&window, QPoint(0, 0)), panel->size());
    QVERIFY2(window.rect().contains(panelRect), qPrintable(QStringLiteral("panel %1 px wide").arg(panel->width())));
    int shown = 0;
    for (QQuickItem* time : times()) {
        if (!time->isVisible() || time->width() <= 0) {
            continue;
        }
        ++shown;
        const QRectF inFeed = time->mapRectToScene(QRectF(0, 0, time->width(), time->height()));
        QVERIFY2(inFeed.left() >= 0 && inFeed.right() <= feed->width(),
            qPrintable(QStringLiteral("time %1..%2 in a feed %3 wide")
                           .arg(inFeed.left())
                           .arg(inFeed.right())
                           .arg(feed->width())));
        QVERIFY2(time->property("implicitWidth").toReal() <= time->width() + 0.5,
            qPrintable(QStringLiteral("time needs %1, has %2")
                           .arg(time->property("implicitWidth").toReal())
                           .arg(time->width())));
    }
    QVERIFY(shown > 0);
    QWidget* composer = panel->inputWidget();
    QVERIFY(composer->isVisible());
    const QRect composerRect(composer->mapTo(panel, QPoint(0, 0)), composer->size());
    QVERIFY2(panel->rect().contains(composerRect),
        qPrintable(
            QStringLiteral("composer %1 px wide in a panel %2 wide").arg(composer->width()).arg(panel->width())));
    for (QWidget* part : composer->findChildren<QWidget*>()) {
        if (!part->isVisibleTo(composer) || part->isWindow()) {
            continue;
        }
        const QRect partRect(part->mapTo(composer, QPoint(0, 0)), part->size());
        QVERIFY2(composer->rect().contains(partRect),
            qPrintable(part->objectName() + QStringLiteral(" outside the composer")));
        QVERIFY2(part->width() >= part->minimumSizeHint().width() || part->minimumSizeHint().width() <= 0,
            qPrintable(part->objectName() + QStringLiteral(" narrower than it needs")));
    }
    if (!dir.isEmpty()) {
        window.grab().save(dir + QStringLiteral("/conference-side-chat-%1.png").arg(QTest::currentDataTag()));
    }

    // The members: each row's name whole.
    button(window, "tbMembers")->click();
    auto* members = window.findChild<ConferenceMemberView*>();
    QTRY_VERIFY(members->isVisible());
    auto* list = members->findChild<QListView*>();
    QTRY_VERIFY(!memberRowName(window, QStringLiteral("bob@example.test")).isEmpty());
    QTest::qWait(100);
    QVERIFY2(window.width() <= width, qPrintable(QString::number(window.width())));
    QVERIFY(window.rect().contains(QRect(members->mapTo(&window, QPoint(0, 0)), members->size())));
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        const QRect rect = list->visualRect(index);
        QVERIFY(list->viewport()->rect().contains(rect));
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        option.rect = rect;
        auto* delegate = qobject_cast<UserMemberDelegate*>(list->itemDelegate());
        QVERIFY(delegate);
        QVERIFY2(!delegate->isTextCut(option, index),
            qPrintable(index.data(ChatMemberItemModel::DisplayNameRole).toString() + QStringLiteral(" is cut")));
    }
    if (!dir.isEmpty()) {
        window.grab().save(dir + QStringLiteral("/conference-side-members-%1.png").arg(QTest::currentDataTag()));
    }
    // Closed by its own cross (in a narrow window it covered the tiles and their bar): the
    // tiles and the bar are back.
    members->findChild<QAbstractButton*>(QStringLiteral("tbClose"))->click();
    QTRY_VERIFY(!members->isVisible());
    QVERIFY(window.findChild<ConferenceGrid*>()->isVisible());
    QVERIFY(window.findChild<QFrame*>(QStringLiteral("frBottomPanel"))->isVisible());
    qApp->setStyleSheet(QString());
    QVERIFY(leave(window));
}

void tst_ConferenceWidget::theUndockedWindowKeepsItsGeometryTheDockedOneSavesNone()
{
    // As a window of its own (undocked) the conference window saves its geometry when it
    // hides or is closed, and the next one comes back with it; docked in a page it saves none.
    GuiApplicationSettings* settings = GuiApplicationSettings::instance();
    const QString key = QStringLiteral("ConferenceWidget/ConferenceWidget/geometry");
    settings->remove(key);
    const QRect placed(120, 90, 820, 560);
    {
        // Docked as the chat page docks it: a page of its stack.
        QStackedWidget page;
        auto* docked = new ConferenceWidget;
        page.addWidget(docked);
        page.resize(900, 600);
        page.show();
        QVERIFY(startWithBob(*docked));
        QVERIFY(leave(*docked));
        page.hide();
        QVERIFY(!settings->contains(key));
    }
    {
        ConferenceWidget window;
        QVERIFY(startWithBob(window));
        QVERIFY(MaerluneTest::waitForWindowExposed(&window));
        window.setGeometry(placed);
        QTRY_COMPARE(window.geometry().size(), placed.size());
        QCloseEvent close;
        QCoreApplication::sendEvent(&window, &close);
        QVERIFY(!close.isAccepted()); // closing keeps the conference
        QVERIFY(settings->contains(key));
        window.hide();
        QVERIFY(leave(window));
    }
    ConferenceWidget again;
    again.resize(400, 300);
    QVERIFY(startWithBob(again));
    QCOMPARE(again.geometry().size(), placed.size());
    QVERIFY(leave(again));
}

QTEST_MAIN(tst_ConferenceWidget)
#include "tst_conferencewidget.moc"
