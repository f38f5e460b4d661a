#pragma once

#include "ComposeSdk.h"

/// The mail module's answer to the compose extension point: other modules hand it a
/// prepared message and it opens a filled composer window of the current account.
class EmailComposeSdkImplementation : public EmailComposeSdk::Factory
{
public:
    ~EmailComposeSdkImplementation() override;
    void compose(EmailComposeSdk::Payload payload) override;
};
