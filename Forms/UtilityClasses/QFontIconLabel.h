#pragma once

#include <LibFontAwesome/Glyph.h>
#include <LibFontAwesome/Style.h>
#include <QtGui/QColor>
#include <QtWidgets/QLabel>
#include <optional>

/// A label that shows one glyph of the icon font, drawn at the label's size of
/// the moment it is set, shown, restyled or enabled/disabled (a resize alone
/// keeps the old pixmap, centred). Until a colour is set it uses the palette's
/// text colour of its enabled state.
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
    /// The glyph shown; none before one is set.
    std::optional<LibFontAwesome::Glyph> glyph() const { return m_glyph; }
    LibFontAwesome::Style iconStyle() const { return m_style; }
    /// A fixed size.
    void setSize(int width, int height);
    /// Redraws the glyph at the current size; nothing without a glyph.
    void updateButtonIcons();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color { Qt::black };
    LibFontAwesome::Style m_style = LibFontAwesome::Style::Light;
    std::optional<LibFontAwesome::Glyph> m_glyph;
    bool m_paletteColor = true;
};
