#pragma once

// Stand-in of the notice block that the body rendering puts above a delivery report.

#include "MailViewForm/EmailNotify/BaseEmailNotifyBlock.h"

#include <QtCore/QSharedPointer>

namespace Kestrune::Mail {
class EMail;
}

class DeliveryNotify : public BaseEmailNotifyBlock
{
    Q_OBJECT

public:
    explicit DeliveryNotify(QSharedPointer<Kestrune::Mail::EMail> email, QWidget* parent = nullptr);
};
