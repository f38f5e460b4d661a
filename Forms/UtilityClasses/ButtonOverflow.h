#pragma once

#include <LibFontAwesome/Glyph.h>

#include <QtCore/QList>
#include <QtCore/QString>

class QWidget;

/// Buttons of a row that do not fit its width leave the row for the menu of a "more"
/// button: the rule that picks them and the menu that offers them. The rows themselves
/// (the contacts toolbar, the search bar's filters) say what room they have and show or
/// hide their buttons. The buttons are Qt's (QAbstractButton) or the kit's
/// (LibUi::AbstractButton). GUI thread only.
namespace ButtonOverflow {

/// One place of a row, in the row's order: a button that may leave the row, or a widget
/// that stays and only takes room while every button before it stays (a separator).
struct Slot
{
    QWidget* widget = nullptr;
    int width = 0;
    bool movable = true;
};

/// The buttons that leave a row of @p room pixels, in the row's order. None when every slot
/// fits; otherwise the buttons from the first on that fit beside the "more" button (which
/// takes @p moreWidth) stay, and the first that does not fit leaves with every button after it.
QList<QWidget*> overflowing(const QList<Slot>& row, int room, int moreWidth);

/// The glyph of @p button's menu entry, drawn as a context-menu icon (a kit button draws its
/// own glyph in the toolbar's colours, which a menu does not show well).
void setMenuGlyph(QWidget* button, LibFontAwesome::Glyph glyph);

/// Opens a menu below @p more with an entry per button: its text, icon (the menu glyph when it
/// has one), enabled and checked states of this moment and its object name; an enabled button's
/// own drop-down entries follow it (they stay the button's and run themselves). Returns the
/// button whose entry was chosen, or null (nothing chosen, or the button is gone). The menu runs
/// an event loop: callers guard themselves.
QWidget* execMenu(QWidget* more, const QList<QWidget*>& buttons, const QString& menuName = QString());

/// Clicks @p button as a click in the row would; a disabled button does nothing.
void click(QWidget* button);

} // namespace ButtonOverflow
