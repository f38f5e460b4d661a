// The video tile of a participant, offscreen, by grab(): frames from another thread, the
// initials placeholder while the video is muted, the caption band, the muted-microphone and
// voice marks, the corner button and the clicks.

#include "../../Support/WindowWaits.h"
#include "AV/Camera/TestPattern.h"
#include "AV/Camera/VideoPlatform.h"
#include "AV/Codecs/VpxCoders.h"
#include "AV/Display/FrameDisplayerV2.h"
#include "AV/Display/RepaintClock.h"
#include "AV/WebRtc/WebRtcVideoPlatform.h"
#include "Types/Contacts/Peer.h"

#include <LibFontAwesome/FontAwesome.h>
#include <libyuv/convert_argb.h>
#include <libyuv/planar_functions.h>
#include <libyuv/scale.h>

#include <QPainter>
#include <QPainterPath>
#include <QThread>
#include <QtTest>
#include <functional>
#include <vector>

using namespace AV;

namespace {

/// A packed I420 frame of one colour (Y, U, V).
QByteArray solid(const QSize& size, uchar y, uchar u, uchar v)
{
    const int luma = size.width() * size.height();
    const int chroma = ((size.width() + 1) / 2) * ((size.height() + 1) / 2);
    return QByteArray(luma, char(y)) + QByteArray(chroma, char(u)) + QByteArray(chroma, char(v));
}

struct Yuv
{
    uchar y, u, v;
};
const Yuv Red { 82, 90, 240 };
const Yuv Green { 145, 54, 34 };
const Yuv Blue { 41, 240, 110 };

/// A packed I420 frame whose pixel (x, y) has the colour @p at gives (chroma from the top-left
/// pixel of each 2 x 2 block).
QByteArray drawn(const QSize& size, const std::function<Yuv(int, int)>& at)
{
    const int chromaWidth = (size.width() + 1) / 2;
    const int chromaHeight = (size.height() + 1) / 2;
    QByteArray frame = solid(size, 0, 0, 0);
    uchar* y = reinterpret_cast<uchar*>(frame.data());
    uchar* u = y + size.width() * size.height();
    uchar* v = u + chromaWidth * chromaHeight;
    for (int row = 0; row < size.height(); ++row) {
        for (int column = 0; column < size.width(); ++column) {
            const Yuv colour = at(column, row);
            y[row * size.width() + column] = colour.y;
            if (row % 2 == 0 && column % 2 == 0) {
                u[(row / 2) * chromaWidth + column / 2] = colour.u;
                v[(row / 2) * chromaWidth + column / 2] = colour.v;
            }
        }
    }
    return frame;
}

bool isRed(const QColor& c)
{
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}
bool isGreen(const QColor& c)
{
    return c.green() > 200 && c.red() < 60 && c.blue() < 60;
}
bool isBlue(const QColor& c)
{
    return c.blue() > 200 && c.red() < 60 && c.green() < 60;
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

/// What a tile shows, painted the straight way over @p background: the frame clipped to the
/// rounded outline of its visible rectangle, the caption band and its name, the muted
/// microphone, the voice ring stroked over it all.
QImage paintedStraight(const FrameDisplayerV2& tile, const QImage& frame, int radius, bool audioMute, bool voiceActive,
    const QPixmap& mutedIcon, const QColor& background)
{
    const qreal ratio = tile.devicePixelRatioF();
    QImage image(tile.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRect shown(QPoint((tile.width() - frame.width()) / 2, (tile.height() - frame.height()) / 2), frame.size());
    const QRect r = QRect(QPoint(0, 0), tile.size()).intersected(shown);
    QPainterPath outline;
    const QRectF f(r.left(), r.top(), r.width(), r.height());
    outline.addRoundedRect(f, radius, radius);
    if (radius != 0) {
        painter.setClipPath(outline);
    }
    painter.drawImage(shown.topLeft(), frame);
    QRect caption(QPoint(0, 0), tile.captionSize());
    caption.moveBottomLeft(r.bottomLeft());
    QPainterPath band;
    const QRectF c(caption.left(), caption.top(), caption.width(), caption.height());
    band.moveTo(c.topLeft());
    band.lineTo(c.right() - radius, c.top());
    if (radius > 0) {
        band.arcTo(QRectF(c.right() - 2 * radius, c.top(), 2 * radius, 2 * radius), 90, -90);
    }
    band.lineTo(c.bottomRight());
    band.lineTo(c.bottomLeft());
    band.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 150));
    painter.drawPath(band);
    QFont font(QStringLiteral("Open Sans"));
    font.setPointSize(9);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const int iconWidth = int(mutedIcon.width() / mutedIcon.devicePixelRatio());
    painter.drawText(caption.adjusted(10 + iconWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, tile.elidedCaption());
    if (audioMute) {
        const qreal iconHeight = mutedIcon.height() / mutedIcon.devicePixelRatio();
        painter.drawPixmap(caption.left() + 7, int(caption.top() + (caption.height() - iconHeight) * 0.5), mutedIcon);
    }
    if (voiceActive) {
        painter.setClipping(false);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::green, 5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawPath(outline);
    }
    return image;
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
    void onlyTheShownPartIsConvertedOnce();
    void hiddenTilesConvertNothing();
    void paddedPlanesScaledAndMirrored();
    void aKnownFrameKeepsItsPixels_data();
    void aKnownFrameKeepsItsPixels();
    void framesOfSeveralTilesWaitForOneTick();
    void aTileDeletedWithARepaintPendingIsSkipped();
    void roundedCornersStayRound();
    void paintedAsTheStraightWay_data();
    void paintedAsTheStraightWay();
    void anOpaqueTilePaintsWhatLiesBehindIt_data();
    void anOpaqueTilePaintsWhatLiesBehindIt();
    void aFarWiderFrameIsShownWholeBetweenBars_data();
    void aFarWiderFrameIsShownWholeBetweenBars();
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
    tile.show();
    // A 4:3 frame in a 16:9 tile, expanded: cropped evenly, covering the tile.
    const QSize size(160, 120);
    QThread* sender = QThread::create([&tile, size] { tile.displayFrame(solid(size, 82, 90, 240), size); });
    sender->start();
    sender->wait();
    delete sender;
    QCOMPARE(tile.frame().size(), QSize(320, 180));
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

void tst_VideoTile::onlyTheShownPartIsConvertedOnce()
{
    FrameDisplayerV2 tile;
    tile.resize(320, 180);
    tile.show();
    // 160 x 120 expanded into 320 x 180: the middle 90 rows are shown, 15 cut above and below.
    // Green bands of 14 rows at the top and bottom edges fall in the cut-off part, the red
    // between covers the tile; blue on the right half tells the sides apart.
    const QSize size(160, 120);
    const QByteArray frame = drawn(size, [](int x, int y) {
        if (y < 14 || y >= 106) {
            return Green;
        }
        return x < 80 ? Red : Blue;
    });
    tile.displayFrame(frame, size);
    QImage image = tile.frame();
    QCOMPARE(image.size(), QSize(320, 180));
    QCOMPARE(image.format(), QImage::Format_RGB32); // painted without another conversion
    for (const QPoint& point : { QPoint(2, 1), QPoint(150, 1), QPoint(2, 178), QPoint(150, 178) }) {
        QVERIFY2(isRed(image.pixelColor(point)), qPrintable(QStringLiteral("at %1, %2").arg(point.x()).arg(point.y())));
    }
    QVERIFY(isBlue(image.pixelColor(318, 90)));
    QTRY_VERIFY(isRed(tile.grab().toImage().pixelColor(2, 90)));

    // The own camera's tile is mirrored.
    tile.setHorizontalFlip(true);
    tile.displayFrame(frame, size);
    image = tile.frame();
    QVERIFY(isBlue(image.pixelColor(2, 90)));
    QVERIFY(isRed(image.pixelColor(318, 90)));

    // Resized: the frame made for the old size covers the new one until the next frame, which
    // is made at the new size.
    tile.setHorizontalFlip(false);
    tile.displayFrame(frame, size);
    tile.resize(480, 270);
    QTRY_VERIFY(isBlue(tile.grab().toImage().pixelColor(470, 260)));
    QVERIFY(isRed(tile.grab().toImage().pixelColor(5, 5)));
    tile.displayFrame(frame, size);
    QCOMPARE(tile.frame().size(), QSize(480, 270));

    // A frame no wider than the tile's shape is cut at neither side (kept whole, scaled up).
    const QSize tall(90, 160);
    tile.displayFrame(drawn(tall, [](int x, int) { return x < 2 ? Green : Red; }), tall);
    QCOMPARE(tile.frame().size(), QSize(480, 270));
    QVERIFY(isGreen(tile.frame().pixelColor(2, 135)));
}

void tst_VideoTile::hiddenTilesConvertNothing()
{
    QWidget page;
    FrameDisplayerV2 tile(&page);
    tile.resize(320, 180);
    const QSize size(160, 120);
    tile.displayFrame(solid(size, 82, 90, 240), size); // not shown yet
    QVERIFY(tile.frame().isNull());
    page.show();
    QVERIFY(MaerluneTest::waitForWindowExposed(&page));
    tile.displayFrame(solid(size, 82, 90, 240), size);
    QVERIFY(isRed(tile.frame().pixelColor(160, 90)));
    // Hidden with the page it is on (another page of a stack came up): frames are dropped,
    // the last one is kept for when it shows again.
    page.hide();
    tile.displayFrame(solid(size, 41, 240, 110), size);
    QVERIFY(isRed(tile.frame().pixelColor(160, 90)));
    page.show();
    tile.displayFrame(solid(size, 41, 240, 110), size);
    QVERIFY(isBlue(tile.frame().pixelColor(160, 90)));
}

void tst_VideoTile::paddedPlanesScaledAndMirrored()
{
    // A decoder's planes with rows longer than the picture (white padding), handed over as
    // they lie, scaled and mirrored for the own tile: no padding read, sides swapped.
    const int width = 64;
    const int height = 48;
    const int strideY = 80;
    const int strideC = 48;
    std::vector<uchar> y(size_t(strideY * height), 0xFF);
    std::vector<uchar> u(size_t(strideC * height / 2), 0x80);
    std::vector<uchar> v(size_t(strideC * height / 2), 0x80);
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            y[size_t(row * strideY + x)] = x < width / 2 ? Red.y : Blue.y;
        }
    }
    for (int row = 0; row < height / 2; ++row) {
        for (int x = 0; x < width / 2; ++x) {
            u[size_t(row * strideC + x)] = x < width / 4 ? Red.u : Blue.u;
            v[size_t(row * strideC + x)] = x < width / 4 ? Red.v : Blue.v;
        }
    }
    FrameDisplayerV2 tile;
    tile.resize(160, 120);
    tile.setHorizontalFlip(true);
    tile.show();
    const I420Planes planes { y.data(), strideY, u.data(), strideC, v.data(), strideC };
    tile.displayPlanes(planes, QSize(width, height));
    const QImage shown = tile.frame();
    QCOMPARE(shown.size(), QSize(160, 120));
    for (int row : { 0, 60, 119 }) {
        QVERIFY(isBlue(shown.pixelColor(2, row)));
        QVERIFY(isBlue(shown.pixelColor(70, row)));
        QVERIFY(isRed(shown.pixelColor(90, row)));
        QVERIFY(isRed(shown.pixelColor(157, row)));
    }
    // Rows shorter than the picture are refused; the last picture stays.
    QTest::ignoreMessage(QtWarningMsg, "Frame conversion failed!");
    tile.displayPlanes({ y.data(), width - 2, u.data(), strideC, v.data(), strideC }, QSize(width, height));
    QCOMPARE(tile.frame().cacheKey(), shown.cacheKey());
}

namespace {

/// The picture libyuv itself makes of a packed I420 frame for a tile of @p target: scaled with
/// its bilinear filter, mirrored when asked, converted to 32-bit pixels.
QImage libyuvPicture(const QByteArray& frame, const QSize& size, const QSize& target, bool mirrored)
{
    const auto* y = reinterpret_cast<const uchar*>(frame.constData());
    const int chroma = (size.width() + 1) / 2;
    const uchar* u = y + size.width() * size.height();
    const uchar* v = u + chroma * ((size.height() + 1) / 2);
    const int toChroma = (target.width() + 1) / 2;
    const int toChromaHeight = (target.height() + 1) / 2;
    std::vector<uchar> scaled(size_t(target.width() * target.height() + 2 * toChroma * toChromaHeight));
    uchar* toY = scaled.data();
    uchar* toU = toY + target.width() * target.height();
    uchar* toV = toU + toChroma * toChromaHeight;
    libyuv::I420Scale(y, size.width(), u, chroma, v, chroma, size.width(), size.height(), toY, target.width(), toU,
        toChroma, toV, toChroma, target.width(), target.height(), libyuv::kFilterBilinear);
    std::vector<uchar> turned(scaled.size());
    if (mirrored) {
        libyuv::I420Mirror(toY, target.width(), toU, toChroma, toV, toChroma, turned.data(), target.width(),
            turned.data() + (toU - toY), toChroma, turned.data() + (toV - toY), toChroma, target.width(),
            target.height());
        scaled.swap(turned);
        toY = scaled.data();
        toU = toY + target.width() * target.height();
        toV = toU + toChroma * toChromaHeight;
    }
    QImage image(target, QImage::Format_RGB32);
    libyuv::I420ToARGB(toY, target.width(), toU, toChroma, toV, toChroma, image.bits(), image.bytesPerLine(),
        target.width(), target.height());
    return image;
}

} // namespace

void tst_VideoTile::aKnownFrameKeepsItsPixels_data()
{
    QTest::addColumn<QSize>("tile");
    QTest::addColumn<bool>("mirrored");
    QTest::newRow("a tile of three at 1280 x 800") << QSize(626, 470) << false;
    QTest::newRow("the own tile of three at 1024 x 768") << QSize(497, 373) << true;
    QTest::newRow("a strip thumbnail") << QSize(160, 120) << false;
    QTest::newRow("three quarters") << QSize(480, 360) << true;
    QTest::newRow("full screen, larger") << QSize(1000, 750) << false;
}

void tst_VideoTile::aKnownFrameKeepsItsPixels()
{
    // The test camera's picture as a tile shows it: every pixel as libyuv's own scaling and
    // conversion make it, whichever scaler the tile's size takes.
    QFETCH(QSize, tile);
    QFETCH(bool, mirrored);
    const QSize size(640, 480);
    const QByteArray frame = TestPattern::i420(size, 1234, 5678);
    FrameDisplayerV2 displayer;
    displayer.setAspectRatioMode(Qt::IgnoreAspectRatio);
    displayer.setHorizontalFlip(mirrored);
    displayer.resize(tile);
    displayer.show();
    displayer.displayFrame(frame, size);
    const QImage shown = displayer.frame();
    const QImage expected = libyuvPicture(frame, size, tile, mirrored);
    QCOMPARE(shown.size(), expected.size());
    for (int y = 0; y < tile.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < tile.width(); ++x) {
            if (a[x] != b[x]) {
                QFAIL(qPrintable(QStringLiteral("(%1, %2): %3, libyuv %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(a[x], 8, 16, QLatin1Char('0'))
                                     .arg(b[x], 8, 16, QLatin1Char('0'))));
            }
        }
    }
}

namespace {

/// Counts the paints of the objects it watches and the events the tiles and the repaint clock
/// are posted (queued calls).
struct PaintCounter : QObject
{
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints[watched];
        } else if (event->type() == QEvent::MetaCall
            && (qobject_cast<FrameDisplayerV2*>(watched) || qobject_cast<RepaintClock*>(watched))) {
            ++posted;
        }
        return false;
    }
    QHash<QObject*, int> paints;
    int posted = 0;
};

} // namespace

