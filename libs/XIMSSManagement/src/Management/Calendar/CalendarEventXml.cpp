// The XML iCalendar form of an event: the writer and the reader of CalendarEvent.

#include "Calendar/CalendarEvent.h"

#include "Types/Xml/XmlNodeUtils.h"
#include "Utils/DateUtils.h"

#include <QMutexLocker>

namespace Kestrune::Calendars {

namespace {

using ZoneTable = QMap<QString, QTimeZone>;

// The returned array owns the bytes, so a pointer from its constData() is valid only until the end
// of the statement that calls this.
QByteArray utf8(const QString& text)
{
    return text.toUtf8();
}

// The node is passed by value but is a handle to the same tree, so the child appears in the
// caller's document. Empty text still leaves an empty element; callers that want no element at all
// test the value first.
void addTextChild(XMLNode parent, const char* name, const QString& text)
{
    XMLNode child = parent.addChild(name);
    if (!text.isEmpty()) {
        child.addText(utf8(text).constData());
    }
}

// A moment as UTC text, or on the wall clock of its zone with that "tzid" when it keeps one,
// or for an all-day event the stored date with value DATE.
void addTimeChild(XMLNode parent, const char* name, const QDateTime& value, bool asDate, const QString& zoneId = {})
{
    XMLNode node = parent.addChild(name);
    // The date is taken as it stands, with no zone conversion, and zoneId is ignored. 5 March 2024
    // becomes "20240305", whose eight characters are what the reader later recognises as a day
    // without a time.
    if (asDate) {
        node.addText(value.date().toString(QStringLiteral("yyyyMMdd")).toLatin1().constData());
        node.addAttribute("value", "DATE");
        return;
    }
    if (!zoneId.isEmpty()) {
        const QString wallClock
            = AppUtils::Date::ConvertToXIMSSWallClock(value, AppUtils::Date::ConvertFromRuTimeZone(zoneId.toLatin1()));
        // When no wall clock can be made for the zone, the code falls through to the plain form
        // below. The tzid is added only together with a wall-clock text, so the two never
        // disagree.
        if (!wallClock.isEmpty()) {
            node.addAttribute("tzid", utf8(zoneId).constData());
            node.addText(wallClock.toLatin1().constData());
            return;
        }
    }
    node.addText(AppUtils::Date::ConvertToXIMSSDate(value).toLatin1().constData());
}

// "yyyyMMdd", read by hand: the format parser is slow, and a sync reads dates per event.
QDate readDate(const QString& text)
{
    // Year, month and day, filled digit by digit: "20240305" gives 2024, 3 and 5. The caller must
    // pass at least eight characters, because at() does no bounds handling; readTime() checks the
    // size first.
    int fields[3] = { 0, 0, 0 };
    const int widths[3] = { 4, 2, 2 };
    int at = 0;
    for (int f = 0; f < 3; ++f) {
        for (int i = 0; i < widths[f]; ++i, ++at) {
            const ushort c = text.at(at).unicode();
            if (c < '0' || c > '9') {
                return QDate();
            }
            fields[f] = fields[f] * 10 + (c - '0');
        }
    }
    // Digits that form no real day, such as "20241301" with month 13, give an invalid QDate, which
    // readTime() turns into a null QDateTime.
    return QDate(fields[0], fields[1], fields[2]);
}

// A day without a time is that day at 00:00 in the application zone, whatever the list it
// stands in (reading it as UTC midnight would move it to the day before west of UTC).
QDateTime readTime(const QString& text, const QString& tzid, const ZoneTable& zones)
{
    if (text.size() == 8) {
        const QDate date = readDate(text);
        return date.isValid() ? AppUtils::Date::ConvertFromWallClock(date, QTime(0, 0)) : QDateTime();
    }
    // Zones defined in the object itself come first. The table holds an entry only for an id the
    // platform does not know, so other names go to the lookup by tzid below.
    const auto known = zones.constFind(tzid);
    if (known != zones.constEnd()) {
        return AppUtils::Date::ConvertFromXIMSSDate(text, known.value());
    }
    return AppUtils::Date::ConvertFromXIMSSDate(text, tzid.toLatin1());
}

QDateTime readTime(const XMLNode& element, const ZoneTable& zones)
{
    return readTime(XmlNodeUtils::text(element), XmlNodeUtils::attribute(element, "tzid"), zones);
}

// The zone a time element gives its event to keep: its "tzid", when the time is a wall-clock
// time of a zone known by that name (the platform's or a server zone name). A zone that only a
// "vtimezone" block of the same object defines is not kept (the writer writes no such blocks);
// UTC, floating and date values keep none.
QString keptZoneId(const XMLNode& element, const ZoneTable& zones)
{
    const QString tzid = XmlNodeUtils::attribute(element, "tzid");
    // Fifteen characters is the length of a wall-clock time such as "20240305T140000". The UTC
    // form has a "Z" more, making 16, and a date has 8, so the length alone tells the three apart.
    if (tzid.isEmpty() || XmlNodeUtils::text(element).size() != 15 || zones.contains(tzid)) {
        return QString();
    }
    return AppUtils::Date::ConvertFromRuTimeZone(tzid.toLatin1()).isValid() ? tzid : QString();
}

/// One "exdate" entry: a day as written, or a moment whose day counts in the event's zone
/// (known only once the whole event is read).
struct RemovedEntry
{
    QDate day;
    QDateTime moment;
};

} // namespace

// Builds iCalendar, vCalendar and vevent inside each other and fills the vevent under the event's
// lock, so that the element shows one consistent state. Most optional fields are left out when
// unset; busystatus and organizer are written regardless.
void CalendarEvent::applyToICalendarXML(XMLNode parent) const
{
    QMutexLocker locker(&m_lock);
    XMLNode calendar = parent.addChild("iCalendar");
    calendar.addAttribute("xmlns", ICalendarNamespace);
    XMLNode vcalendar = calendar.addChild("vCalendar");
    vcalendar.addAttribute("version", "2.0");
    vcalendar.addAttribute("prodid", "MaerluneQt");
    vcalendar.addAttribute("method", utf8(MethodToString(m_method)).constData());
    XMLNode vevent = vcalendar.addChild("vevent");
    if (m_organizerFlag) {
        vevent.addAttribute("organizer", "yes");
    }
    // The two attributes exclude each other: a stored localTime text is written back unchanged,
    // and localStart stands in for it only on a recurrent event.
    if (!m_localTime.isEmpty()) {
        vevent.addAttribute("localTime", utf8(m_localTime).constData());
    } else if (m_recurrent) {
        vevent.addAttribute("localStart", QByteArray::number(m_localStart).constData());
    }
    if (!m_eventUid.isEmpty()) {
        addTextChild(vevent, "uid", m_eventUid);
    }
    if (!m_dateStamp.isEmpty()) {
        addTextChild(vevent, "dtstamp", m_dateStamp);
    }
    // Creation and modification are moments, not days of the calendar, so they are written with a
    // time even for an all-day event and carry no zone.
    if (!m_dateCreated.isNull()) {
        addTimeChild(vevent, "created", m_dateCreated, false);
    }
    if (!m_dateModified.isNull()) {
        addTimeChild(vevent, "lastModified", m_dateModified, false);
    }
    // m_allDay decides the form of dtstart, dtend and recurrenceId alike; when it is set, the kept
    // zones are not written.
    if (m_dateStart.isValid()) {
        addTimeChild(vevent, "dtstart", m_dateStart, m_allDay, m_startZone);
    }
    if (!m_dateEnd.isNull()) {
        addTimeChild(vevent, "dtend", m_dateEnd, m_allDay, m_endZone);
    }
    // Because this is written unconditionally, reading the element back takes the status from here
    // and does not consult "transp".
    addTextChild(vevent, "busystatus", BusyStatus::toString(m_busyStatus));
    // This child names the organizer and is separate from the "organizer" attribute of the vevent,
    // which carries m_organizerFlag. It is written even without an address, so that the CN has a
    // place.
    XMLNode organizer = vevent.addChild("organizer");
    if (!m_organizer.getPeer().isEmpty()) {
        organizer.addText(utf8(m_organizer.getPeer()).constData());
    }
    organizer.addAttribute("CN", utf8(m_organizer.getRealName()).constData());
    for (const Attendee& attendee : m_attendees) {
        attendee.applyToXML(vevent);
    }
    if (!m_location.isEmpty()) {
        addTextChild(vevent, "location", m_location);
    }
    if (m_priority != PriorityNone) {
        addTextChild(vevent, "priority", PriorityToString(m_priority));
    }
    // Zero is a real sequence number and is written; only a negative value means that there is
    // none.
    if (m_sequence >= 0) {
        addTextChild(vevent, "sequence", QString::number(m_sequence));
    }
    if (!m_category.isEmpty()) {
        addTextChild(vevent, "category", m_category);
    }
    if (!m_summary.isEmpty()) {
        addTextChild(vevent, "summary", m_summary);
    }
    if (!m_comment.isEmpty()) {
        addTextChild(vevent, "comment", m_comment);
    }
    if (!m_description.isEmpty()) {
        addTextChild(vevent, "description", m_description);
    }
    if (m_private) {
        addTextChild(vevent, "class", QStringLiteral("PRIVATE"));
    }
    if (!m_alarm.getAction().isEmpty()) {
        m_alarm.applyToXML(vevent);
    }
    if (m_recurrent) {
        m_rule.applyToXML(vevent);
    }
    if (m_recurrenceId.isValid()) {
        addTimeChild(vevent, "recurrenceId", m_recurrenceId, m_allDay, m_recurrenceIdZone);
    }
}

// Walks the element in one loop and copies each known child into its field. Fields whose element
// does not occur keep the values they had, and attendees and removed days are appended to those
// already held. The result is true only when a vevent was found.
bool CalendarEvent::fromICalendarXML(const XMLNode& element)
{
    if (element.isEmpty() || qstrcmp(element.getName(), "iCalendar") != 0) {
        return false;
    }
    QMutexLocker locker(&m_lock);
    ZoneTable zones;
    bool hasEvent = false;
    QVector<RemovedEntry> removed;
    // An event that gives no busy status of ours (one another program filed) takes it from
    // its transparency when it gives one.
    bool busyStatusGiven = false;
    QString transparency;
    XMLNode current = element;
    int index = 0;
    // The walk goes down and does not climb back: on vCalendar and vevent, current moves into that
    // child and index restarts at 0. What follows the vevent among its siblings is therefore not
    // visited, and a vtimezone takes effect only for times read after it.
    for (;;) {
        const XMLNode child = current.getChildNode(index);
        if (child.isEmpty()) {
            break;
        }
        const char* name = child.getName();
        const QString text = XmlNodeUtils::text(child);
        ++index;
        if (qstrcmp(name, "vCalendar") == 0) {
            m_method = MethodFromString(XmlNodeUtils::attribute(child, "method"));
            current = child;
            index = 0;
        } else if (qstrcmp(name, "vtimezone") == 0) {
            zones = fromXMLTimeZone(child);
        } else if (qstrcmp(name, "vevent") == 0) {
            if (const char* organizer = child.getAttribute("organizer")) {
                m_organizerFlag = qstrcmp(organizer, "yes") == 0;
            }
            if (child.isAttributeSet("localTime")) {
                m_localTime = XmlNodeUtils::attribute(child, "localTime");
            }
            if (child.isAttributeSet("localStart")) {
                const char* localStart = child.getAttribute("localStart");
                // A value without digits counts as 0 rather than being handed to the number
                // conversion.
                m_localStart = XmlNodeUtils::hasDigits(localStart) ? XmlNodeUtils::toInt(localStart) : 0;
            }
            hasEvent = true;
            current = child;
            index = 0;
        } else if (qstrcmp(name, "uid") == 0) {
            m_eventUid = text;
        } else if (qstrcmp(name, "created") == 0) {
            m_dateCreated = readTime(child, zones);
        } else if (qstrcmp(name, "lastModified") == 0) {
            m_dateModified = readTime(child, zones);
        } else if (qstrcmp(name, "dtstamp") == 0) {
            m_dateStamp = text;
        } else if (qstrcmp(name, "dtstart") == 0) {
            // The length of the text marks the event as all-day; the "value" attribute is not
            // looked at. A longer text does not clear the flag.
            if (text.size() == 8) {
                m_allDay = true;
            }
            m_dateStart = readTime(child, zones);
            m_startZone = keptZoneId(child, zones);
        } else if (qstrcmp(name, "dtend") == 0) {
            m_dateEnd = readTime(child, zones);
            m_endZone = keptZoneId(child, zones);
        } else if (qstrcmp(name, "exdate") == 0) {
            const QString tzid = XmlNodeUtils::attribute(child, "tzid");
            // One element may hold several comma-separated entries that share its tzid. They are
            // only collected here, because the event's own zone may still be unknown: dtstart can
            // follow the exdate.
            for (const QString& entry : text.split(QLatin1Char(','))) {
                const QDateTime moment = readTime(entry, tzid, zones);
                removed.append(entry.size() == 8 ? RemovedEntry { moment.date(), {} } : RemovedEntry { {}, moment });
            }
        } else if (qstrcmp(name, "busystatus") == 0) {
            m_busyStatus = BusyStatus::fromString(text);
            busyStatusGiven = true;
        } else if (qstrcmp(name, "transp") == 0) {
            transparency = text.trimmed().toUpper();
        } else if (qstrcmp(name, "organizer") == 0) {
            // remove() changes the string it is called on, hence the copy of the const text.
            m_organizer = Kestrune::Mail::Address(QString(text).remove(QStringLiteral("MAILTO:"), Qt::CaseSensitive),
                XmlNodeUtils::attribute(child, "CN"));
        } else if (qstrcmp(name, "attendee") == 0) {
            m_attendees.append(Attendee::fromXML(child));
        } else if (qstrcmp(name, "location") == 0) {
            m_location = text;
        } else if (qstrcmp(name, "category") == 0) {
            m_category = text;
        } else if (qstrcmp(name, "comment") == 0) {
            m_comment = text;
        } else if (qstrcmp(name, "description") == 0) {
            m_description = text;
        } else if (qstrcmp(name, "summary") == 0) {
            // An empty summary element does not wipe a summary already held.
            if (!text.isEmpty()) {
                m_summary = text;
            }
        } else if (qstrcmp(name, "priority") == 0) {
            m_priority = PriorityFromRfc5545(text);
        } else if (qstrcmp(name, "sequence") == 0) {
            m_sequence = text.toInt();
        } else if (qstrcmp(name, "class") == 0) {
            if (text == QLatin1String("PRIVATE")) {
                m_private = true;
            }
        } else if (qstrcmp(name, "xrule") == 0) {
            m_recurrent = true;
            m_rule.fromXML(child);
        } else if (qstrcmp(name, "valarm") == 0) {
            m_alarm.fromXML(child);
        } else if (qstrcmp(name, "recurrenceId") == 0) {
            m_recurrenceId = readTime(child, zones);
            m_recurrenceIdZone = keptZoneId(child, zones);
        }
    }
    // Applied after the loop so that the order of the two elements does not matter: a busystatus
    // wins wherever it stands. A longer value beginning with TRANSPARENT also counts as free, and
    // other non-empty text counts as busy.
    if (!busyStatusGiven && !transparency.isEmpty()) {
        m_busyStatus = transparency.startsWith(QLatin1String("TRANSPARENT")) ? BusyStatus::FREE : BusyStatus::BUSY;
    }
    // A removed occurrence is the day it has in the event's zone, the days its rule walks.
    const QTimeZone ownZone = m_allDay ? QTimeZone() : timeZone();
    for (const RemovedEntry& entry : removed) {
        QDate day = entry.day;
        if (entry.moment.isValid()) {
            // With an event zone of UTC+3, the entry "20240305T230000Z" is 02:00 on 6 March there,
            // so 6 March is the day removed, not 5 March.
            day = ownZone.isValid() ? AppUtils::Date::ConvertToTimeZone(entry.moment, ownZone).date()
                                    : entry.moment.date();
        }
        m_removedExceptions.append(day);
    }
    return hasEvent;
}

// Gives a table of at most one zone, for use by readTime() and keptZoneId(). It is empty for
// another element and for an id the platform knows.
QMap<QString, QTimeZone> CalendarEvent::fromXMLTimeZone(const XMLNode& vtimezone)
{
    if (vtimezone.isEmpty() || qstrcmp(vtimezone.getName(), "vtimezone") != 0) {
        return {};
    }
    QString id;
    QTimeZone zone;
    for (int i = 0; i < vtimezone.nChildNode(); ++i) {
        const XMLNode child = vtimezone.getChildNode(i);
        if (qstrcmp(child.getName(), "tzid") == 0) {
            id = XmlNodeUtils::text(child);
            zone = QTimeZone(id.toLatin1());
            // The platform's own zone is preferred to the block's description. With the table left
            // empty, readTime() looks the id up by name and keptZoneId() can keep it for writing.
            if (zone.isValid()) {
                return {};
            }
        } else if (qstrcmp(child.getName(), "standard") == 0) {
            // The zone is made from the offset of the "standard" part alone; a "daylight" part is
            // not read.
            zone = AppUtils::Date::ConvertFromRuTimeZone(
                XmlNodeUtils::text(child.getChildNode("tzoffsetto")).toLatin1());
        }
    }
    return { { id, zone } };
}

} // namespace Kestrune::Calendars
