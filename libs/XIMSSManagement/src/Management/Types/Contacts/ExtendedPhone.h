#pragma once

// One phone number of a contact card with its kind.

#include <xmlParser/xmlParser.h>

#include <QJsonObject>
#include <QObject>
#include <QString>

class ExtendedPhone
{
    Q_GADGET

public:
    enum Type { Home = 0, Work = 1, Cell = 2, Fax = 3 };
    Q_ENUM(Type)

    ExtendedPhone() = default;
    ExtendedPhone(Type type, const QString& value);
    /// From a stored list entry: "phone" and "type" (a missing key reads as empty or Home).
    explicit ExtendedPhone(const QJsonObject& json);
    /// From a card's "TEL" element.
    explicit ExtendedPhone(const XMLNode& tel);

    Q_INVOKABLE QString getValue() const { return m_value; }
    void setValue(const QString& value) { m_value = value; }
    Q_INVOKABLE Type getType() const { return m_type; }
    void setType(Type type) { m_type = type; }

    QJsonObject toQJsonObject() const;
    void fromQJsonObject(const QJsonObject& json);

    /// The enumerator's name ("Home", "Work", "Cell", "Fax"); empty outside the enumeration.
    static QString toQString(Type type);
    /// The enumerator named exactly @p name; Home when there is none.
    static Type fromQString(const QString& name);
    /// The translated word for the type; empty outside the enumeration.
    static QString typeLocaleString(Type type);
    QString typeLocaleString() const { return typeLocaleString(m_type); }

    bool equal(const ExtendedPhone& other) const { return m_value == other.m_value && m_type == other.m_type; }
    bool operator==(const ExtendedPhone& other) const { return equal(other); }
    bool operator!=(const ExtendedPhone& other) const { return !equal(other); }

private:
    QString m_value;
    Type m_type = Home;
};

Q_DECLARE_METATYPE(ExtendedPhone)
