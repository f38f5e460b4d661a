/*
 * Makes and takes calls for one account at the word of a script: commands come in as lines on
 * standard input, and events go out as lines on standard output. A command becomes a request to
 * the CallManager, whose signals come back queued to this object's thread and change the Call
 * records that m_sessions keeps by leg. Once a call is connected or accepted, startMedia sets up
 * its audio and then its video, on threads that belong to the Call. endCall stops both and waits
 * for the threads before it removes the record. start() has to succeed before a command is
 * handled, because it creates the agent and finds the plug-in.
 */
#include "CallDriver.h"

#include "AV/Camera/IVideoCaptureDevice.h"
#include "AV/Camera/TestPattern.h"
#include "AV/Camera/TestPatternCamera.h"
#include "AV/Media/AudioMediaObject.h"
#include "AV/Media/NegotiatedAudio.h"
#include "AV/Media/VideoMediaObject.h"
#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Agent/Modules/Calls/CallManager.h"
#include "Agent/XIMSSAgent.h"
#include "Calls/AudioDeviceLookup.h"
#include "Database/DatabaseUtils.h"
#include "Database/NotificationError.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Types/Calls/CallHelpers.h"
#include "Types/Calls/CallHistoryEntry.h"
#include "Types/Contacts/Peer.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaEnum>
#include <QSocketNotifier>
#include <QTimer>
#include <QUuid>

#include <unistd.h>

using Kestrune::Environment::XIMSSAgent;

namespace {

// A connection name of its own keeps this database apart from Qt's default connection. The
// destructor needs the same name to remove it.
const QString AccountsConnection = QStringLiteral("call-driver-accounts");

// Gives the enum key as it is spelled in the code, so Codec::vp8 is printed as "vp8". A value
// without a key gives an empty text, since valueToKey then returns null.
QString codecName(Codec::Type type)
{
    return QString::fromLatin1(QMetaEnum::fromType<Codec::Type>().valueToKey(type));
}

} // namespace

CallDriver::CallDriver(Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
{
}

CallDriver::~CallDriver()
{
    for (auto& entry : m_sessions) {
        Call& call = *entry.second;
        if (call.media) {
            QMetaObject::invokeMethod(call.media, "stop", Qt::QueuedConnection);
        }
        call.thread.quit();
        call.thread.wait();
    }
    m_sessions.clear();
    // The agent was given the accounts database, so it has to go before that is closed.
    m_agent.reset();
    m_accounts.close();
    // removeDatabase expects that no QSqlDatabase object still refers to the connection. Assigning
    // an empty one drops the reference that the member holds; closing alone would not.
    m_accounts = QSqlDatabase();
    QSqlDatabase::removeDatabase(AccountsConnection);
}

void CallDriver::say(const QString& line)
{
    // One write a line: the script reads whole lines while the client's own log shares the
    // stream.
    const QByteArray bytes = "@@ " + line.toUtf8() + '\n';
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, bytes.constData(), size_t(bytes.size()));
}

