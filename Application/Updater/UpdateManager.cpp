/*
 * Carries an update from the version check to the restart as a chain of asynchronous steps.
 * checkUpdate reads the version text and may announce it; downloadUpdate streams the package into
 * a temporary directory and then fetches its signature; acceptUpdate verifies the package and runs
 * the setup command, whose end triggers the restart handler. The network steps share m_busy, so a
 * second check or download is turned away until the first has ended. The mutex is recursive
 * because these methods call one another, and emit signals, while they hold it.
 */
#include "Application/Updater/UpdateManager.h"

#include "Agent/Connection/XIMSSUrls.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Application/Updater/Changelog.h"
#include "Logging/Logger.h"
#include "Utils/FileSystemUtils.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QMetaEnum>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QRegExp>
#include <QSettings>
#include <QSysInfo>
#include <QUrl>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <memory>

namespace {

const Kestrune::Logger& log()
{
    static const Kestrune::Logger logger;
    return logger;
}

// Guards the creation in instance(). The manager belongs to the thread of the first call, and its
// replies need that thread's event loop.
QMutex g_instanceMutex;
UpdateManager* g_instance = nullptr;

QString settingsPath()
{
    return QCoreApplication::applicationDirPath() + QDir::separator() + QStringLiteral("settings.ini");
}

std::string errorName(QNetworkReply::NetworkError code)
{
    const char* key = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(code);
    return key ? key : std::to_string(int(code));
}

/// A request for an update file, made as the session's requests are: an update directory on
/// the loopback demo server is trusted as the client trusts that server, any other by the
/// system's authorities.
QNetworkRequest updateRequest(const QString& address)
{
    return XIMSS::sessionRequest(QUrl(address, QUrl::TolerantMode));
}

void abortAll(QObject* parent)
{
    // abort() emits finished() at once, so the reply handlers run inside this loop; it walks a
    // list taken beforehand, which their changes do not touch.
    for (QNetworkReply* reply : parent->findChildren<QNetworkReply*>()) {
        if (reply->isRunning()) {
            reply->abort();
        }
    }
}

} // namespace

UpdateManager* UpdateManager::instance()
{
    QMutexLocker locker(&g_instanceMutex);
    if (!g_instance) {
        g_instance = new UpdateManager();
    }
    return g_instance;
}

