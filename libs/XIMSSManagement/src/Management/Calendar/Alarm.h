#pragma once

// The reminder of an event (an iCalendar VALARM): an action, a text and how many seconds
// before the event's start it fires. A plain value; inside an event the event's lock
// guards it.

#include <xmlParser/xmlParser.h>

#include <QString>
#include <QVector>

namespace Kestrune::Calendars {

class Alarm
{
public:
    /// The fixed reminder choices the event composer offers, in the order it shows them.
    enum Trigger {
        Disabled = 0,
        AtStart,
        Minutes5,
        Minutes10,
        Minutes15,
        Minutes30,
        Hours1,
        Hours2,
        Hours3,
        Hours4,
        Hours5,
        Hours6,
        Hours7,
        Hours8,
        Hours12,
        Hours24,
        Days2,
        Days3,
        Days4,
        Days7,
        Days14,
        Days21,
    };

    /// No action, no text, no reminder.
    Alarm() = default;
    Alarm(const QString& action, const QString& description, int trigger);
    /// A reminder made by this client ("DISPLAY", "REMINDER") @p trigger seconds ahead.
    explicit Alarm(int trigger);
    explicit Alarm(Trigger choice);

    QString getAction() const { return m_action; }
    void setAction(const QString& action) { m_action = action; }
    QString getDescription() const { return m_description; }
    void setDescription(const QString& description) { m_description = description; }
    /// Seconds before the start; negative means no reminder.
    int trigger() const { return m_trigger; }
    void setTrigger(int trigger) { m_trigger = trigger; }
    bool isValid() const { return m_trigger >= 0; }
    /// The fixed choice the current trigger is written as (Disabled when it is none).
    Trigger triggerEnum() const;

    /// Fills the alarm from a "valarm" element; fields without a child keep their values.
    void fromXML(const XMLNode& element);
    /// Appends a "valarm" element: action and description when set, the trigger when not -1.
    void applyToXML(XMLNode parent) const;

    /// The duration text of a choice ("-PT15M"); "DISABLED" outside the enumeration.
    static QString toQString(Trigger choice);
    /// Seconds of a duration text: "DISABLED" (any case) gives -1; otherwise the first
    /// number and unit found (a leading minus is ignored, weeks are not understood).
    /// Unreadable texts give 0 with a critical log line.
    static int toSecDuration(const QString& text);
    /// The text written for seconds: the largest unit alone ("-PT1H" for 5400), one day as
    /// "-PT24H", 0 as "PT0S", negative as "DISABLED".
    static QString toQString(int seconds);
    /// The choice of a duration text (exact case); Disabled for any other text.
    static Trigger fromQString(const QString& text);
    /// A translated text of seconds in their largest whole unit; "Disabled" when negative.
    static QString toLocaleString(int seconds);
    static QString toLocaleString(Trigger choice);
    /// The 22 choices in order.
    static const QVector<Trigger>& allTriggers();

private:
    QString m_action;
    QString m_description;
    int m_trigger = -1;
};

} // namespace Kestrune::Calendars
