/*
 * Drives one call by keeping three things in step: the negotiated description in m_sdp, the
 * requests sent through the call manager, and the media objects on their two threads. Local
 * operations change the description and send it; descriptions that arrive go through
 * sdpAgreement() first, and updateMediaObjects() then turns the result into queued start calls. An
 * operation that needs the server's answer leaves the state at Updated until callUpdated() moves
 * it back. Once the media are started, a timer watches for silence from the peer and reports it by
 * signal, leaving the ending itself to the listener.
 */
#include "CallsGui/Sessions/CallSession.h"

#include "AV/Camera/IVideoCaptureDevice.h"
#include "AV/Camera/VideoDevices.h"
#include "AV/Media/AudioMediaObject.h"
#include "AV/Media/MediaConsent.h"
#include "AV/Media/VideoMediaObject.h"
#include "Agent/Modules/Calls/CallManager.h"
#include "Agent/XIMSSAgent.h"
#include "EnvironmentInfo/GenericInfo.h"
#include "Settings/ApplicationSettings.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDebug>
#include <QMetaEnum>

namespace {

// One counter serves all sessions, so the numbers of two calls can be compared directly. The first
// number given out is 1, and no two calls share one, even when both are touched within the same
// millisecond.
qint64 nextActivityOrder()
{
    static QAtomicInteger<qint64> counter;
    return ++counter;
}

// Queued invocations copy their arguments by registered type name, and the names here must match
// those written in Q_ARG. Without the registration such an invocation is refused at run time with
// only a warning, and the media would not start. The static initialiser runs the lambda once, for
// the first session.
void registerTypes()
{
    static const bool done = [] {
        qRegisterMetaType<Calls::CallSessionState>("Calls::CallSessionState");
        qRegisterMetaType<SDP::SIPCode>("SDP::SIPCode");
        qRegisterMetaType<QSharedPointer<CallSession>>("QSharedPointer<CallSession>");
        qRegisterMetaType<CodecValues>("CodecValues");
        qRegisterMetaType<Codec::Type>("Codec::Type");
        qRegisterMetaType<uint16_t>("uint16_t");
        qRegisterMetaType<QAudioDeviceInfo>("QAudioDeviceInfo");
        qRegisterMetaType<QHostAddress>("QHostAddress");
        qRegisterMetaType<CameraInfo>("CameraInfo");
        qRegisterMetaType<ScreenInfo>("ScreenInfo");
        return true;
    }();
    Q_UNUSED(done)
}

/// The audio codec the media send: the first of the local audio medium the stack codes.
Codec::Type determineAudioCodec(const SDPObject& local)
{
    // The order of the local list decides, not a fixed preference: a list of opus, PCMU gives
    // opus, and PCMU, opus gives muLaw. Names that match none of the three are passed over. With
    // no audio medium or no match the result is unspecified, on which updateMediaObjects() starts
    // nothing.
    const QList<SDPMedia> audio = local.getMediaBy(SDP::SDPMediaType::audio);
    if (audio.isEmpty())
        return Codec::unspecified;
    for (const SDPCodec& codec : audio.first().codecs()) {
        const QString name = codec.name();
        if (name.compare(QLatin1String("PCMU"), Qt::CaseInsensitive) == 0)
            return Codec::muLaw;
        if (name.compare(QLatin1String("PCMA"), Qt::CaseInsensitive) == 0)
            return Codec::aLaw;
        if (name.compare(QLatin1String("opus"), Qt::CaseInsensitive) == 0)
            return Codec::opus;
    }
    return Codec::unspecified;
}

} // namespace

HeldCallPorts HeldCallPorts::choose()
{
    HeldCallPorts held;
    held.ports = CallSessionPorts::generatePorts();
    // Each medium takes two neighbouring ports: an audio port of 40000 also reserves 40001. A port
    // of 0 keeps 0 for its neighbour, so that port 1 is not asked for by mistake.
    const quint16 audio = held.ports.audioPort();
    const quint16 video = held.ports.videoPort();
    held.reservation
        = AV::CallPortReservation({ audio, quint16(audio ? audio + 1 : 0), video, quint16(video ? video + 1 : 0) });
    return held;
}

