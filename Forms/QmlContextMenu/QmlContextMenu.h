#pragma once

/// The QML context-menu components the program's QML scenes share (the chat feed's menus and
/// the calendar's event menu): "Menu" (a themed pop-up sized to its entries, minWidth 186 and
/// maxWidth 324 by default, popup() and close()), "MenuItem" (an entry 32 px high, present only
/// while displayble, with text, shortcutText, iconCode, iconColor and triggered) and "Separator"
/// (a 1 px line, present only while displayble), and "IconText" (a glyph of the icon font by its
/// code, which the menu entries and the chat feed draw their icons with). A scene imports them with
/// `import "qrc:/Forms/QmlContextMenu"`; their colours come from the scene's "$ThemeManager".
namespace QmlContextMenu {

/// Registers the components' resources; safe to call more than once. A host calls it before it
/// loads a scene that imports them.
void initResources();

} // namespace QmlContextMenu
