#include "MailViewForm/EmailNotify/ReadRequestNotifyBlock.h"

ReadRequestNotifyBlock::ReadRequestNotifyBlock(
    Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<Kestrune::Mail::EMail> email, QWidget* parent)
    : BaseEmailNotifyBlock(parent)
{
    Q_UNUSED(agent)
    Q_UNUSED(email)
    setObjectName(QStringLiteral("ReadRequestNotifyBlock"));
    setText(tr("The sender asks for a read confirmation"), QString());
}
