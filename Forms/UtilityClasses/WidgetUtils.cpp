/*
 * Computes a popup's position without moving it.
 */
#include "Forms/UtilityClasses/WidgetUtils.h"

#include <QtWidgets/QWidget>

namespace AppUtils::Widget {

QPoint CenterUnderWidget(const QWidget& popup, const QWidget& anchor)
{
    const QPoint topLeft = anchor.mapToGlobal(QPoint(0, 0));
    const QRect anchorRect(topLeft, anchor.size());
    QRect popupRect(QPoint(0, 0), popup.sizeHint());
    // An anchor at x 100, 80 wide, has its centre at 139; a popup 40 wide then starts at 120.
    popupRect.moveCenter(QPoint(anchorRect.center().x(), popupRect.center().y()));
    return QPoint(popupRect.x(), topLeft.y() + anchor.height() + 7);
}

} // namespace AppUtils::Widget