void tst_VideoTile::framesOfSeveralTilesWaitForOneTick()
{
    // Three tiles take ten frames each from a decoder's thread, one after another: the thread
    // posts no event a frame (the clock is woken once, then ticks once a refresh), and every
    // tile shows its last frame.
    QWidget window;
    window.resize(480, 120);
    std::vector<FrameDisplayerV2*> tiles;
    for (int i = 0; i < 3; ++i) {
        tiles.push_back(new FrameDisplayerV2(&window));
        tiles.back()->setGeometry(i * 160, 0, 160, 120);
    }
    window.show();
    QVERIFY(MaerluneTest::waitForWindowExposed(&window));
    PaintCounter counter;
    qApp->installEventFilter(&counter);
    const QSize size(160, 120);
    const QByteArray red = solid(size, Red.y, Red.u, Red.v);
    const QByteArray blue = solid(size, Blue.y, Blue.u, Blue.v);
    QThread* decoder = QThread::create([&] {
        for (int frame = 0; frame < 10; ++frame) {
            for (FrameDisplayerV2* tile : tiles) {
                tile->displayFrame(frame == 9 ? blue : red, size);
            }
        }
    });
    decoder->start();
    QVERIFY(decoder->wait(10000));
    delete decoder;
    for (FrameDisplayerV2* tile : tiles) {
        QTRY_VERIFY(counter.paints.value(tile) > 0);
        QTRY_VERIFY(isBlue(tile->grab().toImage().pixelColor(80, 60)));
    }
    qApp->removeEventFilter(&counter);
    // Thirty frames; a posted call each would be thirty (a slow machine may let the clock
    // sleep between some of them, each pause one more).
    QVERIFY2(counter.posted < 10, qPrintable(QString::number(counter.posted)));
}

