/*
 * Sends additions, changes and deletions of directory entries to the server as "datasetSet" and
 * "datasetDelete" requests. Each serverCommand() turns the DirectoryPeer held by the command into
 * a DatasetData form and starts a transaction on it, with the record's folderName() as the
 * dataset. The answer comes back through onFinished(), which hands it to emitResult(). While a
 * command that was not rebuilt from the journal runs, its record is marked live in the directory
 * book.
 */
#include "Contacts/Commands/DirectoryCommands.h"

#include "Agent/XIMSSAgent.h"
#include "Contacts/Commands/ContactCommandFactory.h"
#include "Contacts/Tables/DirectoryPeerDbProvider.h"
#include "Types/Contacts/DirectoryPeer.h"

#include <LibAssertion/Assert.h>

#include <QDateTime>
#include <QDebug>
#include <QSqlError>
#include <QUuid>
#include <QXmlStreamWriter>

namespace Kestrune::Environment {

OutMsg_Dataset::OutMsg_Dataset(const QString& name, const QString& dataset, const DatasetData& entry)
    : OutMessageBase(name)
    , m_dataset(dataset)
    , m_entry(entry)
{
}

// One message class serves both requests, and the element name picks the shape: a delete carries
// the entry's name as an attribute and no body, a set leaves the body to the entry's toXml().
void OutMsg_Dataset::applyToXML(const QString& name, const QString& id, QString& out) const
{
    // QXmlStreamWriter appends to the string it is given, so leftover text would end up in front
    // of the element.
    out.clear();
    QXmlStreamWriter writer(&out);
    writer.writeStartElement(name);
    writer.writeAttribute(QStringLiteral("dataset"), m_dataset);
    if (name == QLatin1String("datasetDelete")) {
        writer.writeAttribute(QStringLiteral("name"), m_entry.name());
        writer.writeAttribute(QStringLiteral("id"), id);
    } else {
        // Attributes have to precede the body: writeAttribute() is valid only straight after the
        // start element, before toXml() writes any content.
        writer.writeAttribute(QStringLiteral("id"), id);
        m_entry.toXml(writer);
    }
    writer.writeEndElement();
}

tran_DatasetSet::tran_DatasetSet(
    const QString& dataset, const DatasetData& entry, QObject* receiver, FinishCallback finish)
    : Transaction(Low, receiver, std::move(finish), new OutMsg_Dataset(QStringLiteral("datasetSet"), dataset, entry))
{
}

tran_DatasetDelete::tran_DatasetDelete(
    const QString& dataset, const DatasetData& entry, QObject* receiver, FinishCallback finish)
    : Transaction(Low, receiver, std::move(finish), new OutMsg_Dataset(QStringLiteral("datasetDelete"), dataset, entry))
{
}

} // namespace Kestrune::Environment

using Kestrune::Environment::tran_DatasetDelete;
using Kestrune::Environment::tran_DatasetSet;

void DirectoryPeerCommand::exec()
{
    auto* contacts = agent() ? agent()->getPlugin<ContactsManager>() : nullptr;
    auto* books = contacts ? qobject_cast<DirectoryBook*>(contacts->getDirectoryBook()) : nullptr;
    // A command that already has a journal row skips the marking.
    if (books && offlineChange().isNull()) {
        // The id is captured by value, so the mark is cleared for the same row that set it. The
        // connection precedes PeerCommand::exec() so that a finish during that call is caught too.
        const int record = iid();
        books->setLive(record, true);
        connect(this, &AbstractCommand::finished, books, [books, record]() { books->setLive(record, false); });
    }
    PeerCommand::exec();
}

// A record of another kind has no row here and counts as written. A failed update is logged,
// emitted through error() and returned as false.
bool DirectoryPeerCommand::tryUpdatePeer()
{
    const auto record = m_record.dynamicCast<DirectoryPeer>();
    if (!record) {
        return true;
    }
    DirectoryPeerDbProvider table(database());
    if (!table.update(record)) {
        qCritical("%s", qPrintable(DBErrorInfo(table.lastError()).toQString()));
        Q_EMIT error(createDefaultNotificationError(DBErrorInfo(table.lastError())));
        return false;
    }
    return true;
}

void DirectoryPeerCommand::onFinished(Transaction* transaction)
{
    LIB_ASSERT(
        dynamic_cast<tran_DatasetSet*>(transaction) || dynamic_cast<tran_DatasetDelete*>(transaction), "dataset");
    emitResult(transaction);
}

QString DirectoryPeerAdd::freshEntryName()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A record without a name gets a generated one, which exists only in the returned form: the record
// is not changed, and another call would generate a different name.
DatasetData DirectoryPeerAdd::addedForm(const DirectoryPeer& record)
{
    DatasetData entry(record.recName().isEmpty() ? freshEntryName() : record.recName());
    entry.add(QStringLiteral("addressbook.Email"), record.getPeer());
    entry.add(QStringLiteral("addressbook.CommonName"), record.getDisplayName());
    return entry;
}

// The name is taken as it stands, with no generated fallback, because it tells the server which
// entry to overwrite.
DatasetData DirectoryPeerChange::modifiedForm(const DirectoryPeer& record, const QDateTime& now)
{
    DatasetData entry(record.recName());
    entry.add(QStringLiteral("addressbook.Email"), record.getPeer());
    entry.add(QStringLiteral("addressbook.CommonName"), record.getDisplayName());
    // The quoted Z is literal text, so the time must be converted first: 14:07:09 at UTC+2 is
    // written as T120709Z.
    entry.add(QStringLiteral("modtime"), now.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")));
    return entry;
}

DirectoryPeerAdd* DirectoryPeerAdd::create(ContactsManager* manager, QSharedPointer<Peer> record)
{
    return ContactCommands::createPeerCommand<DirectoryPeerAdd>(manager, std::move(record));
}

void DirectoryPeerAdd::serverCommand()
{
    const auto record = m_record.dynamicCast<DirectoryPeer>();
    if (!record) {
        return;
    }
    agent()->startTransaction(new tran_DatasetSet(
        record->folderName(), addedForm(*record), this, [this](Transaction* transaction) { onFinished(transaction); }));
}

DirectoryPeerChange* DirectoryPeerChange::create(ContactsManager* manager, QSharedPointer<Peer> record)
{
    return ContactCommands::createPeerCommand<DirectoryPeerChange>(manager, std::move(record));
}

void DirectoryPeerChange::serverCommand()
{
    const auto record = m_record.dynamicCast<DirectoryPeer>();
    if (!record) {
        return;
    }
    agent()->startTransaction(
        new tran_DatasetSet(record->folderName(), modifiedForm(*record, QDateTime::currentDateTimeUtc()), this,
            [this](Transaction* transaction) { onFinished(transaction); }));
}

// Gives null for a record still in state "new": the factory removes it from the book at once, so
// callers must check before exec().
DirectoryPeerDelete* DirectoryPeerDelete::create(ContactsManager* manager, QSharedPointer<Peer> record)
{
    return ContactCommands::createPeerCommand<DirectoryPeerDelete>(manager, std::move(record));
}

// Only the name is sent, as the form has no fields. The local entry goes when succeeded() fires,
// through the connection made in the factory.
void DirectoryPeerDelete::serverCommand()
{
    const auto record = m_record.dynamicCast<DirectoryPeer>();
    if (!record) {
        return;
    }
    agent()->startTransaction(new tran_DatasetDelete(record->folderName(), DatasetData(record->recName()), this,
        [this](Transaction* transaction) { onFinished(transaction); }));
}
