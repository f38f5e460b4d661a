/*
 * Draws and edits a square selection over the parent item. A press fixes which part was grabbed,
 * moves then shift the square or resize it against the opposite corner, and the release stores the
 * result as fractions of the picture. Those fractions carry the selection over to another display
 * size and are what the crop is cut from. Until the first grab the square is instead recomputed
 * from scratch whenever the picture's size changes.
 */
#include "Forms/ChatV2/Widgets/CreateChatWidget/MaskGraphicsItem.h"

#include <QtGui/QCursor>
#include <QtGui/QPainter>
#include <QtWidgets/QGraphicsSceneHoverEvent>
#include <QtWidgets/QGraphicsSceneMouseEvent>
#include <QtWidgets/QStyleOptionGraphicsItem>

#include <algorithm>

namespace {
// Lower bound for the side of the square, in the parent's units; initMask lowers the member copy
// for pictures smaller than this.
constexpr qreal InitialMinimumSide = 132;
constexpr qreal ArmLength = 24;

/// An axis-aligned bar from (left, top) to (right, bottom).
QPainterPath bar(qreal left, qreal top, qreal right, qreal bottom)
{
    QPainterPath path;
    path.addRect(QRectF(QPointF(left, top), QPointF(right, bottom)));
    return path;
}
} // namespace

MaskGraphicsItem::MaskGraphicsItem(QGraphicsItem* parent)
    : QGraphicsItem(parent)
{
    setAcceptHoverEvents(true);
    setFlag(ItemIgnoresTransformations);
}

MaskGraphicsItem::~MaskGraphicsItem() = default;

QRectF MaskGraphicsItem::boundingRect() const
{
    // Covering the whole parent, not just the square, lets the item darken the rest of the picture
    // and receive the mouse there. It also means that moving the square never changes the item's
    // geometry, so the drag handlers need no prepareGeometryChange.
    return parentItem() ? parentItem()->boundingRect() : QRectF();
}

QSizeF MaskGraphicsItem::pictureSize() const
{
    return boundingRect().size();
}

// Stores the square as fractions of the picture. An empty picture keeps the previous fractions,
// which avoids a division by zero.
void MaskGraphicsItem::updateRelative()
{
    const QSizeF size = pictureSize();
    if (size.width() <= 0 || size.height() <= 0) {
        return;
    }
    m_relativeMaskRect = QRectF(m_maskRect.x() / size.width(), m_maskRect.y() / size.height(),
        m_maskRect.width() / size.width(), m_maskRect.height() / size.height());
}

// Places the first square, centred, with a side of three quarters of the picture's shorter side
// but no less than the minimum. A shorter side of 400 gives 300; 150 gives 132 instead of 112.5;
// 80 lowers the minimum to 80 and gives 80. A mask that already has a size is left alone.
void MaskGraphicsItem::initMask()
{
    if (m_maskRect.width() != 0 || m_maskRect.height() != 0) {
        return;
    }
    const QSizeF size = pictureSize();
    const qreal shorter = std::min(size.width(), size.height());
    if (shorter <= 0) {
        return;
    }
    if (shorter < InitialMinimumSide) {
        m_minimumSide = shorter;
    }
    const qreal side = std::max(m_minimumSide, 0.75 * shorter);
    m_maskRect = QRectF((size.width() - side) / 2, (size.height() - side) / 2, side, side);
    updateRelative();
}

void MaskGraphicsItem::updateMaskPosition()
{
    const QSizeF size = pictureSize();
    if (!m_touched) {
        // Until the user takes the mask it is the first mask of the picture as now shown: a
        // page that is laid out in steps would otherwise keep the one of a passing size.
        prepareGeometryChange();
        // initMask returns early for a mask with a size, so it is emptied first. The minimum is
        // reset too, because initMask only ever lowers it and a small passing size would otherwise
        // stick.
        m_maskRect = QRectF();
        m_minimumSide = InitialMinimumSide;
        initMask();
        update();
        return;
    }
    // A mask the user has taken is rebuilt from the stored fractions, which are not rewritten
    // here, so a series of resizes does not accumulate rounding.
    const QPointF topLeft(m_relativeMaskRect.x() * size.width(), m_relativeMaskRect.y() * size.height());
    const QSizeF wanted(m_relativeMaskRect.width() * size.width(), m_relativeMaskRect.height() * size.height());
    prepareGeometryChange();
    // Rounding of the picture's size can make the wanted sides differ slightly; fitting the old
    // square into them keeps it square. Fractions 0.375 and 0.75 of a 401 × 200 picture want
    // 150.375 × 150 and give 150 × 150.
    m_maskRect = QRectF(topLeft, m_maskRect.size().scaled(wanted, Qt::KeepAspectRatio));
    update();
}

