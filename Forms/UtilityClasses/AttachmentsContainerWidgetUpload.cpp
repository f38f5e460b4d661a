// The attachment strip: adding attachments, uploading local files, and taking drops.

#include "Forms/UtilityClasses/AttachmentsContainerWidget.h"

#include "Forms/UtilityClasses/TallAttachmentWidget.h"

#include "Agent/Connection/XIMSSActiveSession.h"
#include "Agent/Connection/XIMSSUrls.h"
#include "Agent/Modules/Storage/UploadManager.h"
#include "Agent/XIMSSAgent.h"
#include "Forms/UtilityClasses/TransferActions.h"
#include "Mail/Archiving/EmailAttachment.h"
#include "Mail/EMail.h"
#include "Mail/MailClipboard.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailManager.h"
#include "Storage/StorageFileDirItem.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/StringUtils.h"

#include <LibAssertion/ArgumentWarning.h>
#include <LibAssertion/Assert.h>
#include <LibUi/PopupMenu.h>
#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtWidgets/QAction>

using Kestrune::Mail::EMail;
using Kestrune::Mail::MIME;
using Kestrune::Mail::MimeCollection;

namespace {
// This format carries one MIME part together with the mailbox and UID of its mail; the next one
// carries a list of mails. The two are tested separately, and a mail drop also needs
// m_canAcceptEmailDrops.
const QString MimeFullFormat = QStringLiteral("application/maerlune-mime-full");
const QString EmailShallowFormat = QStringLiteral("application/maerlune-email-shallow");
} // namespace

// Checks the file, then creates a manager that transfers it and a tile that shows it, and ties the
// two through signals. The return value is the running manager, or nullptr when nothing was
// started, which covers a duplicate as well as an error. What happens after the start is handled
// by onUploadCompleted, onUploadException, onUploadStopped and onUploadRepeat.
UploadManager* AttachmentsContainerWidget::startFileUpload(
    const QString& filePath, QSharedPointer<EmailAttachment> attachment, bool isInline)
{
    if (filePath.isEmpty()) {
        LibAssertion::warnInputArgument("filePath", "': empty!");
        return nullptr;
    }
    if (!m_agent) {
        qWarning().noquote() << QStringLiteral("Internal field '%1': nullptr!").arg(QStringLiteral("_agent"));
        return nullptr;
    }
    // Forward slashes throughout matter twice later: the duplicate checks compare paths as plain
    // strings, and onUploadCompleted cuts the file name off after the last slash.
    const QString path = QDir::fromNativeSeparators(filePath);
    const QFileInfo info(path);
    const QString fileName = info.fileName();
    const QString title = tr("Attachments");
    // A folder (or anything else that is not a file) cannot be sent; it is reported like a missing file.
    if (!info.exists() || !info.isFile()) {
        const QString text = fileName.isEmpty() ? tr("Failed to upload the file")
                                                : tr("Failed to upload the file \"%1\"").arg(fileName);
        qWarning().noquote() << text;
        Q_EMIT noticeRequested(title, text, true);
        return nullptr;
    }
    if (info.size() <= 0) {
        const QString text = fileName.isEmpty() ? tr("Zero-byte file can not be attached")
                                                : tr("Zero-byte file \"%1\" can not be attached ").arg(fileName);
        qWarning().noquote() << text;
        Q_EMIT noticeRequested(title, text, false);
        return nullptr;
    }
    // A path counts as taken while it is finished, in m_uploads, or still pending, in
    // m_pendingUploads. An upload that failed with an exception stays pending, so adding the same
    // file again is refused until its tile is repeated or goes away.
    for (const UploadAttachment& upload : qAsConst(m_uploads)) {
        if (upload.sourceFilePath == path) {
            qInfo() << "We're already uploading this file.";
            return nullptr;
        }
    }
    for (auto it = m_pendingUploads.cbegin(); it != m_pendingUploads.cend(); ++it) {
        if (it.key()->localPath() == path) {
            qInfo() << "We're already uploading this file";
            return nullptr;
        }
    }

    auto* manager = new UploadManager(m_agent->getConnectionInfo(), nullptr, m_agent->activeSession()->networkAccess());
    manager->setLocalPath(path);
    TallAttachmentWidget* tile = attachment ? new TallAttachmentWidget(path, attachment, this)
                                            : new TallAttachmentWidget(path, info.size(), this);
    connect(tile, &TallAttachmentWidget::transferCancelled, manager, &UploadManager::stop);
    // The tile can be destroyed while a connection still refers to it. The QPointer then turns
    // null, which onUploadRepeat tests, where a raw pointer would dangle.
    const QPointer<TallAttachmentWidget> guarded(tile);
    connect(tile, &TallAttachmentWidget::transferRepeat, this, [this, guarded]() { onUploadRepeat(guarded); });
    // The tile is the context object here, so Qt drops the connection when the tile is destroyed
    // and the raw capture is not used after that.
    connect(manager, &UploadManager::updateProgress, tile,
        [tile](qint64 sent, qint64 total) { tile->updateProgress(qulonglong(sent), qulonglong(total)); });
    connect(manager, &UploadManager::stopped, tile, &TallAttachmentWidget::onStopped);
    // The signal does not carry isInline, so the lambda adds it. Passing the strip as context
    // object matters too: it lets sender() inside onUploadCompleted return the manager.
    connect(
        manager, &UploadManager::complete, this, [this, isInline](const QString& uploadId, const QString& localPath) {
            onUploadCompleted(uploadId, localPath, isInline);
        });
    connect(manager, &UploadManager::exceptionReceived, this, &AttachmentsContainerWidget::onUploadException);
    connect(manager, &UploadManager::stopped, this, &AttachmentsContainerWidget::onUploadStopped);

    // The manager enters m_pendingUploads only after a successful start, so a failed one has no
    // entry to take back, just the two objects to dispose of.
    if (!manager->start()) {
        qWarning().noquote() << QStringLiteral("Failed to start upload for '%1'.").arg(path);
        delete manager;
        tile->deleteLater();
        return nullptr;
    }
    // This entry is how the handlers get from the signalling manager to its tile. Completion and
    // stop take it out; an exception leaves it in, because a repeat needs the pair.
    m_pendingUploads.insert(manager, tile);
    insertTile(tile);
    updateGui();
    // Every upload is listed in the file-transfer history too.
    if (const auto& listed = TransferActions::instance().uploadStarted)
        listed(m_agent, manager);
    return manager;
}

