#pragma once

// Stand-in of the notice block that the body rendering puts above a read confirmation.

#include "MailViewForm/EmailNotify/BaseEmailNotifyBlock.h"

#include <QtCore/QSharedPointer>

namespace Kestrune::Mail {
class EMail;
}

class ReadNotify : public BaseEmailNotifyBlock
{
    Q_OBJECT

public:
    explicit ReadNotify(QSharedPointer<Kestrune::Mail::EMail> email, QWidget* parent = nullptr);
};