CallSession::CallSession(const QString& callLeg, const QSharedPointer<Peer>& peer, CallManager* manager,
    const QAudioDeviceInfo& inputDevice, const QAudioDeviceInfo& outputDevice, const SDPObject& sdp,
    HeldCallPorts&& ports, QObject* parent)
    : QObject(parent)
    , m_callLeg(callLeg)
    , m_peer(peer)
    , m_manager(manager)
    , m_managerGuard(manager)
    , m_localAddress(manager ? manager->address() : QHostAddress())
    , m_ports(ports.ports)
    , m_reservation(std::move(ports.reservation))
    , m_inputDevice(inputDevice)
    , m_outputDevice(outputDevice)
{
    // m_remoteAudio and m_remoteVideo are handed to the handler here and nothing in this class
    // assigns them; updateMediaObjects() later reads the peer's addresses from them. They are
    // declared before m_sdp, so they outlive it.
    m_sdp = std::make_unique<SdpHandler>(m_localAddress, m_ports, m_remoteAudio, m_remoteVideo, sdp);
    registerTypes();
    m_activityClock.start();
    m_activityOrder = nextActivityOrder();
    // One consent object is shared by the audio object, the video object and watchPeer(), so all
    // three judge the peer's silence by the same record.
    m_consent = std::make_shared<AV::MediaConsent>();
    // Only the interval is set here. updateMediaObjects() starts the timer, so a call that still
    // rings is not judged for silence.
    m_watch.setInterval(WatchIntervalMs);
    connect(&m_watch, &QTimer::timeout, this, &CallSession::watchPeer);
    initManager();
}

// Both objects are made together, so m_audio alone tells whether they exist. Calling this again
// changes nothing, which lets initCamera(), initScreen() and updateMediaObjects() call it without
// checking.
void CallSession::ensureMedia()
{
    if (m_audio)
        return;
    // Each media object is deleted on its own thread as the thread finishes: its devices,
    // sockets and timers were made there, and the sound server's streams close only there.
    m_audio = new AV::AudioMediaObject;
    // The consent is set while the object still belongs to this thread and its own thread is not
    // running, so no lock is needed. The object has no parent, because Qt does not move an object
    // with a parent to another thread.
    m_audio->setConsent(m_consent);
    m_audio->moveToThread(&m_audioThread);
    connect(&m_audioThread, &QThread::finished, m_audio, &QObject::deleteLater);
    m_audioThread.setObjectName(QStringLiteral("CallAudio"));
    m_audioThread.start();
    m_video = new AV::VideoMediaObject;
    m_video->setConsent(m_consent);
    m_video->moveToThread(&m_videoThread);
    connect(&m_videoThread, &QThread::finished, m_video, &QObject::deleteLater);
    m_videoThread.setObjectName(QStringLiteral("CallVideo"));
    m_videoThread.start();
    // The video object emits on its own thread; the queued connections bring its signals over to
    // the session's thread, where the session re-emits them.
    connect(m_video, &AV::VideoMediaObject::resolutionChanged, this, &CallSession::videoResolutionChanged,
        Qt::QueuedConnection);
    connect(
        m_video, &AV::VideoMediaObject::incomingFrame, this, &CallSession::receivedVideoFrame, Qt::QueuedConnection);
    connect(m_video, &AV::VideoMediaObject::outgoingFrame, this, &CallSession::sendedVideoFrame, Qt::QueuedConnection);
    // A camera or screen that cannot start leaves a call of sound only: the window says so
    // (the call had carried audio alone with no word of it).
    connect(
        m_video, &AV::VideoMediaObject::captureFailed, this,
        [this](const QString& reason) {
            qWarning() << "Video capture failed:" << reason;
            setNotice(m_videoSource == ScreenVideo ? tr("Your screen cannot be shared: the call sends no picture")
                                                   : tr("Your camera cannot be opened: the call sends no picture"));
        },
        Qt::QueuedConnection);
    Q_EMIT mediaMade();
    // The mute flag set while there were no media (the list applies its own to every call it
    // takes) reaches them ahead of their start.
    if (m_muted)
        QMetaObject::invokeMethod(m_audio, "setMute", Qt::QueuedConnection, Q_ARG(bool, true));
}

