#include "LibUi/ToolbarButton.h"

#include "LibUi/AnyOf.h"
#include "LibUi/ColorPalette.h"
#include "LibUi/Font.h"
#include "LibUi/PainterHighQualityEnabler.h"
#include "LibUi/PainterStateSaver.h"
#include "LibUi/StateIconColors.h"

#include <LibFontAwesome/FontAwesome.h>
#include <QtCore/QPointer>
#include <QtGui/QCursor>
#include <QtGui/QFocusEvent>
#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>

namespace LibUi {

namespace {

constexpr int IconAreaWidth = 32;
constexpr int IconAreaHeight = 28;
constexpr int MenuPartWidth = 20;
constexpr int Radius = 4;

bool isActivationKey(int key)
{
    return any_of(key, { Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter });
}

} // namespace

ToolbarButton::Style ToolbarButton::MakeStyleForPreset(StylePreset preset)
{
    const ColorPalette& palette = GetPalette();
    Style style;
    style.focusFrameColor = palette.focus;
    style.font = Font().setWeight(QFont::Normal).setPixelSize(10);
    style.useSolidStyleOnChecked = true;
    if (preset == StylePreset::Default) {
        style.backgroundHovered = palette.txtAlt10;
        style.backgroundPressed = palette.txtAlt20;
        style.foregroundNormal = palette.txtAlt;
        style.foregroundChecked = palette.accent;
        style.foregroundDisabled = palette.txtAltTretiary;
    } else {
        style.backgroundHovered = palette.fgSelected20;
        style.backgroundPressed = palette.fgSelected20;
        style.foregroundNormal = palette.fgSelected75;
        style.foregroundChecked = palette.accentUniversal;
        style.foregroundDisabled = palette.fgSelected50;
    }
    style.foregroundHovered = style.foregroundNormal;
    style.foregroundPressed = style.foregroundNormal;
    return style;
}

ToolbarButton::ToolbarButton(QWidget* parent)
    : AbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setObjectName(QStringLiteral("LibUi::ToolbarButton"));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setStyle(MakeStyleForPreset(StylePreset::Default));
}

ToolbarButton::~ToolbarButton() = default;

void ToolbarButton::setStyle(const Style& style)
{
    m_style = style;
    updateGeometry();
    update();
}

void ToolbarButton::setStylePreset(StylePreset preset)
{
    setStyle(MakeStyleForPreset(preset));
}

void ToolbarButton::setMenuButtonDecorative(bool decorative)
{
    m_menuButtonDecorative = decorative;
    updateGeometry();
    update();
}

bool ToolbarButton::hasMenuButton() const
{
    return hasMenu() && popupMode() == PopupMode::MenuButtonPopup;
}

bool ToolbarButton::hasInteractiveMenu() const
{
    return hasMenuButton() && !m_menuButtonDecorative;
}

QRect ToolbarButton::iconRect() const
{
    minimumSizeHint();
    return m_iconRect;
}

QRect ToolbarButton::menuRect() const
{
    minimumSizeHint();
    return m_menuRect;
}

bool ToolbarButton::hitTestIconRect(QPoint point) const
{
    return iconRect().contains(point);
}

bool ToolbarButton::hitTestMenuRect(QPoint point) const
{
    return menuRect().contains(point);
}

QRect ToolbarButton::totalDecorationRect() const
{
    return iconRect().united(menuRect());
}

void ToolbarButton::clearAllFocus()
{
    clearFocus();
    m_menuFocused = false;
    update();
}

QSize ToolbarButton::sizeHint() const
{
    return minimumSizeHint();
}

QSize ToolbarButton::minimumSizeHint() const
{
    const QFontMetricsF metrics(m_style.font);
    const int textWidth = static_cast<int>(std::ceil(metrics.horizontalAdvance(text())));
    const int textHeight = hasText() ? static_cast<int>(std::ceil(metrics.height())) : 0;
    const bool menuButton = hasMenuButton();
    const int base = menuButton ? IconAreaWidth + MenuPartWidth : IconAreaWidth;
    const int width = std::max({ textWidth, 36, base }) + 8;
    const int x0 = (width - base) / 2;
    const int y0 = hasText() ? (30 - textHeight) / 2 : 16;
    m_iconRect = QRect(x0, y0, IconAreaWidth, IconAreaHeight);
    m_menuRect = menuButton ? QRect(x0 + IconAreaWidth, y0, MenuPartWidth, IconAreaHeight) : QRect();
    return QSize(width, 60);
}

QHash<IconMode, QColor> ToolbarButton::iconEngineColors() const
{
    return StateIconColors(m_style.foregroundNormal, m_style.foregroundHovered, m_style.foregroundPressed,
        m_style.foregroundChecked, m_style.foregroundDisabled);
}

std::unique_ptr<FontAwesomeIconEngine> ToolbarButton::createFontAwesomeIconEngine() const
{
    auto engine = std::make_unique<FontAwesomeIconEngine>(iconEngineColors());
    engine->setUseSolidStyleOnChecked(m_style.useSolidStyleOnChecked);
    return engine;
}

void ToolbarButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    AbstractButton::mousePressEvent(event);
    m_pressPosition = event->localPos().toPoint();
}

void ToolbarButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint position = event->localPos().toPoint();
    if (rect().contains(position)) {
        const bool instant = hasMenu() && popupMode() == PopupMode::InstantPopup;
        const bool menuPart = hasMenuButton() && (m_menuButtonDecorative || hitTestMenuRect(position));
        const QPointer<ToolbarButton> guard(this);
        if (instant || menuPart)
            popupMenu();
        else
            click();
        if (!guard) // the click or the menu destroyed the button
            return;
    }
    AbstractButton::mouseReleaseEvent(event);
    update();
}

void ToolbarButton::keyPressEvent(QKeyEvent* event)
{
    if (isActivationKey(event->key())) {
        setPressedState(true);
        if (hasInteractiveMenu())
            m_pressPosition = (m_menuFocused ? menuRect() : iconRect()).center();
        update();
    }
    QWidget::keyPressEvent(event);
}

void ToolbarButton::keyReleaseEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat())
        return;
    setPressedState(false);
    m_pressPosition = QPoint(0, 0);
    if (event->key() == Qt::Key_Escape) {
        clearAllFocus();
    } else if (isActivationKey(event->key())) {
        const bool opensMenu = hasInteractiveMenu() ? m_menuFocused : hasMenuButton();
        const QPointer<ToolbarButton> guard(this);
        if (opensMenu)
            popupMenu();
        else
            click();
        if (!guard)
            return;
    }
    update();
    QWidget::keyReleaseEvent(event);
}

void ToolbarButton::focusInEvent(QFocusEvent* event)
{
    update();
    // Clicks never leave a toolbar button focused: only Tab and Backtab give focus.
    if (event->reason() != Qt::TabFocusReason && event->reason() != Qt::BacktabFocusReason) {
        event->ignore();
        clearAllFocus();
        return;
    }
    AbstractButton::focusInEvent(event);
}

bool ToolbarButton::focusNextPrevChild(bool next)
{
    if (hasInteractiveMenu()) {
        const bool old = m_menuFocused;
        m_menuFocused = !old;
        update();
        return next ? m_menuFocused : old;
    }
    m_menuFocused = false;
    const bool moved = QWidget::focusNextPrevChild(next);
    update();
    return moved;
}

QColor ToolbarButton::stateForeground() const
{
    if (!isEnabled())
        return m_style.foregroundDisabled;
    if (isChecked())
        return m_style.foregroundChecked;
    if (isPressed())
        return m_style.foregroundPressed;
    if (isHovered())
        return m_style.foregroundHovered;
    return m_style.foregroundNormal;
}

void ToolbarButton::paintDecoration(QPainter& painter)
{
    PainterStateSaver saver(painter);
    painter.setPen(Qt::NoPen);
    const QRect decoration = totalDecorationRect();
    const bool highlighted = isHovered() || isPressed();

    if (isEnabled() && hasInteractiveMenu()) {
        if (highlighted) {
            painter.setBrush(m_style.backgroundHovered);
            painter.drawRoundedRect(decoration, Radius, Radius);
            QRect part;
            if (isPressed()) {
                part = m_menuRect.contains(m_pressPosition) ? m_menuRect : m_iconRect;
            } else {
                const QPoint cursor = mapFromGlobal(QCursor::pos());
                if (m_menuRect.contains(cursor))
                    part = m_menuRect;
                else if (m_iconRect.contains(cursor))
                    part = m_iconRect;
            }
            if (!part.isNull())
                painter.drawRoundedRect(part, Radius, Radius);
        }
    } else if (isEnabled() && highlighted) {
        painter.setBrush(isPressed() ? m_style.backgroundPressed : m_style.backgroundHovered);
        painter.drawRoundedRect(decoration, Radius, Radius);
    }

    if (hasMenuButton()) {
        const QColor color = isChecked() ? m_style.foregroundChecked : m_style.foregroundNormal;
        LibFontAwesome::Paint(
            painter, color, m_menuRect, LibFontAwesome::Style::Light, LibFontAwesome::Glyph::AngleDown, 14);
    }
    if (hasInteractiveMenu()) {
        PainterStateSaver lineSaver(painter);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(m_style.backgroundPressed, 1));
        const int y = m_menuRect.top() + (m_menuRect.bottom() - m_menuRect.top() - 15) / 2;
        painter.drawLine(m_menuRect.left(), y, m_menuRect.left(), y + 16);
    }

    const QPoint center((m_iconRect.left() + m_iconRect.right()) / 2, (m_iconRect.top() + m_iconRect.bottom()) / 2);
    const QRect iconBox(QPoint(m_iconRect.left(), center.y() - 9), QPoint(m_iconRect.right(), center.y() + 10));
    const IconMode mode = !isEnabled() ? IconMode::Disabled : isChecked() ? IconMode::Checked : IconMode::Normal;
    buttonIcon().paint(painter, iconBox, mode, 20);
}

void ToolbarButton::paintEvent(QPaintEvent*)
{
    minimumSizeHint();
    QPainter painter(this);
    PainterHighQualityEnabler highQuality(painter);

    const int w = width();
    QRect working((w - 1) / 2 - (w - 9) / 2, 0, w - 8, height());
    paintDecoration(painter);
    working.setTop(m_iconRect.top() + 30);

    if (hasText()) {
        working.setBottom(working.top() + 11);
        painter.setFont(m_style.font);
        painter.setPen(stateForeground());
        painter.drawText(working, Qt::AlignCenter, text());
    }
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(m_style.focusFrameColor, 2, Qt::SolidLine));
        painter.drawRoundedRect(m_menuFocused ? m_menuRect : totalDecorationRect(), Radius, Radius);
    }
}

} // namespace LibUi
