#pragma once

#include <QtCore/QHash>
#include <QtCore/QRect>
#include <QtGui/QColor>

#include "LibUi/IconMode.h"

class QPainter;

namespace LibUi {

// A picture that a kit control paints in the colour of its current state.
// The colours are fixed at construction.
class AbstractIconEngine
{
public:
    explicit AbstractIconEngine(QHash<IconMode, QColor> colors);
    virtual ~AbstractIconEngine();

    // Paints the picture into the rectangle for the state; `size` is the pixel size.
    virtual void paint(QPainter& painter, const QRect& rect, IconMode mode, int size) const = 0;

    // The colour stored for the mode; an invalid colour when there is none (no
    // fall-back to another mode).
    QColor colorForMode(IconMode mode) const;
    const QHash<IconMode, QColor>& colors() const { return m_colors; }

private:
    QHash<IconMode, QColor> m_colors;
};

} // namespace LibUi
