#pragma once

#include "CallsGui/Sessions/CallSession.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QTimer>

class CallSoundPlayer;
class IncomingCallDialog;

/// What a call does before the calls window is needed: the store's incoming calls open one
/// incoming-call dialog each (the one made ahead first), and the call sounds follow the calls
/// (ring, ring-back, busy). No widget: the main window makes one at start and makes the calls
/// window only when a call is started or accepted (callAccepted()); a calls window made without
/// one makes its own.
class CallRing : public QObject
{
    Q_OBJECT

public:
    explicit CallRing(QObject* parent = nullptr);
    ~CallRing() override;

    CallSoundPlayer* soundPlayer() const { return m_sounds; }
    QMap<QSharedPointer<CallSession>, IncomingCallDialog*> incomingDialogs() const { return m_incomingDialogs; }
    /// The dialog made ahead for the next ring (hidden, without a call); null until made.
    IncomingCallDialog* preparedDialog() const;
    /// Makes the next ring's dialog and sounds ahead now. A timer does it a while after
    /// start-up (not on the way to the main window's first frame) and a while after each ring.
    void prepareRing();

Q_SIGNALS:
    /// A ringing call was accepted in its dialog; the other calls are on hold and the dialog is
    /// gone: the calls window shows @p session.
    void callAccepted(const QSharedPointer<CallSession>& session);
    /// An incoming dialog turns the main window to the call history.
    void callHistoryRequested();

public Q_SLOTS:
    void onCallAcceptClicked();
    void onCloseIncomingDialog();
    void onCallIncoming(const QSharedPointer<CallSession>& session);
    void onCallDisconnected(const QSharedPointer<CallSession>& session, const SDP::SIPCode& code);
    void onCallSessionStateChanged(CallSession* session, Calls::CallSessionState state);

private:
    /// The dialog for @p session: the one made ahead when there is one, else a new one.
    IncomingCallDialog* takeIncomingDialog(const QSharedPointer<CallSession>& session);

    CallSoundPlayer* m_sounds = nullptr;
    QMap<QSharedPointer<CallSession>, IncomingCallDialog*> m_incomingDialogs;
    QPointer<IncomingCallDialog> m_spareDialog; ///< made ahead, hidden, without a call
    QTimer m_prepareTimer;
};
