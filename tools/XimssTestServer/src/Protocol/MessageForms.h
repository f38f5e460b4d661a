#pragma once

#include "XimssTestServer/XmlElement.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace XimssTest {

struct StoredMessage;

/// The XIMSS date-time text in UTC: "yyyyMMddTHHmmssZ".
QString ximssDate(const QDateTime& dateTime);
/// Reads "yyyyMMddTHHmmssZ" (UTC), "yyyyMMddTHHmmss" (taken as UTC) or "yyyyMMdd".
QDateTime parseXimssDate(const QString& text);

/// The field children of a message's "folderReport" (one element per requested field that the
/// message has, in the order asked for) as the report's content: what the message's text gives
/// them is kept with the message and used again while the text and the fields stay the same.
QSharedPointer<const XmlElement::Content> reportContent(const StoredMessage& message, const QStringList& fields);

/// The message as "folderMessage" carries it: an "EMail" element with the
/// header children and the MIME tree. Text bodies are included while their
/// sizes add up to at most @p totalSizeLimit (negative: no limit); later
/// ones are left empty, their size still given.
XmlElement detailsElement(const StoredMessage& message, qint64 totalSizeLimit);

/// The stored part a "copyMIME" names: the whole message text when the part
/// id is empty; nullopt when there is no such message or part.
using CopyPartResolver
    = std::function<std::optional<QByteArray>(const QString& folder, int uid, const QString& partId)>;

/// A file a message part refers to instead of carrying it: an upload of the
/// session or a file of the account's storage.
struct AttachedFile
{
    QByteArray data;
    QByteArray contentType; ///< may be empty
    QString name; ///< the file's own name, for a part without "Disposition-filename"
};

/// Looks up what a part refers to by key (an upload id, a storage path);
/// nullopt when there is no such file.
using FileResolver = std::function<std::optional<AttachedFile>(const QString& key)>;

/// Where the parts of a submitted message that are not inline come from.
struct PartSources
{
    CopyPartResolver copiedPart; ///< "copyMIME"
    FileResolver upload; ///< "MIME" with "uploadID"
    FileResolver storedFile; ///< "MIME" with "fileName"
};

struct BuiltMessage
{
    QByteArray raw;
    QStringList recipients; ///< To, Cc and Bcc addresses
};

/// Builds the RFC 5322 text of the "EMAIL" element of a "messageSubmit" or
/// "messageAppend". A part with "uploadID" or "fileName" becomes a base64 part
/// with the referred file's bytes, typed by its "type" and "subtype" (else by
/// the upload's own content type). Returns the reason when the element cannot
/// be sent (no MIME body, an upload or stored file this server does not hold,
/// an unknown copied part).
std::optional<BuiltMessage> buildMessage(
    const XmlElement& email, const PartSources& sources, const QString& domain, QString* error);

/// The headers and body of one "MIME" or "copyMIME" element as buildMessage() makes them;
/// nullopt with the reason when it cannot be made.
std::optional<QByteArray> buildPart(const XmlElement& part, const PartSources& sources, QString* error);

} // namespace XimssTest
