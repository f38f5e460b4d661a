#pragma once

#include <QHostAddress>
#include <QList>
#include <QNetworkAddressEntry>

#include <cstdint>

/// The media address and port of one side of a call. Null with the null address and port 0.
class HostInfo
{
public:
    HostInfo() = default;
    /// Stores both without checks.
    HostInfo(const QHostAddress& ip, uint16_t port);

    QHostAddress ip() const { return m_ip; }
    /// Refuses the null address with a warning.
    void setIP(const QHostAddress& value);
    uint16_t port() const { return m_port; }
    /// Refuses port 0 with a warning.
    void setPort(uint16_t value);

    bool isNull() const { return m_ip.isNull() && m_port == 0; }

    /// Whether a call's media may be sent to @p address at all: a unicast address of one host.
    /// Unspecified, broadcast, multicast and link-local addresses (IPv4, IPv6 and IPv4-mapped
    /// IPv6 alike) are refused, and so is the directed broadcast address of every subnet of
    /// this host's interfaces (QNetworkInterface): a peer's description must not turn the
    /// user's microphone into a stream to a whole network or to the host's own link
    /// neighbours.
    static bool isMediaDestination(const QHostAddress& address);
    /// The same with @p localSubnets standing for this host's interface addresses.
    static bool isMediaDestination(const QHostAddress& address, const QList<QNetworkAddressEntry>& localSubnets);

    bool equal(const HostInfo& other) const { return m_ip == other.m_ip && m_port == other.m_port; }
    bool operator==(const HostInfo& other) const { return equal(other); }
    bool operator!=(const HostInfo& other) const { return !equal(other); }

private:
    QHostAddress m_ip;
    uint16_t m_port = 0;
};
