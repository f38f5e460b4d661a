/*
 * Holds the call history model of whichever account is current, replaces it when the account
 * changes and passes on its missed-call count.
 */
#include "CallsGui/History/CurrentCallHistory.h"

#include "Agent/AgentManager.h"
#include "Calls/CallHistoryModel.h"

CurrentCallHistory::CurrentCallHistory(QObject* parent)
    : QObject(parent)
{
    connect(
        AgentManager::instance(), &AgentManager::currentAgentChanged, this, &CurrentCallHistory::followCurrentAccount);
    followCurrentAccount();
}

CurrentCallHistory::~CurrentCallHistory() = default;

int CurrentCallHistory::missedCalls() const
{
    return m_model ? m_model->missedCalls() : 0;
}

void CurrentCallHistory::followCurrentAccount()
{
    if (m_model)
        m_model->deleteLater();
    m_model = CallHistoryModel::createCallHistoryModel(AgentManager::instance()->getCurrentAgent(), this);
    if (m_model)
        connect(m_model, &CallHistoryModel::missedCallsChanged, this, &CurrentCallHistory::missedCallsChanged);
    // Sent first, so listeners have moved to the new model before its count arrives, which is 0
    // without a model.
    Q_EMIT modelChanged();
    Q_EMIT missedCallsChanged(missedCalls());
}
