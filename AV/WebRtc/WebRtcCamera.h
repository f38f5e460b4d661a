#pragma once

// WebRTC's capture module behind the media stack's capture device, and the test-pattern
// capture module of our own behind the module's interface. Only this library includes it.

#include "AV/Camera/IVideoCaptureDevice.h"

#include <api/scoped_refptr.h>
#include <api/video/video_frame.h>
#include <api/video/video_sink_interface.h>
#include <modules/video_capture/video_capture.h>

#include <vector>

namespace AV {

/// The modes of @p capabilities that the capture module delivers as I420: every pixel format
/// it converts (I420, YUY2, MJPEG, NV12, RGB and the others), not only I420, in the module's
/// order without repeats.
QList<VideoMode> i420Modes(const std::vector<webrtc::VideoCaptureCapability>& capabilities);

/// The capabilities of the test-pattern camera: I420 modes, or only YUY2 or only MJPEG ones
/// when MAERLUNE_TEST_CAMERA is "yuy2" or "mjpeg" (as a usual webcam offers them).
std::vector<webrtc::VideoCaptureCapability> testCameraCapabilities();

/// A capture device that is a WebRTC frame sink: every frame given to OnFrame (on its
/// producer's thread) leaves as packed I420 through frameYuvReady; frames above 4096 x 4096
/// are dropped.
class WebrtcSinkDevice : public IVideoCaptureDevice, public rtc::VideoSinkInterface<webrtc::VideoFrame>
{
    Q_OBJECT

public:
    explicit WebrtcSinkDevice(QObject* parent = nullptr);
    void OnFrame(const webrtc::VideoFrame& frame) override;
};

/// One camera through a capture module: frames arrive on the module's thread.
class WebrtcCameraDevice : public WebrtcSinkDevice
{
    Q_OBJECT

public:
    WebrtcCameraDevice(rtc::scoped_refptr<webrtc::VideoCaptureModule> module,
        const webrtc::VideoCaptureCapability& capability, QObject* parent = nullptr);
    ~WebrtcCameraDevice() override;

    bool isStarted() const override { return m_started; }
    void start() override;
    void stop() override;

private:
    rtc::scoped_refptr<webrtc::VideoCaptureModule> m_module;
    webrtc::VideoCaptureCapability m_capability;
    bool m_started = false;
};

/// Opens @p info's capture module (the test-pattern module for the test camera) in the
/// capability of @p mode (640 x 480 at 30 for an invalid mode, else the first it has);
/// nullptr when it cannot be opened.
IVideoCaptureDevice* createWebrtcCamera(const CameraInfo& info, const VideoMode& mode, QObject* parent);

/// The cameras of the capture module's device information, and the test camera when the
/// environment asks for it.
QList<CameraInfo> webrtcCameras();

} // namespace AV
