#pragma once

#include "Database/NotificationError.h"
#include "Logging/Logger.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Types/Agent/AgentModules.h"
#include "Types/Agent/AgentOptions.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>

class Transaction;

namespace ChatV2 {
class MessengerInfo;
}

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// A failed chat-service request as a server error; empty when the account simply has no
/// chat service (HTTP 404, service error 403) or nothing failed.
TransactionErrorInfo MessengerErrorToTransactionError(const ChatV2::MessengerInfo& info);

/// Reads what the account may use after every login or restore: "readStatus" and the chat
/// service's "getMessengerInfo" run together; finished() comes once both have ended. The
/// status completes on the agent's worker, the chat request on the GUI thread: the finishing
/// steps run exactly once under the handler's lock.
class ModulesHandler : public QObject
{
    Q_OBJECT

public:
    ModulesHandler(
        Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<XIMSSConnectionInfo> info, QObject* parent = nullptr);

    AgentModules::Modules modules() const;
    AgentOptions::Options options() const;
    QString rulesAllowed() const;
    qint64 maxPostponeDelay() const;
    QString pwdAllowed() const;
    QString chatsTaskName() const;
    bool isError() const;
    bool hasPasswordRecovery() const;

public Q_SLOTS:
    void start();

Q_SIGNALS:
    void finished();
    void error(const NotificationError& info);

private Q_SLOTS:
    void onChatV2InfoReceived();

private:
    void onTranFinished(Transaction* transaction);
    void checkIfFinished();
    Kestrune::Logger logger() const;

    QPointer<Kestrune::Environment::XIMSSAgent> m_agent;
    QSharedPointer<XIMSSConnectionInfo> m_info;
    mutable QMutex m_mutex;
    bool m_running = false;
    bool m_statusDone = false;
    bool m_chatDone = false;
    bool m_error = false;
    TransactionErrorInfo m_errorInfo;
    AgentModules::Modules m_modules = AgentModules::Module::None;
    AgentOptions::Options m_options = AgentOptions::Option::None;
    QString m_rulesAllowed;
    qint64 m_maxPostponeDelay = -1;
    QString m_pwdAllowed;
    bool m_hasPasswordRecovery = false;
    bool m_chatsAvailable = false;
    QString m_chatsTaskName;
};
