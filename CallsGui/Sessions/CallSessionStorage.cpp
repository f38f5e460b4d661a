/*
 * Keeps the calls of all accounts in one model, between the plug-ins that report call events and
 * the listeners of its signals. An outgoing call comes in through createCall() and an incoming one
 * through onCallIncoming(); both take ports and list the session before they go on. Later events
 * name a call leg, which is looked up in the model. The model, the two audio devices and the ports
 * held ahead are shared by all calls, and a running Qt event loop is needed, since plug-in events
 * are queued.
 */
#include "CallsGui/Sessions/CallSessionStorage.h"

#include "AV/Camera/VideoDevices.h"
#include "Agent/AgentManager.h"
#include "Agent/Modules/Calls/CallManager.h"
#include "Agent/XIMSSAgent.h"
#include "CallsGui/Sessions/CallItemModel.h"
#include "Settings/ApplicationSettings.h"
#include "Types/Calls/ClientCodecs.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QTimer>
#include <QUuid>

#include <atomic>

namespace {

std::atomic<CallSessionStorage*> Instance { nullptr };
QMutex InstanceMutex;

const QString MicrophoneKey = QStringLiteral("Microphone");
const QString SpeakerKey = QStringLiteral("Speaker");
const QString DevicesGroup = QStringLiteral("MediaDevices");

} // namespace

CallSessionStorage* CallSessionStorage::instance()
{
    if (CallSessionStorage* store = Instance.load())
        return store;
    QMutexLocker locker(&InstanceMutex);
    // Looked at again under the lock: two threads may both have read null above, and the second
    // must find the first one's object.
    if (!Instance.load())
        Instance.store(new CallSessionStorage);
    return Instance.load();
}

CallSessionStorage::CallSessionStorage()
    : QObject(nullptr)
{
    // Queued connections store their arguments by meta-type, so these types are registered before
    // any plug-in is wired; Qt can't queue a signal whose types it doesn't know.
    qRegisterMetaType<Calls::CallSessionState>("Calls::CallSessionState");
    qRegisterMetaType<SDP::SIPCode>("SDP::SIPCode");
    qRegisterMetaType<QSharedPointer<CallSession>>("QSharedPointer<CallSession>");
    m_model = new CallItemModel(this);
    m_callTimer = new QTimer(this);
    ClientCodecs::registerOnce();
    connect(m_callTimer, &QTimer::timeout, this, &CallSessionStorage::onCallTimerUpdated);
    // A call's ports, probed free and bound, cost a tenth of a millisecond or more before the
    // request of an outgoing call and before the ring of an incoming one: the next call's are
    // chosen and held ahead instead.
    m_portsTimer = new QTimer(this);
    m_portsTimer->setSingleShot(true);
    connect(m_portsTimer, &QTimer::timeout, this, &CallSessionStorage::choosePortsAhead);
    m_portsTimer->start(PortsAfterStartMs);
    AgentManager* agents = AgentManager::instance();
    connect(agents, &AgentManager::agentAdded, this, &CallSessionStorage::wireAgent);
    // Agents that exist already (the store made after the registry, as tests do).
    for (Kestrune::Environment::XIMSSAgent* agent : agents->getAgents())
        wireAgent(agent);
    // The devices' group holds the camera's mode, a value of the video stack's own type: its
    // stream operators are known before the group is first read.
    AV::registerVideoDeviceTypes();
    m_inputDevice = audioDeviceInfoByName(deviceSetting(MicrophoneKey), QAudio::AudioInput);
    m_outputDevice = audioDeviceInfoByName(deviceSetting(SpeakerKey), QAudio::AudioOutput);
    // Queued: the settings tab writes its group key by key with the group open.
    connect(ApplicationSettings::instance(), &BaseApplicationSettings::parameterChanged, this,
        &CallSessionStorage::onDevicesChanged, Qt::QueuedConnection);
}

