#pragma once

// Shared helpers of the controls' widget tests: resources, theme and pixels.

#include "Utils/Gui/ThemeManager.h"
#include "Utils/Gui/Ui/ThemePalette.h"

#include <LibFontAwesome/FontAwesome.h>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>

#include <cstring>
#include <memory>
#include <vector>

namespace ControlsTest {

/// Fonts, the light theme and its style sheet and palette, as start-up sets them.
inline void setUpApplication(bool withStyleSheet = false)
{
    LibFontAwesome::InitializeResources();
    ThemeManager::registerResources();
    ThemeManager* themes = ThemeManager::instance();
    const auto schemes = themes->themes();
    for (int i = 0; i < schemes.size(); ++i)
        if (schemes.at(i).name() == QLatin1String("Light"))
            themes->setCurrentTheme(i);
    if (withStyleSheet)
        qApp->setStyleSheet(themes->applyTheme(QStringLiteral(":/QmlResources/Styles/main.css")));
    ThemePalette::applyCurrentThemeToKit();
}

/// Switches the application's style sheet again, as a theme change does, after filling the
/// blocks of @p size the heap hands out next: a widget that the style sheet's caches still
/// hold after its deletion then reads garbage, as in a running program, and not the freed
/// block's leftovers that let it pass.
inline void changeThemeOverFreedMemory(std::size_t size)
{
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < 64; ++i) {
        blocks.push_back(std::make_unique<char[]>(size));
        std::memset(blocks.back().get(), 0xA5, size);
    }
    setUpApplication(true);
}

/// The colour (alpha dropped) of the most opaque pixel: the ink of a glyph or picture.
inline QColor inkOf(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    QRgb best = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > qAlpha(best))
                best = image.pixel(x, y);
    return QColor(qRed(best), qGreen(best), qBlue(best));
}

/// Whether the image has any pixel that is not fully transparent.
inline bool hasInk(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

/// Colours compared within a small tolerance per channel (antialiasing, rounding).
inline bool near(const QColor& a, const QColor& b, int tolerance = 12)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

} // namespace ControlsTest
