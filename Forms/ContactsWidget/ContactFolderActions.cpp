/*
 * Runs the commands of the contacts folder tree: creating, renaming, sharing, deleting and
 * unsubscribing. A right click makes the clicked folder current, sets the entries by its type and
 * rights, and opens a menu; the commands then read the current folder from the tree again. Dialogs
 * collect the input, and the address book of the agent that was set carries out the change.
 * Rename, Share and Delete test their own entry's enabled state before acting, so
 * onCheckFolderContextMenu has to follow each change of the current folder.
 */
#include "Forms/ContactsWidget/ContactFolderActions.h"

#include "AccessRights/ACLDialog.h"
#include "FolderDialog/MailboxCreateRenameDialog.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Forms/UtilityClasses/SubscribeWidget.h"

#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Books/AddressBook.h"
#include "Contacts/Books/DomainBook.h"
#include "Contacts/Models/ContactsFolderModel.h"
#include "Types/Agent/ObjectState.h"

#include <LibUi/PopupMenu.h>

#include <QtCore/QDebug>
#include <QtCore/QItemSelectionModel>
#include <QtGui/QCursor>
#include <QtWidgets/QAction>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>

using Kestrune::Environment::ACLType;

namespace {

// Gives null for an invalid index and for a row whose data holds no such pointer, so callers need
// only one test.
BaseMailboxItem* itemAt(const QModelIndex& index)
{
    return index.isValid() ? index.data(BaseMailboxItemModel::MailboxItemRole).value<BaseMailboxItem*>() : nullptr;
}

/// The account's address books for the create and rename dialogs: under the "Server Contacts"
/// row, shared ones only where the user may create. The local address book is left out: its
/// folders are not made here (the dialog would make them in the local mail archive).
struct DialogBooks
{
    explicit DialogBooks(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
        : model(ContactsFolderModel::createContactsFolderModel(agent, true, parent))
    {
        // The filters are in place before the model is attached, so the proxy maps the rows once
        // with the final choice.
        proxy.setFilterFolderType(ContactFolderItem::Address);
        proxy.setInclusionFilter(BaseMailboxItemProxyModel::InclusionFilter(BaseMailboxItemProxyModel::ServerFolders
            | BaseMailboxItemProxyModel::SharedFolders | BaseMailboxItemProxyModel::SharedCreate));
        proxy.setSourceModel(model.get());
        proxy.sort(0, Qt::DescendingOrder);
    }

    // Declared before the proxy on purpose: members are destroyed in reverse order, so the proxy
    // goes while its source model still exists.
    std::unique_ptr<ContactsFolderModel> model;
    ContactsFolderProxyModel proxy;
};

} // namespace

// The page is the parent of the menus and dialogs. The menu is built here, so m_actions is filled
// before a slot can index it.
ContactFolderActions::ContactFolderActions(QWidget& page)
    : FolderTreeActions(&page)
    , m_page(page)
{
    initFolderContextMenu();
}

ContactFolderActions::~ContactFolderActions() = default;

void ContactFolderActions::setAgent(Kestrune::Environment::XIMSSAgent* agent)
{
    m_agent = agent;
}

ContactsManager* ContactFolderActions::manager() const
{
    // Without an agent there is no manager, and books() is then null too; commands that need the
    // address book stop at that test.
    return m_agent ? m_agent->getPlugin<ContactsManager>() : nullptr;
}

AddressBook* ContactFolderActions::books() const
{
    ContactsManager* contacts = manager();
    return contacts ? qobject_cast<AddressBook*>(contacts->getAddressBook()) : nullptr;
}

void ContactFolderActions::inform(const QString& text)
{
    StyledMessageBox::information(&m_page, QStringLiteral("Maerlune"), text, QMessageBox::Ok, QMessageBox::Ok);
}

void ContactFolderActions::initFolderContextMenu()
{
    m_menu = new LibUi::PopupMenu(&m_page);
    m_menu->setObjectName(QStringLiteral("folderMenu"));
    // The Entry values serve as indexes, so Delete has to remain the highest of them; an entry
    // numbered above it would be written past the end.
    m_actions.resize(Delete + 1);
    const auto make = [this](Entry entry, const QString& text, void (ContactFolderActions::*slot)(),
                          const QKeySequence& keys = {}) {
        auto* action = new QAction(text, this);
        if (!keys.isEmpty())
            action->setShortcut(keys);
        connect(action, &QAction::triggered, this, slot);
        m_actions[entry] = action;
        // The actions are children of this object, so the menu must not take ownership of them as
        // well. The option is 1 for entries with a key sequence and 0 for the others.
        m_menu->addActionWithOptions(action, { keys.isEmpty() ? 0u : 1u, LibUi::Menu::TransferOwnership::No });
    };
    make(Create, tr("Create..."), &ContactFolderActions::createFolderClicked, QKeySequence(tr("Ctrl+Shift+N")));
    make(Rename, tr("Rename..."), &ContactFolderActions::renameFolderClicked, QKeySequence(tr("Ctrl+Shift+R")));
    m_separators << m_menu->addSeparator();
    make(Share, tr("Share..."), &ContactFolderActions::onShareClicked);
    make(Unsubscribe, tr("Unsubscribe"), &ContactFolderActions::onFolderUnsub);
    m_separators << m_menu->addSeparator();
    make(Delete, tr("Delete..."), &ContactFolderActions::actionRemoveFolder, QKeySequence(tr("Ctrl+Shift+Del")));
    // Starts with no folder current: only Create is visible until a folder is chosen.
    onCheckFolderContextMenu(QModelIndex(), QModelIndex());
}

// Made afresh for each click. The caller's temporary pointer keeps the menu alive until exec
// returns, and the menu is deleted after that.
std::unique_ptr<LibUi::PopupMenu> ContactFolderActions::createEmptyMailboxTreeContextMenu()
{
    auto menu = std::make_unique<LibUi::PopupMenu>(&m_page);
    connect(menu->createActionWithKeySequence(tr("Create Folder"), QKeySequence(tr("Ctrl+Shift+N"))),
        &QAction::triggered, this, &ContactFolderActions::createFolderClicked);
    return menu;
}

std::unique_ptr<LibUi::PopupMenu> ContactFolderActions::createSharedRootTreeContextMenu()
{
    auto menu = std::make_unique<LibUi::PopupMenu>(&m_page);
    connect(menu->createAction(tr("Modify Subscription...")), &QAction::triggered, this,
        &ContactFolderActions::onFolderUpdateSub);
    connect(menu->createAction(tr("Unsubscribe from User")), &QAction::triggered, this,
        &ContactFolderActions::onFolderUnsubAll);
    return menu;
}

BaseMailboxItem* ContactFolderActions::selectedBaseMailboxItem() const
{
    return m_tree ? itemAt(m_tree->currentIndex()) : nullptr;
}

// Narrower than selectedBaseMailboxItem: a current row that is not a ContactFolderItem also gives
// null.
ContactFolderItem* ContactFolderActions::selectedFolderItem() const
{
    if (!m_tree || !m_tree->currentIndex().isValid()) {
        qWarning() << "QModelIndex"
                   << "is not valid.";
        return nullptr;
    }
    return dynamic_cast<ContactFolderItem*>(itemAt(m_tree->currentIndex()));
}

void ContactFolderActions::onCheckFolderContextMenu(const QModelIndex& current, const QModelIndex& previous)
{
    Q_UNUSED(previous)
    BaseMailboxItem* base = itemAt(current);
    auto* item = dynamic_cast<ContactFolderItem*>(base);
    const auto apply = [this](bool flag) {
        // Create is switched on again at each call, because disableSharedFolderActions may have
        // turned it off for the folder that was current before.
        m_actions[Create]->setEnabled(true);
        m_actions[Create]->setVisible(true);
        for (QAction* action : qAsConst(m_actions)) {
            if (action == m_actions[Create])
                continue;
            action->setEnabled(flag);
            action->setVisible(flag);
        }
        for (QAction* separator : qAsConst(m_separators)) {
            separator->setEnabled(flag);
            separator->setVisible(flag);
        }
    };
    // Rows without a mailbox, and no row at all, leave only Create.
    if (!item || !item->mailbox()) {
        apply(false);
        return;
    }
    apply(item->type() == ContactFolderItem::Address);
    const auto folder = item->mailbox();
    m_actions[Unsubscribe]->setVisible(item->type() == ContactFolderItem::Address && folder->isShared());
    // Clears the offline hint that a shared folder chosen earlier may have left; the rights are
    // applied below only once they are known.
    m_actions[Rename]->setToolTip(QString());
    if (folder->isShared() && folder->hasSharedRights())
        disableSharedFolderActions(item);
}

// Narrows the entries that onCheckFolderContextMenu has just switched on, so it has to run after
// them. The item must have a mailbox, which the caller has tested.
void ContactFolderActions::disableSharedFolderActions(const ContactFolderItem* item)
{
    const auto folder = item->mailbox();
    const auto rights = folder->sharedRights();
    const QString name = item->fullName();
    // A shared folder's name is "~owner/..." .
    const QString owner = name.left(name.indexOf(QLatin1Char('/'))).mid(1);
    // For "~anna/Team" the owner is "anna". Without a domain book the owner's rights stay empty,
    // and a folder directly under the shared root then cannot be deleted or renamed.
    auto* domain = manager() ? qobject_cast<DomainBook*>(manager()->getDomainBook()) : nullptr;
    const QString ownerRights = domain ? domain->accountRights(owner) : QString();

    m_actions[Share]->setEnabled(rights.testFlag(ACLType::Admin));
    m_actions[Create]->setEnabled(rights.testFlag(ACLType::Create));
    // Deleting needs the Delete right on the folder itself and the Create right one level up. A
    // parent that is the shared root is judged by the owner's account rights, which must contain
    // "c"; another parent is judged by the shared rights of its own mailbox, and one without a
    // mailbox refuses.
    bool deletable = false;
    if (rights.testFlag(ACLType::Delete)) {
        const BaseMailboxItem* parent = item->parentItem();
        if (parent && parent->isRootShared())
            deletable = ownerRights.contains(QLatin1Char('c'));
        else
            deletable = parent && parent->mailbox() && parent->mailbox()->sharedRights().testFlag(ACLType::Create);
    }
    // Renaming needs all that deleting needs and also a folder in the synced state. The tooltip
    // follows that state alone, so a folder that is synced but lacks the rights shows none.
    const bool synced = folder->getObjectState() == Kestrune::Environment::osSynced;
    m_actions[Delete]->setEnabled(deletable);
    m_actions[Rename]->setEnabled(deletable && synced);
    m_actions[Rename]->setToolTip(synced ? QString() : tr("It is not possible to rename Folder while offline."));
}

void ContactFolderActions::onFolderContextMenu(const QPoint& pos)
{
    if (!m_tree)
        return;
    const QModelIndex index = m_tree->indexAt(pos);
    if (!index.isValid()) {
        // Clearing the current row makes Create start from the first book of the dialog instead of
        // a folder chosen earlier.
        m_tree->setCurrentIndex(QModelIndex());
        createEmptyMailboxTreeContextMenu()->exec(QCursor::pos());
        return;
    }
    BaseMailboxItem* item = itemAt(index);
    if (!item) {
        qWarning() << "Invalid"
                   << "ContactFolderItem"
                   << "pointer received from the model.";
        return;
    }
    // The commands act on the current folder: the clicked one becomes it.
    m_tree->setCurrentIndex(index);
    // The root of a user's shared folders has subscription commands only. It is tested before the
    // cast and the type check, which could otherwise end the method without a menu.
    if (item->isRootShared()) {
        createSharedRootTreeContextMenu()->exec(QCursor::pos());
        return;
    }
    auto* folder = dynamic_cast<ContactFolderItem*>(item);
    if (!folder || folder->type() != ContactFolderItem::Address)
        return;
    if (!folder->mailbox()) {
        qWarning() << "ContactFolderItem"
                   << "has invalid pointer to"
                   << "ContactFolder";
        return;
    }
    // The rights may have come since the folder became current.
    onCheckFolderContextMenu(index, QModelIndex());
    // popup returns at once, which suits this menu because it lives as long as the page; the
    // temporary menus above use exec.
    m_menu->popup(QCursor::pos());
}

void ContactFolderActions::createFolderClicked()
{
    createRenameFolderHelper(DialogMode::Create);
}

void ContactFolderActions::renameFolderClicked()
{
    if (!m_tree || !m_tree->currentIndex().isValid()) {
        StyledMessageBox::critical(
            &m_page, QStringLiteral("Maerlune"), tr("Please select Address book."), QMessageBox::Ok);
        return;
    }
    // The key sequence reaches a folder whose entry is off: it renames nothing.
    if (!m_actions[Rename]->isEnabled())
        return;
    createRenameFolderHelper(DialogMode::Rename);
}

// The dialog lists the books in a model of its own, so an index of the tree cannot be used there:
// the current folder is found again by its full name, with case respected. When it is not listed,
// Create falls back to the first row, while Rename gives up.
void ContactFolderActions::createRenameFolderHelper(DialogMode mode)
{
    AddressBook* book = books();
    if (!book)
        return;
    // Has to outlive the dialog, which works on its proxy until exec returns; with no parent
    // given, the list is owned here alone.
    DialogBooks list(m_agent, nullptr);
    QModelIndex preselected = list.proxy.index(0, 0);
    if (BaseMailboxItem* current = selectedBaseMailboxItem()) {
        const QModelIndexList hits = list.proxy.match(list.proxy.index(0, 0), BaseMailboxItemModel::FullNameRole,
            current->fullName(), 1, Qt::MatchRecursive | Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (!hits.isEmpty())
            preselected = hits.first();
        else if (mode == DialogMode::Rename)
            return; // not one of the books the user may rename
    }
    MailboxCreateRenameDialog dialog(book, &list.proxy, m_delegate, preselected, mode, &m_page);
    dialog.exec();
}

void ContactFolderActions::actionRemoveFolder()
{
    ContactFolderItem* item = selectedFolderItem();
    if (!item) {
        qWarning() << "Invalid pointer to"
                   << "ContactFolderItem";
        return;
    }
    const auto folder = item->mailbox();
    if (!folder) {
        qWarning() << "Invalid pointer to"
                   << "ContactFolder";
        return;
    }
    // The key sequence reaches a folder whose entry is off: it deletes nothing.
    AddressBook* book = books();
    if (!book || !m_actions[Delete]->isEnabled())
        return;
    // The box shows plain text: the folder name is quoted, never marked up.
    const int answer = StyledMessageBox::question(&m_page, tr("Delete Folder?"),
        tr("You sure you want to delete Folder \u201c%1\u201d? This action is permanent!").arg(folder->fullName()),
        tr("Delete"), tr("Cancel"), QString(), 0, 1);
    // The buttons answer by position, Delete 0 and Cancel 1, so 1 is the answer that keeps the
    // folder.
    if (answer != 1)
        book->removeMailbox(folder);
}

void ContactFolderActions::onShareClicked()
{
    ContactFolderItem* item = selectedFolderItem();
    if (!item) {
        qWarning() << "Invalid pointer to"
                   << "ContactPeerItem";
        return;
    }
    const auto folder = item->mailbox();
    if (!folder || item->type() != ContactFolderItem::Address) {
        inform(tr("Select address book folder"));
        return;
    }
    AddressBook* book = books();
    if (!book || !m_actions[Share]->isEnabled())
        return;
    ACLDialog dialog(book->domainType(), folder->fullName(), folder->getAcl(), &m_page);
    // Only an accepted dialog reaches the server side of the book: it gets the full new list, the
    // changes against the old one and whether subfolders are included.
    if (dialog.exec() == QDialog::Accepted)
        book->updateMailboxACL(folder, dialog.result(), dialog.difference(), dialog.subfoldersChecked());
}

void ContactFolderActions::onFolderUnsub()
{
    BaseMailboxItem* item = selectedBaseMailboxItem();
    // Drops the subscription to this one folder by its full name; onFolderUnsubAll instead asks
    // the book for the subscriptions that belong to the selected user's row.
    if (AddressBook* book = books(); item && book)
        book->removeSubscription(QVector<QString> { item->fullName() });
}

void ContactFolderActions::onFolderUnsubAll()
{
    if (!m_tree || !m_tree->currentIndex().isValid()) {
        qWarning() << "QModelIndex"
                   << "is not valid.";
        return;
    }
    BaseMailboxItem* item = selectedBaseMailboxItem();
    if (AddressBook* book = books(); item && book)
        book->removeSubscription(book->subscriptionsFor(item->fullName()));
}

void ContactFolderActions::onFolderUpdateSub()
{
    if (!m_tree || !m_tree->currentIndex().isValid()) {
        qWarning() << "QModelIndex"
                   << "is not valid.";
        return;
    }
    if (BaseMailboxItem* item = selectedBaseMailboxItem())
        showSubscriptionPanel(SubscribeWidgetFactory::create(books(), item->fullName(), &m_page), QCursor::pos());
}

// Works only as a slot connected to a tool button, since sender() names the button beside which
// the panel opens; a direct call does nothing.
void ContactFolderActions::subscribeFolderClicked()
{
    auto* button = qobject_cast<QToolButton*>(sender());
    if (!button)
        return;
    // Both branches give the button's top right corner on the screen: a button 24 wide at (100,
    // 40) gives (124, 40). The position is relative to the parent, so the parent has to map it.
    const QPoint corner = button->parentWidget()
        ? button->parentWidget()->mapToGlobal(button->pos()) + QPoint(button->width(), 0)
        : button->mapToGlobal(QPoint(button->width(), 0));
    showSubscriptionPanel(SubscribeWidgetFactory::create(books(), &m_page), corner);
}
