/*
 * Keeps a local copy of the account's calendar preferences and turns the store's text values into
 * enums, numbers and lists, and back. Values come in through update(), which reads one key from
 * PrefSettingsManager, stores the parsed result and signals it; the getters then hand out copies.
 * The per-calendar entries in m_itemSettings also travel the other way: the methods that change an
 * entry's selection, index or name, or remove it through removeItem(), end in
 * sentPrefCalendarMailboxes(), which serializes the whole list into one preference. The fields
 * share the recursive m_lock, so a method that holds it can call another that locks again.
 */
#include "Calendar/CalendarSettings.h"

#include "Agent/XIMSSAgent.h"
#include "Calendar/CalendarsManager.h"
#include "Settings/Preferences/PrefSettingsManager.h"

#include <LibAssertion/Assert.h>
#include <QDebug>
#include <QDomDocument>
#include <QMutexLocker>

#include <array>

namespace Kestrune::Calendars {

namespace {

const QString CalendarBox = QStringLiteral("CalendarBox");
const QString WeekStart = QStringLiteral("WeekStart");
const QString CalendarView = QStringLiteral("CalendarView");
const QString CalendarTimeSlice = QStringLiteral("CalendarTimeSlice");
const QString CalendarAlarmEMail = QStringLiteral("CalendarAlarmEMail");
const QString CalendarAlarmIM = QStringLiteral("CalendarAlarmIM");
const QString CalendarAlarmCall = QStringLiteral("CalendarAlarmCall");
const QString CalendarAlarmMaerlune = QStringLiteral("CalendarAlarmMaerlune");
const QString WorkDayStart = QStringLiteral("WorkDayStart");
const QString WorkDayEnd = QStringLiteral("WorkDayEnd");
const QString PublishFreeBusy = QStringLiteral("PublishFreeBusy");
const QString WorkDays = QStringLiteral("WorkDays");
const QString CalendarMailboxes = QStringLiteral("CalendarMailboxes");

// The position in this array is the WeekDay value (Sunday 0 to Saturday 6), and the lookups below
// cast between the two. Changing the order would change the meaning of stored days.
constexpr std::array<const char*, 7> DayNames = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };

/// The root element of a preference value; null when the text is not XML.
QDomElement rootOf(const QString& value, QDomDocument& document)
{
    // An empty value and text that does not parse both end as a null element. Looking for a child
    // of a null element gives another null element, so the reading loops simply run zero times.
    if (value.isEmpty() || !document.setContent(value)) {
        return QDomElement();
    }
    // The document belongs to the caller, so the tree stays alive for as long as the returned
    // element is walked.
    return document.documentElement();
}

QString compact(const QDomDocument& document)
{
    // An indent of -1 makes Qt add no whitespace at all, so the value has no line breaks or
    // padding between its elements.
    return document.toString(-1);
}

} // namespace

