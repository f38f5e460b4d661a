// Screen and window capture through WebRTC's X11 capture on an Xvfb display of the test's
// own: the display and window lists, the frames of a display (sized by the preset, showing
// what the screen shows), the Unknown preset, stop and start again, and the sizes of the
// presets; a display that cannot be opened gives no device.

#include "../../Support/WindowWaits.h"
#include "AV/Camera/IVideoCaptureDevice.h"
#include "AV/Codecs/FrameConverter.h"
#include "AV/WebRtc/WebRtcScreen.h"
#include "AV/WebRtc/WebRtcVideoPlatform.h"
#include "PrivateXvfbMain.h"

#include <QApplication>
#include <QWidget>
#include <QtTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

using namespace AV;

namespace {

const QSize ScreenSize = TestSupport::PrivateXvfb::ScreenSize;

/// The frames of a device, on the test's thread.
struct Frames : QObject
{
    explicit Frames(IVideoCaptureDevice* device)
    {
        connect(device, &IVideoCaptureDevice::frameYuvReady, this, [this](const QByteArray& frame, const QSize& size) {
            frames.append({ frame, size });
        });
    }
    QList<QPair<QByteArray, QSize>> frames;
};

} // namespace

class tst_ScreenCapture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void presetSizes_data();
    void presetSizes();
    void displaysAndWindowsAreListed();
    void aDisplayIsCapturedAsItLooks();
    void unknownPresetCapturesNothing();
    void stopAndStartAgain();
    void aDisplayThatCannotBeOpenedGivesNoDevice();

private:
    QWidget m_window;
};

void tst_ScreenCapture::initTestCase()
{
    installWebRtcVideoPlatform();
    // A red window over the left half of the screen.
    m_window.setWindowTitle(QStringLiteral("Maerlune capture probe"));
    m_window.setStyleSheet(QStringLiteral("background: #ff0000;"));
    m_window.setGeometry(0, 0, ScreenSize.width() / 2, ScreenSize.height());
    m_window.setWindowFlag(Qt::FramelessWindowHint);
    m_window.show();
    QVERIFY(MaerluneTest::waitForWindowExposed(&m_window));
    // Without a window manager nobody marks the window as an application's (WM_STATE
    // normal), which is how window lists find windows: the test does it.
    Display* display = XOpenDisplay(nullptr);
    QVERIFY(display);
    const Atom state = XInternAtom(display, "WM_STATE", False);
    const long normal[2] = { 1, 0 };
    XChangeProperty(display, Window(m_window.winId()), state, state, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(normal), 2);
    XCloseDisplay(display);
}

void tst_ScreenCapture::presetSizes_data()
{
    QTest::addColumn<QSize>("captured");
    QTest::addColumn<SharingQualityType::Value>("quality");
    QTest::addColumn<QSize>("sent");
    QTest::newRow("2560x1440 smooth") << QSize(2560, 1440) << SharingQualityType::Smooth << QSize(1280, 720);
    QTest::newRow("2560x1440 readable") << QSize(2560, 1440) << SharingQualityType::Readable << QSize(2560, 1440);
    QTest::newRow("portrait smooth") << QSize(1080, 1920) << SharingQualityType::Smooth << QSize(720, 1280);
    QTest::newRow("1366x768 smooth") << QSize(1366, 768) << SharingQualityType::Smooth << QSize(1280, 720);
    QTest::newRow("1920x1080 preview") << QSize(1920, 1080) << SharingQualityType::Preview << QSize(177, 100);
    QTest::newRow("unknown keeps the size") << QSize(1920, 1080) << SharingQualityType::Unknown << QSize(1920, 1080);
    QTest::newRow("empty frame") << QSize(0, 0) << SharingQualityType::Smooth << QSize(0, 0);
}

void tst_ScreenCapture::presetSizes()
{
    QFETCH(QSize, captured);
    QFETCH(SharingQualityType::Value, quality);
    QFETCH(QSize, sent);
    QCOMPARE(screenOutputSize(captured, SharingQualityType::maxShorterSide(quality)), sent);
}