// The corner handle as an L of two bars, 24 long and 2 thick, centred on the mask's edges; the
// margin widens each bar on all sides. With the corner at (100, 50) and no margin the horizontal
// bar spans x 99 to 123 and y 49 to 51; a margin of 2 makes that 97 to 125 and 47 to 53. The other
// three corners mirror this.
QPainterPath MaskGraphicsItem::topLeft(int m) const
{
    const qreal x = m_maskRect.x();
    const qreal y = m_maskRect.y();
    return bar(x - 1 - m, y - 1 - m, x + ArmLength - 1 + m, y + 1 + m)
        .united(bar(x - 1 - m, y - 1 - m, x + 1 + m, y + ArmLength - 1 + m));
}

QPainterPath MaskGraphicsItem::topRight(int m) const
{
    const qreal right = m_maskRect.x() + m_maskRect.width();
    const qreal y = m_maskRect.y();
    return bar(right - ArmLength + 1 - m, y - 1 - m, right + 1 + m, y + 1 + m)
        .united(bar(right - 1 - m, y - 1 - m, right + 1 + m, y + ArmLength - 1 + m));
}

QPainterPath MaskGraphicsItem::bottomLeft(int m) const
{
    const qreal x = m_maskRect.x();
    const qreal bottom = m_maskRect.y() + m_maskRect.height();
    return bar(x - 1 - m, bottom - 1 - m, x + ArmLength - 1 + m, bottom + 1 + m)
        .united(bar(x - 1 - m, bottom - ArmLength + 1 - m, x + 1 + m, bottom + 1 + m));
}

QPainterPath MaskGraphicsItem::bottomRight(int m) const
{
    const qreal right = m_maskRect.x() + m_maskRect.width();
    const qreal bottom = m_maskRect.y() + m_maskRect.height();
    return bar(right - ArmLength + 1 - m, bottom - 1 - m, right + 1 + m, bottom + 1 + m)
        .united(bar(right - 1 - m, bottom - ArmLength + 1 - m, right + 1 + m, bottom + 1 + m));
}

MaskGraphicsItem::CursorPosition MaskGraphicsItem::cursorPosition(const QPointF& point) const
{
    constexpr int HitMargin = 2;
    // The corners are tested before the inside because their arms reach into the square, where
    // Inside would otherwise win. The margin makes them easier to hit than the painted handles,
    // which use 0.
    if (topLeft(HitMargin).contains(point)) {
        return TopLeft;
    }
    if (topRight(HitMargin).contains(point)) {
        return TopRight;
    }
    if (bottomLeft(HitMargin).contains(point)) {
        return BottomLeft;
    }
    if (bottomRight(HitMargin).contains(point)) {
        return BottomRight;
    }
    return m_maskRect.contains(point) ? Inside : Outside;
}

void MaskGraphicsItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    painter->save();
    painter->setPen(Qt::NoPen);
    QPainterPath outside;
    outside.addRect(option->rect);
    QPainterPath inside;
    inside.addRect(m_maskRect);
    painter->setOpacity(0.7);
    // Cutting the square out of the dark area leaves the selected part of the picture at full
    // brightness.
    painter->fillPath(outside.subtracted(inside), Qt::black);
    // The handles are drawn opaque, so the opacity has to be raised again before them.
    painter->setOpacity(1.0);
    for (const QPainterPath& handle : { topLeft(0), topRight(0), bottomLeft(0), bottomRight(0) }) {
        painter->fillPath(handle, Qt::white);
    }
    painter->restore();
}

void MaskGraphicsItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    switch (cursorPosition(event->pos())) {
    case Inside:
        setCursor(Qt::SizeAllCursor);
        break;
    case TopLeft:
    case BottomRight:
        setCursor(Qt::SizeFDiagCursor);
        break;
    case TopRight:
    case BottomLeft:
        setCursor(Qt::SizeBDiagCursor);
        break;
    case Outside:
        setCursor(Qt::ArrowCursor);
        break;
    }
    QGraphicsItem::hoverMoveEvent(event);
}

void MaskGraphicsItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // The part is decided once per press and kept for the whole drag, so a pointer that runs
        // ahead of the square does not switch from resizing to moving.
        m_grabbedPart = cursorPosition(event->pos());
        // Once set, this stays set: from then on updateMaskPosition preserves the user's choice. A
        // press outside the square does not count as taking it.
        m_touched = m_touched || m_grabbedPart != Outside;
    }
    // Accepting the press makes this item the mouse grabber, which is what brings it the following
    // moves and the release.
    event->accept();
}

void MaskGraphicsItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    switch (m_grabbedPart) {
    case Inside:
        handleMove(event);
        break;
    case TopLeft:
        handleTopLeftResize(event);
        break;
    case TopRight:
        handleTopRightResize(event);
        break;
    case BottomLeft:
        handleBottomLeftResize(event);
        break;
    case BottomRight:
        handleBottomRightResize(event);
        break;
    case Outside:
        break;
    }
    update();
}

void MaskGraphicsItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    m_grabbedPart = Outside;
    // The fractions are refreshed here and not during the drag, so relativeMaskRect shows the new
    // square only after the release.
    updateRelative();
    event->accept();
}

QVariant MaskGraphicsItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // An item that becomes visible without a mask gets its first one; initMask does nothing if
    // there is one.
    if (change == ItemVisibleHasChanged) {
        initMask();
    }
    return QGraphicsItem::itemChange(change, value);
}

void MaskGraphicsItem::handleMove(QGraphicsSceneMouseEvent* event)
{
    const QRectF picture = boundingRect();
    const QPointF pointer = event->pos();
    QPointF delta = pointer - event->lastPos();
    // While the pointer is beyond an edge that the square already touches, movement along that
    // axis is ignored. With the square at left 0, a pointer coming back from -50 to -30 would
    // otherwise push it to 20 before reaching the picture. The added 1 is there because
    // qFuzzyCompare is relative and does not work against 0.
    if ((pointer.x() < picture.left() && qFuzzyCompare(m_maskRect.left() + 1, picture.left() + 1))
        || (pointer.x() > picture.right() && qFuzzyCompare(m_maskRect.right() + 1, picture.right() + 1))) {
        delta.setX(0);
    }
    if ((pointer.y() < picture.top() && qFuzzyCompare(m_maskRect.top() + 1, picture.top() + 1))
        || (pointer.y() > picture.bottom() && qFuzzyCompare(m_maskRect.bottom() + 1, picture.bottom() + 1))) {
        delta.setY(0);
    }
    // The position is limited to the picture while the size stays unchanged, so a fast drag stops
    // at the edge.
    qreal x = std::max(picture.left(), m_maskRect.x() + delta.x());
    qreal y = std::max(picture.top(), m_maskRect.y() + delta.y());
    if (x + m_maskRect.width() >= picture.right()) {
        x = picture.right() - m_maskRect.width();
    }
    if (y + m_maskRect.height() >= picture.bottom()) {
        y = picture.bottom() - m_maskRect.height();
    }
    m_maskRect.moveTo(x, y);
}

void MaskGraphicsItem::keepInsidePicture()
{
    // The minimum side can push the square past the picture's edge when the fixed corner lies
    // near it; the square then moves back inside, so the crop never reaches beyond the picture.
    const QRectF picture = boundingRect();
    const QSizeF size(std::min(m_maskRect.width(), picture.width()), std::min(m_maskRect.height(), picture.height()));
    // The picture's bounds win over the minimum side. Shrinking must come before the two clamps:
    // only with a side no larger than the picture is their lower limit not above the upper one.
    const qreal side = std::min(size.width(), size.height());
    m_maskRect.setSize(QSizeF(side, side));
    m_maskRect.moveLeft(std::clamp(m_maskRect.left(), picture.left(), picture.right() - side));
    m_maskRect.moveTop(std::clamp(m_maskRect.top(), picture.top(), picture.bottom() - side));
}