bool CallDriver::start()
{
    QDir().mkpath(m_options.databaseDir);
    m_accounts = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), AccountsConnection);
    m_accounts.setDatabaseName(QDir(m_options.databaseDir).filePath(QStringLiteral("accounts.db")));
    if (!m_accounts.open()) {
        say(QStringLiteral("ERROR the accounts database does not open"));
        return false;
    }
    // The stores' own settings (commits without a flush to disk): the response sequence is
    // written on this thread after every server response, and a flush there would hold the
    // call events queued behind it.
    AppUtils::Database::executeQueriesFromFile(AppUtils::Database::settingsScriptPath(), m_accounts);
    // The tables are prepared before the agent is created, as the agent gets this same connection.
    // A failure ends start() with no agent and no reader on standard input.
    if (!AgentConnectionDbProvider(m_accounts).prepare()) {
        say(QStringLiteral("ERROR the accounts database does not open"));
        return false;
    }
    auto info = QSharedPointer<XIMSSConnectionInfo>::create();
    info->setAuthData(m_options.host, m_options.login, m_options.password, m_options.port);
    info->setSSL(false);
    info->setUserName(m_options.login + QLatin1Char('@') + m_options.domain);
    m_microphone = Calls::audioDeviceInfoByName(m_options.microphone, QAudio::AudioInput);
    m_speaker = Calls::audioDeviceInfoByName(m_options.speaker, QAudio::AudioOutput);

    m_agent = std::make_unique<XIMSSAgent>(m_accounts, info);
    m_agent->initializeAccountData(info);
    m_calls = m_agent->getPlugin<CallManager>();
    if (!m_calls) {
        say(QStringLiteral("ERROR the account has no calls plug-in"));
        return false;
    }
    // The signals are connected before prepareState() is called, so an event that follows from it
    // finds its slot.
    attach();
    // The signal can come more than once, for example if the account signs in again. The flag
    // keeps it to one SIGNEDIN line for the script.
    connect(m_agent.get(), &XIMSSAgent::authorized, this, [this]() {
        if (!m_signedIn) {
            m_signedIn = true;
            say(QStringLiteral("SIGNEDIN"));
        }
    });
    m_agent->prepareState();

    m_input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_input, &QSocketNotifier::activated, this, [this]() {
        char chunk[512];
        // One read for each notification. Input longer than 512 bytes is not lost: the descriptor
        // stays readable, so the notifier fires again for the rest.
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got <= 0) {
            // At the end of input the descriptor stays readable, so an enabled notifier would fire
            // again and again while quit() waits for the sign-out.
            m_input->setEnabled(false);
            quit(); // the script ended
            return;
        }
        m_pendingInput.append(chunk, int(got));
        int end = 0;
        // A read can end in the middle of a line. "answer\nhan" runs "answer" and keeps "han"
        // until "gup\n" arrives. The text is decoded once the line is complete, so a UTF-8
        // character split between two reads stays whole.
        while ((end = m_pendingInput.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(m_pendingInput.left(end)).trimmed();
            m_pendingInput.remove(0, end + 1);
            if (!line.isEmpty()) {
                command(line);
            }
        }
    });
    return true;
}

void CallDriver::attach()
{
    // The plug-in emits on the account's network threads; everything is handled here.
    connect(m_calls, &CallManager::callIncoming, this, &CallDriver::onIncoming, Qt::QueuedConnection);
    connect(m_calls, &CallManager::callConnected, this, &CallDriver::onConnected, Qt::QueuedConnection);
    connect(m_calls, &CallManager::callAccepted, this, &CallDriver::onAccepted, Qt::QueuedConnection);
    connect(
        m_calls, &CallManager::callProvisioned, this,
        [](const QString& leg, const SDPObject&) { say(QStringLiteral("RINGING %1").arg(leg)); }, Qt::QueuedConnection);
    // An empty leg is passed on as it is: onDisconnected takes it to mean that the whole account
    // session has ended.
    connect(
        m_calls, &CallManager::callDisconnected, this,
        [this](const QString& leg, const QString& text, const SDP::SIPCode& code) {
            onDisconnected(leg, text, int(code));
        },
        Qt::QueuedConnection);
    connect(
        m_calls, &CallManager::callHistoryReceived, this,
        [this](const QList<QSharedPointer<CallHistoryEntry>>& list) {
            for (const auto& entry : list) {
                say(QStringLiteral("LOGGED %1 %2").arg(entry->to()).arg(int(entry->callType())));
            }
        },
        Qt::QueuedConnection);
    connect(
        m_calls, &CallManager::error, this,
        [](const NotificationError& error) { say(QStringLiteral("ERROR %1").arg(error.text())); },
        Qt::QueuedConnection);
}

void CallDriver::command(const QString& line)
{
    // Splits at the first space, so "reject 486" gives the verb "reject" and the argument "486".
    // Later spaces stay in the argument.
    const QString verb = line.section(QLatin1Char(' '), 0, 0);
    const QString argument = line.section(QLatin1Char(' '), 1);
    if (verb == QLatin1String("call")) {
        startCall(argument);
    } else if (verb == QLatin1String("videocall")) {
        startCall(argument, true);
    } else if (verb == QLatin1String("share")) {
        // Only sets a flag, which startVideo reads when a call's video begins. It has to be given
        // before that moment, and it also holds for later calls.
        m_shareScreen = true;
    } else if (verb == QLatin1String("answer")) {
        answer();
    } else if (verb == QLatin1String("reject")) {
        if (Call* call = ringing()) {
            m_calls->callReject(call->leg, SDP::SIPCode(argument.toInt()));
        }
    } else if (verb == QLatin1String("hangup")) {
        hangUp();
    } else if (verb == QLatin1String("quit")) {
        quit();
    } else {
        say(QStringLiteral("ERROR unknown command"));
    }
}

