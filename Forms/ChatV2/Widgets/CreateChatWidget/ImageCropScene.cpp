/*
 * Keeps two versions of one picture: the untouched source, and a copy scaled to the scene
 * rectangle for display. A change of that rectangle rescales the copy and then lets the mask
 * follow it, while the crop carries the mask's fractions back to the source's pixels.
 */
#include "Forms/ChatV2/Widgets/CreateChatWidget/ImageCropScene.h"

#include "Forms/ChatV2/Widgets/CreateChatWidget/MaskGraphicsItem.h"

#include <QtWidgets/QGraphicsPixmapItem>

#include <cmath>

ImageCropScene::ImageCropScene(const QPixmap& pixmap, QObject* parent)
    : QGraphicsScene(parent)
    , m_source(pixmap)
    , m_pixmapItem(new QGraphicsPixmapItem)
{
    m_pixmapItem->setTransformationMode(Qt::SmoothTransformation);
    m_pixmapItem->setFlag(QGraphicsItem::ItemSendsGeometryChanges);
    m_pixmapItem->setFlag(QGraphicsItem::ItemSendsScenePositionChanges);
    addItem(m_pixmapItem);
    m_mask = new MaskGraphicsItem(m_pixmapItem);
    connect(this, &QGraphicsScene::sceneRectChanged, this, &ImageCropScene::onSceneRectChanged);
}

void ImageCropScene::onSceneRectChanged(const QRectF& rect)
{
    const qreal ratio = m_source.devicePixelRatio();
    // The rectangle is in logical units and the pixmap in device pixels: 400 units at ratio 2 need
    // 800 pixels.
    const QSize target(
        int(std::lround(std::lround(rect.width()) * ratio)), int(std::lround(std::lround(rect.height()) * ratio)));
    if (target.isEmpty() || m_source.isNull()) {
        return;
    }
    // Scaling starts from the source each time, so repeated resizes do not add up their losses.
    QPixmap scaled = m_source.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    m_pixmapItem->setPixmap(scaled);
    m_pixmapItem->setPos(rect.topLeft());
    m_mask->updateMaskPosition();
}

QPixmap ImageCropScene::cropped() const
{
    // A mask starting at 0.3125 of a 2000-pixel width starts at pixel 625.
    const QRectF relative = m_mask->relativeMaskRect();
    const qreal width = m_source.width();
    const qreal height = m_source.height();
    const QRect area
        = QRectF(relative.x() * width, relative.y() * height, relative.width() * width, relative.height() * height)
              .toRect();
    return m_source.copy(area.intersected(m_source.rect()));
}