void tst_VideoTile::aTileDeletedWithARepaintPendingIsSkipped()
{
    // Frames reach two tiles, then one of them goes before the clock's tick: the tick skips
    // it and paints the other.
    QWidget window;
    window.resize(320, 120);
    auto* gone = new FrameDisplayerV2(&window);
    gone->setGeometry(0, 0, 160, 120);
    auto* kept = new FrameDisplayerV2(&window);
    kept->setGeometry(160, 0, 160, 120);
    window.show();
    QVERIFY(MaerluneTest::waitForWindowExposed(&window));
    const QSize size(160, 120);
    const QByteArray frame = solid(size, Green.y, Green.u, Green.v);
    gone->displayFrame(frame, size);
    kept->displayFrame(frame, size);
    delete gone;
    PaintCounter counter;
    kept->installEventFilter(&counter);
    QTRY_VERIFY(counter.paints.value(kept) > 0);
    QVERIFY(isGreen(kept->grab().toImage().pixelColor(80, 60)));
}

void tst_VideoTile::roundedCornersStayRound()
{
    // The frame of a tile with rounded corners: painted to every edge between the corners,
    // not in the corners' outside.
    FrameDisplayerV2 tile(QSharedPointer<Peer>(), 8);
    tile.resize(320, 180);
    tile.show();
    const QSize size(160, 90);
    tile.displayFrame(solid(size, 82, 90, 240), size);
    QTRY_VERIFY(isRed(tile.grab().toImage().pixelColor(160, 90)));
    const QImage painted = tile.grab().toImage();
    for (const QPoint& point : { QPoint(0, 0), QPoint(319, 0), QPoint(0, 179), QPoint(319, 179) }) {
        QVERIFY2(!isRed(painted.pixelColor(point)), qPrintable(QStringLiteral("%1, %2").arg(point.x()).arg(point.y())));
    }
    for (const QPoint& point :
        { QPoint(0, 90), QPoint(318, 90), QPoint(20, 0), QPoint(300, 178), QPoint(1, 9), QPoint(318, 170) }) {
        QVERIFY2(isRed(painted.pixelColor(point)), qPrintable(QStringLiteral("%1, %2").arg(point.x()).arg(point.y())));
    }
}

