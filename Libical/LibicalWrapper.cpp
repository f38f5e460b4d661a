/*
 * Turns a parsed libical tree into Fields records at construction, and those records into calendar
 * events on request. The constructor walks the root's children and passes each VEVENT to
 * vEventProcess(), which reads the properties first and the alarms second; the free helper
 * functions convert single properties and keep no state. The root is needed during that walk,
 * because time values look up their VTIMEZONE in it, while build() works from a Fields record and
 * m_method alone. events() also joins changed occurrences to their series, which takes the
 * complete list of records.
 */
#include "LibicalWrapper.h"

#include "Logging/SafeFileName.h"
#include "Utils/DateUtils.h"

#include <LibAssertion/Assert.h>

#include <libical/ical.h>

#include <QDebug>
#include <QHash>
#include <QStringList>
#include <QTimeZone>

using namespace Kestrune::Calendars;

namespace {

// Copies the characters at once, which matters because several libical getters return a pointer
// into a buffer that later calls reuse. Null, the answer for an absent parameter, becomes a null
// string, so callers can test isEmpty().
QString text(const char* value)
{
    return value ? QString::fromUtf8(value) : QString();
}

QString parameterText(icalproperty* property, const char* name)
{
    return text(icalproperty_get_parameter_as_string(property, name));
}

/// Sunday 0 … Saturday 6 of libical's weekday (Sunday 1 … Saturday 7); Monday for none.
WeekDay weekDay(int icalDay)
{
    return icalDay >= ICAL_SUNDAY_WEEKDAY && icalDay <= ICAL_SATURDAY_WEEKDAY ? WeekDay(icalDay - 1) : Monday;
}

/// The zone a TZID names: the text's own VTIMEZONE (null when the text has none of that id),
/// or else the platform's zone of that IANA or Windows name (invalid when it knows none).
struct NamedZone
{
    icaltimezone* own = nullptr;
    QTimeZone platform;
};

NamedZone namedZone(icalcomponent* root, const QString& tzid)
{
    NamedZone zone;
    if (tzid.isEmpty()) {
        return zone;
    }
    // The text's own definition wins even when the platform knows the same id, because the
    // sender's times were written against those rules. Without a root the lookup goes straight to
    // the platform.
    zone.own = root ? icalcomponent_get_timezone(root, tzid.toUtf8().constData()) : nullptr;
    if (!zone.own) {
        const QByteArray id = tzid.toUtf8();
        if (QTimeZone::isTimeZoneIdAvailable(id)) {
            zone.platform = QTimeZone(id);
        } else if (const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(id); !iana.isEmpty()) {
            // Reached for a Windows name: "W. Europe Standard Time", for instance, maps to
            // "Europe/Berlin".
            zone.platform = QTimeZone(iana);
        }
    }
    return zone;
}

/// The platform's IANA id of a zone name (an IANA or a Windows name); empty when it knows none.
QString platformZoneId(const QString& name)
{
    const QByteArray id = name.toUtf8();
    if (!id.isEmpty() && QTimeZone::isTimeZoneIdAvailable(id)) {
        return name;
    }
    const QByteArray iana = id.isEmpty() ? QByteArray() : QTimeZone::windowsIdToDefaultIanaId(id);
    // An unknown name leaves the byte array empty, and so the returned string; keptZoneId() takes
    // that as the sign to try its next candidate.
    return QString::fromLatin1(iana);
}

/// The zone a wall-clock time with a TZID gives its event to keep: the platform's id of that
/// name, or for a zone the text's own VTIMEZONE defines, of its X-LIC-LOCATION or of the IANA
/// name that ends a prefixed id ("/example.org/2024/America/New_York"). Empty for a UTC,
/// floating or DATE value and for a zone no known name matches; such a time keeps no zone.
QString keptZoneId(icalcomponent* root, icalproperty* property, icaltimetype time)
{
    if (icaltime_is_null_time(time) || time.is_date || icaltime_is_utc(time)) {
        return {};
    }
    const QString tzid = parameterText(property, "TZID");
    const NamedZone zone = namedZone(root, tzid);
    // With no VTIMEZONE of that id, the platform zone found by namedZone() is the one candidate. A
    // floating time has no TZID and ends here with an empty result.
    if (!zone.own) {
        return zone.platform.isValid() ? QString::fromLatin1(zone.platform.id()) : QString();
    }
    // Candidates stand in order of preference: the full id, the VTIMEZONE's location, then each
    // remainder after a slash, longest first. For "/example.org/2024/America/New_York" these end
    // with "2024/America/New_York", "America/New_York" and "New_York", so the full IANA name is
    // tried before its last part. A missing location is an empty string, which platformZoneId()
    // rejects.
    QStringList names { tzid, text(icaltimezone_get_location(zone.own)) };
    for (int slash = tzid.indexOf(QLatin1Char('/')); slash >= 0; slash = tzid.indexOf(QLatin1Char('/'), slash + 1)) {
        names << tzid.mid(slash + 1);
    }
    for (const QString& name : qAsConst(names)) {
        if (const QString id = platformZoneId(name); !id.isEmpty()) {
            return id;
        }
    }
    return {};
}

/// A DATE or DATE-TIME value of @p property, in the application's zone.
QDateTime dateTime(icalcomponent* root, icalproperty* property, icaltimetype time)
{
    // A null time gives an invalid QDateTime; callers test isValid() to tell an absent value from
    // a real one.
    if (icaltime_is_null_time(time)) {
        return {};
    }
    const QString value = text(icaltime_as_ical_string(time));
    if (time.is_date || icaltime_is_utc(time)) {
        return AppUtils::Date::ConvertFromXIMSSDate(value, QTimeZone());
    }
    const QString tzid = parameterText(property, "TZID");
    const NamedZone zone = namedZone(root, tzid);
    if (zone.own) {
        // The VTIMEZONE's own offset rules turn the wall-clock time into seconds since the epoch.
        // With a zone five hours behind UTC, 20240305T140000 becomes 19:00 UTC, which is then
        // expressed in the application's zone.
        const auto seconds = qint64(icaltime_as_timet_with_zone(time, zone.own));
        return AppUtils::Date::ConvertToLocalTimeZone(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC));
    }
    // Logged for a zone that was named but not found. A floating time has an empty TZID and takes
    // the same fallback below without a message.
    if (!tzid.isEmpty() && !zone.platform.isValid()) {
        qDebug().noquote() << "Unknown time zone:" << tzid;
    }
    // The first 15 characters are the date, the T and the time, as in 20240305T140000; the zone
    // travels separately as the second argument.
    return AppUtils::Date::ConvertFromXIMSSDate(value.left(15), zone.platform.isValid() ? zone.platform : QTimeZone());
}

