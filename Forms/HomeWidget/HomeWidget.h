#pragma once

#include <QtCore/QList>
#include <QtCore/QMetaObject>
#include <QtCore/QUrl>
#include <QtWebKitWidgets/QWebView>

class PrefSettingsManager;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The home page: a web view of the current account's start page, the server-side
/// preference "MaerluneStartPage", or the default start page when it is empty (the build's, or a
/// web address in the environment variable MAERLUNE_DEFAULT_START_PAGE).
/// Scripts are off and links are not followed.
class HomeWidget : public QWebView
{
    Q_OBJECT

public:
    explicit HomeWidget(QWidget* parent = nullptr);
    ~HomeWidget() override;

    /// The start page shown when the preference is empty or not a web address.
    static QUrl defaultStartPage();
    /// The address to load for a preference value: the value when it is an http or
    /// https address, the default start page otherwise.
    static QUrl startPageFor(const QString& preference);

    void connectAgent(Kestrune::Environment::XIMSSAgent* agent);
    void disconnectAgent();
    /// Loads the current account's start page.
    void updateHeaderImage();
    /// The page shown in place of a start page that could not load: a short notice in the
    /// theme's colours naming @p url, with a link that tries again.
    static QString unavailableNotice(const QUrl& url);
    /// The colour scheme of the current theme, "dark" or "light", as the start page's requests
    /// tell it to its server (the client hint "Sec-CH-Prefers-Color-Scheme"): a server may answer
    /// with a page in dark colours, as the demo server does.
    static QByteArray preferredColorScheme();
    /// The address of the notice's "Try again" link.
    static QUrl retryUrl();
    /// Whether the notice stands in for the start page now.
    bool showsUnavailableNotice() const { return m_noticeShown; }

public Q_SLOTS:
    void onAgentChanged();
    void onPrefSettingsChanged(const QString& key);

private:
    void showContextMenu(const QPoint& position);
    void onLoadFinished(bool ok);

    PrefSettingsManager* _settings = nullptr;
    QList<QMetaObject::Connection> m_connections;
    /// The start page being loaded (the notice names it and retries it).
    QUrl m_startPage;
    bool m_noticeShown = false;
    int m_loadsRunning = 0;
};
