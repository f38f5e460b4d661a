/*
 * Turns calendar XML into readable text: EventPreviewFactory gives a short date and time,
 * EventTextFactory a full HTML card. Both work in two steps: canHandle parses the bytes and puts
 * the event into the context, and create takes it back from position 0, so create needs a context
 * that canHandle has accepted. The card is a tree of DomElement with inline styles, and its texts
 * enter as HTML, so whatever comes from the event has to be escaped on the way in. registerOnce
 * makes both factories known.
 */
#include "Forms/CalendarWidget/MaerluneSdk/EventTextFactories.h"

#include "Forms/CalendarWidget/EventViewDialog.h"
#include "Forms/CalendarWidget/MaerluneSdk/DomElement.h"

#include "Calendar/CalendarEvent.h"
#include "Calendar/CalendarEventItem.h"
#include "Utils/DateUtils.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/StringUtils.h"

#include <LibAssertion/Assert.h>

#include <QCoreApplication>
#include <QLocale>

#include <xmlParser/xmlParser.h>

using Kestrune::Calendars::CalendarEvent;

namespace {

/// @p dt with the wall-clock fields of the application's zone (an all-day date as it is), as
/// the calendar views show it; a local time of the system's zone could not hold the hour
/// that the system's change forward skips.
QDateTime wallClock(const QDateTime& dt, bool allDay)
{
    // An all-day date must not be converted, as midnight could fall on another day: 00:00 in UTC
    // is 19:00 of the day before in a zone five hours behind.
    return allDay || !dt.isValid() ? dt : AppUtils::Date::ConvertToLocalTimeZone(dt);
}

/// Reads the event of @p data with @p read; false for Base64 text or no event.
template <typename Reader>
bool readEvent(const QByteArray& data, QVariantList& into, Reader read)
{
    // Tested first, so encoded text never reaches the XML parser.
    if (StringUtils::testBase64(data.constData(), std::size_t(data.size()))) {
        return false;
    }
    auto event = QSharedPointer<CalendarEvent>::create();
    const XMLNode root = XMLNode::parseString(data.constData());
    // The reader is a pointer to a member of CalendarEvent, which lets both factories share this
    // function and differ only in the XML form they read.
    if (!(event.get()->*read)(root)) {
        return false;
    }
    // Appended only after a successful read, so a false result leaves the list as it was.
    into.append(QVariant::fromValue(event));
    return true;
}

// The ampersand has to go first. "<" becomes "&lt;"; replacing "&" after that would turn it into
// "&amp;lt;" and show the entity as text.
QString escaped(QString text)
{
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    text.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return text.replace(QLatin1Char('`'), QLatin1String("&#x60;"));
}

// Returns the element it was given, so a call can wrap addElement and still yield the new child.
// The styles are read as Latin-1.
DomElement& styled(DomElement& element, std::initializer_list<std::pair<const char*, const char*>> styles)
{
    for (const auto& [property, value] : styles) {
        element.appendCSSStyle(QString::fromLatin1(property), QString::fromLatin1(value));
    }
    return element;
}

// An empty block of fixed height that makes the gaps; the paragraphs around it have their margins
// set to zero.
void spacer(DomElement& parent, int height)
{
    parent.addElement(QStringLiteral("div"))
        .appendCSSStyle(QStringLiteral("background-color"), QStringLiteral("transparent"))
        .appendCSSStyle(QStringLiteral("height"), QStringLiteral("%1px").arg(height));
}

// Shared by row() and the attendee row, so that all labels have the same look and minimum width.
void labelCell(DomElement& row, const QString& label)
{
    styled(row.addElement(QStringLiteral("td"), label),
        { { "background-color", "transparent" }, { "color", "#5F6D74" }, { "font-family", "'Open Sans'" },
            { "font-size", "12px" }, { "margin", "0px" }, { "min-width", "96px" }, { "vertical-align", "top" } });
}

/// A row of the table; @p value is HTML already, left out when it is blank.
void row(DomElement& table, const QString& label, const QString& value)
{
    // Trimmed before the line breaks are replaced, so blank lines at either end do not turn into
    // <br/>: "\na\nb " becomes "a<br/>b".
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty()) {
        return;
    }
    DomElement& line = table.addElement(QStringLiteral("tr"));
    line.appendCSSStyle(QStringLiteral("background-color"), QStringLiteral("transparent"));
    labelCell(line, label);
    QString text = trimmed;
    text.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    styled(line.addElement(QStringLiteral("td"), text),
        { { "background-color", "transparent" }, { "color", "rgba(0, 0, 0, 0.9)" }, { "font-family", "'Open Sans'" },
            { "font-size", "14px" }, { "margin", "0px" }, { "width", "100%" } });
}

