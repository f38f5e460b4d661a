/*
 * Mirrors the account's contacts in m_roster, a map from address to entry that is filled from the
 * database table first and then corrected by what the server sends. Incoming messages are filtered
 * on the caller's thread and handed to the roster's own thread, where a handler changes the row
 * and the entry under m_mutex and then signals the views. Local additions and removals write their
 * row before the map changes. The end of a roster read, or a restored session, emits
 * finishingRead(), which starts the replay of queued changes; m_running keeps a replay off rows
 * whose commands have not finished.
 */
#include "Contacts/Books/RosterManager.h"

#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Commands/ContactCommandFactory.h"
#include "Contacts/Commands/RosterCommands.h"
#include "Contacts/Tables/ContactOfflineChangesDbProviders.h"
#include "Contacts/Tables/RosterPeerDbProvider.h"
#include "Transactions/OwnThread.h"
#include "Transactions/PresenceMessages.h"
#include "Transactions/TransactionErrorInfo.h"

#include <LibAssertion/Assert.h>

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>
#include <QSqlError>
#include <QThread>

using Kestrune::Environment::ObjectState;
using Kestrune::Environment::XIMSSAgent;

// Besides opening the table and the queue, the constructor fills m_replay with one factory per
// journal command name. A name that is not added here cannot be rebuilt into a command by
// syncActions() or createCommandChange().
RosterManager::RosterManager(XIMSSAgent* agent, const QSqlDatabase& database, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
    , m_database(database)
    , m_table(std::make_unique<RosterPeerDbProvider>(database))
    , m_queue(std::make_unique<RosterPeerDbProviderOffline>(database))
{
    if (agent) {
        connect(this, &RosterManager::error, agent, &XIMSSAgent::error);
    }
    // Every emission of finishingRead() leads to a replay, whether the read succeeded, failed or
    // was replaced by onRestored(). Some emissions happen while m_mutex is held, and syncActions()
    // locks it again, so the mutex has to stay recursive.
    connect(this, &RosterManager::finishingRead, this, &RosterManager::syncActions);
    using ContactCommands::createPeerCommand;
    // The factory may return null, so the group is set only on a real command. The journal row's
    // param() carries the target group: a row with param "Work" gives a command that subscribes
    // the contact into "Work".
    m_replay.add(QStringLiteral("subBoth"), [this](const auto& change, const auto& peer) {
        auto* subBoth = createPeerCommand<RosterSubBoth>(m_agent, peer);
        if (subBoth) {
            subBoth->setTargetGroup(change->param());
        }
        return subBoth;
    });
    const auto remove
        = [this](const auto&, const auto& peer) { return createPeerCommand<RosterRemove>(m_agent, peer); };
    // Rows may carry either name for the same removal, so both are bound to one factory.
    m_replay.add(QStringLiteral("remove"), remove);
    m_replay.add(QStringLiteral("RosterRemove"), remove);
    m_replay.add(QStringLiteral("RosterUpdateGroup"), [this](const auto& change, const auto& peer) {
        auto* update = createPeerCommand<RosterUpdateGroup>(m_agent, peer);
        if (update) {
            update->setGroup(change->param());
        }
        return update;
    });
}

// Defined here and not in the header because the unique_ptr members need the complete provider
// types to delete them, and the header only declares those types.
RosterManager::~RosterManager() = default;

void RosterManager::registerRoster()
{
    // The manager becomes the QObject parent and so owns the roster. The pair holds the same
    // object twice, once as the roster and once through its ContactBooks base; the cast adjusts
    // the pointer to that base.
    ContactsManager::setRosterFactory([](XIMSSAgent* agent, const QSqlDatabase& database, ContactsManager* manager) {
        auto* roster = new RosterManager(agent, database, manager);
        connect(roster, &RosterManager::subscribeRequestBy, manager, &ContactsManager::subscribeRequestBy);
        return std::make_pair(roster, static_cast<ContactBooks*>(roster));
    });
}

NotificationError RosterManager::createDefaultNotifycationDbError(const DBErrorInfo& info) const
{
    return NotificationError(
        QCoreApplication::translate("RosterManager", "Failed db operation in roster book"), info.error().text(), info);
}

// Logs the failure and emits error(), which the constructor forwards to the agent. Callers pass
// lastError() straight after the failed operation and then give up their own step.
void RosterManager::reportDbError(const QSqlError& sqlError)
{
    const DBErrorInfo info(sqlError);
    qCritical("%s", qPrintable(info.toQString()));
    Q_EMIT error(createDefaultNotifycationDbError(info));
}

// Only the row is at stake here: when the update fails, the values already set on the entry in
// memory are not rolled back. Callers use the result to decide whether to announce the change.
bool RosterManager::writeEntry(const QSharedPointer<RosterPeer>& entry)
{
    RosterPeerDbProvider table(m_database);
    if (!table.update(entry)) {
        reportDbError(table.lastError());
        return false;
    }
    return true;
}

void RosterManager::initialize()
{
    QMutexLocker locker(&m_mutex);
    // A failed select leaves the map as it was, and the roster then fills from the server's list
    // alone. If two rows had the same address, the later one would replace the earlier in the map.
    const auto rows = m_table->select();
    if (m_table->isError()) {
        reportDbError(m_table->lastError());
        return;
    }
    for (const auto& row : rows) {
        m_roster.insert(row->getPeer(), row);
        Q_EMIT addedPeer(row);
    }
}

void RosterManager::onConnected()
{
    QMutexLocker locker(&m_mutex);
    qInfo("Clearing cached roster item statuses...");
    // Only the stored status is reset, not the shown one. Presences that arrive afterwards write
    // both, so a contact the server says nothing about cannot get an outdated status back from
    // onRestored().
    for (const auto& entry : qAsConst(m_roster)) {
        if (entry) {
            entry->setStoredStatus(XIMSS::PeerStatus::Offline);
        }
    }
    if (!m_agent) {
        return;
    }
    QPointer<RosterManager> self(this);
    // Both item callbacks test the guarded pointer a second time inside the queued call, because
    // the roster can be destroyed while that call waits for its thread.
    m_agent->startTransaction(new tran_RosterList(
        [self](QSharedPointer<InMsg_RosterItem> item) {
            if (self) {
                onOwnThread(self, [self, item]() {
                    if (self) {
                        self->handleRosterItem(item);
                    }
                });
            }
        },
        [self](QSharedPointer<InMsg_Presence> presence) {
            if (self) {
                onOwnThread(self, [self, presence]() {
                    if (self) {
                        self->handleReadPresence(presence);
                    }
                });
            }
        },
        this, [this](Transaction* transaction) { onRosterListFinished(transaction); }));
}

void RosterManager::onRosterListFinished(Transaction* transaction)
{
    // Everything needed from the transaction is copied into values here, so the part that runs on
    // the roster's thread does not touch the transaction pointer.
    const bool isList = dynamic_cast<tran_RosterList*>(transaction) != nullptr;
    const bool success = transaction->isSuccess();
    const TransactionErrorInfo info(transaction);
    QPointer<RosterManager> self(this);
    onOwnThread(this, [self, isList, success, info]() {
        if (!self) {
            return;
        }
        QMutexLocker locker(&self->m_mutex);
        // A successful transaction of another type ends here without vCard requests or a replay. A
        // failure of either type goes on, is reported and still emits finishingRead().
        if (success && !isList) {
            return;
        }
        if (success) {
            for (const auto& entry : qAsConst(self->m_roster)) {
                if (entry && !entry->hasVCard()) {
                    self->requestVCard(entry->getPeer());
                }
            }
        } else {
            qCritical().noquote() << QStringLiteral("Transaction failed! ") + info.toQString();
            Q_EMIT self->error(NotificationError(
                QCoreApplication::translate("RosterManager", "Failed to read roster list"), QString(), info));
        }
        Q_EMIT self->finishingRead();
    });
}

void RosterManager::onDisconnected()
{
    QMutexLocker locker(&m_mutex);
    qInfo("Caching roster statuses...");
    for (auto it = m_roster.cbegin(); it != m_roster.cend(); ++it) {
        if (!it.value()) {
            qCritical("Invalid pointer to RosterPeer has been encountered");
            continue;
        }
        // The order matters: the status is saved before it is overwritten. Swapped, both values
        // would be Offline and onRestored() would have nothing to bring back. A second call
        // without a restore or new presences in between would likewise save Offline.
        it.value()->setStoredStatus(it.value()->getStatus());
        it.value()->setStatus(XIMSS::PeerStatus::Offline);
    }
}

void RosterManager::onRestored()
{
    QMutexLocker locker(&m_mutex);
    qInfo("Restoring roster statuses from cache...");
    for (const auto& entry : qAsConst(m_roster)) {
        if (!entry) {
            continue;
        }
        // Brings back what onDisconnected() saved. After onConnected() the stored value is Offline
        // until a presence replaces it.
        entry->setStatus(entry->getStoredStatus());
        if (!entry->hasVCard()) {
            requestVCard(entry->getPeer());
        }
    }
    Q_EMIT finishingRead();
}

// Starts the request without a callback; a vCard answer reaches the entry when it comes in as an
// "iqRead" message through processInMessage() and handleVCard(). Without an agent or an address
// nothing is sent.
void RosterManager::requestVCard(const QString& address)
{
    if (m_agent && !address.isEmpty()) {
        m_agent->startTransaction(new tran_IqGetVCard(address));
    }
}

bool RosterManager::booksInMessage(QSharedPointer<InMessageBase> message)
{
    processInMessage(std::move(message));
    return false;
}

void RosterManager::processInMessage(QSharedPointer<InMessageBase> message)
{
    const auto presence = message.dynamicCast<InMsg_Presence>();
    const auto item = message.dynamicCast<InMsg_RosterItem>();
    const auto answer = message.dynamicCast<InMsg_IqRead>();
    // Filtering before the hand-over keeps unrelated messages out of the roster thread's queue. It
    // also guarantees that the last branch below has a non-null answer with a vCard, since one of
    // the three must have passed.
    if (!presence && !item && !(answer && answer->hasVCard())) {
        return;
    }
    QPointer<RosterManager> self(this);
    onOwnThread(this, [self, presence, item, answer]() {
        if (!self) {
            return;
        }
        if (presence) {
            self->handlePresence(presence);
        } else if (item) {
            self->handleRosterItem(item);
        } else {
            self->handleVCard(answer);
        }
    });
}

// Applies one item as a removal, an update or an addition. In each case the row is written first
// and a failed write returns before any signal, so listeners do not hear of a change the table did
// not take.
void RosterManager::handleRosterItem(const QSharedPointer<InMsg_RosterItem>& item)
{
    // The roster's lock covers the table and the row; the listeners hear of the change after
    // it (a listener that reads the roster under a lock of its own, as the messenger does while
    // it tells of a chat state, would otherwise take the two locks in the other order).
    QMutexLocker locker(&m_mutex);
    const QString address = item->peer();
    QSharedPointer<RosterPeer> entry = m_roster.value(address);
    if (item->subscription() == InMsg_RosterItem::Remove) {
        // Tests the key and not the pointer, because value() returns null both for an unknown
        // address and for a null entry.
        if (!m_roster.contains(address)) {
            qInfo().noquote() << QStringLiteral("Failed to delete user") << address
                              << QStringLiteral("from Roster because it doesn't exists.");
            return;
        }
        RosterPeerDbProvider table(m_database);
        if (entry && !table.remove(entry)) {
            reportDbError(table.lastError());
            return;
        }
        m_roster.remove(address);
        locker.unlock();
        Q_EMIT removedPeer(entry);
        return;
    }
    // Fixed before entry is reassigned below, since it later decides between addedPeer() and
    // updatedPeer().
    const bool added = !entry;
    if (entry) {
        // An empty name from the server does not erase the name already known, whereas the group
        // is taken as it comes, so an empty group takes the contact out of its old one.
        if (item->peerName() != entry->getDisplayName() && !item->peerName().isEmpty()) {
            entry->setDisplayName(item->peerName());
        }
        entry->setGroup(item->group());
        if (!writeEntry(entry)) {
            return;
        }
    } else {
        // An item without a subscription can update a known contact but does not create one.
        if (item->subscription() == InMsg_RosterItem::NoSubscription) {
            return;
        }
        entry = QSharedPointer<RosterPeer>::create(address, item->peerName(), item->group());
        // The server already knows this contact. The state makes tryRemoveLocal() mark the entry
        // and wait for the server instead of deleting it at once.
        entry->setObjectState(ObjectState::osSynced);
        RosterPeerDbProvider table(m_database);
        if (!table.insert(entry)) {
            reportDbError(table.lastError());
            return;
        }
        m_roster.insert(address, entry);
    }
    entry->setSubStatus(item->subscription());
    // Read while the lock is still held, but acted on after the signals, so the request starts
    // outside this method's lock.
    const bool needsVCard = !entry->hasVCard();
    locker.unlock();
    if (added) {
        Q_EMIT addedPeer(entry);
    } else {
        Q_EMIT updatedPeer(entry);
    }
    if (needsVCard) {
        requestVCard(address);
    }
}

void RosterManager::handlePresence(const QSharedPointer<InMsg_Presence>& presence)
{
    QMutexLocker locker(&m_mutex);
    const QString address = presence->peer();
    const QSharedPointer<RosterPeer> entry = m_roster.value(address);
    if (presence->isSubscribe()) {
        // A request is no status: also a member of the roster (one the user sees, asking to
        // be seen) gets the question.
        if (address.isEmpty()) {
            qWarning().noquote() << QStringLiteral("Input argument 'peer' is empty!");
            return;
        }
        locker.unlock();
        Q_EMIT subscribeRequestBy(entry, address);
        return;
    }
    // A status from an address outside the roster is dropped; only subscription requests may come
    // from strangers, and for them the entry passed on above is null.
    if (!entry) {
        return;
    }
    applyPresence(entry, *presence, true);
    locker.unlock();
    Q_EMIT presenceChanged(address);
}

void RosterManager::applyPresence(
    const QSharedPointer<RosterPeer>& entry, const InMsg_Presence& presence, bool takeName)
{
    if (takeName && !presence.peerName().isEmpty()) {
        entry->setDisplayName(presence.peerName());
    }
    entry->setStatus(presence.status());
    // The stored copy follows each presence, so a restore that comes without a preceding
    // disconnect still yields the latest status.
    entry->setStoredStatus(presence.status());
    entry->setStatusMessage(presence.statusMessage());
    const QString hash = presence.avatarHash();
    // An empty hash means no news about the photo. For an entry with a vCard, a change from hash A
    // to hash B fetches the vCard again, while A followed by A asks for nothing. An entry without
    // a vCard only remembers the hash, because the roster read, the restore and handleRosterItem()
    // request missing cards.
    if (!hash.isEmpty() && hash != entry->getAvatarHash()) {
        const bool known = entry->hasVCard();
        entry->setAvatarHash(hash);
        if (known) {
            requestVCard(entry->getPeer());
        }
    }
}

void RosterManager::handleReadPresence(const QSharedPointer<InMsg_Presence>& presence)
{
    QMutexLocker locker(&m_mutex);
    const QString address = presence->peer();
    if (presence->type() != QLatin1String("subscribe")) {
        // The read also tells the presence of every contact the user sees: without it, one
        // already online before this sign-in would read as offline until it next changed.
        const QSharedPointer<RosterPeer> entry = m_roster.value(address);
        if (!entry) {
            return;
        }
        applyPresence(entry, *presence, false);
        locker.unlock();
        Q_EMIT presenceChanged(address);
        return;
    }
    // An unknown address is only logged; the request below is still passed on, as somebody asking
    // to subscribe need not be in the roster.
    if (!m_roster.contains(address)) {
        qWarning().noquote() << QStringLiteral("Failed to find") << address;
    }
    // This entry only carries the address and name to the listener. It is put neither into
    // m_roster nor into the table, even when the roster already holds an entry for the address.
    auto asking = QSharedPointer<RosterPeer>::create(address, presence->peerName());
    asking->setObjectState(ObjectState::osSynced);
    Q_EMIT subscribeRequestBy(asking, address);
}

void RosterManager::handleVCard(const QSharedPointer<InMsg_IqRead>& answer)
{
    QMutexLocker locker(&m_mutex);
    qInfo().noquote() << QStringLiteral("Process incoming vCard for") << answer->peer();
    const QSharedPointer<RosterPeer> entry = m_roster.value(answer->peer());
    if (!entry) {
        return;
    }
    // Fills the held entry in place, so everyone sharing the pointer sees the card at once. If the
    // row cannot be written the card stays in memory, but updatedPeer() is not sent.
    entry->fillVCard(answer->vCard());
    const bool written = writeEntry(entry);
    // Told after the lock: a receiver (the messenger's dialogs) takes locks of its own that it
    // also holds while it asks the roster.
    locker.unlock();
    if (written) {
        Q_EMIT updatedPeer(entry);
    }
}

void RosterManager::acceptFriendRequest(QSharedPointer<Peer> peer)
{
    answerRequest(peer, tran_RosterSet::SubBoth);
}

void RosterManager::declineFriendRequest(QSharedPointer<Peer> peer)
{
    answerRequest(peer, tran_RosterSet::Unsubscribed);
}

// The subscription travels as a plain int and is cast back below, so the header needs no
// definition of tran_RosterSet. Both public answers pass through here and share the checks for a
// null peer, an empty address and a missing agent.
void RosterManager::answerRequest(const QSharedPointer<Peer>& peer, int subscription)
{
    if (!peer) {
        qWarning().noquote() << QStringLiteral("Input argument 'peer' equal nullptr!");
        return;
    }
    if (peer->getPeer().isEmpty()) {
        qWarning().noquote() << QStringLiteral("Input argument 'peer' is empty!");
        return;
    }
    QMutexLocker locker(&m_mutex);
    if (!m_agent) {
        qWarning().noquote() << QStringLiteral("Invalid pointer to XIMSSAgent");
        return;
    }
    const QString address = peer->getPeer();
    // The callback captures a copy of the address and touches no roster state, so it needs neither
    // the lock nor a hand-over to the roster's thread.
    m_agent->startTransaction(new tran_RosterSet(
        peer, tran_RosterSet::Subscription(subscription), QString(), this, [address](Transaction* transaction) {
            if (!transaction->isSuccess()) {
                qWarning().noquote()
                    << QStringLiteral("Roster change for '%1' failed: %2").arg(address, transaction->responseText());
            }
        }));
}

bool RosterManager::hasPeer(const QString& address) const
{
    QMutexLocker locker(&m_mutex);
    return m_roster.contains(address);
}

QSharedPointer<RosterPeer> RosterManager::getPeer(const QString& address) const
{
    QMutexLocker locker(&m_mutex);
    // Gives null for an unknown address. The lock covers the lookup only; the entry returned is
    // the shared one, not a copy.
    return m_roster.value(address);
}

QVector<QSharedPointer<RosterPeer>> RosterManager::getPeers() const
{
    QMutexLocker locker(&m_mutex);
    // The pointers are copied out so that the caller can iterate without the lock while the map
    // changes. The entries themselves remain shared with the roster.
    QVector<QSharedPointer<RosterPeer>> entries;
    entries.reserve(m_roster.size());
    for (const auto& entry : m_roster) {
        entries.append(entry);
    }
    return entries;
}

QSharedPointer<Peer> RosterManager::findStoredPeer(const QString& address, int type) const
{
    return type == 0 ? getPeer(address) : QSharedPointer<Peer>();
}

// Reads the queued rows and lets m_replay turn them into commands under three rules: how to find a
// row's entry, which rows to skip and how to report errors. A failed select ends the run with the
// rows left in the queue.
void RosterManager::syncActions()
{
    QMutexLocker locker(&m_mutex);
    const auto changes = m_queue->select();
    if (m_queue->isError()) {
        reportDbError(m_queue->lastError());
        return;
    }
    const auto report = [this](const QSqlError& sqlError) { reportDbError(sqlError); };
    OfflineChangeReplay<RosterPeer, AbstractCommand>::Rules rules;
    const auto stored = OfflineJournal::findByKey<RosterPeer>(*m_table, report);
    rules.find = [this, stored](const OfflineChange& change) {
        // The result has two levels, the lookup's outcome and the entry inside it, and both are
        // tested before the swap. If the roster holds nothing under that address, the entry read
        // from the table is used.
        auto entry = stored(change);
        // The command works on the entry the roster holds, so that what it writes is what the
        // views show.
        if (entry && *entry) {
            if (const QSharedPointer<RosterPeer> held = m_roster.value((*entry)->getPeer())) {
                entry = held;
            }
        }
        return entry;
    };
    // A row whose command runs (the user's own, or an earlier replay's) is not sent twice.
    rules.busy = [this](const OfflineChange& change) { return m_running.contains(change.id()); };
    rules.report = report;
    m_replay.replay(changes, *m_queue, rules, [this](const QVector<AbstractCommand*>& commands) {
        for (AbstractCommand* command : commands) {
            // Marks the row of each command. If row 7 is still running when another read ends, the
            // next replay finds 7 in m_running and skips it.
            holdWhileRunning(command);
        }
    });
}

// Must be called before the command can finish, because the row is released only by its finished()
// signal; a command that never emitted it would keep its row busy for the roster's lifetime. A
// command without a journal row has nothing to hold.
void RosterManager::holdWhileRunning(AbstractCommand* command)
{
    const QSharedPointer<OfflineChange> change = command->offlineChange();
    if (!change) {
        return;
    }
    const int row = change->id();
    m_running.insert(row);
    // The row number is captured by value, so the release does not depend on the change object.
    // With the roster as context, the connection ends when the roster is destroyed.
    connect(command, &AbstractCommand::finished, this, [this, row]() {
        QMutexLocker locker(&m_mutex);
        m_running.remove(row);
    });
}

AbstractCommand* RosterManager::createCommandChange(
    QSharedPointer<OfflineChange> change, QSharedPointer<RosterPeer> peer)
{
    QMutexLocker locker(&m_mutex);
    // Uses the same factories as syncActions(), but does not enter the row in m_running.
    return m_replay.rebuild(change, peer);
}

// Reads m_roster without locking, so the caller must hold m_mutex, and keep it until addEntry() so
// that no second entry for the address slips in between.
QSharedPointer<RosterPeer> RosterManager::newEntryFor(const QSharedPointer<UniquePeer>& peer) const
{
    if (!peer || m_roster.contains(peer->getPeer())) {
        return {};
    }
    auto entry = QSharedPointer<RosterPeer>::create(peer->getPeer(), peer->getDisplayName());
    // Not on the server until a command adds it there.
    entry->setObjectState(ObjectState::osNew);
    return entry;
}

// Touches the table only. As the map is still unchanged at this point, a failed insert needs no
// undo in memory.
bool RosterManager::insertEntry(const QSharedPointer<RosterPeer>& entry)
{
    RosterPeerDbProvider table(m_database);
    if (!table.insert(entry)) {
        reportDbError(table.lastError());
        return false;
    }
    return true;
}

// Call it with m_mutex held and only after the row was written; an existing entry under the same
// address would be replaced.
void RosterManager::addEntry(const QSharedPointer<RosterPeer>& entry)
{
    m_roster.insert(entry->getPeer(), entry);
    Q_EMIT addedPeer(entry);
}

bool RosterManager::tryStoreLocal(QSharedPointer<UniquePeer> peer)
{
    QMutexLocker locker(&m_mutex);
    const auto entry = newEntryFor(peer);
    if (!entry || !insertEntry(entry)) {
        return false;
    }
    addEntry(entry);
    return true;
}

bool RosterManager::tryStoreLocalFor(
    QSharedPointer<UniquePeer> peer, QSharedPointer<Kestrune::Mail::Mailbox>, AbstractCommand* command)
{
    QMutexLocker locker(&m_mutex);
    if (!command) {
        return false;
    }
    auto* rosterCommand = qobject_cast<PeerCommand*>(command);
    const auto entry = newEntryFor(peer);
    // Refuses a duplicate address, a command of another kind and a command that was not made for a
    // roster entry. The command has not been run, so it is disposed of here, through the event
    // loop.
    if (!entry || !rosterCommand || !rosterCommand->object().dynamicCast<RosterPeer>()) {
        command->deleteLater();
        return false;
    }
    // The command has to point to the new entry before it is journalled, so that it works on the
    // same object that the roster will hold.
    rosterCommand->setObject(entry);
    // The entry joins the roster (and the views) only once both rows are committed.
    if (!command->journalWith([this, &entry]() { return insertEntry(entry); })) {
        // The command has already ended by itself in this case, so it is not deleted here as it is
        // in the refusal above.
        return false;
    }
    // The row is marked before the entry is announced, so a replay started by a listener of
    // addedPeer() finds it busy.
    holdWhileRunning(command);
    addEntry(entry);
    return true;
}

bool RosterManager::tryRemoveLocal(QSharedPointer<UniquePeer> peer)
{
    QMutexLocker locker(&m_mutex);
    const auto entry = peer.dynamicCast<RosterPeer>();
    if (!entry) {
        LIB_ASSERT(false, "rosterPeer");
        return false;
    }
    RosterPeerDbProvider table(m_database);
    // The state decides the path. An osNew entry is deleted here and the result is true; an
    // osSynced one becomes osRemoved, stays in the map and gives false, and handleRosterItem()
    // drops it when the server's Remove item arrives.
    if (entry->objectState() == ObjectState::osNew) {
        if (!table.remove(entry)) {
            reportDbError(table.lastError());
            return false;
        }
        // The entry goes from memory too: nothing on the server will ever remove it.
        if (m_roster.value(entry->getPeer()) == entry) {
            // Compared by pointer, so a different object held under the same address stays in the
            // roster.
            m_roster.remove(entry->getPeer());
        }
        Q_EMIT removedPeer(entry);
        return true;
    }
    entry->setObjectState(ObjectState::osRemoved);
    if (!table.update(entry)) {
        reportDbError(table.lastError());
        return false;
    }
    // The entry still exists, so the views are told of an update, not a removal.
    Q_EMIT updatedPeer(entry);
    return false;
}
