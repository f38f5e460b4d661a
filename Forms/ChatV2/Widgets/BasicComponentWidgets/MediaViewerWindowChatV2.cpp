/*
 * Shows the pictures of a message as pages of a viewer and saves them. startDownload() makes one
 * page and one downloader for each picture; the transfer slots then find the downloader through
 * sender() and its page through the file id. A success decodes the bytes for display and keeps
 * them as received in m_received, from where savePage() writes them for both save commands.
 * m_pages ties page ids to attachments, and m_running counts the transfers down to
 * downloadsFinished().
 */
#include "MediaViewerWindowChatV2.h"

#include "Application/FileDialogs.h"
#include "ChatV2/Downloads/MessageAttachmentDownloader.h"
#include "Contacts/Avatars/AvatarStorage.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/DataClasses/File/BoundedPicture.h"
#include "Forms/ChatV2/Widgets/Utils/Utils.h"
#include "Forms/UtilityClasses/MediaViewerWidget.h"
#include "Forms/UtilityClasses/TextBubbleWidget.h"
#include "Logging/LoggerRegistry.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/Gui/PixmapManipulation.h"
#include "Utils/PathValidator.h"

#include <LibAssertion/Assert.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

namespace {

Kestrune::Logger viewerLog()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

} // namespace

MediaViewerWindowChatV2::MediaViewerWindowChatV2(ChatItem& chat, MessageItem message, const QString& fileId)
    : MediaViewerWindowBase(nullptr)
    , m_context(chat.context())
    , m_chat(&chat)
    , m_message(std::move(message))
    , m_fileId(fileId)
{
    const ChatV2::User author = m_message.author();
    MediaViewerWidget::UserInfo info;
    info.avatar = AvatarStorage::instance()->userAvatar(author.userName(), author.displayName());
    info.name = author.displayName();
    info.date = Utils::DateToStringAlwaysTime(m_message.date());
    m_viewer->setUserInfo(info);
    startDownload();
    connect(m_viewer, &MediaViewerWidget::download, this, &MediaViewerWindowChatV2::onDownload);
    connect(m_viewer, &MediaViewerWidget::downloadAll, this, &MediaViewerWindowChatV2::onDownloadAll);
}

// The downloaders are children of the window: they are destroyed, and their transfers end, with it.
MediaViewerWindowChatV2::~MediaViewerWindowChatV2() = default;

int MediaViewerWindowChatV2::pageCount() const
{
    return m_viewer->pageCount();
}

qint64 MediaViewerWindowChatV2::currentPage() const
{
    return m_viewer->currentPage();
}

int MediaViewerWindowChatV2::runningDownloads() const
{
    return m_running;
}

void MediaViewerWindowChatV2::startDownload()
{
    LibAssertion::Assert(m_context != nullptr, "_context", "Context must be valid!", LIBASSERTION_LOCATION);
    // On this way out no page is made and m_running stays 0, so downloadsFinished() does not come.
    // The same holds for a message without pictures.
    if (!m_context || !m_chat) {
        return;
    }
    // The declared type only selects which attachments get a page, by what Qt's image plugins can
    // read. Whether the bytes really are a picture is decided later by decodePicture().
    const QList<QByteArray> pictures = QImageReader::supportedMimeTypes();
    QList<ChatV2::Attachment> kept;
    for (const ChatV2::Attachment& attachment : m_message.toMessage().files) {
        if (pictures.contains(attachment.type.toUtf8())) {
            kept << attachment;
        }
    }
    // Pages are made for all pictures before the first transfer starts. They therefore stand in
    // the order of the message, whichever download ends first, and pageOf() finds an entry for
    // every downloader.
    for (const ChatV2::Attachment& attachment : qAsConst(kept)) {
        const qint64 page = m_viewer->createImagePage(QPixmap());
        m_pages.insert(page, attachment);
        if (attachment.fileId == m_fileId) {
            m_viewer->setCurrentPage(page);
        }
    }
    const XIMSSConnectionInfo connection = m_context->ximssSession();
    for (const ChatV2::Attachment& attachment : qAsConst(kept)) {
        auto* downloader = new ChatV2::MessageAttachmentDownloader(connection, m_chat->info(), attachment);
        // The window owns the downloader from here on; onTransferFinished() releases it earlier,
        // when its transfer has ended.
        downloader->setParent(this);
        connect(downloader, &ChatV2::MessageAttachmentDownloader::fail, this, &MediaViewerWindowChatV2::onTransferFail);
        connect(downloader, &ChatV2::MessageAttachmentDownloader::success, this,
            &MediaViewerWindowChatV2::onTransferSuccess);
        connect(downloader, &ChatV2::MessageAttachmentDownloader::finished, this,
            &MediaViewerWindowChatV2::onTransferFinished);
        // Counted before start(), so that a transfer ending inside that call already finds itself
        // in the count.
        ++m_running;
        downloader->start();
        KLOG_DEBUG(viewerLog(), "Starting download of image '{}'.", attachment.name.toStdString());
    }
}

