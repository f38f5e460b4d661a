#pragma once

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/Qt>

class QAction;

namespace LibUi {

/// What the menu's hover and trigger callbacks receive: the entry's action (null
/// when nothing is hovered) and its rectangle in menu coordinates (null then).
struct CallbackData
{
    QAction* action = nullptr;
    QRect rect;
};

/// A mouse event as the popup menu forwards it to its menu widget.
struct MouseEvent
{
    QPoint globalPosition;
    Qt::MouseButton button = Qt::NoButton;
};

} // namespace LibUi
