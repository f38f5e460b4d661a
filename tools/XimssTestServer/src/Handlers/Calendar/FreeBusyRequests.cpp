// The free/busy answer is made from the stored events themselves: every event of the user's
// calendars (mailboxes of class "IPF.Appointment") that is not FREE and meets the asked period
// gives one period for each of its occurrences that meets it; a changed occurrence of a series
// counts at its own time instead of the series' one.

#include "Handlers/Calendar/FreeBusyRequests.h"

#include "Handlers/Calendar/EventObject.h"
#include "Handlers/Calendar/FreeBusyOccurrences.h"
#include "Protocol/XmlSearch.h"

#include "XimssTestServer/HandlerTable.h"
#include "XimssTestServer/MailStore.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerErrors.h"
#include "XimssTestServer/ServerState.h"

#include <QDateTime>
#include <QTimeZone>

namespace XimssTest {

QTimeZone serverZone(const Account& account)
{
    const auto pref = account.prefs.constFind(QStringLiteral("TimeZone"));
    if (pref != account.prefs.constEnd()) {
        const QTimeZone zone(pref->text().toUtf8());
        if (zone.isValid()) {
            return zone;
        }
    }
    return QTimeZone::systemTimeZone();
}

namespace {

/// "yyyyMMddTHHmmssZ" (UTC), "yyyyMMddTHHmmss" (in @p zone) or "yyyyMMdd" (a day, 00:00 UTC).
QDateTime readTime(const QString& text, const QTimeZone& zone)
{
    if (text.size() == 8) {
        return QDateTime(QDate::fromString(text, QStringLiteral("yyyyMMdd")), QTime(0, 0), Qt::UTC);
    }
    QDateTime time = QDateTime::fromString(text.left(15), QStringLiteral("yyyyMMdd'T'HHmmss"));
    if (!time.isValid()) {
        return {};
    }
    if (text.endsWith(QLatin1Char('Z'))) {
        time.setTimeSpec(Qt::UTC);
    } else {
        time.setTimeZone(zone);
    }
    return time;
}

/// A time element of a stored event: a wall-clock time in the zone its "tzid" names, when it
/// names one, else as readTime() reads its text.
QDateTime readEventTime(const QString& text, const QString& tzidText, const QTimeZone& accountZone)
{
    // Only listed names reach QTimeZone, which would open a file named after any other.
    const QByteArray tzid = tzidText.toUtf8();
    const QTimeZone own = QTimeZone::isTimeZoneIdAvailable(tzid) ? QTimeZone(tzid) : QTimeZone();
    return readTime(text, own.isValid() ? own : accountZone);
}

QDateTime readEventTime(const XmlElement& element, const QTimeZone& accountZone)
{
    return readEventTime(element.text(), element.attribute(QStringLiteral("tzid")), accountZone);
}

QString writeTime(const QDateTime& time)
{
    return time.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

struct TypedPeriod : BusyPeriod
{
    QString type;
};

/// The busy periods of one event (every occurrence of a series) that meet [@p from, @p till);
/// none for a FREE event.
QVector<TypedPeriod> busyPeriods(
    const QString& icalendarXml, const QTimeZone& zone, const QDateTime& from, const QDateTime& till)
{
    QVector<TypedPeriod> periods;
    const XmlElement icalendar = XmlElement::parse(icalendarXml);
    const XmlElement* vevent = icalendar.isNull() ? nullptr : findFirst(icalendar, QStringLiteral("vevent"));
    const XmlElement* start = vevent ? vevent->firstChild(QStringLiteral("dtstart")) : nullptr;
    if (!start) {
        return periods;
    }
    const XmlElement* end = vevent->firstChild(QStringLiteral("dtend"));
    const XmlElement* status = vevent->firstChild(QStringLiteral("busystatus"));
    const QString type = status ? status->text() : QStringLiteral("BUSY");
    const QDateTime begins = readEventTime(*start, zone);
    const QDateTime ends = end ? readEventTime(*end, zone) : begins;
    if (type == QLatin1String("FREE") || !begins.isValid()) {
        return periods;
    }
    const auto readEntry
        = [&zone](const QString& text, const QString& tzid) { return readEventTime(text, tzid, zone); };
    for (const BusyPeriod& busy : periodsMeeting(*vevent, begins, ends, from, till, readEntry)) {
        TypedPeriod typed;
        typed.start = busy.start;
        typed.end = busy.end;
        typed.type = type;
        periods << typed;
    }
    return periods;
}

XmlElement periodElement(const TypedPeriod& busy)
{
    XmlElement period(QStringLiteral("freebusy"));
    period.setAttribute(QStringLiteral("fbtype"), busy.type);
    period.setAttribute(QStringLiteral("dtstart"), writeTime(busy.start));
    period.setAttribute(QStringLiteral("dtend"), writeTime(busy.end));
    return period;
}

void freeBusyRead(RequestContext& context)
{
    const XmlElement& request = context.request();
    const QString userName = request.attribute(QStringLiteral("userName"));
    const Account* account = context.state().findAccount(userName);
    if (!account) {
        const int at = userName.indexOf(QLatin1Char('@'));
        account = at > 0 ? context.state().findAccount(userName.left(at)) : nullptr;
    }
    if (!account) {
        // Not NotFound (404): the client reads that code as a broken connection.
        context.fail(ServerErrors::BadRequest, QStringLiteral("unknown user"));
        return;
    }
    const QTimeZone zone = serverZone(*account);
    const QDateTime from = readTime(request.attribute(QStringLiteral("timeFrom")), zone);
    const QDateTime till = readTime(request.attribute(QStringLiteral("timeTill")), zone);
    if (!from.isValid() || !till.isValid()) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("bad period"));
        return;
    }
    XmlElement answer(QStringLiteral("freeBusyData"));
    answer.setAttribute(QStringLiteral("userName"), userName);
    XmlElement covered(QStringLiteral("vfreebusy"));
    covered.setAttribute(QStringLiteral("dtstart"), writeTime(from));
    covered.setAttribute(QStringLiteral("dtend"), writeTime(till));
    covered.setAttribute(QStringLiteral("dtstamp"), writeTime(QDateTime::currentDateTimeUtc()));
    for (const Mailbox& mailbox : account->mail.mailboxes) {
        if (mailbox.mailboxClass != QLatin1String("IPF.Appointment")) {
            continue;
        }
        for (const StoredMessage& message : mailbox.messages) {
            const EventObject object = EventObject::fromMessage(message.raw);
            // A changed occurrence is busy at its own time, no longer at the series' one.
            QVector<QDateTime> replaced;
            for (const QString& occurrence : object.changed) {
                replaced << eventObjectMoment(eventObjectField(occurrence, QStringLiteral("recurrenceId")));
            }
            for (const TypedPeriod& busy : busyPeriods(object.event, zone, from, till)) {
                if (!replaced.contains(busy.start.toUTC())) {
                    covered.addChild(periodElement(busy));
                }
            }
            for (const QString& occurrence : object.changed) {
                for (const TypedPeriod& busy : busyPeriods(occurrence, zone, from, till)) {
                    covered.addChild(periodElement(busy));
                }
            }
        }
    }
    answer.addChild(covered);
    context.addData(answer);
}

} // namespace

void registerFreeBusyRequests(HandlerTable& table)
{
    table.add(QStringLiteral("freeBusyRead"), freeBusyRead);
}

} // namespace XimssTest
