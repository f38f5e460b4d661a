/*
 * Records a call's microphone from a sound server stream into a byte buffer. tryUpdateDevice() and
 * initAudioInput() settle device and format, then start() opens the stream, whose thread runs
 * captured() to append fragments and queue a readyRead() for the owner. The owner empties the
 * buffer with takeInputData(); suspend() keeps the stream open but drops what it delivers.
 */
#include "Calls/AudioInput.h"

#include "Calls/AudioDeviceLookup.h"

#include <LibAssertion/Assert.h>
#include <LibPulseAudio/PulseStream.h>

#include <QDebug>
#include <QMetaObject>
#include <QMutexLocker>

#include <string>

AudioInput::AudioInput(const QAudioDeviceInfo& device, const QAudioFormat& format, QObject* parent)
    : QObject(parent)
    , m_device(device)
{
    // The result is not needed here: after a failure m_valid is still false, which start() checks.
    tryUpdateDevice(device, format);
}

AudioInput::~AudioInput()
{
    // The stream's thread writes into the buffer: it ends before the buffer goes. A
    // readyRead() still queued goes with this object.
    stop();
}

QByteArray AudioInput::inputData() const
{
    QMutexLocker lock(&m_mutex);
    return m_buffer;
}

QByteArray AudioInput::takeInputData()
{
    QByteArray taken;
    QMutexLocker lock(&m_mutex);
    // The swap moves the bytes without copying them, so the stream's thread waits for the lock
    // only briefly.
    taken.swap(m_buffer);
    return taken;
}

bool AudioInput::isRunning() const
{
    return m_stream && m_stream->running();
}

void AudioInput::start()
{
    if (!m_valid || (m_stream && m_stream->running())) {
        return;
    }
    const auto format = Calls::streamFormat(m_format);
    // Dereferencing the format relies on initAudioInput(), which sets m_valid only once
    // streamFormat() has given a value for it.
    m_stream = std::make_unique<SoundServer::PulseStream>(SoundServer::PulseStream::Direction::Record,
        m_deviceName.toStdString(), *format, SoundServer::StreamBuffer { DeviceBufferMs, DeviceBufferMs }, 0,
        "Call microphone", [this](void* data, size_t frames) { captured(data, frames); });
    std::string error;
    if (!m_stream->start(&error)) {
        m_stream.reset();
        qWarning() << "Open input buffer failed! Error text: " << QString::fromStdString(error);
        return;
    }
    qInfo() << "The microphone's stream delivers in fragments of" << m_stream->bufferMs() << "ms";
}

void AudioInput::stop()
{
    if (m_stream) {
        m_stream->stop(); // joins the stream's thread: nothing is captured after it
        m_stream.reset();
    }
}

void AudioInput::clear()
{
    QMutexLocker lock(&m_mutex);
    m_buffer.clear();
}

void AudioInput::suspend()
{
    if (!m_valid) {
        return;
    }
    QMutexLocker lock(&m_mutex);
    m_suspended = true;
    m_buffer.clear();
}

void AudioInput::resume()
{
    if (!m_valid) {
        return;
    }
    QMutexLocker lock(&m_mutex);
    m_suspended = false;
    m_buffer.clear();
}

void AudioInput::captured(const void* data, size_t frames)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_suspended) {
            return;
        }
        // At 48000 Hz, mono and 16 bits, a 10 ms fragment is 480 frames of 2 bytes, so 960 bytes
        // are added.
        m_buffer.append(static_cast<const char*>(data), int(frames) * m_format.bytesPerFrame());
    }
    // One notification for whatever comes until the owner has taken it.
    if (!m_notifying.exchange(true)) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before the signal: a fragment that arrives while the slots run then
                // queues a new notification. In the other order it could stay in the buffer
                // unannounced.
                m_notifying = false;
                Q_EMIT readyRead();
            },
            Qt::QueuedConnection);
    }
}

bool AudioInput::tryUpdateDevice(const QAudioDeviceInfo& device, const QAudioFormat& format)
{
    LIB_ASSERT(!device.isNull(), "Input audio device info is null!");
    LIB_ASSERT(format.isValid(), "Input audio format is not valid!");
    const auto chosen = Calls::deviceForFormat(device, format, QAudio::AudioInput);
    if (!chosen) {
        return false;
    }
    initAudioInput(*chosen, format);
    return true;
}

void AudioInput::initAudioInput(const QAudioDeviceInfo& device, const QAudioFormat& format)
{
    LIB_ASSERT(!device.isNull(), "Input audio device info is null!");
    LIB_ASSERT(format.isValid(), "Input audio format is not valid!");
    // The stream must end before m_format changes, because captured() reads the format without the
    // lock.
    stop();
    if (!Calls::streamFormat(format)) {
        qWarning() << "The microphone captures no audio of this format:" << format;
        m_valid = false;
        return;
    }
    m_deviceName = device.deviceName();
    m_format = format;
    m_valid = true;
    // Bytes left from the former format must not be read as the new one.
    clear();
    qInfo() << "Used audio input format:" << format.sampleRate() << format.sampleSize() << format.sampleType()
            << format.channelCount() << format.byteOrder();
}
