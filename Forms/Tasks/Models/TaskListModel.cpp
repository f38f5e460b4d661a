/*
 * Holds the tasks of an account as table rows and answers views, sorts and filters about them
 * through columns and roles. A TaskItem joins a task with a guarded pointer to its ProjectItem,
 * from which the mailbox, list name and colour are read at the time of asking. Rows are found by
 * linear search, mostly by mailbox plus one of three identifiers: uid, origUid or the task's own
 * item UID. An item whose list is gone has an empty mailbox, and the methods that change rows
 * treat that case apart. m_mutex guards the item list while rows are read by data() or changed.
 */
#include "Forms/Tasks/Models/TaskListModel.h"

#include "Contacts/Avatars/AvatarStorage.h"
#include "Logging/Logger.h"
#include "Logging/LoggerRegistry.h"
#include "Utils/StringUtils.h"

#include <LibAssertion/Assert.h>

#include <QAbstractProxyModel>
#include <QDateTime>
#include <QDebug>
#include <QMutexLocker>
#include <QPixmap>

namespace TasksUi {

namespace {

QString OrganizerName(const Tasks::Task& task)
{
    return task.organizer.realName.isEmpty() ? task.organizer.userName : task.organizer.realName;
}

// Reports a missing list through the assertion and still answers, so that the getters below fall
// back to an empty value.
bool HasProject(const QPointer<ProjectItem>& project)
{
    LibAssertion::Assert(!project.isNull(), "_project", LIBASSERTION_LOCATION);
    return !project.isNull();
}

} // namespace

TaskItem TaskItem::Create(ProjectItem* project, Tasks::Task task)
{
    TaskItem item;
    item.m_project = project;
    item.m_task = std::move(task);
    // Caches two views of the deadline: the calendar day in the deadline's own zone, and the
    // absolute instant. For 2 March 01:00 in UTC+3 the day is 2 March, while the instant is 22:00
    // UTC on 1 March. Without a valid deadline both keep their initial values.
    if (item.m_task.endAt.isValid()) {
        item.m_deadlineDay = item.m_task.endAt.date().toJulianDay();
        item.m_deadlineMSecs = item.m_task.endAt.toMSecsSinceEpoch();
    }
    // Read once: the sorts and filters ask for every pair of rows.
    item.m_completed = TaskStatus::GetStatusForTask(item.m_task) == TaskStatus::Completed;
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
    return HasProject(m_project) ? m_project->fullName() : QString();
}

QString TaskItem::project() const
{
    return HasProject(m_project) ? m_project->displayName() : QString();
}

QColor TaskItem::projectColor() const
{
    return HasProject(m_project) ? m_project->color() : QColor();
}

// The first participant counts as the assignee; further ones are ignored. Without participants the
// result is a default Attendee, so hasAssignee() should be asked first.
Kestrune::Calendars::Attendee TaskItem::assignee() const
{
    return m_task.participants.isEmpty() ? Kestrune::Calendars::Attendee() : m_task.participants.first();
}

bool TaskItem::isOverdue() const
{
    // The clock is read only when no answer is held yet; the first one is kept in m_overdue and
    // reused.
    if (!m_overdue) {
        m_overdue = isOverdueAt(QDateTime::currentDateTimeUtc());
    }
    return *m_overdue;
}

// An answer already held wins over now. Otherwise a task is overdue from the very instant of its
// deadline on, and one that is completed or has no deadline is not.
bool TaskItem::isOverdueAt(const QDateTime& now) const
{
    if (m_overdue) {
        return *m_overdue;
    }
    return m_task.endAt.isValid() && now >= m_task.endAt && !isCompleted();
}

// Gives the person to show for a task: the assignee, or the organizer while nobody is assigned.
Kestrune::Mail::Address ParticipantOrOrganizer(const TaskItem& item)
{
    if (item.hasAssignee()) {
        return item.assignee().getAddress();
    }
    return Kestrune::Mail::Address(item.organizer().userName, item.organizer().realName);
}

TaskListModel::TaskListModel(const QString& peer, QSharedPointer<Tasks::TasksSettings> settings, QObject* parent)
    : QAbstractTableModel(parent)
    , m_peer(peer)
    , m_settings(std::move(settings))
{
}

// Leaves out the account's settings, so TaskboxRole answers false for every row.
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

// Counts whole days since 1970 in plain integers. Division truncates towards zero, so times before
// 1970 need the second branch to round down: -1 ms gives 0 / 86400000 - 1 = -1, which is 31
// December 1969, and -86400000 ms gives the same day, its first instant.
QDate CurrentUtcDate()
{
    constexpr qint64 JulianDayOfTheEpoch = 2440588;
    constexpr qint64 MSecsPerDay = 86400000;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    return QDate::fromJulianDay(JulianDayOfTheEpoch + (now >= 0 ? now / MSecsPerDay : (now + 1) / MSecsPerDay - 1));
}

// The pointer leads into the list itself, so it must not be kept across a change of the rows.
const TaskItem* TaskListModel::itemAt(int row) const
{
    return row >= 0 && row < m_items.size() ? &m_items.at(row) : nullptr;
}

const TaskItem* TaskListModel::ItemOf(const QModelIndex& index)
{
    QModelIndex source = index;
    // Each round peels off one proxy until the source model is reached. An invalid index has no
    // model, which ends the loop and gives null, as does a source that is not a TaskListModel.
    while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(source.model())) {
        source = proxy->mapToSource(source);
    }
    const auto* model = qobject_cast<const TaskListModel*>(source.model());
    return model ? model->itemAt(source.row()) : nullptr;
}

