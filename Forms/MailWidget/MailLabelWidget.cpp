/*
 * Paints a tag row and turns mouse events into its look and its click. The event handlers set the
 * pressed and hovered states and ask for a repaint; paintEvent() picks the colours from them,
 * pressed winning over hovered. A click leaves the check mark alone until setChecked() is called.
 */
#include "Forms/MailWidget/MailLabelWidget.h"

#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>

#include "Logging/LoggerRegistry.h"
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

MailLabelWidget::MailLabelWidget(const QColor& tagColour, const QString& text, QWidget* parent)
    : QWidget(parent)
    , _normalBackground(Qt::transparent)
    , _tagColour(tagColour)
    , _text(text)
{
    ThemeManager* theme = ThemeManager::instance();
    _hoverBackground = theme->color(ColorName::Accent20);
    _pressedBackground = theme->color(ColorName::Accent);
    _normalText = theme->color(ColorName::TxtMain);
    _pressedText = theme->color(ColorName::FgSelected);
    _normalCheck = theme->color(ColorName::TxtMain);
    _pressedCheck = theme->color(ColorName::FgSelected);
    // Without tracking, Qt sends move events only while a button is held, and mouseMoveEvent()
    // could not set the hover state.
    setMouseTracking(true);
}

void MailLabelWidget::setChecked(bool checked)
{
    _checked = checked;
    update();
}

QSize MailLabelWidget::sizeHint() const
{
    return QSize(180, 32);
}

QSize MailLabelWidget::minimumSizeHint() const
{
    return QSize(180, 32);
}

void MailLabelWidget::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), _pressed ? _pressedBackground : (_hovered ? _hoverBackground : _normalBackground));

    LibFontAwesome::Paint(painter, _tagColour, QRect(10, (h - 28) / 2, 28, 28), LibFontAwesome::Style::Solid,
        LibFontAwesome::Glyph(0xF111), 16);
    const QRect check(w - 36, (h - 20) / 2, 20, 20);
    if (_checked) {
        LibFontAwesome::Paint(painter, _pressed ? _pressedCheck : _normalCheck, check, LibFontAwesome::Style::Light,
            LibFontAwesome::Glyph(0xF00C), 16);
    }
    QFont font = this->font();
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(_pressed ? _pressedText : _normalText);
    // The text starts at 42 and stops 8 pixels before the check mark: 42 + 44 = 86. At width 180
    // that leaves 94 pixels, up to 136, with the mark at 144.
    const int textWidth = qMax(0, w - 86);
    const QString shown = painter.fontMetrics().elidedText(_text, Qt::ElideRight, textWidth);
    painter.drawText(QRect(42, 0, textWidth, h), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

void MailLabelWidget::mousePressEvent(QMouseEvent* event)
{
    _pressed = true;
    update();
    event->accept();
}

void MailLabelWidget::mouseReleaseEvent(QMouseEvent* event)
{
    _pressed = false;
    update();
    // Qt delivers the release to the widget that took the press even when the pointer has left it,
    // so dragging off before releasing cancels the click.
    if (rect().contains(event->pos()))
        Q_EMIT clicked();
    event->accept();
}

void MailLabelWidget::mouseMoveEvent(QMouseEvent* event)
{
    KLOG_DEBUG(Kestrune::LoggerRegistry::instance()->defaultLogger(), "move");
    _hovered = true;
    update();
    QWidget::mouseMoveEvent(event);
}

void MailLabelWidget::enterEvent(QEvent* event)
{
    KLOG_DEBUG(Kestrune::LoggerRegistry::instance()->defaultLogger(), "enter");
    _hovered = true;
    update();
    QWidget::enterEvent(event);
}

void MailLabelWidget::leaveEvent(QEvent* event)
{
    KLOG_DEBUG(Kestrune::LoggerRegistry::instance()->defaultLogger(), "leave");
    _hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void MailLabelWidget::hideEvent(QHideEvent* event)
{
    // A menu can close with no release or leave event reaching the entry; without this reset it
    // could show up highlighted next time.
    _pressed = false;
    _hovered = false;
    update();
    QWidget::hideEvent(event);
}
