/*
 * Edits how an event repeats and translates between its fields and a RecurrencyRule. A frequency
 * box selects one of five stacked pages, and an optional end date applies to them all. setRule()
 * spreads a rule over the fields, rule() reads the chosen page back, and isValidRecurrence() tells
 * whether that page is filled in. The position in the frequency box, the RepeatFrequency value and
 * the page number plus one have to stay equal, because the code uses them interchangeably.
 */
#include "Forms/CalendarWidget/EventComposer/RecurrencyWidget.h"

#include "Forms/UtilityClasses/QCalendarWidgetExt.h"
#include "Utils/DateUtils.h"

#include <LibUi/Checkbox.h>

#include <QComboBox>
#include <QDateEdit>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

using Kestrune::Calendars::ByDay;
using Kestrune::Calendars::RecurrencyRule;
using Kestrune::Calendars::WeekDay;

namespace {

/// The week day of check box @p box (0 Monday … 6 Sunday).
WeekDay weekDayOfBox(int box)
{
    // WeekDay counts from Sunday as 0, the boxes from Monday. Box 0 gives 1 (Monday), and box 6
    // gives 7 % 7 = 0 (Sunday). setRule() holds the reverse mapping, so the two change together.
    return static_cast<WeekDay>((box + 1) % 7);
}

// The layout comes back without a parent; the caller has to install it with setLayout() or
// addLayout(), which also takes ownership.
QHBoxLayout* row(QWidget* page, int spacing)
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    Q_UNUSED(page)
    return layout;
}

QLabel* label(const char* name, const QString& text, QWidget* parent)
{
    auto* made = new QLabel(text, parent);
    made->setObjectName(QString::fromLatin1(name));
    return made;
}

} // namespace

