/*
 * Lays out the card of this device above the section for the other devices and keeps both in step
 * with the current agent. The other-devices widget is asked for the session list, and its signals
 * hand this session's record and the enabled state to the card. When the current agent changes,
 * the old agent's connections are dropped before new ones are made. After that, each disconnect or
 * authorization switches the buttons, the links and the no-connection notice together.
 */
#include "Forms/SettingsWidget/SettingsTabs/Devices/DevicesSettingsTab.h"

#include "Forms/SettingsWidget/SettingsTabs/Devices/CurrentDeviceWidget.h"
#include "Forms/SettingsWidget/SettingsTabs/Devices/OtherDevicesControlWidget.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"

#include <QtCore/QDebug>
#include <QtGui/QPainter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QVBoxLayout>

using Kestrune::Environment::XIMSSAgent;

DevicesSettingsTab::DevicesSettingsTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DevicesSettingsTab"));
    setWindowTitle(QStringLiteral("Form"));
    resize(1092, 638);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the contents follow the width of the visible area; otherwise they would keep their own
    // size and not grow with the page.
    scroll->setWidgetResizable(true);
    auto* contents = new QWidget(scroll);
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* mainFrame = new QFrame(contents);
    mainFrame->setObjectName(QStringLiteral("mainFrame"));
    auto* frameLayout = new QVBoxLayout(mainFrame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    m_currentDevice = new CurrentDeviceWidget(mainFrame);
    m_currentDevice->setObjectName(QStringLiteral("currentDeviceWidget"));
    frameLayout->addWidget(m_currentDevice);
    layout->addWidget(mainFrame);
    m_otherDevices = new OtherDevicesControlWidget(contents);
    m_otherDevices->setObjectName(QStringLiteral("otherDevicesControlWidget"));
    layout->addWidget(m_otherDevices);
    // Takes the spare height, so that both sections stay at the top of a tall window.
    layout->addStretch(1);
    scroll->setWidget(contents);
    outer->addWidget(scroll);

    connect(m_otherDevices, &OtherDevicesControlWidget::currentSession, m_currentDevice, &CurrentDeviceWidget::setInfo);
    connect(m_otherDevices, &OtherDevicesControlWidget::enabledCurrentSession, m_currentDevice,
        &CurrentDeviceWidget::setEnabled);
    // Called once by hand, because the signal connected below reports only later changes and an
    // agent may already be current.
    onCurrentAgentChanged();
    connect(
        AgentManager::instance(), &AgentManager::currentAgentChanged, this, &DevicesSettingsTab::onCurrentAgentChanged);
}

DevicesSettingsTab::~DevicesSettingsTab()
{
    clearConnections();
}

// Only the session list is requested again; the connections follow the current agent and not the
// loading of the page.
void DevicesSettingsTab::loadSettings()
{
    m_otherDevices->requestActiveSessionsInfo();
}

void DevicesSettingsTab::onCurrentAgentChanged()
{
    // Must come first: a former agent that is still connected could switch the buttons when its
    // own connection drops.
    clearConnections();
    initConnections();
}

void DevicesSettingsTab::initConnections()
{
    XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!agent) {
        // No account is current (at exit, or after the last one was removed): no session can
        // be ended, and that is no fault.
        m_otherDevices->setButtonsEnabled(false);
        return;
    }
    m_otherDevices->setButtonsEnabled(true);
    m_otherDevices->setVisibleLogOut(true);
    m_otherDevices->setVisibleNoInternetConnection(false);
    // Both signals lead to one slot, which reads the agent's state instead of relying on which
    // signal came. The handles are kept so that clearConnections can remove exactly these two.
    m_connections << connect(
        agent, &XIMSSAgent::disconnected, this, &DevicesSettingsTab::onConnectionChanged, Qt::UniqueConnection);
    m_connections << connect(
        agent, &XIMSSAgent::authorized, this, &DevicesSettingsTab::onConnectionChanged, Qt::UniqueConnection);
}

void DevicesSettingsTab::clearConnections()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_connections))
        disconnect(connection);
    m_connections.clear();
}

void DevicesSettingsTab::onConnectionChanged()
{
    // The agent is taken from the signal's sender, so this slot works only when a signal invokes
    // it; a direct call finds no sender, logs and changes nothing.
    QObject* source = sender();
    if (!source) {
        qCritical() << "Current sender object equal nullptr!";
        return;
    }
    auto* agent = qobject_cast<XIMSSAgent*>(source);
    if (!agent) {
        qCritical() << "Current XIMSS agent equal nullptr!";
        return;
    }
    // Only Authorized counts as connected; in any other state the buttons and links are off and
    // the notice is shown.
    const bool connected = agent->state() == XIMSSAgent::Authorized;
    m_otherDevices->setButtonsEnabled(connected);
    m_otherDevices->setVisibleLogOut(connected);
    m_otherDevices->setVisibleNoInternetConnection(!connected);
    // Comes last, when the buttons and links are already back in their connected state.
    if (connected)
        m_otherDevices->signedIn();
}

void DevicesSettingsTab::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
