#pragma once

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtWidgets/QWidget>

/// The 10 x 10 grid from which the rich-text editor's table menu picks the
/// number of columns and rows of a new table. A cell is (column, row), both
/// counted from 1; InvalidCell lies outside the grid.
class TableSizeSelectWidget : public QWidget
{
    Q_OBJECT

public:
    static const QPoint InvalidCell;

    explicit TableSizeSelectWidget(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    /// The cell at a position, InvalidCell outside the grid.
    QPoint cellAt(const QPoint& position) const;
    QRect gridRect() const { return m_grid; }
    int cellSize() const { return m_cellSize; }

Q_SIGNALS:
    void cellHovered(const QPoint& cell);
    void cellClicked(const QPoint& cell);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_cellSize = 0;
    QPoint m_lastPosition { -1, -1 };
    QRect m_grid;
};
