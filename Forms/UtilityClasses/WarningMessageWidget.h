#pragma once

#include <LibFontAwesome/Glyph.h>
#include <QtCore/QMargins>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtWidgets/QWidget>

/// A self-painted rounded box with an icon and one line of plain text, whose
/// whole look is one replaceable style value. With word wrap on, the text takes further
/// lines where the box is narrower than it (the box then asks for its height by width).
class WarningMessageWidget : public QWidget
{
    Q_OBJECT

public:
    struct Style
    {
        LibFontAwesome::Glyph glyph;
        QColor iconColor;
        QColor backgroundColor;
        int cornerRadius = 4;
        QColor textColor;
        QFont font;
        QMargins margins { 12, 8, 12, 8 };
        int spacing = 8;
    };

    explicit WarningMessageWidget(QWidget* parent = nullptr);

    Style style() const { return m_style; }
    void setStyle(const Style& style);
    void setErrorText(const QString& text);
    QString errorText() const { return m_text; }
    /// Asks the parent's layout for a new geometry, or resizes itself without one.
    void invalidateGeometry();
    /// Off by default: one line, as wide as the text.
    void setWordWrap(bool wrap);
    bool wordWrap() const { return m_wordWrap; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return m_wordWrap; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// Where the text goes in a box of @p width (its height unbounded when wrapping).
    QRect textRect(int width, int height) const;

    Style m_style;
    QString m_text;
    bool m_wordWrap = false;
};
