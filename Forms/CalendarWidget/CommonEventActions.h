#pragma once

// What a person does with one event shown in a calendar view.

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>

class CalendarEventItem;
class CalendarItem;
class CalendarItemModel;
class CalendarsManager;
class QWidget;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The actions on an event of a calendar view: open it, edit or duplicate it in the event
/// composer, delete it, store a new time after a drag or resize, answer an invitation, and
/// turn it into a mail to its participants or into a task. Who may do what follows the
/// event's organiser flag: only the organiser edits, duplicates and deletes; only an
/// attendee answers. Every change goes to the server as an offline-capable event command.
///
/// The questions are modal boxes parented to the widget given at construction. GUI thread
/// only; the object keeps no state beyond the account and the calendar model it is given.
class CommonEventActions : public QObject
{
    Q_OBJECT

public:
    explicit CommonEventActions(QWidget& parent);

    void setAgent(Kestrune::Environment::XIMSSAgent* agent) { m_agent = agent; }
    void setCalendarItemModel(CalendarItemModel* model) { m_calendarItemModel = model; }

public Q_SLOTS:
    void showEvent(CalendarEventItem* item);
    void editEvent(CalendarEventItem* item);
    void deleteEvent(CalendarEventItem* item);
    void duplicateEvent(CalendarEventItem* item);
    /// @p begin and @p end are the new times as instants (already out of the views' zone).
    void updateEventDate(CalendarEventItem* item, bool allDay, const QDateTime& begin, const QDateTime& end);
    void acceptEvent(CalendarEventItem* item);
    void tentativeEvent(CalendarEventItem* item);
    void declineEvent(CalendarEventItem* item);
    void convertEventToEmail(CalendarEventItem* item);
    void convertEventToTask(CalendarEventItem* item);
    /// The forward panel over the page; its recipients get the event from the server.
    void forwardEvent(CalendarEventItem* item);

protected:
    /// The number of the button chosen in a question box (0 the first); closing the box
    /// gives @p escapeButton; Return chooses @p defaultButton.
    virtual int ask(
        const QString& title, const QString& text, const QStringList& buttons, int escapeButton, int defaultButton = 0);

private:
    enum class Answer { Accept, Tentative, Decline };
    enum class Series { Cancelled, All, ThisInstance };

    void editEventImpl(CalendarItem* calendar, CalendarEventItem* item);
    void answer(CalendarEventItem* item, Answer kind);
    CalendarItem* calendarItemOf(const CalendarEventItem* item) const;
    CalendarsManager* manager() const;
    /// The series question for a recurring event; All without asking for any other.
    Series askSeries(
        const CalendarEventItem* item, const QString& title, const QString& text, Series byDefault = Series::All);

    QWidget& m_parent;
    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;
    CalendarItemModel* m_calendarItemModel = nullptr;
};
