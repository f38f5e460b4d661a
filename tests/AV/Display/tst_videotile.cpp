// The video tile of a participant, offscreen, by grab(): frames from another thread, the
// initials placeholder while the video is muted, the caption band, the muted-microphone and
// voice marks, the corner button and the clicks.

#include "AV/Camera/TestPattern.h"
#include "AV/Codecs/VpxCoders.h"
#include "AV/Display/FrameDisplayerV2.h"
#include "AV/WebRtc/WebRtcVideoPlatform.h"
#include "Types/Contacts/Peer.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QThread>
#include <QtTest>

using namespace AV;

namespace {

/// A packed I420 frame of one colour (Y, U, V).
QByteArray solid(const QSize& size, uchar y, uchar u, uchar v)
{
    const int luma = size.width() * size.height();
    const int chroma = ((size.width() + 1) / 2) * ((size.height() + 1) / 2);
    return QByteArray(luma, char(y)) + QByteArray(chroma, char(u)) + QByteArray(chroma, char(v));
}

QSharedPointer<Peer> peer(const QString& name)
{
    return QSharedPointer<Peer>::create(QStringLiteral("someone@example.test"), name);
}

bool anyPixel(const QImage& image, const QRect& area, const std::function<bool(const QColor&)>& test)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (test(image.pixelColor(x, y))) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

class tst_VideoTile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        installWebRtcVideoPlatform();
        LibFontAwesome::InitializeResources(); // as the program does at its start
    }
    void initials_data();
    void initials();
    void longCaptionsAreElided();
    void framesFromAnotherThreadArePainted();
    void mutedVideoShowsTheInitials();
    void muteAndVoiceMarks();
    void buttonAndClicks();
};

void tst_VideoTile::initials_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("initials");
    QTest::newRow("three words") << "alice beth carol"
                                 << "AB";
    QTest::newRow("one word") << "alice"
                              << "A";
    QTest::newRow("spaces only") << "   "
                                 << "";
    QTest::newRow("extra spaces") << "  bob   builder "
                                  << "BB";
}

void tst_VideoTile::initials()
{
    QFETCH(QString, name);
    QFETCH(QString, initials);
    FrameDisplayerV2 tile(peer(name), 8);
    QCOMPARE(tile.initials(), initials);
}

void tst_VideoTile::longCaptionsAreElided()
{
    FrameDisplayerV2 tile(peer(QStringLiteral("Short")));
    const int shortWidth = tile.captionSize().width();
    tile.setCaptionLabel(QString(200, QLatin1Char('W')));
    QVERIFY(tile.elidedCaption().endsWith(QChar(0x2026)));
    QVERIFY(tile.captionSize().width() > shortWidth);
    QVERIFY(tile.captionSize().width() < 250 + 40);
    tile.setButtonLabel(QString());
    QCOMPARE(tile.buttonSize(), QSize(-1, -1));
}

void tst_VideoTile::framesFromAnotherThreadArePainted()
{
    FrameDisplayerV2 tile;
    tile.resize(320, 180);
    // A 4:3 frame in a 16:9 tile, expanded: cropped evenly, covering the tile.
    const QSize size(160, 120);
    QThread* sender = QThread::create([&tile, size] { tile.displayFrame(solid(size, 82, 90, 240), size); });
    sender->start();
    sender->wait();
    delete sender;
    QCOMPARE(tile.frame().size(), QSize(320, 240));
    QTRY_VERIFY(tile.grab().toImage().pixelColor(160, 90).red() > 200);
    const QImage painted = tile.grab().toImage();
    QVERIFY(painted.pixelColor(2, 2).red() > 200); // no margins
    // Kept aspect: centred with margins.
    tile.setAspectRatioMode(Qt::KeepAspectRatio);
    tile.displayFrame(solid(size, 82, 90, 240), size);
    QCOMPARE(tile.frame().size(), QSize(240, 180));
    QTRY_VERIFY(tile.grab().toImage().pixelColor(10, 90).green() > 150); // the margin, not the frame
    // A frame shorter than its size is refused; the previous one stays.
    QTest::ignoreMessage(QtWarningMsg, "Frame conversion failed!");
    tile.displayFrame(QByteArray(10, '\0'), size);
    QCOMPARE(tile.frame().size(), QSize(240, 180));
    tile.clear();
    QVERIFY(tile.frame().isNull());
}

