/*
 * Lets the user mail a comment with system information and, if wanted, the logs, from the stored
 * account. The constructor opens the accounts database and looks the account up; without it
 * sending stays disabled. A click on send packs the logs and starts the uploads. m_uploads holds
 * those still running, and the handler that empties it calls sendEmail, which hands m_submission
 * to the launcher. The end of that transaction closes the dialog. One single-shot timer watches
 * over both stages, and signals on the dialog's event loop drive the whole sequence.
 */
#include "ReportSenterDialog.h"

#include "CheckBoxStyle.h"
#include "TolvaneRunner/EnvironmentInfo/MaerluneInfo.h"
#include "TolvaneRunner/EnvironmentInfo/OSInfo.h"
#include "TolvaneRunner/EnvironmentInfo/ScreenDeviceInfo.h"
#include "TolvaneRunner/Utils/GZArchiver.h"
#include "ui_ReportSenterDialog.h"

#include "Agent/AgentManager.h"
#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Agent/Connection/TransactionLauncher.h"
#include "Agent/DatabaseDir.h"
#include "Agent/Modules/Storage/UploadManager.h"
#include "Database/ErrorInfo.h"
#include "Logging/LoggerRegistry.h"
#include "Mail/EMail.h"
#include "Mail/MIME.h"
#include "Mail/MailTransactions.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/Version.h"

#include <LibAssertion/ArgumentWarning.h>
#include <LibAssertion/Assert.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryFile>

namespace {

// Counted in QString's UTF-16 units, so a character outside the basic plane, such as many emoji,
// takes two.
constexpr int MaxCommentLength = 5000;
// The pattern in isOwnArchiveName spells out this prefix and suffix again. Change them together,
// or leftover archives are no longer recognised and pile up in the temporary folder.
const QString ArchivePrefix = QStringLiteral("logs-");
const QString ArchiveSuffix = QStringLiteral(".tar.gz");

// The logs sent to support: regular files of the log folder itself. A symbolic link there (or
// anything whose real path is elsewhere) would get any file the user may read packed and mailed.
QList<QFileInfo> logFiles()
{
    const QDir folder(DATABASE_DIR);
    const QString root = folder.canonicalPath();
    QList<QFileInfo> files;
    // canonicalPath() is empty when the folder does not exist; there are no logs then.
    if (root.isEmpty()) {
        return files;
    }
    for (const QFileInfo& file :
        folder.entryInfoList({ QStringLiteral("*.log") }, QDir::Files | QDir::NoSymLinks, QDir::Name)) {
        // Both sides of the comparison are resolved paths, so a log folder that is itself reached
        // through a link still matches its own files.
        if (file.isFile() && !file.isSymLink() && QFileInfo(file.canonicalFilePath()).absolutePath() == root) {
            files << file;
        }
    }
    return files;
}

} // namespace

ReportSenterDialog::ReportSenterDialog(ApplicationArguments arguments, ITolvaneAuditor* auditor, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui_ReportSenterDialog>())
    , m_arguments(std::move(arguments))
    , m_auditor(auditor)
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    enableGui(false);
    auto* checkBoxStyle = new CheckBoxStyle;
    // QWidget::setStyle does not take ownership; as a child of the check box the style is deleted
    // along with it.
    checkBoxStyle->setParent(m_ui->cbSendLogs);
    m_ui->cbSendLogs->setStyle(checkBoxStyle);
    m_ui->pushButtonYes->setObjectName(QStringLiteral("buttonPrimary"));
    m_ui->pushButtonNo->setObjectName(QStringLiteral("buttonSecondary"));

    // A failure does not stop the dialog from opening: the user sees it with sending disabled, and
    // the details are in the log.
    if (!tryInitDb()) {
        qCritical() << "Init database failed!";
    }
    // This switches the send button on with everything else, so the account check has to come
    // after it.
    enableGui(true);
    if (!isAccountReady()) {
        // Without the account nothing can be sent; "Cancel" stays.
        m_ui->pushButtonYes->setEnabled(false);
    }

    connect(m_ui->pushButtonYes, &QPushButton::clicked, this, &ReportSenterDialog::onSendClicked);
    connect(m_ui->pushButtonNo, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->plainTextEdit, &QPlainTextEdit::textChanged, this, &ReportSenterDialog::updateGui);
    connect(m_ui->cbSendLogs, &QCheckBox::stateChanged, this, &ReportSenterDialog::updateGui);

    m_timeLimit.setSingleShot(true);
    m_timeLimit.setInterval(int(DefaultTimeLimit.count()));
    connect(&m_timeLimit, &QTimer::timeout, this, &ReportSenterDialog::onTimeLimit);

    // Done before this dialog has made an archive, so its own is not among the files removed.
    removeOldArchives(AppUtils::FileSystem::getTemporaryDirectory());
}

