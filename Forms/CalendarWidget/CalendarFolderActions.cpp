/*
 * Runs the calendar tree's context menu and the commands behind it: creating, renaming, colouring,
 * sharing, deleting, unsubscribing and importing from an ICS file. The tree's current row drives
 * nearly everything: onCheckCalendarContextMenu() turns it into visible and enabled entries, and
 * the handlers read the same row again when they run. The account and its CalendarsManager are
 * looked up for each command, so handlers must cope with null. Some handlers also check the
 * entry's enabled state, which makes the QAction the place where shared rights are recorded.
 * Import is asynchronous, going from a background read to an upload and then a server command.
 */
#include "Forms/CalendarWidget/CalendarFolderActions.h"

#include "Forms/UtilityClasses/CalendarColorPickerWidget.h"
#include "IcsFileReader.h"

#include "AccessRights/ACLDialog.h"
#include "Agent/AgentManager.h"
#include "Agent/Connection/XIMSSActiveSession.h"
#include "Agent/Modules/Storage/UploadManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/FileDialogs.h"
#include "Calendar/CalendarSettings.h"
#include "Calendar/CalendarsManager.h"
#include "Calendar/Commands/EventCommands.h"
#include "Calendar/Models/CalendarItemModel.h"
#include "FolderDialog/MailboxCreateRenameDialog.h"
#include "Forms/CalendarWidget/EventComposer/EventComposerDialog.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Forms/UtilityClasses/SubscribeWidget.h"
#include "Types/Agent/ObjectState.h"
#include "Utils/FileSystemUtils.h"

#include <LibFontAwesome/Glyph.h>
#include <LibUi/ContextMenuIcon.h>
#include <LibUi/PopupMenu.h>

#include <QAbstractButton>
#include <QCursor>
#include <QDebug>
#include <QFutureWatcher>
#include <QItemSelectionModel>
#include <QProgressDialog>
#include <QTreeView>

#include <memory>

using Kestrune::Environment::ACLType;

namespace {

LibFontAwesome::Glyph glyph(int codePoint)
{
    return static_cast<LibFontAwesome::Glyph>(codePoint);
}

// Gives null for an invalid index as well as for a row that carries no mailbox item, so callers
// need a single check.
BaseMailboxItem* itemAt(const QModelIndex& index)
{
    return index.isValid() ? index.data(BaseMailboxItemModel::MailboxItemRole).value<BaseMailboxItem*>() : nullptr;
}

/// The account's calendars for the create and rename dialogs: under the "Server Calendars"
/// row, shared ones only where the user may create.
struct DialogCalendars
{
    explicit DialogCalendars(Kestrune::Environment::XIMSSAgent* agent)
        : model(CalendarItemModel::createCalendarItemModel(agent, true, nullptr))
    {
        proxy.disableSelectSharedRoot(true);
        proxy.setInclusionFilter(BaseMailboxItemProxyModel::InclusionFilter(BaseMailboxItemProxyModel::ServerFolders
            | BaseMailboxItemProxyModel::SharedFolders | BaseMailboxItemProxyModel::SharedCreate
            | BaseMailboxItemProxyModel::LocalFolders));
        // The filter is set before the source model, so the proxy applies it to the rows from the
        // start.
        proxy.setSourceModel(model.get());
        proxy.sort(0, Qt::DescendingOrder);
    }

    // The order of the members matters: the proxy is declared last and therefore destroyed first,
    // while its source model still exists.
    std::unique_ptr<CalendarItemModel> model;
    CalendarItemProxyModel proxy;
};

} // namespace

CalendarFolderActions::CalendarFolderActions(QWidget& page)
    : FolderTreeActions(&page)
    , m_page(page)
{
    initContextMenu();
}

Kestrune::Environment::XIMSSAgent* CalendarFolderActions::agent() const
{
    // The current account can change while the page stays open, so the pointer is not stored.
    return AgentManager::instance()->getCurrentAgent();
}

CalendarsManager* CalendarFolderActions::manager() const
{
    auto* account = agent();
    return account ? account->getPlugin<CalendarsManager>() : nullptr;
}

// Takes up to three buttons; value() gives an empty text for a missing one, so two buttons can be
// passed as they are. Callers compare the result with a button's position in the list.
int CalendarFolderActions::ask(const QString& title, const QString& text, const QStringList& buttons, int escapeButton)
{
    return StyledMessageBox::question(
        &m_page, title, text, buttons.value(0), buttons.value(1), buttons.value(2), 0, escapeButton);
}

