/*
 * Builds the task page and turns what the user does there into calls on the current account's
 * TaskManagerBridge. Tasks flow from the bridge's model into m_taskProxy, which the table reads
 * directly and the list reads through m_categoryModel; m_selection ties both views together and
 * feeds taskViewer. Changes start in a menu, a delegate, a shortcut or the viewer, pass through a
 * doSet, change or toggle method and leave as queued payloads, or go to the composer held by
 * m_services. When the account changes, onAgentChanged swaps the source models and the bridge
 * connections; releaseBridge lets go of a bridge before it disappears.
 */
#include "Forms/Tasks/TaskWidget.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "ComposeSdk.h"
#include "Forms/Tasks/Bridge/TaskBridges.h"
#include "Forms/Tasks/Bridge/TaskManagerBridge.h"
#include "Forms/Tasks/Composer/ItemViewSelectionController.h"
#include "Forms/Tasks/Composer/SmartFilterButton.h"
#include "Forms/Tasks/Composer/TaskHelper.h"
#include "Forms/Tasks/Embeds/TaskComposeSdkImplementation.h"
#include "Forms/Tasks/OfflineActions/TaskExceptions.h"
#include "Forms/Tasks/TaskContextMenu.h"
#include "Forms/Tasks/TaskDelegates.h"
#include "Forms/Tasks/TaskFolderActions.h"
#include "Forms/Tasks/TaskPageServices.h"
#include "Forms/Tasks/TaskPageWidgets.h"
#include "Forms/Tasks/TaskViewWidget.h"
#include "Forms/Tasks/Views/ListViewCategoryModel.h"
#include "Forms/UtilityClasses/CollapseButton.h"
#include "Forms/UtilityClasses/FrameBorderStyle.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/SearchWidgetBase.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Forms/UtilityClasses/TextBubbleWidget.h"
#include "Logging/Logger.h"
#include "Logging/LoggerRegistry.h"
#include "Tasks/TaskManager.h"
#include "Transactions/FutureThen.h"
#include "Utils/Gui/ThemeManager.h"
#include <LibCore/QPromise.h>
#include <LibUi/TranslatedTexts.h>

#include <LibAssertion/Assert.h>
#include <LibItemViews/CategorizedListView.h>
#include <LibUi/ContextMenuIcon.h>
#include <LibUi/ContextMenuWrappers.h>
#include <LibUi/PopupMenu.h>
#include <LibUi/ToolbarButton.h>

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

using namespace TasksUi;
using Futures::Then;

namespace {

Kestrune::Logger Log()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

// The policy for the publish, accept and move calls below: both bits together, so a change is
// saved to the database as well as executed.
constexpr TaskManagerBridge::ActionPolicy Queued
    = TaskManagerBridge::ActionPolicy(TaskManagerBridge::SaveToDatabase | TaskManagerBridge::Execute);

// Gives callers a future that has already ended without a result, so a method that cannot start
// its read still returns something that can be waited on.
template <typename T>
QFuture<T> CancelledFuture()
{
    // The three reports are all needed: without the last one the future would count as still
    // running, and a watcher on it would wait for a finish that does not come.
    QFutureInterface<T> none;
    none.reportStarted();
    none.reportCanceled();
    none.reportFinished();
    return none.future();
}

LibUi::ToolbarButton* ToolbarButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* button = new LibUi::ToolbarButton(parent);
    button->setObjectName(name);
    button->setText(text);
    return button;
}

// Wraps the line in a layout of its own, since the margins that keep it off the toolbar's edges
// belong to a layout and not to the frame. The line is returned so that the caller can give it an
// object name.
QFrame* VerticalLine(QWidget* parent, QHBoxLayout* into)
{
    auto* box = new QHBoxLayout;
    box->setSpacing(0);
    box->setContentsMargins(5, 8, 5, 8);
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    box->addWidget(line);
    into->addLayout(box);
    return line;
}

// Sends a priority change as an edit of the task: the payload is first built from the task itself,
// then the mailbox, priority and organiser are set over it. The caller must have checked the
// bridge and the item's list.
void PublishPriority(TaskManagerBridge& bridge, const TaskItem& item, Tasks::Priority priority)
{
    PublishActionPayload payload = PublishActionPayload::ConstructForEdit(item.task());
    payload.mailbox = item.mailbox();
    payload.priority = priority;
    payload.organizer = Kestrune::Mail::Address(item.organizer().userName, item.organizer().realName);
    bridge.publish(std::move(payload), Queued);
}

// Sends a new deadline, or takes the deadline away when the date is null. The date and time are
// read as local time and sent as UTC: 18:00 picked in a zone three hours ahead of UTC leaves as
// 15:00. A valid date with an invalid time counts as midnight, which is how QDateTime treats that
// pair.
void PublishDeadline(TaskManagerBridge& bridge, const TaskItem& item, const QDate& date, const QTime& time)
{
    PublishActionPayload payload = PublishActionPayload::ConstructForEdit(item.task());
    payload.mailbox = item.mailbox();
    // "No Date" comes as a null date: the task loses its deadline.
    payload.deadline = date.isValid() ? QDateTime(date, time, Qt::LocalTime).toUTC() : QDateTime();
    payload.organizer = Kestrune::Mail::Address(item.organizer().userName, item.organizer().realName);
    bridge.publish(std::move(payload), Queued);
}

// Chooses between two kinds of message by the user's part in the task. An organiser publishes the
// task again with a new completion; anyone else sends an acceptance that carries a participation
// status and asks for a reply. Choosing the status the task already has sends nothing.
void SetStatus(TaskManagerBridge& bridge, const TaskItem& item, TaskStatus::Status status)
{
    if (status == item.status()) {
        return;
    }
    // Completion follows from the status alone: Completed gives 100, InProcess gives 50 and the
    // remaining statuses give 0. A task that stood at another percentage therefore loses that
    // figure once its status is changed here.
    const int completion = status == TaskStatus::Completed ? 100 : status == TaskStatus::InProcess ? 50 : 0;
    if (item.task().isOrganizer) {
        PublishActionPayload payload = PublishActionPayload::ConstructForEdit(item.task());
        payload.mailbox = item.mailbox();
        payload.completion = static_cast<quint8>(completion);
        bridge.publish(std::move(payload), Queued);
        return;
    }
    AcceptActionPayload payload;
    payload.mailbox = item.mailbox();
    payload.partstat = TaskStatus::GetPartstatFromStatus(status);
    payload.sendReply = true;
    // The acceptance names the existing task by mailbox, uid and item uid, because unlike the
    // publish above it does not start from a payload built out of the task.
    payload.object = AcceptExistingObjectData { item.mailbox(), item.uid(), completion, item.itemUid() };
    bridge.accept(std::move(payload), Queued);
}

// The uid belongs to the source mailbox, so both travel together in the payload; the target is
// just a mailbox name.
void QueueMove(TaskManagerBridge& bridge, const TaskItem& item, const QString& mailbox)
{
    MoveActionPayload payload;
    payload.sourceMailbox = item.mailbox();
    payload.targetMailbox = mailbox;
    payload.uid = item.uid();
    bridge.move(std::move(payload), Queued);
}

} // namespace

// Shows the task menu for one task outside the page's own selection, using the bridge it is handed
// instead of the current one. It answers the deadline, priority, status, list and remove requests;
// edit, assignee and duplicate requests are connected in doTaskContextMenu and not here. The
// parent is also the context of the connections, so it must not be null, or Qt refuses to connect
// them.
void TaskWidget::RunEmbeddedTaskMenu(TaskManagerBridge* bridge, const TaskItem& item, QWidget* parent)
{
    // An item whose list is gone has nothing to act on, the same test that the page's doSet
    // methods make.
    if (!bridge || !item.projectItem()) {
        return;
    }
    // exec() runs a nested event loop, during which the account and its bridge can go away. The
    // handlers hold a guarded pointer and a copy of the item, so a choice made after that does
    // nothing instead of reaching a deleted bridge.
    QPointer<TaskManagerBridge> target(bridge);
    TaskContextMenu menu(*bridge, { item.task() }, parent);
    QObject::connect(&menu, &TaskContextMenu::deadlineChangeRequest, parent, [target, item](const QDateTime& deadline) {
        if (target) {
            PublishDeadline(*target, item, deadline.date(), deadline.time());
        }
    });
    QObject::connect(&menu, &TaskContextMenu::priorityChangeRequest, parent, [target, item](Tasks::Priority priority) {
        if (target) {
            PublishPriority(*target, item, priority);
        }
    });
    QObject::connect(&menu, &TaskContextMenu::changeStatusRequest, parent, [target, item](TaskStatus::Status status) {
        if (target) {
            SetStatus(*target, item, status);
        }
    });
    QObject::connect(&menu, &TaskContextMenu::changeProjectRequest, parent, [target, item](const QString& list) {
        if (target) {
            QueueMove(*target, item, list);
        }
    });
    QObject::connect(&menu, &TaskContextMenu::removeRequest, parent, [target, item] {
        if (target) {
            target->autoRemoveTask(item.task());
        }
    });
    menu.exec();
}

