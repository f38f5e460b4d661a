/*
 * Plays an audio link from memory: nothing is fetched until play is asked for, then the bytes
 * become PCM either through the built-in WAV reader or, failing that, through QAudioDecoder. Both
 * routes end in loaded(), which starts the output if a play request is still waiting. The position
 * is not stored but derived from the byte offset where the current output began plus what that
 * output has processed, so the offset has to be updated whenever an output is given up. A list
 * shared by the living players lets one pause the others.
 */
#include "Forms/TalkTab/AudioLinkPlayer.h"

#include "Settings/ApplicationSettings.h"
#include "Utils/MediaFetch.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QAudioOutput>
#include <QBuffer>
#include <QDebug>
#include <QNetworkAccessManager>
#include <QQmlEngine>
#include <QTimer>
#include <QtEndian>

#include <algorithm>

namespace {

// Holds plain pointers without owning them; the constructor adds and the destructor removes. There
// is no locking, so players belong on one thread.
QList<AudioLinkPlayer*>& players()
{
    static QList<AudioLinkPlayer*> list;
    return list;
}

// Does no bounds check: the caller must make sure that two bytes exist at this position. The data
// need not be aligned.
quint16 le16(const QByteArray& data, int at)
{
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(data.constData() + at));
}

quint32 le32(const QByteArray& data, int at)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(data.constData() + at));
}

} // namespace

AudioLinkPlayer::AudioLinkPlayer(QObject* parent)
    : QObject(parent)
{
    players().append(this);
}

AudioLinkPlayer::~AudioLinkPlayer()
{
    players().removeAll(this);
    delete m_fetch; // aborts a running fetch
    // m_samples is destroyed before QObject deletes the child objects, so the output must stop
    // here, while the bytes it reads still exist.
    stopOutput();
}

void AudioLinkPlayer::registerQmlType()
{
    static bool registered = false;
    if (!registered) {
        registered = true;
        qmlRegisterType<AudioLinkPlayer>("Maerlune.TalkAudio", 1, 0, "AudioLinkPlayer");
    }
}

void AudioLinkPlayer::setSource(const QString& url)
{
    if (url == m_source) {
        return;
    }
    delete m_fetch; // aborts a running fetch
    // Has to come before m_samples is cleared, because the output reads those bytes through
    // m_buffer.
    stopOutput();
    m_source = url;
    m_samples.clear();
    m_offsetBytes = 0;
    m_playWhenLoaded = false;
    setPlaying(false);
    setStatus(NoMedia);
    Q_EMIT sourceChanged();
    Q_EMIT durationChanged();
    Q_EMIT positionChanged();
}

qint64 AudioLinkPlayer::position() const
{
    if (m_status != Loaded || m_format.bytesPerFrame() <= 0) {
        return 0;
    }
    // Start offset plus time played since: at 44100 Hz, 16-bit mono, offset 88200 is 1000 ms, and
    // 500000 processed microseconds make it 1500 ms. The cap at INT_MAX is there because
    // durationForBytes takes a 32-bit count.
    qint64 at = m_format.durationForBytes(qint32(qMin<qint64>(m_offsetBytes, INT_MAX))) / 1000;
    if (m_output) {
        at += m_output->processedUSecs() / 1000;
    }
    return qMin(at, duration());
}

qint64 AudioLinkPlayer::duration() const
{
    if (m_status != Loaded || m_format.bytesPerFrame() <= 0) {
        return 0;
    }
    return m_format.durationForBytes(m_samples.size()) / 1000;
}

void AudioLinkPlayer::play()
{
    // pause() also drops a waiting play request, so a player that is still loading will not start
    // over this one later.
    for (AudioLinkPlayer* other : players()) {
        if (other != this) {
            other->pause();
        }
    }
    switch (m_status) {
    case NoMedia:
    case Invalid:
        m_playWhenLoaded = true;
        fetch();
        break;
    case Loading:
        m_playWhenLoaded = true;
        break;
    case Loaded:
        startOutput();
        break;
    }
}

