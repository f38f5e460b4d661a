/*
 * Turns WebRTC capture modules into the media stack's capture devices and lists the cameras they
 * offer. A module, the platform's or the test pattern's, converts its pictures and delivers them
 * on its own thread to the registered WebrtcCameraDevice, whose inherited OnFrame packs the planes
 * and emits frameYuvReady. webrtcCameras lists modes without their pixel format, so
 * createWebrtcCamera has to map a picked mode back to a full capability. The callback is
 * registered before capture begins and removed after it has ended.
 */
#include "AV/WebRtc/WebRtcCamera.h"

#include "AV/Camera/TestPattern.h"
#include "AV/Camera/TestPatternCamera.h"
#include "AV/Codecs/VpxCoders.h"

#include <QDebug>

#include <api/make_ref_counted.h>
#include <libyuv/convert_from.h>
#include <libyuv/planar_functions.h>
#include <modules/video_capture/video_capture_factory.h>
#include <modules/video_capture/video_capture_impl.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

// The Debian archive is built with its debug checks, and so its classes hold the members those
// checks need; a class of ours derived from one must see the same layout (CMake defines
// DCHECK_ALWAYS_ON for every build type).
static_assert(RTC_DCHECK_IS_ON, "WebRTC headers must be compiled with the archive's debug-check layout");

namespace AV {

namespace {

/// The test-pattern camera as a capture module: a thread of its own makes TestPattern
/// frames at the capability's rate in its pixel format (YUYV for YUY2 and MJPEG modes, whose
/// frames it hands to the module as YUY2) and passes them to the module's own conversion and
/// delivery, as a platform camera does.
class TestCaptureModule : public webrtc::videocapturemodule::VideoCaptureImpl
{
public:
    TestCaptureModule()
    {
        static const char id[] = "maerlune-test-pattern";
        // The base class releases this pointer with delete[], so the id has to be a heap array of
        // its own; sizeof counts the terminating zero, which is copied along.
        _deviceUniqueId = new char[sizeof(id)];
        memcpy(_deviceUniqueId, id, sizeof(id));
    }

    // The thread works on this object's members and on the base class, so it has to be joined
    // before either is torn down; destroying a std::thread that is still joinable would also end
    // the program.
    ~TestCaptureModule() override { StopCapture(); }

    int32_t StartCapture(const webrtc::VideoCaptureCapability& capability) override
    {
        // A restart first ends the running thread, because assigning to a joinable std::thread
        // calls std::terminate.
        StopCapture();
        _requestedCapability = capability;
        // Set before the thread is made: run() tests the flag before its first frame and would
        // return at once if it were still false.
        m_running = true;
        m_thread = std::thread([this, capability] { run(capability); });
        return 0;
    }

    int32_t StopCapture() override
    {
        // Cleared before the join, since run() leaves its loop only when it sees the flag down.
        // The join can last about one frame interval, 33 ms at 30 frames a second. Frames are
        // delivered on the joined thread, so this must not be called from a frame callback.
        m_running = false;
        if (m_thread.joinable()) {
            m_thread.join();
        }
        return 0;
    }

    bool CaptureStarted() override { return m_running; }

    int32_t CaptureSettings(webrtc::VideoCaptureCapability& settings) override
    {
        settings = _requestedCapability;
        return 0;
    }

private:
    void run(webrtc::VideoCaptureCapability capability)
    {
        const QSize size(capability.width, capability.height);
        // A rate of 0 counts as 1, which avoids dividing by zero; 30 gives 33333 microseconds.
        const auto interval = std::chrono::microseconds(1000000 / qMax(1, capability.maxFPS));
        const bool packed = capability.videoType != webrtc::VideoType::kI420;
        // IncomingFrame goes by the type it is given, so the type must describe the bytes really
        // in the buffer, not the format that was requested.
        webrtc::VideoCaptureCapability delivered = capability;
        delivered.videoType = packed ? webrtc::VideoType::kYUY2 : webrtc::VideoType::kI420;
        // YUY2 takes two bytes a pixel, 614400 for 640 x 480; the buffer is made once and
        // overwritten for each frame.
        std::vector<uint8_t> yuy2(size_t(size.width() * size.height() * 2));
        auto next = std::chrono::steady_clock::now();
        for (quint32 number = 0; m_running; ++number) {
            QByteArray frame = TestPattern::i420(size, number, TestPatternCamera::now());
            auto* i420 = reinterpret_cast<uint8_t*>(frame.data());
            const int w = size.width();
            const int h = size.height();
            if (packed) {
                // The U plane follows the luma and V follows U: for 640 x 480 they start at bytes
                // 307200 and 384000.
                libyuv::I420ToYUY2(
                    i420, w, i420 + w * h, w / 2, i420 + w * h + (w / 2) * (h / 2), w / 2, yuy2.data(), w * 2, w, h);
                IncomingFrame(yuy2.data(), yuy2.size(), delivered);
            } else {
                IncomingFrame(i420, size_t(frame.size()), delivered);
            }
            // The deadline advances from the previous deadline, not from the current time, so the
            // time spent making a frame does not lower the rate. After a delay the sleeps return
            // at once until the schedule is caught up.
            next += interval;
            std::this_thread::sleep_until(next);
        }
    }