void ProxyFolderManager::createMailbox(const QString& name)
{
    // With no callback set the request is dropped without a word; calling an empty std::function
    // would throw.
    if (createCallback) {
        createCallback(name);
    }
}

void ProxyFolderManager::renameMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox, const QString& newName)
{
    if (renameCallback) {
        renameCallback(std::move(mailbox), newName);
    }
}

// Sets the page up in an order that later steps depend on: widgets first, then models and views,
// then the shared selection, and last the account, the filter and the stored settings. Without
// services from the caller the page makes its own and remembers in m_ownServices that it has to
// delete them.
TaskWidget::TaskWidget(QWidget* parent, TaskPageServices* services)
    : ModuleWidget(parent)
    , m_taskModel(new TaskListModel(this))
    , m_taskProxy(new TaskProxyModel(this))
    , m_services(services ? services : new TaskPageServices(this))
    , m_ownServices(!services)
    , m_bridges(m_services->bridges())
{
    // Registered under their names so that values of these types can be carried by queued
    // connections and looked up by name at run time.
    qRegisterMetaType<TaskStatus::Status>("TaskStatus::Status");
    qRegisterMetaType<Tasks::Priority>("Tasks::Priority");
    qRegisterMetaType<TaskListModel::Column>("TaskListModel::Column");
    buildForm();
    // The button is made in buildForm, so this call has to come after it.
    setUndockButton(btnUndock);

    auto* find = new QShortcut(QKeySequence(Qt::CTRL + Qt::Key_F), this);
    // The window context lets Ctrl+F work wherever the focus is in the window, not just when it is
    // on this page's own widget.
    find->setContext(Qt::WindowShortcut);
    connect(find, &QShortcut::activated, this, [this] { searchWidget->getLineEdit()->setFocus(); });
    connect(searchWidget->getLineEdit(), &QLineEdit::textChanged, m_taskProxy, &TaskProxyModel::setStringFilter);

    const QList<QPair<SmartFilterButton*, quint16>> glyphs { { btnAll, 0xF07B }, { btnBucket, 0xF01C },
        { btnToday, 0xF783 }, { btnUpcoming, 0xF073 }, { btnNoDeadline, 0xF187 }, { btnCompleted, 0xF14A } };
    for (const auto& [button, glyph] : glyphs) {
        button->setIconCode(LibFontAwesome::Glyph(glyph));
    }
    // In an exclusive group one click toggles two buttons, the old one off and the new one on, so
    // the slot runs twice. That does no harm: it reads the group's checked button and not the
    // arguments, and applies the same filter both times.
    connect(bgSmartFilters, &QButtonGroup::idToggled, this, &TaskWidget::onSmartFilterClicked);
    buildViewMenu();
    buildFilterMenu();
    // Replaces Qt's built-in scroll bar menu: with the custom policy a right click emits a signal,
    // and nothing here listens to it. The search covers children at any depth, so it has to run
    // after buildForm has made the views.
    for (QScrollBar* bar : findChildren<QScrollBar*>()) {
        bar->setContextMenuPolicy(Qt::CustomContextMenu);
    }

    makeCollapseButton(btnCollapseView);
    connect(btnCollapseView, &LibUi::AbstractButton::toggled, this, &TaskWidget::onCollapseView);
    btnCreateTask->setFontAwesomeIcon(LibFontAwesome::Glyph(0xF271));
    // buildForm forbids folding for the splitter's panes in general; this exempts the first one,
    // the list column. Without it onCollapseView could not bring the column to width 0, as the
    // splitter would hold it at its minimum.
    splitter->setCollapsible(0, true);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 100);
    connect(splitter, &QSplitter::splitterMoved, this, &TaskWidget::onSplitterMoved);

    // The task lists are read again every two minutes while the page is shown.
    m_listsAgain.setInterval(2 * 60 * 1000);
    connect(&m_listsAgain, &QTimer::timeout, this, &TaskWidget::readListsAgain);

    taskViewer->hide();
    taskViewer->setMinimumWidth(320);
    // The viewer's completion flag is dropped on purpose of the signature: toggleTaskCompletion
    // reads the task again and works from what it finds there.
    connect(taskViewer, &TaskViewWidget::toggleCompletion, this,
        [this](const QString& mailbox, int uid, bool) { toggleTaskCompletion(mailbox, uid); });
    connect(taskViewer, &TaskViewWidget::editRequested, this, &TaskWidget::onTaskEditClicked);
    connect(taskViewer, &TaskViewWidget::changeStatus, this, &TaskWidget::changeTaskStatus);
    taskViewerPages->setCurrentWidget(taskViewerPlaceholder);

    // Until an account's bridge is there the proxy reads the page's own model, which nothing in
    // this class fills. The views thus have a valid model with its columns from the start, and the
    // table header can be sized before sign-in.
    m_taskProxy->setSourceModel(m_taskModel);
    m_taskProxy->setFilter(TaskProxyModel::All);
    // The folder actions get a function and not a bridge, so they ask for the current bridge when
    // they need it and hold no stale one after an account change. They must exist before
    // initProjectTreeView, which hands them the tree.
    m_folderActions = new TaskFolderActions(*this, [this] { return currentBridge(); });
    connect(m_folderActions, &TaskFolderActions::listPressed, this, &TaskWidget::onProjectClicked);
    initProjectTreeView();
    initTaskListView();
    initTaskTableView();
    // The table and the list sit on different models, so one selection cannot simply be shared.
    // This one lives on m_taskProxy and is linked to the list's own selection through
    // m_categoryModel. Both init calls must come first: the list has its selection model only
    // after setModel, and the table accepts a selection model only if it is on the table's own
    // model.
    m_selection = new LinkedItemSelectionModel(m_taskProxy, listView->selectionModel(), m_categoryModel);
    m_selection->setParent(this);
    connect(m_selection, &QItemSelectionModel::selectionChanged, this, &TaskWidget::onTaskSelectionChanged);
    tableView->setSelectionModel(m_selection);

    auto* remove = new QShortcut(QKeySequence::Delete, this);
    remove->setContext(Qt::WindowShortcut);
    connect(remove, &QShortcut::activated, this, &TaskWidget::onRemoveTaskShortcut);
    btnCreateFolder->setIcon(LibFontAwesome::Glyph(0xF055));
    connect(btnCreateFolder, &QAbstractButton::clicked, this, &TaskWidget::onCreateProject);

    AgentManager* agents = AgentManager::instance();
    connect(agents, &AgentManager::currentAgentChanged, this, &TaskWidget::onAgentChanged);
    // The two signals work as a pair: releaseBridge detaches the page from a bridge that is about
    // to go, and onAgentChanged attaches it to whatever bridge is current afterwards.
    connect(m_bridges, &TaskBridges::bridgeAboutToBeRemoved, this, &TaskWidget::releaseBridge);
    connect(m_bridges, &TaskBridges::bridgesChanged, this, &TaskWidget::onAgentChanged);
    // The badge's count is the services': they count with no page made.
    connect(m_services, &TaskPageServices::unreadCountChanged, this, &TaskWidget::unreadCountChanged);
    connect(btnCreateTask, &LibUi::AbstractButton::clicked, this, &TaskWidget::createTask);
    // The order matters: the account supplies the models, then the filter chosen in buildForm is
    // applied to them, and the stored settings come last so that saved widths win over the
    // defaults set by the init methods.
    onAgentChanged();
    onSmartFilterClicked();
    loadSettings();

    QLineEdit* line = searchWidget->getLineEdit();
    line->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(line, &QWidget::customContextMenuRequested, this, [line](const QPoint& pos) {
        // createStandardContextMenu hands its menu over to the caller, hence the owning pointer.
        // The popup is declared after it and is therefore destroyed first, while the menu it was
        // built from still exists.
        std::unique_ptr<QMenu> menu(line->createStandardContextMenu());
        LibUi::PopupMenu popup(menu.get(), line);
        popup.exec(line->mapToGlobal(pos));
    });
}

