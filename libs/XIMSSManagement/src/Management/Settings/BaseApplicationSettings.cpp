#include "Settings/BaseApplicationSettings.h"

#include <QDebug>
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

bool BaseApplicationSettings::checkKeys(const QStringList& keys) const
{
    QMutexLocker locker(&m_mutex);
    if (!m_settings)
        return false;
    for (const QString& key : keys) {
        if (!m_settings->contains(key)) {
            qDebug().noquote() << "BaseApplicationSettings::checkKeys: group" << m_settings->group() << "keys"
                               << keys.join(QLatin1Char(',')) << "missing" << key;
            return false;
        }
    }
    return true;
}

QSharedPointer<QSettings> BaseApplicationSettings::settings() const
{
    QMutexLocker locker(&m_mutex);
    return m_settings;
}