QString CallSessionStorage::deviceSetting(const QString& key)
{
    // The settings tab keeps the devices in its group; a key of the top level counts too.
    ApplicationSettings* settings = ApplicationSettings::instance();
    // The group wins over the top level. With neither, the result is "default", which
    // audioDeviceInfoByName() turns into the system's default device, as it does an empty string.
    const QMap<QString, QVariant> group = settings->readMap<QString, QVariant>(DevicesGroup);
    if (group.contains(key))
        return group.value(key).toString();
    return settings->value(key, QStringLiteral("default")).toString();
}

void CallSessionStorage::wireAgent(Kestrune::Environment::XIMSSAgent* agent)
{
    if (!agent)
        return;
    auto* plugin = agent->getPlugin<CallManager>();
    if (!plugin)
        return;
    // Queued, so a slot runs after the plug-in's emitting code has returned: an event raised
    // within callStart() is handled only once createCall() is done. Unique, so wiring a plug-in
    // again adds no second connection to these slots, which would handle each event twice.
    const auto queued = Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection);
    connect(plugin, &CallManager::callAccepted, this, &CallSessionStorage::onCallStarted, queued);
    connect(plugin, &CallManager::callConnected, this, &CallSessionStorage::onCallConnected, queued);
    connect(plugin, &CallManager::callIncoming, this, &CallSessionStorage::onCallIncoming, queued);
    connect(plugin, &CallManager::callDisconnected, this, &CallSessionStorage::onCallDisconnected, queued);
    connect(plugin, &CallManager::callUpdated, this, &CallSessionStorage::onCallUpdated, queued);
    connect(plugin, &CallManager::callPeerNamed, this, &CallSessionStorage::onCallPeerNamed, queued);
    connect(plugin, &CallManager::callIdentified, this, &CallSessionStorage::onCallIdentified, queued);
    connect(plugin, &CallManager::callUpdateRequest, this, &CallSessionStorage::onCallUpdateRequest, queued);
    connect(plugin, &CallManager::callProvisioned, this, &CallSessionStorage::onCallProvisioned, queued);
    // No session outlives its account's plug-in.
    connect(
        plugin, &QObject::destroyed, this, [this, plugin]() { dropSessionsOf(plugin); }, Qt::UniqueConnection);
}

QString CallSessionStorage::NextCallLeg()
{
    // toString() gives the UUID in braces, so mid(1, 7) skips the brace and takes seven of the
    // first eight digits: "{67c8770b-44f1-..." becomes "Call_67c8770".
    return QStringLiteral("Call_%1").arg(QUuid::createUuid().toString().mid(1, 7));
}

QSharedPointer<CallSession> CallSessionStorage::createAudioCall(const QSharedPointer<Peer>& peer)
{
    return createCall(peer, false);
}

QSharedPointer<CallSession> CallSessionStorage::createVideoCall(const QSharedPointer<Peer>& peer)
{
    return createCall(peer, true);
}

QSharedPointer<CallSession> CallSessionStorage::createCall(const QSharedPointer<Peer>& peer, bool video)
{
    if (!peer) {
        qWarning() << "Input argument '"
                   << "peer"
                   << "' is null!";
        return {};
    }
    const QString leg = NextCallLeg();
    CallManager* plugin = AgentManager::instance()->getCallManager();
    QSharedPointer<CallSession> session = video
        ? CallSession::createVideoSession(leg, peer, plugin, m_inputDevice, m_outputDevice, takePorts())
        : CallSession::createAudioSession(leg, peer, plugin, m_inputDevice, m_outputDevice, SDPObject(), takePorts());
    // Listed and connected before the start, so the state changes that callStart() sets off are
    // relayed and the plug-in's events find the session by its leg.
    addSession(session);
    session->callStart();
    return session;
}

void CallSessionStorage::addSession(const QSharedPointer<CallSession>& session)
{
    connect(session.data(), &CallSession::stateChanged, this, &CallSessionStorage::callSessionStateChanged);
    connect(session.data(), &CallSession::peerGone, this, &CallSessionStorage::endSilentCall);
    m_model->add(session);
    // A running timer is left alone, as start() would begin its second anew: a call added 0.9 s
    // after a tick would delay the next one from 0.1 s to 1 s.
    if (!m_callTimer->isActive())
        m_callTimer->start(1000);
}

