// The capture devices of call video: the modes a capture module's capabilities give (every
// format it turns into I420, as a usual YUY2 or MJPEG webcam offers), the test-pattern camera
// through WebRTC's capture module (listed only when asked for, frames that read back, a
// capture that stops), and the lists and factories without devices.

#include "AV/Camera/IVideoCaptureDevice.h"
#include "AV/Camera/TestPattern.h"
#include "AV/Camera/TestPatternCamera.h"
#include "AV/Camera/VideoPlatform.h"
#include "AV/WebRtc/WebRtcCamera.h"
#include "AV/WebRtc/WebRtcVideoPlatform.h"

#include <QtTest>

using namespace AV;

Q_DECLARE_METATYPE(QList<VideoMode>)

namespace {

webrtc::VideoCaptureCapability capability(int width, int height, int fps, webrtc::VideoType type)
{
    webrtc::VideoCaptureCapability result;
    result.width = width;
    result.height = height;
    result.maxFPS = fps;
    result.videoType = type;
    return result;
}

/// The frame numbers of the test pattern a device delivers, taken on the test's thread.
struct Frames : QObject
{
    explicit Frames(IVideoCaptureDevice* device)
    {
        connect(device, &IVideoCaptureDevice::frameYuvReady, this, [this](const QByteArray& frame, const QSize& size) {
            quint32 number = 0;
            sizes.append(size);
            if (TestPattern::read(frame, size, &number, nullptr)) {
                numbers.append(number);
            }
        });
    }
    QList<quint32> numbers;
    QList<QSize> sizes;
};

} // namespace

class tst_CaptureDevices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void modesOfEveryConvertibleFormat();
    void testCameraIsListedOnlyWhenAskedFor_data();
    void testCameraIsListedOnlyWhenAskedFor();
    void testCameraDeliversThePattern_data();
    void testCameraDeliversThePattern();
    void listsAndFactoriesWithoutDevices();
};

void tst_CaptureDevices::initTestCase()
{
    registerVideoDeviceTypes();
    installWebRtcVideoPlatform();
}

void tst_CaptureDevices::modesOfEveryConvertibleFormat()
{
    using webrtc::VideoType;
    // A usual webcam: YUY2 at small sizes, MJPEG at large ones, no I420 at all.
    const std::vector<webrtc::VideoCaptureCapability> webcam { capability(640, 480, 30, VideoType::kYUY2),
        capability(320, 240, 30, VideoType::kYUY2), capability(1280, 720, 30, VideoType::kMJPEG),
        capability(640, 480, 30, VideoType::kMJPEG), capability(1920, 1080, 15, VideoType::kNV12),
        capability(800, 600, 30, VideoType::kUnknown), capability(8192, 4320, 30, VideoType::kMJPEG) };
    const QList<VideoMode> expected { { QSize(640, 480), 30 }, { QSize(320, 240), 30 }, { QSize(1280, 720), 30 },
        { QSize(1920, 1080), 15 } };
    QCOMPARE(i420Modes(webcam), expected);
    QCOMPARE(i420Modes({}), QList<VideoMode>());
}

void tst_CaptureDevices::testCameraIsListedOnlyWhenAskedFor_data()
{
    QTest::addColumn<QByteArray>("environment");
    QTest::addColumn<bool>("listed");
    QTest::newRow("unset") << QByteArray() << false;
    QTest::newRow("0") << QByteArray("0") << false;
    QTest::newRow("1") << QByteArray("1") << true;
    QTest::newRow("YUY2 only") << QByteArray("yuy2") << true;
    QTest::newRow("MJPEG only") << QByteArray("mjpeg") << true;
}