void AudioLinkPlayer::pause()
{
    m_playWhenLoaded = false;
    if (!m_output) {
        return;
    }
    // Must run before stopOutput(), since position() needs the live output to know how much was
    // played.
    m_offsetBytes = m_format.bytesForDuration(position() * 1000);
    stopOutput();
    setPlaying(false);
    Q_EMIT positionChanged();
}

void AudioLinkPlayer::seek(qint64 milliseconds)
{
    if (m_status != Loaded) {
        return;
    }
    // stopOutput() leaves m_playing alone, so a seek during playback emits no playingChanged
    // unless the restart fails.
    const bool wasPlaying = m_playing;
    stopOutput();
    const qint64 at = std::clamp<qint64>(milliseconds, 0, duration());
    const int frame = qMax(1, m_format.bytesPerFrame());
    // Rounds down to a whole frame, as starting inside one would mix up bytes or channels: with
    // 4-byte frames, 1003 becomes 1000. An offset at the very end makes startOutput() begin again
    // from 0.
    m_offsetBytes = qMin<qint64>(m_format.bytesForDuration(at * 1000) / frame * frame, m_samples.size());
    Q_EMIT positionChanged();
    if (wasPlaying) {
        startOutput();
    }
}

QAudioDeviceInfo AudioLinkPlayer::configuredOutputDevice()
{
    // The settings tab keeps the devices in its group; a key of the top level counts too (as
    // for calls).
    ApplicationSettings* settings = ApplicationSettings::instance();
    const QMap<QString, QVariant> group = settings->readMap<QString, QVariant>(QStringLiteral("MediaDevices"));
    const QString key = QStringLiteral("Speaker");
    const QString name = group.contains(key) ? group.value(key).toString()
                                             : settings->value(key, QStringLiteral("default")).toString();
    for (const QAudioDeviceInfo& device : QAudioDeviceInfo::availableDevices(QAudio::AudioOutput)) {
        if (device.deviceName() == name) {
            return device;
        }
    }
    // Reached when no present device bears the configured name, for instance after it was
    // unplugged.
    return QAudioDeviceInfo::defaultOutputDevice();
}

// Walks the RIFF chunks and returns the first data chunk that follows a usable format chunk. An
// empty result is no final failure: onFetched() then hands the bytes to the decoder.
std::optional<AudioLinkPlayer::Pcm> AudioLinkPlayer::readPcmWav(const QByteArray& data)
{
    if (data.size() < 12 || !data.startsWith("RIFF") || data.mid(8, 4) != "WAVE") {
        return std::nullopt;
    }
    std::optional<QAudioFormat> format;
    int at = 12;
    // Eight bytes are needed for a chunk's id and size. In the plain layout the format chunk at 12
    // has 16 bytes from 20, so the data chunk is at 36 and its samples start at 44. Odd-sized
    // chunks are followed by a pad byte, which the step to the next one includes.
    while (at + 8 <= data.size()) {
        const QByteArray id = data.mid(at, 4);
        // Kept in 64 bits so that a size above INT_MAX does not turn negative.
        const qint64 size = le32(data, at + 4);
        const int body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > data.size()) {
                return std::nullopt;
            }
            const quint16 tag = le16(data, body);
            const int channels = le16(data, body + 2);
            const int rate = int(le32(data, body + 4));
            const int bits = le16(data, body + 14);
            // PCM, or the extensible header (whose sub-format the recorder always makes PCM).
            if ((tag != 1 && tag != 0xFFFE) || channels < 1 || channels > 8 || rate < 1000 || rate > 384000
                || (bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
                return std::nullopt;
            }
            QAudioFormat pcm;
            pcm.setCodec(QStringLiteral("audio/pcm"));
            pcm.setChannelCount(channels);
            pcm.setSampleRate(rate);
            pcm.setSampleSize(bits);
            pcm.setByteOrder(QAudioFormat::LittleEndian);
            // WAV stores 8-bit samples unsigned and wider ones signed.
            pcm.setSampleType(bits == 8 ? QAudioFormat::UnSignedInt : QAudioFormat::SignedInt);
            format = pcm;
        } else if (id == "data") {
            if (!format) {
                return std::nullopt;
            }
            // A recording cut short may claim more than it holds: what is there plays.
            const int frame = format->bytesPerFrame();
            // If 100000 bytes are claimed but 5003 remain, 4-byte frames give 5000 bytes of
            // samples.
            const qint64 available = qMin<qint64>(size, data.size() - body);
            return Pcm { *format, data.mid(body, int(available / frame * frame)) };
        }
        // A chunk that claims more than the file holds ends the reading (no position past the end).
        const qint64 next = qint64(body) + size + (size & 1);
        if (next > data.size()) {
            break;
        }
        at = int(next);
    }
    return std::nullopt;
}

