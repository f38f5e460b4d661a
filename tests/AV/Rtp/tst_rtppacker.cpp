// The RTP packetiser and depacketiser: audio payloads and VP8 frames into packets of at
// most 1000 bytes and back, the counters, and the packets a network may deliver.

#include "AV/Rtp/RtpDepacker.h"
#include "AV/Rtp/RtpEnpacker.h"
#include "AV/Rtp/RtpHeader.h"

#include <QSignalSpy>
#include <QtTest>

using namespace AV;

namespace {

// Runs frames through the packetiser and checks the packets' sizes, markers, counters and
// descriptors, then feeds packets to the depacketiser and checks what it gives back or drops. Both
// sides share this table of payload types, which is how a packet finds its codec again. Some tests
// connect packed directly to depack, so that one pack call carries a frame all the way through;
// others keep the packets in a spy to leave some out. The depacketiser gathers video across calls,
// so the order of the packets fed to it matters.
const CodecValues Map { { Codec::muLaw, 0 }, { Codec::aLaw, 8 }, { Codec::opus, 111 }, { Codec::vp8, 96 } };

/// A VP8 key frame of @p size bytes (640x480), or an inter frame.
QByteArray vp8Frame(int size, bool key)
{
    QByteArray frame = key ? QByteArray::fromHex("1002009d012a8002e001") : QByteArray::fromHex("110200");
    // Fills up to the wanted total, so size must be at least 10 for a key frame and 3 for an inter
    // frame.
    frame.append(QByteArray(size - frame.size(), '\x42'));
    return frame;
}

QList<QByteArray> packets(const QSignalSpy& spy)
{
    QList<QByteArray> list;
    for (const auto& arguments : spy) {
        list.append(arguments.first().toByteArray());
    }
    return list;
}

/// "size:marker:sequence:descriptor" of each packet (descriptor only for video).
QStringList shapes(const QList<QByteArray>& list, bool video)
{
    QStringList result;
    for (const QByteArray& packet : list) {
        const RtpHeader header = RtpHeader::fromByteArray(packet);
        // The 12 bytes taken off are the RTP header, so a video size still includes the descriptor
        // byte.
        QString shape
            = QStringLiteral("%1:%2:%3").arg(packet.size() - 12).arg(header.isMarked()).arg(header.sequenceNumber());
        if (video) {
            // Byte 12 is the first after the RTP header; the packet must be longer than that.
            shape += QStringLiteral(":%1").arg(quint8(packet.at(12)), 2, 16, QLatin1Char('0'));
        }
        result.append(shape);
    }
    return result;
}

} // namespace

class tst_RtpPacker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void framesArePacketised_data();
    void framesArePacketised();
    void timestampAdvancesOncePerFrame_data();
    void timestampAdvancesOncePerFrame();
    void audioComesBackByPayloadType();
    void vp8FramesAreGatheredUntilTheMarkedPacket();
    void keyFrameStartDropsAHalfFrame();
    void hostilePacketsAreDropped_data();
    void hostilePacketsAreDropped();
    void oversizedVp8FrameIsDroppedWhole();
    void keyFrameAboveTheLargestSizeIsDropped();
};

void tst_RtpPacker::framesArePacketised_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QStringList>("shapes");
    const int audio = Codec::muLaw;
    const int video = Codec::vp8;
    // The packer starts at 65535, and the first packet carries that number itself; rows with more
    // packets go on with 0, across the wrap.
    QTest::newRow("20 ms of G.711") << audio << QByteArray(160, 'a') << QStringList { "160:0:65535" };
    QTest::newRow("largest audio payload") << audio << QByteArray(988, 'a') << QStringList { "988:0:65535" };
    // 988 is 1000 less the 12-byte header. One byte more takes two packets, and the bytes are
    // shared out evenly instead of filling the first.
    QTest::newRow("audio in two") << audio << QByteArray(989, 'a') << QStringList { "495:0:65535", "494:0:0" };
    QTest::newRow("audio in three") << audio << QByteArray(2000, 'a')
                                    << QStringList { "667:0:65535", "667:0:0", "666:0:1" };
    // An empty frame still sends one packet, with a single byte of payload.
    QTest::newRow("empty audio") << audio << QByteArray() << QStringList { "1:0:65535" };
    // The descriptor takes one byte of each packet, so 987 bytes of video is the most that fits in
    // one.
    QTest::newRow("VP8 key frame in one") << video << vp8Frame(987, true) << QStringList { "988:1:65535:10" };
    // 988 bytes split into 494 and 494, each plus its descriptor. Only the first packet has the
    // start bit 0x10 and only the last the marker.
    QTest::newRow("VP8 key frame in two")
        << video << vp8Frame(988, true) << QStringList { "495:0:65535:10", "495:1:0:00" };
    // An inter frame also has 0x20 set in each packet, giving 0x30 for the first and 0x20 after
    // it.
    QTest::newRow("VP8 inter frame in two")
        << video << vp8Frame(988, false) << QStringList { "495:0:65535:30", "495:1:0:20" };
    // The two bytes are the descriptor and one of payload; unlike a real frame, the packet has
    // neither start bit nor marker.
    QTest::newRow("empty video") << video << QByteArray() << QStringList { "2:0:65535:20" };
}

