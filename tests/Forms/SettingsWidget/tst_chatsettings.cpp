// The chats tab through the settings window's "Chats" entry under Modules, on the account's
// chat manager talking to the loopback server's chat service: the switch shows
// "addToGroupDirectly" from the service (an own value over the service's default), a load asks
// the service again and only the current account's answer reaches the switch, a saved change
// reaches the server every time and the service's push moves the switch.

#include "LiveAccountSupport.h"
#include "ModuleTabsSupport.h"

#include "Forms/SettingsWidget/SettingsTabs/ChatV2SettingsTab.h"
#include "Forms/SettingsWidget/SettingsWidget.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/UnderlinedButton.h"

#include "ChatV2/ChatManager.h"

#include <XimssTestServer/Fault.h>

#include <QtWidgets/QLabel>
#include <QtWidgets/QTreeView>

using namespace MainWindowTest;
using namespace SettingsTest;
using Kestrune::Environment::XIMSSAgent;

namespace {

// The service's stored values, the sent commands and the client's store are all looked up by this
// name. The JSON literals in the save test spell it out again, so a change here has to be made
// there too.
const QString Key = QStringLiteral("addToGroupDirectly");
// Compared whole with the label's text, so the blank at the end counts.
const QString Immediate = QStringLiteral(
    "When somebody add you to the group you will became the member immediately, without any additional confirmation ");
const QString Choice
    = QStringLiteral("When somebody add you to the group you will able to choose accept or decline your membership");

// Two accounts are needed so that one can become current while the other's answer is still
// outstanding.
const QByteArray Fixture = R"({
    "server": { "domain": "example.test", "messengerTaskName": "messenger" },
    "accounts": [
        { "login": "alice", "password": "alice-password", "realName": "Alice Example" },
        { "login": "bob", "password": "bob-password", "realName": "Bob Example" }
    ] })";

ChatV2::ChatManager* chatOf(XIMSSAgent* agent)
{
    return agent->getPlugin<ChatV2::ChatManager>();
}

// Dereferences chatOf() at every poll, so the caller has to check first that the agent has a chat
// manager.
bool chatIsUp(XIMSSAgent* agent)
{
    return MaerluneTest::waitFor(
        [agent] { return chatOf(agent)->sessionStatus() == ChatV2::ChatManager::MessengerSessionStatus::Online; },
        15000);
}

using Window = TabWindow<ChatV2SettingsTab>;

} // namespace

// The tests share one server and two signed-in accounts. Between tests init() clears faults and
// recorded requests and makes alice current again, but the preferences held by the service stay as
// the last test left them. A test that depends on a value therefore sets it before it opens the
// window, because opening already sends a load.
class ChatSettingsTest : public QObject
{
    Q_OBJECT

private:
    Environment* m_env = nullptr;
    LiveServer m_live;
    XIMSSAgent* m_alice = nullptr;
    XIMSSAgent* m_bob = nullptr;

