/*
 * Carries one call's sound both ways on a single thread. Captured bytes are cut into 20 ms blocks
 * for the streamer, and its packets leave through one slot that asks the consent gate before it
 * writes to the socket. Arriving datagrams must pass the address, RTP and source checks before
 * they renew the consent, set the reply port and reach the streamer, whose decoded sound feeds the
 * speaker. start() begins with a stop() and rebuilds socket, devices and streamer; stop() alone
 * closes the devices and ends the silence timer. Either device pointer may be null during a call.
 */
#include "AV/Media/AudioMediaObject.h"

#include "AV/Media/MediaConsent.h"
#include "AV/Rtp/RtpHeader.h"
#include "AV/Streaming/AudioStreamer.h"
#include "Calls/AudioInput.h"
#include "Calls/AudioOutput.h"
#include "Types/Calls/HostInfo.h"

#include <QDebug>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

#include <utility>

namespace AV {

namespace {

// Describes raw little-endian PCM; sampleSize is in bits, which initMicrophone() divides by 8 for
// its block size.
QAudioFormat pcmFormat(int rate, int channels, int sampleSize, QAudioFormat::SampleType type)
{
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(channels);
    format.setSampleSize(sampleSize);
    format.setSampleType(type);
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setCodec(QStringLiteral("audio/pcm"));
    return format;
}

} // namespace

AudioMediaObject::AudioMediaObject(QObject* parent)
    : QObject(parent)
    , m_consent(std::make_shared<MediaConsent>())
    , m_gate(std::make_unique<ConsentGate>())
{
    // Queued invocations copy their arguments by registered type name; without these a start() or
    // setSpeaker() queued from another thread would not be delivered.
    qRegisterMetaType<QHostAddress>("QHostAddress");
    qRegisterMetaType<uint16_t>("uint16_t");
    qRegisterMetaType<QAudioDeviceInfo>("QAudioDeviceInfo");
    qRegisterMetaType<Codec::Type>("Codec::Type");
    qRegisterMetaType<CodecValues>("CodecValues");
    // Started once and not again by start(): the path times are differences of its readings.
    m_clock.start();
}

AudioMediaObject::~AudioMediaObject()
{
    // The devices stop as a stop() stops them, the speaker before the streamer that feeds it.
    stop();
    // Deleted here and not left to QObject, which deletes its children only after this class's own
    // members are gone.
    delete m_streamer;
    // The object may be destroyed on another thread than its own once that one ended: the
    // socket's last state change must not look for this object's thread on its way out.
    if (m_socket) {
        m_socket->disconnect(this);
    }
    delete m_socket;
}

// The order matters: the speaker comes before the streamer, which is built with the speaker's
// format, and the microphone starts last, when the streamer is there to take its blocks.
void AudioMediaObject::start(const QAudioDeviceInfo& speakerInfo, const QAudioDeviceInfo& microphoneInfo,
    const QHostAddress& remoteAddress, uint16_t remotePort, uint16_t localPort, bool hasOutgoingAudio, Codec::Type type,
    CodecValues codecValues)
{
    stop();
    qInfo() << "Audio media object start...";
    m_hasOutgoingAudio = hasOutgoingAudio;
    m_codec = type;
    m_codecValues = codecValues;
    initSocket(remoteAddress, remotePort, localPort);
    if (speakerInfo.isNull()) {
        m_deviceFormat = {};
    } else {
        initSpeaker(speakerInfo);
    }
    if (!microphoneInfo.isNull()) {
        initMicrophone(microphoneInfo, type);
    }
    delete m_streamer;
    m_streamer = new AudioStreamer(m_deviceFormat, codecValues, this);
    connect(m_streamer, &AudioStreamer::packed, this, &AudioMediaObject::audioEnpacked);
    if (m_output) {
        connect(m_streamer, &AudioStreamer::received, m_output, &AudioOutput::appendDecoded);
        m_output->clear();
        m_output->start();
    }
    // A partial block or times left from the previous stream must not run into the new one.
    m_captureBuffer.clear();
    m_times.clear();
    if (m_input) {
        m_input->clear();
        m_input->start();
    }
    if (!m_input || !m_input->isRunning()) {
        // A microphone that did not open is no microphone: its silence goes out all the same,
        // or the peer would never hear the call, learn its port or send it more than probes.
        startSilenceTimer();
    }
}

void AudioMediaObject::setConsent(const std::shared_ptr<MediaConsent>& consent)
{
    // A null consent is ignored, so m_consent, made in the constructor, can be dereferenced
    // everywhere without a test.
    if (consent) {
        m_consent = consent;
    }
}

void AudioMediaObject::initSocket(const QHostAddress& remoteAddress, quint16 remotePort, quint16 localPort)
{
    // Must run before m_remoteAddress is overwritten: the second argument tells whether the new
    // stream goes to the same host as the last one.
    m_source.restart(remotePort, remoteAddress.isEqual(m_remoteAddress, QHostAddress::TolerantConversion));
    m_remoteAddress = remoteAddress;
    m_remotePort = remotePort;
    m_sendable = HostInfo::isMediaDestination(remoteAddress);
    if (m_sendable) {
        m_consent->arm(remoteAddress);
    } else if (!remoteAddress.isNull()) {
        qWarning() << "No audio is sent to" << remoteAddress.toString() << ": no media may go there";
    }
    // The old socket goes before the new one binds, or a restart on the same local port would find
    // it still taken.
    delete m_socket;
    m_socket = nullptr;
    m_localPort = 0;
    if (localPort == 0) {
        return;
    }
    m_socket = new QUdpSocket(this);
    connect(m_socket, &QUdpSocket::stateChanged, this,
        [](QAbstractSocket::SocketState state) { qInfo() << "Audio RTP socket state changed:" << state; });
    const bool isBound = m_socket->bind(QHostAddress::Any, localPort);
    qInfo() << "Audio RTP socket bind result" << isBound;
    if (!isBound) {
        const int code = m_socket->error();
        const QString text = m_socket->errorString();
        // The socket is removed before error() is emitted, so a directly connected slot already
        // sees an object without one. m_localPort stays 0, and audioEnpacked() drops what is
        // packed.
        delete m_socket;
        m_socket = nullptr;
        qWarning() << "The call's audio port" << localPort << "cannot be bound:" << text;
        Q_EMIT error(code, text);
        return;
    }
    connect(m_socket, &QUdpSocket::readyRead, this, &AudioMediaObject::onRtpReadyRead);
    m_localPort = localPort;
    Q_EMIT bound(localPort);
}

void AudioMediaObject::initSpeaker(const QAudioDeviceInfo& device)
{
    const QList<int> rates = device.supportedSampleRates();
    if (rates.isEmpty()) {
        delete std::exchange(m_output, nullptr);
        m_deviceFormat = {};
        return;
    }
    // 48000 Hz is preferred, otherwise the last rate listed: a device offering 8000, 16000 and
    // 44100 gets 44100. Channels fall back from two to one in the same way.
    const int rate = rates.contains(48000) ? 48000 : rates.last();
    const int channels = device.supportedChannelCounts().contains(2) ? 2 : 1;
    delete std::exchange(m_output, nullptr);
    m_output = new AudioOutput(device, pcmFormat(rate, channels, 32, QAudioFormat::Float), this);
    m_deviceFormat = { QAudioFormat::Float, rate, channels };
}

void AudioMediaObject::initMicrophone(const QAudioDeviceInfo& device, Codec::Type type)
{
    delete std::exchange(m_input, nullptr);
    // Stays 0 when the device offers no rates; sendAudioData() then discards input instead of
    // dividing by it.
    m_frameBytes = 0;
    if (device.supportedSampleRates().isEmpty()) {
        return;
    }
    const QAudioFormat format = type == Codec::opus ? pcmFormat(48000, 2, 32, QAudioFormat::Float)
                                                    : pcmFormat(8000, 1, 16, QAudioFormat::SignedInt);
    m_input = new AudioInput(device, format, this);
    connect(m_input, &AudioInput::readyRead, this, &AudioMediaObject::sendAudioData);
    // Bytes of one FrameMs block, 1000 / 20 = 50 of them a second: Opus gives 4 * 2 * 48000 / 50 =
    // 7680, the other codecs 2 * 1 * 8000 / 50 = 320.
    m_frameBytes = format.sampleSize() / 8 * format.channelCount() * format.sampleRate() / (1000 / FrameMs);
}

void AudioMediaObject::startSilenceTimer()
{
    // The assignment destroys a timer that is already running, so a repeated call restarts the
    // interval and never leaves two timers sending.
    m_silenceTimer = std::make_unique<QTimer>();
    connect(m_silenceTimer.get(), &QTimer::timeout, this, &AudioMediaObject::sendSilence);
    m_silenceTimer->start(SilenceIntervalMs);
}

PlaybackQueue::Counts AudioMediaObject::playoutCounts() const
{
    return m_output ? m_output->counts() : PlaybackQueue::Counts();
}

// Fragments come in whatever size the device delivers. They are gathered in m_captureBuffer and
// leave as whole blocks; the rest waits for the next fragment.
void AudioMediaObject::sendAudioData()
{
    if (!m_input) {
        return;
    }
    m_captureBuffer.append(m_input->takeInputData());
    m_times.captured(m_clock.nsecsElapsed());
    if (!m_streamer || m_frameBytes <= 0) {
        m_captureBuffer.clear();
        return;
    }
    // Until the peer answers at the address (and once it has gone quiet there) the
    // microphone stays here: the probes that go out carry silence.
    const bool answered = m_consent->isFresh(m_remoteAddress);
    while (m_captureBuffer.size() >= m_frameBytes) {
        const qint64 startNs = m_clock.nsecsElapsed();
        // A withheld block is still taken from the buffer and replaced by silence of the same
        // length. The stream keeps its pace, and old speech cannot go out later when the mute ends
        // or the peer answers.
        if (m_muted || !m_hasOutgoingAudio || !answered) {
            m_captureBuffer.remove(0, m_frameBytes);
            m_streamer->sendSilence(m_codec, FrameMs);
        } else {
            const QByteArray block = m_captureBuffer.left(m_frameBytes);
            m_captureBuffer.remove(0, m_frameBytes);
            m_streamer->send(m_codec, block);
        }
        // The second value is the rest of the buffer in milliseconds: with 7680-byte blocks, 10000
        // bytes give one block and leave 2320, or about 6 ms.
        m_times.encoded(m_clock.nsecsElapsed() - startNs, double(m_captureBuffer.size()) * FrameMs / m_frameBytes);
    }
}

void AudioMediaObject::sendSilence()
{
    if (m_streamer) {
        m_streamer->sendSilence(m_codec, FrameMs);
    }
}

// Speech and silence both leave here, so this is the one place where sending is held back. A
// remote port of 0 means that the peer's port is not learned yet.
void AudioMediaObject::audioEnpacked(const QByteArray& packet)
{
    if (!m_socket || m_localPort == 0 || m_remotePort == 0 || !m_sendable) {
        return;
    }
    const bool wasFresh = m_gate->wasFresh();
    const bool allowed = m_gate->allows(*m_consent, m_remoteAddress, packet.size());
    // allows() may change the gate's state; comparing it before and after logs each change once
    // instead of once a packet.
    if (wasFresh != m_gate->wasFresh()) {
        if (m_gate->wasFresh()) {
            qInfo() << "The peer answers at" << m_remoteAddress.toString() << ": audio is sent in full";
        } else {
            qWarning() << "Nothing heard from" << m_remoteAddress.toString() << "for" << m_consent->freshMs()
                       << "ms: audio sending stopped";
        }
    }
    if (!allowed) {
        return;
    }
    if (m_socket->writeDatagram(packet, m_remoteAddress, m_remotePort) < 1) {
        qWarning() << "Send failed! Socket error: " << m_socket->errorString();
    }
}

bool AudioMediaObject::fromRemoteAddress(const QHostAddress& sender) const
{
    // The socket listens on both families: an IPv4 sender may come in its mapped form.
    return sender.isEqual(m_remoteAddress, QHostAddress::TolerantConversion);
}

void AudioMediaObject::onRtpReadyRead()
{
    // The queue is drained because readyRead() is not emitted again for datagrams left unread. The
    // socket is tested each round, as slots run from this loop could remove it.
    while (m_socket && m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        if (!datagram.isValid() || !fromRemoteAddress(datagram.senderAddress())) {
            continue;
        }
        const QByteArray data = datagram.data();
        const RtpHeader header = RtpHeader::fromByteArray(data);
        if (!AudioStreamer::isNegotiatedRtp(header, data, m_codecValues)) {
            continue; // neither the port nor the decoder learn from a foreign datagram
        }
        if (!m_source.accepts(quint16(datagram.senderPort()), header.ssrc())) {
            continue;
        }
        // Only a datagram that passed all the checks counts as the peer's answer; counting it
        // earlier would let foreign traffic keep the microphone open.
        m_consent->heard(datagram.senderAddress(), data.size());
        if (!m_streamSeen) {
            m_streamSeen = true;
            qInfo() << "Getting an audio stream from " << datagram.senderAddress() << datagram.senderPort() << "...";
            Q_EMIT streamStarted(datagram.senderAddress(), quint16(datagram.senderPort()));
        }
        // Replies follow the port of the last accepted packet, which also fills in a port that
        // start() was given as 0.
        m_remotePort = quint16(datagram.senderPort());
        if (m_output) {
            // Bytes of float sound in a millisecond: 48000 * 2 * 4 / 1000 = 384, so 7680 queued
            // bytes are 20 ms. At least 1, since it is a divisor.
            const int perMs = qMax(1, m_deviceFormat.sampleRate * m_deviceFormat.channelCount * 4 / 1000);
            // Opus timestamps run at 48000 whatever the device's rate. The payload type is looked
            // up backwards to its codec.
            const int clockRate
                = m_codecValues.key(header.payloadType(), Codec::unspecified) == Codec::opus ? 48000 : 8000;
            // Noted before depack(), so that the queue's length does not include this packet's own
            // sound.
            m_times.arrived(m_clock.nsecsElapsed(), header.ssrc(), header.timestamp(), clockRate,
                double(m_output->queuedBytes()) / perMs);
        }
        if (m_streamer) {
            m_streamer->depack(data);
        }
    }
}

void AudioMediaObject::setMute(bool isMuted)
{
    m_muted = isMuted;
}

void AudioMediaObject::setSpeaker(const QAudioDeviceInfo& deviceInfo)
{
    m_speakerDevice = deviceInfo;
    if (!m_output) {
        return;
    }
    m_output->stop();
    initSpeaker(m_speakerDevice);
    if (m_output && m_streamer) {
        // The connection to the old output ended with that object, so the new one needs its own.
        connect(m_streamer, &AudioStreamer::received, m_output, &AudioOutput::appendDecoded);
        m_output->start();
    }
}

void AudioMediaObject::setMicrophone(const QAudioDeviceInfo& deviceInfo)
{
    m_microphoneDevice = deviceInfo;
    if (m_input) {
        m_input->stop();
        initMicrophone(m_microphoneDevice, m_codec);
        if (m_input) {
            m_input->start();
        }
        if (m_input && m_input->isRunning()) {
            // The timer may still run from a device that did not open; left on, it would mix
            // silence packets with the captured blocks.
            m_silenceTimer.reset();
            return;
        }
        // The new device did not open (or offers nothing): silence goes out as without one.
    }
    startSilenceTimer();
}

void AudioMediaObject::stop()
{
    qInfo() << "Audio media object stop...";
    m_silenceTimer.reset();
    if (m_times.hasSending()) {
        qInfo().noquote() << m_times.sendingText();
    }
    if (m_times.hasReceiving()) {
        qInfo().noquote() << m_times.receivingText();
    }
    m_times.clear(); // told once, also when stop() comes again
    // Each device is taken out before it goes: closing a PulseAudio stream runs this thread's
    // pending events, and a second stop or a packet handled meanwhile must find no device.
    if (AudioOutput* output = std::exchange(m_output, nullptr)) {
        // Cut off first, so that sound decoded while the device closes no longer reaches it.
        if (m_streamer) {
            disconnect(m_streamer, nullptr, output, nullptr);
        }
        output->stop();
        delete output;
    }
    if (AudioInput* input = std::exchange(m_input, nullptr)) {
        input->stop();
        delete input;
    }
}

} // namespace AV
