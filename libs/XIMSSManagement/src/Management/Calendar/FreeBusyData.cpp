/*
 * Turns the XML text of a free/busy answer into plain values in one forward pass of a stream
 * reader. FreeBusyData::fromXml() owns the reader and the loop; the two element readers look only
 * at the attributes of the start element it stands on, so the loop alone moves it on. The times of
 * both element kinds go through readDateTime(). Malformed XML discards what was collected so far,
 * while an unreadable date only leaves a null time in its period.
 */
#include "Calendar/FreeBusyData.h"

#include "Utils/DateUtils.h"

#include <QDebug>
#include <QXmlStreamReader>

namespace Kestrune::Calendars {

namespace {

QDateTime readDateTime(const QXmlStreamReader& reader, const char* name, const QTimeZone& zone)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    const QString attribute = QString::fromLatin1(name);
    if (!attributes.hasAttribute(attribute)) {
        return {};
    }
    const QString text = attributes.value(attribute).toString();
    // The length picks the form: 20240305 (8 characters) becomes 2024-03-05 00:00 UTC whatever the
    // zone, while 20240305T091500 (15) and the same with a closing Z (16) go to the converter. A
    // day that does not exist, such as 20240231, gives a null time.
    if (text.size() == 8) {
        const QDate date = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
        return date.isValid() ? QDateTime(date, QTime(0, 0), Qt::UTC) : QDateTime();
    }
    if (text.size() != 15 && text.size() != 16) {
        return {};
    }
    return AppUtils::Date::ConvertFromXIMSSDate(text, zone);
}

} // namespace

FreeBusy::FreeBusy(const QDateTime& start, const QDateTime& end, BusyStatus::Type busyStatus)
    : m_start(start)
    , m_end(end)
    , m_busyStatus(busyStatus)
{
}

bool FreeBusy::isNull() const
{
    return m_start.isNull() && m_end.isNull() && m_busyStatus == BusyStatus::BUSY;
}

FreeBusy FreeBusy::fromXml(QXmlStreamReader& reader, const QTimeZone& zone)
{
    if (!reader.isStartElement() || reader.name() != QLatin1String("freebusy")) {
        return {};
    }
    const QXmlStreamAttributes attributes = reader.attributes();
    // A missing "fbtype" means busy, as in iCalendar; one that is present but empty still goes
    // through fromString().
    const BusyStatus::Type status = attributes.hasAttribute(QStringLiteral("fbtype"))
        ? BusyStatus::fromString(attributes.value(QStringLiteral("fbtype")).toString())
        : BusyStatus::BUSY;
    return FreeBusy(readDateTime(reader, "dtstart", zone), readDateTime(reader, "dtend", zone), status);
}

VFreeBusy::VFreeBusy(const QDateTime& start, const QDateTime& end, const QDateTime& stamp)
    : m_start(start)
    , m_end(end)
    , m_stamp(stamp)
{
}

VFreeBusy VFreeBusy::fromXml(QXmlStreamReader& reader, const QTimeZone& zone)
{
    if (!reader.isStartElement() || reader.name() != QLatin1String("vfreebusy")) {
        return {};
    }
    return VFreeBusy(readDateTime(reader, "dtstart", zone), readDateTime(reader, "dtend", zone),
        readDateTime(reader, "dtstamp", zone));
}

FreeBusyData::FreeBusyData(const QString& userName)
    : m_userName(userName)
{
}

FreeBusyData::FreeBusyData(const QString& userName, const VFreeBusy& vFreeBusy, const QList<FreeBusy>& freeBusy)
    : m_userName(userName)
    , m_vFreeBusy(vFreeBusy)
    , m_freeBusy(freeBusy)
{
}

FreeBusyData FreeBusyData::fromXml(const QString& xml, const QTimeZone& zone)
{
    if (xml.isEmpty()) {
        qWarning().noquote() << QStringLiteral("Input argument '%1' is empty!").arg(QStringLiteral("xml"));
        return {};
    }
    QString userName;
    VFreeBusy covered;
    QList<FreeBusy> periods;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement()) {
            continue;
        }
        const auto name = reader.name();
        if (name == QLatin1String("freeBusyData")) {
            if (reader.attributes().hasAttribute(QStringLiteral("userName"))) {
                userName = reader.attributes().value(QStringLiteral("userName")).toString();
            }
        } else if (name == QLatin1String("vfreebusy")) {
            // A later "vfreebusy" replaces an earlier one, whereas the busy periods add up.
            covered = VFreeBusy::fromXml(reader, zone);
        } else if (name == QLatin1String("freebusy")) {
            // Appended even when its dates could not be read, so the list can hold periods with
            // null times.
            periods.append(FreeBusy::fromXml(reader, zone));
        }
    }
    // atEnd() also turns true on an error, so the loop ends the same way for a cut-off text;
    // without this check its first periods would pass for the whole answer.
    if (reader.hasError()) {
        qCritical().noquote() << QStringLiteral("Xml read failed! Error: ") + reader.errorString();
        return {};
    }
    return FreeBusyData(userName, covered, periods);
}

} // namespace Kestrune::Calendars
