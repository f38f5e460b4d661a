// The external video-conference systems of real accounts against the loopback server: asked
// after login, stored per account in "ExternalVCS" of the accounts database, known at the
// next start before the server answers, kept when the request or the login fails.

#include "../../Agent/Support/AgentTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Calls/ExternalVcsManager.h"
#include "Agent/XIMSSAgent.h"

#include <XimssTestServer/ServerState.h>

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

using Kestrune::Environment::XIMSSAgent;

namespace {

// Takes the list by value, so sorting touches only this copy. It serves comparisons where a list
// comes back from the table, whose order need not be the server's.
QList<QString> sorted(QList<QString> list)
{
    std::sort(list.begin(), list.end());
    return list;
}

// Each password is the login plus "-password", the value Client derives when it is given none, so
// the two must change together. The externalVcs lists are set again by init() before each test.
const QByteArray Fixture = R"({
    "server": { "domain": "example.test" },
    "accounts": [
        { "login": "alice", "password": "alice-password", "realName": "Alice Example",
          "externalVcs": ["webinar", "trueconf", "vidsel"] },
        { "login": "bob", "password": "bob-password", "realName": "Bob Example",
          "externalVcs": ["vinteo"] }
    ]
})";

// One start of the program for one account. Clients made one after another on the same AccountsDb
// act as restarts, since only the database carries over between them.
struct Client
{
    Client(XimssTest::XimssTestServer& server, AgentTest::AccountsDb& accounts, const QString& login,
        const QString& password = QString())
    {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(QStringLiteral("127.0.0.1"), login,
            password.isEmpty() ? login + QStringLiteral("-password") : password, server.port());
        info->setSSL(false);
        info->setUserName(login + QStringLiteral("@example.test"));
        agent = std::make_unique<XIMSSAgent>(accounts.db, info);
        // Account data and plug-ins are set up before any login, so a test can read the stored
        // list straight after construction, without calling signIn().
        agent->initializeAccountData(info);
        agent->initializeAllPlugins();
        vcs = agent->getPlugin<ExternalVcs::Manager>();
    }
    // Starts the login and waits until the agent is Authorized. Only that state ends the wait
    // early, so a refused login would use up the whole limit before returning false; the
    // wrong-password test therefore calls prepareState() itself.
    bool signIn()
    {
        agent->prepareState();
        return MaerluneTest::waitFor([this]() { return agent->state() == XIMSSAgent::Authorized; }, 10000);
    }

    std::unique_ptr<XIMSSAgent> agent;
    ExternalVcs::Manager* vcs = nullptr;
};

} // namespace

// The server is shared by all tests and listens once, while the database and the directory are
// made anew for each test. State changed on the server therefore outlives a test unless init()
// resets it.
class tst_ExternalVcsManager : public QObject
{
    Q_OBJECT

    XimssTest::XimssTestServer m_server;
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    std::unique_ptr<QTemporaryDir> m_dir;

    QStringList rows() const
    {
        return AgentTest::tableRows(
            m_accounts->db.databaseName(), QStringLiteral("SELECT Peer, VCS FROM ExternalVCS ORDER BY rowid"));
    }
    // Changes what the server answers from now on. The error is written on every call, so a call
    // without one also replaces an error set earlier.
    void setSystems(const QString& login, const QJsonArray& systems, const QString& error = QString())
    {
        m_server.withState([&](XimssTest::ServerState& state) {
            QJsonObject& fixture = state.accounts[login].fixture;
            fixture.insert(QStringLiteral("externalVcs"), systems);
            fixture.insert(QStringLiteral("externalVcsError"), error);
        });
    }
    // Counts the script requests of all accounts since the last clearRequests(), so a test that
    // wants one start's requests must clear first.
    int requestsSent() const { return AgentTest::requestForms(m_server, QStringLiteral("runScript")).size(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.loadFixtureJson(Fixture));
        QVERIFY(m_server.listen());
    }
    void init()
    {
        m_server.clearRequests();
        m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("vcs-accounts"));
        QVERIFY(m_accounts->ok);
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(AgentManager::instance()->init(m_dir->path(), false));
        // Undoes the lists and errors an earlier test left on the shared server.
        setSystems(QStringLiteral("alice"), { "webinar", "trueconf", "vidsel" });
        setSystems(QStringLiteral("bob"), { "vinteo" });
        m_server.withState([](XimssTest::ServerState& state) { state.sessions.clear(); });
    }
    // Clients are locals of the test functions, so their agents are gone before the database they
    // use is released here.
    void cleanup()
    {
        m_accounts.reset();
        m_dir.reset();
    }

    void scriptResultYieldsEverySubValueInDocumentOrder();
    void loginAsksTheServerAndStoresTheListPerAccount();
    void theStoredListIsKnownAtTheNextStartAndAFailedLoginSendsNothing();
    void aFailedRequestKeepsTheListAndAnEmptyAnswerClearsIt();
    void anAccountSignedInBeforeItsPlugInsExistAsksAtOnce();
};

