#pragma once

// One run of the client in the calendar tests that talk to the loopback server: alice's agent
// with its calendars manager, on the accounts database the test keeps across runs.

#include "../../Agent/Support/AgentTestSupport.h"

#include "Agent/XIMSSAgent.h"
#include "Calendar/CalendarsManager.h"

#include <QSignalSpy>
#include <QtTest/QtTest>

#include <functional>
#include <memory>

class CalendarClientRun
{
public:
    /// The account's agent, handing each request it starts to a test's hook first (on the
    /// thread that starts it; the hook must not keep a request past its answer).
    class Agent : public Kestrune::Environment::XIMSSAgent
    {
    public:
        using XIMSSAgent::XIMSSAgent;
        void startTransaction(Transaction* transaction) override
        {
            if (beforeStart) {
                beforeStart(transaction);
            }
            XIMSSAgent::startTransaction(transaction);
        }
        /// Set before the agent signs in.
        std::function<void(Transaction*)> beforeStart;
    };

    CalendarClientRun(AgentTest::Server& server, AgentTest::AccountsDb& accounts)
    {
        auto info = server.record();
        info->setUserName(QStringLiteral("alice@example.test"));
        agent = std::make_unique<Agent>(accounts.db, info);
        agent->initializeAccountData(info);
        manager = agent->getPlugin<CalendarsManager>();
        if (manager) {
            manager->initialize();
        }
    }
    bool signIn()
    {
        agent->prepareState();
        return QTest::qWaitFor(
            [this]() { return agent->state() == Kestrune::Environment::XIMSSAgent::Authorized; }, 10000);
    }
    /// Signs in and waits until the calendar @p calendar has been read.
    bool signInAndRead(const QString& calendar)
    {
        QSignalSpy read(manager, &FolderManager::finishedReadingMailbox);
        if (!signIn()) {
            return false;
        }
        return QTest::qWaitFor(
            [&]() {
                for (const auto& arguments : read) {
                    if (arguments.first().toString() == calendar) {
                        return true;
                    }
                }
                return false;
            },
            10000);
    }

    std::unique_ptr<Agent> agent;
    CalendarsManager* manager = nullptr;
};