namespace internal {

Kestrune::Mail::Address address(icalproperty* property)
{
    const icalproperty_kind kind = icalproperty_isa(property);
    LIB_ASSERT(kind == ICAL_ORGANIZER_PROPERTY || kind == ICAL_ATTENDEE_PROPERTY,
        "Property must be a ORGANIZER or ATTENDEE kind");
    // Repeats the asserted condition, so a property of another kind yields an empty address even
    // where the assertion lets execution continue.
    if (kind != ICAL_ORGANIZER_PROPERTY && kind != ICAL_ATTENDEE_PROPERTY) {
        return {};
    }
    QString value = text(icalvalue_as_ical_string(icalproperty_get_value(property)));
    // The scheme is matched in either case, and 7 is the length of "mailto:". A value without the
    // scheme is kept whole.
    const int scheme = value.indexOf(QLatin1String("mailto:"), 0, Qt::CaseInsensitive);
    if (scheme >= 0) {
        value = value.mid(scheme + 7);
    }
    return Kestrune::Mail::Address(value, parameterText(property, "CN"));
}

Attendee attendee(icalproperty* property)
{
    LIB_ASSERT(icalproperty_isa(property) == ICAL_ATTENDEE_PROPERTY, "Property must be an ATTENDEE kind");
    if (icalproperty_isa(property) != ICAL_ATTENDEE_PROPERTY) {
        return {};
    }
    const Partstat partstat = PartstatFromString(parameterText(property, "PARTSTAT"));
    const Role role = RoleFromString(parameterText(property, "ROLE"));
    // An absent RSVP gives an empty string, which compares unequal and so counts as false.
    const bool rsvp = parameterText(property, "RSVP").compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
    return Attendee(address(property), role, partstat, rsvp);
}

// Produces a part just for inline data that comes with a file name. A VALUE other than BINARY, an
// ENCODING other than BASE64, a URL or a missing X-FILENAME each lead to an empty MIME.
Kestrune::Mail::MIME attach(icalproperty* property)
{
    LIB_ASSERT(icalproperty_isa(property) == ICAL_ATTACH_PROPERTY, "Property must be a ATTACH kind");
    if (icalproperty_isa(property) != ICAL_ATTACH_PROPERTY) {
        return {};
    }
    if (!icalproperty_get_first_parameter(property, ICAL_ANY_PARAMETER)) {
        qDebug().noquote() << "Property has no parameters!";
        return {};
    }
    QString fileName;
    // The position of this walk is kept inside the property, so the loop body must not start
    // another parameter walk on it.
    for (icalparameter* parameter = icalproperty_get_first_parameter(property, ICAL_ANY_PARAMETER); parameter;
         parameter = icalproperty_get_next_parameter(property, ICAL_ANY_PARAMETER)) {
        switch (icalparameter_isa(parameter)) {
        case ICAL_VALUE_PARAMETER:
            if (icalparameter_get_value(parameter) != ICAL_VALUE_BINARY) {
                return {};
            }
            break;
        case ICAL_ENCODING_PARAMETER:
            if (icalparameter_get_encoding(parameter) != ICAL_ENCODING_BASE64) {
                return {};
            }
            break;
        case ICAL_X_PARAMETER:
            // Other X- parameters are passed over without a log line. If X-FILENAME occurs twice,
            // the last one counts.
            if (qstrcmp(icalparameter_get_xname(parameter), "X-FILENAME") == 0) {
                fileName = text(icalparameter_get_xvalue(parameter));
            }
            break;
        default:
            qDebug().noquote() << "Unknown parameter:"
                               << text(icalparameter_kind_to_string(icalparameter_isa(parameter)));
            break;
        }
    }
    icalattach* data = icalproperty_get_attach(property);
    if (fileName.isEmpty() || !data || icalattach_get_is_url(data)) {
        return {};
    }
    const QByteArray bytes = QByteArray::fromBase64(reinterpret_cast<const char*>(icalattach_get_data(data)));
    auto part = Kestrune::Mail::MIME::asData(MimeType::Application, MimeSubtype::OctetStream, bytes, QString());
    // The size is that of the decoded bytes: base64 spends four characters on three bytes, so the
    // encoded text is about a third longer.
    part.setEstimatedSize(bytes.size());
    // The name comes from someone else's file: it never names a place outside the folder it
    // is saved in.
    part.setDispositionName(Kestrune::safeFileName(fileName));
    return part;
}

// Translates libical's recurrence structure into a RecurrencyRule. The caller passes the event's
// start because the RRULE does not contain it, so DTSTART has to be read before this is called.
RecurrencyRule rrule(icalproperty* property, const QDateTime& start)
{
    LIB_ASSERT(icalproperty_isa(property) == ICAL_RRULE_PROPERTY, "Property must be an RRULE kind");
    if (icalproperty_isa(property) != ICAL_RRULE_PROPERTY) {
        return {};
    }
    const icalrecurrencetype recurrence = icalproperty_get_rrule(property);
    RecurrencyRule::Freq frequency = RecurrencyRule::DAILY;
    switch (recurrence.freq) {
    case ICAL_WEEKLY_RECURRENCE:
        frequency = RecurrencyRule::WEEKLY;
        break;
    case ICAL_MONTHLY_RECURRENCE:
        frequency = RecurrencyRule::MONTHLY;
        break;
    case ICAL_YEARLY_RECURRENCE:
        frequency = RecurrencyRule::YEARLY;
        break;
    default:
        break;
    }
    QDate until;
    if (!icaltime_is_null_time(recurrence.until)) {
        // The null root means that no VTIMEZONE is consulted for an UNTIL time.
        until = dateTime(nullptr, property, recurrence.until).date();
        // A DATE is taken as written, without zone conversion. Read as midnight UTC and shown in a
        // zone five hours behind, an UNTIL of 5 March would turn into 4 March and cut off the last
        // day.
        if (recurrence.until.is_date) {
            until = QDate(recurrence.until.year, recurrence.until.month, recurrence.until.day);
        }
    }
    // The interval is kept at 1 or more and the count at 0 or more. A rule without COUNT arrives
    // with count 0, and one without UNTIL passes an invalid date.
    RecurrencyRule rule(
        frequency, weekDay(recurrence.week_start), qMax(1, int(recurrence.interval)), qMax(0, recurrence.count), until);
    // The BY arrays have a fixed size, and ICAL_RECURRENCE_ARRAY_MAX marks the end of the used
    // part. For BYDAY, libical packs position and weekday into one number, position times 8 plus
    // weekday: 2TU is 19, which unpacks to weekday 3 and position 2, and -1SU is -9. A plain MO is
    // 2, with position 0.
    for (const short day : recurrence.by_day) {
        if (day == ICAL_RECURRENCE_ARRAY_MAX) {
            break;
        }
        // A plain day (MO) is every such day; 2TU and -1SU keep their place in the month or year.
        rule.addByDay(ByDay(weekDay(icalrecurrencetype_day_day_of_week(day)), icalrecurrencetype_day_position(day)));
    }
    for (const short month : recurrence.by_month) {
        if (month == ICAL_RECURRENCE_ARRAY_MAX) {
            break;
        }
        // The helper strips the leap-month flag that libical can store in the same number, leaving
        // the plain month.
        rule.addByMonth(icalrecurrencetype_month_month(month));
    }
    for (const short day : recurrence.by_month_day) {
        if (day == ICAL_RECURRENCE_ARRAY_MAX) {
            break;
        }
        // Negative days pass through unchanged; -1 is the last day of the month in iCalendar.
        rule.addByMonthDay(day);
    }
    rule.setDateStart(start.date());
    return rule;
}

int triggerValue(icalproperty* property)
{
    LIB_ASSERT(icalproperty_isa(property) == ICAL_TRIGGER_PROPERTY, "Property must be an TRIGGER kind");
    if (icalproperty_isa(property) != ICAL_TRIGGER_PROPERTY) {
        return -1;
    }
    return Alarm::toSecDuration(text(icalproperty_get_value_as_string(property)));
}

} // namespace internal

