#pragma once

// The account's ContactsManager plug-in: it serves its module's slot in the agent, owns its
// module database and the books that the contacts library makes for it (the personal address
// books, see ContactBooks), and passes the connection events and server messages on to them.
// It also holds the account's instant-messaging roster (the contacts library's RosterManager),
// which reports the friendship requests the server sends (subscribeRequestBy()).
// Part of it still stands in for the rest of the contact sync: it looks contacts up in an
// in-memory book (records of the domain and directory kinds, groups with their members, each
// in a folder) with its contact folders, that its owner fills.

#include "Agent/ModulePluginStandIn.h"
#include "Agent/Modules/Contacts/ContactBooks.h"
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
#include <utility>

class ContactsSettings;
class RosterManager;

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

    /// Makes the books of one plug-in (a QObject that is also a ContactBooks), parented to
    /// the plug-in; it gets the plug-in's database connection.
    using BooksFactory = std::function<QObject*(
        Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& database, ContactsManager* manager)>;
    /// The contacts library sets it once, before the agents start.
    static void setBooksFactory(BooksFactory factory);
    /// The personal address books (the contacts library's AddressBook); null without them.
    QObject* getAddressBook() const { return m_books; }

    void initialize() override;
    void processConnected() override;
    void processRestored() override;
    void processDisconnected() override;

    /// Makes the roster of one plug-in (Contacts/Books/RosterManager.h), parented to the
    /// plug-in, with the books interface through which the plug-in drives it.
    using RosterFactory = std::function<std::pair<RosterManager*, ContactBooks*>(
        Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& database, ContactsManager* manager)>;
    /// The contacts library sets it once, before the agents start.
    static void setRosterFactory(RosterFactory factory);
    /// The account's roster; null without the contacts library's roster.
    RosterManager* getRosterManager() const { return m_roster; }

    /// Makes the domain directory of one plug-in (the contacts library's DomainBook, a
    /// QObject that is also a ContactBooks), parented to the plug-in.
    static void setDomainBookFactory(BooksFactory factory);
    /// The domain directory; null without it.
    QObject* getDomainBook() const { return m_domainBook; }
    /// Makes the directory books of one plug-in (the contacts library's DirectoryBook, a
    /// QObject that is also a ContactBooks), parented to the plug-in.
    static void setDirectoryBookFactory(BooksFactory factory);
    /// The directory books; null without them.
    QObject* getDirectoryBook() const { return m_directoryBook; }
    /// The account's contact preferences.
    QSharedPointer<ContactsSettings> getSettings() const { return m_settings; }
    ~ContactsManager() override;

    /// Offers the message to the address books first; one they did not take goes on to the
    /// roster (presences, roster items, vCards). Never consumes it: the agent still offers it
    /// to the plug-ins after this one (the messenger reads presences too). Runs on the agent's
    /// worker thread.
    bool processInMessage(QSharedPointer<InMessageBase> message) override;

    /// The first record whose address equals @p peer, from the in-memory book and then from
    /// the stored books; null when there is none.
    QSharedPointer<Peer> findPeer(const QString& peer) const
    {
        {
            QMutexLocker locker(&m_recordsMutex);
            for (const auto& record : m_records)
                if (record.first && record.first->getPeer() == peer)
                    return record.first;
        }
        return m_booksInterface ? m_booksInterface->findStoredPeer(peer, -1) : QSharedPointer<Peer>();
    }
    /// The same restricted to records of one kind; the roster's kind is its live entry.
    QSharedPointer<Peer> findPeer(const QString& peer, int type) const
    {
        {
            QMutexLocker locker(&m_recordsMutex);
            for (const auto& record : m_records)
                if (record.second == type && record.first && record.first->getPeer() == peer)
                    return record.first;
        }
        if (type == Roster && m_rosterBooks) {
            return m_rosterBooks->findStoredPeer(peer, type);
        }
        return m_booksInterface ? m_booksInterface->findStoredPeer(peer, type) : QSharedPointer<Peer>();
    }
    QSharedPointer<Peer> findPeer(const QString& peer, ContactPeerItem::PeerType type) const
    {
        return findPeer(peer, int(type));
    }

    /// A new command of class T (AddressBookSave, AddressBookRemove, ...) for @p peer, made by
    /// the contacts library's command factory (T::create); the caller runs exec(). Null when
    /// the record was deleted locally instead, or when the account has no address books (a
    /// save then goes to storeRecord()).
    template <class T>
    T* createPeerCommand(QSharedPointer<Peer> peer)
    {
        return T::create(this, std::move(peer));
    }
    /// Storing a contact without address books (the in-memory book): a record not yet in the
    /// book is added to it, and every store is counted in savedRecords().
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

    /// The folder where new contacts are stored: the address book the preference "ContactsBox"
    /// names, else the one set with setDefaultAddressBook(); null when the account has none.
    QSharedPointer<Kestrune::Mail::Mailbox> defaultAddressBook() const
    {
        if (m_booksInterface) {
            if (auto book = m_booksInterface->defaultAddressBook())
                return book;
        }
        return m_defaultBook;
    }
    /// Writes a contact or group of an address book locally before its save command runs
    /// (state 1 for a new record, 3 for a changed one); false without address books or when
    /// they do not know the folder.
    bool tryStoreLocal(QSharedPointer<UniquePeer> peer, QSharedPointer<Kestrune::Mail::Mailbox> folder)
    {
        return m_booksInterface && m_booksInterface->tryStoreLocal(std::move(peer), std::move(folder));
    }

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
    void createRoster();
    void createDomainBook();
    void createDirectoryBook();

    QSharedPointer<ContactsSettings> m_settings;
    QObject* m_domainBook = nullptr;
    ContactBooks* m_domainBooks = nullptr;
    QObject* m_directoryBook = nullptr;
    ContactBooks* m_directoryBooks = nullptr;

    RosterManager* m_roster = nullptr;
    ContactBooks* m_rosterBooks = nullptr;
    QObject* m_books = nullptr;
    ContactBooks* m_booksInterface = nullptr;
    // The book is read on the agent's worker thread too (incoming requests).
    mutable QRecursiveMutex m_recordsMutex;
    QList<QPair<QSharedPointer<Peer>, int>> m_records;
    QStringList m_folderOf;
    QList<QSharedPointer<Kestrune::Mail::Mailbox>> m_folders;
    QSharedPointer<Kestrune::Mail::Mailbox> m_domainRoot;
    QSharedPointer<Kestrune::Mail::Mailbox> m_defaultBook;
    QList<QSharedPointer<Peer>> m_saved;
};
