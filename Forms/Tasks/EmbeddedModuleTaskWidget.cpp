/*
 * Shows an account's tasks in a compact pane and turns clicks and menu choices into calls on the
 * account's bridge. Rows flow from the bridge's task model through m_proxy, which holds the
 * current choice of tasks, then m_categories, then the list view. setBridge is the one place where
 * the account changes: it drops the old connections and any open details page before it attaches
 * the new model. A null bridge is a normal state, so the handlers test for it first. Reads through
 * the bridge finish later, and their callbacks hold it by QPointer. The provider at the end makes
 * the widget on demand and passes account changes on to it.
 */
#include "Forms/Tasks/EmbeddedModuleTaskWidget.h"

#include "Agent/XIMSSAgent.h"
#include "Forms/Tasks/Bridge/TaskManagerBridge.h"
#include "Forms/Tasks/Composer/CreateTaskWidget.h"
#include "Forms/Tasks/Composer/ItemViewSelectionController.h"
#include "Forms/Tasks/Composer/ProjectPickerWidget.h"
#include "Forms/Tasks/Composer/TaskPlaceholderWidget.h"
#include "Forms/Tasks/Embeds/TaskDay.h"
#include "Forms/Tasks/Models/TaskListModel.h"
#include "Forms/Tasks/Models/TaskProxyModel.h"
#include "Forms/Tasks/TaskDelegates.h"
#include "Forms/Tasks/TaskViewWidget.h"
#include "Forms/Tasks/Views/ListViewCategoryModel.h"
#include "Forms/UtilityClasses/PageController.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QLabelClickable.h"
#include "Forms/UtilityClasses/WidgetPage.h"
#include "Forms/UtilityClasses/WidgetUtils.h"
#include "Tasks/TaskManager.h"
#include "Transactions/FutureThen.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>
#include <LibItemViews/CategorizedListView.h>
#include <LibUi/PopupWidget.h>
#include <LibUi/TranslatedTexts.h>

#include <QException>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace TasksUi {

using Futures::Then;

namespace {

// One runner for the whole process, shared by all the widgets and empty until SetTaskMenuRunner
// fills it. Being a local static, it is made on first use and so does not depend on the order of
// static initialisation.
EmbeddedModuleTaskWidget::TaskMenuRunner& MenuRunner()
{
    static EmbeddedModuleTaskWidget::TaskMenuRunner runner;
    return runner;
}

QFontIconButton* headerButton(QWidget* parent, const char* name, LibFontAwesome::Glyph glyph)
{
    auto* button = new QFontIconButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(24, 28);
    button->setIconSize(QSize(20, 20));
    button->setIcon(glyph);
    return button;
}

} // namespace

