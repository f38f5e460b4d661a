/*
 * Decides which buttons of a row must give way to a "more" button and offers them in a popup menu.
 * A row passes its slots to overflowing(), hides what comes back and passes those buttons to
 * execMenu(), whose result can go to click(). execMenu() itself clicks nothing. Qt buttons and kit
 * buttons share no button base class here, so each step casts to one and then the other.
 */
#include "Forms/UtilityClasses/ButtonOverflow.h"

#include <LibUi/AbstractButton.h>
#include <LibUi/ContextMenuIcon.h>
#include <LibUi/PopupMenu.h>

#include <QtCore/QPair>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

namespace ButtonOverflow {

namespace {

const char MenuGlyphProperty[] = "overflowMenuGlyph";

QIcon entryIcon(QWidget* button)
{
    // An explicitly set menu glyph wins over the button's own icon. A kit button without one is
    // asked for its "icon" property, which gives a null icon when it does not exist.
    const QVariant glyph = button->property(MenuGlyphProperty);
    if (glyph.isValid())
        return LibUi::MakeContextMenuIcon(LibFontAwesome::Glyph(glyph.toUInt()));
    if (auto* qt = qobject_cast<QAbstractButton*>(button))
        return qt->icon();
    return button->property("icon").value<QIcon>();
}

/// The entries of a button's own drop-down menu.
QList<QAction*> dropDownEntries(QWidget* button)
{
    if (auto* tool = qobject_cast<QToolButton*>(button))
        return tool->menu() ? tool->menu()->actions() : QList<QAction*>();
    if (auto* kit = qobject_cast<LibUi::AbstractButton*>(button))
        return kit->hasMenu() ? kit->menu()->actions() : QList<QAction*>();
    return {};
}

} // namespace

QList<QWidget*> overflowing(const QList<Slot>& row, int room, int moreWidth)
{
    int all = 0;
    for (const Slot& slot : row)
        all += slot.width;
    QList<QWidget*> overflow;
    if (all <= room)
        return overflow;
    // The "more" button's width counts only once something has to leave. With three buttons of 40,
    // room 100 and a "more" button of 20, the sum runs 20, 60, 100 and the third button leaves;
    // with room 120 all three stay.
    int used = moreWidth;
    for (const Slot& slot : row) {
        if (!slot.movable) {
            // It stays with the buttons before it while they all stay.
            if (overflow.isEmpty())
                used += slot.width;
        } else if (overflow.isEmpty() && used + slot.width <= room) {
            used += slot.width;
        } else {
            // After the first button has left, later ones land here even if they are narrow enough
            // to fit, so the row keeps a leading run and its order.
            overflow.append(slot.widget);
        }
    }
    return overflow;
}

void setMenuGlyph(QWidget* button, LibFontAwesome::Glyph glyph)
{
    button->setProperty(MenuGlyphProperty, uint(glyph));
}

QWidget* execMenu(QWidget* more, const QList<QWidget*>& buttons, const QString& menuName)
{
    // On the heap and guarded: a drop-down entry run inside the menu may delete the button
    // the menu belongs to, and the menu with it.
    QPointer<LibUi::PopupMenu> menu = new LibUi::PopupMenu(more);
    if (!menuName.isEmpty())
        menu->setObjectName(menuName);
    QList<QPair<QAction*, QPointer<QWidget>>> entries;
    for (QWidget* button : buttons) {
        auto* qt = qobject_cast<QAbstractButton*>(button);
        auto* kit = qobject_cast<LibUi::AbstractButton*>(button);
        if (!qt && !kit)
            continue;
        QAction* action = menu->createAction(qt ? qt->text() : kit->text(), entryIcon(button));
        action->setObjectName(button->objectName());
        action->setCheckable(qt ? qt->isCheckable() : kit->isCheckable());
        action->setChecked(qt ? qt->isChecked() : kit->isChecked());
        action->setEnabled(button->isEnabled());
        entries.append({ action, button });
        // A disabled button still gets its own entry, greyed, but its drop-down entries are left
        // out.
        if (button->isEnabled())
            menu->addActionsWithoutOwnership(dropDownEntries(button));
    }
    QAction* chosen = menu->exec(more->mapToGlobal(QPoint(0, more->height())));
    // A null guard means the menu was destroyed while it was open, so the chosen action may be
    // gone as well.
    if (!menu)
        return nullptr;
    delete menu.data();
    if (!chosen)
        return nullptr;
    // The menu is already deleted, so the actions are compared by address and must not be
    // dereferenced. An entry from a button's drop-down matches none of them and gives null, as it
    // has already run itself.
    for (const auto& entry : qAsConst(entries)) {
        if (entry.first == chosen)
            return entry.second.data();
    }
    return nullptr;
}

void click(QWidget* button)
{
    // Qt's click() ignores disabled buttons on its own; testing here gives kit buttons the same
    // rule.
    if (!button || !button->isEnabled())
        return;
    if (auto* qt = qobject_cast<QAbstractButton*>(button))
        qt->click();
    else if (auto* kit = qobject_cast<LibUi::AbstractButton*>(button))
        kit->click();
}

} // namespace ButtonOverflow
