#pragma once

#include "XimssTestServer/XmlElement.h"

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QString>
#include <QVector>

#include <memory>

namespace XimssTest {

/// The media side of the test server's calls: with a relay in the call store, every call
/// between two accounts' sessions sends its audio through two UDP ports of the relay on
/// 127.0.0.1 instead of end to end, and its video, when offered, through two pairs of ports
/// (RTP on p, RTCP on p + 1). The descriptions that call control hands on are rewritten
/// to name the relay's ports; the relay forwards each datagram to the other side, through the
/// knobs (loss, delay, jitter, reordering, duplication), and injects datagrams of a test's
/// choice (hostile ones among them) as if they came from the other side.
///
/// The sockets live on the server's thread (call control makes and ends them there); the
/// knobs, the counts and inject() may be used from any thread.
class MediaRelay
{
public:
    struct Knobs
    {
        double loss = 0; ///< share of datagrams dropped, 0..1
        double duplicate = 0; ///< share sent twice
        double reorder = 0; ///< share held back behind the next one
        int delayMs = 0;
        int jitterMs = 0; ///< a further delay of 0..jitterMs, drawn per datagram
        quint32 seed = 1;
    };
    struct Counts
    {
        quint64 received = 0;
        quint64 forwarded = 0; ///< datagrams sent on, duplicates included
        quint64 dropped = 0;
        quint64 duplicated = 0;
        quint64 reordered = 0;
        quint64 injected = 0;
    };
    /// The side a relay port faces: the caller sends to (and hears from) its Caller port.
    enum class Side { Caller, Callee };
    /// The stream a port carries.
    enum class Leg { Audio, VideoRtp, VideoRtcp };

    MediaRelay();
    ~MediaRelay();
    MediaRelay(const MediaRelay&) = delete;
    MediaRelay& operator=(const MediaRelay&) = delete;

    void setKnobs(const Knobs& knobs);
    Knobs knobs() const;
    Counts counts() const;

    /// The caller's description as the callee gets it: its audio address is the relay's
    /// Callee port (made for the call here), its video address the Callee video RTP port; the
    /// caller's own addresses are kept for the forwarding. Server thread.
    XmlElement rewriteOffer(const QString& callId, const XmlElement& sdp);
    /// The callee's description as the caller gets it: its audio address is the relay's
    /// Caller port. Server thread.
    XmlElement rewriteAnswer(const QString& callId, const XmlElement& sdp);
    /// Closes the call's ports. Server thread.
    void endCall(const QString& callId);

    /// The relay port facing @p side of the call for @p leg; 0 when there is none.
    quint16 port(const QString& callId, Side side, Leg leg = Leg::Audio) const;
    QStringList callIds() const;
    /// Sends @p datagram to @p side of the call from the relay port facing it, as if the
    /// other side had sent it. Any thread; false when the call has no such port.
    bool inject(const QString& callId, Side side, const QByteArray& datagram, Leg leg = Leg::Audio);

    /// Datagrams a hostile peer may send on a call's port: too short, truncated, another
    /// version, a payload type not negotiated (@p payloadType is the negotiated one), CSRC
    /// words past the end, the largest UDP datagram, text.
    static QVector<QByteArray> hostileDatagrams(int payloadType);

private:
    struct Private;
    std::unique_ptr<Private> const d;
};

} // namespace XimssTest
