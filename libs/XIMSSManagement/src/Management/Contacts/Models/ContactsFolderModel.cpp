/*
 * Builds one folder tree from an account's address, domain and directory books plus the shared
 * local address book, and filters and sorts it for views. The constructor makes the two fixed
 * roots; createContactsFolderModel() then copies in the folders the books already hold and
 * connects their signals, so later changes arrive through the same insert slots. Book folders
 * become rows through a ContactFolderItemFabric, which ties a Mailbox to the folder type that
 * FolderTypeRole reports and the proxy filters and orders by. Folders are told apart by full name.
 * The local branch is not updated piece by piece: updateLocalFolders() deletes and rebuilds it.
 */
#include "Contacts/Models/ContactsFolderModel.h"

#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Books/AddressBook.h"
#include "Contacts/Books/DirectoryBook.h"
#include "Contacts/Books/DomainBook.h"
#include "Contacts/Books/LocalAddressBook.h"
#include "Types/Agent/ObjectState.h"

#include <LibAssertion/Assert.h>

#include <QCoreApplication>

#include <iterator>

namespace {

using Kestrune::Mail::Mailbox;

// Indexed by the FolderType value, so the order must match the enum: entry 2, "Domain", belongs to
// FolderType 2. A new type needs its key at the same position.
const char* const folderTypeKeys[] = { "None", "Roster", "Domain", "Address", "Directory" };

QSharedPointer<Mailbox> madeUpFolder(const QString& name, Kestrune::Environment::ObjectState state)
{
    auto folder = QSharedPointer<Mailbox>::create(name);
    folder->setObjectState(state);
    return folder;
}

// Null both for a null item and for a plain path level that is no ContactFolderItem, so callers
// have to test the result.
ContactFolderItem* contactItem(BaseMailboxItem* item)
{
    return dynamic_cast<ContactFolderItem*>(item);
}

// An index whose model gives no item for the role yields null too, because value() of an empty
// QVariant is a null pointer.
BaseMailboxItem* itemOf(const QModelIndex& index)
{
    return index.isValid() ? index.data(BaseMailboxItemModel::MailboxItemRole).value<BaseMailboxItem*>() : nullptr;
}

} // namespace

ContactFolderItem::~ContactFolderItem() = default;

// Reads under the lock that setType() writes under, so the two may be called from different
// threads.
ContactFolderItem::FolderType ContactFolderItem::type() const
{
    QMutexLocker locker(&lock());
    return m_type;
}

void ContactFolderItem::setType(FolderType type)
{
    QMutexLocker locker(&lock());
    m_type = type;
}

// The range check guards the array read: 2 gives "Domain", while -1 and 5 give an empty string.
QString ContactFolderItem::toQString(FolderType type)
{
    const int value = int(type);
    if (value < 0 || value >= int(std::size(folderTypeKeys)))
        return {};
    return QString::fromLatin1(folderTypeKeys[value]);
}

// The comparison is case-sensitive, so "domain" gives None. A caller cannot tell an unknown name
// from the key "None" itself.
ContactFolderItem::FolderType ContactFolderItem::fromQString(const QString& name)
{
    for (int value = 0; value < int(std::size(folderTypeKeys)); ++value)
        if (name == QLatin1String(folderTypeKeys[value]))
            return FolderType(value);
    return None;
}

ContactFolderItemFabric::ContactFolderItemFabric(
    ContactFolderItem::FolderType type, QSharedPointer<Mailbox> folder, QString displayName)
    : m_type(type)
    , m_folder(std::move(folder))
    , m_displayName(std::move(displayName))
{
}

ContactFolderItemFabric::~ContactFolderItemFabric() = default;

BaseMailboxItem* ContactFolderItemFabric::create() const
{
    auto* item = new ContactFolderItem;
    item->setMailbox(m_folder);
    item->setType(m_type);
    // An empty name is not set, so that it does not override the name the item has without it.
    if (!m_displayName.isEmpty())
        item->setDisplayName(m_displayName);
    return item;
}

ContactsFolderModel::ContactsFolderModel(QObject* parent)
    : BaseMailboxItemModel(parent)
{
    // The folder's own name must stay the untranslated "Buddies": the contact list's filter
    // compares the full name with that text. Only the shown name is translated below.
    m_rosterRoot = madeUpFolder(QStringLiteral("Buddies"), Kestrune::Environment::osSynced);
    // The made-up roots are named in the interface language at every read: a language switch
    // renames them.
    const ContactFolderItemFabric roster(ContactFolderItem::Roster, m_rosterRoot);
    if (BaseMailboxItem* rosterItem = createAndAddMailbox(&roster))
        rosterItem->setTranslatedDisplayName(
            "ContactsFolderModel", QT_TRANSLATE_NOOP("ContactsFolderModel", "Buddies"));

    m_directoryRoot = madeUpFolder(QStringLiteral("Simple Address Books"), Kestrune::Environment::osSynced);
    const ContactFolderItemFabric directory(ContactFolderItem::Directory, m_directoryRoot);
    // Kept because insertDirectoryBookFolder() hands it over as the parent of each dataset.
    m_directoryRootItem = createAndAddMailbox(&directory);
    if (m_directoryRootItem)
        m_directoryRootItem->setTranslatedDisplayName(
            "ContactsFolderModel", QT_TRANSLATE_NOOP("ContactsFolderModel", "Simple Address Books"));
}

