/*
 * Joins the account's, the server's and the local contacts into one two-level model, with a
 * sorting and filtering proxy for views. The Qt base class handles the flat top-level rows; the
 * code here adds child rows, whose indices carry an entry pointer and are traced back to their
 * source through parent() and childSourceIndex(). Each setter adds its source through
 * appendSource(), which also forwards child-row, busy and error signals. Search text and folder
 * filter are handed down to the sources, and select() starts their reading. The proxy hides server
 * results that the account's list already holds and sorts by address.
 */
#include "Contacts/Models/ConcatenateContactsPeerModel.h"

#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Books/LocalAddressBook.h"
#include "Contacts/Models/ServerContactsPeerModel.h"
#include "Database/ErrorInfo.h"
#include "Folders/FolderManager.h"
#include "Types/Contacts/ChildEntryPeerItem.h"

#include <LibAssertion/Assert.h>

namespace {

// Child indices carry their entry; top-level indices of the concatenation carry nothing.
const ChildEntryPeerItem* entryOf(const QModelIndex& index)
{
    return static_cast<const ChildEntryPeerItem*>(index.internalPointer());
}

} // namespace

ConcatenateContactsPeerModel::ConcatenateContactsPeerModel(QObject* parent)
    : QConcatenateTablesProxyModel(parent)
{
}

ConcatenateContactsPeerModel::~ConcatenateContactsPeerModel()
{
    // sourceModels() returns its list by value, so removing sources inside the loop does not
    // disturb the iteration. A source with another parent is only taken out, not deleted.
    for (QAbstractItemModel* source : sourceModels()) {
        // Out of the concatenation first, so that no notification reaches a half-gone model.
        removeSourceModel(source);
        if (source->parent() == this) {
            delete source;
        }
    }
}

ConcatenateContactsPeerModel* ConcatenateContactsPeerModel::createContactsPeerModel(
    Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
{
    auto* model = new ConcatenateContactsPeerModel(parent);
    // The order of these calls fixes the order of the row blocks: with 10 account rows and 5
    // server rows, the first local row is combined row 15.
    model->setContactsModel(ContactsPeerModel::createContactsPeerModel(agent, model));
    model->setServerContactsModel(ServerContactsPeerModel::createServerContactsPeerModel(agent, model));
    // When the local database is not open yet, the model starts without this source, and
    // localDbIsReady adds it later through onReloadLocalContacts().
    if (LocalAddressBook::instance()->dbEngine().isOpen()) {
        model->setLocalContactsModel(ContactsPeerModel::createLocalContactsPeerModel(model));
    }
    connect(LocalAddressBook::instance(), &LocalAddressBook::localDbIsReady, model,
        &ConcatenateContactsPeerModel::onReloadLocalContacts);
    ContactsManager* contacts = agent ? agent->getPlugin<ContactsManager>() : nullptr;
    // Without an agent, a contacts plug-in or a FolderManager as address book, the model still
    // works but does not follow folder renames.
    if (auto* book = contacts ? qobject_cast<FolderManager*>(contacts->getAddressBook()) : nullptr) {
        connect(book, &FolderManager::mailboxRenamed, model, &ConcatenateContactsPeerModel::onMailboxRename);
    }
    return model;
}

void ConcatenateContactsPeerModel::onMailboxRename(
    QSharedPointer<Kestrune::Mail::Mailbox> folder, const QString& oldName)
{
    if (!folder || filterFolderName() != oldName) {
        return;
    }
    // The sources must hold the renamed folder before select() has them read again.
    setFilterFolder(folder);
    select();
}

void ConcatenateContactsPeerModel::onReloadLocalContacts()
{
    if (ContactsPeerModel* old = m_localContactsModel) {
        // The member is cleared before the removal, so parent(), select() and the setters skip the
        // old source if a view calls back while its rows go.
        m_localContactsModel = nullptr;
        removeSourceModel(old);
        delete old;
    }
    setLocalContactsModel(ContactsPeerModel::createLocalContactsPeerModel(this));
}

void ConcatenateContactsPeerModel::appendSource(BaseContactsPeerModel* model)
{
    if (!model) {
        return;
    }
    // Taking over the parent makes this model the owner: the destructor deletes just those sources
    // whose parent it is.
    model->setParent(this);
    addSourceModel(model);
    // The concatenation passes on top-level changes only; the child rows' are ours to pass on.
    connect(
        model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex& parent, int first, int last) {
            if (parent.isValid()) {
                // Only the parent needs mapping, as child row numbers are the same on both sides.
                // If the first source has 10 rows, removing children 1 to 2 under row 3 of the
                // second is announced as 1 to 2 under row 13. The matching end call below tests
                // the same condition, so begin and end stay paired.
                beginRemoveRows(mapFromSource(parent), first, last);
            }
        });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex& parent) {
        if (parent.isValid()) {
            endRemoveRows();
        }
    });
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
        [this](const QModelIndex& parent, int first, int last) {
            if (parent.isValid()) {
                beginInsertRows(mapFromSource(parent), first, last);
            }
        });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent) {
        if (parent.isValid()) {
            endInsertRows();
        }
    });
    // The sources declare the same busy and error signals; the server source may lack one.
    const QMetaObject* meta = model->metaObject();
    // The string form of connect is resolved at run time, so the signal is looked up first;
    // connecting a missing one would fail with a warning.
    if (meta->indexOfSignal("selectStarted()") >= 0) {
        connect(model, SIGNAL(selectStarted()), this, SIGNAL(selectStarted()));
    }
    if (meta->indexOfSignal("selectFinished()") >= 0) {
        connect(model, SIGNAL(selectFinished()), this, SIGNAL(selectFinished()));
    }
    if (meta->indexOfSignal("dbError(DBErrorInfo)") >= 0) {
        connect(model, SIGNAL(dbError(DBErrorInfo)), this, SIGNAL(dbError(DBErrorInfo)));
    }
}

