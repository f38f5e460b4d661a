/*
 * Takes a picture from a pixmap, a file or encoded bytes and edits it in a chain of calls. Both
 * decoding constructors go through readPixmap(), which upscales what it read, while a ready pixmap
 * is stored as given. Each operation replaces m_pixmap with the result of the matching
 * PixmapManipulation function and returns the same object, so the order of the calls decides the
 * outcome.
 */
#include "Utils/Gui/PixmapManipulator.h"

#include <QtCore/QBuffer>
#include <QtGui/QImageReader>

#include "Utils/Gui/PixmapManipulation.h"

namespace {

QPixmap readPixmap(QImageReader& reader)
{
    // Must be set before the read, since the reader applies the orientation while decoding.
    reader.setAutoTransform(true);
    const QPixmap pixmap = QPixmap::fromImageReader(&reader);
    // A failed read ends here, so Upscale() is not handed a null pixmap.
    if (pixmap.isNull())
        return QPixmap();
    return PixmapManipulation::Upscale(pixmap);
}

} // namespace

PixmapManipulator::PixmapManipulator(const QPixmap& pixmap)
    : m_pixmap(pixmap)
{
}

PixmapManipulator::PixmapManipulator(const QString& fileName)
{
    QImageReader reader(fileName);
    m_pixmap = readPixmap(reader);
}

PixmapManipulator::PixmapManipulator(const QByteArray& data)
{
    // The reader keeps only a pointer to the buffer, so the buffer is declared first and outlives
    // it.
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    m_pixmap = readPixmap(reader);
}

PixmapManipulator& PixmapManipulator::CropCenter()
{
    m_pixmap = PixmapManipulation::CropCenter(m_pixmap);
    return *this;
}

PixmapManipulator& PixmapManipulator::RoundUserCorners()
{
    m_pixmap = PixmapManipulation::RoundUserCorners(m_pixmap);
    return *this;
}

PixmapManipulator& PixmapManipulator::RoundGroupCorners()
{
    m_pixmap = PixmapManipulation::RoundGroupCorners(m_pixmap);
    return *this;
}

PixmapManipulator& PixmapManipulator::RoundCorners(int radius)
{
    m_pixmap = PixmapManipulation::RoundCorners(m_pixmap, radius);
    return *this;
}

PixmapManipulator& PixmapManipulator::Scale(const QSize& size)
{
    m_pixmap = PixmapManipulation::Scale(m_pixmap, size);
    return *this;
}

PixmapManipulator& PixmapManipulator::ScaleDownTo(const QSize& size)
{
    m_pixmap = PixmapManipulation::ScaleDownTo(m_pixmap, size);
    return *this;
}

PixmapManipulator& PixmapManipulator::ScaleUpTo(const QSize& size)
{
    m_pixmap = PixmapManipulation::ScaleUpTo(m_pixmap, size);
    return *this;
}

PixmapManipulator& PixmapManipulator::Upscale()
{
    m_pixmap = PixmapManipulation::Upscale(m_pixmap);
    return *this;
}

PixmapManipulator& PixmapManipulator::ApplyBlur()
{
    m_pixmap = PixmapManipulation::ApplyBlur(m_pixmap);
    return *this;
}