CallSession::~CallSession()
{
    // The agent can outlive the session, so its exit handler is cut off before anything else is
    // taken down.
    disconnect(m_exitConnection);
    if (!m_audio)
        return;
    // The media objects stop their devices as they are deleted, on their threads as these
    // finish (see ensureMedia()): one stop, on the thread that made the devices, whichever
    // way the call ended.
    m_audioThread.quit();
    // Both threads are told to quit before either is waited for, so they wind down side by side.
    // The waits are required: destroying a QThread that still runs aborts the program.
    m_videoThread.quit();
    m_audioThread.wait();
    m_videoThread.wait();
    m_audio = nullptr;
    m_video = nullptr;
}

// The deleter posts the deletion instead of running it at once. The last reference may therefore
// go inside a slot called by one of the session's own signals, and the method that emitted it can
// still finish.
QSharedPointer<CallSession> CallSession::createAudioSession(const QString& callLeg, const QSharedPointer<Peer>& peer,
    CallManager* manager, const QAudioDeviceInfo& inputDevice, const QAudioDeviceInfo& outputDevice,
    const SDPObject& sdp, HeldCallPorts&& ports, QObject* parent)
{
    // The session's constructor is private; the shared pointer owns it from the start.
    return QSharedPointer<CallSession>(
        new CallSession(callLeg, peer, manager, inputDevice, outputDevice, sdp, std::move(ports), parent),
        &QObject::deleteLater);
}

QSharedPointer<CallSession> CallSession::createVideoSession(const QString& callLeg, const QSharedPointer<Peer>& peer,
    CallManager* manager, const QAudioDeviceInfo& inputDevice, const QAudioDeviceInfo& outputDevice,
    HeldCallPorts&& ports, QObject* parent)
{
    QSharedPointer<CallSession> session
        = createAudioSession(callLeg, peer, manager, inputDevice, outputDevice, SDPObject(), std::move(ports), parent);
    // Video is enabled before the session is handed out, so the description that callStart() sends
    // already contains it. Preparing the camera also makes the media objects and threads at this
    // point, whereas an audio session waits for updateMediaObjects().
    session->m_videoSource = CameraVideo;
    session->m_sdp->setVideoEnabled(true);
    session->initCamera();
    return session;
}

// A session without a manager stays usable as an object: the operations that would send something
// test manager() and skip the request.
void CallSession::initManager()
{
    if (!manager()) {
        qWarning() << "Internal private field '"
                   << "_manager"
                   << "' equal nullptr!";
        return;
    }
    Kestrune::Environment::XIMSSAgent* agent = manager()->agent();
    if (!agent)
        return;
    m_exitConnection = connect(agent, &Kestrune::Environment::XIMSSAgent::readyExit, this, [this]() {
        qInfo() << "Processing ready exit from '"
                << "XIMSSAgent"
                << "' for call leg '" << m_callLeg << "'!";
        // The request must go out before m_manager is cleared, because endLeg() reaches the server
        // through manager(). From then on manager() returns null, and the handler removes its own
        // connection so that it runs once.
        endLeg(SDP::SIPCode::Decline);
        m_manager = nullptr;
        disconnect(m_exitConnection);
    });
}

// Only one earlier state is kept. Going from Processed to Updated stores Processed, and
// backToPrevious() then returns to it. Setting the current state again leaves the stored one alone
// and emits nothing. Both fields are written before the signal, so a slot already reads the new
// state.
void CallSession::updateState(Calls::CallSessionState state)
{
    if (state == m_state)
        return;
    m_previousState = m_state;
    m_state = state;
    Q_EMIT stateChanged(this, state);
    qDebug() << "CallLeg: '" << m_callLeg << "' State: '"
             << QMetaEnum::fromType<Calls::CallSessionState>().valueToKey(int(state)) << "'";
}

