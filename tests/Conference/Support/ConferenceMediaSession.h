/*
 * Joins a conference from signalling events and keeps what a test asserts on: errors, connection
 * states, ids and received media. The peerJoined event runs the set-up in a single call, during
 * which the layer calls back into the session; OnConnect and OnProduce turn those requests into
 * chat messages and return futures already fulfilled. Later conference events add consumers, whose
 * tracks feed the sinks held as members. Sinks and state reports may run off the session's thread,
 * so their counters are atomic and the state lists sit behind a mutex. Teardown has a fixed order:
 * camera, consumers, producers, transports, then device and engine.
 */
#pragma once

// One participant's media session through our mediasoup layer over the WebRTC engine, driven
// the way the conference window drives it: on "peerJoined" the device is loaded, the client's
// capabilities sent, both transports made and the microphone and camera produced; tracks of
// others are asked for and consumed; "iceParameters" restart a transport. The camera is the
// test pattern at 640 x 480 and 30 frames a second; received frames are read back.

#include "Conference/MediaSoup/mediasoupclient/Device.h"

#include "AV/Camera/TestPattern.h"
#include "ChatV2/ChatManager.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace ConferenceMediaTest {

/// The test server's fixture of alice and bob in the group "project" (its owner @p owner), with
/// the SFU peer as the conference router.
inline QByteArray sfuFixture(const char* owner)
{
    // The member is whichever of the two is not the owner: owner "bob" yields "alice": "member".
    // An owner other than "alice" makes alice the member.
    return QByteArray(R"({
    "server": { "domain": "example.test", "messengerTaskName": "messenger", "conferenceRouter": "sfu" },
    "accounts": [
        { "login": "alice", "password": "alice-password", "realName": "Alice Example" },
        { "login": "bob", "password": "bob-password", "realName": "Bob Example" }
    ],
    "chats": [ { "group": "project", "subject": "Project", "owner": ")")
        + owner + R"(", "members": { ")" + (QByteArray(owner) == "alice" ? "bob" : "alice") + R"(": "member" } } ]
})";
}

inline nlohmann::json toNlohmann(const QJsonObject& object)
{
    // The two JSON libraries share no type, so the value travels as text. An empty object becomes
    // "{}" and parses without error.
    return nlohmann::json::parse(QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString());
}

inline QJsonObject toQt(const nlohmann::json& value)
{
    // A value that is not an object, such as null or an array, comes out as an empty object and
    // raises no error.
    return QJsonDocument::fromJson(QByteArray::fromStdString(value.dump())).object();
}

/// Reads the pattern's frame numbers from received frames.
class PatternSink : public mediasoupclient::VideoSinkInterface
{
public:
    void OnFrame(const mediasoupclient::VideoFrame& frame) override
    {
        // Counted before the pattern is read, so frames minus readable is the number of frames
        // that arrived but could not be read.
        ++frames;
        width = frame.width;
        height = frame.height;
        // Received planes may have padding at the end of their rows, while the pattern reader gets
        // one buffer without gaps, hence the copy.
        QByteArray packed(
            int(mediasoupclient::VideoFrame::packedI420Size(frame.width, frame.height)), Qt::Uninitialized);
        char* out = packed.data();
        // The lambda moves out forward by reference, so the calls below must stay in the order Y,
        // U, V.
        auto copy = [&out](const uint8_t* plane, int stride, int w, int h) {
            for (int row = 0; row < h; ++row) {
                memcpy(out, plane + size_t(row) * size_t(stride), size_t(w));
                out += w;
            }
        };
        copy(frame.dataY, frame.strideY, frame.width, frame.height);
        // Chroma planes are halved rounding up, so a width of 641 has 321 chroma columns. At 640 x
        // 480 the copies add up to 307200 + 2 x 76800 = 460800 bytes.
        copy(frame.dataU, frame.strideU, (frame.width + 1) / 2, (frame.height + 1) / 2);
        copy(frame.dataV, frame.strideV, (frame.width + 1) / 2, (frame.height + 1) / 2);
        quint32 number = 0;
        quint32 sent = 0;
        // lastNumber changes on a successful read alone; after an unreadable frame it still holds
        // the last number that was read.
        if (AV::TestPattern::read(packed, QSize(frame.width, frame.height), &number, &sent)) {
            readable++;
            lastNumber = number;
        }
    }
    std::atomic<int> frames { 0 };
    std::atomic<int> readable { 0 };
    std::atomic<quint32> lastNumber { 0 };
    std::atomic<int> width { 0 };
    std::atomic<int> height { 0 };
};

