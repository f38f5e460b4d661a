#pragma once

// The categories of the task list view: "Overdue", one per deadline date and "Unscheduled",
// in that order after the completed tasks of past dates; rows ordered inside each.
//
// Threads: the GUI thread.

#include <LibItemViews/CategorizedProxyModel.h>

#include <QDate>
#include <QHash>

namespace TasksUi {

class ListViewCategoryModel : public LibItemViews::CategorizedProxyModel
{
    Q_OBJECT

public:
    using LibItemViews::CategorizedProxyModel::CategorizedProxyModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    /// "05 Mar • Today • Thursday", the year after the month outside the current year.
    static QString DateToString(const QDate& date);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    qint64 categoryKey(const QModelIndex& sourceIndex) const;
    QString categoryTitle(const QModelIndex& sourceIndex) const;

    mutable QHash<QDate, QString> m_titles;
};

/// Whether @p lhs sorts before @p rhs by @p roles in turn (bool, text, date and date-time).
bool CompareIndexesUsingRoles(const QModelIndex& lhs, const QModelIndex& rhs, QList<int> roles);

} // namespace TasksUi