// On failure this only informs the user; the caller chooses how to refuse, since a call being set
// up and a running one are ended by different requests.
bool CallSession::sdpAgreement(const SDPObject& sdp)
{
    if (m_sdp->agreement(sdp))
        return true;
    if (CallManager* plugin = manager(); plugin && plugin->agent())
        Q_EMIT plugin->agent()->genericInfo(GenericInfo(tr("Invalid codecs"), tr("Unable to negotiate common codecs")));
    return false;
}

// The two shown flags hold what was last announced, so a signal follows only a real change. hold()
// and resume() do not call this: views learn of a hold when callUpdated() or callUpdateReqest()
// has agreed on a description.
void CallSession::checkHoldStatus()
{
    const bool own = m_sdp->hasHold();
    if (own != m_holdShown) {
        m_holdShown = own;
        Q_EMIT holdChanged(own);
    }
    const bool peerHold = m_sdp->hasIncomingHold();
    if (peerHold != m_incomingHoldShown) {
        m_incomingHoldShown = peerHold;
        Q_EMIT incomingHoldChanged(peerHold);
    }
}

void CallSession::callStart()
{
    updateState(Calls::CallSessionState::Started);
    if (CallManager* plugin = manager())
        plugin->callStart(m_callLeg, m_peer, m_sdp->localSdp());
}

void CallSession::acceptOnlyAudio()
{
    // The agreement comes first because the accept carries the local description. If it fails
    // nothing is sent and the state stays as it was, so a ringing call can still be rejected by
    // hangUp().
    if (!sdpAgreement(m_sdp->incomingSdp()))
        return;
    if (CallManager* plugin = manager())
        plugin->callAccept(m_callLeg, m_sdp->localSdp());
    m_accepted = true;
    // The state is set ahead of updateMediaObjects(), which would otherwise find None and move the
    // call to Started.
    updateState(Calls::CallSessionState::Processed);
    // updateState() has just stored None as the earlier state. Overwriting it keeps a later
    // backToPrevious() at Processed; a return to None would make hangUp() treat a running call as
    // one that still rings.
    m_previousState = Calls::CallSessionState::Processed;
    updateMediaObjects();
}

void CallSession::acceptWithVideo()
{
    // Video has to be enabled before acceptOnlyAudio() negotiates and sends the accept, or the
    // answer would leave it out.
    m_sdp->setVideoEnabled(true);
    m_videoSource = CameraVideo;
    initCamera();
    acceptOnlyAudio();
}

// Handles a description that comes before the call is connected: it is agreed and answered, but no
// media start and the state does not change. Without a description the answer is an empty one.
// False means the call was refused and killed.
bool CallSession::callProvisioned(const SDPObject& sdp)
{
    if (!sdp.isNull() && !sdpAgreement(sdp)) {
        if (CallManager* plugin = manager())
            plugin->callUpdateReject(m_callLeg, SDP::SIPCode::UnsupportedMediaType);
        callKill();
        return false;
    }
    if (CallManager* plugin = manager())
        plugin->callUpdateAccept(m_callLeg, sdp.isNull() ? SDPObject() : m_sdp->localSdp());
    return true;
}

bool CallSession::callConnected(const SDPObject& sdp)
{
    // The server confirms this side's accept of an incoming call with "callConnected" too,
    // without a description or with the one agreed at the accept: the media run since the
    // accept and are not started again (a second start reopened the devices and the socket
    // at the call's first moment). It is answered all the same.
    if (m_accepted && !m_startTime.isNull() && (sdp.isNull() || sdp == m_sdp->incomingSdp())) {
        if (CallManager* plugin = manager())
            plugin->callUpdateAccept(m_callLeg, m_sdp->localSdp());
        return true;
    }
    // Without a description the agreement is skipped, and the media start on what was settled
    // before, for instance by callProvisioned().
    if (!sdp.isNull() && !sdpAgreement(sdp)) {
        updateState(Calls::CallSessionState::Stopped);
        if (CallManager* plugin = manager())
            plugin->callUpdateReject(m_callLeg, SDP::SIPCode::UnsupportedMediaType);
        callKill();
        return false;
    }
    if (CallManager* plugin = manager())
        plugin->callUpdateAccept(m_callLeg, m_sdp->localSdp());
    updateState(Calls::CallSessionState::Processed);
    updateMediaObjects();
    return true;
}