// Needs no server: the parser must find values at any depth, ignore the case of the tag name and
// pass over other elements such as "other".
void tst_ExternalVcsManager::scriptResultYieldsEverySubValueInDocumentOrder()
{
    XMLNode result = XMLNode::parseString("<scriptResult id=\"5\"><subValue>a</subValue><array><subValue>b</subValue>"
                                          "<dictionary><subKey key=\"k\"><SUBVALUE>c</SUBVALUE></subKey></dictionary>"
                                          "</array><subvalue>d</subvalue><other>x</other></scriptResult>");
    QCOMPARE(ExternalVcs::tran_GetSupportedVcs::readSystems(result), (QList<QString> { "a", "b", "c", "d" }));
    QVERIFY(ExternalVcs::tran_GetSupportedVcs::readSystems(XMLNode()).isEmpty());
}

void tst_ExternalVcsManager::loginAsksTheServerAndStoresTheListPerAccount()
{
    Client alice(m_server, *m_accounts, QStringLiteral("alice"));
    Client bob(m_server, *m_accounts, QStringLiteral("bob"));
    QVERIFY(alice.vcs && bob.vcs);
    // The database is new, so a list seen after login can only have come from the server.
    QVERIFY(alice.vcs->supportedVcs().isEmpty());
    QVERIFY(alice.signIn());
    QVERIFY(bob.signIn());
    QTRY_COMPARE(alice.vcs->supportedVcs(), (QList<QString> { "webinar", "trueconf", "vidsel" }));
    QTRY_COMPARE(bob.vcs->supportedVcs(), (QList<QString> { "vinteo" }));

    const QStringList forms = AgentTest::requestForms(m_server, QStringLiteral("runScript"));
    // Both lists have arrived by now, so the count is final: one request per account.
    QCOMPARE(forms.size(), 2);
    QVERIFY2(forms.first().contains(QLatin1String("fileName=vchandler")), qPrintable(forms.first()));
    QVERIFY2(forms.first().contains(QLatin1String("name=main")), qPrintable(forms.first()));
    QVERIFY2(forms.first().contains(QLatin1String("getSupportedVCS")), qPrintable(forms.first()));

    QStringList stored = rows();
    // Two accounts write to one table in no fixed order, so the rows are sorted before the
    // comparison.
    stored.sort();
    QCOMPARE(stored,
        (QStringList { "alice@example.test|trueconf", "alice@example.test|vidsel", "alice@example.test|webinar",
            "bob@example.test|vinteo" }));
}

