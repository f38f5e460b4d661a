#pragma once

#include "AV/Camera/VideoDevices.h"
#include "AV/Codecs/Codec.h"
#include "AV/Media/PeerSource.h"

#include <QAtomicInt>
#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QSharedPointer>
#include <QSize>

#include <cstdint>
#include <memory>

class QTimer;
class QUdpSocket;

namespace AV {

class ConsentGate;
class IVideoCaptureDevice;
class MediaConsent;
class VideoStreamer;

/// The video of one call: the RTP socket on the local video port and the RTCP socket on the
/// next one, the capture device (camera or screen) and the streamer between them. It opens
/// the path to the peer with one-byte RTCP handshakes (0x7F) until RTCP has flowed both ways
/// and, while it expects video but sends none, with empty RTP packets every 250 ms.
///
/// The call session moves it to a thread of its own and drives it only through queued
/// invocations of initDevice() and start(); everything it creates lives on that thread.
/// What arrives is data: datagrams from any address but the peer's are dropped, and of the
/// peer's address only those from the peer's ports by the rule of PeerSource (the negotiated
/// port first, another only while that one is silent, and then only for the peer's own SSRC),
/// so another sender on the peer's host neither takes the picture nor moves where video goes.
/// Without incoming video (the peer's camera is off) no RTP reaches the streamer. Video goes
/// only to an address
/// HostInfo::isMediaDestination() admits, and only while the peer answers there (MediaConsent,
/// shared with the call's audio): otherwise no more than a probe a second leaves each socket,
/// and no picture of the camera. A capture stops with stop() and with the object.
class VideoMediaObject : public QObject
{
    Q_OBJECT

public:
    static constexpr int CheckIntervalMs = 250;
    /// Captured frames that may wait for the media thread; later ones are dropped.
    static constexpr int MaxQueuedFrames = 2;
    /// The handshake datagram.
    static const QByteArray Handshake;

    explicit VideoMediaObject(QObject* parent = nullptr);
    ~VideoMediaObject() override;

    Q_INVOKABLE void initDevice(const CameraInfo& info);
    Q_INVOKABLE void initDevice(const ScreenInfo& info);
    Q_INVOKABLE void start(const QHostAddress& remoteAddress, uint16_t remoteRtpPort, uint16_t localRtpPort,
        bool hasIncomingVideo, bool hasOutgoingVideo, Codec::Type videoCodec, CodecValues codecValues);
    void stop();

    /// The camera mode kept in the settings group "MediaDevices" ("VideoMode"); -1 x -1 at 0
    /// when none is kept.
    static VideoMode storedVideoMode();
    /// The streamer (null before the first start), for inspection.
    VideoStreamer* streamer() const { return m_streamer; }
    IVideoCaptureDevice* captureDevice() const { return m_device.data(); }
    bool isChecking() const;
    /// Shares the call's record of what the peer answers; call before the object moves to its
    /// thread. Without one, the object keeps its own.
    void setConsent(const std::shared_ptr<MediaConsent>& consent);
    const std::shared_ptr<MediaConsent>& consent() const { return m_consent; }

Q_SIGNALS:
    void incomingFrame(const QByteArray& rgb24Frame);
    void outgoingFrame(const QByteArray& rgb24Frame);
    void resolutionChanged(const QSize& incomingResolution, const QSize& outgoingResolution);
    /// The capture source chosen by initDevice() cannot be opened (no such camera or screen):
    /// the call's video carries no picture of ours.
    void captureFailed(const QString& reason);

private Q_SLOTS:
    void onRtpReadyRead();
    void onRtcpReadyRead();
    void onRtpPacked(const QByteArray& rtpPacket);
    void onRtcpPacked(const QByteArray& rtcpPacket);
    void onCheckStreams();

private:
    void setUpSockets(const QHostAddress& remoteAddress, quint16 remoteRtpPort, quint16 localRtpPort);
    void installDevice(const QSharedPointer<IVideoCaptureDevice>& device);
    /// On the device's thread: hands the frame to this thread unless MaxQueuedFrames wait.
    void queueFrame(const QByteArray& frame, const QSize& resolution, bool rgb);
    bool fromRemoteAddress(const QHostAddress& sender) const;
    bool maySend(ConsentGate& gate, qint64 bytes);

    QUdpSocket* m_rtpSocket = nullptr;
    QUdpSocket* m_rtcpSocket = nullptr;
    QHostAddress m_remoteAddress;
    quint16 m_remoteRtpPort = 0;
    quint16 m_remoteRtcpPort = 0;
    quint16 m_localRtpPort = 0;
    quint16 m_localRtcpPort = 0;
    bool m_rtpReceived = false;
    bool m_rtcpReceived = false;
    bool m_rtcpAnswered = false;
    QTimer* m_checkTimer = nullptr;
    bool m_hasIncomingVideo = false;
    bool m_hasOutgoingVideo = false;
    QSharedPointer<IVideoCaptureDevice> m_device;
    VideoStreamer* m_streamer = nullptr;
    Codec::Type m_videoCodec = Codec::unspecified;
    QAtomicInt m_queuedFrames { 0 };
    bool m_sendable = false;
    PeerSource m_rtpSource { QStringLiteral("video") };
    PeerSource m_rtcpSource { QStringLiteral("video RTCP") };
    std::shared_ptr<MediaConsent> m_consent;
    std::unique_ptr<ConsentGate> m_rtpGate;
    std::unique_ptr<ConsentGate> m_rtcpGate;
};

} // namespace AV
