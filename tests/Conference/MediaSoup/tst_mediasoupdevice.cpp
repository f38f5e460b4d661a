// Our mediasoup layer above the WebRTC library, with an engine of the test's own: the server's
// JSON is checked and bounded before it reaches a PeerConnection, the device matches the
// router's capabilities, the first Produce or Consume connects once on the calling thread,
// OnProduce runs before Produce returns, failures throw and leave nothing behind, and
// producers, consumers and transports can go in any order.

#include "Conference/MediaSoup/mediasoupclient/Device.h"
#include "Conference/MediaSoup/mediasoupclient/Handler.h"
#include "Conference/MediaSoup/mediasoupclient/Ortc.h"

#include <QtTest>

#include <stdexcept>
#include <thread>

using json = nlohmann::json;
using namespace mediasoupclient;

namespace {

// Carries no media: the tests need a kind, an id and the enabled flag that pausing a producer
// switches. The id comes from the kind, so two audio tracks are both "t-audio".
class FakeTrack : public MediaStreamTrack
{
public:
    explicit FakeTrack(std::string kind)
        : m_kind(std::move(kind))
    {
    }
    std::string kind() const override { return m_kind; }
    std::string id() const override { return "t-" + m_kind; }
    bool enabled() const override { return m_enabled; }
    void setEnabled(bool enabled) override { m_enabled = enabled; }

private:
    std::string m_kind;
    bool m_enabled = true;
};

/// What the handlers were asked, shared with the test.
struct Record
{
    // One list for the send and the receive handler, in the order of their calls. With both
    // transports made, one close of each leaves two "close" entries.
    std::vector<std::string> calls;
    // Written by the send handler alone, at setup and again at an ICE restart, so it holds the
    // latest parameters that got through the transport's checks.
    json remoteIce;
    // Makes send() throw after it has called connect, as a negotiation that breaks off midway.
    bool failSend = false;
    // The state callback of whichever handler was set up last. A test calls it to play the engine
    // reporting a connection state.
    Handler::StateFunction onState;
};

// What both handlers give to connect as their own side. Its role is what the listener writes down,
// hence "connect server" in the expected events. The extra pair of braces makes the fingerprints
// an array of one object.
json localDtls()
{
    return { { "role", "server" }, { "fingerprints", { { { "algorithm", "sha-256" }, { "value", "AA:BB" } } } } };
}

// Stands in for the negotiation of a sending transport: it writes each call into the shared record
// and makes up the answers. It holds the record by shared pointer, so the record can still be read
// after the transport has deleted its handler.
class FakeSendHandler : public SendHandler
{
public:
    explicit FakeSendHandler(std::shared_ptr<Record> record)
        : m_record(std::move(record))
    {
    }
    void setup(const TransportRemoteParameters& remote, const json&, StateFunction onState) override
    {
        m_record->calls.push_back("setup");
        m_record->remoteIce = remote.iceParameters;
        m_record->onState = std::move(onState);
    }
    void restartIce(const json& ice) override
    {
        m_record->calls.push_back("restartIce");
        m_record->remoteIce = ice;
    }
    void close() override { m_record->calls.push_back("close"); }
    // Calls connect on every send, not just the first, so a single OnConnect in the events shows
    // that the transport itself filters the repeats. The order matters too: connect, then the
    // wished failure, then the mid. A failed send therefore uses up no number and leaves no "send"
    // entry.
    SendResult send(MediaStreamTrack* track, const std::vector<json>*, const json*, const json*,
        const ConnectFunction& connect) override
    {
        connect(localDtls());
        if (m_record->failSend) {
            throw std::runtime_error("negotiation failed");
        }
        // Numbers start at 0 for each handler: the first producer gets "0", the second "1". The
        // same text is the local id, and comes back in stopSending when the section is taken away.
        const std::string mid = std::to_string(m_mid++);
        m_record->calls.push_back("send " + mid);
        // The mid is also inside the RTP parameters, because the listener's OnProduce reads it
        // from there and would throw without it.
        return { mid, { { "mid", mid }, { "codecs", { { { "mimeType", track->kind() + "/x" } } } } } };
    }
    void stopSending(const std::string& localId) override { m_record->calls.push_back("stopSending " + localId); }

private:
    std::shared_ptr<Record> m_record;
    int m_mid = 0;
};

// The receiving counterpart. It leaves the ICE parameters out of the record, so remoteIce stays
// what a send handler saw.
class FakeRecvHandler : public RecvHandler
{
public:
    explicit FakeRecvHandler(std::shared_ptr<Record> record)
        : m_record(std::move(record))
    {
    }
    void setup(const TransportRemoteParameters&, const json&, StateFunction onState) override
    {
        m_record->calls.push_back("setup");
        m_record->onState = std::move(onState);
    }
    void restartIce(const json&) override { m_record->calls.push_back("restartIce"); }
    void close() override { m_record->calls.push_back("close"); }
    // Like send(), asks to connect each time. The local id is the consumer's id with an "r" before
    // it ("c1" gives "rc1"), so a test notices if the two ids are mixed up.
    RecvResult receive(
        const std::string& id, const std::string& kind, const json&, const ConnectFunction& connect) override
    {
        connect(localDtls());
        m_record->calls.push_back("receive " + id);
        return { "r" + id, std::make_shared<FakeTrack>(kind) };
    }
    void stopReceiving(const std::string& localId) override { m_record->calls.push_back("stopReceiving " + localId); }

private:
    std::shared_ptr<Record> m_record;
};

// Gives the device its capabilities and fake handlers that all write to one record. Tracks,
// sources and the voice detector are null and the audio calls do nothing, since the tests bring
// their own FakeTrack and touch no sound device.
class FakeEngine : public MediaEngine
{
public:
    std::shared_ptr<Record> record = std::make_shared<Record>();
    // The payload types (111, 96, 97) and the extension id 4 differ from the router's, so a result
    // shows whose number was taken. The rtx codec points at VP8 through apt 96, which must be
    // renumbered together with VP8. H264 is missing here and offered by the router.
    json native = json::parse(R"({"codecs":[
        {"kind":"audio","mimeType":"audio/opus","preferredPayloadType":111,"clockRate":48000,"channels":2,
         "parameters":{"minptime":10,"useinbandfec":1},"rtcpFeedback":[{"type":"transport-cc"}]},
        {"kind":"video","mimeType":"video/VP8","preferredPayloadType":96,"clockRate":90000,
         "rtcpFeedback":[{"type":"nack"},{"type":"nack","parameter":"pli"},{"type":"goog-remb"}]},
        {"kind":"video","mimeType":"video/rtx","preferredPayloadType":97,"clockRate":90000,"parameters":{"apt":96}}],
        "headerExtensions":[{"kind":"audio","uri":"urn:ietf:params:rtp-hdrext:sdes:mid","preferredId":4},
        {"kind":"video","uri":"urn:ietf:params:rtp-hdrext:sdes:mid","preferredId":4}]})");

    std::shared_ptr<AudioTrack> createAudioTrack(const std::string&) override { return nullptr; }
    std::shared_ptr<VideoTrackSource> createVideoSource() override { return nullptr; }
    std::shared_ptr<VideoTrack> createVideoTrack(const std::string&, const std::shared_ptr<VideoTrackSource>&) override
    {
        return nullptr;
    }
    void startRecording(int16_t) override { }
    void stopRecording() override { }
    void startPlayout(int16_t) override { }
    void stopPlayout() override { }
    bool localVoiceDetected() const override { return false; }
    std::unique_ptr<VoiceActivityDetector> createVoiceDetector() override { return nullptr; }
    json nativeRtpCapabilities() const override { return native; }
    std::unique_ptr<SendHandler> createSendHandler() override { return std::make_unique<FakeSendHandler>(record); }
    std::unique_ptr<RecvHandler> createRecvHandler() override { return std::make_unique<FakeRecvHandler>(record); }
};

