// G.711 A-law and mu-law: the reference values of both laws, the coders' block sizes and
// durations, a round trip within the laws' step size, and coders of another codec.

#include "AV/Codecs/G711.h"
#include "AV/Codecs/G711Decoder.h"
#include "AV/Codecs/G711Encoder.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

#include <cmath>

using namespace AV;

namespace {

// Lays the samples out as the coders take them: two bytes each, low byte first on every machine.
QByteArray pcm(const QVector<qint16>& samples)
{
    QByteArray bytes(samples.size() * 2, Qt::Uninitialized);
    for (int i = 0; i < samples.size(); ++i) {
        qToLittleEndian(samples.at(i), bytes.data() + 2 * i);
    }
    return bytes;
}

// The counterpart of pcm(); i counts samples, not bytes.
qint16 sampleAt(const QByteArray& bytes, int i)
{
    return qFromLittleEndian<qint16>(bytes.constData() + 2 * i);
}

} // namespace

class tst_G711 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void referenceValues_data();
    void referenceValues();
    void encoderTakesWholeSamplesAndTellsTheDuration_data();
    void encoderTakesWholeSamplesAndTellsTheDuration();
    void roundTripStaysWithinTheStep_data();
    void roundTripStaysWithinTheStep();
    void bitrateCannotBeSet();
    void otherCodecsGiveCodersThatProduceNothing();
    void clockRates();
};

void tst_G711::referenceValues_data()
{
    QTest::addColumn<int>("law");
    QTest::addColumn<int>("sample");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("decoded");
    // 0 and 1 fall into the same mu-law step and share code 0xFF, while -1 gets 0x7E, the first
    // step below zero. The second code for zero, 0x7F, is in no row and is checked in
    // referenceValues().
    QTest::newRow("mu-law 0") << int(Codec::muLaw) << 0 << 0xFF << 0;
    QTest::newRow("mu-law 1") << int(Codec::muLaw) << 1 << 0xFF << 0;
    QTest::newRow("mu-law -1") << int(Codec::muLaw) << -1 << 0x7E << -8;
    // The largest mu-law level is 32124, so both ends of the 16-bit range come back smaller. Their
    // codes 0x80 and 0x00 differ in the sign bit alone.
    QTest::newRow("mu-law top") << int(Codec::muLaw) << 32767 << 0x80 << 32124;
    QTest::newRow("mu-law bottom") << int(Codec::muLaw) << -32768 << 0x00 << -32124;
    // A-law has no level for zero: 0 decodes to 8 and -1 to -8, the two smallest levels.
    QTest::newRow("A-law 0") << int(Codec::aLaw) << 0 << 0xD5 << 8;
    QTest::newRow("A-law -1") << int(Codec::aLaw) << -1 << 0x55 << -8;
    QTest::newRow("A-law top") << int(Codec::aLaw) << 32767 << 0xAA << 32256;
    QTest::newRow("A-law bottom") << int(Codec::aLaw) << -32768 << 0x2A << -32256;
}

void tst_G711::referenceValues()
{
    QFETCH(int, law);
    QFETCH(int, sample);
    QFETCH(int, code);
    QFETCH(int, decoded);
    const bool alaw = law == Codec::aLaw;
    QCOMPARE(int(alaw ? G711::linear2alaw(qint16(sample)) : G711::linear2ulaw(qint16(sample))), code);
    // Decoding starts from the expected code and not from the encoder's result, so each direction
    // is checked on its own.
    QCOMPARE(int(alaw ? G711::alaw2linear(quint8(code)) : G711::ulaw2linear(quint8(code))), decoded);
    QCOMPARE(int(G711::ulaw2linear(0x7F)), 0);

    // The coders' tables give the same.
    G711Encoder encoder { Codec::Type(law) };
    // The spy has to exist before encode(), because the signal is sent during that call.
    QSignalSpy encoded(&encoder, &IAudioEncoder::encoded);
    encoder.encode(pcm({ qint16(sample) }));
    QCOMPARE(quint8(encoded.first().first().toByteArray().at(0)), quint8(code));
    G711Decoder decoder { Codec::Type(law) };
    QSignalSpy decodedSpy(&decoder, &IAudioDecoder::decoded);
    decoder.decode(QByteArray(1, char(code)));
    // Both signals carry the coded or decoded bytes as their first argument.
    QCOMPARE(int(sampleAt(decodedSpy.first().first().toByteArray(), 0)), decoded);
}

void tst_G711::encoderTakesWholeSamplesAndTellsTheDuration_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("encoded");
    QTest::addColumn<unsigned>("duration");
    // 320 bytes are 160 samples of 16 bits, each coded to one byte; 160 / 8000 s are 20 ms.
    QTest::newRow("20 ms") << 320 << 160 << 20u;
    // Half a sample at the end is dropped and adds nothing to the duration.
    QTest::newRow("odd last byte") << 321 << 160 << 20u;
    // An empty block still sends its signal, with no bytes and a duration of 0, as the count of 1
    // in the test requires.
    QTest::newRow("empty") << 0 << 0 << 0u;
}