// The pages are added in the order of the frequencies. The lists of day boxes, the combo entries
// and their data are read by position elsewhere, so their order matters too.
RecurrencyWidget::RecurrencyWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RecurrencyWidget"));
    resize(299, 88);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("horizontalLayout_6"));
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(8);
    m_frequency = new QComboBox(this);
    m_frequency->setObjectName(QStringLiteral("comboFrequency"));
    m_endBy = new LibUi::Checkbox(tr("End By"), this);
    m_endBy->setObjectName(QStringLiteral("checkEndBy"));
    m_endByDate = new QDateEdit(this);
    m_endByDate->setObjectName(QStringLiteral("dateEditEndBy"));
    // QDateEdit accepts a calendar widget of one's own only once the pop-up is switched on, so
    // this precedes setCalendarWidget() below.
    m_endByDate->setCalendarPopup(true);
    // The composer's own date fields write dates this way; the locale's short form ("2/2/27")
    // would stand beside them in another order and with a two-digit year.
    m_endByDate->setDisplayFormat(AppUtils::Date::dateFormat());
    top->addWidget(m_frequency);
    top->addWidget(m_endBy);
    top->addWidget(m_endByDate);
    top->addStretch(1);
    outer->addLayout(top);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("stackedWidget"));
    m_pages->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    outer->addWidget(m_pages);

    // Daily.
    auto* daily = new QWidget(m_pages);
    daily->setObjectName(QStringLiteral("pageRecurrencyDaily"));
    auto* dailyRow = row(daily, 8);
    daily->setLayout(dailyRow);
    m_dailyInterval = spinBox("daily_leDay", 1000, daily);
    dailyRow->addWidget(label("label", tr("Every"), daily));
    dailyRow->addWidget(m_dailyInterval);
    dailyRow->addWidget(label("label_2", tr("day(s)"), daily));
    dailyRow->addStretch(1);
    m_pages->addWidget(daily);

    // Weekly.
    auto* weekly = new QWidget(m_pages);
    weekly->setObjectName(QStringLiteral("pageRecurrencyWeekly"));
    auto* weeklyColumn = new QVBoxLayout(weekly);
    weeklyColumn->setContentsMargins(0, 0, 0, 0);
    weeklyColumn->setSpacing(8);
    auto* weeklyDays = row(weekly, 8);
    weeklyDays->setObjectName(QStringLiteral("horizontalLayoutWeekly"));
    weeklyColumn->addLayout(weeklyDays);
    auto* weeklyEvery = row(weekly, 8);
    m_weeklyInterval = spinBox("weekly_leWeek", 1000, weekly);
    weeklyEvery->addWidget(label("label_9", tr("Each"), weekly));
    weeklyEvery->addWidget(m_weeklyInterval);
    weeklyEvery->addWidget(label("label_10", tr("week"), weekly));
    weeklyEvery->addStretch(1);
    weeklyColumn->addLayout(weeklyEvery);
    m_pages->addWidget(weekly);

    // Monthly on a day.
    auto* monthly = new QWidget(m_pages);
    monthly->setObjectName(QStringLiteral("pageRecurrencyMonthly"));
    auto* monthlyRow = row(monthly, 8);
    monthly->setLayout(monthlyRow);
    m_monthlyInterval = spinBox("monthly_leMonth", 1000, monthly);
    m_monthlyDay = spinBox("monthly_leDay", 31, monthly);
    m_monthlyDay->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    monthlyRow->addWidget(label("label_4", tr("Every"), monthly));
    monthlyRow->addWidget(m_monthlyInterval);
    monthlyRow->addWidget(label("label_3", tr("month, at day"), monthly));
    monthlyRow->addWidget(m_monthlyDay);
    monthlyRow->addStretch(1);
    m_pages->addWidget(monthly);

    // Monthly on week days of one week.
    auto* byWeekday = new QWidget(m_pages);
    byWeekday->setObjectName(QStringLiteral("pageRecurrencyMonthlyByWeekday"));
    auto* byWeekdayColumn = new QVBoxLayout(byWeekday);
    byWeekdayColumn->setContentsMargins(0, 0, 0, 0);
    byWeekdayColumn->setSpacing(8);
    auto* byWeekdayEvery = row(byWeekday, 8);
    m_monthlyWeekdayInterval = spinBox("monthlyWeekday_leMonth", 1000, byWeekday);
    m_monthlyWeekdayInterval->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_monthlyWeek = new QComboBox(byWeekday);
    m_monthlyWeek->setObjectName(QStringLiteral("monthlyWeekday_comboEnd"));
    byWeekdayEvery->addWidget(label("label_6", tr("Every"), byWeekday));
    byWeekdayEvery->addWidget(m_monthlyWeekdayInterval);
    byWeekdayEvery->addWidget(label("label_5", tr("month, at day"), byWeekday));
    byWeekdayEvery->addWidget(m_monthlyWeek);
    byWeekdayEvery->addStretch(1);
    byWeekdayColumn->addLayout(byWeekdayEvery);
    auto* byWeekdayDays = row(byWeekday, 8);
    byWeekdayDays->setObjectName(QStringLiteral("horizontalLayout_7"));
    byWeekdayColumn->addLayout(byWeekdayDays);
    m_pages->addWidget(byWeekday);

    // Yearly.
    auto* yearly = new QWidget(m_pages);
    yearly->setObjectName(QStringLiteral("pageRecurrencyYearly"));
    auto* yearlyRow = row(yearly, 8);
    yearly->setLayout(yearlyRow);
    m_yearlyInterval = spinBox("yearly_leYear", 1000, yearly);
    m_yearlyDay = spinBox("yearly_leDay", 31, yearly);
    m_yearlyMonth = new QComboBox(yearly);
    m_yearlyMonth->setObjectName(QStringLiteral("yearly_comboMonth"));
    yearlyRow->addWidget(label("label_7", tr("Every"), yearly));
    yearlyRow->addWidget(m_yearlyInterval);
    yearlyRow->addWidget(label("label_8", tr("year,"), yearly));
    yearlyRow->addWidget(m_yearlyDay);
    yearlyRow->addWidget(m_yearlyMonth);
    yearlyRow->addStretch(1);
    m_pages->addWidget(yearly);
    m_pages->setCurrentIndex(1);

    for (QSpinBox* box :
        { m_dailyInterval, m_monthlyDay, m_monthlyInterval, m_monthlyWeekdayInterval, m_yearlyDay, m_yearlyInterval }) {
        box->setObjectName(QStringLiteral("boxedInput"));
    }

    // Matches the unchecked "End By" box; its toggled signal switches the date field from then on.
    m_endByDate->setEnabled(false);
    m_pages->hide();
    m_endBy->hide();
    m_endByDate->hide();
    m_endByDate->setContextMenuPolicy(Qt::NoContextMenu);
    // The date field does not take ownership of a calendar set on it, so the calendar is made its
    // child.
    auto* popup = new QCalendarWidgetExt(m_endByDate);
    popup->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    popup->setProperty("drawBorder", true);
    m_endByDate->setCalendarWidget(popup);

    // The entries stand in the order of the enum, as onRecurrencyChanged() and setRule() use an
    // index as a frequency and the other way round.
    m_frequency->addItem(tr("Do not repeat"), QVariant::fromValue(None));
    m_frequency->addItem(tr("Daily"), QVariant::fromValue(Daily));
    m_frequency->addItem(tr("Weekly"), QVariant::fromValue(Weekly));
    m_frequency->addItem(tr("Montly"), QVariant::fromValue(Montly));
    m_frequency->addItem(tr("Montly By Weekday"), QVariant::fromValue(MonthlyByWeekDay));
    m_frequency->addItem(tr("Yearly"), QVariant::fromValue(Yearly));
    // Connected after the entries are added: the first one becomes current at once and would
    // otherwise run the handler during construction. The parts that "Do not repeat" hides are
    // therefore hidden by hand above.
    connect(m_frequency, qOverload<int>(&QComboBox::currentIndexChanged), this, &RecurrencyWidget::onRecurrencyChanged);

    // The data is the week number written into the rule, with -1 counting from the end of the
    // month. setRule() relies on weeks 1 to 4 standing at indexes 1 to 4.
    m_monthlyWeek->addItem(tr("Last Week"), -1);
    m_monthlyWeek->addItem(tr("First Week"), 1);
    m_monthlyWeek->addItem(tr("Second Week"), 2);
    m_monthlyWeek->addItem(tr("Third Week"), 3);
    m_monthlyWeek->addItem(tr("Fourth Week"), 4);
    for (int month = 1; month <= 12; ++month) {
        m_yearlyMonth->addItem(AppUtils::Date::monthName(month), month);
    }
    // January is already current when this is connected, and it fits the limit of 31 set at
    // creation. Later, a change to April lowers the limit to 30, and QSpinBox pulls a value of 31
    // down with it.
    connect(m_yearlyMonth, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        const int month = m_yearlyMonth->itemData(index).toInt();
        if (month >= 1 && month <= 12) {
            // The days of the month in a leap year: a rule on 29 February is kept as it is.
            m_yearlyDay->setMaximum(QDate(2000, month, 1).daysInMonth());
        }
    });

    // Each day gets a separate box on the weekly and on the monthly page. Both lists grow in the
    // same order, so an index in either means the same day, as weekDayOfBox() expects.
    for (int day = 1; day <= 7; ++day) {
        const QString name = AppUtils::Date::dayName(day);
        auto* monthlyBox = new LibUi::Checkbox(name, byWeekday);
        auto* weeklyBox = new LibUi::Checkbox(name, weekly);
        byWeekdayDays->addWidget(monthlyBox);
        weeklyDays->addWidget(weeklyBox);
        m_monthlyDays.append(monthlyBox);
        m_weeklyDays.append(weeklyBox);
    }
    byWeekdayDays->addStretch(1);
    weeklyDays->addStretch(1);

    setFocusProxy(m_frequency);
    // Links neighbours pairwise, so a list of one widget changes nothing.
    const auto chain = [](const QVector<QWidget*>& widgets) {
        for (int i = 1; i < widgets.size(); ++i) {
            QWidget::setTabOrder(widgets.at(i - 1), widgets.at(i));
        }
    };
    chain({ m_frequency, m_endBy, m_endByDate, m_dailyInterval });
    // Each page's chain starts again at the end date. A later chain is inserted directly after
    // that field and pushes the earlier ones back; as hidden widgets are skipped, Tab still goes
    // from the date to the fields of the visible page.
    QVector<QWidget*> weeklyChain { m_endByDate };
    for (LibUi::Checkbox* box : qAsConst(m_weeklyDays)) {
        weeklyChain.append(box);
    }
    weeklyChain.append(m_weeklyInterval);
    chain(weeklyChain);
    chain({ m_endByDate, m_monthlyInterval, m_monthlyDay });
    QVector<QWidget*> byWeekdayChain { m_endByDate, m_monthlyWeekdayInterval, m_monthlyWeek };
    for (LibUi::Checkbox* box : qAsConst(m_monthlyDays)) {
        byWeekdayChain.append(box);
    }
    chain(byWeekdayChain);
    chain({ m_endByDate, m_yearlyInterval, m_yearlyDay, m_yearlyMonth });

    connect(m_endBy, &LibUi::Checkbox::toggled, m_endByDate, &QWidget::setEnabled);
}

