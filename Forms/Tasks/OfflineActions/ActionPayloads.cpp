#include "Forms/Tasks/OfflineActions/ActionPayloads.h"

#include <QUuid>

namespace TasksUi {

PublishActionPayload PublishActionPayload::ConstructForEdit(const Tasks::Task& task)
{
    PublishActionPayload payload;
    payload.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    payload.subject = task.subject;
    payload.description = task.description;
    payload.priority = task.priority;
    payload.deadline = task.endAt.isValid() ? task.endAt.toUTC() : task.endAt;
    payload.organizer = Kestrune::Mail::Address(task.organizer.userName, task.organizer.realName);
    payload.assignee = task.participants.isEmpty() ? Kestrune::Calendars::Attendee().getAddress()
                                                   : task.participants.first().getAddress();
    payload.itemUid = task.taskUid;
    payload.sequence = task.sequence.value_or(0);
    payload.completion = task.completed.value_or(0);
    return payload;
}

} // namespace TasksUi