QString CalendarFolderActions::chooseIcsFile()
{
    return getSelectedFile(&m_page, tr("Open ICS"), QString(), tr("ICS File (*.ics)"));
}

void CalendarFolderActions::initContextMenu()
{
    m_menu = new LibUi::PopupMenu(&m_page);
    // The list is indexed by Entry, with DeleteCalendar as the highest value. setEntries() uses
    // every slot without a null check, so each entry needs its action before the call at the end
    // of this method.
    m_actions.resize(DeleteCalendar + 1);
    const auto make = [this](Entry entry, const QString& text, int codePoint, void (CalendarFolderActions::*slot)(),
                          const QList<QKeySequence>& keys = {}) {
        // The action belongs to this object and the menu is told not to take it over, because
        // m_actions keeps using the pointer.
        auto* action = new QAction(text, this);
        action->setIcon(LibUi::MakeContextMenuIcon(glyph(codePoint)));
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, slot);
        m_actions[entry] = action;
        m_menu->addActionWithOptions(action, { keys.isEmpty() ? 0u : 1u, LibUi::Menu::TransferOwnership::No });
    };
    // The separators are later found by position: 0 follows Import Event, 1 follows Unsubscribe
    // and 2 follows New Calendar. Adding or moving one changes these numbers.
    const auto separator = [this] { m_separators << m_menu->addSeparator(); };
    make(NewEvent, tr("New Event..."), 0xF271, &CalendarFolderActions::onNewEvent, { QKeySequence(tr("Ctrl+N")) });
    make(ImportEvent, tr("Import Event..."), 0xF56F, &CalendarFolderActions::onImportEvent);
    separator();
    make(RenameCalendar, tr("Rename Calendar..."), 0xF044, &CalendarFolderActions::onRenameFolderClicked,
        { QKeySequence(tr("Ctrl+Shift+R")) });
    LibUi::PopupMenu* colours = m_menu->createMenu(tr("Update Color..."));
    // createMenu() returns the submenu, not the action that opens it. That action is the last one
    // at this moment, so this line must come before the next entry is added.
    m_actions[UpdateColor] = m_menu->menuWidget().actions().last();
    m_colorAction = new ColorPickerWidgetAction(&m_page);
    colours->addActionWithOptions(m_colorAction, { 0, LibUi::Menu::TransferOwnership::No });
    connect(m_colorAction, &ColorPickerWidgetAction::colorChanged, this, [this](int index) {
        onChangeColorClicked(index);
        // The picker is a widget inside the submenu, so the whole menu is closed explicitly once a
        // colour is chosen.
        m_menu->hideTopLevelMenu();
    });
    make(Share, tr("Share..."), 0xF1E0, &CalendarFolderActions::onChangeAclClicked);
    make(Unsubscribe, tr("Unsubscribe"), 0xF273, &CalendarFolderActions::onUnsub);
    separator();
    make(NewCalendar, tr("New Calendar..."), 0xF65E, &CalendarFolderActions::actionCreateCalendar,
        { QKeySequence(tr("Ctrl+Shift+N")) });
    separator();
    make(DeleteCalendar, tr("Delete Calendar..."), 0xF2ED, &CalendarFolderActions::onRemoveFolderClicked,
        { QKeySequence(tr("Ctrl+Shift+Delete")), QKeySequence(tr("Ctrl+Shift+Backspace")) });
    // Starts in the state for "no calendar", so the entries are right before the first selection.
    onCheckCalendarContextMenu(QModelIndex(), QModelIndex());
}

void CalendarFolderActions::onNewEvent()
{
    // Without a callback set by the owner, the entry and its shortcut do nothing.
    if (m_newEvent) {
        m_newEvent();
    }
}

// The tree's current row, whatever its kind: a calendar, or a grouping row without a mailbox.
// There is no fallback when nothing is current.
BaseMailboxItem* CalendarFolderActions::selectedItem() const
{
    return m_tree ? itemAt(m_tree->currentIndex()) : nullptr;
}

// Unlike currentCalendarItem(), this falls back to the first row when nothing is current, so an
// import has a target without a click. The result is still null if that row is not a calendar.
CalendarItem* CalendarFolderActions::selectedCalendarItem() const
{
    if (!m_tree || !m_tree->model()) {
        return nullptr;
    }
    const QModelIndex current = m_tree->currentIndex();
    return dynamic_cast<CalendarItem*>(itemAt(current.isValid() ? current : m_tree->model()->index(0, 0)));
}

