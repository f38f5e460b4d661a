#pragma once

// Stand-in of the notice block "The sender asks for a read confirmation".

#include "MailViewForm/EmailNotify/BaseEmailNotifyBlock.h"

#include <QtCore/QSharedPointer>

namespace Kestrune::Environment {
class XIMSSAgent;
}
namespace Kestrune::Mail {
class EMail;
}

class ReadRequestNotifyBlock : public BaseEmailNotifyBlock
{
    Q_OBJECT

public:
    ReadRequestNotifyBlock(Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<Kestrune::Mail::EMail> email,
        QWidget* parent = nullptr);
};