void ConcatenateContactsPeerModel::setContactsModel(ContactsPeerModel* model)
{
    m_contactsModel = model;
    appendSource(model);
}

void ConcatenateContactsPeerModel::setServerContactsModel(BaseContactsPeerModel* model)
{
    m_serverContactsModel = model;
    appendSource(model);
}

void ConcatenateContactsPeerModel::setLocalContactsModel(ContactsPeerModel* model)
{
    m_localContactsModel = model;
    appendSource(model);
}

void ConcatenateContactsPeerModel::setFindString(const QString& text, bool everywhere)
{
    m_findString = text;
    m_findEverywhere = everywhere;
    // All three slots may be empty, so each pointer is tested. The text is also kept in the
    // members, whichever sources are present.
    for (BaseContactsPeerModel* model : { static_cast<BaseContactsPeerModel*>(m_contactsModel.data()),
             m_serverContactsModel.data(), static_cast<BaseContactsPeerModel*>(m_localContactsModel.data()) }) {
        if (model) {
            model->setFindString(text, everywhere);
        }
    }
}

void ConcatenateContactsPeerModel::setFilterFolder(QSharedPointer<Kestrune::Mail::Mailbox> folder)
{
    m_filterFolder = folder;
    for (BaseContactsPeerModel* model : { static_cast<BaseContactsPeerModel*>(m_contactsModel.data()),
             m_serverContactsModel.data(), static_cast<BaseContactsPeerModel*>(m_localContactsModel.data()) }) {
        if (model) {
            model->setFilterFolder(folder);
        }
    }
}

QString ConcatenateContactsPeerModel::filterFolderName() const
{
    return m_filterFolder ? m_filterFolder->fullName() : QString();
}

void ConcatenateContactsPeerModel::select()
{
    ++m_selectCount;
    if (m_contactsModel) {
        m_contactsModel->select();
    }
    if (m_serverContactsModel) {
        // The server slot is typed as the base model and may hold either of two classes, so
        // select() is called by name. The direct connection runs it before the local source is
        // selected.
        QMetaObject::invokeMethod(m_serverContactsModel, "select", Qt::DirectConnection);
    }
    if (m_localContactsModel) {
        m_localContactsModel->select();
    }
}