QVariant TaskListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return {};
    }
    // Taken before the bounds test, so the row cannot vanish between the test and the read.
    QMutexLocker lock(&m_mutex);
    if (index.row() < 0 || index.row() >= m_items.size()) {
        return {};
    }
    const TaskItem& item = m_items.at(index.row());
    // The columns give raw values: status and priority as ints and the deadline as a date and
    // time, so turning them into text is left to the view's side.
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case Subject:
            return item.subject();
        case Deadline:
            return item.deadline();
        case Status:
            return static_cast<int>(item.status());
        case Priority:
            return static_cast<int>(item.priority());
        case Project:
            return item.project();
        case Organizer:
            return OrganizerName(item.task());
        case Assignee:
            return ParticipantOrOrganizer(item).realNameOrPeer();
        default:
            return {};
        }
    }
    // Standard roles that the model does not serve end here quietly; only a role beyond the last
    // known one is logged.
    if (role < SubjectRole) {
        return {};
    }
    if (role > LastRole) {
        KLOG_DEBUG(Kestrune::LoggerRegistry::instance()->defaultLogger(), "Unimplemented model role: {}", role);
        return {};
    }
    return roleData(item, role);
}

// Expects the caller to hold the lock, as data() does. The switch has no default case, so a
// compiler that warns about unhandled enum values can point at a Role added without an answer.
QVariant TaskListModel::roleData(const TaskItem& item, int role) const
{
    const Tasks::Task& task = item.task();
    switch (static_cast<Role>(role)) {
    case SubjectRole:
        return item.subject();
    case DescriptionRole:
        return item.description();
    case HasDescriptionRole:
        return !item.description().isEmpty();
    case DeadlineRole:
        return item.deadline();
    case HasDeadlineRole:
        return item.deadline().isValid();
    case OverdueRole:
        return item.isOverdue();
    case StatusRole:
        // Carries the status type itself, while the Status column above gives an int; readers have
        // to convert accordingly.
        return QVariant::fromValue(item.status());
    case PriorityRole:
        return static_cast<int>(item.priority());
    case HasFilesRole:
        return !task.files.isEmpty();
    case ProjectRole:
        return item.project();
    case ProjectColorRole:
        return item.projectColor();
    case ProjectIconRole:
        // projectItem() is tested directly here, so a row whose list is gone gets an empty picture
        // without raising the assertion in HasProject().
        return item.projectItem() ? item.projectItem()->icon() : QPixmap();
    case ProjectSelectedIconRole:
        return item.projectItem() ? item.projectItem()->selectedIcon() : QPixmap();
    case ProjectSharedRole:
        return item.projectItem() && item.projectItem()->isShared();
    case TaskboxRole:
        return m_settings && item.projectItem() && item.projectItem()->fullName() == m_settings->mainMailbox();
    case OrganizerNameRole:
        return OrganizerName(task);
    case OrganizerAvatarRole:
        return AvatarStorage::instance()->userAvatar(task.organizer.userName, OrganizerName(task));
    case HasOrganizerRole:
        return !task.organizer.userName.isEmpty();
    case IsOrganizerRole:
        return task.isOrganizer;
    case ParticipantNameRole:
        return ParticipantOrOrganizer(item).realNameOrPeer();
    case ParticipantAvatarRole: {
        const Kestrune::Mail::Address address = ParticipantOrOrganizer(item);
        return AvatarStorage::instance()->userAvatar(address.getPeer(), address.realNameOrPeer());
    }
    case AssignedToMeRole:
        // An unassigned task is not "mine" even when the current user organizes it. Addresses are
        // compared ignoring case.
        return item.hasAssignee() && CompareIgnoringCase(item.assignee().getAddress().getPeer(), m_peer);
    case HasAssigneeRole:
        return item.hasAssignee();
    case CompletionRole:
        return item.completion();
    case CompletedRole:
        return item.isCompleted();
    case CreatedRole:
        return item.created();
    case StartRole:
        return item.start();
    case LastModifiedRole:
        return item.lastModified();
    case MailboxRole:
        return item.mailbox();
    case UidRole:
        return item.uid();
    case LocalRole:
        return item.isLocal();
    case TaskItemRole:
        // Hands out a copy, so the receiver can keep it after the row changes or goes.
        return QVariant::fromValue(item);
    case TaskRole:
        return QVariant::fromValue(task);
    }
    return {};
}

