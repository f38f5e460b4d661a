// The home page: which address it loads for the account's preference, when it reloads,
// and that scripts are off.

#include "MainWindowTestSupport.h"

#include "Forms/HomeWidget/HomeWidget.h"
#include "Forms/ModulePages/MainSidebar.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Utils/Gui/ThemeManager.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QScopeGuard>
#include <QtNetwork/QNetworkAccessManager>
#include <QtTest/QtTest>
#include <QtWebKit/QWebElement>
#include <QtWebKit/QWebSettings>
#include <QtWebKitWidgets/QWebFrame>
#include <QtWebKitWidgets/QWebPage>
#include <XimssTestServer/XimssTestServer.h>

using namespace MainWindowTest;

namespace {

/// Counts the loads of web addresses (a start page) that a home page starts; the notice it
/// shows in place of a page that failed is not one.
class StartPageLoads : public QObject
{
public:
    explicit StartPageLoads(HomeWidget& home)
    {
        connect(&home, &QWebView::loadStarted, this, [this, &home]() {
            if (home.page()->mainFrame()->requestedUrl().scheme().startsWith(QLatin1String("http")))
                ++m_count;
        });
    }
    int size() const { return m_count; }
    void clear() { m_count = 0; }

private:
    int m_count = 0;
};

} // namespace

class HomeWidgetTest : public QObject
{
    Q_OBJECT

private:
    Environment* m_env = nullptr;

private Q_SLOTS:
    void initTestCase() { m_env = new Environment; }
    void cleanupTestCase() { delete m_env; }
    void init() { m_env->reset(); }

    void onlyWebAddressesAreLoaded_data()
    {
        QTest::addColumn<QString>("preference");
        QTest::addColumn<bool>("kept");
        QTest::newRow("https") << "https://intranet.example.test/start" << true;
        QTest::newRow("http, upper-case scheme") << "HTTP://intranet.example.test/" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("resource") << "qrc:/Resources/Images/Splash.png" << false;
        QTest::newRow("ftp") << "ftp://files.example.test/" << false;
        QTest::newRow("no host") << "https://" << false;
        QTest::newRow("plain words") << "start page" << false;
    }

