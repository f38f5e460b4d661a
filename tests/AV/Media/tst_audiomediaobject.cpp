// The audio media object on loopback UDP: the socket and its bind, the silence it sends
// without a microphone, the peer's port learned only from the peer's valid RTP, what it
// drops, and, with a PulseAudio daemon of the test's own, speech from one object's
// microphone to the other's speaker through each codec.

#include "../../Support/LogCapture.h"
#include "../../Support/ScaledTimeouts.h"
#include "AV/Media/AudioMediaObject.h"
#include "AV/Media/MediaConsent.h"
#include "AV/Rtp/RtpHeader.h"
#include "PrivatePulseAudio.h"
#include "ToneGaps.h"
#include "ToneSplices.h"

#include <QAudioDeviceInfo>
#include <QNetworkDatagram>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QThread>
#include <QUdpSocket>
#include <QtTest>

#include <atomic>

using namespace AV;

namespace {

const CodecValues Map { { Codec::muLaw, 0 }, { Codec::aLaw, 8 }, { Codec::opus, 110 } };
const QHostAddress Loopback(QHostAddress::LocalHost);

/// A port that is free now (the test binds it right after).
quint16 freePort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::Any), 0);
    return probe.localPort();
}

QByteArray rtp(int payloadType, quint16 sequence, int payloadBytes = 160, quint32 ssrc = 0x5151)
{
    return RtpHeader(false, payloadType, sequence, quint32(sequence) * 160, ssrc).toByteArray()
        + QByteArray(payloadBytes, '\xFF');
}

/// A bare socket standing for the peer.
struct Peer
{
    QUdpSocket socket;
    Peer(const QHostAddress& address = Loopback) { socket.bind(address, 0); }
    quint16 port() const { return socket.localPort(); }
    /// Waits for the next datagram; an invalid one when none comes.
    /// (The event loop runs meanwhile: the media object may live on this thread.)
    QNetworkDatagram next(int timeoutMs = 5000)
    {
        if (!MaerluneTest::waitFor([this]() { return socket.hasPendingDatagrams(); }, timeoutMs)) {
            return {};
        }
        return socket.receiveDatagram();
    }
    void send(const QByteArray& data, quint16 port) { socket.writeDatagram(data, Loopback, port); }
};

QAudioDeviceInfo deviceNamed(const QString& name, QAudio::Mode mode)
{
    for (const QAudioDeviceInfo& device : QAudioDeviceInfo::availableDevices(mode)) {
        if (device.deviceName() == name) {
            return device;
        }
    }
    return {};
}

} // namespace

class tst_AudioMediaObject : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void withoutMicrophoneSilenceGoesOutEveryQuarterSecond();
    void thePeersPortIsLearnedOnlyFromItsValidRtp();
    void aPortInUseIsReportedAndNothingIsSent();
    void aMicrophoneThatDoesNotOpenLeavesTheCallSendingSilence();
    void aSprayFromAnotherPortTakesNothingButThePeerMovingIsFollowed();
    void aSenderThatCameBeforeThePeerGetsNothing();
    void aPeerHeardOnlyFromAnotherPortIsFollowedOnceTheNegotiatedOneHadItsTime();
    void aCopyOfThePeersStreamElsewhereIsNotFollowedBackAndForth();
    void theMicrophoneGoesNowhereUntilThePeerIsHeard();
    void sendingStopsWithoutAnswersAndResumesWhenThePeerIsHeard();
    void aForgedAnswerNowAndThenGetsNoMicrophone();
    void nothingGoesToAnAddressNoMediaMayGoTo();
    void queuedInvocationsDriveItOnItsOwnThread();
    void destroyedAfterItsThreadEndedItLeavesNoWarning();
    void speechReachesThePeersSpeaker_data();
    void speechReachesThePeersSpeaker();
    void aSteadyToneReachesThePeersSpeakerWholeWithNothingMadeUp();
    void twoCallsAtOnceEachStopTwiceAndEndOnTheirThreads();

private:
    // One daemon for the whole test: the sound library connects to its server once a process.
    TestSupport::PrivatePulseAudio m_pulse;
};

void tst_AudioMediaObject::initTestCase()
{
    QVERIFY(m_pulse.start({ QStringLiteral("alice"), QStringLiteral("bob") }));
    m_pulse.useInThisProcess();
}

void tst_AudioMediaObject::withoutMicrophoneSilenceGoesOutEveryQuarterSecond()
{
    Peer peer;
    AudioMediaObject media;
    const quint16 local = freePort();
    media.start({}, {}, Loopback, peer.port(), local, true, Codec::aLaw, Map);
    QCOMPARE(media.localPort(), local);

    QElapsedTimer clock;
    clock.start();
    const QNetworkDatagram first = peer.next();
    const QNetworkDatagram second = peer.next();
    QVERIFY(first.isValid() && second.isValid());
    QCOMPARE(first.senderPort(), int(local));
    QCOMPARE(first.data().mid(12), QByteArray(160, '\xD5'));
    QCOMPARE(RtpHeader::fromByteArray(second.data()).payloadType(), 8);
    // Two packets a quarter of a second apart, not a flood of 20 ms ones
    QVERIFY2(clock.elapsed() >= 400, qPrintable(QString::number(clock.elapsed())));
}