// Builds the header, the model chain and the stack, then wires the signals. The call to setBridge
// comes last because it uses the buttons, the proxy, the page controller and the stack.
EmbeddedModuleTaskWidget::EmbeddedModuleTaskWidget(QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabelClickable(this))
    , m_projectButton(headerButton(this, "projectButton", LibFontAwesome::Glyph::AngleDown))
    , m_createButton(headerButton(this, "createButton", LibFontAwesome::Glyph::CalendarPlus))
    , m_stack(new QStackedWidget(this))
    , m_placeholder(new TaskPlaceholderWidget(this))
    , m_list(new LibItemViews::CategorizedListView(this))
    , m_proxy(new TaskProxyModel(this))
    , m_categories(new ListViewCategoryModel(this))
    , m_delegate(new TaskListDelegate(this))
    , m_pages(new PageController(this, this))
{
    setObjectName(QStringLiteral("EmbeddedModuleTaskWidget"));
    const ThemeManager* theme = ThemeManager::instance();
    // A plain child widget does not paint its palette's window colour unless this is on.
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, theme->color(ColorName::BgLight));
    setPalette(background);

    m_title->setObjectName(QStringLiteral("titleLabel"));
    // The texts follow every change of the language.
    auto* texts = new LibUi::TranslatedTexts(this, "TasksUi::EmbeddedModuleTaskWidget");
    texts->set(m_title, "text", QT_TR_NOOP("Today"));
    QFont font = m_title->font();
    font.setPixelSize(14);
    font.setWeight(57);
    m_title->setFont(font);
    m_title->setCursor(Qt::PointingHandCursor);
    texts->set(m_projectButton, "toolTip", QT_TR_NOOP("Choose the tasks to show"));
    texts->set(m_createButton, "toolTip", QT_TR_NOOP("Create Task..."));
    m_placeholder->setObjectName(QStringLiteral("placeholderWidget"));

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 0, 12, 0);
    header->setSpacing(4);
    header->addWidget(m_title);
    header->addWidget(m_projectButton);
    header->addStretch();
    header->addWidget(m_createButton);
    auto* headerFrame = new QWidget(this);
    headerFrame->setObjectName(QStringLiteral("headerFrame"));
    headerFrame->setFixedHeight(40);
    headerFrame->setLayout(header);
    // The buttons were created as children of this widget, but setLayout above made them children
    // of headerFrame, so a style sheet set on the frame reaches them.
    headerFrame->setStyleSheet(QStringLiteral("QFontIconButton { color: %1; border: none; background: transparent; }")
                                   .arg(theme->colorString(ColorName::TxtMain)));

    // The task page's categorised list: its categories, row painter and category painter.
    m_list->setObjectName(QStringLiteral("listView"));
    m_list->setMouseTracking(true);
    // With this policy the list emits customContextMenuRequested, which doContextMenu serves,
    // instead of handling the request itself.
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setStyleSheet(QStringLiteral("background-color: %1").arg(theme->color(ColorName::BgLight).name()));
    new ItemViewSelectionController(m_list);
    // The starting choice is the same filter that the picker's "all projects" entry sets.
    m_proxy->setFilter(TaskProxyModel::Upcoming);
    m_categories->setSourceModel(m_proxy);
    m_categories->sort(0, Qt::AscendingOrder);
    m_list->setCategoryPainter(new TaskCategoryPainter);
    m_list->setModel(m_categories);
    m_list->setItemDelegate(m_delegate);
    // Mouse events of an item view arrive at its viewport, so a filter on the list itself would
    // miss the releases that displayTask depends on.
    m_list->viewport()->installEventFilter(this);

    m_stack->addWidget(m_placeholder);
    m_stack->addWidget(m_list);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(headerFrame);
    layout->addWidget(m_stack);

    connect(m_createButton, &QToolButton::clicked, this, &EmbeddedModuleTaskWidget::createTask);
    // The member is declared as a plain QLabel. The downcast holds because the initialiser list
    // creates a QLabelClickable.
    connect(static_cast<QLabelClickable*>(m_title), &QLabelClickable::clicked, this,
        &EmbeddedModuleTaskWidget::showProjectSelectionMenu);
    connect(m_projectButton, &QToolButton::clicked, this, &EmbeddedModuleTaskWidget::showProjectSelectionMenu);
    connect(m_delegate, &TaskListDelegate::toggleCompletion, this, &EmbeddedModuleTaskWidget::toggleCompletion);
    connect(m_list, &QAbstractItemView::clicked, this, &EmbeddedModuleTaskWidget::displayTask);
    // An item without a project item, such as the default one that itemAt gives for an invalid
    // index, opens no composer.
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        const TaskItem item = itemAt(index);
        if (m_bridge && item.projectItem()) {
            editTask(item);
        }
    });
    connect(m_list, &QWidget::customContextMenuRequested, this, &EmbeddedModuleTaskWidget::doContextMenu);
    // These two signals have the same signature and can share a loop. The reset and layout signals
    // have different ones, so each needs its own connect.
    for (auto signal : { &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved }) {
        connect(m_categories, signal, this, &EmbeddedModuleTaskWidget::displayPlaceholderOrContents);
    }
    connect(
        m_categories, &QAbstractItemModel::modelReset, this, &EmbeddedModuleTaskWidget::displayPlaceholderOrContents);
    connect(m_categories, &QAbstractItemModel::layoutChanged, this,
        &EmbeddedModuleTaskWidget::displayPlaceholderOrContents);
    // Starts in the state without an account: buttons disabled, no source model, placeholder
    // shown.
    setBridge(nullptr);
}

EmbeddedModuleTaskWidget::~EmbeddedModuleTaskWidget()
{
    // The views go before the models they show.
    m_list->setModel(nullptr);
}

QDateTime EmbeddedModuleTaskWidget::EndOfToday(const QDateTime& now, const QTimeZone& zone)
{
    return TaskEndOfToday(now, zone);
}