    void onlyWebAddressesAreLoaded()
    {
        QFETCH(QString, preference);
        QFETCH(bool, kept);
        const QUrl url = HomeWidget::startPageFor(preference);
        if (kept)
            QCOMPARE(url, QUrl(preference.trimmed()));
        else
            QCOMPARE(url, HomeWidget::defaultStartPage());
        QVERIFY(url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
    }

    void scriptsAreOffAndLinksAreNotFollowed()
    {
        HomeWidget home;
        QVERIFY(!home.settings()->testAttribute(QWebSettings::JavascriptEnabled));
        QCOMPARE(home.page()->linkDelegationPolicy(), QWebPage::DelegateAllLinks);
        home.setHtml(QStringLiteral("<html><body><script>document.title = 'ran';</script></body></html>"));
        QCoreApplication::processEvents();
        QVERIFY(home.page()->mainFrame()->title() != QLatin1String("ran"));
        QCOMPARE(home.property("WidgetType").value<MainSidebar::WidgetType>(), MainSidebar::WidgetType::Home);
    }

    void theStartPageFollowsThePreferenceAndTheAccount()
    {
        HomeWidget home;
        // The page asks for addresses but never reaches the network. (Qt 5.15 deprecates the
        // switch without a replacement for a single manager.)
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        home.page()->networkAccessManager()->setNetworkAccessible(QNetworkAccessManager::NotAccessible);
        QT_WARNING_POP
        StartPageLoads loads(home);
        auto* alice = m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice"), allModules());
        auto* prefs = alice->getPlugin<PrefSettingsManager>();
        QVERIFY(prefs);
        // Preferences never read: the account may name its own page, so none is loaded yet.
        QCoreApplication::processEvents();
        QTest::qWait(50); // proves that no load starts
        QCOMPARE(loads.size(), 0);
        // Read, and naming none: the default start page.
        Q_EMIT prefs->readCustomSettingsCompleted();
        QTRY_COMPARE(loads.size(), 1);
        loads.clear();
        QCOMPARE(home.page()->mainFrame()->requestedUrl(), HomeWidget::defaultStartPage());
        // A later read (the next connection) does not load the page again.
        Q_EMIT prefs->readCustomSettingsCompleted();
        QCOMPARE(loads.size(), 0);

        Q_EMIT prefs->prefUpdated(QStringLiteral("SomethingElse"));
        Q_EMIT prefs->prefUpdated(QStringLiteral("maerlunestartpage"));
        QCOMPARE(loads.size(), 0);
        Q_EMIT prefs->prefUpdated(QStringLiteral("MaerluneStartPage"));
        QTRY_COMPARE(loads.size(), 1);

        // Another account becoming current reloads its start page.
        auto* bob = m_env->addAccount(QStringLiteral("bob"), QStringLiteral("Bob"), allModules());
        AgentManager::instance()->setCurrentAgentPeer(bob->peer());
        Q_EMIT bob->getPlugin<PrefSettingsManager>()->readCustomSettingsCompleted();
        QTRY_COMPARE(loads.size(), 2);
        // The old account's store no longer reaches the page.
        Q_EMIT prefs->prefUpdated(QStringLiteral("MaerluneStartPage"));
        QTest::qWait(50); // proves that no load starts
        QCOMPARE(loads.size(), 2);
    }

    void aStartPageThatCannotLoadShowsTheThemedNotice()
    {
        HomeWidget home;
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        home.page()->networkAccessManager()->setNetworkAccessible(QNetworkAccessManager::NotAccessible);
        QT_WARNING_POP
        StartPageLoads loads(home);
        auto* alice = m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice"), allModules());
        Q_EMIT alice->getPlugin<PrefSettingsManager>()->readCustomSettingsCompleted();
        QTRY_VERIFY_WITH_TIMEOUT(home.showsUnavailableNotice(), 10000);
        QTRY_VERIFY(
            home.page()->mainFrame()->toPlainText().contains(QStringLiteral("The start page is not available")));
        const QString html = home.page()->mainFrame()->toHtml();
        QVERIFY(html.contains(HomeWidget::defaultStartPage().toDisplayString().toHtmlEscaped()));
        // The page is drawn in the theme's colours.
        const QWebElement body = home.page()->mainFrame()->findFirstElement(QStringLiteral("body"));
        const QColor background = ThemeManager::instance()->color(ColorName::BgLight);
        QCOMPARE(body.styleProperty(QStringLiteral("background-color"), QWebElement::ComputedStyle),
            QStringLiteral("rgb(%1, %2, %3)").arg(background.red()).arg(background.green()).arg(background.blue()));
        const QColor text = ThemeManager::instance()->color(ColorName::TxtMain);
        const QString heading
            = body.findFirst(QStringLiteral("h1")).styleProperty(QStringLiteral("color"), QWebElement::ComputedStyle);
        QVERIFY2(heading.contains(QStringLiteral("(%1, %2, %3").arg(text.red()).arg(text.green()).arg(text.blue())),
            qPrintable(heading));
        QCOMPARE(loads.size(), 1);

        // "Try again" loads the start page again (and, still unreachable, shows the notice).
        Q_EMIT home.linkClicked(HomeWidget::retryUrl());
        QCOMPARE(loads.size(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(home.showsUnavailableNotice(), 10000);
        // Any other link of the notice is not followed.
        Q_EMIT home.linkClicked(QUrl(QStringLiteral("https://elsewhere.example.test/")));
        QCOMPARE(loads.size(), 2);
    }

    // The start page's requests tell its server the theme's colour scheme, and a server that
    // keeps a dark style sheet (the demo server) answers with it: the page follows the theme.
    void theStartPageFollowsTheThemesColourScheme_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QByteArray>("scheme");
        QTest::addColumn<QString>("background");
        QTest::newRow("light") << "Light" << QByteArray("light") << "rgb(250, 250, 250)";
        QTest::newRow("dark") << "Space" << QByteArray("dark") << "rgb(33, 46, 55)";
    }

    void theStartPageFollowsTheThemesColourScheme()
    {
        QFETCH(QString, theme);
        QFETCH(QByteArray, scheme);
        QFETCH(QString, background);
        XimssTest::XimssTestServer server;
        // The skin's page, its style sheet and the style sheet's dark variant.
        QJsonObject skin;
        skin.insert(QStringLiteral("news.html"),
            QJsonObject { { QStringLiteral("text"),
                QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"news.css\"></head>"
                               "<body>News</body></html>") } });
        skin.insert(QStringLiteral("news.css"),
            QJsonObject { { QStringLiteral("text"), QStringLiteral("body { background: #fafafa; }") } });
        skin.insert(QStringLiteral("news.dark.css"),
            QJsonObject { { QStringLiteral("text"), QStringLiteral("body { background: #212e37; }") } });
        const QJsonObject fixture { { QStringLiteral("server"),
            QJsonObject { { QStringLiteral("domain"), QStringLiteral("example.test") },
                { QStringLiteral("skinFiles"), QJsonObject { { QStringLiteral("example.test"), skin } } } } } };
        QVERIFY(server.loadFixtureJson(QJsonDocument(fixture).toJson()));
        QVERIFY(server.listen());
        ThemeManager* themes = ThemeManager::instance();
        const int before = themes->currentIndex();
        int index = -1;
        for (int i = 0; i < themes->themes().size(); ++i) {
            if (themes->themes().at(i).name() == theme)
                index = i;
        }
        QVERIFY(index >= 0);
        themes->setCurrentTheme(index);
        const auto restore = qScopeGuard([themes, before]() { themes->setCurrentTheme(before); });
        QCOMPARE(HomeWidget::preferredColorScheme(), scheme);

        HomeWidget home;
        QSignalSpy loaded(&home, &QWebView::loadFinished);
        auto* alice = m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice"), allModules());
        alice->getPlugin<PrefSettingsManager>()->setValue(QStringLiteral("MaerluneStartPage"),
            server.baseUrl().toString() + QStringLiteral("/SkinFiles/example.test/Maerlune/news.html"), false);
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 10000);
        QVERIFY(loaded.last().first().toBool());
        const QWebElement body = home.page()->mainFrame()->findFirstElement(QStringLiteral("body"));
        QCOMPARE(body.styleProperty(QStringLiteral("background-color"), QWebElement::ComputedStyle), background);
        // Before it paints, and behind a page without a background of its own, the view shows
        // the theme's background.
        QCOMPARE(home.page()->palette().color(QPalette::Base), themes->color(ColorName::BgLight));
    }

    void theNoticeNamesTheAddressAsText()
    {
        const QString notice
            = HomeWidget::unavailableNotice(QUrl(QStringLiteral("https://news.example.test/?a=1&b=2")));
        QVERIFY(notice.contains(QStringLiteral("news.example.test/?a=1&amp;b=2")));
    }
};

QTEST_MAIN(HomeWidgetTest)
#include "tst_homewidget.moc"
