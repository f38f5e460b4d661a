#include "AV/Camera/IVideoCaptureDevice.h"

#include "AV/Camera/VideoPlatform.h"

namespace AV {

namespace {

QList<CameraInfo>& cachedCameras()
{
    static QList<CameraInfo> cameras;
    return cameras;
}

} // namespace

IVideoCaptureDevice::IVideoCaptureDevice(QObject* parent)
    : QObject(parent)
{
}

IVideoCaptureDevice::~IVideoCaptureDevice() = default;

QList<CameraInfo> IVideoCaptureDevice::cameraInfoList()
{
    if (cachedCameras().isEmpty()) {
        actualCameraInfoList();
    }
    return cachedCameras();
}

QList<CameraInfo> IVideoCaptureDevice::actualCameraInfoList()
{
    VideoPlatform* platform = VideoPlatform::instance();
    cachedCameras() = platform ? platform->cameras() : QList<CameraInfo>();
    return cachedCameras();
}

bool IVideoCaptureDevice::hasCameras()
{
    return !cameraInfoList().isEmpty();
}

CameraInfo IVideoCaptureDevice::cameraInfoByDescription(const QString& description)
{
    const QList<CameraInfo> cameras = cameraInfoList();
    for (const CameraInfo& camera : cameras) {
        if (camera.description == description) {
            return camera;
        }
    }
    return cameras.isEmpty() ? CameraInfo() : cameras.first();
}

QSharedPointer<IVideoCaptureDevice> IVideoCaptureDevice::cameraByInfo(
    const CameraInfo& info, const VideoMode& mode, QObject* parent)
{
    VideoPlatform* platform = VideoPlatform::instance();
    if (info.deviceId.isEmpty() || !platform) {
        return {};
    }
    return QSharedPointer<IVideoCaptureDevice>(platform->createCamera(info, mode, parent));
}

QList<ScreenInfo> IVideoCaptureDevice::screenInfoList()
{
    VideoPlatform* platform = VideoPlatform::instance();
    return platform ? platform->screens(SharingSourceType::Display) : QList<ScreenInfo>();
}

QList<ScreenInfo> IVideoCaptureDevice::screenInfoList(SharingSourceType::Value type)
{
    VideoPlatform* platform = VideoPlatform::instance();
    return platform && type != SharingSourceType::Unknown ? platform->screens(type) : QList<ScreenInfo>();
}

QSharedPointer<IVideoCaptureDevice> IVideoCaptureDevice::screenByInfo(
    const ScreenInfo& info, SharingQualityType::Value quality, CursorCaptureType::Value cursor, QObject* parent)
{
    VideoPlatform* platform = VideoPlatform::instance();
    if (info.id == -1 || info.type == SharingSourceType::Unknown || quality == SharingQualityType::Unknown
        || !platform) {
        return {};
    }
    return QSharedPointer<IVideoCaptureDevice>(platform->createScreen(info, quality, cursor, parent));
}

ScreenInfo IVideoCaptureDevice::defaultScreen()
{
    const QList<ScreenInfo> screens = screenInfoList();
    return screens.isEmpty() ? ScreenInfo() : screens.first();
}

QSharedPointer<IVideoCaptureDevice> IVideoCaptureDevice::screenByInfo(
    const ScreenInfo& info, const VideoMode& mode, QObject* parent)
{
    VideoPlatform* platform = VideoPlatform::instance();
    if (info.id == -1 || info.type == SharingSourceType::Unknown || !platform) {
        return {};
    }
    return QSharedPointer<IVideoCaptureDevice>(platform->createScreen(info, mode, parent));
}

} // namespace AV
