// The audio streamer: blocks of PCM through the coders and the packetiser to RTP packets,
// and datagrams back through the filter, the depacketiser, the decoder and the resampler.

#include "../Support/ToneGaps.h"
#include "AV/Rtp/RtpHeader.h"
#include "AV/Streaming/AudioStreamer.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>

using namespace AV;

namespace {

const CodecValues Map { { Codec::muLaw, 0 }, { Codec::aLaw, 8 }, { Codec::opus, 110 } };
const AudioFormat Speaker { QAudioFormat::Float, 48000, 2 };

/// @p ms of a 440 Hz sine at half scale in @p format, starting at sample @p offset.
QByteArray sine(const AudioFormat& format, int ms, qint64 offset = 0)
{
    const int frames = format.sampleRate * ms / 1000;
    QByteArray data;
    data.reserve(frames * format.channelCount * format.bytesPerSample());
    for (int i = 0; i < frames; ++i) {
        const double value = 0.5 * std::sin(2 * M_PI * 440 * double(offset + i) / format.sampleRate);
        for (int c = 0; c < format.channelCount; ++c) {
            if (format.sampleType == QAudioFormat::Float) {
                const float sample = float(value);
                data.append(reinterpret_cast<const char*>(&sample), 4);
            } else {
                const auto sample = qint16(std::lround(value * 32767));
                data.append(reinterpret_cast<const char*>(&sample), 2);
            }
        }
    }
    return data;
}

/// The RMS of float samples (0..1).
double floatRms(const QByteArray& data)
{
    const auto* samples = reinterpret_cast<const float*>(data.constData());
    const int count = data.size() / 4;
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += double(samples[i]) * samples[i];
    }
    return count ? std::sqrt(sum / count) : 0;
}

QByteArray rtp(int payloadType, quint16 sequence, quint32 timestamp, int payloadBytes = 160)
{
    return RtpHeader(false, payloadType, sequence, timestamp, 0x1234).toByteArray() + QByteArray(payloadBytes, '\xFF');
}

/// Two streamers, the first's packets fed into the second.
struct Line
{
    AudioStreamer sender { Speaker, Map };
    AudioStreamer receiver { Speaker, Map };
    QSignalSpy packets { &sender, &AudioStreamer::packed };
    QSignalSpy decoded { &receiver, &AudioStreamer::received };
    Line() { QObject::connect(&sender, &AudioStreamer::packed, &receiver, &AudioStreamer::depack); }
};

} // namespace

class tst_AudioStreamer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void speechPassesThroughEachCodec_data();
    void speechPassesThroughEachCodec();
    void lostPacketsAreMadeUpByTheCodec_data();
    void lostPacketsAreMadeUpByTheCodec();
    void silenceIsTheCodecsZero();
    void silenceOfNoLengthOrOverASecondSendsNothing_data();
    void silenceOfNoLengthOrOverASecondSendsNothing();
    void unsupportedCodecSendsNothing();
    void changingTheCodecReplacesTheEncoder();
    void elevenOldDatagramsStartTheFilterOver();
    void hostileDatagramsAreDroppedAndMoveNothing_data();
    void hostileDatagramsAreDroppedAndMoveNothing();
};

void tst_AudioStreamer::speechPassesThroughEachCodec_data()
{
    QTest::addColumn<int>("codec");
    QTest::addColumn<int>("payloadType");
    QTest::addColumn<int>("payloadBytes");
    QTest::newRow("mu-law") << int(Codec::muLaw) << 0 << 160;
    QTest::newRow("A-law") << int(Codec::aLaw) << 8 << 160;
    QTest::newRow("Opus") << int(Codec::opus) << 110 << -1;
}

void tst_AudioStreamer::speechPassesThroughEachCodec()
{
    QFETCH(int, codec);
    QFETCH(int, payloadType);
    QFETCH(int, payloadBytes);
    const auto type = Codec::Type(codec);
    const AudioFormat format = AudioStreamer::defaultCodecFormat(type);
    Line line;

    // Given one second of tone in 20 ms blocks
    const int blocks = 50;
    for (int i = 0; i < blocks; ++i) {
        line.sender.send(type, sine(format, 20, qint64(i) * format.sampleRate / 50));
    }

    // Then every block left as one packet of the negotiated payload type, numbered in order
    QCOMPARE(line.packets.count(), blocks);
    const RtpHeader first = RtpHeader::fromByteArray(line.packets.first().first().toByteArray());
    for (int i = 0; i < blocks; ++i) {
        const QByteArray packet = line.packets.at(i).first().toByteArray();
        const RtpHeader header = RtpHeader::fromByteArray(packet);
        QCOMPARE(header.payloadType(), payloadType);
        QCOMPARE(header.ssrc(), line.sender.ssrc());
        QCOMPARE(header.sequenceNumber(), quint16(first.sequenceNumber() + i));
        QCOMPARE(header.timestamp(), first.timestamp() + quint32(i) * quint32(Codec::clockRate(type) / 50));
        if (payloadBytes > 0) {
            QCOMPARE(packet.size() - 12, payloadBytes);
        }
    }
    // And every packet came back as 20 ms in the speaker's format, the tone's level kept
    // (Opus needs a few packets to settle)
    QCOMPARE(line.decoded.count(), blocks);
    const int speakerBlock = Speaker.sampleRate / 50 * Speaker.channelCount * Speaker.bytesPerSample();
    QByteArray settled;
    for (int i = 0; i < blocks; ++i) {
        const QByteArray pcm = line.decoded.at(i).first().toByteArray();
        QCOMPARE(pcm.size(), speakerBlock);
        if (i >= 10) {
            settled += pcm;
        }
    }
    const double expected = 0.5 / std::sqrt(2.0);
    QVERIFY2(std::abs(floatRms(settled) - expected) < 0.1 * expected, qPrintable(QString::number(floatRms(settled))));
    QCOMPARE(line.receiver.decoderCodec(), type);
}

