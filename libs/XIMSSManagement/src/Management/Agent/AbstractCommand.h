#pragma once

#include "Database/ErrorInfo.h"
#include "Database/NotificationError.h"
#include "Database/OfflineChange.h"
#include "Database/OfflineChangeCommand.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Types/Agent/ObjectState.h"

#include <QObject>
#include <QSharedPointer>
#include <QSqlDatabase>

#include <functional>
#include <memory>
#include <optional>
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
/// On success the journal row goes in one database transaction with what the answer adds to
/// the object's row (recordSuccess()), so that a crash leaves the change either still queued or
/// done, never done with its row saying otherwise.
///
/// Threads: exec() and the journal writes run on the command's thread; emitResult() is called
/// where the request completes (the agent's worker), and hands the outcome to the command's
/// thread, queued: the command's state, its journal write and its signals all happen there, so
/// that the module connection is used by one thread only and the worker never waits for that
/// thread (which may be waiting for the worker while the agent ends). A completion changes no
/// member of the command itself; it reads the transaction and hands the values over.
///
/// Journalling is one database transaction: the object's state and its journal row (with the
/// removal of the row it replaces) commit together or not at all. A module's replay rebuilds
/// the command through its journal engine (OfflineChangeReplay), which attaches the row; the
/// success and the refusal are booked as the engine's rules say (OfflineJournal).
class AbstractCommand : public QObject, public OfflineChangeCommand
{
    Q_OBJECT

public:
    AbstractCommand(Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& db, QObject* parent = nullptr);
    ~AbstractCommand() override;

    void exec() override;
    /// Journals a change whose object has no row yet: @p storeObject writes that row in the
    /// same database transaction as the journal row, so that a crash keeps both or neither.
    /// Then exec() runs the command without journalling it again. False when nothing was kept
    /// (the failure is reported); the command has then ended with failed() and is not to be
    /// run.
    bool journalWith(const std::function<bool()>& storeObject);
    Kestrune::Environment::XIMSSAgent* agent() const { return m_agent; }
    QSqlDatabase database() const { return m_database; }

    /// The journal table; the command owns it. Without one the command is never journalled.
    void setOfflineProvider(OfflineChangesDbProvider* provider);
    OfflineChangesDbProvider* offlineProvider() const { return m_provider.get(); }
    /// Attaches the journal row of a replay: the command is not journalled again.
    void setOfflineChange(QSharedPointer<OfflineChange> change) override;
    QSharedPointer<OfflineChange> offlineChange() const { return m_change; }
    /// Moves the command's end (finished(), and with it its deletion) behind every slot
    /// connected to succeeded() and failed() so far, so that those receivers hear the outcome
    /// before the command ends. A replay calls it once its caller has connected; exec() of
    /// commands whose other callers connect before exec() calls it too.
    void endAfterConnectedSlots() override;

