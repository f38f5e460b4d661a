/*
 * Puts UDP sockets on the loopback address between the two legs of a call and passes datagrams
 * across, with loss, reordering, duplication and delay on demand. rewriteOffer opens the ports and
 * learns the caller's endpoint, rewriteAnswer learns the callee's, and endCall closes the ports;
 * until the answer is in, what the caller sends is dropped for want of a target. The sockets live
 * on the thread that called rewriteOffer and need its event loop to receive. Calls, knobs, counts
 * and the random generator are shared under one mutex, which is released before a datagram is
 * written.
 */
#include "XimssTestServer/MediaRelay.h"

#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>
#include <QUdpSocket>

namespace XimssTest {

namespace {

/// "[address]:port" of an audio medium's "ip" attribute; port 0 when it does not read.
QPair<QHostAddress, quint16> endpointOf(const QString& value)
{
    const int close = value.lastIndexOf(QLatin1Char(']'));
    if (!value.startsWith(QLatin1Char('[')) || close < 0 || value.mid(close + 1, 1) != QLatin1String(":")) {
        return {};
    }
    bool ok = false;
    const uint port = value.mid(close + 2).toUInt(&ok);
    if (!ok || port == 0 || port > 65535) {
        return {};
    }
    return { QHostAddress(value.mid(1, close - 1)), quint16(port) };
}

/// @p sdp with the "ip" of each medium of kind @p kind ("audio", "video") replaced by the
/// relay's 127.0.0.1:@p port; the first such medium's old endpoint goes to @p original. A
/// port of 0 leaves the description as it is.
XmlElement withRelayAddress(
    const XmlElement& sdp, const QString& kind, quint16 port, QPair<QHostAddress, quint16>* original)
{
    if (port == 0) {
        return sdp;
    }
    // The element is rebuilt instead of edited, so the caller's description stays untouched and
    // the children keep their order.
    XmlElement result(sdp.name());
    for (const auto& attribute : sdp.attributes()) {
        result.setAttribute(attribute.first, attribute.second);
    }
    bool first = true;
    for (const XmlElement& child : sdp.children()) {
        if (child.name() != QLatin1String("media") || child.attribute(QStringLiteral("media")) != kind) {
            result.addChild(child);
            continue;
        }
        XmlElement media(child.name());
        for (const auto& attribute : child.attributes()) {
            media.setAttribute(attribute.first, attribute.second);
        }
        // All media of this kind get the same relay port, but the endpoint of the first is the one
        // remembered as the target; a later one must not overwrite it.
        if (first && original) {
            *original = endpointOf(child.attribute(QStringLiteral("ip")));
        }
        first = false;
        media.setAttribute(QStringLiteral("ip"), QStringLiteral("[127.0.0.1]:%1").arg(port));
        for (const XmlElement& grandchild : child.children()) {
            media.addChild(grandchild);
        }
        result.addChild(media);
    }
    return result;
}

/// Whether the description has a medium of kind @p kind with a port.
bool hasMedium(const XmlElement& sdp, const QString& kind)
{
    for (const XmlElement& child : sdp.children()) {
        if (child.name() == QLatin1String("media") && child.attribute(QStringLiteral("media")) == kind
            && endpointOf(child.attribute(QStringLiteral("ip"))).second != 0) {
            return true;
        }
    }
    return false;
}

} // namespace

// The state behind the relay. The mutex is not recursive, so code that holds it must not call
// forward or a public method that locks it again.
struct MediaRelay::Private
{
    /// One stream of the call through two relay ports.
    struct Path
    {
        QPointer<QUdpSocket> callerPort; ///< the caller sends here; the relay sends to the caller from here
        QPointer<QUdpSocket> calleePort;
        // Where the relay sends to, as read from the descriptions. Port 0 means not known yet, and
        // forward and inject then send nothing.
        QPair<QHostAddress, quint16> caller;
        QPair<QHostAddress, quint16> callee;
        // Index 1 is towards the callee, 0 towards the caller. A null array means that nothing is
        // held.
        QByteArray held[2]; ///< a datagram held back for reordering, per direction
    };
    struct Call
    {
        // Indexed with int(Leg), so a further leg needs a larger array here.
        Path paths[3]; ///< by Leg
    };

    mutable QMutex mutex;
    Knobs knobs;
    Counts counts;
    // The fixed seed gives the same sequence of draws on each run until setKnobs seeds it anew.
    QRandomGenerator random { 1 };
    QMap<QString, Call> calls;

