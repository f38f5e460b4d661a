#pragma once

#include <QString>

#include <optional>

/// The loopback test server that the try-it command (scripts/run.sh) starts, as the JSON file
/// it writes describes it:
///
///   { "host": "127.0.0.1", "port": 40123, "login": "alice", "password": "alice-password",
///     "caCertificate": "/tmp/ximss-test-ca.XXXX/ca.pem" }
///
/// The client signs in to it through the ordinary sign-in dialog; the client and the companion
/// tool that it starts (which reaches the same server over the account's session) trust its
/// throwaway certificate authority for that host and port only (XIMSS::LoopbackTrust). A
/// description of a server that is not on this machine is refused: nothing here can change how
/// another server is verified.
struct DemoServer
{
    QString host;
    quint16 port = 0;
    QString login;
    QString password;
    /// PEM file of the authority that signed the server's certificate; empty for plain HTTP.
    QString caCertificate;

    struct Reading;
    /// Reads and checks the description in @p path.
    [[nodiscard]] static Reading read(const QString& path);

    /// Trusts the server's authority (when it has one) for this host and port. Returns the
    /// error, empty on success.
    [[nodiscard]] QString trustAuthority() const;
};

/// The result of DemoServer::read: the server, or the reason it was refused.
struct DemoServer::Reading
{
    std::optional<DemoServer> server;
    QString error;
};
