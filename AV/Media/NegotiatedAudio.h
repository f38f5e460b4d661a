#pragma once

#include "AV/Codecs/Codec.h"

#include <QList>

#include <optional>

class SDPCodec;
class SDPObject;

namespace AV {

/// The audio a call's media run with: the codec it sends and the payload number agreed for
/// each audio codec of the stack.
struct NegotiatedAudio
{
    Codec::Type codec = Codec::unspecified;
    CodecValues payloadTypes;
};

/// Reads a negotiation as the media stack needs it: the codec sent is the first one of
/// @p localSdp's audio medium that the stack codes (PCMU, PCMA, opus by name), the payload
/// numbers those of @p agreed (the peer's). Codecs without a coder and payload numbers
/// outside 0 to 127 are left out; nothing when no codec is left to send.
[[nodiscard]] std::optional<NegotiatedAudio> negotiatedAudio(const SDPObject& localSdp, const QList<SDPCodec>& agreed);

/// The payload number agreed for VP8 among @p agreed (the peer's video codecs, by name);
/// nothing without VP8 or with a number outside 0 to 127.
[[nodiscard]] std::optional<int> negotiatedVp8(const QList<SDPCodec>& agreed);

} // namespace AV
