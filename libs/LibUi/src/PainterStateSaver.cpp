/*
 * Saves the painter's state on construction and restores it on destruction.
 */
#include "LibUi/PainterStateSaver.h"

namespace LibUi {

PainterStateSaver::PainterStateSaver(QPainter& painter)
    : m_painter(painter)
{
    m_painter.save();
}

PainterStateSaver::~PainterStateSaver()
{
    m_painter.restore();
}

} // namespace LibUi
