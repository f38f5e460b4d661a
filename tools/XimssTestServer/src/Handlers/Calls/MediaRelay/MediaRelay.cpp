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

/// @p sdp with the "ip" of each audio medium replaced by the relay's 127.0.0.1:@p port; the
/// first audio medium's old endpoint goes to @p original.
XmlElement withRelayAddress(const XmlElement& sdp, quint16 port, QPair<QHostAddress, quint16>* original)
{
    XmlElement result(sdp.name());
    for (const auto& attribute : sdp.attributes()) {
        result.setAttribute(attribute.first, attribute.second);
    }
    bool first = true;
    for (const XmlElement& child : sdp.children()) {
        if (child.name() != QLatin1String("media")
            || child.attribute(QStringLiteral("media")) != QLatin1String("audio")) {
            result.addChild(child);
            continue;
        }
        XmlElement media(child.name());
        for (const auto& attribute : child.attributes()) {
            media.setAttribute(attribute.first, attribute.second);
        }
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

} // namespace

struct MediaRelay::Private
{
    struct Call
    {
        QPointer<QUdpSocket> callerPort; ///< the caller sends here; the relay sends to the caller from here
        QPointer<QUdpSocket> calleePort;
        QPair<QHostAddress, quint16> caller;
        QPair<QHostAddress, quint16> callee;
        QByteArray held[2]; ///< a datagram held back for reordering, per direction
    };

    mutable QMutex mutex;
    Knobs knobs;
    Counts counts;
    QRandomGenerator random { 1 };
    QMap<QString, Call> calls;

    QUdpSocket* open(const QString& callId, Side side);
    void forward(const QString& callId, Side from, const QByteArray& datagram);
};

QUdpSocket* MediaRelay::Private::open(const QString& callId, Side side)
{
    auto* socket = new QUdpSocket;
    if (!socket->bind(QHostAddress(QHostAddress::LocalHost), 0)) {
        delete socket;
        return nullptr;
    }
    QObject::connect(socket, &QUdpSocket::readyRead, socket, [this, socket, callId, side]() {
        while (socket->hasPendingDatagrams()) {
            QByteArray datagram(int(qMax<qint64>(0, socket->pendingDatagramSize())), '\0');
            const qint64 got = socket->readDatagram(datagram.data(), datagram.size());
            if (got >= 0) {
                datagram.truncate(int(got));
                forward(callId, side, datagram);
            }
        }
    });
    return socket;
}

void MediaRelay::Private::forward(const QString& callId, Side from, const QByteArray& datagram)
{
    QMutexLocker locker(&mutex);
    ++counts.received;
    const auto found = calls.find(callId);
    if (found == calls.end()) {
        return;
    }
    Call& call = found.value();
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
    if (!held.isNull()) {
        batch.append(held);
        held = QByteArray();
    }
    const int delay = knobs.delayMs + (knobs.jitterMs > 0 ? int(random.bounded(knobs.jitterMs + 1)) : 0);
    counts.forwarded += quint64(batch.size());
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
        for (QUdpSocket* socket : { call.callerPort.data(), call.calleePort.data() }) {
            if (socket) {
                QObject::disconnect(socket, nullptr, nullptr, nullptr);
                socket->deleteLater();
            }
        }
    }
}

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

XmlElement MediaRelay::rewriteOffer(const QString& callId, const XmlElement& sdp)
{
    if (sdp.isNull()) {
        return sdp;
    }
    QUdpSocket* callerPort = d->open(callId, Side::Caller);
    QUdpSocket* calleePort = d->open(callId, Side::Callee);
    if (!callerPort || !calleePort) {
        delete callerPort;
        delete calleePort;
        return sdp;
    }
    QPair<QHostAddress, quint16> caller;
    const XmlElement rewritten = withRelayAddress(sdp, calleePort->localPort(), &caller);
    QMutexLocker locker(&d->mutex);
    Private::Call& call = d->calls[callId];
    if (call.callerPort) {
        call.callerPort->deleteLater();
    }
    if (call.calleePort) {
        call.calleePort->deleteLater();
    }
    call = Private::Call();
    call.callerPort = callerPort;
    call.calleePort = calleePort;
    call.caller = caller;
    return rewritten;
}

XmlElement MediaRelay::rewriteAnswer(const QString& callId, const XmlElement& sdp)
{
    QMutexLocker locker(&d->mutex);
    const auto found = d->calls.find(callId);
    if (sdp.isNull() || found == d->calls.end() || !found->callerPort) {
        return sdp;
    }
    return withRelayAddress(sdp, found->callerPort->localPort(), &found->callee);
}

void MediaRelay::endCall(const QString& callId)
{
    QMutexLocker locker(&d->mutex);
    const auto found = d->calls.find(callId);
    if (found == d->calls.end()) {
        return;
    }
    delete found->callerPort.data();
    delete found->calleePort.data();
    d->calls.erase(found);
}

quint16 MediaRelay::port(const QString& callId, Side side) const
{
    QMutexLocker locker(&d->mutex);
    const auto found = d->calls.constFind(callId);
    if (found == d->calls.cend()) {
        return 0;
    }
    const QPointer<QUdpSocket>& socket = side == Side::Caller ? found->callerPort : found->calleePort;
    return socket ? socket->localPort() : 0;
}

QStringList MediaRelay::callIds() const
{
    QMutexLocker locker(&d->mutex);
    return d->calls.keys();
}

bool MediaRelay::inject(const QString& callId, Side side, const QByteArray& datagram)
{
    QMutexLocker locker(&d->mutex);
    const auto found = d->calls.constFind(callId);
    if (found == d->calls.cend()) {
        return false;
    }
    QPointer<QUdpSocket> out = side == Side::Caller ? found->callerPort : found->calleePort;
    const auto target = side == Side::Caller ? found->caller : found->callee;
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

QVector<QByteArray> MediaRelay::hostileDatagrams(int payloadType)
{
    const auto header = [](quint8 first, int type) {
        QByteArray bytes(12, '\0');
        bytes[0] = char(first);
        bytes[1] = char(type & 0x7F);
        bytes[2] = char(0xFF); // a sequence number far ahead of any stream
        bytes[3] = char(0xF0);
        bytes[4] = char(0x7F); // and a timestamp far ahead
        return bytes;
    };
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