void tst_AudioMediaObject::thePeersPortIsLearnedOnlyFromItsValidRtp()
{
    Peer peer;
    Peer stranger(QHostAddress(QStringLiteral("127.0.0.2")));
    QVERIFY(stranger.socket.state() == QAbstractSocket::BoundState);
    AudioMediaObject media;
    QSignalSpy streamStarted(&media, &AudioMediaObject::streamStarted);
    const quint16 local = freePort();
    // Given a call whose peer port is not known yet
    media.start({}, {}, Loopback, 0, local, true, Codec::muLaw, Map);
    QCOMPARE(media.remotePort(), quint16(0));

    // When the negotiated address sends what is no valid RTP of a negotiated type, and a
    // stranger sends valid RTP
    peer.send(QByteArray("hello"), local);
    peer.send(rtp(96, 1), local);
    peer.send(rtp(0, 1).left(12), local);
    QByteArray version1 = rtp(0, 1);
    version1[0] = char(0x40);
    peer.send(version1, local);
    stranger.socket.writeDatagram(rtp(0, 1), Loopback, local);
    // (a valid packet from a second socket of the peer's address marks the end of them)
    Peer marker;
    marker.send(rtp(0, 2), local);

    // Then only the valid one teaches the port
    QTRY_COMPARE_WITH_TIMEOUT(media.remotePort(), marker.port(), 5000);
    QCOMPARE(streamStarted.count(), 1);
    QCOMPARE(streamStarted.first().at(1).value<quint16>(), marker.port());
    // And from then on the silence goes to that port, none to the others
    QVERIFY(marker.next().isValid());
    QVERIFY(!peer.socket.hasPendingDatagrams());
    QVERIFY(!stranger.socket.hasPendingDatagrams());

    // A restart keeps the first-stream log to one in the object's life
    media.start({}, {}, Loopback, 0, local, true, Codec::muLaw, Map);
    marker.send(rtp(0, 3), local);
    QTRY_COMPARE_WITH_TIMEOUT(media.remotePort(), marker.port(), 5000);
    QCOMPARE(streamStarted.count(), 1);
}

void tst_AudioMediaObject::aPortInUseIsReportedAndNothingIsSent()
{
    QUdpSocket holder;
    QVERIFY(holder.bind(QHostAddress(QHostAddress::Any), 0));
    Peer peer;
    AudioMediaObject media;
    QSignalSpy errors(&media, &AudioMediaObject::error);
    QSignalSpy bound(&media, &AudioMediaObject::bound);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The call's audio port .* cannot be bound"));
    media.start({}, {}, Loopback, peer.port(), holder.localPort(), true, Codec::muLaw, Map);

    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().first().toInt(), int(QAbstractSocket::AddressInUseError));
    QVERIFY(!errors.first().at(1).toString().isEmpty());
    QCOMPARE(bound.count(), 0);
    QCOMPARE(media.localPort(), quint16(0));
    QVERIFY(!peer.next(600).isValid());
}

void tst_AudioMediaObject::aMicrophoneThatDoesNotOpenLeavesTheCallSendingSilence()
{
    // Given a microphone that was listed and is gone when the call starts (unplugged, or not
    // opened by a sound server too busy to answer in time)
    const int module = m_pulse.loadModule({ QStringLiteral("module-null-sink"),
        QStringLiteral("sink_name=unplugged_mic"), QStringLiteral("rate=48000") });
    QVERIFY(module >= 0);
    QAudioDeviceInfo microphone;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(microphone = deviceNamed(QStringLiteral("unplugged_mic.monitor"), QAudio::AudioInput)).isNull(), 10000);
    QVERIFY(m_pulse.pactl({ QStringLiteral("unload-module"), QString::number(module) }));
    Peer peer;
    AudioMediaObject media;
    const quint16 local = freePort();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Open input buffer failed")));
    media.start({}, microphone, Loopback, peer.port(), local, true, Codec::muLaw, Map);

    // Then the call sends silence as one without a microphone does, so that the peer hears it
    // (and, hearing it, sends its own voice back)
    const QNetworkDatagram first = peer.next();
    QVERIFY(first.isValid());
    QCOMPARE(first.senderPort(), int(local));
    QCOMPARE(first.data().mid(12), QByteArray(160, '\xFF'));
}