ReportSenterDialog::~ReportSenterDialog()
{
    // Order matters. The launcher was given a raw pointer to the mail in m_submission, so it is
    // deleted before the mail, and both uploads and launcher are gone before the database
    // connection is closed.
    qDeleteAll(m_uploads);
    m_uploads.clear();
    delete m_launcher;
    m_launcher = nullptr;
    m_submission.reset();
    if (m_database.isValid()) {
        // removeDatabase expects that no QSqlDatabase object still refers to the connection, or Qt
        // warns that it is in use. So the name is saved first, then the member is replaced by an
        // empty object.
        const QString name = m_database.connectionName();
        m_database.close();
        m_database = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
}

bool ReportSenterDialog::isOwnArchiveName(const QString& fileName)
{
    // "logs-" + "-" + six random letters or digits + ".tar.gz", as QTemporaryFile makes them.
    static const QRegularExpression own(QStringLiteral("^logs--[A-Za-z0-9]{6}\\.tar\\.gz$"));
    // The anchors make the whole name count: "logs--aB3x9Z.tar.gz" matches, while
    // "logs-aB3x9Z.tar.gz" and "my-logs--aB3x9Z.tar.gz" do not.
    return own.match(fileName).hasMatch();
}

void ReportSenterDialog::removeOldArchives(const QString& folder)
{
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& file : files) {
        // The temporary folder is shared with other programs, so a file is deleted only if it is a
        // regular one and its name fits exactly. Subfolders are not searched.
        if (!file.isFile() || file.isSymLink() || !isOwnArchiveName(file.fileName())) {
            continue;
        }
        if (!QFile::remove(file.filePath())) {
            qCritical().noquote() << "Remove file with path '" + file.filePath() + "' failed!";
        }
    }
}

void ReportSenterDialog::enableGui(bool enable)
{
    m_ui->plainTextEdit->setEnabled(enable);
    m_ui->pushButtonYes->setEnabled(enable);
    m_ui->pushButtonNo->setEnabled(enable);
    m_ui->cbSendLogs->setEnabled(enable);
}

void ReportSenterDialog::updateGui()
{
    // Either a comment or the logs is enough. Runs after each change of the two inputs, and after
    // a timeout to correct what enableGui(true) has switched on.
    const bool somethingToSend = !m_ui->plainTextEdit->toPlainText().isEmpty() || m_ui->cbSendLogs->isChecked();
    m_ui->pushButtonYes->setEnabled(isAccountReady() && somethingToSend);
}

bool ReportSenterDialog::tryInitDb()
{
    if (!AppUtils::FileSystem::tryCreateDirIfNotExists(DATABASE_DIR)) {
        qCritical().noquote() << "Create database dir '" + DATABASE_DIR + "' failed!";
        return false;
    }
    m_database = AgentManager::createDbConnection(m_auditor, DATABASE_DIR, QStringLiteral("accounts"));
    if (!m_database.open()) {
        qCritical().noquote() << "Open database failed!" << DBErrorInfo(m_database.lastError()).toQString();
        return false;
    }
    AgentConnectionDbProvider table(m_database);
    if (!table.prepare()) {
        qCritical().noquote() << "Prepare agent provider failed!" << DBErrorInfo(table.lastError()).toQString();
        return false;
    }
    const auto record = table.selectBy(m_arguments.domain(), m_arguments.login());
    if (!record) {
        qCritical().noquote() << "Get agent by domain '" + m_arguments.domain() + "' and '" + m_arguments.login()
                + "' failed!";
        return false;
    }
    // Set only after every step above has worked, so an early return leaves neither an account nor
    // a launcher behind. A connection opened before such a return is closed by the destructor.
    m_info = record;
    m_launcher = new TransactionLauncher(m_info, m_database, this);
    connect(m_launcher, &TransactionLauncher::finished, this, [this]() { onTransactionFinished(m_submission.get()); });
    return true;
}

