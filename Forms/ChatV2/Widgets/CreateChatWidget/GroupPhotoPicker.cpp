/*
 * Turns a picture file into a group photo: start() obtains a path, openFile() reads the picture
 * and shows a crop overlay, and the confirmed crop is written to a temporary file and sent out by
 * photoChosen. The host is checked at each step that needs it, and a failure along the way ends
 * the flow with a log line or quietly. Whoever receives photoChosen owns the file; nothing here
 * removes it afterwards.
 */
#include "Forms/ChatV2/Widgets/CreateChatWidget/GroupPhotoPicker.h"

#include "Application/FileDialogs.h"
#include "Forms/ChatV2/DataClasses/File/BoundedPicture.h"
#include "Forms/ChatV2/Widgets/CreateChatWidget/ImageCropWidget.h"
#include "Forms/UtilityClasses/OverlayWidget.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/Gui/PixmapManipulation.h"
#include "Utils/Gui/PixmapManipulator.h"

#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtWidgets/QWidget>

GroupPhotoPicker::GroupPhotoPicker(QWidget* host, QObject* parent)
    : QObject(parent)
    , m_host(host)
{
}

void GroupPhotoPicker::start()
{
    if (!m_host) {
        return;
    }
    // A chooser, if one is set, takes the place of the file dialog.
    const QString path = m_chooser
        ? m_chooser(m_host)
        : getSelectedFile(m_host, tr("Select group avatar"), QString(), tr("Image files (*.jpg *.jpeg *.png *.webp)"));
    // An empty path, as from a dismissed dialog, ends the flow with neither photoChosen nor
    // canceled.
    if (path.isEmpty()) {
        qInfo() << "No path specified";
        return;
    }
    openFile(path);
}

// A null pixmap means failure, with the reason in error if the caller passed a pointer for it.
QPixmap GroupPhotoPicker::readPicture(const QString& path, QString* error)
{
    auto fail = [error](const QString& text) {
        if (error) {
            *error = text;
        }
        return QPixmap();
    };
    const QFileInfo info(path);
    if (!info.isFile()) {
        return fail(QStringLiteral("not a file"));
    }
    // The file's size and then the picture's dimensions are checked before any pixel is decoded.
    if (info.size() > MaxFileSize) {
        return fail(QStringLiteral("file of %1 bytes is larger than %2").arg(info.size()).arg(MaxFileSize));
    }
    const std::optional<QImage> image = BoundedPicture::fromFile(path);
    if (!image || image->isNull()) {
        return fail(QStringLiteral("unreadable or too large picture"));
    }
    return PixmapManipulation::Upscale(QPixmap::fromImage(*image));
}

// True only says that the overlay is up; the user's decision comes later through photoChosen or
// canceled.
bool GroupPhotoPicker::openFile(const QString& path)
{
    QString error;
    const QPixmap pixmap = readPicture(path, &error);
    if (pixmap.isNull()) {
        qWarning() << "Failed to read an image for path" << path;
        qWarning() << "Reason:" << error;
        return false;
    }
    if (!m_host) {
        return false;
    }
    auto* crop = new ImageCropWidget(pixmap, m_host);
    auto* overlay = new OverlayWidget(crop, m_host);
    overlay->setStretchWidth(false);
    overlay->setMarginsEnabled(false);
    overlay->setCloseOnOutsideClick(false);
    overlay->setFillColor(QColor(QStringLiteral("#4D4D4D")));
    QPointer<OverlayWidget> guardedOverlay(overlay);
    QPointer<GroupPhotoPicker> self(this);
    connect(crop, &ImageCropWidget::pixmapCropped, this, [self, guardedOverlay, path](const QPixmap& cropped) {
        if (guardedOverlay) {
            // Deferred, because this runs inside a signal of the crop widget that the overlay was
            // given.
            guardedOverlay->deleteLater();
        }
        if (!self) {
            return;
        }
        const QString written = saveCropped(cropped, path);
        if (written.isEmpty()) {
            qWarning() << "Failed to save photo to temp!";
            return;
        }
        Q_EMIT self->photoChosen(cropped, written);
    });
    connect(crop, &ImageCropWidget::canceled, this, [self, guardedOverlay]() {
        if (guardedOverlay) {
            guardedOverlay->deleteLater();
        }
        if (self) {
            Q_EMIT self->canceled();
        }
    });
    overlay->show();
    return true;
}

QString GroupPhotoPicker::saveCropped(const QPixmap& cropped, const QString& sourcePath)
{
    if (cropped.isNull()) {
        return {};
    }
    // The bound is in pixels of the written file: a picture of a high pixel ratio would
    // otherwise be scaled to 640 × 640 logical pixels, that is twice as many real ones.
    QPixmap pixels = cropped;
    pixels.setDevicePixelRatio(1);
    const QPixmap scaled = PixmapManipulator(pixels).ScaleDownTo(QSize(MaxPhotoSide, MaxPhotoSide)).finish();
    // The source's suffix is carried over because save() picks the image format from it: a .png
    // source gives a PNG file.
    const QString suffix = AppUtils::FileSystem::fileSuffix(QFileInfo(sourcePath).fileName());
    const QString path = AppUtils::FileSystem::getTemporaryFilePath(
        AppUtils::FileSystem::getTemporaryFilePathTemplate(QStringLiteral("photo"), suffix), QByteArray());
    if (path.isEmpty()) {
        return {};
    }
    if (!scaled.save(path)) {
        // A failed save can leave a partial file behind; the caller sees only the empty path and
        // could not remove it.
        QFile::remove(path);
        return {};
    }
    return path;
}