qint64 MediaViewerWindowChatV2::pageOf(const ChatV2::MessageAttachmentDownloader* downloader) const
{
    const QString fileId = downloader->attachment().fileId;
    for (auto it = m_pages.cbegin(); it != m_pages.cend(); ++it) {
        if (it.value().fileId == fileId) {
            return it.key();
        }
    }
    // 0 stands for "no page has this file id". The downloaders made by startDownload() do not get
    // here, as their attachments were entered in m_pages first.
    return 0;
}

// Works only as a slot of a downloader's signal: sender() is null in a direct call, and the method
// then leaves without touching a page.
void MediaViewerWindowChatV2::onTransferSuccess()
{
    auto* downloader = qobject_cast<ChatV2::MessageAttachmentDownloader*>(sender());
    LibAssertion::Assert(
        downloader != nullptr, "downloader", "This method must not be called directly!", LIBASSERTION_LOCATION);
    if (!downloader) {
        return;
    }
    const qint64 page = pageOf(downloader);
    const QString name = downloader->attachment().name;
    KLOG_DEBUG(viewerLog(), "Transfer success for image '{}'!", name.toStdString());
    const QByteArray bytes = downloader->data();
    const Picture picture = decodePicture(bytes);
    if (picture.image.isNull()) {
        KLOG_WARNING(viewerLog(), "Failed to read an image for attachment '{}'!", name.toStdString());
        KLOG_WARNING(viewerLog(), "Reason: {}", picture.error.toStdString());
        // A picture that cannot be decoded gets no entry in m_received; the map holds only pages
        // whose bytes gave an image.
        m_viewer->updatePageState(page, MediaViewerWidget::Failed);
        return;
    }
    // Saved as it was received: the viewer shows the whole file (at most scaled down to the
    // bound), and written again from the shown picture it would lose depth and size.
    m_received.insert(page, bytes);
    m_viewer->updateImage(page, PixmapManipulation::Upscale(QPixmap::fromImage(picture.image)));
}

MediaViewerWindowChatV2::Picture MediaViewerWindowChatV2::decodePicture(const QByteArray& bytes)
{
    // QBuffer wants a non-const array. The copy shares its data with the original, and as the
    // buffer is only read, the bytes are not duplicated.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The orientation stored in the file is applied by read(), while size() still tells the size
    // before turning. The limit below is a square box, so it holds whichever way the picture is
    // turned.
    reader.setAutoTransform(true);
    Picture picture;
    // The header's size is checked before any pixel is made: a small file may announce a
    // picture of gigabytes.
    const QSize size = reader.size();
    if (!BoundedPicture::isBounded(size)) {
        // Two different failures end here: a valid size was refused by the bound, and an invalid
        // one means the reader found no size, so the reader's own error is given.
        picture.error = size.isValid()
            ? QStringLiteral("the picture is too large (%1 x %2)").arg(size.width()).arg(size.height())
            : QStringLiteral("%1 %2").arg(int(reader.error())).arg(reader.errorString());
        return picture;
    }
    if (size.width() > MaxShownSide || size.height() > MaxShownSide) {
        // Scaling is asked of the reader, so the full-size picture need not be kept. A picture of
        // 8000 x 6000 that passed the bound is read as 4096 x 3072; one of exactly 4096 on its
        // longer side is left as it is.
        reader.setScaledSize(size.scaled(MaxShownSide, MaxShownSide, Qt::KeepAspectRatio));
        picture.scaled = true;
    }
    if (!reader.read(&picture.image)) {
        // A failed read may leave part of a picture behind. A null image is the sign of failure
        // that onTransferSuccess() tests, so it is reset.
        picture.image = QImage();
        picture.error = QStringLiteral("%1 %2").arg(int(reader.error())).arg(reader.errorString());
    }
    return picture;
}

bool MediaViewerWindowChatV2::savePage(qint64 page, const QString& path) const
{
    const auto received = m_received.constFind(page);
    if (received == m_received.cend()) {
        return m_viewer->image(page).save(path);
    }
    // QSaveFile writes to a temporary file that takes the place of the target only at commit(). If
    // opening, writing or committing fails, or fewer bytes are written than were received, a file
    // already at the path stays as it was.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(received.value()) == received.value().size() && file.commit();
}