// Every status other than accepted or declined, including no answer yet, gets the tentative icon.
QString iconFor(Kestrune::Calendars::Partstat status)
{
    switch (status) {
    case Kestrune::Calendars::Accepted:
        return QStringLiteral(":/Resources/Images/Events/accepted2x.svg");
    case Kestrune::Calendars::Declined:
        return QStringLiteral(":/Resources/Images/Events/declined2x.svg");
    default:
        return QStringLiteral(":/Resources/Images/Events/tentative2x.svg");
    }
}

// Gives, for example, "Tuesday, 3 March, 09:00", with the year after the month when it is not the
// current one. The month comes from GenitiveCaseMonthName and not from the locale pattern, so a
// translation can use the form that follows a day number.
QString pointInWords(const QDateTime& at, bool withTime)
{
    QString text = QLocale().toString(at, QStringLiteral("dddd, d")) + QLatin1Char(' ')
        + GenitiveCaseMonthName::ToString(at.date());
    if (at.date().year() != QDate::currentDate().year()) {
        text += QLocale().toString(at, QStringLiteral(" yyyy"));
    }
    if (withTime) {
        text += QLocale().toString(at, QStringLiteral(", hh:mm"));
    }
    // Some locales write weekdays in lower case, and here the weekday opens the text. The test
    // keeps the index valid.
    if (!text.isEmpty()) {
        text[0] = text.at(0).toUpper();
    }
    return text;
}

} // namespace

// Reads the iCalendar form of the XML; EventTextFactory reads the other one, through fromXML.
bool EventPreviewFactory::canHandle(const QByteArray& data, Context& context) const
{
    return readEvent(data, context.data, &CalendarEvent::fromICalendarXML);
}

// Tries the cases in order: all day, over several days, no duration, within one day. The first
// needs no times, so it must precede the comparisons of start and end.
QString EventPreviewFactory::create(Context context) const
{
    const auto event = context.data.value(0).value<QSharedPointer<CalendarEvent>>();
    LIB_ASSERT(event, "No event");
    // An empty context gives an invalid QVariant and so a null pointer; the result is then an
    // empty text, should the assertion let the program go on.
    if (!event) {
        return QString();
    }
    const QString datePattern = QStringLiteral("d MMMM yyyy");
    const QString timePattern = QStringLiteral("hh:mm");
    const QString separator = QStringLiteral("\u2500");
    // Wall-clock times of the application's zone, as the calendar views show them.
    const QDateTime start = wallClock(event->dateStart(), event->isAllDay());
    const QDateTime end = wallClock(event->dateEnd(), event->isAllDay());
    const auto date = [&](const QDateTime& at) { return QLocale().toString(at.date(), datePattern); };
    if (event->isAllDay()) {
        return QStringLiteral("%1,\n%2").arg(date(start), tr("all day"));
    }
    if (start.date() != end.date()) {
        // The separator fills both places of %2: 22:00 on 5 May to 01:00 on 6 May gives the two
        // dates on the first line and "22:00 ─ 01:00" on the second.
        return QStringLiteral("%1 %2 %3,\n%4 %2 %5")
            .arg(date(start), separator, date(end), start.time().toString(timePattern),
                end.time().toString(timePattern));
    }
    // Start and end on the same day at the same time yield no preview text.
    if (start.time() == end.time()) {
        return QString();
    }
    // The usual case has one date with both times below it, such as "09:00 ─ 10:30".
    return QStringLiteral("%1,\n%2 %3 %4")
        .arg(date(start), start.time().toString(timePattern), separator, end.time().toString(timePattern));
}

bool EventTextFactory::canHandle(const QByteArray& data, Context& context) const
{
    return readEvent(data, context.data, &CalendarEvent::fromXML);
}

