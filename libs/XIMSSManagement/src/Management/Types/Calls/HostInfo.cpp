/*
 * Holds one side's media address and port, and decides which addresses may receive media. The
 * one-argument isMediaDestination() collects the subnets of this host's interfaces and passes them
 * to the two-argument overload, which decides from its arguments alone. That one tests IPv4 first
 * and applies the IPv6 rules to what remains.
 */
#include "Types/Calls/HostInfo.h"

#include <LibAssertion/ArgumentWarning.h>

#include <QNetworkInterface>

HostInfo::HostInfo(const QHostAddress& ip, uint16_t port)
    : m_ip(ip)
    , m_port(port)
{
}

void HostInfo::setIP(const QHostAddress& value)
{
    if (value.isNull()) {
        LibAssertion::warnInputArgument("value", "' is null!");
        // A refused value leaves the previous address in place; setPort() does the same for the
        // port.
        return;
    }
    m_ip = value;
}

void HostInfo::setPort(uint16_t value)
{
    if (value == 0) {
        LibAssertion::warnInputArgument("value", "' is not valid!");
        return;
    }
    m_port = value;
}

bool HostInfo::isMediaDestination(const QHostAddress& address)
{
    QList<QNetworkAddressEntry> subnets;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        subnets.append(interface.addressEntries());
    }
    return isMediaDestination(address, subnets);
}

bool HostInfo::isMediaDestination(const QHostAddress& address, const QList<QNetworkAddressEntry>& localSubnets)
{
    if (address.isNull()) {
        return false;
    }
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4) {
        for (const QNetworkAddressEntry& entry : localSubnets) {
            bool entryIsV4 = false;
            const quint32 own = entry.ip().toIPv4Address(&entryIsV4);
            const int length = entry.prefixLength();
            // A /31 or /32 has no broadcast address (RFC 3021).
            if (!entryIsV4 || length < 0 || length > 30) {
                continue;
            }
            const quint32 hostBits = length == 0 ? 0xFFFFFFFFu : (0xFFFFFFFFu >> length);
            if (v4 == (own | hostBits)) {
                return false; // the directed broadcast of one of this host's subnets
            }
        }
        const quint32 first = v4 >> 24;
        if (first == 0) {
            return false; // "this network", the unspecified address among them
        }
        if (first >= 224) {
            return false; // multicast, the reserved block and the limited broadcast
        }
        return (v4 >> 16) != ((169u << 8) | 254u); // link-local
    }
    if (address.protocol() != QAbstractSocket::IPv6Protocol) {
        return false;
    }
    const Q_IPV6ADDR v6 = address.toIPv6Address();
    bool unspecified = true;
    for (int i = 0; i < 16; ++i) {
        unspecified = unspecified && v6[i] == 0;
    }
    if (unspecified) {
        return false;
    }
    if (v6[0] == 0xFF) {
        return false; // multicast
    }
    // The mask keeps the top two bits of the second byte, so the whole fe80::/10 range matches,
    // from fe80 to febf.
    return !(v6[0] == 0xFE && (v6[1] & 0xC0) == 0x80); // link-local
}