// Takes the page apart from the outside in: settings are saved while the widgets still hold their
// sizes, then the views drop their models, then the proxies drop the bridge's models, and only
// then may the services go.
TaskWidget::~TaskWidget()
{
    saveSettings();
    clearConnections();
    // The views let go of the models before the bridges go.
    listView->setModel(nullptr);
    tableView->setModel(nullptr);
    treeViewFolders->setModel(nullptr);
    // Back to the page's own model. If a bridge is released while the services are deleted below,
    // releaseBridge no longer finds its model in the proxies and leaves the selection and the
    // viewer's contents alone.
    m_taskProxy->setSourceModel(m_taskModel);
    if (m_treeProxy) {
        m_treeProxy->setSourceModel(nullptr);
    }
    // Services passed in by the caller belong to the caller and stay. The page's own are its
    // QObject children, but deleting them here ends them while the page's members are still alive,
    // instead of later in the base class destructor.
    if (m_ownServices) {
        delete m_services;
    }
    // currentBridge and unreadCount test m_services for null, so a late call gets no bridge and a
    // count of 0.
    m_services = nullptr;
    m_bridges = nullptr;
}

// Creates the widgets and layouts; the models, the behaviour and most of the icons are added by
// the constructor afterwards. The object names are more than labels: the style sheet at the end
// selects by them, and onSmartFilterClicked finds its preset by them.
void TaskWidget::buildForm()
{
    setObjectName(QStringLiteral("TaskWidget"));
    resize(978, 797);
    auto* page = new QVBoxLayout(this);
    page->setObjectName(QStringLiteral("verticalLayout_4"));
    page->setSpacing(0);
    page->setContentsMargins(0, 0, 0, 0);

    auto* toolbar = new QFrame(this);
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setFixedHeight(60);
    auto* bar = new QHBoxLayout(toolbar);
    bar->setSpacing(8);
    bar->setContentsMargins(8, 0, 12, 0);
    btnCollapseView = ToolbarButton(QStringLiteral("btnCollapseView"), QString(), toolbar);
    bar->addWidget(btnCollapseView);
    searchWidget = new SearchWidgetBase(toolbar);
    searchWidget->setObjectName(QStringLiteral("searchWidget"));
    searchWidget->setMinimumWidth(260);
    bar->addWidget(searchWidget);
    bar->addStretch();
    // Texts registered here are set again when the language changes. QT_TR_NOOP just marks a
    // string for translation and returns it untranslated, which is what set() needs; a text passed
    // through tr() directly is fixed when the form is built.
    auto* texts = new LibUi::TranslatedTexts(this, "TaskWidget");
    btnCreateTask = ToolbarButton(QStringLiteral("btnCreateTask"), QString(), toolbar);
    texts->set(btnCreateTask, "text", QT_TR_NOOP("Create"));
    bar->addWidget(btnCreateTask);
    VerticalLine(toolbar, bar)->setObjectName(QStringLiteral("line_3"));
    btnViewSelector = ToolbarButton(QStringLiteral("btnViewSelector"), QString(), toolbar);
    texts->set(btnViewSelector, "text", QT_TR_NOOP("View"));
    bar->addWidget(btnViewSelector);
    btnFilter = ToolbarButton(QStringLiteral("btnFilter"), QString(), toolbar);
    texts->set(btnFilter, "text", QT_TR_NOOP("Filter"));
    bar->addWidget(btnFilter);
    VerticalLine(toolbar, bar)->setObjectName(QStringLiteral("line_5"));
    btnUndock = ToolbarButton(QStringLiteral("btnUndock"), tr("Undock"), toolbar);
    bar->addWidget(btnUndock);
    page->addWidget(toolbar);

    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setLineWidth(0);
    // Turns folding off for the panes as a default; the constructor and the two view activation
    // methods then switch it on for single panes.
    splitter->setChildrenCollapsible(false);
    // On a small screen the list column gives way (it is collapsible) rather than the window
    // growing past the screen: the splitter asks only for the task views and the details.
    splitter->setMinimumWidth(232 + 320 + 8);
    page->addWidget(splitter);

    // A widget created with the splitter as parent becomes its next pane, so the order of creation
    // is the order on screen: list column, task views, details. Code elsewhere relies on the list
    // column being first, through setCollapsible(0, ...) and sizes().first().
    frameFilters = new QFrame(splitter);
    frameFilters->setObjectName(QStringLiteral("frameFilters"));
    // This minimum is also the width at which onCollapseView opens the column again.
    frameFilters->setMinimumWidth(260);
    auto* filters = new QVBoxLayout(frameFilters);
    filters->setSpacing(0);
    filters->setContentsMargins(0, 0, 0, 0);
    auto* smart = new QFrame(frameFilters);
    smart->setObjectName(QStringLiteral("frameSmartFilters"));
    smart->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* smartLayout = new QVBoxLayout(smart);
    smartLayout->setSpacing(0);
    smartLayout->setContentsMargins(0, 0, 0, 16);
    bgSmartFilters = new QButtonGroup(this);
    bgSmartFilters->setObjectName(QStringLiteral("bgSmartFilters"));
    // Makes one smart filter button and adds it to both the layout and the group, so the order of
    // the calls below is the order on screen. The name given must have an entry in the preset map
    // of onSmartFilterClicked.
    const auto smartButton = [&](const QString& name, const char* source) {
        auto* button = new SmartFilterButton(smart);
        button->setObjectName(name);
        texts->set(button, "text", source);
        smartLayout->addWidget(button);
        bgSmartFilters->addButton(button);
        return button;
    };
    btnAll = smartButton(QStringLiteral("btnAll"), QT_TR_NOOP("All"));
    btnBucket = smartButton(QStringLiteral("btnBucket"), QT_TR_NOOP("Копилка"));
    btnToday = smartButton(QStringLiteral("btnToday"), QT_TR_NOOP("Today"));
    btnUpcoming = smartButton(QStringLiteral("btnUpcoming"), QT_TR_NOOP("Upcoming"));
    btnNoDeadline = smartButton(QStringLiteral("btnNoDeadline"), QT_TR_NOOP("No Deadline"));
    btnCompleted = smartButton(QStringLiteral("btnCompleted"), QT_TR_NOOP("Completed"));
    // The group is not connected yet, so this check runs no slot; the constructor calls
    // onSmartFilterClicked itself once the models are in place.
    btnAll->setChecked(true);
    filters->addWidget(smart);
    treeViewFolders = new QTreeView(frameFilters);
    treeViewFolders->setObjectName(QStringLiteral("treeViewFolders"));
    treeViewFolders->setFrameShape(QFrame::NoFrame);
    treeViewFolders->setFrameShadow(QFrame::Plain);
    filters->addWidget(treeViewFolders);
    auto* folderBar = new QFrame(frameFilters);
    folderBar->setObjectName(QStringLiteral("frameFolderToolbar"));
    folderBar->setFixedHeight(42);
    auto* folderLayout = new QHBoxLayout(folderBar);
    folderLayout->setSpacing(8);
    folderLayout->setContentsMargins(9, 8, 9, 8);
    folderLayout->addStretch();
    btnCreateFolder = new QFontIconButton(folderBar);
    btnCreateFolder->setObjectName(QStringLiteral("btnCreateFolder"));
    btnCreateFolder->setFixedSize(24, 24);
    btnCreateFolder->setIconSize(QSize(20, 20));
    btnCreateFolder->setToolTip(tr("Create Project"));
    folderLayout->addWidget(btnCreateFolder);
    filters->addWidget(folderBar);

    auto* container = new QFrame(splitter);
    container->setObjectName(QStringLiteral("taskViewContainer"));
    auto* views = new QVBoxLayout(container);
    views->setSpacing(0);
    views->setContentsMargins(0, 0, 0, 0);
    auto* statusBar = new QFrame(container);
    statusBar->setObjectName(QStringLiteral("taskViewStatusBar"));
    statusBar->setFixedHeight(40);
    auto* statusLayout = new QHBoxLayout(statusBar);
    statusLayout->setSpacing(8);
    statusLayout->setContentsMargins(16, 0, 8, 0);
    lblStatus = new QLabel(tr("[ current date ]"), statusBar);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    // The label also shows list names, which users can type. As plain text a name with angle
    // brackets in it appears as written instead of being taken for markup.
    lblStatus->setTextFormat(Qt::PlainText);
    QFont statusFont = lblStatus->font();
    statusFont.setPixelSize(16);
    statusFont.setWeight(QFont::DemiBold);
    lblStatus->setFont(statusFont);
    statusLayout->addWidget(lblStatus);
    statusLayout->addStretch();
    new FrameBorderStyle(ThemeManager::instance()->color(ColorName::FgLine), *statusBar);
    views->addWidget(statusBar);
    stackedWidget = new QStackedWidget(container);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    listView = new LibItemViews::CategorizedListView(stackedWidget);
    listView->setObjectName(QStringLiteral("listView"));
    listView->setFrameShape(QFrame::NoFrame);
    tableView = new QTableView(stackedWidget);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setFrameShape(QFrame::NoFrame);
    tableView->setFrameShadow(QFrame::Plain);
    stackedWidget->addWidget(listView);
    stackedWidget->addWidget(tableView);
    views->addWidget(stackedWidget);

    // Two pages share the details pane: the viewer and a notice that no task is selected.
    // Selection and account changes switch between them with setCurrentWidget.
    taskViewerPages = new QStackedWidget(splitter);
    taskViewerPages->setObjectName(QStringLiteral("taskViewerPages"));
    taskViewer = new TaskViewWidget(taskViewerPages);
    taskViewer->setObjectName(QStringLiteral("taskViewer"));
    taskViewerPlaceholder = new QFrame(taskViewerPages);
    taskViewerPlaceholder->setObjectName(QStringLiteral("taskViewerPlaceholder"));
    auto* placeholderLayout = new QVBoxLayout(taskViewerPlaceholder);
    auto* placeholderText = new QLabel(taskViewerPlaceholder);
    texts->set(placeholderText, "text", QT_TR_NOOP("No Task Selected"));
    placeholderText->setObjectName(QStringLiteral("taskViewerPlaceholderText"));
    placeholderText->setAlignment(Qt::AlignCenter);
    placeholderLayout->addWidget(placeholderText);
    taskViewerPages->addWidget(taskViewer);
    taskViewerPages->addWidget(taskViewerPlaceholder);

    // The theme's colours, the dark one included.
    ThemeManager* theme = ThemeManager::instance();
    // The placeholders stand for the main text colour (%1), the background (%2), the secondary
    // text (%3) and lines (%4). The four are passed to one arg() call, which fills them in
    // together, so their order there must match these numbers.
    setStyleSheet(
        QStringLiteral("#TaskWidget, #taskViewContainer, #taskViewerPages, #taskViewerPlaceholder, #toolbar,"
                       " #taskViewer, #taskViewer QScrollArea, #taskViewer QScrollArea > QWidget > QWidget"
                       " { background-color: %2; }"
                       "QTreeView, QTableView, QListView { color: %1; background-color: %2; border: none; }"
                       "QHeaderView::section { font-size: 12px; color: %3; background-color: %2; border: none;"
                       " border-bottom: 1px solid %4; padding-left: 8px; }"
                       "#frameFilters, #frameSmartFilters, #frameFolderToolbar { background-color: %2; }"
                       "#taskViewStatusBar { background-color: %2; }"
                       "#lblStatus, #taskViewerPlaceholderText, #taskViewer QLabel { color: %1; }"
                       "#splitter::handle { background-color: %4; width: 1px; }"
                       "QFontIconButton { color: %3; border: none; background: transparent; }")
            .arg(theme->colorString(ColorName::TxtMain), theme->colorString(ColorName::BgLight),
                theme->colorString(ColorName::TxtAlt), theme->colorString(ColorName::FgLine)));
}