QVariant TaskListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
    case Subject:
        return tr("Subject");
    case Deadline:
        return tr("Deadline");
    case Status:
        return tr("Status");
    case Priority:
        return tr("Priority");
    case Project:
        return tr("Project");
    case Organizer:
        return tr("Organizer");
    case Assignee:
        return tr("Assignee");
    default:
        return {};
    }
}

// Returns the first row that the predicate accepts, or -1. It takes no lock itself; the methods
// that change rows hold m_mutex while they use it.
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
    // The number is compared first, so mailbox(), which asserts that the list still exists, is
    // called only for rows whose number matches.
    return find([&](const TaskItem& item) { return item.origUid() == origUid && item.mailbox() == mailbox; }) >= 0;
}

bool TaskListModel::hasTask(const QString& mailbox, const QString& taskUid) const
{
    return find([&](const TaskItem& item) { return item.itemUid() == taskUid && item.mailbox() == mailbox; }) >= 0;
}

void TaskListModel::addTask(const TaskItem& item)
{
    addTasks({ item });
}

// Sorts each item into one of three cases: a known origUid in the same mailbox is skipped, a known
// uid replaces its row, and the rest is appended in one insertion. If a row holds uid 90 with
// origUid 5, an item with uid 90 and origUid 8 takes that row over.
void TaskListModel::addTasks(const QList<TaskItem>& items)
{
    QMutexLocker lock(&m_mutex);
    QList<TaskItem> fresh;
    for (const TaskItem& item : items) {
        if (hasTask(item.mailbox(), item.origUid())) {
            continue;
        }
        // The stored message the item shows is held under another origUid (the server numbered
        // the task anew, e.g. after it restarted): the list holds one row per stored message,
        // so the item takes the held one's place.
        const QString mailbox = item.mailbox();
        const quint32 uid = item.uid();
        const int held = find([&](const TaskItem& row) { return row.uid() == uid && row.mailbox() == mailbox; });
        // Items whose list is gone all have an empty mailbox, so without this test two unrelated
        // ones would match by uid alone.
        if (held >= 0 && !mailbox.isEmpty()) {
            m_items[held] = item;
            Q_EMIT dataChanged(index(held, 0), index(held, ColumnCount - 1));
            continue;
        }
        fresh << item;
    }
    // With nothing to append, the range below would end before it starts, which beginInsertRows()
    // does not allow.
    if (fresh.isEmpty()) {
        return;
    }
    // The last row is inclusive: three new items after ten rows take rows 10 to 12.
    beginInsertRows({}, m_items.size(), m_items.size() + fresh.size() - 1);
    m_items << fresh;
    endInsertRows();
}

