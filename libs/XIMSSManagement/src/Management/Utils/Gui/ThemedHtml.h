#pragma once

#include <QString>

class ThemeManager;

namespace AppUtils::HTML {

/// Every bare link of @p text wrapped in an anchor that carries @p theme's link colour as an
/// inline style; without a theme the anchors are plain.
QString convertPlainTextLinksToHtml(const QString& text, ThemeManager* theme);

} // namespace AppUtils::HTML
