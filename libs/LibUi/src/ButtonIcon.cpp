/*
 * Holds a button's icon as exactly one of nothing, a QIcon or an owned icon engine, and paints
 * whichever is there. Setting one kind replaces the other.
 */
#include "LibUi/ButtonIcon.h"

#include <QtGui/QPainter>

#include <utility>

namespace LibUi {

ButtonIcon::ButtonIcon() = default;

ButtonIcon::ButtonIcon(QIcon icon)
    : m_content(std::move(icon))
{
}

ButtonIcon::ButtonIcon(std::unique_ptr<AbstractIconEngine> engine)
{
    setIconEngine(std::move(engine));
}

ButtonIcon::ButtonIcon(ButtonIcon&&) noexcept = default;
ButtonIcon& ButtonIcon::operator=(ButtonIcon&&) noexcept = default;
ButtonIcon::~ButtonIcon() = default;

void ButtonIcon::setIcon(QIcon icon)
{
    m_content = std::move(icon);
}

void ButtonIcon::setIconEngine(std::unique_ptr<AbstractIconEngine> engine)
{
    // A null engine is stored as the empty state; otherwise isNull would report content that
    // cannot be painted.
    if (engine)
        m_content = std::move(engine);
    else
        m_content = std::monostate();
}

bool ButtonIcon::isNull() const
{
    return std::holds_alternative<std::monostate>(m_content);
}

void ButtonIcon::reset()
{
    m_content = std::monostate();
}

QIcon ButtonIcon::icon() const
{
    if (const QIcon* icon = std::get_if<QIcon>(&m_content))
        return *icon;
    return QIcon();
}

// The pointer is borrowed: it dies with the next setIcon, setIconEngine or reset.
AbstractIconEngine* ButtonIcon::iconEngine() const
{
    if (const auto* engine = std::get_if<std::unique_ptr<AbstractIconEngine>>(&m_content))
        return engine->get();
    return nullptr;
}

// QIcon has no separate hovered and pressed modes, so both become Active.
QIcon::Mode ButtonIcon::toQIconMode(IconMode mode)
{
    switch (mode) {
    case IconMode::Hovered:
    case IconMode::Pressed:
        return QIcon::Active;
    case IconMode::Checked:
        return QIcon::Selected;
    case IconMode::Disabled:
        return QIcon::Disabled;
    case IconMode::Normal:
    default:
        return QIcon::Normal;
    }
}

// The size matters to an engine only; a QIcon fits itself into the rectangle. An empty icon paints
// nothing.
void ButtonIcon::paint(QPainter& painter, const QRect& rect, IconMode mode, int size) const
{
    if (const QIcon* icon = std::get_if<QIcon>(&m_content)) {
        icon->paint(&painter, rect, Qt::AlignCenter, toQIconMode(mode), QIcon::Off);
        return;
    }
    if (AbstractIconEngine* engine = iconEngine())
        engine->paint(painter, rect, mode, size);
}

} // namespace LibUi
