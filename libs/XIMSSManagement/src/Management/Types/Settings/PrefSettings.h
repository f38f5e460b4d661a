#pragma once

#include <QMetaType>
#include <QSharedPointer>
#include <QString>

/// One server preference: its name (the element name in the server's XML), its value (for
/// the XML-valued preferences the whole element as XML text), whether it is at the server's
/// default, the default itself, and the synchronisation state stored with its row
/// (Kestrune::Environment::ObjectState as an int).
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
    void setName(const QString& name) { m_name = name; }
    QString value() const { return m_value; }
    /// Stores @p value and makes the preference custom.
    void setValue(const QString& value)
    {
        m_value = value;
        m_isDefault = false;
    }
    bool isDefault() const { return m_isDefault; }
    /// Back to the default: the value becomes the default value.
    void setValueToDefault()
    {
        m_isDefault = true;
        m_value = m_defaultValue;
    }
    /// Reading a row: true is setValueToDefault(), false changes nothing.
    void setIsDefault(bool isDefault)
    {
        if (isDefault) {
            setValueToDefault();
        }
    }
    QString defaultValue() const { return m_defaultValue; }
    void setDefaultValue(const QString& value) { m_defaultValue = value; }
    int objectState() const { return m_objectState; }
    void setObjectState(int state) { m_objectState = state; }

    bool isEmpty() const { return m_name.isEmpty(); }
    /// Name, value, default flag and default value; the object state takes no part.
    bool equal(const PrefSettings& other) const
    {
        return m_name == other.m_name && m_value == other.m_value && m_isDefault == other.m_isDefault
            && m_defaultValue == other.m_defaultValue;
    }
    bool operator==(const PrefSettings& other) const { return equal(other); }
    bool operator!=(const PrefSettings& other) const { return !equal(other); }

private:
    QString m_name;
    QString m_value;
    bool m_isDefault;
    QString m_defaultValue;
    int m_objectState = 0;
};

Q_DECLARE_METATYPE(QSharedPointer<PrefSettings>)
