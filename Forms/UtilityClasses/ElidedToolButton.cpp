#include "Forms/UtilityClasses/ElidedToolButton.h"

#include <QtWidgets/QStyleOptionToolButton>
#include <QtWidgets/QStylePainter>

ElidedToolButton::ElidedToolButton(QWidget* parent)
    : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

int ElidedToolButton::textRoom() const
{
    // The room the style draws the text in: the button's part without a menu arrow, inside its
    // frame. (The size hint also asks for two blanks of air beside the text; a squeezed
    // button gives that up before any letter.)
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const QRect button = style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, this);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    return qMax(0, button.width() - 2 * frame);
}

QString ElidedToolButton::shownText() const
{
    const QString whole = text();
    if (whole.isEmpty() || fontMetrics().size(Qt::TextShowMnemonic, whole).width() <= textRoom())
        return whole;
    const QString elided = fontMetrics().elidedText(whole, Qt::ElideRight, textRoom(), Qt::TextShowMnemonic);
    // Qt gives an empty text when not even the ellipsis fits; the button still says that
    // something is left out.
    return elided.isEmpty() ? QStringLiteral("…") : elided;
}

void ElidedToolButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text = shownText();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}
