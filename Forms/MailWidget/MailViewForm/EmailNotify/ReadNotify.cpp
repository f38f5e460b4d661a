/*
 * Shows a fixed title and text for a read confirmation, whatever mail is passed in.
 */
#include "MailViewForm/EmailNotify/ReadNotify.h"

ReadNotify::ReadNotify(QSharedPointer<Kestrune::Mail::EMail> email, QWidget* parent)
    : BaseEmailNotifyBlock(parent)
{
    Q_UNUSED(email)
    setObjectName(QStringLiteral("ReadNotify"));
    setText(tr("Read confirmation"), tr("This confirms that a message you sent has been read."));
}
