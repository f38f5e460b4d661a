/*
 * Parses a JSON description into a DemoServer and rejects it at the first check that fails, so a
 * caller gets either a filled server or an error text. trustAuthority() relies on the port and
 * certificate path that read() filled in, so it belongs after a successful read.
 */
#include "Agent/Connection/DemoServer.h"

#include "Agent/Connection/LoopbackTrust.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslCertificate>

DemoServer::Reading DemoServer::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return { std::nullopt,
            QStringLiteral("Cannot read the demo server's description %1: %2").arg(path, file.errorString()) };
    }
    QJsonParseError parseError {};
    // At most 64 KiB is read; JSON cut off at that limit fails to parse and is refused below.
    const QJsonDocument document = QJsonDocument::fromJson(file.read(64 * 1024), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        return { std::nullopt, QStringLiteral("The demo server's description %1 is not a JSON object.").arg(path) };
    }
    const QJsonObject object = document.object();
    DemoServer server;
    server.host = object.value(QStringLiteral("host")).toString();
    // A missing or non-integer port becomes 0, which the range check below refuses.
    const int port = object.value(QStringLiteral("port")).toInt();
    server.login = object.value(QStringLiteral("login")).toString();
    server.password = object.value(QStringLiteral("password")).toString();
    server.caCertificate = object.value(QStringLiteral("caCertificate")).toString();
    if (!XIMSS::LoopbackTrust::isLoopbackHost(server.host)) {
        return { std::nullopt,
            QStringLiteral("The demo server must run on this machine; \"%1\" is not a loopback address.")
                .arg(server.host) };
    }
    if (port <= 0 || port > 65535 || server.login.isEmpty()) {
        return { std::nullopt, QStringLiteral("The demo server's description %1 lacks a port or a login.").arg(path) };
    }
    // Narrowed only after the range check: 70000 would otherwise wrap to 4464.
    server.port = quint16(port);
    return { server, QString() };
}

QString DemoServer::trustAuthority() const
{
    if (caCertificate.isEmpty()) {
        return QString();
    }
    // The list is empty both for an unreadable path and for a file without a PEM certificate, so
    // both give the same error.
    const QList<QSslCertificate> authorities = QSslCertificate::fromPath(caCertificate, QSsl::Pem);
    if (authorities.isEmpty()) {
        return QStringLiteral("No certificate in %1.").arg(caCertificate);
    }
    if (!XIMSS::LoopbackTrust::trust(port, authorities)) {
        return QStringLiteral("The certificate in %1 cannot be trusted.").arg(caCertificate);
    }
    return QString();
}
