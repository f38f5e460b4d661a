#include "AV/Codecs/FrameConverter.h"

#include "AV/Camera/VideoPlatform.h"
#include "AV/Codecs/VpxCoders.h"

#include <QDebug>

#include <cstring>

namespace AV {

namespace {

const uchar* in(const QByteArray& data)
{
    return reinterpret_cast<const uchar*>(data.constData());
}

uchar* out(QByteArray& data)
{
    return reinterpret_cast<uchar*>(data.data());
}

void reportFailure(bool ok)
{
    if (!ok) {
        qWarning() << "Frame conversion failed!";
    }
}

/// Whether @p data holds @p bytesPerPixel bytes for every pixel of @p size, and the size is
/// one the stack takes.
bool holds(const QByteArray& data, const QSize& size, int bytesPerPixel)
{
    return isAcceptedVideoSize(size) && qint64(data.size()) >= qint64(size.width()) * size.height() * bytesPerPixel;
}

} // namespace

void FrameConverter::rgb24ToYuv420(const QByteArray& rgb, QByteArray& yuv) const
{
    yuv.resize(i420FrameSize(m_resolution));
    VideoPlatform* platform = VideoPlatform::instance();
    reportFailure(platform && holds(rgb, m_resolution, 3) && platform->rawToI420(in(rgb), m_resolution, out(yuv)));
}

void FrameConverter::yuv422ToYuv420(const QByteArray& yuyv, QByteArray& yuv) const
{
    yuv.resize(i420FrameSize(m_resolution));
    VideoPlatform* platform = VideoPlatform::instance();
    reportFailure(platform && holds(yuyv, m_resolution, 2) && platform->yuy2ToI420(in(yuyv), m_resolution, out(yuv)));
}

void FrameConverter::yuv420ToRgb24(const QByteArray& yuv, QByteArray& rgb) const
{
    rgb.resize(qMax(0, m_resolution.width()) * qMax(0, m_resolution.height()) * 3);
    VideoPlatform* platform = VideoPlatform::instance();
    reportFailure(platform && isAcceptedVideoSize(m_resolution) && yuv.size() >= i420FrameSize(m_resolution)
        && platform->i420ToRaw(in(yuv), m_resolution, out(rgb)));
}

void FrameConverter::bgr32ToYuv420(const QByteArray& bgr, QByteArray& yuv) const
{
    const int width = m_resolution.width();
    const int height = m_resolution.height();
    yuv.resize(i420FrameSize(m_resolution));
    if (!holds(bgr, m_resolution, 4)) {
        reportFailure(false);
        return;
    }
    const uchar* source = in(bgr);
    uchar* y = out(yuv);
    const int chromaWidth = (width + 1) / 2;
    uchar* u = y + width * height;
    uchar* v = u + chromaWidth * ((height + 1) / 2);
    for (int i = 0; i < height; i += 2) {
        for (int j = 0; j < width; j += 2) {
            int uSum = 0;
            int vSum = 0;
            for (int row = i; row < qMin(i + 2, height); ++row) {
                for (int column = j; column < qMin(j + 2, width); ++column) {
                    const uchar* pixel = source + (row * width + column) * 4;
                    const int r = pixel[2];
                    const int g = pixel[1];
                    const int b = pixel[0];
                    y[row * width + column] = uchar(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
                    uSum += ((112 * b - 74 * g - 38 * r + 128) >> 8);
                    vSum += ((112 * r - 94 * g - 18 * b + 128) >> 8);
                }
            }
            u[j / 2 + chromaWidth * (i / 2)] = uchar((uSum + 512) >> 2);
            v[j / 2 + chromaWidth * (i / 2)] = uchar((vSum + 512) >> 2);
        }
    }
}

void FrameConverter::rgbVerticalFlip(const QByteArray& input, QByteArray& output) const
{
    const int width = m_resolution.width();
    const int height = m_resolution.height();
    if (width <= 0 || height <= 0) {
        output.clear();
        return;
    }
    const int rowBytes = width * (input.size() / (width * height));
    output.resize(rowBytes * height);
    for (int row = 0; row < height; ++row) {
        std::memcpy(
            output.data() + row * rowBytes, input.constData() + (height - 1 - row) * rowBytes, size_t(rowBytes));
    }
}

} // namespace AV
