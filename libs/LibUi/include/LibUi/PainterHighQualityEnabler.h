#pragma once

#include <QtGui/QPainter>

namespace LibUi {

// For a scope, switches on those of antialiasing, smooth pixmap transformation
// and text antialiasing that the painter lacks, and at the end switches exactly
// those off again (if the painter is still active). Hints already on stay on.
class PainterHighQualityEnabler
{
public:
    explicit PainterHighQualityEnabler(QPainter& painter);
    ~PainterHighQualityEnabler();

    PainterHighQualityEnabler(const PainterHighQualityEnabler&) = delete;
    PainterHighQualityEnabler& operator=(const PainterHighQualityEnabler&) = delete;

private:
    QPainter& m_painter;
    QPainter::RenderHints m_enabled;
};

} // namespace LibUi