/// The loudness of received audio.
class LevelSink : public mediasoupclient::AudioSinkInterface
{
public:
    void OnData(const int16_t* samples, int, size_t channels, size_t frames) override
    {
        ++blocks;
        int peak = 0;
        // The samples of all channels lie in one array, so a block holds channels * frames values,
        // and a single loud channel is enough.
        for (size_t i = 0; i < channels * frames; ++i) {
            // Worked out as int because the magnitude of -32768 does not fit in 16 bits.
            peak = std::max(peak, std::abs(int(samples[i])));
        }
        // Full scale is 32768. A block peaking at exactly 500 still counts as quiet.
        if (peak > 500) {
            ++loudBlocks;
        }
    }
    std::atomic<int> blocks { 0 };
    std::atomic<int> loudBlocks { 0 };
};

// The session passes itself as listener to its transports, producers and consumers, so it has to
// outlive them; the destructor closes them for that reason. No Q_OBJECT is needed, since connect
// takes the handlers as member function pointers.
class Session : public QObject,
                public mediasoupclient::SendTransport::Listener,
                public mediasoupclient::RecvTransport::Listener,
                public mediasoupclient::Producer::Listener,
                public mediasoupclient::Consumer::Listener
{
public:
    // The chat manager is not owned and is used from the callbacks, so it has to outlive the
    // session's activity.
    Session(ChatV2::ChatManager* chat, QString chatName, QString self)
        : m_chat(chat)
        , m_chatName(std::move(chatName))
        , m_self(std::move(self))
    {
        connect(chat, &ChatV2::ChatManager::peerJoined, this, &Session::onPeerJoined);
        connect(chat, &ChatV2::ChatManager::confEvent, this, &Session::onConfEvent);
    }

    ~Session() override
    {
        // The camera goes first, because destroying a std::thread that is still joinable ends the
        // program. The explicit close matters too: the state lists and their mutex are declared
        // after the transports and would be destroyed before them, so a state reported during an
        // implicit teardown would touch dead members.
        stopCamera();
        closeAll();
    }

    // --- what the test looks at ---
    PatternSink video;
    LevelSink audio;
    QStringList errors;
    // Started at the top of onPeerJoined, so firstFrameMs includes the time the set-up takes. That
    // value stays -1 until a remote video frame arrives.
    QElapsedTimer sinceJoined;
    std::atomic<qint64> firstFrameMs { -1 };
    QString sendTransportId;
    QString recvTransportId;
    // Own track ids are filled in when the server announces a track whose peer is this
    // participant; until then they are empty.
    QString ownVideoTrackId;
    QString ownAudioTrackId;

    QStringList states(bool send) const
    {
        // The lists are appended to from the layer's threads, so the caller gets a copy made under
        // the lock.
        std::lock_guard<std::mutex> lock(m_stateMutex);
        return send ? m_sendStates : m_recvStates;
    }
    bool statesFromOtherThreads() const { return m_statesOnOtherThreads && !m_stateOnGuiThread; }
    // These pointers stay owned by the session. They are null before the join and again after the
    // matching close().
    mediasoupclient::Producer* videoProducer() const { return m_videoProducer.get(); }
    mediasoupclient::Producer* audioProducer() const { return m_audioProducer.get(); }
    mediasoupclient::SendTransport* sendTransport() const { return m_send.get(); }
    mediasoupclient::RecvTransport* recvTransport() const { return m_recv.get(); }
    int consumerCount() const { return int(m_consumers.size()); }
    // A caller that keeps this pointer keeps the engine alive past close("device"), which drops
    // only the session's own reference.
    std::shared_ptr<mediasoupclient::MediaEngine> engine() const { return m_engine; }

    /// The audio devices used (the audio device module's numbering; 0 the default).
    int16_t recordingDevice = 0;
    // Both device numbers are read when peerJoined is handled, so set them before joining.
    int16_t playoutDevice = 0;

    /// Restart ICE as the window does when a transport failed.
    bool restartOnFailure = true;

    void stopCamera()
    {
        // The flag is cleared before the join, or the loop would not end. The wait can last about
        // one frame interval, 33 ms, as the thread may be asleep. A second call finds nothing to
        // join and returns.
        m_cameraRunning = false;
        if (m_camera.joinable()) {
            m_camera.join();
        }
    }

    /// Closing in the order the test asks: "consumers", "producers", "transports", "device".
    void close(const QString& what)
    {
        // A word not listed here does nothing and reports no error.
        if (what == "consumers") {
            m_consumers.clear();
        } else if (what == "producers") {
            m_audioProducer.reset();
            m_videoProducer.reset();
        } else if (what == "transports closed") {
            // Close() leaves the transport objects in place, so producers and consumers still
            // alive get OnTransportClose and the transport pointers remain valid. "transports"
            // destroys the objects instead.
            if (m_send) {
                m_send->Close();
            }
            if (m_recv) {
                m_recv->Close();
            }
        } else if (what == "transports") {
            m_send.reset();
            m_recv.reset();
        } else if (what == "device") {
            m_device.reset();
            m_engine.reset();
            m_audioTrack.reset();
            m_videoTrack.reset();
            m_source.reset();
        }
    }

    void closeAll()
    {
        // Producers and consumers go before the transports that made them, because closing one
        // calls back into its transport. Repeating the call is harmless, as emptied pointers are
        // passed over. The camera thread is not stopped here; it holds its own reference to the
        // source.
        close("consumers");
        close("producers");
        close("transports");
        close("device");
    }

private:
    void fail(const QString& what) { errors << what; }

    void onPeerJoined(const QJsonObject& event)
    {
        sinceJoined.start();
        const QJsonObject info = event.value("info").toObject();
        try {
            m_engine = mediasoupclient::MediaEngine::create();
            m_engine->startPlayout(playoutDevice);
            m_engine->startRecording(recordingDevice);
            m_device = std::make_unique<mediasoupclient::Device>();
            // Load and both transports receive the same options and therefore share one engine,
            // the one that also creates the tracks.
            mediasoupclient::PeerConnection::Options options { m_engine };
            // Load has to come first: mediasoup's device throws when asked for capabilities or
            // transports before it is loaded.
            m_device->Load(toNlohmann(info.value("routerRtpCapabilities").toObject()), &options);
            m_chat->sendRtpCapabilities(m_chatName, toQt(m_device->GetRtpCapabilities()));
            const QJsonArray transports = info.value("transportOptions").toArray();
            // The array is read by position: entry 0 is the receiving transport, entry 1 the
            // sending one.
            const QJsonObject recv = transports.at(0).toObject();
            const QJsonObject send = transports.at(1).toObject();
            recvTransportId = recv.value("id").toString();
            sendTransportId = send.value("id").toString();
            // The transport ids must be stored by now, since trackAdded puts recvTransportId into
            // its request.
            for (const QJsonValue& track : info.value("tracks").toArray()) {
                trackAdded(track.toObject());
            }
            // The factory calls return raw pointers, which the unique_ptr takes over. The
            // candidates are an array, so they are parsed here directly; toNlohmann takes objects
            // only.
            m_send.reset(m_device->CreateSendTransport(this, sendTransportId.toStdString(),
                toNlohmann(send.value("iceParameters").toObject()),
                nlohmann::json::parse(QJsonDocument(send.value("iceCandidates").toArray()).toJson().toStdString()),
                toNlohmann(send.value("dtlsParameters").toObject()), &options));
            m_recv.reset(m_device->CreateRecvTransport(this, recvTransportId.toStdString(),
                toNlohmann(recv.value("iceParameters").toObject()),
                nlohmann::json::parse(QJsonDocument(recv.value("iceCandidates").toArray()).toJson().toStdString()),
                toNlohmann(recv.value("dtlsParameters").toObject()), &options));
            m_audioTrack = m_engine->createAudioTrack(mediasoupclient::Utils::getRandomString(12));
            // The first Produce on a transport also sets up its connection, so OnConnect runs
            // before OnProduce within this call.
            m_audioProducer.reset(m_send->Produce(this, m_audioTrack, nullptr, nullptr, nullptr));
            m_source = m_engine->createVideoSource();
            m_videoTrack = m_engine->createVideoTrack(mediasoupclient::Utils::getRandomString(12), m_source);
            m_videoProducer.reset(m_send->Produce(this, m_videoTrack, nullptr, nullptr, nullptr));
            // Started last, when the source exists. A throw in any step above leaves the camera
            // off and what was already made in place until it is closed.
            startCamera();
        } catch (const std::exception& e) {
            fail(QStringLiteral("join: ") + e.what());
            // The engine is null if creating it was what failed; otherwise both sides'
            // capabilities are logged to show a mismatch.
            if (m_engine) {
                qWarning().noquote() << QString::fromStdString(m_engine->nativeRtpCapabilities().dump())
                                     << QJsonDocument(info.value("routerRtpCapabilities").toObject()).toJson();
            }
        }
    }

    void startCamera()
    {
        // Set before the thread starts, or its loop could see false and end at once.
        m_cameraRunning = true;
        // The thread's own reference lets close("device") reset m_source while frames are still
        // being sent.
        std::shared_ptr<mediasoupclient::VideoTrackSource> source = m_source;
        m_camera = std::thread([this, source] {
            const QSize size(640, 480);
            QElapsedTimer clock;
            clock.start();
            for (quint32 n = 1; m_cameraRunning; ++n) {
                const QByteArray frame = AV::TestPattern::i420(size, n, quint32(clock.elapsed()));
                source->sendFrame(mediasoupclient::VideoFrame::fromPackedI420(
                    reinterpret_cast<const uint8_t*>(frame.constData()), size.width(), size.height()));
                // Due times count from the start, not from the previous frame, so delays do not
                // add up: frames 1, 2 and 3 are followed by waits until 33, 66 and 100 ms. When
                // late, the loop skips the sleep until it has caught up. The cast keeps the
                // product from wrapping at 32 bits.
                const qint64 next = qint64(n) * 1000 / 30;
                const qint64 wait = next - clock.elapsed();
                if (wait > 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(wait));
                }
            }
        });
    }

    void trackAdded(const QJsonObject& track)
    {
        const QString id = track.value("id").toString();
        // Own tracks are noted but not requested, so a participant does not receive itself. Any
        // kind other than "video" is stored as the audio id.
        if (track.value("peer").toString() == m_self) {
            (track.value("kind").toString() == "video" ? ownVideoTrackId : ownAudioTrackId) = id;
            return;
        }
        // The answer comes back as a "consumerInfo" event, where the consumer is made.
        m_chat->receiveTracks(
            m_chatName, QJsonObject { { "ids", QJsonArray { id } }, { "transportId", recvTransportId } });
    }

    void onConfEvent(const QJsonObject& event)
    {
        const QJsonObject info = event.value("info").toObject();
        const QString type = info.value("type").toString();
        if (type == "trackAdded") {
            trackAdded(info.value("track").toObject());
        } else if (type == "consumerInfo") {
            QJsonArray ids;
            for (const QJsonValue& value : info.value("consumerOptions").toArray()) {
                const QJsonObject options = value.toObject();
                // Skipped entries stay out of ids and so are not resumed either.
                if (options.value("peer").toString() == m_self || !m_recv) {
                    continue;
                }
                // The try sits inside the loop so that one failing consumer is recorded and the
                // rest are still made.
                try {
                    nlohmann::json rtp = toNlohmann(options.value("rtpParameters").toObject());
                    const std::string kind = options.value("kind").toString() == "audio" ? "audio" : "video";
                    std::unique_ptr<mediasoupclient::Consumer> consumer(
                        m_recv->Consume(this, options.value("id").toString().toStdString(),
                            options.value("producerId").toString().toStdString(), kind, &rtp));
                    if (kind == "audio") {
                        // All audio consumers share this sink, as all video consumers share
                        // theirs, so with several remote tracks the counters are totals.
                        static_cast<mediasoupclient::AudioTrack*>(consumer->GetTrack())->AddSink(&audio);
                    } else {
                        // One watch serves every video consumer. It is declared before
                        // m_consumers, so it also outlives them in an implicit teardown; the track
                        // holds just a raw pointer to it.
                        if (!m_frameWatch) {
                            m_frameWatch = std::make_unique<FirstFrame>(this);
                        }
                        static_cast<mediasoupclient::VideoTrack*>(consumer->GetTrack())->AddOrUpdateSink(&video);
                        static_cast<mediasoupclient::VideoTrack*>(consumer->GetTrack())
                            ->AddOrUpdateSink(m_frameWatch.get());
                    }
                    ids.append(options.value("id"));
                    // std::move is only a cast here; the pointer is emptied by the assignment,
                    // after GetId() has supplied the key. A consumer with a known id replaces the
                    // earlier one.
                    m_consumers[consumer->GetId()] = std::move(consumer);
                } catch (const std::exception& e) {
                    fail(QStringLiteral("consume: ") + e.what());
                }
            }
            // Sent once the sinks are attached, so the first media after the resume is counted. If
            // every entry was skipped or failed, nothing is sent.
            if (!ids.isEmpty()) {
                m_chat->resumeConsumers(m_chatName, QJsonObject { { "ids", ids } });
            }
        } else if (type == "iceParameters") {
            const QString id = info.value("transportId").toString();
            // An unknown id, or a transport already released, gives null and the event is ignored.
            // The casts give the conditional's branches a common type.
            mediasoupclient::Transport* transport = id == recvTransportId
                ? static_cast<mediasoupclient::Transport*>(m_recv.get())
                : id == sendTransportId ? static_cast<mediasoupclient::Transport*>(m_send.get())
                                        : nullptr;
            try {
                if (transport) {
                    transport->RestartIce(toNlohmann(info.value("iceParameters").toObject()));
                    // Counted after RestartIce returns, so a restart that throws goes to errors
                    // instead.
                    ++iceRestarts;
                }
            } catch (const std::exception& e) {
                fail(QStringLiteral("restart: ") + e.what());
            }
        }
    }

