/*
 * Lets the style draw a widget's background from its current state; call it from that widget's
 * paintEvent, where Qt allows painting.
 */
#include "Forms/SettingsWidget/SettingsTabs/TrustedAddresses/TrustedAddressesPainting.h"

#include <QtGui/QPainter>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QWidget>

namespace TrustedAddressesPainting {

void paintStyleBackground(QWidget* widget)
{
    QStyleOption option;
    option.initFrom(widget);
    QPainter painter(widget);
    widget->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, widget);
}

} // namespace TrustedAddressesPainting
