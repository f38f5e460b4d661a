#pragma once

#include <QtGui/QPainter>

namespace LibUi {

// save() for the length of a scope, restore() at its end.
class PainterStateSaver
{
public:
    explicit PainterStateSaver(QPainter& painter);
    ~PainterStateSaver();

    PainterStateSaver(const PainterStateSaver&) = delete;
    PainterStateSaver& operator=(const PainterStateSaver&) = delete;

private:
    QPainter& m_painter;
};

} // namespace LibUi
