#include "CallsGui/Window/CallsWidget.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "CallsGui/Sessions/CallSessionStorage.h"
#include "CallsGui/Window/CallProcessForm.h"
#include "CallsGui/Window/CallSoundPlayer.h"
#include "CallsGui/Window/CallsLook.h"
#include "CallsGui/Window/IncomingCallDialog.h"
#include "EnvironmentInfo/GenericInfo.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "LibAssertion/Assert.h"

#include <QCloseEvent>
#include <QDebug>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QScreen>
#include <QVBoxLayout>

namespace {

/// How long after start-up (past the main window's first frame), and after a ring, the next
/// ring's dialog and sounds are made.
constexpr int PrepareAfterStartMs = 2000;
constexpr int PrepareAfterRingMs = 500;

} // namespace

CallsWidget::CallsWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CallsWidget"));
    setWindowTitle(tr("Calls"));
    resize(800, 600);
    setMinimumSize(800, 600);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_form = new CallProcessForm(this);
    m_form->setObjectName(QStringLiteral("callForm"));
    layout->addWidget(m_form);
    m_sounds = new CallSoundPlayer(this);
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint);

    connect(m_form, &CallProcessForm::allCallsFinished, this, &CallsWidget::onCallWidgetFinished);
    connect(m_form, &CallProcessForm::chatClick, this, &CallsWidget::onChatCliked);
    connect(m_form, &CallProcessForm::hideRequested, this, &QWidget::hide);
    CallSessionStorage* store = CallSessionStorage::instance();
    connect(store, &CallSessionStorage::callIncoming, this, &CallsWidget::onCallIncoming);
    connect(store, &CallSessionStorage::callDisconnected, this, &CallsWidget::onCallDisconnected);
    connect(store, &CallSessionStorage::callSessionStateChanged, this, &CallsWidget::onCallSessionStateChanged);

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.topLeft() + QPoint((area.width() - width()) / 2, (area.height() - height()) / 2));
    }

    // Made on the ring's path, the dialog (widgets, style sheet, window) and the ring's sound
    // (its file decoded, its stream opened) took milliseconds between the call's arrival and
    // the ring, more on a busy machine. They are made ahead instead, a while after start-up
    // (not on the way to the main window's first frame) and again a while after each ring.
    m_prepareTimer.setSingleShot(true);
    connect(&m_prepareTimer, &QTimer::timeout, this, &CallsWidget::prepareRing);
    m_prepareTimer.start(PrepareAfterStartMs);
}

CallsWidget::~CallsWidget()
{
    for (IncomingCallDialog* dialog : qAsConst(m_incomingDialogs))
        dialog->deleteLater();
    m_incomingDialogs.clear();
    delete m_spareDialog;
}

IncomingCallDialog* CallsWidget::preparedDialog() const
{
    return m_spareDialog;
}

void CallsWidget::prepareRing()
{
    m_sounds->prepare();
    if (!m_spareDialog) {
        m_spareDialog = new IncomingCallDialog(nullptr, nullptr);
        m_spareDialog->setStyleSheet(CallsLook::incomingDialogStyleSheet());
        m_spareDialog->prepare();
    }
}

IncomingCallDialog* CallsWidget::takeIncomingDialog(const QSharedPointer<CallSession>& session)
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

std::function<int(const QString&)>& CallsWidget::confirmation()
{
    static std::function<int(const QString&)> ask = [](const QString& number) {
        return StyledMessageBox::question(nullptr, tr("Call confirmation"), tr("%1\nCall this number?").arg(number),
            tr("Call"), tr("Cancel"), QString(), 0, 1);
    };
    return ask;
}