void tst_CaptureDevices::testCameraIsListedOnlyWhenAskedFor()
{
    QFETCH(QByteArray, environment);
    QFETCH(bool, listed);
    if (environment.isNull()) {
        qunsetenv(TestPatternCamera::EnvironmentVariable);
    } else {
        qputenv(TestPatternCamera::EnvironmentVariable, environment);
    }
    const QList<CameraInfo> cameras = IVideoCaptureDevice::actualCameraInfoList();
    QCOMPARE(IVideoCaptureDevice::hasCameras(), listed); // this machine has no camera of its own
    if (!listed) {
        QVERIFY(cameras.isEmpty());
        return;
    }
    QCOMPARE(cameras.size(), 1);
    QCOMPARE(cameras.first().deviceId, QString::fromLatin1(TestPatternCamera::DeviceId));
    QCOMPARE(cameras.first().description, QStringLiteral("Test pattern camera"));
    // Whatever its format, every mode is offered.
    QCOMPARE(cameras.first().videoModes, TestPatternCamera::modes());
    QCOMPARE(IVideoCaptureDevice::cameraInfoByDescription(QStringLiteral("No such camera")).deviceId,
        cameras.first().deviceId);
}

void tst_CaptureDevices::testCameraDeliversThePattern_data()
{
    QTest::addColumn<QByteArray>("environment");
    QTest::newRow("I420") << QByteArray("1");
    QTest::newRow("YUY2") << QByteArray("yuy2");
}

void tst_CaptureDevices::testCameraDeliversThePattern()
{
    QFETCH(QByteArray, environment);
    qputenv(TestPatternCamera::EnvironmentVariable, environment);
    const CameraInfo camera = IVideoCaptureDevice::actualCameraInfoList().value(0);
    const VideoMode mode { QSize(320, 240), 30 };
    QSharedPointer<IVideoCaptureDevice> device = IVideoCaptureDevice::cameraByInfo(camera, mode);
    QVERIFY(device);
    Frames frames(device.data());
    QVERIFY(!device->isStarted());
    device->start();
    QVERIFY(device->isStarted());
    QTRY_VERIFY(frames.numbers.size() >= 5);
    QCOMPARE(frames.sizes.first(), QSize(320, 240));
    for (int i = 1; i < frames.numbers.size(); ++i) {
        QVERIFY(frames.numbers.at(i) > frames.numbers.at(i - 1));
    }
    device->stop();
    QVERIFY(!device->isStarted());
    QCoreApplication::processEvents(); // frames queued before the stop
    const int delivered = frames.sizes.size();
    QTest::qWait(150); // the capture thread has ended: nothing more comes
    QCOMPARE(frames.sizes.size(), delivered);
}

void tst_CaptureDevices::listsAndFactoriesWithoutDevices()
{
    qunsetenv(TestPatternCamera::EnvironmentVariable);
    IVideoCaptureDevice::actualCameraInfoList();
    const CameraInfo none = IVideoCaptureDevice::cameraInfoByDescription(QStringLiteral("Any"));
    QVERIFY(none.deviceId.isEmpty());
    QVERIFY(none.description.isEmpty());
    QVERIFY(none.videoModes.isEmpty());
    QVERIFY(!IVideoCaptureDevice::cameraByInfo(none, VideoMode()));
    QVERIFY(!IVideoCaptureDevice::screenByInfo(ScreenInfo { -1, QString(), SharingSourceType::Display }, VideoMode()));
    QVERIFY(!IVideoCaptureDevice::screenByInfo(ScreenInfo { 0, QString(), SharingSourceType::Unknown }, VideoMode()));
    // Without a platform (a program that installed none) there is nothing, and nothing breaks.
    VideoPlatform::install(nullptr);
    qputenv(TestPatternCamera::EnvironmentVariable, "1");
    QVERIFY(IVideoCaptureDevice::actualCameraInfoList().isEmpty());
    QCOMPARE(IVideoCaptureDevice::defaultScreen().id, qint64(-1));
    QVERIFY(!IVideoCaptureDevice::cameraByInfo(TestPatternCamera::info({}), VideoMode()));
    installWebRtcVideoPlatform();
}

QTEST_GUILESS_MAIN(tst_CaptureDevices)
#include "tst_capturedevices.moc"
