/*
 * Measures and paints a box made of a 20 px icon square and a text, all from one style value. The
 * same sum of margins, icon, spacing and text width serves the size hints, the text rectangle and
 * the painting, so a change to it in one place has to be made in the others. Setters store their
 * value and then call invalidateGeometry(), which announces the new size and repaints.
 */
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
    // Inside a layout the layout decides the size and only needs to hear that the hints changed.
    // Without one the box has to take its own size hint.
    if (parentWidget() && parentWidget()->layout())
        updateGeometry();
    else
        adjustSize();
    update();
}

void WarningMessageWidget::setWordWrap(bool wrap)
{
    m_wordWrap = wrap;
    QSizePolicy policy = sizePolicy();
    // Kept in step with hasHeightForWidth(). sizePolicy() returns a copy, so the change counts
    // only once it is set back.
    policy.setHeightForWidth(wrap);
    setSizePolicy(policy);
    invalidateGeometry();
}

QSize WarningMessageWidget::minimumSizeHint() const
{
    const QFontMetrics metrics(m_style.font);
    const QMargins& m = m_style.margins;
    // With the default margins and spacing this is 12 + 20 + 8 + 12 = 52, so an unwrapped text 100
    // px wide asks for 152.
    const int frame = m.left() + 20 + m_style.spacing + m.right();
    const int oneLine = m.top() + qMax(20, metrics.height()) + m.bottom();
    if (!m_wordWrap) {
        return { frame + metrics.horizontalAdvance(m_text), oneLine };
    }
    // Wrapped, the box needs room for its longest word.
    int longestWord = 0;
    for (const QString& word : m_text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        longestWord = qMax(longestWord, metrics.horizontalAdvance(word));
    }
    return { frame + longestWord, oneLine };
}

QSize WarningMessageWidget::sizeHint() const
{
    if (!m_wordWrap) {
        return minimumSizeHint();
    }
    const QFontMetrics metrics(m_style.font);
    const QMargins& m = m_style.margins;
    const int width = m.left() + 20 + m_style.spacing + metrics.horizontalAdvance(m_text) + m.right();
    return { width, heightForWidth(width) };
}

QRect WarningMessageWidget::textRect(int width, int height) const
{
    const QMargins& m = m_style.margins;
    return QRect(m.left() + 20 + m_style.spacing, m.top(), width - m.left() - 20 - m_style.spacing - m.right(),
        height - m.top() - m.bottom());
}

int WarningMessageWidget::heightForWidth(int width) const
{
    const QFontMetrics metrics(m_style.font);
    const QMargins& m = m_style.margins;
    if (!m_wordWrap) {
        return m.top() + qMax(20, metrics.height()) + m.bottom();
    }
    // Only the width decides where lines break; the large height leaves the text room to grow
    // downwards. A box 152 px wide gives the text 100 px by default.
    const QRect room = textRect(width, 100000);
    const int textHeight = metrics.boundingRect(room, Qt::AlignLeft | Qt::TextWordWrap, m_text).height();
    return m.top() + qMax(20, textHeight) + m.bottom();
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
    // Centred in height: a box 56 px high has 40 px of content by default, so the icon starts at 8
    // + 10 = 18.
    const QRect icon(m.left(), m.top() + (content.height() - 20) / 2, 20, 20);
    LibFontAwesome::Paint(painter, m_style.iconColor, icon, LibFontAwesome::Style::Solid, m_style.glyph, 16);

    painter.setFont(m_style.font);
    painter.setPen(m_style.textColor);
    painter.drawText(textRect(w, h),
        Qt::AlignLeft | Qt::AlignVCenter | (m_wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine), m_text);
}
