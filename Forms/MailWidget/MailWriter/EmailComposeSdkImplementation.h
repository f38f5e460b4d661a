#pragma once

#include "ComposeSdk.h"
#include "Forms/UtilityClasses/ContactActions.h"

/// The mail module's answer to the compose extension point: other modules hand it a
/// prepared message and it opens a filled composer window of the current account.
class EmailComposeSdkImplementation : public EmailComposeSdk::Factory
{
public:
    ~EmailComposeSdkImplementation() override;
    void compose(EmailComposeSdk::Payload payload) override;

    /// The contact card's "E-mail": a composer of the current account for the card's address
    /// and the extra fields of the link that opened the card.
    static void composeContactMail(const ContactActions::Mail& mail);
};