CalendarSettings::CalendarSettings(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
{
    // The keys this observer follows. A further preference needs both its key in this list and a
    // branch in update(), which ignores keys it does not know.
    m_parameters = QStringList { CalendarBox, WeekStart, CalendarView, CalendarTimeSlice, CalendarAlarmEMail,
        CalendarAlarmIM, CalendarAlarmCall, CalendarAlarmMaerlune, WorkDayStart, WorkDayEnd, PublishFreeBusy, WorkDays,
        CalendarMailboxes };
}

CalendarViewType CalendarSettings::calendarViewFromString(const QString& text)
{
    if (text == QLatin1String("Daily")) {
        return Daily;
    }
    if (text == QLatin1String("Weekly")) {
        return Weekly;
    }
    if (text == QLatin1String("AgendaList")) {
        return AgendaList;
    }
    // "Monthly" has no test of its own: it lands here together with empty and unknown text. The
    // comparisons above are exact, so "daily" gives Monthly too.
    return Monthly;
}

QString CalendarSettings::calendarViewToString(CalendarViewType view)
{
    switch (view) {
    case Daily:
        return QStringLiteral("Daily");
    case Weekly:
        return QStringLiteral("Weekly");
    case AgendaList:
        return QStringLiteral("AgendaList");
    default:
        return QStringLiteral("Monthly");
    }
}

TimeSlice CalendarSettings::timeSliceFromString(const QString& text)
{
    if (text == QLatin1String("5m")) {
        return FiveMinutes;
    }
    if (text == QLatin1String("10m")) {
        return TenMinutes;
    }
    if (text == QLatin1String("15m")) {
        return FifteenMinutes;
    }
    if (text == QLatin1String("30m")) {
        return HalfHour;
    }
    // "1h" is not tested above and arrives here like any unknown text. An empty preference
    // therefore gives an hour, the same as the field's initial value.
    return Hour;
}

QString CalendarSettings::timeSliceToString(TimeSlice slice)
{
    switch (slice) {
    case TenMinutes:
        return QStringLiteral("10m");
    case FifteenMinutes:
        return QStringLiteral("15m");
    case HalfHour:
        return QStringLiteral("30m");
    case Hour:
        return QStringLiteral("1h");
    // FiveMinutes has no case of its own and is written here, as is a value outside the
    // enumeration.
    default:
        return QStringLiteral("5m");
    }
}

WeekDay CalendarSettings::workDaysFromString(const QString& text)
{
    // The search goes in day order, not text order: "tue,mon" gives Monday, because Monday is
    // tried first. Sunday is left out of the loop since it is the result when nothing matches.
    for (int day = Monday; day <= Saturday; ++day) {
        if (text.contains(QLatin1String(DayNames[size_t(day)]), Qt::CaseInsensitive)) {
            return WeekDay(day);
        }
    }
    return Sunday;
}

QString CalendarSettings::workDaysToString(WeekDay day)
{
    // The range check guards the array index. NoDay (7) and other values outside Monday to
    // Saturday come out as "Sun".
    return day >= Monday && day <= Saturday ? QLatin1String(DayNames[size_t(day)]) : QStringLiteral("Sun");
}

// Reads one preference again and spreads it to the matching field. The value is fetched from the
// store here because the notification carries just the key. The lock stays held through the
// signals, so a directly connected slot on the same thread may call the getters.
void CalendarSettings::update(const QString& key)
{
    QMutexLocker locker(&m_lock);
    auto* prefs = m_agent ? m_agent->getPlugin<PrefSettingsManager>() : nullptr;
    LibAssertion::Assert(prefs, "settings", "PrefsManager must be valid!", LIBASSERTION_LOCATION);
    // If Assert returns, a missing agent or plugin still ends the call here, before the pointer is
    // used, and the fields keep their earlier values.
    if (!prefs) {
        return;
    }
    const QString value = prefs->value(key);
    if (key == CalendarBox) {
        const QString old = m_mainCalendarName;
        m_mainCalendarName = value;
        // The new name is stored before either signal, so a slot that reads back already sees it.
        // Going from "Work" to "Home" signals "Work" (no longer main) and then "Home"; an
        // unchanged name is signalled once.
        if (old != value) {
            Q_EMIT calendarSettingsUpdated(old);
        }
        Q_EMIT calendarSettingsUpdated(value);
    } else if (key == WeekStart) {
        // Stored as it came, without a check; weekStart() interprets it when asked.
        m_weekStart = value;
    } else if (key == CalendarView) {
        m_calendarView = calendarViewFromString(value);
    } else if (key == CalendarTimeSlice) {
        m_timeSlice = timeSliceFromString(value);
    } else if (key == CalendarAlarmEMail) {
        // The alarm switches are on for the exact text "YES" alone. An empty or differently
        // written value switches them off, even where the field starts as true.
        m_alarmEmail = value == QLatin1String("YES");
    } else if (key == CalendarAlarmIM) {
        m_alarmIm = value == QLatin1String("YES");
    } else if (key == CalendarAlarmCall) {
        m_alarmCall = value == QLatin1String("YES");
    } else if (key == CalendarAlarmMaerlune) {
        m_alarmMaerlune = value == QLatin1String("YES");
    } else if (key == WorkDayStart) {
        // toInt() gives 0 for text that is not a number, so an empty value replaces the initial
        // 36000 (10:00 counted in seconds) with 0. The two numbers below behave the same way.
        m_workDayStart = value.toInt();
    } else if (key == WorkDayEnd) {
        m_workDayEnd = value.toInt();
    } else if (key == PublishFreeBusy) {
        m_publishFreeBusy = value.toInt();
    } else if (key == WorkDays) {
        readWorkDays(value);
    } else if (key == CalendarMailboxes) {
        readCalendarMailboxes(value);
    } else {
        // An unknown key leaves before the signal, so settingsUpdated() is sent just for keys
        // handled above.
        return;
    }
    Q_EMIT settingsUpdated(key);
}

// Replaces the whole list, with one day for each child element in document order. The old days are
// cleared before parsing, so an empty or unreadable value leaves no work days. The caller holds
// m_lock.
void CalendarSettings::readWorkDays(const QString& value)
{
    m_workDays.clear();
    QDomDocument document;
    const QDomElement root = rootOf(value, document);
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        m_workDays.append(workDaysFromString(child.text()));
    }
}