void ReportSenterDialog::onSendClicked()
{
    if (!isAccountReady()) {
        return;
    }
    // Keeps a second click from starting another round while this one runs.
    enableGui(false);
    // After a timeout the user may send again; without this the attachments of the previous
    // attempt would be added a second time.
    m_finishedUploads.clear();
    m_timeLimit.start();
    if (!m_ui->cbSendLogs->isChecked()) {
        sendEmail();
        return;
    }
    const QList<QFileInfo> files = logFiles();
    QTemporaryFile archive(AppUtils::FileSystem::getTemporaryFilePathTemplate(ArchivePrefix, ArchiveSuffix));
    // The QTemporaryFile only reserves a unique name. The file must outlive this function, since
    // the uploads go on after it returns; sendEmail deletes it.
    archive.setAutoRemove(false);
    if (archive.open()) {
        m_archivePath = archive.fileName();
        archive.close();
    }
    // Writes out buffered log lines first, so that the newest ones are in the archive.
    Kestrune::LoggerRegistry::instance()->flush();
    const bool packed = !m_archivePath.isEmpty() && GZArchiver::tryCompress(files, m_archivePath, -1);

    QStringList toUpload;
    if (packed) {
        toUpload << m_archivePath;
    } else {
        // When packing fails, the log files are uploaded one by one instead. A file may have
        // vanished since it was listed, so each is checked again.
        for (const QFileInfo& file : files) {
            if (QFileInfo::exists(file.filePath())) {
                toUpload << file.filePath();
            } else {
                qWarning().noquote() << file.fileName() << "doesn't exist!";
            }
        }
    }
    for (const QString& path : toUpload) {
        UploadManager* upload = prepareUploader(path);
        LIB_ASSERT(upload, "uploader");
        if (!upload) {
            continue;
        }
        if (!upload->start()) {
            // An upload that cannot start counts as failed: its attachment is dropped.
            qWarning().noquote() << "Upload of" << path << "could not start!";
            finishUpload(upload);
            continue;
        }
    }
    // Nothing is uploading, because there were no files or none could start, so no handler will
    // come to send the mail. Otherwise the end of the last upload does it.
    if (m_uploads.isEmpty()) {
        sendEmail();
    }
}

UploadManager* ReportSenterDialog::prepareUploader(const QString& filePath)
{
    if (filePath.isEmpty()) {
        LibAssertion::warnInputArgument("filePath", "' is empty!");
        return nullptr;
    }
    auto* upload = new UploadManager(m_info, this);
    // Connected before the caller starts the upload, so that no signal is missed.
    connect(upload, &UploadManager::complete, this, &ReportSenterDialog::onUploadCompleted);
    connect(upload, qOverload<const QString&>(&UploadManager::exceptionReceived), this,
        &ReportSenterDialog::onUploadException);
    upload->setLocalPath(filePath);
    m_uploads.append(upload);
    return upload;
}

bool ReportSenterDialog::finishUpload(UploadManager* upload)
{
    // Only an upload still in m_uploads can be finished, and only once. Handlers return on false,
    // so a late or repeated signal cannot add an attachment or send the mail twice.
    if (!upload || !m_uploads.removeOne(upload)) {
        return false;
    }
    upload->disconnect(this);
    // The upload may be in the middle of emitting the signal that led here, so it is deleted
    // later, from the event loop.
    upload->deleteLater();
    return true;
}

void ReportSenterDialog::onUploadCompleted(const QString& uploadId, const QString& localPath)
{
    qDebug().noquote() << Q_FUNC_INFO << uploadId;
    if (!finishUpload(qobject_cast<UploadManager*>(sender()))) {
        return;
    }
    // Only the last part of the path names the attachment: "/tmp/logs--aB3x9Z.tar.gz" becomes
    // "logs--aB3x9Z.tar.gz".
    m_finishedUploads.append(UploadFileInfo { uploadId, localPath.section(QLatin1Char('/'), -1) });
    if (m_uploads.isEmpty()) {
        sendEmail();
    }
}

void ReportSenterDialog::onUploadException(const QString& error)
{
    qDebug().noquote() << Q_FUNC_INFO << error;
    // A failed upload is only taken off the list, never added to m_finishedUploads: the report
    // goes out without that file.
    if (!finishUpload(qobject_cast<UploadManager*>(sender()))) {
        return;
    }
    if (m_uploads.isEmpty()) {
        sendEmail();
    }
}

void ReportSenterDialog::onTimeLimit()
{
    if (!m_uploads.isEmpty()) {
        qCritical() << "Uploading the logs took too long! The report goes without the files still uploading.";
        // A copy, because finishUpload removes entries from m_uploads during the loop.
        const QList<UploadManager*> running = m_uploads;
        for (UploadManager* upload : running) {
            // Disconnected before stop(), so that a signal raised while stopping cannot reach the
            // handlers and send the mail from inside the loop.
            upload->disconnect(this);
            upload->stop();
            finishUpload(upload);
        }
        // The timer is single-shot and has run out, so the mail gets a full interval of its own.
        // When the uploads end in time it is not restarted, and the mail has what is left of the
        // first one.
        m_timeLimit.start();
        sendEmail();
        return;
    }
    if (m_submission) {
        qCritical() << "The server did not answer the report in time!";
        // A new launcher drops the request; the user may send again or cancel.
        m_launcher->disconnect(this);
        m_launcher->deleteLater();
        m_launcher = new TransactionLauncher(m_info, m_database, this);
        connect(
            m_launcher, &TransactionLauncher::finished, this, [this]() { onTransactionFinished(m_submission.get()); });
        m_submission.reset();
        enableGui(true);
        updateGui();
    }
}

