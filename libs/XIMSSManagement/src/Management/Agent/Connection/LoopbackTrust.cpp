/*
 * Keeps one process-wide pair of a port and extra certificate authorities, and builds TLS settings
 * that add those authorities for matching requests. trust() replaces the pair, clear() empties it
 * and configurationFor() reads it, each under the same mutex, so a reader cannot combine the port
 * of one call with the authorities of another.
 */
#include "Agent/Connection/LoopbackTrust.h"

#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QSslSocket>

namespace XIMSS::LoopbackTrust {

namespace {

struct Trusted
{
    QMutex mutex;
    quint16 port = 0;
    QList<QSslCertificate> authorities;
};

Trusted& trusted()
{
    // Never destroyed: an account's threads may still ask for a request's configuration while
    // the program's statics are torn down at exit.
    static Trusted* const instance = new Trusted;
    return *instance;
}

} // namespace

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    QString bare = host;
    // An IPv6 literal may come in brackets: "[::1]" is cut to "::1" before it is parsed as an
    // address.
    if (bare.startsWith(QLatin1Char('[')) && bare.endsWith(QLatin1Char(']'))) {
        bare = bare.mid(1, bare.size() - 2);
    }
    const QHostAddress address(bare);
    return !address.isNull() && address.isLoopback();
}

bool trust(quint16 port, const QList<QSslCertificate>& authorities)
{
    if (port == 0 || authorities.isEmpty()) {
        return false;
    }
    for (const QSslCertificate& authority : authorities) {
        if (authority.isNull()) {
            return false;
        }
    }
    Trusted& state = trusted();
    QMutexLocker locker(&state.mutex);
    state.port = port;
    state.authorities = authorities;
    return true;
}

void clear()
{
    Trusted& state = trusted();
    QMutexLocker locker(&state.mutex);
    state.port = 0;
    state.authorities.clear();
}

QSslConfiguration configurationFor(const QUrl& url)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::AutoVerifyPeer);
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 || !isLoopbackHost(url.host())) {
        return tls;
    }
    Trusted& state = trusted();
    QMutexLocker locker(&state.mutex);
    if (state.port != 0 && url.port(443) == state.port) {
        tls.setCaCertificates(tls.caCertificates() + state.authorities);
    }
    return tls;
}

} // namespace XIMSS::LoopbackTrust
