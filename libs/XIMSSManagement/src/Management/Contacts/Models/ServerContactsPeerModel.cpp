/*
 * Lists the contacts a directory search on the server returns, as a tree of found contacts with
 * their child entries. select() drops the old rows, checks that a server search applies and starts
 * a DomainPageReader; its answer arrives by signal and becomes rows in insertServerPeers(). The
 * item model methods tell the two levels apart by the pointer kept in each index: null for a
 * contact, the entry itself for a child.
 */
#include "Contacts/Models/ServerContactsPeerModel.h"

#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/Modules/Contacts/ContactsSettings.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Books/DomainFolder.h"
#include "Contacts/Books/DomainPageReader.h"

#include <QDebug>

ServerContactsPeerModel::ServerContactsPeerModel(
    ContactsManager* manager, const QSqlDatabase& database, QObject* parent)
    : BaseContactsPeerModel(manager, database, parent)
{
    // Connected in the constructor, before outside receivers can connect, so that the flags are
    // already set when those run.
    connect(this, &ServerContactsPeerModel::selectStarted, this, [this]() {
        m_selected = true;
        m_serverError = false;
    });
    connect(this, &ServerContactsPeerModel::selectFinished, this, [this]() { m_selected = false; });
    connect(this, &ServerContactsPeerModel::errorServerPeers, this, [this]() { m_serverError = true; });
}

ServerContactsPeerModel::~ServerContactsPeerModel()
{
    if (m_reader) {
        // The reader ends on its own once its request is cancelled.
        disconnect(m_reader, nullptr, this, nullptr);
        // The reader has no parent and is not deleted here. Its finished signal is connected to
        // its own deleteLater(), a connection that the disconnect above leaves in place because
        // this model is not its receiver.
        m_reader->stop();
    }
}

