#pragma once

#include "AV/Camera/VideoDevices.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>

namespace AV {

class IVideoCaptureDevice;

/// What the media stack needs of the platform's video library: pixel conversions and the
/// cameras and screens. The program installs one at start (the WebRTC native library's,
/// which links only into programs: its archive is not position-independent); the stack's
/// shared libraries reach it only through this interface. Conversions are thread-safe.
/// The three planes of an I420 picture, each with its own stride (bytes from one row to the next).
struct I420Planes
{
    const uchar* y;
    int strideY;
    const uchar* u;
    int strideU;
    const uchar* v;
    int strideV;
};

class VideoPlatform
{
public:
    virtual ~VideoPlatform();

    /// Packed 24-bit R, G, B rows to I420 of @p size (BT.601 studio swing); false on failure.
    virtual bool rawToI420(const uchar* raw, const QSize& size, uchar* i420) const = 0;
    /// Packed YUYV to I420.
    virtual bool yuy2ToI420(const uchar* yuy2, const QSize& size, uchar* i420) const = 0;
    /// I420 to packed 24-bit R, G, B rows.
    virtual bool i420ToRaw(const uchar* i420, const QSize& size, uchar* raw) const = 0;
    /// 32-bit B, G, R, A pixels (Qt's ARGB32 in memory) with @p stride bytes a row to I420.
    virtual bool argbToI420(const uchar* argb, int stride, const QSize& size, uchar* i420) const = 0;
    /// Scales an I420 frame.
    virtual bool scaleI420(
        const uchar* source, const QSize& sourceSize, uchar* target, const QSize& targetSize) const = 0;
    /// The part @p crop (left and top even, inside the frame) of an I420 picture of @p size,
    /// scaled to @p targetSize and converted in one pass to 32-bit B, G, R, 255 pixels (Qt's
    /// RGB32 in memory) with @p stride bytes a row, left to right when @p mirrored (the own
    /// camera's picture); false on failure.
    virtual bool i420ToArgb(const I420Planes& planes, const QSize& size, const QRect& crop, uchar* argb, int stride,
        const QSize& targetSize, bool mirrored) const = 0;

    virtual QList<CameraInfo> cameras() = 0;
    /// A new device, or nullptr when the camera cannot be opened.
    virtual IVideoCaptureDevice* createCamera(const CameraInfo& info, const VideoMode& mode, QObject* parent) = 0;
    virtual QList<ScreenInfo> screens(SharingSourceType::Value type) = 0;
    virtual IVideoCaptureDevice* createScreen(const ScreenInfo& info, const VideoMode& mode, QObject* parent) = 0;
    /// A capture at a sharing preset, with or without the cursor; by default the plain one.
    virtual IVideoCaptureDevice* createScreen(
        const ScreenInfo& info, SharingQualityType::Value quality, CursorCaptureType::Value cursor, QObject* parent)
    {
        Q_UNUSED(quality)
        Q_UNUSED(cursor)
        return createScreen(info, VideoMode(), parent);
    }

    /// Installs @p platform for the process (not owned; it outlives every user).
    static void install(VideoPlatform* platform);
    /// The installed platform, or nullptr.
    static VideoPlatform* instance();
};

} // namespace AV