    std::atomic<bool> m_running { false };
    std::thread m_thread;
};

// Shared by i420Modes and createWebrtcCamera, so that listing and opening accept the same pixel
// formats.
bool converts(webrtc::VideoType type)
{
    return type != webrtc::VideoType::kUnknown;
}

} // namespace

QList<VideoMode> i420Modes(const std::vector<webrtc::VideoCaptureCapability>& capabilities)
{
    QList<VideoMode> modes;
    for (const webrtc::VideoCaptureCapability& capability : capabilities) {
        const VideoMode mode { QSize(capability.width, capability.height), capability.maxFPS };
        // A camera can offer one resolution and rate in several formats: 640 x 480 at 30 as YUY2
        // and again as MJPEG becomes a single entry.
        if (converts(capability.videoType) && isAcceptedVideoSize(mode.resolution) && !modes.contains(mode)) {
            modes.append(mode);
        }
    }
    return modes;
}

std::vector<webrtc::VideoCaptureCapability> testCameraCapabilities()
{
    // An unset variable reads as empty and, like any unlisted word, ends in the I420 branch.
    const QByteArray kind = qgetenv(TestPatternCamera::EnvironmentVariable).toLower();
    const webrtc::VideoType type = kind == "yuy2" ? webrtc::VideoType::kYUY2
        : kind == "mjpeg"                         ? webrtc::VideoType::kMJPEG
                                                  : webrtc::VideoType::kI420;
    std::vector<webrtc::VideoCaptureCapability> capabilities;
    for (const VideoMode& mode : TestPatternCamera::modes()) {
        webrtc::VideoCaptureCapability capability;
        capability.width = mode.resolution.width();
        capability.height = mode.resolution.height();
        capability.maxFPS = mode.frameRate;
        capability.videoType = type;
        capabilities.push_back(capability);
    }
    return capabilities;
}

WebrtcSinkDevice::WebrtcSinkDevice(QObject* parent)
    : IVideoCaptureDevice(parent)
{
}

WebrtcCameraDevice::WebrtcCameraDevice(rtc::scoped_refptr<webrtc::VideoCaptureModule> module,
    const webrtc::VideoCaptureCapability& capability, QObject* parent)
    : WebrtcSinkDevice(parent)
    , m_module(std::move(module))
    , m_capability(capability)
{
    qInfo() << "Camera created";
}

WebrtcCameraDevice::~WebrtcCameraDevice()
{
    // Frames call OnFrame on this object from the module's thread, so capture has to end while the
    // object is still whole.
    stop();
    qInfo() << "Camera destroyed";
}

void WebrtcCameraDevice::start()
{
    if (m_started) {
        return;
    }
    // Registered before the capture starts, so the first frame already has a receiver.
    m_module->RegisterCaptureDataCallback(this);
    if (m_module->StartCapture(m_capability) != 0) {
        qWarning() << "Failed to start capture" << m_capability.width << m_capability.height;
        // A failed start takes the callback back and leaves m_started false, so start() can be
        // tried again.
        m_module->DeRegisterCaptureDataCallback();
        return;
    }
    m_started = true;
}

void WebrtcCameraDevice::stop()
{
    if (!m_started) {
        return;
    }
    // After StopCapture() the module's thread has ended: no frame arrives any more.
    m_module->StopCapture();
    m_module->DeRegisterCaptureDataCallback();
    m_started = false;
}

void WebrtcSinkDevice::OnFrame(const webrtc::VideoFrame& frame)
{
    const QSize size(frame.width(), frame.height());
    if (!isAcceptedVideoSize(size)) {
        return;
    }
    const rtc::scoped_refptr<webrtc::I420BufferInterface> buffer = frame.video_frame_buffer()->ToI420();
    if (!buffer) {
        return;
    }
    // Source rows may be padded to their stride, while receivers are told only the size, so the
    // planes are copied row by row without gaps. The array is new for each frame: a receiver can
    // keep it while the next one is packed.
    QByteArray packed(i420FrameSize(size), Qt::Uninitialized);
    auto* y = reinterpret_cast<uint8_t*>(packed.data());
    // Chroma is rounded up for odd sizes: 641 x 481 has chroma planes of 321 x 241.
    const int chromaWidth = (size.width() + 1) / 2;
    uint8_t* u = y + size.width() * size.height();
    uint8_t* v = u + chromaWidth * ((size.height() + 1) / 2);
    if (libyuv::I420Copy(buffer->DataY(), buffer->StrideY(), buffer->DataU(), buffer->StrideU(), buffer->DataV(),
            buffer->StrideV(), y, size.width(), u, chromaWidth, v, chromaWidth, size.width(), size.height())
        != 0) {
        return;
    }
    Q_EMIT frameYuvReady(packed, size);
}

IVideoCaptureDevice* createWebrtcCamera(const CameraInfo& info, const VideoMode& mode, QObject* parent)
{
    rtc::scoped_refptr<webrtc::VideoCaptureModule> module;
    std::vector<webrtc::VideoCaptureCapability> capabilities;
    const QByteArray id = info.deviceId.toUtf8();
    if (info.deviceId == QLatin1String(TestPatternCamera::DeviceId) && TestPatternCamera::isEnabled()) {
        module = rtc::make_ref_counted<TestCaptureModule>();
        capabilities = testCameraCapabilities();
    } else {
        module = webrtc::VideoCaptureFactory::Create(id.constData());
        std::unique_ptr<webrtc::VideoCaptureModule::DeviceInfo> deviceInfo(
            webrtc::VideoCaptureFactory::CreateDeviceInfo());
        // Without device information the list stays empty, and the camera is opened with the
        // wanted mode itself.
        for (int i = 0; deviceInfo && i < deviceInfo->NumberOfCapabilities(id.constData()); ++i) {
            webrtc::VideoCaptureCapability capability;
            if (deviceInfo->GetCapability(id.constData(), uint32_t(i), capability) == 0) {
                capabilities.push_back(capability);
            }
        }
    }
    if (!module) {
        qWarning() << "Failed to create VCM for device" << info.description;
        return nullptr;
    }
    // The capability of the mode (640 x 480 at 30 when no mode was chosen); else the first the
    // module converts; else the mode itself.
    const VideoMode wanted = mode.resolution.isValid() && mode.frameRate > 0 ? mode : VideoMode { QSize(640, 480), 30 };
    webrtc::VideoCaptureCapability chosen;
    chosen.videoType = webrtc::VideoType::kI420;
    bool found = false;
    for (const webrtc::VideoCaptureCapability& capability : capabilities) {
        const bool matches = capability.width == wanted.resolution.width()
            && capability.height == wanted.resolution.height() && capability.maxFPS == wanted.frameRate;
        // The first convertible capability is held as a fallback until an exact match replaces it.
        // With 1280 x 720 at 30 wanted and 640 x 480 listed first, 640 x 480 is taken, then
        // replaced when the match comes up. Among formats of the same mode the first listed wins.
        if (converts(capability.videoType) && (matches || !found)) {
            chosen = capability;
            found = true;
            if (matches) {
                break;
            }
        }
    }
    if (!found) {
        chosen.width = wanted.resolution.width();
        chosen.height = wanted.resolution.height();
        chosen.maxFPS = wanted.frameRate;
    }
    // The device is returned unstarted; capture begins with its start().
    return new WebrtcCameraDevice(module, chosen, parent);
}

QList<CameraInfo> webrtcCameras()
{
    QList<CameraInfo> cameras;
    std::unique_ptr<webrtc::VideoCaptureModule::DeviceInfo> deviceInfo(webrtc::VideoCaptureFactory::CreateDeviceInfo());
    if (!deviceInfo) {
        qWarning() << "Failed to get device info!";
    }
    // Without device information the loop is skipped, and the test camera can still be listed.
    for (uint32_t i = 0; deviceInfo && i < deviceInfo->NumberOfDevices(); ++i) {
        char name[256] = {};
        char id[128] = {};
        if (deviceInfo->GetDeviceName(i, name, sizeof(name), id, sizeof(id)) != 0) {
            continue;
        }
        std::vector<webrtc::VideoCaptureCapability> capabilities;
        for (int j = 0; j < deviceInfo->NumberOfCapabilities(id); ++j) {
            webrtc::VideoCaptureCapability capability;
            if (deviceInfo->GetCapability(id, uint32_t(j), capability) == 0) {
                capabilities.push_back(capability);
            }
        }
        // The id is kept as the module gave it, because createWebrtcCamera opens the camera by it.
        cameras.append(CameraInfo { QString::fromUtf8(id), QString::fromUtf8(name), i420Modes(capabilities) });
    }
    if (TestPatternCamera::isEnabled()) {
        cameras.append(TestPatternCamera::info(i420Modes(testCameraCapabilities())));
    }
    return cameras;
}

} // namespace AV
