/*
 * Builds one day's block: a heading with the date and, below it, a wrapping row of buttons for the
 * times. A click joins the button's time with the date and emits it; nothing is kept as a member.
 */
#include "Forms/CalendarWidget/EventComposer/FreeTimeSlotWidget.h"

#include "Forms/UtilityClasses/FlowLayout.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibUi/ButtonAcceptance.h>

#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

FreeTimeSlotWidget::FreeTimeSlotWidget(const QDate& date, const QList<QTime>& times, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 4, 16, 8);
    layout->setSpacing(4);
    // The pattern fixes the order of the parts, while the default locale supplies the month and
    // day names.
    auto* title = new QLabel(QLocale().toString(date, QStringLiteral("dd MMMM yyyy, dddd")), this);
    title->setObjectName(QStringLiteral("lblFreeSlotDay"));
    QFont font = title->font();
    font.setPixelSize(14);
    font.setWeight(57);
    title->setFont(font);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, ThemeManager::instance()->color(ColorName::TxtMain));
    title->setPalette(palette);
    layout->addWidget(title);
    auto* buttons = new QWidget(this);
    auto* flow = new FlowLayout(buttons, 0, 4, 4);
    for (const QTime& time : times) {
        auto* button = new LibUi::ButtonAcceptance(buttons);
        button->setText(time.toString(QStringLiteral("hh:mm")));
        // Date and time are captured by value, since the constructor's arguments are gone by the
        // time of a click. The 09:30 button emits that date at 09:30.
        connect(button, &LibUi::AbstractButton::clicked, this,
            [this, date, time] { Q_EMIT timeSelected(QDateTime(date, time, Qt::LocalTime)); });
        flow->addWidget(button);
    }
    layout->addWidget(buttons);
}
