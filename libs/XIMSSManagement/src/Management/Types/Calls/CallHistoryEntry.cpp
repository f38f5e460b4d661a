/*
 * Builds a call-log entry from one XML record and computes its times and duration. fromXml()
 * stores the children by their "key" attribute and works out the call type only after the loop,
 * because direction and error may come in either order. The parsed times count as system local
 * time until setTimeZone() names the zone their clock values belong to, so that call has to
 * precede the converting getters.
 */
#include "Types/Calls/CallHistoryEntry.h"

#include "Utils/DateUtils.h"

#include <LibAssertion/Assert.h>

namespace {

/// Reads a date element: the text of its last "date" child, as a clock time without zone.
QDateTime readDate(QXmlStreamReader& reader)
{
    QDateTime result;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("date")) {
            // "20240131T154500" becomes 31 January 2024, 15:45:00. Text that does not fit the
            // format gives an invalid QDateTime, which also replaces an earlier good one.
            result = QDateTime::fromString(reader.readElementText(), QStringLiteral("yyyyMMdd'T'HHmmss"));
        } else {
            reader.skipCurrentElement();
        }
    }
    return result;
}

} // namespace

QDateTime CallHistoryEntry::started() const
{
    return AppUtils::Date::ConvertToLocalTimeZone(m_started);
}

QDateTime CallHistoryEntry::connected() const
{
    return AppUtils::Date::ConvertToLocalTimeZone(m_connected);
}

QDateTime CallHistoryEntry::disconnected() const
{
    return AppUtils::Date::ConvertToLocalTimeZone(m_disconnected);
}

void CallHistoryEntry::setTimeZone(const QTimeZone& zone)
{
    // The clock value stays and the instant moves: 12:00 read as UTC and then given a zone of
    // UTC+3 is an instant three hours earlier. Calling this on times that already have their right
    // zone would shift them.
    m_started.setTimeZone(zone);
    m_connected.setTimeZone(zone);
    m_disconnected.setTimeZone(zone);
}

qint64 CallHistoryEntry::duration() const
{
    if (!m_dialogError.isEmpty()) {
        return 0;
    }
    // secsTo() gives 0 when either time is invalid and a negative number when the end lies before
    // the answer; 10:00:00 to 10:01:30 gives 90.
    return connected().secsTo(disconnected());
}

QSharedPointer<CallHistoryEntry> CallHistoryEntry::fromXml(QXmlStreamReader& reader)
{
    auto entry = QSharedPointer<CallHistoryEntry>::create();
    const bool isRecord = reader.name() == QLatin1String("subValue");
    LIB_ASSERT(isRecord, "Current element is not a call-log record!");
    // Where the assertion does not stop the program, the reader is left where it stands. The type
    // is set explicitly because a new entry starts as Incoming.
    if (!isRecord) {
        entry->m_callType = Outgoing;
        return entry;
    }
    bool incoming = false;
    while (reader.readNextStartElement()) {
        const QString key = reader.attributes().value(QLatin1String("key")).toString();
        if (key == QLatin1String("Call-ID")) {
            entry->m_callId = reader.readElementText();
        } else if (key == QLatin1String("To")) {
            entry->m_to = reader.readElementText();
        } else if (key == QLatin1String("dialogApp")) {
            entry->m_dialogApp = reader.readElementText();
        } else if (key == QLatin1String("dialogError")) {
            entry->m_dialogError = reader.readElementText();
        } else if (key == QLatin1String("direction")) {
            // Just the exact text "inp" makes a call incoming; other text, or no direction at all,
            // leaves it outgoing.
            incoming = reader.readElementText() == QLatin1String("inp");
        } else if (key == QLatin1String("RealName")) {
            entry->m_realName = reader.readElementText();
        } else if (key == QLatin1String("started")) {
            entry->m_started = readDate(reader);
        } else if (key == QLatin1String("connected")) {
            entry->m_connected = readDate(reader);
        } else if (key == QLatin1String("disconnected")) {
            entry->m_disconnected = readDate(reader);
        } else if (key == QLatin1String("Date")) {
            // The result is dropped; the call serves to move the reader past the element.
            readDate(reader);
        } else {
            // Without the skip, the next readNextStartElement() would descend into the unknown
            // element and take its children for fields of the record.
            reader.skipCurrentElement();
        }
    }
    if (incoming) {
        // A call the user declined ended with an error too, but it was not missed: it is
        // listed as incoming, with nothing to mark unseen.
        const bool declined = entry->m_dialogError.startsWith(QLatin1String("603"));
        // For an incoming call, an error starting with "603" gives Incoming and seen, one starting
        // with "487" gives Missed and unseen, and an empty one gives Incoming and seen.
        const bool missed = !entry->m_dialogError.isEmpty() && !declined;
        entry->m_callType = missed ? Missed : Incoming;
        entry->m_unseen = missed;
    } else {
        entry->m_callType = Outgoing;
    }
    return entry;
}