// Overlaps the engine's capabilities only in part: nack for opus, ccm fir for VP8, H264 and the
// video orientation are the router's alone. The mid extension is listed for video but not for
// audio, so one extension is left in common.
const json routerCaps = json::parse(R"({"codecs":[
    {"kind":"audio","mimeType":"audio/opus","preferredPayloadType":100,"clockRate":48000,"channels":2,
     "parameters":{"useinbandfec":1},"rtcpFeedback":[{"type":"transport-cc"},{"type":"nack"}]},
    {"kind":"video","mimeType":"video/VP8","preferredPayloadType":101,"clockRate":90000,
     "rtcpFeedback":[{"type":"nack"},{"type":"nack","parameter":"pli"},{"type":"ccm","parameter":"fir"}]},
    {"kind":"video","mimeType":"video/rtx","preferredPayloadType":102,"clockRate":90000,"parameters":{"apt":101}},
    {"kind":"video","mimeType":"video/H264","preferredPayloadType":103,"clockRate":90000}],
    "headerExtensions":[{"kind":"video","uri":"urn:ietf:params:rtp-hdrext:sdes:mid","preferredId":1},
    {"kind":"video","uri":"urn:3gpp:video-orientation","preferredId":11}]})");

// Meets ICE's minimum lengths, 4 characters for the user name fragment and 22 for the password;
// this password has 25.
const json iceParameters
    = { { "usernameFragment", "abcd1234" }, { "password", "0123456789abcdef012345678" }, { "iceLite", true } };
