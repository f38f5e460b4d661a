/*
 * Shows a chat's photo in two steps on one viewer page: the constructor puts up a blurred, scaled
 * copy of the small photo the chat already holds, then replaces it when the chat manager's photo
 * request resolves. picture() and onDownload() both read whatever that page holds at the time.
 */
#include "GroupPhotoViewerWindow.h"

#include "Application/FileDialogs.h"
#include "ChatV2/ChatManager.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/UtilityClasses/MediaViewerWidget.h"
#include "Logging/LoggerRegistry.h"
#include "Transactions/QtPromise/QPromise.h"
#include "Utils/Gui/PixmapManipulation.h"
#include "Utils/PathValidator.h"

#include <QDateTime>

namespace {

constexpr QSize PhotoSize(640, 640);

} // namespace

GroupPhotoViewerWindow::GroupPhotoViewerWindow(ChatItem& chat, QWidget* parent)
    : MediaViewerWindowBase(parent)
    , m_chat(&chat)
{
    m_viewer->showUserInfo(false);
    m_viewer->showThumbnails(false);
    const QPixmap small = chat.info().photo;
    QPixmap placeholder;
    if (!small.isNull()) {
        // A chat without a small photo skips the scaling and starts with a null pixmap.
        placeholder = PixmapManipulation::ApplyBlur(PixmapManipulation::Scale(small, PhotoSize));
    }
    m_page = m_viewer->createImagePage(placeholder);

    const ChatGlobalContext* context = chat.context();
    ChatV2::ChatManager* manager = context ? context->manager() : nullptr;
    if (manager) {
        // The photo download is shared by everyone who asks for the group's photo: this window
        // only stops listening when it goes, through the guarded pointer.
        const QPointer<GroupPhotoViewerWindow> self(this);
        QtPromise::resolve(manager->getChatPhoto(chat.chatName())).then([self](const QPixmap& photo) {
            if (!self) {
                return;
            }
            // Cropped around its centre first, so that a photo with unequal sides suits the 640 x
            // 640 target.
            const QPixmap square = PixmapManipulation::Scale(PixmapManipulation::CropCenter(photo), PhotoSize);
            self->m_viewer->updateImage(self->m_page, square);
            // Page and flag are set before the signal, so a slot that calls picture() already gets
            // the new photo.
            self->m_hasPhoto = true;
            Q_EMIT self->pictureLoaded();
        });
    }
    connect(m_viewer, &MediaViewerWidget::download, this, &GroupPhotoViewerWindow::onDownload);
}

GroupPhotoViewerWindow::~GroupPhotoViewerWindow() = default;

QPixmap GroupPhotoViewerWindow::picture() const
{
    return m_viewer->image(m_page);
}

void GroupPhotoViewerWindow::onDownload()
{
    const QString suggested = QStringLiteral("photo_%1.png")
                                  .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")));
    const QString chosen = getSaveFileName(this, tr("Save image"), suggested);
    // An empty name means the dialog was cancelled, so nothing is logged.
    if (chosen.isEmpty()) {
        return;
    }
    PathValidator validator(chosen);
    const auto log = Kestrune::LoggerRegistry::instance()->defaultLogger();
    if (!validator.validate()) {
        KLOG_WARNING(log, "{}", validator.errorText().toStdString());
        return;
    }
    // Read only after validate() has passed; from here on this path is used, not the raw choice.
    const QString path = validator.sanitizedPath();
    // QPixmap::save() chooses the image format from the file name's suffix.
    if (!m_viewer->image(m_page).save(path)) {
        KLOG_WARNING(log, "Failed to save file to '{}'!", path.toStdString());
    }
}
