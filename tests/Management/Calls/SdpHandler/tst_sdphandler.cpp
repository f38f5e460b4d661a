// The negotiation of one call: codecs and payload numbers agreed with the peer, its
// addresses, hold in both directions, and video turned on and off.

#include "Calls/SdpHandler.h"
#include "Types/Calls/ClientCodecs.h"

#include <QtTest>

namespace {

// The handler is built with Local, and peer descriptions carry Peer. describe() prints a media
// address when it differs from Local, so the two must stay different for a mix-up to show in the
// compared text.
const QHostAddress Local(QStringLiteral("192.0.2.7"));
const QHostAddress Peer(QStringLiteral("198.51.100.20"));

/// One medium of a peer's description: "audio sendrecv 4000 PCMU/8000:0 opus/48000/2:111".
SDPMedia peerMedia(const QString& spec)
{
    // Type, direction and port must all be given, since they are read by position; the words after
    // them are codecs. A codec name therefore cannot contain a space.
    const QStringList parts = spec.split(QLatin1Char(' '));
    SDPMedia media;
    media.setType(parts.at(0));
    // A dash skips the setter, so the medium keeps the direction a new SDPMedia has.
    if (parts.at(1) != QLatin1String("-")) {
        media.setDirection(parts.at(1));
    }
    media.setMediaIP(Peer);
    media.setMediaPort(parts.at(2).toInt());
    media.setProtocol(SDPMedia::Protocol::RTPAVP);
    for (const QString& codec : parts.mid(3)) {
        // The colon parts the full name from the payload number: "opus/48000/2:111" becomes codec
        // 111 named opus/48000/2. The slashes stay in the name for SDPCodec to split.
        const QStringList nameAndId = codec.split(QLatin1Char(':'));
        media.addCodec(SDPCodec(nameAndId.at(1).toInt(), nameAndId.at(0)));
    }
    return media;
}

// Session id, version and source address are the same in each result, so two descriptions given to
// one handler differ just in their media and in the hold attribute.
SDPObject peer(const QStringList& media, const QString& moh = QString())
{
    SDPObject sdp;
    sdp.header().setSessionID(QStringLiteral("9"));
    sdp.header().setSessionVersion(QStringLiteral("1"));
    sdp.header().setSourceIP(Peer);
    for (const QString& spec : media) {
        sdp.addMedia(peerMedia(spec));
    }
    // An empty moh adds no attribute at all, which is a different input from an x-moh attribute
    // that says "no".
    if (!moh.isEmpty()) {
        sdp.addAttribute(SDPAttribute(QStringLiteral("x-moh"), moh));
    }
    return sdp;
}

/// "audio sendrecv 60000 opus/48000/2:111 | video recvonly 60002 VP8/90000:100 [96 nack]".
QString describe(const SDPObject& sdp)
{
    // Media and codecs are printed in the order the description holds them, so a comparison with
    // this text checks the order too.
    QStringList media;
    for (const SDPMedia& m : sdp.media()) {
        // Direction::none is written as a dash, the sign peerMedia() takes for a direction that is
        // not set.
        QStringList parts { SDPMedia::toQString(m.type()),
            m.direction() == SDPMedia::Direction::none ? QStringLiteral("-") : SDPMedia::toQString(m.direction()),
            QString::number(m.mediaPort()) };
        for (const SDPCodec& codec : m.codecs()) {
            parts.append(QStringLiteral("%1:%2").arg(codec.fullName()).arg(codec.id()));
        }
        // Attribute names are left out: an rtcp-fb attribute with the value "96 nack" shows as [96
        // nack].
        for (const SDPAttribute& attribute : m.attributes()) {
            parts.append(QStringLiteral("[%1]").arg(attribute.value()));
        }
        // The expected address stays unprinted to keep the texts short; any other one is appended
        // and makes the comparison fail.
        if (m.mediaIP() != Local) {
            parts.append(QStringLiteral("at ") + m.mediaIP().toString());
        }
        media.append(parts.join(QLatin1Char(' ')));
    }
    return media.join(QStringLiteral(" | "));
}

// Same form for a codec as in describe(), for the agreement lists, which are not part of a
// description.
QString codecs(const QList<SDPCodec>& list)
{
    QStringList parts;
    for (const SDPCodec& codec : list) {
        parts.append(QStringLiteral("%1:%2").arg(codec.fullName()).arg(codec.id()));
    }
    return parts.join(QLatin1Char(' '));
}

// The local audio as long as nothing is agreed. Opus has the own number 110 here, while the peers
// below mostly offer it as 111, so a test can tell whether the number was taken over.
const QString OwnAudio = QStringLiteral("audio sendrecv 60000 PCMU/8000/1:0 PCMA/8000/1:8 opus/48000/2:110");

/// A handler of one call with the ports 60000..60003.
struct Call
{
    // The chooser and the start port are static, so they are set again for each Call. That way a
    // second Call in the same test gets the same ports as the first, and both can be compared with
    // OwnAudio.
    CallSessionPorts ports = [] {
        // Chooser and start port must be in place before generatePorts() runs, or the ports would
        // not be the ones in the expected texts.
        CallSessionPorts::setStartChooser([](uint16_t counter) { return counter; });
        CallSessionPorts::StartPort = 60000;
        return CallSessionPorts::generatePorts();
    }();
    // The handler fills these two records with the peer's addresses, and the tests read them here.
    // Members are initialised in the order of declaration, so ports and both records have to stay
    // above the handler that is built from them.
    HostInfo remoteAudio;
    HostInfo remoteVideo;
    // The null description stands for a call in which the peer has not described anything yet.
    SdpHandler handler { Local, ports, remoteAudio, remoteVideo, SDPObject() };
};

} // namespace

