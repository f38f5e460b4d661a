#include "MailViewForm/EmailNotify/DeliveryNotify.h"

DeliveryNotify::DeliveryNotify(QSharedPointer<Kestrune::Mail::EMail> email, QWidget* parent)
    : BaseEmailNotifyBlock(parent)
{
    Q_UNUSED(email)
    setObjectName(QStringLiteral("DeliveryNotify"));
    setText(tr("Delivery report"), tr("This is a report about the delivery of a message you sent."));
}
