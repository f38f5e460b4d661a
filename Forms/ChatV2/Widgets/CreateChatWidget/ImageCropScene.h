#pragma once

#include <QtGui/QPixmap>
#include <QtWidgets/QGraphicsScene>

class MaskGraphicsItem;
class QGraphicsPixmapItem;

/// The scene of the crop page: the picture scaled to the scene rectangle with the mask over it.
class ImageCropScene : public QGraphicsScene
{
    Q_OBJECT

public:
    ImageCropScene(const QPixmap& pixmap, QObject* parent = nullptr);

    /// The part of the source under the mask, at the source's resolution.
    QPixmap cropped() const;

    MaskGraphicsItem* mask() const { return m_mask; }
    QGraphicsPixmapItem* pixmapItem() const { return m_pixmapItem; }

public Q_SLOTS:
    void onSceneRectChanged(const QRectF& rect);

private:
    QPixmap m_source;
    QGraphicsPixmapItem* m_pixmapItem;
    MaskGraphicsItem* m_mask;
};
