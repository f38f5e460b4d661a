#include "Storage/StorageTreeResolver.h"

#include "Agent/XIMSSAgent.h"
#include "Storage/FileListTransaction.h"

#include <QMutexLocker>

StorageTreeResolver::StorageTreeResolver(Kestrune::Environment::XIMSSAgent* agent, const QString& root)
    : m_agent(agent)
    , m_root(root)
{
}

StorageTreeResolver::~StorageTreeResolver() = default;

void StorageTreeResolver::exec()
{
    QMutexLocker locker(&m_mutex);
    list(m_root);
}

void StorageTreeResolver::list(const QString& directory)
{
    if (!m_agent) {
        return;
    }
    auto* listing = new Kestrune::Storage::tran_FileList(
        QString(), directory, [this](QSharedPointer<InMsg_FileInfo> info) { processReceivedInfo(info); }, this,
        [this](Transaction* transaction) { onTransactionFinished(transaction); });
    m_running.append(listing);
    m_agent->startTransaction(listing);
}

void StorageTreeResolver::processReceivedInfo(QSharedPointer<InMsg_FileInfo> info)
{
    QMutexLocker locker(&m_mutex);
    if (!info) {
        return;
    }
    const QString path = info->directory() + QLatin1Char('/') + info->filename();
    m_paths.append(path);
    if (info->type() == QLatin1String("directory")) {
        list(path);
    }
    Q_EMIT fileReceived(path);
}

void StorageTreeResolver::onTransactionFinished(Transaction* transaction)
{
    QMutexLocker locker(&m_mutex);
    m_running.removeOne(transaction);
    if (!m_running.isEmpty()) {
        return;
    }
    // The owner deletes the resolver once it has finished (from its own thread): the lock is
    // let go first and nothing of the resolver is touched after the signal.
    const QStringList paths = m_paths;
    locker.unlock();
    Q_EMIT finished(paths);
}