// --- Accounts ----------------------------------------------------------------------------------

TaskManagerBridge* TaskWidget::currentBridge() const
{
    return m_services ? m_services->currentBridge() : nullptr;
}

int TaskWidget::unreadCount() const
{
    return m_services ? m_services->unreadCount() : 0;
}

void TaskWidget::aboutToQuit()
{
    // The open composers are asked about their changes, and what is kept is written.
    TaskPageServices::aboutToQuit();
}

// Cuts the page loose from a bridge that is about to be removed; the bridge and its models still
// exist at this point. Afterwards the proxies hold neither of its models, so the next
// onAgentChanged sees a different model and does a full switch.
void TaskWidget::releaseBridge(TaskManagerBridge* bridge)
{
    if (!bridge) {
        return;
    }
    // The bridge leaving may belong to an account that is not on screen. Then the selection, the
    // shown task and the connections stay as they are.
    if (m_taskProxy->sourceModel() == bridge->taskModel()) {
        // The selection is cleared first, while its indexes still point into the old source model.
        m_selection->clearSelection();
        m_taskProxy->setSourceModel(m_taskModel);
        taskViewer->clear();
        taskViewerPages->setCurrentWidget(taskViewerPlaceholder);
        clearConnections();
    }
    if (m_treeProxy && m_treeProxy->sourceModel() == bridge->treeProjectModel()) {
        m_treeProxy->setSourceModel(nullptr);
    }
    taskViewer->setBridge(nullptr);
}

// Brings the page in line with the current account; it can be called again at no cost when nothing
// has changed. It runs at construction, when the current agent changes and when the set of bridges
// changes.
void TaskWidget::onAgentChanged()
{
    // Comes before the early return, so that with no bridge left the page also stops listening to
    // the previous one.
    clearConnections();
    TaskManagerBridge* bridge = currentBridge();
    if (!bridge) {
        // Having no bridge is normal while nobody is signed in; it is logged just when there is an
        // agent that ought to have one.
        if (AgentManager::instance()->getCurrentAgent()) {
            KLOG_WARNING(Log(), "Bridge doesn't exist!");
        }
        taskViewer->setBridge(nullptr);
        return;
    }
    // When the same bridge is still current, for example because another account's bridge was
    // added, the models stay and the user keeps the selection and the open task.
    if (m_taskProxy->sourceModel() != bridge->taskModel()) {
        m_selection->clearSelection();
        m_taskProxy->setSourceModel(bridge->taskModel());
        m_treeProxy->setSourceModel(bridge->treeProjectModel());
        // A newly set model shows its branches closed, so they are opened here; rows that arrive
        // later are handled by the rowsInserted connection in makeConnections.
        treeViewFolders->expandAll();
        taskViewerPages->setCurrentWidget(taskViewerPlaceholder);
        taskViewer->clear();
    }
    // Done on both paths, with or without a new model. The main mailbox is the one the proxy needs
    // to know as the inbox, and a later change of it arrives through taskboxUpdated.
    m_taskProxy->setInbox(bridge->settings()->mainMailbox());
    makeConnections();
    // Also needed when the model has not changed, since releaseBridge takes the viewer's bridge
    // away whichever bridge is leaving.
    taskViewer->setBridge(bridge);
}

// Connects the page to the current bridge and keeps the handles in m_connections. Call
// clearConnections first, as onAgentChanged does: going from account A to B and back would
// otherwise leave two connections to A, and B would still be able to refresh the viewer.
void TaskWidget::makeConnections()
{
    TaskManagerBridge* bridge = currentBridge();
    if (!bridge) {
        return;
    }
    m_connections << connect(
        bridge, &TaskManagerBridge::taskboxUpdated, this, [this](const QString& name) { m_taskProxy->setInbox(name); });
    m_connections << connect(
        bridge->treeProjectModel(), &QAbstractItemModel::rowsInserted, treeViewFolders, &QTreeView::expandAll);
    if (Tasks::TaskManager* manager = bridge->manager()) {
        m_connections << connect(
            manager, &Tasks::TaskManager::update, this, [this](const QString& mailbox, const Tasks::Task& task) {
                // The manager reports updates of tasks in general, so those that are not the task
                // on show are skipped here. The match is made on mailbox and origUid, while the
                // read below uses uid; the two numbers are not interchangeable.
                if (mailbox != taskViewer->mailbox() || task.origUid != taskViewer->origUid()) {
                    return;
                }
                TaskManagerBridge* current = currentBridge();
                if (!current) {
                    return;
                }
                // The read finishes later, and the viewer may be gone by then; the guarded pointer
                // turns a late answer into nothing. A failed read is ignored and leaves the task
                // as it was shown.
                QPointer<TaskViewWidget> viewer(taskViewer);
                Then(
                    current->fetchTaskItem(task.mailbox, task.uid), this,
                    [viewer](const TaskItem& item) {
                        if (viewer) {
                            viewer->setTask(item);
                        }
                    },
                    [](const QException*) {});
            });
    }
}

// Only the connections made by makeConnections are cut. Those made in the constructor last as long
// as the page.
void TaskWidget::clearConnections()
{
    for (const auto& connection : qAsConst(m_connections)) {
        disconnect(connection);
    }
    m_connections.clear();
}

// --- Settings and the list column ----------------------------------------------------------------

