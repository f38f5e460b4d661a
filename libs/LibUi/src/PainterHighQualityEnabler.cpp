/*
 * Turns on smoothing render hints for the lifetime of the object.
 */
#include "LibUi/PainterHighQualityEnabler.h"

namespace LibUi {

PainterHighQualityEnabler::PainterHighQualityEnabler(QPainter& painter)
    : m_painter(painter)
{
    const QPainter::RenderHints wanted
        = QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing;
    // Holds only the hints that were off, so the destructor leaves on those the caller had set.
    m_enabled = wanted & ~m_painter.renderHints();
    if (m_enabled)
        m_painter.setRenderHints(m_enabled, true);
}

PainterHighQualityEnabler::~PainterHighQualityEnabler()
{
    if (m_enabled && m_painter.isActive())
        m_painter.setRenderHints(m_enabled, false);
}

} // namespace LibUi
