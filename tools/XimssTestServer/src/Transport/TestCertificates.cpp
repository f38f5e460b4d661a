/*
 * Creates a throwaway certificate authority and a localhost server certificate signed by it, by
 * running the openssl command in a temporary folder, then loads the results into Qt objects.
 * generate() does all the work and has to succeed before the certificates, the key or the trust
 * functions are of use. The paths stay empty until it is first called, but a non-empty path does
 * not prove that the file exists, so go by generate()'s result.
 */
#include "XimssTestServer/TestCertificates.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace XimssTest {

namespace {

// Applies separately to the start and to the finish of each openssl run.
constexpr int OpensslTimeoutMs = 60000;

// Bare names work both for openssl, whose working directory is the temporary folder, and for
// path(), which prepends that folder.
const QString CaKey = QStringLiteral("ca.key");
const QString CaCertificate = QStringLiteral("ca.crt");
const QString ServerKey = QStringLiteral("server.key");
const QString ServerRequest = QStringLiteral("server.csr");
const QString ServerCertificate = QStringLiteral("server.crt");
const QString ServerExtensions = QStringLiteral("server.ext");

// Blocks until openssl ends. @p error must not be null here; generate() sees to that.
bool runOpenssl(const QString& directory, const QStringList& arguments, QString* error)
{
    QProcess process;
    process.setWorkingDirectory(directory);
    // openssl reports its errors on stderr; merging the channels lets readAll() below put them
    // into the message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForStarted(OpensslTimeoutMs)) {
        *error = QStringLiteral("cannot start openssl: %1").arg(process.errorString());
        return false;
    }
    if (!process.waitForFinished(OpensslTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        *error = QStringLiteral("openssl %1 did not finish").arg(arguments.value(0));
        return false;
    }
    // The exit code means something only after a normal exit, so a crash is tested first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QStringLiteral("openssl %1 failed: %2")
                     .arg(arguments.value(0), QString::fromLocal8Bit(process.readAll()).trimmed());
        return false;
    }
    return true;
}

// An unreadable file gives an empty array, which becomes a null certificate or key that generate()
// catches at its end.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TestCertificates::TestCertificates() = default;
TestCertificates::~TestCertificates() = default;

QString TestCertificates::path(const QString& name) const
{
    return m_directory ? m_directory->filePath(name) : QString();
}

QString TestCertificates::caCertificatePath() const
{
    return path(CaCertificate);
}

QString TestCertificates::serverCertificatePath() const
{
    return path(ServerCertificate);
}

QString TestCertificates::serverKeyPath() const
{
    return path(ServerKey);
}

bool TestCertificates::generate(QString* error)
{
    QString message;
    if (!error) {
        error = &message;
    }
    // Old results go first, so a failed repeat does not leave the previous certificates in place.
    m_caCertificate = QSslCertificate();
    m_serverCertificate = QSslCertificate();
    m_serverKey = QSslKey();
    // Replacing the folder object deletes the earlier folder, so paths handed out before a repeat
    // stop working.
    m_directory = std::make_unique<QTemporaryDir>();
    if (!m_directory->isValid()) {
        *error = QStringLiteral("cannot create a temporary folder: %1").arg(m_directory->errorString());
        return false;
    }
    const QString dir = m_directory->path();
    // Without -nodes openssl would want a passphrase for the key. The key type has to match the
    // QSsl::Ec used when the server key is loaded below.
    const QStringList ecKey { QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
        QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes") };

    QFile extensions(path(ServerExtensions));
    if (!extensions.open(QIODevice::WriteOnly)
        || extensions.write("basicConstraints=critical,CA:FALSE\n"
                            "keyUsage=critical,digitalSignature,keyEncipherment\n"
                            "extendedKeyUsage=serverAuth\n"
                            "subjectAltName=DNS:localhost,IP:127.0.0.1\n")
            < 0) {
        *error = QStringLiteral("cannot write %1").arg(extensions.fileName());
        return false;
    }
    // Closing flushes the buffered text to disk before openssl reads it.
    extensions.close();

    // The order matters: the last step signs the second's request with the first's key and
    // certificate. The && stops at the first failure, which keeps its message in error.
    const bool made = runOpenssl(dir,
                          QStringList { QStringLiteral("req"), QStringLiteral("-x509") } + ecKey
                              + QStringList { QStringLiteral("-keyout"), CaKey, QStringLiteral("-out"), CaCertificate,
                                  QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                                  QStringLiteral("/CN=Maerlune Test CA"), QStringLiteral("-addext"),
                                  QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                                  QStringLiteral("keyUsage=critical,keyCertSign,cRLSign") },
                          error)
        && runOpenssl(dir,
            QStringList { QStringLiteral("req") } + ecKey
                + QStringList { QStringLiteral("-keyout"), ServerKey, QStringLiteral("-out"), ServerRequest,
                    QStringLiteral("-subj"), QStringLiteral("/CN=localhost") },
            error)
        && runOpenssl(dir,
            QStringList { QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), ServerRequest,
                QStringLiteral("-CA"), CaCertificate, QStringLiteral("-CAkey"), CaKey,
                QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), ServerCertificate, QStringLiteral("-days"),
                QStringLiteral("2"), QStringLiteral("-extfile"), ServerExtensions },
            error);
    if (!made) {
        return false;
    }
    // The CA's key is only needed to sign; it goes at once.
    QFile::remove(path(CaKey));

    m_caCertificate = QSslCertificate(readFile(caCertificatePath()), QSsl::Pem);
    m_serverCertificate = QSslCertificate(readFile(serverCertificatePath()), QSsl::Pem);
    m_serverKey = QSslKey(readFile(serverKeyPath()), QSsl::Ec, QSsl::Pem);
    if (!isValid() || m_caCertificate.isNull()) {
        *error = QStringLiteral("openssl wrote certificates that cannot be read");
        return false;
    }
    return true;
}

// Adds the CA to those already in @p base, so hosts trusted before stay trusted.
QSslConfiguration TestCertificates::trustingConfiguration(const QSslConfiguration& base) const
{
    QSslConfiguration configuration = base;
    configuration.addCaCertificate(m_caCertificate);
    return configuration;
}

// Affects the whole process, but only sockets and requests that take the default configuration
// afterwards.
void TestCertificates::trustByDefault() const
{
    QSslConfiguration::setDefaultConfiguration(trustingConfiguration());
}

} // namespace XimssTest
