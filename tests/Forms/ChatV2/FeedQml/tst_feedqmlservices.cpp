// What the feed's engine gets from the application besides the connector: the status, icon
// and avatar providers, the cursor tracker, the network policy with its redacted logs, and the
// dates of the feed's script in the feed's zone.

#include "../../../Support/WindowWaits.h"
#include "../ChatModelsTestSupport.h"
#include "Application/ShellUi/QmlRegistration.h"
#include "Contacts/Avatars/AvatarStorage.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Forms/ChatV2/WebSnippet/PreviewAddressPolicy.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/FeedImageProviders.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/FeedNetworkAccess.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/FeedQmlView.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/MediaFile.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/WidgetMouseTracker.h"
#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/PixmapManipulation.h"
#include "Utils/Gui/ThemeManager.h"

#include "Agent/Connection/LoopbackTrust.h"

#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/TestCertificates.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTimeZone>
#include <QWidget>
#include <QtTest/QtTest>

#include <memory>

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

/// What the feed's date script gives for @p expression (over "D", the script, and "at", the
/// date), evaluated in a fresh engine as a feed's delegates evaluate it.
QString fromDateScript(const QString& expression, const QDateTime& at)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(QStringLiteral("import QtQml 2.15\n"
                                     "import \"qrc:/Forms/ChatV2/qml/utils/DateUtils.js\" as D\n"
                                     "QtObject { property var at; function run() { return %1 } }\n")
                          .arg(expression)
                          .toUtf8(),
        QUrl(QStringLiteral("qrc:/Forms/ChatV2/qml/DateProbe.qml")));
    std::unique_ptr<QObject> probe(component.create());
    if (!probe) {
        return QStringLiteral("error: ") + component.errorString();
    }
    probe->setProperty("at", at);
    QVariant result;
    QMetaObject::invokeMethod(probe.get(), "run", Q_RETURN_ARG(QVariant, result));
    return result.toString();
}

QDateTime utc(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

} // namespace

class FeedQmlServicesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        qmlRegistration();
        ChatFeedQml::registerQmlTypes();
    }

    // The header and divider texts read the wall clock of the feed's zone: daylight saving on
    // both sides of the year, a zone a day ahead of UTC, and the system's zone for a name the
    // zone rules do not know (or none).
    void datesReadTheWallClockOfTheFeedsZone_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("divider");
        QTest::newRow("Berlin in summer") << utc(2020, 7, 1, 10, 30) << QStringLiteral("Europe/Berlin")
                                          << QStringLiteral("01/07/2020, 12:30") << QStringLiteral("01/07/2020");
        QTest::newRow("Berlin in winter") << utc(2020, 1, 15, 10, 30) << QStringLiteral("Europe/Berlin")
                                          << QStringLiteral("15/01/2020, 11:30") << QStringLiteral("15/01/2020");
        QTest::newRow("Auckland is the next day")
            << utc(2020, 3, 31, 12, 30) << QStringLiteral("Pacific/Auckland") << QStringLiteral("01/04/2020, 01:30")
            << QStringLiteral("01/04/2020");
        QTest::newRow("New York the day before") << utc(2021, 1, 1, 2, 5) << QStringLiteral("America/New_York")
                                                 << QStringLiteral("31/12/2020, 21:05") << QStringLiteral("31/12/2020");
        QTest::newRow("UTC") << utc(2019, 12, 31, 23, 59) << QStringLiteral("UTC")
                             << QStringLiteral("31/12/2019, 23:59") << QStringLiteral("31/12/2019");
        // Earlier this year (and not today): the day with the month's name.
        const QDate now = QDate::currentDate();
        const bool january = now.month() > 1;
        QTest::newRow("this year") << utc(now.year(), january ? 1 : 12, 15, 10, 30) << QStringLiteral("UTC")
                                   << (january ? QStringLiteral("15 January, 10:30")
                                               : QStringLiteral("15 December, 10:30"))
                                   << (january ? QStringLiteral("15 January") : QStringLiteral("15 December"));
        const QDateTime local = utc(2020, 7, 1, 10, 30).toLocalTime();
        const QString localHeader = local.toString(QStringLiteral("dd/MM/yyyy, HH:mm"));
        const QString localDivider = local.toString(QStringLiteral("dd/MM/yyyy"));
        QTest::newRow("unknown zone") << utc(2020, 7, 1, 10, 30) << QStringLiteral("Nowhere/Atlantis") << localHeader
                                      << localDivider;
        QTest::newRow("no zone") << utc(2020, 7, 1, 10, 30) << QString() << localHeader << localDivider;
    }

    void datesReadTheWallClockOfTheFeedsZone()
    {
        QFETCH(QDateTime, at);
        QFETCH(QString, zone);
        QFETCH(QString, header);
        QFETCH(QString, divider);
        const QString quoted = QLatin1Char('"') + zone + QLatin1Char('"');
        QCOMPARE(fromDateScript(QStringLiteral("D.headerText(at, %1, Qt.locale())").arg(quoted), at), header);
        QCOMPARE(fromDateScript(QStringLiteral("D.dividerText(at, %1, Qt.locale())").arg(quoted), at), divider);
        QCOMPARE(fromDateScript(QStringLiteral("D.time(at, %1)").arg(quoted), at), header.right(5));
    }

    // "Today" is today in the feed's zone: a moment just after midnight in Auckland is today
    // there, and the same moment is not today in a zone where it was still yesterday.
    void todayIsTodayInTheFeedsZone()
    {
        const QString auckland = QStringLiteral("Pacific/Auckland");
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QDate there = now.toTimeZone(QTimeZone(auckland.toUtf8())).date();
        const QDateTime midnightThere = QDateTime(there, QTime(0, 1), QTimeZone(auckland.toUtf8()));
        QCOMPARE(fromDateScript(QStringLiteral("D.isToday(at, \"%1\")").arg(auckland), midnightThere),
            QStringLiteral("true"));
        QCOMPARE(fromDateScript(QStringLiteral("D.isToday(at, \"%1\")").arg(auckland), midnightThere.addDays(-1)),
            QStringLiteral("false"));
        // A header of today shows the time alone.
        QCOMPARE(fromDateScript(QStringLiteral("D.headerText(at, \"%1\", Qt.locale())").arg(auckland), midnightThere),
            QStringLiteral("00:01"));
    }

    // The script hands the native side a moment as its milliseconds: an invalid date (NaN)
    // gives no header, divider or time and is not today, rather than a moment made of a NaN's
    // cast, and a date that is already a number reads as the same moment.
    void aHeaderOfAnInvalidDateIsEmpty()
    {
        for (const QString& call : { QStringLiteral("D.headerText(%1, \"UTC\", Qt.locale())"),
                 QStringLiteral("D.dividerText(%1, \"UTC\", Qt.locale())"), QStringLiteral("D.time(%1, \"UTC\")") }) {
            QCOMPARE(fromDateScript(call.arg(QStringLiteral("new Date(NaN)")), QDateTime()), QString());
            QCOMPARE(fromDateScript(call.arg(QStringLiteral("at")), QDateTime()), QString());
        }
        QCOMPARE(
            fromDateScript(QStringLiteral("D.isToday(new Date(NaN), \"UTC\")"), QDateTime()), QStringLiteral("false"));
        QCOMPARE(fromDateScript(
                     QStringLiteral("D.headerText(at.getTime(), \"UTC\", Qt.locale())"), utc(2019, 12, 31, 23, 59)),
            QStringLiteral("31/12/2019, 23:59"));
    }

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

        // The provider keeps what it drew, and draws again for another theme's colours and
        // another size.
        ThemeManager* themes = ThemeManager::instance();
        const int light = themes->currentIndex();
        int space = -1;
        for (int i = 0; i < themes->themes().size(); ++i) {
            if (themes->themes().at(i).name() == QLatin1String("Space")) {
                space = i;
            }
        }
        QVERIFY(space >= 0 && space != light);
        themes->setCurrentTheme(space);
        const QPixmap dark = provider.requestPixmap(QStringLiteral("?&status=4&selected=false"), &size, QSize(20, 10));
        QCOMPARE(dominantInk(dark).name(), themes->color(ColorName::Accent).name());
        QVERIFY(dominantInk(dark).name() != dominantInk(read).name());
        themes->setCurrentTheme(light);
        QCOMPARE(provider.requestPixmap(QStringLiteral("?&status=4&selected=false"), &size, QSize(20, 10)).cacheKey(),
            read.cacheKey());
        QCOMPARE(
            provider.requestPixmap(QStringLiteral("?&status=4&selected=false"), &size, QSize(40, 20)).height(), 20);
    }

    // The feed's colours are the theme of the engine's "$ThemeManager", read when the engine
    // first uses them: a later change of theme reaches a new engine, not one that showed a feed.
    // The blend and the opacity text are the ones the rows use.
    void theColoursAreTheEnginesThemeReadOnce()
    {
        ThemeManager::registerResources();
        ThemeManager* themes = ThemeManager::instance();
        const int light = themes->currentIndex();
        int space = -1;
        for (int i = 0; i < themes->themes().size(); ++i) {
            if (themes->themes().at(i).name() == QLatin1String("Space")) {
                space = i;
            }
        }
        QVERIFY(space >= 0 && space != light);
        const QByteArray source
            = "import QtQuick 2.15\n"
              "import Kestrune.ChatFeed 1.0\n"
              "QtObject {\n"
              "  property color light: ThemeManager.backgroundLight\n"
              "  property color accent30: ThemeManager.accent30\n"
              "  property color own: ThemeManager.link\n"
              "  property color blended: ThemeManager.withoutOpacity(ThemeManager.accent30,\n"
              "                                                     ThemeManager.backgroundMedium)\n"
              "  property string half: ThemeManager.addOpacity(\"#123456\", 0.5)\n"
              "  property string faint: ThemeManager.addOpacity(\"#123456\", 0.02)\n"
              "  property string over: ThemeManager.addOpacity(\"#123456\", 1.5)\n"
              "  property string none: ThemeManager.addOpacity(\"#123456\")\n"
              "  property color alpha: ThemeManager.colorAplha(ThemeManager.backgroundLight, 0.25)\n"
              "}\n";
        const auto read = [&source](QQmlEngine& engine) {
            QQmlComponent component(&engine);
            component.setData(source, QUrl(QStringLiteral("qrc:/colours.qml")));
            std::unique_ptr<QObject> made(component.create());
            if (!made) {
                qWarning() << component.errors();
            }
            return made;
        };
        QQmlEngine first;
        first.rootContext()->setContextProperty(QStringLiteral("$ThemeManager"), themes);
        const std::unique_ptr<QObject> shown = read(first);
        QVERIFY(shown);
        QCOMPARE(shown->property("light").value<QColor>(), themes->color(ColorName::BgLight));
        QCOMPARE(shown->property("accent30").value<QColor>(), themes->color(ColorName::Accent30));
        QCOMPARE(shown->property("own").value<QColor>(), themes->color(ColorName::Link));
        const QColor over = themes->color(ColorName::Accent30);
        const QColor under = themes->color(ColorName::BgMedium);
        const double a = over.alphaF();
        QCOMPARE(shown->property("blended").value<QColor>(),
            QColor::fromRgbF((1 - a) * under.redF() + a * over.redF(), (1 - a) * under.greenF() + a * over.greenF(),
                (1 - a) * under.blueF() + a * over.blueF(), 1));
        QCOMPARE(shown->property("half").toString(), QStringLiteral("#80123456"));
        QCOMPARE(shown->property("faint").toString(), QStringLiteral("#05123456"));
        QCOMPARE(shown->property("over").toString(), QStringLiteral("#123456"));
        QCOMPARE(shown->property("none").toString(), QStringLiteral("#123456"));
        QCOMPARE(shown->property("alpha").value<QColor>().alpha(), 64);
        QCOMPARE(shown->property("alpha").value<QColor>().rgb(), themes->color(ColorName::BgLight).rgb());

        themes->setCurrentTheme(space);
        const std::unique_ptr<QObject> again = read(first);
        QQmlEngine second;
        second.rootContext()->setContextProperty(QStringLiteral("$ThemeManager"), themes);
        const std::unique_ptr<QObject> other = read(second);
        themes->setCurrentTheme(light);
        QVERIFY(again && other);
        QCOMPARE(again->property("light").value<QColor>(), themes->color(ColorName::BgLight));
        QVERIFY(other->property("light").value<QColor>() != themes->color(ColorName::BgLight));
        QCOMPARE(other->property("light").value<QColor>(),
            themes->colorSchemeBy(QStringLiteral("Space")).color(ColorName::BgLight));

        // Without a theme manager the colours stay unset, as the feed's own file left them.
        QQmlEngine bare;
        const std::unique_ptr<QObject> plain = read(bare);
        QVERIFY(plain);
        QVERIFY(!plain->property("light").value<QColor>().isValid());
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

    // A group's member the user has no chat with (his name unknown to the account's context,
    // as after a start without the server) gets the avatar of the name his messages carry in
    // the chat shown, as a person with a chat gets his: two letters, not the address's one.
    void aGroupMemberWithoutAChatOfHisOwnIsDrawnByHisName()
    {
        ChatModelsTest::Account account;
        const QString carol = QStringLiteral("carol@example.test");
        ChatItem& group
            = account.add(ChatModelsTest::chat(QStringLiteral("team@example.test"), ChatV2::ChatType::Group));
        ChatV2::Message said
            = ChatModelsTest::message(QStringLiteral("team@example.test"), 5, carol, QStringLiteral("hi"));
        said.sender.setRealName(QStringLiteral("Carol Example"));
        group.messageModel()->createItem(said);
        AvatarProvider provider(account.context());
        const auto drawn = [&] {
            QSize size;
            return provider.requestPixmap(carol, &size, QSize(32, 32)).toImage();
        };
        const QImage byAddress = drawn(); // no chat shown: nothing tells the name
        account.context().setChat(&group);
        const QImage named = drawn();
        QVERIFY(named != byAddress);
        QCOMPARE(named,
            PixmapManipulation::Downscale(
                AvatarStorage::instance()->userAvatar(carol, QStringLiteral("Carol Example"), QSize(32, 32)))
                .toImage());
        account.context().setChat(nullptr);
    }

    void theTrackerReportsMovesAndLeaving()
    {
        QWidget widget;
        widget.resize(200, 100);
        widget.setMouseTracking(true);
        WidgetMouseTracker tracker(&widget);
        QSignalSpy moved(&tracker, &WidgetMouseTracker::positionChanged);
        widget.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&widget));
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

    void aMediaAttachmentIsFetchedOverTheVerifiedConnectionToAFileOfItsOwn()
    {
        // Given the account's TLS server on this machine, trusted as the client's connection
        // trusts it, with a file the media player could not fetch itself.
        XimssTest::TestCertificates certificates;
        QVERIFY(certificates.generate());
        XimssTest::XimssTestServer server;
        QVERIFY(server.loadFixtureJson(R"({ "server": { "domain": "example.test" },
                "accounts": [ { "login": "alice", "password": "alice-password" } ] })"));
        QVERIFY(server.listenTls(certificates.serverCertificate(), certificates.serverKey()));
        // A WAV file of 1.5 s: 8 kHz mono 16-bit, 24,000 bytes of data.
        QByteArray sound = QByteArray::fromHex("52494646") + QByteArray::fromHex("e45d0000");
        sound.append("WAVEfmt ");
        sound.append(QByteArray::fromHex("1000000001000100401f0000803e000002001000"));
        sound.append("data");
        sound.append(QByteArray::fromHex("c05d0000"));
        sound.append(QByteArray(24000, 'a'));
        server.withState([&](XimssTest::ServerState& state) {
            XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            alice->files.insert(
                QStringLiteral("voice.wav"), XimssTest::StoredFile(sound, QDateTime::currentDateTimeUtc()));
            alice->fileAccessPasswords.insert(QStringLiteral("voice.wav"), QStringLiteral("shared"));
        });
        const QUrl link(QStringLiteral("https://127.0.0.1:%1/~alice/voice.wav").arg(server.port()));
        auto policy = QSharedPointer<FeedNetworkAccess::Policy>::create();
        policy->setAccount({ QStringLiteral("https"), QStringLiteral("127.0.0.1"), int(server.port()) });
        FeedNetworkAccess::Factory factory(policy);
        // An engine of its own for each step, as each feed's has: no connection kept.
        const auto make = [&](QQmlEngine& engine) {
            engine.setNetworkAccessManagerFactory(&factory);
            QQmlComponent component(&engine);
            component.setData("import Kestrune.Multimedia 1.0\nMediaFile {}", QUrl());
            std::unique_ptr<QObject> media(component.create());
            media->setProperty("source", link);
            QMetaObject::invokeMethod(media.get(), "fetch");
            return media;
        };
        const auto statusOf = [](const QObject& media) { return media.property("status").toInt(); };
        {
            // Without the trust the fetch fails, as the handshake does: nothing is played.
            QQmlEngine engine;
            const auto refused = make(engine);
            QTRY_COMPARE_WITH_TIMEOUT(statusOf(*refused), int(MediaFile::Error), 10000);
            QVERIFY(refused->property("localUrl").toUrl().isEmpty());
        }
        QVERIFY(XIMSS::LoopbackTrust::trust(server.port(), { certificates.caCertificate() }));
        QString path;
        {
            // When it is trusted, the player gets a local file with the attachment's bytes.
            QQmlEngine engine;
            const auto media = make(engine);
            QTRY_COMPARE_WITH_TIMEOUT(statusOf(*media), int(MediaFile::Ready), 10000);
            const QUrl local = media->property("localUrl").toUrl();
            QVERIFY(local.isLocalFile());
            path = local.toLocalFile();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), sound);
            // and its length, for the row that the shared player does not hold
            QTRY_COMPARE(media->property("duration").toLongLong(), qint64(1500));
        }
        // Then the file goes with its object.
        QVERIFY(!QFile::exists(path));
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