void TaskWidget::loadSettings()
{
    GuiApplicationSettings* settings = GuiApplicationSettings::instance();
    // A stored number that is neither view is ignored, so a damaged setting cannot reach the cast
    // to View.
    const int view = settings->value(QStringLiteral("Tasks/View"), 0).toInt();
    if (view == ListView || view == TableView) {
        setCurrentView(static_cast<View>(view));
    }
    settings->loadSettings(QList<QObject*> { splitter, tableView }, QStringLiteral("Tasks"), false);
    // The button has to match the sizes just restored. With sizes of 0, 600 and 320 the list
    // column is folded and the button is checked; with 0, 0 and 0 nothing has been measured yet
    // and it stays unchecked.
    const int pane = splitter->indexOf(frameFilters);
    const QList<int> sizes = splitter->sizes();
    // A splitter neither laid out nor given stored sizes has all its sizes 0: its column is not
    // folded, it has just not been measured yet.
    const bool measured = std::any_of(sizes.begin(), sizes.end(), [](int size) { return size > 0; });
    // Blocks the toggled signal, because here the button follows the splitter; onCollapseView
    // would otherwise run and set the sizes in turn.
    const QSignalBlocker blocker(btnCollapseView);
    btnCollapseView->setChecked(measured && (pane < 0 || pane >= sizes.size() || sizes.at(pane) == 0));
}

void TaskWidget::saveSettings()
{
    GuiApplicationSettings* settings = GuiApplicationSettings::instance();
    settings->setValue(QStringLiteral("Tasks/View"), static_cast<int>(m_view));
    settings->saveSettings(QList<QObject*> { splitter, tableView }, false);
}

// Folds the list column to 0 or opens it at its minimum width. The tests on the present size keep
// it from touching a splitter that is already in the wanted state, as happens when the user drags
// the column shut and onSplitterMoved then checks the button.
void TaskWidget::onCollapseView(bool checked)
{
    const QList<int> sizes = splitter->sizes();
    if (sizes.isEmpty()) {
        return;
    }
    if (checked && sizes.first() != 0) {
        splitter->setSizes({ 0 });
    } else if (!checked && sizes.first() == 0) {
        splitter->setSizes({ frameFilters->minimumWidth() });
    }
}

void TaskWidget::onSplitterMoved(int pos, int index)
{
    Q_UNUSED(index)
    btnCollapseView->setChecked(pos == 0);
}

void TaskWidget::spawnFloatingMessage(const QString& text)
{
    SpawnMessageBubble(this, text);
}

// Strips the made-up root from a list's full name together with the one separator character after
// it. If the root were called "Root", then "Root/Work" would give "Work", a plain "Work" would
// stay as it is, and the root's own name would give an empty string.
QString TaskWidget::ListName(const QString& name)
{
    const QString root = ProjectItem::FakeRootName();
    return name.startsWith(root) ? name.mid(root.size() + 1) : name;
}

// Prepares the tree with a sorted proxy that has no source yet; onAgentChanged puts the account's
// list model behind it. For that reason this must run before the constructor's first call to
// onAgentChanged.
void TaskWidget::initProjectTreeView()
{
    delete m_treeProxy;
    m_treeProxy = new TreeProjectProxyModel(this);
    m_treeProxy->sort(0, Qt::AscendingOrder);
    treeViewFolders->setModel(m_treeProxy);
    treeViewFolders->setItemDelegate(new ProjectDelegate(this));
    treeViewFolders->setHeaderHidden(true);
    treeViewFolders->setUniformRowHeights(true);
    treeViewFolders->setExpandsOnDoubleClick(false);
    connect(treeViewFolders, &QTreeView::clicked, this, &TaskWidget::onProjectClicked);
    // The list menu: the folder actions open it on the tree's context requests.
    m_folderActions->setTreeView(treeViewFolders);
}

// Switches the page from a smart filter to one list. The made-up root is no list, so a click on it
// returns before anything changes and the current filter stays.
void TaskWidget::onProjectClicked(const QModelIndex& index)
{
    if (index.data(TreeProjectModel::FakeRootRole).toBool()) {
        return;
    }
    {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted
        // first. The blocker keeps idToggled from reaching onSmartFilterClicked, which would find
        // no checked button, hit its assertion and set the filter back to all tasks. Exclusivity
        // returns the next time a smart filter is chosen.
        const QSignalBlocker blocker(bgSmartFilters);
        bgSmartFilters->setExclusive(false);
        if (QAbstractButton* checked = bgSmartFilters->checkedButton()) {
            checked->setChecked(false);
        }
    }
    // Cleared before the filter changes, so no task stays selected that the new list does not
    // show.
    m_selection->clearSelection();
    const QString fullName = index.data(BaseMailboxItemModel::FullNameRole).toString();
    // The role holds a pointer to the base mailbox type; the cast gives null for an item that is
    // not a task list, and such an item is not filtered by.
    auto* item
        = dynamic_cast<ProjectItem*>(index.data(BaseMailboxItemModel::MailboxItemRole).value<BaseMailboxItem*>());
    if (!item) {
        return;
    }
    // No tasks are created from here in a shared list. Choosing a smart filter enables the button
    // again.
    btnCreateTask->setEnabled(!item->isShared());
    m_taskProxy->setMailbox(fullName);
    m_taskProxy->invalidate();
    lblStatus->setText(index.data(TreeProjectModel::DisplayNameRole).toString());
}

void TaskWidget::onProjectContextMenu(const QPoint& pos)
{
    m_folderActions->openListMenu(pos);
}

void TaskWidget::onCreateProject()
{
    m_folderActions->createList();
}

void TaskWidget::onProjectRename(const QModelIndex& index)
{
    m_folderActions->renameList(index);
}

void TaskWidget::onProjectRemove(const QModelIndex& index)
{
    m_folderActions->removeList(index);
}

void TaskWidget::onProjectUpdateColor(const QModelIndex& index, int colorIndex)
{
    m_folderActions->setListColor(index, colorIndex);
}

// --- Views, filters and selection --------------------------------------------------------------

void TaskWidget::setCurrentView(View view)
{
    if (view == ListView) {
        // m_view is set before the activation method runs and is what saveSettings stores.
        // onTaskSelectionChanged reads it to decide whether an empty details pane is hidden or
        // shows the placeholder.
        m_view = ListView;
        onListViewActivated();
    } else if (view == TableView) {
        m_view = TableView;
        onTableViewActivated();
    }
}

// In the list view the details pane stays visible and cannot be folded; with nothing selected it
// shows the placeholder. The table view does the opposite, as it needs the width.
void TaskWidget::onListViewActivated()
{
    stackedWidget->setCurrentWidget(listView);
    btnViewSelector->setFontAwesomeIcon(LibFontAwesome::Glyph(0xF022));
    splitter->setCollapsible(splitter->indexOf(taskViewerPages), false);
    // A task let go in the table only hid the pane there: the list shows no details of it.
    if (!m_selection || !m_selection->hasSelection()) {
        taskViewerPages->setCurrentWidget(taskViewerPlaceholder);
    }
    taskViewerPages->show();
}

void TaskWidget::onTableViewActivated()
{
    stackedWidget->setCurrentWidget(tableView);
    btnViewSelector->setFontAwesomeIcon(LibFontAwesome::Glyph(0xF0DB));
    splitter->setCollapsible(splitter->indexOf(taskViewerPages), true);
    // The table hides the whole pane when no task is selected, so the placeholder page is not used
    // here.
    taskViewerPages->setVisible(m_selection && m_selection->hasSelection());
}

// Puts the list on m_categoryModel, a sorted layer over m_taskProxy that groups the tasks. Indexes
// from this view belong to that layer and must be mapped back before they are used with the proxy.
void TaskWidget::initTaskListView()
{
    new ItemViewSelectionController(listView);
    delete m_listDelegate;
    m_listDelegate = new TaskListDelegate(this);
    connect(m_listDelegate, &TaskListDelegate::toggleCompletion, this, &TaskWidget::toggleTaskCompletion);
    m_categoryModel = new ListViewCategoryModel(this);
    m_categoryModel->setSourceModel(m_taskProxy);
    m_categoryModel->sort(0, Qt::AscendingOrder);
    listView->setMouseTracking(true);
    listView->setCategoryPainter(new TaskCategoryPainter);
    listView->setModel(m_categoryModel);
    listView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listView->setSelectionBehavior(QAbstractItemView::SelectRows);
    listView->setItemDelegate(m_listDelegate);
    listView->setContextMenuPolicy(Qt::CustomContextMenu);
    // This width and the viewer's 320 are two parts of the 560 the splitter asks for in buildForm
    // (232 + 320 + 8), so the three places have to change together.
    listView->setMinimumWidth(232);
    // Mapped to m_taskProxy, so that onTaskDoubleClicked gets the same kind of index from the list
    // as from the table.
    connect(listView, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex& index) { onTaskDoubleClicked(m_categoryModel->mapToSource(index)); });
    connect(listView, &QWidget::customContextMenuRequested, this, &TaskWidget::onTaskContextMenuRequested);
}

