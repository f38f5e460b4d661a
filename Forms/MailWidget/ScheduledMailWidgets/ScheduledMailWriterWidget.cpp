/*
 * Lets the user pick a delivery moment between the next whole minute and the longest delay the
 * mail manager reports. startAt() and setMailManager() set the bounds _earliest and _latest; edits
 * of either field meet in onFieldsChanged(), which accepts a moment into _chosen or shows why it
 * is refused. An invalid _latest means that no delay is offered. Moments are held in one zone,
 * taken from the settings or else the system. Before sending, refusalText() tests _chosen once
 * more against the clock.
 */
#include "Forms/MailWidget/ScheduledMailWidgets/ScheduledMailWriterWidget.h"

#include "Forms/UtilityClasses/QCalendarWidgetExt.h"
#include "Mail/MailManager.h"
#include "Settings/ApplicationSettings.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibUi/Checkbox.h>
#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QEvent>
#include <QtCore/QSignalBlocker>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTimeEdit>
#include <QtWidgets/QVBoxLayout>

void Ui_ScheduledMailWriterWidget::setupUi(QWidget* widget)
{
    if (widget->objectName().isEmpty()) {
        widget->setObjectName(QStringLiteral("ScheduledMailWriterWidget"));
    }
    widget->resize(272, 96);
    verticalLayout = new QVBoxLayout(widget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    mainFrame = new QWidget(widget);
    mainFrame->setObjectName(QStringLiteral("mainFrame"));
    // Makes the frame paint the background that applyStyle() gives it through its object name.
    mainFrame->setAttribute(Qt::WA_StyledBackground);
    gridLayout = new QGridLayout(mainFrame);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setHorizontalSpacing(10);
    gridLayout->setVerticalSpacing(12);
    gridLayout->setContentsMargins(12, 12, 12, 20);
    cbScheduleSent = new LibUi::Checkbox(mainFrame);
    cbScheduleSent->setObjectName(QStringLiteral("cbScheduleSent"));
    cbScheduleSent->setChecked(false);
    gridLayout->addWidget(cbScheduleSent, 0, 0, 1, 2);
    dateEdit = new QDateEdit(mainFrame);
    dateEdit->setObjectName(QStringLiteral("dateEdit"));
    dateEdit->setFixedSize(162, 28);
    dateEdit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    dateEdit->setCalendarPopup(true);
    dateEdit->setTimeSpec(Qt::UTC);
    gridLayout->addWidget(dateEdit, 1, 0);
    timeEdit = new QTimeEdit(mainFrame);
    timeEdit->setObjectName(QStringLiteral("timeEdit"));
    timeEdit->setFixedSize(76, 28);
    // A typed time outside the allowed range goes to the nearest limit instead of back to the
    // previous value.
    timeEdit->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    timeEdit->setDisplayFormat(QStringLiteral("HH:mm"));
    gridLayout->addWidget(timeEdit, 1, 1);
    labelRefused = new QLabel(mainFrame);
    labelRefused->setObjectName(QStringLiteral("labelRefused"));
    labelRefused->setTextFormat(Qt::PlainText);
    labelRefused->setWordWrap(true);
    // The width of the two fields and the gap between them, 162 + 10 + 76, which is also the
    // panel's 272 less its side margins of 12 each.
    labelRefused->setMaximumWidth(248);
    labelRefused->hide();
    gridLayout->addWidget(labelRefused, 2, 0, 1, 2);
    verticalLayout->addWidget(mainFrame);
    retranslateUi(widget);
}

void Ui_ScheduledMailWriterWidget::retranslateUi(QWidget* widget)
{
    widget->setWindowTitle(QCoreApplication::translate("ScheduledMailWriterWidget", "Form"));
    cbScheduleSent->setText(QCoreApplication::translate("ScheduledMailWriterWidget", "Shedule sent"));
    // The date format is a translated text too, so a language change can alter the order of day
    // and month.
    dateEdit->setDisplayFormat(QCoreApplication::translate("ScheduledMailWriterWidget", "dd/MM/yyyy"));
}

ScheduledMailWriterWidget::ScheduledMailWriterWidget(MailManager* manager, QWidget* parent)
    : QWidget(parent)
    , _ui(new Ui_ScheduledMailWriterWidget)
{
    _ui->setupUi(this);

    auto* calendar = new QCalendarWidgetExt(nullptr);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setProperty("drawBorder", true);
    // Qt accepts a calendar of one's own only once the calendar popup is enabled, which setupUi()
    // has done.
    _ui->dateEdit->setCalendarWidget(calendar);

    _zone = QTimeZone(ApplicationSettings::instance()->getTimeZone());
    if (!_zone.isValid()) {
        _zone = QTimeZone::systemTimeZone();
    }
    // The order matters here: startAt() reads _maxDelay, and setMailManager() counts from the
    // _earliest that startAt() sets. The field signals are connected after both, so filling in the
    // first values doesn't tick the box.
    _maxDelay = manager ? manager->maxPostponeDelay() : -1;
    startAt(QDateTime::currentDateTime());
    setMailManager(manager);

    connect(_ui->dateEdit, &QDateEdit::dateChanged, this, &ScheduledMailWriterWidget::onDateChanged);
    connect(_ui->timeEdit, &QTimeEdit::timeChanged, this, &ScheduledMailWriterWidget::onTimeChanged);
    connect(_ui->cbScheduleSent, &LibUi::Checkbox::toggled, this, &ScheduledMailWriterWidget::scheduleSentToggled);
    connect(ThemeManager::instance(), &ThemeManager::currentThemeChanged, this, [this]() { applyStyle(); });
    applyStyle();
}

ScheduledMailWriterWidget::~ScheduledMailWriterWidget()
{
    delete _ui;
}

// Starts the choice afresh from the given time: the fields, the bounds and _chosen are reset and
// an old refusal is removed. The box keeps its state.
void ScheduledMailWriterWidget::startAt(const QDateTime& now)
{
    _earliest = roundUpToMinutes(now.toTimeZone(_zone));
    _chosen = _earliest;
    // Without the blockers, setting the fields would run onDateChanged() and onTimeChanged(),
    // which tick the box as if the user had made a choice.
    const QSignalBlocker dateBlocker(_ui->dateEdit);
    const QSignalBlocker timeBlocker(_ui->timeEdit);
    // The old limits go first, since a field forces a new value into the range it still has.
    _ui->dateEdit->clearMinimumDate();
    _ui->dateEdit->clearMaximumDate();
    _ui->timeEdit->clearMinimumTime();
    _ui->timeEdit->clearMaximumTime();
    _ui->dateEdit->setDate(_earliest.date());
    _ui->timeEdit->setTime(_earliest.time());
    _ui->dateEdit->setMinimumDate(_earliest.date());
    _latest = QDateTime();
    if (_maxDelay > 0) {
        // Cut down, never up: the last moment must stay within what the server allows.
        QDateTime latest = _earliest.addSecs(_maxDelay);
        // Drops the seconds: from 10:07 a delay of 100 seconds reaches 10:08:40, which becomes
        // 10:08.
        latest.setTime(QTime(latest.time().hour(), latest.time().minute()));
        _latest = latest;
        _ui->dateEdit->setMaximumDate(_latest.date());
    }
    updateTimeRangeBy(_earliest.date());
    _ui->labelRefused->clear();
    _ui->labelRefused->hide();
}

// Takes the delay limit from the manager and counts it from the existing _earliest. With no
// manager, or one without delayed delivery, _latest becomes invalid, so inRange() refuses every
// moment and the controls are disabled.
void ScheduledMailWriterWidget::setMailManager(MailManager* manager)
{
    if (!manager) {
        qWarning() << "Input argument 'manager' is null!";
    }
    _maxDelay = manager ? manager->maxPostponeDelay() : -1;
    const bool enabled = manager && manager->hasMaxPostponeDelay();
    if (enabled) {
        QDateTime latest = _earliest.addSecs(_maxDelay);
        latest.setTime(QTime(latest.time().hour(), latest.time().minute()));
        _latest = latest;
        // A lower maximum can move the date shown, which must not count as a choice by the user.
        const QSignalBlocker dateBlocker(_ui->dateEdit);
        _ui->dateEdit->setMaximumDate(_latest.date());
    } else {
        _latest = QDateTime();
    }
    _ui->cbScheduleSent->setEnabled(enabled);
    _ui->dateEdit->setEnabled(enabled);
    _ui->timeEdit->setEnabled(enabled);
    const QSignalBlocker timeBlocker(_ui->timeEdit);
    updateTimeRangeBy(_earliest.date());
}

// Gives the last accepted moment, which can differ from the fields while they show a refused one.
// An invalid QDateTime means that the box is off and no delay is wanted.
QDateTime ScheduledMailWriterWidget::scheduledDateTime() const
{
    return _ui->cbScheduleSent->isChecked() ? _chosen : QDateTime();
}

// Sets the box without emitting scheduleSentToggled, unlike a click by the user.
void ScheduledMailWriterWidget::setScheduleSentToggled(bool value)
{
    const QSignalBlocker blocker(_ui->cbScheduleSent);
    _ui->cbScheduleSent->setChecked(value);
}

bool ScheduledMailWriterWidget::isScheduleSentToggled() const
{
    return _ui->cbScheduleSent->isChecked();
}

// Both bounds are included. While either is invalid, nothing is in range.
bool ScheduledMailWriterWidget::inRange(const QDateTime& value) const
{
    return value.isValid() && _earliest.isValid() && _latest.isValid() && _earliest <= value && value <= _latest;
}

// 14:30:20 becomes 14:31, while 14:30 sharp stays as it is. The minute is added to the full date
// and time, so 23:59:30 becomes 00:00 of the next day. An invalid value comes back unchanged.
QDateTime ScheduledMailWriterWidget::roundUpToMinutes(const QDateTime& value) const
{
    const QTime time = value.time();
    if (!value.isValid() || !time.isValid()) {
        qWarning() << "Round up to minutes failed! Return original '"
                   << "QDateTime"
                   << "'!";
        return value;
    }
    QDateTime result = value;
    result.setTime(QTime(time.hour(), time.minute()));
    // A moment inside a minute goes to the next one, so that the earliest moment on offer
    // is never already past.
    if (time.second() != 0 || time.msec() != 0) {
        result = result.addSecs(60);
    }
    return result;
}

// The time field knows no date, so its limits hold only on the first and last day. From Monday
// 22:10 to Wednesday 09:00, Monday starts at 22:10, Wednesday ends at 09:00 and Tuesday is open
// all day. If both bounds fall on one day, both limits apply.
void ScheduledMailWriterWidget::updateTimeRangeBy(const QDate& date)
{
    if (_latest.isValid() && date == _latest.date()) {
        _ui->timeEdit->setMaximumTime(_latest.time());
    } else {
        _ui->timeEdit->clearMaximumTime();
    }
    if (_earliest.isValid() && date == _earliest.date()) {
        _ui->timeEdit->setMinimumTime(_earliest.time());
    } else {
        _ui->timeEdit->clearMinimumTime();
    }
}

// Prints the value in its own zone and doesn't name the zone, so a caller converts to _zone first
// where needed; _latest is already in it.
QString ScheduledMailWriterWidget::moment(const QDateTime& value)
{
    return value.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

// Returns the first reason that applies, or an empty string for a moment that can be used. The
// check of _latest comes first because the last comparison relies on it being valid.
QString ScheduledMailWriterWidget::refusalText(const QDateTime& value, const QDateTime& now) const
{
    if (!_latest.isValid()) {
        return tr("The server does not offer delayed delivery.");
    }
    if (!value.isValid()) {
        return tr("Choose the date and time of delivery.");
    }
    if (value < now) {
        return tr("The time %1 has already passed. Choose a later time or send the message now.")
            .arg(moment(value.toTimeZone(_zone)));
    }
    if (value > _latest) {
        return tr("The server can delay delivery until %1 at the latest. Choose an earlier time.").arg(moment(_latest));
    }
    return QString();
}

// A moment accepted earlier may have passed while the message was being written, so it is compared
// with the present time, not with _earliest.
QString ScheduledMailWriterWidget::refusalText() const
{
    if (!isScheduleSentToggled()) {
        return QString();
    }
    return refusalText(_chosen, QDateTime::currentDateTime());
}

// Editing the date counts as a wish to schedule, so it ticks the box, which emits
// scheduleSentToggled before any new moment is reported. The time limits are set before the fields
// are read, since they may move the time; that change then arrives through onTimeChanged() as
// well.
void ScheduledMailWriterWidget::onDateChanged(QDate date)
{
    if (!_ui->cbScheduleSent->isChecked()) {
        _ui->cbScheduleSent->setChecked(true);
    }
    updateTimeRangeBy(date);
    onFieldsChanged();
}

void ScheduledMailWriterWidget::onTimeChanged(QTime)
{
    if (!_ui->cbScheduleSent->isChecked()) {
        _ui->cbScheduleSent->setChecked(true);
    }
    onFieldsChanged();
}

void ScheduledMailWriterWidget::onFieldsChanged()
{
    // The fields show the moment in the application's zone, so they are read back in it.
    const QDateTime candidate(_ui->dateEdit->date(), _ui->timeEdit->time(), _zone);
    if (!inRange(candidate)) {
        // Passing _earliest as the present time makes any moment before the first one on offer
        // read as already passed. _chosen keeps its last accepted value.
        _ui->labelRefused->setText(refusalText(candidate, _earliest));
        // The text wraps: make room for all of its lines in the menu that holds the panel.
        _ui->labelRefused->setMinimumHeight(_ui->labelRefused->heightForWidth(_ui->labelRefused->maximumWidth()));
        _ui->labelRefused->show();
        adjustSize();
        return;
    }
    _ui->labelRefused->clear();
    _ui->labelRefused->hide();
    // Reached only with a moment in range, so listeners of the signal don't receive a refused one.
    _chosen = candidate;
    Q_EMIT scheduledDateTimeChanged(_chosen);
}

void ScheduledMailWriterWidget::applyStyle()
{
    ThemeManager* theme = ThemeManager::instance();
    // Qt style sheets write the "::" of a namespace as "--", hence the selector for
    // LibUi::Checkbox.
    setStyleSheet(QStringLiteral("QWidget#mainFrame { background-color: %1; }"
                                 "LibUi--Checkbox#cbScheduleSent { font-family: 'Open Sans'; font-size: 15px; }"
                                 "QLabel#labelRefused { color: %2; font-size: 12px; }")
                      .arg(theme->colorString(ColorName::BgMedium), theme->colorString(ColorName::Error)));
}

void ScheduledMailWriterWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        _ui->retranslateUi(this);
    }
    QWidget::changeEvent(event);
}