void tst_VideoTile::paintedAsTheStraightWay_data()
{
    QTest::addColumn<int>("radius");
    QTest::addColumn<bool>("expanded");
    QTest::addColumn<bool>("audioMute");
    QTest::addColumn<bool>("voiceActive");
    QTest::newRow("rounded, name only") << 8 << true << false << false;
    QTest::newRow("rounded, muted, speaking") << 8 << true << true << true;
    QTest::newRow("square, muted, speaking") << 0 << true << true << true;
    QTest::newRow("rounded, kept aspect, speaking") << 8 << false << false << true;
    QTest::newRow("large radius, muted") << 20 << true << true << false;
}

void tst_VideoTile::paintedAsTheStraightWay()
{
    // The tile paints a frame at its size without a clip path and from pictures made once;
    // what it shows must be what the straight way paints (the antialiased edges within a few
    // levels, the name's glyphs alike). Also run at a fractional scale (tst_videotile_scaled,
    // QT_SCALE_FACTOR 1.0417 as a 100 dpi screen gives), where a seam at the corner rows showed.
    QFETCH(int, radius);
    QFETCH(bool, expanded);
    QFETCH(bool, audioMute);
    QFETCH(bool, voiceActive);
    FrameDisplayerV2 tile(peer(QStringLiteral("Carol Example")), radius);
    tile.setAspectRatioMode(expanded ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    tile.resize(320, 180);
    tile.show();
    QVERIFY(MaerluneTest::waitForWindowExposed(&tile));
    // Bands of colour and a ramp, so a frame shifted, stretched or cut shows.
    const QSize size(160, 120);
    tile.displayFrame(
        drawn(size,
            [](int x, int y) {
                const Yuv band = (x / 20 + y / 15) % 3 == 0 ? Red : (x / 20 + y / 15) % 3 == 1 ? Green : Blue;
                return Yuv { uchar(band.y + x / 8), band.u, band.v };
            }),
        size);
    tile.setAudioMute(audioMute);
    tile.setVoiceActive(voiceActive);
    QTRY_VERIFY(!tile.frame().isNull());
    QCoreApplication::processEvents();
    const QImage shown = tile.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QPixmap mutedIcon
        = LibFontAwesome::RasterizeSolid(LibFontAwesome::Glyph::MicrophoneSlash, QColor(255, 101, 101), 12);
    const QImage straight = paintedStraight(
        tile, tile.frame(), radius, audioMute, voiceActive, mutedIcon, tile.palette().color(QPalette::Window));
    QCOMPARE(shown.size(), straight.size());
    // At a fractional scale the name's glyphs are placed apart from a widget's by a pixel:
    // there the text is left out (the band around it is compared).
    const qreal ratio = tile.devicePixelRatioF();
    QRect text;
    if (!qFuzzyCompare(ratio, qreal(qRound(ratio)))) {
        const QSize frame = tile.frame().size();
        const QRect r = tile.rect().intersected(
            QRect(QPoint((tile.width() - frame.width()) / 2, (tile.height() - frame.height()) / 2), frame));
        QRect caption(QPoint(0, 0), tile.captionSize());
        caption.moveBottomLeft(r.bottomLeft());
        text = QRect(QPoint(int(caption.left() * ratio), int(caption.top() * ratio)),
            QPoint(int(caption.right() * ratio) + 2, int(caption.bottom() * ratio) + 2))
                   .adjusted(int(10 * ratio), 2, 0, -2);
    }
    int worst = 0;
    QPoint at;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (text.contains(x, y)) {
                continue;
            }
            const QRgb a = shown.pixel(x, y);
            const QRgb b = straight.pixel(x, y);
            const int d = qMax(qMax(qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b))), qAbs(qBlue(a) - qBlue(b)));
            if (d > worst) {
                worst = d;
                at = QPoint(x, y);
            }
        }
    }
    // Edges rasterised through an outline instead of a clip, pictures blended instead of
    // painting in place: a level or two of rounding, nowhere more.
    QVERIFY2(worst <= 3, qPrintable(QStringLiteral("%1 levels apart at %2, %3").arg(worst).arg(at.x()).arg(at.y())));
}

