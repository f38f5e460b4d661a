/*
 * Draws a rounded, bordered rectangle from one Style value. Each setter changes that value and
 * calls update(), which only schedules a repaint, so several changes in a row can share one
 * paintEvent().
 */
#include "LibUi/Frame.h"

#include "LibUi/PainterHighQualityEnabler.h"

#include <QtGui/QPainter>

namespace LibUi {

Frame::Frame(QWidget* parent)
    : QWidget(parent)
{
    // The function-local static registers the type once, on the first Frame, so that it can travel
    // in queued signals.
    static const int StyleType = qRegisterMetaType<LibUi::Frame::Style>("LibUi::Frame::Style");
    Q_UNUSED(StyleType)
    setObjectName(QStringLiteral("LibUi::Frame"));
}

Frame::~Frame() = default;

void Frame::setStyle(const Style& style)
{
    m_style = style;
    update();
}

void Frame::setBackgroundColor(const QColor& color)
{
    m_style.backgroundColor = color;
    update();
}

void Frame::setBorderRadius(int radius)
{
    m_style.borderRadius = radius;
    update();
}

void Frame::setBorderWidth(int width)
{
    m_style.borderWidth = width;
    update();
}

void Frame::setBorderStyle(Qt::PenStyle style)
{
    m_style.borderStyle = style;
    update();
}

void Frame::setBorderColor(const QColor& color)
{
    m_style.borderColor = color;
    update();
}

void Frame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PainterHighQualityEnabler highQuality(painter);
    // Qt draws a width of 0 as a one-pixel line; Qt::NoPen is what leaves the border out.
    painter.setPen(QPen(m_style.borderColor, m_style.borderWidth, m_style.borderStyle));
    painter.setBrush(m_style.backgroundColor);
    painter.drawRoundedRect(QRect(0, 0, width(), height()), m_style.borderRadius, m_style.borderRadius);
}

} // namespace LibUi
