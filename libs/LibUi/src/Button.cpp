/*
 * Draws and drives a push button with optional icon, caption, busy animation and split menu part,
 * all styled by one Style value. minimumSizeHint both measures the button and caches the caption
 * and menu part widths, which painting and hit testing then read, so those call it first. The
 * pending flag decides whether animation frames replace the icon, while a timer steps through them
 * only as long as the button is shown and its window has not been deactivated. Mouse and key
 * releases end in click or popupMenu. Subclasses mostly supply colours through StyleWithColors or
 * AnswerStyle.
 */
#include "LibUi/Button.h"

#include "LibUi/ColorPalette.h"

#include "LibUi/AnyOf.h"
#include "LibUi/Font.h"
#include "LibUi/StateIconColors.h"

#include <LibCore/DeviceIndependentSize.h>
#include <LibFontAwesome/FontAwesome.h>
#include <QtCore/QPointer>
#include <QtCore/QTimerEvent>
#include <QtGui/QCursor>
#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <algorithm>
#include <cmath>

namespace LibUi {

namespace {

// This is a lower limit: a font taller than 28 pixels makes the button grow.
constexpr int ContentHeight = 28;
// Side of the square slot shared by the icon, the animation frame and the menu caret.
constexpr int DecorationSize = 20;
constexpr int IconPixelSize = 16;
// In milliseconds, so the animation shows four frames per second.
constexpr int AnimationInterval = 250;

} // namespace

Button::Style Button::DefaultStyle()
{
    Style style;
    style.font = Font().setWeight(QFont::Medium).setPixelSize(12);
    return style;
}

// Both arrays are read in the order normal, hovered, pressed, checked, disabled. A swapped pair
// compiles without complaint, and a list that is too short leaves its last states with invalid
// colours.
Button::Style Button::StyleWithColors(
    const std::array<QColor, 5>& backgrounds, const std::array<QColor, 5>& foregrounds, const QColor& focusFrame)
{
    Style style = DefaultStyle();
    style.backgroundNormal = backgrounds[0];
    style.backgroundHovered = backgrounds[1];
    style.backgroundPressed = backgrounds[2];
    style.backgroundChecked = backgrounds[3];
    style.backgroundDisabled = backgrounds[4];
    style.foregroundNormal = foregrounds[0];
    style.foregroundHovered = foregrounds[1];
    style.foregroundPressed = foregrounds[2];
    style.foregroundChecked = foregrounds[3];
    style.foregroundDisabled = foregrounds[4];
    style.focusFrameColor = focusFrame;
    return style;
}

// Only the three interactive backgrounds vary between answer buttons; the resting and disabled
// backgrounds and all foregrounds are shared.
Button::Style Button::AnswerStyle(const QColor& hovered, const QColor& pressed, const QColor& checked)
{
    const ColorPalette& p = GetPalette();
    return StyleWithColors({ p.txtAlt10, hovered, pressed, checked, p.txtAlt10 },
        { p.txtMain, p.txtMain, p.txtMain, p.fgSelected, p.txtAltSecondary }, p.focus);
}

Button::Button(QWidget* parent)
    : Button(DefaultStyle(), parent)
{
}

Button::Button(const Style& style, QWidget* parent)
    : AbstractButton(parent)
    , m_style(style)
{
    // The button takes focus by keyboard only, so a mouse click does not bring up the focus frame.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_MouseTracking);
    setObjectName(QStringLiteral("LibUi::Button"));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

Button::~Button() = default;

void Button::setStyle(const Style& style)
{
    m_style = style;
    // Font, margins, spacing and frame width all feed the size hint, so the layout has to ask
    // again.
    updateGeometry();
    update();
}

// A pending button stays enabled and keeps its enabled colours, but its signals are blocked, so a
// click reaches no listener until pending is cleared. The geometry is refreshed because the
// animation needs a decoration slot even when the button has no icon.
void Button::setPending(bool pending)
{
    m_pending = pending;
    if (pending)
        startAnimation();
    else
        stopAnimation();
    blockSignals(pending);
    update();
    updateGeometry();
}

void Button::startAnimation()
{
    // Pending, show and window activation can each start the animation; without this check a
    // second timer would start and the id of the first would be lost.
    if (m_animationRunning)
        return;
    m_timerId = startTimer(AnimationInterval, Qt::CoarseTimer);
    m_animationRunning = true;
}

void Button::stopAnimation()
{
    if (!m_animationRunning)
        return;
    killTimer(m_timerId);
    m_timerId = 0;
    m_animationRunning = false;
}

// The two lists may differ in length, so an index that was valid before the button was enabled or
// disabled may not be valid afterwards. Users of the list check the range.
const QList<QPixmap>& Button::currentFrames() const
{
    return isEnabled() ? m_enabledFrames : m_disabledFrames;
}

void Button::timerEvent(QTimerEvent* event)
{
    // Timers other than the animation's belong to the base class.
    if (event->timerId() != m_timerId) {
        AbstractButton::timerEvent(event);
        return;
    }
    ++m_frameIndex;
    // Comparing with >= also covers an empty list and a switch to a shorter one: index 5 in a list
    // of four frames restarts at 0.
    if (m_frameIndex >= currentFrames().size())
        m_frameIndex = 0;
    update();
}

bool Button::event(QEvent* event)
{
    switch (event->type()) {
    // An inactive window does not need a running timer. The pending flag is left alone, so
    // activation can resume the animation from the same frame.
    case QEvent::WindowDeactivate:
        stopAnimation();
        break;
    case QEvent::WindowActivate:
        if (m_pending)
            startAnimation();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void Button::showEvent(QShowEvent* event)
{
    if (m_pending)
        startAnimation();
    AbstractButton::showEvent(event);
}

void Button::hideEvent(QHideEvent* event)
{
    // Pending survives hiding, and showEvent starts the timer again.
    stopAnimation();
    AbstractButton::hideEvent(event);
}

bool Button::hasMenuPart() const
{
    return hasMenu() && popupMode() == PopupMode::MenuButtonPopup;
}

bool Button::hasDecoration() const
{
    return hasIcon() || m_pending;
}

QSize Button::sizeHint() const
{
    return minimumSizeHint();
}

// Adds up the width from left to right and stores m_captionWidth and m_menuPartWidth on the way.
// With, say, side margins of 8, a frame of 2, an icon spacing of 4 and a text 50 wide, an icon
// button needs 10 + 20 + 4 + 58 + 10 = 102 pixels.
QSize Button::minimumSizeHint() const
{
    const int frame = m_style.focusFrameWidth;
    const QMargins margins = m_style.contentMargins;
    const bool decoration = hasDecoration();
    const QFontMetricsF metrics(m_style.font);

    int contentHeight = ContentHeight;
    if (hasText())
        contentHeight = std::max(ContentHeight, static_cast<int>(metrics.height()));

    int width = margins.left() + frame;
    if (decoration)
        width += DecorationSize;
    if (decoration && hasText())
        width += m_style.iconSpacing;
    m_captionWidth = 0;
    if (hasText()) {
        // Four pixels of padding on either side of the text.
        m_captionWidth = static_cast<float>(metrics.horizontalAdvance(text()) + 4 + 4);
        width = static_cast<int>(static_cast<float>(width) + m_captionWidth);
    }
    m_menuPartWidth = 0;
    if (hasMenuPart()) {
        m_menuPartWidth = margins.left() + margins.right() + DecorationSize;
        // The extra pixel is the gap between the main and the menu part. With side margins of 8
        // the menu part is 36 wide and adds 37.
        width += margins.left() + margins.right() + DecorationSize + 1;
    }
    width += margins.right() + frame;
    return QSize(width, margins.top() + margins.bottom() + 2 * frame + contentHeight);
}

QRect Button::menuRect() const
{
    // Called for its side effect: it refreshes m_menuPartWidth, which may be stale if the menu or
    // style changed since the last layout.
    minimumSizeHint();
    const int frame = m_style.focusFrameWidth;
    return QRect(width() - m_menuPartWidth - 2, frame, m_menuPartWidth, height() - 2 * frame);
}

bool Button::hitTestMenuRect(QPoint point) const
{
    return menuRect().contains(point);
}

QHash<IconMode, QColor> Button::iconEngineColors() const
{
    return StateIconColors(m_style.foregroundNormal, m_style.foregroundHovered, m_style.foregroundPressed,
        m_style.foregroundChecked, m_style.foregroundDisabled);
}

std::unique_ptr<FontAwesomeIconEngine> Button::createFontAwesomeIconEngine() const
{
    return std::make_unique<FontAwesomeIconEngine>(iconEngineColors());
}

void Button::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint position = event->localPos().toPoint();
    // Releasing outside the button cancels the click, though the base class still gets the event.
    if (rect().contains(position)) {
        // With InstantPopup the whole button opens the menu, with MenuButtonPopup just the menu
        // part does; elsewhere the release is a click.
        const bool opensMenu = hasMenu()
            && (popupMode() == PopupMode::InstantPopup
                || (popupMode() == PopupMode::MenuButtonPopup && hitTestMenuRect(position)));
        const QPointer<Button> guard(this);
        if (opensMenu)
            popupMenu();
        else
            click();
        if (!guard) // the click or the menu destroyed the button
            return;
    }
    AbstractButton::mouseReleaseEvent(event);
}

void Button::keyReleaseEvent(QKeyEvent* event)
{
    static const std::initializer_list<int> AcceptedKeys = { Qt::Key_Enter, Qt::Key_Return, Qt::Key_Space };
    if (hasFocus() && any_of(event->key(), AcceptedKeys))
        click();
}

// Without a menu part this is one rounded rectangle, outlined when focused. With one, two shapes
// are filled that are round on their outer side and square towards each other. Each is the union
// of a rounded strip two radii wide and a plain rectangle that covers the strip's inner half. For
// a width of 100, frame 2, radius 4 and menu part 36, the main part spans 2 to 61 and the menu
// part 62 to 98.
void Button::paintBackground(QPainter& painter, const QColor& background)
{
    const int frame = m_style.focusFrameWidth;
    const int radius = m_style.borderRadius;
    const int w = width();
    const int h = height() - 2 * frame;

    if (!hasMenuPart()) {
        if (hasFocus())
            painter.setPen(QPen(m_style.focusFrameColor, frame, Qt::SolidLine));
        else
            painter.setPen(Qt::NoPen);
        painter.setBrush(background);
        painter.drawRoundedRect(QRect(frame, frame, w - 2 * frame, h), radius, radius);
        return;
    }

    const int menuWidth = m_menuPartWidth;
    QPainterPath menuRound;
    menuRound.addRoundedRect(QRectF(w - frame - 2 * radius, frame, 2 * radius, h), radius, radius);
    QPainterPath menuPlain;
    menuPlain.addRect(QRectF(w - frame - menuWidth, frame, menuWidth - radius, h));
    QPainterPath menuPart = menuRound.united(menuPlain).simplified();
    menuPart.setFillRule(Qt::WindingFill);

    QPainterPath mainRound;
    mainRound.addRoundedRect(QRectF(frame, frame, 2 * radius, h), radius, radius);
    QPainterPath mainPlain;
    mainPlain.addRect(QRectF(frame + radius, frame, w - 1 - 2 * frame - radius - menuWidth, h));
    QPainterPath mainPart = mainRound.united(mainPlain).simplified();
    mainPart.setFillRule(Qt::WindingFill);

    // The cursor position is read at paint time and compared with each shape, so only the part
    // under the cursor shows the hovered or pressed colour.
    const QPointF cursor = mapFromGlobal(QCursor::pos());
    auto partColor = [&](const QPainterPath& part) {
        if (!isEnabled())
            return m_style.backgroundDisabled;
        if (part.contains(cursor))
            return isPressed() ? m_style.backgroundPressed : m_style.backgroundHovered;
        return m_style.backgroundNormal;
    };

    painter.setPen(Qt::NoPen);
    painter.fillPath(menuPart, partColor(menuPart));
    // The column between the parts stays empty: a gap.
    painter.fillRect(QRect(w - frame - menuWidth - 1, frame, 1, h), Qt::transparent);
    painter.fillPath(mainPart, partColor(mainPart));
}

void Button::paintCaption(QPainter& painter, const QRectF& rect, const QColor& foreground) const
{
    const int left = qRound(rect.left());
    const int right = qRound(rect.right()) - 1;
    const int top = static_cast<int>(rect.top() + std::ceil((rect.height() - 17) / 2));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(foreground);
    painter.drawText(QRect(QPoint(left, top), QPoint(right, top + 16)), Qt::AlignCenter, text());
}

void Button::paintIconOrFrame(QPainter& painter, const QRectF& rect) const
{
    if (m_pending) {
        const QList<QPixmap>& frames = currentFrames();
        // The index can be out of range if no frames are set or the enabled state changed since
        // the last tick; a null pixmap then draws nothing.
        const QPixmap frame = m_frameIndex >= 0 && m_frameIndex < frames.size() ? frames[m_frameIndex] : QPixmap();
        if (frame.isNull())
            return;
        // The target uses the device-independent size, while the source rectangle passed to
        // drawPixmap is in the pixmap's own pixels.
        QRectF target = LibCore::DeviceIndependentRectF(frame);
        target.moveCenter(rect.center());
        painter.drawPixmap(target, frame, QRectF(frame.rect()));
        return;
    }
    buttonIcon().paint(painter, rect.toRect(), isEnabled() ? IconMode::Normal : IconMode::Disabled, IconPixelSize);
}

void Button::paintEvent(QPaintEvent*)
{
    // Refreshes the cached caption and menu part widths that the rest of the painting relies on.
    minimumSizeHint();
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.setFont(m_style.font);

    QColor background = m_style.backgroundNormal;
    QColor foreground = m_style.foregroundNormal;
    // The first match wins: disabled, pressed, checked, hovered. A checked button therefore keeps
    // its checked colours under the cursor.
    if (!isEnabled()) {
        background = m_style.backgroundDisabled;
        foreground = m_style.foregroundDisabled;
    } else if (isPressed()) {
        background = m_style.backgroundPressed;
        foreground = m_style.foregroundPressed;
    } else if (isChecked()) {
        background = m_style.backgroundChecked;
        foreground = m_style.foregroundChecked;
    } else if (isHovered()) {
        background = m_style.backgroundHovered;
        foreground = m_style.foregroundHovered;
    }

    paintBackground(painter, background);

    const int frame = m_style.focusFrameWidth;
    const QMargins margins = m_style.contentMargins;
    QRectF content(margins.left() + frame, margins.top() + frame,
        width() - 2 * frame - margins.left() - margins.right(),
        height() - 2 * frame - margins.top() - margins.bottom());

    if (hasMenuPart()) {
        const QRect caret(static_cast<int>(content.right() - DecorationSize),
            static_cast<int>(content.top() + (content.height() - DecorationSize) / 2), DecorationSize, DecorationSize);
        LibFontAwesome::Paint(
            painter, foreground, caret, LibFontAwesome::Style::Solid, LibFontAwesome::Glyph::CaretDown, 14);
        // Takes off the menu part and its gap pixel, so the caption and icon are centred in the
        // main part alone and keep their right margin there.
        content.setWidth(content.width() - (m_menuPartWidth + 1));
    }

    const bool decoration = hasDecoration();
    if (decoration && !hasText()) {
        QRectF box(0, 0, DecorationSize, DecorationSize);
        box.moveCenter(content.center());
        paintIconOrFrame(painter, box);
        return;
    }
    if (!decoration) {
        if (hasText())
            paintCaption(painter, content, foreground);
        return;
    }

    const int needed = static_cast<int>(m_style.iconSpacing + DecorationSize + m_captionWidth);
    // Too narrow for both: the caption is dropped and the decoration gets the whole content area.
    if (needed > content.width()) {
        paintIconOrFrame(painter, content);
        return;
    }
    // Centres icon and caption as one block. With a content width of 100 and 81 needed, the block
    // starts ceil(9.5) = 10 pixels in; a content height of 28 puts the icon 4 pixels down.
    const qreal dx = std::ceil((content.width() - needed) / 2);
    const qreal dy = std::ceil((content.height() - DecorationSize) / 2);
    const QRectF icon(content.left() + dx, content.top() + dy, DecorationSize, DecorationSize);
    paintIconOrFrame(painter, icon);
    const QRectF caption(
        icon.left() + DecorationSize + m_style.iconSpacing, content.top(), m_captionWidth, content.height());
    paintCaption(painter, caption, foreground);
}

} // namespace LibUi
