#pragma once

// Stand-in of the account's ContactsManager plug-in: it serves its module's slot in the agent,
// owns its module database and looks contacts up in an in-memory book (records of each kind,
// groups with their members) that its owner fills; the module's own subsystem replaces it.

#include "Agent/ModulePluginStandIn.h"
#include "Contacts/ContactsPeerModelCompleter.h"
#include "Contacts/Peer.h"

#include <QList>
#include <QPair>
#include <QSharedPointer>

class ContactsManager : public ModulePluginStandIn
{
    Q_OBJECT

public:
    /// The kinds of contact records (the values of the contact list's peer types).
    enum PeerType { Roster = 0, Domain = 1, AddressBook = 2, AddressBookGroup = 3, Directory = 4, Unknown = 5 };

    explicit ContactsManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr)
        : ModulePluginStandIn(agent, AgentModules::Module::Contacts, QStringLiteral("contacts"), parent)
    {
    }
    QSqlDatabase getDbEngine() const { return moduleDatabase(); }

    /// The first record whose address equals @p peer; null when there is none.
    QSharedPointer<Peer> findPeer(const QString& peer) const
    {
        for (const auto& record : m_records)
            if (record.first && record.first->getPeer() == peer)
                return record.first;
        return {};
    }
    /// The same restricted to records of one kind.
    QSharedPointer<Peer> findPeer(const QString& peer, int type) const
    {
        for (const auto& record : m_records)
            if (record.second == type && record.first && record.first->getPeer() == peer)
                return record.first;
        return {};
    }

    /// A new list model (owned by the caller) over the account's contacts, at most 30 rows.
    ContactsPeerModelCompleter* createPeerModelCompleter(bool flag)
    {
        Q_UNUSED(flag)
        QList<QSharedPointer<Peer>> book;
        for (const auto& record : qAsConst(m_records))
            if (record.second != AddressBookGroup)
                book << record.first;
        return new ContactsPeerModelCompleter(book, 30);
    }

    /// Stand-in book: adds a record of a kind.
    void addRecord(const QSharedPointer<Peer>& record, int type) { m_records.append(qMakePair(record, type)); }
    QList<QPair<QSharedPointer<Peer>, int>> records() const { return m_records; }

private:
    QList<QPair<QSharedPointer<Peer>, int>> m_records;
};