ServerContactsPeerModel* ServerContactsPeerModel::createServerContactsPeerModel(
    Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
{
    ContactsManager* manager = agent ? agent->getPlugin<ContactsManager>() : nullptr;
    return new ServerContactsPeerModel(manager, manager ? manager->getDbEngine() : QSqlDatabase(), parent);
}

// A server search needs a search text, settings that allow it, and a scope: either the search
// everywhere flag or a DomainFolder as the filter folder.
bool ServerContactsPeerModel::isServerSearch() const
{
    ContactsManager* contacts = manager();
    const auto settings = contacts ? contacts->getSettings() : QSharedPointer<ContactsSettings>();
    if (findString().isEmpty() || !settings || !settings->isServerSearch()) {
        return false;
    }
    return flagFindEverywhere() || filterFolder().dynamicCast<DomainFolder>();
}

void ServerContactsPeerModel::clearRows()
{
    // An empty list has no valid range to announce: the last row would be -1.
    if (m_results.isEmpty()) {
        return;
    }
    beginRemoveRows(QModelIndex(), 0, m_results.size() - 1);
    m_results.clear();
    endRemoveRows();
}

void ServerContactsPeerModel::select()
{
    clearRows();
    if (m_reader) {
        m_reader->stop();
    }
    if (!isServerSearch()) {
        return;
    }
    Kestrune::Environment::XIMSSAgent* agent = manager() ? manager()->agent() : nullptr;
    if (!agent || agent->state() != Kestrune::Environment::XIMSSAgent::Authorized) {
        return;
    }
    QString baseDn;
    // The search everywhere flag wins over a chosen folder and leaves the base DN unset. Without
    // the flag isServerSearch() has already made sure that the folder is a DomainFolder.
    if (const auto folder = filterFolder().dynamicCast<DomainFolder>(); folder && !flagFindEverywhere()) {
        baseDn = folder->baseDn();
    }
    auto* reader = new DomainPageReader(agent);
    m_reader = reader;
    // The answer replaces the rows only while this search is the running one: a reader that
    // a newer search stopped may still answer from the agent's thread.
    connect(reader, &DomainPageReader::success, this, [this, reader](const QVector<QSharedPointer<DomainPeer>>& peers) {
        if (m_reader == reader) {
            insertServerPeers(peers);
        }
    });
    connect(reader, &DomainPageReader::finished, reader, &QObject::deleteLater);
    connect(reader, &DomainPageReader::error, this, &ServerContactsPeerModel::errorServerPeers);
    // The end of a search is tied to the reader's destruction, so selectFinished() comes after the
    // finished signal and the deferred delete, not together with the answer.
    connect(reader, &QObject::destroyed, this, &ServerContactsPeerModel::selectFinished);
    // Has to come before readPage(): selectStarted() resets the error flag and would otherwise
    // wipe an error reported by this very read.
    Q_EMIT selectStarted();
    reader->readPage(baseDn, m_limit, findString());
}

void ServerContactsPeerModel::insertServerPeers(const QVector<QSharedPointer<DomainPeer>>& records)
{
    clearRows();
    if (records.isEmpty()) {
        return;
    }
    // The range is announced before the items are appended, as Qt requires; three records give
    // rows 0 to 2. clearRows() has emptied the list, so the numbering starts at 0.
    beginInsertRows(QModelIndex(), 0, records.size() - 1);
    for (const auto& record : records) {
        auto item = QSharedPointer<ContactPeerItem>::create(record);
        item->setType(ContactPeerItem::Domain);
        item->setPeerObject(record);
        m_results.append(item);
    }
    endInsertRows();
}

// Compares by identity, not by content, in a linear pass. A null item skips the loop and gives -1,
// as does an item that is no longer listed.
int ServerContactsPeerModel::rowOfItem(const ContactPeerItem* item) const
{
    for (int row = 0; item && row < m_results.size(); ++row) {
        if (m_results.at(row).data() == item) {
            return row;
        }
    }
    return -1;
}

QSharedPointer<ContactPeerItem> ServerContactsPeerModel::fetchPeer(const QModelIndex& index) const
{
    // A child's row number counts within its contact, so looking it up in m_results would return
    // an unrelated contact.
    if (!index.isValid() || childEntryOf(index)) {
        return {};
    }
    if (index.row() < 0 || index.row() >= m_results.size()) {
        qCritical().noquote()
            << QStringLiteral("ServerContactsPeerModel cache index %1 out of range ").arg(index.row());
        return {};
    }
    return m_results.at(index.row());
}

QModelIndex ServerContactsPeerModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex() calls rowCount(parent), which also runs getOrCreatePeerIfNeeded() for a contact
    // before its child entries are read below. It rejects a child entry as parent as well, since
    // rowCount() gives 0 there, so parent.row() further down is a row of m_results.
    if (!hasIndex(row, column, parent)) {
        return {};
    }
    if (!parent.isValid()) {
        return createIndex(row, column, nullptr);
    }
    const QSharedPointer<ContactPeerItem> item = m_results.value(parent.row());
    if (!item || row >= item->childEntries().size()) {
        return {};
    }
    // The index holds a bare pointer and does not keep the entry alive; the contact's item owns
    // the shared reference.
    return createIndex(row, column, item->childEntries().at(row).data());
}

QModelIndex ServerContactsPeerModel::parent(const QModelIndex& index) const
{
    const ChildEntryPeerItem* entry = childEntryOf(index);
    const int row = entry ? rowOfItem(entry->parent()) : -1;
    // The parent index uses column 0, the only column for which rowCount() reports children. A
    // contact, or an entry whose item is not listed, gets an invalid parent.
    return row >= 0 ? createIndex(row, 0, nullptr) : QModelIndex();
}

int ServerContactsPeerModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid()) {
        return m_results.size();
    }
    if (childEntryOf(parent) || parent.column() != 0) {
        return 0;
    }
    const QSharedPointer<ContactPeerItem> item = m_results.value(parent.row());
    // Counting can do more than read: getOrCreatePeerIfNeeded() runs first, and the child entries
    // count only if it succeeds. A row outside the list yields a null item and 0.
    return item && getOrCreatePeerIfNeeded(item) ? item->childEntries().size() : 0;
}

QVariant ServerContactsPeerModel::data(const QModelIndex& index, int role) const
{
    if (role == isLoadedData && index.isValid()) {
        // True only for a contact row that exists. Child entries are ruled out first, because
        // child row 1 would otherwise be answered from the second contact.
        return !childEntryOf(index) && m_results.value(index.row());
    }
    return BaseContactsPeerModel::data(index, role);
}
