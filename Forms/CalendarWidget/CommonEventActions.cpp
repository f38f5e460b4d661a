/*
 * Carries out the user's actions on a calendar event: show, edit, copy, delete, move, answer,
 * convert and forward. An action first checks its item and ends without effect if there is no
 * event behind it; where a choice is needed, a shared message-box helper asks, and cancelling
 * leaves the event as it was. Changes go out as commands created by the agent's calendars manager,
 * while composing is handed to dialogs or to the mail and task composers. The agent and the
 * calendar item model are shared state that must be set beforehand, because the lookups of manager
 * and calendar return null without them.
 */
#include "Forms/CalendarWidget/CommonEventActions.h"

#include "Forms/CalendarWidget/EventComposer/EventForwardWidget.h"
#include "Forms/CalendarWidget/EventViewDialog.h"

#include "Agent/XIMSSAgent.h"
#include "Calendar/CalendarEventItem.h"
#include "Calendar/CalendarsManager.h"
#include "Calendar/Commands/EventCommands.h"
#include "Calendar/Models/CalendarItemModel.h"
#include "ComposeSdk.h"
#include "Forms/CalendarWidget/EventComposer/EventComposerDialog.h"
#include "Forms/UtilityClasses/OverlayWidget.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"

#include <LibAssertion/Assert.h>

#include <QDebug>
#include <QWidget>

using namespace Kestrune::Calendars;

namespace {

// The event that stands for the whole series: the parent for an occurrence, the item's own event
// otherwise. Recurrence is tested on this result, so an occurrence counts as recurring through its
// parent. The item must not be null.
QSharedPointer<CalendarEvent> seriesOf(const CalendarEventItem* item)
{
    return item->parentEvent() ? item->parentEvent() : item->event();
}

// Guards the actions against a null item as well as an item without an event; the code behind it
// dereferences both.
bool isValidItem(const CalendarEventItem* item)
{
    return item && item->event();
}

// The invariant check of a precondition that ends an action: reported, then false.
#define REQUIRED(condition) (LIB_ASSERT(condition, "Required by the event action"), static_cast<bool>(condition))

} // namespace

// The widget is both the QObject parent, which deletes this object, and the window that the
// questions and overlays are placed on.
CommonEventActions::CommonEventActions(QWidget& parent)
    : QObject(&parent)
    , m_parent(parent)
{
}

// Returns the index of the pressed button within the list, which the callers compare with 0, 1 or
// 2. A list of two is enough: value(2) then yields an empty string instead of reading out of
// range. The message box takes the default button before the escape button, the reverse of the
// order here.
int CommonEventActions::ask(
    const QString& title, const QString& text, const QStringList& buttons, int escapeButton, int defaultButton)
{
    return StyledMessageBox::question(
        &m_parent, title, text, buttons.value(0), buttons.value(1), buttons.value(2), defaultButton, escapeButton);
}

// Finds the calendar by the name stored in the event. The result is null without a model, for an
// invalid item, or when the model's entry is not a CalendarItem, so callers have to test it.
CalendarItem* CommonEventActions::calendarItemOf(const CalendarEventItem* item) const
{
    if (!m_calendarItemModel || !isValidItem(item)) {
        return nullptr;
    }
    return dynamic_cast<CalendarItem*>(m_calendarItemModel->mailboxItem(item->event()->calendarName()));
}

// Looked up again on each call, so it follows the agent set at that moment; null without an agent.
CalendarsManager* CommonEventActions::manager() const
{
    return m_agent ? m_agent->getPlugin<CalendarsManager>() : nullptr;
}

// Asks only when the series recurs; a single event yields All at once, which callers treat as that
// event itself. The item must already be validated, since its series is dereferenced here.
CommonEventActions::Series CommonEventActions::askSeries(
    const CalendarEventItem* item, const QString& title, const QString& text, Series byDefault)
{
    if (!seriesOf(item)->isRecurrent()) {
        return Series::All;
    }
    // These numbers are positions in the button list below: 1 is "This instance only", 0 is "All
    // events".
    const int defaultButton = byDefault == Series::ThisInstance ? 1 : 0;
    switch (ask(title, text, { tr("All events"), tr("This instance only"), tr("Cancel") }, 2, defaultButton)) {
    case 0:
        return Series::All;
    case 1:
        return Series::ThisInstance;
    // Takes in Cancel (2) and any other result, so that nothing but an explicit choice lets the
    // action continue.
    default:
        return Series::Cancelled;
    }
}