const json iceCandidates = json::parse(
    R"([{"foundation":"udpcandidate","priority":1076302079,"ip":"127.0.0.1","port":40000,"protocol":"udp","type":"host"}])");
const json dtlsParameters
    = json::parse(R"({"role":"auto","fingerprints":[{"algorithm":"sha-256","value":"0A:1B:2C:3D"}]})");

// Parameters as the server sends them for a VP8 consumer. The default 101 is the router's payload
// type for VP8; tests pass 96 (the engine's own number) or 128 (out of range) to have them
// refused.
json consumerRtp(int payloadType = 101)
{
    return { { "codecs", { { { "mimeType", "video/VP8" }, { "payloadType", payloadType }, { "clockRate", 90000 } } } },
        { "encodings", { { { "ssrc", 1234 } } } }, { "rtcp", { { "cname", "bob" } } } };
}

// Serves a send and a receive transport at once: its OnConnect and OnConnectionStateChange
// override those of both bases, so events of both transports land in one list in the order they
// came.
class Listener : public SendTransport::Listener, public RecvTransport::Listener
{
public:
    std::vector<std::string> events;
    // Stays the id of no thread until OnConnect runs, so comparing it with the test's thread also
    // fails if OnConnect was never called.
    std::thread::id connectThread;
    bool failProduce = false;
    int produceCount = 0;

    // The future is fulfilled before it is returned, so a caller waiting on it on this same thread
    // goes on at once instead of blocking.
    std::future<void> OnConnect(Transport*, const json& dtls) override
    {
        events.push_back("connect " + dtls.at("role").get<std::string>());
        connectThread = std::this_thread::get_id();
        std::promise<void> p;
        p.set_value();
        return p.get_future();
    }
    void OnConnectionStateChange(Transport*, const std::string& state) override { events.push_back("state " + state); }
    // The event is written before the outcome is chosen, so a refused producer is in the list as
    // well. The refusal travels inside the future and is thrown where the result is fetched, not
    // here. Refusals do not count: the first accepted producer is "producer-1".
    std::future<std::string> OnProduce(SendTransport*, const std::string& kind, json rtp, const json&) override
    {
        events.push_back("produce " + kind + " " + rtp.at("mid").get<std::string>());
        std::promise<std::string> p;
        if (failProduce) {
            p.set_exception(std::make_exception_ptr(std::runtime_error("refused")));
        } else {
            p.set_value("producer-" + std::to_string(++produceCount));
        }
        return p.get_future();
    }
    // A future without a shared state, which must not be waited on. No test here makes a data
    // producer.
    std::future<std::string> OnProduceData(
        SendTransport*, const json&, const std::string&, const std::string&, const json&) override
    {
        return {};
    }
};

// Listens for producers and consumers with one counter, so closing a transport with one producer
// and another with one consumer gives 2.
class ProducerListener : public Producer::Listener, public Consumer::Listener
{
public:
    int closes = 0;
    void OnTransportClose(Producer*) override { ++closes; }
    void OnTransportClose(Consumer*) override { ++closes; }
};

// A device already loaded from the fake engine. The order of the members matters: options is
// initialised from engine, so engine has to be declared first. The constructor body then loads the
// device with both in place.
struct Loaded
{
    std::shared_ptr<FakeEngine> engine = std::make_shared<FakeEngine>();
    PeerConnection::Options options { engine };
    Device device;
    Loaded() { device.Load(routerCaps, &options); }
    // The caller owns the transport returned. The tests put it in a unique_ptr declared after the
    // Loaded and the Listener, so it is destroyed before them.
    SendTransport* send(Listener* l)
    {
        return device.CreateSendTransport(l, "send-1", iceParameters, iceCandidates, dtlsParameters, &options);
    }
    RecvTransport* recv(Listener* l)
    {
        return device.CreateRecvTransport(l, "recv-1", iceParameters, iceCandidates, dtlsParameters, &options);
    }
    std::vector<std::string>& calls() { return engine->record->calls; }
};

// Compares whole entries and says nothing about their order or number; tests that care about those
// compare the list or count in it.
bool contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

