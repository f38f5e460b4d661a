/*
 * Converts one e-mail address of a card between XML, stored JSON and memory, and its kind between
 * number, enum name and translated label. The default kind depends on the source: an XML element
 * without a "HOME" child is Work, while a JSON object without a type is Home.
 */
#include "Types/Contacts/ExtendedEMail.h"

#include "Types/Xml/XmlNodeUtils.h"

#include <QCoreApplication>
#include <QMetaEnum>

ExtendedEMail::ExtendedEMail(Type type, const QString& value)
    : m_value(value)
    , m_type(type)
{
}

ExtendedEMail::ExtendedEMail(const QJsonObject& json)
{
    fromQJsonObject(json);
}

ExtendedEMail::ExtendedEMail(const XMLNode& email)
    : m_value(XmlNodeUtils::text(email.getChildNode("VALUE")))
    , m_type(email.getChildNode("HOME").isEmpty() ? Work : Home)
{
}

QJsonObject ExtendedEMail::toQJsonObject() const
{
    // The type is dropped together with the missing address, so an empty Work entry is read back
    // as an empty Home entry.
    if (m_value.isEmpty()) {
        return QJsonObject();
    }
    return QJsonObject { { QStringLiteral("email"), m_value }, { QStringLiteral("type"), int(m_type) } };
}

void ExtendedEMail::fromQJsonObject(const QJsonObject& json)
{
    m_value = json.value(QStringLiteral("email")).toString();
    // The number is not checked against the enum; Home replaces only a missing value or one that
    // is not a whole number.
    m_type = Type(json.value(QStringLiteral("type")).toInt(Home));
}

QString ExtendedEMail::toQString(Type type)
{
    return QString::fromLatin1(QMetaEnum::fromType<Type>().valueToKey(type));
}

ExtendedEMail::Type ExtendedEMail::fromQString(const QString& name)
{
    bool ok = false;
    const int value = QMetaEnum::fromType<Type>().keyToValue(name.toLatin1().constData(), &ok);
    // An unknown name gives Home; upper and lower case must match the enum name.
    return ok ? Type(value) : Home;
}

QString ExtendedEMail::typeLocaleString(Type type)
{
    switch (type) {
    case Home:
        return QCoreApplication::translate("QObject", "Home");
    case Work:
        return QCoreApplication::translate("QObject", "Work");
    }
    return QString();
}