// Each test builds its own Call and drives it through agreement(), setHold(), setVideoEnabled() or
// resetAudioCodecs(), then compares localSdp() as text. The slots ending in _data supply the rows
// for the test of the same name.
class tst_SdpHandler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        ClientCodecs::registerOnce();
        // A probe that accepts each port makes the result independent of the ports in use on the
        // machine.
        CallSessionPorts::setPortProbe([](uint16_t) { return true; });
    }

    void outgoingCallOffersEveryAudioCodec();
    void audioAnswerCarriesOneAgreedCodec_data();
    void audioAnswerCarriesOneAgreedCodec();
    void noCommonAudioCodecFailsAndKeepsTheOffer();
    void peerAddressesAreTakenOver();
    void peerHoldIsDetected_data();
    void peerHoldIsDetected();
    void ownHoldAndRelease();
    void videoOfferIsReceivedUntilVideoIsTurnedOn();
    void videoDirectionsFollowThePeer_data();
    void videoDirectionsFollowThePeer();
    void turningVideoOff_data();
    void turningVideoOff();
    void videoBeforeAnyPeerDescriptionIsAdded();
    void noCommonVideoCodecFailsAfterTheAudioIsAgreed();
    void resetOffersTheAgreedCodecFirst();
    void nullDescriptionChangesNothing();
};

void tst_SdpHandler::outgoingCallOffersEveryAudioCodec()
{
    Call call;
    QCOMPARE(describe(call.handler.localSdp()), OwnAudio);
    QVERIFY(!call.handler.hasHold());
    QVERIFY(!call.handler.hasIncomingHold());
    QVERIFY(!call.handler.hasOutgoingVideo());
    // Active means not on hold here; it is already true before the peer has sent a description.
    QVERIFY(call.handler.isCallActive());
    QVERIFY(call.handler.incomingSdp().isNull());
}

