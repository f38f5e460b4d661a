/*
 * Checks two image providers for QML, first by calling them directly and then through a QQmlEngine
 * that loads a QML document. The avatar tests hand the provider a shared recording source, so a
 * test can look afterwards at the address and size that arrived there as well as at the pixmap
 * that came back. An id thus runs from the provider's parser to the source, and the picture runs
 * back the same way. QTest calls initTestCase() before the tests, so the icon font resources are
 * set up by then.
 */
#include <QtCore/QRegularExpression>
#include <QtGui/QImage>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

#include <LibFontAwesome/FontAwesome.h>

#include "Utils/Gui/Ui/QmlImageProviders.h"

namespace {

// Records what the provider asked for and answers a picture of the requested size.
class RecordingSource : public ChatAvatarProvider::AvatarSource
{
public:
    // An invalid size is recorded as it came, while the picture falls back to 132 by 132, so a
    // test can tell an unsized request from a sized one.
    QPixmap avatarOf(const QString& address, const QSize& requestedSize) override
    {
        addresses.append(address);
        sizes.append(requestedSize);
        QPixmap pixmap(requestedSize.isValid() ? requestedSize : QSize(132, 132));
        pixmap.fill(Qt::magenta);
        return pixmap;
    }

    QStringList addresses;
    QList<QSize> sizes;
};

} // namespace

class TestQmlImageProviders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { LibFontAwesome::InitializeResources(); }

    void fileFormatIsAlways24()
    {
        FileFormatProvider provider;
        QCOMPARE(provider.imageType(), QQmlImageProviderBase::Pixmap);
        // No icon has this size, so a write by the provider would show.
        QSize size(-7, -7);
        const QPixmap icon = provider.requestPixmap(QStringLiteral("report.pdf"), &size, QSize(100, 100));
        QCOMPARE(icon.size(), QSize(24, 24));
        QCOMPARE(size, QSize(-7, -7)); // not written
        const QImage image = icon.toImage().convertToFormat(QImage::Format_ARGB32);
        // Edge pixels may be blended with the background, so only exact matches count; the limit
        // of 50 is far below the 576 pixels of the icon.
        int inColour = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                inColour += image.pixelColor(x, y) == QColor(QStringLiteral("#FF655E")) ? 1 : 0;
        QVERIFY(inColour > 50);
    }

    void peerFromId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("peer");
        QTest::newRow("bare address") << QStringLiteral("ann@x.com") << QStringLiteral("ann@x.com");
        QTest::newRow("name and encoded address")
            << QStringLiteral("Ann Lee %3Cann@x.com%3E") << QStringLiteral("ann@x.com");
        QTest::newRow("encoded address alone") << QStringLiteral("%3Cann@x.com%3E") << QStringLiteral("ann@x.com");
        // Only the upper-case escapes %3C and %3E count as brackets, so this id comes back whole.
        QTest::newRow("lower-case escapes stay")
            << QStringLiteral("Ann %3cann@x.com%3e") << QStringLiteral("Ann %3cann@x.com%3e");
        // The closing bracket comes first, no address lies between the two, and the result is
        // empty.
        QTest::newRow("brackets out of order") << QStringLiteral("%3Eann%3C") << QString();
    }

    void peerFromId()
    {
        QFETCH(QString, id);
        QFETCH(QString, peer);
        QCOMPARE(ChatAvatarProvider::peerFromId(id), peer);
    }

    void avatarAnswersTheRequestedSize()
    {
        auto source = std::make_shared<RecordingSource>();
        ChatAvatarProvider provider(source);
        QSize size;
        QCOMPARE(provider.requestPixmap(QStringLiteral("Ann Lee %3Cann@x.com%3E"), &size, QSize(40, 40)).size(),
            QSize(40, 40));
        // A negative requested size asks for the store's own size.
        QCOMPARE(provider.requestPixmap(QStringLiteral("bob@x.com"), &size, QSize(-1, -1)).size(), QSize(132, 132));
        QCOMPARE(source->addresses, (QStringList { QStringLiteral("ann@x.com"), QStringLiteral("bob@x.com") }));
        // QSize() is -1 by -1, so the second request reached the source as the invalid size for
        // which it picks 132 by 132.
        QCOMPARE(source->sizes, (QList<QSize> { QSize(40, 40), QSize() }));
    }

    void emptyPeerIsReportedAndStillAsked()
    {
        auto source = std::make_shared<RecordingSource>();
        ChatAvatarProvider provider(source);
        // An expected message that never comes fails the test, so this line checks the report too.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Message:   Peer string is empty!$")));
        QSize size;
        provider.requestPixmap(QString(), &size, QSize(20, 20));
        QCOMPARE(source->addresses, QStringList { QString() });
    }

    void qmlImagesLoadThroughTheEngine()
    {
        QQmlEngine engine;
        auto source = std::make_shared<RecordingSource>();
        QmlImageProviders::addTo(engine, source);
        QVERIFY(engine.imageProvider(QStringLiteral("avatar")));
        QVERIFY(engine.imageProvider(QStringLiteral("fileFormat")));

        QQmlComponent component(&engine, QUrl::fromLocalFile(QStringLiteral(MAERLUNE_TEST_DATA_DIR "/Images.qml")));
        // Declared after the engine and therefore destroyed before it, as objects made by an
        // engine must be.
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto* fileIcon = root->property("fileIcon").value<QQuickItem*>();
        auto* avatar = root->property("avatar").value<QQuickItem*>();
        QVERIFY(fileIcon && avatar);
        // The macro keeps the event loop running, so the image may become ready after create() has
        // returned.
        QTRY_COMPARE_WITH_TIMEOUT(fileIcon->property("status").toInt(), 1, 5000); // Image.Ready
        QCOMPARE(fileIcon->implicitWidth(), 24.0);
        QTRY_COMPARE_WITH_TIMEOUT(avatar->property("status").toInt(), 1, 5000);
        // The source draws what it is asked for, so 132 here would mean that no size came through
        // the engine.
        QCOMPARE(avatar->implicitWidth(), 48.0);
        QCOMPARE(source->sizes.value(0), QSize(48, 48));
    }
};

// QPixmap and Quick items need a GUI application object, which the guiless main would not create.
QTEST_MAIN(TestQmlImageProviders)
#include "tst_qmlimageproviders.moc"
