#pragma once

#include <QtGlobal>

#include <memory>
#include <vector>

class QUdpSocket;

namespace AV {

/// Holds a call's media ports bound from the moment they are chosen until its media object
/// binds them itself, so that another client on the same host that looks for free ports in
/// between (CallSessionPorts skips the blocks it cannot bind) does not choose them too.
///
/// Lives on the thread that chose the ports; release() right before the media start.
class CallPortReservation
{
public:
    CallPortReservation();
    /// Binds each of @p ports that is not 0 on the any-address (both families); a port that
    /// cannot be bound is left out (the media object reports it when it binds).
    explicit CallPortReservation(const std::vector<quint16>& ports);
    CallPortReservation(CallPortReservation&&) noexcept;
    CallPortReservation& operator=(CallPortReservation&&) noexcept;
    ~CallPortReservation();

    /// The number of ports held.
    int heldCount() const { return int(m_sockets.size()); }
    void release();

private:
    std::vector<std::unique_ptr<QUdpSocket>> m_sockets;
};

} // namespace AV
