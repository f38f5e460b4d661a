#include "LibUi/ButtonTentative.h"

#include "LibUi/ColorPalette.h"

namespace LibUi {

ButtonTentative::ButtonTentative(QWidget* parent)
    : Button(DefaultStyle(), parent)
{
    const ColorPalette& palette = GetPalette();
    Style style = DefaultStyle();
    style.backgroundNormal = palette.txtAlt10;
    style.backgroundHovered = palette.txtAlt20;
    style.backgroundPressed = palette.txtAlt30;
    style.backgroundChecked = palette.txtAlt;
    style.backgroundDisabled = palette.txtAlt10;
    style.foregroundNormal = palette.txtMain;
    style.foregroundHovered = palette.txtMain;
    style.foregroundPressed = palette.txtMain;
    style.foregroundChecked = palette.fgSelected;
    style.foregroundDisabled = palette.txtAltSecondary;
    style.focusFrameColor = palette.focus;
    setStyle(style);
    setObjectName(QStringLiteral("LibUi::ButtonTentative"));
}

QHash<IconMode, QColor> ButtonTentative::iconEngineColors() const
{
    const QColor color = GetPalette().accent;
    return {
        {IconMode::Normal, color},
        {IconMode::Hovered, color},
        {IconMode::Pressed, color},
        {IconMode::Checked, color},
        {IconMode::Disabled, color},
    };
}

} // namespace LibUi
