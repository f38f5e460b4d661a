#pragma once

#include "Types/Calls/CallSessionPorts.h"
#include "Types/Calls/HostInfo.h"
#include "Types/Calls/SDPCodec.h"
#include "Types/Calls/SDPObject.h"

#include <QHostAddress>
#include <QList>

/// The negotiation of one call: the local description the client sends and the peer's
/// latest, the codecs agreed with the peer, and who holds the call.
///
/// agreement() answers each description the peer sends: it takes the peer's payload
/// numbers for codecs both know, keeps one audio codec (the preferred one) and every common
/// video codec, writes the peer's media addresses into the two host records, and sets the
/// local directions from the peer's and from the hold states. setHold(), setVideoEnabled()
/// and resetAudioCodecs() edit the local description between answers. The handler sends
/// nothing; the caller sends what it returns, or localSdp() after an agreement.
///
/// The address, the ports and the two host records are the caller's and must outlive the
/// handler. One thread uses a handler; it has no locks. The codec tables are read at
/// construction and must be filled by then.
class SdpHandler
{
public:
    SdpHandler(
        const QHostAddress& localAddress, const CallSessionPorts& ports, HostInfo& remoteAudio, HostInfo& remoteVideo);
    /// The same, with @p incoming stored as the peer's description without negotiating.
    SdpHandler(const QHostAddress& localAddress, const CallSessionPorts& ports, HostInfo& remoteAudio,
        HostInfo& remoteVideo, const SDPObject& incoming);

    /// Negotiates against a new description of the peer. False when the peer offers a
    /// medium of which no codec is common; what was agreed before that step stays, and the
    /// directions are not updated. A null description changes nothing and gives true.
    bool agreement(const SDPObject& incoming);

    SDPObject localSdp() const { return m_localSdp; }
    SDPObject incomingSdp() const { return m_incomingSdp; }
    /// Every supported codec in registration order, with the peer's payload numbers.
    QList<SDPCodec> agreementAudioCodecs() const { return m_audioCodecs; }
    QList<SDPCodec> agreementVideoCodecs() const { return m_videoCodecs; }

    /// Holds (audio sendonly, video inactive) or releases (audio sendrecv, video recvonly).
    SDPObject setHold(bool hold);
    /// Starts (sendrecv) or stops (recvonly from sendrecv, else inactive) sending video.
    SDPObject setVideoEnabled(bool enabled);
    /// Offers every supported audio codec again beside the agreed one.
    SDPObject resetAudioCodecs();

    bool hasHold() const { return m_hold; }
    bool hasIncomingHold() const { return m_incomingHold; }
    bool isCallActive() const { return !m_hold && !m_incomingHold; }
    bool hasIncomingVideo() const;
    bool hasOutgoingVideo() const;

private:
    static bool CheckIncomingHold(const SDPObject& incoming);
    bool agreeAudio(const SDPObject& incoming);
    bool agreeVideo(const SDPObject& incoming);
    void updateAudioDirection(const SDPObject& incoming);
    void updateVideoDirection(const SDPObject& incoming);

    const QHostAddress& m_localAddress;
    const CallSessionPorts& m_ports;
    HostInfo& m_remoteAudio;
    HostInfo& m_remoteVideo;
    SDPObject m_localSdp;
    SDPObject m_incomingSdp;
    QList<SDPCodec> m_audioCodecs;
    QList<SDPCodec> m_videoCodecs;
    bool m_hold = false;
    bool m_incomingHold = false;
};
