// The attachment strip: the MIME parts of the item being sent or saved, with the large
// uploads of a mail moved into the file storage and sent as links.

#include "Forms/UtilityClasses/AttachmentsContainerWidget.h"

#include "Forms/UtilityClasses/TallAttachmentWidget.h"

#include "Agent/XIMSSAgent.h"
#include "Mail/EMail.h"
#include "Storage/StorageCommands.h"
#include "Storage/StorageManager.h"
#include "Utils/StringUtils.h"

#include <LibAssertion/Assert.h>
#include <LibCore/Promise.h>
#include <QtCore/QDebug>
#include <QtCore/QFileInfo>

using Kestrune::Mail::EMail;
using Kestrune::Mail::MIME;

namespace {
/// The folder of the file storage that receives large attachments.
const QString LargeAttachmentsFolder = QStringLiteral("private/settings/imFiles");
} // namespace

QVector<MIME> AttachmentsContainerWidget::createUploadMimeAttachments() const
{
    QVector<MIME> parts;
    for (auto it = m_uploads.cbegin(); it != m_uploads.cend(); ++it) {
        const auto mail = it.key() ? it.key()->email() : QSharedPointer<EMail>();
        parts << (mail ? MIME::asForwardedEmail(mail) : it.value().toMime());
    }
    return parts;
}

QVector<MIME> AttachmentsContainerWidget::createStorageMimeAttachments() const
{
    QVector<MIME> parts;
    for (const StorageAttachment& file : m_storageFiles)
        parts << MIME::asStorageFile(file.serverPath, file.fileName, file.size);
    return parts;
}

QVector<MIME> AttachmentsContainerWidget::createEmailAttachments() const
{
    QVector<MIME> parts;
    for (const auto& mail : m_forwardedEmails)
        if (mail)
            parts << MIME::asForwardedEmail(mail);
    return parts;
}

QVector<MIME> AttachmentsContainerWidget::createCopyMimeAttachments() const
{
    QVector<MIME> parts;
    for (const auto& pair : copyMimesWithMailbox())
        parts << pair.second;
    return parts;
}

QList<QPair<QString, MIME>> AttachmentsContainerWidget::copyMimesWithMailbox() const
{
    QList<QPair<QString, MIME>> parts;
    for (const CopyMimeAttachment& copy : m_copyMimes) {
        const MIME part = copy.mime();
        const bool calendar = part.type() == MimeType::Text && part.subtype() == MimeSubtype::Calendar;
        parts << qMakePair(copy.mailbox(), calendar ? part : MIME::asCopyMime(copy.folder(), copy.uid(), part));
    }
    return parts;
}

QVector<MIME> AttachmentsContainerWidget::currentAttachments() const
{
    return createCopyMimeAttachments() + createStorageMimeAttachments() + createUploadMimeAttachments()
        + createEmailAttachments();
}

QString AttachmentsContainerWidget::storageFileName(const QString& sourceFilePath)
{
    const QFileInfo info(sourceFilePath);
    const QString random = StringUtils::generateString(StringUtils::Lowercase | StringUtils::Uppercase, 6);
    const QString suffix = info.completeSuffix();
    // A file without a suffix gets no trailing dot.
    return suffix.isEmpty() ? QStringLiteral("%1-%2").arg(info.baseName(), random)
                            : QStringLiteral("%1-%2.%3").arg(info.baseName(), random, suffix);
}

QList<MIME> AttachmentsContainerWidget::createNewAttachmentMime(int sizeLimitMiB, TransactionErrorInfo* error)
{
    if (sizeLimitMiB < 0 || uploadAttachmentsSize() <= qint64(sizeLimitMiB) * 1048576)
        return createUploadMimeAttachments().toList();

    // The account of this strip, not whichever account is current.
    StorageManager* storage = m_agent ? m_agent->getPlugin<StorageManager>() : nullptr;
    LibAssertion::Assert(storage != nullptr, "sm", "StorageManager plug-in is required!", LIBASSERTION_LOCATION);
    if (!storage) {
        if (error)
            *error = TransactionErrorInfo(-1, tr("The file storage is not available."), QStringLiteral("fileStore"));
        return {};
    }

    // The records are copied before anything waits: while the commands run, the event loop
    // may remove tiles or close the composer, and nothing below touches the strip again.
    const QList<UploadAttachment> uploads = m_uploads.values();
    const auto info = m_agent->getConnectionInfo();

    struct Outcome
    {
        QList<MIME> parts;
        QList<MIME> inlineParts;
        TransactionErrorInfo error;
        bool settled = false;
    };
    auto outcome = std::make_shared<Outcome>();
    QVector<LibCore::Promise> stores;
    QVector<LibCore::Promise> shares;
    for (const UploadAttachment& upload : uploads) {
        if (upload.isInline) {
            outcome->parts << upload.toMime();
            outcome->inlineParts << upload.toMime();
            continue;
        }
        auto file = QSharedPointer<Kestrune::Storage::StorageFile>::create(LargeAttachmentsFolder,
            storageFileName(upload.sourceFilePath), QSharedPointer<Kestrune::Storage::StorageBase>(), 0, QDateTime(),
            QDateTime());
        auto* store = storage->createStorageCommand<FileStoreCommand>(file);
        store->setUploadId(upload.uploadId);
        auto* share = storage->createStorageCommand<StorageCommandShare>(file);
        // Ten symbols from the system's random source over 64 letters, digits and signs.
        share->setGeneratedPassword(StringUtils::generateRandomString(10));
        stores << RunCommandWithPromise(store);
        shares << RunCommandWithPromise(share).then([outcome, info, file]() {
            // A share that ends after the chain settled must not add to a list already returned.
            if (outcome->settled)
                return;
            outcome->parts << MIME::asData(MimeType::Text, MimeSubtype::AttachmentLink,
                StorageManager::ComposeSharedLink(info, file).toUtf8(), QStringLiteral("utf-8"));
        });
    }

    const auto record = [outcome](const Exceptions::StorageOperationException& failure) {
        if (outcome->error.isEmpty())
            outcome->error = failure.errorInfo();
    };
    LibCore::Promise::all(stores)
        .then([shares]() { return LibCore::Promise::all(shares); })
        // A failed share is a failure too: the file would silently be missing from the mail.
        .fail<Exceptions::StorageOperationException>(record)
        .wait();
    outcome->settled = true;

    if (!outcome->error.isEmpty()) {
        qWarning().noquote() << "Moving large attachments into the file storage failed:" << outcome->error.toQString();
        if (error)
            *error = outcome->error;
        // No links to files that may not have been stored.
        return outcome->inlineParts;
    }
    return outcome->parts;
}
