#pragma once

#include <QSharedPointer>

class AudioConferenceProviderFactory;
class ExternalVcsProviderFactory;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The main window's conference-room providers: the audio-conference room and the external
/// systems, registered with ConferenceProvider while this lives.
class ConferenceRoomProviders
{
public:
    ConferenceRoomProviders();
    ~ConferenceRoomProviders();

    ConferenceRoomProviders(const ConferenceRoomProviders&) = delete;
    ConferenceRoomProviders& operator=(const ConferenceRoomProviders&) = delete;

    /// The current account's agent (null without one).
    void setAgent(Kestrune::Environment::XIMSSAgent* agent);

private:
    QSharedPointer<AudioConferenceProviderFactory> m_audio;
    QSharedPointer<ExternalVcsProviderFactory> m_external;
};