void CommonEventActions::showEvent(CalendarEventItem* item)
{
    if (!REQUIRED(m_agent != nullptr) || !REQUIRED(m_calendarItemModel != nullptr)) {
        return;
    }
    CalendarItem* calendar = calendarItemOf(item);
    if (!calendar) {
        return;
    }
    // Created without a parent, so the dialog depends on delete-on-close to be freed.
    auto* dialog = new EventViewDialog(calendar, item, m_agent, nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog keeps copies: the item may go while it is open.
    connect(dialog, &EventViewDialog::editEvent, this, [this, dialog](CalendarEventItem* copy) {
        // The calendar is looked up anew from the copy, since the model may have changed while the
        // dialog was open. If it is gone, the dialog just closes.
        CalendarItem* calendar = calendarItemOf(copy);
        if (calendar) {
            editEventImpl(calendar, copy);
        }
        dialog->close();
    });
    connect(dialog, &EventViewDialog::convertToEmail, this, [this, dialog](CalendarEventItem* copy) {
        convertEventToEmail(copy);
        dialog->close();
    });
    connect(dialog, &EventViewDialog::forwardEvent, this, [this, dialog](CalendarEventItem* copy) {
        forwardEvent(copy);
        dialog->close();
    });
    dialog->show();
}

// Restricted to the organizer. The edit request from the view dialog goes to editEventImpl
// directly and does not pass this check.
void CommonEventActions::editEvent(CalendarEventItem* item)
{
    if (!REQUIRED(m_calendarItemModel != nullptr) || !isValidItem(item) || !item->event()->isOrganizer()) {
        return;
    }
    if (CalendarItem* calendar = calendarItemOf(item)) {
        editEventImpl(calendar, item);
    }
}

void CommonEventActions::editEventImpl(CalendarItem* calendar, CalendarEventItem* item)
{
    Series series = Series::All;
    // Someone who is not the organizer gets no series question, and the composer opens with the
    // single-instance flag off.
    if (item->event()->isOrganizer()) {
        series
            = askSeries(item, tr("Edit Event"), tr("Do you want to edit all events in series or this instance only?"));
        if (series == Series::Cancelled) {
            return;
        }
    }
    EventComposerDialog::editEvent(calendar, item, series == Series::ThisInstance, m_agent, nullptr)->show();
}

void CommonEventActions::duplicateEvent(CalendarEventItem* item)
{
    if (!REQUIRED(m_agent != nullptr) || !REQUIRED(m_calendarItemModel != nullptr) || !isValidItem(item)
        || !item->event()->isOrganizer()) {
        return;
    }
    CalendarItem* calendar = calendarItemOf(item);
    if (!calendar) {
        return;
    }
    // Rights are tested before the series question, so the user isn't asked about a copy that
    // can't be stored. The Insert right matters only for a folder that reports shared rights;
    // other folders pass.
    const auto folder = calendar->mailbox();
    if (folder && folder->hasSharedRights()
        && !folder->sharedRights().testFlag(Kestrune::Environment::ACLType::Insert)) {
        StyledMessageBox::information(
            &m_parent, tr("Error"), tr("Insufficient rights to create a calendar event!"), QMessageBox::Ok);
        return;
    }
    const Series series
        = askSeries(item, tr("Copy Event"), tr("Do you want to copy all events in series or this instance only?"));
    if (series == Series::Cancelled) {
        return;
    }
    EventComposerDialog::copyEvent(calendar, item, series == Series::ThisInstance, m_agent, nullptr)->show();
}

// The number of questions depends on the event. A recurring one gets the series question, which
// also serves as the confirmation if there are no attendees. With attendees a question about the
// response follows, and a single event without attendees gets a plain confirmation.
void CommonEventActions::deleteEvent(CalendarEventItem* item)
{
    if (!REQUIRED(m_agent != nullptr) || !isValidItem(item) || !item->event()->isOrganizer()) {
        return;
    }
    CalendarsManager* calendars = manager();
    if (!calendars) {
        return;
    }
    const auto event = item->event();
    const bool recurring = seriesOf(item)->isRecurrent();
    // Return deletes the one occurrence, not the whole series.
    const Series series = askSeries(item, tr("Delete Event"),
        tr("Do you want to delete all events in series or this instance only?"), Series::ThisInstance);
    if (series == Series::Cancelled) {
        return;
    }
    bool send = false;
    if (!event->attendees().isEmpty()) {
        const int choice = ask(tr("Confirm deletion"),
            tr("Delete this event '%1' and send response to attendees?").arg(event->summary()),
            { tr("Send response"), tr("No response"), tr("Cancel") }, 2);
        // "No response" (1) still deletes, only without notifying; Cancel (2) or any other result
        // stops here.
        if (choice != 0 && choice != 1) {
            return;
        }
        send = choice == 0;
    } else if (!recurring) {
        if (ask(tr("Confirm deletion"), tr("Delete this event '%1'?").arg(event->summary()),
                { tr("Delete"), tr("Cancel") }, 1)
            != 0) {
            return;
        }
    }
    // Cancelling one occurrence of a weekly meeting passes that occurrence; "All events" passes
    // its parent. For a single event both branches give the same event.
    const auto target = series == Series::ThisInstance ? event : seriesOf(item);
    auto* command = calendars->createEventCommand<CalendarEventCancelCommand>(target, send, QString());
    if (!command) {
        qCritical() << "Invalid command instance!";
        return;
    }
    command->exec();
}

void CommonEventActions::updateEventDate(
    CalendarEventItem* item, bool allDay, const QDateTime& begin, const QDateTime& end)
{
    if (!REQUIRED(m_agent != nullptr) || !REQUIRED(item != nullptr) || !isValidItem(item)) {
        return;
    }
    CalendarsManager* calendars = manager();
    if (!calendars) {
        return;
    }
    // For an occurrence of a series this is the occurrence (it carries its recurrence id): the
    // server keeps it beside the series, whose other occurrences stay where they are.
    const auto event = item->event();
    // Decides both whether to ask and whether the publish command notifies. Without attendees the
    // move is saved with no question.
    const bool withAttendees = !event->attendees().isEmpty();
    if (withAttendees
        && ask(QString(), tr("Do you want to save the changes and notify the attendees?"),
               { tr("Save and notify"), tr("Don\u2019t save") }, 1)
            != 0) {
        return;
    }
    // The old times must be read before the setters overwrite them. Moving 10:00–11:00 to
    // 14:00–15:00 gives the command an event at 14:00–15:00 together with 10:00 and 11:00 as its
    // former times.
    const QDateTime oldStart = event->dateStart();
    const QDateTime oldEnd = event->dateEnd();
    event->setIsAllDay(allDay);
    event->setDateStart(begin);
    event->setDateEnd(end);
    // In iCalendar a higher sequence number marks a newer revision of the same event, so a move
    // from sequence 2 is published as 3.
    event->setSequence(event->sequence() + 1);
    event->applyDetails();
    if (auto* command = calendars->createEventCommand<CalendarEventPublishCommand>(
            event, withAttendees, QString(), oldStart, oldEnd)) {
        command->exec();
    }
}

void CommonEventActions::acceptEvent(CalendarEventItem* item)
{
    answer(item, Answer::Accept);
}

void CommonEventActions::tentativeEvent(CalendarEventItem* item)
{
    answer(item, Answer::Tentative);
}

void CommonEventActions::declineEvent(CalendarEventItem* item)
{
    answer(item, Answer::Decline);
}

// Shared by accept, tentative and decline, which differ in their texts and command class. The
// organizer can't answer their own event. No series question is asked: the command receives the
// item's own event, even for an occurrence.
void CommonEventActions::answer(CalendarEventItem* item, Answer kind)
{
    if (!REQUIRED(m_agent != nullptr) || !isValidItem(item) || item->event()->isOrganizer()) {
        return;
    }
    CalendarsManager* calendars = manager();
    if (!calendars) {
        return;
    }
    // Taken before the questions; from here on the item itself is no longer used.
    const auto event = item->event();
    QString title;
    QString noticeText;
    QString plainText;
    QString button;
    switch (kind) {
    case Answer::Accept:
        title = tr("Confirm accept");
        noticeText = tr("Accept this event '%1' and send response to attendees?");
        plainText = tr("Accept this event '%1'?");
        button = tr("Accept");
        break;
    case Answer::Tentative:
        title = tr("Confirm tentative");
        noticeText = tr("Tentative this event '%1' and send response to attendees?");
        plainText = tr("Tentative this event '%1'?");
        button = tr("Tentative");
        break;
    case Answer::Decline:
        title = tr("Confirm decline");
        noticeText = tr("Decline this event '%1' and send response to attendees?");
        plainText = tr("Decline this event '%1'?");
        button = tr("Decline");
        break;
    }
    bool send = false;
    if (!event->attendees().isEmpty()) {
        const int choice
            = ask(title, noticeText.arg(event->summary()), { tr("Send response"), tr("No response"), tr("Cancel") }, 2);
        if (choice != 0 && choice != 1) {
            return;
        }
        // Pressing "No response" leaves this false, and the answer is still carried out below.
        send = choice == 0;
    } else if (ask(title, plainText.arg(event->summary()), { button, tr("Cancel") }, 1) != 0) {
        return;
    }
    // The command is created only after the user has confirmed, and the common base type lets one
    // exec serve all three answers.
    BaseCalendarEventAcceptCommand* command = nullptr;
    switch (kind) {
    case Answer::Accept:
        command = calendars->createEventCommand<CalendarEventAcceptCommand>(event, send, QString());
        break;
    case Answer::Tentative:
        command = calendars->createEventCommand<CalendarEventTentativeCommand>(event, send, QString());
        break;
    case Answer::Decline:
        command = calendars->createEventCommand<CalendarEventDeclineCommand>(event, send, QString());
        break;
    }
    if (!command) {
        qCritical() << "Invalid command instance!";
        return;
    }
    command->exec();
}

void CommonEventActions::convertEventToEmail(CalendarEventItem* item)
{
    if (!REQUIRED(m_agent != nullptr) || !isValidItem(item)) {
        return;
    }
    // The mail module's composer writes to the participants from the event alone.
    EmailComposePayload payload;
    payload.event = item->event();
    EmailComposeSdk::Compose(payload);
}

// Needs neither agent nor manager, as the task composer gets everything in the payload: texts,
// attendee addresses, and the calendar name with the uid to identify the source event.
void CommonEventActions::convertEventToTask(CalendarEventItem* item)
{
    if (!isValidItem(item)) {
        return;
    }
    const auto event = item->event();
    TaskComposePayload payload;
    payload.subject = event->summary();
    payload.description = event->description();
    for (const auto& attendee : event->attendees()) {
        payload.addresses.append(attendee.getAddress());
    }
    payload.mailbox = event->calendarName();
    payload.uid = qint64(event->uid());
    for (const auto& part : event->mimes()) {
        // Only attachments are passed on; other MIME parts of the event are left out.
        if (part.isAttachment()) {
            payload.files.append(part);
        }
    }
    TaskComposeSdk::Compose(payload);
}

void CommonEventActions::forwardEvent(CalendarEventItem* item)
{
    if (!REQUIRED(m_agent != nullptr) || !isValidItem(item)) {
        return;
    }
    // The event, not the item, travels with the panel: the item may go while it is open.
    const QSharedPointer<CalendarEvent> event = item->event();
    auto* panel = new EventForwardWidget;
    panel->setAgent(m_agent);
    auto* overlay = new OverlayWidget(panel, &m_parent);
    // The connection's context is the overlay, so it does not protect against this object being
    // deleted first; the guarded pointer does. In that case accepting merely closes the overlay.
    const QPointer<CommonEventActions> self = this;
    connect(panel, &EventForwardWidget::accepted, overlay, [self, event, panel, overlay] {
        CalendarsManager* calendars = self ? self->manager() : nullptr;
        if (auto* command = calendars
                ? calendars->createEventCommand<CalendarEventForwardCommand>(event, false, QString())
                : nullptr) {
            // The recipients are read when the panel is accepted and must be set before the
            // command runs.
            command->setPeers(panel->peers());
            command->exec();
        }
        overlay->close();
    });
    overlay->show();
}
