#pragma once

// Stand-in of one server preference, reduced to what the preference requests
// write; the preference store of the settings subsystem replaces it.

#include <QString>

/// One server preference: its name, its value (for the XML-valued preferences
/// the whole element as XML text) and whether it is back at the server's default.
class PrefSettings
{
public:
    explicit PrefSettings(const QString& name = QString(), const QString& value = QString(), bool isDefault = true)
        : m_name(name)
        , m_value(value)
        , m_isDefault(isDefault)
    {
    }

    QString name() const { return m_name; }
    QString value() const { return m_value; }
    bool isDefault() const { return m_isDefault; }

private:
    QString m_name;
    QString m_value;
    bool m_isDefault;
};
