#pragma once

// The account's ContactsManager plug-in: it serves its module's slot in the agent, owns its
// module database and the books that the contacts library makes for it (the personal address
// books, see ContactBooks), and passes the connection events and server messages on to them.
// It also holds the account's instant-messaging roster (the contacts library's RosterManager),
// which reports the friendship requests the server sends (subscribeRequestBy()).
// It holds the domain directory and the directory books, and finds stored contacts by
// address for the other modules (findPeer()).

#include "Agent/ModulePluginBase.h"
#include "Agent/Modules/Contacts/ContactBooks.h"
#include "Types/Contacts/ContactPeerItem.h"
#include "Types/Contacts/Peer.h"
#include "Types/Contacts/Profile.h"
#include "Types/Contacts/RosterPeer.h"
#include "Types/Mail/Mailbox.h"

#include <QDateTime>
#include <QMap>
#include <QSharedPointer>

#include <functional>
#include <utility>

class ContactsSettings;
class RosterManager;

class ContactsManager : public ModulePluginBase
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

    /// Makes the own-card keeper of one plug-in (the contacts library's OwnCard, a QObject that
    /// is also a ContactBooks): it loads the stored card, reads "profile.vcf" at every
    /// connection and stores it. The contacts library sets it once, before the agents start.
    static void setOwnCardFactory(BooksFactory factory);
    /// The account owner's own card: the account's address and full name until a stored or
    /// server card replaces it.
    QSharedPointer<Profile> getProfile() const { return m_profile; }
    /// Makes @p card the own card (the own-card keeper, once the stored row is read).
    void setProfile(const QSharedPointer<Profile>& card)
    {
        if (card)
            m_profile = card;
    }

    /// Asks the server for @p address's vCard (and so its photo) unless that was done the same
    /// calendar day; nothing while the account is not signed in. GUI thread.
    void updatePhotoIfNeeded(const QString& address);
    /// The local settings group of the photo-request times ("ContactsPeerModel/<user>/...").
    QString settingKeyForLastPhotoUpdateTime() const;
    /// Replaces the photo-request times with the stored ones.
    void readLastPhotoUpdateTime();
    /// Stores the photo-request times, replacing what was stored.
    void saveLastPhotoUpdateTime() const;
    /// The time of the last vCard request for @p address; null when none was made.
    QDateTime lastPhotoRequest(const QString& address) const { return m_photoRequests.value(address); }

    /// Removes the server dataset @p name ("datasetRemove"); once the server answered, accepted
    /// or not, clearedContactGroupBy() drops its local copy. An empty name sends nothing.
    void clearContactGroupBy(const QString& name);
    ~ContactsManager() override;

    /// Offers the message to the address books first; one they did not take goes on to the
    /// roster (presences, roster items, vCards). Never consumes it: the agent still offers it
    /// to the plug-ins after this one (the messenger reads presences too). Runs on the agent's
    /// worker thread.
    bool processInMessage(QSharedPointer<InMessageBase> message) override;

    /// The stored record whose address equals @p peer, from any of the account's books (the
    /// roster's when the account has no address books); null when there is none. Any thread.
    QSharedPointer<Peer> findPeer(const QString& peer) const
    {
        if (m_booksInterface)
            return m_booksInterface->findStoredPeer(peer, -1);
        return m_rosterBooks ? m_rosterBooks->findStoredPeer(peer, Roster) : QSharedPointer<Peer>();
    }
    /// The same restricted to records of one kind; the roster's kind is its live entry.
    QSharedPointer<Peer> findPeer(const QString& peer, int type) const
    {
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
    /// the record was deleted locally instead, or when the account has no address books for a
    /// contact or group.
    template <class T>
    T* createPeerCommand(QSharedPointer<Peer> peer)
    {
        return T::create(this, std::move(peer));
    }
    /// The folder where new contacts are stored: the address book the preference "ContactsBox"
    /// names; null when the account has none.
    QSharedPointer<Kestrune::Mail::Mailbox> defaultAddressBook() const
    {
        return m_booksInterface ? m_booksInterface->defaultAddressBook() : QSharedPointer<Kestrune::Mail::Mailbox>();
    }
    /// Writes a contact or group of an address book locally before its save command runs
    /// (state 1 for a new record, 3 for a changed one); false without address books or when
    /// they do not know the folder.
    bool tryStoreLocal(QSharedPointer<UniquePeer> peer, QSharedPointer<Kestrune::Mail::Mailbox> folder)
    {
        return m_booksInterface && m_booksInterface->tryStoreLocal(std::move(peer), std::move(folder));
    }
    /// The same for a record that @p command (made for it by createPeerCommand() and set up)
    /// saves: the record's row and the command's journal row commit together (a crash keeps
    /// both or neither), then the record is announced; the caller then runs the command. False
    /// when nothing was kept: the command has ended then (or is deleted).
    bool tryStoreLocalFor(
        QSharedPointer<UniquePeer> peer, QSharedPointer<Kestrune::Mail::Mailbox> folder, AbstractCommand* command)
    {
        if (!m_booksInterface) {
            if (command) {
                command->deleteLater();
            }
            return false;
        }
        return m_booksInterface->tryStoreLocalFor(std::move(peer), std::move(folder), command);
    }

Q_SIGNALS:
    /// @p peer asks to be added to the user's roster; @p rosterPeer is the requester's roster
    /// record, null when the roster has none.
    void subscribeRequestBy(QSharedPointer<RosterPeer> rosterPeer, const QString& peer);
    /// The server answered the removal of the dataset @p name.
    void clearedContactGroupBy(const QString& name);

private:
    void createRoster();
    void createDomainBook();
    void createDirectoryBook();
    void createOwnCard();

    QSharedPointer<ContactsSettings> m_settings;
    QObject* m_domainBook = nullptr;
    ContactBooks* m_domainBooks = nullptr;
    QObject* m_directoryBook = nullptr;
    ContactBooks* m_directoryBooks = nullptr;

    RosterManager* m_roster = nullptr;
    ContactBooks* m_rosterBooks = nullptr;
    QObject* m_books = nullptr;
    ContactBooks* m_booksInterface = nullptr;
    QObject* m_ownCard = nullptr;
    ContactBooks* m_ownCardBooks = nullptr;
    QSharedPointer<Profile> m_profile;
    /// Address → local time of its last vCard request (GUI thread).
    QMap<QString, QDateTime> m_photoRequests;
};
