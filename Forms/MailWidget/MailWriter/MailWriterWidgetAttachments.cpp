// Attachments of the composer window: files chosen, dropped or pasted, pictures inserted
// into the body as inline parts, and the files of a replied message on request.

#include "Forms/MailWidget/MailWriter/MailWriterWidget.h"

#include "Forms/UtilityClasses/AttachStorageWidget.h"
#include "RichTextEdit/RichTextEdit.h"

#include "Agent/Connection/XIMSSUrls.h"
#include "Agent/Modules/Storage/UploadManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/FileDialogs.h"
#include "Forms/UtilityClasses/AttachmentsContainerWidget.h"
#include "Storage/StorageFileDirItem.h"
#include "Utils/FileSystemUtils.h"
#include "VCardHandler.h"

#include <LibUi/ContextMenuIcon.h>
#include <LibUi/PopupMenu.h>
#include <LibUi/ToolbarButton.h>

#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QFutureWatcher>
#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>

// Gathers files from the menu, drops and pastes and hands them to _attachmentsContainer, which
// starts the uploads. Ordinary files pass through addAttachment, which waits for a connection if
// the account is not yet authorized. Pictures for the body take another path: they upload at once,
// and only when the upload completes is an image put into the editor, because its address is built
// from the upload's id. Callbacks that can run later hold the container or the editor in a
// QPointer and do nothing once it is gone.
void MailWriterWidget::setContextMenuForAttachments()
{
    LibUi::ToolbarButton* button = ui->toolButtonAttachments;
    button->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    button->setMenuHorizontalPosition(LibUi::AbstractButton::MenuHorizontalPosition::Center);
    button->setMenuButtonDecorative(true);
    LibUi::PopupMenu* menu = button->menu();
    using LibFontAwesome::Glyph;
    connect(menu->createAction(tr("Local Computer"), LibUi::MakeContextMenuIcon(Glyph(0xE163))), &QAction::triggered,
        this, &MailWriterWidget::onAttachLocal);
    connect(menu->createAction(tr("File Storage"), LibUi::MakeContextMenuIcon(Glyph(0xF0C2))), &QAction::triggered,
        this, &MailWriterWidget::onAttachStorage);
    if (VCardHandler::Instance().hasHandlerInstalled()) {
        connect(menu->createAction(tr("Contact"), LibUi::MakeContextMenuIcon(Glyph(0xF007))), &QAction::triggered, this,
            [this] {
                // The contacts module saves the chosen cards as files; they are attached once written.
                auto* watcher = new QFutureWatcher<QStringList>(this);
                // Connected before setFuture(), so that a future which finishes quickly cannot
                // signal before anyone listens. The watcher is a child of this window, so closing
                // the window first also ends the callback.
                connect(watcher, &QFutureWatcher<QStringList>::finished, this, [this, watcher] {
                    // Deferred, because this slot runs inside the watcher's own signal and still
                    // reads the result below. The count is checked because result() needs at least
                    // one result to return.
                    watcher->deleteLater();
                    if (!watcher->isCanceled() && watcher->future().resultCount() > 0)
                        addAttachments(watcher->result());
                });
                watcher->setFuture(VCardHandler::Instance().saveToFile(*this));
            });
    }
}

void MailWriterWidget::onAttachLocal()
{
    const QStringList paths = getSelectedFiles(this, QString());
    if (!paths.isEmpty()) {
        addAttachments(paths);
    }
}

void MailWriterWidget::onAttachStorage()
{
    AttachStorageWidget picker(_agent, nullptr);
    // Sharing a file as a link needs the storage's public links, which this client does not
    // compose yet: the picker offers copies only.
    picker.setLinksAttachEnabled(false);
    if (picker.exec() != QDialog::Accepted) {
        return;
    }
    bool added = false;
    // Folders, null entries and items without a name are skipped one by one, so a mixed selection
    // still attaches its files. The area is refreshed once after the loop, and only if something
    // was started.
    for (StorageFileDirItem* item : picker.getSelectedItems()) {
        if (!item || item->fullName().isEmpty() || item->isDir()) {
            continue;
        }
        _attachmentsContainer->startFileUploadFromStorage(item);
        added = true;
    }
    if (added) {
        updateAttachmentArea();
    }
}

