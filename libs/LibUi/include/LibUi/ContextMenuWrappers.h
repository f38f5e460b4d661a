#pragma once

#include "LibUi/PopupMenu.h"

#include <QtCore/QPointer>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <type_traits>

class QAbstractSpinBox;
class QLabel;

namespace LibUi {

/// Gives a text widget (QLineEdit, QPlainTextEdit, QTextEdit and subclasses) its
/// standard context menu in the kit's look.
template <typename T>
void WrapAsPopupMenu(T& widget)
{
    widget.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&widget, &QWidget::customContextMenuRequested, &widget, [&widget](const QPoint& position) {
        QMenu* standard = nullptr;
        if constexpr (std::is_base_of_v<QPlainTextEdit, T>)
            standard = widget.createStandardContextMenu(position);
        else
            standard = widget.createStandardContextMenu();
        // On the heap: the widget may be destroyed while the menu runs, and takes the menu with it.
        const QPointer<PopupMenu> menu = new PopupMenu(standard, &widget);
        menu->exec();
        delete menu.data();
    });
}

/// A spin box shows no context menu.
void WrapAsPopupMenu2(QAbstractSpinBox& spinBox);

/// A label gets "Copy", "Copy Link Location" and "Select All" as its text
/// interaction flags allow; a label with neither selectable text nor links shows none.
void WrapAsPopupMenu2(QLabel& label);

} // namespace LibUi
