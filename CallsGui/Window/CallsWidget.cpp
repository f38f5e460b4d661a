/*
 * Starts calls to a peer or a number, shows accepted ones and keeps their window on screen. A
 * start is checked by callValidated(), gets its session from CallSessionStorage and goes through
 * startCall() to the form and the ring's sound; an accepted call enters at showAcceptedCall() with
 * its session already made. The form's signals are passed on as requests for others to answer. The
 * window is placed at a show the program asks for, from the host, the screen and the geometry the
 * constructor recorded.
 */
#include "CallsGui/Window/CallsWidget.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "CallsGui/Sessions/CallSessionStorage.h"
#include "CallsGui/Window/CallProcessForm.h"
#include "CallsGui/Window/CallRing.h"
#include "CallsGui/Window/CallSoundPlayer.h"
#include "EnvironmentInfo/GenericInfo.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

CallsWidget::CallsWidget(QWidget* parent, CallRing* ring)
    : QWidget(parent)
    , m_ring(ring)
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
    // A ring passed in is not connected here: its accepted calls reach this window only through a
    // call of showAcceptedCall() from outside.
    if (!m_ring) {
        m_ring = new CallRing(this);
        connect(m_ring, &CallRing::callAccepted, this, &CallsWidget::showAcceptedCall);
        connect(m_ring, &CallRing::callHistoryRequested, this, &CallsWidget::callHistoryRequested);
    }
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint);

    connect(m_form, &CallProcessForm::allCallsFinished, this, &CallsWidget::onCallWidgetFinished);
    connect(m_form, &CallProcessForm::chatClick, this, &CallsWidget::onChatCliked);
    connect(m_form, &CallProcessForm::hideRequested, this, &QWidget::hide);

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.topLeft() + QPoint((area.width() - width()) / 2, (area.height() - height()) / 2));
    }
    // Recorded last, after the resize and the centring, since place() takes any other geometry for
    // one set from outside and then does not centre on the host.
    m_madeGeometry = geometry();
}

CallsWidget::~CallsWidget() = default;

std::function<int(const QString&)>& CallsWidget::confirmation()
{
    static std::function<int(const QString&)> ask = [](const QString& number) {
        return StyledMessageBox::question(nullptr, tr("Call confirmation"), tr("%1\nCall this number?").arg(number),
            tr("Call"), tr("Cancel"), QString(), 0, 1);
    };
    return ask;
}

// Refuses a null peer, an agent that is missing or not authorized, an address among the program's
// own agents, and a peer that already has a session. Only the unauthorized agent leads to a
// message.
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
    m_ring->soundPlayer()->playOutgoingSound();
}

void CallsWidget::startCallAudioWithConfirm(const QString& number)
{
    if (confirmation()(number) != 0)
        return;
    // The window comes up with the call (startCall()): a refused number (no connection, the
    // account's own, a peer already in a call) leaves it as it was, not showing the last
    // call's finished screen.
    startCallWithAudio(QSharedPointer<Peer>::create(number, QString()));
}

void CallsWidget::activateCalls()
{
    // With a listener on showRequested(), showing is left to it; with none, the window shows
    // itself.
    if (isSignalConnected(QMetaMethod::fromSignal(&CallsWidget::showRequested))) {
        Q_EMIT showRequested();
        return;
    }
    show();
    raise();
    activateWindow();
}

void CallsWidget::showAcceptedCall(const QSharedPointer<CallSession>& session)
{
    m_form->setCall(session);
    activateCalls();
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

void CallsWidget::setHostWindow(QWidget* host)
{
    m_host = host;
}

// For a frame of 800x600 and a host of 1000x700 at (100,100), the offsets are 100 and 50, so the
// frame goes to (200,150). In an area of 1280x720 at (0,0) its bottom would be 749, past 719, and
// it moves up to y 120.
QRect CallsWidget::placement(const QRect& frame, const QRect& host, const QRect& area)
{
    QRect result = frame;
    if (host.isValid()) {
        result.moveTopLeft(
            host.topLeft() + QPoint((host.width() - frame.width()) / 2, (host.height() - frame.height()) / 2));
    }
    if (!area.isValid()) {
        return result;
    }
    // Shrinking comes first: once the size fits the area, the left and top corrections cannot push
    // the right or bottom edge out again.
    result.setSize(result.size().boundedTo(area.size()));
    if (result.right() > area.right()) {
        result.moveRight(area.right());
    }
    if (result.bottom() > area.bottom()) {
        result.moveBottom(area.bottom());
    }
    if (result.left() < area.left()) {
        result.moveLeft(area.left());
    }
    if (result.top() < area.top()) {
        result.moveTop(area.top());
    }
    return result;
}

void CallsWidget::place()
{
    // Used up even when the return below is taken: a first show while maximized leaves no centring
    // for a later one.
    const bool first = !m_shownOnce;
    m_shownOnce = true;
    if (isMaximized() || isFullScreen() || isMinimized()) {
        return;
    }
    QWidget* host = m_host && m_host->isVisible() && !m_host->isMinimized() ? m_host.data() : nullptr;
    QScreen* screen = host ? host->screen() : QGuiApplication::screenAt(geometry().center());
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    const QRect area = screen ? screen->availableGeometry() : QRect();
    // Over the main window the first time, unless the settings gave the window its own place.
    const QRect over = first && host && geometry() == m_madeGeometry ? host->frameGeometry() : QRect();
    const QRect frame = frameGeometry();
    const QRect target = placement(frame, over, area);
    if (target == frame) {
        return;
    }
    // The frame (the window manager's border) keeps its size around the contents.
    const QSize border = frame.size() - size();
    // resize() takes the size of the contents and move() the corner of the frame, so only the size
    // loses the border: a target of 816x639 with a border of 16x39 gives 800x600.
    resize((target.size() - border).expandedTo(minimumSize()));
    move(target.topLeft());
}

void CallsWidget::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, such as restoring a minimized window, and
    // must leave the window where the user had it.
    if (!event->spontaneous()) {
        place();
    }
    QWidget::showEvent(event);
}

void CallsWidget::hideEvent(QHideEvent* event)
{
    GuiApplicationSettings::instance()->saveSettings(this);
    QWidget::hideEvent(event);
}

// Closing only minimizes: the ignored event keeps the window and its form, with the session it
// shows.
void CallsWidget::closeEvent(QCloseEvent* event)
{
    GuiApplicationSettings::instance()->saveSettings(this);
    showMinimized();
    event->ignore();
}
