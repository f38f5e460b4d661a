#pragma once

// The compact task list that the mail and calendar pages show in their side pane: a header
// with the title "Today", the chevron that picks which tasks are shown (every list's tasks
// with a deadline, one list, or the taskbox) and the button that opens the task composer; the
// tasks of the choice in the categories of the task page's list ("Overdue", one per deadline
// day, ...) drawn by its painters, the "No Tasks" placeholder when there are none, a context
// menu with the usual edits. A click on a task slides its details in over the list; its check
// mark completes it; a double click opens it in the composer.
//
// Threads: the GUI thread.

#include "EmbeddedModuleRegistry.h"

#include <QDateTime>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimeZone>
#include <QWidget>

#include <functional>

class PageController;
class QLabel;
class QModelIndex;
class QStackedWidget;
class QToolButton;

namespace LibItemViews {
class CategorizedListView;
}

namespace TasksUi {

class ListViewCategoryModel;
class TaskItem;
class TaskListDelegate;
class TaskManagerBridge;
class TaskProxyModel;

class EmbeddedModuleTaskWidget : public QWidget
{
    Q_OBJECT

public:
    explicit EmbeddedModuleTaskWidget(QWidget* parent = nullptr);
    ~EmbeddedModuleTaskWidget() override;

    /// Switches the account; null empties the list and disables task creation.
    void setBridge(TaskManagerBridge* bridge);
    TaskManagerBridge* bridge() const { return m_bridge; }

    /// The deadline of a task created "for today" at @p now: the last second of the
    /// current day in @p zone.
    static QDateTime EndOfToday(const QDateTime& now, const QTimeZone& zone);
    /// The zone in which the list tells today from later days: the application's.
    static QTimeZone ApplicationZone();

    /// Runs the tasks page's task menu for @p item of @p bridge over @p parent; the page sets
    /// it (it owns that menu) and clears it when it goes. Without it the list offers its own.
    using TaskMenuRunner = std::function<void(TaskManagerBridge* bridge, const TaskItem& item, QWidget* parent)>;
    static void SetTaskMenuRunner(TaskMenuRunner runner);

    TaskProxyModel* proxyModel() const { return m_proxy; }
    ListViewCategoryModel* categoryModel() const { return m_categories; }
    /// The row of @p item's task in the list view (invalid when it is not shown).
    QModelIndex viewIndexOf(const QString& mailbox, quint32 uid) const;

public Q_SLOTS:
    /// Opens the task composer for a new task due at the end of today.
    void createTask();
    /// Opens the task composer on @p item's task.
    void editTask(const TaskItem& item);
    /// Completes the task @p uid of @p mailbox, or opens it again.
    void toggleCompletion(const QString& mailbox, int uid);
    /// The list's choice of tasks under the title: every list, one list or the taskbox.
    void showProjectSelectionMenu();
    /// Slides the details of the row @p index (of the list view) in over the list.
    void displayTask(const QModelIndex& index);

protected:
    /// Keeps where the list was last released: a release on a row's check mark completes
    /// the task instead of opening it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void doContextMenu(const QPoint& point);
    TaskItem itemAt(const QModelIndex& viewIndex) const;
    void displayPlaceholderOrContents();

    TaskManagerBridge* m_bridge = nullptr;
    QList<QMetaObject::Connection> m_connections;
    QLabel* m_title;
    QToolButton* m_projectButton;
    QToolButton* m_createButton;
    QStackedWidget* m_stack;
    QWidget* m_placeholder;
    LibItemViews::CategorizedListView* m_list;
    TaskProxyModel* m_proxy;
    ListViewCategoryModel* m_categories;
    TaskListDelegate* m_delegate;
    PageController* m_pages;
    QPoint m_lastRelease;
};

/// Registered in the embedded-module registry by the task page; makes the widget on first
/// request and follows the page's current account.
class EmbeddedModuleTaskProvider : public QObject, public EmbeddedModuleProvider
{
    Q_OBJECT

public:
    EmbeddedModuleTaskProvider() = default;
    ~EmbeddedModuleTaskProvider() override;

    QString name() override { return QStringLiteral("Tasks"); }
    QString localizedName() override { return tr("Tasks"); }
    /// Null without a bridge.
    QWidget* widget() override;
    EmbeddedModule module() const override { return EmbeddedModule::Tasks; }
    LibFontAwesome::Glyph glyph() const override { return LibFontAwesome::Glyph::ListCheck; }

    void setBridge(TaskManagerBridge* bridge);

private:
    QPointer<TaskManagerBridge> m_bridge;
    QPointer<EmbeddedModuleTaskWidget> m_widget;
};

} // namespace TasksUi
