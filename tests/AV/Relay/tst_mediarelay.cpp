// The test server's media relay between two ends of a call: the descriptions it rewrites to
// its own ports, what it forwards through its knobs (loss, delay, duplication, reordering),
// and the hostile datagrams it injects, each time as a call's audio streamer receives them.

#include "AV/Rtp/RtpHeader.h"
#include "AV/Streaming/AudioStreamer.h"

#include <XimssTestServer/MediaRelay.h>

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QUdpSocket>
#include <QtTest>

using AV::AudioStreamer;
using XimssTest::MediaRelay;
using XimssTest::XmlElement;

namespace {

const CodecValues Map { { Codec::muLaw, 0 }, { Codec::aLaw, 8 }, { Codec::opus, 110 } };
const AV::AudioFormat Speaker { QAudioFormat::Float, 48000, 2 };
const QString CallId = QStringLiteral("call-1");

XmlElement description(quint16 port)
{
    return XmlElement::parse(QStringLiteral(
        "<sdp ip=\"-\" origUser=\"-\" sessionID=\"1\" sessionVersion=\"2\" origIP=\"[127.0.0.1]\" subject=\"-\">"
        "<media media=\"audio\" ip=\"[127.0.0.1]:%1\" protocol=\"RTP/AVP\" direction=\"sendrecv\">"
        "<codec id=\"0\" name=\"PCMU/8000/1\"/></media></sdp>")
                                 .arg(port));
}

quint16 audioPortOf(const XmlElement& sdp)
{
    const XmlElement* media = sdp.firstChild(QStringLiteral("media"));
    const QString ip = media ? media->attribute(QStringLiteral("ip")) : QString();
    return quint16(ip.section(QLatin1Char(':'), -1).toUInt());
}

/// One end of the call: a socket and the streamer that decodes what arrives.
struct End
{
    QUdpSocket socket;
    AudioStreamer streamer { Speaker, Map };
    QSignalSpy decoded { &streamer, &AudioStreamer::received };
    quint64 datagrams = 0;
    End()
    {
        socket.bind(QHostAddress(QHostAddress::LocalHost), 0);
        QObject::connect(&socket, &QUdpSocket::readyRead, [this]() {
            while (socket.hasPendingDatagrams()) {
                ++datagrams;
                streamer.depack(socket.receiveDatagram().data());
            }
        });
    }
    quint16 port() const { return socket.localPort(); }
};

/// A call through the relay: alice the caller, bob the callee, each sending to the port the
/// relay wrote into the description it got.
struct Call
{
    MediaRelay relay;
    End alice;
    End bob;
    quint16 bobSendsTo = 0;
    quint16 aliceSendsTo = 0;
    AudioStreamer aliceSender { Speaker, Map };
    Call(const MediaRelay::Knobs& knobs = {})
    {
        relay.setKnobs(knobs);
        bobSendsTo = audioPortOf(relay.rewriteOffer(CallId, description(alice.port())));
        aliceSendsTo = audioPortOf(relay.rewriteAnswer(CallId, description(bob.port())));
        QObject::connect(&aliceSender, &AudioStreamer::packed, [this](const QByteArray& packet) {
            alice.socket.writeDatagram(packet, QHostAddress(QHostAddress::LocalHost), aliceSendsTo);
        });
    }
    /// Alice sends @p frames 20 ms frames of G.711.
    void aliceSends(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            aliceSender.send(Codec::muLaw, QByteArray(320, char(i % 7)));
            if (i % 25 == 24) {
                QTest::qWait(1); // lets the relay's thread of events read before the buffers fill
            }
        }
    }
};

} // namespace

class tst_MediaRelay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void descriptionsNameTheRelaysPorts();
    void everyFrameArrivesWithoutKnobs();
    void atFivePercentLossAtLeast94PercentOfFramesPlay();
    void duplicatesAndReorderedDatagramsPlayAtMostOnce();
    void delayHoldsEveryDatagramBack();
    void hostileDatagramsAreDroppedAndTheStreamGoesOn();
    void endingTheCallClosesItsPorts();
};

void tst_MediaRelay::descriptionsNameTheRelaysPorts()
{
    Call call;
    QVERIFY(call.bobSendsTo != 0 && call.aliceSendsTo != 0);
    QVERIFY(call.bobSendsTo != call.alice.port());
    QVERIFY(call.aliceSendsTo != call.bob.port());
    QCOMPARE(call.relay.port(CallId, MediaRelay::Side::Caller), call.aliceSendsTo);
    QCOMPARE(call.relay.port(CallId, MediaRelay::Side::Callee), call.bobSendsTo);
    // The rest of the description is kept
    const XmlElement offer = call.relay.rewriteAnswer(CallId, description(call.bob.port()));
    QCOMPARE(offer.attribute(QStringLiteral("sessionID")), QStringLiteral("1"));
    QCOMPARE(offer.firstChild(QStringLiteral("media"))->children().size(), 1);
    // A description without media passes unchanged
    const XmlElement bare = XmlElement::parse(QStringLiteral("<sdp sessionID=\"3\"/>"));
    QCOMPARE(call.relay.rewriteAnswer(CallId, bare).toXml(), bare.toXml());
}

