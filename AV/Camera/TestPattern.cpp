#include "AV/Camera/TestPattern.h"

#include <array>
#include <cstring>

namespace AV {
namespace TestPattern {

namespace {

constexpr uchar Black = 16;
constexpr uchar White = 235;

/// Y, U, V of the bars: white, yellow, cyan, green, magenta, red, blue, black.
constexpr std::array<std::array<uchar, 3>, 8> Bars { { { 235, 128, 128 }, { 210, 16, 146 }, { 170, 166, 16 },
    { 145, 54, 34 }, { 106, 202, 222 }, { 81, 90, 240 }, { 41, 240, 110 }, { 16, 128, 128 } } };

quint8 checkOf(quint32 value)
{
    return quint8(((value >> 24) ^ (value >> 16) ^ (value >> 8) ^ value ^ 0x5A) & 0xFF);
}

quint64 wordOf(quint32 value)
{
    return (quint64(value) << 8) | checkOf(value);
}

} // namespace

int blockSize(int width)
{
    return qMax(2, (width / BlocksPerRow) & ~1);
}

QByteArray i420(const QSize& size, quint32 frameNumber, quint32 sendTimeMs)
{
    const int width = size.width();
    const int height = size.height();
    const int cw = (width + 1) / 2;
    const int ch = (height + 1) / 2;
    QByteArray frame(width * height + 2 * cw * ch, '\0');
    auto* y = reinterpret_cast<uchar*>(frame.data());
    uchar* u = y + width * height;
    uchar* v = u + cw * ch;
    // Every row of the bars is the same: one row of each plane, copied down.
    const int barWidth = qMax(1, width / int(Bars.size()));
    const int shift = int((frameNumber * 4) % quint32(width));
    for (int column = 0; column < width; ++column) {
        const auto& bar = Bars[size_t(((column + shift) / barWidth) % int(Bars.size()))];
        y[column] = bar[0];
        if (!(column & 1)) {
            u[column / 2] = bar[1];
            v[column / 2] = bar[2];
        }
    }
    for (int row = 1; row < height; ++row) {
        std::memcpy(y + row * width, y, size_t(width));
    }
    for (int row = 1; row < ch; ++row) {
        std::memcpy(u + row * cw, u, size_t(cw));
        std::memcpy(v + row * cw, v, size_t(cw));
    }
    const int block = blockSize(width);
    const std::array<quint64, 2> words { wordOf(frameNumber), wordOf(sendTimeMs) };
    for (int line = 0; line < 2 && (line + 1) * block <= height; ++line) {
        for (int bit = 0; bit < BlocksPerRow && (bit + 1) * block <= width; ++bit) {
            const bool set = (words[size_t(line)] >> (BlocksPerRow - 1 - bit)) & 1;
            for (int row = line * block; row < (line + 1) * block; ++row) {
                std::memset(y + row * width + bit * block, set ? White : Black, size_t(block));
            }
            for (int row = line * block / 2; row < (line + 1) * block / 2; ++row) {
                std::memset(u + row * cw + bit * block / 2, 128, size_t(block / 2));
                std::memset(v + row * cw + bit * block / 2, 128, size_t(block / 2));
            }
        }
    }
    return frame;
}

namespace {

/// Reads the two rows of blocks through @p sample (the brightness at x, y).
template <class Sample>
bool readBlocks(const QSize& size, Sample sample, quint32* frameNumber, quint32* sendTimeMs)
{
    const int width = size.width();
    const int height = size.height();
    const int block = blockSize(width);
    if (width < BlocksPerRow * 2 || height < 2 * block) {
        return false;
    }
    std::array<quint32, 2> values {};
    for (int line = 0; line < 2; ++line) {
        quint64 word = 0;
        for (int bit = 0; bit < BlocksPerRow; ++bit) {
            // The middle half of the block, away from the coder's smearing at its edges.
            int sum = 0;
            int count = 0;
            for (int row = line * block + block / 4; row < line * block + block - block / 4; ++row) {
                for (int column = bit * block + block / 4; column < bit * block + block - block / 4; ++column) {
                    sum += sample(column, row);
                    ++count;
                }
            }
            word = (word << 1) | ((count && sum / count > 128) ? 1 : 0);
        }
        const auto value = quint32(word >> 8);
        if (quint8(word & 0xFF) != checkOf(value)) {
            return false;
        }
        values[size_t(line)] = value;
    }
    if (frameNumber) {
        *frameNumber = values[0];
    }
    if (sendTimeMs) {
        *sendTimeMs = values[1];
    }
    return true;
}

} // namespace

bool read(const QByteArray& i420Frame, const QSize& size, quint32* frameNumber, quint32* sendTimeMs)
{
    if (size.width() <= 0 || size.height() <= 0 || i420Frame.size() < size.width() * size.height()) {
        return false;
    }
    const auto* y = reinterpret_cast<const uchar*>(i420Frame.constData());
    const int width = size.width();
    return readBlocks(
        size, [y, width](int x, int row) { return int(y[row * width + x]); }, frameNumber, sendTimeMs);
}

bool readRgb(const QByteArray& rgb24Frame, const QSize& size, quint32* frameNumber, quint32* sendTimeMs)
{
    if (size.width() <= 0 || size.height() <= 0 || rgb24Frame.size() < size.width() * size.height() * 3) {
        return false;
    }
    const auto* rgb = reinterpret_cast<const uchar*>(rgb24Frame.constData());
    const int width = size.width();
    return readBlocks(
        size, [rgb, width](int x, int row) { return int(rgb[(row * width + x) * 3 + 1]); }, frameNumber, sendTimeMs);
}

} // namespace TestPattern
} // namespace AV
