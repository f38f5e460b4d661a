#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMutex>
#include <QString>

#include <optional>
#include <sys/types.h>

namespace XimssTest {

class ServerState;

/// The test server's end of the selective forwarding unit (sfu/sfu_peer.py, run by Debian's
/// python3 with python3-aiortc): the program is started at the first conference that needs it,
/// on one end of a socket pair, and answers JSON lines in order. Requests block the calling
/// handler for at most a few seconds; a program that died or stopped answering fails every
/// later request. The program ends with the link (its socket closes).
/// MAERLUNE_SFU_PYTHON and MAERLUNE_SFU_SCRIPT name another interpreter or script.
class SfuPeerLink
{
public:
    /// The link of @p state, started now when it has none; null (with @p error) when the program
    /// cannot be started.
    static SfuPeerLink* of(ServerState& state, QString* error);

    SfuPeerLink() = default;
    ~SfuPeerLink();
    SfuPeerLink(const SfuPeerLink&) = delete;
    SfuPeerLink& operator=(const SfuPeerLink&) = delete;

    /// Sends @p op with @p args; the answer's "result", or nullopt with the program's error (or
    /// why there is none) in @p error.
    std::optional<QJsonObject> request(const QString& op, const QJsonObject& args, QString* error);

private:
    bool start(QString* error);
    std::optional<QJsonObject> exchange(const QJsonObject& request, int timeoutMs, QString* error);
    void stop();

    QMutex m_mutex;
    int m_fd = -1;
    pid_t m_pid = -1;
    QByteArray m_buffer;
    qint64 m_sequence = 0;
    QString m_broken; ///< why the link failed for good
};

} // namespace XimssTest
