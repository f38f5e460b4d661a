#include "Types/Calls/CallSessionPorts.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QVector>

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

bool portIsFree(uint16_t port)
{
    // One socket bound on both families answers for both (a socket of either family that holds
    // the port, on any of its addresses, makes the bind fail): a call's start probed each port
    // with a socket per family, eight sockets per block, on the way to the incoming call's
    // dialog.
    const int fd = CallSessionPorts::bindBothFamilies(port);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

CallSessionPorts::PortProbe& probe()
{
    static CallSessionPorts::PortProbe current = portIsFree;
    return current;
}

/// The blocks of four in 60000..65534.
constexpr int BlockCount = (65535 - CallSessionPorts::DefaultPort + 3) / 4;
/// The whole blocks of four, 60000..65531, among which a search starts.
constexpr int WholeBlocks = (65535 - CallSessionPorts::DefaultPort) / 4;

uint16_t randomBlock(uint16_t)
{
    return uint16_t(CallSessionPorts::DefaultPort + 4 * QRandomGenerator::system()->bounded(WholeBlocks));
}

CallSessionPorts::StartChooser& chooser()
{
    static CallSessionPorts::StartChooser current = randomBlock;
    return current;
}

/// The audio ports of the sets handed out last, oldest first (under the counter's lock).
QVector<uint16_t>& recent()
{
    static QVector<uint16_t> list;
    return list;
}

bool overlapsRecent(const CallSessionPorts& ports)
{
    for (uint16_t audio : qAsConst(recent())) {
        for (uint16_t port : { ports.audioPort(), ports.audioRtcpPort(), ports.videoPort(), ports.videoRtcpPort() }) {
            if (port >= audio && port < audio + 4) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

int CallSessionPorts::bindBothFamilies(uint16_t port)
{
    int fd = ::socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd >= 0) {
        const int both = 0;
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &both, sizeof(both));
        sockaddr_in6 address {};
        address.sin6_family = AF_INET6;
        address.sin6_addr = in6addr_any;
        address.sin6_port = htons(port);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
            return fd;
        }
        ::close(fd);
        return -1;
    }
    // No IPv6 sockets on this host: nothing can hold the port there.
    fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
        return fd;
    }
    ::close(fd);
    return -1;
}

void CallSessionPorts::setPortProbe(PortProbe value)
{
    QMutexLocker locker(&counterLock());
    probe() = value ? std::move(value) : PortProbe(portIsFree);
}

void CallSessionPorts::setStartChooser(StartChooser value)
{
    QMutexLocker locker(&counterLock());
    chooser() = value ? std::move(value) : StartChooser(randomBlock);
    recent().clear();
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
    StartPort = chooser()(StartPort);
    CallSessionPorts first;
    CallSessionPorts chosen;
    for (int attempt = 0; attempt < BlockCount && chosen.isNull(); ++attempt) {
        // The search goes on from the first block past the last whole one: a block cut by the
        // counter's wrap (65532 65533 65534 60000) would share its last port with the first.
        if (attempt > 0 && StartPort > 65535 - 4) {
            StartPort = DefaultPort;
        }
        CallSessionPorts ports;
        ports.generatePortsHelper();
        if (attempt == 0) {
            first = ports;
        }
        if (!overlapsRecent(ports) && isFree(ports.m_audioPort) && isFree(ports.m_audioRtcpPort)
            && isFree(ports.m_videoPort) && isFree(ports.m_videoRtcpPort)) {
            chosen = ports;
        }
    }
    if (chosen.isNull()) {
        qWarning() << "No free block of call ports from" << DefaultPort << "upwards; the media will not bind!";
        chosen = first;
    }
    recent().append(chosen.m_audioPort);
    if (recent().size() > RecentBlocks) {
        recent().removeFirst();
    }
    return chosen;
}
