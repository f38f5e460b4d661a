#include "Storage/StorageTreeResolver.h"

#include "Agent/XIMSSAgent.h"
#include "Storage/FileListTransaction.h"
#include "Transactions/OwnThread.h"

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
    // The answers come on the thread the agent reads on and are handed to the resolver's own
    // thread, in order and always queued (a listing the engine ends at once ends inside
    // startTransaction(), under the lock): the owner deletes the resolver there once it has
    // finished. The request's address only identifies it among the running ones (the engine
    // deletes it once it completed).
    auto* listing = new Kestrune::Storage::tran_FileList(
        QString(), directory,
        [this](QSharedPointer<InMsg_FileInfo> info) {
            laterOnOwnThread(this, [this, info]() { processReceivedInfo(info); });
        },
        this,
        [this](Transaction* transaction) {
            const void* key = transaction;
            laterOnOwnThread(this, [this, key]() { onTransactionFinished(key); });
        });
    m_running.append(listing);
    m_agent->startTransaction(listing);
}

void StorageTreeResolver::processReceivedInfo(QSharedPointer<InMsg_FileInfo> info)
{
    if (!info) {
        return;
    }
    const QString path = info->directory() + QLatin1Char('/') + info->filename();
    {
        QMutexLocker locker(&m_mutex);
        m_paths.append(path);
        if (info->type() == QLatin1String("directory")) {
            list(path);
        }
    }
    Q_EMIT fileReceived(path);
}

void StorageTreeResolver::onTransactionFinished(const void* key)
{
    QStringList paths;
    {
        QMutexLocker locker(&m_mutex);
        m_running.removeOne(key);
        if (!m_running.isEmpty()) {
            return;
        }
        paths = m_paths;
    }
    // The owner may delete the resolver once it has this: nothing of it is touched afterwards.
    Q_EMIT finished(paths);
}