    QUdpSocket* open(const QString& callId, Side side, Leg leg, quint16 port = 0);
    /// The RTP and RTCP ports (p and p + 1) of @p side's video; false when no pair binds.
    bool openVideo(const QString& callId, Side side, QUdpSocket** rtp, QUdpSocket** rtcp);
    void forward(const QString& callId, Side from, Leg leg, const QByteArray& datagram);
    static void close(Path& path, bool now);
};

// Binds a loopback port, any free one when the port is 0, and hands each datagram that arrives to
// forward together with the call, side and leg it belongs to. Returns null when the bind fails;
// otherwise the socket has no parent and the caller owns it.
QUdpSocket* MediaRelay::Private::open(const QString& callId, Side side, Leg leg, quint16 port)
{
    auto* socket = new QUdpSocket;
    if (!socket->bind(QHostAddress(QHostAddress::LocalHost), port)) {
        delete socket;
        return nullptr;
    }
    // The socket is also the context object, so the handler runs on the socket's thread and goes
    // away with it.
    QObject::connect(socket, &QUdpSocket::readyRead, socket, [this, socket, callId, side, leg]() {
        // One readyRead can stand for several datagrams, and it is not emitted again while some
        // are left unread, so the queue is drained here.
        while (socket->hasPendingDatagrams()) {
            QByteArray datagram(int(qMax<qint64>(0, socket->pendingDatagramSize())), '\0');
            const qint64 got = socket->readDatagram(datagram.data(), datagram.size());
            if (got >= 0) {
                datagram.truncate(int(got));
                forward(callId, side, leg, datagram);
            }
        }
    });
    return socket;
}

// RTCP is expected one port above RTP, but the system picks just the RTP port, and the next one
// may be taken. With RTP on 40000 and 40001 in use, the RTP socket is dropped and a new pair is
// tried, up to 20 times. On failure both pointers are null, so the caller can delete them without
// a check.
bool MediaRelay::Private::openVideo(const QString& callId, Side side, QUdpSocket** rtp, QUdpSocket** rtcp)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        *rtp = open(callId, side, Leg::VideoRtp);
        if (!*rtp) {
            return false;
        }
        *rtcp = open(callId, side, Leg::VideoRtcp, quint16((*rtp)->localPort() + 1));
        if (*rtcp) {
            return true;
        }
        delete *rtp;
    }
    *rtp = nullptr;
    return false;
}

// Closes both ports and resets the path, which also forgets the endpoints and held datagrams. An
// immediate delete is for a caller on the sockets' own thread; the deferred form can be asked for
// from another one.
void MediaRelay::Private::close(Path& path, bool now)
{
    for (QUdpSocket* socket : { path.callerPort.data(), path.calleePort.data() }) {
        if (!socket) {
            continue;
        }
        if (now) {
            delete socket;
        } else {
            // Cuts the handler off first, as the socket may live on until its event loop gets to
            // the deletion.
            QObject::disconnect(socket, nullptr, nullptr, nullptr);
            socket->deleteLater();
        }
    }
    path = Path();
}

// Decides the fate of one datagram: dropped, held back, or sent with a possible duplicate and an
// earlier held one. The random draws are made in a fixed order under the lock, so equal seeds and
// equal arrivals give equal results.
void MediaRelay::Private::forward(const QString& callId, Side from, Leg leg, const QByteArray& datagram)
{
    QMutexLocker locker(&mutex);
    ++counts.received;
    const auto found = calls.find(callId);
    // Counted as received but not as dropped: the call is already gone or not yet entered.
    if (found == calls.end()) {
        return;
    }
    Path& call = found.value().paths[int(leg)];
    // A datagram from the caller goes out of the callee's port to the callee, and back.
    const bool toCallee = from == Side::Caller;
    QPointer<QUdpSocket> out = toCallee ? call.calleePort : call.callerPort;
    const auto target = toCallee ? call.callee : call.caller;
    if (!out || target.second == 0) {
        ++counts.dropped;
        return;
    }
    if (random.generateDouble() < knobs.loss) {
        ++counts.dropped;
        return;
    }
    QByteArray& held = call.held[toCallee ? 1 : 0];
    // At most one datagram is held per direction. While one is held, the next that survives the
    // loss draw goes through and takes it along.
    if (held.isNull() && random.generateDouble() < knobs.reorder) {
        held = datagram;
        ++counts.reordered;
        return;
    }
    QVector<QByteArray> batch { datagram };
    if (random.generateDouble() < knobs.duplicate) {
        batch.append(datagram);
        ++counts.duplicated;
    }
    // The held datagram goes last, which makes the reordering: if 1 was held and 2 arrives, the
    // wire sees 2, 1, or 2, 2, 1 when 2 is duplicated.
    if (!held.isNull()) {
        batch.append(held);
        held = QByteArray();
    }
    // The upper bound of the draw is exclusive, hence the + 1: a delay of 20 and a jitter of 10
    // give 20 to 30 ms.
    const int delay = knobs.delayMs + (knobs.jitterMs > 0 ? int(random.bounded(knobs.jitterMs + 1)) : 0);
    counts.forwarded += quint64(batch.size());
    // The lambda works on copies, so neither the write nor a delayed send needs the lock or the
    // call's entry.
    locker.unlock();
    const auto send = [out, target, batch]() {
        if (out) {
            for (const QByteArray& one : batch) {
                out->writeDatagram(one, target.first, target.second);
            }
        }
    };
    if (delay <= 0) {
        send();
    } else {
        // With the socket as context, the timer fires on its thread and is dropped if the socket
        // is deleted before then.
        QTimer::singleShot(delay, out.data(), send);
    }
}