// X- properties all share one kind, so the kind's name would not tell them apart in the log; their
// own name is used instead.
QString propertyName(icalproperty* property)
{
    const icalproperty_kind kind = icalproperty_isa(property);
    return kind == ICAL_X_PROPERTY ? text(icalproperty_get_x_name(property)) : text(icalproperty_kind_to_string(kind));
}

QString componentName(icalcomponent* component)
{
    return text(icalcomponent_kind_to_string(icalcomponent_isa(component)));
}

} // namespace

LibicalWrapper::LibicalWrapper(const char* source)
{
    icalerror_clear_errno();
    m_root = icalparser_parse_string(source ? source : "");
    if (icalerrno != ICAL_NO_ERROR && !m_root) {
        return;
    }
    if (!m_root) {
        return;
    }
    // m_root stays set when this returns, so isValid() is true for a calendar without components
    // while eventCount() is 0.
    if (!icalcomponent_get_first_component(m_root, ICAL_ANY_COMPONENT)) {
        qDebug().noquote() << "component is empty!";
        return;
    }
    // libical keeps the position of this walk inside m_root, so code called from the loop must not
    // start another component walk on the root. vEventProcess() walks the child, which has a
    // position of its own.
    for (icalcomponent* child = icalcomponent_get_first_component(m_root, ICAL_ANY_COMPONENT); child;
         child = icalcomponent_get_next_component(m_root, ICAL_ANY_COMPONENT)) {
        if (icalcomponent_isa(child) == ICAL_VEVENT_COMPONENT) {
            vEventProcess(child);
        } else if (icalcomponent_isa(child) != ICAL_VTIMEZONE_COMPONENT) {
            qDebug().noquote() << "Unknown component:" << componentName(child);
        }
    }
    // METHOD can be read after the events because Fields does not store it; build() takes m_method
    // when a record is made.
    for (icalproperty* property = icalcomponent_get_first_property(m_root, ICAL_ANY_PROPERTY); property;
         property = icalcomponent_get_next_property(m_root, ICAL_ANY_PROPERTY)) {
        if (icalproperty_isa(property) == ICAL_METHOD_PROPERTY) {
            m_method = MethodFromString(text(icalproperty_get_value_as_string(property)));
        } else {
            qDebug().noquote() << "Unknown property:" << propertyName(property);
        }
    }
}

