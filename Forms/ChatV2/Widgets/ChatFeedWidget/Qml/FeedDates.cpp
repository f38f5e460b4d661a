/*
 * Turns the feed's timestamps, given in milliseconds since the epoch, into the texts shown beside
 * messages. Each public method converts through inZone, which keeps the last zone it looked up,
 * and an invalid moment yields false or an empty text.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/FeedDates.h"

#include <QLocale>

#include <cmath>

FeedDates::FeedDates(QObject* parent)
    : QObject(parent)
{
}

QDateTime FeedDates::inZone(double msecs, const QString& zone)
{
    // Converting NaN or infinity to an integer is undefined, so such values end here as an invalid
    // date.
    if (!std::isfinite(msecs)) {
        return QDateTime();
    }
    if (zone != m_zoneId) {
        // A feed asks for one zone again and again: it is looked up once.
        m_zoneId = zone;
        const QByteArray id = zone.toUtf8();
        // An unknown zone id leaves the zone invalid, and the moment is then shown in local time.
        m_zone = !id.isEmpty() && QTimeZone::isTimeZoneIdAvailable(id) ? QTimeZone(id) : QTimeZone();
    }
    // A moment in UTC converts to the zone without asking the system's zone.
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(qint64(msecs), Qt::UTC);
    return m_zone.isValid() ? date.toTimeZone(m_zone) : date.toLocalTime();
}

QString FeedDates::dayText(const QDate& shown, const QDate& today, const QString& locale)
{
    return QLocale(locale).toString(
        shown, shown.year() == today.year() ? QStringLiteral("dd MMMM") : QStringLiteral("dd/MM/yyyy"));
}

bool FeedDates::isToday(double msecs, const QString& zone, double now)
{
    const QDateTime shown = inZone(msecs, zone);
    // Both days are taken in the same zone: 23:30 UTC is already 00:30 of the next day one hour
    // further east.
    return shown.isValid() && shown.date() == inZone(now, zone).date();
}

QString FeedDates::time(double msecs, const QString& zone)
{
    const QDateTime shown = inZone(msecs, zone);
    return shown.isValid() ? shown.toString(QStringLiteral("HH:mm")) : QString();
}

QString FeedDates::dividerText(double msecs, const QString& zone, double now, const QString& locale)
{
    const QDateTime shown = inZone(msecs, zone);
    return shown.isValid() ? dayText(shown.date(), inZone(now, zone).date(), locale) : QString();
}

QString FeedDates::headerText(double msecs, const QString& zone, double now, const QString& locale)
{
    const QDateTime shown = inZone(msecs, zone);
    if (!shown.isValid()) {
        return QString();
    }
    const QDate today = inZone(now, zone).date();
    const QString clock = shown.toString(QStringLiteral("HH:mm"));
    if (shown.date() == today) {
        return clock;
    }
    // Day and clock come from the same converted moment, so they cannot disagree around midnight.
    return dayText(shown.date(), today, locale) + QStringLiteral(", ") + clock;
}
