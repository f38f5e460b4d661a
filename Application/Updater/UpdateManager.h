#pragma once

#include <QDataStream>
#include <QFile>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVersionNumber>

#include <functional>

class Changelog;
class QNetworkAccessManager;
class QNetworkReply;

/// Finds a newer version of the client on the update server (the "Updater" group of
/// "settings.ini" beside the program), downloads its package with a detached signature,
/// verifies it against the installation's trusted key, hands it to the setup command and
/// restarts the client when that command has finished.
///
/// The trusted key is the PEM public key "update-signing-key.pem" beside the program; the
/// signature ("<package URL>.sig" on the server) is a SHA-256 signature of the whole package
/// by that key. Without key, without signature or with a signature that does not check out,
/// the package is refused.
class UpdateManager : public QObject
{
    Q_OBJECT

public:
    static UpdateManager* instance();
    /// A manager of its own (tests); instance() is the process's one.
    explicit UpdateManager(QObject* parent = nullptr);
    ~UpdateManager() override;

    void checkUpdate(bool announce);
    /// checkUpdate at most once per calendar day ("Updater/LastUpdateDate").
    void checkUpdateDaily(bool announce);
    QVersionNumber availableVersion() const;
    void downloadUpdate();
    /// Verifies the downloaded package and starts the setup command; false when there is no
    /// package, it fails verification or there is no setup command.
    bool acceptUpdate();
    /// Aborts a running check or download, and the change log's download.
    void cancel();

    void updateUrls();
    QString updatePackageFile();
    QVersionNumber availableVersionFrom(QNetworkReply* reply);
    bool isCurrentVersionOutOfDate(const QVersionNumber& available) const;
    bool isLinuxOSRT() const;
    bool isLinuxBaseAlt() const;

    QString versionUrl() const { return m_versionUrl; }
    QString downloadUrl() const { return m_downloadUrl; }
    QString packageFilePath() const { return m_packageFile.fileName(); }

    /// "base/path" with exactly one "/" between them.
    static QString joinUrl(const QString& base, const QString& path);
    /// The version of a version file's text; null without "PROJECT_VERSION = x.y.z".
    static QVersionNumber versionFromText(const QString& text);
    /// The setup command split into program and arguments, "%1" replaced by @p packagePath.
    static QStringList setupCommandLine(const QString& setupCommand, const QString& packagePath);
    /// The program and arguments that restart the client started with @p arguments.
    static QStringList restartCommandLine(const QStringList& arguments);
    /// Whether @p signature is a valid SHA-256 signature of the file @p packagePath by the
    /// PEM public key in @p keyPath. Any failure is false.
    static bool verifyPackage(const QString& packagePath, const QString& signaturePath, const QString& keyPath);
    /// The trusted key: "update-signing-key.pem" beside the program.
    static QString trustedKeyPath();

    /// What runs when the setup command has finished; by default the client quits and starts
    /// again (restartCommandLine of its own arguments).
    void setRestartHandler(std::function<void(const QStringList&)> handler);

public Q_SLOTS:
    void onDownloadUpdateRequestFinished();
    void loadChangeLog();
    void onReadyRead();

Q_SIGNALS:
    void updateAvailable(const QString& version);
    void availableVersionLoaded(const QString& version);
    void updateDownloaded();
    void updateDownloading(qint64 bytesReceived, qint64 bytesTotal);
    void changeLogLoaded(const QString& changelog);
    void error(const QString& text);

private:
    void onVersionRequestFinished(QNetworkReply* reply, bool announce);
    void onSignatureRequestFinished(QNetworkReply* reply);
    void failDownload(QNetworkReply* reply);
    QString signatureFilePath() const { return m_packageFile.fileName() + QStringLiteral(".sig"); }

    mutable QRecursiveMutex m_mutex;
    bool m_busy = false;
    QString m_versionUrl;
    QString m_downloadUrl;
    QString m_setupCommand;
    QVersionNumber m_availableVersion;
    QNetworkAccessManager* m_network;
    QTemporaryDir m_tempDir;
    QFile m_packageFile;
    QDataStream m_packageStream;
    Changelog* m_changelog;
    std::function<void(const QStringList&)> m_restart;
};
