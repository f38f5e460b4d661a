#pragma once

#include <QtCore/QEasingCurve>
#include <QtCore/QVector>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>
#include <memory>

class QPropertyAnimation;
class DotProgressBase;

/// The animation state of a dot indicator: one looping animation that runs the
/// owner's "currentValue" from 0 to the dot count, each dot for one per-dot duration.
class DotProgressInternalPrivate
{
public:
    explicit DotProgressInternalPrivate(DotProgressBase* owner);
    ~DotProgressInternalPrivate();

    /// A new, stopped animation for the current count and duration.
    void reset();
    void setCount(unsigned count);
    unsigned count() const { return m_count; }
    void setDuration(unsigned milliseconds);
    unsigned duration() const { return m_duration; }
    void startAnimation();
    void stopAnimation();
    QPropertyAnimation* animation() const { return m_animation; }

private:
    DotProgressBase* m_owner;
    QPropertyAnimation* m_animation = nullptr;
    unsigned m_count = 3;
    unsigned m_duration = 250;
};

/// Base of the dot indicators: colours, dot diameter, the highlighted position
/// and the animation that steps it. It animates from construction on, and stops
/// only while its window is inactive (hiding it does not stop it).
class DotProgressBase : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor activeColor READ activeColor WRITE setActiveColor)
    Q_PROPERTY(QColor inactiveColor READ inactiveColor WRITE setInactiveColor)
    Q_PROPERTY(int diameter READ diameter WRITE setDiameter)
    Q_PROPERTY(int currentValue READ currentValue WRITE setCurrentValue)
    Q_PROPERTY(int maximumValue READ maximumValue WRITE setMaximumValue)

public:
    explicit DotProgressBase(QWidget* parent = nullptr);
    ~DotProgressBase() override;

    QColor activeColor() const { return m_activeColor; }
    void setActiveColor(const QColor& color);
    QColor inactiveColor() const { return m_inactiveColor; }
    void setInactiveColor(const QColor& color);
    int diameter() const { return m_diameter; }
    void setDiameter(int diameter);
    int currentValue() const { return m_currentValue; }
    void setCurrentValue(int value);
    /// The dot count; restarts the cycle with a new animation.
    int maximumValue() const;
    void setMaximumValue(int count);
    /// How long each dot stays highlighted.
    void setDuration(unsigned milliseconds);
    /// The running animation (for tests and owners that pace it).
    QPropertyAnimation* animation() const;

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_activeColor;
    QColor m_inactiveColor;
    int m_diameter = 4;
    int m_currentValue = 0;
    std::unique_ptr<DotProgressInternalPrivate> d;
};

/// A ring of dots with the highlight travelling clockwise; dot 0 is at the right.
class DotProgressCircular : public DotProgressBase
{
    Q_OBJECT
    Q_PROPERTY(unsigned radius READ radius WRITE setRadius)

public:
    explicit DotProgressCircular(QWidget* parent = nullptr);

    unsigned radius() const { return m_radius; }
    /// Stored only; no repaint.
    void setRadius(unsigned radius) { m_radius = radius; }
    bool hasHeightForWidth() const override { return true; }
    /// A square: without it a layout would give the ring no height at all.
    int heightForWidth(int width) const override { return width; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    unsigned m_radius = 8;
};

/// A row of dots with the highlight travelling left to right.
class DotProgressLinear : public DotProgressBase
{
    Q_OBJECT
    Q_PROPERTY(int spacing READ spacing WRITE setSpacing)

public:
    explicit DotProgressLinear(QWidget* parent = nullptr);

    int spacing() const { return m_spacing; }
    void setSpacing(int spacing);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_spacing = 2;
};

/// Six bars of a level meter; the active bar and its neighbours light up, and
/// the seventh step of the cycle lights none.
class DotProgressLine : public DotProgressBase
{
    Q_OBJECT

public:
    explicit DotProgressLine(QWidget* parent = nullptr);

    int spacing() const { return int(m_spacing); }
    void setSpacing(int spacing);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVector<QRectF> bars() const { return m_bars; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void complieGeometry();

    qreal m_spacing = 1.2;
    QVector<QRectF> m_bars;
};

/// One dot whose opacity pulses from 1 to 0.1 and back, for ever.
class DotBlinking : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(double alpha READ alpha WRITE setAlpha)

public:
    explicit DotBlinking(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    double alpha() const { return m_color.alphaF(); }
    void setAlpha(double alpha);
    int diameter() const { return m_diameter; }
    void setDiameter(int diameter);
    /// Half a pulse; the animation lasts twice as long.
    int duration() const { return m_halfPeriod; }
    void setDuration(int milliseconds);
    QEasingCurve::Type easingCurve() const { return m_easing; }
    void setEasingCurve(QEasingCurve::Type type);
    QPropertyAnimation* animation() const { return m_animation; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    int m_diameter = 25;
    int m_halfPeriod = 250;
    QEasingCurve::Type m_easing = QEasingCurve::Linear;
    QPropertyAnimation* m_animation = nullptr;
};
