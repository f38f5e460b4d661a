/*
 * Keeps the local session description of a call in step with what the peer describes and with the
 * user's hold and video choices. A description from the peer goes through agreement, which notes
 * hold and media addresses, narrows the local codecs to those both sides have, and then settles
 * the directions. setHold, setVideoEnabled and resetAudioCodecs change the local description and
 * return it for sending. The directions stored in it double as state: whether video is being sent
 * is read back from there when the next description arrives.
 */
#include "Calls/SdpHandler.h"

#include <QDebug>

namespace {

bool sends(SDPMedia::Direction direction)
{
    return direction == SDPMedia::Direction::sendrecv || direction == SDPMedia::Direction::sendonly;
}

bool sendsVideo(const SDPObject& sdp)
{
    const SDPMedia video = sdp.getFirstMediaBy(SDP::SDPMediaType::video);
    return !video.isNull() && video.type() == SDP::SDPMediaType::video && sends(video.direction());
}

/// The codecs of @p agreed, in their order, that equal one of @p offered.
QList<SDPCodec> common(const QList<SDPCodec>& agreed, const QList<SDPCodec>& offered)
{
    QList<SDPCodec> result;
    for (const SDPCodec& codec : agreed) {
        if (offered.contains(codec)) {
            result.append(codec);
        }
    }
    return result;
}

} // namespace

SdpHandler::SdpHandler(
    const QHostAddress& localAddress, const CallSessionPorts& ports, HostInfo& remoteAudio, HostInfo& remoteVideo)
    : m_localAddress(localAddress)
    , m_ports(ports)
    , m_remoteAudio(remoteAudio)
    , m_remoteVideo(remoteVideo)
    , m_localSdp(SDPObject::supportedSDP(localAddress, ports.audioPort()))
    , m_audioCodecs(SDPCodec::SupportedAudioCodecs())
    , m_videoCodecs(SDPCodec::SupportedVideoCodecs())
{
}

// Only stores the peer's description: hasIncomingVideo can answer from it at once, but codecs,
// hold and remote addresses are not taken from it until agreement runs.
SdpHandler::SdpHandler(const QHostAddress& localAddress, const CallSessionPorts& ports, HostInfo& remoteAudio,
    HostInfo& remoteVideo, const SDPObject& incoming)
    : SdpHandler(localAddress, ports, remoteAudio, remoteVideo)
{
    m_incomingSdp = incoming;
}

// Either sign is enough: an audio section that only sends, or the attribute x-moh with exactly the
// value "yes", whatever the audio direction is. An inactive audio section alone does not count as
// hold.
bool SdpHandler::CheckIncomingHold(const SDPObject& incoming)
{
    const SDPMedia audio = incoming.getFirstMediaBy(SDP::SDPMediaType::audio);
    if (audio.isValid() && audio.direction() == SDPMedia::Direction::sendonly) {
        return true;
    }
    const SDPAttribute moh = incoming.getAttributeBy(QStringLiteral("x-moh"));
    return !moh.isNull() && moh.value() == QLatin1String("yes");
}

bool SdpHandler::agreement(const SDPObject& incoming)
{
    // A null description changes nothing and counts as agreed, so the last one received stays in
    // force.
    if (incoming.isNull()) {
        return true;
    }
    m_incomingSdp = incoming;
    m_incomingHold = CheckIncomingHold(incoming);

    // An address missing from the description leaves the one known before in place.
    const HostInfo audioHost = incoming.audioHostInfo();
    if (!audioHost.isNull()) {
        qInfo() << "Incoming audio IP-address updated:" << audioHost.ip().toString() << ":" << audioHost.port();
        m_remoteAudio = audioHost;
    }
    const HostInfo videoHost = incoming.videoHostInfo();
    if (!videoHost.isNull()) {
        qInfo() << "Incoming video IP-address updated:" << videoHost.ip().toString() << ":" << videoHost.port();
        m_remoteVideo = videoHost;
    }

    // A medium the peer does not mention cannot fail the agreement; one it does mention fails it
    // when no codec is shared.
    if (incoming.hasMedia(SDP::SDPMediaType::audio) && !agreeAudio(incoming)) {
        return false;
    }
    if (incoming.hasMedia(SDP::SDPMediaType::video) && !agreeVideo(incoming)) {
        return false;
    }
    // The directions come last because they are written into the media sections that agreeAudio
    // and agreeVideo have just replaced, and because they depend on the hold flag set above.
    updateAudioDirection(incoming);
    updateVideoDirection(incoming);
    return true;
}

