#pragma once

// Walks what this account can see of another user's storage, from an owner root such as
// "~bob": lists the root, then every folder it meets, and reports the path of every entry
// found once all listings have completed. Keeps nothing in the storage manager's trees.
//
// The owner connects finished() to its handling and to deleteLater(); the resolver never
// deletes itself. A failed listing only shortens the result.
//
// Threads: the answers of the listings are handed to the resolver's own thread (the thread
// that made it), where both signals are emitted. One recursive mutex guards the members; no
// signal is emitted while it is held, and the only lock taken under it is the transaction
// engine's, to start a listing.

#include "Transactions/FileMessages.h"

#include <QList>
#include <QObject>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QStringList>

class Transaction;

namespace Kestrune::Environment {
class XIMSSAgent;
}

class StorageTreeResolver : public QObject
{
    Q_OBJECT

public:
    /// @p agent is not owned and must outlive the walk.
    StorageTreeResolver(Kestrune::Environment::XIMSSAgent* agent, const QString& root);
    ~StorageTreeResolver() override;

    /// Starts the walk; returns at once.
    void exec();

Q_SIGNALS:
    /// One entry found, a file or a folder: its directory, "/" and its name.
    void fileReceived(const QString& path);
    /// The walk is over: every path found, in the order the answers arrived.
    void finished(const QStringList& paths);

private:
    void list(const QString& directory);
    void processReceivedInfo(QSharedPointer<InMsg_FileInfo> info);
    /// @p key: the finished request's address (an identity only; the request is gone).
    void onTransactionFinished(const void* key);

    mutable QRecursiveMutex m_mutex;
    Kestrune::Environment::XIMSSAgent* m_agent;
    QString m_root;
    QStringList m_paths;
    QList<const void*> m_running;
};
