#pragma once

// Stand-in of the ring-of-dots busy indicator (the controls group provides the
// dot indicators): a ring of dots with one highlighted dot travelling clockwise.

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

class QVariantAnimation;

/// A ring of dots, one of them highlighted in turn.
class DotProgressCircular : public QWidget
{
    Q_OBJECT

public:
    explicit DotProgressCircular(QWidget* parent = nullptr);

    void setActiveColor(const QColor& color);
    void setInactiveColor(const QColor& color);
    void setDiameter(int diameter);
    void setRadius(unsigned radius) { m_radius = radius; }
    void setMaximumValue(int count);
    int maximumValue() const { return m_count; }
    int currentValue() const { return m_current; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restart();

    QColor m_active;
    QColor m_inactive;
    int m_diameter = 4;
    unsigned m_radius = 8;
    int m_count = 3;
    int m_current = 0;
    QVariantAnimation* m_animation = nullptr;
};