void tst_RtpPacker::framesArePacketised()
{
    QFETCH(int, type);
    QFETCH(QByteArray, frame);
    QFETCH(QStringList, shapes);
    RtpEnpacker packer(7, 65535, 0, Map);
    QSignalSpy packed(&packer, &RtpEnpacker::packed);
    packer.pack(Codec::Type(type), 20, frame);
    const QList<QByteArray> list = packets(packed);
    // The :: is needed because the fetched variable of the same name hides the helper function.
    QCOMPARE(::shapes(list, RtpEnpacker::isVideo(Codec::Type(type))), shapes);
    for (const QByteArray& packet : list) {
        QVERIFY(packet.size() <= 1000);
        // Packets of one frame share its timestamp.
        QCOMPARE(RtpHeader::fromByteArray(packet).timestamp(), RtpHeader::fromByteArray(list.first()).timestamp());
        QCOMPARE(RtpHeader::fromByteArray(packet).ssrc(), 7u);
    }
}

void tst_RtpPacker::timestampAdvancesOncePerFrame_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<unsigned>("duration");
    QTest::addColumn<quint32>("step");
    // The step is clock rate * duration / 1000: 8000 * 20 / 1000 = 160.
    QTest::newRow("G.711 20 ms") << int(Codec::aLaw) << 20u << 160u;
    QTest::newRow("Opus 20 ms") << int(Codec::opus) << 20u << 960u;
    // 2727 is 90000 / 33, with 33 the whole part of 1000 / 30; multiplying first would give 2700.
    QTest::newRow("VP8 30 ms") << int(Codec::vp8) << 30u << 2727u;
    QTest::newRow("no duration: a second") << int(Codec::opus) << 0u << 48000u;
    QTest::newRow("a second") << int(Codec::aLaw) << 1000u << 8000u;
    QTest::newRow("beyond a second") << int(Codec::aLaw) << 1500u << 12000u;
    QTest::newRow("absurd duration") << int(Codec::opus) << 4000000000u
                                     << 3021438976u; // 48000 * 4e9 / 1000 modulo 2^32
}

void tst_RtpPacker::timestampAdvancesOncePerFrame()
{
    QFETCH(int, type);
    QFETCH(unsigned, duration);
    QFETCH(quint32, step);
    // The start lies 296 below 2^32, so the timestamp wraps in every row, with a step of 160 on
    // the second frame.
    RtpEnpacker packer(1, 0, 4294967000u, Map);
    QSignalSpy packed(&packer, &RtpEnpacker::packed);
    // This frame needs several packets, so a step taken per packet instead of per frame would show
    // in the difference below.
    packer.pack(Codec::Type(type), duration, QByteArray(2000, 'x'));
    packer.pack(Codec::Type(type), duration, QByteArray(10, 'x'));
    const QList<QByteArray> list = packets(packed);
    const quint32 first = RtpHeader::fromByteArray(list.first()).timestamp();
    // The timestamp moves on before the first frame is sent, so the start value itself does not
    // appear in a packet.
    QCOMPARE(first, quint32(4294967000u + step));
    QCOMPARE(quint32(RtpHeader::fromByteArray(list.last()).timestamp() - first), step);
}

