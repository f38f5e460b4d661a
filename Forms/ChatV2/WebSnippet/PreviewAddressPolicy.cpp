#include "Forms/ChatV2/WebSnippet/PreviewAddressPolicy.h"

namespace {

quint16 g_testPort = 0;

std::function<QList<QHostAddress>(const QString&)>& resolverSlot()
{
    static std::function<QList<QHostAddress>(const QString&)> resolver;
    return resolver;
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
    QHostAddress address = given;
    bool mapped = false;
    const quint32 v4 = given.toIPv4Address(&mapped);
    if (mapped) {
        address = QHostAddress(v4);
    }
    if (address.isNull() || address.isLoopback() || address.isMulticast() || address.isBroadcast()
        || address == QHostAddress::AnyIPv4 || address == QHostAddress::AnyIPv6) {
        return false;
    }
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        static const QList<QPair<QHostAddress, int>> blocked {
            QHostAddress::parseSubnet(QStringLiteral("0.0.0.0/8")),
            QHostAddress::parseSubnet(QStringLiteral("10.0.0.0/8")),
            QHostAddress::parseSubnet(QStringLiteral("100.64.0.0/10")),
            QHostAddress::parseSubnet(QStringLiteral("127.0.0.0/8")),
            QHostAddress::parseSubnet(QStringLiteral("169.254.0.0/16")),
            QHostAddress::parseSubnet(QStringLiteral("172.16.0.0/12")),
            QHostAddress::parseSubnet(QStringLiteral("192.168.0.0/16")),
            QHostAddress::parseSubnet(QStringLiteral("198.18.0.0/15")),
            QHostAddress::parseSubnet(QStringLiteral("224.0.0.0/3")),
        };
        for (const auto& subnet : blocked) {
            if (address.isInSubnet(subnet)) {
                return false;
            }
        }
        return true;
    }
    static const QList<QPair<QHostAddress, int>> blocked6 {
        QHostAddress::parseSubnet(QStringLiteral("fc00::/7")),
        QHostAddress::parseSubnet(QStringLiteral("fe80::/10")),
        QHostAddress::parseSubnet(QStringLiteral("fec0::/10")),
        QHostAddress::parseSubnet(QStringLiteral("::/96")),
        QHostAddress::parseSubnet(QStringLiteral("64:ff9b::/96")),
    };
    for (const auto& subnet : blocked6) {
        if (address.isInSubnet(subnet)) {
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
    if (g_testPort != 0 && url.host() == QLatin1String("127.0.0.1") && url.port() == g_testPort) {
        return true;
    }
    for (const QHostAddress& address : addresses) {
        if (!isPublicAddress(address)) {
            return false;
        }
    }
    return true;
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
