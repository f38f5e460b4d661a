#pragma once

// One PeerConnection per transport of the mediasoup layer: the server's side written as the
// remote description (ICE-lite, its candidates and DTLS fingerprint), our RTP parameters read
// from the library's parsed local description.

#include "Conference/MediaSoup/mediasoupclient/Handler.h"

#include <nlohmann/json.hpp>
#include <p2p/base/basic_packet_socket_factory.h>
#include <p2p/client/basic_port_allocator.h>
#include <rtc_base/fake_network.h>
#include <rtc_base/thread.h>

#include <memory>

namespace webrtc {
class PeerConnectionFactoryInterface;
}

namespace Conference {
namespace Native {

class Engine;

/// The network a PeerConnection gathers its candidates on when the server is on this machine:
/// the loopback interface only (the library's own network list would look up the default route
/// towards an address outside and offer every interface). Made and released on the network
/// thread; it must outlive the allocators it made.
class LoopbackNetwork
{
public:
    explicit LoopbackNetwork(rtc::Thread* networkThread);
    ~LoopbackNetwork();
    LoopbackNetwork(const LoopbackNetwork&) = delete;
    LoopbackNetwork& operator=(const LoopbackNetwork&) = delete;
    /// An allocator over it: host candidates only (no STUN, relay or TCP).
    std::unique_ptr<cricket::PortAllocator> allocator();

private:
    rtc::Thread* const m_thread;
    std::unique_ptr<rtc::FakeNetworkManager> m_manager;
    std::unique_ptr<rtc::BasicPacketSocketFactory> m_sockets;
};

std::unique_ptr<mediasoupclient::SendHandler> makeSendHandler(std::shared_ptr<Engine> engine);
std::unique_ptr<mediasoupclient::RecvHandler> makeRecvHandler(std::shared_ptr<Engine> engine);

/// The engine's RTP capabilities (Opus, VP8 with its rtx, the header extensions), read from
/// the parsed offer of a PeerConnection that receives audio and video.
nlohmann::json readNativeRtpCapabilities(webrtc::PeerConnectionFactoryInterface* factory, rtc::Thread* networkThread);

} // namespace Native
} // namespace Conference
