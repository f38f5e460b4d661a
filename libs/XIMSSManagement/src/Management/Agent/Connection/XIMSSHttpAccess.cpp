#include "Agent/Connection/XIMSSHttpAccess.h"

#include "Agent/Connection/XIMSSHttpConnection.h"
#include "Agent/Connection/XIMSSHttpPackage.h"
#include "Agent/Connection/XIMSSHttpReply.h"

#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>
#include <QPointer>

namespace {

int portOf(const QUrl& url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

/// Marks Qt's replies that carry a package.
const char* const PackageCarrierProperty = "ximssPackageCarrier";

} // namespace

XIMSSHttpAccess::XIMSSHttpAccess(QObject* parent)
    : QNetworkAccessManager(parent)
{
    // Before any receiver of the users: a carrier's package has ended when they hear of it.
    connect(this, &QNetworkAccessManager::finished, this, &XIMSSHttpAccess::onCarrierFinished);
}

XIMSSHttpAccess::~XIMSSHttpAccess()
{
    // Replies still running end as aborted ones, while the manager is whole; the connections
    // report nothing more to it.
    const auto replies = findChildren<XIMSSHttpReply*>(QString(), Qt::FindDirectChildrenOnly);
    for (XIMSSHttpReply* reply : replies) {
        reply->abort();
    }
    abortPackages();
    for (XIMSSHttpConnection* connection : qAsConst(m_connections)) {
        connection->disconnect(this);
    }
}

bool XIMSSHttpAccess::sendsDirectly(Operation operation, const QNetworkRequest& request) const
{
    if (!request.attribute(DirectAttribute).toBool() || (operation != GetOperation && operation != PostOperation)) {
        return false;
    }
    const QUrl url = request.url();
    const QString scheme = url.scheme();
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()) {
        return false;
    }
    // Whatever proxy Qt's stack would use, it uses itself. The answer for the last server is
    // kept while the proxy settings it came from stay (each package asks again).
    const int port = portOf(url);
    const QString host = url.host();
    const QNetworkProxy ownProxy = proxy();
    QNetworkProxyFactory* factory = proxyFactory();
    const QNetworkProxy applicationProxy = QNetworkProxy::applicationProxy();
    DirectAnswer& last = m_lastAnswer;
    // A proxy factory may answer differently from one query to the next; only the
    // application-wide proxy is stable enough to keep the answer (the client installs no
    // application-wide factory and turns the system's configuration off).
    const bool stable = ownProxy.type() != QNetworkProxy::DefaultProxy
        || (!factory && !QNetworkProxyFactory::usesSystemConfiguration());
    if (stable && last.port == port && last.scheme == scheme && last.host == host && last.proxy == ownProxy
        && last.factory == factory && last.applicationProxy == applicationProxy) {
        return last.direct;
    }
    QNetworkProxy chosen = ownProxy;
    if (chosen.type() == QNetworkProxy::DefaultProxy) {
        const QList<QNetworkProxy> proxies = factory ? factory->queryProxy(QNetworkProxyQuery(url))
                                                     : QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(url));
        chosen = proxies.value(0, QNetworkProxy(QNetworkProxy::NoProxy));
    }
    const bool direct = chosen.type() == QNetworkProxy::NoProxy;
    if (stable) {
        last = DirectAnswer { scheme, host, port, ownProxy, factory, applicationProxy, direct };
    }
    return direct;
}

QByteArray XIMSSHttpAccess::headOf(Operation operation, const QNetworkRequest& request)
{
    // Not over TLS, whose requests are made anew for each post. Requests that share their
    // data (the same request object) compare at once.
    if (request.url().scheme() != QLatin1String("http")) {
        return XIMSSHttpReply::wireHead(operation, request);
    }
    if (m_lastHead.operation != operation || !(m_lastHead.request == request)) {
        m_lastHead = LastHead { operation, request, XIMSSHttpReply::wireHead(operation, request) };
    }
    return m_lastHead.head;
}

QNetworkReply* XIMSSHttpAccess::send(Operation operation, const QNetworkRequest& request, const QByteArray& body)
{
    if (!sendsDirectly(operation, request)) {
        return operation == GetOperation ? get(request) : post(request, body);
    }
    auto* reply = new XIMSSHttpReply(
        operation, request, headOf(operation, request), operation == PostOperation ? body : QByteArray(), this);
    reply->reportTo(this);
    dispatch(reply);
    return reply;
}

