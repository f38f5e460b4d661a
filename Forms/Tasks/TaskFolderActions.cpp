/*
 * Runs the menu and dialogs for creating, renaming, removing and recolouring task lists, and hands
 * the work to the task bridge. Each operation asks for the bridge anew and does nothing when there
 * is none. Lists are addressed by the name TaskWidget::ListName makes of a full path, not by
 * index. The bridge calls finish later, so their callbacks hold copied names and guarded pointers,
 * and most failures end as a message bubble on the page.
 */
#include "Forms/Tasks/TaskFolderActions.h"

#include "FolderDialog/MailboxCreateRenameDialog.h"
#include "Folders/BaseMailboxItemModel.h"
#include "Forms/Tasks/Bridge/TaskManagerBridge.h"
#include "Forms/Tasks/Models/ProjectModels.h"
#include "Forms/Tasks/OfflineActions/TaskExceptions.h"
#include "Forms/Tasks/TaskDelegates.h"
#include "Forms/Tasks/TaskWidget.h"
#include "Forms/UtilityClasses/CalendarColorPickerWidget.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Forms/UtilityClasses/TextBubbleWidget.h"
#include "Transactions/FutureThen.h"

#include <LibUi/PopupMenu.h>

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTreeView>

namespace TasksUi {

using Futures::Then;

// The texts keep the page's translation context ("TaskWidget"): they were the page's own.

TaskFolderActions::TaskFolderActions(QWidget& page, std::function<TaskManagerBridge*()> bridge)
    : FolderTreeActions(&page)
    , m_page(page)
    , m_bridge(std::move(bridge))
{
}

TaskFolderActions::~TaskFolderActions() = default;

// Takes a position in the viewport coordinates of the tree, as indexAt and the final mapToGlobal
// both need.
void TaskFolderActions::openListMenu(const QPoint& pos)
{
    if (!m_tree) {
        return;
    }
    const QModelIndex index = m_tree->indexAt(pos);
    // Emitted before the checks below, so a press on the fake root or on a shared list is reported
    // even though no menu opens.
    if (index.isValid()) {
        Q_EMIT listPressed(index);
    }
    TaskManagerBridge* bridge = m_bridge();
    // The order matters: the bridge has to be known to exist before its model is asked about
    // sharing.
    if (!index.isValid() || !bridge || TreeProjectModel::isFakeRoot(index)
        || bridge->treeProjectModel()->isShared(index)) {
        return;
    }
    LibUi::PopupMenu menu(&m_page);
    menu.setObjectName(QStringLiteral("projectContextMenu"));
    // The menu runs its own event loop, in which the model can change. A persistent index follows
    // its row, and turns invalid when the row goes, in which case renameList and removeList return
    // at once.
    const QPersistentModelIndex kept(index);
    connect(menu.createAction(QCoreApplication::translate("TaskWidget", "Rename...")), &QAction::triggered, this,
        [this, kept] { renameList(kept); });
    connect(menu.createAction(QCoreApplication::translate("TaskWidget", "Remove")), &QAction::triggered, this,
        [this, kept] { removeList(kept); });
    LibUi::PopupMenu* colors = menu.createMenu(QCoreApplication::translate("TaskWidget", "Update Color..."));
    auto* picker = new ColorPickerWidgetAction(colors);
    // Preselects the list's present colour, looked up under the same name that setListColor stores
    // it by.
    picker->setIndex(static_cast<int>(bridge->settings()->colorIndex(
        TaskWidget::ListName(index.data(BaseMailboxItemModel::FullNameRole).toString()))));
    colors->addActionAndTakeOwnership(picker);
    // A click inside the embedded picker does not trigger a menu action, so the menu has to be
    // closed by hand. It is a local captured by reference, so this slot must run before exec
    // returns.
    connect(picker, &ColorPickerWidgetAction::colorChanged, this, [this, kept, &menu](int colorIndex) {
        setListColor(kept, colorIndex);
        menu.hideTopLevelMenu();
    });
    menu.exec(m_tree->viewport()->mapToGlobal(pos));
}

// Asks for a name and a colour in one dialog, then creates the list and colours it in a second
// step.
void TaskFolderActions::createList()
{
    TaskManagerBridge* bridge = m_bridge();
    if (!bridge) {
        return;
    }
    // Declared before the dialog, which holds pointers to both: locals are destroyed in reverse
    // order, so these outlive it.
    ProxyFolderManager manager;
    ProjectDelegate delegate;
    MailboxCreateRenameDialog dialog(&manager, bridge->treeProjectModel(), &delegate, DialogMode::Create, &m_page);
    dialog.setObjectName(QStringLiteral("createProjectDialog"));
    dialog.setWindowTitle(QCoreApplication::translate("TaskWidget", "Create Project"));
    dialog.hideParentPicker();
    auto* picker = new CalendarColorPickerWidget(&dialog);
    picker->setTitleVisible(false);
    dialog.addAdditionalWidget(picker);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    QString result = dialog.resultName();
    // Below the fake root the dialog names the list under it.
    if (!result.startsWith(ProjectItem::FakeRootName())) {
        // A result of "Work" becomes the fake root name, a slash and "Work"; one that already
        // begins with that name is left alone. ListName thus gets the same form of path either
        // way.
        result = ProjectItem::FakeRootName() + QLatin1Char('/') + result;
    }
    const QString name = TaskWidget::ListName(result);
    // Read now, since the picker belongs to the dialog and is gone by the time the callback needs
    // the colour.
    const int color = picker->index();
    // The page or the bridge may be destroyed before the future finishes; the guarded pointers
    // then read as null and the callbacks do nothing.
    QPointer<QWidget> page(&m_page);
    QPointer<TaskManagerBridge> target(bridge);
    Then(
        bridge->createMailbox(name), this,
        [target, name, color] {
            if (target) {
                target->setMailboxColor(name, color);
            }
        },
        [page, name](const QException* error) {
            if (!page || !error) {
                return;
            }
            // The named cases come first because they have texts of their own. Other operation
            // errors show the response text they carry, and exceptions of any further type show
            // nothing.
            if (dynamic_cast<const Exceptions::MailboxCreate::MailboxExists*>(error)) {
                SpawnMessageBubble(
                    page, QCoreApplication::translate("TaskWidget", "Folder '%1' is already exists!").arg(name));
            } else if (dynamic_cast<const Exceptions::MailboxCreate::IllegalMailboxName*>(error)) {
                SpawnMessageBubble(
                    page, QCoreApplication::translate("TaskWidget", "'%1' is an illegal name for a folder!").arg(name));
            } else if (dynamic_cast<const Exceptions::MailboxCreate::MailboxLimit*>(error)) {
                SpawnMessageBubble(page, QCoreApplication::translate("TaskWidget", "Folder limit is exceeded!"));
            } else if (const auto* other = dynamic_cast<const Exceptions::XimssOperationException*>(error)) {
                SpawnMessageBubble(page, other->error().responseText());
            }
        });
}

// Copies the old name before the dialog opens, so the rename no longer depends on the index once
// the dialog's event loop has run.
void TaskFolderActions::renameList(const QModelIndex& index)
{
    TaskManagerBridge* bridge = m_bridge();
    if (!bridge || !index.isValid()) {
        return;
    }
    const QString oldName = TaskWidget::ListName(index.data(BaseMailboxItemModel::FullNameRole).toString());
    // The dialog is given the index the bridge's model finds for the name, not the one passed in.
    const QModelIndex source = bridge->treeProjectModel()->mailboxItemIndex(oldName);
    ProxyFolderManager manager;
    ProjectDelegate delegate;
    MailboxCreateRenameDialog dialog(
        &manager, bridge->treeProjectModel(), &delegate, source, DialogMode::Rename, &m_page);
    dialog.setObjectName(QStringLiteral("renameProjectDialog"));
    dialog.setWindowTitle(QCoreApplication::translate("TaskWidget", "Rename Project"));
    dialog.hideParentPicker();
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QString newName = TaskWidget::ListName(dialog.resultName());
    QPointer<QWidget> page(&m_page);
    // Nothing is done on success; only failures are reported here.
    Then(
        bridge->renameMailbox(oldName, newName), this, [] {},
        [page, newName](const QException* error) {
            if (!page || !error) {
                return;
            }
            if (dynamic_cast<const Exceptions::MailboxRename::MailboxExists*>(error)) {
                SpawnMessageBubble(
                    page, QCoreApplication::translate("TaskWidget", "Folder '%1' is already exists!").arg(newName));
            } else if (dynamic_cast<const Exceptions::MailboxRename::IllegalMailboxName*>(error)) {
                SpawnMessageBubble(page,
                    QCoreApplication::translate("TaskWidget", "'%1' is an illegal name for a folder!").arg(newName));
            } else if (const auto* other = dynamic_cast<const Exceptions::XimssOperationException*>(error)) {
                SpawnMessageBubble(page, other->error().responseText());
            }
        });
}

// Removes the list only after a confirmation, as the removal takes inner lists and tasks with it.
void TaskFolderActions::removeList(const QModelIndex& index)
{
    TaskManagerBridge* bridge = m_bridge();
    if (!index.isValid() || !bridge) {
        return;
    }
    const QString name = TaskWidget::ListName(index.data(BaseMailboxItemModel::FullNameRole).toString());
    const int answer
        = StyledMessageBox::question(&m_page, QCoreApplication::translate("TaskWidget", "Removing Project"),
            QCoreApplication::translate("TaskWidget",
                "Are you sure you want to delete <i>%1</i> project? It will also delete all inner projects folders and "
                "all tasks in them. This action is permanent!")
                .arg(name.toHtmlEscaped()),
            QCoreApplication::translate("TaskWidget", "Delete"), QCoreApplication::translate("TaskWidget", "Cancel"),
            QString(), 0, 1);
    // Only the answer 0 leads on to the removal; anything else leaves the list alone.
    if (answer != 0) {
        return;
    }
    QPointer<QWidget> page(&m_page);
    Then(
        bridge->removeMailbox(name), this, [] {},
        [page](const QException* error) {
            if (!page || !error) {
                return;
            }
            if (dynamic_cast<const Exceptions::MailboxRemove::MailboxIsInUse*>(error)) {
                SpawnMessageBubble(page, QCoreApplication::translate("TaskWidget", "Mailbox is in use"));
            } else if (const auto* other = dynamic_cast<const Exceptions::XimssOperationException*>(error)) {
                SpawnMessageBubble(page, other->error().responseText());
            }
        });
}

// Unlike the other operations, a failure here is only logged and the user sees no bubble.
void TaskFolderActions::setListColor(const QModelIndex& index, int colorIndex)
{
    TaskManagerBridge* bridge = m_bridge();
    if (!bridge) {
        return;
    }
    const QString name = TaskWidget::ListName(index.data(BaseMailboxItemModel::FullNameRole).toString());
    Then(
        bridge->setMailboxColor(name, colorIndex), this, [] {}, [](const QException*) { qDebug() << "failed"; });
}

} // namespace TasksUi