// Records the path in every case, then either starts the upload or waits for the agent's connected
// signal. Without an agent the path is only recorded and the area refreshed.
void MailWriterWidget::addAttachment(const QString& path)
{
    _attachmentPaths << path;
    if (_agent && _agent->state() == Kestrune::Environment::XIMSSAgent::Authorized) {
        _attachmentsContainer->startFileUpload(path, nullptr, false);
    } else if (_agent) {
        // Held until the account is connected; each new connection offers it again, and the
        // area refuses what it already holds.
        QPointer<AttachmentsContainerWidget> container = _attachmentsContainer;
        // The container is captured as a QPointer and the path by value, since this may run long
        // after the call has returned. Using this window as context drops the connection when the
        // window is destroyed.
        connect(_agent, &Kestrune::Environment::XIMSSAgent::connected, this, [container, path] {
            if (container)
                container->startFileUpload(path, nullptr, false);
        });
    }
    updateAttachmentArea();
}

void MailWriterWidget::addAttachments(const QStringList& paths)
{
    for (const QString& path : paths) {
        addAttachment(path);
    }
}

// Uploads with the last argument true, where addAttachment passes false. Nothing appears in the
// body until complete arrives, and a null upload or agent ends the method without inserting
// anything.
void MailWriterWidget::insertImage(const QString& path)
{
    UploadManager* upload = _attachmentsContainer->startFileUpload(path, nullptr, true);
    if (!upload || !_agent) {
        return;
    }
    // Taken now and captured by value, so the address is built with the connection the upload was
    // started on.
    const auto connection = _agent->getConnectionInfo();
    QPointer<RichTextEdit> editor = ui->richTextEdit;
    connect(upload, &UploadManager::complete, this, [editor, connection](const QString& uploadId, const QString&) {
        if (editor) {
            editor->insertImg(XIMSS::Urls::inlineViewFileUrl(connection, uploadId));
        }
    });
}

void MailWriterWidget::pasteImage(const QByteArray& data)
{
    // A pasted picture lives in the private temporary folder only until it is uploaded.
    const QString path = AppUtils::FileSystem::getTemporaryFilePath(
        AppUtils::FileSystem::getTemporaryFilePathTemplate(QStringLiteral("pastedImage"), QStringLiteral(".png")),
        data);
    if (path.isEmpty()) {
        qWarning() << "Failed to keep the pasted image for its upload";
        return;
    }
    UploadManager* upload = _attachmentsContainer->startFileUpload(path, nullptr, true);
    if (!upload || !_agent) {
        // No upload will signal on this path, so the temporary file has to be removed here.
        QFile::remove(path);
        return;
    }
    const auto connection = _agent->getConnectionInfo();
    QPointer<RichTextEdit> editor = ui->richTextEdit;
    connect(
        upload, &UploadManager::complete, this, [editor, connection, path](const QString& uploadId, const QString&) {
            // The file goes first and regardless of the editor, so a closed editor does not leave
            // it behind. The two connections below do the same for an upload that fails or is
            // stopped.
            QFile::remove(path);
            if (editor) {
                editor->insertImg(XIMSS::Urls::inlineViewFileUrl(connection, uploadId));
            }
        });
    connect(upload, &UploadManager::exceptionReceived, this, [path]() { QFile::remove(path); });
    connect(upload, &UploadManager::stopped, this, [path]() { QFile::remove(path); });
}

void MailWriterWidget::pasteFile(const QString& path)
{
    addAttachments({ path });
}

void MailWriterWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // An enter event that is not accepted brings no drop, so this test decides whether dropEvent
    // is reached at all.
    if (_attachmentsContainer->canAcceptMimeData(*event->mimeData())) {
        event->acceptProposedAction();
    }
}

void MailWriterWidget::dropEvent(QDropEvent* event)
{
    // The container takes the dropped data itself, without addAttachment, so the area has to be
    // refreshed here.
    if (_attachmentsContainer->tryAcceptMimeData(*event->mimeData())) {
        event->acceptProposedAction();
        updateAttachmentArea();
    }
}
