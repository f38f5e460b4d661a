#pragma once

// The account's current status: the "currentStatus" message and the
// "readStatus" request that asks for it.

#include "Transactions/FileStore.h"
#include "Transactions/InMessageBase.h"
#include "Transactions/MessageStore.h"
#include "Transactions/OutMessageBase.h"
#include "Transactions/Transaction.h"
#include "Types/Agent/AgentModules.h"
#include "Types/Agent/AgentOptions.h"

#include <QString>

class InMessageStorage;

/// Registers the classes of this file (see InMessageStorage).
void registerAccountStatusMessages(InMessageStorage& storage);

/// The values of the account status, shared by the message and the request.
struct AccountStatus
{
    AgentModules modules;
    AgentOptions options;
    QString rulesAllowed; ///< the server's text, unchanged
    QString pwdAllowed; ///< the server's text, unchanged
    MessageStore messageStore;
    FileStore fileStore;
    qint64 maxPostponeDelay = -1; ///< seconds; -1 when absent or unreadable
    bool hasPasswordRecovery = false;
};

/// The eight accessors of the account status, shared by the message and the request.
class AccountStatusValues
{
public:
    AgentModules modules() const { return m_status.modules; }
    AgentOptions options() const { return m_status.options; }
    QString rulesAllowed() const { return m_status.rulesAllowed; }
    QString pwdAllowed() const { return m_status.pwdAllowed; }
    MessageStore messageStore() const { return m_status.messageStore; }
    FileStore fileStore() const { return m_status.fileStore; }
    qint64 maxPostponeDelay() const { return m_status.maxPostponeDelay; }
    bool hasPasswordRecovery() const { return m_status.hasPasswordRecovery; }
    const AccountStatus& status() const { return m_status; }

protected:
    AccountStatus m_status;
};

/// "currentStatus". The server lists the modules it hides: without
/// "hiddenModules" every module is available.
class InMsg_CurrentStatus : public InMessageBase, public AccountStatusValues
{
public:
    explicit InMsg_CurrentStatus(const QString& id);
    void fillFrom(XMLNode element) override;

    /// "2h" gives 7200, "90s" 90, "600" 600; anything else (also "2H") -1.
    static qint64 parsePostponeDelay(const QString& text);
};

/// "readStatus" (priority High): keeps the values of the "currentStatus" reply.
class tran_ReadStatus : public Transaction, public AccountStatusValues
{
public:
    class OutMsg_ReadStatus : public OutMessageBase
    {
    public:
        OutMsg_ReadStatus();
    };

    tran_ReadStatus(QObject* receiver, FinishCallback finish);

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;
};
