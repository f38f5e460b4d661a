// Attachments of the composer window: files chosen, dropped or pasted, pictures inserted
// into the body as inline parts, and the files of a replied message on request.

#include "MailWidget/MailWriter/MailWriterWidget.h"

#include "MailWidget/RichTextEdit/RichTextEdit.h"

#include "Agent/Connection/XIMSSUrls.h"
#include "Agent/Modules/Storage/UploadManager.h"
#include "Agent/XIMSSAgent.h"
#include "UtilityClasses/AttachmentsContainerWidget.h"
#include "Utils/FileSystemUtils.h"

#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QToolButton>

void MailWriterWidget::setContextMenuForAttachments()
{
    ui->toolButtonAttachments->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    connect(ui->toolButtonAttachments, &QToolButton::clicked, this, [this]() {
        const QStringList paths = QFileDialog::getOpenFileNames(this, tr("Attach files"));
        if (!paths.isEmpty()) {
            addAttachments(paths);
        }
    });
}

void MailWriterWidget::addAttachments(const QStringList& paths)
{
    _attachmentPaths += paths;
    for (const QString& path : paths) {
        _attachmentsContainer->startFileUpload(path, nullptr, false);
    }
    updateAttachmentArea();
}

void MailWriterWidget::insertImage(const QString& path)
{
    UploadManager* upload = _attachmentsContainer->startFileUpload(path, nullptr, true);
    if (!upload || !_agent) {
        return;
    }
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
        QFile::remove(path);
        return;
    }
    const auto connection = _agent->getConnectionInfo();
    QPointer<RichTextEdit> editor = ui->richTextEdit;
    connect(
        upload, &UploadManager::complete, this, [editor, connection, path](const QString& uploadId, const QString&) {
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
    if (_attachmentsContainer->canAcceptMimeData(*event->mimeData())) {
        event->acceptProposedAction();
    }
}

void MailWriterWidget::dropEvent(QDropEvent* event)
{
    if (_attachmentsContainer->tryAcceptMimeData(*event->mimeData())) {
        event->acceptProposedAction();
        updateAttachmentArea();
    }
}
