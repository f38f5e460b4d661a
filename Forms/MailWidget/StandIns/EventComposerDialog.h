#pragma once

// Stand-in of the event composer until the event composer module provides it: a dialog that keeps the
// message or event it was opened with.

#include "Mail/EMail.h"

#include <QtCore/QDateTime>
#include <QtCore/QSharedPointer>
#include <QtWidgets/QDialog>

class CalendarEventItem;
class CalendarItem;

namespace Kestrune::Calendars {
class CalendarEvent;
}
namespace Kestrune::Environment {
class XIMSSAgent;
}

class EventComposerDialog : public QDialog
{
    Q_OBJECT

public:
    /// A new event dialog for the account; it deletes itself when closed.
    static EventComposerDialog* createEvent(Kestrune::Environment::XIMSSAgent* agent, QWidget* parent);
    /// A new event in @p calendar from @p start to @p end.
    static EventComposerDialog* createEvent(CalendarItem* calendar, const QDateTime& start, const QDateTime& end,
        bool isAllDay, Kestrune::Environment::XIMSSAgent* agent, QWidget* parent);
    /// The event of @p item (its occurrence when @p occurrence, else its series) to edit.
    static EventComposerDialog* editEvent(CalendarItem* calendar, CalendarEventItem* item, bool occurrence,
        Kestrune::Environment::XIMSSAgent* agent, QWidget* parent);
    /// A new event copied from the event of @p item, chosen as for editEvent().
    static EventComposerDialog* copyEvent(CalendarItem* calendar, CalendarEventItem* item, bool occurrence,
        Kestrune::Environment::XIMSSAgent* agent, QWidget* parent);

    void setEmail(QSharedPointer<Kestrune::Mail::EMail> email) { _email = email; }
    QSharedPointer<Kestrune::Mail::EMail> email() const { return _email; }
    void setDateTime(const QDateTime& start, const QDateTime& end);

    enum class Mode { Create, Edit, Copy };
    Mode mode() const { return _mode; }
    QSharedPointer<Kestrune::Calendars::CalendarEvent> event() const { return _event; }
    QString calendarName() const { return _calendarName; }
    QDateTime start() const { return _start; }
    QDateTime end() const { return _end; }
    bool isAllDay() const { return _allDay; }

private:
    explicit EventComposerDialog(QWidget* parent);
    static EventComposerDialog* fromItem(
        Mode mode, CalendarItem* calendar, CalendarEventItem* item, bool occurrence, QWidget* parent);

    QSharedPointer<Kestrune::Mail::EMail> _email;
    Mode _mode = Mode::Create;
    QSharedPointer<Kestrune::Calendars::CalendarEvent> _event;
    QString _calendarName;
    QDateTime _start;
    QDateTime _end;
    bool _allDay = false;
};