QTimeZone EmbeddedModuleTaskWidget::ApplicationZone()
{
    return TaskApplicationZone();
}

// An empty function clears the runner, after which doContextMenu builds its own short menu again.
void EmbeddedModuleTaskWidget::SetTaskMenuRunner(TaskMenuRunner runner)
{
    MenuRunner() = std::move(runner);
}

// Can be called at any time, also with the bridge already set. The order matters: connections to
// the old bridge go first, so that its later destruction cannot reset a widget that already shows
// another account.
void EmbeddedModuleTaskWidget::setBridge(TaskManagerBridge* bridge)
{
    for (const auto& connection : qAsConst(m_connections)) {
        disconnect(connection);
    }
    m_connections.clear();
    // An open details page shows a task of the previous account, so it is closed before the
    // pointer changes.
    m_pages->pop();
    m_bridge = bridge;
    m_createButton->setEnabled(bridge != nullptr);
    m_projectButton->setEnabled(bridge != nullptr);
    m_proxy->setSourceModel(bridge ? bridge->taskModel() : nullptr);
    if (bridge) {
        // m_bridge is a raw pointer, so it has to be cleared when the bridge dies. The nested call
        // only replaces pointers and connections and calls nothing on the dying bridge.
        m_connections << connect(bridge, &QObject::destroyed, this, [this] { setBridge(nullptr); });
    }
    displayPlaceholderOrContents();
}

// Runs after each change of the category model's rows, order or contents, and at the end of
// setBridge. The count is taken from the filtering proxy, so a choice without matching tasks shows
// the placeholder even when the account has others.
void EmbeddedModuleTaskWidget::displayPlaceholderOrContents()
{
    m_stack->setCurrentWidget(
        m_proxy->rowCount() > 0 ? static_cast<QWidget*>(m_list) : static_cast<QWidget*>(m_placeholder));
}

// Searches the filtered rows one by one, so the cost grows with the tasks shown. The match is
// found in m_proxy and then mapped, because the list view works with indexes of m_categories; an
// index of the proxy would be wrong there.
QModelIndex EmbeddedModuleTaskWidget::viewIndexOf(const QString& mailbox, quint32 uid) const
{
    for (int row = 0; row < m_proxy->rowCount(); ++row) {
        const QModelIndex index = m_proxy->index(row, 0);
        const TaskItem item = index.data(TaskListModel::TaskItemRole).value<TaskItem>();
        if (item.mailbox() == mailbox && item.task().uid == uid) {
            return m_categories->mapFromSource(index);
        }
    }
    return QModelIndex();
}

// Callers may pass an invalid index, as indexAt gives for empty space. They get a default item and
// tell it apart by testing projectItem().
TaskItem EmbeddedModuleTaskWidget::itemAt(const QModelIndex& viewIndex) const
{
    return viewIndex.isValid() ? viewIndex.data(TaskListModel::TaskItemRole).value<TaskItem>() : TaskItem();
}

// The test is needed although the button is disabled without a bridge: this is a public slot, and
// the context menu can still trigger it after the account went away while the menu was open.
void EmbeddedModuleTaskWidget::createTask()
{
    if (!m_bridge) {
        return;
    }
    CreateTaskWidget* composer = CreateTaskWidget::ConstructForPublish(m_bridge, nullptr);
    composer->setDeadline(EndOfToday(QDateTime::currentDateTimeUtc(), ApplicationZone()));
    composer->show();
}

void EmbeddedModuleTaskWidget::editTask(const TaskItem& item)
{
    if (!m_bridge) {
        return;
    }
    CreateTaskWidget::ConstructForEdit(m_bridge, item.task(), nullptr)->show();
}

// Reads the task again instead of using the row's copy, so the toggle applies to what the bridge
// returns. Only mailbox and UID are needed, which lets the delegate and the details page share
// this slot.
void EmbeddedModuleTaskWidget::toggleCompletion(const QString& mailbox, int uid)
{
    if (!m_bridge) {
        return;
    }
    // The change goes to the account whose task was read, also when the pane moved on.
    QPointer<TaskManagerBridge> reader(m_bridge);
    // The answer may come after the bridge is gone, hence the QPointer test in the callback. The
    // empty failure handler means that a failed read changes nothing and shows no message here.
    Then(
        m_bridge->fetchTask(mailbox, static_cast<quint32>(uid)), this,
        [reader](const Tasks::Task& task) {
            if (reader) {
                reader->autoToggleCompletion(task);
            }
        },
        [](const QException*) {});
}

