/*
 * Opens the event composer for the account last given to setAgent, filled either from an email or
 * from the payload's separate fields.
 */
#include "Forms/CalendarWidget/MaerluneSdk/EventComposeSdkImplementation.h"

#include "Forms/CalendarWidget/EventComposer/EventComposerDialog.h"

#include "Agent/XIMSSAgent.h"

void EventComposeSdkImplementation::setAgent(Kestrune::Environment::XIMSSAgent* agent)
{
    m_agent = agent;
}

void EventComposeSdkImplementation::compose(EventComposeSdk::Payload payload)
{
    // Null before the first account and also once the account is destroyed; the request is then
    // dropped.
    if (!m_agent) {
        return;
    }
    // The composer deletes itself when closed.
    auto* dialog = EventComposerDialog::createEvent(m_agent, nullptr);
    // An email takes precedence: the other fields are then left unread.
    if (payload.email) {
        dialog->setEmail(payload.email);
    } else {
        dialog->setSubject(payload.subject);
        dialog->setDescription(payload.description);
        dialog->setLocation(payload.location);
        dialog->setAddresses(payload.addresses);
        dialog->setFiles(payload.mailbox, payload.uid, payload.files);
    }
    dialog->show();
}