UpdateManager::UpdateManager(QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_tempDir(updatePackageFile())
    , m_changelog(new Changelog(this))
{
    // The change log is asked for before anyone shows the offer.
    connect(this, &UpdateManager::updateAvailable, this, &UpdateManager::loadChangeLog);
    connect(m_changelog, &Changelog::result, this, &UpdateManager::changeLogLoaded);
    m_restart = [](const QStringList& command) {
        QCoreApplication::quit();
        QProcess::startDetached(command.value(0), command.mid(1));
    };
    updateUrls();
}

UpdateManager::~UpdateManager()
{
    if (m_packageFile.isOpen()) {
        m_packageFile.close();
    }
}

QString UpdateManager::updatePackageFile()
{
    return AppUtils::FileSystem::getTemporaryDirectory() + QDir::separator() + QStringLiteral("UpdateMaerlune_XXXXXX");
}

QString UpdateManager::joinUrl(const QString& base, const QString& path)
{
    QString result = base;
    if (!result.endsWith(QLatin1Char('/'))) {
        result += QLatin1Char('/');
    }
    return result + (path.startsWith(QLatin1Char('/')) ? path.mid(1) : path);
}

void UpdateManager::updateUrls()
{
    QMutexLocker locker(&m_mutex);
    QSettings settings(settingsPath(), QSettings::IniFormat);
    m_setupCommand = settings.value(QStringLiteral("Updater/UpdateSetupCommand")).toString();
    const QString server = settings.value(QStringLiteral("Updater/UpdateServerUrl")).toString();
    // Without a server the addresses and file name of the last read stay in force; the setup
    // command has been replaced already.
    if (server.isEmpty()) {
        return;
    }
    m_versionUrl = joinUrl(server, settings.value(QStringLiteral("Updater/UpdateVersionUrl")).toString());
    m_downloadUrl = joinUrl(server, settings.value(QStringLiteral("Updater/UpdateDownloadUrl")).toString());
    // "srv/upd/client.deb" gives the name "client.deb". An open file is being written by a
    // download, so its name is left alone until it is closed; the signature's path follows from
    // the same name.
    const QString name = m_downloadUrl.mid(m_downloadUrl.lastIndexOf(QLatin1Char('/')) + 1);
    if (!m_packageFile.isOpen()) {
        m_packageFile.setFileName(m_tempDir.path() + QDir::separator() + name);
    }
}

void UpdateManager::checkUpdate(bool announce)
{
    QMutexLocker locker(&m_mutex);
    if (m_busy) {
        return;
    }
    updateUrls();
    if (isLinuxBaseAlt() || isLinuxOSRT()) {
        return;
    }
    if (m_versionUrl.isEmpty()) {
        KLOG_CRITICAL(log(), "Update url not set");
        return;
    }
    m_busy = true;
    QNetworkReply* reply = m_network->get(updateRequest(m_versionUrl));
    connect(
        reply, &QNetworkReply::finished, this, [this, reply, announce] { onVersionRequestFinished(reply, announce); });
}

void UpdateManager::onVersionRequestFinished(QNetworkReply* reply, bool announce)
{
    QMutexLocker locker(&m_mutex);
    reply->deleteLater();
    // Cleared before the signals, so that a slot answering them may start a download straight
    // away.
    m_busy = false;
    if (reply->error() != QNetworkReply::NoError) {
        KLOG_CRITICAL(log(), "Network error code: {}; Error text: {}", errorName(reply->error()),
            reply->errorString().toStdString());
        Q_EMIT error(reply->errorString());
        return;
    }
    const QVersionNumber version = availableVersionFrom(reply);
    // Emitted for an unreadable version as well, then with an empty string; the offer below needs
    // a newer version, and a null one compares as older.
    Q_EMIT availableVersionLoaded(version.toString());
    if (announce && isCurrentVersionOutOfDate(version)) {
        Q_EMIT updateAvailable(version.toString());
    }
}

void UpdateManager::checkUpdateDaily(bool announce)
{
    QMutexLocker locker(&m_mutex);
    auto* settings = GuiApplicationSettings::instance();
    const QDate last = settings->value(QStringLiteral("Updater/LastUpdateDate")).toDate();
    const QDate today = QDate::currentDate();
    // An unset date counts as never checked. Last 3 May, today 4 May gives 1 and checks; the same
    // day gives 0, and a date in the future a negative number, so neither checks.
    if (!last.isValid() || last.daysTo(today) > 0) {
        // Noted before the request goes out: a check that fails still counts for the day.
        settings->setValue(QStringLiteral("Updater/LastUpdateDate"), today);
        checkUpdate(announce);
    }
    settings->sync();
}

QVersionNumber UpdateManager::versionFromText(const QString& text)
{
    // "PROJECT_VERSION = 2.4.1" gives 2.4.1; the equals sign needs white space on both sides, and
    // at most four numbers are taken, so 1.2.3.4.5 gives 1.2.3.4.
    QRegExp expression(QStringLiteral("PROJECT_VERSION\\s+=\\s+(\\d+(\\.\\d+){0,3})"));
    if (expression.indexIn(text) < 0) {
        return {};
    }
    return QVersionNumber::fromString(expression.cap(1));
}

QVersionNumber UpdateManager::availableVersionFrom(QNetworkReply* reply)
{
    QMutexLocker locker(&m_mutex);
    QByteArray bytes = reply ? reply->readAll() : QByteArray();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0) {
        bytes.truncate(nul);
    }
    // Overwrites the earlier version also when nothing could be read, so availableVersion() is
    // null after an unusable answer.
    m_availableVersion = versionFromText(QString::fromUtf8(bytes).trimmed());
    return m_availableVersion;
}

QVersionNumber UpdateManager::availableVersion() const
{
    QMutexLocker locker(&m_mutex);
    return m_availableVersion;
}

bool UpdateManager::isCurrentVersionOutOfDate(const QVersionNumber& available) const
{
    const QVersionNumber current = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    KLOG_DEBUG(log(), "================= VERSION RECEIVED FROM SERVER ==================================");
    KLOG_DEBUG(log(), "Avaliable version: {} Current version: {}", available.toString().toStdString(),
        current.toString().toStdString());
    KLOG_DEBUG(log(), "{}", std::string(81, '='));
    // Compared number by number: 2.9.0 is older than 2.10.0. A missing part counts as lower than a
    // zero, so 2.1 is older than 2.1.0.
    return QVersionNumber::compare(current, available) < 0;
}

bool UpdateManager::isLinuxOSRT() const
{
    return QSysInfo::productType() == QLatin1String("os-rt");
}

