/*
 * Turns messages and single MIME parts into byte records for drag and drop, and back. A record is
 * a plain QDataStream sequence of a number and strings without a count or marker, so each decoder
 * must extract the fields in exactly the order and widths its encoder wrote. Message records can
 * be joined end to end, and decoding runs until the data is used up. Shallow records are looked up
 * again in storage, while Forwarded ones are rebuilt from the XML they carry.
 */
#include "Mail/MailClipboard.h"

#include "Folders/BaseMailboxItem.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailXml_p.h"

#include <LibAssertion/Assert.h>

#include <QDataStream>
#include <QDebug>
#include <QDomDocument>

namespace Kestrune::Mail {

QString FormatToString(EmailFormat format)
{
    switch (format) {
    case EmailFormat::Shallow:
        return QStringLiteral("application/maerlune-email-shallow");
    case EmailFormat::Forwarded:
        return QStringLiteral("application/maerlune-email-forwarded");
    }
    return QString();
}

QString FormatToString(MimeFormat format)
{
    return format == MimeFormat::Full ? QStringLiteral("application/maerlune-mime-full") : QString();
}

QByteArray EncodeEmail(const EMail& email, EmailFormat format, const QString& account)
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    switch (format) {
    case EmailFormat::Shallow:
        // The cast fixes the number at four bytes, matching the qint32 in DecodeEmails. Id 7,
        // folder "INBOX" and account "ann" take 4 + (4 + 10) + (4 + 6) = 28 bytes, as each string
        // is a length and UTF-16 text.
        stream << qint32(email.getIID()) << email.getMailboxName() << account;
        return data;
    case EmailFormat::Forwarded: {
        XMLNode top = XMLNode::createXMLTopNode("EMAIL");
        email.applyToXML(top, EMailAttribute::None, QString(), QStringList());
        stream << qint32(email.uid()) << email.getMailboxName() << Xml::toText(top, 1);
        return data;
    }
    }
    return QByteArray();
}

QList<QSharedPointer<EMail>> DecodeEmails(
    const QByteArray& data, EmailFormat format, MailDbProvider& table, const QString& account)
{
    QList<QSharedPointer<EMail>> emails;
    // Must precede the loop, whose else branch would read any other format as Forwarded.
    if (format != EmailFormat::Shallow && format != EmailFormat::Forwarded) {
        return emails;
    }
    QDataStream stream(data);
    while (!stream.atEnd()) {
        qint32 number = 0;
        QString mailboxName;
        if (format == EmailFormat::Shallow) {
            QString origin;
            stream >> number >> mailboxName >> origin;
            // A truncated record ends the loop; messages decoded before it are still returned.
            if (stream.status() != QDataStream::Ok) {
                break;
            }
            // Tested before the account, so archived messages are resolved whatever their origin.
            if (mailboxName.startsWith(BaseMailboxItem::localMailboxName())) {
                if (auto email = EmailLocalStorageSystem::instance()->selectLocalEmail(number)) {
                    emails.append(email);
                }
                continue;
            }
            if (origin != account) {
                qWarning().noquote() << QStringLiteral("Dropped message of another account is not resolved here");
                continue;
            }
            auto email = table.select(QList<QVariant> { number });
            if (email) {
                // The details are loaded in a second step, once the message has been found.
                email->setDetails(table.loadDetails(email));
                emails.append(email);
            }
        } else {
            QString xml;
            stream >> number >> mailboxName >> xml;
            if (stream.status() != QDataStream::Ok) {
                break;
            }
            emails.append(EMail::makeFromXML(xml, mailboxName, number));
        }
    }
    return emails;
}

QSharedPointer<EMail> DecodeEmail(
    const QByteArray& data, EmailFormat format, MailDbProvider& table, const QString& account)
{
    // Decodes every record, then takes the first message that resolved, which need not belong to
    // the first record.
    const QList<QSharedPointer<EMail>> emails = DecodeEmails(data, format, table, account);
    return emails.isEmpty() ? QSharedPointer<EMail>() : emails.first();
}

QByteArray EncodeMime(const QString& mailboxName, int uid, const MIME& mime, MimeFormat format)
{
    if (format != MimeFormat::Full) {
        return QByteArray();
    }
    // This outer element is only a wrapper: applyToXML adds the part as its child, and DecodeMime
    // steps past it with firstChildElement().
    XMLNode top = XMLNode::createXMLTopNode("MIME");
    mime.applyToXML(top);
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream << qint32(uid) << mailboxName << Xml::toText(top, 1);
    return data;
}

std::tuple<QString, int, MIME> DecodeMime(const QByteArray& data, MimeFormat format)
{
    if (format != MimeFormat::Full) {
        return { QString(), 0, MIME() };
    }
    QDataStream stream(data);
    qint32 uid = 0;
    QString mailboxName;
    QString xml;
    stream >> uid >> mailboxName >> xml;
    QDomDocument document;
    const bool parsed = document.setContent(xml);
    // Data that is too short leaves the XML string empty, which fails to parse and is reported
    // here.
    LibAssertion::Assert(parsed, "document.setContent(xml)", LIBASSERTION_LOCATION);
    MIME mime;
    if (parsed) {
        mime = MIME::fromXML(document.documentElement().firstChildElement());
    }
    LibAssertion::Assert(!mime.isNull(), "!mime.isNull()", LIBASSERTION_LOCATION);
    // Folder name and UID are returned even when the part is null, so callers should test the part
    // itself.
    return { mailboxName, uid, mime };
}

} // namespace Kestrune::Mail