ContactsFolderModel* ContactsFolderModel::createContactsFolderModel(
    Kestrune::Environment::XIMSSAgent* agent, bool withServerRoot, QObject* parent)
{
    auto* model = new ContactsFolderModel(parent);
    // The server root has to exist before the address books are inserted, since
    // insertAddressBookFolder() asks for it at each insert.
    if (withServerRoot)
        model->createRootServerMailbox(QCoreApplication::translate("QObject", "Server Contacts"));
    // Without an agent or its contacts plug-in the three book sections are skipped, and the tree
    // holds the fixed roots and the local branch.
    ContactsManager* contacts = agent ? agent->getPlugin<ContactsManager>() : nullptr;
    if (auto* book = contacts ? qobject_cast<AddressBook*>(contacts->getAddressBook()) : nullptr) {
        // The personal address books as the account's book knows them, and as it learns them.
        for (const auto& folder : book->mailboxes()) {
            if (folder && !model->hasMailboxItem(folder->fullName()))
                model->insertAddressBookFolder(folder);
        }
        // The model is the context object of the connection, so the lambda is disconnected when
        // the model is destroyed and its captured pointer is not used afterwards.
        QObject::connect(book, &FolderManager::mailboxAdded, model, [model](QSharedPointer<Mailbox> folder) {
            if (folder && !model->hasMailboxItem(folder->fullName()))
                model->insertAddressBookFolder(folder);
        });
        QObject::connect(book, qOverload<const QString&>(&FolderManager::mailboxRemoved), model,
            [model](const QString& name) { model->deleteMailbox(name); });
        QObject::connect(book, &FolderManager::mailboxRenamed, model, &BaseMailboxItemModel::renameMailbox);
        QObject::connect(book, &FolderManager::mailboxUpdated, model, &BaseMailboxItemModel::updateMailbox);
    }
    if (auto* domain = contacts ? qobject_cast<DomainBook*>(contacts->getDomainBook()) : nullptr) {
        // The domain directory's folders, as its settings name them.
        QObject::connect(domain, &DomainBook::addedFolder, model,
            [model](QSharedPointer<DomainFolder> folder) { model->insertDomainBookFolder(folder); });
        QObject::connect(domain, &DomainBook::removedFolder, model, [model](QSharedPointer<DomainFolder> folder) {
            if (folder)
                model->deleteMailbox(folder->fullName());
        });
        QObject::connect(domain, &DomainBook::folderStateChanged, model,
            qOverload<const QString&>(&BaseMailboxItemModel::updateMailbox));
        for (const auto& folder : domain->folders()) {
            if (!folder)
                continue;
            // The state is set before the insert, so the row is already marked as synced when it
            // first appears.
            folder->setObjectState(Kestrune::Environment::osSynced);
            model->insertDomainBookFolder(folder);
        }
    }
    if (auto* directory = contacts ? qobject_cast<DirectoryBook*>(contacts->getDirectoryBook()) : nullptr) {
        // The server's directory datasets, under "Simple Address Books".
        QObject::connect(
            directory, &DirectoryBook::addedFolder, model, &ContactsFolderModel::insertDirectoryBookFolder);
        QObject::connect(directory, &DirectoryBook::removedFolder, model, &BaseMailboxItemModel::deleteMailbox);
        for (const auto& folder : directory->folders()) {
            if (!folder)
                continue;
            folder->setObjectState(Kestrune::Environment::osSynced);
            model->insertDirectoryBookFolder(folder);
        }
    }
    // Run once for the local folders available now, and again whenever the local database reports
    // that it is ready.
    model->updateLocalFolders();
    QObject::connect(LocalAddressBook::instance(), &LocalAddressBook::localDbIsReady, model,
        &ContactsFolderModel::updateLocalFolders);
    return model;
}

QVariant ContactsFolderModel::data(const QModelIndex& index, int role) const
{
    // An item that is no ContactFolderItem has no type, so the request falls through to the base
    // class like any other role.
    if (role == FolderTypeRole) {
        BaseMailboxItem* item = itemOf(index);
        ::LibAssertion::Assert(item != nullptr, "baseMailboxItem", LIBASSERTION_LOCATION);
        if (!item)
            return {};
        if (const ContactFolderItem* folder = contactItem(item))
            return int(folder->type());
    }
    return BaseMailboxItemModel::data(index, role);
}

// Does not look for an existing row of the same name; the factory's loop and its mailboxAdded
// handler do that before they call.
void ContactsFolderModel::insertAddressBookFolder(QSharedPointer<Mailbox> folder)
{
    if (!folder)
        return;
    // Deeper levels follow the parent path; the first level sits under the server root.
    const ContactFolderItemFabric fabric(ContactFolderItem::Address, folder);
    createAndAddMailbox(&fabric, rootServerMailbox());
}