void tst_VideoTile::anOpaqueTilePaintsWhatLiesBehindIt_data()
{
    QTest::addColumn<int>("radius");
    QTest::addColumn<bool>("expanded");
    QTest::addColumn<bool>("withFrame");
    QTest::addColumn<bool>("videoMute");
    QTest::addColumn<bool>("marks");
    QTest::newRow("rounded, frame at its size") << 8 << true << true << false << false;
    QTest::newRow("rounded, muted and speaking") << 8 << true << true << false << true;
    QTest::newRow("square, muted and speaking") << 0 << true << true << false << true;
    QTest::newRow("kept aspect: bars beside the frame") << 8 << false << true << false << true;
    QTest::newRow("no frame yet") << 8 << true << false << false << false;
    QTest::newRow("video muted: the initials") << 8 << true << false << true << true;
    QTest::newRow("large radius") << 20 << true << true << false << true;
}

void tst_VideoTile::anOpaqueTilePaintsWhatLiesBehindIt()
{
    // A tile given its backdrop is opaque: nothing behind it is painted under its frames, so
    // every pixel it covers must come out as the tile without a backdrop shows it over that
    // colour: the rounded corners' outside, the edges' partly covered pixels, the bars beside
    // a frame kept in its aspect, a tile without a frame. The opaque one paints over magenta
    // (what a stale buffer might hold); a pixel it leaves shows. Also run at a fractional scale
    // (tst_videotile_scaled), where the tile paints the straight way.
    QFETCH(int, radius);
    QFETCH(bool, expanded);
    QFETCH(bool, withFrame);
    QFETCH(bool, videoMute);
    QFETCH(bool, marks);
    const QColor backdrop(0x22, 0x23, 0x25);
    const QSize size(160, 120);
    const QByteArray picture = drawn(size, [](int x, int y) {
        const Yuv band = (x / 20 + y / 15) % 3 == 0 ? Red : (x / 20 + y / 15) % 3 == 1 ? Green : Blue;
        return Yuv { uchar(band.y + x / 8), band.u, band.v };
    });
    QImage shown[2];
    for (int opaque = 0; opaque < 2; ++opaque) {
        FrameDisplayerV2 tile(peer(QStringLiteral("Carol Example")), radius);
        if (opaque) {
            tile.setBackdrop(QColor(0, 0, 0, 128)); // not solid: no backdrop
            QVERIFY(!tile.testAttribute(Qt::WA_OpaquePaintEvent));
            tile.setBackdrop(backdrop);
        }
        QCOMPARE(tile.testAttribute(Qt::WA_OpaquePaintEvent), bool(opaque));
        tile.setAspectRatioMode(expanded ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
        tile.resize(320, 180);
        tile.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&tile));
        tile.setVideoMute(videoMute);
        if (withFrame) {
            tile.displayFrame(picture, size);
            QTRY_VERIFY(!tile.frame().isNull());
        }
        tile.setAudioMute(marks);
        tile.setVoiceActive(marks);
        QCoreApplication::processEvents();
        const qreal ratio = tile.devicePixelRatioF();
        QImage image(tile.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(opaque ? QColor(Qt::magenta) : backdrop);
        tile.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        shown[opaque] = image;
    }
    int worst = 0;
    QPoint at;
    for (int y = 0; y < shown[0].height(); ++y) {
        for (int x = 0; x < shown[0].width(); ++x) {
            const QRgb a = shown[0].pixel(x, y);
            const QRgb b = shown[1].pixel(x, y);
            const int d = qMax(qMax(qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b))), qAbs(qBlue(a) - qBlue(b)));
            if (d > worst) {
                worst = d;
                at = QPoint(x, y);
            }
        }
    }
    QVERIFY2(worst == 0, qPrintable(QStringLiteral("%1 levels apart at %2, %3").arg(worst).arg(at.x()).arg(at.y())));
}

