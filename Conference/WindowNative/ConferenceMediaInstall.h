#pragma once

// What a program that holds conferences calls once at start: the WebRTC library's media engine
// with the PulseAudio device module as the process's conference media (no WebRTC header here,
// so the program's own sources stay free of them).

namespace ConferenceMedia {

/// Installs the WebRTC media engine over the session's PulseAudio server (the default source and
/// sink are index 0), so that the conference window's sessions can start.
void installConferenceMedia();

} // namespace ConferenceMedia
