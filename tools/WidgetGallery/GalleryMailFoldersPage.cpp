/*
 * Builds a page of three cards (folder tree, folder picker, new folder dialog) that all draw on
 * one made-up account. galleryAgent() creates that account on its first call and hands the same
 * agent to each maker afterwards. The models are separate: the tree and the dialog create their
 * own, and the picker brings one along, so rankSpecialFolders() has to run once per model. Views
 * and dialogs work on a sorting proxy, which is why source indexes go through mapFromSource()
 * before use.
 */
#include "GalleryMailFoldersPage.h"

#include "GalleryPage.h"

#include "FolderDialog/MailboxCreateRenameDialog.h"
#include "Forms/MailWidget/FolderPicker/EmailMoveWidget.h"
#include "Forms/UtilityClasses/FolderRows/MailboxItemDelegate.h"

#include "Agent/XIMSSAgent.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/MailManager.h"
#include "Mail/MailboxItem.h"
#include "Mail/MailboxItemModel.h"
#include "Mail/MailboxItemProxyModel.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Types/Mail/Mailbox.h"

#include <LibUi/ColorPalette.h>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeView>

using Kestrune::Mail::Mailbox;

namespace {

// The name decides the sync state: a path starting with the local mailbox name is marked as
// ignored by sync, and other names count as synced. Callers that want another state set it on the
// returned mailbox.
QSharedPointer<Mailbox> folder(const QString& name, int unseen = 0)
{
    auto mailbox = QSharedPointer<Mailbox>::create(name);
    mailbox->setUnseen(unseen);
    mailbox->setState(Mailbox::Loaded);
    mailbox->setObjectState(name.startsWith(BaseMailboxItem::localMailboxName())
            ? Kestrune::Environment::ObjectState::osIgnoreSync
            : Kestrune::Environment::ObjectState::osSynced);
    return mailbox;
}

/// One account, "me@example.com", with a realistic set of folders.
Kestrune::Environment::XIMSSAgent* galleryAgent()
{
    // The lambda runs only on the first call. Later calls return the same pointer, and nothing
    // here deletes the agent, so the widgets on the page can share it.
    static Kestrune::Environment::XIMSSAgent* agent = [] {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setUserName(QStringLiteral("me@example.com"));
        auto* made = new Kestrune::Environment::XIMSSAgent(info);
        auto* mail = new MailManager(made);
        auto team = folder(QStringLiteral("Team"), 4);
        Kestrune::Environment::ACLData acl;
        acl.addData(QStringLiteral("ann@example.com"),
            Kestrune::Environment::ACLRecord(Kestrune::Environment::ACLType::Lookup));
        team->setACL(acl);
        auto pending = folder(QStringLiteral("Projects/Pending"));
        // Replaces the synced state that folder() has just set, so this one row shows a folder
        // with changes pending.
        pending->setObjectState(Kestrune::Environment::ObjectState::osChanged);
        auto shared = folder(QStringLiteral("~ann/Photos"), 2);
        shared->setSharedRights(Kestrune::Environment::ACLType::Lookup | Kestrune::Environment::ACLType::Insert);
        // The list mixes nested paths, zero and large unseen counts, a folder under another user's
        // name and a name with markup characters, which shows whether a row prints names
        // literally.
        mail->setMailboxes({ folder(QStringLiteral("Archive")), folder(QStringLiteral("Drafts"), 1),
            folder(QStringLiteral("INBOX"), 128), folder(QStringLiteral("Junk"), 3), folder(QStringLiteral("Projects")),
            folder(QStringLiteral("Projects/2026"), 12), pending, folder(QStringLiteral("Sent")), team,
            folder(QStringLiteral("Trash")), folder(QStringLiteral("<b>R&D")), shared });
        made->attachPlugin(mail);
        const QString local = BaseMailboxItem::localMailboxName();
        // The local archive goes into the storage system's single instance, not into the mailbox
        // list of this agent.
        EmailLocalStorageSystem::instance()->createLocalMailbox(local + QStringLiteral("/Archive/2020"));
        return made;
    }();
    return agent;
}

/// The special folders' ranks as the account's mail settings would give them.
void rankSpecialFolders(MailboxItemModel* model)
{
    const QList<QPair<QString, MailboxPriority>> ranks { { QStringLiteral("Drafts"), MailboxPriority::Drafts },
        { QStringLiteral("Sent"), MailboxPriority::Sent }, { QStringLiteral("Trash"), MailboxPriority::Trash },
        { QStringLiteral("Junk"), MailboxPriority::Junk } };
    for (const auto& rank : ranks) {
        // The cast gives null both for a folder the model doesn't have and for an item of another
        // type, so such ranks are skipped.
        if (auto* item = dynamic_cast<MailboxItem*>(model->mailboxItem(rank.first))) {
            item->setPriority(rank.second);
        }
    }
}

} // namespace

