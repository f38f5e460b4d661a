#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/FeedDates.h"

#include <QLocale>

FeedDates::FeedDates(QObject* parent)
    : QObject(parent)
{
}

QDateTime FeedDates::inZone(const QDateTime& date, const QString& zone)
{
    if (zone != m_zoneId) {
        // A feed asks for one zone again and again: it is looked up once.
        m_zoneId = zone;
        const QByteArray id = zone.toUtf8();
        m_zone = !id.isEmpty() && QTimeZone::isTimeZoneIdAvailable(id) ? QTimeZone(id) : QTimeZone();
    }
    return m_zone.isValid() ? date.toTimeZone(m_zone) : date.toLocalTime();
}

QString FeedDates::wallClock(const QDateTime& date, const QString& zone)
{
    if (!date.isValid()) {
        return QString();
    }
    return inZone(date, zone).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

QString FeedDates::headerText(const QDateTime& date, const QString& zone, const QDateTime& now, const QString& locale)
{
    if (!date.isValid()) {
        return QString();
    }
    const QDateTime shown = inZone(date, zone);
    const QDate today = inZone(now, zone).date();
    const QString time = shown.toString(QStringLiteral("HH:mm"));
    if (shown.date() == today) {
        return time;
    }
    const QString day = QLocale(locale).toString(
        shown.date(), shown.date().year() == today.year() ? QStringLiteral("dd MMMM") : QStringLiteral("dd/MM/yyyy"));
    return day + QStringLiteral(", ") + time;
}
