#pragma once

#include <QAudio>
#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QBuffer>
#include <QByteArray>
#include <QObject>

class QAudioInput;

/// A call's microphone: captures from a device into memory. The requested device is used
/// when it supports the format, otherwise the system's default input device; with neither,
/// the object has no device (isValid() false) and start(), stop(), suspend() and resume() do
/// nothing. The owner takes inputData() and clear()s on every readyRead(), so the buffer
/// holds only what came since the last notification.
///
/// The device delivers in blocks of about DeviceBufferMs (the sound server's default holds
/// far more before the first delivery).
///
/// Belongs to one thread (its call's audio thread), which makes, stops and deletes it; stop()
/// may be called any number of times; nothing is locked.
class AudioInput : public QObject
{
    Q_OBJECT

public:
    /// The device's own buffer.
    static constexpr int DeviceBufferMs = 20;

    AudioInput(const QAudioDeviceInfo& device, const QAudioFormat& format, QObject* parent = nullptr);
    ~AudioInput() override;

    bool isValid() const { return m_audioInput != nullptr; }
    /// The device asked for, also when the default device was taken instead.
    QAudioDeviceInfo deviceInfo() const { return m_device; }
    /// The format the device in use captures in; invalid without a device.
    QAudioFormat format() const;
    /// Everything captured since the last clear().
    QByteArray inputData() const { return m_buffer.data(); }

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
    /// The device wrote new bytes into the buffer.
    void readyRead();

private Q_SLOTS:
    void onStateChanged(QAudio::State state);

private:
    QAudioInput* m_audioInput = nullptr;
    QBuffer m_buffer;
    QAudioDeviceInfo m_device;
};