// The temporary UTF-8 array lives until the delegated constructor has finished, and the text is
// parsed completely within that call.
LibicalWrapper::LibicalWrapper(const QString& text)
    : LibicalWrapper(text.toUtf8().constData())
{
}

LibicalWrapper::LibicalWrapper(const QByteArray& bytes)
    : LibicalWrapper(bytes.constData())
{
}

LibicalWrapper::~LibicalWrapper()
{
    // Freeing the root frees the whole tree. Fields holds converted values and no libical
    // pointers, so events handed out earlier outlive the wrapper.
    if (m_root) {
        icalcomponent_free(m_root);
    }
}

bool LibicalWrapper::isValid() const
{
    return m_root != nullptr;
}

void LibicalWrapper::vEventProcess(icalcomponent* component)
{
    LIB_ASSERT(icalcomponent_isa(component) == ICAL_VEVENT_COMPONENT, "Component must be a VEVENT kind");
    Fields fields;
    vEventPropertiesProcess(component, fields);
    vEventComponentsProcess(component, fields);
    // Gives the rule its start date for events without an RRULE too; where there is one, rrule()
    // has already set the same date.
    fields.rule.setDateStart(fields.start.date());
    m_events.append(fields);
}

// Fills the record in one walk over the properties. RRULE, DURATION and timed EXDATEs are set
// aside and resolved after the loop, since they depend on properties that may stand later in the
// text. When a single-valued property is repeated, the later one replaces the earlier, while
// attendees, attachments and removed dates accumulate.
void LibicalWrapper::vEventPropertiesProcess(icalcomponent* component, Fields& fields)
{
    if (!icalcomponent_get_first_property(component, ICAL_ANY_PROPERTY)) {
        qDebug().noquote() << QStringLiteral("Сomponent has no properties!");
        return;
    }
    // The rule needs the start, which may follow it in the text.
    icalproperty* rule = nullptr;
    icalproperty* duration = nullptr;
    // A removed occurrence counts on the day of the event's own zone, known once DTSTART is read.
    QVector<QDateTime> removedMoments;
    for (icalproperty* property = icalcomponent_get_first_property(component, ICAL_ANY_PROPERTY); property;
         property = icalcomponent_get_next_property(component, ICAL_ANY_PROPERTY)) {
        switch (icalproperty_isa(property)) {
        case ICAL_UID_PROPERTY:
            fields.uid = text(icalproperty_get_uid(property));
            break;
        case ICAL_SUMMARY_PROPERTY:
            fields.summary = text(icalproperty_get_summary(property));
            break;
        case ICAL_LOCATION_PROPERTY:
            fields.location = text(icalproperty_get_location(property));
            break;
        case ICAL_DESCRIPTION_PROPERTY:
            fields.description = text(icalproperty_get_description(property));
            break;
        case ICAL_DTSTART_PROPERTY:
            // Remembered separately because a QDateTime cannot tell a DATE from a time at
            // midnight; build() needs the difference to recognise an all-day event.
            fields.startIsDate = icalproperty_get_dtstart(property).is_date;
            fields.start = dateTime(m_root, property, icalproperty_get_dtstart(property));
            fields.zoneId = keptZoneId(m_root, property, icalproperty_get_dtstart(property));
            break;
        case ICAL_DTEND_PROPERTY:
            fields.endIsDate = icalproperty_get_dtend(property).is_date;
            fields.end = dateTime(m_root, property, icalproperty_get_dtend(property));
            break;
        case ICAL_DURATION_PROPERTY:
            duration = property;
            break;
        case ICAL_DTSTAMP_PROPERTY:
            fields.dateStamp = dateTime(m_root, property, icalproperty_get_dtstamp(property));
            break;
        case ICAL_RECURRENCEID_PROPERTY:
            // Set by RECURRENCE-ID as well as by RRULE, so build() also passes the recurrence id
            // on for a changed occurrence.
            fields.recurrent = true;
            fields.recurrenceId = dateTime(m_root, property, icalproperty_get_recurrenceid(property));
            break;
        case ICAL_RRULE_PROPERTY:
            fields.recurrent = true;
            rule = property;
            break;
        case ICAL_EXDATE_PROPERTY:
            // A DATE names its day directly and needs no zone. A timed value becomes a day after
            // the loop.
            if (const icaltimetype day = icalproperty_get_exdate(property); day.is_date) {
                fields.removedDates.append(QDate(day.year, day.month, day.day));
            } else {
                removedMoments.append(dateTime(m_root, property, day));
            }
            break;
        case ICAL_TRANSP_PROPERTY:
            // Makes the result independent of property order: a TRANSP that follows
            // X-MICROSOFT-CDO-BUSYSTATUS is ignored, and one that precedes it is overwritten.
            if (!fields.busyStatusGiven) {
                fields.busyStatus = icalproperty_get_transp(property) == ICAL_TRANSP_TRANSPARENT
                        || icalproperty_get_transp(property) == ICAL_TRANSP_TRANSPARENTNOCONFLICT
                    ? BusyStatus::FREE
                    : BusyStatus::BUSY;
            }
            break;
        // Recognised but not kept; listed here so that they do not reach the log as unknown.
        case ICAL_CREATED_PROPERTY:
        case ICAL_SEQUENCE_PROPERTY:
            break;
        case ICAL_PRIORITY_PROPERTY:
            fields.priority = PriorityFromRfc5545(text(icalproperty_get_value_as_string(property)));
            break;
        case ICAL_ORGANIZER_PROPERTY:
            fields.organizer = internal::address(property);
            break;
        case ICAL_ATTENDEE_PROPERTY:
            fields.attendees.append(internal::attendee(property));
            break;
        case ICAL_ATTACH_PROPERTY:
            fields.attachments.append(internal::attach(property));
            break;
        case ICAL_X_PROPERTY:
            if (qstrcmp(icalproperty_get_x_name(property), "X-MICROSOFT-CDO-BUSYSTATUS") == 0) {
                fields.busyStatus = BusyStatus::fromString(text(icalproperty_get_value_as_string(property)));
                fields.busyStatusGiven = true;
            } else {
                qDebug().noquote() << "Unknown X property:" << propertyName(property);
            }
            break;
        default:
            qDebug().noquote() << "Unknown property:" << propertyName(property);
            break;
        }
    }
    // The day can differ between zones. A removed moment of 02:00 UTC on 5 March is 21:00 on 4
    // March in New York, so an event that keeps that zone loses its occurrence of 4 March. Without
    // a kept zone, the day in the application's zone is used.
    const QTimeZone ownZone = fields.zoneId.isEmpty() ? QTimeZone() : QTimeZone(fields.zoneId.toUtf8());
    for (const QDateTime& moment : qAsConst(removedMoments)) {
        fields.removedDates.append(
            ownZone.isValid() ? AppUtils::Date::ConvertToTimeZone(moment, ownZone).date() : moment.date());
    }
    if (rule) {
        fields.rule = internal::rrule(rule, fields.start);
    }
    // An event given by its start and duration ends where the duration does.
    if (duration && !fields.end.isValid() && fields.start.isValid()) {
        const icaldurationtype length = icalproperty_get_duration(duration);
        fields.end = fields.start.addSecs(qint64(icaldurationtype_as_int(length)));
        fields.endIsDate = fields.startIsDate;
    }
}