void CallSession::callUpdateReqest(const SDPObject& sdp)
{
    if (!sdp.isNull()) {
        updateState(Calls::CallSessionState::Updated);
        if (sdpAgreement(sdp)) {
            // After the hold flags are announced, a call that is active again gets its video back
            // if a source is still chosen but the description sends none. This happens before the
            // accept below, so the answer already includes it.
            checkHoldStatus();
            if (m_sdp->isCallActive() && m_videoSource != NoVideo && !m_sdp->hasOutgoingVideo())
                m_sdp->setVideoEnabled(true);
            if (CallManager* plugin = manager())
                plugin->callUpdateAccept(m_callLeg, m_sdp->localSdp());
            updateMediaObjects();
        } else {
            // The state is Updated by now, so endLeg() sends a kill and the code given here is not
            // used.
            endLeg(SDP::SIPCode::Decline);
        }
    }
    backToPrevious();
}

// Takes the result of an update and, unlike callUpdateReqest(), sends no accept. A null
// description brings nothing to negotiate, so only the state returns.
void CallSession::callUpdated(const SDPObject& sdp)
{
    if (sdp.isNull()) {
        backToPrevious();
        return;
    }
    if (!sdpAgreement(sdp)) {
        endLeg(SDP::SIPCode::Decline);
        backToPrevious();
        return;
    }
    checkHoldStatus();
    updateMediaObjects();
    // The step back is taken only from Updated. From any other state it would bring back an older
    // state that no longer applies.
    if (m_state == Calls::CallSessionState::Updated)
        backToPrevious();
}

void CallSession::hold()
{
    if (m_sdp->hasHold())
        return;
    // The call stays at Updated until the server answers through callUpdated(). The test above
    // keeps a second request from going out for a call already on hold.
    updateState(Calls::CallSessionState::Updated);
    const SDPObject local = m_sdp->setHold(true);
    if (CallManager* plugin = manager())
        plugin->callUpdate(m_callLeg, local);
}

void CallSession::resume()
{
    if (!m_sdp->hasHold())
        return;
    updateState(Calls::CallSessionState::Updated);
    // Each step returns the local description after its change, so the last one assigned holds
    // them all and is the one sent. Video is enabled again only if a source was chosen before the
    // hold.
    SDPObject local = m_sdp->setHold(false);
    local = m_sdp->resetAudioCodecs();
    if (m_videoSource != NoVideo)
        local = m_sdp->setVideoEnabled(true);
    if (CallManager* plugin = manager())
        plugin->callUpdate(m_callLeg, local);
}

void CallSession::enableCameraVideo()
{
    updateState(Calls::CallSessionState::Updated);
    m_videoSource = CameraVideo;
    enableVideoCommon();
}

void CallSession::enableScreenVideo()
{
    updateState(Calls::CallSessionState::Updated);
    m_videoSource = ScreenVideo;
    enableVideoCommon();
}

// Expects m_videoSource to be set already. An active call that sends no video must negotiate
// first, and its device is opened later by updateMediaObjects(). Otherwise only the device is
// changed: switching from camera to screen while video is sent runs initScreen(), sends no update
// and restores the state at once.
void CallSession::enableVideoCommon()
{
    if (!m_sdp->hasOutgoingVideo() && m_sdp->isCallActive()) {
        m_sdp->resetAudioCodecs();
        const SDPObject local = m_sdp->setVideoEnabled(true);
        if (CallManager* plugin = manager())
            plugin->callUpdate(m_callLeg, local);
        return;
    }
    if (m_videoSource == ScreenVideo)
        initScreen();
    else
        initCamera();
    backToPrevious();
}