// Puts the card of the event itself first, then one for each of its exceptions, all under one root
// that is turned into text at the end.
QString EventTextFactory::create(Context context) const
{
    const auto event = context.data.value(0).value<QSharedPointer<CalendarEvent>>();
    LIB_ASSERT(event, "No event");
    if (!event) {
        return QString();
    }
    DomElement root(QStringLiteral("div"));
    CreateEventHTML(root, event);
    for (const auto& occurrence : event->exceptions()) {
        // An empty block of 24 pixels that sets each exception apart from the card above it.
        root.addElement(QStringLiteral("div"))
            .appendCSSStyle(QStringLiteral("height"), QStringLiteral("24px"))
            .appendCSSStyle(QStringLiteral("width"), QStringLiteral("100%"));
        CreateEventHTML(root, occurrence);
    }
    return root.build();
}

// Appends one card to the root: a header with title, time and organizer, then a body with a table
// of details. The rounded corners are split between them, the upper two on the header and the
// lower two on the body. A null event adds nothing.
void EventTextFactory::CreateEventHTML(DomElement& root, const QSharedPointer<CalendarEvent>& event)
{
    if (!event) {
        return;
    }
    DomElement& header = styled(root.addElement(QStringLiteral("div")),
        { { "background-color", "rgba(0, 0, 0, 0.1)" }, { "border-radius", "4px 4px 0px 0px" },
            { "padding", "10px 16px" } });
    QString title = event->summary();
    // A valid recurrence id marks a changed occurrence of a series, so its title says so.
    if (event->recurrenceId().isValid()) {
        title += QLatin1Char(' ') + tr("(Exception)");
    }
    // The line breaks are put in after escaping; the other way round, <br/> would itself be
    // escaped and shown.
    styled(header.addElement(QStringLiteral("p"), escaped(title).replace(QLatin1Char('\n'), QLatin1String("<br/>"))),
        { { "background-color", "transparent" }, { "color", "rgba(0, 0, 0, 0.9)" }, { "font-family", "'Open Sans'" },
            { "font-size", "14px" }, { "font-weight", "700" }, { "margin", "0px" } });
    spacer(header, 4);
    styled(header.addElement(QStringLiteral("p"), escaped(DateToString(event))),
        { { "background-color", "transparent" }, { "color", "rgba(0, 0, 0, 0.9)" }, { "font-family", "'Open Sans'" },
            { "font-size", "14px" }, { "margin", "0px" } });
    spacer(header, 4);
    styled(header.addElement(QStringLiteral("p"), escaped(event->organizer().realNameOrPeer())),
        { { "background-color", "transparent" }, { "color", "rgba(0, 0, 0, 0.9)" }, { "font-family", "'Open Sans'" },
            { "font-size", "12px" }, { "font-weight", "600" }, { "margin", "0px" } });
    spacer(root, 1);
    DomElement& body = styled(root.addElement(QStringLiteral("div")),
        { { "background-color", "rgba(0, 0, 0, 0.03)" }, { "border-radius", "0px 0px 4px 4px" },
            { "padding", "10px 16px" } });
    DomElement& table = styled(body.addElement(QStringLiteral("table")),
        { { "background-color", "transparent" }, { "border-collapse", "separate" }, { "border-spacing", "0px 8px" } });

    // A priority with no name comes back empty, and row() then leaves the line out.
    row(table, tr("Priority:"), CalendarPriorityToLocale(event->priority()));
    // Escaped first, then only http, https and mailto texts become links.
    row(table, tr("Location:"), EventViewDialog::displayableText(event->location()));

    // Built by hand, not through row(), because its cell holds nested elements and not one string.
    // Unlike the others, this row is added even when there are no attendees.
    DomElement& attendeeRow = table.addElement(QStringLiteral("tr"));
    attendeeRow.appendCSSStyle(QStringLiteral("background-color"), QStringLiteral("transparent"));
    labelCell(attendeeRow, tr("Attendees:"));
    DomElement& cell = attendeeRow.addElement(QStringLiteral("td"));
    cell.appendCSSStyle(QStringLiteral("background-color"), QStringLiteral("transparent"));
    DomElement& list = cell.addElement(QStringLiteral("div"));
    const auto attendees = event->attendees();
    for (int i = 0; i < attendees.size(); ++i) {
        const auto& attendee = attendees.at(i);
        // The gap goes between entries, with none above the first.
        if (i > 0) {
            spacer(list, 2);
        }
        DomElement& entry = list.addElement(QStringLiteral("div"));
        // The text of the SVG file itself goes into the span as markup, unescaped, so the card
        // does not refer to an image file.
        entry.addElement(QStringLiteral("span"), AppUtils::FileSystem::textFileContent(iconFor(attendee.getPartstat())))
            .appendCSSStyle(QStringLiteral("vertical-align"), QStringLiteral("sub"));
        styled(entry.addElement(QStringLiteral("span"), escaped(attendee.getAddress().realNameOrPeer())),
            { { "color", "rgba(0, 0, 0, 0.9)" }, { "font-family", "'Open Sans'" }, { "font-size", "14px" },
                { "font-weight", "600" }, { "margin", "0px" } });
        if (attendee.isOptional()) {
            styled(entry.addElement(QStringLiteral("span"), tr("(Optional)")),
                { { "font-family", "'Open Sans'" }, { "font-size", "12px" }, { "color", "#5F6D74" },
                    { "font-weight", "600" }, { "margin", "0px" } });
        }
    }

    row(table, tr("Description:"), EventViewDialog::displayableText(event->description()));
    // Only escaped, so addresses in a comment stay plain text, unlike those in the location and
    // the description.
    row(table, tr("Comment:"), escaped(event->comment()));
}

