#include "Forms/HomeWidget/HomeWidget.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Forms/ModulePages/MainSidebar.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/Gui/ThemeManager.h"
#include "WebView/TrustedNetworkAccessManager.h"

#include <LibAssertion/Assert.h>
#include <LibUi/PopupMenu.h>
#include <QtGui/QCursor>
#include <QtGui/QPalette>
#include <QtNetwork/QNetworkRequest>
#include <QtWebKit/QWebSettings>
#include <QtWebKitWidgets/QWebPage>
#include <QtWidgets/QMenu>

#ifndef MAERLUNE_DEFAULT_START_PAGE
#define MAERLUNE_DEFAULT_START_PAGE "https://news.maerlune.org/"
#endif

namespace {
const QString startPageKey = QStringLiteral("MaerluneStartPage");

/// The start page's network access: verified as every web page's, and telling the server the
/// colour scheme of the theme with every request (the page's style sheets and pictures too).
class HomeNetworkAccessManager : public TrustedNetworkAccessManager
{
public:
    using TrustedNetworkAccessManager::TrustedNetworkAccessManager;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* data) override
    {
        QNetworkRequest hinted(request);
        hinted.setRawHeader(QByteArrayLiteral("Sec-CH-Prefers-Color-Scheme"), HomeWidget::preferredColorScheme());
        return TrustedNetworkAccessManager::createRequest(operation, hinted, data);
    }
};

} // namespace

HomeWidget::HomeWidget(QWidget* parent)
    : QWebView(parent)
{
    setObjectName(QStringLiteral("HomeWidget"));
    setProperty(MainSidebar::WidgetTypePropertyName, QVariant::fromValue(MainSidebar::WidgetType::Home));
    QWebSettings::setOfflineStoragePath(AppUtils::FileSystem::getTemporaryDirectory());
    settings()->setAttribute(QWebSettings::JavascriptEnabled, false);
    // The start page's peer is verified like every other server's (the demo's server by the
    // authority the demo start was told to trust).
    page()->setNetworkAccessManager(new HomeNetworkAccessManager(page()));
    // Until a page paints its own background (and for a page that has none), the view shows the
    // theme's, not the engine's white.
    // (The view hands its palette on to its page.)
    QPalette colours = palette();
    colours.setColor(QPalette::Base, ThemeManager::instance()->color(ColorName::BgLight));
    colours.setColor(QPalette::Text, ThemeManager::instance()->color(ColorName::TxtMain));
    setPalette(colours);
    page()->setPalette(colours);
    page()->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
    connect(AgentManager::instance(), &AgentManager::currentAgentChanged, this, &HomeWidget::onAgentChanged);
    onAgentChanged();
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &HomeWidget::showContextMenu);
    connect(this, &QWebView::loadStarted, this, [this]() { ++m_loadsRunning; });
    connect(this, &QWebView::loadFinished, this, &HomeWidget::onLoadFinished);
    // Links are never followed; only the notice's own link does something.
    connect(this, &QWebView::linkClicked, this, [this](const QUrl& url) {
        if (url == retryUrl())
            updateHeaderImage();
    });
}

HomeWidget::~HomeWidget()
{
    // The page ends its load when the base class deletes it: that end must not reach this
    // object, whose members are gone by then.
    disconnect(this, nullptr, this, nullptr);
    disconnectAgent();
}

QUrl HomeWidget::defaultStartPage()
{
    // The environment may name another web address (the tests name one on this machine).
    const QUrl chosen(qEnvironmentVariable("MAERLUNE_DEFAULT_START_PAGE"), QUrl::StrictMode);
    const QString scheme = chosen.scheme().toLower();
    if (chosen.isValid() && !chosen.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        return chosen;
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
    // An account whose preferences were never read waits for them: its start page may be its
    // own, and the default is only for an account that names none.
    m_connections.append(connect(_settings, &PrefSettingsManager::readCustomSettingsCompleted, this, [this]() {
        if (m_startPage.isEmpty())
            updateHeaderImage();
    }));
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
    const QString preference = _settings->value(startPageKey);
    if (preference.isEmpty() && _settings->settingsNames().isEmpty() && !_settings->getIsFinishedReadPrefs()) {
        m_startPage = QUrl();
        return;
    }
    m_startPage = startPageFor(preference);
    m_noticeShown = false;
    load(m_startPage);
}

QByteArray HomeWidget::preferredColorScheme()
{
    // Told by the page background's lightness, so that any theme of the file is placed.
    const QColor background = ThemeManager::instance()->color(ColorName::BgLight);
    return background.lightnessF() < 0.5 ? QByteArrayLiteral("dark") : QByteArrayLiteral("light");
}

QUrl HomeWidget::retryUrl()
{
    return QUrl(QStringLiteral("maerlune-home:retry"));
}

QString HomeWidget::unavailableNotice(const QUrl& url)
{
    ThemeManager* theme = ThemeManager::instance();
    // CSS reads an eight-digit colour as red, green, blue, alpha; the theme writes alpha first.
    const auto css = [theme](ColorName role) {
        const QColor colour = theme->color(role);
        return QStringLiteral("rgba(%1, %2, %3, %4)")
            .arg(colour.red())
            .arg(colour.green())
            .arg(colour.blue())
            .arg(colour.alphaF(), 0, 'f', 2);
    };
    const QString page = QStringLiteral(
        "<html><head><meta charset=\"utf-8\"><style>"
        "body { background: %1; color: %2; font-family: 'Open Sans', sans-serif; margin: 0; }"
        "div { margin: 96px auto 0; max-width: 520px; padding: 0 24px; text-align: center; }"
        "h1 { font-size: 20px; font-weight: 500; } p { font-size: 14px; color: %3; }"
        "a { color: %4; text-decoration: none; }"
        "</style></head><body><div><h1>%5</h1><p>%6</p><p><a href=\"%7\">%8</a></p></div></body></html>");
    return page.arg(css(ColorName::BgLight), css(ColorName::TxtMain), css(ColorName::TxtAlt), css(ColorName::Link),
        tr("The start page is not available").toHtmlEscaped(),
        tr("%1 could not be loaded. Mail and the other modules work as usual.")
            .arg(url.toDisplayString())
            .toHtmlEscaped(),
        retryUrl().toString(), tr("Try again").toHtmlEscaped());
}

void HomeWidget::onLoadFinished(bool ok)
{
    m_loadsRunning = qMax(0, m_loadsRunning - 1);
    // A load that another one replaced ends without success too: only the last one counts.
    if (ok || m_noticeShown || m_startPage.isEmpty() || m_loadsRunning > 0)
        return;
    // Not the engine's own error page: a notice that looks like the rest of the program.
    m_noticeShown = true;
    setHtml(unavailableNotice(m_startPage));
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