// Finds an incoming call that has neither media nor an end yet. With two calls ringing, the
// container's order decides, not the order in which they came in.
CallDriver::Call* CallDriver::ringing()
{
    for (auto& entry : m_sessions) {
        if (entry.second->incoming && !entry.second->connected && !entry.second->ended) {
            return entry.second.get();
        }
    }
    return nullptr;
}

// Takes the first call that has not ended, in whatever state, so hanging up also works on a call
// that is still ringing in or out.
CallDriver::Call* CallDriver::current()
{
    for (auto& entry : m_sessions) {
        if (!entry.second->ended) {
            return entry.second.get();
        }
    }
    return nullptr;
}

void CallDriver::startCall(const QString& address, bool video)
{
    // A Call holds its threads as members, and a QThread cannot be moved. Keeping the Call on the
    // heap lets ownership pass into the map while pointers to its parts stay valid.
    auto call = std::make_unique<Call>();
    // toString() gives the id in braces, so mid(1, 7) skips the brace and takes the first 7 hex
    // digits: "{1a2b3c4d-..." becomes "Call_1a2b3c4".
    call->leg = QStringLiteral("Call_") + QUuid::createUuid().toString().mid(1, 7);
    call->peer = address;
    call->localAddress = m_calls->address();
    call->video = video;
    choosePorts(*call);
    call->sdp = std::make_unique<SdpHandler>(call->localAddress, call->ports, call->remoteAudio, call->remoteVideo);
    // Has to come before localSdp() is read below, or the offer sent to the peer would not reflect
    // it.
    if (video) {
        call->sdp->setVideoEnabled(true);
    }
    auto peer = QSharedPointer<Peer>::create();
    peer->setPeer(address);
    m_calls->callStart(call->leg, peer, call->sdp->localSdp());
    say(QStringLiteral("CALLING %1").arg(call->leg));
    // Storing the call after callStart is no race: the plug-in's signals are queued to this
    // thread, so none is handled before this function returns. std::move is just a cast here, so
    // call->leg can still be read for the key.
    m_sessions[call->leg] = std::move(call);
}

void CallDriver::choosePorts(Call& call)
{
    call.ports = CallSessionPorts::generatePorts();
    const quint16 audio = call.ports.audioPort();
    const quint16 video = call.ports.videoPort();
    // Reserves each port together with the one after it, so audio 5004 also takes 5005. A port of
    // 0 means there is none, and its neighbour then stays 0 too instead of becoming port 1.
    call.reservation
        = AV::CallPortReservation({ audio, quint16(audio ? audio + 1 : 0), video, quint16(video ? video + 1 : 0) });
}

void CallDriver::answer()
{
    Call* call = ringing();
    if (!call) {
        say(QStringLiteral("ERROR nothing rings"));
        return;
    }
    // The codecs are settled here and not when the acceptance is confirmed, because the SDP sent
    // with callAccept has to be the outcome of the agreement. Without a common codec the caller
    // gets a refusal with its reason.
    if (!call->sdp->agreement(call->offer)) {
        say(QStringLiteral("ERROR no common codec"));
        m_calls->callReject(call->leg, SDP::SIPCode::UnsupportedMediaType);
        return;
    }
    // Video offered is video answered, both ways.
    if (!call->sdp->agreementVideoCodecs().isEmpty() && call->remoteVideo.port() != 0) {
        call->video = true;
        call->sdp->setVideoEnabled(true);
    }
    // Media does not start yet. That happens in onAccepted, when the plug-in reports the
    // acceptance.
    m_calls->callAccept(call->leg, call->sdp->localSdp());
}

void CallDriver::hangUp()
{
    Call* call = current();
    if (!call) {
        say(QStringLiteral("ERROR no call to hang up"));
        return;
    }
    say(QStringLiteral("HANGUP %1").arg(call->leg));
    // The record stays in the map. It is removed when callDisconnected comes back for this leg,
    // which also stops the media and prints DISCONNECTED.
    m_calls->callKill(call->leg);
}