void LibicalWrapper::vEventComponentsProcess(icalcomponent* component, Fields& fields)
{
    if (!icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT)) {
        qDebug().noquote() << QStringLiteral("Сomponent has no components!");
        return;
    }
    for (icalcomponent* child = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); child;
         child = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
        // The alarm is a child component with its own property position, so reading it does not
        // disturb this walk.
        if (icalcomponent_isa(child) == ICAL_VALARM_COMPONENT) {
            vAlarmProcess(child, fields);
        } else {
            qDebug().noquote() << "Unknown component:" << componentName(child);
        }
    }
}

void LibicalWrapper::vAlarmProcess(icalcomponent* component, Fields& fields)
{
    LIB_ASSERT(icalcomponent_isa(component) == ICAL_VALARM_COMPONENT, "Component must be a VALARM kind");
    if (!icalcomponent_get_first_property(component, ICAL_ANY_PROPERTY)) {
        qDebug().noquote() << QStringLiteral("Сomponent has no properties!");
        return;
    }
    for (icalproperty* property = icalcomponent_get_first_property(component, ICAL_ANY_PROPERTY); property;
         property = icalcomponent_get_next_property(component, ICAL_ANY_PROPERTY)) {
        switch (icalproperty_isa(property)) {
        case ICAL_ACTION_PROPERTY:
            fields.alarm.setAction(text(icalproperty_get_value_as_string(property)));
            break;
        case ICAL_DESCRIPTION_PROPERTY:
            fields.alarm.setDescription(text(icalproperty_get_value_as_string(property)));
            break;
        case ICAL_TRIGGER_PROPERTY:
            fields.alarm.setTrigger(internal::triggerValue(property));
            break;
        default:
            // Properties of an alarm other than these three do not change the record.
            qDebug().noquote() << "Unknown property:" << propertyName(property);
            break;
        }
    }
}