HeldCallPorts CallSessionStorage::takePorts()
{
    // Restarted on both paths, so the next set is chosen 500 ms after the latest call; calls that
    // come faster keep putting it off and choose their own ports.
    m_portsTimer->start(PortsAfterCallMs);
    if (!m_portsAhead)
        return HeldCallPorts::choose();
    HeldCallPorts held = std::move(*m_portsAhead);
    // The move empties the held object but not the pointer. Without the reset the next call would
    // get the moved-from ports and choosePortsAhead() would choose no new ones.
    m_portsAhead.reset();
    return held;
}

void CallSessionStorage::choosePortsAhead()
{
    if (!m_portsAhead)
        m_portsAhead = std::make_unique<HeldCallPorts>(HeldCallPorts::choose());
}

void CallSessionStorage::removeSession(const QSharedPointer<CallSession>& session, SDP::SIPCode code)
{
    // Taken off the model before the signal, so a listener that asks sessionCount() gets the
    // number without this call. The callers' own shared pointers keep the session alive meanwhile.
    m_model->remove(session);
    if (m_model->rowCount() == 0)
        m_callTimer->stop();
    Q_EMIT callDisconnected(session, code);
}

QSharedPointer<CallSession> CallSessionStorage::session(const QString& callLeg) const
{
    if (callLeg.isEmpty()) {
        qWarning() << "Input argument '"
                   << "callLeg"
                   << "' is empty!";
        return {};
    }
    return m_model->session(callLeg);
}

QSharedPointer<CallSession> CallSessionStorage::session(const QSharedPointer<Peer>& peer) const
{
    return m_model->session(peer);
}

QSharedPointer<CallSession> CallSessionStorage::firstSession() const
{
    const auto all = m_model->sessions();
    return all.isEmpty() ? QSharedPointer<CallSession>() : all.first();
}

int CallSessionStorage::sessionCount() const
{
    return m_model->rowCount();
}

void CallSessionStorage::hold(const QSharedPointer<CallSession>& session)
{
    m_model->hold(session);
}

void CallSessionStorage::holdAllExcept(const QSharedPointer<CallSession>& session)
{
    m_model->holdAllExcept(session);
}

void CallSessionStorage::resume(const QSharedPointer<CallSession>& session)
{
    m_model->resume(session);
}

void CallSessionStorage::setMute(bool mute)
{
    m_model->setMute(mute);
}

bool CallSessionStorage::isMuted() const
{
    return m_model->isMuted();
}

// Ends the call and takes it off the list at once, by calling the slot directly. The slot reads an
// empty leg as the end of every call, but sessions made here have one: createCall() makes it and
// onCallIncoming() refuses an empty one.
void CallSessionStorage::stop(const QSharedPointer<CallSession>& session)
{
    if (!session)
        return;
    session->hangUp();
    session->stop();
    onCallDisconnected(session->callLeg(), QString(), SDP::SIPCode::Decline);
}

bool CallSessionStorage::hasAvailableAudioDevice() const
{
    return !m_inputDevice.isNull() || !m_outputDevice.isNull();
}

void CallSessionStorage::shutdown()
{
    // A copy of the list, because removeSession() changes the model during the loop.
    const auto all = m_model->sessions();
    for (const QSharedPointer<CallSession>& session : all) {
        session->hangUp();
        session->stop();
        removeSession(session, SDP::SIPCode::Decline);
    }
    m_callTimer->stop();
}

void CallSessionStorage::endSilentCall(CallSession* session)
{
    // The signal brings a bare pointer; the shared one found here keeps the session alive through
    // the removal. The comparison leaves alone a session already off the list, or another one
    // found under the same leg.
    const QSharedPointer<CallSession> found = session ? m_model->session(session->callLeg()) : nullptr;
    if (!found || found.data() != session)
        return;
    found->stop();
    found->callKill();
    removeSession(found, SDP::SIPCode::RequestTimeout);
}