void tst_ScreenCapture::displaysAndWindowsAreListed()
{
    const QList<ScreenInfo> displays = WebrtcScreenCaptureDevice::DisplayList();
    QCOMPARE(displays.size(), 1);
    QCOMPARE(displays.first().title, QStringLiteral("Display 1"));
    QCOMPARE(displays.first().type, SharingSourceType::Display);
    QCOMPARE(IVideoCaptureDevice::defaultScreen().id, displays.first().id);
    QStringList titles;
    for (const ScreenInfo& window : WebrtcScreenCaptureDevice::AppList()) {
        QCOMPARE(window.type, SharingSourceType::App);
        titles.append(window.title);
    }
    QVERIFY2(titles.contains(QStringLiteral("Maerlune capture probe")), qPrintable(titles.join(", ")));
}

void tst_ScreenCapture::aDisplayIsCapturedAsItLooks()
{
    QSharedPointer<IVideoCaptureDevice> device
        = IVideoCaptureDevice::screenByInfo(IVideoCaptureDevice::defaultScreen(), VideoMode { QSize(0, 720), 30 });
    QVERIFY(device);
    Frames frames(device.data());
    device->start();
    QTRY_VERIFY(frames.frames.size() >= 3);
    const QSize size = frames.frames.last().second;
    QCOMPARE(size, ScreenSize); // 720 high: within the Smooth limit
    FrameConverter converter;
    converter.setResolution(size);
    QByteArray rgb;
    converter.yuv420ToRgb24(frames.frames.last().first, rgb);
    const auto pixel = [&](int x, int y) {
        const int at = (y * size.width() + x) * 3;
        return QColor(uchar(rgb[at]), uchar(rgb[at + 1]), uchar(rgb[at + 2]));
    };
    // The red window on the left, the black root window on the right.
    QVERIFY2(pixel(100, 360).red() > 200 && pixel(100, 360).green() < 60, qPrintable(pixel(100, 360).name()));
    QVERIFY2(pixel(1100, 360).red() < 60, qPrintable(pixel(1100, 360).name()));
    device.reset(); // returns once the capture thread has ended
}

void tst_ScreenCapture::unknownPresetCapturesNothing()
{
    std::unique_ptr<WebrtcScreenCaptureDevice> device(WebrtcScreenCaptureDevice::GetDevice(
        nullptr, IVideoCaptureDevice::defaultScreen(), SharingQualityType::Unknown, CursorCaptureType::No));
    Frames frames(device.get());
    device->start();
    QVERIFY(device->isStarted());
    QTest::qWait(300); // nothing comes
    QCOMPARE(frames.frames.size(), 0);
}

void tst_ScreenCapture::stopAndStartAgain()
{
    std::unique_ptr<WebrtcScreenCaptureDevice> device(WebrtcScreenCaptureDevice::GetDevice(
        nullptr, IVideoCaptureDevice::defaultScreen(), SharingQualityType::Readable, CursorCaptureType::No));
    Frames frames(device.get());
    device->stop(); // never started: harmless
    device->start();
    QTRY_VERIFY(!frames.frames.isEmpty());
    device->stop();
    QVERIFY(!device->isStarted());
    QTest::qWait(400); // Readable is 5 a second: a stopped capture sends no more
    const int stopped = frames.frames.size();
    QTest::qWait(400);
    QCOMPARE(frames.frames.size(), stopped);
    device->start();
    QTRY_VERIFY(frames.frames.size() > stopped);
}

void tst_ScreenCapture::aDisplayThatCannotBeOpenedGivesNoDevice()
{
    // Given a screen of a display that cannot be opened (no server listens there)
    const QByteArray display = qgetenv("DISPLAY");
    const auto restore = qScopeGuard([&]() { qputenv("DISPLAY", display); });
    int unused = 4000;
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(unused))) {
        ++unused;
    }
    qputenv("DISPLAY", ":" + QByteArray::number(unused));
    const ScreenInfo screen { 0, QStringLiteral("Display 1"), SharingSourceType::Display };
    // When a device is asked for it, then there is none (the share says it cannot start),
    // rather than a device that never captures
    QTest::ignoreMessage(QtWarningMsg, "Screen capturer not available");
    QVERIFY(!IVideoCaptureDevice::screenByInfo(screen, VideoMode { QSize(0, 720), 30 }));
    QTest::ignoreMessage(QtWarningMsg, "Screen capturer not available");
    QVERIFY(!IVideoCaptureDevice::screenByInfo(screen, SharingQualityType::Smooth, CursorCaptureType::No));
}

int main(int argc, char* argv[])
{
    return TestSupport::runOnPrivateXvfb<tst_ScreenCapture>(argc, argv);
}

#include "tst_screencapture.moc"
