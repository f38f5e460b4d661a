/*
 * Draws icon-font glyphs into pixmaps for a tool button and a label. The button keeps one settings
 * object per state and turns the fitting one into a QIcon whenever a setter, a toggle, the mouse
 * or a show event asks for it; the label does the same with a single glyph. Both render through
 * RenderGlyph(). The pixmaps hold the colour and size of the moment they were drawn, so a later
 * change shows only after the next redraw. Normal should be set up before the other states,
 * because they start as copies of it.
 */
#include "UtilityClasses/StandIns/QFontIconButton.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>

#include <cmath>

QPixmap RenderGlyph(LibFontAwesome::Style style, LibFontAwesome::Glyph glyph, QColor color, QSize size)
{
    // Rounded up to whole pixels: a size of 24 gives 19.2 and so a box of 20.
    const QSize box(int(std::ceil(0.8 * size.width())), int(std::ceil(0.8 * size.height())));
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(qRound(size.width() * ratio), qRound(size.height() * ratio));
    // From here the painter works in logical units: at ratio 1.5 a size of 24 has 36 device pixels
    // but is still addressed as 24.
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    // A pixmap without area cannot be painted on, so it is returned before a painter is opened.
    if (size.isEmpty())
        return pixmap;
    QPainter painter(&pixmap);
    LibFontAwesome::Paint(painter, color, QRectF(0, 0, size.width(), size.height()), style, glyph, box);
    return pixmap;
}

AbstractIconToolButton::AbstractIconToolButton(QWidget* parent)
    : QToolButton(parent)
{
    connect(this, &QToolButton::toggled, this, &AbstractIconToolButton::setDefaultState);
}

AbstractIconToolButton::~AbstractIconToolButton()
{
    // The map owns its settings objects, including the copies made by iconSettingsByDefault().
    qDeleteAll(m_settings);
}

BaseIconSettings* AbstractIconToolButton::iconSettingsByDefault(IconState state)
{
    if (BaseIconSettings* settings = m_settings.value(state))
        return settings;
    BaseIconSettings* normal = m_settings.value(Normal);
    if (!normal)
        return nullptr;
    // The copy is a snapshot and belongs to the map from now on: later changes to Normal do not
    // reach this state.
    auto* copy = new BaseIconSettings(*normal);
    m_settings.insert(state, copy);
    return copy;
}

void AbstractIconToolButton::setIconColor(IconState state, const QColor& color)
{
    // Without settings for this state or for Normal there is nothing to colour, and the call has
    // no effect.
    if (BaseIconSettings* settings = iconSettingsByDefault(state)) {
        settings->setIconColor(color);
        updateButtonIcons();
    }
}

QIcon AbstractIconToolButton::iconFor(IconState state)
{
    BaseIconSettings* settings = m_settings.value(state);
    if (!settings)
        return QIcon();
    QIcon icon;
    LibFontAwesome::Style style = settings->style;
    if (settings->defaultStyle) {
        // Until a style is set explicitly, the glyph follows the weight of the button's font: 50
        // gives Light, 57 Regular and 75 Solid.
        const int weight = font().weight();
        style = weight <= 50 ? LibFontAwesome::Style::Light
            : weight <= 63   ? LibFontAwesome::Style::Regular
                             : LibFontAwesome::Style::Solid;
    }
    // A checked tool button asks its icon for the On pixmaps, so the Checked glyph has to be
    // stored under that state.
    const QIcon::State iconState = state == Checked ? QIcon::On : QIcon::Off;
    const QColor normal = settings->isDefaultColor() ? palette().color(QPalette::Active, QPalette::Text)
                                                     : settings->iconColor();
    // Only the palette colour has a disabled variant; a colour set by the caller is used for both
    // modes.
    const QColor disabled = settings->isDefaultColor() ? palette().color(QPalette::Disabled, QPalette::Text)
                                                       : settings->iconColor();
    icon.addPixmap(RenderGlyph(style, settings->glyph, normal, iconSize()), QIcon::Normal, iconState);
    icon.addPixmap(RenderGlyph(style, settings->glyph, disabled, iconSize()), QIcon::Disabled, iconState);
    return icon;
}

