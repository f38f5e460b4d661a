#pragma once

#include <QFlags>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Kestrune {
namespace Mail {
Q_NAMESPACE

/// The standard flags of a message; the key names are the server's flag names.
enum class EMailFlag : int {
    Empty = 0,
    Seen = 1,
    Flagged = 2,
    Media = 4,
    Answered = 8,
    Redirected = 16,
    Recent = 32,
    Draft = 64,
    MDNSent = 128,
    Deleted = 256,
    Hidden = 512,
    Junk = 1024,
    Service = 2048,
    RECALL = 4096,
};
Q_DECLARE_FLAGS(EMailFlags, EMailFlag)
Q_FLAG_NS(EMailFlags)

/// What EMail::applyToXML writes besides the plain submit form.
enum class EMailAttribute : int {
    None = 0,
    Encrypted = 1,
    Signed = 2,
    IncludeMail = 4,
};
Q_DECLARE_FLAGS(EMailAttributes, EMailAttribute)
Q_FLAG_NS(EMailAttributes)

/// The flag's server name; null for Empty and for a value that is not one flag.
QString flagToString(EMailFlag flag);
/// The name that clears the flag on the server ("Unseen", ...); null for Empty, Recent, RECALL.
QString flagToNegativeString(EMailFlag flag);
/// The flag whose server name equals @p text exactly; Empty when there is none.
EMailFlag flagFromString(const QString& text);
/// The thirteen single flags, Seen to RECALL.
QVector<EMailFlag> allFlags();
/// Reads a comma-separated flag text. An empty text gives no flags and leaves
/// @p custom untouched; otherwise @p custom is replaced by the unknown names, in order.
EMailFlags flagsFromString(const QString& text, QStringList& custom);
/// The names of the set flags (in allFlags() order) and then @p custom, joined
/// with ","; null when both are empty.
QString flagsToString(const EMailFlags& flags, const QStringList& custom);

} // namespace Mail
} // namespace Kestrune

Q_DECLARE_OPERATORS_FOR_FLAGS(Kestrune::Mail::EMailFlags)
Q_DECLARE_OPERATORS_FOR_FLAGS(Kestrune::Mail::EMailAttributes)
