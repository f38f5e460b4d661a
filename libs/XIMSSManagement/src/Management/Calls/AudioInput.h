#pragma once

#include <QAudio>
#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QByteArray>
#include <QMutex>
#include <QObject>

#include <atomic>
#include <memory>

namespace SoundServer {
class PulseStream;
}

/// A call's microphone: captures from a device into memory. The requested device is used
/// when it supports the format, otherwise the system's default input device; with neither,
/// the object has no device (isValid() false) and start(), stop(), suspend() and resume() do
/// nothing. The owner takes what came with takeInputData() on every readyRead(), so the
/// buffer holds only what came since the last notification.
///
/// The capture is a stream of the sound server's on a thread of its own, which hands over
/// every fragment of DeviceBufferMs as the server delivers it (not at the tick of a timer);
/// readyRead() reaches the owner's thread queued, once for whatever came meanwhile.
///
/// Belongs to one thread (its call's audio thread), which makes, stops and deletes it; stop()
/// may be called any number of times. The buffer is shared with the stream's thread under a
/// mutex that guards nothing else; no signal is emitted under it.
class AudioInput : public QObject
{
    Q_OBJECT

public:
    /// The fragment in which the server delivers captured audio.
    static constexpr int DeviceBufferMs = 10;

    AudioInput(const QAudioDeviceInfo& device, const QAudioFormat& format, QObject* parent = nullptr);
    ~AudioInput() override;

    bool isValid() const { return m_valid; }
    /// Whether the sound server's stream runs: false before start(), after stop(), when the
    /// device could not be opened and once the server closed the stream.
    bool isRunning() const;
    /// The device asked for, also when the default device was taken instead.
    QAudioDeviceInfo deviceInfo() const { return m_device; }
    /// The format the device in use captures in; invalid without a device.
    QAudioFormat format() const { return m_valid ? m_format : QAudioFormat(); }
    /// Everything captured since the last clear().
    QByteArray inputData() const;
    /// Everything captured since the last clear() or take, and the buffer emptied in the same
    /// step: a fragment that the stream's thread hands over meanwhile stays for the next take
    /// (inputData() and then clear() drop a fragment that comes between the two).
    QByteArray takeInputData();

    void start();
    void stop();
    void clear();
    void suspend();
    void resume();

    /// Chooses the device for @p format (the requested one, else the default one) and
    /// creates the capture on it. False when neither supports the format; a capture made
    /// before then stays.
    bool tryUpdateDevice(const QAudioDeviceInfo& device, const QAudioFormat& format);
    /// Replaces the capture by a new one on @p device with @p format.
    void initAudioInput(const QAudioDeviceInfo& device, const QAudioFormat& format);

Q_SIGNALS:
    /// New bytes were captured into the buffer.
    void readyRead();

private:
    /// Runs on the stream's thread: @p frames frames were captured.
    void captured(const void* data, size_t frames);

    std::unique_ptr<SoundServer::PulseStream> m_stream;
    QAudioDeviceInfo m_device;
    QString m_deviceName; ///< the sound server's name of the device in use
    QAudioFormat m_format;
    bool m_valid = false;
    /// A readyRead() is on its way to the owner's thread.
    std::atomic<bool> m_notifying { false };

    mutable QMutex m_mutex; // guards m_buffer and m_suspended, shared with the stream's thread
    QByteArray m_buffer;
    bool m_suspended = false;
};
