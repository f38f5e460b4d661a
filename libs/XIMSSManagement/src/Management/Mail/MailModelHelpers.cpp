/*
 * Adapts the mail types to helpers that work on plain values: each function takes the needed
 * fields out of a message or its MIME parts and passes them to an overload of the same name. The
 * first group gathers HTML bodies and inline parts for content-ID links, the second builds server
 * URLs. Nothing is kept between calls.
 */
#include "Mail/MailModelHelpers.h"

#include "Agent/Connection/XIMSSUrls.h"
#include "Types/Mail/Mailbox.h"

#include "LibAssertion/ArgumentWarning.h"

#include <QRegularExpression>

namespace AppUtils::MailHelpers {

QStringList contentIdsAttachInHtmlText(const Kestrune::Mail::MimeCollection& mimes)
{
    QStringList bodies;
    for (const Kestrune::Mail::MIME& part : mimes.get(MimeType::Text, MimeSubtype::Html)) {
        QByteArray value = part.value();
        // The text ends at the first zero byte, so "abc", a zero and "def" give "abc"; without
        // one, indexOf() returns -1 and the whole value is used.
        const int nul = value.indexOf('\0');
        if (nul >= 0) {
            value.truncate(nul);
        }
        bodies.append(QString::fromUtf8(value));
    }
    return contentIdsAttachInHtmlText(bodies);
}

// Parts without a content ID are left out, since no link in the HTML could name them.
QVector<InlinePart> inlinePartsOf(const Kestrune::Mail::MimeCollection& mimes)
{
    QVector<InlinePart> parts;
    for (const Kestrune::Mail::MIME& part :
        mimes.get([](const Kestrune::Mail::MIME& mime) { return !mime.contentID().isEmpty(); })) {
        parts.append(InlinePart { part.contentID(), part.partID(), part.subtypeToString().toLower(), part.value() });
    }
    return parts;
}

QString replaceInlineLinks(const QString& html, const Kestrune::Mail::EMail& email, const InlineContentSource& source)
{
    return replaceInlineLinks(html, inlinePartsOf(email.getMIME()), source);
}

} // namespace AppUtils::MailHelpers

namespace XIMSS::Urls {

QUrl internetMessageUrl(QSharedPointer<XIMSSConnectionInfo> info, const Kestrune::Mail::EMail& email)
{
    // The mailbox name goes through fetchViewName() here, while the functions below pass their
    // folder argument on as given.
    return internetMessageUrl(info, Kestrune::Mail::Mailbox::fetchViewName(email.getMailboxName()), email.uid());
}

QUrl attachmentDownloadUrl(
    QSharedPointer<XIMSSConnectionInfo> info, const QString& folder, int uid, const Kestrune::Mail::MIME& mime)
{
    // A part without a part ID is addressed by its upload ID instead.
    return attachmentDownloadUrl(info, folder, uid, mime.partID().isEmpty() ? mime.uploadID() : mime.partID());
}

QUrl internetMessageEmlUrl(
    QSharedPointer<XIMSSConnectionInfo> info, const QString& folder, const Kestrune::Mail::MIME& mime, int uid)
{
    return internetMessageEmlUrl(info, folder, uid, mime.partID());
}

QUrl contentId(QSharedPointer<XIMSSConnectionInfo> info, const QString& folder,
    QSharedPointer<Kestrune::Mail::EMail> email, const Kestrune::Mail::MIME& mime)
{
    // A null message gives a warning and an empty QUrl, so callers should check isValid().
    if (!email) {
        LibAssertion::warnInputArgument(QStringLiteral("email"), "' is null!");
        return QUrl();
    }
    return contentId(info, folder, email->uid(), mime.partID(), mime.contentID());
}

QUrl inlineImage(QSharedPointer<XIMSSConnectionInfo> info, const QString& folder,
    QSharedPointer<Kestrune::Mail::EMail> email, const Kestrune::Mail::MIME& mime)
{
    if (!email) {
        LibAssertion::warnInputArgument(QStringLiteral("email"), "' is null!");
        return QUrl();
    }
    // Passes the disposition name along with the part ID, where contentId() passes the content ID.
    return inlineImage(info, folder, email->uid(), mime.partID(), mime.dispositionName());
}

} // namespace XIMSS::Urls