// Replaces a row that is already there; an unknown item is ignored and not added. The key is
// origUid, so the uid may differ between the old and the new item.
void TaskListModel::update(const TaskItem& item)
{
    QMutexLocker lock(&m_mutex);
    const QString mailbox = item.mailbox();
    const int row
        = find([&](const TaskItem& held) { return held.origUid() == item.origUid() && held.mailbox() == mailbox; });
    if (row < 0 || mailbox.isEmpty()) {
        return;
    }
    m_items[row] = item;
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void TaskListModel::update()
{
    // An empty model has no range to report.
    if (!m_items.isEmpty()) {
        // The items themselves are unchanged. Name and colour of a list are read from its
        // ProjectItem on demand, so it is enough to report the Project column for views to fetch
        // them again.
        Q_EMIT dataChanged(index(0, Project), index(m_items.size() - 1, Project));
    }
}

// Needs a valid row, which the callers get from find(). The removal has to sit between the begin
// and end calls, or views and proxies would lose track of their rows.
std::optional<TaskItem> TaskListModel::takeRow(int row)
{
    beginRemoveRows({}, row, row);
    TaskItem item = m_items.takeAt(row);
    endRemoveRows();
    return item;
}

void TaskListModel::removeByUid(const QString& mailbox, quint32 uid)
{
    takeByUid(mailbox, uid);
}

void TaskListModel::removeByOrigUid(const QString& mailbox, quint32 origUid)
{
    takeByOrigUid(mailbox, origUid);
}

void TaskListModel::removeByItemUid(const QString& mailbox, const QString& taskUid)
{
    takeByItemUid(mailbox, taskUid);
}

void TaskListModel::removeTasksByMailbox(const QString& mailbox)
{
    // The rows to drop can lie anywhere in the list, so a reset replaces a series of single
    // removals. Views lose their selection and persistent indexes by it.
    beginResetModel();
    {
        QMutexLocker lock(&m_mutex);
        QList<TaskItem> kept;
        for (const TaskItem& item : qAsConst(m_items)) {
            // Items whose list is already gone go as well.
            if (item.projectItem() && item.mailbox() != mailbox) {
                kept << item;
            }
        }
        m_items = kept;
    }
    endResetModel();
}

// Removes the row and returns its item, so that the caller can still use it; a miss gives nullopt
// and a debug line. The two variants below differ only in the identifier they search by.
std::optional<TaskItem> TaskListModel::takeByUid(const QString& mailbox, quint32 uid)
{
    QMutexLocker lock(&m_mutex);
    const int row = find([&](const TaskItem& item) { return item.uid() == uid && item.mailbox() == mailbox; });
    if (row < 0) {
        qDebug().noquote() << QStringLiteral("Task(Mailbox: %1, UID: %2) not found").arg(mailbox).arg(uid);
        return std::nullopt;
    }
    return takeRow(row);
}

std::optional<TaskItem> TaskListModel::takeByOrigUid(const QString& mailbox, quint32 origUid)
{
    QMutexLocker lock(&m_mutex);
    const int row = find([&](const TaskItem& item) { return item.origUid() == origUid && item.mailbox() == mailbox; });
    if (row < 0) {
        qDebug().noquote() << QStringLiteral("Task(Mailbox: %1, ORIGUID: %2) not found").arg(mailbox).arg(origUid);
        return std::nullopt;
    }
    return takeRow(row);
}

std::optional<TaskItem> TaskListModel::takeByItemUid(const QString& mailbox, const QString& taskUid)
{
    QMutexLocker lock(&m_mutex);
    const int row = find([&](const TaskItem& item) { return item.itemUid() == taskUid && item.mailbox() == mailbox; });
    if (row < 0) {
        qDebug().noquote() << QStringLiteral("Task(Mailbox: %1, ItemUID: %2) not found").arg(mailbox, taskUid);
        return std::nullopt;
    }
    return takeRow(row);
}

bool TaskListModel::exchange(TaskItem& item)
{
    QMutexLocker lock(&m_mutex);
    // The search leaves the mailbox out, so a task is found even when the new item belongs to
    // another list.
    const QString uid = item.itemUid();
    const int row = find([&](const TaskItem& held) { return held.itemUid() == uid; });
    if (row < 0) {
        qDebug() << "Object with ItemUid =" << uid << "not found!";
        return false;
    }
    // The caller's item now holds the previous row content. Calling exchange() again with it puts
    // the old state back, as both share the same item UID. When no row is found the item is left
    // untouched.
    std::swap(m_items[row], item);
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
    return true;
}

} // namespace TasksUi
