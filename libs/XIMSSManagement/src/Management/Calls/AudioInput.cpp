#include "Calls/AudioInput.h"

#include "Calls/AudioDeviceLookup.h"

#include <LibAssertion/Assert.h>

#include <QAudioInput>
#include <QDebug>

#include <utility>

AudioInput::AudioInput(const QAudioDeviceInfo& device, const QAudioFormat& format, QObject* parent)
    : QObject(parent)
    , m_buffer(this)
    , m_device(device)
{
    tryUpdateDevice(device, format);
}

AudioInput::~AudioInput()
{
    // The device goes before the buffer it works on: left to the children's deletion, it
    // would be stopped after the buffer member had gone. It is taken out first: closing a
    // PulseAudio stream runs the thread's pending events.
    if (QAudioInput* device = std::exchange(m_audioInput, nullptr)) {
        device->stop();
        delete device;
    }
}

QAudioFormat AudioInput::format() const
{
    return m_audioInput ? m_audioInput->format() : QAudioFormat();
}

void AudioInput::start()
{
    if (!m_audioInput || m_audioInput->state() == QAudio::ActiveState) {
        return;
    }
    if (!m_buffer.isOpen() && !m_buffer.open(QIODevice::WriteOnly)) {
        qWarning() << "Open input buffer failed! Error text: " << m_buffer.errorString();
        return;
    }
    m_audioInput->start(&m_buffer);
}

void AudioInput::stop()
{
    if (m_audioInput && m_audioInput->state() != QAudio::StoppedState) {
        m_audioInput->stop();
    }
    m_buffer.close();
}

void AudioInput::clear()
{
    m_buffer.buffer().clear();
    if (m_buffer.isOpen()) {
        m_buffer.seek(0);
    }
}

void AudioInput::suspend()
{
    if (!m_audioInput) {
        return;
    }
    m_audioInput->suspend();
    clear();
}

void AudioInput::resume()
{
    if (!m_audioInput) {
        return;
    }
    m_audioInput->resume();
    clear();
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
    if (QAudioInput* previous = std::exchange(m_audioInput, nullptr)) {
        previous->stop();
        previous->deleteLater();
    }
    m_audioInput = new QAudioInput(device, format, this);
    // Captured audio is handed on in blocks of about one frame: with the default buffer
    // PulseAudio collects far more before the first delivery.
    m_audioInput->setBufferSize(int(format.bytesForDuration(qint64(DeviceBufferMs) * 1000)));
    connect(m_audioInput, &QAudioInput::stateChanged, this, &AudioInput::onStateChanged);
    connect(&m_buffer, &QBuffer::readyRead, this, &AudioInput::readyRead, Qt::UniqueConnection);
    clear();
    const QAudioFormat used = m_audioInput->format();
    qInfo() << "Used audio input format:" << used.sampleRate() << used.sampleSize() << used.sampleType()
            << used.channelCount() << used.byteOrder();
}

void AudioInput::onStateChanged(QAudio::State /*state*/)
{
}
