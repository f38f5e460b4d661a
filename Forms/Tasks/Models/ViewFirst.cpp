#include "Forms/Tasks/Models/ViewFirst.h"

namespace TasksUi {

namespace {

/// The row that shows @p item as it was put in: same list, iCalendar UID and message UIDs,
/// still marked local. (An edit of a task shows under the task's message UID, with an
/// original UID of its own.)
bool ShowsItem(const TaskListModel& model, const TaskItem& item)
{
    const QString mailbox = item.mailbox();
    for (const TaskItem& held : model.taskItems()) {
        if (held.isLocal() && held.itemUid() == item.itemUid() && held.uid() == item.uid()
            && held.task().origUid == item.task().origUid && held.projectItem() == item.projectItem()
            && held.mailbox() == mailbox) {
            return true;
        }
    }
    return false;
}

/// Whether the model holds the server's copy (a row not marked local) of @p item's task in
/// its list.
bool HoldsServerCopy(const TaskListModel& model, const TaskItem& item)
{
    const QString mailbox = item.mailbox();
    for (const TaskItem& held : model.taskItems()) {
        if (!held.isLocal() && held.itemUid() == item.itemUid() && held.mailbox() == mailbox) {
            return true;
        }
    }
    return false;
}

} // namespace

AddViewFirst::AddViewFirst(TaskListModel& model, TaskItem item)
    : m_model(model)
    , m_item(std::move(item))
{
}

void AddViewFirst::apply()
{
    const int before = m_model.rowCount();
    m_model.addTask(m_item);
    m_added = m_added || m_model.rowCount() > before;
}

void AddViewFirst::revert()
{
    if (!m_added) {
        return;
    }
    m_added = false;
    if (ShowsItem(m_model, m_item)) {
        m_model.takeByOrigUid(m_item.mailbox(), m_item.task().origUid);
    }
}

ExchangeViewFirst::ExchangeViewFirst(TaskListModel& model, TaskItem item)
    : m_model(model)
    , m_item(std::move(item))
{
}

void ExchangeViewFirst::apply()
{
    if (m_exchanged) {
        return;
    }
    const TaskItem shown = m_item;
    if (m_model.exchange(m_item)) {
        m_exchanged = true;
        m_shown = shown;
    }
}

void ExchangeViewFirst::revert()
{
    if (!m_exchanged) {
        return;
    }
    m_exchanged = false;
    if (!m_shown || !ShowsItem(m_model, *m_shown)) {
        return;
    }
    if (m_item.isLocal() && HoldsServerCopy(m_model, *m_shown)) {
        // The version exchanged was itself one shown before the server had it (a task made
        // offline and edited again): the server's copy is in the list meanwhile, and putting
        // the earlier local one back would show the task twice.
        m_model.takeByOrigUid(m_shown->mailbox(), m_shown->task().origUid);
        return;
    }
    m_model.exchange(m_item);
}

RemoveViewFirst::RemoveViewFirst(TaskListModel& model, QString mailbox, quint32 uid)
    : m_model(model)
    , m_mailbox(std::move(mailbox))
    , m_uid(uid)
{
}

void RemoveViewFirst::apply()
{
    m_removed = m_model.takeByUid(m_mailbox, m_uid);
}

void RemoveViewFirst::revert()
{
    if (m_removed) {
        m_model.addTask(*m_removed);
    }
}

} // namespace TasksUi
