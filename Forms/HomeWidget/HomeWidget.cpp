#include "HomeWidget/HomeWidget.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "ModulePages/MainSidebar.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Utils/FileSystemUtils.h"

#include <LibAssertion/Assert.h>
#include <LibUi/PopupMenu.h>
#include <QtGui/QCursor>
#include <QtWebKit/QWebSettings>
#include <QtWebKitWidgets/QWebPage>
#include <QtWidgets/QMenu>

#ifndef MAERLUNE_DEFAULT_START_PAGE
#define MAERLUNE_DEFAULT_START_PAGE "https://news.maerlune.org/"
#endif

namespace {
const QString startPageKey = QStringLiteral("MaerluneStartPage");
}

HomeWidget::HomeWidget(QWidget* parent)
    : QWebView(parent)
{
    setObjectName(QStringLiteral("HomeWidget"));
    setProperty(MainSidebar::WidgetTypePropertyName, QVariant::fromValue(MainSidebar::WidgetType::Home));
    QWebSettings::setOfflineStoragePath(AppUtils::FileSystem::getTemporaryDirectory());
    settings()->setAttribute(QWebSettings::JavascriptEnabled, false);
    page()->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
    connect(AgentManager::instance(), &AgentManager::currentAgentChanged, this, &HomeWidget::onAgentChanged);
    onAgentChanged();
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &HomeWidget::showContextMenu);
}

HomeWidget::~HomeWidget()
{
    disconnectAgent();
}

QUrl HomeWidget::defaultStartPage()
{
    return QUrl(QStringLiteral(MAERLUNE_DEFAULT_START_PAGE));
}

QUrl HomeWidget::startPageFor(const QString& preference)
{
    const QUrl url(preference.trimmed(), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    // The preference comes from the server: only web addresses are shown, never local
    // files or other schemes.
    if (url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        return url;
    return defaultStartPage();
}

void HomeWidget::onAgentChanged()
{
    disconnectAgent();
    if (Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent()) {
        connectAgent(agent);
        updateHeaderImage();
    } else {
        _settings = nullptr;
    }
}

void HomeWidget::connectAgent(Kestrune::Environment::XIMSSAgent* agent)
{
    _settings = agent ? agent->getPlugin<PrefSettingsManager>() : nullptr;
    LIB_ASSERT(_settings, "_settings");
    if (!_settings)
        return;
    m_connections.append(
        connect(_settings, &PrefSettingsManager::prefUpdated, this, &HomeWidget::onPrefSettingsChanged));
}

void HomeWidget::disconnectAgent()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_connections))
        disconnect(connection);
    m_connections.clear();
}

void HomeWidget::onPrefSettingsChanged(const QString& key)
{
    if (key == startPageKey)
        updateHeaderImage();
}

void HomeWidget::updateHeaderImage()
{
    if (!_settings)
        return;
    load(startPageFor(_settings->value(startPageKey)));
}

void HomeWidget::showContextMenu(const QPoint& position)
{
    Q_UNUSED(position)
    LibUi::PopupMenu menu(this);
    QMenu* standard = page()->createStandardContextMenu();
    if (standard) {
        menu.addActionsWithoutOwnership(standard->actions());
        standard->deleteLater();
    }
    menu.exec(QCursor::pos());
}
