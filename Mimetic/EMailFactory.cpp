#include "Mimetic/EMailFactory.h"

#include "Mimetic/MimeticWrapper.h"

Kestrune::Mail::EMail EMailFactory::create(const QByteArray& data)
{
    const MimeticWrapper parsed(data);
    Kestrune::Mail::EMail email;
    if (parsed.date().isValid()) {
        email.setDateTime(parsed.date());
    }
    email.setFrom(parsed.from());
    email.setTo(parsed.to());
    email.setCc(parsed.cc());
    email.setBcc(parsed.bcc());
    if (!parsed.replyTo().isEmpty()) {
        email.setReplyTo(parsed.replyTo());
    }
    email.setSubject(parsed.subject());
    email.setPriority(parsed.priority());
    email.setContentType(parsed.contentType());
    email.setMimes(parsed.mime());
    email.setMessageId(parsed.messageId());
    // The mbox "Status" field marks a read message with "R" ("RO": read and old, as readpst and
    // the PST conversion write it); a file without the field is one the user opens.
    const QString status = parsed.status();
    if (status.isNull() || status.contains(QLatin1Char('R'), Qt::CaseInsensitive)) {
        email.addFlag(Kestrune::Mail::EMailFlag::Seen);
    }
    email.rebuildDetails();
    email.setMailboxName(QStringLiteral("FAKE_MAILBOX"));
    email.setObjectState(Kestrune::Environment::osIgnoreSync);
    email.generatePlainText();
    return email;
}
