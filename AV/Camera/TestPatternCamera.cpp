#include "AV/Camera/TestPatternCamera.h"

#include "AV/Camera/TestPattern.h"
#include "AV/Codecs/VpxCoders.h"

#include <QDebug>

#include <time.h>

namespace AV {

TestPatternCamera::TestPatternCamera(const VideoMode& mode, QObject* parent)
    : IVideoCaptureDevice(parent)
    , m_mode(mode)
{
    // A mode that was never chosen (or is too large) falls back to VGA at 30.
    if (!isAcceptedVideoSize(m_mode.resolution) || m_mode.resolution.width() < TestPattern::BlocksPerRow * 2
        || (m_mode.resolution.width() | m_mode.resolution.height()) & 1) {
        m_mode.resolution = QSize(640, 480);
    }
    if (m_mode.frameRate <= 0 || m_mode.frameRate > 60) {
        m_mode.frameRate = 30;
    }
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TestPatternCamera::deliver);
}

TestPatternCamera::~TestPatternCamera()
{
    stop();
}

bool TestPatternCamera::isEnabled()
{
    return qEnvironmentVariableIsSet(EnvironmentVariable) && qgetenv(EnvironmentVariable) != "0";
}

CameraInfo TestPatternCamera::info(const QList<VideoMode>& modes)
{
    return CameraInfo { QString::fromLatin1(DeviceId), QStringLiteral("Test pattern camera"), modes };
}

QList<VideoMode> TestPatternCamera::modes()
{
    return { { QSize(320, 240), 30 }, { QSize(640, 480), 30 }, { QSize(1280, 720), 30 } };
}

quint32 TestPatternCamera::now()
{
    timespec time {};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return quint32(quint64(time.tv_sec) * 1000 + quint64(time.tv_nsec) / 1000000);
}

void TestPatternCamera::start()
{
    if (isStarted()) {
        return;
    }
    qInfo() << "Test pattern camera started" << m_mode.resolution << m_mode.frameRate;
    m_timer.start(1000 / m_mode.frameRate);
}

void TestPatternCamera::stop()
{
    if (m_timer.isActive()) {
        m_timer.stop();
        qInfo() << "Test pattern camera stopped";
    }
}

void TestPatternCamera::deliver()
{
    Q_EMIT frameYuvReady(TestPattern::i420(m_mode.resolution, m_frameNumber++, now()), m_mode.resolution);
}

} // namespace AV