bool SdpHandler::agreeAudio(const SDPObject& incoming)
{
    const QList<SDPCodec> offered = incoming.getFirstMediaBy(SDP::SDPMediaType::audio).codecs();
    SDPMedia answer = m_localSdp.getFirstMediaBy(SDP::SDPMediaType::audio);
    if (answer.isNull()) {
        answer = SDPMedia::supportedSDPMediaAudio(m_localAddress, m_ports.audioPort(), SDPMedia::Direction::sendrecv);
    }
    answer.clearCodecs();
    // Has to come before common, which compares whole codecs for equality: changes made to the ids
    // in m_audioCodecs must be in place by then.
    SDPCodec::UpdateMismatchedCodecIds(m_audioCodecs, offered);
    answer.setMediaIP(m_localAddress);
    answer.setMediaPort(m_ports.audioPort());
    for (const SDPCodec& codec : common(m_audioCodecs, offered)) {
        answer.addCodec(codec);
    }
    // Returning here leaves the audio section of m_localSdp as it was, since only the local copy
    // was emptied.
    if (answer.codecs().isEmpty()) {
        return false;
    }
    // The answer names a single audio codec. If ids 0 and 8 are shared and 8 is picked, 0 is
    // removed.
    const SDPCodec picked = SDPCodec::PickPreferredAudioCodec(answer.codecs());
    for (const SDPCodec& codec : answer.codecs()) {
        if (codec.id() != picked.id()) {
            answer.removeCodecBy(codec.id());
        }
    }
    // The edits were made on a copy, so they take effect only by swapping the section. Removing
    // first keeps the old section from standing beside the new one.
    m_localSdp.removeMedia(SDP::SDPMediaType::audio);
    m_localSdp.addMedia(answer);
    return true;
}

bool SdpHandler::agreeVideo(const SDPObject& incoming)
{
    const QList<SDPCodec> offered = incoming.getFirstMediaBy(SDP::SDPMediaType::video).codecs();
    SDPMedia answer = m_localSdp.getFirstMediaBy(SDP::SDPMediaType::video);
    SDPCodec::UpdateMismatchedCodecIds(m_videoCodecs, offered);
    // A section made for the peer's video starts inactive, so that answering does not by itself
    // start sending. updateVideoDirection then raises it to recvonly if the peer sends.
    if (answer.isNull()) {
        m_localSdp.addMedia(
            SDPMedia::supportedSDPMediaVideo(m_localAddress, m_ports.videoPort(), SDPMedia::Direction::inactive));
        answer = m_localSdp.getFirstMediaBy(SDP::SDPMediaType::video);
    } else {
        answer.setMediaIP(m_localAddress);
        answer.setMediaPort(m_ports.videoPort());
    }
    answer.clearCodecs();
    // All shared video codecs stay in the answer, unlike audio, where one is picked.
    for (const SDPCodec& codec : common(m_videoCodecs, offered)) {
        answer.addCodec(codec);
    }
    if (answer.codecs().isEmpty()) {
        return false;
    }
    m_localSdp.removeMedia(SDP::SDPMediaType::video);
    m_localSdp.addMedia(answer);
    return true;
}

void SdpHandler::updateAudioDirection(const SDPObject& incoming)
{
    const SDPMedia audio = incoming.getFirstMediaBy(SDP::SDPMediaType::audio);
    const SDPMedia::Direction peer = audio.isNull() ? SDPMedia::Direction::none : audio.direction();
    SDPMedia::Direction direction = SDPMedia::Direction::none;
    // The order of the tests matters: two-way audio needs both a peer that sends and receives and
    // an active call. Otherwise a hold by the peer alone makes this side listen, and a hold of our
    // own makes it send only. With none of these the direction is none.
    if (peer == SDPMedia::Direction::sendrecv && isCallActive()) {
        direction = SDPMedia::Direction::sendrecv;
    } else if (m_incomingHold && !m_hold) {
        direction = SDPMedia::Direction::recvonly;
    } else if (m_hold) {
        direction = SDPMedia::Direction::sendonly;
    }
    m_localSdp.updateDirection(SDP::SDPMediaType::audio, direction);
}

