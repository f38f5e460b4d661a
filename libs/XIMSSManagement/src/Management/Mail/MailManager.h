#pragma once

// Stand-in of the account's MailManager plug-in: it serves its module's slot in the agent and
// owns its module database; the module's own subsystem replaces it.

#include "Agent/IBasePlugin.h"

#include <QObject>
#include <QSqlDatabase>

namespace Kestrune::Environment {
class XIMSSAgent;
}

class MailManager : public QObject, public IBasePlugin
{
    Q_OBJECT

public:
    explicit MailManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr);

    bool processInMessage(QSharedPointer<InMessageBase> message) override
    {
        Q_UNUSED(message)
        return false;
    }
    void processConnected() override { }
    void processRestored() override { }
    void processDisconnected() override { }
    AgentModules::Module module() const override { return AgentModules::Module::Mail; }
    QSqlDatabase getDbEngine() const { return m_database; }
    void setRulesAllowed(const QString& rulesAllowed) { m_rulesAllowed = rulesAllowed; }
    QString rulesAllowed() const { return m_rulesAllowed; }
    void setMaxPostponeDelay(qint64 seconds) { m_maxPostponeDelay = seconds; }
    qint64 maxPostponeDelay() const { return m_maxPostponeDelay; }

private:
    Kestrune::Environment::XIMSSAgent* m_agent;
    QSqlDatabase m_database;
    QString m_rulesAllowed;
    qint64 m_maxPostponeDelay = -1;
};