void TaskWidget::initTaskTableView()
{
    new ItemViewSelectionController(tableView);
    delete m_tableDelegate;
    m_tableDelegate = new TaskTableDelegate(tableView, this);
    connect(m_tableDelegate, &TaskTableDelegate::toggleCompletion, this, &TaskWidget::toggleTaskCompletion);
    // The model must be set before the header is sized below, because a header has no sections
    // without one.
    tableView->setModel(m_taskProxy);
    tableView->setMouseTracking(true);
    tableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView->setGridStyle(Qt::NoPen);
    tableView->setShowGrid(false);
    // Turning sorting on sorts at once by the header's present column. What gets sorted is
    // m_taskProxy itself, which the list view reads too, so a click on a table header also reaches
    // the rows under m_categoryModel.
    tableView->setSortingEnabled(true);
    tableView->setItemDelegate(m_tableDelegate);
    tableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    tableView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    tableView->setContextMenuPolicy(Qt::CustomContextMenu);
    tableView->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    connect(tableView, &QAbstractItemView::doubleClicked, this, &TaskWidget::onTaskDoubleClicked);
    connect(tableView, &QWidget::customContextMenuRequested, this, &TaskWidget::onTaskContextMenuRequested);
    QHeaderView* vertical = tableView->verticalHeader();
    vertical->setSectionResizeMode(QHeaderView::Fixed);
    vertical->setDefaultSectionSize(44);
    vertical->hide();
    QHeaderView* header = tableView->horizontalHeader();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this, &TaskWidget::onTableHeaderContextMenu);
    header->setFixedHeight(50);
    header->setMinimumSectionSize(80);
    header->setSectionsMovable(true);
    // Columns can be dragged into another order, except the first one, which keeps its place.
    header->setFirstSectionMovable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(true);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A default width; the table's stored state is loaded later, at the end of the constructor,
    // and can replace it.
    header->resizeSection(TaskListModel::Subject, 320);
}

void TaskWidget::buildViewMenu()
{
    btnViewSelector->setMenuButtonDecorative(true);
    btnViewSelector->setPopupMode(LibUi::AbstractButton::PopupMode::MenuButtonPopup);
    LibUi::PopupMenu* menu = btnViewSelector->menu();
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    const QList<std::tuple<int, QString, quint16>> layouts { { ListView, tr("List"), 0xF022 },
        { TableView, tr("Table"), 0xF0DB } };
    for (const auto& [view, title, glyph] : layouts) {
        QAction* action = menu->createAction(title, LibUi::MakeContextMenuIcon(LibFontAwesome::Glyph(glyph)));
        action->setCheckable(true);
        action->setChecked(view == m_view);
        action->setData(view);
        group->addAction(action);
    }
    connect(menu, &LibUi::PopupMenu::triggered, this, [this, group](QAction* action) {
        setCurrentView(static_cast<View>(action->data().toUInt()));
        Q_UNUSED(group)
    });
}

// Builds the filter button and its menu, which steer each other. A click with no flag set opens
// the menu, since there is nothing to filter by yet; ticking an entry applies it; closing the menu
// without a tick releases the button. Unchecking the button lifts the filter but keeps the ticks
// in m_userFilter, so the next click applies them again.
void TaskWidget::buildFilterMenu()
{
    btnFilter->setFontAwesomeIcon(LibFontAwesome::Glyph(0xF0B0));
    btnFilter->setPopupMode(LibUi::AbstractButton::PopupMode::MenuButtonPopup);
    btnFilter->setCheckable(true);
    btnFilter->setMenuButtonDecorative(false);
    LibUi::PopupMenu* menu = btnFilter->menu();
    menu->setObjectName(QStringLiteral("filterMenu"));
    menu->setUseAlternativeCheckbox(true);
    // The menu stays open after a click so that several filters can be ticked in one go; the
    // result is judged in the aboutToHide handler.
    menu->setCloseOnTrigger(false);
    menu->addSection(tr("Filters"));
    // Takes a pointer to a member of UserFilter, so one piece of code serves the four flags. A new
    // filter needs its entry call here and its flag in anyFlag below, or the button would release
    // itself with that filter ticked.
    const auto entry = [this, menu](const QString& title, bool TaskProxyModel::UserFilter::*flag) {
        QAction* action = menu->createAction(title, QIcon());
        action->setCheckable(true);
        action->setChecked(m_userFilter.*flag);
        connect(action, &QAction::toggled, this, [this, flag](bool on) {
            m_userFilter.*flag = on;
            // Ticking an entry while the button is up has to press it, or the button would not
            // show that a filter is in force. If it is already down this emits nothing, which is
            // why the filter is applied separately on the next statement.
            btnFilter->setChecked(true);
            updateTasksUserFilter();
        });
    };
    entry(tr("My Tasks"), &TaskProxyModel::UserFilter::myTasks);
    entry(tr("No Assignee"), &TaskProxyModel::UserFilter::noAssignee);
    menu->addSeparator();
    entry(tr("High Priority"), &TaskProxyModel::UserFilter::highPriority);
    menu->addSeparator();
    entry(tr("Has Attachments"), &TaskProxyModel::UserFilter::hasAttachments);
    const auto anyFlag = [this] {
        return m_userFilter.myTasks || m_userFilter.noAssignee || m_userFilter.highPriority
            || m_userFilter.hasAttachments;
    };
    connect(btnFilter, &LibUi::AbstractButton::toggled, this, [this, anyFlag](bool checked) {
        if (!checked) {
            m_taskProxy->clearCustomFilter();
        } else if (anyFlag()) {
            updateTasksUserFilter();
        } else {
            btnFilter->popupMenu();
        }
    });
    connect(menu, &LibUi::PopupWidget::aboutToHide, this, [this, anyFlag] {
        if (!anyFlag()) {
            // Releasing the button emits toggled, and that handler clears the custom filter.
            btnFilter->setChecked(false);
        }
    });
}

void TaskWidget::updateTasksUserFilter()
{
    m_taskProxy->setFilter(m_userFilter);
    // Decides again which rows are let through without sorting them anew, which is enough here
    // because the order does not depend on these flags.
    m_taskProxy->invalidateFilter();
}

// Applies the checked smart filter and undoes what onProjectClicked did: exclusivity returns, the
// tree's selection goes, the mailbox filter is lifted and tasks can be created again. The
// constructor also calls it directly to set the first filter.
void TaskWidget::onSmartFilterClicked()
{
    bgSmartFilters->setExclusive(true);
    // Keyed by the object names from buildForm, not by the button texts, which change with the
    // language. A renamed button is not found here and ends in the assertion below.
    static const QMap<QString, TaskProxyModel::FilterPreset> presets {
        { QStringLiteral("btnAll"), TaskProxyModel::All },
        { QStringLiteral("btnBucket"), TaskProxyModel::Inbox },
        { QStringLiteral("btnToday"), TaskProxyModel::Today },
        { QStringLiteral("btnUpcoming"), TaskProxyModel::Upcoming },
        { QStringLiteral("btnNoDeadline"), TaskProxyModel::NoDeadline },
        { QStringLiteral("btnCompleted"), TaskProxyModel::Completed },
    };
    QAbstractButton* checked = bgSmartFilters->checkedButton();
    TaskProxyModel::FilterPreset preset = TaskProxyModel::All;
    if (checked && presets.contains(checked->objectName())) {
        preset = presets.value(checked->objectName());
    } else {
        LibAssertion::Assert(false, "false", "Assert not reached!", LIBASSERTION_LOCATION);
    }
    // The group is connected before the constructor has made the selection, hence the test; the
    // tree likewise has no selection model until it gets a model.
    if (m_selection) {
        m_selection->clearSelection();
    }
    if (treeViewFolders->selectionModel()) {
        treeViewFolders->selectionModel()->clearSelection();
    }
    // The list filter goes before the preset is set, so that the preset covers the tasks of more
    // than one list.
    m_taskProxy->clearMailboxFilter();
    m_taskProxy->setFilter(preset);
    m_taskProxy->invalidate();
    btnCreateTask->setEnabled(true);
    if (checked) {
        lblStatus->setText(checked->text());
    }
}

void TaskWidget::showEvent(QShowEvent* event)
{
    ModuleWidget::showEvent(event);
    // A further show event while the timer is running neither restarts it nor reads the lists
    // again. On the first one they are read at once, because the timer's first tick is two minutes
    // away.
    if (!m_listsAgain.isActive()) {
        m_listsAgain.start();
        readListsAgain();
    }
}

void TaskWidget::hideEvent(QHideEvent* event)
{
    // A hidden page makes no requests; the next showEvent finds the timer stopped and catches up
    // at once.
    m_listsAgain.stop();
    ModuleWidget::hideEvent(event);
}