XIMSSHttpPackage* XIMSSHttpAccess::sendPackage(const QNetworkRequest& request, const Body& body, ExpectedIds ids)
{
    XIMSSHttpPackage* package = nullptr;
    if (!m_spare.isEmpty()) {
        package = m_spare.takeLast();
    } else {
        m_packages.push_back(std::make_unique<XIMSSHttpPackage>(this));
        package = m_packages.back().get();
    }
    m_running.append(package);
    if (!sendsDirectly(PostOperation, request)) {
        package->start(request, QByteArray(), {}, std::move(ids));
        QNetworkReply* carrier = post(request, body.before + body.body + body.after);
        carrier->setProperty(PackageCarrierProperty, true);
        package->carryBy(carrier);
        return package;
    }
    package->start(request, headOf(PostOperation, request), body, std::move(ids));
    dispatch(package, request.url());
    return package;
}

void XIMSSHttpAccess::packageEnded(XIMSSHttpPackage* package)
{
    m_running.removeOne(package);
    // A receiver may delete the manager (a transport deleted at the end of its last package).
    const QPointer<XIMSSHttpAccess> self(this);
    Q_EMIT packageFinished(package);
    if (self) {
        m_spare.append(package);
    }
}

void XIMSSHttpAccess::abortPackages()
{
    const QVector<XIMSSHttpPackage*> running = m_running;
    for (XIMSSHttpPackage* package : running) {
        package->abort();
    }
}

bool XIMSSHttpAccess::isPackageCarrier(const QNetworkReply* reply)
{
    return !qobject_cast<const XIMSSHttpReply*>(reply) && reply->property(PackageCarrierProperty).toBool();
}

void XIMSSHttpAccess::onCarrierFinished(QNetworkReply* reply)
{
    if (!isPackageCarrier(reply)) {
        return;
    }
    reply->deleteLater();
    for (XIMSSHttpPackage* package : qAsConst(m_running)) {
        if (package->isCarriedBy(reply)) {
            package->finishFromCarrier(reply);
            return;
        }
    }
}

QNetworkReply* XIMSSHttpAccess::createRequest(
    Operation operation, const QNetworkRequest& request, QIODevice* outgoingData)
{
    if (!sendsDirectly(operation, request)) {
        return QNetworkAccessManager::createRequest(operation, request, outgoingData);
    }
    QByteArray body;
    if (outgoingData) {
        body = outgoingData->readAll();
    }
    auto* reply = new XIMSSHttpReply(operation, request, body, this);
    dispatch(reply);
    return reply;
}

void XIMSSHttpAccess::dispatch(XIMSSHttpReply* reply)
{
    dispatch(reply, reply->url());
}

void XIMSSHttpAccess::dispatch(XIMSSHttpExchange* reply, const QUrl& url)
{
    const QString scheme = url.scheme();
    const QString host = url.host();
    const int port = portOf(url);
    for (XIMSSHttpConnection* connection : qAsConst(m_connections)) {
        if (connection->isIdle() && connection->serves(scheme, host, port)) {
            connection->send(reply);
            return;
        }
    }
    auto* connection = new XIMSSHttpConnection(scheme, host, port, this);
    connect(connection, &XIMSSHttpConnection::idle, this, &XIMSSHttpAccess::onConnectionIdle);
    connect(connection, &XIMSSHttpConnection::closed, this, &XIMSSHttpAccess::onConnectionClosed);
    m_connections.append(connection);
    connection->send(reply);
}

void XIMSSHttpAccess::onConnectionIdle(XIMSSHttpConnection* connection)
{
    if (!connection->isIdle()) {
        return;
    }
    // Kept for the next request; at most a few idle connections per server are kept.
    int idleOfServer = 0;
    for (XIMSSHttpConnection* other : qAsConst(m_connections)) {
        if (other != connection && other->isIdle()) {
            ++idleOfServer;
        }
    }
    if (idleOfServer >= 2) {
        connection->deleteLater();
        m_connections.removeOne(connection);
    }
}

void XIMSSHttpAccess::onConnectionClosed(XIMSSHttpConnection* connection)
{
    m_connections.removeOne(connection);
    connection->deleteLater();
}
