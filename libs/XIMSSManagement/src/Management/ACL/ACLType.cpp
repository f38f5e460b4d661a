/*
 * Converts rights between bits, letters and translated names. The switch in toQChar() is the one
 * table of letters: fromQChar() searches AllACLTypes by asking toQChar() for each entry.
 * toQString() walks the same array, so letters are read in any order but written in a fixed one,
 * and "wr" comes back as "rw".
 */
#include "ACL/ACLType.h"

#include <QCoreApplication>

#include <QDebug>

namespace Kestrune::Environment {

// This is not the bit order: Seen (2) comes after Read (64). A new right needs an entry here and a
// case in toQChar(), or it is neither written nor read.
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
    // Reached for None and for several bits at once, such as Lookup | Read (65), which equals no
    // case.
    return QChar();
}

ACLType fromQChar(QChar letter)
{
    // None is not in the array, so the null character matches nothing and also ends as None.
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
        // Only the unknown character is dropped: "rzw" logs one warning and still gives Read |
        // Write (192).
        if (type == ACLType::None) {
            qWarning().noquote() << QStringLiteral("Failed to parse '%1' as ACL right!").arg(letter);
            continue;
        }
        types |= type;
    }
    return types;
}

QString toLocaleString(ACLType right)
{
    // Each text is a literal inside its translate() call because Qt's lupdate collects
    // translatable strings from the source.
    switch (right) {
    case ACLType::None:
        return QCoreApplication::translate("QObject", "None");
    case ACLType::Lookup:
        return QCoreApplication::translate("QObject", "Lookup");
    case ACLType::Seen:
        return QCoreApplication::translate("QObject", "Seen");
    case ACLType::Insert:
        return QCoreApplication::translate("QObject", "Insert");
    case ACLType::Create:
        return QCoreApplication::translate("QObject", "Create");
    case ACLType::Delete:
        return QCoreApplication::translate("QObject", "Delete");
    case ACLType::Admin:
        return QCoreApplication::translate("QObject", "Admin");
    case ACLType::Read:
        return QCoreApplication::translate("QObject", "Read");
    case ACLType::Write:
        return QCoreApplication::translate("QObject", "Write");
    case ACLType::Publish:
        return QCoreApplication::translate("QObject", "Publish");
    case ACLType::Delegate:
        return QCoreApplication::translate("QObject", "Delegate");
    case ACLType::CallControl:
        return QCoreApplication::translate("QObject", "CallControl");
    }
    return QString();
}

} // namespace Kestrune::Environment