    /// The chat commands named @p event that the server received.
    QStringList sent(const QString& event) const
    {
        // One entry per matching command, in the order received and counted since the last
        // clearRequests(). A body that is not a JSON object still adds an entry, "{}", so counting
        // works for commands without content.
        QStringList bodies;
        for (const auto& request : m_live.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == QLatin1String("taskSendEvent")
                    && element.attribute(QStringLiteral("eventName")) == event) {
                    QJsonObject body = QJsonDocument::fromJson(element.text().toUtf8()).object();
                    // The id is dropped so that the rest can be compared with a fixed string.
                    body.remove(QStringLiteral("id"));
                    bodies << QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
                }
            }
        }
        return bodies;
    }
    // Replaces alice's whole map, so an empty custom map removes her own values. The defaults
    // carry no account key and are not limited to her.
    void setServicePrefs(const QMap<QString, QString>& custom, const QMap<QString, QString>& defaults)
    {
        m_live.server.withState([&](XimssTest::ServerState& state) {
            // Stored under the full address and the bare login alike, so a lookup by either form
            // finds the same values.
            state.chat.userPrefs[QStringLiteral("alice@example.test")] = custom;
            state.chat.userPrefs[QStringLiteral("alice")] = custom;
            state.chat.defaultPrefs = defaults;
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_env = new Environment;
        m_env->reset();
        ChatV2::ChatManager::registerPlugin();
        QVERIFY(m_live.start(Fixture));
        m_alice = m_live.signIn(QStringLiteral("alice"));
        m_bob = m_live.signIn(QStringLiteral("bob"));
        // A failed QVERIFY leaves the function, so the lines below never dereference a null agent.
        QVERIFY(m_alice && m_bob);
        QVERIFY(chatOf(m_alice) && chatOf(m_bob));
        QVERIFY(chatIsUp(m_alice));
        QVERIFY(chatIsUp(m_bob));
        AgentManager::instance()->setCurrentAgentPeer(m_alice->peer());
    }
    void cleanupTestCase()
    {
        LiveServer::removeAccounts();
        delete m_env;
    }
    // QtTest runs this before each data row as well. It also cleans up after a test that stopped
    // at a failed check with a hold still armed or bob still current.
    void init()
    {
        m_live.server.clearScriptsAndFaults();
        m_live.server.clearRequests();
        AgentManager::instance()->setCurrentAgentPeer(m_alice->peer());
    }

    void theTabSitsUnderModulesAndAsksTheServiceAtEveryLoad()
    {
        Window w(SettingsTabType::ChatV2);
        QVERIFY(w.tab);
        QCOMPARE(w.entryPath(), QStringLiteral("Modules/Chats"));
        QTRY_COMPARE(sent(QStringLiteral("getUserPrefs")).size(), 1);
        w.revert();
        QTRY_COMPARE(sent(QStringLiteral("getUserPrefs")).size(), 2);
    }

    // The switch is on only when the value in effect is exactly "allow". An own value is in effect
    // as soon as its key exists, otherwise the default is.
    void theAnswerShowsTheOwnValueOverTheDefault_data()
    {
        QTest::addColumn<QVariantMap>("custom");
        QTest::addColumn<QVariantMap>("defaults");
        QTest::addColumn<bool>("on");
        const QVariantMap allow { { Key, QStringLiteral("allow") } };
        QTest::newRow("own prohibit over default allow")
            << QVariantMap { { Key, QStringLiteral("prohibit") } } << allow << false;
        QTest::newRow("default allow") << QVariantMap() << allow << true;
        QTest::newRow("neither") << QVariantMap() << QVariantMap() << false;
        // The key is present with an empty value, so the default "allow" is not consulted and the
        // switch is off.
        QTest::newRow("empty own value wins") << QVariantMap { { Key, QString() } } << allow << false;
        QTest::newRow("other letter case")
            << QVariantMap { { Key, QStringLiteral("Allow") } } << QVariantMap() << false;
        QTest::newRow("trailing blank") << QVariantMap { { Key, QStringLiteral("allow ") } } << QVariantMap() << false;
        QTest::newRow("own allow") << allow << QVariantMap() << true;
    }
    void theAnswerShowsTheOwnValueOverTheDefault()
    {
        QFETCH(QVariantMap, custom);
        QFETCH(QVariantMap, defaults);
        QFETCH(bool, on);
        QMap<QString, QString> own;
        QMap<QString, QString> fallback;
        for (auto it = custom.cbegin(); it != custom.cend(); ++it)
            own.insert(it.key(), it.value().toString());
        for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
            fallback.insert(it.key(), it.value().toString());
        setServicePrefs(own, fallback);
        Window w(SettingsTabType::ChatV2);
        // Opposite first, then a load: the service's answer has to move the switch.
        QTRY_COMPARE(sent(QStringLiteral("getUserPrefs")).size(), 1);
        // The answer to the opening load must be in before the switch is set by hand. Arriving
        // later, it could move the switch itself and hide a second load that does nothing.
        QVERIFY(m_live.server.waitSettled(MaerluneTest::scaledTimeout(10000)));
        // For "default allow" this turns the switch off, and only the answer to the reload can
        // turn it on again.
        w.tab->inviteSwitch()->setChecked(!on);
        w.revert();
        QTRY_COMPARE(w.tab->inviteSwitch()->isChecked(), on);
        QCOMPARE(w.tab->descriptionLabel()->text(), on ? Immediate : Choice);
    }

    void saveSendsTheValueEveryTimeAndThePushMovesTheSwitch()
    {
        setServicePrefs({}, { { Key, QStringLiteral("allow") } });
        Window w(SettingsTabType::ChatV2);
        // Saving sends the switch's position, so the loaded "allow" has to be showing first.
        QTRY_VERIFY(w.tab->inviteSwitch()->isChecked());
        // Nothing was changed and "allow" is only the default here, yet the save must still send
        // it.
        w.save();
        QTRY_COMPARE(
            sent(QStringLiteral("updateUserPrefs")), QStringList { R"({"prefs":{"addToGroupDirectly":"allow"}})" });
        QTest::mousePress(w.tab->inviteSwitch(), Qt::LeftButton, {}, w.tab->inviteSwitch()->rect().center());
        QCOMPARE(w.tab->descriptionLabel()->text(), Choice);
        w.save();
        // Requests are not cleared in between, so the first save's body is still at the front of
        // the list.
        QTRY_COMPARE(sent(QStringLiteral("updateUserPrefs")),
            (QStringList {
                R"({"prefs":{"addToGroupDirectly":"allow"}})", R"({"prefs":{"addToGroupDirectly":"prohibit"}})" }));
        // The store follows the service's push, and the open tab follows the store.
        QTRY_COMPARE(chatOf(m_alice)->prefManager()->customs().value(Key), QStringLiteral("prohibit"));
        QVERIFY(!w.tab->inviteSwitch()->isChecked());
        // A change sent from elsewhere in the client moves the open tab's switch with its push.
        const QFuture<void> change = chatOf(m_alice)->updatePref(Key, QStringLiteral("allow"));
        // The switch has been off since the mouse press, so finding it on below shows that this
        // change reached the tab.
        QTRY_VERIFY(change.isFinished());
        QTRY_VERIFY(w.tab->inviteSwitch()->isChecked());
    }

    void aLateAnswerForAnAccountNoLongerCurrentIsIgnored()
    {
        setServicePrefs({ { Key, QStringLiteral("allow") } }, {});
        // setServicePrefs() writes only alice's keys, so bob's are set directly. With "allow" for
        // her and "prohibit" for him, a switch that ends up on gives away her answer.
        m_live.server.withState([](XimssTest::ServerState& state) {
            state.chat.userPrefs[QStringLiteral("bob@example.test")] = { { Key, QStringLiteral("prohibit") } };
            state.chat.userPrefs[QStringLiteral("bob")] = { { Key, QStringLiteral("prohibit") } };
        });
        // alice's answer is held back (her requests and polls alike) until bob's has come.
        m_live.server.injectFault(
            XimssTest::Fault::hold().forSession(m_alice->getConnectionInfo()->getSessionId()).times(-1));
        // The hold is armed before this line because opening the window already sends alice's
        // load.
        Window w(SettingsTabType::ChatV2);
        w.tab->inviteSwitch()->setChecked(false);
        AgentManager::instance()->setCurrentAgentPeer(m_bob->peer());
        QTRY_COMPARE(chatOf(m_bob)->pendingCount(), std::size_t(0));
        // Without a request of alice's still open there would be no late answer to ignore.
        QVERIFY(chatOf(m_alice)->pendingCount() > 0);
        // Lifted before the release, so that alice's next polls are not held again.
        m_live.server.clearScriptsAndFaults();
        m_live.server.releaseHeldReplies();
        // Only once her answers have arrived does a switch that stayed off prove anything.
        QTRY_COMPARE_WITH_TIMEOUT(chatOf(m_alice)->pendingCount(), std::size_t(0), 20000);
        QCoreApplication::processEvents();
        QVERIFY(!w.tab->inviteSwitch()->isChecked());
        AgentManager::instance()->setCurrentAgentPeer(m_alice->peer());
    }

    // Placeholder texts make a label that is not retranslated fail. The description is checked
    // only by the beginning both texts share, since the switch's position depends on what earlier
    // tests left at the service.
    void aLanguageChangeTranslatesTheLabelTitleAndDescription()
    {
        Window w(SettingsTabType::ChatV2);
        w.tab->inviteLabel()->setText(QStringLiteral("x"));
        w.tab->titleLabel()->setText(QStringLiteral("y"));
        w.tab->descriptionLabel()->setText(QStringLiteral("z"));
        QEvent change(QEvent::LanguageChange);
        // sendEvent() delivers before it returns, so the checks need no waiting.
        QCoreApplication::sendEvent(w.tab, &change);
        QCOMPARE(w.tab->inviteLabel()->text(), QStringLiteral("Add to group without invite"));
        QCOMPARE(w.tab->titleLabel()->text(), QStringLiteral("Chats"));
        // The description tells what the switch's position means, in the new language too.
        QVERIFY(w.tab->descriptionLabel()->text().startsWith(QStringLiteral("When somebody add you to the group")));
    }
};

QTEST_MAIN(ChatSettingsTest)
#include "tst_chatsettings.moc"
