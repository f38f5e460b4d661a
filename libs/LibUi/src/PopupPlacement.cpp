/*
 * Works out where a popup goes relative to an anchor widget, in global coordinates and 8 pixels
 * below the anchor's last row, and then shows it there. The Popup functions return at once; the
 * Exec ones block and return the chosen action. The centred ones count the shadow in the width and
 * so use the calls that leave x uncorrected for it.
 */
#include "LibUi/PopupPlacement.h"

#include "LibUi/PopupMenu.h"
#include "LibUi/PopupWidget.h"

#include <QtCore/QPoint>
#include <QtWidgets/QWidget>

namespace LibUi {

namespace {

constexpr int GapBelowAnchor = 8;

struct AnchorEdges
{
    int left;
    int right;
    int bottom;
};

// The edges are inclusive: an anchor at x = 100 with width 50 has its right edge at 149.
AnchorEdges edgesOf(const QWidget& anchor)
{
    const QPoint topLeft = anchor.mapToGlobal(QPoint(0, 0));
    return { topLeft.x(), topLeft.x() + anchor.width() - 1, topLeft.y() + anchor.height() - 1 };
}

QPoint leftPoint(const QWidget& anchor)
{
    const AnchorEdges edges = edgesOf(anchor);
    return QPoint(edges.left, edges.bottom + GapBelowAnchor);
}

QPoint rightPoint(const PopupWidget& popup, const QWidget& anchor)
{
    const AnchorEdges edges = edgesOf(anchor);
    return QPoint(edges.right - popup.sizeHintWithoutShadow().width(), edges.bottom + GapBelowAnchor);
}

/// Division rounding down, also for the negative coordinates of a screen left of the primary one.
int floorHalf(int value)
{
    return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

// For edges 100 and 149 and a popup 80 wide, x is 124 - 39 = 85.
QPoint centerPoint(const PopupWidget& popup, const QWidget& anchor)
{
    const AnchorEdges edges = edgesOf(anchor);
    const int width = popup.sizeHint().width();
    return QPoint(floorHalf(edges.left + edges.right) - floorHalf(width - 1), edges.bottom + GapBelowAnchor);
}

} // namespace

void PopupOnTheLeft(PopupWidget& popup, const QWidget& anchor)
{
    popup.popup(leftPoint(anchor));
}

void PopupOnTheRight(PopupWidget& popup, const QWidget& anchor)
{
    popup.popup(rightPoint(popup, anchor));
}

void PopupInTheCenter(PopupWidget& popup, const QWidget& anchor)
{
    popup.popupIgnoringHorizontalOffset(centerPoint(popup, anchor));
}

QAction* ExecOnTheLeft(PopupMenu& menu, const QWidget& anchor)
{
    return menu.exec(leftPoint(anchor));
}

QAction* ExecInTheCenter(PopupMenu& menu, const QWidget& anchor)
{
    return menu.execIgnoringHorizontalOffset(centerPoint(menu, anchor));
}

QAction* ExecOnTheRight(PopupMenu& menu, const QWidget& anchor)
{
    return menu.exec(rightPoint(menu, anchor));
}

} // namespace LibUi
