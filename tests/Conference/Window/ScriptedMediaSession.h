/*
 * Turns what the window asks of its media side into lines of text in a Log, which the objects here
 * hold by reference, so the Log must outlive them. Session hands out transports, producers and
 * consumers as plain new objects and keeps no pointer to them: the caller deletes them, and the
 * deletion is logged too. Transports also enter themselves in the Log, where a test can find them
 * and make them report states. Producing and consuming connect the transport first, and producing
 * then waits for the listener's answer before its step is logged.
 */
#pragma once

// The conference window's WebRTC side as the signalling tests need it: a session whose
// transports are our layer's real transports (connect once, on the calling thread, waiting on
// the listener's future; state reports that stop after Close) and whose producers and
// consumers only keep their state. It keeps a log of every step the window asks for, so the
// tests see the order of the teardown and the devices asked for. The media itself goes through
// the real WebRTC side in the media tests of that side.

#include "AV/Display/FrameDisplayerV2.h"
#include "Conference/Window/ConferenceMedia.h"

#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QStringList>

#include <atomic>
#include <memory>

namespace ScriptedMedia {

/// What the tests read back; shared by every session the factory makes.
struct Log
{
    // Returns a copy taken under the lock, so a caller can search or filter it while other threads
    // go on adding steps.
    QStringList steps() const
    {
        QMutexLocker locker(&mutex);
        return m_steps;
    }
    void add(const QString& step)
    {
        QMutexLocker locker(&mutex);
        m_steps << step;
    }
    // Leaves failThreads and transports alone: a test can clear the log in the middle of a
    // conference and still find its live transports.
    void clear()
    {
        QMutexLocker locker(&mutex);
        m_steps.clear();
        frames = 0;
    }
    // Gives the first occurrence, or -1 for a step that was not logged. An order check has to rule
    // out -1 as well, since it is less than every real position.
    int indexOf(const QString& step) const { return steps().indexOf(step); }

