#pragma once

// The calendar's entry point for other modules that open the event composer.

#include "ComposeSdk.h"

#include <QPointer>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// Opens the event composer of the current account for what another module hands over
/// (the task menu, the chat panels). The calendar page keeps it for the process and gives
/// it each new current account.
class EventComposeSdkImplementation : public EventComposeSdk::Factory
{
public:
    void setAgent(Kestrune::Environment::XIMSSAgent* agent) { m_agent = agent; }
    void compose(EventComposeSdk::Payload payload) override;

private:
    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;
};
