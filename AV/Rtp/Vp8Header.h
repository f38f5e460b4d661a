#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace AV {

/// The VP8 payload descriptor that opens the payload of a VP8 RTP packet: the descriptor
/// byte and, as its flags announce them, the extension byte, a 7- or 15-bit picture ID,
/// TL0PICIDX and the TID/Y/KEYIDX byte (1 to 6 bytes on the wire).
class Vp8Header
{
public:
    Vp8Header() = default;
    /// A 1-byte descriptor: N set unless @p referenceFrame, S for @p startOfPartition.
    Vp8Header(bool referenceFrame, bool startOfPartition, quint8 partitionIndex);

    bool hasExtensions() const { return m_descriptor & 0x80; }
    bool isReferenceFrame() const { return !(m_descriptor & 0x20); }
    bool isStartPartition() const { return m_descriptor & 0x10; }
    int partId() const { return m_descriptor & 0x07; }
    bool hasPictureId() const { return hasExtensions() && (m_extension & 0x80); }
    bool hasTl0PictureIndex() const { return hasExtensions() && (m_extension & 0x40); }
    bool hasTid() const { return hasExtensions() && (m_extension & 0x20); }
    bool hasKeyIndex() const { return hasExtensions() && (m_extension & 0x10); }
    /// True as well when there is no picture ID.
    bool isPictureIdSingleByte() const { return !hasPictureId() || !(m_pictureId1 & 0x80); }
    int pictureId() const;
    int tl0PictureIndex() const { return m_tl0PictureIndex; }
    int tid() const { return m_tidKeyIndex >> 6; }
    int keyIndex() const { return m_tidKeyIndex & 0x1F; }
    /// The bytes the flags announce, 1 to 6 (also when the payload held fewer).
    int size() const;

    QByteArray toByteArray() const;
    /// Reads the descriptor at the start of @p payload (the bytes after the RTP header); an
    /// empty payload gives the all-zero descriptor with a warning. Bytes past the end are
    /// not read (they stay 0).
    [[nodiscard]] static Vp8Header fromByteArray(const QByteArray& payload);

private:
    quint8 m_descriptor = 0;
    quint8 m_extension = 0;
    quint8 m_pictureId1 = 0;
    quint8 m_pictureId2 = 0;
    quint8 m_tl0PictureIndex = 0;
    quint8 m_tidKeyIndex = 0;
};

} // namespace AV