void tst_RtpPacker::audioComesBackByPayloadType()
{
    RtpEnpacker packer(1, 0, 0, Map);
    RtpDepacker depacker(Map);
    QSignalSpy depacked(&depacker, &RtpDepacker::depacked);
    // Both objects live in one thread, so the connection is direct and the results are there when
    // pack returns.
    connect(&packer, &RtpEnpacker::packed, &depacker, &RtpDepacker::depack);
    packer.pack(Codec::aLaw, 20, QByteArray(160, 'a'));
    packer.pack(Codec::opus, 20, QByteArray(90, 'o'));
    QCOMPARE(depacked.count(), 2);
    QCOMPARE(depacked.at(0).at(0).value<Codec::Type>(), Codec::aLaw);
    QCOMPARE(depacked.at(0).at(1).toByteArray(), QByteArray(160, 'a'));
    QCOMPARE(depacked.at(1).at(0).value<Codec::Type>(), Codec::opus);
    // A payload type the call did not agree is dropped.
    depacker.depack(RtpHeader(false, 100, 1, 2, 3).toByteArray() + QByteArray(20, 'x'));
    QCOMPARE(depacked.count(), 2);
}

void tst_RtpPacker::vp8FramesAreGatheredUntilTheMarkedPacket()
{
    RtpEnpacker packer(1, 0, 0, Map);
    QSignalSpy packed(&packer, &RtpEnpacker::packed);
    const QByteArray frame = vp8Frame(2500, true);
    packer.pack(Codec::vp8, 30, frame);
    QList<QByteArray> list = packets(packed);
    QCOMPARE(list.size(), 3);

    RtpDepacker depacker(Map);
    QSignalSpy depacked(&depacker, &RtpDepacker::depacked);
    QSignalSpy resolution(&depacker, &RtpDepacker::frameResolutionChanged);
    for (const QByteArray& packet : list) {
        // The packets are handed over in order; the frame is emitted with the last, the one that
        // is marked.
        depacker.depack(packet);
    }
    QCOMPARE(depacked.count(), 1);
    QCOMPARE(depacked.first().at(1).toByteArray(), frame);
    QCOMPARE(resolution.first().first().toSize(), QSize(640, 480));

    // Without its middle packet the frame still goes out when the marked one comes.
    depacker.depack(list.at(0));
    depacker.depack(list.at(2));
    QCOMPARE(depacked.count(), 2);
    // 13 is the RTP header and the descriptor, leaving the frame bytes the middle packet carried.
    QCOMPARE(depacked.last().at(1).toByteArray().size(), frame.size() - (list.at(1).size() - 13));
}

void tst_RtpPacker::keyFrameStartDropsAHalfFrame()
{
    RtpEnpacker packer(1, 0, 0, Map);
    QSignalSpy packed(&packer, &RtpEnpacker::packed);
    packer.pack(Codec::vp8, 30, vp8Frame(1500, false));
    packer.pack(Codec::vp8, 30, vp8Frame(900, true));
    const QList<QByteArray> list = packets(packed);
    // The 1500-byte inter frame takes two packets and the 900-byte key frame one, so index 2 is
    // the whole key frame.
    QCOMPARE(list.size(), 3);
    RtpDepacker depacker(Map);
    QSignalSpy depacked(&depacker, &RtpDepacker::depacked);
    QSignalSpy resolution(&depacker, &RtpDepacker::frameResolutionChanged);
    depacker.depack(list.at(0)); // half of the inter frame
    depacker.depack(list.at(2)); // the whole key frame
    QCOMPARE(depacked.count(), 1);
    // Equality shows that no byte of the abandoned inter frame was put in front of the key frame.
    QCOMPARE(depacked.first().at(1).toByteArray(), vp8Frame(900, true));
    QCOMPARE(resolution.count(), 1);
}

void tst_RtpPacker::hostilePacketsAreDropped_data()
{
    QTest::addColumn<QByteArray>("packet");
    // Payload type 0 is in the table, so rows built on this header are dropped for their size and
    // not for their type.
    const QByteArray header = RtpHeader(false, 0, 1, 2, 3).toByteArray();
    QTest::newRow("14 bytes") << header + "ab";
    // 0x8f announces fifteen CSRC words, a header of 72 bytes, while the packet has 17.
    QTest::newRow("CSRC list cut off") << QByteArray::fromHex("8f000001000000020000000300000004aa");
    QTest::newRow("largest UDP datagram") << header + QByteArray(65507 - 12, 'x');
    QTest::newRow("no payload type of the call") << RtpHeader(false, 127, 1, 2, 3).toByteArray() + "abcdef";
    QTest::newRow("VP9") << RtpHeader(false, 98, 1, 2, 3).toByteArray() + "abcdef";
}

