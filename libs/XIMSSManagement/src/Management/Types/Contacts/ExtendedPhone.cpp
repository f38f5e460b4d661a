/*
 * Carries one phone number between a card's "TEL" element, the stored JSON entry and the
 * enumerator names. Unknown or absent kinds fall back to Home when read from a card or by name.
 */
#include "Types/Contacts/ExtendedPhone.h"

#include "Types/Xml/XmlNodeUtils.h"

#include <QCoreApplication>
#include <QMetaEnum>

ExtendedPhone::ExtendedPhone(Type type, const QString& value)
    : m_value(value)
    , m_type(type)
{
}

ExtendedPhone::ExtendedPhone(const QJsonObject& json)
{
    fromQJsonObject(json);
}

ExtendedPhone::ExtendedPhone(const XMLNode& tel)
    : m_value(XmlNodeUtils::text(tel.getChildNode("VALUE")))
{
    // isEmpty() is true for an absent element, so a childless CELL still counts. The first match
    // wins: WORK together with FAX reads as Fax.
    if (!tel.getChildNode("CELL").isEmpty()) {
        m_type = Cell;
    } else if (!tel.getChildNode("FAX").isEmpty()) {
        m_type = Fax;
    } else if (!tel.getChildNode("WORK").isEmpty()) {
        m_type = Work;
    } else {
        m_type = Home;
    }
}

QJsonObject ExtendedPhone::toQJsonObject() const
{
    return QJsonObject { { QStringLiteral("phone"), m_value }, { QStringLiteral("type"), int(m_type) } };
}

void ExtendedPhone::fromQJsonObject(const QJsonObject& json)
{
    m_value = json.value(QStringLiteral("phone")).toString();
    // The number is not checked against the enumeration: a stored 7 stays 7, and both text
    // functions then return an empty string.
    m_type = Type(json.value(QStringLiteral("type")).toInt(Home));
}

QString ExtendedPhone::toQString(Type type)
{
    return QString::fromLatin1(QMetaEnum::fromType<Type>().valueToKey(type));
}

ExtendedPhone::Type ExtendedPhone::fromQString(const QString& name)
{
    bool ok = false;
    // The match is case-sensitive, so "Cell" gives Cell but "CELL" gives Home.
    const int value = QMetaEnum::fromType<Type>().keyToValue(name.toLatin1().constData(), &ok);
    return ok ? Type(value) : Home;
}

QString ExtendedPhone::typeLocaleString(Type type)
{
    switch (type) {
    case Home:
        return QCoreApplication::translate("QObject", "Home");
    case Work:
        return QCoreApplication::translate("QObject", "Work");
    case Cell:
        return QCoreApplication::translate("QObject", "Cell");
    case Fax:
        return QCoreApplication::translate("QObject", "Fax");
    }
    return QString();
}
