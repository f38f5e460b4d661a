/*
 * Shows a pop-up panel for choosing a date period: today, the last week, the last month, or two
 * dates entered by hand. A button toggle or a date edit rewrites the shared m_range, then
 * rangeChanged goes out, followed by textChanged with a short caption. The presets also write
 * their dates into the two fields, which is where a free period starts from. The fields can be
 * edited just while the free period is chosen. createContextMenu ties the caption to a tool
 * button, and showOnButtonClick places the panel under it.
 */
#include "Forms/UtilityClasses/ContextMenuFilteringEmailByDates.h"

#include "Forms/UtilityClasses/CheckButton.h"
#include "Forms/UtilityClasses/QCalendarWidgetExt.h"

#include <LibAssertion/Assert.h>

#include <QtCore/QDebug>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionSpinBox>

#include <algorithm>

// Holds plain pointers that stay uninitialised until setupUi runs. The widgets are children of the
// panel and die with it, so deleting this object frees none of them.
class Ui_ContextMenuFilteringEmailByDates
{
public:
    QHBoxLayout* horizontalLayout_2;
    QVBoxLayout* verticalLayout;
    CheckButton* checkBtnForToday;
    CheckButton* checkBtnDuringWeek;
    CheckButton* checkBtnPerMonth;
    CheckButton* checkBtnBetweenDates;
    QHBoxLayout* horizontalLayout;
    QDateEdit* dateEditBegin;
    QLabel* labelDash;
    QDateEdit* dateEditEnd;
    QButtonGroup* buttonGroup;

    void setupUi(QWidget* panel)
    {
        if (panel->objectName().isEmpty())
            panel->setObjectName(QStringLiteral("ContextMenuFilteringEmailByDates"));
        panel->resize(277, 167);
        panel->setMinimumSize(272, 140);
        horizontalLayout_2 = new QHBoxLayout(panel);
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        horizontalLayout_2->setSpacing(8);
        horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
        verticalLayout = new QVBoxLayout();
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(4);
        buttonGroup = new QButtonGroup(panel);
        buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
        // Not exclusive, so that a click on the checked button can uncheck it and drop the filter.
        // onButtonToggled keeps at most one button checked instead.
        buttonGroup->setExclusive(false);
        // Each call also adds the button to the group and to the column, so the order of the calls
        // is the order on screen, and a button made another way would not reach onButtonToggled.
        const auto makeButton = [&](const char* name) {
            auto* button = new CheckButton(panel);
            button->setObjectName(QLatin1String(name));
            button->setCheckable(true);
            button->setFixedHeight(28);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            buttonGroup->addButton(button);
            verticalLayout->addWidget(button);
            return button;
        };
        checkBtnForToday = makeButton("checkBtnForToday");
        checkBtnDuringWeek = makeButton("checkBtnDuringWeek");
        checkBtnPerMonth = makeButton("checkBtnPerMonth");
        checkBtnBetweenDates = makeButton("checkBtnBetweenDates");
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setContentsMargins(12, 4, 12, 4);
        dateEditBegin = new QDateEdit(panel);
        dateEditBegin->setObjectName(QStringLiteral("dateEditBegin"));
        dateEditBegin->setMaximumHeight(28);
        horizontalLayout->addWidget(dateEditBegin);
        labelDash = new QLabel(panel);
        labelDash->setObjectName(QStringLiteral("labelDash"));
        labelDash->setMaximumSize(4, 28);
        horizontalLayout->addWidget(labelDash);
        dateEditEnd = new QDateEdit(panel);
        dateEditEnd->setObjectName(QStringLiteral("dateEditEnd"));
        dateEditEnd->setMaximumHeight(28);
        horizontalLayout->addWidget(dateEditEnd);
        verticalLayout->addLayout(horizontalLayout);
        horizontalLayout_2->addLayout(verticalLayout);
        // Comes last because it sets texts on widgets that must exist by then.
        retranslateUi(panel);
    }

