#pragma once

// The tasks page of the main window: the task lists column with its smart filters and list
// tree, the categorised list and the table of the current account's tasks with search,
// filter menu and view menu, the details pane, the task and list menus, and the changes of
// a task in place. One task bridge per account (TaskPageServices', which also register the task
// pieces other modules embed); the page follows the current account and hands every change to
// its bridge.
//
// Threads: the GUI thread.

#include "Forms/ModulePages/ModuleWidget.h"
#include "Forms/Tasks/Models/TaskListModel.h"
#include "Forms/Tasks/Models/TaskProxyModel.h"
#include "Forms/Tasks/Models/TaskStatus.h"

#include "Folders/IFolderManager.h"

#include <QFuture>
#include <QItemSelection>
#include <QList>
#include <QMetaObject>
#include <QSharedPointer>
#include <QTimer>

#include <functional>

class QButtonGroup;
class QFrame;
class QLabel;
class QSplitter;
class QStackedWidget;
class QTableView;
class QTreeView;
class SearchWidgetBase;
class QFontIconButton;

namespace LibItemViews {
class CategorizedListView;
}
namespace LibUi {
class ToolbarButton;
}
namespace Kestrune::Environment {
class XIMSSAgent;
}

namespace TasksUi {

class ListViewCategoryModel;
class SmartFilterButton;
class TaskBridges;
class TaskComposeSdkImplementation;
class TaskFolderActions;
class TaskListDelegate;
class TaskManagerBridge;
class TaskPageServices;
class TaskTableDelegate;
class TaskViewWidget;
class TreeProjectProxyModel;

} // namespace TasksUi

/// The folder manager the list dialog is given: it forwards to its callbacks, when set.
class ProxyFolderManager : public IFolderManager
{
public:
    std::function<void(const QString&)> createCallback;
    std::function<void(QSharedPointer<Kestrune::Mail::Mailbox>, const QString&)> renameCallback;
    void createMailbox(const QString& name) override;
    void renameMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox, const QString& newName) override;
};

class TaskWidget : public ModuleWidget
{
    Q_OBJECT

public:
    enum View { ListView = 0, TableView = 1 };

    /// Shows the bridges of @p services; given none, the page makes and owns its own.
    explicit TaskWidget(QWidget* parent = nullptr, TasksUi::TaskPageServices* services = nullptr);
    ~TaskWidget() override;

    void aboutToQuit() override;
    int unreadCount() const override;

    TasksUi::TaskManagerBridge* currentBridge() const;
    TasksUi::TaskBridges* bridges() const { return m_bridges; }
    View currentView() const { return m_view; }
    void setCurrentView(View view);
    TasksUi::TaskProxyModel* taskProxy() const { return m_taskProxy; }
    void spawnFloatingMessage(const QString& text);

    /// The list name a full name or a dialog's result stands for (without the fake root).
    static QString ListName(const QString& name);
    /// The side pane's task list runs the page's menu for one own task: deadline and priority
    /// edits, status, move and removal go to that list's bridge.
    static void RunEmbeddedTaskMenu(TasksUi::TaskManagerBridge* bridge, const TasksUi::TaskItem& item, QWidget* parent);

    QFuture<TasksUi::TaskItem> fetchTask(const QModelIndex& index);
    QFuture<TasksUi::TaskItem> fetchTask(const QString& mailbox, quint32 uid);

