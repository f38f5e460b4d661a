#pragma once

#include <QtGlobal>

#include <cstdint>
#include <functional>

/// The four local UDP ports of one call's media: audio RTP and RTCP, video RTP and RTCP.
/// Null when the audio and the video port are both 0.
///
/// Each set starts at a block of four chosen at random in 60000..65531 (a sender that guesses
/// the next call's port from the last one's, to be heard first there, guesses wrong) and goes
/// on from there through the process-wide counter, which wraps from 65534 to 60000.
/// generatePorts() is serialised (accounts connect on their own threads while a call session
/// takes its set on the GUI thread) and skips a block of four of which a port is already
/// bound on this host, so that two clients on one host get different ports, and the blocks
/// it handed out last, whose sockets may not be bound yet.
class CallSessionPorts
{
public:
    static constexpr uint16_t DefaultPort = 60000;
    /// The next port to hand out; read and written under the counter's lock only.
    static uint16_t StartPort;

    /// Whether a local UDP port can be bound now. The default probe binds and releases
    /// the port on every address; tests may put their own.
    using PortProbe = std::function<bool(uint16_t port)>;
    static void setPortProbe(PortProbe probe);
    /// Where a set's search starts, given the counter: by default a random block's first
    /// port. Tests may put their own (returning the counter keeps the counter's order);
    /// nullptr restores the default.
    using StartChooser = std::function<uint16_t(uint16_t counter)>;
    static void setStartChooser(StartChooser chooser);
    /// How many of the blocks handed out last generatePorts() does not hand out again.
    static constexpr int RecentBlocks = 64;
    /// A socket bound to @p port on the any-address of both families, without address reuse
    /// (IPv4 alone on a host without IPv6 sockets): while it is open no other socket binds the
    /// port on either family. -1 when the port is taken; the caller closes the descriptor.
    static int bindBothFamilies(uint16_t port);

    uint16_t audioPort() const { return m_audioPort; }
    uint16_t audioRtcpPort() const { return m_audioRtcpPort; }
    uint16_t videoPort() const { return m_videoPort; }
    uint16_t videoRtcpPort() const { return m_videoRtcpPort; }

    bool isNull() const { return m_audioPort == 0 && m_videoPort == 0; }

    /// A new set of four consecutive counter values from the chosen start (a set near the
    /// top wraps in the middle), the first whose ports are all free and that was not handed
    /// out lately; when none is, the first set looked at, with a warning.
    static CallSessionPorts generatePorts();

    /// Resets the counter to DefaultPort when it stands on 0 or 65535. Call with the
    /// counter's lock held.
    void checkStartPort();
    /// Fills the four fields from the counter. Call with the counter's lock held.
    void generatePortsHelper();

private:
    uint16_t m_audioPort = 0;
    uint16_t m_audioRtcpPort = 0;
    uint16_t m_videoPort = 0;
    uint16_t m_videoRtcpPort = 0;
};
