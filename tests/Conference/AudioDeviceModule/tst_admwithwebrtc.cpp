// The conference's audio device module under WebRTC's own audio engine: two peer connections
// of one factory built with the module exchange audio on loopback; speech played into alice's
// microphone (the module's recording device) is encoded, sent, decoded and played by the
// module on bob's speaker, where sox hears it. A second round with the microphone muted
// through the module brings silence.

// WebRTC's headers before Qt's: its signal code uses names that Qt defines as macros.
#include <api/audio_codecs/builtin_audio_decoder_factory.h>
#include <api/audio_codecs/builtin_audio_encoder_factory.h>
#include <api/create_peerconnection_factory.h>
#include <api/jsep.h>
#include <api/peer_connection_interface.h>
#include <api/set_local_description_observer_interface.h>
#include <api/set_remote_description_observer_interface.h>
#include <p2p/base/basic_packet_socket_factory.h>
#include <p2p/client/basic_port_allocator.h>
#include <rtc_base/fake_network.h>
#include <rtc_base/thread.h>

#include "Conference/AudioDeviceModule/PulseAudioDeviceModule.h"

#include "AdmDevices.h"
#include "PrivatePulseAudio.h"

#include <QtTest>

#include <atomic>

using TestSupport::PrivatePulseAudio;

namespace {

/// Waits for ICE gathering to end; the descriptions then carry every candidate, so no trickle.
class Observer : public webrtc::PeerConnectionObserver
{
public:
    void OnSignalingChange(webrtc::PeerConnectionInterface::SignalingState) override { }
    void OnDataChannel(rtc::scoped_refptr<webrtc::DataChannelInterface>) override { }
    void OnIceGatheringChange(webrtc::PeerConnectionInterface::IceGatheringState state) override
    {
        if (state == webrtc::PeerConnectionInterface::kIceGatheringComplete) {
            // This flag is set and never cleared, so it serves one wait for each connection.
            gathered = true;
        }
    }
    void OnIceCandidate(const webrtc::IceCandidateInterface*) override { }
    void OnConnectionChange(webrtc::PeerConnectionInterface::PeerConnectionState state) override
    {
        // Unlike gathered, this follows the state both ways: it turns false again when the
        // connection is lost or closed.
        connected = state == webrtc::PeerConnectionInterface::PeerConnectionState::kConnected;
    }
    // Both flags are atomic because WebRTC calls the observer on the signaling thread while the
    // test polls them from its own.
    std::atomic<bool> gathered { false };
    std::atomic<bool> connected { false };
};

// One observer for both kinds of description. Each interface brings its own reference counting
// base, so AddRef and Release are overridden here once, with a single count behind both.
class Done : public webrtc::SetLocalDescriptionObserverInterface, public webrtc::SetRemoteDescriptionObserverInterface
{
public:
    void OnSetLocalDescriptionComplete(webrtc::RTCError error) override { finish(error); }
    void OnSetRemoteDescriptionComplete(webrtc::RTCError error) override { finish(error); }
    void AddRef() const override { ++m_refs; }
    rtc::RefCountReleaseStatus Release() const override
    {
        // The count starts at 0 and scoped_refptr adds the first reference. The atomic decrement
        // lets exactly one caller see 0, on whichever thread that is, and no member may be touched
        // after the delete.
        if (--m_refs == 0) {
            delete this;
            return rtc::RefCountReleaseStatus::kDroppedLastRef;
        }
        return rtc::RefCountReleaseStatus::kOtherRefsRemained;
    }
    // It stays 0 until a callback comes and is never set back, so a used object would end the next
    // wait at once. That is why each step of the negotiation makes a new one.
    std::atomic<int> result { 0 }; ///< 1 done, -1 failed

private:
    void finish(const webrtc::RTCError& error) { result = error.ok() ? 1 : -1; }
    mutable std::atomic<int> m_refs { 0 };
};

bool waitDone(const rtc::scoped_refptr<Done>& done)
{
    // A failure ends the wait early too, since -1 also differs from 0; the second comparison turns
    // it into false.
    return MaerluneTest::waitFor([&done] { return done->result != 0; }, 10000) && done->result == 1;
}

// The connection's current local description as SDP text, or an empty string when none is set. The
// candidates are in it only if gathering has ended before the call.
std::string localDescription(webrtc::PeerConnectionInterface& connection)
{
    std::string sdp;
    if (const auto* description = connection.local_description()) {
        description->ToString(&sdp);
    }
    return sdp;
}

} // namespace