class tst_MediaSoupDevice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void serverJsonIsCheckedAndBounded_data();
    void serverJsonIsCheckedAndBounded();
    void loadMatchesTheRouterAndGivesItsPayloadTypes();
    void firstProduceConnectsOnceOnTheCallingThreadAndAnnouncesBeforeReturning();
    void failedProduceThrowsAndLeavesNoSection();
    void consumeChecksTheServersParameters();
    void closingInAnyOrder_data();
    void closingInAnyOrder();
    void restartIceAndStatesAfterClose();
    void withoutAnEngineNothingLoads();
};

// Each row names the validator to run, the JSON text for it and whether it must be accepted. The
// rows with 16 and 17 candidates, and with 32 and 33 codecs, pin the limits from both sides.
void tst_MediaSoupDevice::serverJsonIsCheckedAndBounded_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");

    auto manyCandidates = [](int n) {
        json list = json::array();
        for (int i = 0; i < n; ++i) {
            list.push_back(iceCandidates.at(0));
        }
        return QString::fromStdString(list.dump());
    };
    // Repeats the router's opus entry, payload type and all. That 32 of them are accepted shows
    // that this check bounds the number and does not look for duplicates, and that
    // headerExtensions may be absent.
    auto manyCodecs = [](int n) {
        json caps = { { "codecs", json::array() } };
        for (int i = 0; i < n; ++i) {
            caps["codecs"].push_back(routerCaps.at("codecs").at(0));
        }
        return QString::fromStdString(caps.dump());
    };
    QTest::newRow("candidates") << "candidates" << QString::fromStdString(iceCandidates.dump()) << true;
    QTest::newRow("16 candidates") << "candidates" << manyCandidates(16) << true;
    QTest::newRow("17 candidates") << "candidates" << manyCandidates(17) << false;
    QTest::newRow("no candidate") << "candidates"
                                  << "[]" << false;
    // In the raw string \r\n is still a JSON escape; parsing turns it into a real line break.
    // Written into a session description, such an address would add a line "a=x" of its own.
    QTest::newRow("line break in ip")
        << "candidates"
        << R"([{"foundation":"f","priority":1,"ip":"127.0.0.1\r\na=x","port":1,"protocol":"udp"}])" << false;
    QTest::newRow("host name as ip")
        << "candidates"
        << R"([{"foundation":"f","priority":1,"ip":"evil.example","port":1,"protocol":"udp"}])" << false;
    QTest::newRow("port as text") << "candidates"
                                  << R"([{"foundation":"f","priority":1,"ip":"::1","port":"1","protocol":"udp"}])"
                                  << false;
    // Ports end at 65535. Cut down to 16 bits, 70000 would silently become 4464.
    QTest::newRow("port 70000") << "candidates"
                                << R"([{"foundation":"f","priority":1,"ip":"::1","port":70000,"protocol":"udp"}])"
                                << false;
    QTest::newRow("dtls") << "dtls" << QString::fromStdString(dtlsParameters.dump()) << true;
    QTest::newRow("no fingerprint") << "dtls"
                                    << R"({"role":"auto","fingerprints":[]})" << false;
    QTest::newRow("fingerprint not hex") << "dtls"
                                         << R"({"fingerprints":[{"algorithm":"sha-256","value":"ZZ:11"}]})" << false;
    QTest::newRow("unknown algorithm") << "dtls"
                                       << R"({"fingerprints":[{"algorithm":"md5","value":"AA:11"}]})" << false;
    QTest::newRow("unknown role") << "dtls"
                                  << R"({"role":"both","fingerprints":[{"algorithm":"sha-256","value":"AA"}]})"
                                  << false;
    QTest::newRow("ice") << "ice" << QString::fromStdString(iceParameters.dump()) << true;
    // The fragment "abcd" just reaches ICE's minimum of 4 characters, while the password has 5 of
    // the 22 needed.
    QTest::newRow("ice password short") << "ice"
                                        << R"({"usernameFragment":"abcd","password":"short"})" << false;
    // The lengths are sufficient here (5 and 23 characters), which leaves the blank as the reason
    // to refuse.
    QTest::newRow("ice blank in ufrag") << "ice"
                                        << R"({"usernameFragment":"ab cd","password":"0123456789abcdef0123456"})"
                                        << false;
    QTest::newRow("caps") << "caps" << QString::fromStdString(routerCaps.dump()) << true;
    QTest::newRow("32 codecs") << "caps" << manyCodecs(32) << true;
    QTest::newRow("33 codecs") << "caps" << manyCodecs(33) << false;
    QTest::newRow("clock rate as text")
        << "caps"
        << R"({"codecs":[{"kind":"audio","mimeType":"audio/opus","clockRate":"48000"}]})" << false;
    QTest::newRow("unknown kind") << "caps"
                                  << R"({"codecs":[{"kind":"data","mimeType":"x/y","clockRate":1}]})" << false;
    // One-byte RTP header extensions have the ids 1 to 14; 15 is reserved.
    QTest::newRow("extension id 15")
        << "caps"
        << R"({"codecs":[],"headerExtensions":[{"kind":"audio","uri":"u","preferredId":15}]})" << false;
    QTest::newRow("parameter with blank")
        << "caps"
        << R"({"codecs":[{"kind":"audio","mimeType":"audio/opus","clockRate":48000,"parameters":{"a":"b c"}}]})"
        << false;
    QTest::newRow("rtp") << "rtp" << QString::fromStdString(consumerRtp().dump()) << true;
    // The payload type has 7 bits in an RTP packet, so 127 is the largest.
    QTest::newRow("payload type 128") << "rtp" << QString::fromStdString(consumerRtp(128).dump()) << false;
    QTest::newRow("5 encodings") << "rtp"
                                 << R"({"codecs":[{"mimeType":"video/VP8","payloadType":101,"clockRate":90000}],
                                       "encodings":[{},{},{},{},{}]})"
                                 << false;
    QTest::newRow("no codec") << "rtp"
                              << R"({"codecs":[]})" << false;
    // Well-formed JSON of the wrong shape: it passes the parser, and the validator has to refuse
    // it.
    QTest::newRow("not an object") << "rtp"
                                   << "[1]" << false;
}

