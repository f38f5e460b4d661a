#pragma once

#include "Mail/EMail.h"
#include "Mail/MIME.h"

#include <QByteArray>
#include <QList>
#include <QSharedPointer>
#include <QString>

#include <tuple>

class MailDbProvider;

namespace Kestrune::Mail {

/// The client's own drag-and-drop formats of messages.
enum class EmailFormat : int {
    Shallow = 0, ///< "application/maerlune-email-shallow": references to stored messages
    Forwarded = 1, ///< "application/maerlune-email-forwarded": whole messages as XML
};

/// The client's own drag-and-drop format of one MIME part.
enum class MimeFormat : int {
    Full = 0, ///< "application/maerlune-mime-full"
};

/// The MIME type of a format; null for a value outside the enumeration.
QString FormatToString(EmailFormat format);
QString FormatToString(MimeFormat format);

/// One record of @p email (QDataStream, no header). A Shallow record holds the
/// local id, the folder name and the account the message belongs to (@p account,
/// the account's user name); a Forwarded record the UID, the folder name and the
/// message XML. Empty for a value outside the enumeration.
QByteArray EncodeEmail(const EMail& email, EmailFormat format, const QString& account = QString());

/// The messages of all records, in order. Shallow records are resolved in
/// @p table, the mail table of the account @p account on whose view the drop
/// happens, or in the local archive for its folders; a record of another account
/// is not resolved here (a local id means nothing in another account's table)
/// and is skipped, like a record whose message no longer exists.
QList<QSharedPointer<EMail>> DecodeEmails(
    const QByteArray& data, EmailFormat format, MailDbProvider& table, const QString& account = QString());
QSharedPointer<EMail> DecodeEmail(
    const QByteArray& data, EmailFormat format, MailDbProvider& table, const QString& account = QString());

QByteArray EncodeMime(const QString& mailboxName, int uid, const MIME& mime, MimeFormat format);
/// Folder name, UID and part of a Full record; a null string, 0 and an empty part otherwise.
std::tuple<QString, int, MIME> DecodeMime(const QByteArray& data, MimeFormat format);

} // namespace Kestrune::Mail
