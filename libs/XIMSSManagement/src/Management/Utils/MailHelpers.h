#pragma once

#include <QByteArray>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

/// Helpers that the mail model, the mail service and the mail views share.
/// Stateless; any thread may call them.
///
/// They work on plain values so that they do not depend on the mail model:
/// the forms that take a message or the connection information are templates
/// over the few members they read, and the inline-link rewrite takes the
/// message's parts and the lookups of its content as values (the mail layer
/// fills them from the message, the local archive and the server URLs).
namespace AppUtils::MailHelpers {

/// Whether the whole text is a bare mail address (local part of letters,
/// digits, '.', '_', '%', '+', '-'; a dotted domain with a letters-only
/// top-level domain). Display names, blanks, brackets and quoted local parts
/// are rejected, as is the empty text.
bool isEMailAddress(const QString& text);

/// A new Message-ID: "<uuid@server>", or "<uuid>" when @p server is empty; the
/// UUID is written without braces in lower case.
QString generateMessageId(const QString& server);

/// The same for the account of @p info (anything with getServer(), such as
/// XIMSSConnectionInfo); a null pointer gives "<uuid>".
template <typename ConnectionInfo>
QString generateMessageId(const QSharedPointer<ConnectionInfo>& info)
{
    return generateMessageId(info ? info->getServer() : QString());
}

/// The file name of a message forwarded as an attachment: "<sender>-<subject>.eml"
/// with the first 24 characters of the subject, trimmed. Not made safe for a
/// file system here: callers that write it pass it through
/// AppUtils::FileSystem::sanitizeAsFilename().
QString fwdAttachmentName(const QString& sender, const QString& subject);

/// The same for a message (anything with getFrom().toString() and getSubject(),
/// such as Kestrune::Mail::EMail).
template <typename Mail>
QString fwdAttachmentName(const Mail& mail)
{
    return fwdAttachmentName(mail.getFrom().toString(), mail.getSubject());
}

/// One MIME part of a message as the inline-link rewrite sees it.
struct InlinePart
{
    QString contentId; ///< as stored, possibly still in angle brackets
    QString partId; ///< the part's id within the message
    QString subtype; ///< the lower-case subtype name, such as "png"
    QByteArray value; ///< the content held in the message object; empty when not loaded
};

/// Where the content of a message's inline parts can be loaded from.
struct InlineContentSource
{
    /// Whether the message belongs to the local mail archive.
    bool isLocal = false;
    /// Local archive: the stored bytes of a part; no value when none is stored.
    std::function<std::optional<QByteArray>(const InlinePart& part)> storedContent;
    /// Server: the address at which the server delivers a part (fully encoded URL text).
    std::function<QString(const InlinePart& part)> serverUrl;
};

/// Points every "cid:<id>" reference of an HTML body at something a web view
/// can load: for a local message a data URL of the part's bytes (those held in
/// the message, else those stored in the archive; nothing when neither
/// exists), for a message on the server its part's URL. Content ids are
/// compared without their angle brackets, longer ids first, so that "cid:1"
/// does not take the start of "cid:10"; references that no part carries stay.
QString replaceInlineLinks(const QString& html, const QVector<InlinePart>& parts, const InlineContentSource& source);

/// "data:image/<subtype>;base64, <bytes in Base64>", safe inside an HTML attribute.
QString inlineImageDataUrl(const QString& subtype, const QByteArray& bytes);

/// The content ids that the given text/html bodies reference as "cid:<id>"
/// inside double quotes, in order of occurrence (repeats kept).
QStringList contentIdsAttachInHtmlText(const QStringList& htmlBodies);

} // namespace AppUtils::MailHelpers
