/*
 * Converts message flags between the bits of an EMailFlags value and comma-separated names. The
 * names come from Qt's meta-object data for the enum, so renaming an enumerator changes the text
 * that is written and recognised. Reading and writing both go through allFlags(), and names that
 * match no flag travel beside the bits in a list of their own.
 */
#include "Mail/EMailFlag.h"

#include <QMetaEnum>

namespace Kestrune::Mail {

QString flagToString(EMailFlag flag)
{
    // The enum has a key for 0 as well, so without this test the text "Empty" would come out.
    if (flag == EMailFlag::Empty) {
        return QString();
    }
    const QMetaEnum meta = QMetaEnum::fromType<EMailFlags>();
    // The whole value is looked up, not its single bits: 3 (Seen with Flagged) has no key and
    // gives null.
    const char* key = meta.valueToKey(static_cast<int>(flag));
    return key ? QString::fromLatin1(key) : QString();
}

QString flagToNegativeString(EMailFlag flag)
{
    switch (flag) {
    case EMailFlag::Seen:
        return QStringLiteral("Unseen");
    case EMailFlag::Flagged:
        return QStringLiteral("Unflagged");
    case EMailFlag::Media:
        return QStringLiteral("NotMedia");
    case EMailFlag::Answered:
        return QStringLiteral("Unanswered");
    case EMailFlag::Redirected:
        return QStringLiteral("NotRedirected");
    case EMailFlag::Draft:
        return QStringLiteral("Undraft");
    case EMailFlag::MDNSent:
        return QStringLiteral("NoMDNSent");
    case EMailFlag::Deleted:
        return QStringLiteral("Undeleted");
    case EMailFlag::Hidden:
        return QStringLiteral("NotHidden");
    case EMailFlag::Junk:
        return QStringLiteral("NotJunk");
    case EMailFlag::Service:
        return QStringLiteral("NotService");
    default:
        return QString();
    }
}

EMailFlag flagFromString(const QString& text)
{
    if (text.isEmpty()) {
        return EMailFlag::Empty;
    }
    for (const EMailFlag flag : allFlags()) {
        if (flagToString(flag) == text) {
            return flag;
        }
    }
    return EMailFlag::Empty;
}

QVector<EMailFlag> allFlags()
{
    // A flag missing here would be read as a custom name and left out when writing, so a new
    // enumerator belongs here too.
    static const QVector<EMailFlag> flags = { EMailFlag::Seen, EMailFlag::Flagged, EMailFlag::Media,
        EMailFlag::Answered, EMailFlag::Redirected, EMailFlag::Recent, EMailFlag::Draft, EMailFlag::MDNSent,
        EMailFlag::Deleted, EMailFlag::Hidden, EMailFlag::Junk, EMailFlag::Service, EMailFlag::RECALL };
    return flags;
}

EMailFlags flagsFromString(const QString& text, QStringList& custom)
{
    EMailFlags flags;
    if (text.isEmpty()) {
        return flags;
    }
    custom.clear();
    const QStringList segments = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& segment : segments) {
        // Segments are compared untrimmed and case-sensitively. "Seen,,Foo,Draft" gives 1 | 64 =
        // 65, and custom holds "Foo".
        const EMailFlag flag = flagFromString(segment);
        if (flag != EMailFlag::Empty) {
            flags |= flag;
        } else {
            custom.append(segment);
        }
    }
    return flags;
}

QString flagsToString(const EMailFlags& flags, const QStringList& custom)
{
    if (flags == EMailFlags() && custom.isEmpty()) {
        return QString();
    }
    QStringList names;
    for (const EMailFlag flag : allFlags()) {
        if (flags.testFlag(flag)) {
            names.append(flagToString(flag));
        }
    }
    names.append(custom);
    return names.join(QLatin1Char(','));
}

} // namespace Kestrune::Mail
