/*
 * Decides which rows of the task list model a view shows and in what order. The preset setters
 * only store their values and leave refiltering to the caller; the setters for text, default list
 * and switches call refilter() themselves. The base class then asks filterAcceptsRow() about the
 * source rows again, which tests preset, text and switches in that order and stops at the first
 * miss. lessThan() does the sorting and reads the items directly where it can.
 */
#include "Forms/Tasks/Models/TaskProxyModel.h"

#include "Forms/Tasks/Models/TaskListModel.h"

#include <QDateTime>

namespace TasksUi {

TaskProxyModel::TaskProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

void TaskProxyModel::setFilter(FilterPreset preset)
{
    m_preset = preset;
}

void TaskProxyModel::setMailbox(const QString& mailbox)
{
    m_preset = Mailbox;
    m_mailbox = mailbox;
}

void TaskProxyModel::refilter()
{
    // One layout change rather than a removal per row: a category proxy and a categorised
    // view above take one change far faster than thousands.
    QSortFilterProxyModel::invalidate();
}

void TaskProxyModel::setStringFilter(const QString& text)
{
    m_stringFilter = text;
    refilter();
}

void TaskProxyModel::setInbox(const QString& mailbox)
{
    m_inbox = mailbox;
    refilter();
}

void TaskProxyModel::setFilter(UserFilter filter)
{
    m_userFilter = filter;
    refilter();
}

void TaskProxyModel::clearCustomFilter()
{
    m_userFilter.reset();
    refilter();
}

// Depends on its arguments alone, not on the proxy's state. Only Inbox and Mailbox read the list,
// and only Today and Upcoming read the date.
bool TaskProxyModel::MatchesPreset(const TaskItem& item, FilterPreset preset, const QString& list, const QDate& today)
{
    const int completion = item.completion();
    const Tasks::Task& task = item.task();
    switch (preset) {
    case Inbox:
    case Mailbox:
        return item.mailbox() == list;
    case Today: {
        // A finished task counts by the day of its last change, whatever its deadline: changed
        // yesterday, it no longer passes.
        if (completion == 100) {
            return task.lastModified.date() == today;
        }
        if (item.deadlineDay() != 0) {
            return true;
        }
        const QDate start = task.startAt.date();
        // An invalid QDate compares as earlier than a valid one, so without isValid() a task with
        // no start date would pass.
        return start.isValid() && today >= start;
    }
    case Upcoming:
        // Day 0 means no deadline. With today at day 2460001, a finished task due on day 2460000
        // drops out, while an open one stays.
        return item.deadlineDay() != 0 && (item.deadlineDay() >= today.toJulianDay() || completion != 100);
    case NoDeadline:
        return task.endAt.isNull();
    case Completed:
        return completion == 100;
    case All:
    default:
        return true;
    }
}

bool TaskProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const TaskItem* item = TaskListModel::ItemOf(index);
    if (!item) {
        return false;
    }
    // Presets other than Inbox get the mailbox too, but only Mailbox looks at it.
    const QString& list = m_preset == Inbox ? m_inbox : m_mailbox;
    if (!MatchesPreset(*item, m_preset, list, CurrentUtcDate())) {
        return false;
    }
    if (!m_stringFilter.isEmpty() && !item->task().subject.contains(m_stringFilter, Qt::CaseInsensitive)
        && !item->task().description.contains(m_stringFilter, Qt::CaseInsensitive)) {
        return false;
    }
    if (m_userFilter) {
        const bool mine = index.data(TaskListModel::AssignedToMeRole).toBool();
        const bool unassigned = !index.data(TaskListModel::HasAssigneeRole).toBool();
        // With both switches on, either condition is enough; with one on, that one must hold. The
        // two switches below narrow the result further.
        if (m_userFilter->myTasks && m_userFilter->noAssignee) {
            if (!mine && !unassigned) {
                return false;
            }
        } else if ((m_userFilter->myTasks && !mine) || (m_userFilter->noAssignee && !unassigned)) {
            return false;
        }
        if (m_userFilter->highPriority && index.data(TaskListModel::PriorityRole).toInt() != 1) {
            return false;
        }
        if (m_userFilter->hasAttachments && !index.data(TaskListModel::HasFilesRole).toBool()) {
            return false;
        }
    }
    return true;
}

bool TaskProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // With another sort role both pointers stay null and the base class compares the role's
    // values, as it does for columns without a case here.
    const TaskItem* leftItem = sortRole() == Qt::DisplayRole ? TaskListModel::ItemOf(left) : nullptr;
    const TaskItem* rightItem = leftItem ? TaskListModel::ItemOf(right) : nullptr;
    if (leftItem && rightItem && left.column() == right.column()) {
        switch (left.column()) {
        case TaskListModel::Subject:
            return leftItem->task().subject < rightItem->task().subject;
        case TaskListModel::Deadline:
            return leftItem->task().endAt < rightItem->task().endAt;
        case TaskListModel::Status:
            return static_cast<int>(leftItem->status()) < static_cast<int>(rightItem->status());
        case TaskListModel::Priority:
            return static_cast<int>(leftItem->priority()) < static_cast<int>(rightItem->priority());
        default:
            break;
        }
    }
    return QSortFilterProxyModel::lessThan(left, right);
}

} // namespace TasksUi
