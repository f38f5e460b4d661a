#include "Tasks/Models/TaskListModel.h"

#include <QDateTime>

namespace TasksUi {

TaskItem TaskItem::Create(ProjectItem* project, Tasks::Task task)
{
    TaskItem item;
    item.m_project = project;
    item.m_task = std::move(task);
    return item;
}

TaskItem TaskItem::CreateLocal(ProjectItem* project, Tasks::Task task)
{
    TaskItem item = Create(project, std::move(task));
    item.setLocal(true);
    return item;
}

QString TaskItem::mailbox() const
{
    return m_project ? m_project->fullName() : QString();
}

QString TaskItem::project() const
{
    return m_project ? m_project->displayName() : QString();
}

bool TaskItem::isOverdue() const
{
    if (!m_overdue) {
        m_overdue = isOverdueAt(QDateTime::currentDateTimeUtc());
    }
    return *m_overdue;
}

bool TaskItem::isOverdueAt(const QDateTime& now) const
{
    if (m_overdue) {
        return *m_overdue;
    }
    return m_task.endAt.isValid() && now >= m_task.endAt && !isCompleted();
}

TaskListModel::TaskListModel(const QString& peer, QSharedPointer<Tasks::TasksSettings> settings, QObject* parent)
    : QAbstractTableModel(parent)
    , m_peer(peer)
    , m_settings(std::move(settings))
{
}

TaskListModel::TaskListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int TaskListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_items.size();
}

int TaskListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TaskListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const TaskItem& item = m_items.at(index.row());
    const Tasks::Task& task = item.task();
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Subject:
            return task.subject;
        case Project:
            return item.project();
        case Deadline:
            return task.endAt.isValid() ? task.endAt.toLocalTime() : QVariant();
        case Status:
            return item.completion();
        case Priority:
            return task.priority ? static_cast<int>(*task.priority) : 5;
        case Assignee:
            return task.participants.isEmpty() ? QString() : task.participants.first().getAddress().realNameOrPeer();
        case Organizer:
            return task.organizer.realName.isEmpty() ? task.organizer.userName : task.organizer.realName;
        default:
            return {};
        }
    case TaskItemRole:
        return QVariant::fromValue(item);
    case MailboxRole:
        return item.mailbox();
    case UidRole:
        return task.uid;
    case TaskUidRole:
        return task.taskUid;
    case LocalRole:
        return item.isLocal();
    default:
        return {};
    }
}

QVariant TaskListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
    case Subject:
        return tr("Subject");
    case Project:
        return tr("Project");
    case Deadline:
        return tr("Deadline");
    case Status:
        return tr("Status");
    case Priority:
        return tr("Priority");
    case Assignee:
        return tr("Assignee");
    case Organizer:
        return tr("Organizer");
    default:
        return {};
    }
}

template <typename Match>
int TaskListModel::find(Match match) const
{
    for (int row = 0; row < m_items.size(); ++row) {
        if (match(m_items.at(row))) {
            return row;
        }
    }
    return -1;
}

bool TaskListModel::hasTask(const QString& mailbox, quint32 origUid) const
{
    return find([&](const TaskItem& item) { return item.task().origUid == origUid && item.mailbox() == mailbox; }) >= 0;
}

bool TaskListModel::hasTask(const QString& mailbox, const QString& taskUid) const
{
    return find([&](const TaskItem& item) { return item.task().taskUid == taskUid && item.mailbox() == mailbox; }) >= 0;
}

void TaskListModel::addTask(const TaskItem& item)
{
    addTasks({ item });
}

void TaskListModel::addTasks(const QList<TaskItem>& items)
{
    QList<TaskItem> fresh;
    for (const TaskItem& item : items) {
        if (!hasTask(item.mailbox(), item.task().origUid)) {
            fresh << item;
        }
    }
    if (fresh.isEmpty()) {
        return;
    }
    beginInsertRows({}, m_items.size(), m_items.size() + fresh.size() - 1);
    m_items << fresh;
    endInsertRows();
}

void TaskListModel::update(const TaskItem& item)
{
    const QString mailbox = item.mailbox();
    const int row = find(
        [&](const TaskItem& held) { return held.task().origUid == item.task().origUid && held.mailbox() == mailbox; });
    if (row < 0 || mailbox.isEmpty()) {
        return;
    }
    m_items[row] = item;
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void TaskListModel::update()
{
    if (!m_items.isEmpty()) {
        Q_EMIT dataChanged(index(0, 0), index(m_items.size() - 1, ColumnCount - 1));
    }
}

void TaskListModel::removeRow(int row)
{
    beginRemoveRows({}, row, row);
    m_items.removeAt(row);
    endRemoveRows();
}

void TaskListModel::removeByUid(const QString& mailbox, quint32 uid)
{
    takeByUid(mailbox, uid);
}

void TaskListModel::removeByOrigUid(const QString& mailbox, quint32 origUid)
{
    const int row
        = find([&](const TaskItem& item) { return item.task().origUid == origUid && item.mailbox() == mailbox; });
    if (row >= 0) {
        removeRow(row);
    }
}

void TaskListModel::removeTasksByMailbox(const QString& mailbox)
{
    beginResetModel();
    QList<TaskItem> kept;
    for (const TaskItem& item : qAsConst(m_items)) {
        // Items whose list is already gone go as well.
        if (item.mailbox() != mailbox && !item.mailbox().isEmpty()) {
            kept << item;
        }
    }
    m_items = kept;
    endResetModel();
}

std::optional<TaskItem> TaskListModel::takeByUid(const QString& mailbox, quint32 uid)
{
    const int row = find([&](const TaskItem& item) { return item.task().uid == uid && item.mailbox() == mailbox; });
    if (row < 0) {
        return std::nullopt;
    }
    TaskItem item = m_items.at(row);
    removeRow(row);
    return item;
}

std::optional<TaskItem> TaskListModel::takeByItemUid(const QString& mailbox, const QString& taskUid)
{
    const int row
        = find([&](const TaskItem& item) { return item.task().taskUid == taskUid && item.mailbox() == mailbox; });
    if (row < 0) {
        return std::nullopt;
    }
    TaskItem item = m_items.at(row);
    removeRow(row);
    return item;
}

} // namespace TasksUi
