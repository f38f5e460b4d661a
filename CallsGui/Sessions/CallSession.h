#pragma once

#include "AV/Codecs/Codec.h"
#include "AV/Media/CallPortReservation.h"
#include "Calls/SdpHandler.h"
#include "Types/Calls/CallHelpers.h"
#include "Types/Calls/CallSessionPorts.h"
#include "Types/Calls/HostInfo.h"
#include "Types/Calls/SDPObject.h"
#include "Types/Contacts/Peer.h"

#include <QAudioDeviceInfo>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QSize>
#include <QThread>
#include <QTime>
#include <QTimer>

#include <memory>

class CallManager;
class CameraInfo;

namespace AV {
class AudioMediaObject;
class MediaConsent;
class VideoMediaObject;
} // namespace AV

namespace Calls {
Q_NAMESPACE

/// The state of one call.
enum class CallSessionState {
    None = 0,
    Started = 1,
    Updated = 2,
    Processed = 3,
    Stopped = 4,
};
Q_ENUM_NS(CallSessionState)

} // namespace Calls

/// A call's four ports (audio and video RTP and RTCP) chosen free and bound here: a session
/// made on them holds them until its media bind them, so that nothing else on the host takes
/// them meanwhile. Move-only.
struct HeldCallPorts
{
    CallSessionPorts ports;
    AV::CallPortReservation reservation;

    /// Chooses four free ports (CallSessionPorts::generatePorts()) and binds them.
    static HeldCallPorts choose();
};

/// One audio or video call, outgoing or incoming: its signalling through the account's calls
/// plug-in, its negotiation (one SdpHandler) and its media (an audio and a video media object,
/// each on a thread of its own, reached only by queued invocations).
///
/// Lives on the GUI thread and is always handled as QSharedPointer<CallSession>; the last
/// reference going stops and joins both media threads. A session whose account exits
/// rejects and kills its call and loses its plug-in: later operations send nothing.
///
/// The media objects and their threads are made when the call first needs them (the media
/// start at the accept or the answer, a camera prepared for video), not with the session: a
/// call that rings, or waits for its answer, has nothing for them to do, and making two
/// threads stood between the call's arrival and its ring. What is asked of the media before
/// (the mute flag) is given to them when they are made.
class CallSession : public QObject
{
    Q_OBJECT

public:
    enum VideoSource { NoVideo = 0, CameraVideo = 1, ScreenVideo = 2 };

    /// How long a call whose peer sends nothing lasts before it ends.
    static constexpr qint64 QuietEndMs = 30000;
    /// How often the session looks at what arrives.
    static constexpr int WatchIntervalMs = 1000;

    /// A session on @p ports, chosen ahead (the store holds the next call's) or just now.
    static QSharedPointer<CallSession> createAudioSession(const QString& callLeg, const QSharedPointer<Peer>& peer,
        CallManager* manager, const QAudioDeviceInfo& inputDevice, const QAudioDeviceInfo& outputDevice,
        const SDPObject& sdp, HeldCallPorts&& ports, QObject* parent = nullptr);
    static QSharedPointer<CallSession> createVideoSession(const QString& callLeg, const QSharedPointer<Peer>& peer,
        CallManager* manager, const QAudioDeviceInfo& inputDevice, const QAudioDeviceInfo& outputDevice,
        HeldCallPorts&& ports, QObject* parent = nullptr);

    ~CallSession() override;

    void callStart();
    void acceptOnlyAudio();
    void acceptWithVideo();
    bool callProvisioned(const SDPObject& sdp);
    bool callConnected(const SDPObject& sdp);
    void callUpdateReqest(const SDPObject& sdp);
    void callUpdated(const SDPObject& sdp);
    void hold();
    void resume();
    void enableCameraVideo();
    void enableScreenVideo();
    void disableVideo();
    bool setMute(bool mute);
    bool isMuted() const { return m_muted; }
    bool tryUpdateInputAudio(const QAudioDeviceInfo& device);
    bool tryUpdateOutputAudio(const QAudioDeviceInfo& device);
    /// The devices the media start on (the last ones chosen).
    QAudioDeviceInfo inputDevice() const { return m_inputDevice; }
    QAudioDeviceInfo outputDevice() const { return m_outputDevice; }
    void stop();
    void callKill();
    /// Ends the call's leg on the server with one request: a call that still rings is
    /// rejected with @p code, any other is killed.
    void endLeg(SDP::SIPCode code);
    /// Ends the call on the server from this side with the one request that ends its leg: an
    /// incoming call that still rings is rejected with 603, any other is killed.
    void hangUp();
    /// Sends one key of the pad as a DTMF event of this call.
    void sendDTMF(SDP::DTMFCode code);