void tst_MediaSoupDevice::serverJsonIsCheckedAndBounded()
{
    QFETCH(QString, what);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    // Parsed outside the try block, so a typing error in a row's JSON fails the test instead of
    // passing for a refusal.
    const json value = json::parse(text.toStdString());
    bool accepted = true;
    try {
        if (what == "candidates") {
            Ortc::validateIceCandidates(value);
        } else if (what == "dtls") {
            Ortc::validateDtlsParameters(value);
        } else if (what == "ice") {
            Ortc::validateIceParameters(value);
        } else if (what == "caps") {
            Ortc::validateRtpCapabilities(value);
        } else {
            // Takes "rtp" and also any tag not named above, so a new kind of row needs its own
            // branch.
            Ortc::validateRtpParameters(value);
        }
    } catch (const std::invalid_argument&) {
        // Only std::invalid_argument counts as a refusal. The JSON library's exceptions are not
        // derived from it, so a validator that stumbles over a missing key or a wrong type,
        // instead of checking for it, fails the test.
        accepted = false;
    }
    QCOMPARE(accepted, valid);
}

void tst_MediaSoupDevice::loadMatchesTheRouterAndGivesItsPayloadTypes()
{
    Device device;
    QVERIFY_EXCEPTION_THROWN(device.GetRtpCapabilities(), std::logic_error);
    auto engine = std::make_shared<FakeEngine>();
    PeerConnection::Options options { engine };
    device.Load(routerCaps, &options);
    QVERIFY(device.IsLoaded());
    QVERIFY(device.CanProduce("audio"));
    QVERIFY(device.CanProduce("video"));

    // The client's capabilities in the router's payload types: opus, VP8 and its rtx; no H264
    // (the engine has none); the extensions both have, with the router's ids.
    const json caps = device.GetRtpCapabilities();
    QCOMPARE(int(caps.at("codecs").size()), 3);
    QCOMPARE(caps.at("codecs").at(0).at("mimeType").get<std::string>(), std::string("audio/opus"));
    QCOMPARE(caps.at("codecs").at(0).at("preferredPayloadType").get<int>(), 100);
    // Feedback is the intersection of both sides: the engine has transport-cc, the router
    // transport-cc and nack, which leaves one.
    QCOMPARE(caps.at("codecs").at(0).at("rtcpFeedback").size(), size_t(1)); // transport-cc only
    QCOMPARE(caps.at("codecs").at(1).at("preferredPayloadType").get<int>(), 101);
    QCOMPARE(caps.at("codecs").at(2).at("mimeType").get<std::string>(), std::string("video/rtx"));
    // The engine's rtx was 97 with apt 96. The router's VP8 is 101, so apt has to follow it, or
    // retransmissions would refer to a payload type that is not in the list.
    QCOMPARE(caps.at("codecs").at(2).at("parameters").at("apt").get<int>(), 101);
    QCOMPARE(caps.at("headerExtensions").size(), size_t(1));
    QCOMPARE(caps.at("headerExtensions").at(0).at("preferredId").get<int>(), 1);
    // A device loads once; even the same capabilities are refused the second time.
    QVERIFY_EXCEPTION_THROWN(device.Load(routerCaps, &options), std::logic_error);

    // A router with nothing in common, or with JSON that does not check, loads nothing.
    Device other;
    QVERIFY_EXCEPTION_THROWN(other.Load(json::parse(R"({"codecs":[{"kind":"video","mimeType":"video/H264",
        "preferredPayloadType":103,"clockRate":90000}]})"),
                                 &options),
        std::invalid_argument);
    // The same device again, after one failed Load. Had that one marked it as loaded, a plain
    // std::logic_error would come here, which the expected std::invalid_argument does not catch
    // (it is the derived class).
    QVERIFY_EXCEPTION_THROWN(other.Load(json::parse(R"({"codecs":"opus"})"), &options), std::invalid_argument);
    QVERIFY(!other.IsLoaded());
    QVERIFY_EXCEPTION_THROWN(
        other.CreateSendTransport(nullptr, "x", iceParameters, iceCandidates, dtlsParameters), std::logic_error);
}