void tst_AudioMediaObject::aSprayFromAnotherPortTakesNothingButThePeerMovingIsFollowed()
{
    Peer peer;
    AudioMediaObject media;
    const quint16 local = freePort();
    // Given a call whose peer has been heard
    media.start({}, {}, Loopback, peer.port(), local, true, Codec::muLaw, Map);
    peer.send(rtp(0, 1), local);
    QVERIFY(peer.next().isValid());

    // When another sender on the peer's address sprays valid RTP of a stream of its own
    peer.send(rtp(0, 2), local);
    Peer sprayer;
    for (quint16 sequence = 1; sequence <= 200; ++sequence) {
        sprayer.send(rtp(0, sequence, 160, 0xBADBAD), local);
    }
    // Then the audio stays with the peer: two more packets reach it, none the sprayer
    QVERIFY(peer.next().isValid());
    QVERIFY(peer.next().isValid());
    QCOMPARE(media.remotePort(), peer.port());
    QVERIFY(!sprayer.socket.hasPendingDatagrams());

    // When the peer's stream goes quiet at the negotiated port and comes from a new one (its
    // address translated anew)
    Peer moved;
    quint16 sequence = 3;
    QTRY_COMPARE_WITH_TIMEOUT(
        (moved.send(rtp(0, sequence++), local), media.remotePort()), moved.port(), MaerluneTest::scaledTimeout(5000));
    // Then the audio follows it there, and no sprayer takes it from there
    sprayer.send(rtp(0, 201, 160, 0xBADBAD), local);
    moved.send(rtp(0, sequence++), local);
    QVERIFY(moved.next().isValid());
    QVERIFY(moved.next().isValid());
    QCOMPARE(media.remotePort(), moved.port());
    QVERIFY(!sprayer.socket.hasPendingDatagrams());

    // And the negotiated port takes the stream back as soon as it sends again
    peer.send(rtp(0, sequence++), local);
    QTRY_COMPARE_WITH_TIMEOUT(media.remotePort(), peer.port(), 5000);
}

void tst_AudioMediaObject::aSenderThatCameBeforeThePeerGetsNothing()
{
    // Given a sender on the peer's host that sprays the call's port from the moment the media
    // start, before the peer has sent anything
    Peer peer;
    Peer sprayer;
    AudioMediaObject media;
    const quint16 local = freePort();
    media.start({}, {}, Loopback, peer.port(), local, true, Codec::muLaw, Map);
    quint16 spray = 1;
    for (; spray <= 20; ++spray) {
        sprayer.send(rtp(0, spray, 160, 0xBADBAD), local);
    }

    // Then its stream is not taken: the probe goes to the negotiated port
    QVERIFY(peer.next().isValid());
    QCOMPARE(media.remotePort(), peer.port());

    // When the peer sends from the port its description names, the sprayer going on
    for (quint16 sequence = 1; sequence <= 20; ++sequence, ++spray) {
        sprayer.send(rtp(0, spray, 160, 0xBADBAD), local);
        peer.send(rtp(0, sequence), local);
    }

    // Then the call is the peer's, and nothing at all ever went to the sprayer
    for (quint16 sequence = 21; sequence <= 23; ++sequence, ++spray) {
        sprayer.send(rtp(0, spray, 160, 0xBADBAD), local);
        peer.send(rtp(0, sequence), local);
        QVERIFY(peer.next().isValid());
    }
    QCOMPARE(media.remotePort(), peer.port());
    QVERIFY(!sprayer.socket.hasPendingDatagrams());
}

void tst_AudioMediaObject::aPeerHeardOnlyFromAnotherPortIsFollowedOnceTheNegotiatedOneHadItsTime()
{
    // Given a call whose peer never sends from the port its description names (it is behind
    // a translating router)
    Peer named;
    Peer translated;
    AudioMediaObject media;
    const quint16 local = freePort();
    QElapsedTimer clock;
    clock.start();
    media.start({}, {}, Loopback, named.port(), local, true, Codec::muLaw, Map);

    // When its stream comes from another port, then that port is taken, once the named port
    // has had its time to speak
    quint16 sequence = 1;
    QTRY_COMPARE_WITH_TIMEOUT((translated.send(rtp(0, sequence++), local), media.remotePort()), translated.port(),
        MaerluneTest::scaledTimeout(5000));
    QVERIFY2(clock.elapsed() >= AudioMediaObject::SourceQuietMs, qPrintable(QString::number(clock.elapsed())));
    translated.send(rtp(0, sequence++), local);
    QVERIFY(translated.next().isValid());
}

void tst_AudioMediaObject::aCopyOfThePeersStreamElsewhereIsNotFollowedBackAndForth()
{
    TestLog::LogCapture log;
    Peer peer;
    Peer copier;
    AudioMediaObject media;
    const quint16 local = freePort();
    // Given a call whose peer's port is learned from its stream (no port in its description)
    media.start({}, {}, Loopback, 0, local, true, Codec::muLaw, Map);
    peer.send(rtp(0, 1), local);
    QTRY_COMPARE_WITH_TIMEOUT(media.remotePort(), peer.port(), 5000);

    // When a sender with the peer's SSRC on another port sends packet for packet with it
    for (quint16 sequence = 2; sequence <= 200; ++sequence) {
        copier.send(rtp(0, sequence), local);
        peer.send(rtp(0, sequence), local);
    }
    // (a fixed wait: what is shown is that nothing moves meanwhile)
    QTest::qWait(MaerluneTest::scaledTimeout(300));

    // Then the stream stays where it is, and no move is written
    QCOMPARE(media.remotePort(), peer.port());
    QCOMPARE(log.matching(QStringLiteral("moved to port")), QStringList());

    // When the peer's port goes quiet and the stream goes on from the other one, it moves
    // there, once, with one line
    quint16 sequence = 201;
    QTRY_COMPARE_WITH_TIMEOUT(
        (copier.send(rtp(0, sequence++), local), media.remotePort()), copier.port(), MaerluneTest::scaledTimeout(5000));
    for (int i = 0; i < 20; ++i) {
        copier.send(rtp(0, sequence++), local);
    }
    QVERIFY(copier.next().isValid());
    QCOMPARE(log.matching(QStringLiteral("moved to port")).size(), 1);
}

