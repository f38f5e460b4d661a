/*
 * Walks the screens QGuiApplication knows and turns each into labelled lines, with the diagonal
 * worked out from the physical size and the resolution taken from the geometry.
 */
#include "TolvaneRunner/EnvironmentInfo/ScreenDeviceInfo.h"

#include <LibAssertion/ArgumentWarning.h>

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

int ScreenDeviceInfo::screenDimentionToInches(const QSizeF& size) const
{
    // Pythagoras on width and height, then 25.4 mm to the inch: 600 x 340 mm has a diagonal of
    // about 689.6 mm, or 27.15 inches, which gives 28.
    const double millimetres = std::sqrt(size.width() * size.width() + size.height() * size.height());
    return int(std::ceil(millimetres / 25.4));
}

QString ScreenDeviceInfo::toQString(const QRect& rect) const
{
    // The position is dropped: a rectangle of 1280 by 1024 placed at (1920, 0) gives "1280x1024".
    return QStringLiteral("%1x%2").arg(rect.width()).arg(rect.height());
}

QStringList ScreenDeviceInfo::screenInfo(QScreen* screen, int number) const
{
    if (screen == nullptr) {
        LibAssertion::warnInputArgument("screen", "' equal nullptr!");
        return {};
    }
    // QScreen gives its geometry in device-independent pixels: at a device pixel ratio of 2, a
    // 3840x2160 panel is listed as 1920x1080.
    return {
        formatValue(QStringLiteral("Screen number"), number),
        formatValue(QStringLiteral("Screen name"), screen->name()),
        formatValue(QStringLiteral("Device Pixel Ratio"), screen->devicePixelRatio()),
        formatValue(QStringLiteral("Logical Dots Per Inch"), screen->logicalDotsPerInch()),
        formatValue(QStringLiteral("Physical Dots Per Inch"), screen->physicalDotsPerInch()),
        formatValue(QStringLiteral("Screen Size"), screenDimentionToInches(screen->physicalSize())),
        formatValue(QStringLiteral("Resolution"), toQString(screen->geometry())),
        formatValue(QStringLiteral("Manufacturer"), screen->manufacturer()),
        formatValue(QStringLiteral("Model"), screen->model()),
        formatValue(QStringLiteral("Serial Number"), screen->serialNumber()),
    };
}

QStringList ScreenDeviceInfo::collectHelper() const
{
    QStringList lines;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i) {
        lines += screenInfo(screens.at(i), i);
    }
    return lines;
}
