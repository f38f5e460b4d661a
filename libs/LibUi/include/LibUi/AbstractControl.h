#pragma once

#include <QtWidgets/QWidget>

namespace LibUi {

/// Base of the kit's controls: tracks whether the pointer is over the widget.
/// Every concrete control paints itself.
class AbstractControl : public QWidget
{
    Q_OBJECT

public:
    explicit AbstractControl(QWidget* parent = nullptr);
    ~AbstractControl() override;

    bool isHovered() const { return m_hovered; }

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override = 0;

    void setHovered(bool hovered) { m_hovered = hovered; }

private:
    bool m_hovered = false;
};

} // namespace LibUi
