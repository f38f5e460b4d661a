/*
 * Replaces a label's text drawing with a fixed font and pen, and saves and restores the painter
 * around it.
 */
#include "Forms/ChatV2/Widgets/Utils/TextStyle.h"

#include <QLabel>
#include <QPainter>

TextStyle::TextStyle(const QFont& font, const QColor& color, QLabel* label)
    : m_font(font)
    , m_color(color)
{
    setParent(label);
    label->setStyle(this);
    // The label measures its text with its own font, so it gets the same pixel size. The font must
    // be set in pixels, as pixelSize() is -1 for one set in points.
    label->setStyleSheet(QStringLiteral("font-size: %1px").arg(font.pixelSize()));
}

void TextStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
    const QString& text, QPalette::ColorRole textRole) const
{
    Q_UNUSED(palette)
    Q_UNUSED(enabled)
    Q_UNUSED(textRole)
    painter->save();
    painter->setFont(m_font);
    painter->setPen(QPen(m_color));
    painter->setBrush(QBrush(m_color, Qt::SolidPattern));
    painter->drawText(rect, flags, text);
    painter->restore();
}
