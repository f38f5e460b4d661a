#pragma once

// Screens and windows through WebRTC's X11 desktop capture. Only this library includes it.

#include "AV/WebRtc/WebRtcCamera.h"

#include <api/video/i420_buffer.h>
#include <modules/desktop_capture/desktop_capturer.h>

#include <QThread>
#include <QTimer>

#include <memory>

namespace AV {

/// The size a captured frame of @p captured is sent at: the shorter side brought down to
/// @p maxShorterSide with the aspect ratio kept (truncating); as it is when it is within the
/// limit, or when the limit is 0 (no preset).
QSize screenOutputSize(const QSize& captured, int maxShorterSide);

/// One capturer of a display or a window on the capture thread: a timer at the preset's
/// rate captures a frame, which is converted to I420, scaled and handed to the sink.
class WebrtcDesktopCapturerWrapper : public QObject, public webrtc::DesktopCapturer::Callback
{
    Q_OBJECT

public:
    WebrtcDesktopCapturerWrapper(rtc::VideoSinkInterface<webrtc::VideoFrame>* sink, const ScreenInfo& source,
        int maxSize, CursorCaptureType::Value cursor);
    ~WebrtcDesktopCapturerWrapper() override;

    /// The displays or windows, in the capturer's order; empty when it cannot list them.
    static QList<ScreenInfo> SourceList(SharingSourceType::Value type);
    /// Whether the capturer could be made (it needs a display connection of its own).
    bool hasCapturer() const { return m_capturer != nullptr; }

public Q_SLOTS:
    void timerTimeout();
    /// Captures at @p framesPerSecond (one frame at once); nothing for 0 or less.
    void start(int framesPerSecond);
    void stop();

private:
    void OnCaptureResult(webrtc::DesktopCapturer::Result result, std::unique_ptr<webrtc::DesktopFrame> frame) override;

    rtc::VideoSinkInterface<webrtc::VideoFrame>* m_sink;
    QTimer* m_timer = nullptr;
    std::unique_ptr<webrtc::DesktopCapturer> m_capturer;
    rtc::scoped_refptr<webrtc::I420Buffer> m_convertedBuffer;
    rtc::scoped_refptr<webrtc::I420Buffer> m_scaledBuffer;
    int m_maxSize;
};

/// A display or window as a capture device, on a "ScreenCapture" thread of its own at
/// time-critical priority; frames go to the given sink, or leave as frameYuvReady.
class WebrtcScreenCaptureDevice : public WebrtcSinkDevice
{
    Q_OBJECT

public:
    ~WebrtcScreenCaptureDevice() override;

    /// Null when no capturer can be made for @p source (its display cannot be opened): a
    /// device that could never capture would leave a share without a picture and no error.
    static WebrtcScreenCaptureDevice* GetDevice(rtc::VideoSinkInterface<webrtc::VideoFrame>* sink,
        const ScreenInfo& source, SharingQualityType::Value quality, CursorCaptureType::Value cursor,
        QObject* parent = nullptr);
    /// The displays, titled "Display 1", "Display 2" and so on.
    static QList<ScreenInfo> DisplayList();
    /// The windows with their titles.
    static QList<ScreenInfo> AppList();

    bool isStarted() const override { return m_started; }
    void start() override;
    void stop() override;

private:
    explicit WebrtcScreenCaptureDevice(QObject* parent);

    QThread* m_thread = nullptr;
    WebrtcDesktopCapturerWrapper* m_wrapper = nullptr;
    SharingQualityType::Value m_quality = SharingQualityType::Smooth;
    bool m_started = false;
};

} // namespace AV