public:
    int iceRestarts = 0;

private:
    // --- the layer's listeners ---
    std::future<void> OnConnect(mediasoupclient::Transport* transport, const nlohmann::json& dtls) override
    {
        // The chat manager is called directly below, which belongs on the session's thread. A call
        // from elsewhere is recorded as an error but still carried out.
        if (QThread::currentThread() != thread()) {
            fail("OnConnect off the calling thread");
        }
        m_chat->connectTransport(m_chatName,
            QJsonObject { { "dtlsParameters", toQt(dtls) }, { "id", QString::fromStdString(transport->GetId()) } });
        // The layer waits on this future. It is fulfilled at once, because waiting here for the
        // server would block the thread that handles its events; a refusal by the server therefore
        // does not show up here.
        std::promise<void> done;
        done.set_value();
        return done.get_future();
    }

    void OnConnectionStateChange(mediasoupclient::Transport* transport, const std::string& state) override
    {
        const bool send = transport == m_send.get();
        {
            std::lock_guard<std::mutex> lock(m_stateMutex);
            (send ? m_sendStates : m_recvStates) << QString::fromStdString(state);
            if (QThread::currentThread() == thread()) {
                m_stateOnGuiThread = state != "closed";
            } else {
                m_statesOnOtherThreads = true;
            }
        }
        if (state == "failed" && restartOnFailure) {
            const QString id = QString::fromStdString(transport->GetId());
            // State reports can come from another thread, so the request is queued to the
            // session's own. The id is copied beforehand, as the transport may be gone when the
            // lambda runs. The server's "iceParameters" event then completes the restart in
            // onConfEvent.
            QMetaObject::invokeMethod(
                this, [this, id] { m_chat->restartIce(m_chatName, id); }, Qt::QueuedConnection);
        }
    }

    std::future<std::string> OnProduce(mediasoupclient::SendTransport*, const std::string& kind,
        nlohmann::json rtpParameters, const nlohmann::json& appData) override
    {
        // Kept by kind, "audio" or "video"; producing the same kind again overwrites the entry.
        lastRtpParameters[QString::fromStdString(kind)] = toQt(rtpParameters);
        m_chat->sendTrack(m_chatName,
            QJsonObject { { "kind", QString::fromStdString(kind) }, { "rtpParameters", toQt(rtpParameters) },
                { "transportId", sendTransportId }, { "appData", toQt(appData) } });
        std::promise<std::string> id;
        // The producer gets an empty id, as the server's id is not known yet. It arrives later
        // with the announcement of the own track.
        id.set_value(std::string());
        return id.get_future();
    }

    std::future<std::string> OnProduceData(mediasoupclient::SendTransport*, const nlohmann::json&, const std::string&,
        const std::string&, const nlohmann::json&) override
    {
        // Required by the listener interface; the session itself creates no data producers.
        std::promise<std::string> id;
        id.set_value(std::string());
        return id.get_future();
    }

    // Both overloads share one counter: closing both transports with two producers and two
    // consumers alive adds 4.
    void OnTransportClose(mediasoupclient::Producer*) override { ++transportCloses; }
    void OnTransportClose(mediasoupclient::Consumer*) override { ++transportCloses; }

    /// Notes when the first remote frame arrives.
    class FirstFrame : public mediasoupclient::VideoSinkInterface
    {
    public:
        explicit FirstFrame(Session* session)
            : m_session(session)
        {
        }
        void OnFrame(const mediasoupclient::VideoFrame&) override
        {
            // The exchange succeeds only while the value is still -1: a first frame at 850 ms
            // stores 850, and one at 883 ms changes nothing. A failed exchange overwrites
            // expected, so it is set afresh on each call.
            qint64 expected = -1;
            m_session->firstFrameMs.compare_exchange_strong(expected, m_session->sinceJoined.elapsed());
        }

    private:
        Session* m_session;
    };

