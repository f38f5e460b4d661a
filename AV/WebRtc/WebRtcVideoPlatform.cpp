/*
 * Implements the media stack's video platform with libyuv for pixel conversion and the WebRTC
 * devices for cameras and screens. Packed I420 frames are passed as a pointer and a size, and
 * Planes derives the three plane addresses from these. The tile path, i420ToArgb, instead takes
 * planes with strides and runs up to three steps, scaling, mirroring and conversion, each reading
 * what the one before it wrote. installWebRtcVideoPlatform makes the single instance available to
 * the rest of the program.
 */
#include "AV/WebRtc/WebRtcVideoPlatform.h"

#include "AV/Camera/IVideoCaptureDevice.h"
#include "AV/Camera/VideoPlatform.h"
#include "AV/WebRtc/BilinearScale.h"
#include "AV/WebRtc/WebRtcCamera.h"
#include "AV/WebRtc/WebRtcScreen.h"

#include <libyuv/convert.h>
#include <libyuv/convert_argb.h>
#include <libyuv/convert_from_argb.h>
#include <libyuv/planar_functions.h>
#include <libyuv/scale.h>

#include <array>
#include <vector>

namespace AV {

namespace {

// Addresses the planes of a packed I420 frame: Y, then U, then V, without padding. Chroma sizes
// are rounded up, so a 5 x 3 frame has 15 luma bytes and 3 x 2 chroma planes, with U at 15, V at
// 21 and 27 bytes in all. The frame must hold that many.
struct Planes
{
    Planes(const uchar* frame, const QSize& size)
        : width(size.width())
        , height(size.height())
        , chromaWidth((width + 1) / 2)
        , y(frame)
        , u(frame + width * height)
        , v(u + chromaWidth * ((height + 1) / 2))
    {
    }
    // Members are initialized in the order declared here, and u and v are computed from the ones
    // above them, so this order must stay.
    int width;
    int height;
    int chromaWidth;
    const uchar* y;
    const uchar* u;
    const uchar* v;
};

// The casts are sound because the constructor takes only a writable frame; Planes merely stores it
// as const.
struct MutablePlanes : Planes
{
    MutablePlanes(uchar* frame, const QSize& size)
        : Planes(frame, size)
    {
    }
    uchar* my() const { return const_cast<uchar*>(y); }
    uchar* mu() const { return const_cast<uchar*>(u); }
    uchar* mv() const { return const_cast<uchar*>(v); }
};

class WebRtcVideoPlatform : public VideoPlatform
{
public:
    bool rawToI420(const uchar* raw, const QSize& size, uchar* i420) const override
    {
        const MutablePlanes to(i420, size);
        // The rows of the 24-bit picture are taken as unpadded, three bytes a pixel.
        return libyuv::RAWToI420(raw, to.width * 3, to.my(), to.width, to.mu(), to.chromaWidth, to.mv(), to.chromaWidth,
                   to.width, to.height)
            == 0;
    }

    bool yuy2ToI420(const uchar* yuy2, const QSize& size, uchar* i420) const override
    {
        const MutablePlanes to(i420, size);
        // Two pixels share four bytes in YUY2, so an odd width is rounded up to a whole pair: a
        // row of 5 pixels takes 6 * 2 = 12 bytes.
        return libyuv::YUY2ToI420(yuy2, ((to.width + 1) & ~1) * 2, to.my(), to.width, to.mu(), to.chromaWidth, to.mv(),
                   to.chromaWidth, to.width, to.height)
            == 0;
    }

    bool i420ToRaw(const uchar* i420, const QSize& size, uchar* raw) const override
    {
        const Planes from(i420, size);
        return libyuv::I420ToRAW(from.y, from.width, from.u, from.chromaWidth, from.v, from.chromaWidth, raw,
                   from.width * 3, from.width, from.height)
            == 0;
    }

    bool argbToI420(const uchar* argb, int stride, const QSize& size, uchar* i420) const override
    {
        const MutablePlanes to(i420, size);
        return libyuv::ARGBToI420(argb, stride, to.my(), to.width, to.mu(), to.chromaWidth, to.mv(), to.chromaWidth,
                   to.width, to.height)
            == 0;
    }

    bool scaleI420(const uchar* source, const QSize& sourceSize, uchar* target, const QSize& targetSize) const override
    {
        const Planes from(source, sourceSize);
        const MutablePlanes to(target, targetSize);
        // The box filter averages the source pixels behind each target pixel when shrinking, which
        // costs more than the bilinear filter that i420ToArgb uses for tiles.
        return libyuv::I420Scale(from.y, from.width, from.u, from.chromaWidth, from.v, from.chromaWidth, from.width,
                   from.height, to.my(), to.width, to.mu(), to.chromaWidth, to.mv(), to.chromaWidth, to.width,
                   to.height, libyuv::kFilterBox)
            == 0;
    }

