// The home page: which address it loads for the account's preference, when it reloads,
// and that scripts are off.

#include "MainWindowTestSupport.h"

#include "HomeWidget/HomeWidget.h"
#include "ModulePages/MainSidebar.h"
#include "Settings/Preferences/PrefSettingsManager.h"

#include <QtNetwork/QNetworkAccessManager>
#include <QtTest/QtTest>
#include <QtWebKit/QWebSettings>
#include <QtWebKitWidgets/QWebFrame>
#include <QtWebKitWidgets/QWebPage>

using namespace MainWindowTest;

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
        QSignalSpy loads(&home, &QWebView::loadStarted);
        auto* alice = m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice"), allModules());
        QTRY_COMPARE(loads.size(), 1);
        loads.clear();
        QCOMPARE(home.page()->mainFrame()->requestedUrl(), HomeWidget::defaultStartPage());

        auto* prefs = alice->getPlugin<PrefSettingsManager>();
        QVERIFY(prefs);
        Q_EMIT prefs->prefUpdated(QStringLiteral("SomethingElse"));
        Q_EMIT prefs->prefUpdated(QStringLiteral("maerlunestartpage"));
        QCOMPARE(loads.size(), 0);
        Q_EMIT prefs->prefUpdated(QStringLiteral("MaerluneStartPage"));
        QTRY_COMPARE(loads.size(), 1);

        // Another account becoming current reloads its start page.
        auto* bob = m_env->addAccount(QStringLiteral("bob"), QStringLiteral("Bob"), allModules());
        AgentManager::instance()->setCurrentAgentPeer(bob->peer());
        QTRY_COMPARE(loads.size(), 2);
        // The old account's store no longer reaches the page.
        Q_EMIT prefs->prefUpdated(QStringLiteral("MaerluneStartPage"));
        QTest::qWait(50); // proves that no load starts
        QCOMPARE(loads.size(), 2);
    }
};

QTEST_MAIN(HomeWidgetTest)
#include "tst_homewidget.moc"
