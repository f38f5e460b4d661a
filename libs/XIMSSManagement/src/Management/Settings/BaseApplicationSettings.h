#pragma once

// Stand-in of the local settings store, reduced to what the date helpers and
// their tests need: an installed QSettings object, value/setValue and the
// configured time zone. The settings subsystem replaces it with the full store.

#include <QByteArray>
#include <QRecursiveMutex>
#include <QSettings>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

/// Local (per-installation) settings behind a lock; any thread may call it.
class BaseApplicationSettings
{
public:
    BaseApplicationSettings() = default;
    virtual ~BaseApplicationSettings() = default;

    BaseApplicationSettings(const BaseApplicationSettings&) = delete;
    BaseApplicationSettings& operator=(const BaseApplicationSettings&) = delete;

    /// Replaces the held settings object.
    virtual void installApplicationSettings(QSharedPointer<QSettings> settings);

    /// The stored value; @p defaultValue when the key is absent or no settings object is installed.
    QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const;
    /// Writes the value when a settings object is installed.
    void setValue(const QString& key, const QVariant& value);
    /// Writes pending changes to the settings file now.
    void sync();

    /// The IANA identifier of the zone in which the client shows times: the
    /// value of "TimeZone", or the system's zone identifier when it is not set.
    QByteArray getTimeZone() const;

    /// Whether every key is present in the current group of the settings object; the
    /// first missing key is logged at debug level with the group and all keys.
    bool checkKeys(const QStringList& keys) const;

protected:
    /// The lock every access takes; recursive, so a subclass may hold it across calls.
    QRecursiveMutex& mutex() const { return m_mutex; }
    /// The installed settings object (null until one is installed).
    QSharedPointer<QSettings> settings() const;

private:
    mutable QRecursiveMutex m_mutex;
    QSharedPointer<QSettings> m_settings;
};
