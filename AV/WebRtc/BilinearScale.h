#pragma once

#include "AV/Camera/VideoPlatform.h"

#include <QSize>

namespace AV {

/// The three planes of an I420 picture to be written, each with its own stride.
struct I420TargetPlanes
{
    uchar* y;
    int strideY;
    uchar* u;
    int strideU;
    uchar* v;
    int strideV;
};

/// libyuv's I420Scale with its bilinear filter, byte for byte, in less time where a video tile
/// mostly needs it: a plane made smaller in both directions by a factor above a half, which
/// libyuv filters column by column two pixels at a time. Those planes are filtered here sixteen
/// columns at a time with the same arithmetic (the rows blended with 8-bit weights rounded,
/// then the columns with 7-bit weights rounded, at the positions libyuv steps through); every
/// other plane, and every plane on a processor without AVX2, is left to libyuv itself. Any
/// thread. false (nothing written) for a size libyuv refuses.
bool scaleI420Bilinear(const I420Planes& from, const QSize& size, const I420TargetPlanes& to, const QSize& target);

/// Whether a plane of @p size made @p target is filtered here rather than by libyuv (for tests
/// and benchmarks: the same picture either way).
bool scalesPlaneItself(const QSize& size, const QSize& target);

} // namespace AV
