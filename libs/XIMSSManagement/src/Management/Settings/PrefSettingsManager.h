#pragma once

// Stand-in of the account's server-preference store, reduced to what the shared
// widgets read: value, default value, whether a value is the default, and the
// change signal. The accounts subsystem provides the full store (server requests,
// parsing of the preference replies).

#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QString>

/// The server preferences of one account; an agent plug-in (a child of its agent).
class PrefSettingsManager : public QObject
{
    Q_OBJECT

public:
    explicit PrefSettingsManager(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    /// True when the preference is unknown or holds its default value.
    bool isDefault(const QString& name) const
    {
        QMutexLocker lock(&m_mutex);
        return !m_values.contains(name);
    }
    /// The current value; the default when none is set; empty for an unknown preference.
    QString value(const QString& name) const
    {
        QMutexLocker lock(&m_mutex);
        return m_values.value(name, m_defaults.value(name));
    }
    QString defaultValue(const QString& name) const
    {
        QMutexLocker lock(&m_mutex);
        return m_defaults.value(name);
    }
    /// Sets the value (the server write is the full store's business) and emits prefUpdated().
    void setValue(const QString& name, const QString& newValue, bool /*sendToServer*/ = true)
    {
        {
            QMutexLocker lock(&m_mutex);
            m_values.insert(name, newValue);
        }
        Q_EMIT prefUpdated(name);
    }
    /// Sets the server's default of a preference.
    void setDefaultValue(const QString& name, const QString& newValue)
    {
        {
            QMutexLocker lock(&m_mutex);
            m_defaults.insert(name, newValue);
        }
        Q_EMIT prefUpdated(name);
    }

Q_SIGNALS:
    void prefUpdated(const QString& name);

private:
    mutable QMutex m_mutex;
    QHash<QString, QString> m_values;
    QHash<QString, QString> m_defaults;
};