void tst_VideoTile::aFarWiderFrameIsShownWholeBetweenBars_data()
{
    QTest::addColumn<QSize>("tile");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("whole");
    // A shared screen in a portrait tile of the grid: 3.2 times wider than the tile.
    QTest::newRow("screen in a tall tile") << QSize(180, 320) << QSize(320, 180) << 1.5 << true;
    // A portrait picture in a wide tile: the same the other way.
    QTest::newRow("tall picture in a wide tile") << QSize(320, 180) << QSize(90, 160) << 1.5 << true;
    // A camera's 4:3 in a square tile (1.33 apart) loses little: cut as before.
    QTest::newRow("camera in a square tile") << QSize(240, 240) << QSize(160, 120) << 1.5 << false;
    // Without a ratio the tile always cuts.
    QTest::newRow("no ratio") << QSize(180, 320) << QSize(320, 180) << 0.0 << false;
}

void tst_VideoTile::aFarWiderFrameIsShownWholeBetweenBars()
{
    QFETCH(QSize, tile);
    QFETCH(QSize, frame);
    QFETCH(qreal, ratio);
    QFETCH(bool, whole);
    FrameDisplayerV2 displayer(peer(QStringLiteral("Carol Example")), 8);
    displayer.setBackdrop(QColor(0x22, 0x23, 0x25));
    displayer.setLetterboxRatio(ratio);
    displayer.resize(tile);
    displayer.show();
    QVERIFY(MaerluneTest::waitForWindowExposed(&displayer));
    // Green at the frame's left edge, blue at its right, red between: an edge cut off shows.
    const int edge = qMax(4, frame.width() / 20) & ~1;
    displayer.displayFrame(
        drawn(frame, [&](int x, int) { return x < edge                 ? Green
                                           : x >= frame.width() - edge ? Blue
                                                                       : Red; }), frame);
    QTRY_VERIFY(!displayer.frame().isNull());
    QCOMPARE(displayer.frameLetterboxed(), whole);
    const QSize made = displayer.frame().size();
    QCoreApplication::processEvents();
    const QImage shown = displayer.grab().toImage();
    if (!whole) {
        // Cut to the tile: it covers the tile and lost a side.
        QCOMPARE(made, tile);
        QVERIFY(!isGreen(displayer.frame().pixelColor(1, made.height() / 2))
            || !isBlue(displayer.frame().pixelColor(made.width() - 2, made.height() / 2)));
        return;
    }
    // All of the frame, in its own shape, fitting the tile.
    QCOMPARE(made, frame.scaled(tile, Qt::KeepAspectRatio));
    const QRect placed(QPoint((tile.width() - made.width()) / 2, (tile.height() - made.height()) / 2), made);
    const int middle = placed.center().y();
    QVERIFY(isGreen(shown.pixelColor(placed.left() + 1, middle)));
    QVERIFY(isBlue(shown.pixelColor(placed.right() - 1, middle)));
    QVERIFY(isRed(shown.pixelColor(placed.center())));
    // Bars on the two far sides, in the tile's dark placeholder colour (above and below a wide
    // frame, beside a tall one), inside the tile's rounded shape.
    const QColor bar(47, 50, 76);
    const QPoint before
        = placed.top() > 0 ? QPoint(tile.width() / 2, placed.top() / 2) : QPoint(placed.left() / 2, tile.height() / 2);
    const QPoint after = placed.top() > 0 ? QPoint(tile.width() / 2, (placed.bottom() + tile.height()) / 2)
                                          : QPoint((placed.right() + tile.width()) / 2, tile.height() / 3);
    QCOMPARE(shown.pixelColor(before), bar);
    QCOMPARE(shown.pixelColor(after), bar);
    QCOMPARE(shown.pixelColor(0, 0), QColor(0x22, 0x23, 0x25)); // the corner's outside
    // The caption stays on the tile's bottom edge, not the frame's.
    QRect caption(QPoint(0, 0), displayer.captionSize());
    caption.moveBottomLeft(QPoint(0, tile.height() - 1));
    QVERIFY(anyPixel(shown, caption.adjusted(12, 2, -2, -2), [](const QColor& c) { return c.lightness() > 200; }));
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
    tile.show();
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
    QVERIFY(MaerluneTest::waitForWindowExposed(&tile));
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
