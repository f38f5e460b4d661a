/*
 * Reads iCalendar text line by line into one event and stops at the first complete VEVENT. The
 * event is published only at its END line, so text that breaks off earlier leaves event() null.
 */
#include "CalendarWidget/StandIns/LibicalWrapper.h"

#include "Calendar/CalendarEvent.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

namespace {

QString unescaped(QString text)
{
    text.replace(QLatin1String("\\n"), QLatin1String("\n")).replace(QLatin1String("\\N"), QLatin1String("\n"));
    text.replace(QLatin1String("\\,"), QLatin1String(",")).replace(QLatin1String("\\;"), QLatin1String(";"));
    return text.replace(QLatin1String("\\\\"), QLatin1String("\\"));
}

/// A DATE or DATE-TIME value; @p allDay set for the DATE form.
QDateTime dateTime(const QString& value, bool* allDay)
{
    *allDay = value.size() == 8;
    // Eight characters such as 20250505 are a plain date and become midnight UTC of that day.
    if (*allDay) {
        return QDateTime(QDate::fromString(value, QStringLiteral("yyyyMMdd")), QTime(0, 0), Qt::UTC);
    }
    // The first 15 characters hold date and time; in 20250505T100000Z the Z is left out of the
    // parsing.
    QDateTime result = QDateTime::fromString(value.left(15), QStringLiteral("yyyyMMdd'T'HHmmss"));
    if (value.endsWith(QLatin1Char('Z'))) {
        // This relabels the clock time without converting it: 10:00 stays 10:00, now in UTC.
        // Without the Z it stays local time.
        result.setTimeSpec(Qt::UTC);
    }
    return result;
}

} // namespace

LibicalWrapper::LibicalWrapper(const QByteArray& bytes)
{
    // Unfold continuation lines, then read the first VEVENT.
    QString text = QString::fromUtf8(bytes);
    // The line break goes together with the one blank after it, and before splitting, so a folded
    // value is whole when it is read.
    text.replace(QRegularExpression(QStringLiteral("\r?\n[ \t]")), QString());
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r?\n")));
    bool inEvent = false;
    QSharedPointer<Kestrune::Calendars::CalendarEvent> event;
    for (const QString& line : lines) {
        if (line == QLatin1String("BEGIN:VEVENT")) {
            inEvent = true;
            // A second BEGIN before any END drops the unfinished event and starts afresh.
            event = QSharedPointer<Kestrune::Calendars::CalendarEvent>::create();
            continue;
        }
        if (!inEvent) {
            continue;
        }
        if (line == QLatin1String("END:VEVENT")) {
            m_event = event;
            return;
        }
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0) {
            continue;
        }
        // Parameters are cut off the name: DTSTART;VALUE=DATE:20250505 gives DTSTART and 20250505.
        const QString name = line.left(colon).section(QLatin1Char(';'), 0, 0).toUpper();
        const QString value = line.mid(colon + 1);
        bool allDay = false;
        if (name == QLatin1String("UID")) {
            event->setEventUid(value);
        } else if (name == QLatin1String("SUMMARY")) {
            event->setSummary(unescaped(value));
        } else if (name == QLatin1String("LOCATION")) {
            event->setLocation(unescaped(value));
        } else if (name == QLatin1String("DESCRIPTION")) {
            event->setDescription(unescaped(value));
        } else if (name == QLatin1String("DTSTART")) {
            event->setDateStart(dateTime(value, &allDay));
            // The start alone decides whether the event lasts all day; the flag read with DTEND is
            // not used.
            event->setIsAllDay(allDay);
        } else if (name == QLatin1String("DTEND")) {
            event->setDateEnd(dateTime(value, &allDay));
        }
    }
}
