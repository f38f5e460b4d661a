/*
 * Parses the start of a VP8 frame in two stages, since only key frames carry a start code and
 * dimensions after the tag.
 */
#include "AV/Rtp/Vp8PayloadHeader.h"

#include <QDebug>

namespace AV {

Vp8PayloadHeader Vp8PayloadHeader::fromByteArray(const QByteArray& data)
{
    Vp8PayloadHeader header;
    if (data.size() < 3) {
        qWarning() << "Input data '"
                   << "data"
                   << "' is less than Vpx payload header!";
        return header;
    }
    for (int i = 0; i < 3; ++i) {
        header.m_bytes[i] = quint8(data.at(i));
    }
    if (!header.isKeyFrame()) {
        return header;
    }
    if (data.size() < 10) {
        return Vp8PayloadHeader();
    }
    for (int i = 3; i < 10; ++i) {
        header.m_bytes[i] = quint8(data.at(i));
    }
    // Bytes from the middle of a frame can pass the key frame bit test; the start code tells them
    // apart.
    if (header.startCode() != 0x9D012A) {
        return Vp8PayloadHeader();
    }
    return header;
}

} // namespace AV