void tst_MediaSoupDevice::firstProduceConnectsOnceOnTheCallingThreadAndAnnouncesBeforeReturning()
{
    Loaded loaded;
    Listener listener;
    ProducerListener producerListener;
    std::unique_ptr<SendTransport> transport(loaded.send(&listener));
    // The handler is set up as soon as the transport is made, but the application is asked to
    // connect only when something is produced.
    QVERIFY(contains(loaded.calls(), "setup"));
    QCOMPARE(loaded.engine->record->remoteIce.at("usernameFragment").get<std::string>(), std::string("abcd1234"));
    QVERIFY(listener.events.empty());

    std::unique_ptr<Producer> audio(
        transport->Produce(&producerListener, std::make_shared<FakeTrack>("audio"), nullptr, nullptr, nullptr));
    // Comparing the whole list checks the order as well: connected first, then announced with the
    // handler's first mid, and both done by the time Produce has returned.
    QCOMPARE(listener.events, (std::vector<std::string> { "connect server", "produce audio 0" }));
    QCOMPARE(listener.connectThread, std::this_thread::get_id());
    QCOMPARE(audio->GetId(), std::string("producer-1"));
    QCOMPARE(audio->GetLocalId(), std::string("0"));
    QCOMPARE(audio->GetKind(), std::string("audio"));

    std::unique_ptr<Producer> video(transport->Produce(
        &producerListener, std::make_shared<FakeTrack>("video"), nullptr, nullptr, nullptr, json { { "a", 1 } }));
    QCOMPARE(listener.events.back(), std::string("produce video 1"));
    // The fake handler has called connect a second time for the video by now; the count of 1 shows
    // that it did not reach the listener. rfind with position 0 tests for a prefix.
    QCOMPARE(int(std::count_if(listener.events.begin(), listener.events.end(),
                 [](const std::string& e) { return e.rfind("connect", 0) == 0; })),
        1);
    QCOMPARE(video->GetAppData().at("a").get<int>(), 1);

    // Pausing disables the track; resuming enables it again.
    video->Pause();
    QVERIFY(video->IsPaused());
    QVERIFY(!video->GetTrack()->enabled());
    video->Resume();
    QVERIFY(video->GetTrack()->enabled());

    // Arguments that cannot produce throw before anything is negotiated.
    QVERIFY_EXCEPTION_THROWN(
        transport->Produce(nullptr, std::make_shared<FakeTrack>("audio"), nullptr, nullptr, nullptr),
        std::invalid_argument);
    QVERIFY_EXCEPTION_THROWN(
        transport->Produce(&producerListener, nullptr, nullptr, nullptr, nullptr), std::invalid_argument);
    QVERIFY_EXCEPTION_THROWN(
        transport->Produce(&producerListener, std::make_shared<FakeTrack>("data"), nullptr, nullptr, nullptr),
        std::invalid_argument);
    const std::vector<json> fiveEncodings(5, json::object());
    QVERIFY_EXCEPTION_THROWN(
        transport->Produce(&producerListener, std::make_shared<FakeTrack>("video"), &fiveEncodings, nullptr, nullptr),
        std::invalid_argument);
}

