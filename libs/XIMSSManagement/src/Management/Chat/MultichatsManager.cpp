/*
 * Sends room requests as transactions and turns their results, discovery replies and room
 * presences into changes of rooms and servers, each followed by a signal. Entering a room takes
 * two steps: a successful status request moves it to Connecting, and the user's own presence
 * coming back from the room makes it Connected. The tree model is never called directly but
 * follows the signals. The lock is recursive because the operations call one another, and because
 * signals are emitted with it held, so a directly connected slot may call back into the manager on
 * the same thread.
 */
#include "Chat/MultichatsManager.h"

#include "Agent/AgentSettings.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Chat/DialogsManager.h"
#include "Chat/MultichatItemModel.h"
#include "Chat/Requests/MessengerRequests.h"
#include "Chat/Requests/RoomRequests.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Types/Contacts/Profile.h"
#include "Utils/StringUtils.h"

#include <QDebug>
#include <QMutexLocker>

using Kestrune::Messenger::ConnectionState;
using Kestrune::Messenger::Multichat;
using Kestrune::Messenger::MultichatPeer;
using Kestrune::Messenger::MultichatServer;

MultichatsManager::MultichatsManager(
    Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<ChatSettings> settings, QObject* parent)
    : QObject(parent)
    , _settings(settings)
    , _agent(agent)
    , _model(new MultichatItemModel(this))
{
    // The model already exists from the initializer list and is connected before any server can be
    // added, so it misses no row.
    connect(this, &MultichatsManager::multichatServerAdded, _model, &MultichatItemModel::AddMultichatServer);
    connect(this, &MultichatsManager::multichatServerRemoved, _model, &MultichatItemModel::DelMultichatServer);
    connect(this, &MultichatsManager::multichatAdded, _model, &MultichatItemModel::addMultichat);
    connect(this, &MultichatsManager::multichatRemoved, _model, &MultichatItemModel::DelMultichat);
    // Without an agent the error signal is still emitted, but nothing is connected to it here.
    if (agent) {
        connect(this, &MultichatsManager::error, agent, &Kestrune::Environment::XIMSSAgent::error);
    }
}

// The owned servers are destroyed first and the model, a child object, afterwards by the QObject
// base. That order holds only while the model's destructor frees its own items and follows no
// server pointer.
MultichatsManager::~MultichatsManager() = default;

QVector<MultichatServer*> MultichatsManager::servers() const
{
    QMutexLocker locker(&_lock);
    // The list is a copy, but its pointers stay valid after a server is removed, until the manager
    // itself is destroyed.
    return _servers;
}

MultichatServer* MultichatsManager::server(const QString& name) const
{
    QMutexLocker locker(&_lock);
    for (MultichatServer* server : _servers) {
        if (server->name() == name) {
            return server;
        }
    }
    return nullptr;
}

MultichatServer* MultichatsManager::add(const QString& name)
{
    QMutexLocker locker(&_lock);
    // server() locks again, which the recursive mutex allows. A name that is already listed gives
    // the existing object, with no second signal and no second settings entry.
    if (MultichatServer* existing = server(name)) {
        return existing;
    }
    // Holding each server through its own pointer keeps its address fixed when this vector grows;
    // the list and the model's rows keep raw pointers to it.
    _ownedServers.push_back(std::make_unique<MultichatServer>(name));
    MultichatServer* created = _ownedServers.back().get();
    _servers.append(created);
    if (!_agent || !_agent->getPlugin<DialogsManager>()) {
        return nullptr;
    }
    if (_settings) {
        _settings->addMultichatServer(name);
    }
    // Emitted once the server is listed, so a slot that looks it up by name finds it.
    Q_EMIT multichatServerAdded(created);
    return created;
}

void MultichatsManager::removeServer(const QString& name)
{
    QMutexLocker locker(&_lock);
    MultichatServer* found = server(name);
    if (!found) {
        return;
    }
    // The server leaves the list before the signal, so a slot that asks for the name no longer
    // finds it. The object lives on in the owned servers, which keeps the pointer in the signal
    // usable even for a late receiver. Adding the same name again makes a new object.
    _servers.removeAll(found);
    Q_EMIT multichatServerRemoved(found);
    if (_settings) {
        _settings->removeMultichatServer(name);
    }
}

// Takes over a transaction made with new: it goes to the agent, or is deleted when there is none.
// Callers must not use or delete the pointer afterwards.
void MultichatsManager::start(Transaction* transaction)
{
    if (_agent) {
        _agent->startTransaction(transaction);
    } else {
        delete transaction;
    }
}