    TransactionErrorInfo errorInfo() const;
    void setErrorInfo(const TransactionErrorInfo& info);
    void setErrorState(const TransactionErrorInfo& info);
    /// Called by the subclass's completion: succeeded() or, after storing the error, failed(),
    /// both on the command's thread (see emitSucceeded()). @p beforeSuccess runs there first on
    /// success: it stores what the answer gave (read from the transaction on the completion's
    /// thread, captured by value). True when the transaction succeeded.
    bool emitResult(Transaction* transaction, std::function<void()> beforeSuccess = {});
    /// The success half of emitResult(), from any thread: @p beforeSuccess and succeeded() run
    /// on the command's thread, at once when called there, otherwise handed over (queued,
    /// nothing runs once the command is gone). So the command's state is only ever changed on
    /// its thread, and its bookkeeping and every receiver see what the completion stored.
    void emitSucceeded(std::function<void()> beforeSuccess = {});
    /// failed() without an error of the server, handed to the command's thread likewise.
    void emitFailed();
    /// The failure half of emitResult(), on the command's thread likewise: logs @p info, stores
    /// it with osError, emits error() (unless tellsOfFailure() says no) and failed().
    void emitFailure(const TransactionErrorInfo& info);

Q_SIGNALS:
    void succeeded();
    void failed();
    void finished();
    void error(const NotificationError& error);

protected Q_SLOTS:
    /// Runs on the command's thread after succeeded(): recordSuccess() in one database
    /// transaction, reporting a failure.
    void removeOfflineChangeRecord();
    bool storeOfflineChange();

protected:
    virtual void serverCommand() = 0;
    virtual bool localCommand() { return true; }
    virtual bool isServerReady() const;
    /// False for a command that means something only while the session that made it lasts:
    /// exec() sends it without keeping it for a later replay.
    virtual bool keptForReplay() const { return true; }
    /// The local id of the changed object; -1 when it is not stored locally, 0 for an object
    /// whose row does not exist yet (a creation).
    virtual qint64 iid() const = 0;
    virtual QString command() const = 0;
    virtual QString params() const = 0;
    /// Writes @p state into the object's row; false when that failed or the object is gone.
    virtual bool updateRecord(const Kestrune::Environment::ObjectState& state) = 0;
    virtual NotificationError createDefaultNotificationError(
        const std::variant<TransactionErrorInfo, DBErrorInfo>& details) const;
    /// The bookkeeping of a success, on the command's thread: recordSuccess() in one database
    /// transaction. A subclass whose success is booked by a transaction of its own replaces it.
    virtual void bookSuccess();
    /// The bookkeeping of a success, inside the database transaction that the caller commits:
    /// removes the journal row and, when it was the object's last, sets osSynced. Subclasses
    /// add what the server's answer gave (a new UID) or do the local side of the change.
    /// False on a database failure, which is reported already.
    virtual bool recordSuccess();
    /// What recordSuccess() does, with @p whenLast in place of setting osSynced through
    /// updateRecord() once the journal row was the object's last. A caller that read the
    /// object's rows in this transaction gives the number of the others in @p othersLeft, and
    /// the journal is not counted again.
    bool recordSuccessWith(const std::function<bool()>& whenLast, std::optional<qint64> othersLeft = std::nullopt);
    /// Whether emitFailure() tells the user of the failure @p info through error(): not for a
    /// journalled change that the connection cut (see isLeftForReplay() and
    /// TransactionErrorInfo::isCutByTheConnection(): a server gone under it), which the replay
    /// still carries out and is logged only; the user hears only of a change that will not be
    /// made. Before, only mail's commands kept quiet, and a server gone under a replay of
    /// contacts, events, tasks, rules or files told of each change it then made.
    virtual bool tellsOfFailure(const TransactionErrorInfo& info) const;
    /// Whether a failure with @p info leaves the change to the replay: the command has its
    /// journal row, and the error is a broken connection's (a row with it is sent again).
    bool isLeftForReplay(const TransactionErrorInfo& info) const;
    /// Journals the command (see journalWith()); @p storeObject may be empty.
    bool add(const std::function<bool()>& storeObject = {});
    QSharedPointer<OfflineChange> makeOfflineChange() const;
    /// Removes the journal rows the new change replaces (the earlier rows of its object and
    /// command that replacesEarlier() names), in the journalling transaction; false on a
    /// database failure (reported). A command whose earlier row may still be carried out on the
    /// server keeps it instead.
    virtual bool removeInvalidChanges();
    /// Whether the new change makes @p earlier, a row of the same object and command, needless.
    /// Objects without a row of their own yet (creations) share the local id 0: only the same
    /// creation replaces an earlier one, so two offline creations both survive.
    virtual bool replacesEarlier(const OfflineChange& earlier) const;

    void emitDbError(const QSqlError& error);

private:
    /// Stores @p info in the journal row; on the command's thread.
    void writeErrorInfo(const TransactionErrorInfo& info);

    Kestrune::Environment::XIMSSAgent* m_agent;
    QSqlDatabase m_database;
    QSharedPointer<OfflineChange> m_change;
    std::unique_ptr<OfflineChangesDbProvider> m_provider;
};
