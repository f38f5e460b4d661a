#pragma once

#include "Forms/UtilityClasses/AbstractIconToolButton.h"

#include <LibFontAwesome/Glyph.h>
#include <LibFontAwesome/Style.h>

/// The tool button whose state icons are glyphs of the icon font. Every state
/// may have its own glyph, colour and style; until a colour is set a state is
/// drawn in the palette's colours, and until a style is set the style follows the
/// weight of the button's font (normal: Light, demi-bold: Regular, bold: Solid).
class QFontIconButton : public AbstractIconToolButton
{
    Q_OBJECT

public:
    class IconSettings : public BaseIconSettings
    {
    public:
        explicit IconSettings(LibFontAwesome::Glyph glyph);
        BaseIconSettings* copy(BaseIconSettings* other) override;

        LibFontAwesome::Glyph iconCode() const { return m_glyph; }
        void setIconCode(LibFontAwesome::Glyph glyph) { m_glyph = glyph; }
        LibFontAwesome::Style iconFont() const { return m_style; }
        /// Also stops the style from following the button's font.
        void setIconFont(LibFontAwesome::Style style);
        bool isDefaultFont() const { return m_defaultFont; }

    private:
        LibFontAwesome::Glyph m_glyph;
        LibFontAwesome::Style m_style = LibFontAwesome::Style::Light;
        bool m_defaultFont = true;
    };

    explicit QFontIconButton(QWidget* parent = nullptr);

    using AbstractIconToolButton::setIcon;
    /// Replaces only the glyph of a state that has settings; a new state gets
    /// default colour and style (not a copy of the Normal state's).
    void setIcon(IconState state, LibFontAwesome::Glyph glyph);
    void setIcon(IconState state, LibFontAwesome::Glyph glyph, QColor color, LibFontAwesome::Style style);
    /// A state without settings starts as a copy of the Normal state's.
    void setIconFont(IconState state, LibFontAwesome::Style style);

    void setIcon(LibFontAwesome::Glyph glyph);
    void setIcon(LibFontAwesome::Glyph glyph, LibFontAwesome::Style style);
    void setIcon(LibFontAwesome::Glyph glyph, QColor color, LibFontAwesome::Style style);
    void setHoverIcon(LibFontAwesome::Glyph glyph);
    void setPressedIcon(LibFontAwesome::Glyph glyph);
    void setCheckedIcon(LibFontAwesome::Glyph glyph);
    void setHoverIcon(LibFontAwesome::Glyph glyph, QColor color, LibFontAwesome::Style style);
    void setPressedIcon(LibFontAwesome::Glyph glyph, QColor color, LibFontAwesome::Style style);
    void setCheckedIcon(LibFontAwesome::Glyph glyph, QColor color, LibFontAwesome::Style style);
    void setIconFont(LibFontAwesome::Style style);
    void setHoverIconFont(LibFontAwesome::Style style);
    void setPressedIconFont(LibFontAwesome::Style style);
    void setCheckedIconFont(LibFontAwesome::Style style);

protected:
    QIcon createIcon(BaseIconSettings* settings, QIcon::State state) override;

private:
    IconSettings* settingsFor(IconState state, LibFontAwesome::Glyph glyph);
};