void AudioLinkPlayer::setStatus(Status status)
{
    if (status != m_status) {
        m_status = status;
        Q_EMIT statusChanged();
    }
}

void AudioLinkPlayer::setPlaying(bool playing)
{
    if (playing != m_playing) {
        m_playing = playing;
        Q_EMIT playingChanged();
    }
}

void AudioLinkPlayer::fetch()
{
    QNetworkAccessManager* network = m_network;
    if (!network) {
        // Without a network manager of its own, the player borrows the QML engine's; an object
        // with neither ends up Invalid.
        if (QQmlEngine* engine = qmlEngine(this)) {
            network = engine->networkAccessManager();
        }
    }
    const QUrl url(m_source);
    if (!network || !url.isValid() || url.isRelative()) {
        setStatus(Invalid);
        return;
    }
    setStatus(Loading);
    delete m_fetch;
    m_fetch = new MediaFetch(network, url, MaxBytes, MediaFetch::Into::Memory, QString(), this);
    connect(m_fetch, &MediaFetch::finished, this, [this, fetch = m_fetch.data()](const MediaFetch::Result& result) {
        if (result.outcome != MediaFetch::Outcome::Done) {
            // The link carries the file's access password: only the error's kind goes to the log.
            qWarning() << "Fetching an audio message failed:" << result.error << result.httpStatus;
            setStatus(Invalid);
            m_playWhenLoaded = false;
            return;
        }
        onFetched(fetch);
    });
    (void)m_fetch->start(); // in memory: it always starts
}

void AudioLinkPlayer::onFetched(MediaFetch* fetch)
{
    const QByteArray data = fetch->data();
    if (const std::optional<Pcm> pcm = readPcmWav(data)) {
        loaded(pcm->format, pcm->samples);
        return;
    }
    decode(data);
}

void AudioLinkPlayer::decode(const QByteArray& data)
{
    delete m_decoder;
    // QBuffer reads the array in place, so the bytes live in a member for as long as the decoder
    // runs.
    m_encoded = data;
    m_samples.clear();
    m_decoder = new QAudioDecoder(this);
    auto* input = new QBuffer(&m_encoded, m_decoder);
    input->open(QIODevice::ReadOnly);
    m_decoder->setSourceDevice(input);
    QAudioDecoder* decoder = m_decoder;
    connect(decoder, &QAudioDecoder::bufferReady, this, [this, decoder]() {
        const QAudioBuffer buffer = decoder->read();
        m_format = buffer.format();
        m_samples.append(buffer.constData<char>(), buffer.byteCount());
        if (m_samples.size() > MaxBytes * 4) {
            decoder->stop();
        }
    });
    connect(decoder, &QAudioDecoder::finished, this, [this, decoder]() {
        // This runs inside the decoder's own signal, so it must not be deleted directly.
        decoder->deleteLater();
        m_decoder = nullptr;
        m_encoded.clear();
        if (m_samples.isEmpty() || !m_format.isValid()) {
            setStatus(Invalid);
            m_playWhenLoaded = false;
            return;
        }
        loaded(m_format, m_samples);
    });
    connect(decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), this, [this, decoder]() {
        qWarning() << "Decoding an audio message failed:" << decoder->errorString();
        decoder->deleteLater();
        m_decoder = nullptr;
        m_encoded.clear();
        // Drops what was decoded before the error, so no partial recording is kept.
        m_samples.clear();
        setStatus(Invalid);
        m_playWhenLoaded = false;
    });
    decoder->start();
}