// Merges the value into m_itemSettings: a known name has its entry replaced when something
// differs, and a new name is appended. calendarSettingsUpdated() goes out just for names that
// changed or were added, so reading the same value twice stays quiet the second time. The caller
// holds m_lock.
void CalendarSettings::readCalendarMailboxes(const QString& value)
{
    QDomDocument document;
    const QDomElement root = rootOf(value, document);
    for (QDomElement child = root.firstChildElement(QStringLiteral("subValue")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("subValue"))) {
        CalendarItemSettings read(QLatin1String(""));
        read.fromXML(child);
        // The name is the key of an entry. Without one it could not be found again, so the element
        // is skipped.
        if (read.getName().isEmpty()) {
            continue;
        }
        bool known = false;
        // The loop goes on after a match, so should the list hold several entries of the same
        // name, all of them take the new settings.
        for (CalendarItemSettings& entry : m_itemSettings) {
            if (entry.getName() != read.getName()) {
                continue;
            }
            known = true;
            if (entry != read) {
                entry = read;
                Q_EMIT calendarSettingsUpdated(read.getName());
            }
        }
        if (!known) {
            m_itemSettings.append(read);
            Q_EMIT calendarSettingsUpdated(read.getName());
        }
    }
}

QString CalendarSettings::mainCalendarName() const
{
    QMutexLocker locker(&m_lock);
    return m_mainCalendarName;
}

QVector<CalendarItemSettings> CalendarSettings::getItemSettings() const
{
    QMutexLocker locker(&m_lock);
    return m_itemSettings;
}

QVector<WeekDay> CalendarSettings::getWorkDays() const
{
    QMutexLocker locker(&m_lock);
    return m_workDays;
}

// Works on the copy returned by weekStartString(), so the lock is already released during the
// lookup and the log output. The match is exact: "Mon" gives 1, while "mon" or an empty text is
// logged and read as Sunday.
WeekDay CalendarSettings::weekStart() const
{
    const QString text = weekStartString();
    for (int day = Sunday; day <= Saturday; ++day) {
        if (text == QLatin1String(DayNames[size_t(day)])) {
            return WeekDay(day);
        }
    }
    qDebug() << "ERROR:" << Q_FUNC_INFO << "Unhandled case:" << text;
    return Sunday;
}

QString CalendarSettings::weekStartString() const
{
    QMutexLocker locker(&m_lock);
    return m_weekStart;
}

CalendarViewType CalendarSettings::calendarView() const
{
    QMutexLocker locker(&m_lock);
    return m_calendarView;
}

TimeSlice CalendarSettings::timeSlice() const
{
    QMutexLocker locker(&m_lock);
    return m_timeSlice;
}

int CalendarSettings::workDayStart() const
{
    QMutexLocker locker(&m_lock);
    return m_workDayStart;
}

int CalendarSettings::workDayEnd() const
{
    QMutexLocker locker(&m_lock);
    return m_workDayEnd;
}

int CalendarSettings::publishFreeBusy() const
{
    QMutexLocker locker(&m_lock);
    return m_publishFreeBusy;
}

