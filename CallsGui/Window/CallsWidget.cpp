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
}

CallsWidget::~CallsWidget()
{
    for (IncomingCallDialog* dialog : qAsConst(m_incomingDialogs))
        dialog->deleteLater();
    m_incomingDialogs.clear();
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
    auto* dialog = new IncomingCallDialog(session, nullptr);
    dialog->setStyleSheet(CallsLook::incomingDialogStyleSheet());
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