QSharedPointer<CalendarEvent> LibicalWrapper::build(const Fields& fields) const
{
    // Each call creates a separate record, so callers do not share events. The FREE given here is
    // a placeholder that setBusyStatus() replaces below.
    auto event = QSharedPointer<CalendarEvent>::create(m_method, fields.uid, fields.start, fields.end, BusyStatus::FREE,
        fields.location, fields.priority, QString(), fields.summary, fields.description, false, QDateTime());
    event->setOrganizer(fields.organizer);
    event->setAttendees(fields.attendees);
    event->setAlarm(fields.alarm);
    event->setDateStamp(AppUtils::Date::ConvertToXIMSSDate(fields.dateStamp));
    event->setBusyStatus(fields.busyStatus);
    // Both ends must be DATE values. A one-day event on 5 March arrives with a DTEND of 6 March,
    // and that date is handed over unchanged.
    if (fields.startIsDate && fields.endIsDate) {
        // DTEND of a day event is already the day after its last day: stored as it is.
        event->setIsAllDay(true);
        event->setDateEndReal(fields.end);
    }
    // Has to follow the block above, which decides whether the event is all-day. An all-day event
    // is given no zone.
    if (!event->isAllDay() && !fields.zoneId.isEmpty()) {
        event->setTimeZoneId(fields.zoneId);
    }
    if (fields.recurrent) {
        event->setRecurrent(true);
        event->setRecurrenceRule(fields.rule);
        event->setRecurrenceId(fields.recurrenceId);
    }
    if (!fields.removedDates.isEmpty()) {
        event->setRemovedExceptions(fields.removedDates);
    }
    if (!fields.attachments.isEmpty()) {
        event->setMimes(fields.attachments);
    }
    return event;
}

