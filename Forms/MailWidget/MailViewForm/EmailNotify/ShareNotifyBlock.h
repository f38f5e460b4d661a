#pragma once

// Stand-in of the notice block "A folder has been shared with you".

#include "MailViewForm/EmailNotify/BaseEmailNotifyBlock.h"

#include <QtCore/QSharedPointer>

namespace Kestrune::Environment {
class XIMSSAgent;
}
namespace Kestrune::Mail {
class EMail;
}

class ShareNotifyBlock : public BaseEmailNotifyBlock
{
    Q_OBJECT

public:
    ShareNotifyBlock(Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<Kestrune::Mail::EMail> email,
        QWidget* parent = nullptr);
};