GalleryMailFoldersPage::GalleryMailFoldersPage(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Mail folders"));
    setObjectName(QStringLiteral("GalleryMailFoldersPage"));
    // Without this attribute a plain QWidget subclass doesn't paint the background its style sheet
    // sets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#GalleryMailFoldersPage { background-color: %1; }").arg(LibUi::GetPalette().bgLight.name()));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 16, 20, 20);
    grid->setSpacing(12);
    // Spans both grid rows, so the tall tree stands beside the picker and the dialog stacked in
    // column 1.
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Folder tree"), makeTree()), 0, 0, 2, 1);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Folder picker"), makePicker()), 0, 1);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("New folder dialog"), makeDialog()), 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

GalleryMailFoldersPage::~GalleryMailFoldersPage() = default;

QWidget* GalleryMailFoldersPage::makeTree()
{
    auto* tree = new QTreeView;
    // The tree is the parent of model, proxy and delegate, so they are deleted with it.
    auto* model = MailboxItemModel::createMailboxItemModel(galleryAgent(), true, tree);
    rankSpecialFolders(model);
    auto* proxy = new MailboxItemProxyModel(tree);
    proxy->setSourceModel(model);
    tree->setModel(proxy);
    tree->setItemDelegate(new MailboxItemDelegate(tree));
    tree->setStyleSheet(QStringLiteral("QTreeView { background-color: %1; }").arg(LibUi::GetPalette().bgLight.name()));
    tree->header()->hide();
    tree->setFrameShape(QFrame::NoFrame);
    tree->setSortingEnabled(true);
    tree->sortByColumn(0, Qt::DescendingOrder);
    // Expands only rows that exist at this moment, so it has to follow setModel().
    tree->expandAll();
    tree->setMinimumSize(320, 620);
    // The view knows the proxy's indexes only. The lookup returns a source index, which must be
    // mapped first.
    tree->setCurrentIndex(proxy->mapFromSource(model->mailboxItemIndex(QStringLiteral("Projects/2026"))));
    return tree;
}

QWidget* GalleryMailFoldersPage::makePicker()
{
    auto* picker = new EmailMoveWidget(galleryAgent());
    // Plain widget flags let the picker sit inside a card instead of opening as its own window.
    picker->setWindowFlags(Qt::Widget);
    picker->setServerInclusionFilter(BaseMailboxItemProxyModel::InclusionFilter(
        BaseMailboxItemProxyModel::ServerFolders | BaseMailboxItemProxyModel::SharedFolders));
    picker->setMinimumSize(400, 412);
    // The picker made its own model, reached here through its proxy. rankSpecialFolders() uses the
    // pointer unchecked, so the source model must be a MailboxItemModel.
    rankSpecialFolders(qobject_cast<MailboxItemModel*>(picker->proxyModel()->sourceModel()));
    // The ranks changed after the picker had set up its proxy, so the proxy is told to filter and
    // sort again.
    picker->proxyModel()->invalidate();
    return picker;
}

QWidget* GalleryMailFoldersPage::makeDialog()
{
    auto* holder = new QWidget;
    auto* model = MailboxItemModel::createMailboxItemModel(galleryAgent(), true, holder);
    rankSpecialFolders(model);
    auto* proxy = new MailboxItemProxyModel(holder);
    proxy->setSourceModel(model);
    // No view with a sortable header drives this proxy, so the order the tree gets from
    // sortByColumn() is asked for directly.
    proxy->sort(0, Qt::DescendingOrder);
    // The mapped index of "Projects" is passed along with Create mode, so the dialog starts from
    // that folder. The holder owns the delegate and the dialog as well as both models.
    auto* dialog
        = new MailboxCreateRenameDialog(MailManager::of(galleryAgent()), proxy, new MailboxItemDelegate(holder),
            proxy->mapFromSource(model->mailboxItemIndex(QStringLiteral("Projects"))), DialogMode::Create, holder);
    dialog->setWindowFlags(Qt::Widget);
    dialog->nameField()->setText(QStringLiteral("Reports"));
    auto* layout = new QGridLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dialog);
    return holder;
}
