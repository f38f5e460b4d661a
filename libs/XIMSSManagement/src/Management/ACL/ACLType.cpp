#include "ACL/ACLType.h"

#include <QDebug>

namespace Kestrune::Environment {

const ACLType AllACLTypes[11] = {
    ACLType::Lookup,
    ACLType::Read,
    ACLType::Seen,
    ACLType::Write,
    ACLType::Delete,
    ACLType::Insert,
    ACLType::Create,
    ACLType::Admin,
    ACLType::Publish,
    ACLType::Delegate,
    ACLType::CallControl,
};

QChar toQChar(ACLType type)
{
    switch (type) {
    case ACLType::Lookup:
        return QLatin1Char('l');
    case ACLType::Read:
        return QLatin1Char('r');
    case ACLType::Seen:
        return QLatin1Char('s');
    case ACLType::Write:
        return QLatin1Char('w');
    case ACLType::Delete:
        return QLatin1Char('d');
    case ACLType::Insert:
        return QLatin1Char('i');
    case ACLType::Create:
        return QLatin1Char('c');
    case ACLType::Admin:
        return QLatin1Char('a');
    case ACLType::Publish:
        return QLatin1Char('p');
    case ACLType::Delegate:
        return QLatin1Char('x');
    case ACLType::CallControl:
        return QLatin1Char('j');
    case ACLType::None:
        break;
    }
    return QChar();
}

ACLType fromQChar(QChar letter)
{
    for (const ACLType type : AllACLTypes) {
        if (toQChar(type) == letter) {
            return type;
        }
    }
    return ACLType::None;
}

QString toQString(ACLTypes types)
{
    QString letters;
    for (const ACLType type : AllACLTypes) {
        if (types.testFlag(type)) {
            letters.append(toQChar(type));
        }
    }
    return letters;
}

ACLTypes fromQString(const QString& letters)
{
    ACLTypes types;
    for (const QChar letter : letters) {
        const ACLType type = fromQChar(letter);
        if (type == ACLType::None) {
            qWarning().noquote() << QStringLiteral("Failed to parse '%1' as ACL right!").arg(letter);
            continue;
        }
        types |= type;
    }
    return types;
}

} // namespace Kestrune::Environment
