/*
 * Works out which periods of an event overlap a given window. An event without a rule is tested
 * once; for a recurring one the rule is rewritten as RRULE text, libical walks its starts, and
 * each start is placed in the event's time zone, checked against the end bounds and the removed
 * days, and then tested against the window. The walk starts at the event's first occurrence, not
 * at the window, so a series that began long ago is stepped through from there.
 */
#include "Handlers/Calendar/FreeBusyOccurrences.h"

#include <libical/ical.h>

#include <QStringList>
#include <QTimeZone>

namespace XimssTest {

namespace {

// A bound on the occurrences walked for one event, for rules that never reach the period.
constexpr int MaxOccurrences = 20000;

/// The "xrule" as an RRULE value, without UNTIL (checked against the moment by the caller).
QByteArray ruleText(const XmlElement& xrule)
{
    // A weekly rule with interval 2 and BYDAY children MO and WE comes out as
    // "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE".
    QStringList parts { QStringLiteral("FREQ=") + xrule.attribute(QStringLiteral("freq")).toUpper() };
    for (const char* name : { "interval", "count", "wkst" }) {
        const QString value = xrule.attribute(QString::fromLatin1(name));
        if (!value.isEmpty()) {
            parts << QString::fromLatin1(name).toUpper() + QLatin1Char('=') + value;
        }
    }
    QStringList days;
    QStringList months;
    QStringList monthDays;
    for (const XmlElement& child : xrule.children()) {
        if (child.name() == QLatin1String("BYDAY")) {
            // The week number is put before the day as RRULE expects: week "2" with text "TU"
            // gives "2TU", and without a week just "TU".
            days << child.attribute(QStringLiteral("week")) + child.text();
        } else if (child.name() == QLatin1String("BYMONTH")) {
            months << child.text();
        } else if (child.name() == QLatin1String("BYMONTHDAY")) {
            monthDays << child.text();
        }
    }
    const QPair<const char*, QStringList*> lists[]
        = { { "BYDAY=", &days }, { "BYMONTH=", &months }, { "BYMONTHDAY=", &monthDays } };
    for (const auto& [key, list] : lists) {
        if (!list->isEmpty()) {
            parts << QLatin1String(key) + list->join(QLatin1Char(','));
        }
    }
    return parts.join(QLatin1Char(';')).toLatin1();
}

} // namespace

QVector<BusyPeriod> periodsMeeting(const XmlElement& vevent, const QDateTime& begins, const QDateTime& ends,
    const QDateTime& from, const QDateTime& till,
    const std::function<QDateTime(const QString&, const QString&)>& readTime)
{
    QVector<BusyPeriod> periods;
    const auto add = [&](const QDateTime& start, const QDateTime& end) {
        // Touching is not overlapping: for a window from 09:00 to 17:00, an event from 08:00 to
        // 09:00 is left out, as is one that starts at 17:00. A period that does overlap is added
        // whole, not clipped to the window.
        if (end > from && start < till) {
            periods.append({ start, end });
        }
    };
    const XmlElement* xrule = vevent.firstChild(QStringLiteral("xrule"));
    if (!xrule) {
        add(begins, ends);
        return periods;
    }
    const QTimeZone zone = begins.timeZone();
    const QDateTime wallClock = begins.toTimeZone(zone);
    QVector<QDate> removed;
    for (const XmlElement& child : vevent.children()) {
        if (child.name() == QLatin1String("exdate")) {
            for (const QString& entry : child.text().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QDateTime moment = readTime(entry, child.attribute(QStringLiteral("tzid")));
                // A plain day is used as written, since a zone conversion could move it to a
                // neighbouring date. A timed entry has to be converted: 23:30 UTC on 5 March is
                // already 6 March in a zone one hour ahead. Only the date is kept, so an entry
                // removes every start on that day.
                removed << (entry.size() == 8 ? moment.date() : moment.toTimeZone(zone).date());
            }
        }
    }
    const QString untilText = xrule->attribute(QStringLiteral("until"));
    // UNTIL is the last moment a start may have; a day is the whole of that day.
    QDateTime until = untilText.isEmpty() ? QDateTime() : readTime(untilText, QString());
    if (untilText.size() == 8 && until.isValid()) {
        until = QDateTime(until.date(), QTime(23, 59, 59), zone);
    }
    const qint64 length = begins.secsTo(ends);

    // libical walks the floating wall clock; each start is then read in the event's own zone.
    const QByteArray start = wallClock.toString(QStringLiteral("yyyyMMdd'T'HHmmss")).toLatin1();
    icalrecur_iterator* iterator = icalrecur_iterator_new(
        icalrecurrencetype_from_string(ruleText(*xrule).constData()), icaltime_from_string(start.constData()));
    // When libical gives no iterator for the rule, its error state is cleared and the event counts
    // as a single occurrence.
    if (!iterator) {
        icalerror_clear_errno();
        add(begins, ends);
        return periods;
    }
    int walked = 0;
    // Removed starts and those before the window count towards the bound as well; for a daily rule
    // 20000 steps are about 54 years. COUNT is applied inside libical, which knows nothing of the
    // removed days, so a count of 5 with one removed day leaves four occurrences.
    for (icaltimetype t = icalrecur_iterator_next(iterator); !icaltime_is_null_time(t) && walked < MaxOccurrences;
         t = icalrecur_iterator_next(iterator), ++walked) {
        const QDate day(t.year, t.month, t.day);
        const QDateTime occurrence(day, QTime(t.hour, t.minute, t.second), zone);
        // Starts arrive in ascending order, so the first one past either bound ends the walk. A
        // start exactly at until still counts, while one exactly at till does not.
        if (occurrence >= till || (until.isValid() && occurrence > until)) {
            break;
        }
        if (!removed.contains(day)) {
            // The length is in elapsed seconds, so an occurrence across a clock change keeps its
            // duration and its end may show a different clock time.
            add(occurrence, occurrence.addSecs(length));
        }
    }
    icalrecur_iterator_free(iterator);
    return periods;
}

} // namespace XimssTest
