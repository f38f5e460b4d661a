/*
 * Hands one cached avatar to the shared media viewer as its only image page and writes that page's
 * image to disk when the viewer signals a download. The constructor crops, scales and registers
 * the picture and keeps the page id. The download slot uses that id to fetch the image again, so
 * the enlarged square is what gets saved.
 */
#include "Forms/UtilityClasses/AvatarViewerWindow.h"

#include "Application/FileDialogs.h"
#include "Contacts/Avatars/AvatarStorage.h"
#include "Utils/Gui/PixmapManipulation.h"
#include "Utils/PathValidator.h"

#include <QtCore/QDebug>

namespace {

const QSize ShownSize(640, 640);

} // namespace

AvatarViewerWindow::AvatarViewerWindow(const QString& avatarKey)
    : MediaViewerWindowBase(nullptr)
{
    m_viewer->showUserInfo(false);
    m_viewer->showThumbnails(false);
    const QPixmap avatar = AvatarStorage::instance()->baseAvatar(avatarKey);
    // A smaller avatar is enlarged; a missing one leaves the page loading.
    const QPixmap shown
        = avatar.isNull() ? QPixmap() : PixmapManipulation::Scale(PixmapManipulation::CropCenter(avatar), ShownSize);
    m_pageId = m_viewer->createImagePage(shown);
    connect(m_viewer, &MediaViewerWidget::download, this, &AvatarViewerWindow::onDownload);
}

QString AvatarViewerWindow::proposedFileName(const QDateTime& time)
{
    // Without an AM/PM marker, hh counts 24 hours, so five past three in the afternoon gives
    // 15-05. Hyphens replace the colons, which Windows does not allow in file names.
    return QStringLiteral("photo_%1.png").arg(time.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")));
}

QString AvatarViewerWindow::askSavePath(const QString& proposedName)
{
    return getSaveFileName(this, tr("Save image"), proposedName, QString());
}

void AvatarViewerWindow::onDownload()
{
    QString path = askSavePath(proposedFileName(QDateTime::currentDateTime()));
    if (path.isEmpty())
        return;
    PathValidator validator(path);
    if (!validator.validate()) {
        qWarning().noquote() << validator.errorText();
        return;
    }
    // From here on the sanitized path replaces the chosen one, for saving and for the warning.
    path = validator.sanitizedPath();
    // No format is passed, so it follows from the file suffix; a suffix without an image writer
    // makes the save fail.
    if (!m_viewer->image(m_pageId).save(path))
        qWarning().noquote() << QStringLiteral("Failed to save file to '") + path + QStringLiteral("'!");
}