void tst_AudioMediaObject::sendingStopsWithoutAnswersAndResumesWhenThePeerIsHeard()
{
    TestLog::LogCapture log;
    Peer peer;
    AudioMediaObject media;
    const auto consent = std::make_shared<MediaConsent>(600);
    media.setConsent(consent);
    const quint16 local = freePort();
    // Given a call whose peer never answers: a probe goes out, and the address is not taken
    // for the peer's
    media.start({}, {}, Loopback, peer.port(), local, true, Codec::muLaw, Map);
    QVERIFY(peer.next().isValid());
    QVERIFY(!consent->isFresh(Loopback));

    // Then no more than a probe a second goes out (the silence would be four a second)
    while (peer.socket.hasPendingDatagrams()) {
        peer.socket.receiveDatagram();
    }
    QElapsedTimer clock;
    clock.start();
    int sent = 0;
    while (clock.elapsed() < 2500) {
        if (peer.next(int(qMax<qint64>(1, 2500 - clock.elapsed()))).isValid()) {
            ++sent;
        }
    }
    QVERIFY2(sent <= 3, qPrintable(QString::number(sent)));
    QVERIFY2(sent >= 1, "the probes stopped as well");
    // (and the log does not say that a sending stopped: none had begun)
    QCOMPARE(log.matching(QStringLiteral("sending stopped")), QStringList());

    // When the peer is heard (and goes on being heard), the stream comes back in full: four
    // packets come well within the two seconds in which the probes alone would bring two
    quint16 sequence = 1;
    QTRY_VERIFY_WITH_TIMEOUT((peer.send(rtp(0, sequence++), local), consent->isFresh(Loopback)), 5000);
    clock.restart();
    for (int i = 0; i < 4; ++i) {
        peer.send(rtp(0, sequence++), local);
        QVERIFY(peer.next().isValid());
    }
    QVERIFY2(clock.elapsed() < MaerluneTest::scaledTimeout(2000), qPrintable(QString::number(clock.elapsed())));

    // When the peer goes quiet, the stream stops with one line saying so
    QTRY_VERIFY_WITH_TIMEOUT(!consent->isFresh(Loopback), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(log.matching(QStringLiteral("audio sending stopped")).size(), 1, 5000);
}

void tst_AudioMediaObject::nothingGoesToAnAddressNoMediaMayGoTo()
{
    // The listener stands for whatever listens where a description points; what matters is
    // that the object refuses the address and sends nothing.
    QUdpSocket listener;
    QVERIFY(listener.bind(QHostAddress(QHostAddress::AnyIPv4), 0));
    AudioMediaObject media;
    const quint16 local = freePort();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No audio is sent to .*0\\.0\\.0\\.0")));
    media.start({}, {}, QHostAddress(QStringLiteral("0.0.0.0")), listener.localPort(), local, true, Codec::muLaw, Map);
    QVERIFY(!MaerluneTest::waitFor([&]() { return listener.hasPendingDatagrams(); }, 800));
    // (a start to the listener's own address does reach it)
    media.start({}, {}, Loopback, listener.localPort(), local, true, Codec::muLaw, Map);
    QVERIFY(MaerluneTest::waitFor([&]() { return listener.hasPendingDatagrams(); }, 5000));
}

void tst_AudioMediaObject::queuedInvocationsDriveItOnItsOwnThread()
{
    Peer peer;
    QThread thread;
    auto* media = new AudioMediaObject;
    media->moveToThread(&thread);
    connect(&thread, &QThread::finished, media, &QObject::deleteLater);
    QSignalSpy bound(media, &AudioMediaObject::bound);
    thread.start();

    const quint16 local = freePort();
    QVERIFY(QMetaObject::invokeMethod(media, "start", Qt::QueuedConnection, Q_ARG(QAudioDeviceInfo, {}),
        Q_ARG(QAudioDeviceInfo, {}), Q_ARG(QHostAddress, Loopback), Q_ARG(uint16_t, peer.port()),
        Q_ARG(uint16_t, local), Q_ARG(bool, true), Q_ARG(Codec::Type, Codec::opus), Q_ARG(CodecValues, Map)));
    QTRY_COMPARE_WITH_TIMEOUT(bound.count(), 1, 5000);
    const QNetworkDatagram silence = peer.next();
    QVERIFY(silence.isValid());
    QCOMPARE(RtpHeader::fromByteArray(silence.data()).payloadType(), 110);
    QVERIFY(QMetaObject::invokeMethod(media, "stop", Qt::QueuedConnection));
    thread.quit();
    QVERIFY(thread.wait(unsigned(MaerluneTest::scaledTimeout(5000))));
}

void tst_AudioMediaObject::destroyedAfterItsThreadEndedItLeavesNoWarning()
{
    // As the call session does: the media thread ends, then the object goes on the GUI thread.
    Peer peer;
    QThread thread;
    auto* media = new AudioMediaObject;
    media->moveToThread(&thread);
    QSignalSpy bound(media, &AudioMediaObject::bound);
    thread.start();
    QVERIFY(QMetaObject::invokeMethod(media, "start", Qt::QueuedConnection, Q_ARG(QAudioDeviceInfo, {}),
        Q_ARG(QAudioDeviceInfo, {}), Q_ARG(QHostAddress, Loopback), Q_ARG(uint16_t, peer.port()),
        Q_ARG(uint16_t, freePort()), Q_ARG(bool, true), Q_ARG(Codec::Type, Codec::muLaw), Q_ARG(CodecValues, Map)));
    QTRY_COMPARE_WITH_TIMEOUT(bound.count(), 1, 5000);
    QVERIFY(QMetaObject::invokeMethod(media, "stop", Qt::QueuedConnection));
    thread.quit();
    QVERIFY(thread.wait(unsigned(MaerluneTest::scaledTimeout(5000))));
    TestLog::LogCapture log;
    delete media;
    QVERIFY2(log.warnings().isEmpty(), qPrintable(log.warnings().join(QLatin1Char('\n'))));
}

void tst_AudioMediaObject::speechReachesThePeersSpeaker_data()
{
    QTest::addColumn<int>("codec");
    QTest::newRow("mu-law") << int(Codec::muLaw);
    QTest::newRow("Opus") << int(Codec::opus);
}

void tst_AudioMediaObject::speechReachesThePeersSpeaker()
{
    QFETCH(int, codec);
    TestSupport::PrivatePulseAudio& pulse = m_pulse;
    using Pulse = TestSupport::PrivatePulseAudio;
    const QAudioDeviceInfo aliceMic = deviceNamed(Pulse::microphone(QStringLiteral("alice")), QAudio::AudioInput);
    const QAudioDeviceInfo bobSpeaker = deviceNamed(Pulse::speaker(QStringLiteral("bob")), QAudio::AudioOutput);
    QVERIFY(!aliceMic.isNull() && !bobSpeaker.isNull());

    const QString speech
        = pulse.speech(QStringLiteral("speech.wav"), QStringLiteral("The quick brown fox jumps over the lazy dog."));
    QVERIFY(!speech.isEmpty());
    const auto spoken = Pulse::measure(speech);
    QVERIFY(spoken && spoken->voicedSeconds > 1);

    // Given alice's object with her microphone and bob's with his speaker, on loopback
    const quint16 alicePort = freePort();
    const quint16 bobPort = freePort();
    AudioMediaObject alice;
    AudioMediaObject bob;
    alice.start({}, aliceMic, Loopback, bobPort, alicePort, true, Codec::Type(codec), Map);
    bob.start(bobSpeaker, {}, Loopback, alicePort, bobPort, true, Codec::Type(codec), Map);

    // (alice's microphone runs once bob gets her packets, bob's speaker is recorded once the
    // recording grows)
    QSignalSpy bobHears(&bob, &AudioMediaObject::streamStarted);
    QVERIFY(bobHears.wait(10000));
    // (and once bob's stream, four silence packets a second without a microphone, proved his
    // address to alice)
    QTRY_VERIFY_WITH_TIMEOUT(alice.consent()->isFresh(Loopback), 10000);
    const QString recording = pulse.filePath(QStringLiteral("heard-%1.wav").arg(codec));
    auto recorder = pulse.record(Pulse::speakerMonitor(QStringLiteral("bob")), recording);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(recording).size() > 48000 / 10 * 2, 10000);

    // When speech is played into alice's microphone
    auto player = pulse.play(Pulse::microphoneSink(QStringLiteral("alice")), speech);
    QTRY_VERIFY_WITH_TIMEOUT(player->state() == QProcess::NotRunning, 30000);
    QCOMPARE(player->exitCode(), 0);
    Pulse::finish(*recorder);

    // Then bob heard it: above the noise floor, its voiced span within 10% of the original
    const auto heard = Pulse::measure(recording);
    QVERIFY(heard);
    QVERIFY2(heard->rmsAmplitude > 0.01, qPrintable(QString::number(heard->rmsAmplitude)));
    QVERIFY2(std::abs(heard->voicedSeconds - spoken->voicedSeconds) <= 0.1 * spoken->voicedSeconds,
        qPrintable(QStringLiteral("%1 s heard of %2 s").arg(heard->voicedSeconds).arg(spoken->voicedSeconds)));
}

