#include "MailWidget/MailWriter/EmailComposeSdkImplementation.h"

#include "MailWidget/MailWriter/MailWriterWidget.h"

EmailComposeSdkImplementation::~EmailComposeSdkImplementation() = default;

void EmailComposeSdkImplementation::compose(EmailComposeSdk::Payload payload)
{
    MailWriterWidget* writer = MailWriterWidget::createMailWriterWidget(nullptr);
    writer->setSubject(payload.subject);
    writer->setNew(payload.body);
    writer->setAddressTo(payload.addresses);
    writer->setFiles(payload.mailbox, payload.uid, payload.files);
    writer->show();
}
