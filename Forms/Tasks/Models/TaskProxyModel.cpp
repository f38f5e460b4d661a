#include "Tasks/Models/TaskProxyModel.h"

#include "Tasks/Models/TaskListModel.h"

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

bool TaskProxyModel::MatchesPreset(
    const QModelIndex& index, FilterPreset preset, const QString& list, const QDate& today)
{
    const int completion = index.data(TaskListModel::CompletionRole).toInt();
    const QDate deadline = index.data(TaskListModel::DeadlineRole).toDateTime().date();
    switch (preset) {
    case Inbox:
    case Mailbox:
        return index.data(TaskListModel::MailboxRole).toString() == list;
    case Today: {
        if (completion == 100) {
            return index.data(TaskListModel::LastModifiedRole).toDateTime().date() == today;
        }
        if (deadline.isValid()) {
            return true;
        }
        const QDate start = index.data(TaskListModel::StartRole).toDateTime().date();
        return start.isValid() && today >= start;
    }
    case Upcoming:
        return deadline.isValid() && (deadline >= today || completion != 100);
    case NoDeadline:
        return index.data(TaskListModel::DeadlineRole).toDateTime().isNull();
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
    const QString& list = m_preset == Inbox ? m_inbox : m_mailbox;
    if (!MatchesPreset(index, m_preset, list, QDateTime::currentDateTimeUtc().date())) {
        return false;
    }
    if (!m_stringFilter.isEmpty()) {
        const bool inTitle = index.data(Qt::DisplayRole).toString().contains(m_stringFilter, Qt::CaseInsensitive);
        if (!inTitle
            && !index.data(TaskListModel::DescriptionRole).toString().contains(m_stringFilter, Qt::CaseInsensitive)) {
            return false;
        }
    }
    if (m_userFilter) {
        const bool mine = index.data(TaskListModel::AssignedToMeRole).toBool();
        const bool unassigned = !index.data(TaskListModel::HasAssigneeRole).toBool();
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

} // namespace TasksUi