MediaRelay::MediaRelay()
    : d(std::make_unique<Private>())
{
}

MediaRelay::~MediaRelay()
{
    // Ports of calls still open go on their own thread; they forward nothing any more.
    for (auto& call : d->calls) {
        for (Private::Path& path : call.paths) {
            Private::close(path, false);
        }
    }
}

// Seeds the generator anew even when the seed is unchanged, so setting the same knobs again
// restarts the sequence of draws. Datagrams already held or waiting on a timer are not affected.
void MediaRelay::setKnobs(const Knobs& knobs)
{
    QMutexLocker locker(&d->mutex);
    d->knobs = knobs;
    d->random.seed(knobs.seed);
}

MediaRelay::Knobs MediaRelay::knobs() const
{
    QMutexLocker locker(&d->mutex);
    return d->knobs;
}

MediaRelay::Counts MediaRelay::counts() const
{
    QMutexLocker locker(&d->mutex);
    return d->counts;
}

// The offer travels to the callee, so it must name the ports the callee sends to, while the
// addresses it named are kept as the caller's endpoints. When no audio ports can be had, the offer
// goes back unchanged and the call is not relayed.
XmlElement MediaRelay::rewriteOffer(const QString& callId, const XmlElement& sdp)
{
    if (sdp.isNull()) {
        return sdp;
    }
    QUdpSocket* callerPort = d->open(callId, Side::Caller, Leg::Audio);
    QUdpSocket* calleePort = d->open(callId, Side::Callee, Leg::Audio);
    if (!callerPort || !calleePort) {
        delete callerPort;
        delete calleePort;
        return sdp;
    }
    // Video, when offered, through RTP and RTCP port pairs of its own.
    QUdpSocket* video[2][2] = { { nullptr, nullptr }, { nullptr, nullptr } }; // [side][rtcp]
    if (hasMedium(sdp, QStringLiteral("video"))
        && (!d->openVideo(callId, Side::Caller, &video[0][0], &video[0][1])
            || !d->openVideo(callId, Side::Callee, &video[1][0], &video[1][1]))) {
        // Video needs both pairs or none; a half-opened set is released and the call goes on with
        // audio relayed and the video address left as offered.
        for (auto& pair : video) {
            delete pair[0];
            delete pair[1];
            pair[0] = pair[1] = nullptr;
        }
    }
    QPair<QHostAddress, quint16> caller;
    QPair<QHostAddress, quint16> videoCaller;
    XmlElement rewritten = withRelayAddress(sdp, QStringLiteral("audio"), calleePort->localPort(), &caller);
    rewritten = withRelayAddress(
        rewritten, QStringLiteral("video"), video[1][0] ? video[1][0]->localPort() : 0, &videoCaller);
    QMutexLocker locker(&d->mutex);
    Private::Call& call = d->calls[callId];
    // A second offer under the same call id replaces the old ports. Their endpoints go with them,
    // so the callee's is unknown until the next answer.
    for (Private::Path& path : call.paths) {
        Private::close(path, false);
    }
    call.paths[int(Leg::Audio)].callerPort = callerPort;
    call.paths[int(Leg::Audio)].calleePort = calleePort;
    call.paths[int(Leg::Audio)].caller = caller;
    if (video[0][0]) {
        for (const Leg leg : { Leg::VideoRtp, Leg::VideoRtcp }) {
            Private::Path& path = call.paths[int(leg)];
            // The caller's RTCP endpoint is derived, not read: video offered at port 5004 gets its
            // RTCP sent to 5005.
            const int rtcp = leg == Leg::VideoRtcp ? 1 : 0;
            path.callerPort = video[0][rtcp];
            path.calleePort = video[1][rtcp];
            path.caller = { videoCaller.first, quint16(videoCaller.second + rtcp) };
        }
    }
    return rewritten;
}