bool ConcatenateContactsPeerModel::isSelected() const
{
    // The server slot may hold a ContactsPeerModel or a ServerContactsPeerModel, so both casts are
    // tried. One selected source is enough for true.
    const auto* server = qobject_cast<const ContactsPeerModel*>(m_serverContactsModel.data());
    const auto* directory = qobject_cast<const ServerContactsPeerModel*>(m_serverContactsModel.data());
    return (m_contactsModel && m_contactsModel->isSelected()) || (server && server->isSelected())
        || (directory && directory->isSelected()) || (m_localContactsModel && m_localContactsModel->isSelected());
}

bool ConcatenateContactsPeerModel::isServerSearch() const
{
    const auto* directory = qobject_cast<const ServerContactsPeerModel*>(m_serverContactsModel.data());
    return directory && directory->isServerSearch();
}

QModelIndex ConcatenateContactsPeerModel::childSourceIndex(const QModelIndex& index) const
{
    // Row and column of a child are the same in the source, so only its top-level row is mapped. A
    // top-level index has no parent and gives an invalid result.
    const QModelIndex top = parent(index);
    if (!top.isValid()) {
        return {};
    }
    const QModelIndex sourceTop = mapToSource(top);
    return sourceTop.model() ? sourceTop.model()->index(index.row(), index.column(), sourceTop) : QModelIndex();
}

QModelIndex ConcatenateContactsPeerModel::index(int row, int column, const QModelIndex& parent) const
{
    // The bounds check goes through rowCount(), so asking for a child can cause the contact's
    // record to be read.
    if (!hasIndex(row, column, parent)) {
        return {};
    }
    if (!parent.isValid()) {
        return QConcatenateTablesProxyModel::index(row, column, parent);
    }
    const QModelIndex sourceTop = mapToSource(parent.siblingAtColumn(0));
    const QModelIndex sourceChild
        = sourceTop.model() ? sourceTop.model()->index(row, column, sourceTop) : QModelIndex();
    // A child without an entry pointer would look like a top-level index, so it is refused. The
    // pointer is not owned by the index, which is usable only while the source keeps that entry.
    if (!sourceChild.isValid() || !sourceChild.internalPointer()) {
        return {};
    }
    return createIndex(row, column, sourceChild.internalPointer());
}

QModelIndex ConcatenateContactsPeerModel::parent(const QModelIndex& index) const
{
    if (!isChild(index)) {
        return {};
    }
    const ContactPeerItem* owner = entryOf(index)->parent();
    // The row holding exactly that item: a record equal to it in another source is another row.
    for (ContactsPeerModel* source : { m_contactsModel.data(), m_localContactsModel.data() }) {
        // rowOfItem() gives the row within one source, and mapFromSource() adds the rows of the
        // sources before it: row 3 of the second source becomes row 13 after a first source of 10.
        // When no source holds the owner, the result is an invalid index.
        const int row = source ? source->rowOfItem(owner) : -1;
        if (row >= 0) {
            return mapFromSource(source->index(row, 0));
        }
    }
    if (const auto* server = qobject_cast<const ContactsPeerModel*>(m_serverContactsModel.data())) {
        const int row = server->rowOfItem(owner);
        if (row >= 0) {
            return mapFromSource(server->index(row, 0));
        }
    }
    if (const auto* directory = qobject_cast<const ServerContactsPeerModel*>(m_serverContactsModel.data())) {
        const int row = directory->rowOfItem(owner);
        if (row >= 0) {
            return mapFromSource(directory->index(row, 0));
        }
    }
    return {};
}

int ConcatenateContactsPeerModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid()) {
        return QConcatenateTablesProxyModel::rowCount(parent);
    }
    // Children exist only under column 0 of a loaded top-level row. Answering 0 for a placeholder
    // avoids fetching its record merely to count children.
    if (isChild(parent) || parent.column() != 0 || !parent.data(BaseContactsPeerModel::isLoadedData).toBool()) {
        return 0;
    }
    const QModelIndex sourceTop = mapToSource(parent);
    const auto* source = qobject_cast<const BaseContactsPeerModel*>(sourceTop.model());
    if (!source) {
        return 0;
    }
    // A contact's addresses (a group's members) come with its record, read the first time.
    source->getOrCreatePeerIfNeeded(source->fetchPeer(sourceTop));
    return source->rowCount(sourceTop);
}

bool ConcatenateContactsPeerModel::hasChildren(const QModelIndex& parent) const
{
    // This shares the loading done by rowCount(): merely asking whether a loaded contact can be
    // expanded may read its record.
    return rowCount(parent) > 0;
}

int ConcatenateContactsPeerModel::columnCount(const QModelIndex&) const
{
    // The count is fixed for top-level and child rows alike and does not depend on which sources
    // are present.
    return 4;
}

QVariant ConcatenateContactsPeerModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return {};
    }
    // The base class maps by row number alone and would answer for child row 1 with top-level row
    // 1, so children are read from their own source. flags() splits the two cases for the same
    // reason.
    if (!isChild(index)) {
        return QConcatenateTablesProxyModel::data(index, role);
    }
    const QModelIndex source = childSourceIndex(index);
    return source.isValid() ? source.data(role) : QVariant();
}

Qt::ItemFlags ConcatenateContactsPeerModel::flags(const QModelIndex& index) const
{
    if (!isChild(index)) {
        return QConcatenateTablesProxyModel::flags(index);
    }
    const QModelIndex source = childSourceIndex(index);
    return source.isValid() ? source.flags() : Qt::NoItemFlags;
}

ContactsPeerProxyModel::ContactsPeerProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

bool ContactsPeerProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    // Children follow their contact: they are shown whenever the parent row is accepted.
    if (sourceParent.isValid()) {
        return true;
    }
    const QModelIndex row = sourceModel()->index(sourceRow, 0);
    // Placeholders stay visible so that the view asks for them and they load.
    if (!row.data(BaseContactsPeerModel::isLoadedData).toBool()) {
        return true;
    }
    const auto* combined = qobject_cast<const ConcatenateContactsPeerModel*>(sourceModel());
    // The duplicate test needs mapToSource() and the separate sources, so this proxy belongs on a
    // ConcatenateContactsPeerModel.
    LIB_ASSERT(combined != nullptr, "contactSourceModel");
    if (!combined) {
        return true;
    }
    const QModelIndex source = combined->mapToSource(row);
    // Only rows from the server source can be hidden, and only when there is an account list to
    // compare with; account and local rows pass.
    if (!source.isValid() || source.model() != combined->serverContactsModel() || !combined->contactsModel()) {
        return true;
    }
    // A server result is hidden only when the account's list holds its address.
    return !combined->contactsModel()->containsPeer(row.data(BaseContactsPeerModel::PeerString).toString());
}

bool ContactsPeerProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // Loaded rows by address (UTF-16 code units); placeholders after them in their list order,
    // so that the order stays a strict one while pages load.
    const bool leftLoaded = left.data(BaseContactsPeerModel::isLoadedData).toBool();
    const bool rightLoaded = right.data(BaseContactsPeerModel::isLoadedData).toBool();
    // Exactly one side is loaded here, and returning leftLoaded puts that side first.
    if (leftLoaded != rightLoaded) {
        return leftLoaded;
    }
    if (!leftLoaded) {
        return left.row() < right.row();
    }
    // The comparison is case-sensitive: an address starting with "Z" (0x5A) sorts before one
    // starting with "a" (0x61).
    return left.data(BaseContactsPeerModel::PeerString).toString()
        < right.data(BaseContactsPeerModel::PeerString).toString();
}
