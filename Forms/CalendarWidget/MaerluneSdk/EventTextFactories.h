#pragma once

// The preview line and the readable text of calendar mails, for the message list and reader.

#include "EmailTextFactories.h"

#include "Calendar/CalendarValues.h"

#include <QDate>
#include <QObject>
#include <QSharedPointer>

class DomElement;

namespace Kestrune::Calendars {
class CalendarEvent;
}

/// The two-line date and time of the event of a "text/calendar" part, for the message list.
class EventPreviewFactory : public QObject, public EmailPreviewFactory::Factory
{
    Q_OBJECT

public:
    bool canHandle(const QByteArray& data, Context& context) const override;
    QString create(Context context) const override;
};

/// The event of a calendar mail (and its changed occurrences) as an HTML block: title, date
/// and organiser, then priority, location, attendees with their answers, description and
/// comment. Every text from the event is escaped before it becomes HTML; links are made only
/// from http, https and mailto texts.
class EventTextFactory : public QObject, public EmailTextFactory::Factory
{
    Q_OBJECT

public:
    bool canHandle(const QByteArray& data, Context& context) const override;
    QString create(Context context) const override;

    static void CreateEventHTML(DomElement& root, const QSharedPointer<Kestrune::Calendars::CalendarEvent>& event);
    static QString CalendarPriorityToLocale(Kestrune::Calendars::Priority priority);
    /// Registers one factory of each kind with the mail side for the life of the process.
    static void registerOnce();
};

/// The dates of @p event in words ("Monday, 5 May, 10:00-11:00").
QString DateToString(const QSharedPointer<Kestrune::Calendars::CalendarEvent>& event);

/// The month of a date in the genitive case ("5 May").
class GenitiveCaseMonthName
{
public:
    static QString ToString(const QDate& date);
};
