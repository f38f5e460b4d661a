#pragma once

// The offline-capable commands that change the instant-messaging roster: each sends one
// "rosterSet". Their completion changes only the entry's object state; its group, its
// subscription and its place in the roster change when the server pushes the changed item.

#include "Contacts/Commands/AddressBookCommands.h"

/// The base of the roster commands: the record is a roster entry, written to "RosterBook".
class RosterBookCommand : public PeerCommand
{
    Q_OBJECT

public:
    using PeerCommand::PeerCommand;

protected:
    bool tryUpdatePeer() override;
    /// Starts the "rosterSet" with @p subscription (a tran_RosterSet::Subscription).
    void sendRosterSet(int subscription, const QString& group);

private:
    void onRosterSet(Transaction* transaction);
};

/// Subscribes both ways to a contact ("subBoth") and puts it into the target group.
class RosterSubBoth : public RosterBookCommand
{
    Q_OBJECT

public:
    using RosterBookCommand::RosterBookCommand;
    static RosterSubBoth* create(ContactsManager* manager, QSharedPointer<Peer> record);
    QString command() const override { return QStringLiteral("subBoth"); }
    QString targetGroup() const { return m_targetGroup; }
    void setTargetGroup(const QString& group) { m_targetGroup = group; }

protected:
    void serverCommand() override;
    /// The target group, so that a replay sends it too.
    QString params() const override { return m_targetGroup; }

private:
    QString m_targetGroup;
};

/// Removes a contact from the roster ("remove").
class RosterRemove : public RosterBookCommand
{
    Q_OBJECT

public:
    using RosterBookCommand::RosterBookCommand;
    static RosterRemove* create(ContactsManager* manager, QSharedPointer<Peer> record);
    QString command() const override { return QStringLiteral("RosterRemove"); }

protected:
    void serverCommand() override;
};

/// Moves a roster contact to another group ("update").
class RosterUpdateGroup : public RosterBookCommand
{
    Q_OBJECT

public:
    using RosterBookCommand::RosterBookCommand;
    static RosterUpdateGroup* create(ContactsManager* manager, QSharedPointer<Peer> record);
    QString command() const override { return QStringLiteral("RosterUpdateGroup"); }
    QString group() const { return m_group; }
    void setGroup(const QString& group) { m_group = group; }

protected:
    void serverCommand() override;
    /// The group, so that a replay moves the contact to it.
    QString params() const override { return m_group; }

private:
    QString m_group;
};
