#include "LibUi/AbstractIconEngine.h"

#include <utility>

namespace LibUi {

AbstractIconEngine::AbstractIconEngine(QHash<IconMode, QColor> colors)
    : m_colors(std::move(colors))
{
}

AbstractIconEngine::~AbstractIconEngine() = default;

QColor AbstractIconEngine::colorForMode(IconMode mode) const
{
    return m_colors.value(mode);
}

} // namespace LibUi