// Writes the attachment's decoded data to a temporary file and passes that path to the other
// overload, as a manager uploads from a local path. An attachment without data bytes passes the
// write, since 0 bytes written equals size 0, but is then refused there as a zero-byte file, and
// the temporary file is removed.
UploadManager* AttachmentsContainerWidget::startFileUpload(QSharedPointer<EmailAttachment> attachment)
{
    // Each assertion is followed by an ordinary test of the same condition, so the method still
    // leaves before the pointer is used if Assert returns.
    LibAssertion::Assert(
        !attachment.isNull(), "!attachment.isNull()", "Attachment cannot be null!", LIBASSERTION_LOCATION);
    if (attachment.isNull())
        return nullptr;
    LibAssertion::Assert(
        !attachment->isNull(), "!attachment->isNull()", "Attachment data cannot be null!", LIBASSERTION_LOCATION);
    if (attachment->isNull())
        return nullptr;
    LibAssertion::Assert(m_agent != nullptr, "_agent", "Agent must be initialized!", LIBASSERTION_LOCATION);
    if (!m_agent)
        return nullptr;

    // The name comes from a mail: it only ever names a new file inside the private
    // temporary folder, never a path, and never an existing file.
    const QString folder = AppUtils::FileSystem::getTemporaryDirectory();
    const QString baseName = attachment->name().isEmpty()
        ? QStringLiteral("email-attachment")
        : AppUtils::FileSystem::sanitizeAsFilename(attachment->name());
    const QByteArray data = decodedData(attachment->data());
    QString path;
    // NewOnly makes open fail when the file already exists, so a name taken between choosing and
    // creating it leads to another candidate instead of an overwrite. The limit of 100 ends the
    // loop when opening fails for a lasting reason, such as a folder that cannot be written.
    for (int attempt = 0; attempt < 100 && path.isEmpty(); ++attempt) {
        const QString candidate = AppUtils::FileSystem::downloadFilepath(QDir(folder), baseName);
        QFile file(candidate);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        // A short write or the error value -1 both differ from the data size. The partial file is
        // deleted, and no other name is tried.
        if (file.write(data) != data.size()) {
            file.close();
            file.remove();
            qWarning().noquote() << QStringLiteral("Failed to save data to disk (%1)").arg(candidate);
            return nullptr;
        }
        // The QFile goes out of scope at the end of this pass and closes, which flushes its buffer
        // before startFileUpload measures the file.
        path = candidate;
    }
    if (path.isEmpty()) {
        qWarning().noquote()
            << QStringLiteral("Failed to save data to disk (%1)").arg(folder + QLatin1Char('/') + baseName);
        return nullptr;
    }
    // Recorded before the upload starts, so the path is already known as a temporary copy when a
    // handler or the failure branch below asks for its removal.
    m_temporaryFiles.insert(path);
    UploadManager* manager = startFileUpload(path, attachment, false);
    if (!manager)
        removeTemporaryFile(path);
    return manager;
}