void tst_MediaRelay::everyFrameArrivesWithoutKnobs()
{
    Call call;
    call.aliceSends(200);
    QTRY_COMPARE_WITH_TIMEOUT(call.bob.decoded.count(), 200, 10000);
    // And the other way
    AudioStreamer bobSender(Speaker, Map);
    connect(&bobSender, &AudioStreamer::packed, [&](const QByteArray& packet) {
        call.bob.socket.writeDatagram(packet, QHostAddress(QHostAddress::LocalHost), call.bobSendsTo);
    });
    for (int i = 0; i < 50; ++i) {
        bobSender.send(Codec::muLaw, QByteArray(320, '\x01'));
    }
    QTRY_COMPARE_WITH_TIMEOUT(call.alice.decoded.count(), 50, 10000);
    QCOMPARE(call.relay.counts().forwarded, quint64(250));
}

void tst_MediaRelay::atFivePercentLossAtLeast94PercentOfFramesPlay()
{
    MediaRelay::Knobs knobs;
    knobs.loss = 0.05;
    knobs.seed = 7;
    Call call(knobs);
    const int frames = 1000;
    call.aliceSends(frames);
    QTRY_COMPARE_WITH_TIMEOUT(call.relay.counts().received, quint64(frames), 10000);
    const MediaRelay::Counts counts = call.relay.counts();
    QTRY_COMPARE_WITH_TIMEOUT(call.bob.datagrams, counts.forwarded, 10000);
    QVERIFY2(counts.dropped > 0, "the knob dropped nothing");
    QVERIFY2(call.bob.decoded.count() >= frames * 94 / 100,
        qPrintable(QStringLiteral("%1 of %2 frames played").arg(call.bob.decoded.count()).arg(frames)));
}

void tst_MediaRelay::duplicatesAndReorderedDatagramsPlayAtMostOnce()
{
    MediaRelay::Knobs knobs;
    knobs.duplicate = 0.2;
    knobs.reorder = 0.1;
    knobs.seed = 3;
    Call call(knobs);
    const int frames = 300;
    call.aliceSends(frames);
    QTRY_COMPARE_WITH_TIMEOUT(call.relay.counts().received, quint64(frames), 10000);
    const MediaRelay::Counts counts = call.relay.counts();
    QVERIFY(counts.duplicated > 0 && counts.reordered > 0);
    QTRY_COMPARE_WITH_TIMEOUT(call.bob.datagrams, counts.forwarded, 10000);
    // A duplicate or a datagram overtaken by its successor is old to the filter: it never plays
    // twice, and everything else plays
    QCOMPARE(quint64(call.bob.decoded.count()), quint64(frames) - counts.reordered);
}

void tst_MediaRelay::delayHoldsEveryDatagramBack()
{
    MediaRelay::Knobs knobs;
    knobs.delayMs = 150;
    knobs.jitterMs = 20;
    Call call(knobs);
    QElapsedTimer clock;
    clock.start();
    call.aliceSends(1);
    QVERIFY(call.bob.decoded.wait(5000));
    QVERIFY2(clock.elapsed() >= 150, qPrintable(QString::number(clock.elapsed())));
}

void tst_MediaRelay::hostileDatagramsAreDroppedAndTheStreamGoesOn()
{
    Call call;
    call.aliceSends(10);
    QTRY_COMPARE_WITH_TIMEOUT(call.bob.decoded.count(), 10, 10000);
    // Hostile datagrams from the relay's own port: the address and port bob hears alice from
    const QVector<QByteArray> hostile = MediaRelay::hostileDatagrams(0);
    for (const QByteArray& datagram : hostile) {
        QVERIFY(call.relay.inject(CallId, MediaRelay::Side::Callee, datagram));
    }
    call.aliceSends(10);
    QTRY_COMPARE_WITH_TIMEOUT(call.bob.decoded.count(), 20, 10000);
    // (the largest UDP datagram does not fit into one on every system: those that arrived)
    QTRY_VERIFY_WITH_TIMEOUT(call.bob.datagrams >= quint64(20 + hostile.size() - 1), 10000);
    QCOMPARE(call.bob.decoded.count(), 20);
    QCOMPARE(call.relay.counts().injected, quint64(hostile.size()));
}

void tst_MediaRelay::endingTheCallClosesItsPorts()
{
    Call call;
    const quint16 port = call.aliceSendsTo;
    call.relay.endCall(CallId);
    QCOMPARE(call.relay.port(CallId, MediaRelay::Side::Caller), quint16(0));
    QVERIFY(!call.relay.inject(CallId, MediaRelay::Side::Callee, QByteArray("x")));
    QUdpSocket probe;
    QVERIFY(probe.bind(QHostAddress(QHostAddress::LocalHost), port));
}

QTEST_GUILESS_MAIN(tst_MediaRelay)
#include "tst_mediarelay.moc"