// The mirror of rewriteOffer: the answer goes to the caller, so it names the caller-side ports,
// and the callee's own endpoints are stored as targets. It relies on the ports of an earlier
// offer; without them the answer is returned as it came.
XmlElement MediaRelay::rewriteAnswer(const QString& callId, const XmlElement& sdp)
{
    QMutexLocker locker(&d->mutex);
    const auto found = d->calls.find(callId);
    if (sdp.isNull() || found == d->calls.end() || !found->paths[int(Leg::Audio)].callerPort) {
        return sdp;
    }
    Private::Path& audio = found->paths[int(Leg::Audio)];
    XmlElement rewritten = withRelayAddress(sdp, QStringLiteral("audio"), audio.callerPort->localPort(), &audio.callee);
    Private::Path& videoRtp = found->paths[int(Leg::VideoRtp)];
    if (videoRtp.callerPort) {
        rewritten
            = withRelayAddress(rewritten, QStringLiteral("video"), videoRtp.callerPort->localPort(), &videoRtp.callee);
        found->paths[int(Leg::VideoRtcp)].callee = { videoRtp.callee.first, quint16(videoRtp.callee.second + 1) };
    }
    return rewritten;
}

// Deletes the sockets at once, so it belongs on the thread they live on. An unknown id is ignored,
// which makes a second call harmless.
void MediaRelay::endCall(const QString& callId)
{
    QMutexLocker locker(&d->mutex);
    const auto found = d->calls.find(callId);
    if (found == d->calls.end()) {
        return;
    }
    for (Private::Path& path : found->paths) {
        Private::close(path, true);
    }
    d->calls.erase(found);
}

quint16 MediaRelay::port(const QString& callId, Side side, Leg leg) const
{
    QMutexLocker locker(&d->mutex);
    const auto found = d->calls.constFind(callId);
    if (found == d->calls.cend()) {
        return 0;
    }
    const Private::Path& path = found->paths[int(leg)];
    const QPointer<QUdpSocket>& socket = side == Side::Caller ? path.callerPort : path.calleePort;
    return socket ? socket->localPort() : 0;
}

QStringList MediaRelay::callIds() const
{
    QMutexLocker locker(&d->mutex);
    return d->calls.keys();
}

// Sends a datagram to the given side out of the port that side already talks to, so it looks like
// relayed media. The knobs do not apply. True means that it was queued, not that it was written.
bool MediaRelay::inject(const QString& callId, Side side, const QByteArray& datagram, Leg leg)
{
    QMutexLocker locker(&d->mutex);
    const auto found = d->calls.constFind(callId);
    if (found == d->calls.cend()) {
        return false;
    }
    const Private::Path& path = found->paths[int(leg)];
    QPointer<QUdpSocket> out = side == Side::Caller ? path.callerPort : path.calleePort;
    const auto target = side == Side::Caller ? path.caller : path.callee;
    if (!out || target.second == 0) {
        return false;
    }
    ++d->counts.injected;
    locker.unlock();
    // On the socket's own thread.
    QTimer::singleShot(0, out.data(), [out, target, datagram]() {
        if (out) {
            out->writeDatagram(datagram, target.first, target.second);
        }
    });
    return true;
}

// Builds datagrams for testing how a receiver copes with bad input: empty, cut short, a bare
// header, a wrong RTP version, an unexpected payload type, a contributing-source count of 15 (60
// bytes) with 8 bytes following, the largest UDP payload over IPv4 (65507 bytes), and plain text.
QVector<QByteArray> MediaRelay::hostileDatagrams(int payloadType)
{
    // The fixed RTP header is 12 bytes; the top two bits of its first byte are the version, so
    // 0x80 is version 2 and 0x40 version 1. The mask keeps the marker bit clear.
    const auto header = [](quint8 first, int type) {
        QByteArray bytes(12, '\0');
        bytes[0] = char(first);
        bytes[1] = char(type & 0x7F);
        bytes[2] = char(0xFF); // a sequence number far ahead of any stream
        bytes[3] = char(0xF0);
        bytes[4] = char(0x7F); // and a timestamp far ahead
        return bytes;
    };
    // Any type but the expected one will do; 97 steps in when 96 is the one in use.
    const int foreign = payloadType == 96 ? 97 : 96;
    return {
        QByteArray(),
        QByteArray(1, '\x80'),
        header(0x80, payloadType).left(11),
        header(0x80, payloadType),
        header(0x40, payloadType) + QByteArray(160, '\x11'),
        header(0x80, foreign) + QByteArray(160, '\x11'),
        header(0x8F, payloadType) + QByteArray(8, '\x11'),
        header(0x80, payloadType) + QByteArray(65507 - 12, '\x11'),
        QByteArray("GET / HTTP/1.1\r\nHost: relay\r\n\r\n"),
    };
}

} // namespace XimssTest
