#include "Forms/UtilityClasses/WarningMessageWidget.h"

#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>
#include <QtGui/QPainter>
#include <QtWidgets/QLayout>

WarningMessageWidget::WarningMessageWidget(QWidget* parent)
    : QWidget(parent)
{
    const ThemeManager* theme = ThemeManager::instance();
    m_style.glyph = LibFontAwesome::Glyph(0xF071);
    m_style.iconColor = theme->color(ColorName::Warning);
    m_style.backgroundColor = theme->color(ColorName::Warning10);
    m_style.textColor = theme->color(ColorName::TxtMain);
    m_style.font = QFont(QStringLiteral("Open Sans"));
    m_style.font.setPixelSize(14);
}

void WarningMessageWidget::setStyle(const Style& style)
{
    m_style = style;
    invalidateGeometry();
}

void WarningMessageWidget::setErrorText(const QString& text)
{
    m_text = text;
    invalidateGeometry();
}

void WarningMessageWidget::invalidateGeometry()
{
    if (parentWidget() && parentWidget()->layout())
        updateGeometry();
    else
        adjustSize();
    update();
}

QSize WarningMessageWidget::minimumSizeHint() const
{
    const QFontMetrics metrics(m_style.font);
    const QMargins& m = m_style.margins;
    return { m.left() + 20 + m_style.spacing + metrics.horizontalAdvance(m_text) + m.right(),
        m.top() + qMax(20, metrics.height()) + m.bottom() };
}

QSize WarningMessageWidget::sizeHint() const
{
    return minimumSizeHint();
}

void WarningMessageWidget::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    const QMargins& m = m_style.margins;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_style.backgroundColor);
    painter.drawRoundedRect(QRectF(0, 0, w, h), m_style.cornerRadius, m_style.cornerRadius);

    const QRect content(m.left(), m.top(), w - m.left() - m.right(), h - m.top() - m.bottom());
    const QRect icon(m.left(), m.top() + (content.height() - 20) / 2, 20, 20);
    LibFontAwesome::Paint(painter, m_style.iconColor, icon, LibFontAwesome::Style::Solid, m_style.glyph, 16);

    QRect textRect = content;
    textRect.setLeft(content.left() + 20 + m_style.spacing);
    painter.setFont(m_style.font);
    painter.setPen(m_style.textColor);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
}
