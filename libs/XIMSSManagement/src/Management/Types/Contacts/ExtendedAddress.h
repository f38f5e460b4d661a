#pragma once

// One postal address of a contact card with its kind.

#include <xmlParser/xmlParser.h>

#include <QJsonObject>
#include <QObject>
#include <QString>

class ExtendedAddress
{
    Q_GADGET

public:
    /// Any number of the stored "type" is kept (an unknown one is no Home or Work address).
    enum Type : int { Home = 0, Work = 1 };
    Q_ENUM(Type)

    ExtendedAddress() = default;
    /// From a stored list entry. The country is kept under the key "County" (sic), which is
    /// what stored lists hold.
    explicit ExtendedAddress(const QJsonObject& json);
    /// From a card's "ADR" element: Work with a "WORK" child, Home otherwise.
    explicit ExtendedAddress(const XMLNode& adr);

    QString getPostBox() const { return m_postBox; }
    void setPostBox(const QString& value) { m_postBox = value; }
    QString getSuite() const { return m_suite; }
    void setSuite(const QString& value) { m_suite = value; }
    QString getStreet() const { return m_street; }
    void setStreet(const QString& value) { m_street = value; }
    QString getCity() const { return m_city; }
    void setCity(const QString& value) { m_city = value; }
    QString getState() const { return m_state; }
    void setState(const QString& value) { m_state = value; }
    QString getPostalCode() const { return m_postalCode; }
    void setPostalCode(const QString& value) { m_postalCode = value; }
    QString getCountry() const { return m_country; }
    void setCountry(const QString& value) { m_country = value; }
    Type getType() const { return m_type; }
    void setType(Type type) { m_type = type; }

    QJsonObject toQJsonObject() const;
    void fromQJsonObject(const QJsonObject& json);

    /// All seven texts empty and the type Home or Work; an address with any other type value
    /// is never empty.
    bool isEmpty() const;

    static QString toQString(Type type);
    static Type fromQString(const QString& name);
    static QString typeLocaleString(Type type);
    QString typeLocaleString() const { return typeLocaleString(m_type); }

    bool equal(const ExtendedAddress& other) const;
    bool operator==(const ExtendedAddress& other) const { return equal(other); }
    bool operator!=(const ExtendedAddress& other) const { return !equal(other); }

private:
    QString m_postBox;
    QString m_suite;
    QString m_street;
    QString m_city;
    QString m_state;
    QString m_postalCode;
    QString m_country;
    Type m_type = Home;
};

Q_DECLARE_METATYPE(ExtendedAddress)