void tst_G711::encoderTakesWholeSamplesAndTellsTheDuration()
{
    QFETCH(int, bytes);
    QFETCH(int, encoded);
    QFETCH(unsigned, duration);
    G711Encoder encoder(Codec::muLaw);
    QVERIFY(encoder.isValid());
    QSignalSpy spy(&encoder, &IAudioEncoder::encoded);
    encoder.encode(QByteArray(bytes, '\x10'));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(0).toByteArray().size(), encoded);
    QCOMPARE(spy.first().at(1).value<unsigned>(), duration);

    G711Decoder decoder(Codec::muLaw);
    QSignalSpy decoded(&decoder, &IAudioDecoder::decoded);
    decoder.decode(spy.first().at(0).toByteArray());
    // Each code byte becomes one 16-bit sample, so the odd byte of a 321-byte block does not come
    // back: 320 bytes are decoded.
    QCOMPARE(decoded.first().first().toByteArray().size(), 2 * encoded);
}

void tst_G711::roundTripStaysWithinTheStep_data()
{
    QTest::addColumn<int>("law");
    QTest::newRow("mu-law") << int(Codec::muLaw);
    QTest::newRow("A-law") << int(Codec::aLaw);
}

void tst_G711::roundTripStaysWithinTheStep()
{
    QFETCH(int, law);
    // A 440 Hz tone of 20 ms at 8000 Hz.
    QVector<qint16> tone;
    for (int i = 0; i < 160; ++i) {
        // A peak of 12000 stays well below the top level of either law, so the tone is not
        // clipped.
        tone.append(qint16(12000 * std::sin(2 * M_PI * 440 * i / 8000.0)));
    }
    G711Encoder encoder { Codec::Type(law) };
    G711Decoder decoder { Codec::Type(law) };
    QSignalSpy decoded(&decoder, &IAudioDecoder::decoded);
    // Both coders live in the test's thread, so the connection is direct and decode() runs inside
    // encode(). That is why the decoded block can be read as soon as encode() returns.
    connect(&encoder, &IAudioEncoder::encoded, &decoder, [&decoder](const QByteArray& data) { decoder.decode(data); });
    encoder.encode(pcm(tone));
    QCOMPARE(decoded.count(), 1);
    const QByteArray out = decoded.first().first().toByteArray();
    for (int i = 0; i < tone.size(); ++i) {
        // The step of the laws grows with the level: at most a sixteenth of it plus the
        // smallest step.
        const int error = std::abs(sampleAt(out, i) - tone.at(i));
        // A sample of 12000 may be off by 12000 / 16 + 16 = 766, a sample of 0 by 16, which covers
        // A-law's 8 for silence.
        QVERIFY2(error <= std::abs(tone.at(i)) / 16 + 16,
            qPrintable(QStringLiteral("sample %1: %2 for %3").arg(i).arg(sampleAt(out, i)).arg(tone.at(i))));
    }
}

void tst_G711::bitrateCannotBeSet()
{
    G711Encoder encoder(Codec::aLaw);
    QTest::ignoreMessage(QtCriticalMsg, "Bitrate setting for G.711 codec is not possible!");
    encoder.setBitrate(64000);
    // The refused setting leaves the encoder usable.
    QVERIFY(encoder.isValid());
}

void tst_G711::otherCodecsGiveCodersThatProduceNothing()
{
    // The constructor prints the message, so it has to be announced before the encoder exists.
    QTest::ignoreMessage(
        QtCriticalMsg, QRegularExpression(QStringLiteral("G711Encoder only supports aLaw and muLaw codecs!")));
    G711Encoder encoder(Codec::opus);
    QVERIFY(!encoder.isValid());
    QSignalSpy encoded(&encoder, &IAudioEncoder::encoded);
    // A full 20 ms block, which a valid encoder would code; the codec alone is the reason that no
    // signal comes.
    encoder.encode(QByteArray(320, '\0'));
    QCOMPARE(encoded.count(), 0);

    QTest::ignoreMessage(
        QtCriticalMsg, QRegularExpression(QStringLiteral("G711Decoder only supports aLaw and muLaw codecs!")));
    G711Decoder decoder(Codec::vp8);
    QVERIFY(!decoder.isValid());
    QSignalSpy decoded(&decoder, &IAudioDecoder::decoded);
    // Likewise a full block, of 160 codes.
    decoder.decode(QByteArray(160, '\0'));
    QCOMPARE(decoded.count(), 0);
}

void tst_G711::clockRates()
{
    QCOMPARE(Codec::clockRate(Codec::muLaw), 8000);
    QCOMPARE(Codec::clockRate(Codec::opus), 48000);
    // Video uses the 90000 Hz clock of RTP and not a sample rate.
    QCOMPARE(Codec::clockRate(Codec::vp8), 90000);
    // An unspecified codec has a rate of 0, so code that divides by the rate has to check for it.
    QCOMPARE(Codec::clockRate(Codec::unspecified), 0);
}

QTEST_GUILESS_MAIN(tst_G711)
#include "tst_g711.moc"
