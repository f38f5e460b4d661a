#pragma once

#include <QAudio>
#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QByteArray>
#include <QMutex>
#include <QObject>

#include "Calls/PlaybackQueue.h"

#include <chrono>
#include <memory>
#include <vector>

namespace SoundServer {
class PulseStream;
}

/// A call's speaker: plays decoded audio on a device, chosen as AudioInput chooses its own
/// (the requested device when it supports the format, else the default output device).
///
/// The audio waits in a jitter buffer (PlaybackQueue) that the sound server's stream takes
/// from at the server's own pace, on the stream's thread: the server asks for each period
/// when it needs it, so the speaker is not fed by a timer that comes late on a busy machine.
/// The stream asks the server for DeviceBufferMs of latency in periods of DevicePeriodMs and
/// logs what it was granted. Audio that comes late is concealed rather than heard as a gap,
/// and the wait is kept low by taking out quiet audio and pitch periods, never whole blocks;
/// a server that takes a little more than comes (as it does for a buffer this small) has
/// pitch periods added instead, so that a path that loses nothing needs nothing made up.
///
/// Belongs to one thread (its call's audio thread), which makes, stops and deletes it; stop()
/// may be called any number of times. The queue is shared with the stream's thread under a
/// mutex that guards nothing else; no signal is emitted under it.
class AudioOutput : public QObject
{
    Q_OBJECT

public:
    /// The most audio that waits for the device.
    static constexpr int MaxQueuedMs = PlaybackQueue::MaxQueuedMs;
    /// The latency asked of the sound server for its buffer before the speaker.
    static constexpr int DeviceBufferMs = 20;
    /// The period in which the server is asked to take audio.
    static constexpr int DevicePeriodMs = 10;

    AudioOutput(const QAudioDeviceInfo& device, const QAudioFormat& format, QObject* parent = nullptr);
    ~AudioOutput() override;

    bool isValid() const { return m_valid; }
    /// The device asked for, also when the default device was taken instead.
    QAudioDeviceInfo deviceInfo() const { return m_device; }
    /// The format the device in use plays; invalid without a device.
    QAudioFormat format() const { return m_valid ? m_format : QAudioFormat(); }
    /// The bytes queued and not yet handed to the device.
    qint64 queuedBytes() const;
    /// The received audio handed to the device since it was made or cleared.
    qint64 playedUSecs() const;
    /// What the queue did since it was made or cleared.
    PlaybackQueue::Counts counts() const;
    /// The latency and period the sound server granted; 0 while the device does not run.
    int deviceBufferMs() const;
    int devicePeriodMs() const;
    /// Stopped without a running stream, Suspended after suspend(), else Active while
    /// audio waits and Idle when it ran out.
    QAudio::State state() const;

    void start();
    void stop();
    void clear();
    /// Suspends the device and drops the queued audio.
    void suspend();
    /// Resumes the device; the queued audio stays.
    void resume();

    bool tryUpdateDevice(const QAudioDeviceInfo& device, const QAudioFormat& format);
    void initAudioOutput(const QAudioDeviceInfo& device, const QAudioFormat& format);

public Q_SLOTS:
    /// Queues decoded audio in the device's format; empty data changes nothing.
    void appendDecoded(const QByteArray& data);

private:
    /// One pull of the sound server: when it came, how much it took, what waited just before
    /// it and how long its answer took here (the lock's wait and the queue's work).
    struct Pull
    {
        qint64 atUs = 0;
        qint32 frames = 0;
        qint32 queuedFrames = 0;
        qint32 workUs = 0;
    };
    /// The pulls a stream records at most (two minutes at the period asked for); later ones
    /// are not recorded, so that the stream's thread never allocates.
    static constexpr int MostPulls = 120 * 1000 / DevicePeriodMs;

    /// Runs on the stream's thread: the next @p frames frames to play.
    void fill(void* data, size_t frames);
    /// "The speaker's pulls took …": how the server took the audio since the first audio played.
    QString pullsText() const;

    std::unique_ptr<SoundServer::PulseStream> m_stream;
    QAudioDeviceInfo m_device;
    QString m_deviceName; ///< the sound server's name of the device in use
    QAudioFormat m_format;
    bool m_valid = false;

    mutable QMutex m_mutex; // guards m_queue and m_suspended, shared with the stream's thread
    PlaybackQueue m_queue;
    bool m_suspended = false;
    std::vector<Pull> m_pulls; // guarded by m_mutex; reserved at start()
    std::chrono::steady_clock::time_point m_startedAt;
};
