#pragma once

#include "Agent/Modules/Contacts/ContactBooks.h"
#include "Database/ErrorInfo.h"
#include "Database/NotificationError.h"
#include "Database/OfflineChangeReplay.h"
#include "Types/Contacts/RosterPeer.h"
#include "Types/Mail/Mailbox.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRecursiveMutex>
#include <QSet>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QVector>

#include <functional>
#include <memory>

class AbstractCommand;
class InMsg_Presence;
class InMsg_RosterItem;
class InMsg_IqRead;
class OfflineChange;
class RosterPeerDbProvider;
class RosterPeerDbProviderOffline;
class Transaction;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The account's instant-messaging roster: one RosterPeer per contact address, kept in the
/// "RosterBook" table of the account's contacts database. Every connection reads the
/// server's roster again ("rosterList"); the roster items, presences and vCards that the
/// server pushes afterwards keep it current; a subscription request becomes
/// subscribeRequestBy(), answered with acceptFriendRequest() or declineFriendRequest(). After
/// each read the roster commands queued while offline are replayed (syncActions()).
///
/// Threads: the roster lives on the contacts plug-in's thread and uses the plug-in's
/// connection only there. Messages and request callbacks that arrive on the agent's worker
/// are handed to that thread, queued and in order; the lookups (hasPeer(), getPeer(),
/// getPeers()) serve any thread under the roster's lock. Signals come from the roster's
/// thread.
class RosterManager : public QObject, public ContactBooks
{
    Q_OBJECT

public:
    RosterManager(Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& database, QObject* parent = nullptr);
    ~RosterManager() override;

    /// Makes every contacts plug-in created from now on hold a roster. Idempotent.
    static void registerRoster();

    /// Loads the stored roster; once, before the first connection.
    void initialize();
    /// Clears the stored statuses and reads the server's roster.
    void onConnected();
    /// Keeps every status to restore and shows everybody offline.
    void onDisconnected();
    /// Restores the kept statuses, asks for the missing vCards and replays the queue.
    void onRestored();
    /// Handles "presence", "rosterItem" and "iqRead"; ignores every other message. Any thread.
    void processInMessage(QSharedPointer<InMessageBase> message);

    /// Answers a subscription request: "subBoth" (accept) or "unsubscribed" (decline). The
    /// roster changes when the server pushes the changed item.
    void acceptFriendRequest(QSharedPointer<Peer> peer);
    void declineFriendRequest(QSharedPointer<Peer> peer);

    bool hasPeer(const QString& address) const;
    QSharedPointer<RosterPeer> getPeer(const QString& address) const;
    /// Every entry, in address order.
    QVector<QSharedPointer<RosterPeer>> getPeers() const;

    /// The command that replays a queued row ("subBoth", "remove", "RosterRemove",
    /// "RosterUpdateGroup"), with the row attached; null for any other name.
    AbstractCommand* createCommandChange(QSharedPointer<OfflineChange> change, QSharedPointer<RosterPeer> peer);
    /// Adds an entry for the peer's address (empty group, osNew); false when the roster has one or
    /// the row could not be written.
    bool tryStoreLocal(QSharedPointer<UniquePeer> peer);
    /// An entry the server never had (osNew) is deleted, row and entry; any other is marked
    /// osRemoved and kept until the server's removal arrives (then false).
    bool tryRemoveLocal(QSharedPointer<UniquePeer> peer);
    NotificationError createDefaultNotifycationDbError(const DBErrorInfo& info) const;