// Turns a pending upload into a finished one: the tile moves from m_pendingUploads to m_uploads,
// from which the MIME parts are built on sending. It relies on sender(), so it works only when
// reached through a manager's signal.
void AttachmentsContainerWidget::onUploadCompleted(
    const QString& uploadId, const QString& sourceFilePath, bool isInline)
{
    auto* manager = qobject_cast<UploadManager*>(sender());
    if (!manager) {
        qWarning().noquote()
            << QStringLiteral("QObject::sender() object is not of type '%1'!").arg(QStringLiteral("UploadManager"));
        return;
    }
    // Taking the entry rather than reading it means that a second signal from the same manager
    // finds no tile and ends here.
    TallAttachmentWidget* tile = m_pendingUploads.take(manager);
    if (!tile) {
        qWarning().noquote() << QStringLiteral("No matching '%1' object for '%2' key!")
                                    .arg(QStringLiteral("TallAttachmentWidget"), QStringLiteral("UploadManager"));
        return;
    }
    // The manager is still emitting the signal that led here, so it must outlive this call;
    // deleteLater postpones the deletion to the event loop.
    manager->deleteLater();
    UploadAttachment upload;
    upload.uploadId = uploadId;
    upload.sourceFilePath = sourceFilePath;
    // For "/tmp/report.pdf" the last slash is at index 4, so the name starts at 5: "report.pdf".
    // Without a slash, lastIndexOf gives -1 and the whole string is kept.
    upload.fileName = sourceFilePath.mid(sourceFilePath.lastIndexOf(QLatin1Char('/')) + 1);
    if (m_agent)
        upload.viewUrl = XIMSS::Urls::inlineViewFileUrl(m_agent->getConnectionInfo(), uploadId);
    upload.size = tile->fileSize();
    upload.isInline = isInline;
    m_uploads.insert(tile, upload);
    // The server holds the data now; a copy written for the upload is no longer needed.
    removeTemporaryFile(sourceFilePath);
    // Only the tile is hidden. The record stays in m_uploads, so an inline file is still sent with
    // the mail.
    if (isInline)
        tile->hide();
    // An earlier failure may have left Delete and Repeat in the menu, so it is emptied before the
    // regular actions are added.
    tile->menu()->removeAllActions();
    createMenu(tile, true);
    updateGui();
    tile->setStatus(TallAttachmentWidget::Ready);
    Q_EMIT attachmentsChanged();
}

void AttachmentsContainerWidget::onUploadException(const QString& errorText)
{
    auto* manager = qobject_cast<UploadManager*>(sender());
    if (!manager) {
        qWarning() << "Invalid sender for this slot!";
        return;
    }
    // The entry is read, not taken: onUploadRepeat looks the manager up by its tile and starts the
    // same object again.
    TallAttachmentWidget* tile = m_pendingUploads.value(manager);
    if (!tile) {
        qWarning() << "Widget for uploader" << manager << "doesn't exist!";
        return;
    }
    tile->setErrorDescription(errorText);
    tile->setStatus(TallAttachmentWidget::Error);
    tile->menu()->removeAllActions();
    const QPointer<TallAttachmentWidget> guarded(tile);
    connect(tile->menu()->createAction(tr("Delete")), &QAction::triggered, this,
        [this, guarded]() { onDeleteActionClicked(guarded); });
    connect(tile->menu()->createAction(tr("Repeat")), &QAction::triggered, this,
        [this, guarded]() { onUploadRepeat(guarded); });
    // Counts failures that have not been restarted. An exception takes it from 0 to 1, and a
    // repeat that starts brings it back to 0.
    ++m_errorCount;
    updateGui();
    Q_EMIT attachmentsChanged();
}

// Reached from the tile's own repeat signal and from the Repeat menu action. The map is keyed by
// manager, so the tile has to be searched for among the values.
void AttachmentsContainerWidget::onUploadRepeat(QPointer<TallAttachmentWidget> tile)
{
    if (!tile) {
        qCritical() << "Uploader or attachment widget not exist!";
        return;
    }
    // Starting may report synchronously; walk a copy.
    const auto pending = m_pendingUploads;
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        if (it.value() != tile)
            continue;
        // A repeat that does not start (one already running) leaves the count alone.
        if (!it.key()->start())
            continue;
        --m_errorCount;
        updateGui();
        Q_EMIT attachmentsChanged();
    }
}