void MultichatsManager::refresh(MultichatServer* server)
{
    if (!server) {
        return;
    }
    QMutexLocker locker(&_lock);
    // Two callbacks share the work: the reply handler adds the rooms, while the finish handler has
    // nothing to do on success and reports a failure.
    start(new tran_GetServerChats(
        server->name(), this, [this](Transaction* t) { onInternalTransactionFinish(t); },
        [this](QSharedPointer<InMsg_IqRead> reply) { processMultichatInfo(reply); }));
}

void MultichatsManager::connectToMultichat(QSharedPointer<Multichat> room, const QString& clientId)
{
    QMutexLocker locker(&_lock);
    if (!room) {
        return;
    }
    if (!clientId.isEmpty()) {
        // Stored before the request goes out, because processPresenceMsg() recognises the user's
        // own presence by this id. An empty argument keeps the id from an earlier entry.
        room->setConnectedId(clientId);
    }
    XIMSS::PeerStatus status = _agent && _agent->settings() ? _agent->settings()->status() : XIMSS::PeerStatus::Online;
    // Sending Offline to a room is how disconnectFromMultichat() leaves it, so a user who is
    // Offline or has no status enters as Online instead.
    if (status == XIMSS::PeerStatus::Offline || status == XIMSS::PeerStatus::Null) {
        status = XIMSS::PeerStatus::Online;
    }
    // Outside the Authorized state nothing is sent and the room's state stays as it was; only the
    // id is remembered.
    if (_agent && _agent->state() == Kestrune::Environment::XIMSSAgent::Authorized) {
        start(new tran_SetChatStatus(
            room, status, clientId, this, [this](Transaction* t) { onInternalTransactionFinish(t); }));
    }
}

void MultichatsManager::disconnectFromMultichat(QSharedPointer<Multichat> room)
{
    QMutexLocker locker(&_lock);
    if (!room) {
        return;
    }
    // Leaving uses the same request as entering, with Offline as the status. The state becomes
    // Disconnected when the request succeeds or when the user's own "unavailable" presence
    // arrives, not here.
    start(new tran_SetChatStatus(room, XIMSS::PeerStatus::Offline, room->connectedId(), this,
        [this](Transaction* t) { onInternalTransactionFinish(t); }));
    // The members go at once and without participantDisconnected. Offline presences that arrive
    // later find no member and are ignored.
    room->clearParticipants();
}

void MultichatsManager::leave(QSharedPointer<Multichat> room)
{
    QMutexLocker locker(&_lock);
    if (!room) {
        return;
    }
    // Unlike disconnecting, this leaves the member list alone; the room turns Disconnected only
    // when the request has succeeded.
    start(new tran_LeaveChatgroup(
        room, room->connectedId(), this, [this](Transaction* t) { onInternalTransactionFinish(t); }));
}

void MultichatsManager::setSubject(QSharedPointer<Multichat> room, const QString& subject)
{
    QMutexLocker locker(&_lock);
    if (!room) {
        return;
    }
    // Only the request is sent; the local room is not changed here.
    start(new tran_SetChatSubject(
        room->getPeerName(), subject, this, [this](Transaction* t) { onInternalTransactionFinish(t); }));
}

void MultichatsManager::invite(QSharedPointer<Multichat> room, QSharedPointer<Peer> peer)
{
    QMutexLocker locker(&_lock);
    start(new tran_InviteToChat(room, peer, this, [this](Transaction* t) { onInternalTransactionFinish(t); }));
}

void MultichatsManager::invite(QSharedPointer<Multichat> room, const QString& peer)
{
    QMutexLocker locker(&_lock);
    if (peer.isNull()) {
        qWarning() << "Failed to find" << peer << "among Contacts";
        return;
    }
    auto* contacts = _agent ? _agent->getPlugin<ContactsManager>() : nullptr;
    QSharedPointer<Peer> record = contacts ? contacts->findPeer(peer) : QSharedPointer<Peer>();
    // An address the contacts do not know, or one given while there is no contacts manager, gets a
    // record of its own with an empty name, so people outside the contacts can be invited too.
    if (!record) {
        record = QSharedPointer<Peer>::create(peer, QString());
    }
    // The shared pointer selects the other overload, which takes the lock a second time.
    invite(room, record);
}

