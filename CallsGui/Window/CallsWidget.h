#pragma once

#include "CallsGui/Sessions/CallSession.h"

#include <QMap>
#include <QPointer>
#include <QSharedPointer>
#include <QTimer>
#include <QWidget>

class CallProcessForm;
class CallSoundPlayer;
class IncomingCallDialog;

/// The calls window: a top-level window holding the call window (CallProcessForm). Every
/// page starts its calls here; it opens one incoming-call dialog per ringing call and plays
/// the call sounds. The main window creates one and answers its requests to be shown, to
/// show the call history and to open a chat (it is below the main window, so it asks).
class CallsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CallsWidget(QWidget* parent = nullptr);
    ~CallsWidget() override;

    void startCallWithAudio(const QSharedPointer<Peer>& peer);
    void startCallWithVideo(const QSharedPointer<Peer>& peer);
    /// Asks "Call this number?" and calls it on "Call".
    Q_INVOKABLE void startCallAudioWithConfirm(const QString& number);
    static bool callValidated(const QSharedPointer<Peer>& peer);
    void startCall(const QSharedPointer<CallSession>& session);

    CallProcessForm* callForm() const { return m_form; }
    CallSoundPlayer* soundPlayer() const { return m_sounds; }
    QMap<QSharedPointer<CallSession>, IncomingCallDialog*> incomingDialogs() const { return m_incomingDialogs; }
    /// The dialog made ahead for the next ring (hidden, without a call); null until made.
    IncomingCallDialog* preparedDialog() const;
    /// Makes the next ring's dialog and sounds ahead now. A timer does it a while after
    /// start-up (not on the way to the main window's first frame) and a while after each ring.
    void prepareRing();

    /// The confirmation of startCallAudioWithConfirm(), replaceable by tests: the index of
    /// the button chosen (0 "Call").
    static std::function<int(const QString& number)>& confirmation();

Q_SIGNALS:
    /// Show and activate the calls window (with its saved geometry).
    void showRequested();
    void callHistoryRequested();
    void chatRequested(const QString& address);

public Q_SLOTS:
    void onCallAcceptClicked();
    void onCloseIncomingDialog();
    void onCallIncoming(const QSharedPointer<CallSession>& session);
    void onCallDisconnected(const QSharedPointer<CallSession>& session, const SDP::SIPCode& code);
    void onCallSessionStateChanged(CallSession* session, Calls::CallSessionState state);
    void onCallWidgetFinished();
    void onChatCliked();

protected:
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void activateCalls();
    /// The dialog for @p session: the one made ahead when there is one, else a new one.
    IncomingCallDialog* takeIncomingDialog(const QSharedPointer<CallSession>& session);

    CallProcessForm* m_form = nullptr;
    CallSoundPlayer* m_sounds = nullptr;
    QMap<QSharedPointer<CallSession>, IncomingCallDialog*> m_incomingDialogs;
    QPointer<IncomingCallDialog> m_spareDialog; ///< made ahead, hidden, without a call
    QTimer m_prepareTimer;
};
