#pragma once

// Signing accounts of the loopback server in for the calendar page's tests.

#include "../../Support/ScaledTimeouts.h"
#include "CalendarTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Agent/XIMSSAgent.h"
#include "Application/ShellUi/QmlRegistration.h"
#include "Calendar/CalendarsManager.h"
#include "Types/Agent/AgentModules.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>
#include <XimssTestServer/XimssTestServer.h>

#include "Forms/CalendarWidget/CalendarWidget.h"

#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWidget>
#include <QStringList>
#include <QTest>

namespace CalendarPageTest {

/// The test zones, the fonts, themes and QML types, then @p logins (with "<login>-password")
/// signed in to @p server with mail and calendars, the accounts database in @p folder. The
/// first login is the current account. False when any does not reach "Authorized".
inline bool signIn(
    const XimssTest::XimssTestServer& server, const QString& folder, const QStringList& logins = { "alice" })
{
    CalendarTestSupport::useTestZones();
    LibFontAwesome::InitializeResources();
    ThemeManager::registerResources();
    CalendarsManager::registerPlugin();
    qmlRegistration();
    AgentManager* agents = AgentManager::instance();
    if (!agents->init(folder, false)) {
        return false;
    }
    for (const QString& login : logins) {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(QStringLiteral("127.0.0.1"), login, login + QStringLiteral("-password"), server.port());
        info->setSSL(false);
        info->setUserName(login + QStringLiteral("@example.test"));
        info->setAvailableModules(AgentModules::Modules(AgentModules::Module::Mail) | AgentModules::Module::Calendars);
        if (!AgentConnectionDbProvider(agents->dbEngine()).insert(info)) {
            return false;
        }
    }
    if (!agents->init(agents->databaseFolder(), true) || agents->getAgents().size() != logins.size()) {
        return false;
    }
    for (Kestrune::Environment::XIMSSAgent* agent : agents->getAgents()) {
        if (!MaerluneTest::waitFor(
                [agent] { return agent->state() == Kestrune::Environment::XIMSSAgent::Authorized; }, 10000)) {
            return false;
        }
    }
    agents->setCurrentAgentPeer(logins.first() + QStringLiteral("@example.test"));
    return true;
}

/// One of alice's own events in the fixture's JSON form (quotes escaped), @p times its
/// "dtstart" and "dtend" elements.
inline QString vevent(const QString& uid, const QString& summary, const QString& times)
{
    return QStringLiteral(
        "<iCalendar xmlns=\\\"urn:ietf:params:xml:ns:xcal\\\"><vCalendar version=\\\"2.0\\\" method=\\\"PUBLISH\\\">"
        "<vevent organizer=\\\"yes\\\"><uid>%1</uid><dtstamp>20240301T080000Z</dtstamp>%3<summary>%2</summary>"
        "<organizer CN=\\\"Alice\\\">MAILTO:alice@example.test</organizer></vevent></vCalendar></iCalendar>")
        .arg(uid, summary, times);
}

/// The items named @p name under @p item in the visual tree, in its order.
inline QList<QQuickItem*> itemsNamed(QQuickItem* item, const QString& name)
{
    QList<QQuickItem*> found;
    if (!item) {
        return found;
    }
    const auto children = item->childItems();
    for (QQuickItem* child : children) {
        if (child->objectName() == name) {
            found << child;
        }
        found += itemsNamed(child, name);
    }
    return found;
}

/// The texts of the visible event labels under a QML item, in their order.
inline QStringList labelsUnder(QQuickItem* item)
{
    QStringList texts;
    for (QQuickItem* label : itemsNamed(item, QStringLiteral("eventLabel"))) {
        if (label->isVisible()) {
            texts << label->property("text").toString();
        }
    }
    return texts;
}

inline QQuickItem* qmlItem(CalendarWidget& page, const QString& name)
{
    const auto found = itemsNamed(page.quickWidget()->rootObject(), name);
    return found.isEmpty() ? nullptr : found.first();
}

inline void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace CalendarPageTest