class tst_AdmWithWebRtc : public QObject
{
    Q_OBJECT

    PrivatePulseAudio m_pulse;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_pulse.start({ QStringLiteral("alice"), QStringLiteral("bob") }));
        m_pulse.useInThisProcess();
    }

    void speechCrossesTwoPeerConnections();
};

void tst_AdmWithWebRtc::speechCrossesTwoPeerConnections()
{
    const QString speech = m_pulse.speech(QStringLiteral("speech.wav"), QStringLiteral("one two three four five six"));
    QVERIFY(!speech.isEmpty());

    // The network thread alone gets a socket server, as it does the socket work; the other two
    // just run tasks.
    auto network = rtc::Thread::CreateWithSocketServer();
    auto worker = rtc::Thread::Create();
    auto signaling = rtc::Thread::Create();
    // The threads have to run before the first BlockingCall, which waits until the target thread
    // has done the task.
    QVERIFY(network->Start() && worker->Start() && signaling->Start());

    // The module is made and set up on the worker thread, as the conference window does.
    rtc::scoped_refptr<webrtc::AudioDeviceModule> module;
    worker->BlockingCall([&module] { module = ConferenceAudio::createPulseAudioDeviceModule(); });
    // Given the module, the audio engine records and plays through it instead of opening a
    // platform device. The first two nulls are the video codec factories, which an audio call does
    // without.
    auto factory = webrtc::CreatePeerConnectionFactory(network.get(), worker.get(), signaling.get(), module,
        webrtc::CreateBuiltinAudioEncoderFactory(), webrtc::CreateBuiltinAudioDecoderFactory(), nullptr, nullptr,
        nullptr, nullptr);
    QVERIFY(factory);
    bool selected = false;
    // This comes after the factory, whose audio engine initialises the module: before Init the
    // module lists no devices and both lookups would give -1.
    worker->BlockingCall([&] {
        const int microphone
            = AdmTest::deviceIndex(*module, true, PrivatePulseAudio::microphone(QStringLiteral("alice")));
        const int speaker = AdmTest::deviceIndex(*module, false, PrivatePulseAudio::speaker(QStringLiteral("bob")));
        // Index 0 is the default entry and -1 means not found, so both are refused. The check also
        // keeps -1 from being cast to 65535.
        selected = microphone > 0 && speaker > 0 && module->SetRecordingDevice(uint16_t(microphone)) == 0
            && module->SetPlayoutDevice(uint16_t(speaker)) == 0;
    });
    // Checked out here because a failing QVERIFY only returns from the function it stands in,
    // which inside the lambda would let the test go on.
    QVERIFY(selected);

    webrtc::PeerConnectionInterface::RTCConfiguration configuration;
    configuration.sdp_semantics = webrtc::SdpSemantics::kUnifiedPlan;
    // The connections keep plain pointers to the observers, so these are declared first and
    // outlive them.
    Observer aliceObserver;
    Observer bobObserver;
    // ICE on 127.0.0.1 alone: the library's own network list would look for the default route
    // outside this machine and offer every interface.
    std::unique_ptr<rtc::FakeNetworkManager> networks;
    std::unique_ptr<rtc::BasicPacketSocketFactory> sockets;
    network->BlockingCall([&] {
        networks = std::make_unique<rtc::FakeNetworkManager>();
        networks->AddInterface(rtc::SocketAddress("127.0.0.1", 0));
        sockets = std::make_unique<rtc::BasicPacketSocketFactory>(network->socketserver());
    });
    // Each connection owns an allocator of its own, but the allocators share networks and sockets
    // through plain pointers, so those two must outlive both connections.
    auto dependencies = [&](webrtc::PeerConnectionObserver* observer) {
        webrtc::PeerConnectionDependencies result(observer);
        network->BlockingCall([&] {
            result.allocator = std::make_unique<cricket::BasicPortAllocator>(networks.get(), sockets.get());
            result.allocator->set_flags(cricket::PORTALLOCATOR_DISABLE_TCP);
        });
        return result;
    };
    auto alice = factory->CreatePeerConnectionOrError(configuration, dependencies(&aliceObserver));
    auto bob = factory->CreatePeerConnectionOrError(configuration, dependencies(&bobObserver));
    QVERIFY(alice.ok() && bob.ok());
    auto aliceConnection = alice.MoveValue();
    auto bobConnection = bob.MoveValue();

    cricket::AudioOptions audio;
    audio.echo_cancellation = false; // the far end here is the near end's own speech
    // The rounds below compare sound levels, which gain control and noise suppression could
    // change.
    audio.auto_gain_control = false;
    audio.noise_suppression = false;
    auto track = factory->CreateAudioTrack("microphone", factory->CreateAudioSource(audio).get());
    // The track is added before the offer is made, so that the offer has an audio section. Bob
    // adds none: sound goes from alice to bob only.
    QVERIFY(aliceConnection->AddTrack(track, { "alice" }).ok());

    // Offer and answer with all candidates in them.
    auto done = rtc::make_ref_counted<Done>();
    // Without a description argument WebRTC makes the fitting one itself: an offer here, and an
    // answer for bob below, who then holds a remote offer.
    aliceConnection->SetLocalDescription(done);
    QVERIFY(waitDone(done));
    QTRY_VERIFY_WITH_TIMEOUT(aliceObserver.gathered, 10000);
    done = rtc::make_ref_counted<Done>();
    bobConnection->SetRemoteDescription(
        webrtc::CreateSessionDescription(webrtc::SdpType::kOffer, localDescription(*aliceConnection)), done);
    QVERIFY(waitDone(done));
    done = rtc::make_ref_counted<Done>();
    bobConnection->SetLocalDescription(done);
    QVERIFY(waitDone(done));
    QTRY_VERIFY_WITH_TIMEOUT(bobObserver.gathered, 10000);
    done = rtc::make_ref_counted<Done>();
    aliceConnection->SetRemoteDescription(
        webrtc::CreateSessionDescription(webrtc::SdpType::kAnswer, localDescription(*bobConnection)), done);
    QVERIFY(waitDone(done));
    QTRY_VERIFY_WITH_TIMEOUT(aliceObserver.connected && bobObserver.connected, 15000);
    // Nothing here starts the streams: the audio engine does so for the sending and the receiving
    // side, which may come a little after the connection.
    QTRY_VERIFY_WITH_TIMEOUT(module->Recording() && module->Playing(), 10000);

    struct Round
    {
        bool muted;
        bool heard;
    };
    // The unmuted round goes first and proves the whole path, so the silence of the second can be
    // put down to the mute.
    for (const Round& round : { Round { false, true }, Round { true, false } }) {
        worker->BlockingCall([&] { module->SetMicrophoneMute(round.muted); });
        const QString file = m_pulse.filePath(QStringLiteral("heard-%1.wav").arg(round.muted));
        // Recording starts before the speech and ends after it, so the file holds all of it.
        auto recorder = m_pulse.record(PrivatePulseAudio::speakerMonitor(QStringLiteral("bob")), file);
        auto player = m_pulse.play(PrivatePulseAudio::microphoneSink(QStringLiteral("alice")), speech);
        QVERIFY(player->waitForFinished(20000));
        PrivatePulseAudio::finish(*recorder);
        const auto measure = PrivatePulseAudio::measure(file);
        QVERIFY(measure);
        if (round.heard) {
            QVERIFY2(measure->voicedSeconds > 1.0, qPrintable(QString::number(measure->voicedSeconds)));
            QVERIFY2(measure->rmsAmplitude > 0.005, qPrintable(QString::number(measure->rmsAmplitude)));
        } else {
            QVERIFY2(measure->rmsAmplitude < 0.001, qPrintable(QString::number(measure->rmsAmplitude)));
        }
    }

    // Users go before what they use: connections, track and factory first, then the module on the
    // worker thread where it was made.
    aliceConnection->Close();
    bobConnection->Close();
    aliceConnection = nullptr;
    bobConnection = nullptr;
    track = nullptr;
    factory = nullptr;
    worker->BlockingCall([&module] { module = nullptr; });
    // Freed on the network thread that made them, and only now that the connections and their
    // allocators are gone.
    network->BlockingCall([&] {
        networks.reset();
        sockets.reset();
    });
    // The threads stop last, since the blocking calls above need them running.
    network->Stop();
    worker->Stop();
    signaling->Stop();
}

QTEST_GUILESS_MAIN(tst_AdmWithWebRtc)
#include "tst_admwithwebrtc.moc"
