#pragma once

#include "BaseEmailNotifyBlock.h"

namespace Kestrune::Mail {
class EMail;
}

#include <QtCore/QSharedPointer>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// An invitation to subscribe to a folder that someone shared (mailbox, address book,
/// storage folder, calendar or task folder). "Subscribe" adds the shared path to the
/// account's subscriptions of that kind, but only when the invitation was addressed to
/// the account's own address; an invitation to an alias is refused with genericError().
class ShareNotifyBlock : public BaseEmailNotifyBlock
{
    Q_OBJECT

public:
    ShareNotifyBlock(Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<Kestrune::Mail::EMail> email,
        QWidget* parent = nullptr);

public Q_SLOTS:
    void onSubscribe();

private:
    Kestrune::Environment::XIMSSAgent* _agent = nullptr;
    QSharedPointer<Kestrune::Mail::EMail> _email;
};