void AudioLinkPlayer::loaded(const QAudioFormat& format, const QByteArray& samples)
{
    m_format = format;
    m_samples = samples;
    m_offsetBytes = 0;
    // Comes before the signals because duration() and position() report 0 until the status is
    // Loaded.
    setStatus(Loaded);
    Q_EMIT durationChanged();
    Q_EMIT positionChanged();
    if (m_playWhenLoaded) {
        m_playWhenLoaded = false;
        startOutput();
    }
}

void AudioLinkPlayer::startOutput()
{
    stopOutput();
    if (m_offsetBytes >= m_samples.size()) {
        m_offsetBytes = 0;
    }
    QAudioDeviceInfo device = configuredOutputDevice();
    if (!device.isFormatSupported(m_format)) {
        device = QAudioDeviceInfo::defaultOutputDevice();
    }
    // Reads m_samples without a copy; the array must not change until stopOutput() has run.
    m_buffer = new QBuffer(&m_samples, this);
    m_buffer->open(QIODevice::ReadOnly);
    m_buffer->seek(m_offsetBytes);
    m_output = new QAudioOutput(device, m_format, this);
    m_output->setNotifyInterval(100);
    connect(m_output, &QAudioOutput::notify, this, &AudioLinkPlayer::positionChanged);
    connect(m_output, &QAudioOutput::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::IdleState) {
            onOutputIdle();
        } else if (state == QAudio::StoppedState && m_output && m_output->error() != QAudio::NoError) {
            qWarning() << "Playing an audio message failed:" << m_output->error();
            stopOutput();
            setPlaying(false);
        }
    });
    m_output->start(m_buffer);
    setPlaying(m_output->error() == QAudio::NoError);
    if (!m_playing) {
        qWarning() << "Playing an audio message failed:" << m_output->error();
        stopOutput();
    }
}

void AudioLinkPlayer::stopOutput()
{
    if (m_output) {
        QAudioOutput* output = m_output;
        // Clearing the member and disconnecting come first, so the state change caused by stop()
        // does not re-enter the handler. Deletion is deferred because that handler may itself be
        // the caller. The offset and m_playing are left for callers to update.
        m_output = nullptr;
        output->disconnect(this);
        output->stop();
        output->deleteLater();
    }
    if (m_buffer) {
        m_buffer->deleteLater();
        m_buffer = nullptr;
    }
}

// Idle can also mean that the device ran dry for a moment, hence the atEnd() check. The wait
// covers the device buffer plus 150 ms: 17640 bytes at 44100 Hz, 16-bit mono, are 200 ms, so it
// lasts 350 ms.
void AudioLinkPlayer::onOutputIdle()
{
    if (!m_buffer || !m_buffer->atEnd() || !m_output) {
        return;
    }
    // Everything is written, but the device still holds up to a buffer of it: the end is
    // played before the player returns to the start, paused.
    const int tail = int(m_format.durationForBytes(m_output->bufferSize()) / 1000) + 150;
    QPointer<QAudioOutput> output = m_output;
    QTimer::singleShot(tail, this, [this, output]() {
        // A pause, seek or new source during the wait has replaced or cleared the output, and this
        // late call must not reset it.
        if (!output || output != m_output) {
            return;
        }
        stopOutput();
        m_offsetBytes = 0;
        setPlaying(false);
        Q_EMIT positionChanged();
    });
}
