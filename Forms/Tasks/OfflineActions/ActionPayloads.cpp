/*
 * Builds the payload for editing a task and later decides whether the assignee's earlier answer
 * still holds. ConstructForEdit() records that answer beside the editable fields, and
 * keptPartstat() compares the fields, as they stand when it is called, with the record.
 */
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
    if (!task.participants.isEmpty()) {
        const Kestrune::Calendars::Attendee& assignee = task.participants.first();
        // A copy of its own, so later changes to the payload's assignee or deadline leave the
        // basis for comparison intact.
        payload.participation = Participation { assignee.getAddress().getPeer(), assignee.getPartstat(),
            task.endAt.isValid() ? task.endAt.toUTC() : QDateTime() };
    }
    return payload;
}

std::optional<Kestrune::Calendars::Partstat> PublishActionPayload::keptPartstat() const
{
    // An empty recorded address is ruled out first, since two empty ones would compare equal.
    if (!isEdit() || !participation || !assignee || participation->assignee.isEmpty()
        || assignee->getPeer().compare(participation->assignee, Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
    // An absent deadline and an invalid one both become invalid here, so they count as the same.
    const QDateTime now = deadline && deadline->isValid() ? *deadline : QDateTime();
    // Valid times compare as instants: 12:00 UTC equals 14:00 at UTC+2.
    const bool sameDeadline
        = now.isValid() == participation->deadline.isValid() && (!now.isValid() || now == participation->deadline);
    if (!sameDeadline) {
        return std::nullopt;
    }
    return participation->partstat;
}

} // namespace TasksUi
