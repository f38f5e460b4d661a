#pragma once

// One PeerConnection per transport of the mediasoup layer: the server's side written as the
// remote description (ICE-lite, its candidates and DTLS fingerprint), our RTP parameters read
// from the library's parsed local description.

#include "Conference/MediaSoup/mediasoupclient/Handler.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace webrtc {
class PeerConnectionFactoryInterface;
}

namespace Conference {
namespace Native {

class Engine;

std::unique_ptr<mediasoupclient::SendHandler> makeSendHandler(std::shared_ptr<Engine> engine);
std::unique_ptr<mediasoupclient::RecvHandler> makeRecvHandler(std::shared_ptr<Engine> engine);

/// The engine's RTP capabilities (Opus, VP8 with its rtx, the header extensions), read from
/// the parsed offer of a PeerConnection that receives audio and video.
nlohmann::json readNativeRtpCapabilities(webrtc::PeerConnectionFactoryInterface* factory);

} // namespace Native
} // namespace Conference
