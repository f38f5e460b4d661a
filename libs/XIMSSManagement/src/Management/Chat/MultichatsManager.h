#pragma once

// The multi-user side of the first-generation messenger of one account: the conference
// servers and their rooms, entering and leaving rooms, invitations, subjects, and the user's
// state and the members of each room as the room's presences tell them.

#include "Chat/ChatSettings.h"
#include "Chat/Multichat.h"
#include "Database/NotificationError.h"
#include "Transactions/PresenceMessages.h"

#include <QObject>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QVector>

class MultichatItemModel;
class Transaction;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// Every operation holds the manager's recursive lock for its whole run.
class MultichatsManager : public QObject
{
    Q_OBJECT

public:
    MultichatsManager(
        Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<ChatSettings> settings, QObject* parent = nullptr);
    ~MultichatsManager() override;

    QVector<Kestrune::Messenger::MultichatServer*> servers() const;
    Kestrune::Messenger::MultichatServer* server(const QString& name) const;
    Kestrune::Messenger::MultichatServer* add(const QString& name);
    void removeServer(const QString& name);
    void refresh(Kestrune::Messenger::MultichatServer* server);
    /// The tree of servers and their rooms, a child of the manager that follows its signals.
    MultichatItemModel* multichatModel() const { return _model; }

    void connectToMultichat(QSharedPointer<Kestrune::Messenger::Multichat> room, const QString& clientId);
    void disconnectFromMultichat(QSharedPointer<Kestrune::Messenger::Multichat> room);
    void leave(QSharedPointer<Kestrune::Messenger::Multichat> room);
    void setSubject(QSharedPointer<Kestrune::Messenger::Multichat> room, const QString& subject);
    void invite(QSharedPointer<Kestrune::Messenger::Multichat> room, QSharedPointer<Peer> peer);
    void invite(QSharedPointer<Kestrune::Messenger::Multichat> room, const QString& peer);

    void processPresenceMsg(
        QSharedPointer<Kestrune::Messenger::Multichat> room, QSharedPointer<InMsg_Presence> presence);
    void processMultichatInfo(QSharedPointer<InMsg_IqRead> reply);
    void onInternalTransactionFinish(Transaction* transaction);
    QString transactionToTrString(Transaction* transaction) const;

    /// Discovery replies with more items than this are ignored as a whole.
    static constexpr int MaxDiscoveryItems = 100;

Q_SIGNALS:
    void multichatServerAdded(Kestrune::Messenger::MultichatServer* server);
    void multichatServerRemoved(Kestrune::Messenger::MultichatServer* server);
    void multichatAdded(
        Kestrune::Messenger::MultichatServer* server, QSharedPointer<Kestrune::Messenger::Multichat> room);
    void multichatRemoved(
        Kestrune::Messenger::MultichatServer* server, QSharedPointer<Kestrune::Messenger::Multichat> room);
    void connectedStateChanged(QSharedPointer<Kestrune::Messenger::Multichat> room);
    void participantConnected(
        QSharedPointer<Kestrune::Messenger::Multichat> room, QSharedPointer<Kestrune::Messenger::MultichatPeer> peer);
    void participantDisconnected(QSharedPointer<Kestrune::Messenger::Multichat> room, const QString& string);
    void ppntStatusChanged(
        QSharedPointer<Kestrune::Messenger::Multichat> room, QSharedPointer<Kestrune::Messenger::MultichatPeer> peer);
    void error(const NotificationError& error);

private:
    void start(Transaction* transaction);

    QVector<Kestrune::Messenger::MultichatServer*> _servers;
    QSharedPointer<ChatSettings> _settings;
    Kestrune::Environment::XIMSSAgent* _agent;
    mutable QRecursiveMutex _lock;
    /// Every server ever made: the list drops removed ones, these go with the manager.
    std::vector<std::unique_ptr<Kestrune::Messenger::MultichatServer>> _ownedServers;
    MultichatItemModel* _model = nullptr;
};
