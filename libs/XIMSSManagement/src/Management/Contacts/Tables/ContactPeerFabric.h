#pragma once

// Factories of full contact records: the record behind a list item, read from the book table
// of the item's kind by its row id. A factory works on the connection it is given, on the
// calling thread; nothing is cached.

#include "Types/Contacts/ContactPeerItem.h"

#include <QSharedPointer>
#include <QSqlDatabase>

class ContactPeerFabric
{
public:
    explicit ContactPeerFabric(const QSqlDatabase& database);
    virtual ~ContactPeerFabric();

    /// The record of @p item; null for an item of another kind, a row that is gone, or a
    /// failed read (which is logged).
    virtual QSharedPointer<Peer> create(QSharedPointer<ContactPeerItem> item) = 0;

    /// The record of @p item from the book table of its kind; null for kind Unknown.
    static QSharedPointer<Peer> createPeer(QSharedPointer<ContactPeerItem> item, const QSqlDatabase& database);

protected:
    QSqlDatabase m_database;
};

class RosterPeerFabric : public ContactPeerFabric
{
public:
    using ContactPeerFabric::ContactPeerFabric;
    QSharedPointer<Peer> create(QSharedPointer<ContactPeerItem> item) override;
};

class DomainPeerFabric : public ContactPeerFabric
{
public:
    using ContactPeerFabric::ContactPeerFabric;
    QSharedPointer<Peer> create(QSharedPointer<ContactPeerItem> item) override;
};

class AddressBookPeerFabric : public ContactPeerFabric
{
public:
    using ContactPeerFabric::ContactPeerFabric;
    QSharedPointer<Peer> create(QSharedPointer<ContactPeerItem> item) override;
};

class AddressBookGroupFabric : public ContactPeerFabric
{
public:
    using ContactPeerFabric::ContactPeerFabric;
    QSharedPointer<Peer> create(QSharedPointer<ContactPeerItem> item) override;
};

class DirectoryPeerFabric : public ContactPeerFabric
{
public:
    using ContactPeerFabric::ContactPeerFabric;
    QSharedPointer<Peer> create(QSharedPointer<ContactPeerItem> item) override;
};
