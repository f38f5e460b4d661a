#pragma once

#include <QtWidgets/QWidget>

namespace LibUi {

// A plain widget that lets its style draw PE_Widget, so that style-sheet
// backgrounds and borders show.
class Widget : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace LibUi
