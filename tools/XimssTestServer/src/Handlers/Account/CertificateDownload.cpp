/*
 * Delivers an account's S/MIME certificate and key as a PKCS#12 file, built by running the openssl
 * command in a temporary directory. The request is first checked for its resource name, then for a
 * set key and an unlocked session. The PEM texts are made if the account has none yet, written to
 * the directory and exported from there. The PEM pair stays in the account for later downloads,
 * whereas the exported file is built anew for each request with the password given in it.
 */
#include "Handlers/Account/CertificateDownload.h"

#include "XimssTestServer/Account.h"
#include "XimssTestServer/HttpRequest.h"
#include "XimssTestServer/Session.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace XimssTest {

namespace {

// One minute for each openssl run, counted separately for making the key and for the export.
constexpr int OpensslTimeoutMs = 60000;

bool runOpenssl(const QTemporaryDir& directory, const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    // The callers pass bare file names such as "smime.key", which resolve inside the temporary
    // directory because of this.
    process.setWorkingDirectory(directory.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("openssl"), arguments);
    // False here means a timeout or a program that could not be run. After the kill, the second
    // wait lets the process end before its QProcess object and the directory go away.
    if (!process.waitForFinished(OpensslTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// An empty result stands for a file that cannot be opened as well as for an empty one;
// ensureKeyPair treats both as failure.
QByteArray readFile(const QTemporaryDir& directory, const QString& name)
{
    QFile file(directory.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QTemporaryDir& directory, const QString& name, const QByteArray& data)
{
    QFile file(directory.filePath(name));
    // A short write counts as failure too, so openssl is not started on a truncated file.
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A self-signed S/MIME certificate for the account, made once.
bool ensureKeyPair(Account& account, const QTemporaryDir& directory)
{
    // A stored pair is returned without touching the directory, so the caller cannot rely on the
    // files being there.
    if (!account.smimeCertificatePem.isEmpty() && !account.smimeKeyPem.isEmpty()) {
        return true;
    }
    // Passing both values in one arg call keeps a "%2" inside the real name from being replaced by
    // the address. The login stands in for an empty real name.
    QString subject = QStringLiteral("/CN=%1/emailAddress=%2")
                          .arg(account.realName.isEmpty() ? account.login : account.realName, account.userName);
    subject.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The arguments go to openssl as a list without a shell, so spaces in the subject need no
    // quoting. "-nodes" leaves the key unencrypted, which lets the later export read it without a
    // passphrase.
    if (!runOpenssl(directory,
            { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                QStringLiteral("-nodes"), QStringLiteral("-keyout"), QStringLiteral("smime.key"),
                QStringLiteral("-out"), QStringLiteral("smime.crt"), QStringLiteral("-days"), QStringLiteral("365"),
                QStringLiteral("-subj"), subject })) {
        return false;
    }
    account.smimeKeyPem = readFile(directory, QStringLiteral("smime.key"));
    account.smimeCertificatePem = readFile(directory, QStringLiteral("smime.crt"));
    return !account.smimeKeyPem.isEmpty() && !account.smimeCertificatePem.isEmpty();
}

} // namespace

HttpResponse handleCertificateDownload(
    Account& account, const Session& session, const QString& rest, const HttpRequest& request)
{
    if (rest != QLatin1String("CertAndKey.pfx")) {
        HttpResponse other;
        other.status = 0;
        return other;
    }
    if (!account.smimeKeySet) {
        return HttpResponse::error(404, "Not Found");
    }
    if (!session.smimeUnlocked) {
        return HttpResponse::error(403, "Forbidden");
    }
    QTemporaryDir directory;
    // The files are written even after a fresh pair was made, because a pair kept from an earlier
    // request has none in this new directory.
    if (!directory.isValid() || !ensureKeyPair(account, directory)
        || !writeFile(directory, QStringLiteral("smime.key"), account.smimeKeyPem)
        || !writeFile(directory, QStringLiteral("smime.crt"), account.smimeCertificatePem)) {
        return HttpResponse::error(500, "Internal Server Error");
    }
    // The password reaches openssl through its environment, never its command line.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The variable name must match the one after "env:" in the arguments below.
    environment.insert(QStringLiteral("XIMSS_TEST_PFX_PASSWORD"), request.queryValue(QStringLiteral("PFXPassword")));
    if (!runOpenssl(directory,
            { QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-inkey"),
                QStringLiteral("smime.key"), QStringLiteral("-in"), QStringLiteral("smime.crt"), QStringLiteral("-out"),
                QStringLiteral("smime.pfx"), QStringLiteral("-passout"),
                QStringLiteral("env:XIMSS_TEST_PFX_PASSWORD") },
            environment)) {
        return HttpResponse::error(500, "Internal Server Error");
    }
    HttpResponse response;
    response.status = 200;
    response.reason = "OK";
    // The bytes are read into the response now, since the directory and its files are removed when
    // the function returns.
    response.body = readFile(directory, QStringLiteral("smime.pfx"));
    response.setHeader("Content-Type", "application/x-pkcs12");
    return response;
}

} // namespace XimssTest
