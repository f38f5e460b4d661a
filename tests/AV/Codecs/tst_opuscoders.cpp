// Opus coding as the call's streamer drives it: 20 ms of stereo float at 48000 Hz through
// the encoder and back, and the blocks and packets the library refuses.

#include "AV/Codecs/OpusAudioDecoder.h"
#include "AV/Codecs/OpusAudioEncoder.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>

using namespace AV;

namespace {

/// @p ms of a 440 Hz tone, stereo float at 48000 Hz.
QByteArray tone(int ms)
{
    // 48 frames to the millisecond: 20 ms are 960 frames, or 7680 bytes with two floats a frame.
    const int frames = 48 * ms;
    QByteArray bytes(frames * 2 * int(sizeof(float)), Qt::Uninitialized);
    auto* samples = reinterpret_cast<float*>(bytes.data());
    for (int i = 0; i < frames; ++i) {
        // Both channels get the same value. Every call starts again at phase zero and 20 ms hold
        // 8.8 periods, so blocks sent one after another do not join smoothly. The round trip
        // therefore compares loudness and not single samples.
        samples[2 * i] = samples[2 * i + 1] = float(0.3 * std::sin(2 * M_PI * 440 * i / 48000.0));
    }
    return bytes;
}

// The root mean square over all samples of both channels. For the tone with its peak of 0.3 it is
// about 0.21.
double level(const QByteArray& floats)
{
    const auto* samples = reinterpret_cast<const float*>(floats.constData());
    const int count = floats.size() / int(sizeof(float));
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += double(samples[i]) * samples[i];
    }
    // No samples count as silence, which also avoids a division by zero.
    return count ? std::sqrt(sum / count) : 0;
}

} // namespace

class tst_OpusCoders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void twentyMillisecondsRoundTrip();
    void blockOfNoFrameSizeIsRefused();
    void packetLongerThanTwentyMillisecondsIsRefused();
    void garbageIsRefused();
};

void tst_OpusCoders::twentyMillisecondsRoundTrip()
{
    OpusAudioEncoder encoder(48000, 2, 50000, QAudioFormat::Float);
    OpusAudioDecoder decoder(48000, 2, QAudioFormat::Float);
    QVERIFY(encoder.isValid() && decoder.isValid());
    QSignalSpy encoded(&encoder, &IAudioEncoder::encoded);
    QSignalSpy decoded(&decoder, &IAudioDecoder::decoded);
    // The first packets carry the codec's start-up; the tone is there by the fifth.
    for (int i = 0; i < 5; ++i) {
        encoder.encode(tone(20));
        // Every block gives exactly one packet before encode() returns; nothing is held back for
        // the next call.
        QCOMPARE(encoded.count(), i + 1);
        QCOMPARE(encoded.last().at(1).value<unsigned>(), 20u);
        const QByteArray packet = encoded.last().at(0).toByteArray();
        // The packet has to be smaller than the 7680 bytes that went in.
        QVERIFY(packet.size() > 0 && packet.size() < 7680);
        decoder.decode(packet);
        QCOMPARE(decoded.count(), i + 1);
        // The decoder gives a full 20 ms for each packet, the first ones included.
        QCOMPARE(decoded.last().at(0).toByteArray().size(), 7680);
    }
    const double expected = level(tone(20));
    // Only the fifth block is measured. The codec is lossy and delays the signal, so anything from
    // half to one and a half times the level passes.
    const double got = level(decoded.last().at(0).toByteArray());
    QVERIFY2(
        got > expected * 0.5 && got < expected * 1.5, qPrintable(QStringLiteral("%1 for %2").arg(got).arg(expected)));
    // The bitrate may change between blocks; the sixth block must still give a packet.
    encoder.setBitrate(24000);
    encoder.encode(tone(20));
    QCOMPARE(encoded.count(), 6);
}

void tst_OpusCoders::blockOfNoFrameSizeIsRefused()
{
    OpusAudioEncoder encoder(48000, 2, 50000, QAudioFormat::Float);
    QSignalSpy encoded(&encoder, &IAudioEncoder::encoded);
    QSignalSpy failed(&encoder, &IAudioEncoder::error);
    // 7000 bytes are 875 whole frames, about 18.2 ms. Opus codes fixed durations such as 10, 20 or
    // 40 ms, so the length is refused and not a cut frame.
    encoder.encode(tone(20).left(7000));
    QCOMPARE(encoded.count(), 0);
    QCOMPARE(failed.count(), 1);
    // libopus reports errors as negative numbers; the signal passes that number on, with a text as
    // its second argument.
    QVERIFY(failed.first().at(0).toInt() < 0);
    QVERIFY(!failed.first().at(1).toString().isEmpty());
}

void tst_OpusCoders::packetLongerThanTwentyMillisecondsIsRefused()
{
    OpusAudioEncoder encoder(48000, 2, 50000, QAudioFormat::Float);
    QSignalSpy encoded(&encoder, &IAudioEncoder::encoded);
    encoder.encode(tone(40));
    // The encoder takes 40 ms as one packet, so the limit of 20 ms tested here belongs to the
    // decoder.
    QCOMPARE(encoded.count(), 1);
    QCOMPARE(encoded.first().at(1).value<unsigned>(), 40u);
    OpusAudioDecoder decoder(48000, 2, QAudioFormat::Float);
    QSignalSpy decoded(&decoder, &IAudioDecoder::decoded);
    QSignalSpy failed(&decoder, &IAudioDecoder::error);
    decoder.decode(encoded.first().at(0).toByteArray());
    // The packet holds 1920 frames where 960 are accepted. It is refused as a whole, and its first
    // 20 ms are not handed out either.
    QCOMPARE(decoded.count(), 0);
    QCOMPARE(failed.count(), 1);
}

void tst_OpusCoders::garbageIsRefused()
{
    OpusAudioDecoder decoder(48000, 2, QAudioFormat::Float);
    QSignalSpy decoded(&decoder, &IAudioDecoder::decoded);
    QSignalSpy failed(&decoder, &IAudioDecoder::error);
    // A packet of code 3 announcing more frames than its bytes hold.
    decoder.decode(QByteArray::fromHex("fbff"));
    // One packet must lead to exactly one signal, whichever it is; the next line then requires it
    // to be the error.
    QCOMPARE(decoded.count() + failed.count(), 1);
    QCOMPARE(failed.count(), 1);
}

QTEST_GUILESS_MAIN(tst_OpusCoders)
#include "tst_opuscoders.moc"
