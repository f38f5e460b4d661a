/*
 * Draws a tool button's label by itself and leaves the other control elements to QProxyStyle. The
 * icon's place is computed first; the caption hangs directly below it and is elided to the width
 * between two margins of 10 pixels.
 */
#include "Forms/ChatV2/Widgets/Utils/QProxyStyleHighButton.h"

#include <LibAssertion/Assert.h>

#include <QPainter>
#include <QStyleOptionToolButton>
#include <QToolButton>

QProxyStyleHighButton::QProxyStyleHighButton(QToolButton* button)
{
    // QWidget::setStyle takes no ownership; the parent link is what deletes the style with the
    // button.
    setParent(button);
    button->setStyle(this);
}

void QProxyStyleHighButton::drawControl(
    ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if (element != CE_ToolButtonLabel) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const auto* buttonOpt = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    if (!buttonOpt) {
        return;
    }
    const bool underIcon = buttonOpt->toolButtonStyle == Qt::ToolButtonTextUnderIcon;
    LibAssertion::Assert(underIcon, "buttonOpt->toolButtonStyle == Qt::ToolButtonTextUnderIcon",
        "Button must has text under icon!", LIBASSERTION_LOCATION);
    if (!underIcon) {
        return;
    }
    const QRect rect = buttonOpt->rect;
    const int left = rect.left();
    const int top = rect.top();
    const int right = rect.right();
    const int bottom = rect.bottom();
    const int w = buttonOpt->iconSize.width();
    const int h = buttonOpt->iconSize.height();

    // Centres the icon in the room left by 6 pixels above and 22 below. A 60 by 60 button at 0, 0
    // with a 24 pixel icon gives x = 29 - 11 = 18 and y = 21 - 11 = 10, so the caption starts at
    // 33.
    const QRect iconRect((left + right) / 2 - (w - 1) / 2, (top + 6 + bottom - 22) / 2 - (h - 1) / 2, w, h);
    const QPixmap pixmap = buttonOpt->icon.pixmap(QSize(w, h), QIcon::Normal, QIcon::Off);
    painter->drawPixmap(iconRect, pixmap);

    QRect textRect;
    textRect.setLeft(left + 10);
    textRect.setRight(right - 10);
    textRect.setTop(iconRect.bottom());
    textRect.setHeight(14);
    const QFontMetrics metrics(buttonOpt->font);
    const QString text = metrics.elidedText(buttonOpt->text, Qt::ElideRight, textRect.width());
    painter->save();
    painter->setFont(buttonOpt->font);
    // The icon is drawn in Normal mode whatever the state, so within the label it is the caption's
    // colour that shows a disabled button.
    const QPalette::ColorGroup group = (buttonOpt->state & State_Enabled)
        ? ((buttonOpt->state & State_Active) ? QPalette::Active : QPalette::Inactive)
        : QPalette::Disabled;
    painter->setPen(buttonOpt->palette.color(group, QPalette::ButtonText));
    painter->drawText(textRect, Qt::AlignCenter, text);
    painter->restore();
}
