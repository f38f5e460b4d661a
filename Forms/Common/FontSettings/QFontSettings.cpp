/*
 * Holds a font, a size and two colours and moves them to and from QSettings. Getters and setters
 * both replace an unset or unusable value by its default, so callers need no checks of their own.
 * The constructor loads at once, so a new object already carries the stored values, while later
 * changes stay in memory until save() is called.
 */
#include "FontSettings/QFontSettings.h"

#include "Utils/Gui/ColorScheme.h"
#include "Utils/Gui/ThemeManager.h"

#include <QtCore/QSettings>
#include <QtGui/QGuiApplication>

namespace {
QColor lightSchemeColor(ColorName role, const QColor& fallback)
{
    // The scheme is requested by name, not as the active one; a missing scheme and a role without
    // a valid colour both lead to the fallback.
    const ColorScheme scheme = ThemeManager::instance()->colorSchemeBy(QStringLiteral("Light"));
    if (scheme.isNull()) {
        return fallback;
    }
    const QColor color = scheme.color(role);
    return color.isValid() ? color : fallback;
}

QColor toColor(const QVariant& value)
{
    if (value.userType() == QMetaType::QColor) {
        return value.value<QColor>();
    }
    if (value.canConvert<QColor>()) {
        return value.value<QColor>();
    }
    return QColor();
}
} // namespace

QFontSettings::QFontSettings()
{
    load();
}

QFont QFontSettings::defaultFont()
{
    return QGuiApplication::font();
}

QColor QFontSettings::defaultFontColor()
{
    return lightSchemeColor(ColorName::TxtMain, QColor(Qt::black));
}

QColor QFontSettings::defaultMarkerColor()
{
    return lightSchemeColor(ColorName::BgLight, QColor(Qt::white));
}

QFont QFontSettings::font() const
{
    // A font equal to a default-constructed QFont counts as unset.
    return m_font == QFont() ? defaultFont() : m_font;
}

void QFontSettings::setFont(const QFont& font)
{
    m_font = font == QFont() ? defaultFont() : font;
}

int QFontSettings::fontSize() const
{
    return m_fontSize == -1 ? defaultFontSize() : m_fontSize;
}

void QFontSettings::setFontSize(int size)
{
    // Zero and negative sizes become 13, which also covers stored text that toInt() turns into 0.
    m_fontSize = size <= 0 ? defaultFontSize() : size;
}

QColor QFontSettings::fontColor() const
{
    return m_fontColor.isValid() ? m_fontColor : defaultFontColor();
}

void QFontSettings::setFontColor(const QColor& color)
{
    m_fontColor = color.isValid() ? color : defaultFontColor();
}

QColor QFontSettings::markerColor() const
{
    return m_markerColor.isValid() ? m_markerColor : defaultMarkerColor();
}

void QFontSettings::setMarkerColor(const QColor& color)
{
    m_markerColor = color.isValid() ? color : defaultMarkerColor();
}

QString QFontSettings::settingsKey(const QString& key) const
{
    return QStringLiteral("%1/%2").arg(QStringLiteral("QFontSettings"), key);
}

void QFontSettings::save() const
{
    QSettings settings;
    settings.setValue(settingsKey(QStringLiteral("Font")), m_font);
    settings.setValue(settingsKey(QStringLiteral("FontColor")), m_fontColor);
    settings.setValue(settingsKey(QStringLiteral("FontSize")), m_fontSize);
    settings.setValue(settingsKey(QStringLiteral("MarkerColor")), m_markerColor);
    settings.sync();
}

void QFontSettings::load()
{
    QSettings settings;
    const QVariant font = settings.value(settingsKey(QStringLiteral("Font")), defaultFont());
    if (font.userType() == QMetaType::QFont) {
        setFont(font.value<QFont>());
    } else if (font.canConvert<QFont>()) {
        QFont converted;
        // A value stored in another form is parsed from its text; if that fails, the empty QFont
        // makes setFont() take the default.
        setFont(converted.fromString(font.toString()) ? converted : QFont());
    } else {
        setFont(QFont());
    }
    // toColor() gives an invalid colour for a value it cannot convert, and the setter turns that
    // into the default.
    setFontColor(toColor(settings.value(settingsKey(QStringLiteral("FontColor")), defaultFontColor())));
    setFontSize(settings.value(settingsKey(QStringLiteral("FontSize")), defaultFontSize()).toInt());
    setMarkerColor(toColor(settings.value(settingsKey(QStringLiteral("MarkerColor")), defaultMarkerColor())));
}

QFontSettings QFontSettings::defaultFontSettings()
{
    // The constructor has just loaded the stored values, so each member must be overwritten; a
    // member added later needs a line here too.
    QFontSettings settings;
    settings.setFont(defaultFont());
    settings.setFontColor(defaultFontColor());
    settings.setFontSize(defaultFontSize());
    settings.setMarkerColor(defaultMarkerColor());
    return settings;
}
