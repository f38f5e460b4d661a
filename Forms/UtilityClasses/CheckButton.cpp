/*
 * Draws two small controls: a tool button with a check mark and a round progress indicator. The
 * button installs its own proxy style, which takes over only the label and leaves other elements
 * to the base style. The style belongs to the button, and Qt does not take ownership of it, so it
 * must be detached before it is deleted. The indicator turns value and maximum into an arc angle
 * at paint time and reports a click when the mouse is released inside it.
 */
#include "Forms/UtilityClasses/CheckButton.h"

#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QStyleOptionToolButton>

using LibFontAwesome::Glyph;
using LibFontAwesome::Style;

// Only the low byte of the size is kept: 16 stays 16, while 256 would become 0.
CheckButtonProxy::CheckButtonProxy(Glyph glyph, int glyphSize, int margin)
    : QProxyStyle(nullptr)
    , m_glyphSize(quint8(glyphSize & 0xFF))
    , m_glyph(glyph)
    , m_margin(margin)
{
}

void CheckButtonProxy::drawControl(
    ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if (element != CE_ToolButtonLabel) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    if (!button)
        return;
    // drawItemText() has no parameter for the button state, so it is passed through this mutable
    // member, which must be set before the call below.
    m_checked = button->state & (State_On | State_Sunken);
    drawItemText(painter, button->rect, Qt::AlignCenter, button->palette, button->state & State_Enabled, button->text,
        QPalette::ButtonText);
}

void CheckButtonProxy::drawItemText(QPainter* painter, const QRect& rect, int, const QPalette& palette, bool enabled,
    const QString& text, QPalette::ColorRole role) const
{
    const int s = m_glyphSize;
    const int m = m_margin;
    const QColor color = palette.brush(role).color();
    const int top = rect.top() + (rect.height() - s) / 2;
    // Without text the glyph is drawn in either state, solid when checked and light otherwise;
    // with text it appears only when checked.
    if (text.isEmpty()) {
        const QRect box(rect.left() + (rect.width() - s) / 2, top, s, s);
        LibFontAwesome::Paint(*painter, color, box, m_checked ? Style::Solid : Style::Light, m_glyph, s);
        return;
    }
    if (m_checked)
        LibFontAwesome::Paint(
            *painter, color, QRect(rect.left() + rect.width() - s - m, top, s, s), Style::Light, m_glyph, s);
    // The glyph's space is reserved even while unchecked, so the text does not shift when the mark
    // appears. For a rectangle 200 wide from 0, size 16 and margin 4, the text spans 4 to 179 and
    // the glyph starts at 180.
    const QRect textRect(QPoint(rect.left() + m, rect.top()), QPoint(rect.right() - s - m, rect.bottom()));
    QProxyStyle::drawItemText(painter, textRect, Qt::AlignLeft | Qt::AlignVCenter, palette, enabled, text, role);
}

CheckButton::CheckButton(QWidget* parent)
    : QToolButton(parent)
{
    initStyle(Glyph(0xF00C), 16, 0);
}

CheckButton::~CheckButton()
{
    // The base class destructors still run after this one, so the button must let go of the style
    // before it is freed.
    setStyle(nullptr);
    delete m_proxy;
}

void CheckButton::initStyle(Glyph glyph, int glyphSize, int margin)
{
    if (m_proxy) {
        setStyle(nullptr);
        delete m_proxy;
    }
    m_proxy = new CheckButtonProxy(glyph, glyphSize, margin);
    setStyle(m_proxy);
}

void CheckButton::setMargin(int margin)
{
    // The margin is fixed when a style is created, so changing it builds a new style with the
    // default glyph and size.
    initStyle(Glyph(0xF00C), 16, margin);
}

CircularProgressBar::CircularProgressBar(QWidget* parent)
    : QWidget(parent)
{
    const ThemeManager* theme = ThemeManager::instance();
    m_discColor = theme->color(ColorName::Accent);
    m_trackColor = theme->color(ColorName::FgSelected30);
    m_progressColor = theme->color(ColorName::FgSelected);
    setFixedSize(48, 48);
    setCursor(Qt::PointingHandCursor);
}

void CircularProgressBar::setValue(qint64 value)
{
    m_value = value;
    // Setting the maximum does not repaint, so set it before the value to have both show together.
    update();
}

int CircularProgressBar::sweepDegrees() const
{
    if (m_maximum == 0)
        return 0;
    // Multiplying first keeps the fraction that integer division would drop: 25 of 100 gives -9000
    // / 100 = -90, a quarter turn. The 64-bit type leaves room for large byte counts times 360.
    return int(m_value * -360 / m_maximum);
}

QSize CircularProgressBar::sizeHint() const
{
    return { 48, 48 };
}

QSize CircularProgressBar::minimumSizeHint() const
{
    return sizeHint();
}

void CircularProgressBar::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Over what is below: clearing the pixels would punch black corners into an opaque parent.
    painter.fillRect(rect(), Qt::transparent);

    painter.setPen(Qt::NoPen);
    painter.setBrush(m_discColor);
    painter.drawRoundedRect(QRectF(0, 0, w, h), w / 2.0, h / 2.0);

    // At 48 by 48 the inset leaves a ring of 32 by 32. The progress pen is one pixel thinner than
    // the track's, so the track shows along its edges.
    const QRectF ring(8, 8, w - 16, h - 16);
    painter.setPen(QPen(m_trackColor, 4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ring);

    painter.setPen(QPen(m_progressColor, 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    if (m_maximum != 0) {
        QPainterPath path;
        // Qt measures angles counter-clockwise from three o'clock, so 90 is the top. Without this
        // move, arcTo() would first draw a line from the path's origin to the ring.
        path.arcMoveTo(ring, 90);
        path.arcTo(ring, 90, sweepDegrees());
        painter.drawPath(path);
    }
    // The pen was set outside the condition above, so the cross has the progress colour even when
    // there is no maximum.
    LibFontAwesome::Paint(
        painter, painter.pen().color(), QRect(QPoint(1, 0), rect().bottomRight()), Style::Regular, Glyph(0xF00D), 20);
}

void CircularProgressBar::mouseReleaseEvent(QMouseEvent* event)
{
    // The widget also receives the release after the pointer was dragged out, and that must not
    // count as a click. An unused release goes to the base class, which ignores it so that the
    // parent can handle it.
    if (rect().contains(event->localPos().toPoint()) && m_acceptClicks) {
        Q_EMIT clicked();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
