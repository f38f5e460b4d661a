#include "Forms/ChatV2/WebSnippet/PreviewAddressPolicy.h"

#include <algorithm>

namespace {

quint16 g_testPort = 0;

std::function<QList<QHostAddress>(const QString&)>& resolverSlot()
{
    static std::function<QList<QHostAddress>(const QString&)> resolver;
    return resolver;
}

using Subnet = QPair<QHostAddress, int>;

Subnet subnet(const char* text)
{
    return QHostAddress::parseSubnet(QLatin1String(text));
}

/// The IPv4 address in the four bytes of @p bytes from @p at.
quint32 ipv4At(const Q_IPV6ADDR& bytes, int at)
{
    return quint32(bytes[at]) << 24 | quint32(bytes[at + 1]) << 16 | quint32(bytes[at + 2]) << 8 | bytes[at + 3];
}

/// IPv4 networks no public page lives on: this network, private, shared (carrier NAT),
/// loopback, link-local, the protocol assignments, the documentation networks, the 6to4
/// relays, benchmarking, multicast, reserved and broadcast.
bool isPublicIPv4(quint32 address)
{
    static const QList<Subnet> blocked { subnet("0.0.0.0/8"), subnet("10.0.0.0/8"), subnet("100.64.0.0/10"),
        subnet("127.0.0.0/8"), subnet("169.254.0.0/16"), subnet("172.16.0.0/12"), subnet("192.0.0.0/24"),
        subnet("192.0.2.0/24"), subnet("192.88.99.0/24"), subnet("192.168.0.0/16"), subnet("198.18.0.0/15"),
        subnet("198.51.100.0/24"), subnet("203.0.113.0/24"), subnet("224.0.0.0/3") };
    const QHostAddress v4(address);
    for (const Subnet& range : blocked) {
        if (v4.isInSubnet(range)) {
            return false;
        }
    }
    return true;
}

/// The IPv6 forms whose last four bytes are an IPv4 address.
const QList<Subnet>& embeddingForms()
{
    static const QList<Subnet> forms { subnet("::ffff:0:0/96"), subnet("::ffff:0:0:0/96"), subnet("64:ff9b::/96") };
    return forms;
}

/// IPv6 networks no public page lives on: the IPv4-compatible and unspecified block, the
/// local NAT64 prefix, discard-only, the rest of the protocol assignments (benchmarking,
/// ORCHID), the documentation prefixes, unique-local, link-local and site-local.
const QList<Subnet>& blockedIPv6()
{
    static const QList<Subnet> blocked { subnet("::/96"), subnet("64:ff9b:1::/48"), subnet("100::/64"),
        subnet("2001:2::/48"), subnet("2001:10::/28"), subnet("2001:20::/28"), subnet("2001:db8::/32"),
        subnet("3fff::/20"), subnet("fc00::/7"), subnet("fe80::/10"), subnet("fec0::/10") };
    return blocked;
}

} // namespace

namespace PreviewAddressPolicy {

bool isAllowedScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

bool isPublicAddress(const QHostAddress& given)
{
    if (given.isNull()) {
        return false;
    }
    if (given.protocol() == QAbstractSocket::IPv4Protocol) {
        return isPublicIPv4(given.toIPv4Address());
    }
    const Q_IPV6ADDR bytes = given.toIPv6Address();
    const quint16 word0 = quint16(bytes[0] << 8 | bytes[1]);
    const quint16 word1 = quint16(bytes[2] << 8 | bytes[3]);
    // Forms that carry an IPv4 address, judged by that address: mapped (::ffff:a.b.c.d),
    // translated (::ffff:0:a.b.c.d), the NAT64 prefix (64:ff9b::a.b.c.d), 6to4 (2002:ab:cd::)
    // and Teredo (2001:0:server::~client), whose server and client both count.
    for (const auto& form : embeddingForms()) {
        if (given.isInSubnet(form)) {
            return isPublicIPv4(ipv4At(bytes, 12));
        }
    }
    if (word0 == 0x2002) {
        return isPublicIPv4(ipv4At(bytes, 2));
    }
    if (word0 == 0x2001 && word1 == 0x0000) {
        return isPublicIPv4(ipv4At(bytes, 4)) && isPublicIPv4(~ipv4At(bytes, 12));
    }
    if (given.isLoopback() || given.isMulticast() || given == QHostAddress::AnyIPv6) {
        return false;
    }
    for (const auto& subnet : blockedIPv6()) {
        if (given.isInSubnet(subnet)) {
            return false;
        }
    }
    return true;
}

bool isAllowed(const QUrl& url, const QList<QHostAddress>& addresses)
{
    if (!isAllowedScheme(url) || addresses.isEmpty()) {
        return false;
    }
    if (g_testPort != 0 && url.port() == g_testPort
        && std::all_of(
            addresses.cbegin(), addresses.cend(), [](const QHostAddress& address) { return address.isLoopback(); })) {
        return true;
    }
    for (const QHostAddress& address : addresses) {
        if (!isPublicAddress(address)) {
            return false;
        }
    }
    return true;
}

std::optional<QList<QHostAddress>> answeredLocally(const QString& host)
{
    const QHostAddress literal(host);
    if (!literal.isNull()) {
        return QList<QHostAddress> { literal };
    }
    QString name = host.toLower();
    while (name.endsWith(QLatin1Char('.'))) {
        name.chop(1);
    }
    const auto isUnder
        = [&name](QLatin1String domain) { return name == domain || name.endsWith(QLatin1Char('.') + domain); };
    if (isUnder(QLatin1String("localhost"))) {
        return QList<QHostAddress> { QHostAddress(QHostAddress::LocalHost), QHostAddress(QHostAddress::LocalHostIPv6) };
    }
    if (isUnder(QLatin1String("invalid"))) {
        return QList<QHostAddress> {};
    }
    return std::nullopt;
}

void setAllowedTestPort(quint16 port)
{
    g_testPort = port;
}

void setResolverForTests(std::function<QList<QHostAddress>(const QString&)> resolver)
{
    resolverSlot() = std::move(resolver);
}

const std::function<QList<QHostAddress>(const QString&)>& testResolver()
{
    return resolverSlot();
}

} // namespace PreviewAddressPolicy
