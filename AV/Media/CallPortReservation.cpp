#include "AV/Media/CallPortReservation.h"

#include "Types/Calls/CallSessionPorts.h"

#include <unistd.h>

namespace AV {

CallPortReservation::CallPortReservation() = default;

CallPortReservation::CallPortReservation(const std::vector<quint16>& ports)
{
    for (const quint16 port : ports) {
        if (port == 0) {
            continue;
        }
        // A socket object per port (a native socket engine, a read notifier in the event
        // loop's poll) and its binding's options cost the ring a quarter of a millisecond before
        // the incoming dialog showed; a held port needs only its descriptor.
        const int fd = CallSessionPorts::bindBothFamilies(port);
        if (fd >= 0) {
            m_sockets.push_back(fd);
        }
    }
}

CallPortReservation::CallPortReservation(CallPortReservation&& other) noexcept
    : m_sockets(std::move(other.m_sockets))
{
    other.m_sockets.clear();
}

CallPortReservation& CallPortReservation::operator=(CallPortReservation&& other) noexcept
{
    if (this != &other) {
        release();
        m_sockets = std::move(other.m_sockets);
        other.m_sockets.clear();
    }
    return *this;
}

CallPortReservation::~CallPortReservation()
{
    release();
}

void CallPortReservation::release()
{
    for (const int fd : m_sockets) {
        ::close(fd);
    }
    m_sockets.clear();
}

} // namespace AV
