/*
 * Paints a button from a font glyph, a text or both, and can put a progress indicator in the
 * glyph's place while work is pending. minimumSizeHint reserves the room that paintEvent later
 * divides up, so their spacings have to be changed together. Changing the glyph or the pending
 * state asks for both a repaint and a new layout.
 */
#include "Forms/UtilityClasses/AppButton.h"

#include "Forms/UtilityClasses/DotProgress.h"

#include <LibFontAwesome/FontAwesome.h>
#include <QtGui/QPainter>
#include <QtWidgets/QStyleOptionToolButton>

const QSize AppButton::DefaultIconSize(18, 18);

AppButton::AppButton(QWidget* parent)
    : QToolButton(parent)
{
    setMinimumHeight(28);
    setIconSize(DefaultIconSize);
}

AppButton::~AppButton()
{
    // Deleting a child widget also removes it from its parent, so the QWidget destructor does not
    // delete it a second time.
    delete m_indicator;
}

void AppButton::setIcon(LibFontAwesome::Glyph glyph)
{
    m_glyph = glyph;
    update();
    updateGeometry();
}

void AppButton::setPending(bool pending)
{
    if (pending) {
        // Calling this again while pending replaces the indicator with a new one instead of adding
        // another.
        delete m_indicator;
        m_indicator = new DotProgressCircular(this);
        m_indicator->setRadius(8);
        m_indicator->setDiameter(3);
        m_indicator->setMaximumValue(8);
        m_indicator->setActiveColor(QColor(0, 0, 0, 0));
        m_indicator->setInactiveColor(QColor(Qt::white));
        m_indicator->resize(m_indicator->sizeHint());
        // A child created after its parent is already visible stays hidden until it is shown.
        m_indicator->show();
    } else if (m_indicator) {
        // Losing its parent takes the indicator off the button at once, while the object itself
        // lives until the event loop deletes it.
        m_indicator->setParent(nullptr);
        m_indicator->deleteLater();
        m_indicator = nullptr;
    }
    update();
    updateGeometry();
}

QSize AppButton::minimumSizeHint() const
{
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // With an 18 pixel icon, a 50 pixel text needs 50 + 8 + 8 = 66 alone and 50 + 8 + 30 = 88 with
    // a glyph; a glyph alone needs 34. Each leaves 16 pixels around the content.
    int extra = 8;
    if (m_glyph)
        extra = iconSize().width() + (text().isEmpty() ? 8 : 12);
    return { textWidth + 8 + extra, 28 };
}

QSize AppButton::sizeHint() const
{
    return minimumSizeHint();
}

void AppButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The base class's paintEvent is not called, so this is what draws a style sheet's background
    // and border.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);

    const int w = width();
    const int h = height();
    const int iw = iconSize().width();
    const int ih = iconSize().height();
    const bool hasText = !text().isEmpty();
    const bool iconOnly = m_glyph && !hasText;
    const bool textOnly = !m_glyph && hasText;

    QRect iconBox;
    if (iconOnly) {
        // In a 34 by 28 button an 18 pixel box starts at 16 - 9 + 1 = 8 across and 13 - 9 + 1 = 5
        // down.
        iconBox = QRect((w - 1) / 2 - iw / 2 + 1, (h - 1) / 2 - ih / 2 + 1, iw, ih);
    } else if (textOnly) {
        painter.drawText(rect(), Qt::AlignCenter, text());
    } else {
        // Centres glyph, 4 pixel gap and text as one block: at width 88 with a 50 pixel text, x0
        // is (88 - 72) / 2 = 8 and the text starts at 30.
        const int advance = fontMetrics().horizontalAdvance(text());
        const int x0 = (w - (advance + iw + 4)) / 2;
        iconBox = QRect(x0, (h - 1) / 2 - ih / 2 + 1, iw, ih);
        if (hasText)
            painter.drawText(QRect(x0 + iw + 4, 0, w, h), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

    if (m_indicator) {
        // Text without a glyph has no icon box: the indicator goes before the text
        // the way a glyph would, so that it does not cover it.
        if (textOnly) {
            const int advance = fontMetrics().horizontalAdvance(text());
            iconBox = QRect((w - advance) / 2 - iw - 4, 0, iw, ih);
        }
        const QSize s = m_indicator->sizeHint();
        // Only the box's horizontal position counts here; the height is centred on the button
        // itself.
        m_indicator->move(iconBox.x() + (iw - s.width()) / 2, (h - s.height()) / 2);
    } else if (m_glyph && !iconBox.isNull()) {
        const QColor color = palette().color(QPalette::Text);
        LibFontAwesome::Paint(painter, color, iconBox,
            isChecked() ? LibFontAwesome::Style::Solid : LibFontAwesome::Style::Light, *m_glyph, int(0.8 * ih));
    }
}

// This constructor and the four below only pass the parent on, so set-up shared by these buttons
// belongs in AppButton's.
PrimaryButton::PrimaryButton(QWidget* parent)
    : AppButton(parent)
{
}

MainButton::MainButton(QWidget* parent)
    : AppButton(parent)
{
}

MainOnDarkButton::MainOnDarkButton(QWidget* parent)
    : AppButton(parent)
{
}

DestroyButton::DestroyButton(QWidget* parent)
    : AppButton(parent)
{
}

DestroyRedButton::DestroyRedButton(QWidget* parent)
    : AppButton(parent)
{
}
