#pragma once

#include "Database/ErrorInfo.h"
#include "Database/NotificationError.h"
#include "Database/OfflineChange.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Types/Agent/ObjectState.h"

#include <QObject>
#include <QSharedPointer>
#include <QSqlDatabase>

#include <memory>
#include <variant>

class DbProviderBase;
class OfflineChangesDbProvider;
class Transaction;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// An offline-capable change of server data. exec() journals the command in its module's
/// "_OfflineChanges" table (unless a replayed journal row is attached), then sends it when the
/// agent is signed in; otherwise it ends with failed() and the row waits for the module's
/// synchroniser. On success the row is removed and, when nothing else of the object is
/// pending, the object becomes osSynced; a refusal keeps the server's error in the row and
/// sets osError. The command deletes itself after finished().
///
/// Threads: exec() and the journal writes run on the command's thread; emitResult() runs where
/// the request completes (the agent's worker), and its journal write is handed to the
/// command's thread so that the module connection is used by one thread only.
class AbstractCommand : public QObject
{
    Q_OBJECT

public:
    AbstractCommand(Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& db, QObject* parent = nullptr);
    ~AbstractCommand() override;

    virtual void exec();
    Kestrune::Environment::XIMSSAgent* agent() const { return m_agent; }
    QSqlDatabase database() const { return m_database; }

    /// The journal table; the command owns it. Without one the command is never journalled.
    void setOfflineProvider(OfflineChangesDbProvider* provider);
    OfflineChangesDbProvider* offlineProvider() const { return m_provider.get(); }
    /// Attaches the journal row of a replay: the command is not journalled again.
    void setOfflineChange(QSharedPointer<OfflineChange> change);
    QSharedPointer<OfflineChange> offlineChange() const { return m_change; }

    TransactionErrorInfo errorInfo() const;
    void setErrorInfo(const TransactionErrorInfo& info);
    void setErrorState(const TransactionErrorInfo& info);
    /// Called by the subclass's completion: succeeded() or, after storing the error, failed().
    bool emitResult(Transaction* transaction);

Q_SIGNALS:
    void succeeded();
    void failed();
    void finished();
    void error(const NotificationError& error);

protected Q_SLOTS:
    void removeOfflineChangeRecord();
    bool storeOfflineChange();

protected:
    virtual void serverCommand() = 0;
    virtual bool localCommand() { return true; }
    virtual bool isServerReady() const;
    /// The local id of the changed object; -1 when it is not stored locally, 0 for an object
    /// whose row does not exist yet (a creation).
    virtual int iid() const = 0;
    virtual QString command() const = 0;
    virtual QString params() const = 0;
    /// Writes @p state into the object's row; false when that failed or the object is gone.
    virtual bool updateRecord(const Kestrune::Environment::ObjectState& state) = 0;
    virtual NotificationError createDefaultNotificationError(
        const std::variant<TransactionErrorInfo, DBErrorInfo>& details) const;

    bool add();
    QSharedPointer<OfflineChange> makeOfflineChange() const;
    bool removeInvalidChanges();

private:
    void emitDbError(const QSqlError& error);

    Kestrune::Environment::XIMSSAgent* m_agent;
    QSqlDatabase m_database;
    QSharedPointer<OfflineChange> m_change;
    std::unique_ptr<OfflineChangesDbProvider> m_provider;
};
