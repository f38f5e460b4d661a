/*
 * Translates the VP8 payload descriptor to and from bytes, where flags in earlier bytes decide
 * which later ones exist. size(), toByteArray() and fromByteArray() follow those flags in the same
 * order, so a change to one must be made in all three, or the frame data after the descriptor is
 * cut at the wrong place.
 */
#include "AV/Rtp/Vp8Header.h"

#include <QDebug>

namespace AV {

// The 0x20 bit is the inverse of referenceFrame: (true, true, 0) gives 0x10 and (false, false, 0)
// gives 0x20.
Vp8Header::Vp8Header(bool referenceFrame, bool startOfPartition, quint8 partitionIndex)
    : m_descriptor(
        static_cast<quint8>((referenceFrame ? 0 : 0x20) | (startOfPartition ? 0x10 : 0) | (partitionIndex & 7)))
{
}

int Vp8Header::pictureId() const
{
    if (!hasPictureId()) {
        return 0;
    }
    // The top bit of the first byte only marks the two-byte form: 0x81 and 0x02 give (1 << 8) | 2
    // = 258.
    return isPictureIdSingleByte() ? (m_pictureId1 & 0x7F) : ((m_pictureId1 & 0x7F) << 8) | m_pictureId2;
}

int Vp8Header::size() const
{
    if (!hasExtensions()) {
        return 1;
    }
    int size = 2;
    if (hasPictureId()) {
        size += (m_pictureId1 & 0x80) ? 2 : 1;
    }
    if (hasTl0PictureIndex()) {
        ++size;
    }
    // Both flags share one byte, so it counts once even when both are set.
    if (hasTid() || hasKeyIndex()) {
        ++size;
    }
    return size;
}

QByteArray Vp8Header::toByteArray() const
{
    QByteArray bytes;
    bytes.append(char(m_descriptor));
    if (!hasExtensions()) {
        return bytes;
    }
    bytes.append(char(m_extension));
    if (hasPictureId()) {
        bytes.append(char(m_pictureId1));
        if (m_pictureId1 & 0x80) {
            bytes.append(char(m_pictureId2));
        }
    }
    if (hasTl0PictureIndex()) {
        bytes.append(char(m_tl0PictureIndex));
    }
    if (hasTid() || hasKeyIndex()) {
        bytes.append(char(m_tidKeyIndex));
    }
    return bytes;
}

Vp8Header Vp8Header::fromByteArray(const QByteArray& payload)
{
    Vp8Header header;
    if (payload.isEmpty()) {
        qWarning() << "Input data '"
                   << "data"
                   << "' is less than RTP-Vp8 packet!";
        return header;
    }
    int at = 0;
    // The next byte of the payload, or 0 past its end.
    const auto next = [&payload, &at]() { return at < payload.size() ? quint8(payload.at(at++)) : quint8(0); };
    header.m_descriptor = next();
    if (!header.hasExtensions()) {
        return header;
    }
    // If this byte is missing it reads as 0, which switches the optional fields off; size() is
    // then still 2.
    header.m_extension = next();
    if (header.hasPictureId()) {
        header.m_pictureId1 = next();
        if (header.m_pictureId1 & 0x80) {
            header.m_pictureId2 = next();
        }
    }
    if (header.hasTl0PictureIndex()) {
        header.m_tl0PictureIndex = next();
    }
    if (header.hasTid() || header.hasKeyIndex()) {
        header.m_tidKeyIndex = next();
    }
    return header;
}

} // namespace AV
