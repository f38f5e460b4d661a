/*
 * Implements hand-painted text buttons, a slider that works as an on/off switch, and the colour
 * table the underlined buttons read. Size hints and painting depend on each other: the hints
 * reserve the space in which the paint code places the text, the bar and the badge, so a change to
 * one needs the same change in the other. The counter button lets its base class paint first and
 * adds the badge where the base hint ends.
 */
#include "Forms/UtilityClasses/UnderlinedButton.h"

#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>

void Palette::addColor(int first, int second, QColor color)
{
    // The inner map is created on the first use of its key, and a repeated pair of keys overwrites
    // the earlier colour.
    m_colors[first][second] = color;
}

QColor Palette::color(int first, int second, const QColor& fallback) const
{
    const auto outer = m_colors.constFind(first);
    if (outer == m_colors.constEnd())
        return fallback;
    return outer->value(second, fallback);
}

UnderlinedButton::UnderlinedButton(QWidget* parent)
    : QToolButton(parent)
{
    // Maximum keeps a layout from stretching the button above its hinted height, to which the text
    // and bar are matched.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

// Hides QWidget::setPalette, which is not virtual: a call through a QWidget pointer sets Qt's own
// palette instead.
void UnderlinedButton::setPalette(const Palette& palette)
{
    // Compares shared storage, not contents, so an equal table that was built separately is still
    // assigned.
    if (m_palette.sharesDataWith(palette))
        return;
    m_palette = palette;
}

QSize UnderlinedButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The 8 extra pixels hold the bar below the text: a font height of 17 gives 25, with the bar
    // starting at 21.
    return { metrics.size(Qt::TextSingleLine, text()).width(), metrics.height() + 8 };
}

QSize UnderlinedButton::minimumSizeHint() const
{
    // The qualified call bypasses overrides, so a subclass that widens sizeHint() must override
    // this method too.
    return UnderlinedButton::sizeHint();
}

void UnderlinedButton::paintEvent(QPaintEvent*)
{
    const bool checked = isChecked();
    // Qualified so that in a counter button the bar spans the text only, not the badge.
    const QSize hint = UnderlinedButton::sizeHint();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(m_palette.color(checked ? 0 : 1, 0));
    painter.drawText(QRectF(QPointF(0, 0), hint), text(), QTextOption());
    if (checked) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_palette.color(0, 0));
        // The rectangle is as tall as the hint but starts 4 pixels above the bottom edge, so
        // clipping leaves a thin bar with rounded upper corners.
        painter.drawRoundedRect(QRectF(QPointF(0, height() - 4), hint), 2, 2);
    }
}

UnderlinedCounterButton::UnderlinedCounterButton(QWidget* parent)
    : UnderlinedButton(parent)
{
}

void UnderlinedCounterButton::setCount(int count)
{
    m_count = count;
    update();
    repaint();
    // Set on each call, so the minimum shrinks again when the count loses digits or returns to 0.
    setMinimumSize(sizeHint());
}

QSize UnderlinedCounterButton::counterSizeHint() const
{
    QFont small = font();
    small.setPixelSize(10);
    // Six pixels on each side of the number; a number 6 pixels wide gives a badge of 18 by 16. The
    // height is twice the corner radius used in painting, which makes the ends round.
    return { QFontMetrics(small).horizontalAdvance(QString::number(m_count)) + 12, 16 };
}

QSize UnderlinedCounterButton::sizeHint() const
{
    QSize size = UnderlinedButton::sizeHint();
    if (m_count != 0)
        size.setWidth(size.width() + counterSizeHint().width() + 4);
    return size;
}

QSize UnderlinedCounterButton::minimumSizeHint() const
{
    return sizeHint();
}

void UnderlinedCounterButton::paintEvent(QPaintEvent* event)
{
    // The base method's painter is gone when it returns, which lets a second painter open on this
    // widget.
    UnderlinedButton::paintEvent(event);
    if (m_count == 0)
        return;
    const int first = isChecked() ? 0 : 1;
    const QRect badge(QPoint(UnderlinedButton::sizeHint().width() + 4, 2), counterSizeHint());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(badge, 8, 8);
    painter.fillPath(path, colors().color(first, 3));
    QFont small = font();
    small.setPixelSize(10);
    painter.setFont(small);
    painter.setPen(colors().color(first, 2));
    painter.drawText(badge, Qt::AlignCenter, QString::number(m_count));
}