void tst_SdpHandler::audioAnswerCarriesOneAgreedCodec_data()
{
    // offer is a spec for peerMedia(), answer the describe() text of the local side, and agreed
    // the codecs() text of the list the handler keeps beside it.
    QTest::addColumn<QString>("offer");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("agreed");
    // Opus wins although PCMU stands first on both sides, and it goes out under the peer's 111
    // instead of the own 110. The agreed list keeps all own codecs in their own order and takes
    // over just the number.
    QTest::newRow("foreign number for opus") << "audio sendrecv 4000 PCMU/8000:0 PCMA/8000:8 opus/48000/2:111"
                                             << "audio sendrecv 60000 opus/48000/2:111"
                                             << "PCMU/8000/1:0 PCMA/8000/1:8 opus/48000/2:111";
    QTest::newRow("PCMA alone") << "audio sendrecv 4000 PCMA/8000/1:8"
                                << "audio sendrecv 60000 PCMA/8000/1:8"
                                << "PCMU/8000/1:0 PCMA/8000/1:8 opus/48000/2:110";
    // OPUS/48000 counts as the same codec, since case and a missing channel count do not matter
    // for that. Taking over the number needs the same full name, so 110 stays.
    QTest::newRow("same codec, other spelling: own number") << "audio sendrecv 4000 OPUS/48000:111"
                                                            << "audio sendrecv 60000 opus/48000/2:110"
                                                            << "PCMU/8000/1:0 PCMA/8000/1:8 opus/48000/2:110";
    // Without opus the first own codec that the peer also has is taken: PCMU, though the peer
    // names PCMA first.
    QTest::newRow("peer order is not ours") << "audio sendrecv 4000 PCMA/8000/1:8 PCMU/8000/1:0"
                                            << "audio sendrecv 60000 PCMU/8000/1:0"
                                            << "PCMU/8000/1:0 PCMA/8000/1:8 opus/48000/2:110";
    // With no hold of our own, a peer that does not send leaves the local audio without a
    // direction, shown as a dash.
    QTest::newRow("peer receives only") << "audio recvonly 4000 PCMU/8000/1:0"
                                        << "audio - 60000 PCMU/8000/1:0"
                                        << "PCMU/8000/1:0 PCMA/8000/1:8 opus/48000/2:110";
    QTest::newRow("peer inactive") << "audio inactive 4000 PCMU/8000/1:0"
                                   << "audio - 60000 PCMU/8000/1:0"
                                   << "PCMU/8000/1:0 PCMA/8000/1:8 opus/48000/2:110";
}

void tst_SdpHandler::audioAnswerCarriesOneAgreedCodec()
{
    QFETCH(QString, offer);
    QFETCH(QString, answer);
    QFETCH(QString, agreed);
    Call call;
    QVERIFY(call.handler.agreement(peer({ offer })));
    QCOMPARE(describe(call.handler.localSdp()), answer);
    QCOMPARE(codecs(call.handler.agreementAudioCodecs()), agreed);
}

void tst_SdpHandler::noCommonAudioCodecFailsAndKeepsTheOffer()
{
    Call call;
    // G729 is not among the own codecs, so nothing matches and the offer must stay complete, not
    // cut down to a single codec.
    QVERIFY(!call.handler.agreement(peer({ "audio sendrecv 4000 G729/8000/1:18" })));
    QCOMPARE(describe(call.handler.localSdp()), OwnAudio);
    // The failed description is stored all the same: its audio port can be read from
    // incomingSdp().
    QCOMPARE(call.handler.incomingSdp().audioHostInfo().port(), 4000);
}

void tst_SdpHandler::peerAddressesAreTakenOver()
{
    Call call;
    // Both records start out null; one agreement fills the audio host from the first medium and
    // the video host from the second.
    QVERIFY(call.handler.agreement(peer({ "audio sendrecv 4000 PCMU/8000/1:0", "video sendrecv 4002 VP8/90000:96" })));
    QCOMPARE(call.remoteAudio, HostInfo(Peer, 4000));
    QCOMPARE(call.remoteVideo, HostInfo(Peer, 4002));
    // A later description without video leaves the video host as it was.
    QVERIFY(call.handler.agreement(peer({ "audio sendrecv 4010 PCMU/8000/1:0" })));
    QCOMPARE(call.remoteAudio, HostInfo(Peer, 4010));
    QCOMPARE(call.remoteVideo, HostInfo(Peer, 4002));
}

