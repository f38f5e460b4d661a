#pragma once

#include "CallsGui/Sessions/CallSession.h"

#include <QAudio>
#include <QAudioDeviceInfo>
#include <QObject>
#include <QSharedPointer>

#include <memory>

class CallItemModel;
class CallManager;
class QTimer;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The one owner of the process's calls, for all accounts: it wires the calls plug-in of
/// every account as its agent is added, creates a session for each outgoing call asked for
/// and each incoming call announced, routes the plug-in's events to the session of their
/// call leg, removes sessions that end, holds the chosen microphone and speaker (and gives
/// changes to running calls) and ticks once a second while calls exist.
///
/// GUI thread only (instance() may be called from any thread). shutdown() ends every call
/// and drops the sessions on the GUI thread, which joins their media threads; start-up
/// connects it to the application's aboutToQuit, and every session whose account goes
/// away is ended with it.
///
/// A call ends with one request to the server, the one that ends its leg: hanging up kills it
/// (rejects it while it still rings); a call the server ended is stopped and removed at
/// once, with no request at all.
class CallSessionStorage : public QObject
{
    Q_OBJECT

public:
    /// When the next call's ports are chosen and held ahead: a while after the store is made
    /// (not on the way to the main window's first frame) and a while after a call took them.
    static constexpr int PortsAfterStartMs = 2000;
    static constexpr int PortsAfterCallMs = 500;

    static CallSessionStorage* instance();

    QSharedPointer<CallSession> createAudioCall(const QSharedPointer<Peer>& peer);
    QSharedPointer<CallSession> createVideoCall(const QSharedPointer<Peer>& peer);
    QSharedPointer<CallSession> session(const QString& callLeg) const;
    QSharedPointer<CallSession> session(const QSharedPointer<Peer>& peer) const;
    QSharedPointer<CallSession> firstSession() const;
    int sessionCount() const;
    bool hasSessions() const { return sessionCount() != 0; }
    void hold(const QSharedPointer<CallSession>& session);
    void holdAllExcept(const QSharedPointer<CallSession>& session);
    void resume(const QSharedPointer<CallSession>& session);
    void setMute(bool mute);
    bool isMuted() const;
    void stop(const QSharedPointer<CallSession>& session);
    bool hasAvailableAudioDevice() const;
    CallItemModel* model() const { return m_model; }
    QAudioDeviceInfo inputDevice() const { return m_inputDevice; }
    QAudioDeviceInfo outputDevice() const { return m_outputDevice; }

    /// Ends every call (reject 603 and kill) and drops its session here, on the GUI thread.
    void shutdown();
    /// Wires the calls plug-in of @p agent (done for every agent the registry adds).
    void wireAgent(Kestrune::Environment::XIMSSAgent* agent);

    static QAudioDeviceInfo audioDeviceInfoByName(const QString& name, QAudio::Mode mode);
    /// "Call_" and seven lower-case hexadecimal digits of a fresh random UUID.
    static QString NextCallLeg();
    /// The ports the next call takes, chosen and held ahead; null while there are none (the
    /// next call then chooses its own).
    const HeldCallPorts* portsAhead() const { return m_portsAhead.get(); }

Q_SIGNALS:
    void callTimeUpdated();
    void callStarted(const QSharedPointer<CallSession>& session);
    void callIncoming(const QSharedPointer<CallSession>& session);
    void callDisconnected(const QSharedPointer<CallSession>& session, const SDP::SIPCode& code);
    void callSessionStateChanged(CallSession* session, Calls::CallSessionState state);

private Q_SLOTS:
    void onCallTimerUpdated();
    void onCallStarted(const QString& callLeg);
    void onCallConnected(const QString& callLeg, const QString& peer, const SDPObject& sdp);
    void onCallDisconnected(const QString& callLeg, const QString& errorText, const SDP::SIPCode& signalCode);
    void onCallIncoming(
        const QString& callLeg, const QString& peer, const QString& displayName, const SDPObject& incomingSdp);
    void onCallUpdated(const QString& callLeg, const SDPObject& sdp);
    void onCallPeerNamed(const QString& callLeg, const QString& peerName);
    void onCallIdentified(const QString& callLeg, const QString& callId);
    void onCallUpdateRequest(const QString& callLeg, const SDPObject& sdp);
    void onCallProvisioned(const QString& callLeg, const SDPObject& sdp);
    void onDevicesChanged(const QString& key);

private:
    CallSessionStorage();

    QSharedPointer<CallSession> createCall(const QSharedPointer<Peer>& peer, bool video);
    void addSession(const QSharedPointer<CallSession>& session);
    /// The ports held ahead, or ports chosen now when there are none; the next call's are
    /// chosen a while later.
    HeldCallPorts takePorts();
    void choosePortsAhead();
    void removeSession(const QSharedPointer<CallSession>& session, SDP::SIPCode code);
    /// Drops the sessions of a plug-in that goes away.
    void dropSessionsOf(QObject* manager);
    /// Ends a call whose peer sent nothing for the session's quiet limit: its leg is killed
    /// and it leaves with 408.
    void endSilentCall(CallSession* session);
    static QString deviceSetting(const QString& key);

    QAudioDeviceInfo m_inputDevice;
    QAudioDeviceInfo m_outputDevice;
    CallItemModel* m_model = nullptr;
    QTimer* m_callTimer = nullptr;
    std::unique_ptr<HeldCallPorts> m_portsAhead;
    QTimer* m_portsTimer = nullptr;
};
