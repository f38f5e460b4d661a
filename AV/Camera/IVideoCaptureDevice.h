#pragma once

#include "AV/Camera/VideoDevices.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QSize>

namespace AV {

/// A source of outgoing video: a camera or a shared screen. Frames come as packed I420 or
/// as 24-bit RGB rows without padding, on the thread of the device's producer (receivers on
/// other threads get them queued). The static lists and factories hand out the devices of
/// the installed VideoPlatform (the WebRTC capture of the program); without one there are no
/// cameras and no screens.
class IVideoCaptureDevice : public QObject
{
    Q_OBJECT

public:
    ~IVideoCaptureDevice() override;

    virtual bool isStarted() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;

    /// The cached camera list; the first call enumerates.
    static QList<CameraInfo> cameraInfoList();
    /// Enumerates the cameras again and replaces the cache.
    static QList<CameraInfo> actualCameraInfoList();
    static bool hasCameras();
    /// The first camera with @p description, else the first camera, else an empty one.
    static CameraInfo cameraInfoByDescription(const QString& description);
    /// A capture of @p info in @p mode; null for an empty device id.
    static QSharedPointer<IVideoCaptureDevice> cameraByInfo(
        const CameraInfo& info, const VideoMode& mode, QObject* parent = nullptr);
    /// The displays.
    static QList<ScreenInfo> screenInfoList();
    /// The first display, or the empty source.
    static ScreenInfo defaultScreen();
    /// The displays or the application windows.
    static QList<ScreenInfo> screenInfoList(SharingSourceType::Value type);
    /// A capture of the screen or window @p info at a sharing preset; null for id -1, an
    /// unknown kind or an unknown preset.
    static QSharedPointer<IVideoCaptureDevice> screenByInfo(const ScreenInfo& info, SharingQualityType::Value quality,
        CursorCaptureType::Value cursor, QObject* parent = nullptr);
    /// A capture of the screen or window @p info; null for id -1 or an unknown kind.
    static QSharedPointer<IVideoCaptureDevice> screenByInfo(
        const ScreenInfo& info, const VideoMode& mode, QObject* parent = nullptr);

Q_SIGNALS:
    void frameYuvReady(const QByteArray& yuv420frame, const QSize& resolution);
    void frameRgbReady(const QByteArray& rgb24frame, const QSize& resolution);

protected:
    explicit IVideoCaptureDevice(QObject* parent = nullptr);
};

} // namespace AV
