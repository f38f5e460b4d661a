// Saving, source, redirect and recall in the e-mail action menu.

#include "Forms/MailWidget/EmailMenu.h"
#include "Forms/MailWidget/EmailSaveFileName.h"
#include "Forms/MailWidget/MailRedirectSelectorDialog.h"
#include "Forms/MailWidget/MailWriter/MailWriterWidget.h"

#include "Forms/UtilityClasses/StyledMessageBox.h"

#include "Agent/Connection/XIMSSUrls.h"
#include "Agent/Modules/Storage/HttpFileDownloader.h"
#include "Agent/XIMSSAgent.h"
#include "Application/FileDialogs.h"
#include "CallsGui/FileTransfer/FileTransferHistoryWidget.h"
#include "Mail/EmailCommandRedirect.h"
#include "Mail/EmailCommandSend.h"
#include "Mail/MailManager.h"
#include "Mail/MailSettings.h"
#include "Mail/RecallMail.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Types/Mail/Mailbox.h"
#include "Utils/FileSystemUtils.h"

#include <LibAssertion/Assert.h>

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>

using Kestrune::Environment::ACLType;
using Kestrune::Mail::EMail;

// Fetches one message's raw source into the file at path and returns before the download has
// finished, so the caller must settle on a path first. The action decides what follows completion:
// saving passes 0 and leaves the file alone, viewing the source passes 1 and has it opened.
// Without an email or a connection nothing is started.
void EmailMenu::downloadEmailSource(
    const QString& path, QSharedPointer<XIMSSConnectionInfo> connection, QSharedPointer<EMail> email, int action)
{
    if (!email || !connection) {
        return;
    }
    const QUrl url = XIMSS::Urls::internetMessageUrl(
        connection, Kestrune::Mail::Mailbox::fetchViewName(email->getMailboxName()), email->uid());
    auto* downloader = new HttpFileDownloader();
    downloader->setTargetFilePath(path, 0);
    downloader->setDownloadUrl(url);
    // The downloader keeps itself until the download ends; with action 1 the file then
    // opens in the desktop's application for it.
    connect(downloader, &HttpFileDownloader::complete, downloader, [downloader, path, action]() {
        if (action == 1) {
            AppUtils::FileSystem::osOpenFile(path);
        }
        downloader->deleteLater();
    });
    // Stopping and failing must release the downloader just as completing does. deleteLater is
    // used because the object is still inside its own signal when the handler runs.
    connect(downloader, &HttpFileDownloader::stopped, downloader, &QObject::deleteLater);
    connect(downloader, &HttpFileDownloader::exceptionReceived, downloader, [downloader](const QString& text) {
        qWarning().noquote() << "Downloading the message source failed:" << text;
        downloader->deleteLater();
    });
    // A start that returns false is cleaned up here directly, as no ending signal can be counted
    // on for a download that never began. The history must not receive the deleted object, hence
    // the early return.
    if (!downloader->start()) {
        delete downloader;
        return;
    }
    // Listed in the file-transfer history, which reports its failures; the downloader keeps
    // itself and opens the file above, so the history neither deletes nor opens it.
    FileTransferHistoryWidget::instance()->addDownload(downloader, DownloadOnly, false);
}

// Saves the selected messages as .eml files. A single message gets a file dialog with a name
// proposed from its subject; several share one chosen folder and are named without further
// questions. Cancelling either dialog saves nothing.
void EmailMenu::onEmailSave()
{
    if (_emails.isEmpty()) {
        return;
    }
    LIB_ASSERT(_agent, "_agent");
    const auto connection = _agent ? _agent->getConnectionInfo() : nullptr;
    if (!connection) {
        return;
    }
    if (_emails.size() == 1) {
        const auto email = _emails.first();
        if (!email) {
            return;
        }
        const QString chosen
            = getSaveFileName(parentWidget(), tr("Save email"), EmailSaveFileName::fromSubject(email->getSubject()));
        if (chosen.isEmpty()) {
            return;
        }
        // A typed "report" becomes "report.eml", which then differs from the chosen path and
        // triggers the check below; "report.EML" already counts as suffixed and is used as it
        // stands.
        QString path = EmailSaveFileName::withEmlSuffix(chosen);
        // The dialog asked about replacing the file the user chose; a name made longer by
        // the suffix was never shown, so an existing file of that name is kept.
        if (path != chosen && QFileInfo::exists(path)) {
            const QFileInfo info(path);
            path = EmailSaveFileName::reserveFreePath(info.absoluteDir(), info.fileName());
            if (path.isEmpty()) {
                return;
            }
        }
        downloadEmailSource(path, connection, email, 0);
        return;
    }
    const QString folder = getSaveDirectory(parentWidget(), tr("Save emails"), QDir::homePath());
    if (folder.isEmpty()) {
        return;
    }
    const QDir directory(folder);
    for (const auto& email : std::as_const(_emails)) {
        if (!email) {
            continue;
        }
        // Reserving creates the empty file at once, before the download has written anything. Two
        // messages with the subject "Plan" therefore get "Plan.eml" and "Plan (1).eml" instead of
        // both picking the first name.
        const QString path
            = EmailSaveFileName::reserveFreePath(directory, EmailSaveFileName::fromSubject(email->getSubject()));
        // A name that can't be reserved costs only that message; the rest of the selection is
        // still saved.
        if (path.isEmpty()) {
            continue;
        }
        downloadEmailSource(path, connection, email, 0);
    }
}