void tst_SdpHandler::peerHoldIsDetected_data()
{
    // audio is the peer's direction, moh the value of its x-moh attribute (empty for no such
    // attribute), and answer the local audio that results.
    QTest::addColumn<QString>("audio");
    QTest::addColumn<QString>("moh");
    QTest::addColumn<bool>("held");
    QTest::addColumn<QString>("answer");
    QTest::newRow("sendonly") << "sendonly"
                              << "" << true << "audio recvonly 60000 PCMU/8000/1:0";
    // The attribute alone is enough for a hold: the peer still says sendrecv, yet the answer is
    // recvonly.
    QTest::newRow("music on hold") << "sendrecv"
                                   << "yes" << true << "audio recvonly 60000 PCMU/8000/1:0";
    QTest::newRow("music on hold no") << "sendrecv"
                                      << "no" << false << "audio sendrecv 60000 PCMU/8000/1:0";
    // The value is compared with case, so "YES" is no hold.
    QTest::newRow("music on hold in capitals") << "sendrecv"
                                               << "YES" << false << "audio sendrecv 60000 PCMU/8000/1:0";
}

void tst_SdpHandler::peerHoldIsDetected()
{
    QFETCH(QString, audio);
    QFETCH(QString, moh);
    QFETCH(bool, held);
    QFETCH(QString, answer);
    Call call;
    QVERIFY(call.handler.agreement(peer({ "audio " + audio + " 4000 PCMU/8000/1:0" }, moh)));
    QCOMPARE(call.handler.hasIncomingHold(), held);
    // Without a hold of our own, the peer's hold alone decides whether the call is active.
    QCOMPARE(call.handler.isCallActive(), !held);
    QCOMPARE(describe(call.handler.localSdp()), answer);
}

void tst_SdpHandler::ownHoldAndRelease()
{
    Call call;
    // Video is turned on first so that the hold has two media to change.
    call.handler.setVideoEnabled(true);
    // Audio keeps sending and video goes inactive. All three codecs are still listed because
    // nothing has been agreed yet.
    QCOMPARE(describe(call.handler.setHold(true)),
        "audio sendonly 60000 PCMU/8000/1:0 PCMA/8000/1:8 opus/48000/2:110 | video inactive 60002 VP8/90000:96 [96 "
        "nack]");
    QVERIFY(call.handler.hasHold());
    QVERIFY(!call.handler.isCallActive());

    // The peer answers the hold with recvonly: the local audio stays sendonly.
    QVERIFY(call.handler.agreement(peer({ "audio recvonly 4000 PCMU/8000/1:0", "video recvonly 4002 VP8/90000:96" })));
    // The agreement cuts the audio to PCMU but leaves the hold directions alone. Without a hold, a
    // recvonly peer would have left the audio with no direction.
    QCOMPARE(describe(call.handler.localSdp()),
        QStringLiteral("audio sendonly 60000 PCMU/8000/1:0 | video inactive 60002 VP8/90000:96 [96 nack]"));

    // Holding twice must give the same description as holding once.
    const QString again = describe(call.handler.setHold(true));
    QCOMPARE(again, describe(call.handler.localSdp()));
    // The release brings the audio back to sendrecv, but the video comes back as recvonly although
    // it was sending before the hold. It has to be turned on again to send.
    QCOMPARE(describe(call.handler.setHold(false)),
        QStringLiteral("audio sendrecv 60000 PCMU/8000/1:0 | video recvonly 60002 VP8/90000:96 [96 nack]"));
    QVERIFY(!call.handler.hasOutgoingVideo());
}

