/*
 * Carries a call's video between the capture device, the streamer and a pair of UDP sockets for
 * RTP and RTCP. Captured frames hop from the device's thread to this object's, where the streamer
 * codes them and hands packets back through direct connections to be written, if the consent
 * object lets them go. Datagrams coming in are filtered by address and by source before they add
 * to the consent or reach the streamer. A timer repeats handshakes and empty packets until both
 * ends have been heard. start() may be called again: it stops the last run and sets up the sockets
 * anew.
 */
#include "AV/Media/VideoMediaObject.h"

#include "AV/Camera/IVideoCaptureDevice.h"
#include "AV/Media/MediaConsent.h"
#include "AV/Rtp/RtpHeader.h"
#include "AV/Streaming/VideoStreamer.h"
#include "Settings/ApplicationSettings.h"
#include "Types/Calls/HostInfo.h"

#include <QDebug>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>
#include <QtEndian>

namespace AV {

// One byte is too short to hold an SSRC, so onRtcpReadyRead() takes it as SSRC 0.
const QByteArray VideoMediaObject::Handshake(1, '\x7F');

VideoMediaObject::VideoMediaObject(QObject* parent)
    : QObject(parent)
    , m_consent(std::make_shared<MediaConsent>())
    , m_rtpGate(std::make_unique<ConsentGate>())
    , m_rtcpGate(std::make_unique<ConsentGate>())
{
    // Qt needs these types registered by name before it can carry them as arguments over queued
    // connections between threads.
    qRegisterMetaType<QMap<Codec::Type, int>>("QMap<Codec::Type,int>");
    qRegisterMetaType<CodecValues>("CodecValues");
    qRegisterMetaType<Codec::Type>("Codec::Type");
    qRegisterMetaType<QHostAddress>("QHostAddress");
    qRegisterMetaType<uint16_t>("uint16_t");
    registerVideoDeviceTypes();
}

VideoMediaObject::~VideoMediaObject()
{
    // The capture ends first: no frame of its thread reaches this object any more.
    if (m_device) {
        m_device->stop();
        m_device->disconnect(this);
    }
    m_device.reset();
    // The streamer goes before the sockets because its packet signals are connected directly to
    // the slots that write to them.
    delete m_streamer;
    m_streamer = nullptr;
    delete m_checkTimer;
    // The object may be destroyed on another thread than its own once that one ended: the
    // sockets' last state changes must not look for this object's thread on their way out.
    for (QUdpSocket* socket : { m_rtcpSocket, m_rtpSocket }) {
        if (socket) {
            socket->disconnect(this);
        }
    }
    delete m_rtcpSocket;
    delete m_rtpSocket;
}

// A null pointer is ignored, so m_consent can be used without a check elsewhere. start() arms the
// object that is set at that moment, so a shared one has to be set before it.
void VideoMediaObject::setConsent(const std::shared_ptr<MediaConsent>& consent)
{
    if (consent) {
        m_consent = consent;
    }
}

bool VideoMediaObject::isChecking() const
{
    return m_checkTimer && m_checkTimer->isActive();
}

VideoMode VideoMediaObject::storedVideoMode()
{
    const QMap<QString, QVariant> stored
        = ApplicationSettings::instance()->readMap<QString, QVariant>(QStringLiteral("MediaDevices"));
    const QVariant mode = stored.value(QStringLiteral("VideoMode"));
    // canConvert() also accepts values of other types that merely convert, so the exact type is
    // compared too; a missing or foreign value gives a default VideoMode.
    return mode.canConvert<VideoMode>() && mode.userType() == qMetaTypeId<VideoMode>() ? mode.value<VideoMode>()
                                                                                       : VideoMode();
}

void VideoMediaObject::initDevice(const CameraInfo& info)
{
    installDevice(IVideoCaptureDevice::cameraByInfo(info, storedVideoMode()));
    if (!m_device) {
        qWarning() << "The camera" << info.deviceId << "cannot be opened: the call sends no picture";
        Q_EMIT captureFailed(QStringLiteral("no camera %1").arg(info.deviceId));
    }
}

void VideoMediaObject::initDevice(const ScreenInfo& info)
{
    installDevice(IVideoCaptureDevice::screenByInfo(info, VideoMode { QSize(0, 720), 30 }));
    if (!m_device) {
        qWarning() << "The screen" << info.id << "cannot be shared: the call sends no picture";
        Q_EMIT captureFailed(QStringLiteral("no screen %1").arg(info.id));
    }
}

// Swaps the capture device. The old one is stopped and disconnected first, since another holder of
// the shared pointer could keep it alive and its frames would still come here. A null device
// leaves the call without a picture, and the callers report that. A device set before start()
// waits for it, while one set during a call with outgoing video starts at once.
void VideoMediaObject::installDevice(const QSharedPointer<IVideoCaptureDevice>& device)
{
    if (m_device) {
        m_device->stop();
        m_device->disconnect(this);
    }
    m_device = device;
    if (!m_device) {
        return;
    }
    // Frames come on the device's thread. At most MaxQueuedFrames wait for this thread: when
    // the coder falls behind, newer frames are dropped rather than queued without bound.
    connect(
        m_device.data(), &IVideoCaptureDevice::frameYuvReady, this,
        [this](const QByteArray& frame, const QSize& resolution) { queueFrame(frame, resolution, false); },
        Qt::DirectConnection);
    connect(
        m_device.data(), &IVideoCaptureDevice::frameRgbReady, this,
        [this](const QByteArray& frame, const QSize& resolution) { queueFrame(frame, resolution, true); },
        Qt::DirectConnection);
    if (m_hasOutgoingVideo) {
        m_device->start();
    }
}

void VideoMediaObject::queueFrame(const QByteArray& frame, const QSize& resolution, bool rgb)
{
    // The place is taken first and given back if there was none, so that the test and the count
    // are one atomic step. The call returns the value before the addition: were the limit 2, a
    // third frame would read 2 and be dropped.
    if (m_queuedFrames.fetchAndAddOrdered(1) >= MaxQueuedFrames) {
        m_queuedFrames.fetchAndSubOrdered(1);
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this, frame, resolution, rgb]() {
            // The place is given back before coding and ahead of the early return. A frame dropped
            // below without doing so would use it up for good, and after MaxQueuedFrames of them
            // no picture would pass.
            m_queuedFrames.fetchAndSubOrdered(1);
            // Until the peer answers at its address (and once it has gone quiet there) the
            // camera's picture stays here; the handshakes and empty packets still go.
            if (!m_streamer || !m_consent->isFresh(m_remoteAddress)) {
                return;
            }
            if (rgb) {
                m_streamer->sendRgb(m_videoCodec, frame, resolution);
            } else {
                m_streamer->sendYuv(m_videoCodec, frame, resolution);
            }
        },
        Qt::QueuedConnection);
}

