#pragma once

#include <QAudio>
#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QBuffer>
#include <QByteArray>
#include <QObject>

#include "Calls/PlaybackTrim.h"

class QAudioOutput;

/// A call's speaker: plays from memory to a device, chosen as AudioInput chooses its own
/// (the requested device when it supports the format, else the default output device).
///
/// appendDecoded() drops what the device has played and queues the new audio behind the
/// rest. A device that ran out of data is not started again: in pull mode it reads on from
/// the queue by itself, and a new start would drop what it still holds. The queue holds at most MaxQueuedMs of audio:
/// after a stall or a flood of packets the oldest audio goes, so the delay to the speaker recovers instead of growing.
/// Below that bound the queue is brought back to its target after every pause of the device
/// (PlaybackTrim): audio that came late is not heard late for the rest of the call.
///
/// The device plays from a buffer of DeviceBufferMs, not the sound server's default (over
/// 200 ms), so that what is heard is not late by more than the network and the queue make it.
///
/// Belongs to one thread (its call's audio thread), which makes, stops and deletes it; stop()
/// may be called any number of times; nothing is locked.
class AudioOutput : public QObject
{
    Q_OBJECT

public:
    /// The most audio that waits for the device.
    static constexpr int MaxQueuedMs = 200;
    /// The device's own buffer (what the sound server holds before the speaker).
    static constexpr int DeviceBufferMs = 40;
    /// The lowest level of the queue together with the device that is kept after a pause. The
    /// sound server asks for audio a period at a time, so the device reads as full whenever
    /// the queue has audio to give, and its level is only known that coarsely: what lies above
    /// a full device at the queue's lowest is audio that waits in the queue itself, for nothing.
    static constexpr int QueueTargetMs = DeviceBufferMs;

    AudioOutput(const QAudioDeviceInfo& device, const QAudioFormat& format, QObject* parent = nullptr);
    ~AudioOutput() override;

    bool isValid() const { return m_audioOutput != nullptr; }
    /// The device asked for, also when the default device was taken instead.
    QAudioDeviceInfo deviceInfo() const { return m_device; }
    /// The format the device in use plays; invalid without a device.
    QAudioFormat format() const;
    /// The bytes queued and not yet read by the device.
    qint64 queuedBytes() const;
    /// The bytes the device holds and has not played yet; 0 while it does not run.
    qint64 deviceHeldBytes() const;
    /// The audio the device has played since start().
    qint64 playedUSecs() const;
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

private Q_SLOTS:
    void onStateChanged(QAudio::State state);

private:
    QAudioOutput* m_audioOutput = nullptr;
    QBuffer m_buffer;
    QAudioDeviceInfo m_device;
    PlaybackTrim m_trim { QAudioFormat() };
};