    // The actions of the task menu, the Delete key and the in-place changes.
    void doSetTaskPriority(const TasksUi::TaskItem& item, Tasks::Priority priority);
    void doSetTaskStatus(const TasksUi::TaskItem& item, TaskStatus::Status status);
    void doSetTaskAssignee(const TasksUi::TaskItem& item, const Kestrune::Calendars::Attendee& attendee);
    void doSetTaskProject(const TasksUi::TaskItem& item, const QString& mailbox);
    void doSetTaskDeadline(const TasksUi::TaskItem& item, const QDate& date, const QTime& time);
    void doRemoveTasks(const QList<TasksUi::TaskItem>& items);
    void doEditTask(const TasksUi::TaskItem& item);
    void doDuplicateTask(const TasksUi::TaskItem& item);
    void doTaskContextMenu();

public Q_SLOTS:
    void createTask();
    void onAgentChanged();
    void onCollapseView(bool checked);
    void onSplitterMoved(int pos, int index);
    void onListViewActivated();
    void onTableViewActivated();
    void onProjectClicked(const QModelIndex& index);
    void onSmartFilterClicked();
    void onTableHeaderContextMenu();
    void onTaskDoubleClicked(const QModelIndex& index);
    void onTaskEditClicked();
    void onTaskContextMenuRequested(const QPoint& pos);
    void toggleTaskCompletion(const QString& mailbox, int uid);
    void changeTaskPriority(const QString& mailbox, int uid, Tasks::Priority priority);
    void changeTaskDeadline(const QString& mailbox, int uid, const QDate& date, const QTime& time);
    void changeTaskProject(const QString& mailbox, int uid, QString project);
    void changeTaskStatus(const QString& mailbox, int uid, TaskStatus::Status status);
    void onRemoveTaskShortcut();
    void onTaskSelectionChanged(const QItemSelection& selected);
    void onCreateProject();
    void onProjectContextMenu(const QPoint& pos);
    void onProjectRename(const QModelIndex& index);
    void onProjectRemove(const QModelIndex& index);
    void onProjectUpdateColor(const QModelIndex& index, int colorIndex);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    /// Asks the server for the account's task lists again: a list made on another device
    /// reaches the tree when the page is shown and, while it is shown, every two minutes (the
    /// server tells no other session of a new list).
    void readListsAgain();
    void buildForm();
    void initProjectTreeView();
    void initTaskListView();
    void initTaskTableView();
    void buildViewMenu();
    void buildFilterMenu();
    void updateTasksUserFilter();
    void makeConnections();
    void clearConnections();
    void loadSettings();
    void saveSettings();
    /// Lets go of @p bridge everywhere before it is deleted with its account.
    void releaseBridge(TasksUi::TaskManagerBridge* bridge);
    QList<TasksUi::TaskItem> selectedItems() const;

    View m_view = ListView;
    TasksUi::TaskListModel* m_taskModel;
    TasksUi::TaskProxyModel* m_taskProxy;
    TasksUi::ListViewCategoryModel* m_categoryModel = nullptr;
    QItemSelectionModel* m_selection = nullptr;
    TasksUi::TaskListDelegate* m_listDelegate = nullptr;
    TasksUi::TaskTableDelegate* m_tableDelegate = nullptr;
    TasksUi::TreeProjectProxyModel* m_treeProxy = nullptr;
    /// The list menu and the list commands of the tree.
    TasksUi::TaskFolderActions* m_folderActions = nullptr;
    QTimer m_listsAgain;
    QList<QMetaObject::Connection> m_connections;
    TasksUi::TaskPageServices* m_services;
    bool m_ownServices;
    TasksUi::TaskBridges* m_bridges;
    TasksUi::TaskProxyModel::UserFilter m_userFilter;

public:
    // The form's widgets, named as their objects.
    LibUi::ToolbarButton* btnCollapseView = nullptr;
    SearchWidgetBase* searchWidget = nullptr;
    LibUi::ToolbarButton* btnCreateTask = nullptr;
    LibUi::ToolbarButton* btnViewSelector = nullptr;
    LibUi::ToolbarButton* btnFilter = nullptr;
    LibUi::ToolbarButton* btnUndock = nullptr;
    QSplitter* splitter = nullptr;
    QFrame* frameFilters = nullptr;
    QButtonGroup* bgSmartFilters = nullptr;
    TasksUi::SmartFilterButton* btnAll = nullptr;
    TasksUi::SmartFilterButton* btnBucket = nullptr;
    TasksUi::SmartFilterButton* btnToday = nullptr;
    TasksUi::SmartFilterButton* btnUpcoming = nullptr;
    TasksUi::SmartFilterButton* btnNoDeadline = nullptr;
    TasksUi::SmartFilterButton* btnCompleted = nullptr;
    QTreeView* treeViewFolders = nullptr;
    QFontIconButton* btnCreateFolder = nullptr;
    QLabel* lblStatus = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    LibItemViews::CategorizedListView* listView = nullptr;
    QTableView* tableView = nullptr;
    QStackedWidget* taskViewerPages = nullptr;
    TasksUi::TaskViewWidget* taskViewer = nullptr;
    QFrame* taskViewerPlaceholder = nullptr;
};
