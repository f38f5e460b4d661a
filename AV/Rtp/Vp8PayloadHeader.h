#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace AV {

/// The start of a VP8 frame: the 3-byte frame tag and, for key frames, the start code and
/// the frame's dimensions. Not valid when all three tag bytes are zero.
class Vp8PayloadHeader
{
public:
    bool isValid() const { return m_bytes[0] || m_bytes[1] || m_bytes[2]; }
    bool isKeyFrame() const { return isValid() && !(m_bytes[0] & 0x01); }
    int version() const { return (m_bytes[0] >> 1) & 0x07; }
    bool hasShowFrame() const { return m_bytes[0] & 0x10; }
    /// The size of the first partition in bytes (19 bits).
    int size() const { return (m_bytes[0] >> 5) | (m_bytes[1] << 3) | (m_bytes[2] << 11); }
    int startCode() const { return (m_bytes[3] << 16) | (m_bytes[4] << 8) | m_bytes[5]; }
    int width() const { return ((m_bytes[7] << 8) | m_bytes[6]) & 0x3FFF; }
    int horizontalScale() const { return m_bytes[7] >> 6; }
    int height() const { return ((m_bytes[9] << 8) | m_bytes[8]) & 0x3FFF; }
    int verticalScale() const { return m_bytes[9] >> 6; }

    /// Reads the frame start in @p data (the bytes after the VP8 descriptor): fewer than 3
    /// bytes give the not-valid value with a warning; a key frame without its whole start
    /// code and dimensions, or with another start code, is not valid either.
    [[nodiscard]] static Vp8PayloadHeader fromByteArray(const QByteArray& data);

private:
    quint8 m_bytes[10] = {};
};

} // namespace AV
