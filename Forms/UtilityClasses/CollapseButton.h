#pragma once

namespace LibUi {
class ToolbarButton;
}

/// Makes @p button a page's fold button for its left column: checkable, its glyph alone in the
/// same colour checked or not, the double angles (left while the column shows, right while it
/// is folded away).
void makeCollapseButton(LibUi::ToolbarButton* button);