// Shared by both directions. An outgoing call brings the peer's SDP and is agreed here, while an
// answered call passes a null one because answer() has done that. False means that no audio could
// be agreed; nothing has been started then, and the callers kill the call.
bool CallDriver::startMedia(Call& call, const SDPObject& peerSdp)
{
    if (!peerSdp.isNull() && !call.sdp->agreement(peerSdp)) {
        return false;
    }
    const auto audio = AV::negotiatedAudio(call.sdp->localSdp(), call.sdp->agreementAudioCodecs());
    if (!audio) {
        return false;
    }
    // Created without a parent, since an object with a parent cannot be moved to another thread.
    // It is deleted through the thread's finished signal, so nothing else may delete it.
    auto* media = new AV::AudioMediaObject;
    media->moveToThread(&call.thread);
    connect(&call.thread, &QThread::finished, media, &QObject::deleteLater);
    connect(
        media, &AV::AudioMediaObject::error, this,
        [](int, const QString& text) { say(QStringLiteral("ERROR media %1").arg(text)); }, Qt::QueuedConnection);
    connect(
        media, &AV::AudioMediaObject::bound, this, [](quint16 port) { say(QStringLiteral("MEDIA %1").arg(port)); },
        Qt::QueuedConnection);
    connect(
        media, &AV::AudioMediaObject::streamStarted, this,
        [](const QHostAddress&, quint16 port) { say(QStringLiteral("STREAM %1").arg(port)); }, Qt::QueuedConnection);
    call.media = media;
    // The ports were held since choosePorts. They are given up just before the media is told to
    // start, because it is handed the same audio port.
    call.reservation.release();
    call.thread.setObjectName(QStringLiteral("CallAudio"));
    call.thread.start();
    // Queued by name, so start runs on the audio thread once its loop is up. The type names in
    // Q_ARG are compared as text with the slot's signature, so uint16_t must not be replaced by
    // quint16 here alone.
    QMetaObject::invokeMethod(media, "start", Qt::QueuedConnection, Q_ARG(QAudioDeviceInfo, m_speaker),
        Q_ARG(QAudioDeviceInfo, m_microphone), Q_ARG(QHostAddress, call.remoteAudio.ip()),
        Q_ARG(uint16_t, call.remoteAudio.port()), Q_ARG(uint16_t, call.ports.audioPort()),
        Q_ARG(bool, call.sdp->isCallActive()), Q_ARG(Codec::Type, audio->codec),
        Q_ARG(CodecValues, audio->payloadTypes));
    // Keeps a repeated connected or accepted signal from starting the media a second time, and
    // takes the call out of what ringing() finds.
    call.connected = true;
    say(QStringLiteral("CONNECTED %1 %2").arg(call.leg, codecName(audio->codec)));
    startVideo(call);
    return true;
}

void CallDriver::startVideo(Call& call)
{
    if (!call.video) {
        return;
    }
    const auto vp8 = AV::negotiatedVp8(call.sdp->agreementVideoCodecs());
    // Missing video does not end the call: the audio is already running and startMedia still
    // returns true. Where several things are missing, the message names the codec first, then the
    // local port, then the peer's.
    if (!vp8 || call.remoteVideo.port() == 0 || call.ports.videoPort() == 0) {
        // A video call that carries audio only says so and why.
        say(QStringLiteral("ERROR the call has no video: %1")
                .arg(!vp8                             ? QStringLiteral("no VP8 agreed")
                        : call.ports.videoPort() == 0 ? QStringLiteral("no local video port")
                                                      : QStringLiteral("the peer has no video port")));
        return;
    }
    ScreenInfo screen;
    if (m_shareScreen) {
        screen = AV::IVideoCaptureDevice::defaultScreen();
        // The script is told, but the function goes on, so the peer's video can still be received.
        if (screen.id == -1) {
            say(QStringLiteral("ERROR no screen to share on display %1")
                    .arg(QString::fromLocal8Bit(qgetenv("DISPLAY"))));
        }
    }
    auto* media = new AV::VideoMediaObject;
    // One record of what the peer answers for the call's audio and video, as a call session
    // keeps it: the audio's stream proves the peer's address for both.
    if (call.media) {
        media->setConsent(call.media->consent());
    }
    media->moveToThread(&call.videoThread);
    connect(&call.videoThread, &QThread::finished, media, &QObject::deleteLater);
    // The slots get the leg and not a reference to the Call. Signals from the video thread are
    // queued, so one may be handled after endCall has erased the record; the lookup by leg then
    // finds nothing and drops it.
    const QString leg = call.leg;
    connect(media, &AV::VideoMediaObject::resolutionChanged, this, [this, leg](const QSize& incoming, const QSize&) {
        const auto found = m_sessions.find(leg);
        if (found != m_sessions.end()) {
            found->second->incomingResolution = incoming;
        }
    });
    connect(media, &AV::VideoMediaObject::incomingFrame, this,
        [this, leg](const QByteArray& rgb) { videoFrame(leg, rgb); });
    connect(media, &AV::VideoMediaObject::captureFailed, this,
        [](const QString& reason) { say(QStringLiteral("ERROR video capture: %1").arg(reason)); });
    call.videoMedia = media;
    call.videoThread.setObjectName(QStringLiteral("CallVideo"));
    call.videoThread.start();
    if (m_shareScreen) {
        QMetaObject::invokeMethod(media, "initDevice", Qt::QueuedConnection, Q_ARG(ScreenInfo, screen));
    } else {
        QMetaObject::invokeMethod(media, "initDevice", Qt::QueuedConnection,
            Q_ARG(CameraInfo, AV::IVideoCaptureDevice::cameraInfoByDescription(QString())));
    }
    const CodecValues payloadTypes { { Codec::vp8, *vp8 } };
    QMetaObject::invokeMethod(media, "start", Qt::QueuedConnection, Q_ARG(QHostAddress, call.remoteVideo.ip()),
        Q_ARG(uint16_t, call.remoteVideo.port()), Q_ARG(uint16_t, call.ports.videoPort()),
        Q_ARG(bool, call.sdp->hasIncomingVideo()), Q_ARG(bool, call.sdp->hasOutgoingVideo()),
        Q_ARG(Codec::Type, Codec::vp8), Q_ARG(CodecValues, payloadTypes));
    say(QStringLiteral("VIDEO %1").arg(call.ports.videoPort()));
    // One timer serves every call. It is made with the first video and reports once a second from
    // then on.
    if (!m_frameReport) {
        m_frameReport = new QTimer(this);
        connect(m_frameReport, &QTimer::timeout, this, &CallDriver::reportFrames);
        m_frameReport->start(1000);
    }
}