    Calls::CallSessionState currentState() const { return m_state; }
    /// Why the server ended the call (its code: 603 declined, 486 busy, ...); 200 while it
    /// runs or when this side ended it.
    SDP::SIPCode endCode() const { return m_endCode; }
    void setEndCode(SDP::SIPCode code) { m_endCode = code; }
    QString callLeg() const { return m_callLeg; }
    QSharedPointer<Peer> peer() const { return m_peer; }
    /// The server named the peer (@p name, its real name): the session's peer becomes a new
    /// record with that display name and peerChanged() follows; a name that is empty, the
    /// address itself or the current one changes nothing. The record held before is not
    /// changed, as others may share it.
    void setPeerName(const QString& name);
    /// The server's id of the call (its call log's "Call-ID"); empty until the server gave it.
    QString callId() const { return m_callId; }
    void setCallId(const QString& callId) { m_callId = callId; }
    /// The account's calls plug-in; null after the account's exit or once it is gone.
    CallManager* manager() const { return m_managerGuard ? m_manager : nullptr; }
    bool hasHold() const { return m_sdp->hasHold(); }
    bool hasIncomingHold() const { return m_sdp->hasIncomingHold(); }
    bool hasIncomingVideo() const { return m_sdp->hasIncomingVideo(); }
    bool hasOutputVideo() const { return m_sdp->hasOutgoingVideo(); }
    int videoSource() const { return m_videoSource; }
    /// The time of day the media first started; null before.
    QTime startTime() const { return m_startTime; }
    /// Milliseconds since the media first started, on a monotonic clock (a call over
    /// midnight keeps counting); -1 before. From stop() on, the call's duration: it no longer
    /// grows while the call's end is still on its way.
    qint64 elapsedMs() const
    {
        return m_stoppedAfterMs >= 0 ? m_stoppedAfterMs : m_elapsed.isValid() ? m_elapsed.elapsed() : -1;
    }
    /// The time of day of the last user interaction (before any, of the session's making).
    QTime lastActivity() const;
    /// Monotonic order of the last user interaction (larger is later).
    qint64 lastActivityOrder() const { return m_activityOrder; }
    void updateLastActivity();
    SDPObject localSdp() const { return m_sdp->localSdp(); }

    /// Milliseconds from @p startTime to now as times of day; -1 for a null time. Kept for
    /// callers of the time-of-day form; views use elapsedMs().
    static qint64 elapsedMSeconds(const QTime& startTime);
    /// The camera of the settings ("MediaDevices" / "CameraDevice").
    static CameraInfo CurrentCameraInfo();

    /// The media objects, for inspection; null until the call first needs them (mediaMade()).
    AV::AudioMediaObject* audioMedia() const { return m_audio; }
    AV::VideoMediaObject* videoMedia() const { return m_video; }
    /// Whether the media objects and their threads are made.
    bool hasMedia() const { return m_audio != nullptr; }

    /// A line for the call window: why the peer's media stopped, or why the call ended;
    /// empty while all is well.
    QString notice() const { return m_notice; }
    /// Stops the watch and keeps @p reason as the notice of the call's end (the store then
    /// ends the call).
    void endWith(const QString& reason);
    /// Shorter limits for tests and tools: sending stops after @p freshMs without a packet of
    /// the peer, the call gives up after @p quietEndMs. Only before the media are made.
    void setMediaTimeouts(qint64 freshMs, qint64 quietEndMs);

Q_SIGNALS:
    void stateChanged(CallSession* session, Calls::CallSessionState state);
    void receivedVideoFrame(const QByteArray& rgbFrame);
    void sendedVideoFrame(const QByteArray& rgbFrame);
    void videoResolutionChanged(const QSize& incomingResolution, const QSize& outgoingResolution);
    void holdChanged(bool hasHold);
    void incomingHoldChanged(bool hasHold);
    /// The media objects and their threads were made; emitted before anything is asked of them.
    void mediaMade();
    void noticeChanged(const QString& notice);
    /// Nothing arrived from the peer for the quiet limit: the call is to end.
    void peerGone(CallSession* session);
    /// peer() is a new record (the server named the person).
    void peerChanged(CallSession* session);

private:
    CallSession(const QString& callLeg, const QSharedPointer<Peer>& peer, CallManager* manager,
        const QAudioDeviceInfo& inputDevice, const QAudioDeviceInfo& outputDevice, const SDPObject& sdp,
        HeldCallPorts&& ports, QObject* parent);

    void initManager();
    /// Makes the media objects and starts their threads, once.
    void ensureMedia();
    void updateState(Calls::CallSessionState state);
    void backToPrevious() { updateState(m_previousState); }
    bool sdpAgreement(const SDPObject& sdp);
    void checkHoldStatus();
    void updateMediaObjects();
    void initCamera();
    void initScreen();
    void enableVideoCommon();
    void watchPeer();
    void setNotice(const QString& notice);

    QString m_callLeg;
    QString m_callId;
    QSharedPointer<Peer> m_peer;
    CallManager* m_manager = nullptr;
    QPointer<QObject> m_managerGuard;
    QHostAddress m_localAddress;
    CallSessionPorts m_ports;
    AV::CallPortReservation m_reservation;
    HostInfo m_remoteAudio;
    HostInfo m_remoteVideo;
    std::unique_ptr<SdpHandler> m_sdp;
    int m_videoSource = NoVideo;
    bool m_incomingHoldShown = false;
    bool m_holdShown = false;
    bool m_muted = false;
    Calls::CallSessionState m_state = Calls::CallSessionState::None;
    Calls::CallSessionState m_previousState = Calls::CallSessionState::None;
    SDP::SIPCode m_endCode = SDP::SIPCode::OK;
    QTime m_startTime;
    QElapsedTimer m_elapsed;
    /// elapsedMs() when the call stopped; -1 while it runs.
    qint64 m_stoppedAfterMs = -1;
    /// This side accepted the incoming call (acceptOnlyAudio(), acceptWithVideo()).
    bool m_accepted = false;
    /// Runs from the last user interaction: the time of day is worked out only when asked.
    QElapsedTimer m_activityClock;
    qint64 m_activityOrder = 0;
    QAudioDeviceInfo m_inputDevice;
    QAudioDeviceInfo m_outputDevice;
    AV::AudioMediaObject* m_audio = nullptr;
    AV::VideoMediaObject* m_video = nullptr;
    QThread m_audioThread;
    QThread m_videoThread;
    QMetaObject::Connection m_exitConnection;
    std::shared_ptr<AV::MediaConsent> m_consent;
    qint64 m_quietEndMs = QuietEndMs;
    QTimer m_watch;
    /// Runs from the last watch that found the call held.
    QElapsedTimer m_sinceHold;
    QString m_notice;
};

Q_DECLARE_METATYPE(QSharedPointer<CallSession>)
