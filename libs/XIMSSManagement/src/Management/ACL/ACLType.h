#pragma once

// The rights that an access-control list grants, and their one-letter form.

#include <QFlags>
#include <QMetaType>
#include <QObject>
#include <QString>

namespace Kestrune::Environment {

namespace detail {

/// Holds the right enumeration so that Qt's meta-object system knows its key names.
class ACLTypeEnumHolder
{
    Q_GADGET

public:
    /// One right; each is a single bit.
    enum ACLType : unsigned int {
        None = 0,
        Lookup = 1,
        Seen = 2,
        Insert = 4,
        Create = 8,
        Delete = 16,
        Admin = 32,
        Read = 64,
        Write = 128,
        Publish = 256,
        Delegate = 512,
        CallControl = 1024,
    };
    Q_ENUM(ACLType)
};

} // namespace detail

using ACLType = detail::ACLTypeEnumHolder::ACLType;
using ACLTypes = QFlags<ACLType>;

/// The order in which rights are written as letters: l r s w d i c a p x j.
extern const ACLType AllACLTypes[11];

/// The letter of one right; the null character for None or a combination.
QChar toQChar(ACLType type);
/// The right of @p letter; None for any other character.
ACLType fromQChar(QChar letter);
/// The letters of the rights in @p types, in the order of AllACLTypes.
QString toQString(ACLTypes types);
/// The rights whose letters occur in @p letters (any order, repetitions allowed).
/// A character that is no right letter is logged as a warning and skipped.
ACLTypes fromQString(const QString& letters);
/// The right's name translated in the context "QObject"; empty for a combination.
QString toLocaleString(ACLType right);

} // namespace Kestrune::Environment

Q_DECLARE_OPERATORS_FOR_FLAGS(Kestrune::Environment::ACLTypes)
Q_DECLARE_METATYPE(Kestrune::Environment::ACLTypes)
Q_DECLARE_METATYPE(Kestrune::Environment::ACLType)