// Begins or restarts the media towards an address. The sockets are set up before the camera
// starts, so that the first coded packets find them. With neither direction wanted, it returns
// before the camera and the timer are started.
void VideoMediaObject::start(const QHostAddress& remoteAddress, uint16_t remoteRtpPort, uint16_t localRtpPort,
    bool hasIncomingVideo, bool hasOutgoingVideo, Codec::Type videoCodec, CodecValues codecValues)
{
    stop();
    qInfo() << "Video media object start..." << hasIncomingVideo << hasOutgoingVideo;
    m_hasIncomingVideo = hasIncomingVideo;
    m_hasOutgoingVideo = hasOutgoingVideo;
    setUpSockets(remoteAddress, remoteRtpPort, localRtpPort);
    // The streamer outlives stop() and is used again by later starts, so its signals are connected
    // once and no packet is sent twice.
    if (!m_streamer) {
        m_streamer = new VideoStreamer(codecValues);
        connect(
            m_streamer, &VideoStreamer::incomingFrame, this, &VideoMediaObject::incomingFrame, Qt::DirectConnection);
        connect(m_streamer, &VideoStreamer::resolutionChanged, this, &VideoMediaObject::resolutionChanged,
            Qt::DirectConnection);
        connect(
            m_streamer, &VideoStreamer::outgoingFrame, this, &VideoMediaObject::outgoingFrame, Qt::DirectConnection);
        connect(m_streamer, &VideoStreamer::packedRtp, this, &VideoMediaObject::onRtpPacked, Qt::DirectConnection);
        connect(m_streamer, &VideoStreamer::packedRtcp, this, &VideoMediaObject::onRtcpPacked, Qt::DirectConnection);
    }
    m_streamer->reset();
    m_videoCodec = videoCodec;
    if (!hasIncomingVideo && !hasOutgoingVideo) {
        return;
    }
    if (m_device && hasOutgoingVideo) {
        m_device->start();
    }
    delete m_checkTimer;
    m_checkTimer = new QTimer;
    connect(m_checkTimer, &QTimer::timeout, this, &VideoMediaObject::onCheckStreams);
    m_checkTimer->start(CheckIntervalMs);
    qInfo() << "Video media object started";
}