void tst_MediaSoupDevice::failedProduceThrowsAndLeavesNoSection()
{
    Loaded loaded;
    Listener listener;
    ProducerListener producerListener;
    std::unique_ptr<SendTransport> transport(loaded.send(&listener));

    // The application refuses the producer: Produce throws and the section is taken back.
    listener.failProduce = true;
    // Here the send succeeds with mid "0" and connects the transport; then OnProduce's future
    // throws "refused". The section already exists at that point, so the transport must ask the
    // handler to stop sending "0".
    QVERIFY_EXCEPTION_THROWN(
        transport->Produce(&producerListener, std::make_shared<FakeTrack>("audio"), nullptr, nullptr, nullptr),
        std::runtime_error);
    QVERIFY(contains(loaded.calls(), "stopSending 0"));

    // The negotiation fails: Produce throws, OnProduce is not asked.
    listener.failProduce = false;
    loaded.engine->record->failSend = true;
    // Drops "connect server" and "produce audio 0" of the first attempt, so that the check below
    // is about the second one alone. The connection made by the first attempt lasts although its
    // Produce failed.
    listener.events.clear();
    QVERIFY_EXCEPTION_THROWN(
        transport->Produce(&producerListener, std::make_shared<FakeTrack>("audio"), nullptr, nullptr, nullptr),
        std::runtime_error);
    QVERIFY(listener.events.empty()); // connected already: no second OnConnect, no OnProduce
}

void tst_MediaSoupDevice::consumeChecksTheServersParameters()
{
    Loaded loaded;
    Listener listener;
    ProducerListener consumerListener;
    std::unique_ptr<RecvTransport> transport(loaded.recv(&listener));

    json rtp = consumerRtp(96); // the engine's payload type, not the router's
    QVERIFY_EXCEPTION_THROWN(transport->Consume(&consumerListener, "c1", "p1", "video", &rtp), std::invalid_argument);
    rtp = consumerRtp();
    // From here each call spoils one thing: no encodings, a blank in the consumer's id, a kind
    // that does not fit the VP8 codec, no parameters at all. The parameters are made afresh after
    // the erase.
    rtp.erase("encodings");
    QVERIFY_EXCEPTION_THROWN(transport->Consume(&consumerListener, "c1", "p1", "video", &rtp), std::invalid_argument);
    rtp = consumerRtp();
    QVERIFY_EXCEPTION_THROWN(transport->Consume(&consumerListener, "c 1", "p1", "video", &rtp), std::invalid_argument);
    QVERIFY_EXCEPTION_THROWN(transport->Consume(&consumerListener, "c1", "p1", "audio", &rtp), std::invalid_argument);
    QVERIFY_EXCEPTION_THROWN(
        transport->Consume(&consumerListener, "c1", "p1", "video", nullptr), std::invalid_argument);
    // The refusals came before the handler's receive, which would have connected. The exact list
    // expected further down relies on this.
    QVERIFY(listener.events.empty());

    std::unique_ptr<Consumer> first(transport->Consume(&consumerListener, "c1", "p1", "video", &rtp));
    std::unique_ptr<Consumer> second(transport->Consume(&consumerListener, "c2", "p2", "video", &rtp));
    // Two consumers and one connect, though the handler asked twice. Consuming has no counterpart
    // to OnProduce, so nothing else is in the list.
    QCOMPARE(listener.events, (std::vector<std::string> { "connect server" }));
    QCOMPARE(listener.connectThread, std::this_thread::get_id());
    QCOMPARE(first->GetId(), std::string("c1"));
    QCOMPARE(first->GetProducerId(), std::string("p1"));
    QCOMPARE(first->GetLocalId(), std::string("rc1"));
    QCOMPARE(first->GetTrack()->kind(), std::string("video"));
    QCOMPARE(first->GetRtpParameters().at("encodings").at(0).at("ssrc").get<int>(), 1234);
}

void tst_MediaSoupDevice::closingInAnyOrder_data()
{
    QTest::addColumn<QString>("order");
    QTest::newRow("producers, then the transports") << "items first";
    QTest::newRow("transports closed, then producers deleted") << "close first";
    QTest::newRow("transports deleted unclosed, then producers") << "delete first";
}