bool UpdateManager::isLinuxBaseAlt() const
{
    return QSysInfo::productType() == QLatin1String("altlinux");
}

void UpdateManager::downloadUpdate()
{
    QMutexLocker locker(&m_mutex);
    if (m_busy) {
        return;
    }
    // A signature left from an earlier download never vouches for this one.
    QFile::remove(signatureFilePath());
    // Opening for writing empties a package left by an earlier download. m_busy is still false
    // here, so a failure leaves the manager free for another try.
    if (m_packageFile.fileName().isEmpty() || !m_packageFile.open(QIODevice::WriteOnly)) {
        const QString text = tr("Can`t open file %1").arg(m_packageFile.fileName());
        KLOG_INFO(log(), "{}", text.toStdString());
        Q_EMIT error(text);
        return;
    }
    m_packageStream.setDevice(&m_packageFile);
    m_busy = true;
    QNetworkReply* reply = m_network->get(updateRequest(m_downloadUrl));
    connect(reply, &QNetworkReply::readyRead, this, &UpdateManager::onReadyRead);
    connect(reply, &QNetworkReply::downloadProgress, this, &UpdateManager::updateDownloading);
    connect(reply, &QNetworkReply::finished, this, &UpdateManager::onDownloadUpdateRequestFinished);
}

void UpdateManager::onReadyRead()
{
    QMutexLocker locker(&m_mutex);
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply) {
        KLOG_CRITICAL(log(), "Input argument 'reply' is not valid! Get sender object failed!");
        return;
    }
    const QByteArray bytes = reply->readAll();
    // Raw, because the stream's own operators would put a length before each block and the package
    // would no longer match its signature.
    m_packageStream.writeRawData(bytes.constData(), bytes.size());
}

// Callers have already scheduled the reply's deletion; it stays valid until control returns to the
// event loop.
void UpdateManager::failDownload(QNetworkReply* reply)
{
    m_busy = false;
    KLOG_CRITICAL(
        log(), "Network error code: {}; Error text: {}", errorName(reply->error()), reply->errorString().toStdString());
    Q_EMIT error(reply->errorString());
}

void UpdateManager::onDownloadUpdateRequestFinished()
{
    QMutexLocker locker(&m_mutex);
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply) {
        KLOG_CRITICAL(log(), "Input argument 'reply' is not valid! Get sender object failed!");
        return;
    }
    reply->deleteLater();
    if (reply->bytesAvailable() > 0) {
        const QByteArray bytes = reply->readAll();
        m_packageStream.writeRawData(bytes.constData(), bytes.size());
    }
    // Closed before the error test, so that a failed download also leaves the file free to be
    // opened or renamed; close() writes out what is still buffered for verifyPackage.
    m_packageStream.setDevice(nullptr);
    m_packageFile.close();
    if (reply->error() != QNetworkReply::NoError) {
        failDownload(reply);
        return;
    }
    // The package's signature lies beside it on the server; the manager stays busy until it is in.
    QNetworkReply* signature = m_network->get(updateRequest(m_downloadUrl + QStringLiteral(".sig")));
    connect(signature, &QNetworkReply::finished, this, [this, signature] { onSignatureRequestFinished(signature); });
}

void UpdateManager::onSignatureRequestFinished(QNetworkReply* reply)
{
    QMutexLocker locker(&m_mutex);
    reply->deleteLater();
    // A cancel ends in error() and not in updateDownloaded(); other failures of this request still
    // report the package as downloaded.
    if (reply->error() == QNetworkReply::OperationCanceledError) {
        failDownload(reply);
        return;
    }
    if (reply->error() == QNetworkReply::NoError) {
        // Closed at the end of this block, so the signature is on disk before updateDownloaded()
        // lets a slot call acceptUpdate.
        QFile file(signatureFilePath());
        if (file.open(QIODevice::WriteOnly)) {
            file.write(reply->readAll());
        }
    } else {
        // Without signature the package will be refused by acceptUpdate.
        KLOG_CRITICAL(log(), "Download of the update signature failed: {}", reply->errorString().toStdString());
    }
    m_busy = false;
    Q_EMIT updateDownloaded();
}

QString UpdateManager::trustedKeyPath()
{
    return QCoreApplication::applicationDirPath() + QDir::separator() + QStringLiteral("update-signing-key.pem");
}