    void retranslateUi(QWidget* panel)
    {
        panel->setWindowTitle(ContextMenuFilteringEmailByDates::tr("Form"));
        checkBtnForToday->setText(ContextMenuFilteringEmailByDates::tr("For today"));
        checkBtnDuringWeek->setText(ContextMenuFilteringEmailByDates::tr("During Week"));
        checkBtnPerMonth->setText(ContextMenuFilteringEmailByDates::tr("Per Month"));
        checkBtnBetweenDates->setText(ContextMenuFilteringEmailByDates::tr("Between Dates"));
        labelDash->setText(QStringLiteral("-"));
    }
};

namespace {

QCalendarWidgetExt* makeCalendar()
{
    auto* calendar = new QCalendarWidgetExt;
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setProperty("drawBorder", true);
    return calendar;
}

/// Makes the field wide enough for every date of the locale's format: the widest month
/// name with a two-digit day and a four-digit year, plus the field's frame and arrow.
void fitToLocaleDates(QDateEdit* edit)
{
    const QFontMetrics metrics(edit->font());
    int widest = 0;
    for (int month = 1; month <= 12; ++month) {
        // Day 28 exists in every month and has two digits, so one sample per month is enough to
        // find the widest name.
        const QDate sample(2000, month, 28);
        widest = std::max(widest, metrics.horizontalAdvance(edit->locale().toString(sample, edit->displayFormat())));
    }
    // The spin box's own frame, padding and drop-down arrow come on top of the text.
    QStyleOptionSpinBox option;
    option.initFrom(edit);
    option.frame = true;
    option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp;
    // One extra digit's width leaves room beside the text. The height is 0 because only the
    // resulting width is used.
    const QSize needed = edit->style()->sizeFromContents(
        QStyle::CT_SpinBox, &option, QSize(widest + metrics.horizontalAdvance(QLatin1Char('0')), 0), edit);
    // The text width plus 40 is a floor for styles that report less. With a 70 pixel text the
    // field is at least 110 wide, whatever the style answers.
    edit->setMinimumWidth(std::max(needed.width(), widest + 40));
}

} // namespace

ContextMenuFilteringEmailByDates::ContextMenuFilteringEmailByDates(const QDateTimeRange& range, QWidget* parent)
    : QWidget(parent, Qt::Popup)
    , ui(new Ui_ContextMenuFilteringEmailByDates)
    , m_range(range)
{
    ui->setupUi(this);
    // The calendar pop-up must be switched on before a calendar widget is set, since QDateTimeEdit
    // refuses one while it is off.
    ui->dateEditBegin->setCalendarPopup(true);
    ui->dateEditBegin->setCalendarWidget(makeCalendar());
    ui->dateEditEnd->setCalendarPopup(true);
    ui->dateEditEnd->setCalendarWidget(makeCalendar());
    fitToLocaleDates(ui->dateEditBegin);
    fitToLocaleDates(ui->dateEditEnd);

    // Runs on the range as passed in: with a null begin both fields show today.
    setDateEditDateBy(m_range);
    // Without a starting period m_range becomes today, but no button is checked, the fields stay
    // disabled and nothing is emitted.
    if (m_range.begin().isNull()) {
        const QDate today = QDate::currentDate();
        m_range.setDateRange(today, today);
        setDefaultTimeRange(m_range);
        setDateEditEnabled(false);
    } else {
        checkButtonFor(m_range);
    }

    // Connected after the initial state is in place, so that filling in the panel does not report
    // a change nobody made.
    connect(ui->buttonGroup, QOverload<QAbstractButton*, bool>::of(&QButtonGroup::buttonToggled), this,
        &ContextMenuFilteringEmailByDates::onButtonToggled);
    connect(ui->dateEditBegin, &QDateEdit::dateChanged, this, &ContextMenuFilteringEmailByDates::onDateChanged);
    connect(ui->dateEditEnd, &QDateEdit::dateChanged, this, &ContextMenuFilteringEmailByDates::onDateChanged);
}

ContextMenuFilteringEmailByDates::~ContextMenuFilteringEmailByDates()
{
    // Frees just the holder of the pointers; the widgets go afterwards, as children of this panel.
    delete ui;
}

