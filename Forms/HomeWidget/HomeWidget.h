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
/// preference "MaerluneStartPage", or the default start page when it is empty.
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

public Q_SLOTS:
    void onAgentChanged();
    void onPrefSettingsChanged(const QString& key);

private:
    void showContextMenu(const QPoint& position);

    PrefSettingsManager* _settings = nullptr;
    QList<QMetaObject::Connection> m_connections;
};
