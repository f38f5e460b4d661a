#pragma once

#include <QByteArray>
#include <QSize>

namespace AV {

/// Converts raw frames of one resolution between the stack's layouts: RGB24 (R, G, B rows
/// without padding), YUYV (packed 4:2:2), BGR32 and I420 (planar 4:2:0; for odd sizes the
/// chroma planes are (width + 1) / 2 x (height + 1) / 2, as the VP8 decoder writes them).
/// The size comes from the resolution, never from the data: input shorter than the
/// resolution needs is refused ("Frame conversion failed!") and the output then keeps its
/// new size with unspecified content. The libyuv conversions are the installed
/// VideoPlatform's. Each user has its own converter.
class FrameConverter
{
public:
    QSize resolution() const { return m_resolution; }
    void setResolution(const QSize& resolution) { m_resolution = resolution; }

    void rgb24ToYuv420(const QByteArray& rgb, QByteArray& yuv) const;
    void yuv422ToYuv420(const QByteArray& yuyv, QByteArray& yuv) const;
    void yuv420ToRgb24(const QByteArray& yuv, QByteArray& rgb) const;
    /// With the stack's own arithmetic (BT.601 studio swing, no clamping).
    void bgr32ToYuv420(const QByteArray& bgr, QByteArray& yuv) const;
    /// Reverses the row order; the bytes per pixel come from the input's length.
    void rgbVerticalFlip(const QByteArray& in, QByteArray& out) const;

private:
    QSize m_resolution;
};

} // namespace AV
