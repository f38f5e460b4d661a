#pragma once

#include <QtGui/QColor>
#include <QtWidgets/QProxyStyle>

class QFrame;

/// A style a QFrame installs on itself to draw a one-pixel line, solid or dashed,
/// on the chosen sides. The frame does not own it; whoever made it deletes it.
class FrameBorderStyle : public QProxyStyle
{
public:
    enum SideFlag { Left = 1, Top = 2, Right = 4, Bottom = 8 };
    Q_DECLARE_FLAGS(Side, SideFlag)
    enum LineStyle { Solid = 0, Dashed = 1 };

    struct Config
    {
        Side sides = Bottom;
        int lineStyle = Solid;
        QColor color;
    };

    FrameBorderStyle(const QColor& color, QFrame& frame);
    FrameBorderStyle(const Config& config, QFrame& frame);

    void setSide(Side sides) { m_sides = sides; }
    Side side() const { return m_sides; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool enabled() const { return m_enabled; }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;

private:
    QColor m_color;
    Side m_sides = Bottom;
    int m_lineStyle = Solid;
    bool m_enabled = true;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(FrameBorderStyle::Side)
