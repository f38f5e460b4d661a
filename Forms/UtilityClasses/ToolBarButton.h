#pragma once

#include "Forms/UtilityClasses/QFontIconButton.h"

/// The glyph button of the toolbars: the palette's colours at rest, the theme's
/// accent when hovered (Light), pressed and checked (Solid).
class ToolBarButton : public QFontIconButton
{
    Q_OBJECT

public:
    explicit ToolBarButton(QWidget* parent = nullptr);

    using QFontIconButton::setIcon;
    /// The Normal glyph; the other states are copied from it the first time only,
    /// so a later glyph change shows at rest but not while hovered or pressed.
    void setIcon(LibFontAwesome::Glyph glyph);
    /// Gives the hover, pressed and checked states the accent colour; nothing
    /// while the button has no icon yet.
    void init_ButtonStyles();
};