// A stopped upload disappears from the strip, unlike a failed one, whose tile stays for a repeat.
// The tile's own onStopped was connected earlier and so runs before this slot.
void AttachmentsContainerWidget::onUploadStopped()
{
    auto* manager = qobject_cast<UploadManager*>(sender());
    TallAttachmentWidget* tile = manager ? m_pendingUploads.take(manager) : nullptr;
    if (!tile) {
        qCritical() << "Uploader or attachment widget not exist!";
        return;
    }
    removeTemporaryFile(manager->localPath());
    manager->deleteLater();
    removeAttachmentWidget(tile);
}

void AttachmentsContainerWidget::setCopyMimeAttachments(const MimeCollection& parts)
{
    if (isLocalFileMime()) {
        // The local mail archive is not available in this build; its attachments stay behind.
        qWarning() << "No such attachment exists in database!";
    } else if (isXimssFileMime()) {
        addCopyMimeAttachments(parts, m_uid, m_mailbox);
    }
}

// Adds parts of an existing mail without uploading them; mailbox and UID are stored with each part
// so that it can be referred to on sending. Three passes build different tiles: files and links,
// embedded messages, and calendar parts. UID 0 is accepted, negative values are not.
void AttachmentsContainerWidget::addCopyMimeAttachments(const MimeCollection& parts, int uid, const QString& mailbox)
{
    LibAssertion::Assert(uid >= 0, "uid >= 0", "UID must be greater or equal to zero!", LIBASSERTION_LOCATION);
    if (uid < 0)
        return;
    // Inline parts get a hidden tile, because the tile is the key under which m_copyMimes keeps
    // the part for sending.
    const auto record = [&](TallAttachmentWidget* tile, const MIME& part) {
        createMenu(tile, true);
        m_copyMimes.insert(tile, CopyMimeAttachment(mailbox, uid, part));
        if (part.isInline())
            tile->hide();
    };
    MimeCollection files = parts.get([](const MIME& part) {
        // Links follow below; taking them here as well would show them twice.
        if (part.isEmail() || part.subtype() == MimeSubtype::AttachmentLink)
            return false;
        // A part with a Content-ID may be referenced from the HTML body, so it is taken even if it
        // is marked neither as attachment nor as inline.
        return part.isAttachment() || part.isInline() || !part.contentID().isEmpty();
    });
    files += parts.get(MimeSubtype::AttachmentLink);
    for (const MIME& part : qAsConst(files))
        record(createWidget(part.fileName(), int(part.estimatedSize())), part);
    for (const MIME& part : parts.get(MimeType::Message, MimeSubtype::Rfc822)) {
        const auto mail = EMail::makeFromXML(valueAsText(part), m_mailbox, m_uid);
        // An embedded message from which no mail can be made gets neither tile nor record.
        if (mail)
            record(createWidget(mail, int(part.estimatedSize())), part);
    }
    // The tile shows this fixed name, whatever the part is called. On sending,
    // copyMimesWithMailbox passes calendar parts on as they are instead of wrapping them as
    // copies.
    for (const MIME& part : parts.get(MimeType::Text, MimeSubtype::Calendar))
        record(createWidget(QStringLiteral("meeting.ics"), int(part.estimatedSize())), part);
    Q_EMIT attachmentsChanged();
    updateGui();
}

void AttachmentsContainerWidget::addCopyMimeAttachment(MIME part, int uid, const QString& mailbox)
{
    addCopyMimeAttachments(MimeCollection { part }, uid, mailbox);
}

// The file is already on the server, so no manager is involved: its path, name and size are
// recorded, and createStorageMimeAttachments later builds a part from them.
void AttachmentsContainerWidget::startFileUploadFromStorage(StorageFileDirItem* item)
{
    if (!item) {
        LibAssertion::warnInputArgument("item", "' equal nullptr!");
        return;
    }
    TallAttachmentWidget* tile = createWidget(item->name(), int(item->size()));
    m_storageFiles.insert(tile, StorageAttachment { item->fullName(), item->name(), item->size() });
    tile->menu()->removeAllActions();
    createMenu(tile, true);
    updateGui();
}