// Strict variant for commands that must not act on a calendar the user did not pick.
CalendarItem* CalendarFolderActions::currentCalendarItem() const
{
    return dynamic_cast<CalendarItem*>(selectedItem());
}

void CalendarFolderActions::setEntries(bool visible, bool enabled)
{
    for (QAction* action : qAsConst(m_actions)) {
        action->setVisible(visible);
        action->setEnabled(enabled);
    }
    for (QAction* action : qAsConst(m_separators)) {
        action->setVisible(visible);
    }
}

// Sets the entries for the given row and is meant to be run again whenever the row or its rights
// may have changed. It starts from a uniform state each time, so nothing is left over from the row
// before.
void CalendarFolderActions::onCheckCalendarContextMenu(const QModelIndex& current, const QModelIndex& previous)
{
    Q_UNUSED(previous)
    auto* calendar = dynamic_cast<CalendarItem*>(itemAt(current));
    const auto folder = calendar ? calendar->mailbox() : nullptr;
    if (!folder) {
        // Covers an invalid index and rows that are not calendars: everything is hidden first,
        // then the two creating entries are brought back.
        setEntries(false, false);
        if (m_createEventButton) {
            m_createEventButton->setEnabled(true);
        }
        m_actions[NewEvent]->setEnabled(true);
        m_actions[NewCalendar]->setEnabled(true);
        // An empty tree's menu still offers these two.
        m_actions[NewEvent]->setVisible(true);
        m_actions[NewCalendar]->setVisible(true);
        // Position 2 is the separator directly below New Calendar.
        m_separators.value(2)->setVisible(true);
        return;
    }
    // Everything is switched on first; the lines below only take away what this calendar does not
    // allow.
    setEntries(true, true);
    if (m_createEventButton) {
        m_createEventButton->setEnabled(true);
    }
    m_actions[Unsubscribe]->setVisible(folder->isShared());
    // The user's own calendars skip this and keep their entries enabled, as do shared ones for
    // which no rights are recorded.
    if (folder->isShared() && folder->hasSharedRights()) {
        disableSharedFolderAction(calendar);
    }
    // The picker shows the calendar's present colour when the submenu opens.
    m_colorAction->setIndex(calendar->colorIndex());
}

// Narrows the entries to the user's rights on a shared calendar. The item must have a mailbox; the
// caller has checked that. It expects the entries to be enabled already, since those it does not
// touch keep their state.
void CalendarFolderActions::disableSharedFolderAction(const BaseMailboxItem* item)
{
    const auto folder = item->mailbox();
    const auto rights = folder->sharedRights();
    m_actions[NewCalendar]->setEnabled(rights.testFlag(ACLType::Create));
    // Insert decides about both ways to create an event, the menu entry and the page's button, so
    // they agree.
    m_actions[NewEvent]->setEnabled(rights.testFlag(ACLType::Insert));
    if (m_createEventButton) {
        m_createEventButton->setEnabled(rights.testFlag(ACLType::Insert));
    }
    m_actions[Share]->setEnabled(rights.testFlag(ACLType::Admin));
    bool mayDelete = false;
    // Deleting needs two rights: Delete on the calendar itself and Create on its parent. With
    // Delete here but only Insert on the parent, the entry stays off; a parent without a mailbox
    // also leaves it off.
    if (rights.testFlag(ACLType::Delete)) {
        const BaseMailboxItem* parent = item->parentItem();
        if (parent && parent->isRootShared()) {
            // A top-level calendar of its owner: the owner's account rights decide, and the
            // directory that holds them is not read here, so the entry stays off.
            mayDelete = false;
        } else if (parent && parent->mailbox()) {
            mayDelete = parent->mailbox()->sharedRights().testFlag(ACLType::Create);
        }
    }
    const bool synced = folder->getObjectState() == Kestrune::Environment::ObjectState::osSynced;
    m_actions[DeleteCalendar]->setEnabled(mayDelete);
    // Renaming asks for the same rights as deleting and also for a synchronised folder. The
    // tooltip explains only the second condition.
    m_actions[RenameCalendar]->setEnabled(mayDelete && synced);
    m_actions[RenameCalendar]->setToolTip(
        synced ? QString() : tr("It is not possible to rename Calendar while offline."));
}

