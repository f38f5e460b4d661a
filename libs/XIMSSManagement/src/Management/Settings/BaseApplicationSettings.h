#pragma once

// The local (per-installation) settings store: one QSettings object shared by the core
// store (ApplicationSettings) and the GUI store (GuiApplicationSettings), behind a lock,
// with a notice for every changed value and the few derived settings that several
// subsystems need (the configured time zone, its offset from the system zone, and the
// main style sheet).

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QRecursiveMutex>
#include <QSettings>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QVariant>

#include <functional>

/// Local settings behind a recursive lock; any thread may call it.
class BaseApplicationSettings : public QObject
{
    Q_OBJECT

public:
    explicit BaseApplicationSettings(QObject* parent = nullptr);
    ~BaseApplicationSettings() override;

    /// Where getCurrentQss() takes the main style sheet from; the GUI store installs the
    /// theme manager's sheet. Without a source the sheet is empty (the headless tool).
    static void setStyleSheetSource(std::function<QString()> source);

    /// The stored value; @p defaultValue when the key is absent or no settings object is installed.
    Q_INVOKABLE QVariant value(const QString& key, const QVariant& defaultValue) const;
    Q_INVOKABLE QVariant value(const QString& key) const { return value(key, QVariant()); }
    /// Writes the value only when it differs from the stored one (an absent key counts
    /// as an invalid value), then emits parameterChanged().
    Q_INVOKABLE void setValue(const QString& key, const QVariant& value);

    /// Opens and closes a settings group; keys are relative to it until it is closed.
    void beginGroup(const QString& prefix);
    void endGroup();
    /// Removes every entry.
    void clear();
    /// The keys directly inside the current group.
    QStringList childKeys() const;
    bool contains(const QString& key) const;
    void remove(const QString& key);
    /// Writes pending changes to the settings file now; nothing without a settings object.
    void sync();

    /// Whether every key is present in the current group of the settings object; the
    /// first missing key is logged at debug level with the group and all keys.
    bool checkKeys(const QStringList& keys) const;

    /// The main style sheet with the current theme's colours.
    Q_INVOKABLE QString getCurrentQss() const;
    /// The IANA identifier of the zone in which the client shows times: the value of
    /// "TimeZone", or the system's zone identifier when it is not set.
    Q_INVOKABLE QByteArray getTimeZone() const;
    /// The system's zone identifier; a change of the system zone shows within a second.
    static QByteArray systemTimeZoneId();
    /// The configured zone's offset from UTC at @p moment minus the system zone's, in
    /// seconds. Both zones are read once and kept for the life of the store.
    Q_INVOKABLE int getOffsetFromLocal(const QDateTime& moment) const;
    Q_INVOKABLE int getOffsetFromLocal() const { return getOffsetFromLocal(QDateTime::currentDateTime()); }

    /// Every child key of @p group, its value converted to Value.
    template <class Key, class Value>
    QMap<Key, Value> readMap(const QString& group)
    {
        QMap<Key, Value> map;
        QMutexLocker locker(&m_mutex);
        if (!m_settings)
            return map;
        m_settings->beginGroup(group);
        const QStringList keys = m_settings->childKeys();
        for (const QString& key : keys)
            map.insert(QVariant(key).value<Key>(), m_settings->value(key).value<Value>());
        m_settings->endGroup();
        return map;
    }

    /// The elements of the settings array @p key that convert to T, in index order.
    template <class T>
    QList<T> readArray(const QString& key)
    {
        QList<T> list;
        QMutexLocker locker(&m_mutex);
        if (!m_settings)
            return list;
        const int size = m_settings->beginReadArray(key);
        for (int index = 0; index < size; ++index) {
            m_settings->setArrayIndex(index);
            const QVariant element = m_settings->value(QString::number(index));
            if (element.canConvert<T>())
                list.append(element.value<T>());
        }
        m_settings->endArray();
        return list;
    }

public Q_SLOTS:
    /// Replaces the held settings object.
    virtual void installApplicationSettings(QSharedPointer<QSettings> settings);

Q_SIGNALS:
    /// A value really changed through setValue().
    void parameterChanged(const QString& key);

protected:
    /// The lock every access takes; recursive, so a subclass may hold it across calls.
    QRecursiveMutex& mutex() const { return m_mutex; }
    /// The installed settings object (null until one is installed).
    QSharedPointer<QSettings> settings() const;

private:
    bool hasSettings() const;

    mutable QRecursiveMutex m_mutex;
    QSharedPointer<QSettings> m_settings;
    mutable QTimeZone m_systemZone;
    mutable QTimeZone m_configuredZone;
};