void tst_AudioMediaObject::aSteadyToneReachesThePeersSpeakerWholeWithNothingMadeUp()
{
    // A path that loses nothing: what alice's microphone takes goes out whole, and bob's
    // speaker needs no audio made up for it. (The tone came spliced several times a second,
    // each splice a dip the speaker filled in: on a busy machine the microphone's audio lost
    // fragments between the copy and the clearing of its buffer, and the speaker's queue,
    // trimmed back each second, ran short again at every lateness like the last one.)
    using Pulse = TestSupport::PrivatePulseAudio;
    const QAudioDeviceInfo aliceMic = deviceNamed(Pulse::microphone(QStringLiteral("alice")), QAudio::AudioInput);
    const QAudioDeviceInfo bobSpeaker = deviceNamed(Pulse::speaker(QStringLiteral("bob")), QAudio::AudioOutput);
    QVERIFY(!aliceMic.isNull() && !bobSpeaker.isNull());
    QVERIFY(m_pulse.keepMicrophoneLive(QStringLiteral("alice")));
    const QString tone = m_pulse.tone(QStringLiteral("steady-tone.wav"), 8);
    QVERIFY(!tone.isEmpty());

    // Given a call of alice's microphone to bob's speaker on loopback, its queue settled
    const quint16 alicePort = freePort();
    const quint16 bobPort = freePort();
    AudioMediaObject alice;
    AudioMediaObject bob;
    QSignalSpy bobHears(&bob, &AudioMediaObject::streamStarted);
    alice.start({}, aliceMic, Loopback, bobPort, alicePort, true, Codec::opus, Map);
    bob.start(bobSpeaker, {}, Loopback, alicePort, bobPort, true, Codec::opus, Map);
    QVERIFY(bobHears.wait(10000));
    const QString recording = m_pulse.filePath(QStringLiteral("steady-tone-heard.wav"));
    auto recorder = m_pulse.record(Pulse::speakerMonitor(QStringLiteral("bob")), recording);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(recording).size() > 48000 * 2, 10000);
    const PlaybackQueue::Counts before = bob.playoutCounts();
    const AV::AudioPathTimes timesBefore = bob.pathTimes();

    // When a steady tone is played into alice's microphone
    auto player = m_pulse.play(Pulse::microphoneSink(QStringLiteral("alice")), tone);
    QTRY_VERIFY_WITH_TIMEOUT(player->state() == QProcess::NotRunning, 30000);
    QCOMPARE(player->exitCode(), 0);
    const qint64 size = QFileInfo(recording).size();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(recording).size() > size + 48000 * 2 / 2, 10000);
    Pulse::finish(*recorder);
    const PlaybackQueue::Counts after = bob.playoutCounts();
    const AV::AudioPathTimes timesAfter = bob.pathTimes();

    // Then bob heard it whole: no gap, no splice, and next to nothing made up: at most what
    // learning one lateness that the silence before had not shown costs, three thousandths of
    // what was played (the path that spliced the tone made up 1.9 %)
    const std::vector<float> heard = TestSupport::channelOf(Pulse::wavSamples(recording), 1, 0);
    const TestSupport::ToneGaps gaps = TestSupport::toneGaps(heard, 48000);
    const TestSupport::ToneSplices splices = TestSupport::toneSplices(heard, 48000);
    const qint64 madeUp = after.concealedFrames - before.concealedFrames;
    const qint64 played = after.playedFrames - before.playedFrames;
    const QString figures
        = QStringLiteral("%1 ms of tone: %2 gaps, %3 splices; %4 of %5 frames made up in %6 shortfalls")
              .arg(splices.toneMs)
              .arg(gaps.count)
              .arg(splices.count)
              .arg(madeUp)
              .arg(played)
              .arg(after.shortfalls - before.shortfalls);
    qInfo().noquote() << figures;
    // A gap or a dip the sound server made when it ran dry is the machine's, not the path's: a
    // machine too busy to run the speaker's thread in time (a sanitizer's build, a dozen busy
    // loops beside it) lets the server's buffer empty whatever the queue holds. The speaker
    // tells how often that happened when it stops. So is a stall of the path's threads: a
    // packet a whole frame later than the earliest (alice's capture or send, or bob's read,
    // not run in time), which no queue sized for a loopback path's jitter covers. The gaps and
    // splices together may not exceed the two (on a machine with time to spare both are 0),
    // and what was made up stays within the share below plus the stalls' own length.
    int dryOuts = -1;
    QStringList speakerTold;
    {
        TestLog::LogCapture log;
        bob.stop();
        QTRY_VERIFY(!log.matching(QStringLiteral("the server's buffer ran dry")).isEmpty());
        const QString told = log.matching(QStringLiteral("the server's buffer ran dry")).last();
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("ran dry (\\d+) times")).match(told);
        QVERIFY2(match.hasMatch(), qPrintable(told));
        dryOuts = match.captured(1).toInt();
        speakerTold = log.matching(QStringLiteral("The speaker's pulls"))
            + log.matching(QStringLiteral("The call's audio packets"));
    }
    // How the server took the audio and what waited in the queue, for the record
    for (const QString& line : speakerTold) {
        qInfo().noquote() << line;
    }
    const int stalls = timesAfter.stalls() - timesBefore.stalls();
    const double stalledMs = timesAfter.stalledMs() - timesBefore.stalledMs();
    const QString withDryOuts = figures
        + QStringLiteral("; the server ran dry %1 times; the path stalled %2 times, %3 ms in all")
              .arg(dryOuts)
              .arg(stalls)
              .arg(stalledMs, 0, 'f', 1);
    qInfo().noquote() << withDryOuts;
    QVERIFY2(splices.toneMs > 7000, qPrintable(withDryOuts));
    QVERIFY2(gaps.count + splices.count <= dryOuts + stalls, qPrintable(withDryOuts));
    // (A sanitizer's build runs the audio threads several times slower, so that they learn more
    // lateness; its share grows by the build's own slowness, the plain build's does not.)
    const double slowdown = MaerluneTest::factorFromEnvironment("MAERLUNE_TEST_SLOWDOWN", 10.0);
    const double stalledFrames = stalledMs * 48;
    QVERIFY2(played > 0 && double(madeUp) * 1000 <= double(played) * 3 * slowdown + stalledFrames * 1000,
        qPrintable(withDryOuts));
}

