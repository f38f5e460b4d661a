#pragma once

#include <QElapsedTimer>
#include <QString>

#include <cstdint>
#include <optional>

namespace AV {

/// Which datagrams from the peer's address are the peer's stream, by their source port and
/// SSRC; one for each socket of a call's media (the audio, the video's RTP and its RTCP).
///
/// The port the description names comes first: whenever a stream comes from there, it is the
/// peer's, and nothing from another port is heard or followed meanwhile. Only while nothing
/// comes from it (a peer behind a translating router, or a description without a port) does
/// the first stream from another port teach the peer's port and its SSRC, and not before the
/// named port has had QuietMs from the start to speak (a sender on the peer's host that sprays
/// the call's ports is quicker than the peer); from then on the port follows only that SSRC,
/// and only once the port it was at has gone quiet for QuietMs (the peer's address translated
/// anew), so that a sender that copies the SSRC from another port is not followed back and
/// forth. Used on the socket's thread only.
class PeerSource
{
public:
    /// How long the port a stream comes from stays silent before a stream elsewhere is taken.
    static constexpr qint64 QuietMs = 1000;

    /// @p kind names the stream in the log ("audio", "video", "video RTCP").
    explicit PeerSource(const QString& kind);

    /// The media start again towards @p signalledPort (0: the description names none);
    /// @p sameHost: the peer's address is the one of the last start, so the stream it sent
    /// from there is still its own.
    void restart(quint16 signalledPort, bool sameHost);
    /// Whether a datagram from @p port carrying @p ssrc is the peer's; an accepted one moves
    /// port() to @p port.
    [[nodiscard]] bool accepts(quint16 port, quint32 ssrc);
    /// Where the peer's stream comes from now: the signalled port until another is learned.
    quint16 port() const { return m_currentPort; }

private:
    QString m_kind;
    QElapsedTimer m_clock;
    /// The SSRC of the peer's stream, once heard; kept while the peer's address stays.
    std::optional<quint32> m_peerSsrc;
    quint16 m_currentPort = 0;
    /// The port the peer's stream came from before the last restart() (0: none); a stream the
    /// peer renews from there is still the peer's.
    quint16 m_previousPort = 0;
    quint16 m_signalledPort = 0;
    /// When the last accepted datagram came from the signalled port, and from m_currentPort,
    /// on m_clock; -1: never.
    qint64 m_lastFromSignalledMs = -1;
    qint64 m_lastFromCurrentMs = -1;
    qint64 m_startMs = 0;
};

} // namespace AV