void tst_SdpHandler::videoOfferIsReceivedUntilVideoIsTurnedOn()
{
    Call call;
    QVERIFY(call.handler.agreement(peer({ "audio sendrecv 4000 PCMU/8000/1:0", "video sendrecv 4002 VP8/90000:100" })));
    // The peer offers sendrecv, yet the local side answers recvonly, because no one has turned the
    // own video on.
    QCOMPARE(describe(call.handler.localSdp()),
        QStringLiteral("audio sendrecv 60000 PCMU/8000/1:0 | video recvonly 60002 VP8/90000:100 [96 nack]"));
    QVERIFY(call.handler.hasIncomingVideo());
    QVERIFY(!call.handler.hasOutgoingVideo());
    QCOMPARE(codecs(call.handler.agreementVideoCodecs()), QStringLiteral("VP8/90000:100"));

    // Turning video on changes the direction alone; the port and the agreed payload number 100
    // stay.
    QCOMPARE(describe(call.handler.setVideoEnabled(true)),
        QStringLiteral("audio sendrecv 60000 PCMU/8000/1:0 | video sendrecv 60002 VP8/90000:100 [96 nack]"));
    QVERIFY(call.handler.hasOutgoingVideo());
}

void tst_SdpHandler::videoDirectionsFollowThePeer_data()
{
    QTest::addColumn<bool>("localSends");
    QTest::addColumn<QString>("peerVideo"); // empty: no video in the peer's description
    QTest::addColumn<QString>("localVideo");
    // Own video that the peer did not mention is kept as sendonly, whereas in the next row no
    // video medium is created at all.
    QTest::newRow("sending, peer without video") << true << ""
                                                 << "sendonly";
    QTest::newRow("not sending, peer without video") << false << ""
                                                     << "";
    QTest::newRow("sending, peer sends") << true << "sendrecv"
                                         << "sendrecv";
    QTest::newRow("sending, peer sends only") << true << "sendonly"
                                              << "sendrecv";
    // Neither side sends, so the medium stays in the description as inactive.
    QTest::newRow("not sending, peer receives only") << false << "recvonly"
                                                     << "inactive";
    QTest::newRow("sending, peer receives only") << true << "recvonly"
                                                 << "sendonly";
    QTest::newRow("sending, peer inactive") << true << "inactive"
                                            << "sendonly";
    // A peer video without a direction leaves the local one without a direction too, even while
    // sending.
    QTest::newRow("peer video without direction") << true << "-"
                                                  << "-";
}

void tst_SdpHandler::videoDirectionsFollowThePeer()
{
    QFETCH(bool, localSends);
    QFETCH(QString, peerVideo);
    QFETCH(QString, localVideo);
    Call call;
    // The own video must be on before agreement(), since the rows describe how an existing local
    // state meets the peer's description.
    if (localSends) {
        call.handler.setVideoEnabled(true);
    }
    QStringList media { QStringLiteral("audio sendrecv 4000 PCMU/8000/1:0") };
    if (!peerVideo.isEmpty()) {
        media.append("video " + peerVideo + " 4002 VP8/90000:96");
    }
    QVERIFY(call.handler.agreement(peer(media)));
    const SDPMedia video = call.handler.localSdp().getFirstMediaBy(SDP::SDPMediaType::video);
    // An empty expectation means there is no video medium, which getFirstMediaBy() reports as a
    // null one.
    if (localVideo.isEmpty()) {
        QVERIFY(video.isNull());
    } else {
        QCOMPARE(video.direction() == SDPMedia::Direction::none ? QStringLiteral("-")
                                                                : SDPMedia::toQString(video.direction()),
            localVideo);
    }
}

void tst_SdpHandler::turningVideoOff_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // Turning video off takes away the sending half: sendrecv leaves recvonly, and sendonly leaves
    // inactive.
    QTest::newRow("sendrecv") << "sendrecv"
                              << "recvonly";
    QTest::newRow("sendonly") << "sendonly"
                              << "inactive";
}