void tst_ExternalVcsManager::theStoredListIsKnownAtTheNextStartAndAFailedLoginSendsNothing()
{
    {
        Client alice(m_server, *m_accounts, QStringLiteral("alice"));
        QVERIFY(alice.signIn());
        // The answer comes after the login, so the agent must live until the list is here;
        // otherwise the next start would have nothing stored to find.
        QTRY_COMPARE(alice.vcs->supportedVcs().size(), 3);
    }
    m_server.clearRequests();
    // The server now differs from the table, which shows where a later list came from: three names
    // mean the table, "vinteo" alone means the server.
    setSystems(QStringLiteral("alice"), { "vinteo" });

    // The next start, with a password the server refuses: the stored list is in use at once
    // and stays, and no request goes out.
    Client again(m_server, *m_accounts, QStringLiteral("alice"), QStringLiteral("wrong"));
    // (The table's order, not necessarily the server's.)
    QCOMPARE(sorted(again.vcs->supportedVcs()), (QList<QString> { "trueconf", "vidsel", "webinar" }));
    // The refusal may show as any of these three signals, and the test accepts each. The spies
    // must exist before prepareState(), or an early signal would be missed.
    QSignalSpy refused(again.agent.get(), &XIMSSAgent::serverAuthException);
    QSignalSpy failed(again.agent.get(), &XIMSSAgent::error);
    QSignalSpy unreachable(again.agent.get(), &XIMSSAgent::connectionError);
    again.agent->prepareState();
    QTRY_VERIFY_WITH_TIMEOUT(refused.size() + failed.size() + unreachable.size() > 0, 10000);
    QTest::qWait(300); // nothing more comes
    QVERIFY(again.agent->state() != XIMSSAgent::Authorized);
    QCOMPARE(requestsSent(), 0);
    QCOMPARE(sorted(again.vcs->supportedVcs()), (QList<QString> { "trueconf", "vidsel", "webinar" }));

    // A start that signs in replaces it with the server's answer.
    Client third(m_server, *m_accounts, QStringLiteral("alice"));
    QCOMPARE(third.vcs->supportedVcs().size(), 3);
    QVERIFY(third.signIn());
    QTRY_COMPARE(third.vcs->supportedVcs(), (QList<QString> { "vinteo" }));
    // Read without a retry, so the table must already be rewritten when the new list becomes
    // visible. One row proves that the old three were replaced, not added to.
    QCOMPARE(rows(), (QStringList { "alice@example.test|vinteo" }));
}

void tst_ExternalVcsManager::aFailedRequestKeepsTheListAndAnEmptyAnswerClearsIt()
{
    {
        Client alice(m_server, *m_accounts, QStringLiteral("alice"));
        QVERIFY(alice.signIn());
        QTRY_COMPARE(alice.vcs->supportedVcs().size(), 3);
    }
    // The list is emptied along with the error, so a manager that took the failure for an empty
    // answer would lose its three entries.
    setSystems(QStringLiteral("alice"), {}, QStringLiteral("script crashed"));
    {
        AgentTest::LogCapture log({ QStringLiteral("network-alice@example.test") });
        Client alice(m_server, *m_accounts, QStringLiteral("alice"));
        QVERIFY(alice.signIn());
        // A failed request leaves the list as it was, so the log line is the sign that the answer
        // has been handled and the checks below mean something.
        QTRY_VERIFY2(log.contains(QStringLiteral("runScript failed with script crashed")), qPrintable(log.text()));
        QCOMPARE(alice.vcs->supportedVcs().size(), 3);
        QCOMPARE(rows().size(), 3);
    }
    setSystems(QStringLiteral("alice"), {});
    m_server.clearRequests();
    Client alice(m_server, *m_accounts, QStringLiteral("alice"));
    QVERIFY(alice.signIn());
    // Waiting for the request first ties the clearing to this start's own question to the server.
    QTRY_COMPARE(requestsSent(), 1);
    QTRY_VERIFY(alice.vcs->supportedVcs().isEmpty());
    QTRY_VERIFY(rows().isEmpty());
}

void tst_ExternalVcsManager::anAccountSignedInBeforeItsPlugInsExistAsksAtOnce()
{
    // As a new sign-in adds an account: authorised first, the plug-ins made afterwards.
    auto info = QSharedPointer<XIMSSConnectionInfo>::create();
    info->setAuthData(
        QStringLiteral("127.0.0.1"), QStringLiteral("bob"), QStringLiteral("bob-password"), m_server.port());
    info->setSSL(false);
    info->setUserName(QStringLiteral("bob@example.test"));
    // Client is not used here because it makes the plug-ins before the login, the reverse of the
    // order under test.
    XIMSSAgent agent(m_accounts->db, info);
    agent.prepareState();
    QTRY_VERIFY_WITH_TIMEOUT(agent.state() == XIMSSAgent::Authorized, 10000);
    agent.initializeAccountData(info);
    // The login is already over, so the manager cannot wait for it to happen and has to act on the
    // state it finds.
    agent.initializeAllPlugins();
    auto* vcs = agent.getPlugin<ExternalVcs::Manager>();
    QVERIFY(vcs);
    QTRY_COMPARE(vcs->supportedVcs(), (QList<QString> { "vinteo" }));
    // Exactly one request: asking at once must not lead to a second one.
    QCOMPARE(requestsSent(), 1);
}

QTEST_GUILESS_MAIN(tst_ExternalVcsManager)
#include "tst_externalvcsmanager.moc"
