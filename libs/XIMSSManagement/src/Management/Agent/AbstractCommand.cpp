/*
 * Takes a change from its journal row to the server and books the outcome. exec() journals before
 * it sends, so the row is written before an answer can arrive. The subclass's completion hands its
 * result to emitResult(), which moves the rest to the command's thread. There a success is booked
 * before finished() is emitted, and a failure is stored before failed() is. m_change links these
 * stages: journalling or a replay sets it, and without it the default bookkeeping touches no
 * journal row.
 */
#include "Agent/AbstractCommand.h"

#include "Agent/XIMSSAgent.h"
#include "Database/OfflineChangeReplay.h"
#include "Database/OfflineChangesDbProvider.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Transactions/OwnThread.h"
#include "Transactions/Transaction.h"

#include <QMetaObject>
#include <QThread>

using Kestrune::Environment::ObjectState;

namespace {

Kestrune::Logger log()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

} // namespace

AbstractCommand::AbstractCommand(Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& db, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
    , m_database(db)
{
    // Qt calls slots in the order of their connection, so the success is booked before finished()
    // goes out. deleteLater() waits for the event loop, so the command outlives the slots that are
    // still running.
    connect(this, &AbstractCommand::succeeded, this, &AbstractCommand::removeOfflineChangeRecord);
    connect(this, &AbstractCommand::succeeded, this, &AbstractCommand::finished);
    connect(this, &AbstractCommand::failed, this, &AbstractCommand::finished);
    connect(this, &AbstractCommand::finished, this, &QObject::deleteLater);
}

AbstractCommand::~AbstractCommand() = default;

void AbstractCommand::endAfterConnectedSlots()
{
    // Connecting again puts finished() last in the list. Without the disconnect it would be
    // emitted twice; the booking slot keeps its first place.
    disconnect(this, &AbstractCommand::succeeded, this, &AbstractCommand::finished);
    disconnect(this, &AbstractCommand::failed, this, &AbstractCommand::finished);
    connect(this, &AbstractCommand::succeeded, this, &AbstractCommand::finished);
    connect(this, &AbstractCommand::failed, this, &AbstractCommand::finished);
}

void AbstractCommand::setOfflineProvider(OfflineChangesDbProvider* provider)
{
    m_provider.reset(provider);
}

void AbstractCommand::setOfflineChange(QSharedPointer<OfflineChange> change)
{
    m_change = change;
}

void AbstractCommand::exec()
{
    // A replay or journalWith() has already set m_change, so the change is not journalled a second
    // time.
    if (m_change.isNull() && keptForReplay()) {
        // A command whose journalling failed still runs.
        add();
    }
    if (isServerReady()) {
        serverCommand();
        return;
    }
    // No error info is written on this path, so a journalled row stays as it was stored.
    Q_EMIT failed();
}

bool AbstractCommand::isServerReady() const
{
    return m_agent && m_agent->state() == Kestrune::Environment::XIMSSAgent::Authorized;
}

bool AbstractCommand::journalWith(const std::function<bool()>& storeObject)
{
    if (add(storeObject)) {
        return true;
    }
    Q_EMIT failed();
    return false;
}

bool AbstractCommand::add(const std::function<bool()>& storeObject)
{
    // With nothing to write there is no transaction to open. True means here that nothing failed,
    // not that a row exists.
    if (!m_provider && !storeObject) {
        KLOG_WARNING(log(), "Offline DB Provider is not valid.");
        return true;
    }
    // The object's row or state, the removal of the row this change replaces and the new row:
    // all or nothing, so that a crash never leaves a changed object without its queued change.
    QSqlError commitError;
    const bool journalled = OfflineJournal::commitTogether(
        m_database,
        [this, &storeObject]() {
            // Comes first because updateRecord() below needs the object's row, which this call
            // creates.
            if (storeObject && !storeObject()) {
                return false;
            }
            if (!m_provider) {
                KLOG_WARNING(log(), "Offline DB Provider is not valid.");
                return true;
            }
            if (!updateRecord(ObjectState::osChanged)) {
                return false;
            }
            // An id of 0, a creation, passes. For -1 the false result fails the whole group, so
            // the state set just above is not kept either.
            if (iid() == -1) {
                KLOG_CRITICAL(log(), "Object before command {} don`t insertiten into DB", command());
                return false;
            }
            OfflineJournal::passKillPoint();
            // Must be set before the next two steps, since both read m_change.
            m_change = makeOfflineChange();
            return !m_change.isNull() && removeInvalidChanges() && storeOfflineChange();
        },
        &commitError);
    // The steps report their own database errors; this one belongs to the transaction around them.
    if (commitError.type() != QSqlError::NoError) {
        emitDbError(commitError);
    }
    return journalled;
}

QSharedPointer<OfflineChange> AbstractCommand::makeOfflineChange() const
{
    const qint64 id = iid();
    if (id == -1) {
        return {};
    }
    auto change = QSharedPointer<OfflineChange>::create();
    change->setIid(id);
    change->setCommand(command());
    change->setParam(params());
    change->setErrorInfo(m_change ? m_change->errorInfo() : TransactionErrorInfo());
    return change;
}

bool AbstractCommand::removeInvalidChanges()
{
    const auto earlier = m_provider->selectUnique(m_change->iid(), m_change->command());
    // An empty list can mean no earlier rows or a failed query, and only isError() tells them
    // apart.
    if (m_provider->isError()) {
        emitDbError(m_provider->lastError());
        return false;
    }
    for (const auto& row : earlier) {
        if (replacesEarlier(*row) && !m_provider->remove(row)) {
            emitDbError(m_provider->lastError());
            return false;
        }
    }
    return true;
}

bool AbstractCommand::replacesEarlier(const OfflineChange& earlier) const
{
    // With local id 7, any earlier row of the same command goes, whatever its parameters; with id
    // 0 only a row with equal parameters does.
    return m_change->iid() != 0 || earlier.param() == m_change->param();
}

bool AbstractCommand::storeOfflineChange()
{
    if (!m_provider || m_change.isNull()) {
        return true;
    }
    const bool ok = m_provider->insert(m_change);
    if (!ok) {
        emitDbError(m_provider->lastError());
    }
    return ok;
}

TransactionErrorInfo AbstractCommand::errorInfo() const
{
    if (m_change.isNull()) {
        KLOG_WARNING(log(), "'{}' is null!", QStringLiteral("OfflineChange"));
        return TransactionErrorInfo();
    }
    return m_change->errorInfo();
}

void AbstractCommand::writeErrorInfo(const TransactionErrorInfo& info)
{
    if (!m_provider || m_change.isNull()) {
        return;
    }
    if (!OfflineJournal::bookRefusal(*m_provider, m_change, info)) {
        emitDbError(m_provider->lastError());
    }
}

void AbstractCommand::setErrorInfo(const TransactionErrorInfo& info)
{
    // info is captured by value because the call may run after the caller's object is gone.
    onOwnThread(this, [this, info]() { writeErrorInfo(info); });
}

void AbstractCommand::setErrorState(const TransactionErrorInfo& info)
{
    onOwnThread(this, [this, info]() {
        writeErrorInfo(info);
        updateRecord(ObjectState::osError);
    });
}

bool AbstractCommand::emitResult(Transaction* transaction, std::function<void()> beforeSuccess)
{
    // A missing transaction counts as a failure with empty error info. The returned value may
    // reach the caller before succeeded() or failed() has been emitted.
    const bool success = transaction && transaction->isSuccess();
    if (success) {
        emitSucceeded(std::move(beforeSuccess));
    } else {
        emitFailure(transaction ? TransactionErrorInfo(transaction) : TransactionErrorInfo());
    }
    return success;
}

void AbstractCommand::emitSucceeded(std::function<void()> beforeSuccess)
{
    onOwnThread(this, [this, beforeSuccess = std::move(beforeSuccess)]() {
        // Has to run before the signal, because the booking connected to succeeded() may use what
        // it stores.
        if (beforeSuccess) {
            beforeSuccess();
        }
        Q_EMIT succeeded();
    });
}

void AbstractCommand::emitFailed()
{
    onOwnThread(this, [this]() { Q_EMIT failed(); });
}

void AbstractCommand::emitFailure(const TransactionErrorInfo& info)
{
    onOwnThread(this, [this, info]() {
        KLOG_TRANSACTION_FAILURE(log(), info);
        // Stored before any signal, since failed() leads to finished() and the command's deletion.
        writeErrorInfo(info);
        updateRecord(ObjectState::osError);
        if (tellsOfFailure(info)) {
            Q_EMIT error(createDefaultNotificationError(info));
        }
        Q_EMIT failed();
    });
}

bool AbstractCommand::tellsOfFailure(const TransactionErrorInfo& info) const
{
    // Both conditions must hold to stay silent: a cut connection is still reported when no journal
    // row is left to replay.
    return !(isLeftForReplay(info) && info.isCutByTheConnection());
}

bool AbstractCommand::isLeftForReplay(const TransactionErrorInfo& info) const
{
    return m_provider && !m_change.isNull() && m_change->id() > 0 && info.isBreakNetworkError();
}

void AbstractCommand::removeOfflineChangeRecord()
{
    // The constructor connects this slot; the virtual call lets a subclass's own booking take
    // over.
    bookSuccess();
}

void AbstractCommand::bookSuccess()
{
    // The database may be in a transaction of someone else on this thread (it never is while
    // events are handled); then the steps run in that one.
    QSqlError commitError;
    OfflineJournal::commitTogether(
        m_database, [this]() { return recordSuccess(); }, &commitError);
    if (commitError.type() != QSqlError::NoError) {
        emitDbError(commitError);
    }
}

bool AbstractCommand::recordSuccess()
{
    // osSynced is passed as the last step only, so an object with other queued changes keeps its
    // present state.
    return recordSuccessWith([this]() { return updateRecord(ObjectState::osSynced); });
}

bool AbstractCommand::recordSuccessWith(const std::function<bool()>& whenLast, std::optional<qint64> othersLeft)
{
    // Counts as success without running whenLast, so the object's state is not touched for a
    // command that was never journalled.
    if (m_change.isNull() || !m_provider) {
        return true;
    }
    // The optional is tested for presence, not for its number: 0 is a real count meaning no other
    // rows, while an absent value leaves the counting to the journal.
    const bool booked = othersLeft ? OfflineJournal::bookSuccess(*m_provider, m_change, whenLast, *othersLeft)
                                   : OfflineJournal::bookSuccess(*m_provider, m_change, whenLast);
    if (!booked) {
        // A failure of updateRecord() is reported by it.
        if (m_provider->isError()) {
            emitDbError(m_provider->lastError());
        }
        return false;
    }
    return true;
}

NotificationError AbstractCommand::createDefaultNotificationError(
    const std::variant<TransactionErrorInfo, DBErrorInfo>& details) const
{
    // get_if() gives null when the variant holds a DBErrorInfo, so std::get() below finds the type
    // it asks for.
    if (const auto* server = std::get_if<TransactionErrorInfo>(&details)) {
        return NotificationError(tr("Failed server operation"), server->name(), details);
    }
    return NotificationError(tr("Failed DB operation"), std::get<DBErrorInfo>(details).toQString(), details);
}

void AbstractCommand::emitDbError(const QSqlError& sqlError)
{
    const DBErrorInfo info(sqlError);
    KLOG_CRITICAL(log(), "{}", info.toQString());
    // Emits error() but not failed(), so a database failure does not end the command by itself;
    // journalWith() emits failed() separately.
    Q_EMIT error(createDefaultNotificationError(info));
}