void CallDriver::videoFrame(const QString& leg, const QByteArray& rgb)
{
    const auto found = m_sessions.find(leg);
    if (found == m_sessions.end()) {
        return;
    }
    Call& call = *found->second;
    // Counted before the pattern is read, so allFrames covers each frame that arrived and frames
    // just those with a readable number. The gap between them shows how many were not test pattern
    // or came in damaged.
    ++call.allFrames;
    quint32 number = 0;
    quint32 sent = 0;
    if (!AV::TestPattern::readRgb(rgb, call.incomingResolution, &number, &sent)) {
        return; // a screen, or a frame the coder smeared
    }
    ++call.frames;
    call.lastFrame = number;
    // Both times are widened to qint64 before the subtraction. With 1500 now and 1380 sent the
    // result is 120; a sender's clock that runs ahead gives a small negative number instead of a
    // wrapped, huge one.
    call.latencyMs = qint64(AV::TestPatternCamera::now()) - qint64(sent);
}

void CallDriver::reportFrames()
{
    for (auto& entry : m_sessions) {
        Call& call = *entry.second;
        // A call whose video stands still prints nothing, so the script can take missing FRAMES
        // lines as a sign that no frames arrive.
        if (call.allFrames != call.reportedFrames) {
            call.reportedFrames = call.allFrames;
            // With 10 readable frames out of 12, the last numbered 57, at 640 by 480 and 120 ms,
            // the line reads "FRAMES 10 57 640x480 120 12".
            say(QStringLiteral("FRAMES %1 %2 %3x%4 %5 %6")
                    .arg(call.frames)
                    .arg(call.lastFrame)
                    .arg(call.incomingResolution.width())
                    .arg(call.incomingResolution.height())
                    .arg(call.latencyMs)
                    .arg(call.allFrames));
        }
    }
}

void CallDriver::onIncoming(const QString& leg, const QString& peer, const QString&, const SDPObject& sdp)
{
    // An empty leg cannot be a key here, since onDisconnected gives it a meaning of its own. A leg
    // that is already known is ignored, because a second record would replace the first while its
    // threads may be running.
    if (leg.isEmpty() || m_sessions.count(leg)) {
        return;
    }
    auto call = std::make_unique<Call>();
    call->leg = leg;
    call->peer = peer;
    call->incoming = true;
    call->offer = sdp;
    call->localAddress = m_calls->address();
    choosePorts(*call);
    // The handler is built with the stored offer, and answer() later uses that same copy for the
    // agreement.
    call->sdp = std::make_unique<SdpHandler>(
        call->localAddress, call->ports, call->remoteAudio, call->remoteVideo, call->offer);
    m_sessions[leg] = std::move(call);
    say(QStringLiteral("INCOMING %1 %2").arg(leg, peer));
}

