/*
 * Adds up the translations made through it and undoes their sum on destruction, leaving other
 * painter state alone.
 */
#include "LibUi/PainterTransformScope.h"

namespace LibUi {

PainterTransformScope::PainterTransformScope(QPainter& painter)
    : m_painter(painter)
{
}

PainterTransformScope::~PainterTransformScope()
{
    m_painter.translate(-m_translation);
}

void PainterTransformScope::translate(const QPointF& offset)
{
    m_painter.translate(offset);
    m_translation += offset;
}

} // namespace LibUi