// Makes the row under the pointer current before building the menu, because the handlers act on
// the current row and not on the click position.
void CalendarFolderActions::onCalendarContextMenu(const QPoint& pos)
{
    if (!m_tree) {
        return;
    }
    const QModelIndex index = m_tree->indexAt(pos);
    if (!index.isValid()) {
        // A click on empty space drops the current row, so the menu offers just New Event and New
        // Calendar.
        m_tree->setCurrentIndex(QModelIndex());
        m_tree->clearSelection();
    } else if (m_tree->selectionModel()) {
        m_tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    }
    BaseMailboxItem* item = itemAt(index);
    // The row of a sharing user has no mailbox of its own, so the calendar entries make no sense
    // there and it gets a menu about subscriptions instead.
    if (item && item->isRootShared() && !item->mailbox()) {
        std::unique_ptr<LibUi::PopupMenu> menu(createSharedRootContextMenu());
        menu->exec(QCursor::pos());
        return;
    }
    // The check is repeated even if the row was current already, since its rights or sync state
    // may have changed since it was selected.
    onCheckCalendarContextMenu(m_tree->currentIndex(), QModelIndex());
    m_menu->popup(QCursor::pos());
}

// Builds a new menu on each call; the caller takes ownership, and onCalendarContextMenu() deletes
// it as soon as it closes.
LibUi::PopupMenu* CalendarFolderActions::createSharedRootContextMenu()
{
    auto* menu = new LibUi::PopupMenu(&m_page);
    connect(menu->createAction(tr("Modify Subscription...")), &QAction::triggered, this,
        &CalendarFolderActions::onUpdateSub);
    connect(
        menu->createAction(tr("Unsubscribe from User")), &QAction::triggered, this, &CalendarFolderActions::onUnsubAll);
    return menu;
}

void CalendarFolderActions::pleaseSelectCalendar()
{
    StyledMessageBox::critical(&m_page, QStringLiteral("Maerlune"), tr("Please select Calendar."), QMessageBox::Ok);
}

// Asks for a name and a place and, once the dialog is accepted, stores the look of the new
// calendar in the settings. Without an account it does nothing.
void CalendarFolderActions::actionCreateCalendar()
{
    CalendarsManager* calendars = manager();
    if (!calendars) {
        return;
    }
    DialogCalendars list(agent());
    // The first row is the default place. It is replaced by the selected folder if the dialog's
    // list contains that folder.
    QModelIndex parent = list.proxy.index(0, 0);
    if (BaseMailboxItem* current = selectedItem()) {
        // The dialog has its own model, so the tree's index cannot be used there; the folder is
        // searched again by its full name.
        const QModelIndex found = findFolder(&list.proxy, current->fullName());
        if (found.isValid()) {
            parent = found;
        }
    }
    MailboxCreateRenameDialog dialog(calendars, &list.proxy, m_delegate, parent, DialogMode::Create, &m_page);
    dialog.setWindowTitle(tr("Creating new calendar"));
    auto* picker = new CalendarColorPickerWidget(&dialog);
    dialog.addAdditionalWidget(picker);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QString name = dialog.resultName();
    // The settings are keyed by calendar name, so an empty name must not be written.
    if (name.isEmpty()) {
        qInfo().noquote() << QStringLiteral("Scope variable '%1': empty!").arg(QStringLiteral("calendarName"));
        return;
    }
    if (const auto settings = calendars->calendarSettings()) {
        const int index = picker->index();
        // The chosen index is stored twice, as the colour's text and as the number itself, and
        // both must come from the same index. The selection flag makes the new calendar a checked
        // one from the start.
        settings->setCalendarColor(name, CalendarsManager::getCalendarColor(index).name());
        settings->setCalendarIndex(name, index);
        settings->setCalendarSelection(name, true);
    }
}

void CalendarFolderActions::onRenameFolderClicked()
{
    BaseMailboxItem* current = selectedItem();
    if (!current) {
        pleaseSelectCalendar();
        return;
    }
    CalendarsManager* calendars = manager();
    // The shortcut can arrive while the entry is disabled, so the rights and sync rule kept in the
    // action is checked again.
    if (!calendars || !m_actions[RenameCalendar]->isEnabled()) {
        return;
    }
    DialogCalendars list(agent());
    const QModelIndex found = findFolder(&list.proxy, current->fullName());
    // A folder that the dialog's filter leaves out has no row there, so there is nothing to
    // rename.
    if (!found.isValid()) {
        return;
    }
    MailboxCreateRenameDialog dialog(calendars, &list.proxy, m_delegate, found, DialogMode::Rename, &m_page);
    dialog.setWindowTitle(tr("Renaming %1 calendar").arg(current->fullName()));
    dialog.exec();
}