void TaskWidget::readListsAgain()
{
    TaskManagerBridge* bridge = currentBridge();
    Kestrune::Environment::XIMSSAgent* agent = bridge ? bridge->agent() : nullptr;
    // Signed out or still signing in, the lists come with the sign-in.
    if (!agent || agent->state() != Kestrune::Environment::XIMSSAgent::Authorized)
        return;
    if (auto* tasks = agent->getPlugin<Tasks::TaskManager>())
        tasks->readMailboxList();
}

void TaskWidget::changeEvent(QEvent* event)
{
    // The status line names the chosen filter: in the new language, as its button does (the
    // buttons' texts are set again before this).
    if (event->type() == QEvent::LanguageChange && bgSmartFilters && lblStatus) {
        // With a list chosen no smart filter is checked, and the status line keeps the list's
        // name, which needs no translation.
        if (QAbstractButton* checked = bgSmartFilters->checkedButton())
            lblStatus->setText(checked->text());
    }
    ModuleWidget::changeEvent(event);
}

void TaskWidget::onTableHeaderContextMenu()
{
    QHeaderView* header = tableView->horizontalHeader();
    LibUi::PopupMenu menu(this);
    menu.setObjectName(QStringLiteral("tableHeaderMenu"));
    for (int i = 0; i < header->count(); ++i) {
        const int column = header->visualIndex(i);
        if (column == 0) {
            continue;
        }
        QAction* action = menu.createAction(m_taskProxy->headerData(column, Qt::Horizontal).toString(), QIcon());
        action->setData(QVariant::fromValue(static_cast<TaskListModel::Column>(column)));
        action->setCheckable(true);
        action->setChecked(!header->isSectionHidden(column));
    }
    // Stays open so that several columns can be switched one after another.
    menu.setCloseOnTrigger(false);
    connect(&menu, &LibUi::PopupMenu::triggered, this, [this, header](QAction* action) {
        const int column = action->data().canConvert<TaskListModel::Column>()
            ? static_cast<int>(action->data().value<TaskListModel::Column>())
            : 0;
        if (action->isChecked()) {
            tableView->hideColumn(column);
        } else {
            tableView->showColumn(column);
            if (header->sectionSize(column) < 80) {
                header->resizeSection(column, 80);
            }
        }
    });
    menu.exec(QCursor::pos());
}

// Follows the shared selection, so it serves both views. The argument holds the rows this change
// added and not the whole selection; a change that just takes rows out arrives with it empty.
void TaskWidget::onTaskSelectionChanged(const QItemSelection& selected)
{
    if (m_view == TableView) {
        taskViewerPages->setVisible(!selected.isEmpty());
    } else {
        taskViewerPages->show();
        if (selected.isEmpty()) {
            taskViewerPages->setCurrentWidget(taskViewerPlaceholder);
        }
    }
    // With several rows added at once the details show the first of them. An empty change stops
    // here, as the pane has been dealt with above.
    const QModelIndexList indexes = selected.indexes();
    if (indexes.isEmpty() || !indexes.first().isValid()) {
        return;
    }
    const TaskItem item = indexes.first().data(TaskListModel::TaskItemRole).value<TaskItem>();
    KLOG_DEBUG(Log(), "Selection moved to {}", item.subject());
    taskViewerPages->setCurrentWidget(taskViewer);
    taskViewer->setTask(item);
    // A task that cannot be shown (its list is gone) leaves the placeholder.
    if (!item.projectItem()) {
        taskViewerPages->setCurrentWidget(taskViewerPlaceholder);
    }
}

// Wraps an item the model already holds in a finished future, so that callers handle it just like
// a task that has to be read first. An invalid index gives a cancelled future.
QFuture<TaskItem> TaskWidget::fetchTask(const QModelIndex& index)
{
    if (!index.isValid() || !index.model()) {
        return CancelledFuture<TaskItem>();
    }
    LibCore::QPromise<TaskItem> promise;
    promise.addResult(index.data(TaskListModel::TaskItemRole).value<TaskItem>());
    promise.finish();
    return promise.future();
}

// Reads the task through the current bridge; without one the future comes back cancelled, so the
// change methods below need no check of their own.
QFuture<TaskItem> TaskWidget::fetchTask(const QString& mailbox, quint32 uid)
{
    TaskManagerBridge* bridge = currentBridge();
    if (!bridge) {
        KLOG_WARNING(Log(), "Bridge for current user is not valid!");
        return CancelledFuture<TaskItem>();
    }
    return bridge->fetchTaskItem(mailbox, uid);
}

// Opens the task for editing unless its list is gone or shared. doEditTask adds the last
// condition, that the user is the task's organiser.
void TaskWidget::onTaskDoubleClicked(const QModelIndex& index)
{
    QPointer<TaskWidget> page(this);
    Then(
        fetchTask(index), this,
        [page](const TaskItem& item) {
            if (page && item.projectItem() && !item.projectItem()->isShared()) {
                page->doEditTask(item);
            }
        },
        [](const QException*) {});
}

void TaskWidget::onTaskEditClicked()
{
    // The viewer shows a task from the selection, so its edit request is treated as a double click
    // on the first selected cell.
    const QModelIndexList selected = m_selection->selectedIndexes();
    if (!selected.isEmpty() && selected.first().isValid()) {
        onTaskDoubleClicked(selected.first());
    }
}

void TaskWidget::createTask()
{
    TaskManagerBridge* bridge = currentBridge();
    if (!bridge) {
        return;
    }
    TaskComposeSdkImplementation::Draft draft;
    const TaskProxyModel::FilterPreset preset = m_taskProxy->filter();
    if (preset == TaskProxyModel::Today || preset == TaskProxyModel::Upcoming) {
        draft.deadline = QDateTime(QDateTime::currentDateTimeUtc().date(), QTime(0, 0), Qt::LocalTime);
    }
    // A task made while a list is open goes into that list; under a smart filter, which has no
    // single list, it goes to the account's main mailbox.
    draft.mailbox = preset == TaskProxyModel::Mailbox ? m_taskProxy->mailbox() : bridge->settings()->mainMailbox();
    // The composer is shared through the services and may still hold another account's bridge, so
    // the bridge is set before each use.
    m_services->composer()->setBridge(bridge);
    m_services->composer()->composeTask(draft);
}

// --- Task menu and actions ---------------------------------------------------------------------

QList<TaskItem> TaskWidget::selectedItems() const
{
    QList<TaskItem> items;
    // selectedRows gives one index per row. selectedIndexes would give one per cell, and in the
    // table a task would then appear once for every column.
    for (const QModelIndex& index : m_selection->selectedRows(0)) {
        items << index.data(TaskListModel::TaskItemRole).value<TaskItem>();
    }
    return items;
}

void TaskWidget::onTaskContextMenuRequested(const QPoint& pos)
{
    // One slot serves both views, so the sender tells which was clicked; it has to be reached
    // through a signal, as a direct call has no sender. The position just tests whether a task was
    // hit, and the menu then works on the selection.
    auto* view = qobject_cast<QAbstractItemView*>(sender());
    if (!view || !view->indexAt(pos).isValid()) {
        return;
    }
    doTaskContextMenu();
}

// Opens the menu for the selected tasks. Most choices go to every selected task, while edit and
// duplicate take the first one. The handlers hold copies of the items, so a model that refreshes
// while the menu is open cannot pull them away.
void TaskWidget::doTaskContextMenu()
{
    TaskManagerBridge* bridge = currentBridge();
    if (!bridge) {
        return;
    }
    const QList<TaskItem> items = selectedItems();
    QList<Tasks::Task> tasks;
    for (const TaskItem& item : items) {
        // All or nothing: one task that the user does not organise keeps the menu from opening for
        // the whole selection. onRemoveTaskShortcut follows the same rule.
        if (!item.task().isOrganizer) {
            return;
        }
        tasks << item.task();
    }
    if (items.isEmpty()) {
        return;
    }
    const TaskItem first = items.first();
    TaskContextMenu menu(*bridge, tasks, this);
    connect(&menu, &TaskContextMenu::editRequest, this, [this, first] { doEditTask(first); });
    connect(&menu, &TaskContextMenu::deadlineChangeRequest, this, [this, items](const QDateTime& deadline) {
        for (const TaskItem& item : items) {
            doSetTaskDeadline(item, deadline.date(), deadline.time());
        }
    });
    connect(&menu, &TaskContextMenu::priorityChangeRequest, this, [this, items](Tasks::Priority priority) {
        for (const TaskItem& item : items) {
            doSetTaskPriority(item, priority);
        }
    });
    connect(&menu, &TaskContextMenu::changeAssigneeRequest, this,
        [this, items](const Kestrune::Calendars::Attendee& attendee) {
            for (const TaskItem& item : items) {
                doSetTaskAssignee(item, attendee);
            }
        });
    connect(&menu, &TaskContextMenu::changeStatusRequest, this, [this, items](TaskStatus::Status status) {
        for (const TaskItem& item : items) {
            doSetTaskStatus(item, status);
        }
    });
    connect(&menu, &TaskContextMenu::duplicateRequest, this, [this, first] { doDuplicateTask(first); });
    connect(&menu, &TaskContextMenu::changeProjectRequest, this, [this, items](const QString& list) {
        for (const TaskItem& item : items) {
            doSetTaskProject(item, list);
        }
    });
    connect(&menu, &TaskContextMenu::removeRequest, this, [this, items] { doRemoveTasks(items); });
    menu.exec();
}

