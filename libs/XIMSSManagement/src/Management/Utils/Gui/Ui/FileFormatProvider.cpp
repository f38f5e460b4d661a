/*
 * Maps the image id, read as a file name, to an icon and renders that in its normal, off state.
 */
#include "Utils/Gui/Ui/FileFormatProvider.h"

#include "Utils/Gui/ImageUtils.h"

FileFormatProvider::FileFormatProvider()
    : QQuickImageProvider(QQmlImageProviderBase::Pixmap)
{
}

QPixmap FileFormatProvider::requestPixmap(const QString& id, QSize*, const QSize&)
{
    return AppUtils::Image::filenameToIcon(id, QColor()).pixmap(QSize(24, 24), QIcon::Normal, QIcon::Off);
}
