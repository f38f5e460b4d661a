#pragma once

// The calendar's entry point for other modules that open the event composer.

#include "ComposeSdk.h"

#include <QPointer>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// Opens the event composer of the current account for what another module hands over
/// (the task menu, the chat panels). Registered at start for the process; it follows the
/// current account.
class EventComposeSdkImplementation : public EventComposeSdk::Factory
{
public:
    void setAgent(Kestrune::Environment::XIMSSAgent* agent);
    void compose(EventComposeSdk::Payload payload) override;

private:
    /// Guarded: the entry lives for the process, an account may go before it is told.
    QPointer<Kestrune::Environment::XIMSSAgent> m_agent;
};
