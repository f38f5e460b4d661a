#include "LibUi/ScreenPlacement.h"

#include <QtCore/QDebug>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace LibUi {

void EnsureInsideScreen(QWidget& widget, QPoint position)
{
    QScreen* screen = QGuiApplication::screenAt(position);
    if (!screen) {
        qWarning() << "Failed to find a screen at position =" << position;
        screen = QGuiApplication::primaryScreen();
        position = QPoint(0, 0);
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