void MultichatsManager::processMultichatInfo(QSharedPointer<InMsg_IqRead> reply)
{
    QMutexLocker locker(&_lock);
    if (!reply) {
        return;
    }
    const XMLNode query = reply->rawXml().getChildNode("query");
    // The count covers all children of the query: 100 are still processed, 101 drop the whole
    // reply.
    if (query.isEmpty() || query.nChildNode() > MaxDiscoveryItems) {
        return;
    }
    for (int i = 0; i < query.nChildNode(); ++i) {
        const XMLNode item = query.getChildNode(i);
        const char* jidText = item.getAttribute("jid");
        const char* nameText = item.getAttribute("name");
        const QString jid = jidText ? QString::fromUtf8(jidText) : QString();
        const QString name = nameText ? QString::fromUtf8(nameText) : QString();
        // The sender of the reply decides which server gets the rooms, so a reply from a server
        // that has been removed in the meantime adds nothing.
        MultichatServer* owner = server(reply->peer());
        if (!owner) {
            continue;
        }
        qInfo().noquote() << QStringLiteral("Creating new Multichat with JID = %1, Name = %2").arg(jid, name);
        bool known = false;
        // Rooms are compared by address, so a repeated refresh adds no second row and a known room
        // keeps the name it has. The check runs for every item, so an address listed twice in one
        // reply is also added once.
        for (const auto& room : qAsConst(owner->chats())) {
            known = known || room->getPeerName() == jid;
        }
        if (known) {
            continue;
        }
        auto room = QSharedPointer<Multichat>::create(ChatType::MultiChat, jid, name);
        // The room joins the server before the signal, so slots see it in the server's list; the
        // model adds its row from the signal alone.
        owner->add(room);
        Q_EMIT multichatAdded(owner, room);
    }
}

QString MultichatsManager::transactionToTrString(Transaction* transaction) const
{
    // Each text completes the sentence "Failed to %1" in the finish handler, as in "Failed to
    // leave chat group". Transactions of other kinds, such as discovery, get the general text at
    // the end.
    if (dynamic_cast<tran_SetChatStatus*>(transaction)) {
        return tr("update chat status");
    }
    if (dynamic_cast<tran_LeaveChatgroup*>(transaction)) {
        return tr("leave chat group");
    }
    if (dynamic_cast<tran_InviteToChat*>(transaction)) {
        return tr("invite to chat");
    }
    if (dynamic_cast<tran_SetChatSubject*>(transaction)) {
        return tr("set chat subject");
    }
    return tr("multichat operation");
}

void MultichatsManager::onInternalTransactionFinish(Transaction* transaction)
{
    QMutexLocker locker(&_lock);
    if (!transaction) {
        qWarning() << "Input argument equal nullptr!";
        return;
    }
    // The callback receives the base type, so the casts find out what was asked; both are null for
    // invitations, subjects and discovery, which change no room state.
    auto* status = dynamic_cast<tran_SetChatStatus*>(transaction);
    auto* leaving = dynamic_cast<tran_LeaveChatgroup*>(transaction);
    if (transaction->isSuccess()) {
        if (status && status->room()) {
            const auto room = status->room();
            // A successful Offline request means the user has left, whatever state the room was
            // in.
            if (status->status() == XIMSS::PeerStatus::Offline) {
                room->setConnected(ConnectionState::Disconnected);
                Q_EMIT connectedStateChanged(room);
            } else if (room->isConnected() == ConnectionState::Disconnected
                || room->isConnected() == ConnectionState::Failed) {
                // Success only says that the request went through, so the room is not Connected
                // yet. The user's own presence may have arrived first; a room that is already
                // Connected must not fall back to Connecting, hence the test for Disconnected or
                // Failed.
                room->setConnected(ConnectionState::Connecting);
                Q_EMIT connectedStateChanged(room);
            }
        } else if (leaving && leaving->room()) {
            leaving->room()->setConnected(ConnectionState::Disconnected);
            Q_EMIT connectedStateChanged(leaving->room());
        }
        return;
    }
    // Only a status request marks the room Failed; after a failed leave, invitation or subject
    // change the room keeps its state.
    if (status && status->room()) {
        status->room()->setConnected(ConnectionState::Failed);
        Q_EMIT connectedStateChanged(status->room());
    }
    const TransactionErrorInfo info(transaction);
    const NotificationError notice(tr("Failed to %1").arg(transactionToTrString(transaction)), QString(), info);
    Q_EMIT error(notice);
    qCritical().noquote() << info.toQString();
}

