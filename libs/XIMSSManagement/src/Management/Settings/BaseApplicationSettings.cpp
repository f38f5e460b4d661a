#include "Settings/BaseApplicationSettings.h"

#include <QMutexLocker>
#include <QTimeZone>

void BaseApplicationSettings::installApplicationSettings(QSharedPointer<QSettings> settings)
{
    QMutexLocker locker(&m_mutex);
    m_settings = std::move(settings);
}

QVariant BaseApplicationSettings::value(const QString& key, const QVariant& defaultValue) const
{
    QMutexLocker locker(&m_mutex);
    return m_settings ? m_settings->value(key, defaultValue) : defaultValue;
}

void BaseApplicationSettings::setValue(const QString& key, const QVariant& value)
{
    QMutexLocker locker(&m_mutex);
    if (m_settings) {
        m_settings->setValue(key, value);
    }
}

void BaseApplicationSettings::sync()
{
    QMutexLocker locker(&m_mutex);
    if (m_settings)
        m_settings->sync();
}

QByteArray BaseApplicationSettings::getTimeZone() const
{
    return value(QStringLiteral("TimeZone"), QTimeZone::systemTimeZoneId()).toByteArray();
}
