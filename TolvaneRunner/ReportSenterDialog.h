#pragma once

#include "ApplicationArguments.h"

#include <QDialog>
#include <QList>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>

class ITolvaneAuditor;
class Transaction;
class TransactionLauncher;
class UploadManager;
class XIMSSConnectionInfo;
class Ui_ReportSenterDialog;

/// An upload that finished: the server's upload id and the file's name.
struct UploadFileInfo
{
    QString uploadId;
    QString fileName;
};

/// The tool's window: the user writes a comment and chooses whether the client's log files go
/// along; "Send" packs the logs, uploads them over the account's stored session and submits a
/// report mail to the support address, then the dialog closes.
///
/// The account comes from the accounts database (server and login of the arguments); without
/// it "Send" stays disabled. A send has an overall time limit: past it, uploads still running are
/// dropped and the mail goes without them, and a submission still unanswered is given up with
/// the controls usable again, so the window never stays disabled.
class ReportSenterDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds DefaultTimeLimit { 180000 };
    /// The dialog's result when the server refused the report or could not be reached: nothing
    /// was mailed (failureText() says why). Accepted means the report was mailed.
    static constexpr int NotSent = 2;

    ReportSenterDialog(ApplicationArguments arguments, ITolvaneAuditor* auditor, QWidget* parent);
    ~ReportSenterDialog() override;

    /// Why the last send failed; empty while none has.
    QString failureText() const { return m_failure; }
    /// Whether the account was found in the accounts database.
    bool isAccountReady() const { return !m_info.isNull(); }
    void setTimeLimit(std::chrono::milliseconds limit) { m_timeLimit.setInterval(int(limit.count())); }

    /// The support address: "Logs/LogsUploadEmail" of "settings.ini" in the program's folder.
    static QString supportEmailAddress();
    /// The three information blocks of the report's body.
    static QString gatherSystemInformation();
    /// Removes the archives of earlier runs: files named like this tool's archives directly in
    /// @p folder; nothing else, and nothing in subfolders.
    static void removeOldArchives(const QString& folder);
    /// Whether @p fileName is the name of one of this tool's archives.
    static bool isOwnArchiveName(const QString& fileName);

public Q_SLOTS:
    void updateGui();
    void onUploadCompleted(const QString& uploadId, const QString& localPath);
    void onUploadException(const QString& error);

private:
    void onSendClicked();
    void onTransactionFinished(Transaction* transaction);
    void onTimeLimit();
    void enableGui(bool enable);
    bool tryInitDb();
    UploadManager* prepareUploader(const QString& filePath);
    void sendEmail();
    QString userComment() const;
    /// Removes @p upload from the running list and deletes it later; false when it was not there.
    bool finishUpload(UploadManager* upload);

    std::unique_ptr<Ui_ReportSenterDialog> m_ui;
    ApplicationArguments m_arguments;
    ITolvaneAuditor* m_auditor = nullptr;
    QString m_failure;
    QSqlDatabase m_database;
    QSharedPointer<XIMSSConnectionInfo> m_info;
    TransactionLauncher* m_launcher = nullptr;
    QList<UploadManager*> m_uploads;
    QList<UploadFileInfo> m_finishedUploads;
    QString m_archivePath;
    std::unique_ptr<Transaction> m_submission;
    QTimer m_timeLimit;
};