bool CallsWidget::callValidated(const QSharedPointer<Peer>& peer)
{
    if (!peer)
        return false;
    AgentManager* agents = AgentManager::instance();
    Kestrune::Environment::XIMSSAgent* agent = agents->getCurrentAgent();
    if (!agent || agent->state() != Kestrune::Environment::XIMSSAgent::Authorized) {
        if (agent) {
            Q_EMIT agent->genericInfo(GenericInfo(
                tr("There is no connection to the server"), tr("Restore the connection or try again later")));
        }
        return false;
    }
    if (agents->containsAgent(peer->getPeer()))
        return false;
    return !CallSessionStorage::instance()->session(peer);
}

void CallsWidget::startCallWithAudio(const QSharedPointer<Peer>& peer)
{
    if (!callValidated(peer))
        return;
    if (const QSharedPointer<CallSession> session = CallSessionStorage::instance()->createAudioCall(peer))
        startCall(session);
}

void CallsWidget::startCallWithVideo(const QSharedPointer<Peer>& peer)
{
    if (!callValidated(peer))
        return;
    if (const QSharedPointer<CallSession> session = CallSessionStorage::instance()->createVideoCall(peer))
        startCall(session);
}

void CallsWidget::startCall(const QSharedPointer<CallSession>& session)
{
    activateCalls();
    m_form->setCall(session);
    m_sounds->playOutgoingSound();
}

void CallsWidget::startCallAudioWithConfirm(const QString& number)
{
    if (confirmation()(number) != 0)
        return;
    activateCalls();
    startCallWithAudio(QSharedPointer<Peer>::create(number, QString()));
}

void CallsWidget::activateCalls()
{
    if (isSignalConnected(QMetaMethod::fromSignal(&CallsWidget::showRequested))) {
        Q_EMIT showRequested();
        return;
    }
    show();
    raise();
    activateWindow();
}

void CallsWidget::onCallIncoming(const QSharedPointer<CallSession>& session)
{
    if (!session)
        return;
    qInfo() << "Incoming call:" << (session->peer() ? session->peer()->getPeer() : QString())
            << ", Call leg:" << session->callLeg();
    IncomingCallDialog* dialog = takeIncomingDialog(session);
    connect(dialog, &IncomingCallDialog::callHistoryRequested, this, &CallsWidget::callHistoryRequested);
    dialog->show();
    // Above the calls window and the main window (stacking only: no focus is taken).
    dialog->raise();
    if (IncomingCallDialog* old = m_incomingDialogs.value(session); old && old != dialog)
        old->deleteLater();
    m_incomingDialogs.insert(session, dialog);
    m_sounds->playIncomingSound();
    connect(dialog, &QDialog::accepted, this, &CallsWidget::onCallAcceptClicked);
    connect(dialog, &QDialog::rejected, this, &CallsWidget::onCloseIncomingDialog);
}

void CallsWidget::onCallAcceptClicked()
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
    m_form->setCall(session);
    m_incomingDialogs.remove(session);
    dialog->deleteLater();
    activateCalls();
}

void CallsWidget::onCloseIncomingDialog()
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

void CallsWidget::onCallDisconnected(const QSharedPointer<CallSession>& session, const SDP::SIPCode& code)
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

void CallsWidget::onCallSessionStateChanged(CallSession*, Calls::CallSessionState state)
{
    if (state == Calls::CallSessionState::Processed)
        m_sounds->stopPlaying();
    else if (state == Calls::CallSessionState::Stopped)
        m_sounds->playBusySound();
}

void CallsWidget::onCallWidgetFinished()
{
    Q_EMIT callHistoryRequested();
}

void CallsWidget::onChatCliked()
{
    const QSharedPointer<CallSession> session = m_form->session();
    if (session && session->peer())
        Q_EMIT chatRequested(session->peer()->getPeer());
}

void CallsWidget::hideEvent(QHideEvent* event)
{
    GuiApplicationSettings::instance()->saveSettings(this);
    QWidget::hideEvent(event);
}

void CallsWidget::closeEvent(QCloseEvent* event)
{
    GuiApplicationSettings::instance()->saveSettings(this);
    showMinimized();
    event->ignore();
}
