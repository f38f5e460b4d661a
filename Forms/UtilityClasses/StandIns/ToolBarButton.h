#pragma once

// Stand-in of the toolbar button (see QFontIconButton.h): accent colours for
// hover, pressed and checked.

#include "UtilityClasses/StandIns/QFontIconButton.h"
#include "Utils/ThemeManager.h"

/// A font-icon button whose hover, pressed and checked icons take the accent colour.
class ToolBarButton : public QFontIconButton
{
    Q_OBJECT

public:
    explicit ToolBarButton(QWidget* parent = nullptr)
        : QFontIconButton(parent)
    {
    }

    void setIcon(LibFontAwesome::Glyph glyph)
    {
        QFontIconButton::setIcon(glyph);
        const QColor accent = ThemeManager::instance()->color(ColorName::Accent);
        setHoverIconColor(accent);
        setPressedIconColor(accent);
        setCheckedIconColor(accent);
    }
};