bool UpdateManager::verifyPackage(const QString& packagePath, const QString& signaturePath, const QString& keyPath)
{
    QFile keyFile(keyPath);
    QFile signatureFile(signaturePath);
    QFile package(packagePath);
    if (!keyFile.open(QIODevice::ReadOnly) || !signatureFile.open(QIODevice::ReadOnly)
        || !package.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray keyText = keyFile.readAll();
    const QByteArray signature = signatureFile.readAll();
    if (signature.isEmpty()) {
        return false;
    }
    // The BIO reads keyText in place without a copy, so the array must outlive it.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(keyText.constData(), keyText.size()), BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr, EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1) {
        return false;
    }
    while (!package.atEnd()) {
        // Blocks of 65536 bytes: a package of 150000 is read as 65536, 65536 and 18928. An empty
        // block before the end is a read error and would otherwise repeat for ever.
        const QByteArray block = package.read(1 << 16);
        if (block.isEmpty() || EVP_DigestVerifyUpdate(context.get(), block.constData(), size_t(block.size())) != 1) {
            return false;
        }
    }
    // 1 is a match, 0 a mismatch and a negative value another error, so the result must be
    // compared and not used as a truth value.
    return EVP_DigestVerifyFinal(
               context.get(), reinterpret_cast<const unsigned char*>(signature.constData()), size_t(signature.size()))
        == 1;
}

QStringList UpdateManager::setupCommandLine(const QString& setupCommand, const QString& packagePath)
{
    // Split first and filled in after, so a path with spaces stays one argument: "install %1" with
    // "/tmp/a b.deb" gives two parts.
    QStringList parts = QProcess::splitCommand(setupCommand);
    for (QString& part : parts) {
        part.replace(QStringLiteral("%1"), packagePath);
    }
    return parts;
}

QStringList UpdateManager::restartCommandLine(const QStringList& arguments)
{
    // Entry 0, the program, is replaced by the command run on the host; the rest is passed on,
    // including "--flatpak", so the next restart can take this branch too.
    if (arguments.contains(QStringLiteral("--flatpak"))) {
        return QStringList { QStringLiteral("flatpak-spawn"), QStringLiteral("--host"),
            QStringLiteral("--directory=/bin"), QStringLiteral("flatpak"), QStringLiteral("run"),
            QStringLiteral("com.Kestrune.Maerlune") }
        + arguments.mid(1);
    }
    return arguments;
}

void UpdateManager::setRestartHandler(std::function<void(const QStringList&)> handler)
{
    // Looked up when the setup command finishes, so it may be set until then; an empty function
    // would throw there.
    m_restart = std::move(handler);
}

bool UpdateManager::acceptUpdate()
{
    QMutexLocker locker(&m_mutex);
    const QString package = m_packageFile.fileName();
    if (package.isEmpty() || !QFile::exists(package)) {
        return false;
    }
    if (!verifyPackage(package, signatureFilePath(), trustedKeyPath())) {
        KLOG_CRITICAL(log(), "The update package '{}' failed verification and is not run!", package.toStdString());
        return false;
    }
    const QStringList command = setupCommandLine(m_setupCommand, package);
    if (command.isEmpty()) {
        KLOG_CRITICAL(log(), "No setup command for the update package!");
        return false;
    }
    auto* process = new QProcess(this);
    connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this, [this, process] {
        process->deleteLater();
        m_restart(restartCommandLine(QCoreApplication::arguments()));
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError processError) {
        if (processError != QProcess::FailedToStart) {
            return;
        }
        // The process will never report finished: say so, so the window does not wait for ever.
        const QString text = tr("The setup command could not be started: %1").arg(process->errorString());
        KLOG_CRITICAL(log(), "{}", text.toStdString());
        process->deleteLater();
        Q_EMIT error(text);
    });
    // first() needs a non-empty list, checked above. The true below means only that the start was
    // asked for; a failed start is reported through error().
    process->start(command.first(), command.mid(1), QIODevice::ReadWrite);
    return true;
}

void UpdateManager::cancel()
{
    QMutexLocker locker(&m_mutex);
    if (!m_busy) {
        return;
    }
    // Each aborted reply's handler runs in here, under the recursive lock, so listeners get
    // error() for a cancelled request as for a failed one.
    abortAll(m_network);
    m_changelog->cancel();
    m_busy = false;
}

void UpdateManager::loadChangeLog()
{
    QMutexLocker locker(&m_mutex);
    // Starts over at the user's locale and clears an earlier cancel.
    m_changelog->download();
}