// Runs while the plug-in is being destroyed, so its pointer is only compared, and the sessions are
// stopped without hangUp(). A session whose manager is null is dropped too, whichever plug-in is
// going.
void CallSessionStorage::dropSessionsOf(QObject* manager)
{
    const auto all = m_model->sessions();
    for (const QSharedPointer<CallSession>& session : all) {
        if (!session->manager() || static_cast<QObject*>(session->manager()) == manager) {
            session->stop();
            removeSession(session, SDP::SIPCode::Decline);
        }
    }
}

// The name has to match exactly, and the first match wins. An empty name, "default" or a device
// not present now leads to the system's default, which is itself null when there is no device;
// hasAvailableAudioDevice() tests for that.
QAudioDeviceInfo CallSessionStorage::audioDeviceInfoByName(const QString& name, QAudio::Mode mode)
{
    if (!name.isEmpty() && name != QLatin1String("default")) {
        const auto devices = QAudioDeviceInfo::availableDevices(mode);
        for (const QAudioDeviceInfo& device : devices) {
            if (!device.isNull() && device.deviceName() == name)
                return device;
        }
    }
    return mode == QAudio::AudioOutput ? QAudioDeviceInfo::defaultOutputDevice()
                                       : QAudioDeviceInfo::defaultInputDevice();
}

void CallSessionStorage::onCallTimerUpdated()
{
    m_model->updateModel();
    Q_EMIT callTimeUpdated();
}

// Handles callAccepted. onCallConnected() emits callStarted() too, so listeners may get it twice
// for one call.
void CallSessionStorage::onCallStarted(const QString& callLeg)
{
    if (const QSharedPointer<CallSession> found = m_model->session(callLeg))
        Q_EMIT callStarted(found);
}

void CallSessionStorage::onCallConnected(const QString& callLeg, const QString&, const SDPObject& sdp)
{
    const QSharedPointer<CallSession> found = m_model->session(callLeg);
    if (!found) {
        qCritical() << "Unknown session with callLeg" << callLeg << "has connected!";
        return;
    }
    if (found->callConnected(sdp)) {
        Q_EMIT callStarted(found);
        return;
    }
    removeSession(found, SDP::SIPCode::UnsupportedMediaType);
}

void CallSessionStorage::onCallProvisioned(const QString& callLeg, const SDPObject& sdp)
{
    const QSharedPointer<CallSession> found = m_model->session(callLeg);
    if (!found) {
        qCritical() << "Unknown session with callLeg" << callLeg << "has provisioned!";
        return;
    }
    if (!found->callProvisioned(sdp)) {
        m_model->remove(found);
        Q_EMIT callDisconnected(found, SDP::SIPCode::UnsupportedMediaType);
    }
}

void CallSessionStorage::onCallUpdated(const QString& callLeg, const SDPObject& sdp)
{
    const QSharedPointer<CallSession> found = m_model->session(callLeg);
    if (!found) {
        qCritical() << "Get call session with call leg '" << callLeg << "' failed!";
        return;
    }
    found->callUpdated(sdp);
}

void CallSessionStorage::onCallPeerNamed(const QString& callLeg, const QString& peerName)
{
    // A leg that has ended already keeps its name: nothing shows it any more.
    if (const QSharedPointer<CallSession> found = m_model->session(callLeg)) {
        found->setPeerName(peerName);
        // Shown at once; the next tick could be up to a second away.
        m_model->updateModel();
    }
}

void CallSessionStorage::onCallIdentified(const QString& callLeg, const QString& callId)
{
    if (const QSharedPointer<CallSession> found = m_model->session(callLeg))
        found->setCallId(callId);
}

void CallSessionStorage::onCallUpdateRequest(const QString& callLeg, const SDPObject& sdp)
{
    const QSharedPointer<CallSession> found = m_model->session(callLeg);
    if (!found) {
        qCritical() << "Get call session with call leg '" << callLeg << "' failed!";
        return;
    }
    found->callUpdateReqest(sdp);
}

