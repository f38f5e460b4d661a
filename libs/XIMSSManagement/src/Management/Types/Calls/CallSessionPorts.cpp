#include "Types/Calls/CallSessionPorts.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>

#include <optional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

uint16_t CallSessionPorts::StartPort = CallSessionPorts::DefaultPort;

namespace {

QMutex& counterLock()
{
    static QMutex lock;
    return lock;
}

bool canBind(int family, uint16_t port)
{
    const int fd = ::socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return true; // no such family on this host: nothing can hold the port there
    }
    int result = -1;
    if (family == AF_INET6) {
        sockaddr_in6 address {};
        address.sin6_family = AF_INET6;
        address.sin6_addr = in6addr_any;
        address.sin6_port = htons(port);
        const int only = 1;
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &only, sizeof(only));
        result = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    } else {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        address.sin_port = htons(port);
        result = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    }
    ::close(fd);
    return result == 0;
}

/// Whether @p port can be bound on the any-address of both families by one socket: false
/// when any socket of either family holds it; nullopt on a host without IPv6 sockets.
std::optional<bool> canBindBothFamilies(uint16_t port)
{
    const int fd = ::socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return std::nullopt;
    }
    const int both = 0;
    ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &both, sizeof(both));
    sockaddr_in6 address {};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_any;
    address.sin6_port = htons(port);
    const int result = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    ::close(fd);
    return result == 0;
}

bool portIsFree(uint16_t port)
{
    // One socket bound on both families answers for both (a socket of either family that holds
    // the port, on any of its addresses, makes the bind fail): a call's start probed each port
    // twice, eight sockets per block, on the way to the incoming call's dialog.
    if (const std::optional<bool> free = canBindBothFamilies(port)) {
        return *free;
    }
    return canBind(AF_INET, port) && canBind(AF_INET6, port);
}

CallSessionPorts::PortProbe& probe()
{
    static CallSessionPorts::PortProbe current = portIsFree;
    return current;
}

/// The blocks of four in 60000..65534.
constexpr int BlockCount = (65535 - CallSessionPorts::DefaultPort + 3) / 4;

} // namespace

void CallSessionPorts::setPortProbe(PortProbe value)
{
    QMutexLocker locker(&counterLock());
    probe() = value ? std::move(value) : PortProbe(portIsFree);
}

void CallSessionPorts::checkStartPort()
{
    if (StartPort == 0 || StartPort == 65535) {
        StartPort = DefaultPort;
    }
}

void CallSessionPorts::generatePortsHelper()
{
    for (uint16_t* field : { &m_audioPort, &m_audioRtcpPort, &m_videoPort, &m_videoRtcpPort }) {
        checkStartPort();
        *field = StartPort;
        ++StartPort;
    }
}

CallSessionPorts CallSessionPorts::generatePorts()
{
    QMutexLocker locker(&counterLock());
    const PortProbe& isFree = probe();
    CallSessionPorts first;
    for (int attempt = 0; attempt < BlockCount; ++attempt) {
        CallSessionPorts ports;
        ports.generatePortsHelper();
        if (attempt == 0) {
            first = ports;
        }
        if (isFree(ports.m_audioPort) && isFree(ports.m_audioRtcpPort) && isFree(ports.m_videoPort)
            && isFree(ports.m_videoRtcpPort)) {
            return ports;
        }
    }
    qWarning() << "No free block of call ports from" << DefaultPort << "upwards; the media will not bind!";
    return first;
}