// Producers and consumers refer to a transport that may go before they do. Each order is checked
// through the handler calls recorded, the closes told to the item listener and the states told to
// the transport listener.
void tst_MediaSoupDevice::closingInAnyOrder()
{
    QFETCH(QString, order);
    Loaded loaded;
    Listener listener;
    ProducerListener itemListener;
    std::unique_ptr<SendTransport> send(loaded.send(&listener));
    std::unique_ptr<RecvTransport> recv(loaded.recv(&listener));
    json rtp = consumerRtp();
    std::unique_ptr<Producer> producer(
        send->Produce(&itemListener, std::make_shared<FakeTrack>("audio"), nullptr, nullptr, nullptr));
    std::unique_ptr<Consumer> consumer(recv->Consume(&itemListener, "c1", "p1", "video", &rtp));

    if (order == "items first") {
        producer.reset();
        consumer.reset();
        QVERIFY(contains(loaded.calls(), "stopSending 0"));
        QVERIFY(contains(loaded.calls(), "stopReceiving rc1"));
        send->Close();
        recv->Close();
        // The items were gone before the transports closed, so there was nobody left to tell.
        QCOMPARE(itemListener.closes, 0);
    } else if (order == "close first") {
        send->Close();
        recv->Close();
        send->Close(); // once
        QCOMPARE(itemListener.closes, 2);
        QVERIFY(producer->IsClosed());
        QVERIFY(consumer->IsClosed());
        // One for each handler: the second Close of the send transport did not reach its handler
        // again.
        QCOMPARE(int(std::count(loaded.calls().begin(), loaded.calls().end(), "close")), 2);
        QCOMPARE(int(std::count(listener.events.begin(), listener.events.end(), "state closed")), 2);
        producer->Pause(); // nothing after close
        QVERIFY(!producer->IsPaused());
        QVERIFY_EXCEPTION_THROWN(
            send->Produce(&itemListener, std::make_shared<FakeTrack>("audio"), nullptr, nullptr, nullptr),
            std::logic_error);
        producer.reset();
        consumer.reset();
        // Deleting a producer whose transport is closed must not go back to the handler; the whole
        // connection went with the transport.
        QVERIFY(!contains(loaded.calls(), "stopSending 0"));
    } else {
        // The items outlive their transports here. The destructors have to mark them closed, as
        // IsClosed shows below, or deleting them afterwards would reach into a transport that no
        // longer exists.
        send.reset();
        recv.reset();
        QCOMPARE(int(std::count(loaded.calls().begin(), loaded.calls().end(), "close")), 2);
        QVERIFY(producer->IsClosed());
        producer.reset();
        consumer.reset();
        // Close tells the items' listeners, the destructor does not.
        QCOMPARE(itemListener.closes, 0);
        // No state, not even "closed", from transports deleted without Close.
        QVERIFY(std::none_of(listener.events.begin(), listener.events.end(),
            [](const std::string& e) { return e.rfind("state", 0) == 0; }));
    }
}

void tst_MediaSoupDevice::restartIceAndStatesAfterClose()
{
    Loaded loaded;
    Listener listener;
    std::unique_ptr<SendTransport> transport(loaded.send(&listener));
    // The fragment is too short and the password is missing. The check comes before the handler is
    // asked, so a refused restart leaves the running connection's parameters alone.
    QVERIFY_EXCEPTION_THROWN(transport->RestartIce(json { { "usernameFragment", "x" } }), std::invalid_argument);
    QVERIFY(!contains(loaded.calls(), "restartIce"));
    json fresh = iceParameters;
    fresh["usernameFragment"] = "fresh123";
    transport->RestartIce(fresh);
    QVERIFY(contains(loaded.calls(), "restartIce"));
    QCOMPARE(loaded.engine->record->remoteIce.at("usernameFragment").get<std::string>(), std::string("fresh123"));

    // States reach the listener until the transport is closed (then "closed" once).
    loaded.engine->record->onState("checking");
    loaded.engine->record->onState("failed");
    transport->Close();
    // The record still holds the callback after Close, as an engine might report late. The call
    // must be harmless and change neither the events nor the state "closed".
    loaded.engine->record->onState("connected");
    QCOMPARE(listener.events, (std::vector<std::string> { "state checking", "state failed", "state closed" }));
    QCOMPARE(transport->GetConnectionState(), std::string("closed"));
    QVERIFY_EXCEPTION_THROWN(transport->RestartIce(fresh), std::logic_error);
}

void tst_MediaSoupDevice::withoutAnEngineNothingLoads()
{
    // The factory is shared by the whole process, so the test clears it first and again at its
    // end.
    MediaEngine::setFactory(nullptr);
    QVERIFY(!MediaEngine::available());
    QVERIFY_EXCEPTION_THROWN(MediaEngine::create(), std::runtime_error);
    Device device;
    // Without options the device takes its engine from the factory, and with none set Load throws.
    // The device stays usable: the same one loads below once a factory is there.
    QVERIFY_EXCEPTION_THROWN(device.Load(routerCaps), std::runtime_error);
    QVERIFY(!device.IsLoaded());

    MediaEngine::setFactory([] { return std::make_shared<FakeEngine>(); });
    device.Load(routerCaps);
    QVERIFY(device.IsLoaded());
    MediaEngine::setFactory(nullptr);
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_MediaSoupDevice)
#include "tst_mediasoupdevice.moc"
