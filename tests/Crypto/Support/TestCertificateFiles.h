#pragma once

// Certificates and keys for the S/MIME tests, made at run time with the openssl command in a
// temporary folder that goes with the object.

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>
#include <QtTest>

namespace CryptoTest {

class TestCertificateFiles
{
public:
    /// Runs openssl in the folder; false (and a warning) when it fails.
    bool openssl(const QStringList& arguments, const QProcessEnvironment& environment = {})
    {
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        process.setProcessChannelMode(QProcess::MergedChannels);
        if (!environment.isEmpty()) {
            process.setProcessEnvironment(environment);
        }
        process.start(QStringLiteral("openssl"), arguments);
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0) {
            qWarning() << "openssl" << arguments << "failed:" << process.readAll();
            return false;
        }
        return true;
    }

    /// A self-signed RSA certificate "<name>.crt" with its plain key "<name>.key" for the
    /// subject (e.g. "/CN=Alice Example/O=Example Org").
    bool makeCertificate(const QString& name, const QString& subject)
    {
        return openssl({ QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
            QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
            name + QStringLiteral(".key"), QStringLiteral("-out"), name + QStringLiteral(".crt"),
            QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), subject });
    }

    /// "<name>.p12" from the certificate and key of @p name, protected by @p password (UTF-8).
    bool makePkcs12(const QString& name, const QString& password)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("MAERLUNE_P12_PASSWORD"), password);
        return openssl({ QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-inkey"),
                           name + QStringLiteral(".key"), QStringLiteral("-in"), name + QStringLiteral(".crt"),
                           QStringLiteral("-out"), name + QStringLiteral(".p12"), QStringLiteral("-passout"),
                           QStringLiteral("env:MAERLUNE_P12_PASSWORD") },
            environment);
    }

    QString path(const QString& file) const { return m_dir.filePath(file); }
    QByteArray bytes(const QString& file) const
    {
        QFile in(path(file));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    QSslCertificate certificate(const QString& name) const
    {
        return QSslCertificate(bytes(name + QStringLiteral(".crt")), QSsl::Pem);
    }
    QSslKey key(const QString& name) const
    {
        return QSslKey(bytes(name + QStringLiteral(".key")), QSsl::Rsa, QSsl::Pem, QSsl::PrivateKey);
    }

private:
    QTemporaryDir m_dir;
};

} // namespace CryptoTest
