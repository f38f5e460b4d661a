#include "Mail/RecallMail.h"

#include "Agent/XIMSSAgent.h"
#include "Mail/MailManager.h"

#include <LibAssertion/Assert.h>

#include <QCoreApplication>

namespace Kestrune::Mail {

QSharedPointer<EMail> RecallMail::createEmail(
    QSharedPointer<EMail> sent, Kestrune::Environment::XIMSSAgent* sendingAgent)
{
    if (sendingAgent == nullptr || sent.isNull()) {
        return nullptr;
    }
    const QSharedPointer<XIMSSConnectionInfo> record = sendingAgent->getConnectionInfo();
    if (record.isNull()) {
        return nullptr;
    }
    QSharedPointer<EMail> email = prepareEmail(sent, record);
    LIB_ASSERT(email, "");
    if (email.isNull()) {
        return email;
    }
    email->appendMime(MIME::asData(MimeType::Text, MimeSubtype::Plain, mailText(record), QStringLiteral("utf-8")));
    return email;
}

QSharedPointer<EMail> RecallMail::prepareEmail(QSharedPointer<EMail> sent, QSharedPointer<XIMSSConnectionInfo> account)
{
    if (sent.isNull() || account.isNull()) {
        return nullptr;
    }
    const Address sender(account->getUserName(), account->getRealName());
    QSharedPointer<EMail> email = MailManager::createMail(sender, subjectText(sent));
    if (email.isNull()) {
        return email;
    }
    email->setTo(sent->getTo());
    email->setRecallMessageId(sent->getMessageId());
    email->setFlags(EMailFlag::Seen);
    email->setDateTime(QDateTime::currentDateTime());
    email->setPriority(1);
    return email;
}

QString RecallMail::subjectText(QSharedPointer<EMail> sent)
{
    return QCoreApplication::translate("RecallMail", "Recall: %1").arg(sent ? sent->getSubject() : QString());
}

QByteArray RecallMail::mailText(QSharedPointer<XIMSSConnectionInfo> account)
{
    QString name;
    if (account) {
        name = account->getRealName().isEmpty() ? account->getUserName() : account->getRealName();
    }
    return QCoreApplication::translate(
        "RecallMail", "%1 wants to recall a email sent earlier.\nIt was sent by mistake.")
        .arg(name)
        .toUtf8();
}

} // namespace Kestrune::Mail
