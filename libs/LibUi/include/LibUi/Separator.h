#pragma once

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

namespace LibUi {

/// A separator line: Thin is the line itself, Thick keeps 8 empty pixels on both sides.
class Separator : public QWidget
{
    Q_OBJECT

public:
    enum class Thickness { Thin = 0, Thick = 1 };
    enum class Orientation { Horizontal = 0, Vertical = 1 };

    explicit Separator(QWidget* parent = nullptr);
    explicit Separator(Thickness thickness, QWidget* parent = nullptr);
    Separator(Thickness thickness, Orientation orientation, QWidget* parent = nullptr);
    ~Separator() override;

    bool isHorizontal() const { return m_orientation == Orientation::Horizontal; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Thickness m_thickness;
    Orientation m_orientation;
    QColor m_color;
};

} // namespace LibUi