Switcher::Switcher(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
    setMinimum(0);
    setMaximum(1);
    setValue(0);
    setMinimumHeight(18);
    setMinimumWidth(36);
    connect(this, &QSlider::valueChanged, this, &Switcher::onChangeValue);
}

// toggled follows only when the value really changes, whether by code or by a click.
void Switcher::setChecked(bool checked)
{
    setValue(checked ? 1 : 0);
}

void Switcher::onChangeValue(int value)
{
    setToolTip(value != 0 ? tr("Using custom setting") : tr("Using default setting"));
    style()->polish(this);
    Q_EMIT toggled(value != 0);
}

void Switcher::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Flips wherever the click lands; skipping the base handler keeps the slider from starting
        // a drag or a page step.
        setValue(value() == 0 ? 1 : 0);
        event->accept();
        return;
    }
    QSlider::mousePressEvent(event);
}

ProfileWidgetButton::ProfileWidgetButton(const QString& text, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(text);
}

void ProfileWidgetButton::setAlign(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void ProfileWidgetButton::setTextMargin(int left, int right)
{
    m_leftMargin = left;
    m_rightMargin = right;
    update();
}

void ProfileWidgetButton::setHovered(bool hovered)
{
    // This class does not track the mouse itself; the owner has to switch the hover background on
    // and off.
    m_hovered = hovered;
    update();
}

void ProfileWidgetButton::setIconColor(IconType type, const QColor& color)
{
    m_icons[type].color = color;
    update();
}

void ProfileWidgetButton::setIcon(IconType type, LibFontAwesome::Glyph glyph, LibFontAwesome::Style style)
{
    m_icons[type].glyph = glyph;
    m_icons[type].style = style;
    update();
}

void ProfileWidgetButton::setIconSize(IconType type, int box, int pixelSize)
{
    m_icons[type].box = QRect(0, 0, box, box);
    m_icons[type].pixelSize = pixelSize;
    update();
}

QRect ProfileWidgetButton::textRect() const
{
    const QMargins margins = contentsMargins();
    // Both icon boxes count even when no glyph is set, so texts of rows with and without icons
    // line up. At width 200 with no contents margins, boxes of 20 and text margins of 8, the text
    // starts at 28 and has 144 pixels.
    const int left = margins.left() + m_icons[Left].box.width() + m_leftMargin;
    const int available = width() - left - margins.right() - m_icons[Right].box.width() - m_rightMargin;
    return { left, 0, available, height() };
}

void ProfileWidgetButton::paintEvent(QPaintEvent*)
{
    QStyleOptionButton option;
    option.initFrom(this);
    QPainter painter(this);
    painter.setPen(Qt::transparent);
    const ThemeManager* theme = ThemeManager::instance();
    painter.fillRect(option.rect, m_hovered ? theme->color(ColorName::Accent20) : QColor(Qt::transparent));

    QFont textFont = QApplication::font();
    textFont.setPixelSize(12);
    painter.setFont(textFont);
    painter.setPen(theme->color(ColorName::TxtMain));
    const QRect area = textRect();
    // Measured with the font that is painted, which comes from the application and not from this
    // widget.
    const QString elided = QFontMetrics(textFont).elidedText(text(), Qt::ElideRight, area.width());
    painter.drawText(QRect(area.left(), 0, width(), option.rect.height()), int(m_alignment), elided);

    const QMargins margins = contentsMargins();
    if (m_icons[Left].glyph)
        drawIcon(painter, m_icons[Left], margins.left());
    if (m_icons[Right].glyph)
        drawIcon(painter, m_icons[Right], width() - margins.right() - m_icons[Right].box.width());
}

// The glyph must be set, since it is dereferenced here; paintEvent checks that before each call.
void ProfileWidgetButton::drawIcon(QPainter& painter, const Icon& icon, int left)
{
    const QRect box(left, (height() - icon.box.height()) / 2, icon.box.width(), icon.box.height());
    // Without a colour of its own, an icon takes the theme's at each paint.
    const QColor color = icon.color.isValid() ? icon.color : ThemeManager::instance()->color(ColorName::TxtAlt);
    LibFontAwesome::Paint(painter, color, box, icon.style, *icon.glyph, icon.pixelSize);
}