// Halts the check timer and the camera. The sockets and the streamer stay until setUpSockets() or
// the destructor replaces or deletes them, so datagrams can still be read after this.
void VideoMediaObject::stop()
{
    qInfo() << "Video media object stop...";
    if (m_checkTimer) {
        m_checkTimer->stop();
    }
    delete m_checkTimer;
    m_checkTimer = nullptr;
    if (m_device) {
        m_device->stop();
    }
    m_videoCodec = Codec::unspecified;
}

void VideoMediaObject::setUpSockets(const QHostAddress& remoteAddress, quint16 remoteRtpPort, quint16 localRtpPort)
{
    // This has to be compared before m_remoteAddress is overwritten below; afterwards each restart
    // would look like the same host, and a new peer's stream would be judged by the old one's
    // SSRC.
    const bool sameHost = remoteAddress.isEqual(m_remoteAddress, QHostAddress::TolerantConversion);
    m_rtpSource.restart(remoteRtpPort, sameHost);
    // RTCP uses the port after RTP, so 5004 gives 5005. A port of 0 stays 0, as 1 would be taken
    // for a port that the description names.
    m_rtcpSource.restart(remoteRtpPort == 0 ? 0 : quint16(remoteRtpPort + 1), sameHost);
    m_remoteAddress = remoteAddress;
    m_sendable = HostInfo::isMediaDestination(remoteAddress);
    // The time without an answer starts to count only if packets can really go out: the
    // destination is allowed and has a port.
    if (m_sendable && remoteRtpPort != 0) {
        m_consent->arm(remoteAddress);
    } else if (!remoteAddress.isNull() && !m_sendable) {
        qWarning() << "No video is sent to" << remoteAddress.toString() << ": no media may go there";
    }
    m_remoteRtpPort = remoteRtpPort;
    m_remoteRtcpPort = quint16(remoteRtpPort + 1);
    m_localRtpPort = localRtpPort;
    m_localRtcpPort = quint16(localRtpPort + 1);
    // Without a remote port there is no video to exchange, so both sockets are closed and their
    // local ports are freed.
    if (remoteRtpPort == 0) {
        delete m_rtpSocket;
        m_rtpSocket = nullptr;
        delete m_rtcpSocket;
        m_rtcpSocket = nullptr;
        return;
    }
    // The old socket is deleted before the new one binds, because a restart on the same local port
    // would otherwise find it taken.
    delete m_rtpSocket;
    m_rtpSocket = new QUdpSocket;
    connect(m_rtpSocket, &QAbstractSocket::stateChanged, this,
        [](QAbstractSocket::SocketState state) { qInfo() << "Video RTP socket state changed:" << state; });
    const bool rtpBound = m_rtpSocket->bind(QHostAddress::Any, m_localRtpPort);
    qInfo() << "Video RTP socket bind result" << rtpBound << "with port" << m_localRtpPort;
    if (!rtpBound) {
        delete m_rtpSocket;
        m_rtpSocket = nullptr;
        return;
    }
    delete m_rtcpSocket;
    m_rtcpSocket = new QUdpSocket;
    connect(m_rtcpSocket, &QAbstractSocket::stateChanged, this,
        [](QAbstractSocket::SocketState state) { qInfo() << "Video RTCP socket state changed:" << state; });
    const bool rtcpBound = m_rtcpSocket->bind(QHostAddress::Any, m_localRtcpPort);
    qInfo() << "Video RTCP socket bind result" << rtcpBound << "with port" << m_localRtcpPort;
    if (!rtcpBound) {
        delete m_rtcpSocket;
        m_rtcpSocket = nullptr;
        return;
    }
    connect(m_rtpSocket, &QUdpSocket::readyRead, this, &VideoMediaObject::onRtpReadyRead, Qt::DirectConnection);
    connect(m_rtcpSocket, &QUdpSocket::readyRead, this, &VideoMediaObject::onRtcpReadyRead, Qt::DirectConnection);
    // New sockets begin the handshake again. If these flags kept their values from the last run,
    // onCheckStreams() would stop at its first tick without having opened the path to the new
    // destination.
    m_rtpReceived = false;
    m_rtcpReceived = false;
    m_rtcpAnswered = false;
}

