#pragma once

// The compact task list that the mail and calendar pages show in their side pane: the
// current account's open tasks with a deadline, in a "Today" group (due today in the
// application's zone, or overdue) and an "Upcoming" group, the "No Tasks" placeholder when
// there are none, a context menu with the usual edits; "Create Task..." opens the task
// composer for a task due at the end of today, a double click on a task opens it for editing.
//
// Threads: the GUI thread.

#include "EmbeddedModuleRegistry.h"

#include <QDateTime>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimeZone>
#include <QWidget>

#include <functional>

class QLabel;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace TasksUi {

class TaskManagerBridge;
class TaskItem;

class EmbeddedModuleTaskWidget : public QWidget
{
    Q_OBJECT

public:
    explicit EmbeddedModuleTaskWidget(QWidget* parent = nullptr);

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

public Q_SLOTS:
    /// Opens the task composer for a new task due at the end of today.
    void createTask();
    /// Opens the task composer on @p item's task.
    void editTask(const TaskItem& item);
    void refresh();

private:
    void doContextMenu(const QPoint& point);
    TaskItem itemOf(QTreeWidgetItem* row) const;

    TaskManagerBridge* m_bridge = nullptr;
    QList<QMetaObject::Connection> m_connections;
    QLabel* m_title;
    QToolButton* m_createButton;
    QStackedWidget* m_stack;
    QWidget* m_placeholder;
    QTreeWidget* m_list;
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
