#pragma once

#include "Database/NotificationError.h"
#include "Types/Contacts/Peer.h"
#include "Types/Contacts/UniquePeer.h"
#include "Types/Mail/Mailbox.h"

#include <QObject>
#include <QRecursiveMutex>
#include <QSharedPointer>

class InMsg_FolderReport;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The base of the readers of the domain directory and of the directory books: one folder of
/// a book, read from the server into the book's table. A reader reaches its book only through
/// its signals.
class AbstractPeerReader : public QObject
{
    Q_OBJECT

public:
    AbstractPeerReader(QSharedPointer<Kestrune::Mail::Mailbox> folder, Kestrune::Environment::XIMSSAgent* agent,
        QObject* parent = nullptr);

    QSharedPointer<Kestrune::Mail::Mailbox> folder() const { return m_folder; }
    Kestrune::Environment::XIMSSAgent* agent() const { return m_agent; }

    /// Reads what the reader keeps of its folder from the database; once.
    void initFromDb();
    /// A record the server never had (osNew) is deleted (true); any other is marked osRemoved
    /// and written (false).
    bool removeOrUpdate(QSharedPointer<UniquePeer> record);

    virtual void open() = 0;
    virtual void close() = 0;
    virtual void processFolderReport(QSharedPointer<InMsg_FolderReport> report) = 0;
    virtual bool tryStoreLocal(QSharedPointer<UniquePeer>) { return false; }
    virtual bool remove(QSharedPointer<UniquePeer>) { return true; }
    virtual bool update(QSharedPointer<UniquePeer>) { return true; }

Q_SIGNALS:
    void fileRemoved(QSharedPointer<Peer> record);
    void fileAdded(QSharedPointer<Peer> record);
    void fileUpdated(QSharedPointer<Peer> record);
    void folderStateChanged(const QString& folder);
    void folderOpened();
    void error(const NotificationError& error);

protected:
    virtual void doInitFromDb() = 0;

    Kestrune::Environment::XIMSSAgent* m_agent;
    QSharedPointer<Kestrune::Mail::Mailbox> m_folder;
    mutable QRecursiveMutex m_mutex;

private:
    bool m_initialized = false;
};
