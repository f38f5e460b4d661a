#pragma once

#include "Mail/EMail.h"
#include "Mail/MIME.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Utils/MailHelpers.h"

#include <QSharedPointer>
#include <QStringList>
#include <QUrl>
#include <QVector>

/// The message and part forms of the core's mail helpers and server URLs.
namespace AppUtils::MailHelpers {

/// The content ids that the text/html parts of the collection reference
/// ("cid:<id>" inside double quotes), in order; each body is read up to its first NUL.
QStringList contentIdsAttachInHtmlText(const Kestrune::Mail::MimeCollection& mimes);

/// The parts of a message as the inline-link rewrite sees them: every part with a content id.
QVector<InlinePart> inlinePartsOf(const Kestrune::Mail::MimeCollection& mimes);

/// replaceInlineLinks() over the message's own parts.
QString replaceInlineLinks(const QString& html, const Kestrune::Mail::EMail& email, const InlineContentSource& source);

} // namespace AppUtils::MailHelpers

namespace XIMSS::Urls {

/// The raw source of the message, in the folder view of its mailbox.
QUrl internetMessageUrl(QSharedPointer<XIMSSConnectionInfo> info, const Kestrune::Mail::EMail& email);
/// One part of the message @p uid in the folder view @p folder: the part's id, or its
/// upload id when it has none.
QUrl attachmentDownloadUrl(
    QSharedPointer<XIMSSConnectionInfo> info, const QString& folder, int uid, const Kestrune::Mail::MIME& mime);
/// The message part @p mime (an attached message) as a whole .eml file.
QUrl internetMessageEmlUrl(
    QSharedPointer<XIMSSConnectionInfo> info, const QString& folder, const Kestrune::Mail::MIME& mime, int uid);
/// Where a "cid:" reference of @p email to @p mime resolves to; empty for a null message.
QUrl contentId(QSharedPointer<XIMSSConnectionInfo> info, const QString& folder,
    QSharedPointer<Kestrune::Mail::EMail> email, const Kestrune::Mail::MIME& mime);
/// The part @p mime of @p email under its file's extension; empty for a null message.
QUrl inlineImage(QSharedPointer<XIMSSConnectionInfo> info, const QString& folder,
    QSharedPointer<Kestrune::Mail::EMail> email, const Kestrune::Mail::MIME& mime);

} // namespace XIMSS::Urls