void AttachmentsContainerWidget::setForwardedEmails(const QList<QSharedPointer<EMail>>& mails)
{
    for (const auto& mail : mails) {
        if (!mail)
            continue;
        TallAttachmentWidget* tile = createWidget(mail, mail->size());
        createMenu(tile, true);
        m_forwardedEmails.insert(tile, mail);
        // The lambda holds a shared pointer, which keeps the mail alive for as long as the
        // connection exists.
        connect(tile, &TallAttachmentWidget::clicked, this, [this, mail]() { Q_EMIT emailOpenRequested(mail); });
    }
    updateGui();
}

// For a file that is already uploaded: the record goes straight into m_uploads without a pending
// stage, and its source path then counts in the duplicate check.
TallAttachmentWidget* AttachmentsContainerWidget::createWidget(const UploadAttachment& upload)
{
    TallAttachmentWidget* tile = createWidget(upload.fileName, int(upload.size));
    m_uploads.insert(tile, upload);
    updateGui();
    return tile;
}

QList<QSharedPointer<EMail>> AttachmentsContainerWidget::mailsFromMimeData(const QMimeData& data) const
{
    if (!m_agent) {
        qWarning().noquote() << QStringLiteral("Internal field '%1': nullptr!").arg(QStringLiteral("_agent"));
        return {};
    }
    MailManager* mailManager = MailManager::of(m_agent);
    if (!mailManager) {
        qWarning().noquote() << QStringLiteral("Scope variable '%1': nullptr!").arg(QStringLiteral("MailManager"));
        return {};
    }
    MailDbProvider table(mailManager->getDbEngine());
    return Kestrune::Mail::DecodeEmails(data.data(EmailShallowFormat), Kestrune::Mail::EmailFormat::Shallow, table);
}

// Decides by the first format that matches and changes nothing in the strip. One mail that is null
// or has UID -1 refuses the whole drag, as does one URL that is not a local file of at least one
// byte.
bool AttachmentsContainerWidget::canAcceptMimeData(const QMimeData& data) const
{
    if (data.hasFormat(MimeFullFormat))
        return true;
    if (data.hasFormat(EmailShallowFormat)) {
        if (!m_canAcceptEmailDrops)
            return false;
        const auto mails = mailsFromMimeData(data);
        for (const auto& mail : mails)
            if (!mail || mail->uid() == -1)
                return false;
        return true;
    }
    const auto urls = data.urls();
    for (const QUrl& url : urls) {
        const QFileInfo info(url.toLocalFile());
        if (url.toLocalFile().isEmpty() || !info.isFile() || info.size() < 1)
            return false;
    }
    return true;
}

// Unlike the check on entering, this goes through all three kinds of content, so data offered in
// several formats can add attachments from each. Unusable mails and folders are skipped one by
// one, and the rest is still added.
bool AttachmentsContainerWidget::tryAcceptMimeData(const QMimeData& data)
{
    bool accepted = false;
    if (data.hasFormat(MimeFullFormat)) {
        // The decoded tuple holds the mailbox, the UID and the part, in that order, while
        // addCopyMimeAttachment takes them in reverse.
        const auto decoded = Kestrune::Mail::DecodeMime(data.data(MimeFullFormat), Kestrune::Mail::MimeFormat::Full);
        const MIME& part = std::get<2>(decoded);
        if (!part.isNull()) {
            addCopyMimeAttachment(part, std::get<1>(decoded), std::get<0>(decoded));
            accepted = true;
        }
    }
    if (data.hasFormat(EmailShallowFormat) && m_canAcceptEmailDrops) {
        const auto mails = mailsFromMimeData(data);
        for (const auto& mail : mails) {
            if (!mail || mail->uid() == -1)
                continue;
            TallAttachmentWidget* tile = createWidget(mail, mail->size());
            createMenu(tile, true);
            m_forwardedEmails.insert(tile, mail);
        }
        updateGui();
        accepted = true;
    }
    const auto urls = data.urls();
    for (const QUrl& url : urls) {
        const QString path = url.toLocalFile();
        // Only files: a dropped folder is not sent as if it were one.
        if (!path.isEmpty() && QFileInfo(path).isFile()) {
            startFileUpload(path, {}, false);
            accepted = true;
        }
    }
    return accepted;
}

// Ignoring the event here makes Qt withhold the later move and drop events for this drag, so
// dropEvent follows only for data accepted at this point.
void AttachmentsContainerWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData() && canAcceptMimeData(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void AttachmentsContainerWidget::dropEvent(QDropEvent* event)
{
    if (event->mimeData() && tryAcceptMimeData(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}
