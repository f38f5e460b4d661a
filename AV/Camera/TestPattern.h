#pragma once

#include <QByteArray>
#include <QSize>
#include <QtGlobal>

namespace AV {

/// The picture of the test-pattern camera: vertical colour bars that move with the frame
/// number, and two rows of black and white blocks at the top that carry the frame number and
/// the send time (32 bits each, then an 8-bit check), big enough to survive the video coder,
/// so that the receiving side can read them back from a decoded frame.
namespace TestPattern {

/// Blocks in one row: 32 bits and an 8-bit check.
constexpr int BlocksPerRow = 40;

/// The block edge for frames of @p width (even, at least 2).
int blockSize(int width);

/// An I420 frame of @p size (even width and height, at least BlocksPerRow * 2 wide).
QByteArray i420(const QSize& size, quint32 frameNumber, quint32 sendTimeMs);

/// Reads the numbers back from a decoded I420 frame of @p size; false when the frame is too
/// small or a check does not match.
bool read(const QByteArray& i420Frame, const QSize& size, quint32* frameNumber, quint32* sendTimeMs);
/// The same from a decoded frame as RGB24 rows (the blocks are grey: green stands for them).
bool readRgb(const QByteArray& rgb24Frame, const QSize& size, quint32* frameNumber, quint32* sendTimeMs);

} // namespace TestPattern
} // namespace AV