// An empty result stands for no priority to show.
QString EventTextFactory::CalendarPriorityToLocale(Kestrune::Calendars::Priority priority)
{
    switch (priority) {
    case Kestrune::Calendars::PriorityHigh:
        return tr("High");
    case Kestrune::Calendars::PriorityNormal:
        return tr("Medium");
    case Kestrune::Calendars::PriorityLow:
        return tr("Low");
    default:
        return QString();
    }
}

// May be called repeatedly: the registration sits in the initialiser of a static local, which the
// language runs once, even with several threads calling.
void EventTextFactory::registerOnce()
{
    static const bool registered = [] {
        EmailPreviewFactory::Register(QSharedPointer<EventPreviewFactory>::create());
        EmailTextFactory::Register(QSharedPointer<EventTextFactory>::create());
        return true;
    }();
    Q_UNUSED(registered)
}

// Gives the time of an event in words for the card's header; a null event gives an empty string.
QString DateToString(const QSharedPointer<CalendarEvent>& event)
{
    if (!event) {
        return QString();
    }
    const bool withTime = !event->isAllDay();
    const QDateTime start = wallClock(event->dateStart(), event->isAllDay());
    const QDateTime end = wallClock(event->dateEnd(), event->isAllDay());
    QString text = pointInWords(start, withTime);
    // Within one day only the end time is added: "Tuesday, 3 March, 09:00-10:30". An all-day event
    // of one day stays at the bare date. Otherwise both ends are written in full with a dash
    // between them.
    if (end.date() == start.date()) {
        if (withTime) {
            text += QLatin1Char('-') + QLocale().toString(end, QStringLiteral("hh:mm"));
        }
        return text;
    }
    return text + QStringLiteral(" \u2014 ") + pointInWords(end, withTime);
}

// QT_TRANSLATE_NOOP only marks the names for translation; the lookup happens at each call, so it
// uses the translators installed by then. The context string has to be the same in both places or
// the translation is not found.
QString GenitiveCaseMonthName::ToString(const QDate& date)
{
    static const char* const months[] = { QT_TRANSLATE_NOOP("GenitiveCaseMonthName", "January"),
        QT_TRANSLATE_NOOP("GenitiveCaseMonthName", "February"), QT_TRANSLATE_NOOP("GenitiveCaseMonthName", "March"),
        QT_TRANSLATE_NOOP("GenitiveCaseMonthName", "April"), QT_TRANSLATE_NOOP("GenitiveCaseMonthName", "May"),
        QT_TRANSLATE_NOOP("GenitiveCaseMonthName", "June"), QT_TRANSLATE_NOOP("GenitiveCaseMonthName", "July"),
        QT_TRANSLATE_NOOP("GenitiveCaseMonthName", "August"), QT_TRANSLATE_NOOP("GenitiveCaseMonthName", "September"),
        QT_TRANSLATE_NOOP("GenitiveCaseMonthName", "October"), QT_TRANSLATE_NOOP("GenitiveCaseMonthName", "November"),
        QT_TRANSLATE_NOOP("GenitiveCaseMonthName", "December") };
    // An invalid date has month 0, which would index the table at -1; valid months 1 to 12 map to
    // 0 to 11.
    if (!date.isValid()) {
        return QString();
    }
    return QCoreApplication::translate("GenitiveCaseMonthName", months[date.month() - 1]);
}
