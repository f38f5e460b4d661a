/*
 * Pins the kit's loader to a square that layouts cannot stretch.
 */
#include "LoadingWidget.h"

LoadingWidget::LoadingWidget(QWidget* parent)
    : LibUi::Loader(parent)
{
}

void LoadingWidget::setSize(int size)
{
    setFixedSize(size, size);
}