void ReportSenterDialog::sendEmail()
{
    // The archive is needed only for the upload. The path is also set when packing failed, so that
    // unfinished file is removed here too.
    if (!m_archivePath.isEmpty()) {
        if (!QFile::remove(m_archivePath)) {
            qWarning().noquote() << "Remove file '" + m_archivePath + "' failed!";
        }
        m_archivePath.clear();
    }
    using namespace Kestrune::Mail;
    auto email = QSharedPointer<EMail>::create();
    email->setSubject(
        QStringLiteral("Maerlune %1 %2 | %3")
            .arg(Kestrune::applicationVersion(), Kestrune::toQString(m_arguments.reportType()), m_info->getServer()));
    email->setFrom(Address(m_info->getUserName(), m_info->getRealName()));
    email->setTo(AddressCollection(QVector<Address> { Address(supportEmailAddress(), QString()) }));
    // The text part is appended before the files, with the system information ahead of the user's
    // comment.
    const QString body = gatherSystemInformation() + userComment();
    email->appendMime(MIME::asData(MimeType::Text, MimeSubtype::Plain, body.toUtf8(), QStringLiteral("utf-8")));
    for (const UploadFileInfo& upload : qAsConst(m_finishedUploads)) {
        email->appendMime(MIME::asFile(upload.uploadId, upload.fileName));
    }
    if (m_arguments.reportType() == Kestrune::ReportType::Crash) {
        email->setPriority(1);
    }
    // Kept in a member because the launcher works with the raw pointer after this function has
    // returned.
    m_submission = std::make_unique<tran_SubmitMail>(email, false, false, false, nullptr, nullptr);
    m_launcher->start(m_submission.get());
}

void ReportSenterDialog::onTransactionFinished(Transaction* transaction)
{
    // The connected lambdas pass the current m_submission, so a finish without a mail under way
    // arrives as null and is ignored.
    if (!transaction || transaction != m_submission.get()) {
        return;
    }
    // Otherwise onTimeLimit could still fire and treat the answered mail as unanswered.
    m_timeLimit.stop();
    if (!transaction->isSuccess()) {
        qCritical().noquote() << "Sending the report failed!" << transaction->responseCode()
                              << transaction->responseText();
        m_failure = transaction->responseText().isEmpty()
            ? QCoreApplication::translate("TolvaneRunner", "The server could not be reached.")
            : transaction->responseText();
        // Nothing was mailed: the dialog does not close as if it had been.
        QMetaObject::invokeMethod(
            this, [this]() { done(NotSent); }, Qt::QueuedConnection);
        return;
    }
    // Queued, so that the dialog closes only after the launcher's signal has returned.
    QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
}

QString ReportSenterDialog::userComment() const
{
    const QString text = m_ui->plainTextEdit->toPlainText();
    // Without a comment the heading is left out as well.
    if (text.isEmpty()) {
        return QString();
    }
    return QStringLiteral("User Comment:\n  %1").arg(text.left(MaxCommentLength));
}

QString ReportSenterDialog::gatherSystemInformation()
{
    // Each block ends with a blank line, so the comment that follows starts apart from the screen
    // data.
    const QString separator = QStringLiteral("\n");
    return OSInfo(QStringLiteral("System Information:")).collect().join(separator) + QStringLiteral("\n\n")
        + MaerluneInfo(QStringLiteral("Program Information:")).collect().join(separator) + QStringLiteral("\n\n")
        + ScreenDeviceInfo(QStringLiteral("Screen Information:")).collect().join(separator) + QStringLiteral("\n\n");
}

QString ReportSenterDialog::supportEmailAddress()
{
    // An installation can redirect reports through LogsUploadEmail in the [Logs] section of the
    // settings.ini beside the executable; the built-in address is used only when that key is
    // absent.
    const QSettings settings(
        QCoreApplication::applicationDirPath() + QStringLiteral("/settings.ini"), QSettings::IniFormat);
    return settings.value(QStringLiteral("Logs/LogsUploadEmail"), QStringLiteral("maerlune-support@kestrune.com"))
        .toString();
}