public:
    QMap<QString, QJsonObject> lastRtpParameters;
    int transportCloses = 0;

private:
    ChatV2::ChatManager* m_chat;
    QString m_chatName;
    QString m_self;
    std::shared_ptr<mediasoupclient::MediaEngine> m_engine;
    std::unique_ptr<mediasoupclient::Device> m_device;
    std::unique_ptr<mediasoupclient::SendTransport> m_send;
    std::unique_ptr<mediasoupclient::RecvTransport> m_recv;
    std::shared_ptr<mediasoupclient::AudioTrack> m_audioTrack;
    std::shared_ptr<mediasoupclient::VideoTrackSource> m_source;
    std::shared_ptr<mediasoupclient::VideoTrack> m_videoTrack;
    std::unique_ptr<mediasoupclient::Producer> m_audioProducer;
    std::unique_ptr<mediasoupclient::Producer> m_videoProducer;
    std::unique_ptr<FirstFrame> m_frameWatch;
    std::map<std::string, std::unique_ptr<mediasoupclient::Consumer>> m_consumers;
    std::thread m_camera;
    std::atomic<bool> m_cameraRunning { false };
    // Mutable because states() is const and still has to lock.
    mutable std::mutex m_stateMutex;
    QStringList m_sendStates;
    QStringList m_recvStates;
    bool m_statesOnOtherThreads = false;
    bool m_stateOnGuiThread = false;
};

} // namespace ConferenceMediaTest
