/*
 * Captures a display or a window at a fixed rate and delivers it as I420 pictures.
 * WebrtcScreenCaptureDevice lives on its creator's thread and drives a
 * WebrtcDesktopCapturerWrapper on a capture thread through queued calls. There each timer tick
 * asks the capturer for a frame, and OnCaptureResult converts it, scales it and passes it to the
 * sink, which is the device itself when no other was given. The timer is made and deleted on the
 * capture thread, so the wrapper has to be stopped there before the thread ends.
 */
#include "AV/WebRtc/WebRtcScreen.h"

#include "AV/Codecs/VpxCoders.h"

#include <QCoreApplication>
#include <QDebug>

#include <api/video/video_frame.h>
#include <libyuv/convert.h>
#include <modules/desktop_capture/cropping_window_capturer.h>
#include <modules/desktop_capture/desktop_and_cursor_composer.h>
#include <modules/desktop_capture/desktop_capture_options.h>
#include <modules/desktop_capture/desktop_frame.h>

namespace AV {

namespace {

std::unique_ptr<webrtc::DesktopCapturer> createCapturer(SharingSourceType::Value type, CursorCaptureType::Value cursor)
{
    const webrtc::DesktopCaptureOptions options = webrtc::DesktopCaptureOptions::CreateDefault();
    std::unique_ptr<webrtc::DesktopCapturer> capturer = type == SharingSourceType::App
        ? webrtc::CroppingWindowCapturer::CreateCapturer(options)
        : webrtc::DesktopCapturer::CreateScreenCapturer(options);
    // A missing capturer is returned as null before it could be wrapped, since hasCapturer()
    // relies on that null. The composer takes ownership of the capturer and draws the cursor into
    // its frames.
    if (!capturer || cursor == CursorCaptureType::No) {
        return capturer;
    }
    return std::make_unique<webrtc::DesktopAndCursorComposer>(std::move(capturer), options);
}

} // namespace

QSize screenOutputSize(const QSize& captured, int maxShorterSide)
{
    const int width = captured.width();
    const int height = captured.height();
    const int shorter = qMin(width, height);
    if (maxShorterSide <= 0 || shorter <= 0 || shorter <= maxShorterSide) {
        return captured;
    }
    // The longer side follows from the ratio: 1920 x 1080 with a limit of 720 gives 1920 * 720 /
    // 1080 = 1280, so 1280 x 720, and 1080 x 1920 gives 720 x 1280. The product is taken in 64
    // bits so that it cannot overflow an int.
    if (width >= height) {
        return QSize(int(qint64(width) * maxShorterSide / height), maxShorterSide);
    }
    return QSize(maxShorterSide, int(qint64(height) * maxShorterSide / width));
}

WebrtcDesktopCapturerWrapper::WebrtcDesktopCapturerWrapper(rtc::VideoSinkInterface<webrtc::VideoFrame>* sink,
    const ScreenInfo& source, int maxSize, CursorCaptureType::Value cursor)
    : m_sink(sink)
    , m_capturer(createCapturer(source.type, cursor))
    , m_maxSize(maxSize)
{
    // The object stays usable without a capturer: start() and timerTimeout() test for it, and
    // GetDevice discards the wrapper.
    if (!m_capturer) {
        qWarning() << "Screen capturer not available";
        return;
    }
    // The source is selected before Start(), which names this object as the receiver of the
    // results.
    m_capturer->SelectSource(webrtc::DesktopCapturer::SourceId(source.id));
    m_capturer->Start(this);
}

WebrtcDesktopCapturerWrapper::~WebrtcDesktopCapturerWrapper()
{
    stop();
}

QList<ScreenInfo> WebrtcDesktopCapturerWrapper::SourceList(SharingSourceType::Value type)
{
    QList<ScreenInfo> list;
    std::unique_ptr<webrtc::DesktopCapturer> capturer = createCapturer(type, CursorCaptureType::No);
    webrtc::DesktopCapturer::SourceList sources;
    if (capturer && capturer->GetSourceList(&sources)) {
        for (const webrtc::DesktopCapturer::Source& source : sources) {
            list.append(ScreenInfo { qint64(source.id), QString::fromStdString(source.title), type });
        }
    }
    return list;
}

void WebrtcDesktopCapturerWrapper::start(int framesPerSecond)
{
    // A second start replaces the timer, and with it the rate, instead of adding another one.
    stop();
    // The Unknown preset has no rate: it captures nothing (and never divides by it).
    if (framesPerSecond <= 0 || !m_capturer) {
        return;
    }
    // Made here and not in the constructor, because a QTimer belongs to the thread that creates it
    // and the wrapper is moved to the capture thread only after construction. It has no parent, so
    // stop() deletes it.
    m_timer = new QTimer;
    connect(m_timer, &QTimer::timeout, this, &WebrtcDesktopCapturerWrapper::timerTimeout);
    // Whole milliseconds, truncated: 30 frames a second gives 33.
    m_timer->setInterval(1000 / framesPerSecond);
    m_timer->start();
    timerTimeout();
}

void WebrtcDesktopCapturerWrapper::stop()
{
    if (m_timer) {
        m_timer->stop();
        delete m_timer;
        m_timer = nullptr;
    }
}

void WebrtcDesktopCapturerWrapper::timerTimeout()
{
    if (m_capturer) {
        m_capturer->CaptureFrame();
    }
}

void WebrtcDesktopCapturerWrapper::OnCaptureResult(
    webrtc::DesktopCapturer::Result result, std::unique_ptr<webrtc::DesktopFrame> frame)
{
    if (result != webrtc::DesktopCapturer::Result::SUCCESS || !frame) {
        return;
    }
    const QSize captured(frame->size().width(), frame->size().height());
    if (!isAcceptedVideoSize(captured)) {
        return;
    }
    // Both buffers are kept between frames and replaced only when their size changes, as when a
    // shared window is resized.
    if (!m_convertedBuffer || m_convertedBuffer->width() != captured.width()
        || m_convertedBuffer->height() != captured.height()) {
        m_convertedBuffer = webrtc::I420Buffer::Create(captured.width(), captured.height());
    }
    libyuv::ARGBToI420(frame->data(), frame->stride(), m_convertedBuffer->MutableDataY(), m_convertedBuffer->StrideY(),
        m_convertedBuffer->MutableDataU(), m_convertedBuffer->StrideU(), m_convertedBuffer->MutableDataV(),
        m_convertedBuffer->StrideV(), captured.width(), captured.height());
    const QSize output = screenOutputSize(captured, m_maxSize);
    if (!m_scaledBuffer || m_scaledBuffer->width() != output.width() || m_scaledBuffer->height() != output.height()) {
        m_scaledBuffer = webrtc::I420Buffer::Create(output.width(), output.height());
    }
    // Runs even when no reduction is needed; the sizes are then equal and the picture is carried
    // over as it is.
    m_scaledBuffer->ScaleFrom(*m_convertedBuffer);
    if (m_sink) {
        const webrtc::VideoFrame videoFrame = webrtc::VideoFrame::Builder()
                                                  .set_video_frame_buffer(m_scaledBuffer)
                                                  .set_rotation(webrtc::kVideoRotation_0)
                                                  .set_timestamp_us(0)
                                                  .build();
        // The next frame overwrites the same buffer, so a sink has to copy what it wants to keep
        // before it returns, as WebrtcSinkDevice::OnFrame does.
        m_sink->OnFrame(videoFrame);
    }
}

WebrtcScreenCaptureDevice::WebrtcScreenCaptureDevice(QObject* parent)
    : WebrtcSinkDevice(parent)
{
}

WebrtcScreenCaptureDevice* WebrtcScreenCaptureDevice::GetDevice(rtc::VideoSinkInterface<webrtc::VideoFrame>* sink,
    const ScreenInfo& source, SharingQualityType::Value quality, CursorCaptureType::Value cursor, QObject* parent)
{
    auto* device = new WebrtcScreenCaptureDevice(parent);
    device->m_wrapper = new WebrtcDesktopCapturerWrapper(
        sink ? sink : device, source, SharingQualityType::maxShorterSide(quality), cursor);
    // The wrapper is deleted by hand since it has no parent; m_thread is still null, which makes
    // the device's destructor return early.
    if (!device->m_wrapper->hasCapturer()) {
        delete device->m_wrapper;
        device->m_wrapper = nullptr;
        delete device;
        return nullptr;
    }
    device->m_thread = new QThread;
    device->m_quality = quality;
    device->m_thread->setObjectName(QStringLiteral("ScreenCapture"));
    // Possible only because the wrapper has no parent: Qt refuses to move a child object to
    // another thread.
    device->m_wrapper->moveToThread(device->m_thread);
    device->m_thread->start();
    // Set after start(), since setPriority() has no effect on a thread that is not running.
    device->m_thread->setPriority(QThread::TimeCriticalPriority);
    return device;
}

WebrtcScreenCaptureDevice::~WebrtcScreenCaptureDevice()
{
    if (!m_thread) {
        return; // never had a capturer
    }
    // Waits until the capture thread has deleted its timer, after which no frame can reach this
    // half-destroyed device. Calls queued earlier run first. Destroying the device on the capture
    // thread itself would deadlock here.
    QMetaObject::invokeMethod(m_wrapper, "stop", Qt::BlockingQueuedConnection);
    if (m_thread->isRunning()) {
        m_thread->quit();
        m_thread->wait();
    }
    delete m_wrapper;
    delete m_thread;
}

QList<ScreenInfo> WebrtcScreenCaptureDevice::DisplayList()
{
    QList<ScreenInfo> displays = WebrtcDesktopCapturerWrapper::SourceList(SharingSourceType::Display);
    for (int i = 0; i < displays.size(); ++i) {
        // Only the title is replaced, numbered by position from 1; the id still selects the
        // source.
        displays[i].title
            = QCoreApplication::translate("QObject", "Display") + QLatin1Char(' ') + QString::number(i + 1);
    }
    return displays;
}

QList<ScreenInfo> WebrtcScreenCaptureDevice::AppList()
{
    return WebrtcDesktopCapturerWrapper::SourceList(SharingSourceType::App);
}

void WebrtcScreenCaptureDevice::start()
{
    // Queued, so this returns before the first capture, and m_started records the request. A
    // stop() that follows is queued behind it and keeps its order.
    QMetaObject::invokeMethod(
        m_wrapper, "start", Qt::QueuedConnection, Q_ARG(int, SharingQualityType::framesPerSecond(m_quality)));
    m_started = true;
}

void WebrtcScreenCaptureDevice::stop()
{
    QMetaObject::invokeMethod(m_wrapper, "stop", Qt::QueuedConnection);
    m_started = false;
}

} // namespace AV
