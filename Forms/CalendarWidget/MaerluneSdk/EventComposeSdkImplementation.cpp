#include "CalendarWidget/MaerluneSdk/EventComposeSdkImplementation.h"

#include "MailWidget/StandIns/EventComposerDialog.h"

void EventComposeSdkImplementation::compose(EventComposeSdk::Payload payload)
{
    // The composer keeps the payload's texts once it takes them; it deletes itself when closed.
    Q_UNUSED(payload)
    EventComposerDialog::createEvent(m_agent, nullptr)->show();
}
