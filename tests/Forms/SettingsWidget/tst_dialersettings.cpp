// The dialer tab against the loopback test server, through the settings window's "Dialer"
// entry under Modules: the voice-mail alternative contact is shown from the account's
// preferences, sent as typed on Save (an unchanged own value sends nothing) and shown for the
// account that is current at each load.

#include "ModuleTabsSupport.h"

#include "Forms/SettingsWidget/SettingsTabs/DialerSettingsTab.h"

#include "Settings/Preferences/PrefSettingsManager.h"

#include <QtWidgets/QLineEdit>

using namespace MainWindowTest;
using namespace SettingsTest;
using Kestrune::Environment::XIMSSAgent;

namespace {

const QByteArray Fixture = R"({
    "server": { "domain": "example.test", "defaultPrefs": { "EnableDomainBooks": "YES",
        "AlternativeContact": "operator" } },
    "accounts": [
        { "login": "alice", "password": "alice-password", "realName": "Alice Example",
          "prefs": { "AlternativeContact": "+1 555 0100" } },
        { "login": "bob", "password": "bob-password", "realName": "Bob Example" }
    ] })";

using Window = TabWindow<DialerSettingsTab>;

} // namespace

class DialerSettingsTest : public QObject
{
    Q_OBJECT

private:
    Environment* m_env = nullptr;
    LiveServer m_live;
    XIMSSAgent* m_alice = nullptr;
    XIMSSAgent* m_bob = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        m_env = new Environment;
        m_env->reset();
        QVERIFY(m_live.start(Fixture));
        m_alice = m_live.signIn(QStringLiteral("alice"));
        QVERIFY(m_alice);
        m_bob = m_live.signIn(QStringLiteral("bob"));
        QVERIFY(m_bob);
        AgentManager::instance()->setCurrentAgentPeer(m_alice->peer());
        for (XIMSSAgent* agent : { m_alice, m_bob })
            QTRY_VERIFY_WITH_TIMEOUT(agent->getPlugin<PrefSettingsManager>()->getIsFinishedReadPrefs(), 10000);
    }
    void cleanupTestCase()
    {
        LiveServer::removeAccounts();
        delete m_env;
    }
    void init() { m_live.server.clearRequests(); }

    void theAlternativeContactIsShownSavedAsTypedAndPerAccount()
    {
        Window w(SettingsTabType::Dialer);
        QVERIFY(w.tab);
        QCOMPARE(w.entryPath(), QStringLiteral("Modules/Dialer"));
        QLineEdit* edit = w.tab->alternativeContactEdit();
        QCOMPARE(edit->text(), QStringLiteral("+1 555 0100"));

        // Unchanged: nothing is sent.
        w.save();
        QCOMPARE(prefWrites(m_live, { QStringLiteral("AlternativeContact") }), QStringList());

        // Changed, then cleared: each save sends the text as typed.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("voicemail@example.test"));
        w.save();
        QTRY_COMPARE_WITH_TIMEOUT(prefWrites(m_live, { QStringLiteral("AlternativeContact") }),
            QStringList { QStringLiteral("<AlternativeContact>voicemail@example.test</AlternativeContact>") }, 10000);
        edit->clear();
        w.save();
        QTRY_COMPARE_WITH_TIMEOUT(serverPref(m_live, QStringLiteral("alice"), QStringLiteral("AlternativeContact")),
            QStringLiteral("<AlternativeContact/>"), 10000);

        // bob follows the server's default; saving it unchanged makes it his own.
        m_live.server.clearRequests();
        AgentManager::instance()->setCurrentAgentPeer(m_bob->peer());
        QTRY_COMPARE_WITH_TIMEOUT(edit->text(), QStringLiteral("operator"), 10000);
        w.save();
        QTRY_COMPARE_WITH_TIMEOUT(prefWrites(m_live, { QStringLiteral("AlternativeContact") }),
            QStringList { QStringLiteral("<AlternativeContact>operator</AlternativeContact>") }, 10000);
        AgentManager::instance()->setCurrentAgentPeer(m_alice->peer());
        QTRY_COMPARE_WITH_TIMEOUT(edit->text(), QString(), 10000);
    }

    void anAccountWithoutThePreferenceShowsAnEmptyFieldAndSavingItWritesNothing()
    {
        m_live.server.withState([](XimssTest::ServerState& state) {
            state.defaultPrefs.remove(QStringLiteral("AlternativeContact"));
            state.findAccount(QStringLiteral("bob"))->prefs.remove(QStringLiteral("AlternativeContact"));
        });
        // A fresh sign-in of bob reads the preferences without it.
        LiveServer::removeAccounts();
        m_env->reset();
        m_bob = m_live.signIn(QStringLiteral("bob"));
        QVERIFY(m_bob);
        QTRY_VERIFY_WITH_TIMEOUT(m_bob->getPlugin<PrefSettingsManager>()->getIsFinishedReadPrefs(), 10000);
        Window w(SettingsTabType::Dialer);
        QCOMPARE(w.tab->alternativeContactEdit()->text(), QString());
        // Saving the untouched empty field gives bob no own value.
        m_live.server.clearRequests();
        w.save();
        QVERIFY(!m_bob->getPlugin<PrefSettingsManager>()->contains(QStringLiteral("AlternativeContact")));
        QTest::keyClicks(w.tab->alternativeContactEdit(), QStringLiteral("7"));
        w.save();
        QTRY_COMPARE_WITH_TIMEOUT(prefWrites(m_live, { QStringLiteral("AlternativeContact") }),
            QStringList { QStringLiteral("<AlternativeContact>7</AlternativeContact>") }, 10000);
    }
};

QTEST_MAIN(DialerSettingsTest)
#include "tst_dialersettings.moc"
