// The resampler between the coders' formats and the speaker's: identical formats pass
// through, G.711 output is held up to the speaker's rate, Opus output averaged down.

#include "AV/Codecs/AudioResampler.h"

#include <QtEndian>
#include <QtTest>

#include <cstring>

using namespace AV;

namespace {

// The three fields are sample type, sample rate in Hz and channel count.
const AudioFormat G711 { QAudioFormat::SignedInt, 8000, 1 };
const AudioFormat Opus { QAudioFormat::Float, 48000, 2 };
const AudioFormat Speaker8k { QAudioFormat::Float, 8000, 2 };

QVector<float> floats(const QByteArray& bytes)
{
    // The integer division drops trailing bytes that do not fill a float, and memcpy then copies
    // whole values without relying on how the byte array is aligned.
    QVector<float> values(bytes.size() / int(sizeof(float)));
    std::memcpy(values.data(), bytes.constData(), size_t(values.size()) * sizeof(float));
    return values;
}

QByteArray fromFloats(const QVector<float>& values)
{
    return QByteArray(reinterpret_cast<const char*>(values.constData()), values.size() * int(sizeof(float)));
}

} // namespace

class tst_AudioResampler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void identicalFormatsPassThrough();
    void g711IsHeldUpToTheSpeakersRate();
    void opusIsAveragedDownToTheSpeakersRate();
    void blocksOfNoWholeFrameGiveNothing();
};

void tst_AudioResampler::identicalFormatsPassThrough()
{
    // 7680 bytes are 960 frames of two 4-byte floats, which is 20 ms at 48000 Hz.
    const QByteArray block(7680, '\x01');
    const QByteArray out = AudioResampler(Opus, Opus).resample(block);
    QCOMPARE(out, block);
    QCOMPARE(out.constData(), block.constData()); // shared, not copied
}

void tst_AudioResampler::g711IsHeldUpToTheSpeakersRate()
{
    QByteArray block(320, Qt::Uninitialized);
    // The samples climb from -8000 to 7900 in steps of 100, so every one is different and a held
    // or skipped sample shows up at once.
    for (int i = 0; i < 160; ++i) {
        qToLittleEndian<qint16>(qint16(i * 100 - 8000), block.data() + 2 * i);
    }
    const QVector<float> out = floats(AudioResampler(G711, Opus).resample(block));
    // 160 samples times 48000 / 8000 give 960 frames, each with two channels.
    QCOMPARE(out.size(), 960 * 2);
    for (int frame = 0; frame < 960; ++frame) {
        // The integer division holds every input sample for six output frames: frames 0 to 5
        // expect -8000 / 32768, frame 6 starts with -7900 / 32768. The mono sample goes to both
        // channels.
        const float expected = float((frame / 6) * 100 - 8000) / 32768.0f;
        QCOMPARE(out.at(2 * frame), expected);
        QCOMPARE(out.at(2 * frame + 1), expected);
    }
}

void tst_AudioResampler::opusIsAveragedDownToTheSpeakersRate()
{
    QVector<float> in;
    // The right channel is 0.002 above the left, so averaging the channels adds 0.001 to the
    // frame's own value.
    for (int frame = 0; frame < 960; ++frame) {
        in << float(frame) / 1000.0f << float(frame) / 1000.0f + 0.002f;
    }
    const QVector<float> out = floats(AudioResampler(Opus, Speaker8k).resample(fromFloats(in)));
    QCOMPARE(out.size(), 160 * 2);
    // The first is frame 0 alone, the second the mean of frames 1 to 6.
    QCOMPARE(out.at(0), 0.001f);
    // The mean of 1 to 6 is 3.5, which gives 0.0035 plus 0.001, or 0.0045. Summing floats rounds,
    // hence the tolerance.
    QVERIFY(qAbs(out.at(2) - (3.5f / 1000.0f + 0.001f)) < 1e-6f);
    QCOMPARE(out.at(2), out.at(3));
}

void tst_AudioResampler::blocksOfNoWholeFrameGiveNothing()
{
    // One byte is half of a 16-bit sample.
    QVERIFY(AudioResampler(G711, Opus).resample(QByteArray(1, '\x7f')).isEmpty());
    // A stereo float frame takes 8 bytes, so 7 are one short.
    QVERIFY(AudioResampler(Opus, Speaker8k).resample(QByteArray(7, '\x7f')).isEmpty());
    // With no channels a frame has a size of zero, so even 8 bytes hold no frame, and the result
    // has to be empty here too.
    QVERIFY(
        AudioResampler(AudioFormat { QAudioFormat::SignedInt, 8000, 0 }, Opus).resample(QByteArray(8, '\0')).isEmpty());
}

QTEST_GUILESS_MAIN(tst_AudioResampler)
#include "tst_audioresampler.moc"