bool VideoMediaObject::fromRemoteAddress(const QHostAddress& sender) const
{
    // The sockets listen on both families: an IPv4 sender may come in its mapped form.
    return sender.isEqual(m_remoteAddress, QHostAddress::TolerantConversion);
}

void VideoMediaObject::onRtpReadyRead()
{
    // Without a streamer the value is -1, which matches no RTP payload number, so nothing counts
    // as video then.
    const int vp8 = m_streamer ? m_streamer->payloadType(Codec::vp8) : -1;
    // All waiting datagrams are read in one go, since QUdpSocket does not signal readyRead again
    // while one is left unread. The pointer is tested on each pass, so the loop ends if the socket
    // is deleted during it.
    while (m_rtpSocket && m_rtpSocket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_rtpSocket->receiveDatagram();
        if (!datagram.isValid() || !fromRemoteAddress(datagram.senderAddress())) {
            continue;
        }
        const QByteArray data = datagram.data();
        const RtpHeader header = RtpHeader::fromByteArray(data);
        // A header longer than the datagram means it was cut short. Equal sizes pass: that is an
        // empty packet, which is credited below but proves nothing.
        if (header.version() != 2 || header.size() > data.size()) {
            continue; // no RTP: neither the port nor the streamer learn from it
        }
        if (!m_rtpSource.accepts(quint16(datagram.senderPort()), header.ssrc())) {
            continue; // another sender on the peer's host
        }
        // Replies go to the port the stream really comes from, which behind a translating router
        // may differ from the one in the description.
        m_remoteRtpPort = m_rtpSource.port();
        if (!m_rtpReceived) {
            m_rtpReceived = true;
            qInfo() << "Getting an video stream from " << datagram.senderAddress().toString() << datagram.senderPort()
                    << "...";
        }
        // The peer's empty packets open the path; only its video proves it.
        if (header.payloadType() == vp8 && header.size() < data.size()) {
            m_consent->heard(datagram.senderAddress(), data.size());
        } else {
            m_consent->received(datagram.senderAddress(), data.size());
        }
        // Without incoming video the peer's camera is off: what still comes of its stream (in
        // flight, or until the peer's media start over) shows nothing.
        if (m_streamer && m_hasIncomingVideo) {
            m_streamer->depackRtp(data);
        }
    }
}

void VideoMediaObject::onRtcpReadyRead()
{
    while (m_rtcpSocket && m_rtcpSocket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_rtcpSocket->receiveDatagram();
        if (!datagram.isValid() || !fromRemoteAddress(datagram.senderAddress())) {
            continue;
        }
        const QByteArray data = datagram.data();
        // The sender's SSRC follows the first word; the handshake carries none.
        const quint32 ssrc = data.size() >= 8 ? qFromBigEndian<quint32>(data.constData() + 4) : 0;
        // A handshake teaches SSRC 0 and the first real report brings another one. That change is
        // accepted as long as both come from the same port.
        if (!m_rtcpSource.accepts(quint16(datagram.senderPort()), ssrc)) {
            continue;
        }
        m_remoteRtcpPort = m_rtcpSource.port();
        m_rtcpReceived = true;
        // RTCP may be answered but proves nothing: a sender of handshakes now and then would
        // have the camera otherwise.
        m_consent->received(datagram.senderAddress(), data.size());
        if (m_streamer) {
            m_streamer->depackRtcp(data);
        }
    }
}