// Called by the menu's colour picker with the chosen index. The model stores it under the
// calendar's full name; before a model is set, the choice has no effect.
void CalendarFolderActions::onChangeColorClicked(int index)
{
    CalendarItem* calendar = currentCalendarItem();
    if (!calendar) {
        pleaseSelectCalendar();
        return;
    }
    if (m_calendarModel) {
        m_calendarModel->saveCalendarColor(calendar->fullName(), index);
    }
}

void CalendarFolderActions::onRemoveFolderClicked()
{
    BaseMailboxItem* item = selectedItem();
    // A missing selection gets a message, while a selected row that cannot be deleted ends
    // silently further down.
    if (!m_tree || !m_tree->currentIndex().isValid()) {
        pleaseSelectCalendar();
        return;
    }
    CalendarsManager* calendars = manager();
    // The key sequences reach a disabled entry too: they must not delete what it forbids.
    if (!item || !item->mailbox() || !calendars || !m_actions[DeleteCalendar]->isEnabled()) {
        return;
    }
    const auto settings = calendars->calendarSettings();
    // The extra sentence appears only when the calendar to be deleted is the configured main one;
    // without settings it is left out.
    const QString extra = settings && item->fullName() == settings->mainCalendarName()
        ? tr("(The deleted calendar is the main one, the main calendar will be replaced with the default one.)")
        : QString();
    // The box shows plain text: the folder name is quoted, never marked up.
    const QString text = tr("Are you sure you want to delete \u201c%1\u201d folder? It will also delete all nested "
                            "Calendar folders and all Events in them. This action is permanent!")
                             .arg(item->fullName());
    // Position 0 is Delete and position 1 is Cancel, which Escape also gives. Changing the order
    // of the buttons means changing both numbers.
    if (ask(tr("Removing Calendar folder"), extra.isEmpty() ? text : text + QLatin1Char('\n') + extra,
            { tr("Delete"), tr("Cancel") }, 1)
        == 0) {
        calendars->removeMailbox(item->mailbox());
    }
}

void CalendarFolderActions::onChangeAclClicked()
{
    BaseMailboxItem* item = selectedItem();
    if (!m_tree || !m_tree->currentIndex().isValid()) {
        pleaseSelectCalendar();
        return;
    }
    CalendarsManager* calendars = manager();
    // A grouping row can be current but has no access list to edit.
    if (!item || !item->mailbox()) {
        qWarning().noquote() << QStringLiteral("Current '%1' equal nullptr!").arg(QStringLiteral("CalendarItem"));
        return;
    }
    // On a shared calendar the entry is enabled only with the Admin right, so this keeps others
    // from opening the dialog.
    if (!calendars || !m_actions[Share]->isEnabled()) {
        return;
    }
    const auto folder = item->mailbox();
    ACLDialog dialog(calendars->domainType(), item->fullName(), folder->getAcl(), &m_page);
    if (dialog.exec() == QDialog::Accepted) {
        // The manager receives the complete new list as well as the difference from the old one,
        // and whether subfolders are included.
        calendars->updateMailboxACL(folder, dialog.result(), dialog.difference(), dialog.subfoldersChecked());
    }
}

void CalendarFolderActions::subscribeCalendar()
{
    // Works only as a slot of a button's signal; a direct call has no sender and returns here.
    auto* button = qobject_cast<QAbstractButton*>(sender());
    if (!button) {
        return;
    }
    // Both branches give the button's top right corner on the screen. pos() is relative to the
    // parent, so the parent does the mapping: a button at (10, 5) that is 30 wide gives (40, 5) in
    // the parent.
    const QPoint corner = button->parentWidget()
        ? button->parentWidget()->mapToGlobal(button->pos()) + QPoint(button->width(), 0)
        : button->mapToGlobal(QPoint(button->width(), 0));
    showSubscriptionPanel(SubscribeWidgetFactory::create(manager(), &m_page), corner);
}

void CalendarFolderActions::onUpdateSub()
{
    if (BaseMailboxItem* item = selectedItem()) {
        // Reached from a menu and not from a button, so the panel opens at the pointer. The row's
        // name tells the panel which subscription to start from.
        showSubscriptionPanel(SubscribeWidgetFactory::create(manager(), item->fullName(), &m_page), QCursor::pos());
    }
}