void AbstractIconToolButton::setDefaultState()
{
    // Tries Checked, then Hover while the mouse is over the button, then Normal. A state without
    // settings yields a null icon and falls through to the next; if none has settings, the present
    // icon stays.
    QIcon icon;
    if (isChecked())
        icon = iconFor(Checked);
    if (icon.isNull() && testAttribute(Qt::WA_UnderMouse))
        icon = iconFor(Hover);
    if (icon.isNull())
        icon = iconFor(Normal);
    if (!icon.isNull())
        QToolButton::setIcon(icon);
}

void AbstractIconToolButton::enterEvent(QEvent* event)
{
    // Disabled and checked buttons keep their icon under the mouse.
    if (isEnabled() && !isChecked()) {
        const QIcon hover = iconFor(Hover);
        if (!hover.isNull())
            QToolButton::setIcon(hover);
    }
    QToolButton::enterEvent(event);
}

void AbstractIconToolButton::leaveEvent(QEvent* event)
{
    // Qt clears WA_UnderMouse before it delivers the leave event, so this falls back to Checked or
    // Normal.
    setDefaultState();
    QToolButton::leaveEvent(event);
}

void AbstractIconToolButton::showEvent(QShowEvent* event)
{
    // The palette, font or icon size may have changed while the button was hidden, so the icon is
    // drawn afresh.
    updateButtonIcons();
    QToolButton::showEvent(event);
}

QFontIconButton::QFontIconButton(QWidget* parent)
    : AbstractIconToolButton(parent)
{
}

void QFontIconButton::setIcon(IconState state, LibFontAwesome::Glyph glyph)
{
    BaseIconSettings* settings = m_settings.value(state);
    if (!settings) {
        settings = new BaseIconSettings;
        m_settings.insert(state, settings);
    }
    // Only the glyph is replaced; a colour or style set earlier for this state is kept.
    settings->glyph = glyph;
    updateButtonIcons();
}

void QFontIconButton::setIcon(IconState state, LibFontAwesome::Glyph glyph, QColor color, LibFontAwesome::Style style)
{
    BaseIconSettings* settings = m_settings.value(state);
    if (!settings) {
        settings = new BaseIconSettings;
        m_settings.insert(state, settings);
    }
    settings->glyph = glyph;
    settings->setIconColor(color);
    settings->style = style;
    // Pins the given style, so that iconFor() no longer derives it from the font weight.
    settings->defaultStyle = false;
    updateButtonIcons();
}

void QFontIconButton::setIconFont(IconState state, LibFontAwesome::Style style)
{
    if (BaseIconSettings* settings = iconSettingsByDefault(state)) {
        settings->style = style;
        settings->defaultStyle = false;
        updateButtonIcons();
    }
}

QFontIconLabel::QFontIconLabel(QWidget* parent)
    : QLabel(parent)
{
}

QFontIconLabel::QFontIconLabel(LibFontAwesome::Glyph glyph, QWidget* parent)
    : QLabel(parent)
{
    setIcon(glyph);
}

void QFontIconLabel::setIcon(LibFontAwesome::Glyph glyph)
{
    m_glyph = glyph;
    updateButtonIcons();
}

void QFontIconLabel::setIcon(LibFontAwesome::Glyph glyph, LibFontAwesome::Style style)
{
    m_glyph = glyph;
    m_style = style;
    updateButtonIcons();
}

void QFontIconLabel::setIcon(LibFontAwesome::Glyph glyph, QColor color, LibFontAwesome::Style style)
{
    m_glyph = glyph;
    setIconStyle(color, style);
}

void QFontIconLabel::setIconStyle(QColor color, LibFontAwesome::Style style)
{
    m_color = color;
    m_style = style;
    // From here on the label keeps this colour and no longer follows the palette.
    m_paletteColor = false;
    updateButtonIcons();
}

void QFontIconLabel::setSize(int width, int height)
{
    // The redraw at the new size comes through resizeEvent().
    setFixedSize(width, height);
}

void QFontIconLabel::updateButtonIcons()
{
    // A label made without a glyph stays as it is until one is set.
    if (!m_glyph)
        return;
    const QColor color = m_paletteColor
        ? palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text)
        : m_color;
    // The pixmap takes the label's whole current size, which is why every resize has to render it
    // again.
    setPixmap(RenderGlyph(m_style, *m_glyph, color, size()));
    setAlignment(Qt::AlignCenter);
}

void QFontIconLabel::showEvent(QShowEvent* event)
{
    updateButtonIcons();
    QLabel::showEvent(event);
}

void QFontIconLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    updateButtonIcons();
}