    bool i420ToArgb(const I420Planes& planes, const QSize& size, const QRect& crop, uchar* argb, int stride,
        const QSize& targetSize, bool mirrored) const override
    {
        // The crop must lie inside the picture and start at even coordinates, because one chroma
        // sample covers 2 x 2 pixels and an odd start has no chroma sample of its own. QRect's
        // right() and bottom() are the last column and row inside, hence the >=.
        if (crop.isEmpty() || crop.left() < 0 || crop.top() < 0 || crop.left() % 2 != 0 || crop.top() % 2 != 0
            || crop.right() >= size.width() || crop.bottom() >= size.height() || targetSize.isEmpty()) {
            return false;
        }
        // A crop at (2, 4) starts 4 rows and 2 bytes into the luma, and 2 rows and 1 byte into
        // each chroma plane.
        const uchar* y = planes.y + crop.top() * planes.strideY + crop.left();
        const uchar* u = planes.u + (crop.top() / 2) * planes.strideU + crop.left() / 2;
        const uchar* v = planes.v + (crop.top() / 2) * planes.strideV + crop.left() / 2;
        int lumaStride = planes.strideY;
        int uStride = planes.strideU;
        int vStride = planes.strideV;
        const int width = targetSize.width();
        const int height = targetSize.height();
        const int chromaWidth = (width + 1) / 2;
        const int chromaHeight = (height + 1) / 2;
        // The same rounded layout as Planes: a 320 x 180 tile needs 57600 + 2 * 14400 = 86400
        // bytes.
        const size_t bytes = size_t(width) * size_t(height) + 2 * size_t(chromaWidth) * size_t(chromaHeight);
        // The planes at the tile's size: scaled (1.5 bytes a pixel instead of 4), then mirrored
        // there when asked, so the 32-bit picture is written once.
        thread_local std::vector<uchar> scaled;
        // A second buffer, because mirroring reads the scaled planes while it writes. Both are
        // kept per thread, so calls on different threads do not share them and repeated calls
        // reuse their memory.
        thread_local std::vector<uchar> turned;
        auto into = [width, height, chromaWidth, chromaHeight](std::vector<uchar>& buffer, size_t length) {
            buffer.resize(length);
            uchar* toY = buffer.data();
            uchar* toU = toY + size_t(width) * size_t(height);
            return std::array<uchar*, 3> { toY, toU, toU + size_t(chromaWidth) * size_t(chromaHeight) };
        };
        // The next step reads the planes just written.
        auto readFrom = [&](const std::array<uchar*, 3>& planesWritten) {
            y = planesWritten[0];
            u = planesWritten[1];
            v = planesWritten[2];
            lumaStride = width;
            uStride = chromaWidth;
            vStride = chromaWidth;
        };
        // A crop already at the tile's size skips this step, and the later steps then read the
        // caller's planes with their own strides.
        if (crop.size() != targetSize) {
            const auto to = into(scaled, bytes);
            if (!scaleI420Bilinear({ y, lumaStride, u, uStride, v, vStride }, crop.size(),
                    { to[0], width, to[1], chromaWidth, to[2], chromaWidth }, targetSize)) {
                return false;
            }
            readFrom(to);
        }
        if (mirrored) {
            const auto to = into(turned, bytes);
            if (libyuv::I420Mirror(y, lumaStride, u, uStride, v, vStride, to[0], width, to[1], chromaWidth, to[2],
                    chromaWidth, width, height)
                != 0) {
                return false;
            }
            readFrom(to);
        }
        // The only step that writes to argb, so a failure in an earlier one leaves the target
        // untouched.
        return libyuv::I420ToARGB(y, lumaStride, u, uStride, v, vStride, argb, stride, width, height) == 0;
    }

    QList<CameraInfo> cameras() override { return webrtcCameras(); }
    IVideoCaptureDevice* createCamera(const CameraInfo& info, const VideoMode& mode, QObject* parent) override
    {
        return createWebrtcCamera(info, mode, parent);
    }
    QList<ScreenInfo> screens(SharingSourceType::Value type) override
    {
        // Any type other than App lists the displays.
        return type == SharingSourceType::App ? WebrtcScreenCaptureDevice::AppList()
                                              : WebrtcScreenCaptureDevice::DisplayList();
    }
    IVideoCaptureDevice* createScreen(const ScreenInfo& info, const VideoMode&, QObject* parent) override
    {
        // The mode is ignored: this overload captures at the Smooth preset with the cursor drawn.
        // A null sink makes the frames leave through the device's frameYuvReady.
        return WebrtcScreenCaptureDevice::GetDevice(
            nullptr, info, SharingQualityType::Smooth, CursorCaptureType::Yes, parent);
    }
    IVideoCaptureDevice* createScreen(const ScreenInfo& info, SharingQualityType::Value quality,
        CursorCaptureType::Value cursor, QObject* parent) override
    {
        return WebrtcScreenCaptureDevice::GetDevice(nullptr, info, quality, cursor, parent);
    }
};

} // namespace

void installWebRtcVideoPlatform()
{
    // Static because only its address is handed on: the object has to last until the program ends,
    // and a repeated call installs the same one.
    static WebRtcVideoPlatform platform;
    VideoPlatform::install(&platform);
}

} // namespace AV