void SdpHandler::updateVideoDirection(const SDPObject& incoming)
{
    const SDPMedia peerVideo = incoming.getFirstMediaBy(SDP::SDPMediaType::video);
    const SDPMedia::Direction peer = peerVideo.isNull() ? SDPMedia::Direction::none : peerVideo.direction();
    const SDPMedia localVideo = m_localSdp.getFirstMediaBy(SDP::SDPMediaType::video);
    // Read before the switch changes it. No case below turns a side that does not send into one
    // that does, so the peer's description cannot start our video. A side that sends keeps sending
    // while the peer's direction changes: sendrecv becomes sendonly when the peer goes inactive,
    // and sendrecv again when it resumes.
    const bool localSends = !localVideo.isNull() && sends(localVideo.direction());
    const auto video = SDP::SDPMediaType::video;

    switch (peer) {
    case SDPMedia::Direction::none:
        // Tells a video section that carries no direction from a description without video. In the
        // second case the local side keeps its own wish to send.
        if (peerVideo.isValid()) {
            m_localSdp.updateDirection(video, SDPMedia::Direction::none);
        } else {
            m_localSdp.updateDirection(
                video, localSends ? SDPMedia::Direction::sendonly : SDPMedia::Direction::recvonly);
        }
        break;
    case SDPMedia::Direction::sendrecv:
    case SDPMedia::Direction::sendonly:
        if (localSends) {
            m_localSdp.updateDirection(video, SDPMedia::Direction::sendrecv);
        } else {
            m_localSdp.insertOrUpdateDirection(m_localAddress, m_ports, video, SDPMedia::Direction::recvonly);
        }
        break;
    case SDPMedia::Direction::recvonly:
    case SDPMedia::Direction::inactive:
        if (localSends) {
            m_localSdp.updateDirection(video, SDPMedia::Direction::sendonly);
        } else {
            m_localSdp.insertOrUpdateDirection(m_localAddress, m_ports, video, SDPMedia::Direction::inactive);
        }
        break;
    }
}

SDPObject SdpHandler::setHold(bool hold)
{
    // Repeating the current state changes no direction, so a video direction set in the meantime
    // is kept.
    if (hold != m_hold) {
        m_hold = hold;
        if (hold) {
            m_localSdp.updateDirection(SDP::SDPMediaType::audio, SDPMedia::Direction::sendonly);
            m_localSdp.updateDirection(SDP::SDPMediaType::video, SDPMedia::Direction::inactive);
        } else {
            m_localSdp.updateDirection(SDP::SDPMediaType::audio, SDPMedia::Direction::sendrecv);
            // Video comes back as receiving only, even if it was sent before the hold; sending
            // again takes setVideoEnabled(true).
            if (m_localSdp.hasMedia(SDP::SDPMediaType::video)) {
                m_localSdp.updateDirection(SDP::SDPMediaType::video, SDPMedia::Direction::recvonly);
            }
        }
    }
    return m_localSdp;
}

SDPObject SdpHandler::setVideoEnabled(bool enabled)
{
    const auto video = SDP::SDPMediaType::video;
    if (enabled) {
        // Without a description from the peer this is still our own offer, and a two-way video
        // section is added to it. Afterwards the existing section is updated, or inserted if there
        // is none.
        if (m_incomingSdp.isNull()) {
            m_localSdp.addMedia(
                SDPMedia::supportedSDPMediaVideo(m_localAddress, m_ports.videoPort(), SDPMedia::Direction::sendrecv));
        } else {
            m_localSdp.insertOrUpdateDirection(m_localAddress, m_ports, video, SDPMedia::Direction::sendrecv);
        }
    } else {
        // Turning video off stops only our half: sendrecv falls to recvonly and the peer's picture
        // goes on, while sendonly has nothing left and becomes inactive.
        const SDPMedia current = m_localSdp.getFirstMediaBy(video);
        m_localSdp.updateDirection(video,
            current.direction() == SDPMedia::Direction::sendrecv ? SDPMedia::Direction::recvonly
                                                                 : SDPMedia::Direction::inactive);
    }
    return m_localSdp;
}

// agreeAudio leaves one codec in the local description; adding the supported ones again lets the
// next offer give the peer the full choice.
SDPObject SdpHandler::resetAudioCodecs()
{
    SDPMedia audio = m_localSdp.getFirstMediaBy(SDP::SDPMediaType::audio);
    for (const SDPCodec& codec : SDPCodec::SupportedAudioCodecs()) {
        audio.addCodec(codec);
    }
    m_localSdp.removeMedia(SDP::SDPMediaType::audio);
    m_localSdp.addMedia(audio);
    return m_localSdp;
}

bool SdpHandler::hasIncomingVideo() const
{
    return sendsVideo(m_incomingSdp);
}

// Tells what the local description declares, sendrecv or sendonly, not whether the peer accepts
// it.
bool SdpHandler::hasOutgoingVideo() const
{
    return sendsVideo(m_localSdp);
}
