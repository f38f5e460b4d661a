/*
 * Turns raw RGB or YUV 4:2:0 bytes into a scaled pixmap and paints it centred. Both entry points
 * pass the same throttle before any conversion and meet in displayRgbInternal, which checks the
 * length, scales the picture and asks for a repaint. Painting itself just draws the pixmap kept
 * from the last accepted frame.
 */
#include "AV/Display/FrameDisplayer.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace AV {

FrameDisplayer::FrameDisplayer(QWidget* parent)
    : QWidget(parent)
{
    m_timer.start();
}

bool FrameDisplayer::throttle()
{
    // At exactly 32 ms a frame is still refused; at 33 ms it passes and restarts the count.
    if (m_timer.elapsed() <= MinFrameIntervalMs) {
        return false;
    }
    m_timer.restart();
    return true;
}

void FrameDisplayer::displayRgb(const QByteArray& rgb24)
{
    if (throttle()) {
        displayRgbInternal(rgb24);
    }
}

void FrameDisplayer::displayYuv(const QByteArray& yuv420)
{
    if (!throttle()) {
        return;
    }
    const QSize size = resolution();
    // Three bytes for two pixels, compared without a division: 640x480 needs 460800 bytes, since
    // 460800 * 2 == 307200 * 3.
    if (qint64(yuv420.size()) * 2 != qint64(size.width()) * size.height() * 3) {
        return;
    }
    m_converter.yuv420ToRgb24(yuv420, m_rgb);
    displayRgbInternal(m_rgb);
}

void FrameDisplayer::displayRgbInternal(const QByteArray& rgb24)
{
    const QSize size = resolution();
    if (size.width() <= 0 || size.height() <= 0 || qint64(rgb24.size()) != qint64(size.width()) * size.height() * 3) {
        return;
    }
    // The row length is given because QImage otherwise expects rows padded to four bytes, while
    // these are packed.
    const QImage image(reinterpret_cast<const uchar*>(rgb24.constData()), size.width(), size.height(), size.width() * 3,
        QImage::Format_RGB888);
    if (image.isNull()) {
        return;
    }
    const QPixmap pixmap = QPixmap::fromImage(image);
    if (pixmap.isNull()) {
        return;
    }
    m_pixmap = pixmap.scaled(QSize(width(), maximumHeight()), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    setMinimumHeight(m_pixmap.height());
    if (m_updatesEnabled) {
        update();
    }
}

void FrameDisplayer::clear()
{
    m_pixmap = QPixmap();
    m_rgb.clear();
    update();
}

void FrameDisplayer::paintEvent(QPaintEvent*)
{
    if (m_pixmap.isNull()) {
        return;
    }
    QPainter painter(this);
    const QPoint topLeft((width() - m_pixmap.width()) / 2, (height() - m_pixmap.height()) / 2);
    if (m_borderRadius != 0) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(topLeft, m_pixmap.size()), m_borderRadius, m_borderRadius, Qt::AbsoluteSize);
        painter.setClipPath(clip);
    }
    painter.drawPixmap(topLeft, m_pixmap);
}

} // namespace AV
