/*
 * Translates affiliation and role words into enum values and keeps the in-memory state of rooms,
 * their members and the servers that list them. A room's member list and connection state share
 * one recursive lock, taken separately in each call, so a caller that reads and then changes a
 * room needs a lock of its own around both steps. Nothing here sends a request or emits a signal:
 * whoever changes a room also announces the change.
 */
#include "Chat/Multichat.h"

#include <QMutexLocker>
#include <algorithm>

namespace Kestrune::Environment {

MultichatAffiliation multichatAffiliationFromWord(const QString& word)
{
    // The comparison is exact and case-sensitive, so "Member" or an empty word falls through to
    // None.
    if (word == QLatin1String("member")) {
        return MultichatAffiliation::Member;
    }
    if (word == QLatin1String("owner")) {
        return MultichatAffiliation::Owner;
    }
    return MultichatAffiliation::None;
}

MultichatRole multichatRoleFromWord(const QString& word)
{
    if (word == QLatin1String("participant")) {
        return MultichatRole::Participant;
    }
    if (word == QLatin1String("moderator")) {
        return MultichatRole::Moderator;
    }
    return MultichatRole::None;
}

} // namespace Kestrune::Environment

namespace Kestrune::Messenger {

// The display name is read from the real peer once, at construction; a null real peer gives an
// empty name.
MultichatPeer::MultichatPeer(const QString& clientId, QSharedPointer<Peer> realPeer)
    : ExtendedPeer(clientId, realPeer ? realPeer->getDisplayName() : QString())
    , _clientId(clientId)
    , _realPeer(realPeer)
{
}

MultichatPeer::~MultichatPeer() = default;

QString MultichatPeer::peerString() const
{
    return _realPeer ? _realPeer->getPeer() : QString();
}

bool MultichatPeer::accepted() const
{
    // "[?]bob" is an open invitation and gives false; "bob" gives true, and so does an empty id.
    return !_clientId.startsWith(QLatin1String("[?]"));
}

Multichat::Multichat()
    : Dialog(ChatType::MultiChat, QString(), QString())
{
}

Multichat::Multichat(ChatType type, const QString& peerName, const QString& displayName)
    : Dialog(type, peerName, displayName)
{
}

std::vector<QSharedPointer<MultichatPeer>> Multichat::participants() const
{
    QMutexLocker locker(&_roomLock);
    // The caller gets a copy of the list taken under the lock, so it can remove members while
    // looping over it. The pointers are shared, so the member objects themselves are the same.
    return _participants;
}

void Multichat::addParticipants(QSharedPointer<MultichatPeer> peer)
{
    QMutexLocker locker(&_roomLock);
    _participants.push_back(peer);
}

void Multichat::removeParticipant(QSharedPointer<MultichatPeer> peer)
{
    QMutexLocker locker(&_roomLock);
    const auto found = std::find(_participants.begin(), _participants.end(), peer);
    // Calling erase() on end() is undefined, so a member that is not listed must leave the list as
    // it is.
    if (found != _participants.end()) {
        _participants.erase(found);
    }
}

void Multichat::clearParticipants()
{
    QMutexLocker locker(&_roomLock);
    _participants.clear();
}

ConnectionState Multichat::isConnected() const
{
    QMutexLocker locker(&_roomLock);
    return _state;
}

void Multichat::setConnected(ConnectionState state)
{
    QMutexLocker locker(&_roomLock);
    _state = state;
}

void MultichatServer::add(QSharedPointer<Multichat> room)
{
    // No check for duplicates and no lock here; MultichatsManager compares room addresses under
    // its own lock before it calls this.
    _chats.append(std::move(room));
}

} // namespace Kestrune::Messenger

DynamicPeer::DynamicPeer(const QString& peer, const QString& name)
    : Peer(peer, name)
{
}

DynamicPeer::~DynamicPeer() = default;
