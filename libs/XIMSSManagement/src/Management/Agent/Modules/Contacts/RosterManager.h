#pragma once

#include "Types/Contacts/Peer.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The account's instant-messaging roster, as far as the answers to friendship requests go:
/// accepting a request subscribes both ways ("subBoth"), declining it refuses the request
/// ("unsubscribed"). Both send a roster change to the server on the account's agent and
/// report nothing back; a refused change is logged. Any thread.
class RosterManager : public QObject
{
    Q_OBJECT

public:
    explicit RosterManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr);

    void acceptFriendRequest(QSharedPointer<Peer> peer);
    void declineFriendRequest(QSharedPointer<Peer> peer);

private:
    /// @p subscription is a tran_RosterSet::Subscription.
    void answerRequest(const QSharedPointer<Peer>& peer, int subscription);

    QPointer<Kestrune::Environment::XIMSSAgent> m_agent;
    QMutex m_mutex;
};
