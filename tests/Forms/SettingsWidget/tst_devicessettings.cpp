// The Devices tab as a person reaches it (the settings window's "Devices" entry under
// General) against the loopback test server's session administration: this device's card,
// the other sessions latest login first, ending one or all of them, a failed request, the
// no-connection look; and the session card's texts for each kind of client.

#include "LiveAccountSupport.h"

#include "../../Support/LogCapture.h"

#include "Forms/SettingsWidget/SettingsTabs/Devices/ActiveSessionInfoWidget.h"
#include "Forms/SettingsWidget/SettingsTabs/Devices/CurrentDeviceWidget.h"
#include "Forms/SettingsWidget/SettingsTabs/Devices/DevicesSettingsTab.h"
#include "Forms/SettingsWidget/SettingsTabs/Devices/OtherDevicesControlWidget.h"
#include "Forms/SettingsWidget/SettingsWidget.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QLabelClickable.h"

#include "Agent/Connection/XIMSSActiveSession.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtWidgets/QLabel>
#include <XimssTestServer/Fault.h>

using namespace MainWindowTest;
using namespace SettingsTest;
using Kestrune::Environment::XIMSSAgent;

namespace {

// Logins on 1 January 2026 at 09:00, 11:00 and 10:00 UTC.
const QByteArray Fixture = R"({
    "server": { "domain": "example.test" },
    "accounts": [ { "login": "alice", "password": "alice-password", "realName": "Alice Example" } ],
    "sessions": [
        { "login": "alice", "loginAddress": "192.0.2.9", "loginTime": 1767258000, "protocol": "XIMSS",
          "sessionInfo": { "clientName": "Maerlune", "platform": "windows", "appVersion": "4.6.0", "osVersion": "11" } },
        { "login": "alice", "loginAddress": "192.0.2.11", "loginTime": 1767265200, "protocol": "HTTP",
          "sessionInfo": { "clientName": "Webmail", "platform": "macos", "browser": "Firefox" } },
        { "login": "alice", "loginAddress": "192.0.2.10", "loginTime": 1767261600, "protocol": "XIMSS",
          "sessionInfo": { "clientName": "Maerlune Mobile", "platform": "android", "osVersion": "14",
                           "deviceModel": "Pixel 8", "appVersion": "2.1" } }
    ] })";

QString cardText(const ActiveSessionInfoWidget* card)
{
    return card->mainInfoLabel()->text() + QStringLiteral(" | ") + card->extendedInfoLabel()->text()
        + QStringLiteral(" | ") + card->loginTimeLabel()->text();
}

QStringList cardTexts(const OtherDevicesControlWidget* panel)
{
    QStringList texts;
    for (const ActiveSessionInfoWidget* card : panel->cards())
        texts << cardText(card);
    return texts;
}

XIMSSActiveSessionInfo record(const QByteArray& json)
{
    return XIMSSActiveSessionInfo(QJsonDocument::fromJson(json).object());
}

} // namespace

class DevicesSettingsTest : public QObject
{
    Q_OBJECT

private:
    Environment* m_env = nullptr;
    LiveServer m_live;
    XIMSSAgent* m_alice = nullptr;

    struct Window
    {
        Window()
        {
            widget.initialize();
            widget.resize(1100, 760);
            widget.show();
            widget.activateSettingsTab(SettingsTabType::Devices);
            tab = static_cast<DevicesSettingsTab*>(widget.tab(SettingsTabType::Devices));
            panel = tab->otherDevices();
        }
        SettingsWidget widget;
        DevicesSettingsTab* tab = nullptr;
        OtherDevicesControlWidget* panel = nullptr;
    };

private Q_SLOTS:
    void initTestCase()
    {
        m_env = new Environment;
        m_env->reset();
        QVERIFY(m_live.start(Fixture));
        m_alice = m_live.signIn(QStringLiteral("alice"));
        QVERIFY(m_alice);
        // The client describes itself right after signing in; the tests start once it has.
        const QString session = m_alice->getConnectionInfo()->getSessionId();
        QTRY_VERIFY_WITH_TIMEOUT(!m_live.server.session(session)->sessionInfo.isEmpty(), 10000);
    }
    void cleanupTestCase()
    {
        LiveServer::removeAccounts();
        delete m_env;
    }
    void cleanup() { m_live.server.clearScriptsAndFaults(); }

