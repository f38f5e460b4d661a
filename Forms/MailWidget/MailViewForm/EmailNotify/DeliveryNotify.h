#pragma once

#include "BaseEmailNotifyBlock.h"

namespace Kestrune::Mail {
class EMail;
}

#include <QtCore/QSharedPointer>

/// A delivery status report about a message the user sent: what happened to it
/// ("action" of its message/delivery-status part) and for which recipient.
class DeliveryNotify : public BaseEmailNotifyBlock
{
    Q_OBJECT

public:
    DeliveryNotify(QSharedPointer<Kestrune::Mail::EMail> email, QWidget* parent = nullptr);
};

/// A read confirmation about a message the user sent.
class ReadNotify : public BaseEmailNotifyBlock
{
    Q_OBJECT

public:
    ReadNotify(QSharedPointer<Kestrune::Mail::EMail> email, QWidget* parent = nullptr);
};
