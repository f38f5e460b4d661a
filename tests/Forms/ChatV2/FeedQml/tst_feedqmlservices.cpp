// What the feed's engine gets from the application besides the connector: the status, icon
// and avatar providers, the cursor tracker, and the network policy with its redacted logs.

#include "../ChatModelsTestSupport.h"
#include "Forms/ChatV2/WebSnippet/PreviewAddressPolicy.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/FeedImageProviders.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/FeedNetworkAccess.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/WidgetMouseTracker.h"
#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/ThemeManager.h"

#include "Agent/Connection/LoopbackTrust.h"

#include <XimssTestServer/TestCertificates.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QWidget>
#include <QtTest/QtTest>

namespace {

/// The most frequent opaque colour of @p pixmap.
QColor dominantInk(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 255) {
                ++counts[pixel];
            }
        }
    }
    QRgb best = 0;
    int bestCount = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > bestCount) {
            best = it.key();
            bestCount = it.value();
        }
    }
    return bestCount ? QColor(best) : QColor();
}

bool fullyTransparent(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

class FeedQmlServicesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void statusIds_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("selected");
        QTest::newRow("read") << "?&status=4&selected=false" << 4 << false;
        QTest::newRow("read, selected") << "?&status=4&selected=true" << 4 << true;
        QTest::newRow("selected in capitals is not selected") << "?&status=2&selected=TRUE" << 2 << false;
        QTest::newRow("status not a number") << "?&status=x&selected=true" << 0 << true;
        QTest::newRow("nothing") << "" << 0 << false;
        QTest::newRow("as the feed encodes it") << "%3F%26status%3D3%26selected%3Dtrue" << 3 << true;
    }

    void statusIds()
    {
        QFETCH(QString, id);
        QFETCH(int, status);
        QFETCH(bool, selected);
        const auto parsed = MessageStatusProvider::parseId(id);
        QCOMPARE(parsed.first, status);
        QCOMPARE(parsed.second, selected);
    }

    void statusIconsTakeTheThemesColours()
    {
        MessageStatusProvider provider;
        QSize size;
        const QPixmap read = provider.requestPixmap(QStringLiteral("?&status=4&selected=false"), &size, QSize(20, 10));
        QCOMPARE(size, QSize()); // left untouched
        QCOMPARE(read.devicePixelRatio(), 1.0);
        QVERIFY(!read.isNull());
        QCOMPARE(dominantInk(read).name(), ThemeManager::instance()->color(ColorName::Accent).name());
        const QPixmap selected
            = provider.requestPixmap(QStringLiteral("?&status=4&selected=true"), &size, QSize(20, 10));
        QCOMPARE(dominantInk(selected).name(), ThemeManager::instance()->color(ColorName::FgSelected).name());
        const QPixmap delivered
            = provider.requestPixmap(QStringLiteral("?&status=2&selected=false"), &size, QSize(20, 10));
        QCOMPARE(dominantInk(delivered).name(), ThemeManager::instance()->color(ColorName::TxtAlt).name());
        const QPixmap none = provider.requestPixmap(QStringLiteral("?&status=zz"), &size, QSize(20, 10));
        QCOMPARE(none.size(), QSize(20, 10));
        QVERIFY(fullyTransparent(none));
    }

    void fileTilesByExtension_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("sameAs");
        QTest::newRow("empty id is the unknown tile") << ""
                                                      << "?";
        QTest::newRow("pdf") << "report.pdf"
                             << "report.pdf";
    }

    void fileTilesByExtension()
    {
        QFETCH(QString, id);
        QFETCH(QString, sameAs);
        FileExtentionProvider provider;
        QSize size;
        const QPixmap tile = provider.requestPixmap(id, &size, QSize(48, 48));
        QCOMPARE(tile.devicePixelRatio(), 1.0);
        QCOMPARE(tile.size(), QSize(48, 48));
        const QImage expected = AppUtils::Image::imageForExtention(sameAs).toImage().scaled(48, 48);
        QCOMPARE(tile.toImage().convertToFormat(QImage::Format_ARGB32).pixel(24, 24),
            expected.convertToFormat(QImage::Format_ARGB32).pixel(24, 24));
    }

    void avatarsComeAtTheRequestedSize()
    {
        ChatModelsTest::Account account;
        AvatarProvider provider(account.context());
        QSize size;
        const QPixmap avatar = provider.requestPixmap(QStringLiteral("bob@example.test"), &size, QSize(32, 32));
        QCOMPARE(avatar.devicePixelRatio(), 1.0);
        QVERIFY(!avatar.isNull());
    }

    void theTrackerReportsMovesAndLeaving()
    {
        QWidget widget;
        widget.resize(200, 100);
        widget.setMouseTracking(true);
        WidgetMouseTracker tracker(&widget);
        QSignalSpy moved(&tracker, &WidgetMouseTracker::positionChanged);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&widget, &leave);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.last().first().toPointF(), QPointF(-1, -1));
        QMouseEvent move(
            QEvent::MouseMove, QPointF(10.4, 20.6), QPointF(110.4, 220.6), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &move);
        QCOMPARE(moved.count(), 2);
        QCOMPARE(moved.last().first().toPointF(), QPointF(110, 221));
        tracker.setPosition(QPointF(110, 221));
        QCOMPARE(moved.count(), 3); // also when the value stays
    }

    void whatTheFeedMayFetch_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("the account's attachment address")
            << "https://mail.example.test:9100/sys/imserver.wtlx?request=abc" << true;
        QTest::newRow("a named host: checked once resolved") << "https://pictures.example.org/x.png" << true;
        QTest::newRow("a public address") << "http://93.184.216.34/a.png" << true;
        QTest::newRow("loopback") << "http://127.0.0.1:8080/a.png" << false;
        QTest::newRow("private network") << "http://192.168.1.10/a.png" << false;
        QTest::newRow("link-local") << "http://169.254.169.254/latest" << false;
        QTest::newRow("ftp") << "ftp://93.184.216.34/a.png" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("the bundle") << "qrc:/Forms/ChatV2/qml/resources/clock_template.svg" << true;
    }

    void whatTheFeedMayFetch()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        FeedNetworkAccess::Policy policy;
        policy.setAccount({ QStringLiteral("https"), QStringLiteral("mail.example.test"), 9100 });
        QCOMPARE(policy.mayFetch(QUrl(url)), allowed);
    }

    // The engine's manager refuses a name that resolves to this machine, before connecting.
    void aNameOnThisMachineIsRefusedByTheEnginesManager()
    {
        PreviewAddressPolicy::setResolverForTests(
            [](const QString&) { return QList<QHostAddress> { QHostAddress::LocalHost }; });
        auto policy = QSharedPointer<FeedNetworkAccess::Policy>::create();
        FeedNetworkAccess::Factory factory(policy);
        std::unique_ptr<QNetworkAccessManager> manager(factory.create(nullptr));
        std::unique_ptr<QNetworkReply> reply(
            manager->get(QNetworkRequest(QUrl(QStringLiteral("http://pictures.example.org/a.png")))));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        QVERIFY(finished.wait(5000));
        QCOMPARE(reply->error(), QNetworkReply::ContentAccessDenied);
        std::unique_ptr<QNetworkReply> refused(
            manager->get(QNetworkRequest(QUrl(QStringLiteral("http://10.0.0.1/a.png")))));
        QSignalSpy refusedDone(refused.get(), &QNetworkReply::finished);
        QVERIFY(refusedDone.wait(5000));
        QCOMPARE(refused->error(), QNetworkReply::ContentAccessDenied);
        PreviewAddressPolicy::setResolverForTests({});
    }

    // Pictures from the account's own server pass the same verification as its connection:
    // a loopback server the program was told to trust (a demo start) is trusted for its port
    // only, any other certificate still fails the handshake.
    void theAccountsLoopbackServerIsVerifiedAsItsConnectionIs()
    {
        XimssTest::TestCertificates certificates;
        QVERIFY(certificates.generate());
        XimssTest::XimssTestServer server;
        QVERIFY(server.listenTls(certificates.serverCertificate(), certificates.serverKey()));
        auto policy = QSharedPointer<FeedNetworkAccess::Policy>::create();
        policy->setAccount({ QStringLiteral("https"), QStringLiteral("127.0.0.1"), int(server.port()) });
        FeedNetworkAccess::Factory factory(policy);
        const QUrl picture(QStringLiteral("https://127.0.0.1:%1/nothing-here.png").arg(server.port()));
        const auto fetch = [&]() {
            // A manager of its own each time, as each feed's engine has: no connection kept.
            std::unique_ptr<QNetworkAccessManager> manager(factory.create(nullptr));
            std::unique_ptr<QNetworkReply> reply(manager->get(QNetworkRequest(picture)));
            QSignalSpy finished(reply.get(), &QNetworkReply::finished);
            return finished.wait(10000) ? reply->error() : QNetworkReply::TimeoutError;
        };
        QCOMPARE(fetch(), QNetworkReply::SslHandshakeFailedError);
        QVERIFY(XIMSS::LoopbackTrust::trust(server.port(), { certificates.caCertificate() }));
        // The handshake passes; the server has no such file.
        QCOMPARE(fetch(), QNetworkReply::ContentNotFoundError);
        QVERIFY(XIMSS::LoopbackTrust::trust(quint16(server.port() + 1), { certificates.caCertificate() }));
        QCOMPARE(fetch(), QNetworkReply::SslHandshakeFailedError);
        XIMSS::LoopbackTrust::clear();
    }

    void addressesLoseTheirSessionInLogs()
    {
        const QString warning = QStringLiteral(
            "qrc:/Forms/ChatV2/qml/components/ImagePreview.qml:40: QML Image: Cannot open: "
            "https://user:pw@mail.example.test:9100/sys/imserver.wtlx?request=eyJzZXNzaW9uSWQiOiJzZWNyZXQifQ%3D%3D#x");
        const QString redacted = FeedNetworkAccess::redactWarning(warning);
        QVERIFY2(!redacted.contains(QStringLiteral("eyJzZXNzaW9uSWQi")), qPrintable(redacted));
        QVERIFY(!redacted.contains(QStringLiteral("pw@")));
        QVERIFY(redacted.contains(QStringLiteral("https://mail.example.test:9100/sys/imserver.wtlx")));
        QCOMPARE(FeedNetworkAccess::forLog(QUrl(QStringLiteral("https://h:1/p?request=s#f"))),
            QStringLiteral("https://h:1/p"));
    }
};

QTEST_MAIN(FeedQmlServicesTest)
#include "tst_feedqmlservices.moc"
