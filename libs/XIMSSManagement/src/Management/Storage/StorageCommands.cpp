#include "Storage/StorageCommands.h"

#include <QTimer>

namespace {
TransactionErrorInfo& storeFailure()
{
    static TransactionErrorInfo info;
    return info;
}
TransactionErrorInfo& shareFailure()
{
    static TransactionErrorInfo info;
    return info;
}
} // namespace

StorageCommandBase::StorageCommandBase(
    Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<Kestrune::Storage::StorageBase> entry, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
    , m_entry(std::move(entry))
{
}

void StorageCommandBase::exec()
{
    QTimer::singleShot(0, this, [this]() {
        const TransactionErrorInfo outcome = simulatedOutcome();
        if (outcome.isEmpty()) {
            onSucceeded();
            Q_EMIT succeeded();
        } else {
            m_errorInfo = outcome;
            Q_EMIT failed();
        }
        Q_EMIT finished();
        deleteLater();
    });
}

void FileStoreCommand::setSimulatedFailure(const TransactionErrorInfo& error)
{
    storeFailure() = error;
}

TransactionErrorInfo FileStoreCommand::simulatedOutcome() const
{
    return storeFailure();
}

void StorageCommandShare::setSimulatedFailure(const TransactionErrorInfo& error)
{
    shareFailure() = error;
}

TransactionErrorInfo StorageCommandShare::simulatedOutcome() const
{
    return shareFailure();
}

void StorageCommandShare::onSucceeded()
{
    if (entry())
        entry()->setAccessPwd(m_password);
}