void CallSessionStorage::onCallIncoming(
    const QString& callLeg, const QString& peer, const QString& displayName, const SDPObject& incomingSdp)
{
    if (callLeg.isEmpty()) {
        qWarning() << "Input argument '"
                   << "callLeg"
                   << "' is empty!";
        return;
    }
    if (peer.isEmpty()) {
        qWarning() << "Input argument '"
                   << "peer"
                   << "' is null or empty!";
        return;
    }
    // A leg announced twice keeps its first session; a second one would make look-ups by leg
    // ambiguous.
    if (m_model->session(callLeg)) {
        qWarning() << "Current call leg '" << callLeg << "' already exists!";
        return;
    }
    // The plug-in that announced the call, and so its account. sender() is set only while a signal
    // is delivered, so this slot is not one to call directly.
    auto* plugin = qobject_cast<CallManager*>(sender());
    auto caller = QSharedPointer<Peer>::create(peer, displayName.isEmpty() ? peer : displayName);
    const QSharedPointer<CallSession> created = CallSession::createAudioSession(
        callLeg, caller, plugin, m_inputDevice, m_outputDevice, incomingSdp, takePorts());
    addSession(created);
    Q_EMIT callIncoming(created);
}

// With an empty leg, ends all calls of the sending plug-in. An unknown leg is passed over without
// a log: stop() may have taken the call off the list before the server's own event arrives.
void CallSessionStorage::onCallDisconnected(const QString& callLeg, const QString&, const SDP::SIPCode& signalCode)
{
    if (callLeg.isEmpty()) {
        // The account's server session is gone, and every call of its plug-in with it: their
        // legs are no more, so nothing is killed; their media stop here.
        const auto* plugin = qobject_cast<const CallManager*>(sender());
        const auto all = m_model->sessions();
        for (const QSharedPointer<CallSession>& session : all) {
            // A call is passed over only when both plug-ins are known and differ. With accounts A
            // and B, an empty leg from A ends A's calls and leaves B's; a call without a manager
            // ends in either case.
            if (plugin && session->manager() && session->manager() != plugin)
                continue;
            if (session->currentState() != Calls::CallSessionState::Stopped)
                session->endWith(tr("The call ended: the connection to the server was lost"));
            session->stop();
            removeSession(session, signalCode);
        }
        return;
    }
    const QSharedPointer<CallSession> found = m_model->session(callLeg);
    if (!found)
        return;
    if (found->currentState() == Calls::CallSessionState::Stopped) {
        removeSession(found, SDP::SIPCode::Decline);
        return;
    }
    // The server ended the leg (the peer hung up, the call was refused or timed out): there is
    // nothing left to kill, and a kill would only be answered with an unknown leg.
    found->setEndCode(signalCode);
    found->stop();
    removeSession(found, SDP::SIPCode::Decline);
}

void CallSessionStorage::onDevicesChanged(const QString& key)
{
    // The last part of the key, so "MediaDevices/Microphone" and a top-level "Microphone" both
    // count. Other keys are ignored.
    const QString name = key.section(QLatin1Char('/'), -1);
    if (name == MicrophoneKey) {
        // Read from the settings, as the slot runs later: after several quick changes it takes the
        // last value.
        const QString device = deviceSetting(MicrophoneKey);
        m_inputDevice = audioDeviceInfoByName(device, QAudio::AudioInput);
        qInfo() << "Mic was changed to '" << device << "'";
        // The new device is stored above first, so later calls use it even if a running one can't
        // switch; such a failure is only logged.
        for (const QSharedPointer<CallSession>& session : m_model->sessions()) {
            if (!session->tryUpdateInputAudio(m_inputDevice))
                qWarning() << "Update input device failed for session with call leg '" << session->callLeg() << "'";
        }
    } else if (name == SpeakerKey) {
        const QString device = deviceSetting(SpeakerKey);
        m_outputDevice = audioDeviceInfoByName(device, QAudio::AudioOutput);
        qInfo() << "Speaker was changed to '" << device << "'";
        for (const QSharedPointer<CallSession>& session : m_model->sessions()) {
            if (!session->tryUpdateOutputAudio(m_outputDevice))
                qWarning() << "Update output device failed for session with call leg '" << session->callLeg() << "'";
        }
    }
}
