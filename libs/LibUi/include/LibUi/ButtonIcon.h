#pragma once

#include <QtCore/QRect>
#include <QtGui/QIcon>

#include <memory>
#include <variant>

#include "LibUi/AbstractIconEngine.h"
#include "LibUi/IconMode.h"

class QPainter;

namespace LibUi {

// What a kit control stores as its icon: nothing, a plain QIcon, or an owned
// icon engine. Replacing the content destroys an owned engine. Move-only.
class ButtonIcon
{
public:
    ButtonIcon();
    explicit ButtonIcon(QIcon icon);
    explicit ButtonIcon(std::unique_ptr<AbstractIconEngine> engine);
    ButtonIcon(ButtonIcon&&) noexcept;
    ButtonIcon& operator=(ButtonIcon&&) noexcept;
    ~ButtonIcon();

    void setIcon(QIcon icon);
    void setIconEngine(std::unique_ptr<AbstractIconEngine> engine);
    bool isNull() const;
    void reset();

    // The held QIcon (null when none) and engine (null when none).
    QIcon icon() const;
    AbstractIconEngine* iconEngine() const;

    // An engine paints itself; a QIcon paints centred, state Off, in the mode
    // mapped from the icon mode (Hovered and Pressed both to Active, Checked to
    // Selected); `size` is then unused.
    void paint(QPainter& painter, const QRect& rect, IconMode mode, int size) const;

    static QIcon::Mode toQIconMode(IconMode mode);

private:
    std::variant<std::monostate, QIcon, std::unique_ptr<AbstractIconEngine>> m_content;
};

} // namespace LibUi
