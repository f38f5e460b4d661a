#pragma once

// Multi-user rooms of the first-generation messenger: the server's group chats and the rooms
// of conference servers, with their members and the user's own presence in them.

#include "Chat/Dialog.h"
#include "Transactions/PeerStatus.h"
#include "Types/Contacts/ExtendedPeer.h"
#include "Types/Contacts/Peer.h"

#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QString>
#include <QVector>
#include <vector>

namespace Kestrune::Environment {

enum class MultichatAffiliation : qint32 { None = 0, Member = 1, Owner = 2 };
enum class MultichatRole : qint32 { None = 0, Participant = 1, Moderator = 2 };

/// "member", "owner"; anything else is None.
MultichatAffiliation multichatAffiliationFromWord(const QString& word);
/// "participant", "moderator"; anything else is None.
MultichatRole multichatRoleFromWord(const QString& word);

} // namespace Kestrune::Environment

namespace Kestrune::Messenger {

/// The state of the user's presence in a room; stored as a 32-bit integer.
enum class ConnectionState : qint32 { Disconnected = 0, Connecting = 1, Connected = 2, Failed = 3 };

/// One member of a room as the room announces it. No lock: its writers hold the multichats
/// manager's lock.
class MultichatPeer : public ExtendedPeer
{
public:
    MultichatPeer(const QString& clientId, QSharedPointer<Peer> realPeer);
    ~MultichatPeer() override;

    QString clientId() const { return _clientId; }
    QSharedPointer<Peer> realPeer() const { return _realPeer; }
    /// The real peer's address: what is shown, compared and mailed to.
    QString peerString() const;
    XIMSS::PeerStatus status() const { return _status; }
    void setStatus(XIMSS::PeerStatus status) { _status = status; }
    Kestrune::Environment::MultichatAffiliation affiliation() const { return _affiliation; }
    void setAffiliation(const Kestrune::Environment::MultichatAffiliation& value) { _affiliation = value; }
    Kestrune::Environment::MultichatRole role() const { return _role; }
    void setRole(const Kestrune::Environment::MultichatRole& value) { _role = value; }
    /// False for an invited user who has not joined yet (a client id beginning with "[?]").
    bool accepted() const;

private:
    QString _clientId;
    XIMSS::PeerStatus _status = XIMSS::PeerStatus::Online;
    QSharedPointer<Peer> _realPeer;
    Kestrune::Environment::MultichatAffiliation _affiliation = Kestrune::Environment::MultichatAffiliation::None;
    Kestrune::Environment::MultichatRole _role = Kestrune::Environment::MultichatRole::None;
};

/// A room: a dialog with members. The room lock guards the members and the state.
class Multichat : public Dialog
{
public:
    Multichat();
    Multichat(ChatType type, const QString& peerName, const QString& displayName);

    std::vector<QSharedPointer<MultichatPeer>> participants() const;
    void addParticipants(QSharedPointer<MultichatPeer> peer);
    /// Removes the first entry that is the same object.
    void removeParticipant(QSharedPointer<MultichatPeer> peer);
    void clearParticipants();
    /// The connection state (not a truth value).
    ConnectionState isConnected() const;
    void setConnected(ConnectionState state);
    QString connectedId() const { return _connectedId; }
    void setConnectedId(const QString& id) { _connectedId = id; }

private:
    mutable QRecursiveMutex _roomLock;
    std::vector<QSharedPointer<MultichatPeer>> _participants;
    QString _connectedId;
    ConnectionState _state = ConnectionState::Disconnected;
};

/// A conference server with the rooms found on it.
class MultichatServer
{
public:
    explicit MultichatServer(const QString& name)
        : _name(name)
    {
    }
    const QString& name() const { return _name; }
    QVector<QSharedPointer<Multichat>>& chats() { return _chats; }
    /// Out of line: GCC 12 at -O3 took the inlined append for a use after free (a false alarm).
    void add(QSharedPointer<Multichat> room);

private:
    QString _name;
    QVector<QSharedPointer<Multichat>> _chats;
};

} // namespace Kestrune::Messenger

/// The record of a room member that neither the profile nor the contacts give.
class DynamicPeer : public Peer
{
public:
    DynamicPeer(const QString& peer, const QString& name);
    ~DynamicPeer() override;
};
