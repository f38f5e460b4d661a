#pragma once

#include "AV/Codecs/Codec.h"

#include <QByteArray>
#include <QObject>

namespace AV {

/// Turns one encoded frame into RTP packets of at most 1000 bytes: audio payloads as they
/// are, VP8 frames behind a 1-byte descriptor with the last packet marked. Used on its
/// streamer's media thread only.
class RtpEnpacker : public QObject
{
    Q_OBJECT

public:
    /// The largest RTP payload.
    static constexpr int MaxPayload = 988;

    RtpEnpacker(quint32 ssrc, quint16 sequenceNumber, quint32 timestamp, const CodecValues& payloadTypes,
        QObject* parent = nullptr);

    /// Packetises one frame of @p duration ms and emits every packet before it returns. An
    /// empty frame gives one packet holding a single zero byte. The timestamp advances by
    /// one frame of @p duration (a whole second for 0; a duration above 1000 ms advances by
    /// that many milliseconds of the clock).
    void pack(Codec::Type type, unsigned duration, const QByteArray& data);

    static bool isVideo(Codec::Type type) { return type == Codec::vp8 || type == Codec::vp9; }
    static int clockRate(Codec::Type type) { return Codec::clockRate(type); }
    /// The timestamp step of one frame of @p duration ms at @p type's clock.
    static quint32 timestampStep(Codec::Type type, unsigned duration);

Q_SIGNALS:
    void packed(const QByteArray& packet);

private:
    CodecValues m_payloadTypes;
    quint16 m_sequenceNumber;
    quint32 m_timestamp;
    quint32 m_ssrc;
};

} // namespace AV