void tst_AudioMediaObject::theMicrophoneGoesNowhereUntilThePeerIsHeard()
{
    using Pulse = TestSupport::PrivatePulseAudio;
    const QAudioDeviceInfo aliceMic = deviceNamed(Pulse::microphone(QStringLiteral("alice")), QAudio::AudioInput);
    QVERIFY(!aliceMic.isNull());
    const QString tone = m_pulse.tone(QStringLiteral("consent-tone.wav"), 8);
    QVERIFY(!tone.isEmpty());
    // Given a call to an address that has sent nothing, and a tone in the microphone
    Peer named;
    AudioMediaObject media;
    const quint16 local = freePort();
    media.start({}, aliceMic, Loopback, named.port(), local, true, Codec::muLaw, Map);
    auto player = m_pulse.play(Pulse::microphoneSink(QStringLiteral("alice")), tone);
    const QByteArray silence(160, '\xFF');

    // Then only a probe a second goes there, and it carries silence
    QElapsedTimer clock;
    clock.start();
    int sent = 0;
    while (clock.elapsed() < 2500) {
        const QNetworkDatagram datagram = named.next(int(qMax<qint64>(1, 2500 - clock.elapsed())));
        if (datagram.isValid()) {
            ++sent;
            QCOMPARE(datagram.data().mid(12), silence);
        }
    }
    QVERIFY2(sent >= 1 && sent <= 4, qPrintable(QString::number(sent)));

    // When the address answers, the microphone's stream goes there
    quint16 sequence = 1;
    bool voiced = false;
    QElapsedTimer answered;
    answered.start();
    while (!voiced && answered.elapsed() < MaerluneTest::scaledTimeout(4000)) {
        named.send(rtp(0, sequence++), local);
        const QNetworkDatagram datagram = named.next(200);
        voiced = datagram.isValid() && datagram.data().mid(12) != silence;
    }
    QVERIFY(voiced);
    player->kill();
    player->waitForFinished(5000);
}

