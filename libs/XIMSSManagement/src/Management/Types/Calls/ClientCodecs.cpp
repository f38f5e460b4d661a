/*
 * Fills the process-wide codec tables of SDPCodec once, however many threads ask for it.
 */
#include "Types/Calls/ClientCodecs.h"

#include "Types/Calls/SDPCodec.h"

#include <mutex>

namespace ClientCodecs {

void registerOnce()
{
    // Concurrent callers wait until the first has finished, so each returns with the registration
    // done. If the lambda threw, the next call would run it again.
    static std::once_flag once;
    std::call_once(once, [] {
        SDPCodec::RegisterVideoCodec(SDPCodec(96, QStringLiteral("VP8/90000")));
        SDPCodec::SetPreferredVideoCodec(QStringLiteral("VP8/90000"));
        SDPCodec::RegisterAudioCodec(SDPCodec(0, QStringLiteral("PCMU/8000/1")));
        SDPCodec::RegisterAudioCodec(SDPCodec(8, QStringLiteral("PCMA/8000/1")));
        SDPCodec::RegisterAudioCodec(
            SDPCodec(110, QStringLiteral("opus/48000/2"), QStringLiteral("minptime=10;useinbandfec=1")));
        SDPCodec::SetPreferredAudioCodec(QStringLiteral("PCMA"));
        SDPCodec::SetPreferredAudioCodec(QStringLiteral("opus"));
    });
}

} // namespace ClientCodecs
