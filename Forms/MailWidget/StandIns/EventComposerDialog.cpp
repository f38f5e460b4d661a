/*
 * Creates composer dialogs that only carry what they were opened with. The static factories are
 * the way in, as the constructor is private: createEvent() leaves the mode at Create, while
 * editEvent() and copyEvent() share fromItem() and differ only in the mode they pass.
 */
#include "MailWidget/StandIns/EventComposerDialog.h"

#include "Calendar/CalendarEventItem.h"
#include "Calendar/Models/CalendarItemModel.h"

EventComposerDialog::EventComposerDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("EventComposerDialog"));
    // Closing deletes the dialog, so a pointer returned by a factory must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
}

EventComposerDialog* EventComposerDialog::createEvent(Kestrune::Environment::XIMSSAgent* agent, QWidget* parent)
{
    Q_UNUSED(agent)
    return new EventComposerDialog(parent);
}

EventComposerDialog* EventComposerDialog::createEvent(CalendarItem* calendar, const QDateTime& start,
    const QDateTime& end, bool isAllDay, Kestrune::Environment::XIMSSAgent* agent, QWidget* parent)
{
    auto* dialog = createEvent(agent, parent);
    // A null calendar gives an empty name.
    dialog->_calendarName = calendar ? calendar->fullName() : QString();
    dialog->setDateTime(start, end);
    dialog->_allDay = isAllDay;
    return dialog;
}

EventComposerDialog* EventComposerDialog::editEvent(CalendarItem* calendar, CalendarEventItem* item, bool occurrence,
    Kestrune::Environment::XIMSSAgent* agent, QWidget* parent)
{
    Q_UNUSED(agent)
    return fromItem(Mode::Edit, calendar, item, occurrence, parent);
}

EventComposerDialog* EventComposerDialog::copyEvent(CalendarItem* calendar, CalendarEventItem* item, bool occurrence,
    Kestrune::Environment::XIMSSAgent* agent, QWidget* parent)
{
    Q_UNUSED(agent)
    return fromItem(Mode::Copy, calendar, item, occurrence, parent);
}

EventComposerDialog* EventComposerDialog::fromItem(
    Mode mode, CalendarItem* calendar, CalendarEventItem* item, bool occurrence, QWidget* parent)
{
    auto* dialog = new EventComposerDialog(parent);
    dialog->_mode = mode;
    dialog->_calendarName = calendar ? calendar->fullName() : QString();
    if (item) {
        // An occurrence keeps its own event; otherwise the parent's event is used if there is one.
        // With occurrence false, an item without a parent still yields event(); with no item,
        // _event stays null.
        dialog->_event = occurrence || !item->parentEvent() ? item->event() : item->parentEvent();
    }
    return dialog;
}

void EventComposerDialog::setDateTime(const QDateTime& start, const QDateTime& end)
{
    _start = start;
    _end = end;
}