// Works in a fixed order: an error ends the handling, then the user's own connection state is
// updated, then the member list. One presence can therefore emit connectedStateChanged and after
// it a signal about the member.
void MultichatsManager::processPresenceMsg(QSharedPointer<Multichat> room, QSharedPointer<InMsg_Presence> presence)
{
    QMutexLocker locker(&_lock);
    if (!room || !presence) {
        return;
    }
    qInfo() << Q_FUNC_INFO;
    if (presence->type() == QLatin1String("error")) {
        // Failed lets a later successful status request move the room to Connecting again. The
        // member list is not touched.
        room->setConnected(ConnectionState::Failed);
        Q_EMIT connectedStateChanged(room);
        const NotificationError notice(
            tr("Can`t connect to %1").arg(room->getPeerName()), tr("Error: %1").arg(presence->errorType()));
        qWarning().noquote() << notice.header() << notice.text();
        Q_EMIT error(notice);
        return;
    }
    const QString clientId = presence->clientId();
    const int statusNumber = int(presence->status());
    if (clientId.isEmpty() && statusNumber == 0) {
        qInfo() << "ClientId is empty and presense status is 0, returning.";
        return;
    }
    qInfo().noquote() << QStringLiteral("User with ClientID = %1 (%2) in multichat %3 updated their status to %4")
                             .arg(clientId, room->connectedId(), room->getPeerName())
                             .arg(statusNumber);
    // In a group chat both ids are reduced by parsePeer() before they are compared, so different
    // ids with the same result count as the user. In other rooms the ids must match exactly.
    const bool own = room->getType() == ChatType::GroupChat
        ? StringUtils::parsePeer(room->connectedId()) == StringUtils::parsePeer(clientId)
        : clientId == room->connectedId();
    // Done before the member list because the branches below return early; a presence with status
    // 0 would otherwise leave the user's own state unchanged.
    if (own) {
        room->setConnected(presence->type() == QLatin1String("unavailable") ? ConnectionState::Disconnected
                                                                            : ConnectionState::Connected);
        Q_EMIT connectedStateChanged(room);
    }
    QSharedPointer<MultichatPeer> member;
    // Members are matched on the whole client id in every kind of room, unlike the test for the
    // user's own presence above.
    for (const auto& candidate : room->participants()) {
        if (candidate->clientId() == clientId) {
            member = candidate;
            break;
        }
    }
    if (member) {
        qInfo().noquote() << QStringLiteral("Peer found (%1) and their current status is %2")
                                 .arg(member->peerString())
                                 .arg(int(member->status()));
        if (statusNumber == 0) {
            qInfo() << "User set their status to offline, they leave chatroom.";
            // Out of the members first: whoever is told counts the members as they are now.
            room->removeParticipant(member);
            // The signal carries the address, not the member. The local pointer keeps the member
            // alive here although the room has already dropped it.
            Q_EMIT participantDisconnected(room, member->peerString());
            return;
        }
    } else {
        qInfo() << "Peer not found";
        // Someone who was never listed, or whose entry was cleared on disconnecting, has nothing
        // to remove, so no signal is sent.
        if (statusNumber == 0) {
            qInfo() << "User set their status to offline, they leave chatroom.";
            return;
        }
        qInfo() << "User set their status to a different one from offline, they join chatroom.";
        const QString jid = presence->xmppJid();
        // The presence's jid is preferred, up to its first slash: "user/phone" gives "user".
        // Without a jid the client id stands in.
        QString real = jid.isEmpty() ? clientId : jid;
        if (jid.contains(QLatin1Char('/'))) {
            real = jid.left(jid.indexOf(QLatin1Char('/')));
        }
        auto* contacts = _agent ? _agent->getPlugin<ContactsManager>() : nullptr;
        QSharedPointer<Peer> record;
        // The record is sought in the profile for the user, then in the contacts, and is made on
        // the spot as a last resort, so the new member always has a real peer.
        if (own && contacts && contacts->getProfile() && !contacts->getProfile()->getPeer().isEmpty()) {
            record = contacts->getProfile(); // not before the own card has its address
        }
        if (!record && contacts) {
            record = contacts->findPeer(StringUtils::parsePeer(real));
        }
        if (!record) {
            record = QSharedPointer<DynamicPeer>::create(StringUtils::parsePeer(real), presence->peerName());
        }
        member = QSharedPointer<MultichatPeer>::create(clientId, record);
        member->setStatus(presence->status());
        // Affiliation and role are cast by number, so the presence has to use the numbers of these
        // enums: 1 is Member or Participant, 2 is Owner or Moderator. Renumbering either enum
        // would change what members are given.
        member->setAffiliation(Kestrune::Environment::MultichatAffiliation(presence->xmppAffiliation()));
        member->setRole(Kestrune::Environment::MultichatRole(presence->xmppRole()));
        // The member is filled in before the room lists it, so nobody sees it half set. Returning
        // afterwards keeps a newcomer from being announced a second time as a status change.
        room->addParticipants(member);
        Q_EMIT participantConnected(room, member);
        return;
    }
    // Reached only by a listed member whose new status is not 0. A presence that repeats the known
    // status emits nothing.
    if (presence->status() != member->status()) {
        member->setStatus(presence->status());
        Q_EMIT ppntStatusChanged(room, member);
    }
}
