#include "LibUi/AbstractControl.h"

namespace LibUi {

AbstractControl::AbstractControl(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LibUi::AbstractControl"));
}

AbstractControl::~AbstractControl() = default;

void AbstractControl::enterEvent(QEvent*)
{
    m_hovered = true;
    update();
}

void AbstractControl::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

} // namespace LibUi