ContextMenuFilteringEmailByDates* ContextMenuFilteringEmailByDates::createContextMenu(
    QToolButton* button, const QDateTimeRange& range, QWidget* parent)
{
    auto* menu = new ContextMenuFilteringEmailByDates(range, parent);
    if (!button)
        return menu;
    // The button is the context object of both connections, so they end when it is destroyed and
    // the lambdas never use a dangling pointer.
    connect(menu, &ContextMenuFilteringEmailByDates::closed, button, [button] { button->repaint(); });
    connect(menu, &ContextMenuFilteringEmailByDates::textChanged, button, [button](const QString& text) {
        // An empty caption means no period, and the button shrinks back to its icon.
        button->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
        button->setText(text);
    });
    return menu;
}

void ContextMenuFilteringEmailByDates::showOnButtonClick(QToolButton* button, ContextMenuFilteringEmailByDates* menu)
{
    if (!button || !menu)
        return;
    // A pop-up is a top-level window, so it is moved in screen coordinates. For a button 28 pixels
    // high it opens 5 to the right of and 32 below the button's top left corner.
    menu->move(button->mapToGlobal(QPoint(0, button->height() - 1)) + QPoint(5, 5));
    menu->show();
}

void ContextMenuFilteringEmailByDates::hideEvent(QHideEvent* event)
{
    // Reported from the hide event, so closing by a click outside the panel is covered as well as
    // a call to hide().
    Q_EMIT closed();
    QWidget::hideEvent(event);
}

void ContextMenuFilteringEmailByDates::onButtonToggled(QAbstractButton* button, bool checked)
{
    auto* checkButton = qobject_cast<CheckButton*>(button);
    if (!checkButton) {
        qWarning() << "Cast to '"
                   << "CheckButton"
                   << "' failed!";
        return;
    }
    // Unchecking the active button means no period: listeners get the cleared range and an empty
    // caption. The dates in the disabled fields are left as they were.
    if (!checked) {
        m_range.clear();
        setDateEditEnabled(false);
        Q_EMIT rangeChanged(m_range);
        Q_EMIT textChanged(QString());
        return;
    }

    {
        // Without the blocker each button unchecked here would re-enter this slot with checked
        // false, clear m_range and announce an empty period before the new one.
        const QSignalBlocker blocker(ui->buttonGroup);
        for (QAbstractButton* other : ui->buttonGroup->buttons()) {
            if (other != button)
                other->setChecked(false);
        }
    }

    if (checkButton == ui->checkBtnBetweenDates) {
        // The fields still hold the dates of the last preset. After Per Month on 15 May, the free
        // period begins as 15 April to 15 May.
        m_range = rangeFrom(ui->dateEditBegin, ui->dateEditEnd);
        setDateEditEnabled(true);
        setDateEditDateBy(m_range);
        Q_EMIT rangeChanged(m_range);
        Q_EMIT textChanged(m_range.begin().isNull() ? QString() : m_range.toString(QStringLiteral("dd.MM")));
        return;
    }

    // Read at the click, so a preset is counted from that day and does not move on if midnight
    // passes.
    const QDate today = QDate::currentDate();
    QString text;
    if (checkButton == ui->checkBtnForToday) {
        m_range.setDateRange(today, today);
        text = tr("For Today");
    } else if (checkButton == ui->checkBtnDuringWeek) {
        m_range.setDateRange(today.addDays(-7), today);
        text = tr("During Week");
    } else {
        // addMonths stops at the last day of a shorter month: from 31 March it gives 28 February,
        // or 29 in a leap year.
        m_range.setDateRange(today.addMonths(-1), today);
        text = tr("Per Month");
    }
    setDefaultTimeRange(m_range);
    setDateEditEnabled(false);
    // Written with the fields' signals blocked, otherwise onDateChanged would replace the preset's
    // caption with dates.
    setDateEditDateBy(m_range);
    Q_EMIT rangeChanged(m_range);
    Q_EMIT textChanged(text);
}