// The picker is a child of the popup, and the popup deletes itself on closing, so closing it in a
// handler ends both.
void EmbeddedModuleTaskWidget::showProjectSelectionMenu()
{
    if (!m_bridge) {
        return;
    }
    auto* popup = new LibUi::PopupWidget(this);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto* picker = new ProjectPickerWidget(m_bridge, ProjectPickerWidget::Popup, popup);
    picker->setObjectName(QStringLiteral("projectPicker"));
    popup->setWidget(picker);
    popup->popupIgnoringHorizontalOffset(AppUtils::Widget::CenterUnderWidget(*popup, *m_title));
    picker->enableFakeItems();
    // Marks the current choice in the picker. The handlers are connected only afterwards, so a
    // signal sent by this preselection could not change the filter or close the popup.
    switch (m_proxy->filter()) {
    case TaskProxyModel::Upcoming:
        picker->setAllProjectsSelected();
        break;
    case TaskProxyModel::Mailbox:
        picker->setCurrentMailbox(m_proxy->mailbox());
        break;
    case TaskProxyModel::Inbox:
        picker->setTaskboxSelected();
        break;
    default:
        break;
    }
    // The title stays "Today" whatever is chosen.
    connect(picker, &ProjectPickerWidget::selected, this, [this, popup](const QString& mailbox) {
        // The proxy is told the new choice first and then re-evaluates its rows. The row changes
        // that follow reach displayPlaceholderOrContents through the category model.
        m_proxy->setMailbox(mailbox);
        m_proxy->invalidateFilter();
        popup->close();
    });
    connect(picker, &ProjectPickerWidget::taskboxSelected, this, [this, popup] {
        m_proxy->clearMailboxFilter();
        // The account is looked up when the choice is made, not when the popup opened, and it may
        // be gone by then.
        m_proxy->setInbox(m_bridge ? m_bridge->settings()->mainMailbox() : QString());
        m_proxy->setFilter(TaskProxyModel::Inbox);
        m_proxy->invalidateFilter();
        popup->close();
    });
    connect(picker, &ProjectPickerWidget::allProjectsSelected, this, [this, popup] {
        m_proxy->setFilter(TaskProxyModel::Upcoming);
        m_proxy->invalidateFilter();
        popup->close();
    });
}

// Only notes the position and passes the event on, so the list still handles the release. The
// filter runs before the viewport's own handling, so m_lastRelease is up to date when clicked is
// emitted.
bool EmbeddedModuleTaskWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        m_lastRelease = static_cast<QMouseEvent*>(event)->pos();
    }
    return QWidget::eventFilter(watched, event);
}

