#pragma once

#include "AV/Codecs/AudioFormat.h"
#include "AV/Codecs/Codec.h"
#include "AV/Media/AudioPathTimes.h"
#include "AV/Media/PeerSource.h"
#include "Calls/PlaybackQueue.h"

#include <QAudioDeviceInfo>
#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class AudioInput;
class AudioOutput;
class QTimer;
class QUdpSocket;

namespace AV {

class AudioStreamer;
class ConsentGate;
class MediaConsent;

/// The audio of one call between the local devices and the network: the RTP socket, the
/// microphone and speaker, and the streamer between them.
///
/// The call session moves it to a thread of its own and drives it only through queued
/// invocations of its slots; everything inside runs on that thread with direct connections
/// and no locks. The devices are made, stopped and deleted on that thread only; the object
/// itself is deleted there too, when its thread finishes. stop() may come any number of
/// times, also from within a device's own teardown.
///
/// What arrives on the socket is data. A datagram counts only when it comes from the
/// negotiated address, is whole RTP of a negotiated audio payload type and comes from the
/// peer's port by the rule of PeerSource (the negotiated port first, another only while that
/// one is silent, and then only for the peer's own SSRC). Another sender on the peer's host, or
/// one that forges its address, can neither take the outgoing audio from the peer nor reach
/// the decoder. A port that cannot be bound is reported through error() (the call then has
/// no audio, and says so).
///
/// Audio goes only to an address HostInfo::isMediaDestination() admits, and the microphone
/// only while the peer answers there (MediaConsent): until the peer has been heard, and a few
/// seconds after it was last heard, only a silence packet a second goes out, which opens the
/// peer's way back and tells it the call's port.
class AudioMediaObject : public QObject
{
    Q_OBJECT

public:
    /// The interval of silence packets while there is no microphone.
    static constexpr int SilenceIntervalMs = 250;
    /// The capture block.
    static constexpr int FrameMs = 20;
    /// How long the port a stream comes from stays silent before a stream elsewhere is taken.
    static constexpr qint64 SourceQuietMs = PeerSource::QuietMs;

    explicit AudioMediaObject(QObject* parent = nullptr);
    ~AudioMediaObject() override;

    /// The bound local port; 0 without a socket.
    quint16 localPort() const { return m_localPort; }
    /// Where packets go now; 0 until known.
    quint16 remotePort() const { return m_remotePort; }
    /// Shares the call's record of what the peer answers (the video of the call uses the
    /// same); call before the object moves to its thread. Without one, the object keeps its
    /// own.
    void setConsent(const std::shared_ptr<MediaConsent>& consent);
    const std::shared_ptr<MediaConsent>& consent() const { return m_consent; }
    /// What the speaker's queue did since the speaker started (nothing without one); on the
    /// object's thread.
    PlaybackQueue::Counts playoutCounts() const;
    /// Where the time of the audio went since its start (on the object's own thread).
    AudioPathTimes pathTimes() const { return m_times; }

public Q_SLOTS:
    /// Sends one 20 ms silence packet; nothing before the first start().
    void sendSilence();
    void setSpeaker(const QAudioDeviceInfo& deviceInfo);
    void setMicrophone(const QAudioDeviceInfo& deviceInfo);
    /// Stops what runs, binds @p localPort (0: no socket), opens the devices (a null device:
    /// none) and starts a new stream to @p remoteAddress and @p remotePort (0: learned from
    /// the peer's first valid packet). Without outgoing audio (a held call) or a microphone,
    /// silence is sent.
    void start(const QAudioDeviceInfo& speakerInfo, const QAudioDeviceInfo& microphoneInfo,
        const QHostAddress& remoteAddress, uint16_t remotePort, uint16_t localPort, bool hasOutgoingAudio,
        Codec::Type type, CodecValues codecValues);
    /// Takes effect with the next captured block.
    void setMute(bool isMuted);
    /// Closes the devices (and tells where the time of the audio went, stage by stage); the
    /// socket and the streamer stay until the next start().
    void stop();

Q_SIGNALS:
    /// A failure of the call's audio: the socket's error code and text when the local port
    /// cannot be bound.
    void error(int errorCode, const QString& errorText);
    /// The local port was bound.
    void bound(quint16 localPort);
    /// The first valid packet of the peer arrived (once per object).
    void streamStarted(const QHostAddress& address, quint16 port);

private Q_SLOTS:
    void sendAudioData();
    void onRtpReadyRead();
    void audioEnpacked(const QByteArray& packet);

private:
    void initSocket(const QHostAddress& remoteAddress, quint16 remotePort, quint16 localPort);
    /// Opens the speaker; m_deviceFormat becomes its format (float, rate, channels), all
    /// zeros without an output.
    void initSpeaker(const QAudioDeviceInfo& device);
    void initMicrophone(const QAudioDeviceInfo& device, Codec::Type type);
    void startSilenceTimer();
    bool fromRemoteAddress(const QHostAddress& sender) const;

    QUdpSocket* m_socket = nullptr;
    QHostAddress m_remoteAddress;
    quint16 m_remotePort = 0;
    quint16 m_localPort = 0;
    bool m_streamSeen = false;
    PeerSource m_source { QStringLiteral("audio") };
    /// Whether m_remoteAddress may take media at all.
    bool m_sendable = false;
    std::shared_ptr<MediaConsent> m_consent;
    std::unique_ptr<ConsentGate> m_gate;
    QAudioDeviceInfo m_speakerDevice;
    AudioOutput* m_output = nullptr;
    QAudioDeviceInfo m_microphoneDevice;
    AudioInput* m_input = nullptr;
    int m_frameBytes = 0;
    QByteArray m_captureBuffer;
    AudioStreamer* m_streamer = nullptr;
    Codec::Type m_codec = Codec::unspecified;
    CodecValues m_codecValues;
    bool m_hasOutgoingAudio = false;
    bool m_muted = false;
    std::unique_ptr<QTimer> m_silenceTimer;
    AudioFormat m_deviceFormat;
    QElapsedTimer m_clock;
    AudioPathTimes m_times;
};

} // namespace AV