// The minimum of 1 rules out an interval or a day of zero. QSpinBox moves a value set outside the
// range to the nearer bound.
QSpinBox* RecurrencyWidget::spinBox(const char* name, int maximum, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaximumSize(48, 28);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setMinimum(1);
    box->setMaximum(maximum);
    // Most of the boxes are renamed "boxedInput" for the style sheet; the property keeps
    // which field each one is.
    box->setProperty("field", QString::fromLatin1(name));
    return box;
}

// Gives -1 when no entry is current or its data is no known frequency. hasRecurrence() then
// answers false, and the switches in isValidRecurrence() and rule() take their default branch.
RecurrencyWidget::RepeatFrequency RecurrencyWidget::frequency() const
{
    bool ok = false;
    const int value = m_frequency->currentData().toInt(&ok);
    if (!ok || value < None || value > Yearly) {
        return static_cast<RepeatFrequency>(-1);
    }
    return static_cast<RepeatFrequency>(value);
}

// Only the frequency goes back to "Do not repeat"; intervals, days and the end date keep their
// values. If it was already chosen, the index does not change and recurrencyChanged is not
// emitted.
void RecurrencyWidget::reset()
{
    m_frequency->setCurrentIndex(0);
}

bool RecurrencyWidget::hasRecurrence() const
{
    const RepeatFrequency chosen = frequency();
    return chosen >= Daily && chosen <= Yearly;
}