    // ContactBooks
    void initializeBooks() override { initialize(); }
    void booksConnected() override { onConnected(); }
    void booksDisconnected() override { onDisconnected(); }
    /// Never takes the message: the messenger reads presences too.
    bool booksInMessage(QSharedPointer<InMessageBase> message) override;
    QSharedPointer<Kestrune::Mail::Mailbox> defaultAddressBook() const override { return {}; }
    bool tryStoreLocal(QSharedPointer<UniquePeer>, QSharedPointer<Kestrune::Mail::Mailbox>) override { return false; }
    /// Adds an entry for the peer's address as tryStoreLocal(UniquePeer) does (the roster has
    /// no folders: @p folder is not used), with the journal row of @p command: a roster command
    /// (PeerCommand) that the contact command factory made for a roster entry, set up and not
    /// run. The command is given the new entry; the entry's row and the command's journal row
    /// commit together, then the entry joins the roster and is announced. False (the command
    /// has ended or is deleted) when the roster has an entry for the address, the command is
    /// not a roster command or nothing could be written.
    bool tryStoreLocalFor(QSharedPointer<UniquePeer> peer, QSharedPointer<Kestrune::Mail::Mailbox> folder,
        AbstractCommand* command) override;
    /// The entry of @p address for the roster's kind (0) only.
    QSharedPointer<Peer> findStoredPeer(const QString& address, int type) const override;

Q_SIGNALS:
    // The folder signals of every book; the roster has no folders and never sends them.
    void addedFolder(QSharedPointer<Kestrune::Mail::Mailbox> folder);
    void removedFolder(QString name);
    void updatedFolder(QSharedPointer<Kestrune::Mail::Mailbox> folder);
    void addedPeer(QSharedPointer<Peer> peer);
    void updatedPeer(QSharedPointer<Peer> peer);
    void removedPeer(QSharedPointer<Peer> peer);
    /// @p peer asks to see the user's presence; @p rosterPeer is its entry (a fresh one while
    /// the roster is read, null when the roster has none).
    void subscribeRequestBy(QSharedPointer<RosterPeer> rosterPeer, QString peer);
    /// A roster read ended, well or not.
    void finishingRead();
    /// The entry of @p address took a new presence (status and status text); nothing is written
    /// for it. Emitted on the roster's thread, after its lock is released.
    void presenceChanged(QString address);
    void error(NotificationError error);

public Q_SLOTS:
    /// Replays the roster's queued changes, in the order they were made.
    void syncActions();

private:
    void handleRosterItem(const QSharedPointer<InMsg_RosterItem>& item);
    void handlePresence(const QSharedPointer<InMsg_Presence>& presence);
    void handleReadPresence(const QSharedPointer<InMsg_Presence>& presence);
    /// The presence's status, text and photo hash into @p entry (under the lock); its name too
    /// when @p takeName (the roster's own read keeps the names of its items).
    void applyPresence(const QSharedPointer<RosterPeer>& entry, const InMsg_Presence& presence, bool takeName);
    void handleVCard(const QSharedPointer<InMsg_IqRead>& answer);
    void onRosterListFinished(Transaction* transaction);
    void requestVCard(const QString& address);
    void answerRequest(const QSharedPointer<Peer>& peer, int subscription);
    void reportDbError(const QSqlError& error);
    bool writeEntry(const QSharedPointer<RosterPeer>& entry);
    /// The entry that tryStoreLocal() adds for @p peer; null when there is none to add.
    QSharedPointer<RosterPeer> newEntryFor(const QSharedPointer<UniquePeer>& peer) const;
    /// Writes a new entry's row; false when that failed (reported).
    bool insertEntry(const QSharedPointer<RosterPeer>& entry);
    /// Puts a written entry into the roster and announces it.
    void addEntry(const QSharedPointer<RosterPeer>& entry);
    /// Keeps a replay off @p command's journal row until the command has finished.
    void holdWhileRunning(AbstractCommand* command);

    QPointer<Kestrune::Environment::XIMSSAgent> m_agent;
    QSqlDatabase m_database;
    std::unique_ptr<RosterPeerDbProvider> m_table;
    std::unique_ptr<RosterPeerDbProviderOffline> m_queue;
    OfflineChangeReplay<RosterPeer, AbstractCommand> m_replay;
    QMap<QString, QSharedPointer<RosterPeer>> m_roster;
    QSet<int> m_running; ///< the journal rows whose commands run now
    mutable QRecursiveMutex m_mutex;
};