namespace {
/// The current size fitted into the wanted one (aspect kept), then each side at least @p minimum.
QSizeF resized(const QSizeF& current, const QSizeF& wanted, qreal minimum)
{
    // The smaller wanted side decides: a 300 square with 200 × 150 wanted becomes 150. A pointer
    // past the fixed corner gives a negative side, which counts as 0 and ends at the minimum.
    QSizeF size = current.scaled(
        QSizeF(std::max<qreal>(0, wanted.width()), std::max<qreal>(0, wanted.height())), Qt::KeepAspectRatio);
    size.setWidth(std::max(minimum, size.width()));
    size.setHeight(std::max(minimum, size.height()));
    return size;
}
} // namespace

// The bottom right corner stays fixed. For a square from (100, 100) to (400, 400) and the pointer
// at (150, 120), 250 × 280 is wanted, the side becomes 250 and the new top left is (150, 150), not
// the pointer itself.
void MaskGraphicsItem::handleTopLeftResize(QGraphicsSceneMouseEvent* event)
{
    const QPointF pointer(std::max<qreal>(0, event->pos().x()), std::max<qreal>(0, event->pos().y()));
    const QPointF fixed = m_maskRect.bottomRight();
    const QSizeF size
        = resized(m_maskRect.size(), QSizeF(fixed.x() - pointer.x(), fixed.y() - pointer.y()), m_minimumSide);
    m_maskRect = QRectF(QPointF(fixed.x() - size.width(), fixed.y() - size.height()), size);
    keepInsidePicture();
}

// The bottom left corner stays fixed, so the left edge keeps its place and the top edge follows
// from the new height.
void MaskGraphicsItem::handleTopRightResize(QGraphicsSceneMouseEvent* event)
{
    const QRectF picture = boundingRect();
    const QPointF pointer(std::min(event->pos().x(), picture.right()), std::max<qreal>(0, event->pos().y()));
    const QPointF fixed = m_maskRect.bottomLeft();
    const QSizeF size
        = resized(m_maskRect.size(), QSizeF(pointer.x() - fixed.x(), fixed.y() - pointer.y()), m_minimumSide);
    m_maskRect = QRectF(QPointF(fixed.x(), fixed.y() - size.height()), size);
    keepInsidePicture();
}

// The top right corner stays fixed: the top edge keeps its place and the left edge follows from
// the new width.
void MaskGraphicsItem::handleBottomLeftResize(QGraphicsSceneMouseEvent* event)
{
    const QRectF picture = boundingRect();
    const QPointF pointer(std::max<qreal>(0, event->pos().x()), std::min(event->pos().y(), picture.bottom()));
    const QPointF fixed = m_maskRect.topRight();
    const QSizeF size
        = resized(m_maskRect.size(), QSizeF(fixed.x() - pointer.x(), pointer.y() - fixed.y()), m_minimumSide);
    m_maskRect = QRectF(QPointF(fixed.x() - size.width(), fixed.y()), size);
    keepInsidePicture();
}

// The top left corner stays fixed. In an 800 × 400 picture with the square at (250, 50), a pointer
// at (900, 380) is limited to x 800; 550 × 330 is wanted and the side becomes 330.
void MaskGraphicsItem::handleBottomRightResize(QGraphicsSceneMouseEvent* event)
{
    const QRectF picture = boundingRect();
    const QPointF pointer(std::min(event->pos().x(), picture.right()), std::min(event->pos().y(), picture.bottom()));
    const QPointF fixed = m_maskRect.topLeft();
    const QSizeF size
        = resized(m_maskRect.size(), QSizeF(pointer.x() - fixed.x(), pointer.y() - fixed.y()), m_minimumSide);
    m_maskRect = QRectF(fixed, size);
    keepInsidePicture();
}