void CallSession::disableVideo()
{
    updateState(Calls::CallSessionState::Updated);
    // Clearing the source matters beyond this call: resume() and callUpdateReqest() would
    // otherwise turn the video on again.
    m_videoSource = NoVideo;
    m_sdp->setVideoEnabled(false);
    m_sdp->resetAudioCodecs();
    // A call that is not active sends no update now; the changed description goes out with the
    // next request.
    if (!m_sdp->isCallActive()) {
        backToPrevious();
        return;
    }
    if (CallManager* plugin = manager())
        plugin->callUpdate(m_callLeg, m_sdp->localSdp());
}

void CallSession::initCamera()
{
    ensureMedia();
    // The settings are read here on each call, so a newly chosen camera is used from the next
    // preparation on. The video thread receives a copy.
    QMetaObject::invokeMethod(m_video, "initDevice", Qt::QueuedConnection, Q_ARG(CameraInfo, CurrentCameraInfo()));
}

void CallSession::initScreen()
{
    ensureMedia();
    QMetaObject::invokeMethod(
        m_video, "initDevice", Qt::QueuedConnection, Q_ARG(ScreenInfo, AV::IVideoCaptureDevice::defaultScreen()));
}

// Runs after the accept, the connection and each agreed update, so it has to cope with media
// already running. The start time and the clock are set only the first time, which keeps the
// duration counting through holds and changes of video.
void CallSession::updateMediaObjects()
{
    qInfo() << "Update media objects...";
    if (m_startTime.isNull()) {
        m_startTime = QTime::currentTime();
        m_elapsed.start();
    }
    if (m_state == Calls::CallSessionState::None)
        updateState(Calls::CallSessionState::Started);
    const bool active = m_sdp->isCallActive();
    if (active) {
        if (m_videoSource == CameraVideo)
            initCamera();
        else if (m_videoSource == ScreenVideo)
            initScreen();
    }
    const Codec::Type audioCodec = determineAudioCodec(m_sdp->localSdp());
    if (audioCodec == Codec::unspecified) {
        qCritical() << "Unknown codec detected, media objects are not started";
        return;
    }
    // Maps each agreed codec to its number in the description: opus/48000/2 with number 111
    // becomes opus with 111. The full name must match exactly, including rate and channels; other
    // entries go under unspecified.
    CodecValues audioValues;
    for (const SDPCodec& codec : m_sdp->agreementAudioCodecs()) {
        const QString name = codec.fullName();
        const Codec::Type type = name == QLatin1String("PCMU/8000/1") ? Codec::muLaw
            : name == QLatin1String("PCMA/8000/1")                    ? Codec::aLaw
            : name == QLatin1String("opus/48000/2")                   ? Codec::opus
                                                                      : Codec::unspecified;
        audioValues.insert(type, codec.id());
    }
    // The reserved ports are released before the start calls are posted. In the opposite order the
    // media threads could try to bind ports that this session still holds.
    ensureMedia();
    // The media objects bind the ports themselves from here on.
    m_reservation.release();
    QMetaObject::invokeMethod(m_audio, "start", Qt::QueuedConnection, Q_ARG(QAudioDeviceInfo, m_outputDevice),
        Q_ARG(QAudioDeviceInfo, m_inputDevice), Q_ARG(QHostAddress, m_remoteAudio.ip()),
        Q_ARG(uint16_t, m_remoteAudio.port()), Q_ARG(uint16_t, m_ports.audioPort()), Q_ARG(bool, active),
        Q_ARG(Codec::Type, audioCodec), Q_ARG(CodecValues, audioValues));
    CodecValues videoValues;
    for (const SDPCodec& codec : m_sdp->agreementVideoCodecs()) {
        const Codec::Type type = codec.fullName() == QLatin1String("VP8/90000") ? Codec::vp8 : Codec::unspecified;
        videoValues.insert(type, codec.id());
    }
    // Posted for audio-only calls too; the two flags say whether pictures are received and sent.
    // Queued calls to one object run in the order posted, so a device prepared above is handled
    // before this start.
    QMetaObject::invokeMethod(m_video, "start", Qt::QueuedConnection, Q_ARG(QHostAddress, m_remoteVideo.ip()),
        Q_ARG(uint16_t, m_remoteVideo.port()), Q_ARG(uint16_t, m_ports.videoPort()),
        Q_ARG(bool, m_sdp->hasIncomingVideo()), Q_ARG(bool, m_sdp->hasOutgoingVideo()), Q_ARG(Codec::Type, Codec::vp8),
        Q_ARG(CodecValues, videoValues));
    // A running timer is left alone, because starting it again would reset its interval at each
    // update.
    if (m_state != Calls::CallSessionState::Stopped && !m_watch.isActive())
        m_watch.start();
    qInfo() << "Media objects updated!";
}

