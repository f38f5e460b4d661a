#pragma once

#include "AV/Codecs/Codec.h"
#include "AV/Media/CallPortReservation.h"
#include "Calls/SdpHandler.h"
#include "Types/Calls/CallSessionPorts.h"
#include "Types/Calls/HostInfo.h"
#include "Types/Calls/SDPObject.h"

#include <QAudioDeviceInfo>
#include <QHostAddress>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QSqlDatabase>
#include <QThread>

#include <memory>

class CallManager;
class QSocketNotifier;
class QTimer;

namespace AV {
class AudioMediaObject;
class VideoMediaObject;
} // namespace AV
namespace Kestrune::Environment {
class XIMSSAgent;
}

/// A headless calls client: the real agent of one account with its calls plug-in, a
/// negotiation per call and the call's audio on a media thread of its own; no windows.
///
/// It does what its script says, line by line on standard input (the script stands for the
/// user: nothing is answered without an "answer"):
///   call ADDRESS   starts an audio call
///   videocall ADDRESS  starts a call with video (the camera: the first one listed, the
///                  test-pattern camera where MAERLUNE_TEST_CAMERA is set)
///   answer         answers the ringing call (with video when it offers video)
///   share          sends the first screen instead of the camera (before the call starts)
///   reject CODE    rejects the ringing call with a SIP code
///   hangup         ends the call
///   quit           signs out and ends
/// and tells what happens as lines on standard output, each beginning with "@@ ":
///   SIGNEDIN, INCOMING leg peer, RINGING leg, CONNECTED leg codec, MEDIA port, STREAM port,
///   DISCONNECTED leg code, LOGGED peer type (a record of the call log read), ERROR text,
///   BYE; with video also VIDEO port (the video media started), and once a second while frames
///   come FRAMES count last WxH latency all (the test-pattern frames shown: how many, the last
///   frame number read, the size, the milliseconds from the pattern's send time; then every
///   frame shown, a shared screen's too).
class CallDriver : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        QString host = QStringLiteral("127.0.0.1");
        quint16 port = 0;
        QString login;
        QString password;
        QString domain = QStringLiteral("example.test");
        QString microphone = QStringLiteral("default");
        QString speaker = QStringLiteral("default");
        QString databaseDir;
    };

    explicit CallDriver(Options options, QObject* parent = nullptr);
    ~CallDriver() override;

    /// Opens the accounts database and signs in; false when the database does not open.
    bool start();

    /// One line of the script.
    void command(const QString& line);

    static void say(const QString& line);

private:
    /// One call: its negotiation and its media.
    struct Call
    {
        QString leg;
        QString peer;
        bool incoming = false;
        bool connected = false;
        bool ended = false;
        CallSessionPorts ports;
        AV::CallPortReservation reservation;
        HostInfo remoteAudio;
        HostInfo remoteVideo;
        QHostAddress localAddress;
        std::unique_ptr<SdpHandler> sdp;
        SDPObject offer; ///< the peer's offer of an incoming call
        QThread thread;
        QPointer<AV::AudioMediaObject> media;
        bool video = false;
        QThread videoThread;
        QPointer<AV::VideoMediaObject> videoMedia;
        QSize incomingResolution;
        int frames = 0; ///< frames whose test pattern was read
        int allFrames = 0;
        int reportedFrames = 0;
        quint32 lastFrame = 0;
        qint64 latencyMs = -1;
    };

    void attach();
    /// Chooses the call's ports and holds them until its media start.
    static void choosePorts(Call& call);
    void startCall(const QString& address, bool video = false);
    void answer();
    void hangUp();
    /// Starts the call's media on the agreement; false (the call ends with 415) without a
    /// common audio codec.
    bool startMedia(Call& call, const SDPObject& peerSdp);
    /// Starts the call's video when both agreed on VP8 and the peer has a video port.
    void startVideo(Call& call);
    /// Reads the test pattern of one received frame.
    void videoFrame(const QString& leg, const QByteArray& rgb);
    void reportFrames();
    void endCall(const QString& leg);
    void quit();
    void finishQuit();
    Call* ringing();
    Call* current();

    void onIncoming(const QString& leg, const QString& peer, const QString& displayName, const SDPObject& sdp);
    void onConnected(const QString& leg, const QString& peer, const SDPObject& sdp);
    void onAccepted(const QString& leg);
    void onDisconnected(const QString& leg, const QString& errorText, int code);

    Options m_options;
    QSqlDatabase m_accounts;
    std::unique_ptr<Kestrune::Environment::XIMSSAgent> m_agent;
    CallManager* m_calls = nullptr;
    QAudioDeviceInfo m_microphone;
    QAudioDeviceInfo m_speaker;
    std::map<QString, std::unique_ptr<Call>> m_sessions;
    QSocketNotifier* m_input = nullptr;
    QByteArray m_pendingInput;
    bool m_signedIn = false;
    bool m_quitting = false;
    bool m_finished = false;
    bool m_shareScreen = false;
    QTimer* m_frameReport = nullptr;
};
