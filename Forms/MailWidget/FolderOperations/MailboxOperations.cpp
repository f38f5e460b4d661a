/*
 * Drives the folder tree's context menus and the folder commands behind them. The main menu's
 * entries are created once, in the constructor; a change of the current folder sets which of them
 * are visible and enabled, and a right click chooses which menu opens. Commands on a folder take
 * it from the tree's current item and pass the work to the mail manager, the local storage or a
 * transaction. Folder moves pick a target first and, for a parent folder on the server, wait until
 * it exists before they go on. The last storage quota received is kept so that its text can be
 * rebuilt.
 */
#include "Forms/MailWidget/FolderOperations/MailboxOperations.h"

#include "AccessRights/ACLDialog.h"
#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "FolderDialog/MailboxCreateRenameDialog.h"
#include "FolderTree/ExpandedFoldersSettings.h"
#include "Folders/BaseMailboxItemModel.h"
#include "Forms/MailWidget/FolderPicker/EmailMoveWidget.h"
#include "Forms/UtilityClasses/FolderRows/MailboxItemDelegate.h"
#include "Forms/UtilityClasses/PstImportWidget.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Forms/UtilityClasses/SubscribeWidget.h"
#include "Mail/Archiving/EmailExporter.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/MailManager.h"
#include "Mail/MailboxItem.h"
#include "Mail/MailboxItemModel.h"
#include "Mail/MailboxItemProxyModel.h"
#include "Transactions/FolderViewRequests.h"
#include "Transactions/MessageStore.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/TextUtils.h"

#include <LibFontAwesome/Glyph.h>
#include <LibUi/ContextMenuIcon.h>
#include <LibUi/Menu.h>
#include <LibUi/PopupMenu.h>

#include <QAction>
#include <QCursor>
#include <QDebug>
#include <QItemSelectionModel>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <memory>
#include <variant>

using Kestrune::Environment::ACLType;
using Kestrune::Mail::EMail;
using Kestrune::Mail::Mailbox;
using LibFontAwesome::Glyph;

