/*
 * Ties two provider factories to this object's lifetime: the constructor registers them, the
 * destructor removes them in reverse order, and setAgent() passes one agent to both.
 */
#include "Conference/Rooms/ConferenceRoomProviders.h"

#include "Conference/Rooms/AudioConferenceProviderFactory.h"
#include "Conference/Rooms/ExternalVcsProviderFactory.h"

ConferenceRoomProviders::ConferenceRoomProviders()
    : m_audio(QSharedPointer<AudioConferenceProviderFactory>::create())
    , m_external(QSharedPointer<ExternalVcsProviderFactory>::create())
{
    ConferenceProvider::Register(m_audio);
    ConferenceProvider::Register(m_external);
}

ConferenceRoomProviders::~ConferenceRoomProviders()
{
    // Both members are still alive here, as they are released after this body.
    ConferenceProvider::Remove(m_external);
    ConferenceProvider::Remove(m_audio);
}

void ConferenceRoomProviders::setAgent(Kestrune::Environment::XIMSSAgent* agent)
{
    m_audio->setAgent(agent);
    m_external->setAgent(agent);
}