void ContactsFolderModel::insertDirectoryBookFolder(QSharedPointer<Mailbox> folder)
{
    // A dataset may be announced again after it was listed: it keeps its one row.
    if (!folder || hasMailboxItem(folder->fullName()))
        return;
    const ContactFolderItemFabric fabric(ContactFolderItem::Directory, folder);
    createAndAddMailbox(&fabric, m_directoryRootItem);
}

// A null parent puts the folder at the top level or wherever its name path leads.
void ContactsFolderModel::insertDomainBookFolder(QSharedPointer<Mailbox> folder)
{
    insertDomainBookFolder(std::move(folder), nullptr);
}

void ContactsFolderModel::insertDomainBookFolder(QSharedPointer<Mailbox> folder, BaseMailboxItem* parent)
{
    if (!folder || hasMailboxItem(folder->fullName()))
        return;
    const ContactFolderItemFabric fabric(ContactFolderItem::Domain, folder);
    createAndAddMailbox(&fabric, parent);
    // With folders inserted in the order "a", "$domain$", "b", the root is first "a", then
    // "$domain$", and "b" leaves it alone. Local folders pass through here as well, so one of them
    // becomes the root when no domain folder came before it.
    if (!m_domainRoot || folder->fullName() == QLatin1String("$domain$"))
        m_domainRoot = folder;
}

void ContactsFolderModel::updateLocalFolders()
{
    const QString localName = BaseMailboxItem::localMailboxName();
    // A local folder taken as the domain root is let go before its branch is deleted, or
    // domainRoot() would keep returning a folder that is no longer in the tree.
    if (m_domainRoot && m_domainRoot->fullName().startsWith(localName))
        m_domainRoot.reset();
    // The old branch goes first: folders gone from the database disappear, and the name check in
    // insertDomainBookFolder() does not skip the ones that are still there.
    deleteMailbox(localName);
    const auto localRoot = madeUpFolder(localName, Kestrune::Environment::osIgnoreSync);
    const ContactFolderItemFabric fabric(ContactFolderItem::Address, localRoot);
    BaseMailboxItem* localItem = createAndAddMailbox(&fabric);
    // Named in the interface language at every read: a language switch renames it.
    if (localItem)
        localItem->setTranslatedDisplayName("QObject", QT_TRANSLATE_NOOP("QObject", "Local Contacts"));
    for (const auto& folder : LocalAddressBook::instance()->selectMailboxes()) {
        folder->setObjectState(Kestrune::Environment::osIgnoreSync);
        // Local folders carry the Domain type although their root is an Address item, so a Domain
        // filter shows them next to the domain directory's folders.
        insertDomainBookFolder(folder, localItem);
    }
}

ContactsFolderProxyModel::ContactsFolderProxyModel(QObject* parent)
    : BaseMailboxItemProxyModel(parent)
{
    // A folder that passes keeps its ancestors visible. With a Domain filter the local root, an
    // Address item, fails by itself but stays as the parent of its Domain folders.
    setRecursiveFilteringEnabled(true);
}

void ContactsFolderProxyModel::setFilterFolderType(ContactFolderItem::FolderType type)
{
    m_folderType = type;
    // Makes the proxy test its rows again; without it views would keep showing the result of the
    // previous type.
    invalidateFilter();
}

bool ContactsFolderProxyModel::checkFolderType(BaseMailboxItem* item) const
{
    if (m_folderType == ContactFolderItem::None)
        return true;
    const ContactFolderItem* folder = contactItem(item);
    // Plain path levels fail here for every type but None, so under a filter they show only as
    // ancestors of a folder that passes.
    return folder && folder->type() == m_folderType;
}

bool ContactsFolderProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (!sourceModel())
        return false;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    BaseMailboxItem* item = itemOf(index);
    if (!item)
        return false;
    // The base class's own filter and the type must both accept the row.
    return BaseMailboxItemProxyModel::filterAcceptsRow(sourceRow, sourceParent) && checkFolderType(item);
}

// Views sort in descending order, so "less" means further down and the comparisons of type and
// name are turned round.
bool ContactsFolderProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    BaseMailboxItem* l = itemOf(left);
    BaseMailboxItem* r = itemOf(right);
    if (!l || !r)
        return BaseMailboxItemProxyModel::lessThan(left, right);
    const ContactFolderItem* lc = contactItem(l);
    const ContactFolderItem* rc = contactItem(r);
    // Plain path levels count as less than contact books and so come after them.
    if (rc && !lc)
        return true;
    if (lc && !rc)
        return false;
    // The local root is less than the other rows of its kind and ends up below them; the server
    // root, tested next, is greater and ends up above them.
    if (l->isRootLocal())
        return true;
    if (r->isRootLocal() || l->isRootServer())
        return false;
    if (r->isRootServer())
        return true;
    // Roster (1) against Directory (4): the Directory item is the lesser one, so in descending
    // order the roster comes first.
    if (lc && rc && lc->type() != rc->type())
        return int(rc->type()) < int(lc->type());
    // "Bob" is less than "Alice" here because ALICE sorts before BOB, which puts Alice on top in
    // descending order. Upper case makes the order ignore case.
    return r->displayName().toUpper() < l->displayName().toUpper();
}
