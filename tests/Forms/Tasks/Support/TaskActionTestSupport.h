#pragma once

// What the task-action tests share: a signed-in agent against the loopback server whose
// alice holds empty task lists, and a real tasks database for each test function.

#include "../../../Management/Agent/Support/AgentTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"

#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/TaskStore.h>

#include <XimssTestServer/MailStore.h>

#include <QRegularExpression>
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
            // The scheduling mails of the last test function go.
            for (const QString& login : { QStringLiteral("alice"), QStringLiteral("bob") }) {
                if (XimssTest::Mailbox* inbox = state.findAccount(login)->mail.find(QStringLiteral("INBOX"))) {
                    inbox->messages.clear();
                }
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

    /// The scheduling mails the server delivered to @p login's INBOX, as "METHOD summary"
    /// (and the answering attendee's "PARTSTAT" for a reply).
    QStringList schedulingMails(const QString& login)
    {
        static const QRegularExpression method(QStringLiteral("Content-Type: text/calendar;[^\\r]*method=([A-Z]+)"));
        static const QRegularExpression summary(QStringLiteral("<summary>([^<]*)</summary>"));
        static const QRegularExpression partstat(QStringLiteral("<attendee[^>]*PARTSTAT=\"([^\"]*)\""));
        QStringList out;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            const XimssTest::Mailbox* inbox = state.findAccount(login)->mail.find(QStringLiteral("INBOX"));
            for (const XimssTest::StoredMessage& message : inbox ? inbox->messages : decltype(inbox->messages)()) {
                const QString text = QString::fromUtf8(message.raw);
                const QString kind = method.match(text).captured(1);
                if (kind.isEmpty()) {
                    continue;
                }
                QString line = kind + QLatin1Char(' ') + summary.match(text).captured(1);
                if (kind == QLatin1String("REPLY")) {
                    line += QLatin1Char(' ') + partstat.match(text).captured(1);
                }
                out << line;
            }
        });
        return out;
    }

    AgentTest::Server m_server;
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Kestrune::Environment::XIMSSAgent> m_agent;
    QSqlDatabase m_tasksDb;
    int m_run = 0;
};
