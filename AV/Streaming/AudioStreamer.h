#pragma once

#include "AV/Codecs/AudioFormat.h"
#include "AV/Codecs/AudioResampler.h"
#include "AV/Codecs/Codec.h"
#include "AV/Rtp/PacketFilter.h"

#include <QByteArray>
#include <QObject>

#include <memory>

namespace AV {

class IAudioDecoder;
class IAudioEncoder;
class RtpDepacker;
class RtpEnpacker;
class RtpHeader;

/// The codec and RTP pipeline of one call's audio. Outgoing: a block of PCM in the codec's
/// own format (defaultCodecFormat()) is encoded and packetised and leaves as packed().
/// Incoming: a datagram passes the packet filter, the depacketiser, the decoder of the
/// payload's codec and the resampler, and leaves as received() in the speaker's format.
/// Coders are made for the codec the traffic names and replaced when it changes.
///
/// Lives on its media object's thread; every internal connection is direct, so send() and
/// depack() run the whole pass before they return. Datagrams are data from the network:
/// empty, short, truncated, oversized or foreign ones are dropped without a read past them.
class AudioStreamer : public QObject
{
    Q_OBJECT

public:
    /// The longest silence block sendSilence() makes.
    static constexpr unsigned MaxSilenceMs = 1000;
    /// Consecutive old datagrams after which the filter starts over (the stream was reset).
    static constexpr quint64 OldPacketsBeforeReset = 10;
    /// A gap of at most this many packets in the sequence is concealed by the decoder; a
    /// longer one (a pause of the sender, a new stream) is not.
    static constexpr int MostConcealedPackets = 5;

    AudioStreamer(const AudioFormat& deviceFormat, const CodecValues& codecValues, QObject* parent = nullptr);
    ~AudioStreamer() override;

    /// The PCM format @p type consumes and produces: 8000 Hz mono 16-bit for G.711, 48000 Hz
    /// stereo float for Opus, all zeros (with a critical log line) for anything else.
    static AudioFormat defaultCodecFormat(Codec::Type type);

    /// A new SSRC, sequence number and timestamp, a new packetiser, depacketiser and filter.
    void reset();

    /// Encodes and packetises one block already in @p type's default format. Only muLaw,
    /// aLaw and opus are taken; another type logs and sends nothing.
    void send(Codec::Type type, const QByteArray& pcm);
    /// Sends @p durationMs of silence in @p type's format. A duration of 0 or above
    /// MaxSilenceMs sends nothing (logged).
    void sendSilence(Codec::Type type, unsigned durationMs);
    /// One received UDP datagram.
    void depack(const QByteArray& datagram);

    /// Whether @p datagram (with its header @p header) is RTP audio of a payload type that
    /// @p codecValues names, whole and not oversized: the only traffic a call takes.
    [[nodiscard]] static bool isNegotiatedRtp(
        const RtpHeader& header, const QByteArray& datagram, const CodecValues& codecValues);

    Codec::Type encoderCodec() const { return m_encoderCodec; }
    Codec::Type decoderCodec() const { return m_decoderCodec; }
    quint32 ssrc() const { return m_ssrc; }

Q_SIGNALS:
    /// One complete RTP packet ready for the socket.
    void packed(const QByteArray& packet);
    /// Decoded PCM in the device format.
    void received(const QByteArray& decodedData);

private Q_SLOTS:
    void encoded(const QByteArray& encodedData, unsigned duration);
    void depacked(Codec::Type type, const QByteArray& payload);
    void decoded(const QByteArray& decodedData);

private:
    bool isNegotiatedRtp(const RtpHeader& header, const QByteArray& datagram) const;
    bool initEncoder(Codec::Type type);
    bool initDecoder(Codec::Type type);

    AudioFormat m_deviceFormat;
    std::unique_ptr<PacketFilter> m_filter;
    std::unique_ptr<AudioResampler> m_resampler;
    RtpEnpacker* m_enpacker = nullptr;
    RtpDepacker* m_depacker = nullptr;
    Codec::Type m_encoderCodec = Codec::unspecified;
    Codec::Type m_decoderCodec = Codec::unspecified;
    CodecValues m_codecValues;
    IAudioEncoder* m_encoder = nullptr;
    IAudioDecoder* m_decoder = nullptr;
    quint64 m_oldPackets = 0;
    /// Packets missing just before the one being depacketised.
    int m_lost = 0;
    quint32 m_ssrc = 0;
};

} // namespace AV
