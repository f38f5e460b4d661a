#pragma once

#include "BaseEmailNotifyBlock.h"

namespace Kestrune::Mail {
class EMail;
}

#include <QtCore/QSharedPointer>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// Asks whether to confirm having read a message whose sender asked for it. "Yes"
/// sends the confirmation and flags the message MDNSent; "No" only flags it, so the
/// question is not asked again. The block finishes when its command succeeds.
class ReadRequestNotifyBlock : public BaseEmailNotifyBlock
{
    Q_OBJECT

public:
    ReadRequestNotifyBlock(Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<Kestrune::Mail::EMail> email,
        QWidget* parent = nullptr);

    /// Whether a message asks the account @p userName for a read confirmation that has
    /// not been answered yet (never for the account's own messages).
    static bool isWanted(const Kestrune::Mail::EMail& email, const QString& userName);

public Q_SLOTS:
    void onConfirmClicked();
    void onRejectClicked();

private:
    QSharedPointer<Kestrune::Mail::EMail> _email;
    Kestrune::Environment::XIMSSAgent* _agent = nullptr;
};