    // Guards m_steps only; transports is changed without it, so transports must be made and
    // deleted on the thread that reads the list. It is mutable so that the const steps() can lock
    // it, and not recursive, so code holding it must not call add(), steps() or indexOf().
    mutable QMutex mutex;
    QStringList m_steps;
    std::atomic<int> frames { 0 };
    bool failThreads = false;
    /// The consumers and transports alive, by id (for failures and state checks).
    QList<mediasoupclient::Transport*> transports;
};

inline QString q(const std::string& value)
{
    return QString::fromStdString(value);
}

// Identified by its kind alone: a second audio producer has the same id, "producer-audio", and the
// same log lines as the first.
class Producer : public ConferenceMedia::Producer
{
public:
    Producer(Log& log, std::string kind)
        : m_log(log)
        , m_kind(std::move(kind))
    {
    }
    ~Producer() override { m_log.add(QStringLiteral("delete producer %1").arg(q(m_kind))); }
    std::string GetId() const override { return "producer-" + m_kind; }
    std::string GetKind() const override { return m_kind; }
    bool IsPaused() const override { return m_paused; }
    void Pause() override
    {
        m_paused = true;
        m_log.add(QStringLiteral("pause producer %1").arg(q(m_kind)));
    }
    void Resume() override
    {
        m_paused = false;
        m_log.add(QStringLiteral("resume producer %1").arg(q(m_kind)));
    }
    // Keeps no closed state, so two calls give two lines, unlike Transport::Close().
    void Close() override { m_log.add(QStringLiteral("close producer %1").arg(q(m_kind))); }

private:
    Log& m_log;
    const std::string m_kind;
    bool m_paused = false;
};

class Consumer : public ConferenceMedia::Consumer
{
public:
    Consumer(Log& log, std::string id, std::string kind, AV::FrameDisplayerV2* tile)
        : m_log(log)
        , m_id(std::move(id))
        , m_kind(std::move(kind))
        , tile(tile)
    {
    }
    ~Consumer() override { m_log.add(QStringLiteral("delete consumer %1").arg(q(m_id))); }
    std::string GetId() const override { return m_id; }
    std::string GetKind() const override { return m_kind; }
    bool IsPaused() const override { return m_paused; }
    void Pause() override
    {
        m_paused = true;
        m_log.add(QStringLiteral("pause consumer %1").arg(q(m_id)));
    }
    void Resume() override
    {
        m_paused = false;
        m_log.add(QStringLiteral("resume consumer %1").arg(q(m_id)));
    }
    void Close() override { m_log.add(QStringLiteral("close consumer %1").arg(q(m_id))); }

private:
    Log& m_log;
    const std::string m_id;
    const std::string m_kind;
    // Starts paused, unlike a producer, so IsPaused() stays true until the first Resume().
    bool m_paused = true;

public:
    // Not owned; the QPointer becomes null by itself when the tile is destroyed first.
    QPointer<AV::FrameDisplayerV2> tile;
};

template <typename Base>
class Transport : public Base
{
public:
    Transport(Log& log, typename Base::Listener* listener, const std::string& id, nlohmann::json dtls)
        : Base(listener, id, nlohmann::json::object())
        , m_log(log)
        , m_dtls(std::move(dtls))
        , listener(listener)
    {
        // Stored as the common base pointer; a test gets the send or receive type back with
        // dynamic_cast.
        m_log.transports.append(this);
    }
    ~Transport() override
    {
        // Keeps deleted transports out of the list. Base is still whole while this body runs, so
        // GetId() can be used for the step.
        m_log.transports.removeAll(this);
        m_log.add(QStringLiteral("delete transport %1").arg(q(this->GetId())));
    }
    void Close() override
    {
        // Asked before Base::Close() runs, so closing a transport that is already closed adds no
        // second line.
        if (!this->IsClosed()) {
            m_log.add(QStringLiteral("close transport %1").arg(q(this->GetId())));
        }
        Base::Close();
    }
    void RestartIce(const nlohmann::json& iceParameters) override
    {
        // For the id "send-project-alice" and the password "x" the step reads "restart ice
        // send-project-alice x"; without a password key the last part is empty.
        m_log.add(QStringLiteral("restart ice %1 %2")
                      .arg(q(this->GetId()), q(iceParameters.value("password", std::string()))));
    }
    /// Connects once with our DTLS role, as the library does on the first produce or consume.
    void connect() { this->connectOnce(nlohmann::json { { "role", "client" }, { "fingerprints", m_dtls } }); }
    /// A state change as the library reports it from its signalling thread.
    void report(const std::string& state) { this->reportConnectionState(state); }

private:
    Log& m_log;
    nlohmann::json m_dtls;

public:
    // Has the listener type of Base, so Session::produce() can call OnProduce() on a send
    // transport's listener.
    typename Base::Listener* const listener;
};

using SendTransport = Transport<mediasoupclient::SendTransport>;
using RecvTransport = Transport<mediasoupclient::RecvTransport>;

class Session : public ConferenceMedia::Session
{
public:
    explicit Session(Log& log)
        : m_log(log)
    {
    }
    bool start() override
    {
        // Logged before the result is decided, so a start that fails through failThreads still
        // shows in the steps.
        m_log.add(QStringLiteral("start"));
        return !m_log.failThreads;
    }
    void loadDevice(const nlohmann::json& caps) override
    {
        // Only the presence of the "codecs" key counts, not its content; a later load without it
        // makes the device unloaded again.
        m_loaded = caps.contains("codecs");
        m_log.add(QStringLiteral("load device"));
    }
    bool isDeviceLoaded() const override { return m_loaded; }
    nlohmann::json rtpCapabilities() const override
    {
        // Fixed, whatever loadDevice() was given: one codec entry, which the tests look for in the
        // capabilities sent to the server.
        return nlohmann::json { { "codecs", nlohmann::json::array({ { { "mimeType", "audio/opus" } } }) } };
    }
    mediasoupclient::SendTransport* createSendTransport(mediasoupclient::SendTransport::Listener* listener,
        const std::string& id, const nlohmann::json&, const nlohmann::json&, const nlohmann::json& dtls) override
    {
        m_log.add(QStringLiteral("create send transport %1").arg(q(id)));
        // Missing fingerprints become an empty array, which connect() later passes on with the
        // role.
        return new SendTransport(m_log, listener, id, dtls.value("fingerprints", nlohmann::json::array()));
    }
    mediasoupclient::RecvTransport* createRecvTransport(mediasoupclient::RecvTransport::Listener* listener,
        const std::string& id, const nlohmann::json&, const nlohmann::json&, const nlohmann::json& dtls) override
    {
        m_log.add(QStringLiteral("create recv transport %1").arg(q(id)));
        return new RecvTransport(m_log, listener, id, dtls.value("fingerprints", nlohmann::json::array()));
    }
    ConferenceMedia::Producer* produceAudio(mediasoupclient::SendTransport* transport,
        mediasoupclient::Producer::Listener*, const nlohmann::json& appData) override
    {
        return produce(transport, "audio", appData);
    }
    ConferenceMedia::Producer* produceVideo(mediasoupclient::SendTransport* transport,
        mediasoupclient::Producer::Listener*, const nlohmann::json& appData) override
    {
        return produce(transport, "video", appData);
    }
    void sendVideoFrame(const QByteArray& i420, const QSize& size) override
    {
        // Counts a frame when the buffer holds at least one byte per pixel, the size of the luma
        // plane: 640 x 480 needs 307200 bytes, while a whole I420 frame has 460800.
        if (i420.size() >= size.width() * size.height()) {
            ++m_log.frames;
        }
    }
    ConferenceMedia::Consumer* consume(mediasoupclient::RecvTransport* transport, mediasoupclient::Consumer::Listener*,
        const std::string& id, const std::string&, const std::string& kind, const nlohmann::json& rtpParameters,
        AV::FrameDisplayerV2* tile) override
    {
        // Thrown before anything is connected, logged or allocated, so a refused consumer leaves
        // no trace in the steps.
        if (rtpParameters.value("refuse", false)) {
            throw std::runtime_error("refused rtpParameters");
        }
        // The cast holds only for transports made by createRecvTransport(). Calling connect() for
        // each consumer is fine, as connectOnce() acts on the first call.
        static_cast<RecvTransport*>(transport)->connect();
        m_log.add(QStringLiteral("consume %1 %2").arg(q(id), q(kind)));
        return new Consumer(m_log, id, kind, tile);
    }
    void removeSinks(ConferenceMedia::Consumer* consumer) override
    {
        // Reads the id from the consumer, so it has to be called before the consumer is deleted.
        m_log.add(QStringLiteral("remove sinks %1").arg(q(consumer->GetId())));
    }
    void startMicrophone(int index) override { m_log.add(QStringLiteral("start microphone %1").arg(index)); }
    void stopMicrophone() override { m_log.add(QStringLiteral("stop microphone")); }
    void startSpeaker(int index) override { m_log.add(QStringLiteral("start speaker %1").arg(index)); }
    void stopSpeaker() override { m_log.add(QStringLiteral("stop speaker")); }
    // Always holds a value, and that value is true, so the own microphone counts as speaking
    // throughout.
    std::optional<bool> voiceDetected() const override { return true; }
    // From here to stopThreads() the calls only log and free nothing, so the order in the steps is
    // purely the caller's.
    void releaseLocalMedia() override { m_log.add(QStringLiteral("release local media")); }
    void releaseDevice() override { m_log.add(QStringLiteral("release device")); }
    void releaseAudioModules() override { m_log.add(QStringLiteral("release audio modules")); }
    void releaseFactory() override { m_log.add(QStringLiteral("release factory")); }
    void stopThreads() override { m_log.add(QStringLiteral("stop threads")); }

private:
    ConferenceMedia::Producer* produce(
        mediasoupclient::SendTransport* transport, const std::string& kind, const nlohmann::json& appData)
    {
        // Valid only for transports made by createSendTransport(), since the cast is not checked
        // at run time.
        auto* send = static_cast<SendTransport*>(transport);
        send->connect();
        const nlohmann::json rtp { { "codecs", nlohmann::json::array({ { { "mimeType", kind + "/x" } } }) } };
        // Blocks the calling thread until the listener's future is ready. If the future holds an
        // exception, get() rethrows it here, so no "produce" step is logged and no producer is
        // made. The returned value is dropped; the producer's id comes from its kind.
        send->listener->OnProduce(send, kind, rtp, appData).get();
        m_log.add(QStringLiteral("produce %1").arg(q(kind)));
        return new Producer(m_log, kind);
    }

    Log& m_log;
    bool m_loaded = false;
};

} // namespace ScriptedMedia