QSharedPointer<CalendarEvent> LibicalWrapper::event() const
{
    // Builds all events to return one, so the cost grows with the size of the text, not with the
    // single event.
    const auto all = events();
    return all.isEmpty() ? QSharedPointer<CalendarEvent>() : all.first();
}

int LibicalWrapper::eventCount() const
{
    return m_events.size();
}

QVector<QSharedPointer<CalendarEvent>> LibicalWrapper::events(const Progress& progress) const
{
    QVector<QSharedPointer<CalendarEvent>> result;
    if (!isValid()) {
        return result;
    }
    // One pass finds each UID's series (its first VEVENT without a RECURRENCE-ID), one builds
    // the events and one hangs every changed occurrence on its series, in text order.
    QHash<QString, int> seriesByUid;
    seriesByUid.reserve(m_events.size());
    for (int i = 0; i < m_events.size(); ++i) {
        const Fields& fields = m_events.at(i);
        // The first match wins, so a repeated UID does not move the series. An event with an empty
        // UID is never registered, which keeps unrelated events without UIDs from being joined.
        if (!fields.recurrenceId.isValid() && !fields.uid.isEmpty() && !seriesByUid.contains(fields.uid)) {
            seriesByUid.insert(fields.uid, i);
        }
    }
    // Gives the index of the series that a changed occurrence belongs to, or -1 for a record that
    // stands as an event of its own. An occurrence whose series is not in the text also gets -1
    // and is therefore listed by itself.
    const auto seriesOf = [&seriesByUid](const Fields& fields) {
        return fields.recurrenceId.isValid() ? seriesByUid.value(fields.uid, -1) : -1;
    };
    const int total = m_events.size();
    // Slots are indexed like m_events, and those of joined occurrences stay null. The slot of a
    // series is always filled, because a series has no valid recurrence id and is not skipped
    // below.
    QVector<QSharedPointer<CalendarEvent>> built(total);
    for (int i = 0; i < total; ++i) {
        // Asked at every 256th record to keep the overhead small: with 600 records the calls come
        // at 0, 256 and 512. The final call after the loops reports 600, and its answer is not
        // used.
        if (progress && i % 256 == 0 && !progress(i, total)) {
            return {};
        }
        const Fields& fields = m_events.at(i);
        if (seriesOf(fields) >= 0) {
            continue;
        }
        built[i] = build(fields);
        result.append(built.at(i));
    }
    // A separate pass, because an occurrence may precede its series in the text. With an
    // occurrence of A, then series A, then B, the result lists A and B, and record 0 is added to
    // the event at index 1. The result shares its pointers with built, so the exception shows up
    // there too.
    for (int i = 0; i < total; ++i) {
        const int series = seriesOf(m_events.at(i));
        if (series >= 0) {
            built.at(series)->addException(build(m_events.at(i)));
        }
    }
    if (progress) {
        progress(total, total);
    }
    return result;
}
