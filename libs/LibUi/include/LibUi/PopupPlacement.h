#pragma once

class QAction;
class QWidget;

namespace LibUi {

class PopupMenu;
class PopupWidget;

// Placement of a popup under an anchor widget: the content's top edge lies 8
// pixels below the anchor's last pixel row.

/// The content left-aligned with the anchor.
void PopupOnTheLeft(PopupWidget& popup, const QWidget& anchor);
/// The content's right edge one pixel left of the anchor's right edge.
void PopupOnTheRight(PopupWidget& popup, const QWidget& anchor);
/// The whole popup (shadow included) centred under the anchor.
void PopupInTheCenter(PopupWidget& popup, const QWidget& anchor);

// The same three places for a popup menu shown modally; each returns the
// triggered action, or null.
QAction* ExecOnTheLeft(PopupMenu& menu, const QWidget& anchor);
QAction* ExecInTheCenter(PopupMenu& menu, const QWidget& anchor);
QAction* ExecOnTheRight(PopupMenu& menu, const QWidget& anchor);

} // namespace LibUi
