/*
 * Shows an account's open tasks that have a deadline in a two-level tree, grouped into "Today" and
 * "Upcoming". There is no incremental update: setBridge connects the task model's signals to
 * refresh, which clears the tree and builds it again from the model. Each task row carries its own
 * TaskItem, which the double click and the context menu read back through itemOf. Edits go to the
 * bridge or the composer, and the tree changes when the model reports the result. The provider
 * creates the widget on first request and forwards account changes.
 */
#include "Forms/Tasks/Embeds/EmbeddedModuleTaskWidget.h"

#include "Agent/XIMSSAgent.h"
#include "Forms/Tasks/Bridge/TaskManagerBridge.h"
#include "Forms/Tasks/Composer/CreateTaskWidget.h"
#include "Forms/Tasks/Composer/ItemViewSelectionController.h"
#include "Forms/Tasks/Composer/TaskPlaceholderWidget.h"
#include "Forms/Tasks/Models/TaskListModel.h"
#include "Settings/ApplicationSettings.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace TasksUi {

namespace {

// Holds the row's TaskItem in column 0. Group headings do not set it, which is how itemOf's
// callers tell them from tasks.
constexpr int ItemRole = Qt::UserRole + 1;

// Shared by all the widgets of this class; an empty function means that no outside menu is
// installed.
EmbeddedModuleTaskWidget::TaskMenuRunner& MenuRunner()
{
    static EmbeddedModuleTaskWidget::TaskMenuRunner runner;
    return runner;
}

} // namespace

EmbeddedModuleTaskWidget::EmbeddedModuleTaskWidget(QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabel(tr("Today"), this))
    , m_createButton(new QToolButton(this))
    , m_stack(new QStackedWidget(this))
    , m_placeholder(new TaskPlaceholderWidget(this))
    , m_list(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("EmbeddedModuleTaskWidget"));
    m_title->setObjectName(QStringLiteral("titleLabel"));
    QFont font = m_title->font();
    font.setPixelSize(14);
    font.setWeight(57);
    m_title->setFont(font);
    m_createButton->setObjectName(QStringLiteral("createButton"));
    m_createButton->setText(QStringLiteral("+"));
    m_createButton->setToolTip(tr("Create Task..."));
    m_placeholder->setObjectName(QStringLiteral("placeholderWidget"));
    m_list->setObjectName(QStringLiteral("listView"));
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    new ItemViewSelectionController(m_list);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 0, 12, 0);
    header->setSpacing(4);
    header->addWidget(m_title);
    header->addStretch();
    header->addWidget(m_createButton);
    auto* headerFrame = new QWidget(this);
    headerFrame->setFixedHeight(40);
    headerFrame->setLayout(header);

    m_stack->addWidget(m_placeholder);
    m_stack->addWidget(m_list);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(headerFrame);
    layout->addWidget(m_stack);

    connect(m_createButton, &QToolButton::clicked, this, &EmbeddedModuleTaskWidget::createTask);
    // A double click on a group heading gives a default item without a project item and is
    // ignored.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row) {
        const TaskItem item = itemOf(row);
        if (m_bridge && item.projectItem()) {
            editTask(item);
        }
    });
    connect(m_list, &QTreeWidget::customContextMenuRequested, this, &EmbeddedModuleTaskWidget::doContextMenu);
    // Comes last, since it touches the button, the tree and the stack; it leaves the placeholder
    // showing.
    setBridge(nullptr);
}

// The day is taken after conversion to the zone, not from the given time's own date. With 22:30
// UTC on 3 May and a zone at UTC+2, the local time is 00:30 on 4 May, so the result is 4 May
// 23:59:59 in that zone.
QDateTime EmbeddedModuleTaskWidget::EndOfToday(const QDateTime& now, const QTimeZone& zone)
{
    return QDateTime(now.toTimeZone(zone).date(), QTime(23, 59, 59), zone);
}