// Only the two pages with day boxes can be incomplete: they need at least one checked day. The
// spin boxes of the other pages hold a number in range at all times, and no recurrence counts as
// valid.
bool RecurrencyWidget::isValidRecurrence() const
{
    const auto anyChecked = [](const QVector<LibUi::Checkbox*>& boxes) {
        return std::any_of(boxes.cbegin(), boxes.cend(), [](LibUi::Checkbox* box) { return box->isChecked(); });
    };
    switch (frequency()) {
    case Weekly:
        return anyChecked(m_weeklyDays);
    case MonthlyByWeekDay:
        return anyChecked(m_monthlyDays);
    default:
        return true;
    }
}

// An invalid date stands for a rule without an end, and setRule() reads it the same way.
QDate RecurrencyWidget::endDate() const
{
    return m_endBy->isChecked() ? m_endByDate->date() : QDate();
}

// Leaves the "End By" box alone, so the date is only a proposal until that box is checked;
// endDate() ignores it before then.
void RecurrencyWidget::setEndDate(const QDate& date)
{
    m_endByDate->setDate(date);
}

// Fills the day fields that are not on screen, so that a page opens with the event's date; a
// visible field keeps its value. isVisible() is also false while the window itself is not shown,
// so a call made then writes the fields whatever the frequency.
void RecurrencyWidget::setDefaultDay(const QDate& day)
{
    if (!m_yearlyDay->isVisible()) {
        // The month goes first because its handler sets the day's upper limit. Going from February
        // to 31 March the other way round would cut the day to 29.
        m_yearlyMonth->setCurrentIndex(m_yearlyMonth->findData(day.month()));
        m_yearlyDay->setValue(day.day());
    }
    if (!m_monthlyDay->isVisible()) {
        m_monthlyDay->setValue(day.day());
    }
}

// Runs for a choice by the user as well as for setCurrentIndex() in reset() and setRule(). An
// index of -1, when nothing is current, leaves the visibility as it is but is still emitted.
void RecurrencyWidget::onRecurrencyChanged(int index)
{
    qDebug() << "Recurrence frequency:" << index;
    if (index == None) {
        m_pages->hide();
        m_endBy->hide();
        m_endByDate->hide();
    } else if (index >= Daily && index <= Yearly) {
        m_pages->show();
        m_endBy->show();
        m_endByDate->show();
        // "Do not repeat" has no page, hence the shift by one: Weekly at index 2 shows page 1.
        m_pages->setCurrentIndex(index - 1);
    }
    // The height the widget needs changes with the page, so it resizes itself and has the
    // surrounding layout ask for its size again.
    adjustSize();
    updateGeometry();
    Q_EMIT recurrencyChanged(static_cast<RepeatFrequency>(index));
}

