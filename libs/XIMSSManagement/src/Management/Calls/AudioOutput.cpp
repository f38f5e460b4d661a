#include "Calls/AudioOutput.h"

#include "Calls/AudioDeviceLookup.h"

#include <LibAssertion/Assert.h>

#include <QAudioOutput>
#include <QDebug>

#include <utility>

AudioOutput::AudioOutput(const QAudioDeviceInfo& device, const QAudioFormat& format, QObject* parent)
    : QObject(parent)
    , m_buffer(this)
    , m_device(device)
{
    tryUpdateDevice(device, format);
}

AudioOutput::~AudioOutput()
{
    // The device goes before the buffer it works on: left to the children's deletion, it
    // would be stopped after the buffer member had gone. It is taken out first: closing a
    // PulseAudio stream runs the thread's pending events, and audio queued meanwhile must
    // find no device.
    if (QAudioOutput* device = std::exchange(m_audioOutput, nullptr)) {
        device->stop();
        delete device;
    }
}

QAudioFormat AudioOutput::format() const
{
    return m_audioOutput ? m_audioOutput->format() : QAudioFormat();
}

qint64 AudioOutput::playedUSecs() const
{
    return m_audioOutput ? m_audioOutput->processedUSecs() : 0;
}

QAudio::State AudioOutput::state() const
{
    return m_audioOutput ? m_audioOutput->state() : QAudio::StoppedState;
}

qint64 AudioOutput::queuedBytes() const
{
    return m_buffer.isOpen() ? m_buffer.size() - m_buffer.pos() : m_buffer.size();
}

qint64 AudioOutput::deviceHeldBytes() const
{
    if (!m_audioOutput
        || (m_audioOutput->state() != QAudio::ActiveState && m_audioOutput->state() != QAudio::IdleState)) {
        return 0;
    }
    return qMax(0, m_audioOutput->bufferSize() - m_audioOutput->bytesFree());
}

void AudioOutput::start()
{
    if (!m_audioOutput || m_audioOutput->state() == QAudio::ActiveState) {
        return;
    }
    if (!m_buffer.isOpen() && !m_buffer.open(QIODevice::ReadWrite)) {
        qWarning() << "Open output buffer failed! Error text: " << m_buffer.errorString();
        return;
    }
    m_trim.reset();
    m_audioOutput->start(&m_buffer);
}

void AudioOutput::stop()
{
    if (m_audioOutput && m_audioOutput->state() != QAudio::StoppedState) {
        m_audioOutput->stop();
    }
    m_buffer.close();
}

void AudioOutput::clear()
{
    m_trim.reset();
    m_buffer.buffer().clear();
    if (m_buffer.isOpen()) {
        m_buffer.seek(0);
    }
}

void AudioOutput::suspend()
{
    if (!m_audioOutput) {
        return;
    }
    m_audioOutput->suspend();
    clear();
}

void AudioOutput::resume()
{
    if (m_audioOutput) {
        m_audioOutput->resume();
    }
}

void AudioOutput::appendDecoded(const QByteArray& data)
{
    if (!m_audioOutput || data.isEmpty()) {
        return;
    }
    QByteArray& bytes = m_buffer.buffer();
    if (m_buffer.isOpen()) {
        bytes.remove(0, int(m_buffer.pos()));
    }
    const QAudio::State state = m_audioOutput->state();
    if (m_buffer.isOpen() && (state == QAudio::ActiveState || state == QAudio::IdleState)) {
        // What plays later than it must, after a pause of the device, is taken out again.
        bytes.append(m_trim.admit(data, bytes.size() + deviceHeldBytes()));
    } else {
        bytes.append(data);
    }
    // The queue keeps the newest MaxQueuedMs; the cut lies on a frame's boundary.
    const QAudioFormat format = m_audioOutput->format();
    const qint64 frameBytes = qMax(1, format.bytesPerFrame());
    const qint64 limit = qMax<qint64>(format.bytesForDuration(qint64(MaxQueuedMs) * 1000), frameBytes);
    if (bytes.size() > limit) {
        const qint64 excess = bytes.size() - limit;
        bytes.remove(0, int((excess + frameBytes - 1) / frameBytes * frameBytes));
    }
    if (m_buffer.isOpen()) {
        // A device that ran out of data (idle) reads on by itself in pull mode; starting it
        // again would throw away what it still holds and open a new stream, a gap each time
        // the network paused.
        m_buffer.seek(0);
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
    if (QAudioOutput* previous = std::exchange(m_audioOutput, nullptr)) {
        previous->stop();
        previous->deleteLater();
    }
    m_audioOutput = new QAudioOutput(device, format, this);
    // A small device buffer: left to its default, PulseAudio holds over 200 ms before the
    // speaker, a delay that makes two people talk over each other.
    m_audioOutput->setBufferSize(int(format.bytesForDuration(qint64(DeviceBufferMs) * 1000)));
    connect(m_audioOutput, &QAudioOutput::stateChanged, this, &AudioOutput::onStateChanged);
    m_trim = PlaybackTrim(format, QueueTargetMs);
    clear();
    const QAudioFormat used = m_audioOutput->format();
    qInfo() << "Used audio output format:" << used.sampleRate() << used.sampleSize() << used.sampleType()
            << used.channelCount() << used.byteOrder();
}

void AudioOutput::onStateChanged(QAudio::State /*state*/)
{
}
