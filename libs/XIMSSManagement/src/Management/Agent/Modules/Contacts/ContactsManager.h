#pragma once

// Stand-in of the account's ContactsManager plug-in: it serves its module's slot in the agent,
// owns its module database and looks contacts up in an in-memory book (records of each kind,
// groups with their members, each in a folder) with its contact folders, that its owner fills;
// it owns the account's roster manager and reports the friendship requests the server sends.
// The contact records, address books and contact sync modules replace it.

#include "Agent/ModulePluginStandIn.h"
#include "Agent/Modules/Contacts/RosterManager.h"
#include "Types/Contacts/ContactPeerItem.h"
#include "Types/Contacts/Peer.h"
#include "Types/Contacts/RosterPeer.h"
#include "Types/Mail/Mailbox.h"

#include <QList>
#include <QPair>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QStringList>

#include <functional>

class ContactsManager : public ModulePluginStandIn
{
    Q_OBJECT

public:
    /// The kinds of contact records (the values of the contact list's peer types).
    enum PeerType { Roster = 0, Domain = 1, AddressBook = 2, AddressBookGroup = 3, Directory = 4, Unknown = 5 };

    explicit ContactsManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr);
    QSqlDatabase getDbEngine() const { return moduleDatabase(); }

    /// Brings an account's contacts database to the current layout with its tables and views.
    using DatabasePreparer = std::function<void(const QSqlDatabase&)>;
    /// The contacts library sets it once, before the agents start; each manager then runs it
    /// on its database when it is created.
    static void setDatabasePreparer(DatabasePreparer preparer);

    /// The account's roster manager.
    RosterManager* getRosterManager() const { return m_roster; }

    /// Consumes the server's friendship requests ("presence" of type "subscribe") and reports
    /// each through subscribeRequestBy(), with the requester's roster record when the book
    /// holds one. Runs on the agent's worker thread.
    bool processInMessage(QSharedPointer<InMessageBase> message) override;

    /// The first record whose address equals @p peer; null when there is none.
    QSharedPointer<Peer> findPeer(const QString& peer) const
    {
        QMutexLocker locker(&m_recordsMutex);
        for (const auto& record : m_records)
            if (record.first && record.first->getPeer() == peer)
                return record.first;
        return {};
    }
    /// The same restricted to records of one kind.
    QSharedPointer<Peer> findPeer(const QString& peer, int type) const
    {
        QMutexLocker locker(&m_recordsMutex);
        for (const auto& record : m_records)
            if (record.second == type && record.first && record.first->getPeer() == peer)
                return record.first;
        return {};
    }
    QSharedPointer<Peer> findPeer(const QString& peer, ContactPeerItem::PeerType type) const
    {
        return findPeer(peer, int(type));
    }

    /// A command of type T (such as AddressBookSave) for @p peer; run it with exec().
    template <class T>
    QSharedPointer<T> createPeerCommand(QSharedPointer<Peer> peer)
    {
        return peer ? QSharedPointer<T>::create(this, std::move(peer)) : QSharedPointer<T>();
    }
    /// Stand-in of storing a contact: a record not yet in the book is added to it, and every
    /// store is counted in savedRecords().
    void storeRecord(const QSharedPointer<Peer>& record)
    {
        QMutexLocker locker(&m_recordsMutex);
        m_saved.append(record);
        for (const auto& known : qAsConst(m_records))
            if (known.first == record)
                return;
        addRecord(record, AddressBook, m_defaultBook ? m_defaultBook->fullName() : QString());
    }
    QList<QSharedPointer<Peer>> savedRecords() const { return m_saved; }

    /// The folder where new contacts are stored; null when the account has none.
    QSharedPointer<Kestrune::Mail::Mailbox> defaultAddressBook() const { return m_defaultBook; }

    /// Stand-in book: adds a record of a kind, kept in the folder of full name @p folderName.
    void addRecord(const QSharedPointer<Peer>& record, int type, const QString& folderName = QString())
    {
        QMutexLocker locker(&m_recordsMutex);
        m_records.append(qMakePair(record, type));
        m_folderOf.append(folderName);
    }
    void addRecord(
        const QSharedPointer<Peer>& record, ContactPeerItem::PeerType type, const QString& folderName = QString())
    {
        addRecord(record, int(type), folderName);
    }
    QList<QPair<QSharedPointer<Peer>, int>> records() const
    {
        QMutexLocker locker(&m_recordsMutex);
        return m_records;
    }
    /// The full name of the folder of the record at @p index in records().
    QString recordFolder(int index) const
    {
        QMutexLocker locker(&m_recordsMutex);
        return m_folderOf.value(index);
    }

    /// Stand-in folders: adds a contact folder; @p domainRoot marks the domain book's root.
    void addFolder(const QSharedPointer<Kestrune::Mail::Mailbox>& folder, bool domainRoot = false)
    {
        m_folders.append(folder);
        if (domainRoot)
            m_domainRoot = folder;
    }
    QList<QSharedPointer<Kestrune::Mail::Mailbox>> folders() const { return m_folders; }
    QSharedPointer<Kestrune::Mail::Mailbox> domainRootFolder() const { return m_domainRoot; }
    void setDefaultAddressBook(const QSharedPointer<Kestrune::Mail::Mailbox>& folder) { m_defaultBook = folder; }

Q_SIGNALS:
    /// @p peer asks to be added to the user's roster; @p rosterPeer is the requester's roster
    /// record, null when the roster has none.
    void subscribeRequestBy(QSharedPointer<RosterPeer> rosterPeer, const QString& peer);

private:
    RosterManager* m_roster;
    // The book is read on the agent's worker thread too (incoming requests).
    mutable QRecursiveMutex m_recordsMutex;
    QList<QPair<QSharedPointer<Peer>, int>> m_records;
    QStringList m_folderOf;
    QList<QSharedPointer<Kestrune::Mail::Mailbox>> m_folders;
    QSharedPointer<Kestrune::Mail::Mailbox> m_domainRoot;
    QSharedPointer<Kestrune::Mail::Mailbox> m_defaultBook;
    QList<QSharedPointer<Peer>> m_saved;
};
