#pragma once

// The occurrences of one stored event, for the free/busy answer: a recurring event's "xrule"
// is walked with libical from its start, on the wall clock of the start's zone, and its
// "exdate" days (days of that zone) are left out.

#include "XimssTestServer/XmlElement.h"

#include <QDateTime>
#include <QVector>

#include <functional>

namespace XimssTest {

struct BusyPeriod
{
    QDateTime start;
    QDateTime end;
};

/// The periods of @p vevent that meet [@p from, @p till): its first one (@p begins to @p ends)
/// alone when it has no "xrule". @p readTime reads an "exdate" element's entry.
QVector<BusyPeriod> periodsMeeting(const XmlElement& vevent, const QDateTime& begins, const QDateTime& ends,
    const QDateTime& from, const QDateTime& till,
    const std::function<QDateTime(const QString&, const QString&)>& readTime);

} // namespace XimssTest
