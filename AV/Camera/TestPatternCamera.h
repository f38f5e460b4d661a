#pragma once

#include "AV/Camera/IVideoCaptureDevice.h"

#include <QElapsedTimer>
#include <QTimer>

namespace AV {

/// The test-pattern camera of machines without one (tests, the demo): listed only when the
/// environment sets MAERLUNE_TEST_CAMERA. It delivers TestPattern frames of its mode at the
/// mode's rate from its own thread's timer, the frame number counting from 0 and the send
/// time in milliseconds of the process's monotonic clock (TestPattern::now()).
class TestPatternCamera : public IVideoCaptureDevice
{
    Q_OBJECT

public:
    static constexpr const char* DeviceId = "maerlune-test-pattern";
    static constexpr const char* EnvironmentVariable = "MAERLUNE_TEST_CAMERA";

    TestPatternCamera(const VideoMode& mode, QObject* parent = nullptr);
    ~TestPatternCamera() override;

    /// Whether the environment asks for the test camera.
    static bool isEnabled();
    /// The camera as the lists show it, with @p modes.
    static CameraInfo info(const QList<VideoMode>& modes);
    /// The modes it offers: 320 x 240, 640 x 480 and 1280 x 720 at 30 frames a second.
    static QList<VideoMode> modes();
    /// The clock of the send times, shared by every process on the machine.
    static quint32 now();

    bool isStarted() const override { return m_timer.isActive(); }
    void start() override;
    void stop() override;

    VideoMode mode() const { return m_mode; }

private:
    void deliver();

    VideoMode m_mode;
    QTimer m_timer;
    quint32 m_frameNumber = 0;
};

} // namespace AV