// Decides for both sockets whether a packet may go. An address that is no media destination gets
// nothing, not even a probe. Each gate times its own probes, but the credit they spend is kept by
// address in the shared consent object, so RTP and RTCP draw on the same sum.
bool VideoMediaObject::maySend(ConsentGate& gate, qint64 bytes)
{
    if (!m_sendable) {
        return false;
    }
    // Read before allows(), which overwrites it. Comparing the two values logs the loss of
    // freshness once instead of for each packet held back, and testing for the RTP gate keeps RTCP
    // from logging it a second time.
    const bool wasFresh = gate.wasFresh();
    const bool allowed = gate.allows(*m_consent, m_remoteAddress, bytes);
    if (wasFresh && !gate.wasFresh() && &gate == m_rtpGate.get()) {
        qWarning() << "Nothing heard from" << m_remoteAddress.toString() << "for" << m_consent->freshMs()
                   << "ms: video sending stopped";
    }
    return allowed;
}

void VideoMediaObject::onRtpPacked(const QByteArray& rtpPacket)
{
    if (!m_rtpSocket || !maySend(*m_rtpGate, rtpPacket.size())) {
        return;
    }
    if (m_rtpSocket->writeDatagram(rtpPacket, m_remoteAddress, m_remoteRtpPort) <= 0) {
        qWarning() << "Video RTP send (" << m_remoteAddress << m_remoteRtpPort
                   << ")failed! Socket error: " << m_rtpSocket->errorString();
    }
}

void VideoMediaObject::onRtcpPacked(const QByteArray& rtcpPacket)
{
    if (!m_rtcpSocket || !maySend(*m_rtcpGate, rtcpPacket.size())) {
        return;
    }
    if (m_rtcpSocket->writeDatagram(rtcpPacket, m_remoteAddress, m_remoteRtcpPort) <= 0) {
        qWarning() << "Video RTCP send (" << m_remoteAddress << m_remoteRtcpPort
                   << ")failed! Socket error: " << m_rtcpSocket->errorString();
        return;
    }
    // A packet counts as an answer only if the peer was heard before it was sent. One sent earlier
    // may have been lost on a path that was not open yet, so it leaves this false and the
    // handshakes go on.
    m_rtcpAnswered = m_rtcpReceived;
}

// Runs at each tick of the check timer until the paths are open. Say nothing has come yet: the
// first tick sends a handshake that counts as no answer. The peer's own then arrives, and the next
// tick's handshake, if it is let through and written, sets m_rtcpAnswered, so a sending end stops
// the timer in that same tick.
void VideoMediaObject::onCheckStreams()
{
    if (!m_hasIncomingVideo && !m_hasOutgoingVideo) {
        m_checkTimer->stop();
        return;
    }
    // An end that only receives sends no video that would open the RTP path from its side, so
    // empty packets do it until the first RTP packet is accepted.
    if (m_hasIncomingVideo && !m_hasOutgoingVideo && !m_rtpReceived && m_streamer) {
        m_streamer->sendEmpty();
    }
    if (!(m_rtcpReceived && m_rtcpAnswered)) {
        qInfo() << "Send RTCP handshake to port" << m_remoteRtcpPort << "...";
        onRtcpPacked(Handshake);
    }
    // An end that only receives goes on until video has arrived, even after the RTCP handshake is
    // complete, because the empty packets above depend on this timer.
    if (m_rtcpReceived && m_rtcpAnswered && (m_hasOutgoingVideo || m_rtpReceived)) {
        m_checkTimer->stop();
    }
}

} // namespace AV
