/*
 * Shows a square grid centred in the widget and reports the cell under the mouse on moves and on
 * button release. resizeEvent computes the geometry that hit testing and painting share; the
 * handlers store only the last position, from which paintEvent works out the highlighted block.
 */
#include "Forms/UtilityClasses/TableSizeSelectWidget.h"

#include <LibUi/ColorPalette.h>

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

const QPoint TableSizeSelectWidget::InvalidCell(-1, -1);

TableSizeSelectWidget::TableSizeSelectWidget(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
}

QSize TableSizeSelectWidget::sizeHint() const
{
    return QSize(200, 200);
}

QSize TableSizeSelectWidget::minimumSizeHint() const
{
    return QSize(200, 200);
}

void TableSizeSelectWidget::resizeEvent(QResizeEvent* event)
{
    // Rounded down to a multiple of 10 so that cells have a whole pixel size: 207 x 300 gives side
    // 200, cells of 20 and a grid starting at (3, 50).
    const int side = qMin(width(), height()) / 10 * 10;
    m_grid = QRect((width() - side) / 2, (height() - side) / 2, side, side);
    m_cellSize = side / 10;
    QWidget::resizeEvent(event);
}

QPoint TableSizeSelectWidget::cellAt(const QPoint& position) const
{
    if (m_cellSize <= 0 || !m_grid.contains(position))
        return InvalidCell;
    // With cells of 20 and the grid at (0, 0), position (45, 130) is cell (3, 7).
    return QPoint((position.x() - m_grid.left()) / m_cellSize + 1, (position.y() - m_grid.top()) / m_cellSize + 1);
}

void TableSizeSelectWidget::mouseMoveEvent(QMouseEvent* event)
{
    m_lastPosition = event->pos();
    Q_EMIT cellHovered(cellAt(m_lastPosition));
    update();
}

void TableSizeSelectWidget::leaveEvent(QEvent* event)
{
    m_lastPosition = InvalidCell;
    Q_EMIT cellHovered(InvalidCell);
    update();
    QWidget::leaveEvent(event);
}

void TableSizeSelectWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint cell = cellAt(event->pos());
    if (cell != InvalidCell)
        Q_EMIT cellClicked(cell);
}

void TableSizeSelectWidget::paintEvent(QPaintEvent*)
{
    if (m_cellSize <= 0)
        return;
    const LibUi::ColorPalette& palette = LibUi::GetPalette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.translate(m_grid.topLeft());
    const QPoint hovered = cellAt(m_lastPosition);
    const int s = m_cellSize;
    // Drawn from the bottom right backwards because each outline reaches one pixel into the next
    // cell: this way the borders of highlighted cells end up on top.
    for (int column = 9; column >= 0; --column) {
        for (int row = 9; row >= 0; --row) {
            const bool highlighted = column < hovered.x() && row < hovered.y();
            painter.setBrush(highlighted ? palette.txtAlt20 : palette.bgLight);
            painter.setPen(highlighted ? palette.txtMain : palette.txtAltTretiary);
            const QRect cell(column * s, row * s, s, s);
            painter.drawRect(cell);
            // If the grid fills the whole width, the last outline falls just outside the widget,
            // so the edge is drawn again one pixel further in.
            if (column == 9 && m_grid.width() == width())
                painter.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
            if (row == 9 && m_grid.height() == height())
                painter.drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
        }
    }
}
