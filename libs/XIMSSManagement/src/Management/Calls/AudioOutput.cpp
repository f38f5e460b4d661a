/*
 * Plays a call's decoded audio: appendDecoded() pushes bytes into a queue, and the sound server's
 * stream thread pulls frames out of it through fill(). tryUpdateDevice() and initAudioOutput()
 * settle device and format before start() opens the stream; stop() joins the thread and logs what
 * was played. m_mutex guards the queue, the suspended flag and the pull timings, which fill()
 * records and pullsText() condenses into statistics for the log.
 */
#include "Calls/AudioOutput.h"

#include "Calls/AudioDeviceLookup.h"

#include <LibAssertion/Assert.h>
#include <LibPulseAudio/PulseStream.h>

#include <QDebug>
#include <QMutexLocker>

#include <algorithm>
#include <cstdint>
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
    // Multiplying first keeps the fraction of a second: 480 frames at 48000 Hz give 10000
    // microseconds, where dividing first would give 0. Without a format the rate may not be
    // positive, hence the check.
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
    // A stream that ended by itself counts as stopped too; suspension then goes before the
    // question whether anything is queued.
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
    {
        QMutexLocker lock(&m_mutex);
        m_pulls.clear();
        // Room is made before the stream runs, so that fill() never allocates for a timing; the
        // capacity is also the limit at which it stops recording.
        m_pulls.reserve(size_t(MostPulls));
        // Set before the stream exists, since fill() measures from this moment and may run as soon
        // as the stream starts.
        m_startedAt = std::chrono::steady_clock::now();
    }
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
        // Whole frames per millisecond, 48 at 48000 Hz, so 96000 played frames are logged as 2000
        // ms. The lower bound of 1 prevents a division by zero at rates under 1000 Hz.
        const int perMs = qMax(1, m_format.sampleRate() / 1000);
        // Called after the block above has released m_mutex, because pullsText() takes it itself.
        qInfo().noquote() << pullsText();
        qInfo() << "The speaker played" << done.playedFrames / perMs << "ms;" << done.concealedFrames / perMs
                << "ms made up in" << done.shortfalls << "shortfalls,"
                << (done.stretchedFrames + done.quietFrames) / perMs << "ms taken out," << done.expandedFrames / perMs
                << "ms added, a wait of" << targetMs << "ms kept at the end; the server's buffer ran dry"
                << m_stream->underflows() << "times";
        // Comes last, as the log line above still asks the stream for its underflows.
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
    // Unlike the microphone's resume(), this leaves the queue alone: appendDecoded() also pushes
    // during a suspension.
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
    // Taken before the lock, so that waiting for it counts as part of the pull's work.
    const auto now = std::chrono::steady_clock::now();
    QMutexLocker lock(&m_mutex);
    // From the first audio played on: the silence before the stream's start tells nothing.
    const bool recorded = m_pulls.size() < m_pulls.capacity() && m_queue.counts().playedFrames > 0;
    // Decided before the pull, so the pull that plays the first audio is not recorded itself, and
    // the last block below touches only an entry this call has added.
    if (recorded) {
        const qint64 atUs = std::chrono::duration_cast<std::chrono::microseconds>(now - m_startedAt).count();
        // The queue's length is noted before the pull shortens it; the work time stays 0 until the
        // pull is done. Capping the frames at INT32_MAX keeps the narrowing from turning negative.
        m_pulls.push_back({ atUs, qint32(qMin<size_t>(frames, INT32_MAX)), qint32(m_queue.queuedFrames()), 0 });
    }
    // While suspended, nothing is taken from the queue and nothing is written into the server's
    // memory here.
    if (!m_suspended) {
        m_queue.pull(static_cast<char*>(data), qint64(frames));
    }
    if (recorded) {
        // The wait for the lock included: what this end itself took of the server's deadline
        const auto workUs
            = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - now).count();
        m_pulls.back().workUs = qint32(qMin<qint64>(workUs, INT32_MAX));
    }
}

