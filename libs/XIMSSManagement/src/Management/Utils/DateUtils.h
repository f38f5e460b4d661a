#pragma once

// The XIMSS date-time text and time-zone conversions, and closed date ranges.
//
// XIMSS carries a moment as the 16 characters "yyyyMMddTHHmmssZ" in UTC. The
// 15-character "yyyyMMddTHHmmss" is a wall-clock time in a zone the caller
// gives, and the 8-character "yyyyMMdd" is read as 00:00:00 UTC of that day.
// Results are expressed in the application zone: the IANA identifier of the
// settings key "TimeZone", or the system zone when it is not set; the setting is
// read on every call, the system zone at most once a second. The functions keep
// only the zones they have made (a zone's rules do not change); any thread may
// call them.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QTime>
#include <QTimeZone>

namespace AppUtils::Date {

/// Reads a XIMSS date; @p zone applies to the 15-character form only (an
/// invalid zone is logged and replaced by the application zone). Any other
/// length, or a text that does not parse in its form, gives a null QDateTime.
/// A wall-clock time in the repeated hour of a change back is its first
/// occurrence; one in the hour skipped by a change forward moves forward by
/// the length of the gap. A wall-clock time whose moment falls outside the
/// years 1 to 9999 gives a null QDateTime.
QDateTime ConvertFromXIMSSDate(const QString& text, const QTimeZone& zone);
/// The same with the zone of a server zone name (see ConvertFromRuTimeZone).
QDateTime ConvertFromXIMSSDate(const QString& text, const QByteArray& serverZoneName);
/// The same with the application zone.
QDateTime ConvertFromXIMSSDate(const QString& text);
/// @p dt converted to UTC as "yyyyMMddTHHmmssZ"; empty for an invalid value
/// and for one whose year in UTC is outside 1 to 9999.
QString ConvertToXIMSSDate(const QDateTime& dt);
/// The same moment in the application zone.
QDateTime ConvertToLocalTimeZone(const QDateTime& dt);
/// The zone that ConvertToLocalTimeZone() converts to now: ConvertToTimeZone(dt, zone) with
/// it later gives what ConvertToLocalTimeZone(dt) gives now, for a caller that keeps many
/// times and shows few (the zone's rules are looked up only then).
QTimeZone ApplicationTimeZone();
/// The same moment in @p zone; in the application zone when @p zone is not valid.
QDateTime ConvertToTimeZone(const QDateTime& dt, const QTimeZone& zone);
/// @p dt as the wall-clock time "yyyyMMddTHHmmss" of @p zone (no zone mark), the form that
/// a time with a "tzid" takes; empty for an invalid value or zone and for a year outside 1
/// to 9999.
QString ConvertToXIMSSWallClock(const QDateTime& dt, const QTimeZone& zone);
/// Keeps date and clock fields of @p dt and puts them in the application zone
/// (a repeated or skipped wall-clock time resolved as ConvertFromXIMSSDate does).
QDateTime ConvertFromQmlDate(const QDateTime& dt);
/// The moment that @p date @p time name on the application zone's wall clock, resolved as
/// ConvertFromQmlDate() does (without making a local-time value on the way, which asks the
/// system for its zone).
QDateTime ConvertFromWallClock(const QDate& date, const QTime& time);
/// The same on the wall clock of @p zone.
QDateTime ConvertFromWallClock(const QDate& date, const QTime& time, const QTimeZone& zone);
/// The zone of a server zone name: an offset such as "+0300" or "(+05 30)"
/// gives the zone "UTC+hh:mm"; a Russian server name maps to its IANA zone;
/// anything else is taken as a zone identifier; a name the zone database does
/// not list gives an invalid zone.
QTimeZone ConvertFromRuTimeZone(const QByteArray& name);
/// One hour later, rounded up to the next full hour when the result has minutes.
QDateTime nextHour(QDateTime dt);
/// Short month name (1-12) of the default locale, first letter upper-cased.
QString monthName(int month);
/// Short weekday name (1 Monday - 7 Sunday) of the default locale, first letter upper-cased.
QString dayName(int day);
/// A month's title, "January 2027": the standalone month name of @p locale (the nominative,
/// not the genitive of a date) with its first letter upper-cased, as a title starts (Russian
/// names are written in lower case), and the year.
QString monthTitle(const QLocale& locale, const QDate& date);
/// The numeric date and time the program writes in every interface language: "dd/MM/yyyy" and
/// the 24-hour "HH:mm" (the locale names months and days only, never the order of the fields).
QString dateFormat();
QString timeFormat();
/// @p dt in the application zone as "dd/MM/yyyy, HH:mm"; empty for an invalid value.
QString dateTimeText(const QDateTime& dt);
/// The current local date and time with seconds and milliseconds set to 0.
QDateTime currentDateTimeWithoutSeconds();
/// @p dateTime at the start of its minute (seconds and milliseconds dropped, zone kept).
QDateTime withoutSeconds(QDateTime dateTime);

} // namespace AppUtils::Date

/// A closed range [begin, end]; nothing keeps begin not after end.
template <typename T>
class RangeBase
{
public:
    RangeBase() = default;
    RangeBase(const T& begin, const T& end)
        : m_begin(begin)
        , m_end(end)
    {
    }
    virtual ~RangeBase() = default;
    RangeBase(const RangeBase&) = default;
    RangeBase& operator=(const RangeBase&) = default;

    const T& begin() const { return m_begin; }
    const T& end() const { return m_end; }
    /// begin <= value <= end.
    bool contains(const T& value) const { return m_begin <= value && value <= m_end; }
    /// "<begin> - <end>", each end written with T::toString(format); null ends give empty texts.
    QString toString(const QString& format) const
    {
        return QStringLiteral("%1 - %2").arg(m_begin.toString(format), m_end.toString(format));
    }

protected:
    template <typename Range>
    bool intersectsWith(const Range& other) const
    {
        return contains(other.begin()) || contains(other.end()) || other.contains(m_begin) || other.contains(m_end);
    }

    T m_begin;
    T m_end;
};

class QDateRange : public RangeBase<QDate>
{
public:
    QDateRange() = default;
    QDateRange(const QDate& begin, const QDate& end);

    using RangeBase<QDate>::contains;
    /// The test on the date part of @p dt, taken in its own zone.
    bool contains(const QDateTime& dt) const;
    /// True when the two ranges share at least one day.
    bool intersection(const QDateRange& other) const;
    /// True when both ends of @p other lie in this range.
    bool include(const QDateRange& other) const;
};

class QDateTimeRange : public RangeBase<QDateTime>
{
public:
    QDateTimeRange() = default;
    QDateTimeRange(const QDateTime& begin, const QDateTime& end);

    /// Replace the date part of an end, keeping its time and zone.
    void setBeginDate(const QDate& date);
    void setEndDate(const QDate& date);
    /// Replace the time part of an end, keeping its date.
    void setBeginTime(const QTime& time);
    void setEndTime(const QTime& time);
    void setDateRange(const QDate& begin, const QDate& end);
    void setTimeRange(const QTime& begin, const QTime& end);
    /// Both ends become null.
    void clear();

    /// True when the two ranges share at least one moment.
    bool intersection(const QDateTimeRange& other) const;
    /// The date range of this range's ends tested against @p other.
    bool intersection(const QDateRange& other) const;
    /// True when both ends of @p other lie in this range.
    bool include(const QDateTimeRange& other) const;
};

Q_DECLARE_METATYPE(QDateRange)
Q_DECLARE_METATYPE(QDateTimeRange)
