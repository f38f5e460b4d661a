#pragma once

#include "Types/Mail/Address.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>

/// Readers of the structured header values of an Internet message (RFC 5322, RFC 2045,
/// RFC 2231). They take the unfolded field value as the message has it, before any encoded
/// word is decoded: structure first, decoding of the pieces after, so that text inside an
/// encoded word can never become structure.
namespace MimeHeaderValues {

/// A value with parameters: "text/plain; charset=utf-8", "attachment; filename*=…".
struct ParameterizedValue
{
    /// The main value, lower case ("text/plain", "attachment").
    QString value;
    /// The parameters by lower-case name, quoting undone, RFC 2231 sections joined and
    /// decoded in their charset; an ordinary value holding encoded words is decoded too.
    QMap<QString, QString> parameters;

    QString parameter(const QString& name) const { return parameters.value(name); }
};

/// Reads "value; name=token; name="quoted \" string"; name*0*=utf-8''%E2%82%AC; …".
[[nodiscard]] ParameterizedValue parseParameterizedValue(const QString& field);

/// Reads an address list ("a@b, "Doe, John" <j@d>, group: x@y;"). Items are split at the
/// commas outside quoted strings, comments and angle brackets; display names are unquoted
/// and their encoded words decoded afterwards. An item without a display name has none (its
/// real name stays empty). Empty items are dropped.
[[nodiscard]] Kestrune::Mail::AddressCollection parseAddressList(const QString& field);
/// The first address of the list; an empty address when there is none.
[[nodiscard]] Kestrune::Mail::Address parseAddress(const QString& field);

/// Reads an RFC 5322 date ("Tue, 1 Jul 2003 10:52:37 +0200"), the obsolete forms included:
/// zone names (UT, GMT, EST, EDT, CST, CDT, MST, MDT, PST, PDT; military letters are
/// UTC), two-digit years (below 50: 20xx, otherwise 19xx), three-digit years (+1900),
/// comments and a missing day of the week or seconds. An invalid date when it does not read.
[[nodiscard]] QDateTime parseDate(const QString& field);

/// A display name that came in as raw 8-bit text and was read in the wrong charset: when it
/// encodes fully in CP1251 and those bytes are valid UTF-8 (with non-ASCII bytes among
/// them), the UTF-8 reading; otherwise the name unchanged.
[[nodiscard]] QString repairCp1251Name(const QString& name);

/// 8-bit text of no known charset: CP1251 when that reading holds a run of three Cyrillic
/// letters, otherwise Windows-1252.
[[nodiscard]] QString eightBitText(const QByteArray& bytes);
/// Header bytes as text: UTF-8 when they are valid UTF-8, otherwise eightBitText().
[[nodiscard]] QString headerText(const QByteArray& bytes);

} // namespace MimeHeaderValues
