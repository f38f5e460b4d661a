#pragma once

// What the task-action tests share: a signed-in agent against the loopback server whose
// alice holds empty task lists, and a real tasks database for each test function.

#include "../../../Management/Agent/Support/AgentTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"

#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/TaskStore.h>

#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <memory>

/// Base of a task-action test: call startServer() from initTestCase(), startRun() from init()
/// and endRun() from cleanup().
class TaskActionFixture
{
protected:
    void startServer(const QString& accountsName)
    {
        QVERIFY(m_server.start());
        m_accounts = std::make_unique<AgentTest::AccountsDb>(accountsName);
        QVERIFY(m_accounts->ok);
    }

    /// Empties the task @p lists of alice (making them if needed), signs the agent in and
    /// opens a fresh tasks database; the requests of the sign-in are forgotten.
    void startRun(const QStringList& lists)
    {
        m_server.reset();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(AgentManager::instance()->init(m_dir->path(), false));
        m_server.server.withState([&lists](XimssTest::ServerState& state) {
            for (const QString& name : lists) {
                XimssTest::resetTaskList(state, QStringLiteral("alice"), name);
            }
        });
        auto info = m_server.record();
        m_agent = std::make_unique<Kestrune::Environment::XIMSSAgent>(m_accounts->db, info);
        m_agent->initializeAccountData(info);
        m_agent->prepareState();
        QTRY_COMPARE_WITH_TIMEOUT(m_agent->state(), Kestrune::Environment::XIMSSAgent::Authorized, 10000);
        m_tasksDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tasks"));
        m_tasksDb.setDatabaseName(m_dir->filePath(QStringLiteral("alice_tasks_%1.db").arg(++m_run)));
        QVERIFY(m_tasksDb.open());
        m_server.server.clearRequests();
    }

    void endRun()
    {
        m_agent.reset();
        m_tasksDb.close();
        m_tasksDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("tasks"));
        m_dir.reset();
    }

    AgentTest::Server m_server;
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Kestrune::Environment::XIMSSAgent> m_agent;
    QSqlDatabase m_tasksDb;
    int m_run = 0;
};
