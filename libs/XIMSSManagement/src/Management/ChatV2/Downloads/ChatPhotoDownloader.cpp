#include "ChatV2/Downloads/ChatPhotoDownloader.h"

#include "Utils/Gui/ImageUtils.h"

#include <QBuffer>
#include <QImageReader>

#include <cmath>

namespace ChatV2 {

ChatPhotoDownloader::ChatPhotoDownloader(const XIMSSConnectionInfo& info, const QString& chatName)
    : IHttpApi(info, nullptr)
    , m_chatName(chatName)
{
}

QJsonObject ChatPhotoDownloader::params() const
{
    return { { QStringLiteral("chatName"), m_chatName } };
}

QPixmap ChatPhotoDownloader::decode(const QByteArray& data, double ratio, bool scale)
{
    if (data.isEmpty() || data.size() > MaxPhotoBytes) {
        return {};
    }
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size is checked before the pixels are made: a small file may announce a huge image.
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > 64LL * 1024 * 1024) {
        return {};
    }
    // Lists and the photo viewer show a few hundred pixels at most: a larger photo is decoded
    // at the bound, not at its own size (an 8000 x 8000 one would take 256 MB).
    if (size.width() > MaxDecodedSide || size.height() > MaxDecodedSide) {
        reader.setScaledSize(size.scaled(MaxDecodedSide, MaxDecodedSide, Qt::KeepAspectRatio));
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        return {};
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    if (scale) {
        pixmap = pixmap.scaled(int(std::lround(pixmap.width() * ratio)), int(std::lround(pixmap.height() * ratio)),
            Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QPixmap ChatPhotoDownloader::pixmap() const
{
    return decode(receivedData(), AppUtils::Image::devicePixelRatio(), true);
}

} // namespace ChatV2