void tst_SdpHandler::turningVideoOff()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    Call call;
    call.handler.setVideoEnabled(true);
    // The peer's answer decides the local direction: it receives only for "sendonly".
    QVERIFY(call.handler.agreement(peer({ "audio sendrecv 4000 PCMU/8000/1:0",
        QStringLiteral("video %1 4002 VP8/90000:96").arg(before == "sendrecv" ? "sendrecv" : "recvonly") })));
    // Checks the starting direction first, as otherwise a wrong start could pass for a right end.
    QCOMPARE(
        SDPMedia::toQString(call.handler.localSdp().getFirstMediaBy(SDP::SDPMediaType::video).direction()), before);
    const SDPObject off = call.handler.setVideoEnabled(false);
    QCOMPARE(SDPMedia::toQString(off.getFirstMediaBy(SDP::SDPMediaType::video).direction()), after);
}

void tst_SdpHandler::videoBeforeAnyPeerDescriptionIsAdded()
{
    Call call;
    // Without a peer description the video is added at once as sendrecv, on port 60002 and with
    // the own payload number.
    QCOMPARE(describe(call.handler.setVideoEnabled(true)), OwnAudio + " | video sendrecv 60002 VP8/90000:96 [96 nack]");
    // Off without a sending video: inactive, and nothing is added.
    Call other;
    QCOMPARE(describe(other.handler.setVideoEnabled(false)), OwnAudio);
}

void tst_SdpHandler::noCommonVideoCodecFailsAfterTheAudioIsAgreed()
{
    Call call;
    // False does not mean that nothing changed: the audio half is applied before the video is
    // found to have no common codec. Compare the failed audio agreement, which leaves the offer as
    // it was.
    QVERIFY(!call.handler.agreement(
        peer({ "audio sendrecv 4000 opus/48000/2:111", "video sendrecv 4002 H264/90000:102" })));
    // The audio stays agreed; the inactive video added on the way stays; no direction was set.
    QCOMPARE(describe(call.handler.localSdp()),
        QStringLiteral("audio sendrecv 60000 opus/48000/2:111 | video inactive 60002 VP8/90000:96 [96 nack]"));
}

void tst_SdpHandler::resetOffersTheAgreedCodecFirst()
{
    Call call;
    // Cuts the local audio down to PCMA, so that the reset has something to restore.
    QVERIFY(call.handler.agreement(peer({ "audio sendrecv 4000 PCMA/8000/1:8" })));
    // The reset puts the agreed codec first and then adds the registered ones. PCMA comes up a
    // second time under number 8 and is refused with this warning, which must be announced before
    // the call.
    QTest::ignoreMessage(QtWarningMsg, "Codec already added");
    QCOMPARE(describe(call.handler.resetAudioCodecs()),
        QStringLiteral("audio sendrecv 60000 PCMA/8000/1:8 PCMU/8000/1:0 opus/48000/2:110"));

    // An agreed codec under the peer's number is offered beside the registered number.
    Call other;
    // The agreed opus has number 111 and the registered one 110, so the numbers do not clash: both
    // are listed and no warning is expected.
    QVERIFY(other.handler.agreement(peer({ "audio sendrecv 4000 opus/48000/2:111 PCMU/8000/1:0" })));
    QCOMPARE(describe(other.handler.resetAudioCodecs()),
        QStringLiteral("audio sendrecv 60000 opus/48000/2:111 PCMU/8000/1:0 PCMA/8000/1:8 opus/48000/2:110"));
    // The reset changes the offer, not the agreement: opus keeps the peer's number in the agreed
    // list.
    QCOMPARE(
        codecs(other.handler.agreementAudioCodecs()), QStringLiteral("PCMU/8000/1:0 PCMA/8000/1:8 opus/48000/2:111"));
}

void tst_SdpHandler::nullDescriptionChangesNothing()
{
    Call call;
    // A null description counts as success, so the return value alone does not tell that a peer
    // has been heard.
    QVERIFY(call.handler.agreement(SDPObject()));
    QCOMPARE(describe(call.handler.localSdp()), OwnAudio);
    QVERIFY(call.handler.incomingSdp().isNull());
    QVERIFY(call.remoteAudio.isNull());
}

QTEST_GUILESS_MAIN(tst_SdpHandler)
#include "tst_sdphandler.moc"
