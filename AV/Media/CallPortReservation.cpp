#include "AV/Media/CallPortReservation.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace AV {

namespace {

/// A socket bound to @p port on the any-address of both families (IPv4 alone on a host
/// without IPv6); -1 when the port is taken.
int bindBothFamilies(quint16 port)
{
    // A socket object per port (a native socket engine, a read notifier in the event loop's
    // poll) and its binding's options cost the ring a quarter of a millisecond before the
    // incoming dialog showed; a held port needs only its descriptor.
    int fd = ::socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd >= 0) {
        const int both = 0;
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &both, sizeof(both));
        sockaddr_in6 address {};
        address.sin6_family = AF_INET6;
        address.sin6_addr = in6addr_any;
        address.sin6_port = htons(port);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
            return fd;
        ::close(fd);
        return -1;
    }
    fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
        return fd;
    ::close(fd);
    return -1;
}

} // namespace

CallPortReservation::CallPortReservation() = default;

CallPortReservation::CallPortReservation(const std::vector<quint16>& ports)
{
    for (const quint16 port : ports) {
        if (port == 0)
            continue;
        const int fd = bindBothFamilies(port);
        if (fd >= 0)
            m_sockets.push_back(fd);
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
    for (const int fd : m_sockets)
        ::close(fd);
    m_sockets.clear();
}

} // namespace AV
