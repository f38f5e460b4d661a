/*
 * Declares a picture selection that is held twice: as a rectangle in display units, which painting
 * and dragging use, and as fractions of the picture, which survive a change of display size.
 * Whoever changes the parent's picture calls updateMaskPosition afterwards, since the item reads
 * its bounds from the parent.
 */
#pragma once

#include <QtGui/QPainterPath>
#include <QtWidgets/QGraphicsItem>

class QGraphicsSceneMouseEvent;

/// The square selection of the crop page, in the coordinates of its parent picture item:
/// darkens everything outside it, moves by dragging inside, resizes by its four corners and
/// stays square and at least minimumSide large.
class MaskGraphicsItem : public QGraphicsItem
{
public:
    // Serves both as the result of a hit test and as the part held during a drag, where Outside
    // means that nothing is held.
    enum CursorPosition { Outside = 0, Inside = 1, TopLeft = 2, TopRight = 3, BottomRight = 4, BottomLeft = 5 };

    explicit MaskGraphicsItem(QGraphicsItem* parent);
    ~MaskGraphicsItem() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Fractions of the picture's width and height, from the first mask or the last release.
    QRectF relativeMaskRect() const { return m_relativeMaskRect; }
    QRectF maskRect() const { return m_maskRect; }
    qreal minimumSide() const { return m_minimumSide; }
    void updateMaskPosition();
    void initMask();
    CursorPosition cursorPosition(const QPointF& point) const;

    QPainterPath topLeft(int margin) const;
    QPainterPath topRight(int margin) const;
    QPainterPath bottomLeft(int margin) const;
    QPainterPath bottomRight(int margin) const;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void handleMove(QGraphicsSceneMouseEvent* event);
    void handleTopLeftResize(QGraphicsSceneMouseEvent* event);
    void handleTopRightResize(QGraphicsSceneMouseEvent* event);
    void handleBottomLeftResize(QGraphicsSceneMouseEvent* event);
    void handleBottomRightResize(QGraphicsSceneMouseEvent* event);
    QSizeF pictureSize() const;
    void updateRelative();
    void keepInsidePicture();

    // Lowered to the picture's shorter side when that is smaller.
    qreal m_minimumSide = 132;
    // A zero size means that no mask has been placed yet.
    QRectF m_maskRect;
    QRectF m_relativeMaskRect;
    CursorPosition m_grabbedPart = Outside;
    // Set by the first grab and never reset; it ends the automatic placement.
    bool m_touched = false;
};
