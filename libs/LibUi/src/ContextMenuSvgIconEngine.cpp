/*
 * Adapts an SvgIconEngine to Qt's QIconEngine, so that a QIcon can draw it: each Qt mode is
 * translated into an IconMode before the wrapped engine paints.
 */
#include "LibUi/ContextMenuSvgIconEngine.h"

#include <utility>

namespace LibUi {

ContextMenuSvgIconEngine::ContextMenuSvgIconEngine(SvgIconEngine engine)
    : m_engine(std::move(engine))
{
}

ContextMenuSvgIconEngine::~ContextMenuSvgIconEngine() = default;

void ContextMenuSvgIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State)
{
    if (!painter)
        return;
    // QIcon::Active keeps this value too, as only Disabled and Selected are told apart.
    IconMode iconMode = IconMode::Normal;
    if (mode == QIcon::Disabled)
        iconMode = IconMode::Disabled;
    else if (mode == QIcon::Selected)
        iconMode = IconMode::Pressed;
    m_engine.paint(*painter, rect, iconMode, rect.height());
}

QIconEngine* ContextMenuSvgIconEngine::clone() const
{
    return new ContextMenuSvgIconEngine(m_engine);
}

} // namespace LibUi
