/*
 * Builds the popup menu for one or several selected tasks. The constructor decides which entries
 * exist from the number of tasks, their state and the account's agent, so later changes do not add
 * or remove entries. Choices of deadline, priority, status, assignee and list leave as signals
 * that carry the chosen value but not the tasks, so the receiver has to know the selection. Email
 * and Event are handled here instead: they fill a compose payload from the task and hand it to the
 * compose SDK.
 */
#include "Forms/Tasks/TaskContextMenu.h"

#include "Agent/XIMSSAgent.h"
#include "ComposeSdk.h"
#include "Forms/Tasks/Bridge/TaskManagerBridge.h"
#include "Forms/Tasks/Composer/AssigneePickerWidget.h"
#include "Forms/Tasks/Composer/ProjectPickerWidget.h"
#include "Forms/Tasks/Composer/TaskHelper.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/StringUtils.h"

#include <LibUi/ContextMenuIcon.h>

#include <QWidgetAction>

namespace TasksUi {

namespace {

QIcon MenuIcon(quint16 glyph)
{
    return LibUi::MakeContextMenuIcon(
        LibFontAwesome::Style::Light, LibFontAwesome::Glyph(glyph), ThemeManager::instance()->color(ColorName::TxtAlt));
}

/// The user organises the task and nobody but the user is assigned to it.
bool MayMove(const Tasks::Task& task, const QString& peer)
{
    // A task without participants passes whatever the peer is; the empty check also keeps first()
    // off an empty list.
    return task.isOrganizer
        && (task.participants.isEmpty() || CompareIgnoringCase(task.participants.first().getAddress().getPeer(), peer));
}

/// What a mail and an event made from @p task share: subject, recipients and files.
template <typename Payload>
Payload ComposePayloadOf(const Tasks::Task& task)
{
    // Payload can be any type with these five members. The task's text is left to the caller
    // because its member differs: body in a mail, description in an event.
    const TaskContextMenu::Decomposed parts = TaskContextMenu::DecomposeTask(task);
    Payload payload;
    payload.subject = task.subject;
    payload.addresses = parts.recipients;
    payload.mailbox = task.mailbox;
    payload.uid = task.uid;
    payload.files = parts.files;
    return payload;
}

} // namespace

// Recipients keep the order of the participants. With participants ann and bob and ann as
// organiser, ann's own menu yields bob alone, while bob's yields both. An organiser who is not a
// participant is not added.
TaskContextMenu::Decomposed TaskContextMenu::DecomposeTask(const Tasks::Task& task)
{
    Decomposed parts;
    for (const Kestrune::Calendars::Attendee& participant : task.participants) {
        // Who organises a task writes to the others, not to themselves.
        if (task.isOrganizer && participant.getAddress().getPeer() == task.organizer.userName) {
            continue;
        }
        parts.recipients.append(participant.getAddress());
    }
    parts.files = TaskHelper::FileParts(task.mailbox, task.uid, task.files);
    return parts;
}

QDateTime TaskContextMenu::CurrentDeadlineOf(const QList<Tasks::Task>& tasks)
{
    // Days are compared in the deadline zone, not in UTC: in a zone three hours ahead, a deadline
    // at 22:00 UTC on the 4th belongs to the 5th.
    const QTimeZone zone = TaskHelper::DeadlineZone();
    const QDateTime now = QDateTime::currentDateTimeUtc().toTimeZone(zone);
    const bool allToday = std::all_of(tasks.begin(), tasks.end(), [&](const Tasks::Task& task) {
        return task.endAt.isValid() && task.endAt.toTimeZone(zone).date() == now.date();
    });
    // Two tasks due today at 10:00 and 18:00 give the current time, since only the day is shared.
    // One due today and one tomorrow give a null value, as does a single task without a deadline;
    // a single task due in three days gives its own deadline.
    if (allToday) {
        return now;
    }
    return tasks.size() == 1 && tasks.first().endAt.isValid() ? tasks.first().endAt.toTimeZone(zone) : QDateTime();
}

TaskContextMenu::TaskContextMenu(const TaskManagerBridge& bridge, QList<Tasks::Task> tasks, QWidget* parent)
    : LibUi::PopupMenu(parent)
{
    setObjectName(QStringLiteral("taskContextMenu"));
    const bool single = tasks.size() == 1;
    // Stays a default task when several are selected, so each use below has to be guarded by
    // single.
    const Tasks::Task first = single ? tasks.first() : Tasks::Task();
    if (single) {
        connect(
            createAction(tr("Edit..."), MenuIcon(0xF304)), &QAction::triggered, this, &TaskContextMenu::editRequest);
    }
    addSeparator();
    // The chosen deadline travels in the action's data; an action without a date there sends an
    // invalid QDateTime.
    TaskHelper::AddDeadlineOptions(*this, CurrentDeadlineOf(tasks),
        [this](QAction* action) { Q_EMIT deadlineChangeRequest(action->data().toDateTime()); });

    PopupMenu* dates = createMenu(tr("Choose date..."), MenuIcon(0xF783));
    auto* calendar
        = new TaskCalendarWidgetAction(single && first.endAt.isValid() ? first.endAt.date() : QDate(), dates);
    dates->addActionAndTakeOwnership(calendar);
    connect(calendar, &TaskCalendarWidgetAction::selected, this, [this](const QDate& day) {
        // The calendar yields only a day, so the deadline becomes the day's end time in the
        // deadline zone.
        Q_EMIT deadlineChangeRequest(QDateTime(day, TaskDatePickerMenu::DayEndTime, TaskHelper::DeadlineZone()));
        // A click inside an embedded widget does not trigger its action, so the menu would stay
        // open without this. The assignee and list pickers below do the same.
        hideTopLevelMenu();
    });
    addSeparator();

    PopupMenu* priorities = createMenu(tr("Priority"), MenuIcon(0xF024));
    // A single task without a priority is shown as Normal. For several tasks no common priority is
    // worked out and the value 0 is passed.
    TaskHelper::AddPriorityActions(
        *priorities, single ? first.priority.value_or(Tasks::Priority::Normal) : static_cast<Tasks::Priority>(0));
    // One handler serves the whole submenu, as each action carries its value as data. An action
    // whose data is no priority is sent as 0.
    connect(priorities, &PopupMenu::triggered, this, [this](QAction* action) {
        Q_EMIT priorityChangeRequest(action->data().canConvert<Tasks::Priority>()
                ? action->data().value<Tasks::Priority>()
                : static_cast<Tasks::Priority>(0));
    });

    // Offered for one task only, because whether and how the status can change depends on that
    // task.
    if (single && TaskStatus::CanChangeStatus(first)) {
        PopupMenu* statuses = createMenu(tr("Status"), MenuIcon(0xF0AE));
        TaskHelper::AddStatusActions(*statuses, first);
        connect(statuses, &PopupMenu::triggered, this,
            [this](QAction* action) { Q_EMIT changeStatusRequest(action->data().value<TaskStatus::Status>()); });
    }

    PopupMenu* assignees = createMenu(tr("Assignee..."), MenuIcon(0xF2BD));
    auto* assignee = new AssigneeWidgetAction(bridge, assignees);
    assignees->addActionAndTakeOwnership(assignee);
    connect(assignee, &AssigneeWidgetAction::selected, this, [this](const Kestrune::Calendars::Attendee& attendee) {
        Q_EMIT changeAssigneeRequest(attendee);
        hideTopLevelMenu();
    });

    if (single) {
        connect(createAction(tr("Duplicate..."), MenuIcon(0xF24D)), &QAction::triggered, this,
            &TaskContextMenu::duplicateRequest);
    }
    // The agent can be gone, hence the check; the peer is then empty.
    const QString peer = bridge.agent() ? bridge.agent()->peer() : QString();
    // One task that may not be moved hides the entry for the whole selection. The empty check is
    // needed because all_of is true for an empty list.
    if (!tasks.isEmpty()
        && std::all_of(tasks.begin(), tasks.end(), [&](const Tasks::Task& task) { return MayMove(task, peer); })) {
        PopupMenu* lists = createMenu(tr("Move..."), MenuIcon(0xF07C));
        auto* picker = new ProjectPickerWidgetAction(bridge, single ? first.mailbox : QString(), lists);
        lists->addActionAndTakeOwnership(picker);
        connect(picker, &ProjectPickerWidgetAction::selected, this, [this](const QString& mailbox) {
            Q_EMIT changeProjectRequest(mailbox);
            hideTopLevelMenu();
        });
    }
    if (single) {
        addComposeEntries(bridge, first);
    }
    addSeparator();
    connect(createActionWithKeySequence(tr("Remove"), QKeySequence::Delete, MenuIcon(0xF1F8)), &QAction::triggered,
        this, &TaskContextMenu::removeRequest);
}

void TaskContextMenu::addComposeEntries(const TaskManagerBridge& bridge, const Tasks::Task& task)
{
    // Without an agent a default module set decides which entries appear.
    const AgentModules modules(bridge.agent() ? bridge.agent()->modules() : AgentModules::Modules());
    const bool mail = modules.hasModule(AgentModules::Module::Mail);
    const bool calendar = modules.hasModule(AgentModules::Module::Calendars);
    // Leaves before the separator is added, so that none is left without entries below it.
    if (!mail && !calendar) {
        return;
    }
    addSeparator();
    // The free icon font has neither the envelope-with-pen nor the calendar-with-plus glyph
    // of the design; the plain envelope and calendar-plus stand for them.
    if (mail) {
        // The task is captured by value: the reference points to a local of the constructor, which
        // no longer exists when the entry is clicked.
        connect(createAction(tr("Email"), MenuIcon(0xF0E0)), &QAction::triggered, this, [task]() {
            EmailComposePayload payload = ComposePayloadOf<EmailComposePayload>(task);
            payload.body = task.description;
            EmailComposeSdk::Compose(std::move(payload));
        });
    }
    if (calendar) {
        connect(createAction(tr("Event"), MenuIcon(0xF271)), &QAction::triggered, this, [task]() {
            EventComposePayload payload = ComposePayloadOf<EventComposePayload>(task);
            payload.description = task.description;
            EventComposeSdk::Compose(std::move(payload));
        });
    }
}

TaskCalendarWidgetAction::TaskCalendarWidgetAction(const QDate& date, QObject* parent)
    : QWidgetAction(parent)
    , m_date(date)
{
}

// Qt calls this when the action is put into a menu, and the widget belongs to the parent given.
// Without a valid date the calendar keeps its own default selection.
QWidget* TaskCalendarWidgetAction::createWidget(QWidget* parent)
{
    auto* calendar = new TaskCalendarWidget(parent);
    calendar->setObjectName(QStringLiteral("taskCalendar"));
    if (m_date.isValid()) {
        calendar->setSelectedDate(m_date);
    }
    // clicked also fires for the day already selected, so picking the current deadline's day again
    // counts as a choice; selectionChanged would stay silent.
    connect(calendar, &QCalendarWidget::clicked, this, &TaskCalendarWidgetAction::selected);
    return calendar;
}

void TaskCalendarWidgetAction::deleteWidget(QWidget* widget)
{
    if (widget) {
        // Deletion waits for the event loop, as the calendar may still be handling the click that
        // closed the menu.
        widget->deleteLater();
    }
}

} // namespace TasksUi
