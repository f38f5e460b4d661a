#pragma once

#include <QtGlobal>

#include <vector>

namespace AV {

/// Holds a call's media ports bound from the moment they are chosen until its media object
/// binds them itself, so that another client on the same host that looks for free ports in
/// between (CallSessionPorts skips the blocks it cannot bind) does not choose them too.
///
/// Each port is held by a plain socket of the process (no socket object, no notifier: nothing
/// is read from it) on the any-address of both families, without address reuse, so that no
/// other socket binds the port on either family while it is held.
///
/// Lives on the thread that chose the ports; release() right before the media start.
class CallPortReservation
{
public:
    CallPortReservation();
    /// Binds each of @p ports that is not 0; a port that cannot be bound is left out (the media
    /// object reports it when it binds).
    explicit CallPortReservation(const std::vector<quint16>& ports);
    CallPortReservation(CallPortReservation&& other) noexcept;
    CallPortReservation& operator=(CallPortReservation&& other) noexcept;
    CallPortReservation(const CallPortReservation&) = delete;
    CallPortReservation& operator=(const CallPortReservation&) = delete;
    ~CallPortReservation();

    /// The number of ports held.
    int heldCount() const { return int(m_sockets.size()); }
    void release();

private:
    std::vector<int> m_sockets;
};

} // namespace AV
