#pragma once

#include <QtCore/QPointF>
#include <QtGui/QPainter>

namespace LibUi {

// Translations made through the scope are undone at its end by one translation
// of the negated sum. Other transformations of the painter are not undone.
class PainterTransformScope
{
public:
    explicit PainterTransformScope(QPainter& painter);
    ~PainterTransformScope();

    PainterTransformScope(const PainterTransformScope&) = delete;
    PainterTransformScope& operator=(const PainterTransformScope&) = delete;

    void translate(const QPointF& offset);

private:
    QPainter& m_painter;
    QPointF m_translation;
};

} // namespace LibUi
