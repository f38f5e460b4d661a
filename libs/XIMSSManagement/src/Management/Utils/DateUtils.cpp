#include "Utils/DateUtils.h"

#include "Settings/ApplicationSettings.h"

#include <QDebug>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>

namespace {

// Qt's time-zone back end is not safe for concurrent use: conversions from
// several threads at once gave invalid results. Every zone operation here runs
// under this one lock, taken once by each public conversion; the helpers below
// run under it and never take it themselves.
QMutex& zoneCreationMutex()
{
    static QMutex mutex;
    return mutex;
}

// Only names that the zone database lists, or fixed offsets "UTC+hh:mm", are
// handed to QTimeZone: for other names its back end opens a file named after
// them, and a name from a server such as "../../../etc/passwd" leaves the
// zone folder.
bool isKnownZoneId(const QByteArray& id)
{
    static const QRegularExpression offsetId(QStringLiteral("^UTC[+-]\\d{2}:\\d{2}$"));
    if (offsetId.match(QString::fromLatin1(id)).hasMatch()) {
        return true;
    }
    static const QSet<QByteArray> known = [] {
        const QList<QByteArray> ids = QTimeZone::availableTimeZoneIds();
        return QSet<QByteArray>(ids.cbegin(), ids.cend());
    }();
    return known.contains(id);
}

/// Zones made from identifiers and server names, kept: making one reads the zone
/// database, and a sync converts a date per message. A zone's rules do not change while
/// the process runs, so a kept zone is the one a new lookup would give. Names come from
/// servers, so the table is emptied when it grows past a few dozen. Called under the zone
/// lock, which guards the tables.
template <typename Make>
QTimeZone keptZone(QHash<QByteArray, QTimeZone>& kept, const QByteArray& key, Make make)
{
    constexpr int MaxKeptZones = 64;
    const auto found = kept.constFind(key);
    if (found != kept.constEnd()) {
        return found.value();
    }
    const QTimeZone zone = make();
    if (kept.size() >= MaxKeptZones) {
        kept.clear();
    }
    kept.insert(key, zone);
    return zone;
}

QTimeZone zoneFromId(const QByteArray& id)
{
    static QHash<QByteArray, QTimeZone> kept;
    return keptZone(kept, id, [&id]() { return isKnownZoneId(id) ? QTimeZone(id) : QTimeZone(); });
}

constexpr int FirstYear = 1;
constexpr int LastYear = 9999;

/// A moment whose year the four-digit form can carry; a null value otherwise.
QDateTime withinWrittenYears(const QDateTime& moment)
{
    const int year = moment.toUTC().date().year();
    return (year >= FirstYear && year <= LastYear) ? moment : QDateTime();
}

// The moment that the wall-clock time @p date @p time names in @p zone.
// In the repeated hour of a change back, the first occurrence (the offset
// before the change); in the hour that a change forward skips, the time is
// read with the offset before the change, which moves it forward by the
// length of the gap (01:30 + 1 h = 03:30 CEST for 02:30 in Berlin).
QDateTime wallClockMomentUtc(const QDate& date, const QTime& time, const QTimeZone& zone)
{
    const QDateTime asUtc(date, time, Qt::UTC);
    // Changes of offset are at least a day apart, so the offsets a day before
    // and a day after are the two that can apply.
    const int before = zone.offsetFromUtc(asUtc.addSecs(-86400));
    const int after = zone.offsetFromUtc(asUtc.addSecs(86400));
    QDateTime best;
    for (const int offset : { before, after }) {
        const QDateTime candidate = asUtc.addSecs(-offset);
        if (zone.offsetFromUtc(candidate) == offset && (!best.isValid() || candidate < best)) {
            best = candidate;
        }
    }
    if (!best.isValid()) {
        best = asUtc.addSecs(-before); // in a gap
    }
    return best;
}

// @p moment in @p zone: what moment.toTimeZone(zone) gives, for less. toTimeZone() makes a
// date-time in the zone first (which looks its local time up in the zone) and then gives it
// the moment; a copy of a date-time already in the zone takes the moment with the lookups of
// that moment alone, and a sync converts several dates per event. Called under the zone lock,
// which guards the kept date-time too.
QDateTime inZone(const QDateTime& moment, const QTimeZone& zone)
{
    static QTimeZone keptZone;
    static QDateTime inKeptZone;
    if (!moment.isValid() || !zone.isValid()) {
        return moment.toTimeZone(zone);
    }
    if (!inKeptZone.isValid() || !(keptZone == zone)) {
        keptZone = zone;
        inKeptZone = QDateTime::fromMSecsSinceEpoch(0, zone);
    }
    QDateTime result = inKeptZone;
    result.setMSecsSinceEpoch(moment.toMSecsSinceEpoch());
    return result;
}

// The same moment in @p zone.
QDateTime wallClockMoment(const QDate& date, const QTime& time, const QTimeZone& zone)
{
    return inZone(wallClockMomentUtc(date, time, zone), zone);
}

QTimeZone applicationZone(const QByteArray& id)
{
    const QTimeZone zone = zoneFromId(id);
    if (zone.isValid()) {
        return zone;
    }
    // The system's zone, kept under its identifier: the zone database's list leaves out
    // names such as "Etc/UTC", and asking the system again reads its zone file each time.
    static QHash<QByteArray, QTimeZone> system;
    const QByteArray systemId = BaseApplicationSettings::systemTimeZoneId();
    return keptZone(system, systemId, [&systemId]() {
        const QTimeZone known = zoneFromId(systemId);
        return known.isValid() ? known : QTimeZone::systemTimeZone();
    });
}

bool allDigits(const QString& text, int from, int count)
{
    for (int i = from; i < from + count; ++i) {
        if (!text.at(i).isDigit() || text.at(i).unicode() > 127) {
            return false;
        }
    }
    return true;
}

/// The date and clock fields of "yyyyMMddTHHmmss" (the first 15 characters of @p text).
bool readFields(const QString& text, QDate& date, QTime& time)
{
    if (!allDigits(text, 0, 8) || text.at(8) != QLatin1Char('T') || !allDigits(text, 9, 6)) {
        return false;
    }
    date = QDate(text.midRef(0, 4).toInt(), text.midRef(4, 2).toInt(), text.midRef(6, 2).toInt());
    time = QTime(text.midRef(9, 2).toInt(), text.midRef(11, 2).toInt(), text.midRef(13, 2).toInt());
    return date.isValid() && time.isValid();
}

const QHash<QByteArray, QByteArray>& ruTimeZones()
{
    static const QHash<QByteArray, QByteArray> table {
        { "Russia/Ekaterinburg", "Asia/Yekaterinburg" },
        { "Russia/Irkutsk", "Asia/Irkutsk" },
        { "Russia/Kaliningrad", "Europe/Kaliningrad" },
        { "Russia/Kamchatka", "Asia/Kamchatka" },
        { "Russia/Kolyma", "Asia/Magadan" },
        { "Russia/Krasnoyarsk", "Asia/Krasnoyarsk" },
        { "Russia/Magadan", "Asia/Magadan" },
        { "Russia/Moscow", "Europe/Moscow" },
        { "Russia/Novosibirsk", "Asia/Novosibirsk" },
        { "Russia/Samara", "Europe/Samara" },
        { "Russia/Vladivostok", "Asia/Vladivostok" },
        { "Russia/Yakutsk", "Asia/Yakutsk" },
    };
    return table;
}

/// The zone of a server zone name; see ConvertFromRuTimeZone(). Under the zone lock.
QTimeZone zoneOfServerName(const QByteArray& name)
{
    const QString text = QString::fromUtf8(name.constData());
    // QRegularExpression may be matched from several threads at once; QRegExp
    // may not (its matcher keeps shared state).
    static const QRegularExpression pattern(QStringLiteral("\\(?([-,\\+]\\d{2})\\s?(\\d{2})\\)?(.*)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (match.hasMatch()) {
        const QString sign = match.captured(1).left(1);
        const QString id = QStringLiteral("UTC%1:%2").arg(match.captured(1), match.captured(2));
        QTimeZone zone = zoneFromId(id.toLatin1());
        if (!zone.isValid() && (sign == QLatin1String("+") || sign == QLatin1String("-"))) {
            // Offsets that are no standard zone identifier still name a fixed offset.
            const int seconds = match.captured(1).mid(1).toInt() * 3600 + match.captured(2).toInt() * 60;
            zone = QTimeZone(sign == QLatin1String("-") ? -seconds : seconds);
        }
        return zone;
    }
    const QByteArray mapped = ruTimeZones().value(text.toUtf8());
    return zoneFromId(mapped.isEmpty() ? text.toUtf8() : mapped);
}

/// The zone of a server zone name, kept; under the zone lock.
QTimeZone serverZone(const QByteArray& name)
{
    static QHash<QByteArray, QTimeZone> kept;
    return keptZone(kept, name, [&name]() { return zoneOfServerName(name); });
}

/// ConvertFromXIMSSDate() under the zone lock.
QDateTime fromXimssDate(const QString& text, const QTimeZone& zone)
{
    QString value = text;
    if (value.size() == 8) {
        value += QLatin1String("T000000Z");
    }
    const QByteArray appZoneId = ApplicationSettings::instance()->getTimeZone();

    QDate date;
    QTime time;
    if (value.size() == 15) {
        if (!readFields(value, date, time)) {
            return QDateTime();
        }
        QTimeZone fieldsZone = zone;
        if (!fieldsZone.isValid()) {
            qWarning() << "undefined time zone for datetime " << text << ". Taked local time zone";
            fieldsZone = applicationZone(appZoneId);
        }
        // Converted once, from UTC: the moment is the same in every zone.
        const QDateTime moment = withinWrittenYears(wallClockMomentUtc(date, time, fieldsZone));
        return moment.isValid() ? inZone(moment, applicationZone(appZoneId)) : QDateTime();
    }
    if (value.size() == 16) {
        if (!readFields(value, date, time) || value.at(15) != QLatin1Char('Z')) {
            return QDateTime();
        }
        return inZone(QDateTime(date, time, Qt::UTC), applicationZone(appZoneId));
    }
    return QDateTime();
}

QString upperFirst(QString text)
{
    if (!text.isEmpty()) {
        text[0] = text.at(0).toUpper();
    }
    return text;
}

} // namespace

namespace AppUtils::Date {

QDateTime ConvertFromXIMSSDate(const QString& text, const QTimeZone& zone)
{
    QMutexLocker locker(&zoneCreationMutex());
    return fromXimssDate(text, zone);
}

QDateTime ConvertFromXIMSSDate(const QString& text, const QByteArray& serverZoneName)
{
    QMutexLocker locker(&zoneCreationMutex());
    // Only the wall-clock form reads the zone; the other forms (every INTERNALDATE) skip the lookup.
    return fromXimssDate(text, text.size() == 15 ? serverZone(serverZoneName) : QTimeZone());
}

QDateTime ConvertFromXIMSSDate(const QString& text)
{
    return ConvertFromXIMSSDate(text, ApplicationSettings::instance()->getTimeZone());
}

QString ConvertToXIMSSDate(const QDateTime& dt)
{
    QMutexLocker locker(&zoneCreationMutex());
    const QDateTime utc = dt.toUTC();
    if (!withinWrittenYears(utc).isValid()) {
        return QString();
    }
    return utc.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

QDateTime ConvertToLocalTimeZone(const QDateTime& dt)
{
    QMutexLocker locker(&zoneCreationMutex());
    // Every note, message and event time read at start goes through here.
    return inZone(dt, applicationZone(ApplicationSettings::instance()->getTimeZone()));
}

QTimeZone ApplicationTimeZone()
{
    QMutexLocker locker(&zoneCreationMutex());
    return applicationZone(ApplicationSettings::instance()->getTimeZone());
}

QDateTime ConvertToTimeZone(const QDateTime& dt, const QTimeZone& zone)
{
    QMutexLocker locker(&zoneCreationMutex());
    return inZone(dt, zone.isValid() ? zone : applicationZone(ApplicationSettings::instance()->getTimeZone()));
}

QString ConvertToXIMSSWallClock(const QDateTime& dt, const QTimeZone& zone)
{
    QMutexLocker locker(&zoneCreationMutex());
    if (!dt.isValid() || !zone.isValid()) {
        return QString();
    }
    const QDateTime wall = dt.toTimeZone(zone);
    const int year = wall.date().year();
    if (year < FirstYear || year > LastYear) {
        return QString();
    }
    return wall.toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
}

QDateTime ConvertFromQmlDate(const QDateTime& dt)
{
    return ConvertFromWallClock(dt.date(), dt.time());
}

QDateTime ConvertFromWallClock(const QDate& date, const QTime& time)
{
    QMutexLocker locker(&zoneCreationMutex());
    return wallClockMoment(date, time, applicationZone(ApplicationSettings::instance()->getTimeZone()));
}

QDateTime ConvertFromWallClock(const QDate& date, const QTime& time, const QTimeZone& zone)
{
    QMutexLocker locker(&zoneCreationMutex());
    return wallClockMoment(date, time, zone);
}

QTimeZone ConvertFromRuTimeZone(const QByteArray& name)
{
    QMutexLocker locker(&zoneCreationMutex());
    return serverZone(name);
}

QDateTime nextHour(QDateTime dt)
{
    dt = dt.addSecs(3600);
    const int minute = dt.time().minute();
    if (minute > 0) {
        dt = dt.addSecs((60 - minute) * 60);
    }
    return dt;
}

QString monthName(int month)
{
    return upperFirst(QLocale().monthName(month, QLocale::ShortFormat));
}

QString dayName(int day)
{
    return upperFirst(QLocale().dayName(day, QLocale::ShortFormat));
}

QString monthTitle(const QLocale& locale, const QDate& date)
{
    const QString name = locale.standaloneMonthName(date.month(), QLocale::LongFormat);
    return locale.toUpper(name.left(1)) + name.mid(1) + QLatin1Char(' ') + QString::number(date.year());
}

QString dateFormat()
{
    return QStringLiteral("dd/MM/yyyy");
}

QString timeFormat()
{
    return QStringLiteral("HH:mm");
}

QString dateTimeText(const QDateTime& dt)
{
    if (!dt.isValid())
        return {};
    // The fields of the application's zone itself: a local time of the system's zone has no
    // wall-clock time in the hour its change forward skips.
    return ConvertToLocalTimeZone(dt).toString(dateFormat() + QStringLiteral(", ") + timeFormat());
}

QDateTime currentDateTimeWithoutSeconds()
{
    return withoutSeconds(QDateTime::currentDateTime());
}

QDateTime withoutSeconds(QDateTime dateTime)
{
    const QTime time = dateTime.time();
    dateTime.setTime(QTime(time.hour(), time.minute(), 0, 0));
    return dateTime;
}

} // namespace AppUtils::Date

QDateRange::QDateRange(const QDate& begin, const QDate& end)
    : RangeBase<QDate>(begin, end)
{
}

bool QDateRange::contains(const QDateTime& dt) const
{
    return contains(dt.date());
}

bool QDateRange::intersection(const QDateRange& other) const
{
    return intersectsWith(other);
}

bool QDateRange::include(const QDateRange& other) const
{
    return contains(other.begin()) && contains(other.end());
}

QDateTimeRange::QDateTimeRange(const QDateTime& begin, const QDateTime& end)
    : RangeBase<QDateTime>(begin, end)
{
}

void QDateTimeRange::setBeginDate(const QDate& date)
{
    m_begin.setDate(date);
}

void QDateTimeRange::setEndDate(const QDate& date)
{
    m_end.setDate(date);
}

void QDateTimeRange::setBeginTime(const QTime& time)
{
    m_begin.setTime(time);
}

void QDateTimeRange::setEndTime(const QTime& time)
{
    m_end.setTime(time);
}

void QDateTimeRange::setDateRange(const QDate& begin, const QDate& end)
{
    setBeginDate(begin);
    setEndDate(end);
}

void QDateTimeRange::setTimeRange(const QTime& begin, const QTime& end)
{
    setBeginTime(begin);
    setEndTime(end);
}

void QDateTimeRange::clear()
{
    m_begin = QDateTime();
    m_end = QDateTime();
}

bool QDateTimeRange::intersection(const QDateTimeRange& other) const
{
    return intersectsWith(other);
}

bool QDateTimeRange::intersection(const QDateRange& other) const
{
    return QDateRange(m_begin.date(), m_end.date()).intersection(other);
}

bool QDateTimeRange::include(const QDateTimeRange& other) const
{
    return contains(other.begin()) && contains(other.end());
}
