#pragma once

#include "Forms/SettingsContract/ISettingsTab.h"

#include "Mail/MailboxItemProxyModel.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

class CalendarItemDelegate;
class CalendarItemModel;
class PrefSettingsManager;
class QFontIconButton;
class QComboBox;
class QFrame;
class QLabel;
class QTimeEdit;
class Switcher;
class TreeComboBox;
namespace LibUi {
class Checkbox;
}

/// The widgets of the calendar tab, by the names the tab's rows are known by.
class Ui_CalendarSettingsTab
{
public:
    void setupUi(QWidget* tab);
    void retranslateUi(QWidget* tab);

    QLabel* labelDefaultCalendars = nullptr;
    QLabel* labelMainCalendarName = nullptr;
    QFontIconButton* widgetDefaultMailCalendar = nullptr;
    TreeComboBox* comboBoxMainCalendarName = nullptr;

    QLabel* labelWorkWeekSettings = nullptr;
    QLabel* labelWorkWeek = nullptr;
    QFontIconButton* widgetDefaultWorkingWeek = nullptr;
    QFrame* frameWorkingDays = nullptr;
    /// Sunday first: the index is the week-day number.
    LibUi::Checkbox* dayBoxes[7] = {};
    QLabel* labelWeekStart = nullptr;
    QFontIconButton* widgetDefaultFirstWeekDay = nullptr;
    QComboBox* comboBoxWeekStart = nullptr;
    QLabel* labelWorkingHours = nullptr;
    QFontIconButton* widgetDefaultWorkingHours = nullptr;
    QTimeEdit* timeEditWorkingHoursStart = nullptr;
    QTimeEdit* timeEditWorkingHoursEnd = nullptr;

    QLabel* labelEventReminder = nullptr;
    QLabel* labelAlarmEmail = nullptr;
    QLabel* labelAlarmIM = nullptr;
    QLabel* labelAlarmCall = nullptr;
    QLabel* labelAlarmMaerlune = nullptr;
    QFontIconButton* widgetDefaultAlarmEmail = nullptr;
    QFontIconButton* widgetDefaultAlarmIM = nullptr;
    QFontIconButton* widgetDefaultAlarmCall = nullptr;
    Switcher* checkBoxAlarmEmail = nullptr;
    Switcher* checkBoxAlarmIM = nullptr;
    Switcher* checkBoxAlarmCall = nullptr;
    Switcher* checkBoxAlarmMaerlune = nullptr;

    QLabel* labelBusyPublish = nullptr;
    QLabel* labelPublishDays = nullptr;
    QFontIconButton* widgetDefaultDaysPublish = nullptr;
    QComboBox* comboBoxPublishDays = nullptr;
};

/// The calendar page of the settings window: the current account's calendar preferences that
/// the server keeps (main calendar, working days, first day of the week, working hours,
/// reminders by e-mail, IM and phone call, free/busy publishing), each with its cloud button,
/// and the client's own reminder switch ("CalendarAlarmMaerlune", never sent). Toggling a
/// cloud button only changes what is shown; Save writes the own value of a checked button and
/// resets an unchecked one to the server default.
///
/// The tab may be built before any account is current: it binds the current account's
/// preference store and calendars at every load. GUI thread only.
class CalendarSettingsTab : public QWidget, public ISettingsTab
{
    Q_OBJECT

public:
    explicit CalendarSettingsTab(QWidget* parent = nullptr);
    ~CalendarSettingsTab() override;

    LibFontAwesome::Glyph iconCode() const override { return LibFontAwesome::Glyph(0xF073); }
    SettingsTabType tabType() const override { return SettingsTabType::Calendar; }
    QString tabName() const override { return tr("Calendar"); }
    AgentModules::Module requiredModule() const override { return AgentModules::Module::Calendars; }
    SettingsTabType parentTabType() const override { return SettingsTabType::Modules; }
    bool isSaveButtonsEnable() const override { return true; }
    void loadSettings() override;
    void saveSettings() override;

    const Ui_CalendarSettingsTab& form() const { return *ui; }
    /// The "WorkDays" value of the checked day boxes.
    QString workDaysValue() const;

public Q_SLOTS:
    void onDefaultCalendarName(bool own);
    void onDefaultWorkingDays(bool own);
    void onDefaultFirstWorkingDay(bool own);
    void onDefaultWorkingHours(bool own);
    void onDefaultSendAlarmEmail(bool own);
    void onDefaultSendAlarmIm(bool own);
    void onDefaultSentAlarmPhoneCall(bool own);
    void onDefaultDaysPublish(bool own);

protected:
    void changeEvent(QEvent* event) override;

private:
    /// The stored value of @p name when @p own, else its default; where the store holds
    /// neither, what the calendar views use (viewsValue); empty without a store.
    QString shown(const QString& name, bool own) const;
    /// The calendar settings' value of a week-layout preference ("WeekStart", "WorkDays",
    /// "WorkDayStart", "WorkDayEnd"); empty for any other name.
    QString viewsValue(const QString& name) const;
    void showSwitch(Switcher* editor, const QString& name, bool own);
    /// Writes @p value as the own value when @p button is checked, else resets @p name.
    void write(QFontIconButton* button, const QString& name, const QString& value);
    void resetToDefault(const QString& name);

    std::unique_ptr<Ui_CalendarSettingsTab> ui;
    QPointer<PrefSettingsManager> m_prefs;
    CalendarItemDelegate* m_delegate = nullptr;
    CalendarItemModel* m_calendars = nullptr;
    MailboxItemProxyModel m_proxy;
};
