#include "Calls/AudioOutput.h"

#include "Calls/AudioDeviceLookup.h"

#include <LibAssertion/Assert.h>
#include <LibPulseAudio/PulseStream.h>

#include <QDebug>
#include <QMutexLocker>

#include <string>
#include <utility>

AudioOutput::AudioOutput(const QAudioDeviceInfo& device, const QAudioFormat& format, QObject* parent)
    : QObject(parent)
    , m_device(device)
{
    tryUpdateDevice(device, format);
}

AudioOutput::~AudioOutput()
{
    // The stream's thread reads the queue: it ends before the queue goes.
    stop();
}

qint64 AudioOutput::queuedBytes() const
{
    QMutexLocker lock(&m_mutex);
    return m_queue.queuedBytes();
}

qint64 AudioOutput::playedUSecs() const
{
    QMutexLocker lock(&m_mutex);
    const qint64 frames = m_queue.counts().playedFrames;
    return m_format.sampleRate() > 0 ? frames * 1000000 / m_format.sampleRate() : 0;
}

PlaybackQueue::Counts AudioOutput::counts() const
{
    QMutexLocker lock(&m_mutex);
    return m_queue.counts();
}

int AudioOutput::deviceBufferMs() const
{
    return m_stream && m_stream->running() ? m_stream->bufferMs() : 0;
}

int AudioOutput::devicePeriodMs() const
{
    return m_stream && m_stream->running() ? m_stream->periodMs() : 0;
}

QAudio::State AudioOutput::state() const
{
    if (!m_stream || !m_stream->running()) {
        return QAudio::StoppedState;
    }
    QMutexLocker lock(&m_mutex);
    if (m_suspended) {
        return QAudio::SuspendedState;
    }
    return m_queue.queuedFrames() > 0 ? QAudio::ActiveState : QAudio::IdleState;
}

void AudioOutput::start()
{
    if (!m_valid || (m_stream && m_stream->running())) {
        return;
    }
    const auto format = Calls::streamFormat(m_format);
    m_stream = std::make_unique<SoundServer::PulseStream>(SoundServer::PulseStream::Direction::Playout,
        m_deviceName.toStdString(), *format, SoundServer::StreamBuffer { DeviceBufferMs, DevicePeriodMs }, 0,
        "Call speaker", [this](void* data, size_t frames) { fill(data, frames); });
    std::string error;
    if (!m_stream->start(&error)) {
        m_stream.reset();
        qWarning() << "Open output buffer failed! Error text: " << QString::fromStdString(error);
        return;
    }
    qInfo() << "The speaker's stream runs with a latency of" << m_stream->bufferMs() << "ms in periods of"
            << m_stream->periodMs() << "ms";
}

void AudioOutput::stop()
{
    if (m_stream) {
        m_stream->stop(); // joins the stream's thread: no fill() runs after it
        PlaybackQueue::Counts done;
        int targetMs = 0;
        {
            QMutexLocker lock(&m_mutex);
            done = m_queue.counts();
            targetMs = m_queue.targetMs();
        }
        const int perMs = qMax(1, m_format.sampleRate() / 1000);
        qInfo() << "The speaker played" << done.playedFrames / perMs << "ms;" << done.concealedFrames / perMs
                << "ms made up in" << done.shortfalls << "shortfalls,"
                << (done.stretchedFrames + done.quietFrames) / perMs << "ms taken out, a wait of" << targetMs
                << "ms kept at the end; the server's buffer ran dry" << m_stream->underflows() << "times";
        m_stream.reset();
    }
}

void AudioOutput::clear()
{
    QMutexLocker lock(&m_mutex);
    m_queue.clear();
}

void AudioOutput::suspend()
{
    if (!m_valid) {
        return;
    }
    QMutexLocker lock(&m_mutex);
    m_suspended = true;
    m_queue.clear();
}

void AudioOutput::resume()
{
    if (!m_valid) {
        return;
    }
    QMutexLocker lock(&m_mutex);
    m_suspended = false;
}

void AudioOutput::appendDecoded(const QByteArray& data)
{
    if (!m_valid || data.isEmpty()) {
        return;
    }
    QMutexLocker lock(&m_mutex);
    m_queue.push(data);
}

void AudioOutput::fill(void* data, size_t frames)
{
    QMutexLocker lock(&m_mutex);
    if (!m_suspended) {
        m_queue.pull(static_cast<char*>(data), qint64(frames));
    }
}

bool AudioOutput::tryUpdateDevice(const QAudioDeviceInfo& device, const QAudioFormat& format)
{
    LIB_ASSERT(!device.isNull(), "Output audio device info is null!");
    LIB_ASSERT(format.isValid(), "Output audio format is not valid!");
    const auto chosen = Calls::deviceForFormat(device, format, QAudio::AudioOutput);
    if (!chosen) {
        return false;
    }
    initAudioOutput(*chosen, format);
    return true;
}

void AudioOutput::initAudioOutput(const QAudioDeviceInfo& device, const QAudioFormat& format)
{
    LIB_ASSERT(!device.isNull(), "Output audio device info is null!");
    LIB_ASSERT(format.isValid(), "Output audio format is not valid!");
    stop();
    if (!Calls::streamFormat(format)) {
        qWarning() << "The speaker plays no audio of this format:" << format;
        m_valid = false;
        return;
    }
    m_deviceName = device.deviceName();
    m_format = format;
    m_valid = true;
    {
        QMutexLocker lock(&m_mutex);
        m_queue = PlaybackQueue(format);
    }
    qInfo() << "Used audio output format:" << format.sampleRate() << format.sampleSize() << format.sampleType()
            << format.channelCount() << format.byteOrder();
}
