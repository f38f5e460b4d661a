#include "Types/Contacts/ExtendedPeer.h"

#include <QCoreApplication>
#include <QStringList>

QString ExtendedEMail::typeLocaleString(Type type)
{
    switch (type) {
    case Home:
        return QCoreApplication::translate("ExtendedEMail", "Home");
    case Work:
        return QCoreApplication::translate("ExtendedEMail", "Work");
    }
    return QString();
}

QString ExtendedPhone::typeLocaleString() const
{
    switch (m_type) {
    case Home:
        return QCoreApplication::translate("ExtendedPhone", "Home");
    case Work:
        return QCoreApplication::translate("ExtendedPhone", "Work");
    case Cell:
        return QCoreApplication::translate("ExtendedPhone", "Cell");
    case Fax:
        return QCoreApplication::translate("ExtendedPhone", "Fax");
    case None:
        break;
    }
    return QString();
}

QString ExtendedPeer::getEmailListToString() const
{
    QStringList values;
    for (const ExtendedEMail& email : m_emails)
        values << email.getValue();
    return values.join(QStringLiteral(", "));
}

QString ExtendedPeer::getPhoneListToString() const
{
    QStringList values;
    for (const ExtendedPhone& phone : m_phones)
        values << phone.getValue();
    return values.join(QStringLiteral(", "));
}
