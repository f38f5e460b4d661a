#include "LibUi/ScreenPlacement.h"

#include <QtCore/QDebug>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace LibUi {

namespace {

/// The screen whose geometry lies nearest to @p position; the primary screen without any.
QScreen* nearestScreen(QPoint position)
{
    QScreen* nearest = QGuiApplication::primaryScreen();
    qint64 best = -1;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry();
        const qint64 dx
            = std::max({ qint64(area.left()) - position.x(), qint64(0), qint64(position.x()) - area.right() });
        const qint64 dy
            = std::max({ qint64(area.top()) - position.y(), qint64(0), qint64(position.y()) - area.bottom() });
        const qint64 distance = dx * dx + dy * dy;
        if (best < 0 || distance < best) {
            best = distance;
            nearest = screen;
        }
    }
    return nearest;
}

} // namespace

void EnsureInsideScreen(QWidget& widget, QPoint position)
{
    QScreen* screen = QGuiApplication::screenAt(position);
    if (!screen) {
        // A point just off a screen's edge (a popup centred under an anchor near the edge) is
        // pushed into the nearest screen where it is, not moved to a corner far from its anchor.
        qWarning() << "Failed to find a screen at position =" << position;
        screen = nearestScreen(position);
    }
    if (!screen) {
        widget.move(position);
        return;
    }
    const QRect area = screen->availableGeometry();
    const int right = area.left() + area.width() - 1;
    const int bottom = area.top() + area.height() - 1;
    const int width = std::max(widget.width(), widget.sizeHint().width());
    const int height = std::max(widget.height(), widget.sizeHint().height());

    int x = std::max(position.x(), area.left());
    if (x + width > right)
        x = right - width;
    int y = std::max(position.y(), area.top());
    if (y + height > bottom)
        y = bottom - height;
    widget.move(x, y);
}

QPoint CenterUnderWidget(const QWidget& widget, const QWidget& anchor)
{
    const QPoint topLeft = anchor.mapToGlobal(QPoint(0, 0));
    const QSize hint = widget.sizeHint();
    const int x = (topLeft.x() + (topLeft.x() + anchor.width() - 1)) / 2 - (hint.width() - 1) / 2;
    const int y = topLeft.y() + anchor.height() + 7;
    return QPoint(x, y);
}

} // namespace LibUi
