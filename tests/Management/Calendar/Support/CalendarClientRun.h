#pragma once

// One run of the client in the calendar tests that talk to the loopback server: alice's agent
// with its calendars manager, on the accounts database the test keeps across runs.

#include "../../../Support/ScaledTimeouts.h"
#include "../../Agent/Support/AgentTestSupport.h"
#include "../../Agent/Support/HookedAgent.h"

#include "Agent/XIMSSAgent.h"
#include "Calendar/CalendarsManager.h"

#include <QSignalSpy>
#include <QtTest/QtTest>

#include <memory>

class CalendarClientRun
{
public:
    using Agent = AgentTest::HookedAgent;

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
        return MaerluneTest::waitFor(
            [this]() { return agent->state() == Kestrune::Environment::XIMSSAgent::Authorized; }, 10000);
    }
    /// Signs in and waits until the calendar @p calendar has been read.
    bool signInAndRead(const QString& calendar)
    {
        QSignalSpy read(manager, &FolderManager::finishedReadingMailbox);
        if (!signIn()) {
            return false;
        }
        return MaerluneTest::waitFor(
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
