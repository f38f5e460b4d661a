#pragma once

// One e-mail address of a contact card with its kind.

#include <xmlParser/xmlParser.h>

#include <QJsonObject>
#include <QObject>
#include <QString>

class ExtendedEMail
{
    Q_GADGET

public:
    enum Type { Home = 0, Work = 1 };
    Q_ENUM(Type)

    ExtendedEMail() = default;
    ExtendedEMail(Type type, const QString& value);
    /// From a stored list entry: "email" and "type" (a missing key reads as empty or Home).
    explicit ExtendedEMail(const QJsonObject& json);
    /// From a card's "EMAIL" element: Home with a "HOME" child, Work otherwise.
    explicit ExtendedEMail(const XMLNode& email);

    Q_INVOKABLE QString getValue() const { return m_value; }
    void setValue(const QString& value) { m_value = value; }
    Q_INVOKABLE Type getType() const { return m_type; }
    void setType(Type type) { m_type = type; }

    /// An entry without an address is written as an empty object.
    QJsonObject toQJsonObject() const;
    void fromQJsonObject(const QJsonObject& json);

    static QString toQString(Type type);
    static Type fromQString(const QString& name);
    static QString typeLocaleString(Type type);
    QString typeLocaleString() const { return typeLocaleString(m_type); }

    bool equal(const ExtendedEMail& other) const { return m_value == other.m_value && m_type == other.m_type; }
    bool operator==(const ExtendedEMail& other) const { return equal(other); }
    bool operator!=(const ExtendedEMail& other) const { return !equal(other); }

private:
    QString m_value;
    Type m_type = Home;
};

Q_DECLARE_METATYPE(ExtendedEMail)