void tst_AudioStreamer::lostPacketsAreMadeUpByTheCodec_data()
{
    QTest::addColumn<int>("codec");
    QTest::addColumn<int>("lost"); // packets lost from the 25th on
    QTest::addColumn<int>("blocks"); // 20 ms blocks that reach the speaker of 50 sent
    QTest::newRow("Opus, one lost") << int(Codec::opus) << 1 << 50;
    QTest::newRow("Opus, five lost") << int(Codec::opus) << 5 << 50;
    // A longer silence of the sender is no loss to make up
    QTest::newRow("Opus, six lost") << int(Codec::opus) << 6 << 44;
    // G.711 has no concealment of its own: the speaker's queue covers it
    QTest::newRow("mu-law, one lost") << int(Codec::muLaw) << 1 << 49;
}

void tst_AudioStreamer::lostPacketsAreMadeUpByTheCodec()
{
    QFETCH(int, codec);
    QFETCH(int, lost);
    QFETCH(int, blocks);
    const auto type = Codec::Type(codec);
    const AudioFormat format = AudioStreamer::defaultCodecFormat(type);
    AudioStreamer sender { Speaker, Map };
    AudioStreamer receiver { Speaker, Map };
    QSignalSpy decoded(&receiver, &AudioStreamer::received);
    int sent = 0;
    connect(&sender, &AudioStreamer::packed, &receiver, [&](const QByteArray& packet) {
        if (sent < 25 || sent >= 25 + lost) {
            receiver.depack(packet);
        }
        ++sent;
    });
    for (int i = 0; i < 50; ++i) {
        sender.send(type, sine(format, 20, qint64(i) * format.sampleRate / 50));
    }
    QCOMPARE(decoded.count(), blocks);
    if (type == Codec::opus && lost == 1) {
        // The tone goes on through the lost packet (rebuilt from the next one's redundancy)
        std::vector<float> left;
        for (int i = 10; i < decoded.count(); ++i) {
            const QByteArray pcm = decoded.at(i).first().toByteArray();
            const auto* samples = reinterpret_cast<const float*>(pcm.constData());
            for (int f = 0; f < pcm.size() / 8; ++f) {
                left.push_back(samples[2 * f]);
            }
        }
        const TestSupport::ToneGaps gaps = TestSupport::toneGaps(left, Speaker.sampleRate);
        QCOMPARE(gaps.count, 0);
        QVERIFY(gaps.toneMs > 790);
    }
}

void tst_AudioStreamer::silenceIsTheCodecsZero()
{
    AudioStreamer streamer(Speaker, Map);
    QSignalSpy packets(&streamer, &AudioStreamer::packed);
    streamer.sendSilence(Codec::aLaw, 20);
    QCOMPARE(packets.count(), 1);
    const QByteArray packet = packets.first().first().toByteArray();
    QCOMPARE(RtpHeader::fromByteArray(packet).payloadType(), 8);
    QCOMPARE(packet.mid(12), QByteArray(160, '\xD5'));

    streamer.sendSilence(Codec::opus, 20);
    QCOMPARE(packets.count(), 2);
    QCOMPARE(RtpHeader::fromByteArray(packets.last().first().toByteArray()).payloadType(), 110);
}

void tst_AudioStreamer::silenceOfNoLengthOrOverASecondSendsNothing_data()
{
    QTest::addColumn<unsigned>("duration");
    QTest::newRow("zero") << 0u;
    QTest::newRow("just over a second") << 1001u;
    QTest::newRow("the largest") << std::numeric_limits<unsigned>::max();
}