void CallDriver::onConnected(const QString& leg, const QString&, const SDPObject& sdp)
{
    const auto found = m_sessions.find(leg);
    // Only outgoing calls go on from here; an incoming one gets its media in onAccepted.
    if (found == m_sessions.end() || found->second->incoming || found->second->connected) {
        return;
    }
    if (!startMedia(*found->second, sdp)) {
        say(QStringLiteral("ERROR no common codec"));
        m_calls->callKill(leg);
    }
}

void CallDriver::onAccepted(const QString& leg)
{
    const auto found = m_sessions.find(leg);
    if (found == m_sessions.end() || found->second->connected) {
        return;
    }
    // The agreement was made on answering.
    if (!startMedia(*found->second, SDPObject())) {
        say(QStringLiteral("ERROR no common codec"));
        m_calls->callKill(leg);
    }
}

void CallDriver::onDisconnected(const QString& leg, const QString&, int code)
{
    if (leg.isEmpty()) {
        // The account's server session is gone and every call with it: their legs are no
        // more, so nothing is killed; their media stop here.
        QStringList legs;
        // The legs are copied first because endCall erases from the map, which would invalidate
        // the iterator of a loop running over it.
        for (const auto& entry : m_sessions) {
            legs.append(entry.first);
        }
        for (const QString& ended : qAsConst(legs)) {
            endCall(ended);
            say(QStringLiteral("DISCONNECTED %1 %2").arg(ended).arg(code));
        }
        return;
    }
    const auto found = m_sessions.find(leg);
    if (found == m_sessions.end()) {
        return; // the kill's own report of a call already ended
    }
    // endCall returns after the media threads have ended, so a script that reads DISCONNECTED
    // knows that this call's media has stopped.
    endCall(leg);
    say(QStringLiteral("DISCONNECTED %1 %2").arg(leg).arg(code));
}

void CallDriver::endCall(const QString& leg)
{
    const auto found = m_sessions.find(leg);
    if (found == m_sessions.end()) {
        return;
    }
    Call& call = *found->second;
    call.ended = true;
    // A null pointer means that the video thread was never started, so there is nothing to wait
    // for. Otherwise the stop runs on the object's own thread, which then ends its own loop.
    if (call.videoMedia) {
        QMetaObject::invokeMethod(call.videoMedia.data(), [media = call.videoMedia.data()]() {
            media->stop();
            QThread::currentThread()->quit();
        });
        call.videoThread.wait();
    }
    if (call.media) {
        // The thread ends after the stop, in its own order: a quit() from here could end its
        // loop before the queued stop ran, and the media object would go with its devices
        // running.
        QMetaObject::invokeMethod(call.media.data(), [media = call.media.data()]() {
            media->stop();
            QThread::currentThread()->quit();
        });
    } else {
        // Covers a call that never got media, such as one rejected while it rang. Its thread was
        // not started, so quit() has no effect and the wait below returns at once.
        call.thread.quit();
    }
    call.thread.wait();
    m_sessions.erase(found);
}

void CallDriver::quit()
{
    if (m_quitting) {
        return;
    }
    // Both the quit command and the end of input lead here, often one after the other, so the
    // second must not sign out again.
    m_quitting = true;
    QStringList legs;
    for (const auto& entry : m_sessions) {
        legs.append(entry.first);
    }
    for (const QString& leg : qAsConst(legs)) {
        endCall(leg);
    }
    // Signed out, as the client does when it ends: the server forgets the session.
    connect(
        m_agent.get(), &XIMSSAgent::readyExit, this, [this]() { finishQuit(); }, Qt::QueuedConnection);
    // Bounds the sign-out to 5 seconds, so the driver also ends when the server does not answer.
    // Whichever comes first, this timer or readyExit, does the work, and m_finished stops the
    // other.
    QTimer::singleShot(5000, this, [this]() { finishQuit(); });
    m_agent->exit();
}

void CallDriver::finishQuit()
{
    if (m_finished) {
        return;
    }
    m_finished = true;
    say(QStringLiteral("BYE"));
    // Posted to the event loop instead of called directly, so the current handler returns before
    // the application quits.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}
