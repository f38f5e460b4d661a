/*
 * Builds the whole menu in its constructor and reports a choice through one signal, datePicked.
 * Dated options and calendar clicks both turn a day into a date-time at DayEndTime in the zone
 * from ApplicationZone(), so a receiver need not tell them apart. The options are worked out once
 * from the given time, so a menu kept past midnight still offers the old days.
 */
#include "Tasks/Composer/TaskDatePickerMenu.h"

#include "Settings/ApplicationSettings.h"
#include "UtilityClasses/QCalendarWidgetExt.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibUi/ContextMenuIcon.h>

#include <QAction>
#include <QHBoxLayout>
#include <QWidgetAction>

namespace TasksUi::Composer {

namespace {

const QTime DayEndTime(23, 59, 59, 0);

class TaskCalendarWidget : public QCalendarWidgetExt
{
public:
    explicit TaskCalendarWidget(QWidget* parent)
        : QCalendarWidgetExt(parent)
    {
        setContentsMargins(8, 0, 8, 0);
    }
    QSize minimumSizeHint() const override { return { 234, 214 }; }
    QSize sizeHint() const override { return { 250, 214 }; }
};

} // namespace

QTimeZone TaskDatePickerMenu::ApplicationZone()
{
    // An id that names no known zone gives an invalid QTimeZone, which cannot place a date, hence
    // the fallback.
    QTimeZone zone(ApplicationSettings::instance()->getTimeZone());
    return zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

QString TaskDatePickerMenu::DeadlineToString(Deadline deadline)
{
    switch (deadline) {
    case NoDate:
        return QCoreApplication::translate("TaskDeadlineOptionLocale", "No Date");
    case Today:
        return QCoreApplication::translate("TaskDeadlineOptionLocale", "Today");
    case Tomorrow:
        return QCoreApplication::translate("TaskDeadlineOptionLocale", "Tomorrow");
    case DayAfterTomorrow:
        return QCoreApplication::translate("TaskDeadlineOptionLocale", "Day After Tomorrow");
    case NextWeek:
        return QCoreApplication::translate("TaskDeadlineOptionLocale", "Next Week");
    }
    return {};
}

TaskDatePickerMenu::TaskDatePickerMenu(const QDateTime& current, QWidget* parent, const QDateTime& now)
    : LibUi::PopupMenu(parent)
{
    const QTimeZone zone = ApplicationZone();
    // The day is taken after the conversion: 22:30 UTC on 5 March is already 6 March in a zone two
    // hours ahead.
    const QDate today = now.toTimeZone(zone).date();
    // No deadline gives a null date, which differs from today, so Today is offered and Day After
    // Tomorrow is not.
    const QDate currentDate = current.isValid() ? current.date() : QDate();
    const auto at = [&](const QDate& date) { return QDateTime(date, DayEndTime, zone); };
    const auto add = [&](Deadline option, const QDateTime& value, const QString& hint, QColor color, int glyph) {
        // A null hint, which No Date passes, selects the action without one. The handler below
        // copies the value, as the caller's temporary is gone by the time of a click.
        QAction* action = hint.isNull() ? createAction(DeadlineToString(option))
                                        : createActionWithHint(DeadlineToString(option), hint);
        action->setIcon(LibUi::MakeContextMenuIcon(LibFontAwesome::Style::Light, LibFontAwesome::Glyph(glyph), color));
        action->setData(value);
        connect(action, &QAction::triggered, this, [this, value] { Q_EMIT datePicked(value); });
    };
    ThemeManager* theme = ThemeManager::instance();
    if (currentDate != today) {
        add(Today, at(today), at(today).toString(QStringLiteral("ddd")), QColor(QStringLiteral("#4B9244")), 0xF736);
    }
    const QDateTime tomorrow = at(today.addDays(1));
    add(Tomorrow, tomorrow, tomorrow.toString(QStringLiteral("ddd")), QColor(QStringLiteral("#F16822")), 0xE28F);
    if (currentDate == today) {
        const QDateTime dayAfter = at(today.addDays(2));
        add(DayAfterTomorrow, dayAfter, dayAfter.toString(QStringLiteral("ddd")), theme->color(ColorName::Link),
            0xF01E);
    }
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so this is the next Monday: Wednesday
    // adds 5 days, Monday 7, and Sunday 1, the same day as Tomorrow.
    const QDateTime nextWeek = at(today.addDays(8 - today.dayOfWeek()));
    add(NextWeek, nextWeek, nextWeek.toString(QStringLiteral("ddd dd MMMM")), QColor(QStringLiteral("#3D3BE4")),
        0xE0D0);
    add(NoDate, QDateTime(), QString(), theme->color(ColorName::TxtAlt), 0xF05E);
    addSeparator();

    // Made without a parent, because setDefaultWidget() hands it to the widget action.
    auto* container = new QWidget;
    auto* layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 6);
    m_calendar = new TaskCalendarWidget(container);
    QPalette palette = m_calendar->palette();
    palette.setColor(QPalette::Window, theme->color(ColorName::BgMedium));
    m_calendar->setPalette(palette);
    if (currentDate.isValid()) {
        m_calendar->setSelectedDate(currentDate);
    }
    layout->addWidget(m_calendar);
    auto* page = new QWidgetAction(this);
    page->setDefaultWidget(container);
    addActionAndTakeOwnership(page);
    // The zone is captured by value since the handler outlives the constructor. The date is sent
    // first, then the menu closes.
    connect(m_calendar, &QCalendarWidget::clicked, this, [this, zone](const QDate& date) {
        Q_EMIT datePicked(QDateTime(date, DayEndTime, zone));
        close();
    });
}

} // namespace TasksUi::Composer