void CallSession::setMediaTimeouts(qint64 freshMs, qint64 quietEndMs)
{
    // Once made, the media objects hold the old consent; replacing it then would leave watchPeer()
    // reading one that they never update.
    if (hasMedia())
        return;
    m_consent = std::make_shared<AV::MediaConsent>(freshMs);
    m_quietEndMs = quietEndMs;
}

void CallSession::watchPeer()
{
    if (m_state == Calls::CallSessionState::Stopped) {
        m_watch.stop();
        return;
    }
    // Until the media arm the consent (or when they never could) the call counts from the
    // media's start.
    qint64 quiet = m_consent->msSinceHeard();
    // elapsedMs() is -1 before the media start, so the value is kept at 0 or above.
    if (quiet < 0)
        quiet = qMax<qint64>(0, elapsedMs());
    if (!HostInfo::isMediaDestination(m_remoteAudio.ip()))
        setNotice(tr("The other side's address cannot take media: nothing is sent"));
    else if (quiet >= m_consent->freshMs())
        setNotice(tr("The other side's media do not reach us: sending stopped"));
    else
        setNotice(QString());
    // A held call may rightly carry nothing (a peer that stops its stream while held); it
    // is judged again a whole quiet limit after the hold ends.
    if (m_sdp->hasHold() || m_sdp->hasIncomingHold()) {
        m_sinceHold.start();
        return;
    }
    // Silence during a hold is not counted against the peer. If a hold of 60 seconds has just
    // ended, quiet may already be 60000, but m_sinceHold shows about 1000, so the call goes on
    // until that too reaches the limit.
    if (quiet >= m_quietEndMs && (!m_sinceHold.isValid() || m_sinceHold.elapsed() >= m_quietEndMs)) {
        qWarning() << "Nothing arrived from the peer of call leg" << m_callLeg << "for" << quiet << "ms: ending it";
        // Adding 500 rounds to the nearest second: 30400 ms is told as 30, 30600 ms as 31. The
        // reason is set and the watch stopped before peerGone(), so a listener finds the notice
        // ready and gets the signal once.
        endWith(tr("The call ended: nothing arrived from the other side for %1 seconds").arg((quiet + 500) / 1000));
        Q_EMIT peerGone(this);
    }
}

void CallSession::endWith(const QString& reason)
{
    // Stopped first, as the next watchPeer() would replace the reason with its own notice.
    m_watch.stop();
    setNotice(reason);
}

// watchPeer() calls this at each tick, so the comparison keeps noticeChanged() to real changes.
void CallSession::setNotice(const QString& notice)
{
    if (notice == m_notice)
        return;
    m_notice = notice;
    Q_EMIT noticeChanged(m_notice);
}

// The flag is kept even when there are no media, and ensureMedia() passes it on later. The result
// is the new mute state, not a sign of success.
bool CallSession::setMute(bool mute)
{
    if (m_audio)
        QMetaObject::invokeMethod(m_audio, "setMute", Qt::QueuedConnection, Q_ARG(bool, mute));
    m_muted = mute;
    return m_muted;
}

bool CallSession::tryUpdateInputAudio(const QAudioDeviceInfo& device)
{
    // The session's device: media made later, and every later start of the media, use it.
    m_inputDevice = device;
    if (!m_audio)
        return true;
    QMetaObject::invokeMethod(m_audio, "setMicrophone", Qt::QueuedConnection, Q_ARG(QAudioDeviceInfo, device));
    return true;
}