void tst_RtpPacker::hostilePacketsAreDropped()
{
    QFETCH(QByteArray, packet);
    CodecValues map = Map;
    // With VP9 in the table its row has an agreed payload type and is still dropped.
    map.insert(Codec::vp9, 98);
    RtpDepacker depacker(map);
    QSignalSpy depacked(&depacker, &RtpDepacker::depacked);
    depacker.depack(packet);
    QCOMPARE(depacked.count(), 0);
}

void tst_RtpPacker::oversizedVp8FrameIsDroppedWhole()
{
    RtpDepacker depacker(Map);
    QSignalSpy depacked(&depacker, &RtpDepacker::depacked);
    QSignalSpy dropped(&depacker, &RtpDepacker::frameDropped);
    // Unmarked, so each piece adds to the same frame: 20 * 60000 is 1,200,000 bytes, more than the
    // depacketiser will gather.
    const QByteArray piece
        = RtpHeader(false, 96, 1, 2, 3).toByteArray() + QByteArray(1, '\x20') + QByteArray(60000, 'x');
    for (int i = 0; i < 20; ++i) {
        depacker.depack(piece);
    }
    // The marker ends the dropped frame. Its 100 bytes must not come out as a frame of their own.
    depacker.depack(RtpHeader(true, 96, 2, 2, 3).toByteArray() + QByteArray(1, '\x20') + QByteArray(100, 'y'));
    QCOMPARE(depacked.count(), 0);
    QCOMPARE(dropped.count(), 1); // once per frame, so that one key frame is asked for
    // The next frame is whole again.
    RtpEnpacker packer(1, 0, 0, Map);
    connect(&packer, &RtpEnpacker::packed, &depacker, &RtpDepacker::depack);
    // An inter frame is enough to show that gathering resumes without waiting for a key frame.
    packer.pack(Codec::vp8, 30, vp8Frame(500, false));
    QCOMPARE(depacked.count(), 1);
    QCOMPARE(depacked.first().at(1).toByteArray(), vp8Frame(500, false));
}

void tst_RtpPacker::keyFrameAboveTheLargestSizeIsDropped()
{
    // Key frames announce 14-bit sizes: 4097 x 480 and 640 x 8000 are refused before any
    // decoder sees them; 4096 x 4096 passes.
    RtpEnpacker packer(1, 0, 0, Map);
    RtpDepacker depacker(Map);
    connect(&packer, &RtpEnpacker::packed, &depacker, &RtpDepacker::depack);
    QSignalSpy depacked(&depacker, &RtpDepacker::depacked);
    QSignalSpy resolution(&depacker, &RtpDepacker::frameResolutionChanged);
    QSignalSpy dropped(&depacker, &RtpDepacker::frameDropped);
    const auto keyFrame = [](const char* size) -> QByteArray {
        // The argument is width and height, two bytes each with the low byte first, behind the tag
        // and the start code.
        QByteArray frame = QByteArray::fromHex("1002009d012a") + QByteArray::fromHex(size);
        // The filler makes the frame too long for one packet, so a refusal has to cover the packet
        // that follows the start as well.
        return frame + QByteArray(1500, '\x42');
    };
    // 01 10 is 0x1001 = 4097, one above the largest width; in the next call 40 1f is 0x1f40 = 8000
    // for the height.
    packer.pack(Codec::vp8, 30, keyFrame("0110e001"));
    packer.pack(Codec::vp8, 30, keyFrame("8002401f"));
    QCOMPARE(depacked.count(), 0);
    // A refused size is not announced either, so a receiver does not adapt to it.
    QCOMPARE(resolution.count(), 0);
    QCOMPARE(dropped.count(), 2);
    // 00 10 is 0x1000 = 4096 on both sides, so the limit itself is still accepted.
    packer.pack(Codec::vp8, 30, keyFrame("00100010"));
    QCOMPARE(depacked.count(), 1);
    QCOMPARE(resolution.count(), 1);
    QCOMPARE(resolution.first().first().toSize(), QSize(4096, 4096));
}

QTEST_GUILESS_MAIN(tst_RtpPacker)
#include "tst_rtppacker.moc"
