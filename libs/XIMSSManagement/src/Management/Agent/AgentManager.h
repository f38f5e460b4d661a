#pragma once

#include <QObject>
#include <QPointer>

#include "Agent/XIMSSAgent.h"

namespace Kestrune::Environment {
class XIMSSAgent;
}
class MailManager;

/// The process-wide owner of the accounts and of the current account.
///
/// This form holds only the current agent and its mail plug-in, which the mail
/// model looks up; the account registry replaces it.
class AgentManager : public QObject
{
    Q_OBJECT

public:
    static AgentManager* instance();

    Kestrune::Environment::XIMSSAgent* getCurrentAgent() const { return m_current; }
    void setCurrentAgent(Kestrune::Environment::XIMSSAgent* agent) { m_current = agent; }
    /// The mail plug-in of the current agent; null without one.
    MailManager* getMailManager() const;

private:
    AgentManager() = default;

    QPointer<Kestrune::Environment::XIMSSAgent> m_current;
};