    void theCardShowsEachKindOfClientInItsForm_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("web, even with a device model")
            << QByteArray(R"({"id":"w","protocol":"HTTP","loginAddress":"192.0.2.1","loginTime":1767258000,
                 "sessionInfo":{"clientName":"Webmail","platform":"linux","browser":"Firefox","deviceModel":"X"}})")
            << QStringLiteral("Webmail, linux | Firefox • HTTP • 192.0.2.1 | 01 January 2026, 09:00:00");
        QTest::newRow("unknown client") << QByteArray(
            R"({"id":"u","protocol":"XIMSS","loginAddress":"192.0.2.2","loginTime":1767258000})")
                                        << QStringLiteral("Unknown | XIMSS • 192.0.2.2 | 01 January 2026, 09:00:00");
        QTest::newRow("mobile without app version")
            << QByteArray(R"({"id":"m","protocol":"XIMSS","loginAddress":"192.0.2.3","loginTime":1767258000,
                 "sessionInfo":{"clientName":"Maerlune Mobile","platform":"ios","osVersion":"17","deviceModel":"iPhone"}})")
            << QStringLiteral("Maerlune Mobile, iPhone, ios 17 | XIMSS • 192.0.2.3 | 01 January 2026, 09:00:00");
        QTest::newRow("desktop without login time")
            << QByteArray(R"({"id":"d","protocol":"XIMSS","loginAddress":"192.0.2.4",
                 "sessionInfo":{"clientName":"Maerlune","platform":"debian","appVersion":"4.7","osVersion":"12"}})")
            << QStringLiteral("Maerlune, debian 12 | 4.7 • XIMSS • 192.0.2.4 | ");
        QTest::newRow("offline") << QByteArray(R"({"id":"o","protocol":"XIMSS",
                 "sessionInfo":{"clientName":"Maerlune","platform":"debian","appVersion":"4.7","osVersion":"12"}})")
                                 << QStringLiteral("Maerlune, debian 12 | 4.7 • XIMSS | ");
    }
    void theCardShowsEachKindOfClientInItsForm()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        ActiveSessionInfoWidget card(record(json));
        QCOMPARE(cardText(&card), text);
        QVERIFY(!card.logOutLink()->isHidden());
        // Placeholder bars while a list is fetched, the texts again afterwards.
        card.setEnabled(false);
        QVERIFY(card.mainInfoLabel()->text().isEmpty());
        QCOMPARE(card.mainInfoLabel()->pixmap(Qt::ReturnByValue).size(), QSize(220, 10));
        QCOMPARE(card.logOutLink()->pixmap(Qt::ReturnByValue).size(), QSize(82, 10));
        QVERIFY(!card.mainInfoLabel()->isEnabled());
        card.setEnabled(true);
        QCOMPARE(cardText(&card), text);
        QCOMPARE(card.logOutLink()->text(), QStringLiteral("Log Out"));
        // A null record changes the record but not the labels.
        card.setInfo(XIMSSActiveSessionInfo());
        QVERIFY(card.info().isNull());
        QCOMPARE(cardText(&card), text);
    }

    void thisClientsCardHasNoLinkAndKeepsItUntouched()
    {
        ActiveSessionInfoWidget card(XIMSSActiveSessionInfo::current());
        QVERIFY(card.logOutLink()->isHidden());
        card.setEnabled(false);
        QVERIFY(card.logOutLink()->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(card.logOutLink()->isEnabled());
    }

    void cardsAreReusedFromOneListToTheNext()
    {
        OtherDevicesControlWidget panel;
        const auto list = [](int others) {
            QVector<XIMSSActiveSessionInfo> sessions {
                record(
                    R"({"id":"me","isMySession":true,"protocol":"XIMSS","loginAddress":"127.0.0.1","loginTime":1767258000,
                    "sessionInfo":{"clientName":"Maerlune","platform":"debian","appVersion":"4.7","osVersion":"12"}})")
            };
            for (int i = 0; i < others; ++i) {
                sessions << record(QStringLiteral(R"({"id":"s%1","protocol":"HTTP","loginAddress":"192.0.2.%1",
                    "loginTime":%2,"sessionInfo":{"clientName":"Webmail","platform":"linux","browser":"Firefox"}})")
                                       .arg(i + 1)
                                       .arg(1767258000 + 60 * (i + 1))
                                       .toUtf8());
            }
            return sessions;
        };
        const auto ids = [&panel] {
            QStringList ids;
            for (const ActiveSessionInfoWidget* card : panel.cards())
                ids << card->info().id();
            return ids;
        };
        panel.onActiveSessionsRequested(list(2));
        QCOMPARE(ids(), (QStringList { QStringLiteral("s2"), QStringLiteral("s1") }));
        const QVector<ActiveSessionInfoWidget*> two = panel.cards();
        // Five after two: the two cards stay on top, three are added below.
        panel.onActiveSessionsRequested(list(5));
        QCOMPARE(panel.cards().mid(0, 2), two);
        QCOMPARE(ids().size(), 5);
        QCOMPARE(ids().constFirst(), QStringLiteral("s5"));
        // One after five: the surplus goes from the top, the last card is refilled.
        const ActiveSessionInfoWidget* last = panel.cards().constLast();
        panel.onActiveSessionsRequested(list(1));
        QCOMPARE(panel.cards(), QVector<ActiveSessionInfoWidget*> { const_cast<ActiveSessionInfoWidget*>(last) });
        QCOMPARE(ids(), QStringList { QStringLiteral("s1") });
        // Only this client: no card, and nothing to log out from.
        panel.onActiveSessionsRequested(list(0));
        QVERIFY(panel.cards().isEmpty());
        QVERIFY(!panel.logOutFromAllButton()->isEnabled());
        // A list without this client's session leaves the cards as they are.
        panel.onActiveSessionsRequested(list(2));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("My session could not be found!")));
        panel.onActiveSessionsRequested(list(3).mid(1));
        QCOMPARE(ids(), (QStringList { QStringLiteral("s2"), QStringLiteral("s1") }));
    }

    void otherSessionsAreListedLatestFirstAndThisDeviceShowsTheServersRecord()
    {
        Window w;
        QCOMPARE(w.widget.currentTab(), static_cast<ISettingsTab*>(w.tab));
        QVERIFY(!w.widget.saveButton()->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(cardTexts(w.panel),
            (QStringList { QStringLiteral("Webmail, macos | Firefox • HTTP • 192.0.2.11 | 01 January 2026, 11:00:00"),
                QStringLiteral("Maerlune Mobile, Pixel 8, android 14 | 2.1 • XIMSS • 192.0.2.10 | "
                               "01 January 2026, 10:00:00"),
                QStringLiteral("Maerlune, windows 11 | 4.6.0 • XIMSS • 192.0.2.9 | 01 January 2026, 09:00:00") }),
            10000);
        // This device: the server's record, with the address it came from and when.
        const XIMSSActiveSessionInfo mine = w.tab->currentDevice()->info();
        QVERIFY(mine.isMySession());
        QCOMPARE(mine.loginAddress().toString(), QStringLiteral("127.0.0.1"));
        QVERIFY(mine.loginTime().isValid());
        QVERIFY(cardText(w.tab->currentDevice()->card()).startsWith(QStringLiteral("Maerlune, ")));
        QVERIFY(w.tab->currentDevice()->card()->logOutLink()->isHidden());
        QVERIFY(w.panel->logOutFromAllButton()->isEnabled());
        QVERIFY(w.panel->refreshButton()->isEnabled());
    }

    void aFailedRequestEmptiesTheListAndShowsOnlyThisDevice()
    {
        Window w;
        QTRY_COMPARE_WITH_TIMEOUT(w.panel->cards().size(), 3, 10000);
        XimssTest::Fault fault = XimssTest::Fault::status(500, "Internal Server Error");
        fault.endpoint = XimssTest::Endpoint::SessionAdmin;
        m_live.server.injectFault(fault);
        QSignalSpy failed(w.panel->service(), &XIMSSActiveSession::networkError);
        QTest::mouseClick(w.panel->refreshButton(), Qt::LeftButton);
        QVERIFY(!w.panel->refreshButton()->isEnabled());
        QVERIFY(failed.wait(10000));
        QVERIFY(w.panel->cards().isEmpty());
        QVERIFY(w.panel->refreshButton()->isEnabled());
        QVERIFY(!w.panel->logOutFromAllButton()->isEnabled());
        QVERIFY(w.tab->currentDevice()->info().loginTime().isNull());
    }

    void anEndedSessionWithoutACardAsksForTheWholeListOnce()
    {
        Window w;
        QTRY_COMPARE_WITH_TIMEOUT(w.panel->cards().size(), 3, 10000);
        m_live.server.clearRequests();
        QTest::ignoreMessage(QtWarningMsg, "No active session info widget found with id 'gone'!");
        w.panel->onRemovedActiveSessionId(QStringLiteral("gone"));
        QTRY_VERIFY_WITH_TIMEOUT(w.panel->refreshButton()->isEnabled(), 10000);
        QCOMPARE(m_live.server.requests(XimssTest::Endpoint::SessionAdmin).size(), 1);
        QCOMPARE(w.panel->cards().size(), 3);
    }

    // The list asked for again while it is on its way (a refresh, then the tab loaded again)
    // goes out once, and its one answer fills the panel; once answered, the next ask sends.
    void aListAskedForWhileItIsOnItsWayIsSentOnce()
    {
        Window w;
        QTRY_COMPARE_WITH_TIMEOUT(w.panel->cards().size(), 3, 10000);
        m_live.server.clearRequests();
        const int heldBefore = m_live.server.heldReplies();
        m_live.server.injectFault(XimssTest::Fault::hold().on(XimssTest::Endpoint::SessionAdmin));
        QSignalSpy answered(w.panel->service(), &XIMSSActiveSession::activeSessions);
        QTest::mouseClick(w.panel->refreshButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_live.server.heldReplies(), heldBefore + 1, 10000);
        w.tab->loadSettings();
        QTest::qWait(300); // proves that nothing more is asked
        QCOMPARE(m_live.server.requests(XimssTest::Endpoint::SessionAdmin).size(), 1);

        m_live.server.releaseHeldReplies();
        QVERIFY(answered.wait(10000));
        QTRY_VERIFY_WITH_TIMEOUT(w.panel->refreshButton()->isEnabled(), 10000);
        QCOMPARE(w.panel->cards().size(), 3);
        QTest::qWait(300); // proves that nothing more is answered
        QCOMPARE(answered.size(), 1);

        QTest::mouseClick(w.panel->refreshButton(), Qt::LeftButton);
        QVERIFY(answered.wait(10000));
        QCOMPARE(m_live.server.requests(XimssTest::Endpoint::SessionAdmin).size(), 2);
    }

    void endingOneSessionRemovesItsCardAndEndingAllLeavesOnlyThisDevice()
    {
        Window w;
        QTRY_COMPARE_WITH_TIMEOUT(w.panel->cards().size(), 3, 10000);
        QTest::mouseClick(w.panel->cards().at(0)->logOutLink(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(w.panel->cards().size(), 2, 10000);
        QVERIFY(w.panel->cards().at(0)->mainInfoLabel()->text().startsWith(QStringLiteral("Maerlune Mobile")));
        QCOMPARE(m_live.server.sessionIds(QStringLiteral("alice")).size(), 3);

        QTest::mouseClick(w.panel->logOutFromAllButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(w.panel->cards().isEmpty(), 10000);
        QVERIFY(!w.panel->logOutFromAllButton()->isEnabled());
        QCOMPARE(m_live.server.sessionIds(QStringLiteral("alice")),
            QStringList { m_alice->getConnectionInfo()->getSessionId() });
        // A fresh list holds this device only.
        w.tab->loadSettings();
        QTRY_VERIFY_WITH_TIMEOUT(w.panel->refreshButton()->isEnabled(), 10000);
        QVERIFY(w.panel->cards().isEmpty());
    }

    void withoutAConnectionNoSessionCanBeEndedAndTheTabFollowsTheCurrentAccount()
    {
        Window w;
        XIMSSAgent* carol = m_env->addAccount(QStringLiteral("carol"), QStringLiteral("Carol"), allModules());
        AgentManager::instance()->setCurrentAgentPeer(carol->peer());
        QVERIFY(w.panel->noInternetConnectionLabel()->isHidden());
        Q_EMIT carol->disconnected();
        QTRY_VERIFY(w.panel->noInternetConnectionLabel()->isHidden() == false);
        QVERIFY(!w.panel->refreshButton()->isEnabled());
        QVERIFY(!w.panel->logOutFromAllButton()->isEnabled());

        // Back on alice: her connection counts, carol's signals no longer reach the tab.
        AgentManager::instance()->setCurrentAgentPeer(m_alice->peer());
        QVERIFY(w.panel->noInternetConnectionLabel()->isHidden());
        Q_EMIT carol->disconnected();
        QCoreApplication::processEvents();
        QVERIFY(w.panel->noInternetConnectionLabel()->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(w.panel->refreshButton()->isEnabled(), 10000);
        AgentManager::instance()->removeAgent(carol->peer());
    }

    // A restored session may be long gone on the server: an account not yet signed in is not
    // asked for its sessions with it. The list it was to show is asked for once it signs in.
    void anAccountNotSignedInIsAskedForItsSessionsOnceItIs()
    {
        Window w;
        QTRY_VERIFY_WITH_TIMEOUT(w.panel->refreshButton()->isEnabled(), 10000);
        XIMSSAgent* carol = m_env->addAccount(QStringLiteral("carol"), QStringLiteral("Carol"), allModules());
        QVERIFY(carol->state() != XIMSSAgent::Authorized);
        AgentManager::instance()->setCurrentAgentPeer(carol->peer());
        m_live.server.clearRequests();
        QSignalSpy answered(w.panel->service(), &XIMSSActiveSession::activeSessions);
        QSignalSpy failed(w.panel->service(), &XIMSSActiveSession::networkError);
        w.tab->loadSettings();
        QTest::qWait(300);
        QCOMPARE(failed.size(), 0);
        QCOMPARE(answered.size(), 0);

        // alice is current again and tells her sign-in: the list held back goes out now.
        AgentManager::instance()->setCurrentAgentPeer(m_alice->peer());
        Q_EMIT m_alice->authorized();
        // Making alice current asks for her list as well; an ask while that list is on its way
        // joins it (aListAskedForWhileItIsOnItsWayIsSentOnce), but the tab may be loaded again
        // after the answer came: one request or two, each answered, none with a session the
        // server dropped.
        QVERIFY(answered.wait(10000));
        QVERIFY(!m_live.server.requests(XimssTest::Endpoint::SessionAdmin).isEmpty());
        QCOMPARE(failed.size(), 0);
        AgentManager::instance()->removeAgent(carol->peer());
    }

    // At exit the accounts go before the windows: the tab hears the current account go and
    // may be asked for the sessions once more, with no account left to ask. That is no fault
    // and logs nothing critical; the tab offers nothing to end. (Last: it ends the accounts.)
    void atExitWithNoAccountLeftTheTabLogsNothingCritical()
    {
        Window w;
        QTRY_VERIFY_WITH_TIMEOUT(w.panel->refreshButton()->isEnabled(), 10000);
        {
            TestLog::LogCapture log;
            LiveServer::removeAccounts();
            w.tab->loadSettings();
            w.widget.close();
            QCoreApplication::processEvents();
            QCOMPARE(log.lines().filter(QRegularExpression(QStringLiteral("^[CF] "))), QStringList());
        }
        QVERIFY(!w.panel->logOutFromAllButton()->isEnabled());
        m_alice = nullptr;
    }
};

QTEST_MAIN(DevicesSettingsTest)
#include "tst_devicessettings.moc"
