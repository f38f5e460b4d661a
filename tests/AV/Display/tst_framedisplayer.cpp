// The display of call video, offscreen: the 32 ms throttle, frames whose length does not
// match the resolution, the scaling into the widget and the centred picture as grab()
// paints it, the rounded corners and clear().

#include "AV/Camera/TestPattern.h"
#include "AV/Display/FrameDisplayer.h"
#include "AV/WebRtc/WebRtcVideoPlatform.h"

#include <QtTest>

using namespace AV;

namespace {

QByteArray solidRgb(const QSize& size, QColor colour)
{
    QByteArray frame;
    frame.reserve(size.width() * size.height() * 3);
    for (int i = 0; i < size.width() * size.height(); ++i) {
        frame.append(char(colour.red())).append(char(colour.green())).append(char(colour.blue()));
    }
    return frame;
}

/// Waits out the throttle, so that the next frame is taken.
void passThrottle()
{
    QTest::qWait(FrameDisplayer::MinFrameIntervalMs + 8);
}

} // namespace

class tst_FrameDisplayer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installWebRtcVideoPlatform(); }
    void framesAreThrottled();
    void mismatchedFramesAreDropped();
    void framesAreScaledIntoTheWidgetAndCentred();
    void roundedCornersAndClear();
};

void tst_FrameDisplayer::framesAreThrottled()
{
    FrameDisplayer displayer;
    displayer.resize(64, 48);
    displayer.setResolution(QSize(64, 48));
    // A frame right after construction is dropped.
    displayer.displayRgb(solidRgb(QSize(64, 48), Qt::red));
    QVERIFY(displayer.pixmap().isNull());
    passThrottle();
    displayer.displayRgb(solidRgb(QSize(64, 48), Qt::red));
    QCOMPARE(displayer.pixmap().toImage().pixelColor(10, 10), QColor(Qt::red));
    displayer.displayRgb(solidRgb(QSize(64, 48), Qt::blue)); // within 32 ms: dropped
    QCOMPARE(displayer.pixmap().toImage().pixelColor(10, 10), QColor(Qt::red));
}

void tst_FrameDisplayer::mismatchedFramesAreDropped()
{
    FrameDisplayer displayer;
    displayer.resize(640, 480);
    displayer.setResolution(QSize(640, 480));
    passThrottle();
    const QByteArray pattern = TestPattern::i420(QSize(640, 480), 1, 2);
    QCOMPARE(pattern.size(), 460800);
    displayer.displayYuv(pattern);
    QVERIFY(!displayer.pixmap().isNull());
    const QImage shown = displayer.pixmap().toImage();
    passThrottle();
    // One byte more: dropped, and the throttle still restarts.
    displayer.displayYuv(pattern + 'x');
    displayer.displayYuv(TestPattern::i420(QSize(640, 480), 2, 2));
    QCOMPARE(displayer.pixmap().toImage(), shown);
    passThrottle();
    displayer.displayRgb(QByteArray(100, '\0'));
    QCOMPARE(displayer.pixmap().toImage(), shown);
}

void tst_FrameDisplayer::framesAreScaledIntoTheWidgetAndCentred()
{
    FrameDisplayer displayer;
    displayer.setMaximumHeight(1000);
    displayer.resize(320, 1000);
    displayer.setResolution(QSize(640, 480));
    passThrottle();
    displayer.displayRgb(solidRgb(QSize(640, 480), Qt::green));
    QCOMPARE(displayer.pixmap().size(), QSize(320, 240));
    QCOMPARE(displayer.minimumHeight(), 240);

    // A 101-pixel-wide widget around a 100-pixel picture: the smaller margin is on the left.
    FrameDisplayer narrow;
    narrow.setMaximumHeight(50);
    narrow.resize(101, 50);
    narrow.setResolution(QSize(100, 50));
    passThrottle();
    narrow.displayRgb(solidRgb(QSize(100, 50), Qt::green));
    QCOMPARE(narrow.pixmap().size(), QSize(100, 50));
    narrow.resize(101, 50);
    const QImage painted = narrow.grab().toImage();
    QCOMPARE(painted.pixelColor(0, 25), QColor(Qt::green));
    QVERIFY(painted.pixelColor(100, 25) != QColor(Qt::green));
}

void tst_FrameDisplayer::roundedCornersAndClear()
{
    FrameDisplayer displayer;
    displayer.setMaximumHeight(60);
    displayer.resize(80, 60);
    displayer.setResolution(QSize(80, 60));
    displayer.setBorderRadius(20);
    passThrottle();
    displayer.displayRgb(solidRgb(QSize(80, 60), Qt::red));
    const QImage painted = displayer.grab().toImage();
    QCOMPARE(painted.pixelColor(40, 30), QColor(Qt::red));
    QVERIFY(painted.pixelColor(1, 1) != QColor(Qt::red)); // outside the rounded corner
    displayer.clear();
    QVERIFY(displayer.pixmap().isNull());
    QVERIFY(displayer.grab().toImage().pixelColor(40, 30) != QColor(Qt::red));
}

QTEST_MAIN(tst_FrameDisplayer)
#include "tst_framedisplayer.moc"