void EmailMenu::onEmailOpenInternetMessage()
{
    if (_emails.isEmpty()) {
        return;
    }
    // The temporary file ends in .txt so that the desktop treats the source as plain text when
    // action 1 opens it, and not as a mail message.
    const QString path = AppUtils::FileSystem::getTemporaryFilePath(
        AppUtils::FileSystem::getTemporaryFilePathTemplate(QStringLiteral("im"), QStringLiteral(".txt")), QByteArray());
    LIB_ASSERT(_agent, "_agent");
    const auto connection = _agent ? _agent->getConnectionInfo() : nullptr;
    if (!connection || path.isEmpty()) {
        return;
    }
    for (const auto& email : std::as_const(_emails)) {
        if (email) {
            downloadEmailSource(path, connection, email, 1);
        }
    }
}

// Sends the selection on to recipients picked in one dialog, with a separate command for each
// message and the same recipient list for all of them. Several messages need a confirmation first,
// where No is the default.
void EmailMenu::onEmailRedirect()
{
    if (_emails.isEmpty()) {
        return;
    }
    if (_emails.size() > 1) {
        const int answer = StyledMessageBox::question(parentWidget(), tr("Redirecting E-mail(s)"),
            tr("You have selected %n E-mails\nAre you sure you want to redirect them?", nullptr, _emails.size()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            return;
        }
    }
    MailRedirectSelectorDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QStringList recipients = dialog.getEmailsList();
    if (recipients.isEmpty()) {
        return;
    }
    LIB_ASSERT(_agent, "_agent");
    MailManager* manager = _agent ? MailManager::of(_agent) : nullptr;
    if (!manager) {
        return;
    }
    for (const auto& email : std::as_const(_emails)) {
        if (!email) {
            continue;
        }
        auto* command = manager->createEmailCommandT<EmailCommandRedirect>(email);
        if (!command) {
            continue;
        }
        command->setRecipients(recipients);
        // Without a folder of that name there is no right to check; the redirect itself
        // needs none, so the message is only not marked.
        const auto folder = manager->getMailbox(email->getMailboxName());
        command->setMarkRedirected(folder && folder->sharedRights().testFlag(ACLType::Write));
        command->exec();
    }
}

// Recalls the first selected message only. The recall either opens in a writer window for editing,
// or is built, stored and sent straight away.
void EmailMenu::onRecallEmail()
{
    if (_emails.isEmpty() || !_emails.first()) {
        return;
    }
    const auto email = _emails.first();
    // "Recall" cannot be undone: Enter does not choose it, the user has to.
    const int answer = StyledMessageBox::question(parentWidget(), tr("Recall email?"),
        tr("Are you sure you want to recall the email?\nAll recipients will have this email deleted."), tr("Edit"),
        tr("Recall"), tr("Cancel"), 2, 2);
    // The answer is the button's position: 0 is Edit, 1 is Recall, 2 is Cancel. The default and
    // escape arguments of the question are both 2, so Enter and Escape land on Cancel.
    if (answer == 0) {
        MailWriterWidget* writer = MailWriterWidget::createMailWriterWidget(nullptr);
        writer->setNew(QString());
        writer->setRecallMessageId(email->getMessageId());
        writer->setAddressTo(email->getTo());
        writer->setSubject(QStringLiteral("Recall: %1").arg(email->getSubject()));
        writer->show();
        return;
    }
    if (answer != 1) {
        return;
    }
    LIB_ASSERT(_agent, "_agent");
    if (!_agent) {
        return;
    }
    const auto request = Kestrune::Mail::RecallMail::createEmail(email, _agent);
    MailManager* manager = MailManager::of(_agent);
    if (!request || !manager) {
        return;
    }
    const auto settings = manager->getSettings();
    auto* command = settings ? manager->createEmailCommandT<EmailCommandSend>(request) : nullptr;
    // The request goes into the local database before it is sent, and a failure to store it stops
    // the sending.
    if (!manager->storeMailLocalFor(request, settings ? settings->getSentboxName() : QString(), command)) {
        qWarning() << "Failed to save E-mail to local database!";
        return;
    }
    command->exec();
}
