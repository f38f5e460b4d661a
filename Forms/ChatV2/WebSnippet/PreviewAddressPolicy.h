#pragma once

// Which addresses a link preview may fetch: http and https only, and never a host on this
// machine or its networks (loopback, private, shared, link-local, unique-local, unspecified,
// multicast or broadcast addresses), nor one of the documentation, benchmarking or reserved
// networks, whether named by address or by a name that resolves to one. IPv6 forms that carry
// an IPv4 address (mapped, translated, NAT64, 6to4, Teredo) are judged by that address.
// The feed's images go by the same rules.

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace PreviewAddressPolicy {

/// The scheme is http or https and a host is named.
bool isAllowedScheme(const QUrl& url);
/// The address is one the public internet routes.
bool isPublicAddress(const QHostAddress& address);
/// @p url may be fetched when its host resolves to @p addresses (none resolved: refused).
bool isAllowed(const QUrl& url, const QList<QHostAddress>& addresses);

/// The addresses of @p host when no resolver is to be asked: an address itself, and the names
/// that RFC 6761 answers locally ("localhost" and every name under it: loopback; under
/// "invalid": none), which the system's resolver may well send on to an outside name server.
/// nullopt for a name to look up.
std::optional<QList<QHostAddress>> answeredLocally(const QString& host);

/// Test control: the loopback page server of the tests, at this port of a host that is
/// named or resolves to loopback addresses only, is allowed (0, the default: nothing on this
/// machine is).
void setAllowedTestPort(quint16 port);
/// Test control: how names are resolved (empty: the system's resolver).
void setResolverForTests(std::function<QList<QHostAddress>(const QString&)> resolver);
/// The test resolver, if one is set.
const std::function<QList<QHostAddress>(const QString&)>& testResolver();

} // namespace PreviewAddressPolicy
