#pragma once

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>
#include <memory>

class QTemporaryDir;

namespace XimssTest {

/// A throwaway certificate authority and a server certificate it signed, made
/// at run time with the openssl command in a temporary folder that goes with
/// the object. The server certificate names "localhost" and 127.0.0.1 and
/// holds an EC P-256 key.
///
/// A client trusts the CA explicitly, never by ignoring TLS errors:
///   TestCertificates certificates;
///   QVERIFY2(certificates.generate(&error), qPrintable(error));
///   server.listenTls(certificates.serverCertificate(), certificates.serverKey());
///   request.setSslConfiguration(certificates.trustingConfiguration());
/// or, for client code that builds its own requests, certificates.trustByDefault().
class TestCertificates
{
public:
    TestCertificates();
    ~TestCertificates();
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    /// Makes the CA and the server certificate; false with @p error when the
    /// openssl command is missing or fails.
    bool generate(QString* error = nullptr);
    bool isValid() const { return !m_serverCertificate.isNull() && !m_serverKey.isNull(); }

    QSslCertificate caCertificate() const { return m_caCertificate; }
    QSslCertificate serverCertificate() const { return m_serverCertificate; }
    QSslKey serverKey() const { return m_serverKey; }
    /// PEM files in the temporary folder (for the server program's --cert and --key).
    QString caCertificatePath() const;
    QString serverCertificatePath() const;
    QString serverKeyPath() const;

    /// @p base with the CA added to its trusted certificates.
    QSslConfiguration trustingConfiguration(
        const QSslConfiguration& base = QSslConfiguration::defaultConfiguration()) const;
    /// Adds the CA to the process's default TLS configuration, which every
    /// request made afterwards starts from.
    void trustByDefault() const;

private:
    QString path(const QString& name) const;

    std::unique_ptr<QTemporaryDir> m_directory;
    QSslCertificate m_caCertificate;
    QSslCertificate m_serverCertificate;
    QSslKey m_serverKey;
};

} // namespace XimssTest
