#pragma once

class QWidget;

namespace TrustedAddressesPainting {

/// Draws the style's widget primitive of @p widget, so that style-sheet backgrounds and
/// borders of a plain widget show.
void paintStyleBackground(QWidget* widget);

} // namespace TrustedAddressesPainting