void tst_AudioStreamer::silenceOfNoLengthOrOverASecondSendsNothing()
{
    QFETCH(unsigned, duration);
    AudioStreamer streamer(Speaker, Map);
    QSignalSpy packets(&streamer, &AudioStreamer::packed);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Silence of .* ms is outside 1 to 1000 ms"));
    streamer.sendSilence(Codec::muLaw, duration);
    QCOMPARE(packets.count(), 0);
    // A second of silence is the longest taken: 8000 samples in 8000 bytes
    streamer.sendSilence(Codec::muLaw, 1000);
    QCOMPARE(packets.count(), 9);
}

void tst_AudioStreamer::unsupportedCodecSendsNothing()
{
    AudioStreamer streamer(Speaker, Map);
    QSignalSpy packets(&streamer, &AudioStreamer::packed);
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Assertion Failed!.*"));
    QTest::ignoreMessage(QtCriticalMsg, "Codec vp8 is not supported");
    QTest::ignoreMessage(QtCriticalMsg, "Unable to encode audio data, encoder initialized with error!");
    streamer.send(Codec::vp8, QByteArray(320, '\0'));
    QCOMPARE(packets.count(), 0);
    QCOMPARE(streamer.encoderCodec(), Codec::unspecified);
}

void tst_AudioStreamer::changingTheCodecReplacesTheEncoder()
{
    AudioStreamer streamer(Speaker, Map);
    QSignalSpy packets(&streamer, &AudioStreamer::packed);
    streamer.send(Codec::opus, sine(AudioStreamer::defaultCodecFormat(Codec::opus), 20));
    QCOMPARE(streamer.encoderCodec(), Codec::opus);
    QTest::ignoreMessage(QtInfoMsg, "Audio encoder type did not match, creating the correct encoder...");
    QTest::ignoreMessage(QtInfoMsg, "Creating audio encoder muLaw ...");
    QTest::ignoreMessage(QtInfoMsg, "Audio encoder muLaw was created successfully");
    streamer.send(Codec::muLaw, sine(AudioStreamer::defaultCodecFormat(Codec::muLaw), 20));
    QCOMPARE(streamer.encoderCodec(), Codec::muLaw);
    QCOMPARE(packets.count(), 2);
    QCOMPARE(RtpHeader::fromByteArray(packets.last().first().toByteArray()).payloadType(), 0);
}

void tst_AudioStreamer::elevenOldDatagramsStartTheFilterOver()
{
    AudioStreamer streamer(Speaker, Map);
    QSignalSpy decoded(&streamer, &AudioStreamer::received);
    streamer.depack(rtp(0, 1000, 160000));
    QCOMPARE(decoded.count(), 1);
    // Ten old datagrams are dropped and the filter kept
    for (int i = 0; i < 10; ++i) {
        streamer.depack(rtp(0, quint16(900 + i), 100000));
    }
    QCOMPARE(decoded.count(), 1);
    // The eleventh is dropped too, and renews the filter
    streamer.depack(rtp(0, 910, 100000));
    QCOMPARE(decoded.count(), 1);
    // So the twelfth is taken whatever its numbers
    streamer.depack(rtp(0, 5, 10));
    QCOMPARE(decoded.count(), 2);
    // An empty datagram changes nothing, not even the count of old ones
    streamer.depack(QByteArray());
    QCOMPARE(decoded.count(), 2);
}

void tst_AudioStreamer::hostileDatagramsAreDroppedAndMoveNothing_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QByteArray csrcPastEnd = rtp(0, 60000, 4000000000u, 4);
    csrcPastEnd[0] = char(0x8F); // fifteen CSRC words announced, none there
    QByteArray version1 = rtp(0, 60000, 4000000000u);
    version1[0] = char(0x40);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one byte") << QByteArray(1, '\x80');
    QTest::newRow("a header of 11 bytes") << rtp(0, 60000, 4000000000u).left(11);
    QTest::newRow("a header without payload") << rtp(0, 60000, 4000000000u, 0);
    QTest::newRow("a CSRC list past the end") << csrcPastEnd;
    QTest::newRow("version 1") << version1;
    QTest::newRow("a payload type not negotiated") << rtp(96, 60000, 4000000000u);
    QTest::newRow("the UDP maximum") << rtp(0, 60000, 4000000000u, 65507 - 12);
    QTest::newRow("text") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
}

void tst_AudioStreamer::hostileDatagramsAreDroppedAndMoveNothing()
{
    QFETCH(QByteArray, datagram);
    AudioStreamer streamer(Speaker, Map);
    QSignalSpy decoded(&streamer, &AudioStreamer::received);
    streamer.depack(rtp(0, 100, 16000));
    QCOMPARE(decoded.count(), 1);

    streamer.depack(datagram);
    QCOMPARE(decoded.count(), 1);
    // The filter did not move: the next packet of the stream is still taken
    streamer.depack(rtp(0, 101, 16160));
    QCOMPARE(decoded.count(), 2);
}

QTEST_GUILESS_MAIN(tst_AudioStreamer)
#include "tst_audiostreamer.moc"
