#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/FeedDates.h"

FeedDates::FeedDates(QObject* parent)
    : QObject(parent)
{
}

QString FeedDates::wallClock(const QDateTime& date, const QString& zone)
{
    if (!date.isValid()) {
        return QString();
    }
    if (zone != m_zoneId) {
        // A feed asks for one zone again and again: it is looked up once.
        m_zoneId = zone;
        const QByteArray id = zone.toUtf8();
        m_zone = !id.isEmpty() && QTimeZone::isTimeZoneIdAvailable(id) ? QTimeZone(id) : QTimeZone();
    }
    const QDateTime shown = m_zone.isValid() ? date.toTimeZone(m_zone) : date.toLocalTime();
    return shown.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}
