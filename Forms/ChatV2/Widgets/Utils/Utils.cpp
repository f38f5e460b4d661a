/*
 * Turns a time into short texts relative to now. The formatters take the current time from one
 * replaceable clock shared by the whole process, move it into the zone of the given time and test
 * calendar dates from the nearest to the farthest, so the first match wins. Fixed words go through
 * the "Utils" translation context, while day and month names follow the system locale.
 */
#include "Forms/ChatV2/Widgets/Utils/Utils.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTimeZone>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("Utils", text);
}

std::function<QDateTime()>& clockSource()
{
    static std::function<QDateTime()> source;
    return source;
}

/// Now, in the zone of @p time, so that calendar dates compare there. Without a clock set,
/// from the UTC clock: the same instant, without working out the system's local time first
/// (which reads the zone file again for each row of a list).
QDateTime nowIn(const QDateTime& time)
{
    const QDateTime now = clockSource() ? clockSource()() : QDateTime::currentDateTimeUtc();
    // For 00:30 on 2 May at UTC+3, a clock at 21:45 UTC on 1 May becomes 00:45 on 2 May, so both
    // count as the same day.
    return now.toTimeZone(time.timeZone());
}

QString format(const QDateTime& time, const QString& pattern)
{
    return QLocale::system().toString(time, pattern);
}

} // namespace

namespace Utils {

void setCurrentDateTimeSource(std::function<QDateTime()> source)
{
    clockSource() = std::move(source);
}

QDateTime currentDateTime()
{
    // Falls back to local time, unlike nowIn(), because the result goes out without a zone
    // conversion.
    return clockSource() ? clockSource()() : QDateTime::currentDateTime();
}

QString DateToString(const QDateTime& time, bool weekDay, bool numeric)
{
    const QDate today = nowIn(time).date();
    const QDate date = time.date();
    if (date == today) {
        return format(time, QStringLiteral("HH:mm"));
    }
    if (date == today.addDays(-1)) {
        return tr("Yesterday");
    }
    // Weeks start on Monday: on Wednesday 15 May 2024, Monday the 13th gives its day name, while
    // Sunday the 12th falls through to the date.
    if (weekDay && date.year() == today.year() && date.weekNumber() == today.weekNumber()) {
        return format(time, QStringLiteral("ddd"));
    }
    if (date.year() == today.year()) {
        return format(time, numeric ? QStringLiteral("dd.MM") : QStringLiteral("d MMMM"));
    }
    return format(time, numeric ? QStringLiteral("d.M.yyyy") : QStringLiteral("d MMMM yyyy"));
}

QString DateToStringAlwaysTime(const QDateTime& time)
{
    const QDate today = nowIn(time).date();
    const QDate date = time.date();
    const QString clock = format(time, QStringLiteral("HH:mm"));
    if (date == today) {
        return tr("Today") + QStringLiteral(", ") + clock;
    }
    if (date == today.addDays(-1)) {
        return tr("Yesterday") + QStringLiteral(", ") + clock;
    }
    return format(time, QStringLiteral("dd MMMM yyyy, HH:mm"));
}

QString DateToLastOnlineString(const QDateTime& time)
{
    // Tested first, since an invalid time has no date for the comparisons below.
    if (!time.isValid() || time.date() == QDate(2000, 1, 1)) {
        return QString();
    }
    const QDateTime now = nowIn(time);
    // The limit is ten minutes, inclusive, and comes before the date tests: at 00:05, a time of
    // 23:58 the day before is 420 seconds old and still counts as recent. A time ahead of the
    // clock gives a negative difference and lands here too.
    if (time.secsTo(now) <= 600) {
        return tr("Last seen recently");
    }
    const QDate today = now.date();
    const QDate date = time.date();
    const QString clock = format(time, QStringLiteral("HH:mm"));
    if (date == today) {
        return tr("Last seen at %1").arg(clock);
    }
    if (date == today.addDays(-1)) {
        return tr("Last seen yesterday at %1").arg(clock);
    }
    if (date.year() == today.year()) {
        return tr("Last seen %1").arg(format(time, QStringLiteral("dd.MM")));
    }
    return tr("Last seen in year %1").arg(format(time, QStringLiteral("yyyy")));
}

} // namespace Utils
