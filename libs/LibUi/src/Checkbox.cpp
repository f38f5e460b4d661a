/*
 * A check box that draws its box as a font glyph with an optional text beside it. Mouse and
 * keyboard both go through setChecked, which stores the state, requests a repaint and emits
 * toggled.
 */
#include "LibUi/Checkbox.h"

#include "LibUi/AnyOf.h"
#include "LibUi/ColorPalette.h"
#include "LibUi/Font.h"
#include "LibUi/PainterHighQualityEnabler.h"

#include <LibFontAwesome/FontAwesome.h>
#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <cmath>

namespace LibUi {

namespace {

constexpr int BoxSide = 16;
constexpr int Side = 22;

// Shared by measuring and painting, so the width reserved for the text fits what is drawn.
QFont textFont()
{
    return Font().setPixelSize(12).setWeight(QFont::Normal);
}

} // namespace

Checkbox::Checkbox(QWidget* parent)
    : AbstractControl(parent)
{
    const ColorPalette& palette = GetPalette();
    m_textColor = palette.txtMain;
    m_disabledTextColor = palette.txtAltSecondary;
    m_uncheckedBoxColor = palette.txtAlt;
    m_checkedBoxColor = palette.accent;
    m_disabledBoxColor = palette.txtAltTretiary;
    setObjectName(QStringLiteral("LibUi::Checkbox"));
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

Checkbox::Checkbox(const QString& text, QWidget* parent)
    : Checkbox(parent)
{
    setText(text);
}

Checkbox::~Checkbox() = default;

void Checkbox::setChecked(bool checked)
{
    // No signal without a change, so a listener may set the same state again without causing a
    // loop.
    if (checked == m_checked)
        return;
    m_checked = checked;
    update();
    Q_EMIT toggled(checked);
}

void Checkbox::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
    // The minimum width depends on the text.
    updateGeometry();
    Q_EMIT textChanged(text);
}

QSize Checkbox::sizeHint() const
{
    return minimumSizeHint();
}

QSize Checkbox::minimumSizeHint() const
{
    if (m_text.isEmpty())
        return QSize(Side, Side);
    const int textWidth = static_cast<int>(std::ceil(QFontMetricsF(textFont()).horizontalAdvance(m_text)));
    // The text starts at 25: 3 pixels of inset, the box of 16 and a gap of 6. With 3 more on the
    // right that makes 28, which leaves 2 to spare.
    return QSize(textWidth + 30, Side);
}

void Checkbox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PainterHighQualityEnabler highQuality(painter);
    // The inset leaves room for the focus frame, whose 2-pixel pen straddles the edge of this
    // area.
    QRect area = rect().adjusted(2, 2, -2, -2);

    if (hasFocus()) {
        painter.setPen(QPen(GetPalette().focus, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawRoundedRect(area, 4, 4);
    }

    area.adjust(1, 0, -1, 0);
    QColor boxColor = m_uncheckedBoxColor;
    // Disabled comes first, so a checked but disabled box does not show the accent colour.
    if (!isEnabled())
        boxColor = m_disabledBoxColor;
    else if (m_checked || isHovered())
        boxColor = m_checkedBoxColor;
    // QRect's bottom is inclusive, hence 15 for a box of 16. At a height of 22 the area covers
    // rows 2 to 19, the offset is (19 - 2 - 15) / 2 = 1 and the box covers rows 3 to 18.
    const QRect box(area.left(), area.top() + (area.bottom() - area.top() - 15) / 2, BoxSide, BoxSide);
    if (m_checked)
        LibFontAwesome::Paint(
            painter, boxColor, box, LibFontAwesome::Style::Solid, LibFontAwesome::Glyph::SquareCheck, BoxSide);
    else
        LibFontAwesome::Paint(
            painter, boxColor, box, LibFontAwesome::Style::Light, LibFontAwesome::Glyph::Square, BoxSide);

    if (!m_text.isEmpty()) {
        QRect textRect = area;
        textRect.setLeft(area.left() + BoxSide + 6);
        painter.setFont(textFont());
        painter.setPen(isEnabled() ? m_textColor : m_disabledTextColor);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }
}

void Checkbox::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the widget cancels the click, and other mouse buttons are ignored.
    if (event->button() == Qt::LeftButton && rect().contains(event->localPos().toPoint()))
        setChecked(!m_checked);
}

void Checkbox::keyReleaseEvent(QKeyEvent* event)
{
    if (any_of(event->key(), { Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter }))
        setChecked(!m_checked);
    else if (event->key() == Qt::Key_Escape)
        clearFocus();
}

} // namespace LibUi
