#pragma once

// Pictures in the themes of the product: switching the whole application to a colour scheme
// by name, and the surface the mail reader gives the blocks it shows.

#include "Utils/Gui/ColorName.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/Gui/Ui/ThemePalette.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace ThemeTest {

/// Makes the scheme called @p name ("Light", "Space", ...) current for the style sheet and
/// the kit's palette.
inline void apply(const QString& name)
{
    ThemeManager* themes = ThemeManager::instance();
    const auto schemes = themes->themes();
    for (int i = 0; i < schemes.size(); ++i) {
        if (schemes.at(i).name() == name) {
            themes->setCurrentTheme(i);
        }
    }
    qApp->setStyleSheet(themes->applyTheme(QStringLiteral(":/QmlResources/Styles/main.css")));
    ThemePalette::applyCurrentThemeToKit();
}

/// Paints @p page with the mail view's surface, which the reader gives its blocks.
inline void paintAsMailView(QWidget& page)
{
    page.setAutoFillBackground(true);
    QPalette surface = page.palette();
    surface.setColor(QPalette::Window, ThemeManager::instance()->color(ColorName::BgLight));
    page.setPalette(surface);
}

} // namespace ThemeTest
