#pragma once

// One end of a call's video for the tests: the video media object on a thread of its own,
// as the call session runs it, and the frame numbers of the test pattern it shows.

#include "AV/Camera/TestPattern.h"
#include "AV/Media/MediaConsent.h"
#include "AV/Media/VideoMediaObject.h"

#include <QHostAddress>
#include <QThread>
#include <QUdpSocket>

#include <memory>

namespace AVTest {

/// An RTP port p with p + 1 free too (the test binds them right after).
inline quint16 freePortPair()
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        QUdpSocket first;
        QUdpSocket second;
        if (first.bind(QHostAddress(QHostAddress::Any), 0)
            && second.bind(QHostAddress(QHostAddress::Any), quint16(first.localPort() + 1))) {
            return first.localPort();
        }
    }
    return 0;
}

struct VideoCallEnd
{
    VideoCallEnd()
    {
        object->moveToThread(&thread);
        thread.start();
        QObject::connect(object, &AV::VideoMediaObject::incomingFrame, &receiver, [this](const QByteArray& rgb) {
            quint32 number = 0;
            if (AV::TestPattern::readRgb(rgb, incoming, &number, nullptr)) {
                numbers.append(number);
            } else {
                ++unreadable;
            }
        });
        QObject::connect(object, &AV::VideoMediaObject::outgoingFrame, &receiver, [this](const QByteArray& rgb) {
            quint32 number = 0;
            if (AV::TestPattern::readRgb(rgb, outgoing, &number, nullptr)) {
                sent.append(number);
            }
        });
        QObject::connect(
            object, &AV::VideoMediaObject::resolutionChanged, &receiver, [this](const QSize& in, const QSize& out) {
                incoming = in;
                outgoing = out;
            });
    }
    ~VideoCallEnd()
    {
        QMetaObject::invokeMethod(
            object, [this] { delete object; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
    /// The peer's address proven for the whole test, as the call's audio proves it in a call
    /// (the video's RTCP proves nothing, and no camera goes out before the peer is proven).
    void proveThePeer(const QHostAddress& peer = QHostAddress(QHostAddress::LocalHost))
    {
        auto consent = std::make_shared<AV::MediaConsent>(600000);
        for (int i = 0; i < AV::MediaConsent::ProofPackets; ++i) {
            consent->heard(peer);
        }
        object->setConsent(consent);
    }
    void initDevice(const CameraInfo& camera)
    {
        QMetaObject::invokeMethod(object, "initDevice", Q_ARG(CameraInfo, camera));
    }
    void start(quint16 remotePort, quint16 localPort, bool in, bool out, const CodecValues& map,
        const QHostAddress& remote = QHostAddress(QHostAddress::LocalHost))
    {
        QMetaObject::invokeMethod(object, "start", Q_ARG(QHostAddress, remote), Q_ARG(uint16_t, remotePort),
            Q_ARG(uint16_t, localPort), Q_ARG(bool, in), Q_ARG(bool, out), Q_ARG(Codec::Type, Codec::vp8),
            Q_ARG(CodecValues, map));
    }
    /// Whether the numbers shown so far rise.
    bool rising() const
    {
        for (int i = 1; i < numbers.size(); ++i) {
            if (numbers.at(i) <= numbers.at(i - 1)) {
                return false;
            }
        }
        return true;
    }

    QThread thread;
    AV::VideoMediaObject* object = new AV::VideoMediaObject;
    QObject receiver;
    QSize incoming;
    QSize outgoing;
    QList<quint32> numbers; ///< the frame numbers shown
    QList<quint32> sent; ///< the frame numbers sent (captured frames may be dropped before)
    int unreadable = 0;
};

} // namespace AVTest
