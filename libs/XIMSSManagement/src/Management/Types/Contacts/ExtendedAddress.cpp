/*
 * Converts one postal address between a card's XML element, the stored JSON object and the
 * in-memory fields, and its kind between number, enum name and translated label. Both readers put
 * the same seven texts and the type in place, and the JSON writer uses the same keys as the JSON
 * reader. Type numbers outside the enum pass through JSON unchanged, so the label and name
 * functions have to cope with them.
 */
#include "Types/Contacts/ExtendedAddress.h"

#include "Types/Xml/XmlNodeUtils.h"

#include <QCoreApplication>
#include <QMetaEnum>

namespace {

QString childValue(const XMLNode& node, const char* name)
{
    return XmlNodeUtils::text(node.getChildNode(name));
}

} // namespace

ExtendedAddress::ExtendedAddress(const QJsonObject& json)
{
    fromQJsonObject(json);
}

// isEmpty() of an XMLNode is true only for a missing node, so a "WORK" child without content still
// makes this a Work address.
ExtendedAddress::ExtendedAddress(const XMLNode& adr)
    : m_postBox(childValue(adr, "POBOX"))
    , m_suite(childValue(adr, "EXTADD"))
    , m_street(childValue(adr, "STREET"))
    , m_city(childValue(adr, "LOCALITY"))
    , m_state(childValue(adr, "REGION"))
    , m_postalCode(childValue(adr, "PCODE"))
    , m_country(childValue(adr, "CTRY"))
    , m_type(adr.getChildNode("WORK").isEmpty() ? Home : Work)
{
}

// The keys must stay the same as in fromQJsonObject, or entries already stored lose the renamed
// field when read.
QJsonObject ExtendedAddress::toQJsonObject() const
{
    return QJsonObject { { QStringLiteral("County"), m_country }, { QStringLiteral("State"), m_state },
        { QStringLiteral("City"), m_city }, { QStringLiteral("Street"), m_street },
        { QStringLiteral("Suite"), m_suite }, { QStringLiteral("PostBox"), m_postBox },
        { QStringLiteral("PostalCode"), m_postalCode }, { QStringLiteral("type"), int(m_type) } };
}

void ExtendedAddress::fromQJsonObject(const QJsonObject& json)
{
    m_country = json.value(QStringLiteral("County")).toString();
    m_state = json.value(QStringLiteral("State")).toString();
    m_city = json.value(QStringLiteral("City")).toString();
    m_street = json.value(QStringLiteral("Street")).toString();
    m_suite = json.value(QStringLiteral("Suite")).toString();
    m_postBox = json.value(QStringLiteral("PostBox")).toString();
    m_postalCode = json.value(QStringLiteral("PostalCode")).toString();
    // Home is used when "type" is missing or is not a whole number. A stored 7 is kept as 7 and is
    // written back as 7.
    m_type = Type(json.value(QStringLiteral("type")).toInt(Home));
}

bool ExtendedAddress::isEmpty() const
{
    return (m_type == Home || m_type == Work) && m_postBox.isEmpty() && m_suite.isEmpty() && m_street.isEmpty()
        && m_city.isEmpty() && m_state.isEmpty() && m_postalCode.isEmpty() && m_country.isEmpty();
}

QString ExtendedAddress::toQString(Type type)
{
    // valueToKey gives null for a number outside the enum, and fromLatin1 turns that into a null
    // string.
    return QString::fromLatin1(QMetaEnum::fromType<Type>().valueToKey(type));
}

ExtendedAddress::Type ExtendedAddress::fromQString(const QString& name)
{
    bool ok = false;
    // The match is case-sensitive: "Work" gives Work, while "WORK" is unknown and falls back to
    // Home.
    const int value = QMetaEnum::fromType<Type>().keyToValue(name.toLatin1().constData(), &ok);
    return ok ? Type(value) : Home;
}

QString ExtendedAddress::typeLocaleString(Type type)
{
    switch (type) {
    case Home:
        return QCoreApplication::translate("QObject", "Home");
    case Work:
        return QCoreApplication::translate("QObject", "Work");
    }
    // Reached for type numbers outside the enum, which have no label.
    return QString();
}

bool ExtendedAddress::equal(const ExtendedAddress& other) const
{
    return m_postBox == other.m_postBox && m_suite == other.m_suite && m_street == other.m_street
        && m_city == other.m_city && m_state == other.m_state && m_postalCode == other.m_postalCode
        && m_country == other.m_country && m_type == other.m_type;
}