void TaskWidget::onRemoveTaskShortcut()
{
    const QList<TaskItem> items = selectedItems();
    for (const TaskItem& item : items) {
        if (!item.task().isOrganizer) {
            return;
        }
    }
    doRemoveTasks(items);
}

void TaskWidget::doSetTaskPriority(const TaskItem& item, Tasks::Priority priority)
{
    TaskManagerBridge* bridge = currentBridge();
    // Shared by the doSet methods: the bridge is looked up when the change is made, and an item
    // whose list is gone is left alone.
    if (!bridge || !item.projectItem()) {
        return;
    }
    PublishPriority(*bridge, item, priority);
}

void TaskWidget::doSetTaskDeadline(const TaskItem& item, const QDate& date, const QTime& time)
{
    TaskManagerBridge* bridge = currentBridge();
    if (!bridge || !item.projectItem()) {
        return;
    }
    PublishDeadline(*bridge, item, date, time);
}

void TaskWidget::doSetTaskAssignee(const TaskItem& item, const Kestrune::Calendars::Attendee& attendee)
{
    TaskManagerBridge* bridge = currentBridge();
    if (!bridge || !item.projectItem()) {
        return;
    }
    // Another edit of the whole task, built as in PublishPriority, with the assignee's address put
    // in.
    PublishActionPayload payload = PublishActionPayload::ConstructForEdit(item.task());
    payload.mailbox = item.mailbox();
    payload.assignee = attendee.getAddress();
    bridge->publish(std::move(payload), Queued);
}

void TaskWidget::doSetTaskStatus(const TaskItem& item, TaskStatus::Status status)
{
    TaskManagerBridge* bridge = currentBridge();
    if (bridge && item.projectItem()) {
        SetStatus(*bridge, item, status);
    }
}

void TaskWidget::doSetTaskProject(const TaskItem& item, const QString& mailbox)
{
    TaskManagerBridge* bridge = currentBridge();
    if (bridge && item.projectItem()) {
        QueueMove(*bridge, item, mailbox);
    }
}

// Asks once for the whole batch and then removes the tasks one by one, so that a failure of one
// does not stop the others.
void TaskWidget::doRemoveTasks(const QList<TaskItem>& items)
{
    TaskManagerBridge* bridge = currentBridge();
    // Nothing selected: nothing to ask about.
    if (!bridge || items.isEmpty()) {
        return;
    }
    // The question is plain text: the subject shows as typed, without markup around it.
    const QString text = items.size() == 1 ? tr("Are you sure you want to delete task %1?").arg(items.first().subject())
                                           : tr("Are you sure you want to delete %n tasks?", "", items.size());
    // The answer is the number of the pressed button: 0 is Delete, and any other value leaves the
    // tasks alone.
    if (StyledMessageBox::question(this, tr("Removing Task"), text, tr("Delete"), tr("Cancel"), QString(), 0, 1) != 0) {
        return;
    }
    QPointer<TaskWidget> page(this);
    for (const TaskItem& item : items) {
        Then(
            bridge->autoRemoveTask(item.task()), this, [] {},
            [page](const QException* error) {
                // A bubble appears for each task the server operation failed on; other kinds of
                // error show nothing. The guard is needed because the answer can arrive after the
                // page has closed.
                if (page && dynamic_cast<const Exceptions::XimssOperationException*>(error)) {
                    page->spawnFloatingMessage(tr("Failed to remove task"));
                }
            });
    }
}

void TaskWidget::doEditTask(const TaskItem& item)
{
    // A task made or changed offline is edited as the views show it: the edit is queued behind
    // the change the server has not confirmed yet, as for events and cards.
    if (!item.task().isOrganizer || !currentBridge()) {
        return;
    }
    m_services->composer()->setBridge(currentBridge());
    m_services->composer()->editTask(item.task());
}

// Opens the composer on a draft copied from the task; nothing is sent from here. The draft gets no
// status or completion, so the copy does not take over the original's progress.
void TaskWidget::doDuplicateTask(const TaskItem& item)
{
    if (!currentBridge()) {
        return;
    }
    TaskComposeSdkImplementation::Draft draft;
    draft.subject = item.subject();
    draft.description = item.description();
    draft.mailbox = item.mailbox();
    draft.deadline = item.deadline();
    // The files still belong to the original task, so its mailbox and uid go along with them to
    // tell where they are found.
    draft.filesMailbox = item.mailbox();
    draft.filesUid = item.uid();
    draft.files = item.files();
    // Without an assignee the draft's own default stays, and no empty one is written over it.
    if (item.hasAssignee()) {
        draft.assignee = item.assignee();
    }
    draft.priority = item.priority();
    m_services->composer()->setBridge(currentBridge());
    m_services->composer()->composeTask(draft);
}

// --- In-place changes --------------------------------------------------------------------------

void TaskWidget::toggleTaskCompletion(const QString& mailbox, int uid)
{
    TaskManagerBridge* bridge = currentBridge();
    if (!bridge) {
        return;
    }
    // The change goes to the account whose task was read, also when another became current.
    QPointer<TaskManagerBridge> reader(bridge);
    Then(
        bridge->fetchTask(mailbox, static_cast<quint32>(uid)), this,
        [reader](const Tasks::Task& task) {
            if (reader) {
                reader->autoToggleCompletion(task);
            }
        },
        [](const QException* error) {
            if (dynamic_cast<const ObjectNotFound*>(error)) {
                qDebug() << "failed to fetch task";
            }
        });
}

// Reads the task as a TaskItem and not as a bare Task, because SetStatus compares the present
// status and needs the item's uid for a reply.
void TaskWidget::changeTaskStatus(const QString& mailbox, int uid, TaskStatus::Status status)
{
    TaskManagerBridge* bridge = currentBridge();
    if (!bridge) {
        return;
    }
    QPointer<TaskWidget> page(this);
    Then(
        bridge->fetchTaskItem(mailbox, static_cast<quint32>(uid)), this,
        [page, status](const TaskItem& item) {
            if (page) {
                page->doSetTaskStatus(item, status);
            }
        },
        [](const QException*) { qDebug() << "failed to fetch task"; });
}

// This method and the two after it follow one pattern: read the task by mailbox and uid, then hand
// it to the matching doSet method. The page is held by a guarded pointer, as it may close before
// the read ends, and a failed read is logged and changes nothing.
void TaskWidget::changeTaskPriority(const QString& mailbox, int uid, Tasks::Priority priority)
{
    QPointer<TaskWidget> page(this);
    Then(
        fetchTask(mailbox, static_cast<quint32>(uid)), this,
        [page, priority](const TaskItem& item) {
            if (page) {
                page->doSetTaskPriority(item, priority);
            }
        },
        [](const QException*) { qDebug() << "failed to fetch task"; });
}

// A null date passes through unchanged and takes the deadline away in PublishDeadline.
void TaskWidget::changeTaskDeadline(const QString& mailbox, int uid, const QDate& date, const QTime& time)
{
    QPointer<TaskWidget> page(this);
    Then(
        fetchTask(mailbox, static_cast<quint32>(uid)), this,
        [page, date, time](const TaskItem& item) {
            if (page) {
                page->doSetTaskDeadline(item, date, time);
            }
        },
        [](const QException*) { qDebug() << "failed to fetch task"; });
}

// Here mailbox is the list the task is in now and project the one it should go to; the uid is
// valid in the first.
void TaskWidget::changeTaskProject(const QString& mailbox, int uid, QString project)
{
    QPointer<TaskWidget> page(this);
    Then(
        fetchTask(mailbox, static_cast<quint32>(uid)), this,
        [page, project](const TaskItem& item) {
            if (page) {
                page->doSetTaskProject(item, project);
            }
        },
        [](const QException*) { qDebug() << "failed to fetch task"; });
}