// Reads only the fields of the chosen page; values on the others stay out of the rule. Without a
// recurrence the result is still the daily rule it starts from, so a caller tells the two apart
// with hasRecurrence().
RecurrencyRule RecurrencyWidget::rule() const
{
    RecurrencyRule made(RecurrencyRule::DAILY, Kestrune::Calendars::Monday, 1, 0, QDate());
    made.setUntil(endDate());
    const auto addDays = [&made](const QVector<LibUi::Checkbox*>& boxes, int week) {
        for (int box = 0; box < boxes.size(); ++box) {
            if (boxes.at(box)->isChecked()) {
                made.addByDay(ByDay(weekDayOfBox(box), week));
            }
        }
    };
    switch (frequency()) {
    case Daily:
        made.setFrequency(RecurrencyRule::DAILY);
        made.setInterval(m_dailyInterval->value());
        break;
    case Weekly:
        made.setFrequency(RecurrencyRule::WEEKLY);
        made.setInterval(m_weeklyInterval->value());
        // Week 0 ties the day to no particular week. With Monday and Sunday checked, the rule gets
        // ByDay(1, 0) and ByDay(0, 0).
        addDays(m_weeklyDays, 0);
        break;
    case Montly:
        made.setFrequency(RecurrencyRule::MONTHLY);
        made.setInterval(m_monthlyInterval->value());
        made.addByMonthDay(m_monthlyDay->value());
        break;
    case MonthlyByWeekDay:
        made.setFrequency(RecurrencyRule::MONTHLY);
        made.setInterval(m_monthlyWeekdayInterval->value());
        // All checked days share the one week of the combo box: "Last Week" with Friday checked
        // adds ByDay(5, -1).
        addDays(m_monthlyDays, m_monthlyWeek->currentData().toInt());
        break;
    case Yearly:
        made.setFrequency(RecurrencyRule::YEARLY);
        made.setInterval(m_yearlyInterval->value());
        made.addByMonthDay(m_yearlyDay->value());
        made.addByMonth(m_yearlyMonth->currentData().toInt());
        break;
    default:
        break;
    }
    return made;
}

// Choosing the frequency runs onRecurrencyChanged() at once, so the page is shown and
// recurrencyChanged emitted before the other fields are filled. A listener that reads rule() at
// that moment still gets their former values.
void RecurrencyWidget::setRule(const RecurrencyRule& rule)
{
    const auto checkDays = [](const QVector<LibUi::Checkbox*>& boxes, const QVector<ByDay>& days) {
        for (const ByDay& day : days) {
            const int weekDay = int(day.weekDay());
            // The value becomes an index below, so one outside 0 to 6 is logged and skipped; the
            // remaining days are still applied.
            if (weekDay < 0 || weekDay > 6) {
                qCritical().noquote() << QStringLiteral("Invalid 'WeekDay' value!");
                continue;
            }
            // Monday to Saturday are boxes 0 to 5, Sunday box 6.
            boxes.at(weekDay == 0 ? 6 : weekDay - 1)->setChecked(true);
        }
    };
    const QVector<ByDay> byDay = rule.getByDay();
    switch (rule.getFrequency()) {
    case RecurrencyRule::DAILY:
        m_frequency->setCurrentIndex(Daily);
        m_dailyInterval->setValue(rule.getInterval());
        break;
    case RecurrencyRule::WEEKLY:
        m_frequency->setCurrentIndex(Weekly);
        m_weeklyInterval->setValue(rule.getInterval());
        checkDays(m_weeklyDays, byDay);
        break;
    case RecurrencyRule::MONTHLY:
        // Both monthly pages write the same MONTHLY frequency, so the presence of week days tells
        // them apart. A rule for Tuesday of week 2 opens the week day page with entry 2 and box 1.
        if (!byDay.isEmpty()) {
            m_frequency->setCurrentIndex(MonthlyByWeekDay);
            m_monthlyWeekdayInterval->setValue(rule.getInterval());
            // Week -1 is the first entry ("Last Week"), 1 to 4 the entries at those places.
            const int week = byDay.first().week();
            m_monthlyWeek->setCurrentIndex(week == -1 ? 0 : week);
            checkDays(m_monthlyDays, byDay);
        } else {
            m_frequency->setCurrentIndex(Montly);
            m_monthlyInterval->setValue(rule.getInterval());
            // A rule may name no day of the month; the box then keeps its present value.
            if (!rule.getByMonthDay().isEmpty()) {
                m_monthlyDay->setValue(rule.getByMonthDay().first());
            }
        }
        break;
    case RecurrencyRule::YEARLY:
        m_frequency->setCurrentIndex(Yearly);
        m_yearlyInterval->setValue(rule.getInterval());
        if (!rule.getByMonth().isEmpty()) {
            // Months count from 1 and entries from 0, so June (6) is entry 5. It is set before the
            // day, which would otherwise be held to the limit of the month shown earlier.
            m_yearlyMonth->setCurrentIndex(rule.getByMonth().first() - 1);
        }
        if (!rule.getByMonthDay().isEmpty()) {
            m_yearlyDay->setValue(rule.getByMonthDay().first());
        }
        break;
    }
    const QDate until = rule.getUntil();
    if (until.isValid()) {
        // Checking the box also enables the date field through its toggled signal. In the other
        // branch the field keeps its date, but endDate() no longer reports it.
        m_endBy->setChecked(true);
        m_endByDate->setDate(until);
    } else {
        m_endBy->setChecked(false);
    }
}
