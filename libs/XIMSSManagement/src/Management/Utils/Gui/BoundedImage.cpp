#include "Utils/Gui/BoundedImage.h"

#include <QtCore/QBuffer>
#include <QtGui/QImageReader>

namespace AppUtils::Image {

bool isWithinDecodingBounds(const QSize& size)
{
    return size.isValid() && !size.isEmpty() && size.width() <= MaxDecodedSide && size.height() <= MaxDecodedSide;
}

QImage readBoundedImage(const QByteArray& encoded)
{
    QBuffer buffer;
    buffer.setData(encoded);
    if (!buffer.open(QIODevice::ReadOnly)) {
        return QImage();
    }
    QImageReader reader(&buffer);
    // The size from the header alone, before any pixel is decoded.
    if (!isWithinDecodingBounds(reader.size())) {
        return QImage();
    }
    return reader.read();
}

} // namespace AppUtils::Image
