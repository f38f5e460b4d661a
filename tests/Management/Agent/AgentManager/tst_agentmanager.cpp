#include "../Support/AgentTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/Connection/AccountsDbWriter.h"
#include "Agent/XIMSSAgent.h"
#include "Settings/Preferences/PrefSettingsManager.h"

#include <QMutex>
#include <QSignalSpy>

#include <atomic>
#include <thread>

using Kestrune::Environment::XIMSSAgent;

namespace {
/// Qt's warnings of the whole run, from any thread (the network bearer polls on its own).
QMutex g_warningsMutex;
QStringList g_warnings;
QtMessageHandler g_previousHandler = nullptr;

void recordWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg) {
        QMutexLocker locker(&g_warningsMutex);
        g_warnings << message;
    }
    if (g_previousHandler) {
        g_previousHandler(type, context, message);
    }
}

QStringList warningsContaining(const QString& text)
{
    QMutexLocker locker(&g_warningsMutex);
    return g_warnings.filter(text);
}
} // namespace

/// The registry on a real accounts database in a temporary folder, signing accounts in
/// against the loopback server.
class TestAgentManager : public QObject
{
    Q_OBJECT

private:
    AgentTest::Server m_server;

    /// Signs @p login in through the registry and waits until it is registered.
    XIMSSAgent* addAccount(AgentManager& registry, const QString& login)
    {
        QSignalSpy added(&registry, &AgentManager::agentAdded);
        XIMSSAgent* agent = registry.createNewAgent(m_server.record(login));
        agent->prepareState();
        if (!added.wait(10000)) {
            return nullptr;
        }
        return agent;
    }

    static QStringList storedUsers(AgentManager& registry)
    {
        QStringList users;
        for (const auto& row : AgentConnectionDbProvider(registry.dbEngine()).selectAll()) {
            users << row->getUserName();
        }
        users.sort();
        return users;
    }

    static bool tableExists(AgentManager& registry, const QString& table)
    {
        return registry.dbEngine().tables().contains(table);
    }

private Q_SLOTS:
    void initTestCase()
    {
        g_previousHandler = qInstallMessageHandler(recordWarnings);
        QVERIFY(m_server.start());
        // A second account without a second factor ("bob" of the shared fixture has one).
        XimssTest::Account carol;
        carol.login = QStringLiteral("carol");
        carol.password = QStringLiteral("carol-password");
        carol.userName = QStringLiteral("carol@example.test");
        m_server.server.addAccount(carol);
    }
    void cleanup() { m_server.reset(); }
    void cleanupTestCase() { qInstallMessageHandler(g_previousHandler); }

    /// The registry turns the network bearer's poll off without Qt's refusal of a negative timer, which
    /// came at each start of the poll, that is at the first request of every run.
    void signingInStartsNoTimerWithANegativeInterval()
    {
        QTemporaryDir dir;
        AgentManager registry;
        QVERIFY(registry.init(dir.filePath(QStringLiteral("data")), false));
        QVERIFY(addAccount(registry, QStringLiteral("alice")));
        QVERIFY(qEnvironmentVariableIntValue("QT_BEARER_POLL_TIMEOUT") > 0);
        // The poll starts on the bearer's own thread; a short wait proves nothing more comes from it.
        QTest::qWait(300);
        QCOMPARE(warningsContaining(QStringLiteral("negative interval")), QStringList {});
    }

    // A transport that ends on its own thread hands its last write of the response sequence
    // to the accounts database's thread; at exit that thread's event loop turns no more.
    void writesHandedToTheAccountsDatabaseAreMadeBeforeItCloses()
    {
        QTemporaryDir dir;
        std::atomic_bool written { false };
        {
            AgentManager registry;
            QVERIFY(registry.init(dir.filePath(QStringLiteral("data")), false));
            const QSqlDatabase db = registry.dbEngine();
            std::thread([db, &written]() {
                AccountsDbWriter::post(db, [&written](const QSqlDatabase& accounts) { written = accounts.isOpen(); });
            }).join();
            QVERIFY(!written);
        }
        QVERIFY(written);
        QCOMPARE(warningsContaining(QStringLiteral("is still in use")), QStringList());
    }

    void accountsAreStoredAndADuplicateIsRefused()
    {
        QTemporaryDir dir;
        {
            AgentManager registry;
            QVERIFY(registry.init(dir.filePath(QStringLiteral("data")), false));
            QSignalSpy current(&registry, &AgentManager::currentAgentChanged);
            XIMSSAgent* alice = addAccount(registry, QStringLiteral("alice"));
            QVERIFY(alice);
            const QString aliceName = alice->getConnectionInfo()->getUserName();
            QCOMPARE(registry.getCurrentAgentPeer(), aliceName);
            QCOMPARE(current.count(), 1);
            QCOMPARE(storedUsers(registry), QStringList { aliceName });
            QVERIFY(registry.getContactsManager());

            // The same account signed in a second time is refused with the user's text and not stored twice.
            QSignalSpy refused(&registry, &AgentManager::addedAccountExeption);
            QPointer<XIMSSAgent> second = registry.createNewAgent(m_server.record(QStringLiteral("alice")));
            second->prepareState();
            QVERIFY(refused.wait(10000));
            QCOMPARE(refused.first().first().toString(), QStringLiteral("Such user already exists."));
            QCOMPARE(registry.getAgents().size(), 1);
            QCOMPARE(registry.getAgent(aliceName), alice);
            QCOMPARE(storedUsers(registry), QStringList { aliceName });
            QTRY_VERIFY(second.isNull());

            // A second account leaves the current one as it is.
            XIMSSAgent* carol = addAccount(registry, QStringLiteral("carol"));
            QVERIFY(carol);
            QCOMPARE(registry.getCurrentAgentPeer(), aliceName);
            QCOMPARE(storedUsers(registry).size(), 2);

            // A new registry on the same folder starts both again, the first one current.
        }
        AgentManager again;
        QVERIFY(again.init(dir.filePath(QStringLiteral("data")), true));
        QCOMPARE(again.getAgents().size(), 2);
        QVERIFY(again.getCurrentAgent());
    }

