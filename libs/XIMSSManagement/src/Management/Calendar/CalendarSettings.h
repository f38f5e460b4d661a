#pragma once

#include "Calendar/CalendarItemSettings.h"
#include "Calendar/CalendarValues.h"
#include "Settings/Preferences/PrefsObserver.h"

#include <QColor>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>
#include <QVector>

namespace Kestrune::Environment {
class XIMSSAgent;
}

namespace Kestrune::Calendars {

enum CalendarViewType : qint32 {
    Daily = 0,
    Weekly = 1,
    Monthly = 2,
    AgendaList = 3,
};

enum TimeSlice : qint32 {
    FiveMinutes = 0,
    TenMinutes = 1,
    FifteenMinutes = 2,
    HalfHour = 3,
    Hour = 4,
};

/// The account's calendar preferences as the server keeps them: the main calendar, week
/// start, preferred view and grid step, reminder channels, working hours and days, free/busy
/// publishing and the display settings of each calendar ("CalendarMailboxes"). It follows
/// thirteen keys of the account's preference store once subscribed to it, and writes back
/// "CalendarMailboxes" when a calendar's selection or colour changes here.
///
/// Threads: the store calls update() on its own thread (queued); every field is guarded by a
/// recursive lock that is held while signals are emitted, so direct slots may read back.
class CalendarSettings : public QObject, public PrefsObserver
{
    Q_OBJECT

public:
    /// Reads nothing by itself: the creator subscribes it to the account's preference store.
    explicit CalendarSettings(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr);

    static CalendarViewType calendarViewFromString(const QString& text);
    static QString calendarViewToString(CalendarViewType view);
    static TimeSlice timeSliceFromString(const QString& text);
    static QString timeSliceToString(TimeSlice slice);
    /// The first of Mon..Sat found anywhere in @p text (any case); Sunday otherwise.
    static WeekDay workDaysFromString(const QString& text);
    static QString workDaysToString(WeekDay day);

    void update(const QString& key) override;

    QString mainCalendarName() const;
    QVector<CalendarItemSettings> getItemSettings() const;
    QVector<WeekDay> getWorkDays() const;
    /// The stored week start; an unknown text is read as Sunday.
    WeekDay weekStart() const;
    QString weekStartString() const;
    CalendarViewType calendarView() const;
    TimeSlice timeSlice() const;
    int workDayStart() const;
    int workDayEnd() const;
    int publishFreeBusy() const;
    bool alarmEmail() const;
    bool alarmIm() const;
    bool alarmCall() const;
    bool alarmMaerlune() const;

    /// Colour index of the calendar; 0 without an entry.
    int calendarIndex(const QString& name) const;
    /// True without an entry.
    bool calendarSelection(const QString& name) const;
    QColor calendarColor(const QString& name) const;

    // The kept values only: these preferences are written through the store itself.
    void setWeekStart(WeekDay day);
    void setWeekStart(const QString& text);
    void setWorkDayStart(int seconds);
    void setWorkDayEnd(int seconds);
    void setPublishFreeBusy(int days);
    void setAlarmEmail(bool on);
    void setAlarmIm(bool on);
    void setAlarmCall(bool on);
    void setAlarmMaerlune(bool on);

    /// Only the kept entry; nothing is signalled or written.
    void setCalendarColor(const QString& name, const QString& color);
    /// Signals the calendar and writes "CalendarMailboxes" back.
    void setCalendarSelection(const QString& name, bool selected);
    /// Signals the calendar and writes "CalendarMailboxes" back.
    void setCalendarIndex(const QString& name, int index);
    void addItemSettings(const CalendarItemSettings& entry);
    void removeItemSettings(const CalendarItemSettings& entry);
    /// removeItemSettings() and writes "CalendarMailboxes" back.
    void removeItem(const CalendarItemSettings& entry);
    /// Moves the entry to @p newName and writes "CalendarMailboxes" back.
    void renameItem(const CalendarItemSettings& entry, const QString& newName);
    void clear();

    /// The "CalendarMailboxes" value; a null string without entries.
    QString serializeCalendarSettings() const;
    QString serializeWorkDays() const;
    void sentPrefCalendarMailboxes();

Q_SIGNALS:
    /// The calendar's display settings changed, or it became or stopped being the main one.
    void calendarSettingsUpdated(const QString& calendarName);
    /// The preference @p key was read again (also when its value did not change).
    void settingsUpdated(const QString& key);

private:
    CalendarItemSettings* findEntry(const QString& name);
    const CalendarItemSettings* findEntry(const QString& name) const;
    void readWorkDays(const QString& value);
    void readCalendarMailboxes(const QString& value);

    QVector<CalendarItemSettings> m_itemSettings;
    QString m_mainCalendarName;
    QString m_weekStart = QStringLiteral("Mon");
    CalendarViewType m_calendarView = Monthly;
    TimeSlice m_timeSlice = Hour;
    bool m_alarmEmail = true;
    bool m_alarmIm = true;
    bool m_alarmCall = false;
    /// Off until the store reports "CalendarAlarmMaerlune".
    bool m_alarmMaerlune = false;
    int m_publishFreeBusy = 60;
    int m_workDayStart = 36000;
    int m_workDayEnd = 64800;
    QVector<WeekDay> m_workDays { Monday, Tuesday, Wednesday, Thursday, Friday };
    mutable QRecursiveMutex m_lock;
    Kestrune::Environment::XIMSSAgent* m_agent;
};

} // namespace Kestrune::Calendars