void tst_AudioMediaObject::aForgedAnswerNowAndThenGetsNoMicrophone()
{
    using Pulse = TestSupport::PrivatePulseAudio;
    const QAudioDeviceInfo aliceMic = deviceNamed(Pulse::microphone(QStringLiteral("alice")), QAudio::AudioInput);
    QVERIFY(!aliceMic.isNull());
    const QString tone = m_pulse.tone(QStringLiteral("forged-tone.wav"), 8);
    QVERIFY(!tone.isEmpty());
    // Given a call whose description names a third party's address, and a tone in the
    // microphone once the call is answered
    Peer named(QHostAddress(QStringLiteral("127.0.0.2")));
    AudioMediaObject media;
    const quint16 local = freePort();
    media.start({}, aliceMic, named.socket.localAddress(), named.port(), local, true, Codec::muLaw, Map);
    auto player = m_pulse.play(Pulse::microphoneSink(QStringLiteral("alice")), tone);
    const QByteArray silence(160, '\xFF');

    // When someone answers in that address's name with one small valid datagram now and then
    // (here twice a second, the one every four seconds being slower still)
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer sinceAnswer;
    quint16 sequence = 1;
    int sent = 0;
    int voiced = 0;
    qint64 bytes = 0;
    while (clock.elapsed() < 4000) {
        if (!sinceAnswer.isValid() || sinceAnswer.elapsed() >= 500) {
            sinceAnswer.start();
            named.send(rtp(0, sequence++, 3), local); // 15 bytes
        }
        const QNetworkDatagram datagram = named.next(50);
        if (datagram.isValid()) {
            ++sent;
            bytes += datagram.data().size();
            voiced += datagram.data().mid(12) != silence;
        }
    }
    player->kill();
    player->waitForFinished(5000);
    // Then it proves nothing: no microphone goes there, only silence, a probe a second and a
    // packet for each that came, not the fifty packets a second of the user's voice
    QVERIFY2(voiced == 0, qPrintable(QStringLiteral("%1 voiced of %2 packets").arg(voiced).arg(sent)));
    const int answers = sequence - 1;
    // A probe a second of the time the loop really ran (a busy machine overruns its 4 s), the
    // silence of the call's first moments before any answer, and one packet for each answer:
    // a dozen or so, where the voice would be two hundred.
    const int probes = int(clock.elapsed() / 1000) + 4;
    QVERIFY2(sent <= answers + probes,
        qPrintable(QStringLiteral("%1 packets, %2 bytes in %3 ms for %4 answers")
                       .arg(sent)
                       .arg(bytes)
                       .arg(clock.elapsed())
                       .arg(answers)));
    QVERIFY(!media.consent()->isFresh(named.socket.localAddress()));
}

