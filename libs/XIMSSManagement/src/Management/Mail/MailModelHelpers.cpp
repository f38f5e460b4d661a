#include "Mail/MailModelHelpers.h"

#include "Agent/Connection/XIMSSUrls.h"
#include "Types/Mail/Mailbox.h"

#include <QRegularExpression>

namespace AppUtils::MailHelpers {

QStringList contentIdsAttachInHtmlText(const Kestrune::Mail::MimeCollection& mimes)
{
    QStringList bodies;
    for (const Kestrune::Mail::MIME& part : mimes.get(MimeType::Text, MimeSubtype::Html)) {
        QByteArray value = part.value();
        const int nul = value.indexOf('\0');
        if (nul >= 0) {
            value.truncate(nul);
        }
        bodies.append(QString::fromUtf8(value));
    }
    return contentIdsAttachInHtmlText(bodies);
}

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
    return internetMessageUrl(info, Kestrune::Mail::Mailbox::fetchViewName(email.getMailboxName()), email.uid());
}

QUrl attachmentDownloadUrl(
    QSharedPointer<XIMSSConnectionInfo> info, const Kestrune::Mail::EMail& email, const Kestrune::Mail::MIME& mime)
{
    if (mime.isCopyMime()) {
        return attachmentDownloadUrl(info, mime.folderName(), mime.uploadID().toInt(), mime.partID());
    }
    return attachmentDownloadUrl(
        info, Kestrune::Mail::Mailbox::fetchViewName(email.getMailboxName()), email.uid(), mime.partID());
}

} // namespace XIMSS::Urls