void CalendarFolderActions::onUnsub()
{
    // This uses the lookup with the fallback, so without a current row the first calendar of the
    // tree is meant.
    CalendarItem* calendar = selectedCalendarItem();
    if (CalendarsManager* calendars = manager(); calendar && calendars) {
        calendars->removeSubscription(calendar->fullName());
    }
}

void CalendarFolderActions::onUnsubAll()
{
    BaseMailboxItem* item = selectedItem();
    if (CalendarsManager* calendars = manager(); item && calendars) {
        // The row stands for a user, so its name is first turned into the subscriptions that
        // belong to it, and these are removed in one call.
        calendars->removeSubscription(calendars->subscriptionsFor(item->fullName()));
    }
}

void CalendarFolderActions::onImportEvent()
{
    const QString path = chooseIcsFile();
    // An empty path means that the file dialog was cancelled.
    if (path.isEmpty()) {
        return;
    }
    // The file is read on a pool thread (a file of many thousand events takes seconds); the
    // page shows how far it is and can cancel it.
    auto* watcher = new QFutureWatcher<IcsFileReader::Result>(this);
    // The range 0 to 0 shows a busy bar until the reader reports a real range.
    auto* progress = new QProgressDialog(tr("Reading the calendar file..."), tr("Cancel"), 0, 0, &m_page);
    progress->setWindowModality(Qt::WindowModal);
    // Files read within half a second show no dialog.
    progress->setMinimumDuration(500);
    // All connections are made before setFuture() below; a short read could otherwise finish
    // before anyone listens.
    connect(watcher, &QFutureWatcherBase::progressRangeChanged, progress, &QProgressDialog::setRange);
    connect(watcher, &QFutureWatcherBase::progressValueChanged, progress, &QProgressDialog::setValue);
    connect(progress, &QProgressDialog::canceled, watcher, &QFutureWatcherBase::cancel);
    // A cancelled read ends here too, so this is the one place where the watcher and the dialog
    // are released.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, progress, path]() {
        watcher->deleteLater();
        progress->deleteLater();
        // result() may be used only if a result exists; a cancelled or empty read stops before it.
        if (watcher->isCanceled() || watcher->future().resultCount() == 0) {
            return;
        }
        uploadIcsFile(path, watcher->result().events);
    });
    watcher->setFuture(IcsFileReader::read(path));
}

// Uploads the file itself; the parsed events serve to check that there is something to import and
// to supply one for the command. The target calendar is read here, after the file has been read,
// so it is the one current at that time.
void CalendarFolderActions::uploadIcsFile(
    const QString& path, const QVector<QSharedPointer<Kestrune::Calendars::CalendarEvent>>& events)
{
    // Only a file that holds events is sent; the server reads every event of it.
    CalendarItem* calendar = selectedCalendarItem();
    auto* account = agent();
    if (events.isEmpty() || !calendar || !account || !account->activeSession()) {
        return;
    }
    // The name is copied because the tree item may be gone by the time the upload completes.
    const QString calendarName = calendar->fullName();
    auto* upload = new UploadManager(account->getConnectionInfo(), this, account->activeSession()->networkAccess());
    upload->setLocalPath(path);
    // A file with 300 events still means one upload and one command: the first event fills the
    // command and the upload id refers to the whole file. The captured shared pointer keeps that
    // event alive until then.
    connect(upload, &UploadManager::complete, this,
        [this, upload, calendarName, event = events.first()](const QString& uploadId) {
            upload->deleteLater();
            // Looked up again, since the account can change during the upload; without a manager
            // the command is not created.
            CalendarsManager* calendars = manager();
            event->setCalendarName(calendarName);
            if (auto* command = calendars
                    ? calendars->createEventCommand<Kestrune::Calendars::CalendarEventImportCommand>(
                        event, false, QString())
                    : nullptr) {
                // The id must be set before exec(), as it links the command to the uploaded file.
                command->setUploadId(uploadId);
                command->exec();
            }
        });
    // Completion, an error and a stop each release the upload, so a finished one does not stay
    // until the page closes.
    connect(upload, &UploadManager::exceptionReceived, upload, &QObject::deleteLater);
    connect(upload, &UploadManager::stopped, upload, &QObject::deleteLater);
    // An upload that does not start is released here directly, without relying on one of the
    // signals above.
    if (!upload->start()) {
        upload->deleteLater();
    }
}
