#pragma once

// Reading the side pane's task list in tests: its categories and rows as the view shows them.

#include "Forms/Tasks/EmbeddedModuleTaskWidget.h"
#include "Forms/Tasks/Models/TaskListModel.h"
#include "Forms/Tasks/Views/ListViewCategoryModel.h"

#include <LibItemViews/CategorizedListView.h>
#include <LibItemViews/CategoryRoles.h>

#include <QStringList>

namespace SidePaneTest {

inline LibItemViews::CategorizedListView* listOf(const TasksUi::EmbeddedModuleTaskWidget& pane)
{
    return pane.findChild<LibItemViews::CategorizedListView*>(QStringLiteral("listView"));
}

inline QString subjectOf(const QModelIndex& index)
{
    return index.data(TasksUi::TaskListModel::TaskItemRole).value<TasksUi::TaskItem>().task().subject;
}

/// The categories of the list and their tasks in view order, "Category: a, b".
inline QStringList groups(const TasksUi::EmbeddedModuleTaskWidget& pane)
{
    const QAbstractItemModel* model = pane.categoryModel();
    QStringList out;
    QString category;
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const QString title = index.data(LibItemViews::CategoryRole).toString();
        if (row > 0 && title != category) {
            out << category + QStringLiteral(": ") + rows.join(QStringLiteral(", "));
            rows.clear();
        }
        category = title;
        rows << subjectOf(index);
    }
    if (!rows.isEmpty()) {
        out << category + QStringLiteral(": ") + rows.join(QStringLiteral(", "));
    }
    return out;
}

/// The list view's index of the task titled @p subject; invalid when it is not shown.
inline QModelIndex rowOf(const TasksUi::EmbeddedModuleTaskWidget& pane, const QString& subject)
{
    const QAbstractItemModel* model = pane.categoryModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (subjectOf(model->index(row, 0)) == subject) {
            return model->index(row, 0);
        }
    }
    return QModelIndex();
}

} // namespace SidePaneTest