    void theAccountsFileIsWrittenWithoutAFullFlushPerCommit()
    {
        QTemporaryDir dir;
        AgentManager registry;
        QVERIFY(registry.init(dir.filePath(QStringLiteral("data")), false));
        QSqlQuery query(registry.dbEngine());
        QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode")) && query.next());
        QCOMPARE(query.value(0).toString().toLower(), QStringLiteral("wal"));
        QVERIFY(query.exec(QStringLiteral("PRAGMA synchronous")) && query.next());
        QCOMPARE(query.value(0).toInt(), 1); // NORMAL
    }

    void removingTheCurrentAndThenTheLastAccount()
    {
        QTemporaryDir dir;
        AgentManager registry;
        QVERIFY(registry.init(dir.filePath(QStringLiteral("data")), false));
        XIMSSAgent* alice = addAccount(registry, QStringLiteral("alice"));
        XIMSSAgent* carol = addAccount(registry, QStringLiteral("carol"));
        QVERIFY(alice && carol);
        const QString aliceName = alice->getConnectionInfo()->getUserName();
        const QString carolName = carol->getConnectionInfo()->getUserName();
        const QString aliceTable = QStringLiteral("Settings_") + QString(aliceName).remove(QLatin1Char('.'));
        QVERIFY(tableExists(registry, aliceTable));
        QSignalSpy removed(&registry, &AgentManager::agentRemoved);
        QSignalSpy current(&registry, &AgentManager::currentAgentChanged);
        QSignalSpy loggedOut(&registry, &AgentManager::loggedOut);

        // Removing the current account makes the remaining one current.
        registry.logoutCurrentAgent();
        QTRY_COMPARE_WITH_TIMEOUT(removed.count(), 1, 10000);
        QCOMPARE(removed.first().first().toString(), aliceName);
        QCOMPARE(registry.getCurrentAgentPeer(), carolName);
        QCOMPARE(current.last().first().toString(), carolName);
        QCOMPARE(storedUsers(registry), QStringList { carolName });
        QVERIFY(!tableExists(registry, aliceTable));
        QCOMPARE(loggedOut.count(), 0);

        // Removing the last one leaves no current account and logs out.
        registry.removeAgent(carolName);
        QTRY_COMPARE_WITH_TIMEOUT(removed.count(), 2, 10000);
        QCOMPARE(registry.getCurrentAgentPeer(), QString());
        QVERIFY(!registry.getCurrentAgent());
        QCOMPARE(current.last().first().toString(), QString());
        QCOMPARE(loggedOut.count(), 1);
        QCOMPARE(storedUsers(registry), QStringList());
        QVERIFY(!registry.getContactsManager());

        // An unknown name changes nothing.
        registry.removeAgent(QStringLiteral("nobody@example.test"));
        QCOMPARE(removed.count(), 2);
    }

    void accountStaysWhenItsRowCannotBeDeleted()
    {
        QTemporaryDir dir;
        AgentManager registry;
        QVERIFY(registry.init(dir.filePath(QStringLiteral("data")), false));
        XIMSSAgent* alice = addAccount(registry, QStringLiteral("alice"));
        QVERIFY(alice);
        const QString aliceName = alice->getConnectionInfo()->getUserName();
        const QString aliceTable = QStringLiteral("Settings_") + QString(aliceName).remove(QLatin1Char('.'));
        QVERIFY(QSqlQuery(registry.dbEngine())
                    .exec(QStringLiteral("CREATE TRIGGER KeepAccounts BEFORE DELETE ON Accounts "
                                         "BEGIN SELECT RAISE(ABORT, 'accounts are locked'); END;")));
        QSignalSpy removed(&registry, &AgentManager::agentRemoved);
        QSignalSpy errors(&registry, &AgentManager::error);
        QSignalSpy readyExit(alice, &XIMSSAgent::readyExit);

        registry.removeAgent(aliceName);
        QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 10000);
        QCOMPARE(errors.first().first().value<NotificationError>().header(),
            QStringLiteral("Failed DB operation for account"));
        QCOMPARE(removed.count(), 0);
        QCOMPARE(registry.getAgent(aliceName), alice);
        QCOMPARE(registry.getCurrentAgentPeer(), aliceName);
        QCOMPARE(storedUsers(registry), QStringList { aliceName });
        QVERIFY(tableExists(registry, aliceTable));
    }

    void moduleDatabasesAreNamedByAccountAndModule()
    {
        QTemporaryDir dir;
        AgentManager registry;
        QVERIFY(registry.init(dir.filePath(QStringLiteral("data")), false));
        QSqlDatabase db = registry.createDbConnection(QStringLiteral("alice@example.test"), QStringLiteral("mail"));
        QCOMPARE(db.connectionName(), QStringLiteral("alice@example.test_mail"));
        QCOMPARE(QFileInfo(db.databaseName()).absoluteFilePath(),
            QFileInfo(dir.filePath(QStringLiteral("data/alice@example.test_mail.db"))).absoluteFilePath());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("alice@example.test_mail"));
    }
};

QTEST_GUILESS_MAIN(TestAgentManager)
#include "tst_agentmanager.moc"