namespace {

BaseMailboxItem* itemAt(const QModelIndex& index)
{
    return index.isValid() ? index.data(BaseMailboxItemModel::MailboxItemRole).value<BaseMailboxItem*>() : nullptr;
}

// The part after the last slash: "Work/Plans" gives "Plans". Without a slash lastIndexOf() returns
// -1 and the whole name comes back.
QString lastName(const QString& fullName)
{
    return fullName.mid(fullName.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

MailboxOperations::MailboxOperations(QWidget* page)
    : FolderTreeActions(page, Follow::CurrentIndex)
    , m_page(page)
{
    // setAllEntries() and the checks on the current folder index m_actions directly, so the
    // entries must exist before any signal can reach this object.
    init_MailboxContextMenu();
}

MailboxOperations::~MailboxOperations() = default;

void MailboxOperations::setAgent(Kestrune::Environment::XIMSSAgent* agent)
{
    m_agent = agent;
}

void MailboxOperations::setDelegate(MailboxItemDelegate* delegate)
{
    m_delegate = delegate;
}

void MailboxOperations::setMessageSelection(QItemSelectionModel* selection)
{
    m_messageSelection = selection;
}

Kestrune::Environment::XIMSSAgent* MailboxOperations::agent() const
{
    // An agent set through setAgent() wins; otherwise the current account's agent is looked up
    // anew on each call, so two calls may give different accounts, and callers must allow for
    // null.
    return m_agent ? m_agent.data() : AgentManager::instance()->getCurrentAgent();
}

MailManager* MailboxOperations::mailManager() const
{
    auto* current = agent();
    return current ? MailManager::of(current) : nullptr;
}

QAction* MailboxOperations::action(Entry entry) const
{
    return m_actions.value(int(entry));
}

// Builds the folder menu and its submenu, and records the entries under their Entry values so that
// the state checks can reach them. The actions made here are children of this object and the menu
// doesn't own them, as both option sets say.
void MailboxOperations::init_MailboxContextMenu()
{
    m_menu = new LibUi::PopupMenu(m_page);
    // DeleteMailbox has to stay the largest Entry value, because the vector takes its size from
    // it.
    m_actions.resize(DeleteMailbox + 1);
    const auto make = [this](Entry entry, const QString& text, std::optional<Glyph> glyph,
                          void (MailboxOperations::*slot)(), const QKeySequence& shortcut = QKeySequence()) {
        auto* action = new QAction(text, this);
        if (glyph) {
            action->setIcon(LibUi::MakeContextMenuIcon(*glyph));
        }
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, slot);
        m_actions[entry] = action;
        return action;
    };
    const LibUi::PopupMenu::Options bound { 1, LibUi::Menu::TransferOwnership::No };
    const LibUi::PopupMenu::Options plain { 0, LibUi::Menu::TransferOwnership::No };
    m_menu->addActionWithOptions(make(NewMailbox, tr("New Mailbox..."), Glyph::FolderPlus,
                                     &MailboxOperations::onMailboxCreate, QKeySequence(QStringLiteral("Ctrl+Shift+N"))),
        bound);
    m_menu->addActionWithOptions(make(RenameMailbox, tr("Rename Mailbox..."), Glyph::PenToSquare,
                                     &MailboxOperations::onMailboxRename, QKeySequence(QStringLiteral("Ctrl+Shift+R"))),
        bound);
    m_menu->addSeparator();
    m_menu->addActionWithOptions(
        make(ShareMailbox, tr("Share Mailbox..."), Glyph::ShareNodes, &MailboxOperations::onMailboxShare), plain);
    m_menu->addActionWithOptions(
        make(Unsubscribe, tr("Unsubscribe"), std::nullopt, &MailboxOperations::onMailboxUnsubscribe), plain);
    m_menu->addSeparator();
    LibUi::PopupMenu* move = m_menu->createMenu(tr("Move folder"));
    // The submenu's own entry is made inside createMenu() and has to be fetched as the last action
    // right after it; an entry added in between would be taken instead.
    m_actions[MoveFolder] = m_menu->menuWidget().actions().last();
    move->addActionWithOptions(make(MoveInsideServer, tr("Move inside server..."), std::nullopt,
                                   &MailboxOperations::onMailboxMoveServerToServer),
        plain);
    move->addActionWithOptions(
        make(ArchiveToLocal, tr("Archive to local..."), std::nullopt, &MailboxOperations::onMailboxMoveServerToLocal),
        plain);
    m_menu->addSeparator();
    m_menu->addActionWithOptions(
        make(ReadAll, tr("Read all mails..."), Glyph::EnvelopeOpen, &MailboxOperations::onMailboxReadAll), plain);
    m_menu->addActionWithOptions(
        make(Purge, tr("Purge deleted E-mails..."), Glyph::Eraser, &MailboxOperations::onMailboxExpunge), plain);
    m_menu->addActionWithOptions(
        make(Empty, tr("Empty Mailbox..."), Glyph::Broom, &MailboxOperations::onMailboxClear), plain);
    m_menu->addActionWithOptions(
        make(DeleteMailbox, tr("Delete Mailbox..."), Glyph::TrashCan, &MailboxOperations::onMailboxRemove,
            QKeySequence(QStringLiteral("Ctrl+Shift+Del"))),
        bound);
    setAllEntries(false);
}

void MailboxOperations::setQuotaLabels(QFontIconLabel* icon, QLabel* text)
{
    m_quotaIcon = icon;
    m_quotaText = text;
}

// Links the expanded-folder settings to the mail manager of each agent there is now and of each
// one added later. The second link lasts as long as this object and can outlive the settings,
// hence the guarded pointer that is tested on each call.
void MailboxOperations::initExpandConnects(ExpandedFoldersSettings* settings)
{
    if (!settings) {
        return;
    }
    QPointer<ExpandedFoldersSettings> guard(settings);
    const auto subscribe = [guard](Kestrune::Environment::XIMSSAgent* agent) {
        MailManager* manager = agent ? agent->getPlugin<MailManager>() : nullptr;
        if (guard && manager) {
            guard->subscribeFolderManager(manager, agent->peer());
        }
    };
    for (auto* agent : AgentManager::instance()->getAgents()) {
        subscribe(agent);
    }
    connect(AgentManager::instance(), &AgentManager::agentAdded, this, subscribe);
}

BaseMailboxItem* MailboxOperations::selectedItem() const
{
    return m_tree ? itemAt(m_tree->currentIndex()) : nullptr;
}

MailboxItem* MailboxOperations::selectedMailboxItem() const
{
    return dynamic_cast<MailboxItem*>(selectedItem());
}

// Resets the menu to a known state before finer rules apply. New Mailbox stays on in either case;
// the loop reaches only the top-level actions, separators and the submenu's entry included.
void MailboxOperations::setAllEntries(bool on)
{
    m_actions[NewMailbox]->setEnabled(true);
    m_actions[NewMailbox]->setVisible(true);
    for (QAction* entry : m_menu->menuWidget().actions()) {
        if (entry != m_actions[NewMailbox]) {
            entry->setEnabled(on);
            entry->setVisible(on);
        }
    }
    // The two inner entries are not among the top-level actions, so a state left by an earlier
    // shared folder has to be undone here. Whether the user can reach them follows from the
    // submenu's own entry.
    for (Entry inner : { MoveInsideServer, ArchiveToLocal }) {
        m_actions[inner]->setEnabled(true);
        m_actions[inner]->setVisible(true);
    }
}

// Adapts the entries when another folder becomes current, starting from setAllEntries() so that
// earlier enabling and hiding don't carry over. No folder, or a local one, leaves New Mailbox as
// the only visible entry.
void MailboxOperations::onCheckMailboxContextMenu(const QModelIndex& current, const QModelIndex& previous)
{
    Q_UNUSED(previous)
    BaseMailboxItem* item = itemAt(current);
    if (!item || !item->mailbox()) {
        setAllEntries(false);
        return;
    }
    setAllEntries(!item->isLocal());
    const auto folder = item->mailbox();
    m_actions[Unsubscribe]->setVisible(folder->isShared() && !item->isLocal());
    m_actions[RenameMailbox]->setToolTip(QString());
    if (folder->isShared() && folder->hasSharedRights()) {
        disableSharedFolderAction(dynamic_cast<const MailboxItem*>(item));
    }
}

// Narrows the entries of a shared folder to the rights the account holds on it. Deleting, renaming
// and moving take two rights at once, Delete on the folder itself and Create on its parent. With
// Delete but a parent without Create, for instance, the folder can be emptied and purged but not
// removed.
void MailboxOperations::disableSharedFolderAction(const MailboxItem* item)
{
    if (!item || !item->mailbox()) {
        return;
    }
    const auto folder = item->mailbox();
    const auto rights = folder->sharedRights();
    // Renaming and moving inside the server also need the folder to be in the synced state;
    // deleting doesn't.
    const bool synced = folder->getObjectState() == Kestrune::Environment::ObjectState::osSynced;
    bool removable = false;
    if (rights.testFlag(ACLType::Delete)) {
        const BaseMailboxItem* parent = item->parentItem();
        if (parent && parent->isRootShared()) {
            // The account's own top level: the owner decides; its rights are not known here.
            removable = false;
        } else if (parent && parent->mailbox()) {
            removable = parent->mailbox()->sharedRights().testFlag(ACLType::Create);
        }
    }
    m_actions[Purge]->setEnabled(rights.testFlag(ACLType::Delete));
    m_actions[Empty]->setEnabled(rights.testFlag(ACLType::Delete));
    m_actions[ReadAll]->setEnabled(rights.testFlag(ACLType::Seen));
    m_actions[NewMailbox]->setEnabled(rights.testFlag(ACLType::Create));
    m_actions[ShareMailbox]->setEnabled(rights.testFlag(ACLType::Admin));
    m_actions[DeleteMailbox]->setEnabled(removable);
    m_actions[RenameMailbox]->setEnabled(removable && synced);
    m_actions[MoveInsideServer]->setEnabled(removable && synced);
    m_actions[RenameMailbox]->setToolTip(
        synced ? QString() : tr("It is not possible to rename Mailbox while offline."));
}

// Chooses the menu for the spot that was clicked: empty area, local folder, shared root or
// ordinary folder. Local items and shared roots are handled before the folder record is required,
// as a shared root gets its own menu only while it has no such record.
void MailboxOperations::onMailboxContextMenu(const QPoint& point)
{
    if (!m_tree) {
        return;
    }
    const QModelIndex index = m_tree->indexAt(point);
    // These menus are built for one use: exec() blocks until the menu closes and the owner then
    // deletes it. The main menu is kept and shown with popup() instead, which returns at once.
    const auto run = [](LibUi::PopupMenu* menu) {
        std::unique_ptr<LibUi::PopupMenu> owned(menu);
        owned->exec(QCursor::pos());
    };
    if (!index.isValid()) {
        // With the current index cleared, New Mailbox from this menu has no current folder and its
        // dialog starts at the first row.
        m_tree->setCurrentIndex(QModelIndex());
        run(createEmptyMailboxTreeContextMenu());
        return;
    }
    BaseMailboxItem* item = itemAt(index);
    if (!item) {
        qWarning() << "BaseMailboxItem is not valid for index" << index;
        return;
    }
    if (item->isLocal()) {
        // The root of the local storage gets no menu at all, so it can't be removed or moved from
        // here.
        if (item->fullName() != BaseMailboxItem::localMailboxName()) {
            run(createLocalRootContextMenu());
        }
        return;
    }
    if (item->isRootShared() && !item->mailbox()) {
        run(createSharedRootContextMenu());
        return;
    }
    const auto folder = item->mailbox();
    if (!folder) {
        qWarning().noquote() << "Mailbox is null";
        return;
    }
    // Decided at each opening, because the unread count can change while the same folder stays
    // current.
    m_actions[ReadAll]->setEnabled(folder->getUnseen() > 0 && folder->sharedRights().testFlag(ACLType::Seen));
    m_menu->popup(QCursor::pos());
}

LibUi::PopupMenu* MailboxOperations::createSharedRootContextMenu()
{
    auto* menu = new LibUi::PopupMenu(m_page);
    connect(menu->createAction(tr("Modify Subscription...")), &QAction::triggered, this,
        &MailboxOperations::onMailboxUpdateSub);
    connect(menu->createAction(tr("Unsubscribe from User")), &QAction::triggered, this,
        &MailboxOperations::onMailboxUnsubAll);
    return menu;
}

LibUi::PopupMenu* MailboxOperations::createLocalRootContextMenu()
{
    auto* menu = new LibUi::PopupMenu(m_page);
    connect(
        menu->createAction(tr("Remove Mailbox")), &QAction::triggered, this, &MailboxOperations::onMailboxRemoveLocal);
    LibUi::PopupMenu* move = menu->createMenu(tr("Move folder"));
    connect(move->createAction(tr("Move to server...")), &QAction::triggered, this,
        &MailboxOperations::onMailboxMoveLocalToServer);
    connect(move->createAction(tr("Move inside local...")), &QAction::triggered, this,
        &MailboxOperations::onMailboxMoveLocalToLocal);
    QAction* copy = menu->createAction(tr("Copy to server"));
    copy->setVisible(false);
    connect(copy, &QAction::triggered, this, &MailboxOperations::onMailboxCopyLocalToServer);
    return menu;
}

LibUi::PopupMenu* MailboxOperations::createEmptyMailboxTreeContextMenu()
{
    auto* menu = new LibUi::PopupMenu(m_page);
    // The New Mailbox action is lent to this short-lived menu; were ownership transferred, it
    // would be deleted with the menu and m_actions would keep a dangling pointer.
    menu->addActionWithOptions(m_actions[NewMailbox], { 0, LibUi::Menu::TransferOwnership::No });
    menu->addSeparator();
    QAction* subscribe = menu->createAction(tr("Subscribe to Mailbox..."));
    subscribe->setObjectName(QStringLiteral("actionSubscribeMailbox"));
    subscribe->setIcon(LibUi::MakeContextMenuIcon(Glyph(0xF509)));
    connect(subscribe, &QAction::triggered, this, &MailboxOperations::onMailboxSubscribe);
    menu->addSeparator();
    QAction* importPst = menu->createAction(tr("Import PST archive..."));
    importPst->setObjectName(QStringLiteral("actionImportPst"));
    importPst->setIcon(LibUi::MakeContextMenuIcon(Glyph(0xF56F)));
    connect(importPst, &QAction::triggered, this, &MailboxOperations::onMailboxImportPst);
    return menu;
}

// Asks with up to three buttons and returns the position of the one chosen, so that 0 is the first
// in the list. value() fills absent buttons with an empty string instead of reading past the end.
int MailboxOperations::confirm(
    const QString& title, const QString& text, const QStringList& buttons, int defaultButton, int escapeButton)
{
    return StyledMessageBox::question(
        m_page, title, text, buttons.value(0), buttons.value(1), buttons.value(2), defaultButton, escapeButton);
}

// Runs the create or rename dialog on a folder model of its own. Renaming needs a current folder
// that is also found in that model; creating falls back to the first row.
void MailboxOperations::runFolderDialog(bool rename)
{
    MailManager* manager = mailManager();
    BaseMailboxItem* current = selectedItem();
    if (rename && !current) {
        StyledMessageBox::critical(m_page, QStringLiteral("Maerlune"), tr("Please select Mailbox."), QMessageBox::Ok);
        return;
    }
    if (!manager) {
        return;
    }
    // The model is declared before the proxy and the proxy before the dialog, so they are
    // destroyed in the reverse order and none outlives what it reads from.
    std::unique_ptr<MailboxItemModel> model(MailboxItemModel::createMailboxItemModel(agent(), true, nullptr));
    MailboxItemProxyModel proxy;
    proxy.disableSelectSharedRoot(true);
    proxy.setInclusionFilter(BaseMailboxItemProxyModel::InclusionFilter(BaseMailboxItemProxyModel::ServerFolders
        | BaseMailboxItemProxyModel::SharedFolders | BaseMailboxItemProxyModel::SharedCreate
        | BaseMailboxItemProxyModel::LocalFolders));
    proxy.setSourceModel(model.get());
    proxy.sort(0, Qt::DescendingOrder);
    QModelIndex index = proxy.index(0, 0);
    if (current) {
        // The tree's index belongs to another model and can't be used here, so the folder is
        // looked up again by its full name.
        const QModelIndex found = findFolder(&proxy, current->fullName());
        if (rename && !found.isValid()) {
            return;
        }
        if (found.isValid()) {
            index = found;
        }
    }
    MailboxCreateRenameDialog dialog(
        manager, &proxy, m_delegate, index, rename ? DialogMode::Rename : DialogMode::Create, m_page);
    dialog.exec();
}

void MailboxOperations::onMailboxCreate()
{
    runFolderDialog(false);
}

void MailboxOperations::onMailboxRename()
{
    runFolderDialog(true);
}

void MailboxOperations::onMailboxRemove()
{
    MailboxItem* item = selectedMailboxItem();
    MailManager* manager = mailManager();
    if (!item || !item->mailbox() || !manager) {
        return;
    }
    // Held by shared pointer across the question, so the folder deleted is the one named in the
    // text even if the current item changes meanwhile.
    const auto folder = item->mailbox();
    const int answer = confirm(tr("Removing mailbox"),
        tr("Are you sure you want to delete %1 Mailbox? It will also delete all nested Mailboxes and all Emails in "
           "them. This action is permanent!")
            .arg(folder->fullName()),
        { tr("Delete"), tr("Cancel") }, 0, 1);
    if (answer == 0) {
        manager->removeMailbox(folder);
    }
}

void MailboxOperations::onMailboxRemoveLocal()
{
    BaseMailboxItem* item = selectedItem();
    if (!item || !item->isLocal()) {
        return;
    }
    const int answer = confirm(tr("Removing Mailbox from Local Mail Storage"),
        tr("This Mailbox and its children are part of Local Mail Storage. Removing this Mailbox will permanently "
           "delete all its contents. This action is irreversible. Are you sure you want to continue?"),
        { tr("Continue"), tr("Cancel") }, 0, -1);
    if (answer == 0) {
        EmailLocalStorageSystem::instance()->removeLocalMailbox(item);
    }
}

void MailboxOperations::onMailboxUnsubscribe()
{
    MailboxItem* item = selectedMailboxItem();
    if (MailManager* manager = mailManager(); item && manager) {
        manager->removeSubscription(item->fullName());
    }
}

void MailboxOperations::onMailboxUnsubAll()
{
    BaseMailboxItem* item = selectedItem();
    if (MailManager* manager = mailManager(); item && manager) {
        manager->removeSubscription(manager->subscriptionsFor(item->fullName()));
    }
}

void MailboxOperations::onMailboxUpdateSub()
{
    BaseMailboxItem* item = selectedItem();
    if (!item)
        return;
    showSubscriptionPanel(SubscribeWidgetFactory::create(mailManager(), item->fullName(), m_page), QCursor::pos());
}

void MailboxOperations::onMailboxSubscribe()
{
    showSubscriptionPanel(SubscribeWidgetFactory::create(mailManager(), m_page), QCursor::pos());
}

void MailboxOperations::onMailboxImportPst()
{
    // A window of its own, not modal; it deletes itself when closed.
    auto* dialog = new PstImportWidget();
    dialog->show();
}

void MailboxOperations::onMailboxReadAll()
{
    MailboxItem* item = selectedMailboxItem();
    MailManager* manager = mailManager();
    const auto folder = item ? item->mailbox() : nullptr;
    // The right is tested again here, so the command holds to it whatever state its menu entry was
    // left in.
    if (!folder || !manager || !folder->sharedRights().testFlag(ACLType::Seen)) {
        return;
    }
    const int answer = confirm(tr("Read all mails?"),
        tr("Are you sure you want to mark all E-mails in %1 as read?").arg(item->displayName()),
        { tr("Mark as read"), tr("Cancel") }, 0, 1);
    if (answer == 0) {
        manager->markSeenMailbox(folder);
    }
}

void MailboxOperations::onMailboxExpunge()
{
    // Purging cannot be undone: Enter must not confirm it.
    const int answer = confirm(tr("Remove Marked?"),
        tr("Are you sure you want to delete all marked E-mails in this Mailbox? This action is permanent!"),
        { tr("OK"), tr("Cancel") }, 1, 1);
    if (answer != 0) {
        return;
    }
    MailboxItem* item = selectedMailboxItem();
    auto* current = agent();
    if (!item || !item->mailbox() || !current) {
        return;
    }
    current->startTransaction(new tran_FolderExpunge(item->mailbox(), nullptr, [](Transaction*) {}));
}

void MailboxOperations::onMailboxClear()
{
    const int answer = confirm(tr("Empty Mailbox?"),
        tr("Are you sure you want to delete all E-mails in this Mailbox? This action is permanent!"),
        { tr("Delete"), tr("Cancel") }, 0, 1);
    if (answer != 0) {
        return;
    }
    BaseMailboxItem* item = selectedItem();
    MailManager* manager = mailManager();
    if (!item || !item->mailbox() || !manager) {
        return;
    }
    if (m_messageSelection) {
        // The selection is dropped before the messages go, so that it doesn't keep pointing at
        // messages that are being deleted.
        m_messageSelection->clearSelection();
    }
    manager->clean(item->mailbox()->fullName());
}

void MailboxOperations::onMailboxShare()
{
    MailboxItem* item = selectedMailboxItem();
    MailManager* manager = mailManager();
    const auto folder = item ? item->mailbox() : nullptr;
    if (!folder || !manager) {
        return;
    }
    ACLDialog dialog(Kestrune::Environment::DomainType::Mail, item->fullName(), folder->getAcl(), m_page);
    if (dialog.exec() == QDialog::Accepted) {
        manager->updateMailboxACL(folder, dialog.result(), dialog.difference(), dialog.subfoldersChecked());
    }
}

// Replays the last quota through the normal path to get its text in the new language; before a
// first quota there is nothing to redo.
void MailboxOperations::retranslateQuota()
{
    if (m_quota) {
        onRequestedFreeSpace(*m_quota);
    }
}

// Shows the storage quota in one of five forms. The store is kept even when the labels aren't set
// yet, so that a later retranslateQuota() can fill them.
void MailboxOperations::onRequestedFreeSpace(const MessageStore& store)
{
    m_quota = store;
    if (!m_quotaText || !m_quotaIcon) {
        return;
    }
    const ThemeManager* theme = ThemeManager::instance();
    const qint64 available = store.availableSize();
    const QString limit = AppUtils::Text::bytesToHuman(store.limit());
    QString text;
    bool error = false;
    bool marked = false;
    if (!store.hasLimit()) {
        text = tr("No storage limit data");
    } else if (available < 0) {
        text = tr("Limit is exceeded: %1 of %2").arg(AppUtils::Text::bytesToHuman(store.used()), limit);
        error = true;
    } else if (available == 0) {
        text = tr("Out of space: 0 %1 of %2").arg(tr("MB"), limit);
        error = true;
    } else if (double(store.limit()) * 0.1 >= double(available)) {
        // Low space begins at a tenth of the limit, inclusive: with a limit of 1000, an amount of
        // 100 is marked and 101 is not.
        marked = true;
        text = tr("Available <span style='color: %1'>%2</span> of %3")
                   .arg(theme->colorString(ColorName::Error), AppUtils::Text::bytesToHuman(available), limit);
    } else {
        text = tr("Available %1 of %2").arg(AppUtils::Text::bytesToHuman(available), limit);
    }
    m_quotaIcon->setIcon(
        Glyph::HardDrive, theme->color(error ? ColorName::Error : ColorName::TxtAlt), LibFontAwesome::Style::Light);
    // Only the low-space form marks its amount up; the texts are the program's own.
    m_quotaText->setTextFormat(marked ? Qt::RichText : Qt::PlainText);
    m_quotaText->setText(text);
    m_quotaText->setProperty("calculating", false);
    m_quotaText->setProperty("error", error);
    // A changed dynamic property does not restyle a widget by itself; polishing it again makes
    // style sheet rules on "error" and "calculating" take effect.
    m_quotaText->style()->unpolish(m_quotaText);
    m_quotaText->style()->polish(m_quotaText);
}

// Folder transfer -------------------------------------------------------------------------

QList<BaseMailboxItem*> MailboxOperations::transferList(BaseMailboxItem* item)
{
    // The folder and those below it are listed parents first. A parent's full name is the start of
    // its children's and so is shorter: "Work" (4) sorts before "Work/Plans" (10). The transfers
    // rely on this, as a parent has to be created or renamed before its children.
    QList<BaseMailboxItem*> list;
    if (!item) {
        return list;
    }
    list << item << BaseMailboxItem::allChildrenOf(item);
    std::stable_sort(list.begin(), list.end(),
        [](const BaseMailboxItem* a, const BaseMailboxItem* b) { return a->fullName().size() < b->fullName().size(); });
    return list;
}

// Lets the user choose a target folder. The outputs are written only when the dialog is accepted,
// and true means that a name was really picked. The folder being moved is passed as disabled, to
// keep it from being chosen as its own target.
bool MailboxOperations::pickTarget(const QString& fullName, bool localPage, QString* target, bool* remote)
{
    EmailMoveWidget picker(agent(), nullptr);
    picker.setDisabledMailbox(fullName);
    picker.setServerInclusionFilter(BaseMailboxItemProxyModel::InclusionFilter(BaseMailboxItemProxyModel::ServerFolders
        | BaseMailboxItemProxyModel::SharedFolders | BaseMailboxItemProxyModel::SharedInsert
        | BaseMailboxItemProxyModel::SharedCreate));
    if (localPage) {
        picker.setLocalMailboxPage();
    }
    if (picker.exec() != QDialog::Accepted) {
        return false;
    }
    *target = picker.selectedMailboxName();
    *remote = picker.isRemoteMailbox();
    return !target->isEmpty();
}

// Runs then once the named server folder exists: straight away if it does, otherwise after asking
// for its creation. The call can return before that, so then must hold by value what it needs. It
// is dropped without being run when the creation fails or the time runs out.
void MailboxOperations::whenServerFolderExists(const QString& name, std::function<void()> then)
{
    MailManager* manager = mailManager();
    if (!manager || name.isEmpty()) {
        return;
    }
    if (manager->hasMailbox(name)) {
        then();
        return;
    }
    // The waiter belongs to this object: its connection and its timer end with it, and the
    // receiver context puts the handler on this object's (the GUI) thread.
    auto* waiter = new QObject(this);
    auto* timer = new QTimer(waiter);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, waiter, [waiter, name]() {
        qWarning().noquote() << QStringLiteral("Gave up waiting for the folder '%1'").arg(name);
        waiter->deleteLater();
    });
    connect(manager, &MailManager::mailboxAdded, waiter,
        [waiter, name, then = std::move(then)](QSharedPointer<Mailbox> folder) {
            if (!folder || folder->fullName() != name) {
                return;
            }
            // deleteLater() defers the deletion until this handler has returned; deleting the
            // waiter here would destroy the lambda, and then with it, while it runs.
            waiter->deleteLater();
            then();
        });
    // The creation's own failure ends the wait; another request's (an earlier rename, a folder's
    // sync) does not, or the move that waits here would never be made.
    connect(manager, &MailManager::error, waiter, [waiter](const NotificationError& failure) {
        const NotificationError::Details details = failure.error();
        const auto* info = std::get_if<TransactionErrorInfo>(&details);
        // A named failure of another request is passed over, while a failure without a transaction
        // record or without a name also ends the wait, as it can't be told apart from the
        // creation's own.
        if (info && !info->name().isEmpty() && info->name() != QLatin1String("mailboxCreate")) {
            return;
        }
        waiter->deleteLater();
    });
    // The timer and the signal connections are in place before the request goes out, so an answer
    // that arrives during createMailbox() isn't missed.
    timer->start(m_folderWaitTimeout);
    manager->createMailbox(name);
}

void MailboxOperations::onMailboxMoveServerToServer()
{
    moveServerMailboxWithSelectionFolder(false);
}

void MailboxOperations::onMailboxMoveServerToLocal()
{
    moveServerMailboxWithSelectionFolder(true);
}

void MailboxOperations::onMailboxMoveLocalToServer()
{
    moveLocalMailboxWithSelectionFolder(false, true);
}

void MailboxOperations::onMailboxMoveLocalToLocal()
{
    moveLocalMailboxWithSelectionFolder(true, true);
}

// Moves a server folder to another place on the server or archives it to local storage. Which of
// the two happens depends on the target picked, not on localPage, which only selects the page the
// picker starts with.
void MailboxOperations::moveServerMailboxWithSelectionFolder(bool localPage)
{
    MailboxItem* item = selectedMailboxItem();
    if (!item || !item->mailbox()) {
        return;
    }
    const auto folder = item->mailbox();
    const QString name = folder->fullName();
    QString target;
    bool remote = true;
    if (!pickTarget(name, localPage, &target, &remote)) {
        return;
    }
    const QList<BaseMailboxItem*> list = transferList(item);
    if (remote) {
        MailManager* manager = mailManager();
        if (!manager) {
            return;
        }
        // At the top level there is no parent to wait for, and the new name is the bare last part:
        // "Work/Plans" becomes "Plans".
        if (target == BaseMailboxItem::rootServerName()) {
            manager->renameMailbox(folder, lastName(name));
            return;
        }
        const QString newName = target + QLatin1Char('/') + lastName(name);
        whenServerFolderExists(target, [this, folder, newName]() {
            if (MailManager* manager = mailManager()) {
                manager->renameMailbox(folder, newName);
            }
        });
        return;
    }
    const int answer = confirm(tr("Archive to local"),
        tr("The Mailbox %1 and the Mailboxes inside it will be copied to Local Mail Storage. They are removed from "
           "the server only after every E-mail has been stored locally. Continue?")
            .arg(name),
        { tr("Archive"), tr("Cancel") }, 1, 1);
    if (answer != 0) {
        return;
    }
    QList<QSharedPointer<Mailbox>> folders;
    for (BaseMailboxItem* node : list) {
        if (node->mailbox()) {
            folders << node->mailbox();
        }
    }
    auto* exporter = new EmailExporter(agent(), folder, folders, this);
    // Connected before start(), so that a run that ends at once is still reported. The result is
    // read from the exporter, so it is emitted before the exporter is released.
    connect(exporter, &EmailExporter::finished, this, [this, exporter]() {
        Q_EMIT archiveFinished(exporter->isSuccess(), exporter->errorText());
        exporter->deleteLater();
    });
    exporter->setPath(target);
    exporter->start();
}

// Moves a local folder with its subfolders to the server or to another local place. The root of
// the local storage is refused.
void MailboxOperations::moveLocalMailboxWithSelectionFolder(bool localPage, bool move)
{
    BaseMailboxItem* item = selectedItem();
    if (!item || !item->isLocal() || item->fullName() == BaseMailboxItem::localMailboxName()) {
        return;
    }
    const QString name = item->fullName();
    QString target;
    bool remote = true;
    if (!pickTarget(name, localPage, &target, &remote)) {
        return;
    }
    const QList<BaseMailboxItem*> list = transferList(item);
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    // Everything before the folder's own name is cut off, so the subtree keeps its shape under the
    // target. For "Store/Work/Plans" the last slash is at 10 and prefix is 11; the child
    // "Store/Work/Plans/Old" then gives "Plans/Old", and with the target "Archive" it ends up as
    // "Archive/Plans/Old".
    const int prefix = slash < 0 ? 0 : slash + 1;
    EmailLocalStorageSystem* local = EmailLocalStorageSystem::instance();
    if (remote) {
        for (BaseMailboxItem* node : list) {
            const QString rel = node->fullName().mid(prefix);
            const QString destination
                = target == BaseMailboxItem::rootServerName() ? rel : target + QLatin1Char('/') + rel;
            // The messages are read now and captured by value, because the continuation may run
            // much later.
            const auto emails = local->selectEmails(node->fullName());
            whenServerFolderExists(destination, [this, emails, destination, move]() {
                // An empty folder is still created on the server; only the handing over of
                // messages is skipped.
                if (m_mover && !emails.isEmpty()) {
                    m_mover(emails, destination, move);
                }
            });
        }
        return;
    }
    if (!local->hasLocalMailbox(target) && target != BaseMailboxItem::localMailboxName()) {
        local->createLocalMailbox(target);
    }
    // Names are read as each folder's turn comes: renaming a parent renames its children.
    QStringList relatives;
    // The relative names are all taken before the first rename, since a rename changes the names
    // they come from.
    for (BaseMailboxItem* node : list) {
        relatives << node->fullName().mid(prefix);
    }
    QVector<QSharedPointer<Mailbox>> records;
    for (BaseMailboxItem* node : list) {
        records << node->mailbox();
    }
    for (int i = 0; i < records.size(); ++i) {
        const QString destination = target + QLatin1Char('/') + relatives.at(i);
        if (records.at(i)) {
            // A child that already got its new name when its parent was renamed is left alone.
            if (records.at(i)->fullName() != destination) {
                local->renameLocalMailbox(records.at(i), destination);
            }
        } else if (!local->hasLocalMailbox(destination)) {
            // A level without a folder record is only created at the target, as there is nothing
            // to rename.
            local->createLocalMailbox(destination);
        }
    }
}

// Goes through the subtree like the move to the server, but hands the messages on with the move
// flag off and asks for no target: the names on the server follow from the local ones, without the
// storage root in front.
void MailboxOperations::onMailboxCopyLocalToServer()
{
    BaseMailboxItem* item = selectedItem();
    if (!item || !item->isLocal()) {
        return;
    }
    const QString prefix = BaseMailboxItem::localMailboxName() + QLatin1Char('/');
    for (BaseMailboxItem* node : transferList(item)) {
        QString destination = node->fullName();
        destination.remove(prefix);
        const auto emails = EmailLocalStorageSystem::instance()->selectEmails(node->fullName());
        whenServerFolderExists(destination, [this, emails, destination]() {
            if (m_mover && !emails.isEmpty()) {
                m_mover(emails, destination, false);
            }
        });
    }
}