bool CalendarSettings::alarmEmail() const
{
    QMutexLocker locker(&m_lock);
    return m_alarmEmail;
}

bool CalendarSettings::alarmIm() const
{
    QMutexLocker locker(&m_lock);
    return m_alarmIm;
}

bool CalendarSettings::alarmCall() const
{
    QMutexLocker locker(&m_lock);
    return m_alarmCall;
}

bool CalendarSettings::alarmMaerlune() const
{
    QMutexLocker locker(&m_lock);
    return m_alarmMaerlune;
}

// The caller must hold m_lock and keep it while using the pointer, which points into the vector:
// an append, a removal or a clear() can leave it dangling.
CalendarItemSettings* CalendarSettings::findEntry(const QString& name)
{
    for (CalendarItemSettings& entry : m_itemSettings) {
        if (entry.getName() == name) {
            return &entry;
        }
    }
    return nullptr;
}

const CalendarItemSettings* CalendarSettings::findEntry(const QString& name) const
{
    for (const CalendarItemSettings& entry : m_itemSettings) {
        if (entry.getName() == name) {
            return &entry;
        }
    }
    return nullptr;
}

int CalendarSettings::calendarIndex(const QString& name) const
{
    QMutexLocker locker(&m_lock);
    const CalendarItemSettings* entry = findEntry(name);
    return entry ? entry->getIndex() : 0;
}

bool CalendarSettings::calendarSelection(const QString& name) const
{
    QMutexLocker locker(&m_lock);
    const CalendarItemSettings* entry = findEntry(name);
    return entry ? entry->isSelected() : true;
}

// The colour follows from the calendar's index alone, so a calendar without an entry gets the
// colour of index 0. The lock is released before the lookup in CalendarsManager.
QColor CalendarSettings::calendarColor(const QString& name) const
{
    return CalendarsManager::getCalendarColor(calendarIndex(name));
}

void CalendarSettings::setWeekStart(WeekDay day)
{
    // workDaysToString() would turn NoDay into "Sun" and move the week start, so values outside
    // the week are refused first.
    if (day < Sunday || day > Saturday) {
        return;
    }
    setWeekStart(workDaysToString(day));
}

void CalendarSettings::setWeekStart(const QString& text)
{
    QMutexLocker locker(&m_lock);
    m_weekStart = text;
}

void CalendarSettings::setWorkDayStart(int seconds)
{
    QMutexLocker locker(&m_lock);
    m_workDayStart = seconds;
}

void CalendarSettings::setWorkDayEnd(int seconds)
{
    QMutexLocker locker(&m_lock);
    m_workDayEnd = seconds;
}

void CalendarSettings::setPublishFreeBusy(int days)
{
    QMutexLocker locker(&m_lock);
    m_publishFreeBusy = days;
}

void CalendarSettings::setAlarmEmail(bool on)
{
    QMutexLocker locker(&m_lock);
    m_alarmEmail = on;
}

void CalendarSettings::setAlarmIm(bool on)
{
    QMutexLocker locker(&m_lock);
    m_alarmIm = on;
}

void CalendarSettings::setAlarmCall(bool on)
{
    QMutexLocker locker(&m_lock);
    m_alarmCall = on;
}

void CalendarSettings::setAlarmMaerlune(bool on)
{
    QMutexLocker locker(&m_lock);
    m_alarmMaerlune = on;
}

void CalendarSettings::setCalendarColor(const QString& name, const QString& color)
{
    QMutexLocker locker(&m_lock);
    if (CalendarItemSettings* entry = findEntry(name)) {
        entry->setColor(color);
        return;
    }
    // A calendar without an entry gets one here; its other settings keep what the
    // CalendarItemSettings constructor gives them.
    CalendarItemSettings entry(name);
    entry.setColor(color);
    m_itemSettings.append(entry);
}

