#pragma once

// The plan of the calendar crash-consistency runs, known to the harness and to the driver:
// alice's calendar "Calendar" holds the events "u<i>" ("Event u<i>"), "c<i>" ("Cancelled c<i>")
// and "e<i>" ("Event e<i>"); the driver reads it, then makes these changes offline, in order:
//
//   Updates    the events u<i> get the summary "Changed u<i>"
//   Publishes  new events "New <i>", published with an invitation to bob; the last NewEdits of
//              them are opened again and saved as "New <i> edited" (a second publish)
//   Cancels    the events c<i> are cancelled
//   Chains     the events e<i> get the summary "Edited e<i>", then are cancelled
//   Briefs     new events "Brief <i>" (no attendees), opened again and saved as "Brief <i>
//              edited", then cancelled (a chain of three of one new event: none is left)
//
// In the end the server holds "Changed u<i>" and each new event's last summary once each,
// and bob has one invitation per new event, with that summary.

#include <QString>
#include <QStringList>

namespace CalendarCrashPlan {

const QString Main = QStringLiteral("Calendar");
constexpr int Updates = 12;
constexpr int Publishes = 12;
constexpr int Cancels = 8;
constexpr int Chains = 4;
constexpr int NewEdits = 4;
constexpr int Briefs = 3;

/// The summary the new event @p i ends with.
inline QString newSummary(int i)
{
    return i >= Publishes - NewEdits ? QStringLiteral("New %1 edited").arg(i) : QStringLiteral("New %1").arg(i);
}

inline QString vevent(const QString& uid, const QString& summary)
{
    return QStringLiteral(
        "<iCalendar xmlns=\"urn:ietf:params:xml:ns:xcal\"><vCalendar version=\"2.0\" method=\"PUBLISH\">"
        "<vevent organizer=\"yes\"><uid>%1</uid><dtstamp>20240301T080000Z</dtstamp>"
        "<dtstart>20240305T090000Z</dtstart><dtend>20240305T100000Z</dtend>"
        "<organizer CN=\"Alice\">MAILTO:alice@example.test</organizer><summary>%2</summary>"
        "</vevent></vCalendar></iCalendar>")
        .arg(uid, summary);
}

/// The summaries the server must hold in the end, sorted.
inline QStringList expectedSummaries()
{
    QStringList expected;
    for (int i = 0; i < Updates; ++i) {
        expected << QStringLiteral("Changed u%1").arg(i);
    }
    for (int i = 0; i < Publishes; ++i) {
        expected << newSummary(i);
    }
    expected.sort();
    return expected;
}

/// The invitations bob must hold in the end (their summaries), sorted.
inline QStringList expectedInvitations()
{
    QStringList invited;
    for (int i = 0; i < Publishes; ++i) {
        invited << newSummary(i);
    }
    invited.sort();
    return invited;
}

} // namespace CalendarCrashPlan
