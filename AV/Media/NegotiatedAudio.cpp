/*
 * Turns the outcome of an SDP negotiation into the codec to send and the payload numbers to use.
 * The agreed list is read first into a table, and the local description is then searched in its
 * own order for a codec in that table.
 */
#include "AV/Media/NegotiatedAudio.h"

#include "Types/Calls/SDPCodec.h"
#include "Types/Calls/SDPObject.h"

namespace AV {

namespace {

Codec::Type codecOf(const QString& name)
{
    if (name.compare(QLatin1String("PCMU"), Qt::CaseInsensitive) == 0) {
        return Codec::muLaw;
    }
    if (name.compare(QLatin1String("PCMA"), Qt::CaseInsensitive) == 0) {
        return Codec::aLaw;
    }
    if (name.compare(QLatin1String("opus"), Qt::CaseInsensitive) == 0) {
        return Codec::opus;
    }
    return Codec::unspecified;
}

} // namespace

std::optional<NegotiatedAudio> negotiatedAudio(const SDPObject& localSdp, const QList<SDPCodec>& agreed)
{
    NegotiatedAudio result;
    for (const SDPCodec& codec : agreed) {
        const Codec::Type type = codecOf(codec.name());
        // The first entry of a codec wins: with opus listed as 96 and then as 111, 96 stays.
        if (type == Codec::unspecified || codec.id() < 0 || codec.id() > 127 || result.payloadTypes.contains(type)) {
            continue;
        }
        result.payloadTypes.insert(type, codec.id());
    }
    const auto sent = localSdp.getFirstMediaBy(SDP::SDPMediaType::audio).codecs();
    for (const SDPCodec& codec : sent) {
        const Codec::Type type = codecOf(codec.name());
        // A name without a coder gives unspecified, which is never put in the table, so it is
        // passed over here.
        if (result.payloadTypes.contains(type)) {
            result.codec = type;
            break;
        }
    }
    if (result.codec == Codec::unspecified) {
        return std::nullopt;
    }
    return result;
}

std::optional<int> negotiatedVp8(const QList<SDPCodec>& agreed)
{
    for (const SDPCodec& codec : agreed) {
        if (codec.name().compare(QLatin1String("VP8"), Qt::CaseInsensitive) == 0 && codec.id() >= 0
            && codec.id() <= 127) {
            return codec.id();
        }
    }
    return std::nullopt;
}

} // namespace AV
