/*
 * Opens a new composer window for a message prepared elsewhere and fills it through the setters of
 * MailWriterWidget. The window is shown last, because its first show places the focus by looking
 * at which fields are still empty.
 */
#include "Forms/MailWidget/MailWriter/EmailComposeSdkImplementation.h"

#include "Forms/MailWidget/MailWriter/MailWriterWidget.h"

EmailComposeSdkImplementation::~EmailComposeSdkImplementation() = default;

void EmailComposeSdkImplementation::compose(EmailComposeSdk::Payload payload)
{
    MailWriterWidget* writer = MailWriterWidget::createMailWriterWidget(nullptr);
    // A payload with an event takes its own path: its subject, body, addresses and files are not
    // read.
    if (payload.event) {
        writer->setEvent(payload.event);
        writer->show();
        return;
    }
    writer->setSubject(payload.subject);
    writer->setNew(payload.body);
    writer->setAddressTo(payload.addresses);
    writer->setFiles(payload.mailbox, payload.uid, payload.files);
    writer->show();
}

void EmailComposeSdkImplementation::composeContactMail(const ContactActions::Mail& mail)
{
    MailWriterWidget* writer = MailWriterWidget::createMailWriterWidget(nullptr);
    writer->setAddressTo(mail.to);
    if (!mail.cc.isEmpty())
        writer->appendCc(mail.cc);
    if (!mail.bcc.isEmpty())
        writer->appendBcc(mail.bcc);
    writer->setSubject(mail.subject);
    writer->setNew(mail.htmlBody);
    writer->show();
}