// Opens at most one details page: while one is there, further clicks are ignored. Both the
// recorded release and visualRect are in viewport coordinates, so they can be compared directly.
void EmbeddedModuleTaskWidget::displayTask(const QModelIndex& index)
{
    const TaskItem item = itemAt(index);
    if (!m_bridge || !item.projectItem() || m_pages->hasPages()) {
        return;
    }
    // The delegate's check mark completes the task; the rest of the row opens it.
    if (TaskListDelegate::CheckboxHitArea(m_list->visualRect(index)).contains(m_lastRelease)) {
        // The delegate reports the check mark through its own toggleCompletion signal. Without
        // this return the same click would also open the details.
        return;
    }
    auto* view = new TaskViewWidget;
    view->setBridge(m_bridge);
    view->setTask(item);
    // The view's third argument is dropped, since toggleCompletion reads the task again.
    connect(view, &TaskViewWidget::toggleCompletion, this,
        [this](const QString& mailbox, int uid, bool) { toggleCompletion(mailbox, uid); });
    // Looks for the task by its original UID, because a new version gets a new message UID but
    // keeps the original one. A view opened on UID 40 thus still finds the task once it is stored
    // as UID 57 with origUid 40. Without a match nothing opens.
    connect(view, &TaskViewWidget::editRequested, this, [this, view] {
        for (const TaskItem& candidate : m_bridge ? m_bridge->taskModel()->taskItems() : QList<TaskItem>()) {
            if (candidate.mailbox() == view->mailbox() && candidate.task().origUid == view->origUid()) {
                editTask(candidate);
                return;
            }
        }
    });
    // The details follow the server's new versions of the task.
    if (auto* tasks = m_bridge->agent() ? m_bridge->agent()->getPlugin<Tasks::TaskManager>() : nullptr) {
        QPointer<TaskManagerBridge> bridge(m_bridge);
        // The view is the context object, so the connection ends with it.
        connect(
            tasks, &Tasks::TaskManager::update, view, [view, bridge](const QString& mailbox, const Tasks::Task& task) {
                if (!bridge || view->origUid() != task.origUid || view->mailbox() != mailbox) {
                    return;
                }
                // The signal brings a bare task while the view needs a TaskItem, so the item is
                // fetched through the bridge. With the view as context, an answer for a closed
                // page is not delivered to it.
                Then(
                    bridge->fetchTaskItem(task.mailbox, task.uid), view,
                    [view](const TaskItem& fresh) { view->setTask(fresh); }, [](const QException*) {});
            });
    }
    PageController::PageOption option;
    option.title = tr("Viewer");
    // push can return null, and then there is no title to keep translated. The text object is a
    // child of the page and goes with it.
    if (WidgetPage* page = m_pages->push(view, option, PageController::SkipIfBusy)) {
        // The page stays open across a change of the language: its title follows.
        auto* texts = new LibUi::TranslatedTexts(page, "TasksUi::EmbeddedModuleTaskWidget");
        texts->follow([page, texts] { page->setTitle(texts->text(QT_TR_NOOP("Viewer"))); });
    }
}

// The point is in viewport coordinates, as both indexAt and the final mapToGlobal expect. On empty
// space the item is a default one, and the menu offers only the creation of a task.
void EmbeddedModuleTaskWidget::doContextMenu(const QPoint& point)
{
    if (!m_bridge) {
        return;
    }
    const TaskItem item = itemAt(m_list->indexAt(point));
    // An own task confirmed by the server gets the tasks page's menu (deadline, priority...).
    if (MenuRunner() && item.projectItem() && item.task().isOrganizer && !item.isLocal()) {
        MenuRunner()(m_bridge, item, this);
        return;
    }
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("taskContextMenu"));
    if (item.projectItem()) {
        // exec runs a nested event loop in which the model or the account may change. The actions
        // therefore hold a copy of the task and a guarded pointer to the bridge.
        const Tasks::Task task = item.task();
        QPointer<TaskManagerBridge> bridge(m_bridge);
        menu.addAction(item.isCompleted() ? tr("Mark as Not Done") : tr("Mark as Done"), this, [bridge, task] {
            if (bridge) {
                bridge->autoToggleCompletion(task);
            }
        });
        menu.addAction(tr("Remove"), this, [bridge, task] {
            if (bridge) {
                bridge->autoRemoveTask(task);
            }
        });
        menu.addSeparator();
    }
    menu.addAction(tr("Create Task..."), this, &EmbeddedModuleTaskWidget::createTask);
    menu.exec(m_list->viewport()->mapToGlobal(point));
}

// The widget is made without a parent, but whoever shows it may have adopted and destroyed it. The
// QPointer is then null, and deleting null does nothing.
EmbeddedModuleTaskProvider::~EmbeddedModuleTaskProvider()
{
    delete m_widget.data();
}

// Returns the same widget on each call while it lives. If it was destroyed elsewhere, the QPointer
// reads null and the next call makes a new one with the current account.
QWidget* EmbeddedModuleTaskProvider::widget()
{
    if (!m_bridge) {
        return nullptr;
    }
    if (!m_widget) {
        m_widget = new EmbeddedModuleTaskWidget;
        m_widget->setBridge(m_bridge);
    }
    return m_widget.data();
}

// The account is kept even before a widget exists, and widget() hands it over later. After a null
// bridge an existing widget stays alive but empty, while widget() returns null.
void EmbeddedModuleTaskProvider::setBridge(TaskManagerBridge* bridge)
{
    m_bridge = bridge;
    if (m_widget) {
        m_widget->setBridge(bridge);
    }
}

} // namespace TasksUi