void ContextMenuFilteringEmailByDates::onDateChanged()
{
    // Both fields are read again whichever one changed. 10 March to 12 March gives the caption
    // "10.03 - 12.03"; moving the end to 5 March gives an empty range and an empty caption.
    m_range = rangeFrom(ui->dateEditBegin, ui->dateEditEnd);
    Q_EMIT rangeChanged(m_range);
    if (m_range.begin().isNull())
        Q_EMIT textChanged(QString());
    else
        Q_EMIT textChanged(QStringLiteral("%1 - %2").arg(m_range.begin().date().toString(QStringLiteral("dd.MM")),
            m_range.end().date().toString(QStringLiteral("dd.MM"))));
}

void ContextMenuFilteringEmailByDates::setDateEditEnabled(bool enabled)
{
    ui->dateEditBegin->setEnabled(enabled);
    ui->dateEditEnd->setEnabled(enabled);
}

void ContextMenuFilteringEmailByDates::setDateEditDateBy(const QDateTimeRange& range)
{
    // Both fields are blocked before either is set. Going from 1–3 May to 10–12 May, the first
    // setDate would otherwise report 10 May to 3 May, which rangeFrom turns into an empty range.
    const QSignalBlocker beginBlocker(ui->dateEditBegin);
    const QSignalBlocker endBlocker(ui->dateEditEnd);
    if (range.begin().isNull()) {
        ui->dateEditBegin->setDate(QDate::currentDate());
        ui->dateEditEnd->setDate(QDate::currentDate());
    } else {
        ui->dateEditBegin->setDate(range.begin().date());
        ui->dateEditEnd->setDate(range.end().date());
    }
}

void ContextMenuFilteringEmailByDates::setDefaultTimeRange(QDateTimeRange& range) const
{
    // Whole days, with the same limits as rangeFrom: a range for today runs from 00:00:00 to
    // 23:59:59.
    range.setTimeRange(QTime(0, 0, 0), QTime(23, 59, 59));
}

QDateTimeRange ContextMenuFilteringEmailByDates::rangeFrom(QDateEdit* begin, QDateEdit* end) const
{
    LibAssertion::Assert(begin != nullptr, "begin", "'begin' QDateEdit equal nullptr", LIBASSERTION_LOCATION);
    LibAssertion::Assert(end != nullptr, "end", "'end' QDateEdit equal nullptr", LIBASSERTION_LOCATION);
    // Equal dates are valid and give one whole day; only an end before the begin counts as no
    // period.
    if (!begin || !end || end->date() < begin->date())
        return QDateTimeRange();
    return QDateTimeRange(QDateTime(begin->date(), QTime(0, 0, 0)), QDateTime(end->date(), QTime(23, 59, 59)));
}

void ContextMenuFilteringEmailByDates::checkButtonFor(const QDateTimeRange& range)
{
    // Recognises the periods this panel produces; anything else is a free period.
    const qint64 days = range.begin().daysTo(range.end());
    // Stays null when the end lies before the begin: then no button is checked and the fields
    // remain disabled.
    CheckButton* button = nullptr;
    bool free = false;
    if (days == 0)
        button = ui->checkBtnForToday;
    else if (days == 6)
        button = ui->checkBtnDuringWeek;
    else if (days >= 1 && days <= 5)
        button = ui->checkBtnBetweenDates, free = true;
    else if (days >= 7) {
        if (range.end().addMonths(-1) == range.begin())
            button = ui->checkBtnPerMonth;
        else
            button = ui->checkBtnBetweenDates, free = true;
    }
    // Keeps the check from reaching onButtonToggled, which would overwrite m_range. The other
    // buttons are not unchecked here, so this relies on a panel where none is checked yet.
    const QSignalBlocker blocker(ui->buttonGroup);
    if (button)
        button->setChecked(true);
    // Only a free period opens the fields: 3 to 7 May is 4 days apart, so Between Dates is checked
    // and both dates can be edited.
    setDateEditEnabled(free);
}