namespace {

/// One side of a call as a call session runs it: the object on a thread of its own, deleted
/// there as the thread finishes.
struct CallSide
{
    QThread thread;
    AudioMediaObject* media = new AudioMediaObject;
    QPointer<AudioMediaObject> guard = media;
    // Counted on the object's thread as it tells it (a signal spy's wait on the test's thread
    // is not safe against a signal of another thread).
    std::atomic<int> heard { 0 };
    std::atomic<int> bound { 0 };

    CallSide()
    {
        media->moveToThread(&thread);
        QObject::connect(&thread, &QThread::finished, media, &QObject::deleteLater);
        QObject::connect(
            media, &AudioMediaObject::streamStarted, media, [this]() { ++heard; }, Qt::DirectConnection);
        QObject::connect(
            media, &AudioMediaObject::bound, media, [this]() { ++bound; }, Qt::DirectConnection);
        thread.start();
    }
    ~CallSide()
    {
        // A case that failed half-way still ends the thread (and the daemon's streams).
        thread.quit();
        thread.wait();
    }
    void start(const QString& client, quint16 local, quint16 remote)
    {
        using Pulse = TestSupport::PrivatePulseAudio;
        QMetaObject::invokeMethod(media, "start", Qt::QueuedConnection,
            Q_ARG(QAudioDeviceInfo, deviceNamed(Pulse::speaker(client), QAudio::AudioOutput)),
            Q_ARG(QAudioDeviceInfo, deviceNamed(Pulse::microphone(client), QAudio::AudioInput)),
            Q_ARG(QHostAddress, Loopback), Q_ARG(uint16_t, remote), Q_ARG(uint16_t, local), Q_ARG(bool, true),
            Q_ARG(Codec::Type, Codec::opus), Q_ARG(CodecValues, Map));
    }
    /// A hang-up as the session does it: a stop, and the thread's end right behind it while
    /// that stop may still be closing the devices.
    bool hangUp()
    {
        QMetaObject::invokeMethod(media, "stop", Qt::QueuedConnection);
        QMetaObject::invokeMethod(media, "stop", Qt::QueuedConnection);
        thread.quit();
        return thread.wait(unsigned(MaerluneTest::scaledTimeout(30000)));
    }
};

} // namespace

void tst_AudioMediaObject::twoCallsAtOnceEachStopTwiceAndEndOnTheirThreads()
{
    using Pulse = TestSupport::PrivatePulseAudio;
    QVERIFY(!deviceNamed(Pulse::speaker(QStringLiteral("alice")), QAudio::AudioOutput).isNull());
    // Closing a sound server's stream runs the thread's pending events: a second stop, or a
    // packet for the speaker, came in while the first stop was deleting that speaker.
    for (int round = 0; round < 3; ++round) {
        // Given two calls at once, each with a speaker and a microphone on both sides
        CallSide held[2];
        CallSide current[2];
        const quint16 ports[4] = { freePort(), freePort(), freePort(), freePort() };
        held[0].start(QStringLiteral("alice"), ports[0], ports[1]);
        held[1].start(QStringLiteral("bob"), ports[1], ports[0]);
        current[0].start(QStringLiteral("bob"), ports[2], ports[3]);
        current[1].start(QStringLiteral("alice"), ports[3], ports[2]);
        // (a side that is not heard tells, beside each side's counts, in which round)
        const auto counts = [&]() -> QString {
            QStringList text;
            for (const CallSide* side : { &held[0], &held[1], &current[0], &current[1] })
                text << QStringLiteral("bound %1 heard %2").arg(side->bound.load()).arg(side->heard.load());
            return QStringLiteral("round %1: ").arg(round) + text.join(QStringLiteral(", "));
        };
        for (CallSide* side : { &held[0], &held[1], &current[0], &current[1] })
            QTRY_VERIFY2_WITH_TIMEOUT(side->heard > 0, qPrintable(counts()), 30000);

        // When one is hung up, then the other
        QVERIFY(current[0].hangUp());
        QVERIFY(current[1].hangUp());
        // Then each object went with its thread, and the other call still carries audio
        QVERIFY(!current[0].guard && !current[1].guard);
        const int boundBefore = held[1].bound;
        held[1].start(QStringLiteral("bob"), ports[1], ports[0]);
        QTRY_VERIFY_WITH_TIMEOUT(held[1].bound > boundBefore, 30000);
        QVERIFY(held[0].hangUp());
        QVERIFY(held[1].hangUp());
        QVERIFY(!held[0].guard && !held[1].guard);
    }
}

QTEST_GUILESS_MAIN(tst_AudioMediaObject)
#include "tst_audiomediaobject.moc"
