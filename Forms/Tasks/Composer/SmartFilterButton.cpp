/*
 * Sizes and paints the button by hand, without asking the style to draw it. sizeHint() and
 * paintEvent() use the same insets and the same 13 pixel font size, so the room asked for and the
 * room drawn in have to change together. The paint step takes the hover state from the style
 * option and the check from QAbstractButton, and backgroundColor() turns the two into the colour
 * of the strip.
 */
#include "Forms/Tasks/Composer/SmartFilterButton.h"

#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QApplication>
#include <QPainter>
#include <QStyleOptionButton>

namespace TasksUi {

namespace {

constexpr int LeftInset = 18;
constexpr int RightInset = 16;
constexpr int IconWidth = 32;

} // namespace

SmartFilterButton::SmartFilterButton(QWidget* parent)
    : QAbstractButton(parent)
    , m_color(ThemeManager::instance()->color(ColorName::BgMedium))
    , m_hoverColor(ThemeManager::instance()->color(ColorName::Accent20))
    , m_checkedColor(ThemeManager::instance()->color(ColorName::Accent))
{
    setCheckable(true);
    setFixedHeight(32);
    // Makes Qt repaint when the mouse enters or leaves; without it the hover colour could wait for
    // some other repaint.
    setAttribute(Qt::WA_Hover);
}

void SmartFilterButton::setIconCode(LibFontAwesome::Glyph glyph)
{
    m_iconCode = glyph;
    m_hasIcon = true;
    update();
}

QColor SmartFilterButton::backgroundColor(bool hovered) const
{
    // Tested first, so a checked button under the mouse keeps m_checkedColor.
    if (isChecked()) {
        return m_checkedColor;
    }
    return hovered ? m_hoverColor : m_color;
}

QSize SmartFilterButton::sizeHint() const
{
    QFont font = QApplication::font();
    font.setPixelSize(13);
    // A caption 50 pixels wide asks for 18 + 36 + 50 + 16 = 120 pixels with an icon and 84 without
    // one.
    return { LeftInset + (m_hasIcon ? IconWidth + 4 : 0) + QFontMetrics(font).horizontalAdvance(text()) + RightInset,
        32 };
}

void SmartFilterButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QStyleOptionButton option;
    option.initFrom(this);
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
    painter.fillRect(option.rect, backgroundColor(hovered));
    QRect content = option.rect.adjusted(LeftInset, 0, -RightInset, 0);
    ThemeManager* theme = ThemeManager::instance();
    if (m_hasIcon) {
        const QColor glyphColor = theme->color(isChecked() ? ColorName::FgSelected : ColorName::TxtAlt);
        LibFontAwesome::Paint(painter, glyphColor, QRect(content.left(), content.top(), IconWidth, content.height()),
            LibFontAwesome::Style::Light, m_iconCode, 16);
        // The same 36 pixels that sizeHint() adds for an icon.
        content.setLeft(content.left() + IconWidth + 4);
    }
    QFont font = QApplication::font();
    font.setPixelSize(13);
    font.setWeight(50);
    painter.setFont(font);
    painter.setPen(theme->color(isChecked() ? ColorName::FgSelected : ColorName::TxtMain));
    painter.drawText(content, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(font).elidedText(text(), Qt::ElideRight, content.width()));
}

} // namespace TasksUi
