/*
 * Builds the legend once, in the constructor: one horizontal row with a swatch and a name for each
 * status that BusyStatus::legendStatuses() returns, in that order.
 */
#include "Forms/CalendarWidget/EventComposer/BusyStatusLegend.h"

#include "Calendar/BusyStatus.h"
#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/ThemeManager.h"

#include <QHBoxLayout>
#include <QLabel>

using Kestrune::Calendars::BusyStatus;

BusyStatusLegend::BusyStatusLegend(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 20, 16);
    layout->setSpacing(24);
    for (const BusyStatus::Type status : BusyStatus::legendStatuses()) {
        auto* group = new QHBoxLayout;
        group->setContentsMargins(0, 0, 0, 0);
        group->setSpacing(4);
        auto* icon = new QLabel(this);
        icon->setFixedSize(IconSize);
        icon->setPixmap(
            AppUtils::Image::busyStatusIcon(IconSize, BusyStatus::color(status), BusyStatus::borderColor(status)));
        icon->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        auto* text = new QLabel(BusyStatus::toLocaleString(status), this);
        text->setFixedHeight(18);
        // The colour is read from the theme at construction and written into the label's style
        // sheet as text, so the label keeps it until a new style sheet is set.
        text->setStyleSheet(
            QStringLiteral("color: %1;").arg(ThemeManager::instance()->colorString(ColorName::TxtMain)));
        text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        group->addWidget(icon);
        group->addWidget(text);
        layout->addLayout(group);
    }
    // The stretch takes the surplus width, which keeps the pairs together at the left edge.
    layout->addStretch(1);
}
