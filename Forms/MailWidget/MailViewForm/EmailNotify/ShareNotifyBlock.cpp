#include "MailViewForm/EmailNotify/ShareNotifyBlock.h"

ShareNotifyBlock::ShareNotifyBlock(
    Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<Kestrune::Mail::EMail> email, QWidget* parent)
    : BaseEmailNotifyBlock(parent)
{
    Q_UNUSED(agent)
    Q_UNUSED(email)
    setObjectName(QStringLiteral("ShareNotifyBlock"));
    setText(tr("A folder has been shared with you"), QString());
}
