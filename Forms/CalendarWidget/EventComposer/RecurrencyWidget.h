#pragma once

// The recurrence part of the event composer.

#include "Calendar/RecurrencyRule.h"

#include <QDate>
#include <QVector>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QSpinBox;
class QStackedWidget;
namespace LibUi {
class Checkbox;
}

/// Whether and how an event repeats: not at all, every n days, on chosen week days every n
/// weeks, on a day of the month or on week days of one week of the month every n months, or
/// on a day of a month every n years, optionally up to an end date. setRule() shows a rule,
/// rule() builds one from the controls.
class RecurrencyWidget : public QWidget
{
    Q_OBJECT

public:
    /// The entries of the frequency box, in their order; frequency n shows page n - 1.
    enum RepeatFrequency { None = 0, Daily = 1, Weekly = 2, Montly = 3, MonthlyByWeekDay = 4, Yearly = 5 };
    Q_ENUM(RepeatFrequency)

    explicit RecurrencyWidget(QWidget* parent = nullptr);

    /// Selects "Do not repeat".
    void reset();
    bool hasRecurrence() const;
    /// False for a weekly or monthly-by-week-day choice without any day checked.
    bool isValidRecurrence() const;
    /// The "End By" date when it is checked, else a null date.
    QDate endDate() const;
    /// Sets the date field; the check box stays as it is.
    void setEndDate(const QDate& date);
    /// Moves the day fields of the pages not shown to @p day.
    void setDefaultDay(const QDate& day);
    /// Shows @p rule (the controls are not cleared first; week days are only ever checked).
    void setRule(const Kestrune::Calendars::RecurrencyRule& rule);
    Kestrune::Calendars::RecurrencyRule rule() const;

    QComboBox* frequencyBox() const { return m_frequency; }

Q_SIGNALS:
    void recurrencyChanged(RecurrencyWidget::RepeatFrequency frequency);

private Q_SLOTS:
    void onRecurrencyChanged(int index);

private:
    RepeatFrequency frequency() const;
    QSpinBox* spinBox(const char* name, int maximum, QWidget* parent);

    QComboBox* m_frequency = nullptr;
    LibUi::Checkbox* m_endBy = nullptr;
    QDateEdit* m_endByDate = nullptr;
    QStackedWidget* m_pages = nullptr;
    QSpinBox* m_dailyInterval = nullptr;
    QSpinBox* m_weeklyInterval = nullptr;
    QSpinBox* m_monthlyInterval = nullptr;
    QSpinBox* m_monthlyDay = nullptr;
    QSpinBox* m_monthlyWeekdayInterval = nullptr;
    QComboBox* m_monthlyWeek = nullptr;
    QSpinBox* m_yearlyInterval = nullptr;
    QSpinBox* m_yearlyDay = nullptr;
    QComboBox* m_yearlyMonth = nullptr;
    /// Monday first, Sunday last.
    QVector<LibUi::Checkbox*> m_weeklyDays;
    QVector<LibUi::Checkbox*> m_monthlyDays;
};
