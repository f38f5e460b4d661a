/*
 * Renders icon font glyphs into pixmaps and builds a tool button's icons from them. The many
 * setters reduce to a few that find or create the IconSettings of one button state, change them
 * and call updateButtonIcons. createIcon turns such settings into a QIcon, asking RenderGlyph for
 * a pixmap per icon mode. RenderGlyph is a free function with a cache shared by its callers,
 * QFontIconLabel among them.
 */
#include "Forms/UtilityClasses/QFontIconButton.h"

#include "Forms/UtilityClasses/RenderGlyph_p.h"

#include <LibAssertion/Assert.h>
#include <LibFontAwesome/FontAwesome.h>
#include <QtCore/QCache>
#include <QtCore/QThread>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <cmath>

using LibFontAwesome::Glyph;
using LibFontAwesome::Style;

namespace UtilityClasses {

// Draws the glyph at the given logical size on a transparent pixmap scaled for the screen. A size
// with a width or height of zero or less gives a null pixmap.
QPixmap RenderGlyph(Style style, Glyph glyph, const QColor& color, const QSize& size)
{
    if (size.isEmpty())
        return {};
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // Buttons and labels of list rows ask for the same few icons over and over: each is drawn
    // once per style, glyph, colour, size, pixel ratio and font family (on the GUI thread, where
    // pixmaps live).
    const bool cached = qApp && QThread::currentThread() == qApp->thread();
    // Holds up to 512 pixmaps, each at the default cost of 1. QCache has no locking, so the GUI
    // thread check above also guards this shared object: other threads neither read nor fill it.
    static QCache<QString, QPixmap> drawn(512);
    const QString key = cached ? QStringLiteral("%1/%2/%3/%4x%5/%6/%7")
                                     .arg(int(style))
                                     .arg(uint(LibFontAwesome::GlyphToCodepoint(glyph)))
                                     .arg(color.isValid() ? QString::number(color.rgba()) : QStringLiteral("-"))
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(ratio)
                                     .arg(LibFontAwesome::FontFamily(style)) // changes once the fonts register
                               : QString();
    if (cached) {
        if (const QPixmap* found = drawn.object(key))
            return *found;
    }
    // The glyph gets 80% of the size, rounded up, while the pixmap is sized in device pixels. For
    // 16x16 at ratio 2 the box is 13x13 (12.8 rounded up) and the pixmap 32x32; the ratio set on
    // it lets the painting below go on in logical units.
    const QSize box(int(std::ceil(0.8 * size.width())), int(std::ceil(0.8 * size.height())));
    QPixmap pixmap(qRound(size.width() * ratio), qRound(size.height() * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is copied into the cache and returned.
        QPainter painter(&pixmap);
        LibFontAwesome::Paint(painter, color, QRectF(0, 0, size.width(), size.height()), style, glyph, box);
    }
    // The cache owns the inserted object and may delete it to make room. Callers hold their own
    // implicitly shared copies, so eviction does not affect them.
    if (cached)
        drawn.insert(key, new QPixmap(pixmap));
    return pixmap;
}

} // namespace UtilityClasses

QFontIconButton::IconSettings::IconSettings(Glyph glyph)
    : m_glyph(glyph)
{
}

// Duplicates the argument, not this object. The result is newly allocated; null or settings of
// another type trigger the assertion and give null.
BaseIconSettings* QFontIconButton::IconSettings::copy(BaseIconSettings* other)
{
    auto* source = dynamic_cast<IconSettings*>(other);
    LibAssertion::Assert(source != nullptr, "settings", LIBASSERTION_LOCATION);
    if (!source)
        return nullptr;
    return new IconSettings(*source);
}

void QFontIconButton::IconSettings::setIconFont(Style style)
{
    m_style = style;
    m_defaultFont = false;
}

QFontIconButton::QFontIconButton(QWidget* parent)
    : AbstractIconToolButton(parent)
{
}

// Returns the state's settings, creating them when there are none of this type. The glyph matters
// only for that creation, so callers still set it on settings that already existed.
QFontIconButton::IconSettings* QFontIconButton::settingsFor(IconState state, Glyph glyph)
{
    if (auto* settings = dynamic_cast<IconSettings*>(settingsOf(state)))
        return settings;
    auto* settings = new IconSettings(glyph);
    setSettings(state, settings);
    return settings;
}

void QFontIconButton::setIcon(IconState state, Glyph glyph)
{
    settingsFor(state, glyph)->setIconCode(glyph);
    updateButtonIcons();
}

void QFontIconButton::setIcon(IconState state, Glyph glyph, QColor color, Style style)
{
    IconSettings* settings = settingsFor(state, glyph);
    settings->setIconCode(glyph);
    settings->setIconColor(color);
    settings->setIconFont(style);
    updateButtonIcons();
}

// Changes the style alone and keeps glyph and colour. Where no IconSettings can be had, the
// assertion reports it and nothing changes.
void QFontIconButton::setIconFont(IconState state, Style style)
{
    auto* settings = dynamic_cast<IconSettings*>(iconSettingsByDefault(state));
    LibAssertion::Assert(settings != nullptr, "bIconSettings", LIBASSERTION_LOCATION);
    if (!settings)
        return;
    settings->setIconFont(style);
    updateButtonIcons();
}

void QFontIconButton::setIcon(Glyph glyph)
{
    setIcon(Normal, glyph);
}

void QFontIconButton::setIcon(Glyph glyph, Style style)
{
    // The glyph goes first, so the Normal state has IconSettings by the time setIconFont looks
    // them up. The colour stays as it was.
    setIcon(Normal, glyph);
    setIconFont(Normal, style);
}

void QFontIconButton::setIcon(Glyph glyph, QColor color, Style style)
{
    setIcon(Normal, glyph, color, style);
}

void QFontIconButton::setHoverIcon(Glyph glyph)
{
    setIcon(Hover, glyph);
}

void QFontIconButton::setPressedIcon(Glyph glyph)
{
    setIcon(Pressed, glyph);
}

void QFontIconButton::setCheckedIcon(Glyph glyph)
{
    setIcon(Checked, glyph);
}

void QFontIconButton::setHoverIcon(Glyph glyph, QColor color, Style style)
{
    setIcon(Hover, glyph, color, style);
}

void QFontIconButton::setPressedIcon(Glyph glyph, QColor color, Style style)
{
    setIcon(Pressed, glyph, color, style);
}

void QFontIconButton::setCheckedIcon(Glyph glyph, QColor color, Style style)
{
    setIcon(Checked, glyph, color, style);
}

void QFontIconButton::setIconFont(Style style)
{
    setIconFont(Normal, style);
}

void QFontIconButton::setHoverIconFont(Style style)
{
    setIconFont(Hover, style);
}

void QFontIconButton::setPressedIconFont(Style style)
{
    setIconFont(Pressed, style);
}

void QFontIconButton::setCheckedIconFont(Style style)
{
    setIconFont(Checked, style);
}

QIcon QFontIconButton::createIcon(BaseIconSettings* base, QIcon::State state)
{
    auto* settings = dynamic_cast<IconSettings*>(base);
    LibAssertion::Assert(settings != nullptr, "settings", LIBASSERTION_LOCATION);
    if (!settings)
        return {};
    Style style = settings->iconFont();
    if (settings->isDefaultFont()) {
        const int weight = font().weight();
        // Without a style of its own the icon follows the button font's weight as it is now:
        // QFont::Normal (50) gives Light, DemiBold (63) Regular and Bold (75) Solid. Weights in
        // between go to the heavier side, so 57 gives Regular.
        style = weight <= 50 ? Style::Light : weight <= 63 ? Style::Regular : Style::Solid;
    }
    QIcon icon;
    // Each row pairs an icon mode with the colour colorFor picks for it; all the pixmaps go under
    // the one on/off state passed in.
    for (const IconStateColor& row : _iconStates)
        icon.addPixmap(UtilityClasses::RenderGlyph(style, settings->iconCode(), colorFor(*settings, row), iconSize()),
            row.mode, state);
    return icon;
}
