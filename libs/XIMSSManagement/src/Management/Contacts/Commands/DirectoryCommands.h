#pragma once

// The requests that change the records of the account's datasets ("datasetSet",
// "datasetDelete") and the offline-capable commands that add, change and delete a record of a
// directory book.

#include "Contacts/Commands/AddressBookCommands.h"
#include "Transactions/DatasetData.h"
#include "Types/Contacts/DirectoryPeer.h"

#include <QDateTime>

namespace Kestrune::Environment {

/// The request element of the dataset requests, written as text (escaped by
/// QXmlStreamWriter): "datasetSet" carries the whole entry, "datasetDelete" its name only.
class OutMsg_Dataset : public OutMessageBase
{
public:
    OutMsg_Dataset(const QString& name, const QString& dataset, const DatasetData& entry);
    void applyToXML(const QString& name, const QString& id, QString& out) const override;

private:
    QString m_dataset;
    DatasetData m_entry;
};

/// "datasetSet" (Low): writes one entry of a dataset.
class tran_DatasetSet : public Transaction
{
public:
    tran_DatasetSet(const QString& dataset, const DatasetData& entry, QObject* receiver, FinishCallback finish);
};

/// The same request under a second name; nothing sends it.
using tran_DatasetAddAddress = tran_DatasetSet;

/// "datasetDelete" (Low): deletes one entry of a dataset by its name.
class tran_DatasetDelete : public Transaction
{
public:
    tran_DatasetDelete(const QString& dataset, const DatasetData& entry, QObject* receiver, FinishCallback finish);
};

} // namespace Kestrune::Environment

/// The base of the directory commands: the record is a DirectoryPeer, written to
/// "DirectoryBook"; it is sent only while the record's directory book is loaded.
class DirectoryPeerCommand : public PeerCommand
{
    Q_OBJECT

public:
    using PeerCommand::PeerCommand;
    /// A command that is not a replay marks its record live in the directory books while it
    /// runs.
    void exec() override;

protected:
    bool tryUpdatePeer() override;
    void onFinished(Transaction* transaction);
};

/// Adds a record to its dataset, under the record's name (a fresh one when it has none).
class DirectoryPeerAdd : public DirectoryPeerCommand
{
    Q_OBJECT

public:
    using DirectoryPeerCommand::DirectoryPeerCommand;
    static DirectoryPeerAdd* create(ContactsManager* manager, QSharedPointer<Peer> record);
    QString command() const override { return QStringLiteral("DirectoryPeerAdd"); }
    /// The record's name (a new UUID when it has none), "addressbook.Email" and
    /// "addressbook.CommonName".
    static DatasetData addedForm(const DirectoryPeer& record);
    /// A name for a new entry that no other entry has (a UUID).
    static QString freshEntryName();

protected:
    void serverCommand() override;
};

/// Writes a changed record, with its modification time ("modtime", UTC).
class DirectoryPeerChange : public DirectoryPeerCommand
{
    Q_OBJECT

public:
    using DirectoryPeerCommand::DirectoryPeerCommand;
    static DirectoryPeerChange* create(ContactsManager* manager, QSharedPointer<Peer> record);
    QString command() const override { return QStringLiteral("DirectoryPeerChange"); }
    static DatasetData modifiedForm(const DirectoryPeer& record, const QDateTime& now);

protected:
    void serverCommand() override;
};

/// Deletes a record from its dataset; on success the row goes too.
class DirectoryPeerDelete : public DirectoryPeerCommand
{
    Q_OBJECT

public:
    using DirectoryPeerCommand::DirectoryPeerCommand;
    static DirectoryPeerDelete* create(ContactsManager* manager, QSharedPointer<Peer> record);
    QString command() const override { return QStringLiteral("DirectoryPeerDelete"); }

protected:
    void serverCommand() override;
};
