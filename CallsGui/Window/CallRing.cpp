#include "CallsGui/Window/CallRing.h"

#include "CallsGui/Sessions/CallSessionStorage.h"
#include "CallsGui/Window/CallSoundPlayer.h"
#include "CallsGui/Window/CallsLook.h"
#include "CallsGui/Window/IncomingCallDialog.h"
#include "LibAssertion/Assert.h"

#include <QDebug>

namespace {

/// How long after start-up (past the main window's first frame), and after a ring, the next
/// ring's dialog and sounds are made.
constexpr int PrepareAfterStartMs = 2000;
constexpr int PrepareAfterRingMs = 500;

} // namespace

CallRing::CallRing(QObject* parent)
    : QObject(parent)
    , m_sounds(new CallSoundPlayer(this))
{
    CallSessionStorage* store = CallSessionStorage::instance();
    connect(store, &CallSessionStorage::callIncoming, this, &CallRing::onCallIncoming);
    connect(store, &CallSessionStorage::callDisconnected, this, &CallRing::onCallDisconnected);
    connect(store, &CallSessionStorage::callSessionStateChanged, this, &CallRing::onCallSessionStateChanged);

    // Made on the ring's path, the dialog (widgets, style sheet, window) and the ring's sound
    // (its file decoded, its stream opened) took milliseconds between the call's arrival and
    // the ring, more on a busy machine. They are made ahead instead, a while after start-up
    // (not on the way to the main window's first frame) and again a while after each ring.
    m_prepareTimer.setSingleShot(true);
    connect(&m_prepareTimer, &QTimer::timeout, this, &CallRing::prepareRing);
    m_prepareTimer.start(PrepareAfterStartMs);
}

CallRing::~CallRing()
{
    for (IncomingCallDialog* dialog : qAsConst(m_incomingDialogs))
        dialog->deleteLater();
    m_incomingDialogs.clear();
    delete m_spareDialog;
}

IncomingCallDialog* CallRing::preparedDialog() const
{
    return m_spareDialog;
}

void CallRing::prepareRing()
{
    m_sounds->prepare();
    const QString sheet = CallsLook::incomingDialogStyleSheet();
    if (!m_spareDialog) {
        m_spareDialog = new IncomingCallDialog(nullptr, nullptr);
    } else if (m_spareDialog->styleSheet() == sheet) {
        return;
    }
    // A new one, or one made ahead in another look (light, dark): the new sheet drops what it
    // drew ahead, which is drawn again in this one.
    m_spareDialog->setStyleSheet(sheet);
    m_spareDialog->prepare();
}

IncomingCallDialog* CallRing::takeIncomingDialog(const QSharedPointer<CallSession>& session)
{
    IncomingCallDialog* dialog = m_spareDialog;
    m_spareDialog.clear();
    if (dialog) {
        dialog->setSession(session);
    } else {
        dialog = new IncomingCallDialog(session, nullptr);
    }
    // The look may have changed (light, dark) since the dialog was made.
    const QString sheet = CallsLook::incomingDialogStyleSheet();
    if (dialog->styleSheet() != sheet)
        dialog->setStyleSheet(sheet);
    m_prepareTimer.start(PrepareAfterRingMs);
    return dialog;
}

void CallRing::onCallIncoming(const QSharedPointer<CallSession>& session)
{
    if (!session)
        return;
    qInfo() << "Incoming call:" << (session->peer() ? session->peer()->getPeer() : QString())
            << ", Call leg:" << session->callLeg();
    IncomingCallDialog* dialog = takeIncomingDialog(session);
    connect(dialog, &IncomingCallDialog::callHistoryRequested, this, &CallRing::callHistoryRequested);
    dialog->show();
    // Above the calls window and the main window (stacking only: no focus is taken).
    dialog->raise();
    if (IncomingCallDialog* old = m_incomingDialogs.value(session); old && old != dialog)
        old->deleteLater();
    m_incomingDialogs.insert(session, dialog);
    m_sounds->playIncomingSound();
    connect(dialog, &QDialog::accepted, this, &CallRing::onCallAcceptClicked);
    connect(dialog, &QDialog::rejected, this, &CallRing::onCloseIncomingDialog);
}

void CallRing::onCallAcceptClicked()
{
    auto* dialog = qobject_cast<IncomingCallDialog*>(sender());
    LIB_ASSERT(dialog, "dialog");
    if (!dialog)
        return;
    const QSharedPointer<CallSession> session = dialog->session();
    LIB_ASSERT(session, "session");
    if (!session)
        return;
    CallSessionStorage::instance()->holdAllExcept(session);
    m_incomingDialogs.remove(session);
    dialog->deleteLater();
    Q_EMIT callAccepted(session);
}

void CallRing::onCloseIncomingDialog()
{
    auto* dialog = qobject_cast<IncomingCallDialog*>(sender());
    if (!dialog)
        return;
    const QSharedPointer<CallSession> session = dialog->session();
    LIB_ASSERT(session, "session");
    m_sounds->stopPlaying();
    if (m_incomingDialogs.value(session) == dialog)
        m_incomingDialogs.remove(session);
    dialog->deleteLater();
}

void CallRing::onCallDisconnected(const QSharedPointer<CallSession>& session, const SDP::SIPCode& code)
{
    if (IncomingCallDialog* dialog = m_incomingDialogs.take(session)) {
        dialog->hide();
        dialog->deleteLater();
    }
    if (code == SDP::SIPCode::BusyHere || code == SDP::SIPCode::BusyEverywhere || code == SDP::SIPCode::Decline)
        m_sounds->playBusySound();
    else
        m_sounds->stopPlaying();
}

void CallRing::onCallSessionStateChanged(CallSession*, Calls::CallSessionState state)
{
    if (state == Calls::CallSessionState::Processed)
        m_sounds->stopPlaying();
    else if (state == Calls::CallSessionState::Stopped)
        m_sounds->playBusySound();
}
