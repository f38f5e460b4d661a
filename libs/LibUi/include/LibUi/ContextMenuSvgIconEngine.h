#pragma once

#include <QtGui/QIconEngine>

#include "LibUi/SvgIconEngine.h"

namespace LibUi {

// A QIconEngine for Qt's menus around an SvgIconEngine: QIcon::Disabled draws
// in the Disabled colour, QIcon::Selected in the Pressed colour, every other
// mode in the Normal colour, at the rectangle's height.
class ContextMenuSvgIconEngine : public QIconEngine
{
public:
    explicit ContextMenuSvgIconEngine(SvgIconEngine engine);
    ~ContextMenuSvgIconEngine() override;

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;

    const SvgIconEngine& engine() const { return m_engine; }

private:
    SvgIconEngine m_engine;
};

} // namespace LibUi
