/*
 * Shows a single font glyph as the label's pixmap. The setters store glyph, colour and style and
 * then call updateButtonIcons, which renders them at the label's current size; show and change
 * events call it again, and paintEvent centres the result.
 */
#include "Forms/UtilityClasses/QFontIconLabel.h"

#include "Forms/UtilityClasses/RenderGlyph_p.h"

#include <QtGui/QPainter>
#include <QtGui/QShowEvent>
#include <QtWidgets/QStyle>

QFontIconLabel::QFontIconLabel(QWidget* parent)
    : QLabel(parent)
{
}

QFontIconLabel::QFontIconLabel(LibFontAwesome::Glyph glyph, QWidget* parent)
    : QLabel(parent)
{
    setIcon(glyph);
}

void QFontIconLabel::setIcon(LibFontAwesome::Glyph glyph)
{
    m_glyph = glyph;
    updateButtonIcons();
}

// Keeps the colour source: a label still on the palette colour stays on it, unlike with the
// overload that takes a colour.
void QFontIconLabel::setIcon(LibFontAwesome::Glyph glyph, LibFontAwesome::Style style)
{
    setIcon(glyph);
    m_style = style;
    updateButtonIcons();
}

void QFontIconLabel::setIcon(LibFontAwesome::Glyph glyph, QColor color, LibFontAwesome::Style style)
{
    m_glyph = glyph;
    m_color = color;
    m_style = style;
    m_paletteColor = false;
    updateButtonIcons();
}

// May be called before a glyph is set: the values are stored and used once setIcon supplies one.
void QFontIconLabel::setIconStyle(QColor color, LibFontAwesome::Style style)
{
    m_color = color;
    m_style = style;
    m_paletteColor = false;
    updateButtonIcons();
}

void QFontIconLabel::setSize(int width, int height)
{
    setMinimumWidth(width);
    setMaximumWidth(width);
    setMinimumHeight(height);
    setMaximumHeight(height);
}

void QFontIconLabel::updateButtonIcons()
{
    if (!m_glyph)
        return;
    // The palette is read at each redraw, so a disabled label gets the disabled text colour. A
    // colour set explicitly is the same in both states.
    const QColor color = m_paletteColor
        ? palette().brush(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text).color()
        : m_color;
    setPixmap(UtilityClasses::RenderGlyph(m_style, *m_glyph, color, size()));
}

void QFontIconLabel::showEvent(QShowEvent* event)
{
    if (event->type() == QEvent::Show)
        updateButtonIcons();
    QWidget::showEvent(event);
}

void QFontIconLabel::changeEvent(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Style || type == QEvent::EnabledChange || type == QEvent::StyleChange)
        updateButtonIcons();
    QLabel::changeEvent(event);
}

// Without a pixmap QLabel paints as usual. Otherwise the pixmap is centred in the whole widget,
// whatever alignment the label has.
void QFontIconLabel::paintEvent(QPaintEvent* event)
{
    const QPixmap current = pixmap(Qt::ReturnByValue);
    if (current.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    style()->drawItemPixmap(&painter, rect(), Qt::AlignCenter, current);
}
