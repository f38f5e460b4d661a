/*
 * Replaces the stock context menus of Qt widgets: spin boxes get none of their own, while labels
 * build a PopupMenu on each request from their text interaction flags and current state.
 */
#include "LibUi/ContextMenuWrappers.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeySequence>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QAction>
#include <QtWidgets/QLabel>
#include <memory>

namespace LibUi {

void WrapAsPopupMenu2(QAbstractSpinBox& spinBox)
{
    // NoContextMenu hands the request on to the parent widget instead of swallowing it.
    spinBox.setContextMenuPolicy(Qt::NoContextMenu);
}

void WrapAsPopupMenu2(QLabel& label)
{
    label.setContextMenuPolicy(Qt::CustomContextMenu);
    // Shared by the handlers below, so the link last reported by linkHovered outlives this call;
    // it is empty when no link is under the mouse.
    auto hoveredLink = std::make_shared<QString>();
    QObject::connect(&label, &QLabel::linkHovered, &label, [hoveredLink](const QString& link) { *hoveredLink = link; });
    QObject::connect(&label, &QWidget::customContextMenuRequested, &label, [&label, hoveredLink](const QPoint&) {
        // exec() runs a nested event loop in which the label, and the menu with it, may be
        // destroyed. The QPointer then turns null and the final delete does nothing.
        const QPointer<PopupMenu> menu = new PopupMenu(&label);
        const Qt::TextInteractionFlags flags = label.textInteractionFlags();
        const bool selectable = flags.testFlag(Qt::TextSelectableByMouse);
        if (selectable) {
            QAction* copy = menu->createActionWithKeySequence(PopupMenu::tr("Copy"), QKeySequence(QKeySequence::Copy));
            copy->setEnabled(label.hasSelectedText());
            QObject::connect(copy, &QAction::triggered, &label,
                [&label] { QGuiApplication::clipboard()->setText(label.selectedText()); });
        }
        if (flags.testFlag(Qt::LinksAccessibleByMouse)) {
            QAction* copyLink = menu->createAction(PopupMenu::tr("Copy Link Location"));
            copyLink->setEnabled(!hoveredLink->isEmpty());
            QObject::connect(copyLink, &QAction::triggered, &label,
                [hoveredLink] { QGuiApplication::clipboard()->setText(*hoveredLink); });
        }
        if (selectable) {
            menu->addSeparator();
            QAction* selectAll
                = menu->createActionWithKeySequence(PopupMenu::tr("Select All"), QKeySequence(QKeySequence::SelectAll));
            QObject::connect(
                selectAll, &QAction::triggered, &label, [&label] { label.setSelection(0, label.text().size()); });
        }
        // A label with neither flag set adds no action, so nothing is shown.
        if (!menu->actions().isEmpty())
            menu->exec();
        delete menu.data();
    });
}

} // namespace LibUi