void MediaViewerWindowChatV2::onTransferFail()
{
    auto* downloader = qobject_cast<ChatV2::MessageAttachmentDownloader*>(sender());
    LibAssertion::Assert(
        downloader != nullptr, "downloader", "This method must not be called directly!", LIBASSERTION_LOCATION);
    if (!downloader) {
        return;
    }
    KLOG_DEBUG(viewerLog(), "Transfer fail for image '{}'!", downloader->attachment().name.toStdString());
    // Only the page's state changes here. The count and the downloader are left to
    // onTransferFinished(), so that neither is handled twice.
    m_viewer->updatePageState(pageOf(downloader), MediaViewerWidget::Failed);
}

void MediaViewerWindowChatV2::onTransferFinished()
{
    auto* downloader = qobject_cast<ChatV2::MessageAttachmentDownloader*>(sender());
    LibAssertion::Assert(
        downloader != nullptr, "downloader", "This method must not be called directly!", LIBASSERTION_LOCATION);
    if (!downloader) {
        return;
    }
    // The downloader is still emitting its signal, so it may not be deleted on the spot; it also
    // has to live for the log line below.
    downloader->deleteLater();
    KLOG_DEBUG(viewerLog(), "Transfer finished for image '{}'!", downloader->attachment().name.toStdString());
    // With three pictures the count goes 3, 2, 1, 0, and the signal comes with the last one,
    // whether the transfers succeeded or failed.
    if (--m_running == 0) {
        Q_EMIT downloadsFinished();
    }
}

void MediaViewerWindowChatV2::onDownload(qint64 pageId)
{
    const ChatV2::Attachment attachment = m_pages.value(pageId);
    // The name comes from the sender: only its last component, made safe, is suggested.
    const QString suggested = AppUtils::FileSystem::sanitizeAsFilename(attachment.name.section(QLatin1Char('/'), -1));
    const QString chosen = getSaveFileName(this, tr("Save image"), suggested);
    if (chosen.isEmpty()) {
        return;
    }
    PathValidator validator(chosen);
    if (!validator.validate()) {
        KLOG_WARNING(viewerLog(), "{}", validator.errorText().toStdString());
        return;
    }
    const QString path = validator.sanitizedPath();
    // The user named this file, so it is not renumbered as in onDownloadAll(). The bubble and
    // saved() follow only a complete write; a failure is just logged.
    if (savePage(pageId, path)) {
        SpawnMessageBubble(this, tr("Image saved"));
        Q_EMIT saved({ path });
    } else {
        KLOG_WARNING(
            viewerLog(), "Failed to save file '{}' to '{}'!", attachment.name.toStdString(), path.toStdString());
    }
}

QString MediaViewerWindowChatV2::uniqueTarget(const QString& folder, const QString& name)
{
    // Everything up to the last "/" is dropped before the name is made safe: "a/b/cat.png" becomes
    // "cat.png".
    QString safe = AppUtils::FileSystem::sanitizeAsFilename(name.section(QLatin1Char('/'), -1));
    const QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(safe))) {
        return dir.filePath(safe);
    }
    const QFileInfo info(safe);
    // Only the last suffix is split off, so the number goes right before it: "trip.2.png" gives
    // base "trip.2" and suffix ".png", and then "trip.2 (2).png". A name without a suffix gets no
    // dot.
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    // Counts from 2, as the file without a number is the first, and ends at the first name not in
    // use.
    for (int n = 2;; ++n) {
        const QString candidate = dir.filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix));
        if (!QFileInfo::exists(candidate)) {
            return candidate;
        }
    }
}

void MediaViewerWindowChatV2::onDownloadAll()
{
    // The dialog gives the folder with a trailing "/"; the folder itself is checked.
    const QString folder = QDir::cleanPath(getSaveDirectory(this, tr("Save image")));
    PathValidator validator(folder);
    if (!validator.validate()) {
        KLOG_WARNING(viewerLog(), "{}", validator.errorText().toStdString());
        return;
    }
    QStringList written;
    for (auto it = m_pages.cbegin(); it != m_pages.cend(); ++it) {
        // Never over an existing file, and never outside the chosen folder.
        const QString target = uniqueTarget(folder, it.value().name);
        if (!savePage(it.key(), target)) {
            KLOG_WARNING(
                viewerLog(), "Failed to save file '{}' to '{}'!", it.value().name.toStdString(), target.toStdString());
            // The first failed write ends the run. Files written before it stay, and neither the
            // bubble nor saved() comes.
            return;
        }
        written << target;
    }
    SpawnMessageBubble(this, tr("Images saved"));
    Q_EMIT saved(written);
}