void tst_VideoTile::mutedVideoShowsTheInitials()
{
    FrameDisplayerV2 tile(peer(QStringLiteral("Bob Builder")), 10);
    tile.resize(320, 180);
    tile.setVideoMute(true);
    tile.displayFrame(solid(QSize(16, 16), 82, 90, 240), QSize(16, 16)); // dropped while muted
    QVERIFY(tile.frame().isNull());
    const QImage painted = tile.grab().toImage();
    QCOMPARE(painted.pixelColor(300, 20), QColor(47, 50, 76));
    // The initials disc is lighter than the background.
    QVERIFY(painted.pixelColor(160, 90).lightness() > QColor(47, 50, 76).lightness());
}

void tst_VideoTile::muteAndVoiceMarks()
{
    FrameDisplayerV2 tile(peer(QStringLiteral("Carol")));
    tile.resize(320, 180);
    tile.displayFrame(solid(QSize(64, 36), 16, 128, 128), QSize(64, 36)); // black
    const QRect caption(0, 180 - tile.captionSize().height(), tile.captionSize().width(), tile.captionSize().height());
    const auto red = [](const QColor& c) { return c.red() > 200 && c.green() < 140; };
    const auto green = [](const QColor& c) { return c.green() > 200 && c.red() < 60; };
    QImage painted = tile.grab().toImage();
    QVERIFY(!anyPixel(painted, caption, red));
    QVERIFY(!anyPixel(painted, QRect(0, 0, 320, 3), green));
    // Set from other threads, as the audio sinks do.
    QThread* audio = QThread::create([&tile] {
        tile.setAudioMute(true);
        tile.setVoiceActive(true);
    });
    audio->start();
    audio->wait();
    delete audio;
    QTRY_VERIFY(anyPixel(tile.grab().toImage(), caption, red));
    painted = tile.grab().toImage();
    QVERIFY(anyPixel(painted, QRect(0, 0, 320, 3), green));
    // The caption band is darker than white text on it: the name is written.
    QVERIFY(anyPixel(painted, caption, [](const QColor& c) { return c.lightness() > 200; }));
}

void tst_VideoTile::buttonAndClicks()
{
    FrameDisplayerV2 tile(peer(QStringLiteral("Dan")));
    tile.resize(320, 180);
    tile.setButtonLabel(QStringLiteral("Expand"));
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
    QSignalSpy buttonClicks(&tile, &FrameDisplayerV2::buttonClicked);
    QSignalSpy clicks(&tile, &FrameDisplayerV2::clicked);
    QEnterEvent enter(QPointF(300, 10), QPointF(300, 10), QPointF(300, 10));
    QCoreApplication::sendEvent(&tile, &enter);
    tile.grab(); // paints, placing the button
    const QPoint onButton(320 - tile.buttonSize().width() / 2, tile.buttonSize().height() / 2);
    QTest::mouseMove(&tile, onButton);
    QCOMPARE(tile.buttonState(), FrameDisplayerV2::ButtonState::Hovered);
    QTest::mouseClick(&tile, Qt::LeftButton, {}, onButton);
    QCOMPARE(buttonClicks.count(), 1);
    QCOMPARE(clicks.count(), 0);
    QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(50, 90));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(tile.buttonState(), FrameDisplayerV2::ButtonState::Normal);
}

QTEST_MAIN(tst_VideoTile)
#include "tst_videotile.moc"
