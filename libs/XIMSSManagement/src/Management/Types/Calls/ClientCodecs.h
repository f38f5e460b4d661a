#pragma once

/// The codecs this client offers in its calls, registered into the process-wide tables of
/// SDPCodec: video VP8/90000 (96), preferred video "VP8/90000"; audio PCMU/8000/1 (0),
/// PCMA/8000/1 (8) and opus/48000/2 (110, "minptime=10;useinbandfec=1"), preferred audio
/// "opus". The calls UI, the headless call driver and the tests call it once at start-up,
/// before the first call; later calls do nothing.
namespace ClientCodecs {

void registerOnce();

} // namespace ClientCodecs