void CalendarSettings::setCalendarSelection(const QString& name, bool selected)
{
    {
        QMutexLocker locker(&m_lock);
        if (CalendarItemSettings* entry = findEntry(name)) {
            entry->setSelected(selected);
        } else {
            CalendarItemSettings added(name);
            added.setSelected(selected);
            m_itemSettings.append(added);
        }
    }
    // Told outside the lock: the slots reach the calendar items and the event models, whose
    // own locks come before this one (an item reads the settings under its lock).
    Q_EMIT calendarSettingsUpdated(name);
    // Takes the lock again by itself. The new selection is already in the list by then, so the
    // written value contains it.
    sentPrefCalendarMailboxes();
}

void CalendarSettings::setCalendarIndex(const QString& name, int index)
{
    QMutexLocker locker(&m_lock);
    if (CalendarItemSettings* entry = findEntry(name)) {
        entry->setIndex(index);
    } else {
        CalendarItemSettings added(name);
        added.setIndex(index);
        m_itemSettings.append(added);
    }
    Q_EMIT calendarSettingsUpdated(name);
    sentPrefCalendarMailboxes();
}

void CalendarSettings::addItemSettings(const CalendarItemSettings& entry)
{
    QMutexLocker locker(&m_lock);
    m_itemSettings.append(entry);
}

void CalendarSettings::removeItemSettings(const CalendarItemSettings& entry)
{
    QMutexLocker locker(&m_lock);
    // Entries are matched with the equality of CalendarItemSettings, not by looking up a name, and
    // each equal entry goes.
    m_itemSettings.removeAll(entry);
}

void CalendarSettings::removeItem(const CalendarItemSettings& entry)
{
    QMutexLocker locker(&m_lock);
    removeItemSettings(entry);
    sentPrefCalendarMailboxes();
}

// Takes the old entry out and appends a renamed copy, so the calendar moves to the end of the
// list. The lock covers both steps and the write, so other threads do not see the list without the
// entry.
void CalendarSettings::renameItem(const CalendarItemSettings& entry, const QString& newName)
{
    QMutexLocker locker(&m_lock);
    removeItemSettings(entry);
    CalendarItemSettings renamed = entry;
    renamed.setName(newName);
    m_itemSettings.append(renamed);
    sentPrefCalendarMailboxes();
}

void CalendarSettings::clear()
{
    QMutexLocker locker(&m_lock);
    m_itemSettings.clear();
}

QString CalendarSettings::serializeCalendarSettings() const
{
    QMutexLocker locker(&m_lock);
    // Without entries the result is a null string rather than an empty root element, and
    // sentPrefCalendarMailboxes() passes that on as the value.
    if (m_itemSettings.isEmpty()) {
        return QString();
    }
    QDomDocument document;
    QDomElement root = document.createElement(CalendarMailboxes);
    for (const CalendarItemSettings& entry : m_itemSettings) {
        root.appendChild(entry.applyToXML(document));
    }
    document.appendChild(root);
    return compact(document);
}

// Writes the form readWorkDays() reads: one child per day holding its three-letter name, so Monday
// and Tuesday give "Mon" and "Tue" in list order. An empty list still gives a root element.
QString CalendarSettings::serializeWorkDays() const
{
    QMutexLocker locker(&m_lock);
    QDomDocument document;
    QDomElement root = document.createElement(WorkDays);
    for (WeekDay day : m_workDays) {
        QDomElement child = document.createElement(QStringLiteral("subValue"));
        child.appendChild(document.createTextNode(workDaysToString(day)));
        root.appendChild(child);
    }
    document.appendChild(root);
    return compact(document);
}

// Writes the complete list, not a single entry, so the stored value always matches m_itemSettings
// at the time of the call. It may be called with m_lock held, and it calls
// serializeCalendarSettings() under the lock; both depend on the lock being recursive.
void CalendarSettings::sentPrefCalendarMailboxes()
{
    QMutexLocker locker(&m_lock);
    auto* prefs = m_agent ? m_agent->getPlugin<PrefSettingsManager>() : nullptr;
    LibAssertion::Assert(prefs, "settings", "PrefsManager must be valid!", LIBASSERTION_LOCATION);
    if (!prefs) {
        return;
    }
    prefs->setValue(CalendarMailboxes, serializeCalendarSettings(), true);
}

} // namespace Kestrune::Calendars