// A zone name from the settings that Qt does not know gives an invalid QTimeZone; the system's
// zone is used then, so callers get a usable one.
QTimeZone EmbeddedModuleTaskWidget::ApplicationZone()
{
    QTimeZone zone(ApplicationSettings::instance()->getTimeZone());
    return zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

void EmbeddedModuleTaskWidget::SetTaskMenuRunner(TaskMenuRunner runner)
{
    MenuRunner() = std::move(runner);
}

// Disconnecting first keeps the old account's model from triggering refresh, and its destruction
// from clearing the account set here.
void EmbeddedModuleTaskWidget::setBridge(TaskManagerBridge* bridge)
{
    for (const auto& connection : qAsConst(m_connections)) {
        disconnect(connection);
    }
    m_connections.clear();
    m_bridge = bridge;
    m_createButton->setEnabled(bridge != nullptr);
    if (bridge) {
        TaskListModel* model = bridge->taskModel();
        // dataChanged matters as much as the row signals: a new deadline or a completion can move
        // a task between groups or take it off the list.
        m_connections << connect(model, &QAbstractItemModel::rowsInserted, this, &EmbeddedModuleTaskWidget::refresh)
                      << connect(model, &QAbstractItemModel::rowsRemoved, this, &EmbeddedModuleTaskWidget::refresh)
                      << connect(model, &QAbstractItemModel::dataChanged, this, &EmbeddedModuleTaskWidget::refresh)
                      << connect(model, &QAbstractItemModel::modelReset, this, &EmbeddedModuleTaskWidget::refresh)
                      << connect(bridge, &QObject::destroyed, this, [this] { setBridge(nullptr); });
    }
    refresh();
}

// Clearing deletes the row objects, so no QTreeWidgetItem pointer may be kept across a call, and
// selection and collapsed groups are not preserved.
void EmbeddedModuleTaskWidget::refresh()
{
    m_list->clear();
    QList<TaskItem> today;
    QList<TaskItem> upcoming;
    if (m_bridge) {
        const QTimeZone zone = ApplicationZone();
        const QDate day = QDateTime::currentDateTimeUtc().toTimeZone(zone).date();
        for (const TaskItem& item : m_bridge->taskModel()->taskItems()) {
            const QDateTime deadline = item.task().endAt;
            // Completed tasks and tasks without a valid deadline belong to neither group.
            if (item.isCompleted() || !deadline.isValid()) {
                continue;
            }
            (deadline.toTimeZone(zone).date() <= day ? today : upcoming).append(item);
        }
    }
    // QDateTime compares points in time, so deadlines given in different zones still sort
    // correctly.
    const auto byDeadline = [](const TaskItem& a, const TaskItem& b) { return a.task().endAt < b.task().endAt; };
    // Takes the list by value because it sorts it. An empty list adds no heading, which the choice
    // of the stack's page below relies on.
    const auto addGroup = [this, byDeadline](const QString& title, QList<TaskItem> items) {
        if (items.isEmpty()) {
            return;
        }
        // Tasks with equal deadlines keep the model's order, so they do not swap places from one
        // rebuild to the next.
        std::stable_sort(items.begin(), items.end(), byDeadline);
        auto* group = new QTreeWidgetItem(m_list, QStringList { title });
        // Enabled but not selectable, so a heading cannot become the selected row.
        group->setFlags(Qt::ItemIsEnabled);
        QFont font = group->font(0);
        font.setBold(true);
        group->setFont(0, font);
        for (const TaskItem& item : qAsConst(items)) {
            // Plain text: the title comes from the server or other people.
            auto* row = new QTreeWidgetItem(group, QStringList { item.task().subject });
            row->setData(0, ItemRole, QVariant::fromValue(item));
            row->setToolTip(0, item.project());
        }
        // New tree items start collapsed, which would hide the tasks. The state belongs to the
        // view, so the group must already be in the tree, as its constructor ensured.
        group->setExpanded(true);
    };
    addGroup(tr("Today"), today);
    addGroup(tr("Upcoming"), upcoming);
    // Counts headings, not tasks; since a heading exists only with tasks below it, zero means that
    // there is nothing to show.
    m_stack->setCurrentWidget(m_list->topLevelItemCount() > 0 ? static_cast<QWidget*>(m_list) : m_placeholder);
}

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

// Accepts null, which itemAt returns for a point below the last row.
TaskItem EmbeddedModuleTaskWidget::itemOf(QTreeWidgetItem* row) const
{
    return row ? row->data(0, ItemRole).value<TaskItem>() : TaskItem();
}

void EmbeddedModuleTaskWidget::doContextMenu(const QPoint& point)
{
    if (!m_bridge) {
        return;
    }
    const TaskItem item = itemOf(m_list->itemAt(point));
    // An own task confirmed by the server gets the tasks page's menu (deadline, priority...).
    if (MenuRunner() && item.projectItem() && item.task().isOrganizer && !item.isLocal()) {
        MenuRunner()(m_bridge, item, this);
        return;
    }
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("taskContextMenu"));
    if (item.projectItem()) {
        // Copied because a refresh during the menu's event loop deletes the row the task came
        // from.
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

// The QPointer is null if a parent has already destroyed the widget, and the delete then has no
// effect.
EmbeddedModuleTaskProvider::~EmbeddedModuleTaskProvider()
{
    delete m_widget.data();
}

// The account is set right after construction, so the caller gets a filled widget. Later calls
// return the same one until it is destroyed.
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

// Before the first widget() call this only stores the account.
void EmbeddedModuleTaskProvider::setBridge(TaskManagerBridge* bridge)
{
    m_bridge = bridge;
    if (m_widget) {
        m_widget->setBridge(bridge);
    }
}

} // namespace TasksUi