bool CallSession::tryUpdateOutputAudio(const QAudioDeviceInfo& device)
{
    // Stored before the test, so a speaker chosen while the call rings is the one
    // updateMediaObjects() passes to the start.
    m_outputDevice = device;
    if (!m_audio)
        return true;
    QMetaObject::invokeMethod(m_audio, "setSpeaker", Qt::QueuedConnection, Q_ARG(QAudioDeviceInfo, device));
    return true;
}

void CallSession::setPeerName(const QString& given)
{
    // Spaces at the ends are dropped and inner runs reduced to one, so "Front   Desk " compares
    // equal to "Front Desk" and causes no change.
    const QString name = given.simplified();
    if (!m_peer || !Peer::isKnownName(name, m_peer->getPeer()) || name == m_peer->getDisplayName())
        return;
    auto named = QSharedPointer<Peer>::create(*m_peer);
    named->setDisplayName(name);
    m_peer = named;
    Q_EMIT peerChanged(this);
}

void CallSession::stop()
{
    m_watch.stop();
    // The call lasted until now: every view of it tells this one duration from here on.
    if (m_elapsed.isValid() && m_stoppedAfterMs < 0)
        m_stoppedAfterMs = m_elapsed.elapsed();
    if (m_audio)
        QMetaObject::invokeMethod(m_audio, "stop", Qt::QueuedConnection);
    updateState(Calls::CallSessionState::Stopped);
}

void CallSession::callKill()
{
    if (CallManager* plugin = manager())
        plugin->callKill(m_callLeg);
}

void CallSession::hangUp()
{
    // None stands for a call that still rings here: callStart() takes an outgoing call out of it,
    // and acceptOnlyAudio() an incoming one.
    CallManager* plugin = manager();
    if (!plugin)
        return;
    // Either request ends the leg on the server; a second one would name a leg it no longer knows.
    if (m_state == Calls::CallSessionState::None)
        plugin->callReject(m_callLeg, SDP::SIPCode::Decline);
    else
        plugin->callKill(m_callLeg);
}

void CallSession::endLeg(SDP::SIPCode code)
{
    CallManager* plugin = manager();
    if (!plugin)
        return;
    // As hangUp(): a reject ends a leg that still rings, and a kill after it would name a leg
    // the server no longer knows (answered 404 "Unknown call leg").
    if (m_state == Calls::CallSessionState::None)
        plugin->callReject(m_callLeg, code);
    else
        plugin->callKill(m_callLeg);
}

void CallSession::sendDTMF(SDP::DTMFCode code)
{
    if (CallManager* plugin = manager())
        plugin->sendDTMF(m_callLeg, code);
}

QTime CallSession::lastActivity() const
{
    // Counts back from now, past midnight if need be: at 00:10, twenty minutes after the last
    // activity, the result is 23:50. The cap of 24 hours, 86400000 ms, keeps the value within an
    // int.
    return QTime::currentTime().addMSecs(-int(qMin<qint64>(m_activityClock.elapsed(), 24LL * 3600 * 1000)));
}

void CallSession::updateLastActivity()
{
    // The clock and the order number change together, so the time shown and the place in the
    // sorted list tell of the same interaction.
    m_activityClock.restart();
    m_activityOrder = nextActivityOrder();
}

qint64 CallSession::elapsedMSeconds(const QTime& startTime)
{
    if (startTime.isNull()) {
        qWarning() << "Input argument '"
                   << "startTime"
                   << "' is null!";
        return -1;
    }
    // Both values are times of day without a date, so the difference has meaning only within one
    // day.
    return startTime.msecsTo(QTime::currentTime());
}

CameraInfo CallSession::CurrentCameraInfo()
{
    const QMap<QString, QVariant> stored
        = ApplicationSettings::instance()->readMap<QString, QVariant>(QStringLiteral("MediaDevices"));
    return AV::IVideoCaptureDevice::cameraInfoByDescription(stored.value(QStringLiteral("CameraDevice")).toString());
}
