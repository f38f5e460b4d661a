#pragma once

// Stand-in of the icon tool buttons and the font-icon label, reduced to what the
// views group needs (glyph, colour and style per state; icons redrawn on each
// setter and on hover). The controls group provides the full classes; this file
// goes away when they land.

#include <LibFontAwesome/Glyph.h>
#include <LibFontAwesome/Style.h>

#include <QtCore/QMap>
#include <QtGui/QColor>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include <optional>

/// The icon settings of one button state.
class BaseIconSettings
{
public:
    virtual ~BaseIconSettings() = default;
    QColor iconColor() const { return m_color; }
    void setIconColor(const QColor& color)
    {
        m_color = color;
        m_defaultColor = false;
    }
    bool isDefaultColor() const { return m_defaultColor; }

    LibFontAwesome::Glyph glyph = LibFontAwesome::Glyph(0xF128);
    LibFontAwesome::Style style = LibFontAwesome::Style::Light;
    bool defaultStyle = true;

private:
    QColor m_color = QColor(0, 0, 0);
    bool m_defaultColor = true;
};

/// A tool button whose icon is drawn per state (Normal, Hover, Pressed, Checked).
class AbstractIconToolButton : public QToolButton
{
    Q_OBJECT

public:
    enum IconState { Normal = 0, Hover = 1, Pressed = 2, Checked = 3 };

    explicit AbstractIconToolButton(QWidget* parent = nullptr);
    ~AbstractIconToolButton() override;

    /// The state's settings; a state without settings starts as a copy of Normal's.
    /// Null when Normal has none either.
    BaseIconSettings* iconSettingsByDefault(IconState state);
    void setIconColor(IconState state, const QColor& color);
    void setIconColor(const QColor& color) { setIconColor(Normal, color); }
    void setHoverIconColor(const QColor& color) { setIconColor(Hover, color); }
    void setPressedIconColor(const QColor& color) { setIconColor(Pressed, color); }
    void setCheckedIconColor(const QColor& color) { setIconColor(Checked, color); }
    void setDefaultState();
    void updateButtonIcons() { setDefaultState(); }

protected:
    QIcon iconFor(IconState state);
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

    QMap<IconState, BaseIconSettings*> m_settings;
};

/// The tool button whose icons are glyphs of the icon font.
class QFontIconButton : public AbstractIconToolButton
{
    Q_OBJECT

public:
    explicit QFontIconButton(QWidget* parent = nullptr);

    void setIcon(IconState state, LibFontAwesome::Glyph glyph);
    void setIcon(IconState state, LibFontAwesome::Glyph glyph, QColor color, LibFontAwesome::Style style);
    void setIconFont(IconState state, LibFontAwesome::Style style);
    void setIcon(LibFontAwesome::Glyph glyph) { setIcon(Normal, glyph); }
    void setIcon(LibFontAwesome::Glyph glyph, LibFontAwesome::Style style)
    {
        setIcon(Normal, glyph);
        setIconFont(Normal, style);
    }
    void setIcon(LibFontAwesome::Glyph glyph, QColor color, LibFontAwesome::Style style)
    {
        setIcon(Normal, glyph, color, style);
    }
    void setIconFont(LibFontAwesome::Style style) { setIconFont(Normal, style); }
    void setHoverIconFont(LibFontAwesome::Style style) { setIconFont(Hover, style); }
    void setPressedIconFont(LibFontAwesome::Style style) { setIconFont(Pressed, style); }
    void setCheckedIconFont(LibFontAwesome::Style style) { setIconFont(Checked, style); }
};

/// A label that shows one glyph of the icon font at its size.
class QFontIconLabel : public QLabel
{
    Q_OBJECT

public:
    explicit QFontIconLabel(QWidget* parent = nullptr);
    QFontIconLabel(LibFontAwesome::Glyph glyph, QWidget* parent = nullptr);

    void setIcon(LibFontAwesome::Glyph glyph);
    void setIcon(LibFontAwesome::Glyph glyph, LibFontAwesome::Style style);
    void setIcon(LibFontAwesome::Glyph glyph, QColor color, LibFontAwesome::Style style);
    void setIconStyle(QColor color, LibFontAwesome::Style style);
    void setSize(int width, int height);
    void updateButtonIcons();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::optional<LibFontAwesome::Glyph> m_glyph;
    QColor m_color = QColor(0, 0, 0);
    LibFontAwesome::Style m_style = LibFontAwesome::Style::Light;
    bool m_paletteColor = true;
};

/// Renders the glyph into a pixmap of the logical size at the application's
/// device pixel ratio, the glyph box being 80 % of the size.
QPixmap RenderGlyph(LibFontAwesome::Style style, LibFontAwesome::Glyph glyph, QColor color, QSize size);