QString AudioOutput::pullsText() const
{
    // The values are copied out under the lock and evaluated after it is released.
    std::vector<double> sizes;
    std::vector<double> apart;
    std::vector<double> before;
    std::vector<double> after;
    std::vector<double> work;
    {
        QMutexLocker lock(&m_mutex);
        // Kept fractional, unlike the whole number in stop(): at 44100 Hz it is 44.1, so 441
        // frames come out as exactly 10 ms.
        const double perMs = qMax(1, m_format.sampleRate()) / 1000.0;
        for (size_t i = 0; i < m_pulls.size(); ++i) {
            const Pull& pull = m_pulls[i];
            sizes.push_back(pull.frames / perMs);
            before.push_back(pull.queuedFrames / perMs);
            // Negative when a pull asked for more than was queued: 240 frames held and 480 asked
            // for at 48 per millisecond give -5 ms.
            after.push_back((pull.queuedFrames - pull.frames) / perMs);
            work.push_back(pull.workUs / 1000.0);
            // The first pull has no predecessor, so this list is one shorter than the others.
            if (i > 0) {
                apart.push_back(double(pull.atUs - m_pulls[i - 1].atUs) / 1000.0);
            }
        }
    }
    const auto at = [](std::vector<double>& values, double fraction) {
        if (values.empty()) {
            return 0.0;
        }
        // The rank is rounded down: of 5 values the median is index 2, the third smallest; of 4 it
        // is also index 2, the upper of the middle two. The minimum keeps the index inside the
        // list.
        const size_t rank = std::min(values.size() - 1, size_t(fraction * double(values.size())));
        // Puts only the ranked value in its sorted place, which is cheaper than sorting the whole
        // list.
        std::nth_element(values.begin(), values.begin() + long(rank), values.end());
        return values[rank];
    };
    const auto spread = [&](std::vector<double>& values) {
        return QStringLiteral("median %1, p95 %2, most %3 ms")
            .arg(at(values, 0.5), 0, 'f', 1)
            .arg(at(values, 0.95), 0, 'f', 1)
            .arg(values.empty() ? 0.0 : *std::max_element(values.begin(), values.end()), 0, 'f', 1);
    };
    // The counterpart of spread for the queue's fill, where the small values matter because they
    // show how close it came to running empty.
    const auto low = [&](std::vector<double>& values) {
        return QStringLiteral("lowest %1, p5 %2, median %3 ms")
            .arg(values.empty() ? 0.0 : *std::min_element(values.begin(), values.end()), 0, 'f', 1)
            .arg(at(values, 0.05), 0, 'f', 1)
            .arg(at(values, 0.5), 0, 'f', 1);
    };
    const size_t count = sizes.size();
    // Each spread before the next: nth_element reorders what it reads.
    const QString sizeText = spread(sizes);
    const QString apartText = spread(apart);
    const QString beforeText = low(before);
    const QString afterText = low(after);
    const QString workText = spread(work);
    // The four texts are filled in by one call, then the count and the work text take the two
    // places left, so the order of the calls matters.
    return QStringLiteral("The speaker's pulls took %1 each, %2 apart; the queue held %3 just before a pull and %4 "
                          "after it (%5 pulls), each pull's own work took %6")
        .arg(sizeText, apartText, beforeText, afterText)
        .arg(count)
        .arg(workText);
}

bool AudioOutput::tryUpdateDevice(const QAudioDeviceInfo& device, const QAudioFormat& format)
{
    LIB_ASSERT(!device.isNull(), "Output audio device info is null!");
    LIB_ASSERT(format.isValid(), "Output audio format is not valid!");
    const auto chosen = Calls::deviceForFormat(device, format, QAudio::AudioOutput);
    if (!chosen) {
        // Nothing has been touched yet: a device and stream set up earlier carry on.
        return false;
    }
    initAudioOutput(*chosen, format);
    return true;
}

void AudioOutput::initAudioOutput(const QAudioDeviceInfo& device, const QAudioFormat& format)
{
    LIB_ASSERT(!device.isNull(), "Output audio device info is null!");
    LIB_ASSERT(format.isValid(), "Output audio format is not valid!");
    // Must come before the format and the queue are replaced: fill() may still be using the queue,
    // and the closing log converts the old counts with the old sample rate.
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
        // A new queue for the new format; audio still waiting in the old one is dropped with it.
        m_queue = PlaybackQueue(format);
    }
    qInfo() << "Used audio output format:" << format.sampleRate() << format.sampleSize() << format.sampleType()
            << format.channelCount() << format.byteOrder();
}
