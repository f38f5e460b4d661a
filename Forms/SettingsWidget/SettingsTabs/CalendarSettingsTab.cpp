/*
 * Shows the calendar preferences of the current account and writes the edited ones back. Apart
 * from the client's own reminder, a setting has a cloud button that says whether the account's own
 * value (checked) or the default (unchecked) applies; the button's slot opens or closes the editor
 * and fills it through shown(). loadSettings binds the account's store and calendars, sets the
 * buttons and runs those slots. saveSettings then stores the editor's value or resets the
 * preference, depending on the same button. It does nothing until a load has set m_prefs.
 */
#include "Forms/SettingsWidget/SettingsTabs/CalendarSettingsTab.h"

#include "Forms/SettingsWidget/SettingsTabs/CloudButton.h"
#include "Forms/UtilityClasses/FlowLayout.h"
#include "Forms/UtilityClasses/FolderRows/CalendarItemDelegate.h"
#include "Forms/UtilityClasses/PeerTreeSelectorWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/UnderlinedButton.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Calendar/CalendarSettings.h"
#include "Calendar/CalendarsManager.h"
#include "Calendar/Models/CalendarItemModel.h"
#include "Folders/BaseMailboxItem.h"
#include "Folders/BaseMailboxItemModel.h"
#include "Settings/Preferences/PrefSettingsManager.h"

#include <LibAssertion/Assert.h>
#include <LibUi/Checkbox.h>
#include <LibUi/ContextMenuWrappers.h>
#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QEvent>
#include <QtCore/QLocale>
#include <QtCore/QTime>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTimeEdit>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>
#include <QtXml/QDomDocument>

using Kestrune::Calendars::CalendarSettings;
using Kestrune::Calendars::WeekDay;

namespace {

const QString CalendarBox = QStringLiteral("CalendarBox");
// Serves both as the preference's name and as the root element of its XML value in workDaysValue.
const QString WorkDays = QStringLiteral("WorkDays");
const QString WeekStart = QStringLiteral("WeekStart");
const QString WorkDayStart = QStringLiteral("WorkDayStart");
const QString WorkDayEnd = QStringLiteral("WorkDayEnd");
const QString AlarmEMail = QStringLiteral("CalendarAlarmEMail");
const QString AlarmIM = QStringLiteral("CalendarAlarmIM");
const QString AlarmCall = QStringLiteral("CalendarAlarmCall");
const QString AlarmMaerlune = QStringLiteral("CalendarAlarmMaerlune");
const QString PublishFreeBusy = QStringLiteral("PublishFreeBusy");

// The switches are stored as these two words. On reading, only an exact "YES" counts as on.
const QString Yes = QStringLiteral("YES");
const QString No = QStringLiteral("NO");

/// Monday first, as "WorkDays" lists them; the week-day number of each.
constexpr int WrittenDayOrder[] = { 1, 2, 3, 4, 5, 6, 0 };
// Indexed by week-day number, with Sunday at 0. These English names go into the stored value and
// the check boxes' object names, so they must not be translated; shortDayName supplies the text on
// screen.
const char* const DayNames[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };

/// The short name of a day (0 Sunday .. 6 Saturday) in the interface's language.
QString shortDayName(int day)
{
    // QLocale counts Monday as 1 and Sunday as 7, so only Sunday has to be converted.
    return QLocale().standaloneDayName(day == 0 ? 7 : day, QLocale::ShortFormat);
}
// Each entry is both the text shown and the value stored, and a stored value is found again by its
// exact text.
const char* const PublishDays[]
    = { "0", "1", "2", "3", "4", "5", "7", "10", "14", "21", "30", "45", "60", "90", "180", "365" };

/// The grid of a group: 12 pixels spacing, 20 pixels margins.
QGridLayout* groupGrid(QFrame* frame)
{
    auto* grid = new QGridLayout(frame);
    grid->setSpacing(12);
    grid->setContentsMargins(20, 20, 20, 20);
    return grid;
}

// The groups have separate grids, and the common minimum width lines up their label columns. The
// text comes later, from retranslateUi.
QLabel* rowLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setMinimumWidth(180);
    return label;
}

// With fixed false only the width is limited and the height is left to the layout; with true the
// size is exactly 36 by 18.
Switcher* makeSwitch(QWidget* parent, const QString& name, bool fixed)
{
    auto* switcher = new Switcher(parent);
    switcher->setObjectName(name);
    switcher->setMaximumWidth(36);
    if (fixed)
        switcher->setFixedSize(36, 18);
    return switcher;
}

// Converts to the stored form, seconds since midnight: 10:00 gives 36000 and 18:00 gives 64800.
// Seconds within the minute are dropped, as the editors show hours and minutes only.
// onDefaultWorkingHours does the reverse.
int secondsOf(const QTime& time)
{
    return time.hour() * 3600 + time.minute() * 60;
}

} // namespace

// Builds a scrolling column of four groups without texts or account data. The texts are set by the
// call at the end, the lists by the tab's constructor and the values by loadSettings.
void Ui_CalendarSettingsTab::setupUi(QWidget* tab)
{
    tab->setObjectName(QStringLiteral("CalendarSettingsTab"));
    auto* outer = new QVBoxLayout(tab);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* scroll = new QScrollArea(tab);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the contents follow the width of the view; the working days need this to know when to
    // wrap.
    scroll->setWidgetResizable(true);
    auto* contents = new QWidget(scroll);
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto* column = new QVBoxLayout(contents);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    scroll->setWidget(contents);
    outer->addWidget(scroll);

    // One row of a group: label in column 0, cloud button in 1, editor in 2 and a stretching
    // spacer in 3 that keeps the editor at the left. Without a button column 1 stays empty, so the
    // editors still line up.
    const auto addRow = [](QGridLayout* grid, int row, QWidget* label, QWidget* button, QWidget* editor) {
        grid->addWidget(label, row, 0);
        if (button)
            grid->addWidget(button, row, 1);
        grid->addWidget(editor, row, 2, Qt::AlignLeft);
        grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), row, 3);
    };

    // Default calendars
    QFrame* calendars = SettingsParts::groupFrame(contents, QStringLiteral("frameCalendarSettings"));
    QGridLayout* grid = groupGrid(calendars);
    labelDefaultCalendars = SettingsParts::groupTitle(calendars, QStringLiteral("labelDefaultCalendars"));
    grid->addWidget(labelDefaultCalendars, 0, 0, 1, 4);
    labelMainCalendarName = rowLabel(calendars, QStringLiteral("labelMainCalendarName"));
    widgetDefaultMailCalendar = SettingsParts::cloudButton(calendars, QStringLiteral("widgetDefaultMailCalendar"));
    comboBoxMainCalendarName = new TreeComboBox(calendars);
    comboBoxMainCalendarName->setObjectName(QStringLiteral("comboBoxMainCalendarName"));
    comboBoxMainCalendarName->setMinimumWidth(240);
    addRow(grid, 1, labelMainCalendarName, widgetDefaultMailCalendar, comboBoxMainCalendarName);
    grid->setColumnStretch(3, 1);
    column->addWidget(calendars);

    // Work time
    QFrame* work = SettingsParts::groupFrame(contents, QStringLiteral("frameCalendarWorkHours"));
    grid = groupGrid(work);
    labelWorkWeekSettings = SettingsParts::groupTitle(work, QStringLiteral("labelWorkWeekSettings"));
    grid->addWidget(labelWorkWeekSettings, 0, 0, 1, 4);
    labelWorkWeek = rowLabel(work, QStringLiteral("labelWorkWeek"));
    widgetDefaultWorkingWeek = SettingsParts::cloudButton(work, QStringLiteral("widgetDefaultWorkingWeek"));
    frameWorkingDays = new QFrame(work);
    frameWorkingDays->setObjectName(QStringLiteral("frameWorkingDays"));
    // The days wrap onto a second row where the page is narrow (a 1024-pixel screen): in one
    // row, Sunday lay outside the page and the page needed a horizontal scroll bar.
    auto* days = new FlowLayout(frameWorkingDays, 0, 14, 6);
    // Places the boxes from Monday to Sunday but stores them by week-day number, so dayBoxes[0] is
    // Sunday although it comes last on screen. The rest of the tab relies on that index.
    for (const int day : WrittenDayOrder) {
        dayBoxes[day] = new LibUi::Checkbox(frameWorkingDays);
        dayBoxes[day]->setObjectName(QStringLiteral("checkBox%1").arg(QLatin1String(DayNames[day])));
        // Before the first load: Monday to Friday.
        dayBoxes[day]->setChecked(day >= 1 && day <= 5);
        days->addWidget(dayBoxes[day]);
    }
    // Without an alignment, so that the row's height follows the wrapped days.
    QSizePolicy wrapping(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Tells the grid to ask for the height that fits the frame's width; without it a second row of
    // days would get no room of its own.
    wrapping.setHeightForWidth(true);
    frameWorkingDays->setSizePolicy(wrapping);
    grid->addWidget(labelWorkWeek, 1, 0);
    grid->addWidget(widgetDefaultWorkingWeek, 1, 1);
    // Spans the spacer column too, so the days use the full width before they wrap.
    grid->addWidget(frameWorkingDays, 1, 2, 1, 2);
    labelWeekStart = rowLabel(work, QStringLiteral("labelWeekStart"));
    widgetDefaultFirstWeekDay = SettingsParts::cloudButton(work, QStringLiteral("widgetDefaultFirstWeekDay"));
    comboBoxWeekStart = new QComboBox(work);
    comboBoxWeekStart->setObjectName(QStringLiteral("comboBoxWeekStart"));
    comboBoxWeekStart->setMinimumWidth(160);
    addRow(grid, 2, labelWeekStart, widgetDefaultFirstWeekDay, comboBoxWeekStart);
    labelWorkingHours = rowLabel(work, QStringLiteral("labelWorkingHours"));
    widgetDefaultWorkingHours = SettingsParts::cloudButton(work, QStringLiteral("widgetDefaultWorkingHours"));
    auto* hours = new QFrame(work);
    hours->setObjectName(QStringLiteral("frameWorkingHours"));
    auto* hoursRow = new QHBoxLayout(hours);
    hoursRow->setContentsMargins(0, 0, 0, 0);
    hoursRow->setSpacing(12);
    // These hours stand only until the first load replaces them.
    timeEditWorkingHoursStart = new QTimeEdit(QTime(10, 0), hours);
    timeEditWorkingHoursStart->setObjectName(QStringLiteral("timeEditWorkingHoursStart"));
    timeEditWorkingHoursEnd = new QTimeEdit(QTime(20, 0), hours);
    timeEditWorkingHoursEnd->setObjectName(QStringLiteral("timeEditWorkingHoursEnd"));
    for (QTimeEdit* edit : { timeEditWorkingHoursStart, timeEditWorkingHoursEnd }) {
        edit->setDisplayFormat(QStringLiteral("HH:mm"));
        edit->setFixedWidth(100);
        hoursRow->addWidget(edit);
    }
    addRow(grid, 3, labelWorkingHours, widgetDefaultWorkingHours, hours);
    column->addWidget(work);

    // Event reminder
    QFrame* alarms = SettingsParts::groupFrame(contents, QStringLiteral("frameEventAlarm"));
    grid = groupGrid(alarms);
    labelEventReminder = SettingsParts::groupTitle(alarms, QStringLiteral("labelEventReminder"));
    grid->addWidget(labelEventReminder, 0, 0, 1, 4);
    labelAlarmEmail = rowLabel(alarms, QStringLiteral("labelAlarmEmail"));
    widgetDefaultAlarmEmail = SettingsParts::cloudButton(alarms, QStringLiteral("widgetDefaultAlarmEmail"));
    checkBoxAlarmEmail = makeSwitch(alarms, QStringLiteral("checkBoxAlarmEmail"), true);
    addRow(grid, 1, labelAlarmEmail, widgetDefaultAlarmEmail, checkBoxAlarmEmail);
    labelAlarmIM = rowLabel(alarms, QStringLiteral("labelAlarmIM"));
    widgetDefaultAlarmIM = SettingsParts::cloudButton(alarms, QStringLiteral("widgetDefaultAlarmIM"));
    checkBoxAlarmIM = makeSwitch(alarms, QStringLiteral("checkBoxAlarmIM"), true);
    addRow(grid, 2, labelAlarmIM, widgetDefaultAlarmIM, checkBoxAlarmIM);
    labelAlarmCall = rowLabel(alarms, QStringLiteral("labelAlarmCall"));
    widgetDefaultAlarmCall = SettingsParts::cloudButton(alarms, QStringLiteral("widgetDefaultAlarmCall"));
    checkBoxAlarmCall = makeSwitch(alarms, QStringLiteral("checkBoxAlarmCall"), true);
    addRow(grid, 3, labelAlarmCall, widgetDefaultAlarmCall, checkBoxAlarmCall);
    labelAlarmMaerlune = new QLabel(alarms);
    labelAlarmMaerlune->setObjectName(QStringLiteral("labelAlarmMaerlune"));
    checkBoxAlarmMaerlune = makeSwitch(alarms, QStringLiteral("checkBoxAlarmMaerlune"), false);
    // The one row without a cloud button: this reminder has no default to return to, and
    // saveSettings always stores it.
    addRow(grid, 4, labelAlarmMaerlune, nullptr, checkBoxAlarmMaerlune);
    column->addWidget(alarms);

    // Free/busy publishing
    QFrame* publishing = SettingsParts::groupFrame(contents, QStringLiteral("frameCalendarPublishing"));
    grid = groupGrid(publishing);
    labelBusyPublish = SettingsParts::groupTitle(publishing, QStringLiteral("labelBusyPublish"));
    grid->addWidget(labelBusyPublish, 0, 0, 1, 4);
    labelPublishDays = rowLabel(publishing, QStringLiteral("labelPublishDays"));
    widgetDefaultDaysPublish = SettingsParts::cloudButton(publishing, QStringLiteral("widgetDefaultDaysPublish"));
    comboBoxPublishDays = new QComboBox(publishing);
    comboBoxPublishDays->setObjectName(QStringLiteral("comboBoxPublishDays"));
    comboBoxPublishDays->setMinimumWidth(90);
    addRow(grid, 1, labelPublishDays, widgetDefaultDaysPublish, comboBoxPublishDays);
    grid->setColumnStretch(3, 1);
    column->addWidget(publishing);
    column->addStretch(1);

    // Must come last, since it sets the text of every label and day box created above.
    retranslateUi(tab);
}

// Runs once from setupUi and again on each language change. A label added to the page needs its
// text here.
void Ui_CalendarSettingsTab::retranslateUi(QWidget* tab)
{
    // The context lupdate gives the texts of this function (its class).
    const auto tr = [](const char* text) { return QCoreApplication::translate("Ui_CalendarSettingsTab", text); };
    tab->setWindowTitle(tr("Form"));
    labelDefaultCalendars->setText(tr("Default calendars"));
    labelMainCalendarName->setText(tr("Main calendar"));
    labelWorkWeekSettings->setText(tr("Work time"));
    labelWorkWeek->setText(tr("Working Days"));
    // The same names in the week-start list are not set here: the constructor fills that list and
    // changeEvent renames its entries.
    for (int day = 0; day < 7; ++day)
        dayBoxes[day]->setText(shortDayName(day));
    labelWeekStart->setText(tr("First Day of the Week"));
    labelWorkingHours->setText(tr("Working Hours"));
    labelEventReminder->setText(tr("Event reminder"));
    labelAlarmEmail->setText(tr("via E-mail"));
    labelAlarmIM->setText(tr("via IM"));
    labelAlarmCall->setText(tr("via Phone Call"));
    labelAlarmMaerlune->setText(tr("via Maerlune"));
    labelBusyPublish->setText(tr("Free/busy publishing"));
    labelPublishDays->setText(tr("Days to Publish"));
}

// Leaves the page ready but bound to no account. Nothing may depend on m_prefs or m_calendars
// before loadSettings has run.
CalendarSettingsTab::CalendarSettingsTab(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui_CalendarSettingsTab>())
{
    ui->setupUi(this);
    // Views do not take ownership of a delegate, so the tab is its parent. The same one draws the
    // combo box and its tree.
    m_delegate = new CalendarItemDelegate(false, this);

    // The toggled flag is passed on as the slot's "own" argument: checking a button opens the
    // editor with the account's own value, unchecking closes it and shows the default.
    connect(
        ui->widgetDefaultMailCalendar, &QAbstractButton::toggled, this, &CalendarSettingsTab::onDefaultCalendarName);
    connect(ui->widgetDefaultWorkingWeek, &QAbstractButton::toggled, this, &CalendarSettingsTab::onDefaultWorkingDays);
    connect(
        ui->widgetDefaultFirstWeekDay, &QAbstractButton::toggled, this, &CalendarSettingsTab::onDefaultFirstWorkingDay);
    connect(
        ui->widgetDefaultWorkingHours, &QAbstractButton::toggled, this, &CalendarSettingsTab::onDefaultWorkingHours);
    connect(
        ui->widgetDefaultAlarmCall, &QAbstractButton::toggled, this, &CalendarSettingsTab::onDefaultSentAlarmPhoneCall);
    connect(
        ui->widgetDefaultAlarmEmail, &QAbstractButton::toggled, this, &CalendarSettingsTab::onDefaultSendAlarmEmail);
    connect(ui->widgetDefaultAlarmIM, &QAbstractButton::toggled, this, &CalendarSettingsTab::onDefaultSendAlarmIm);
    connect(ui->widgetDefaultDaysPublish, &QAbstractButton::toggled, this, &CalendarSettingsTab::onDefaultDaysPublish);

    // Added from Sunday to Saturday, so an entry's index equals its week-day number. Loading and
    // saving the first day convert directly between the two.
    for (int day = 0; day < 7; ++day)
        ui->comboBoxWeekStart->addItem(shortDayName(day));
    for (const char* days : PublishDays)
        ui->comboBoxPublishDays->addItem(QString::fromLatin1(days));

    m_proxy.setInclusionFilter(BaseMailboxItemProxyModel::InclusionFilter(BaseMailboxItemProxyModel::ServerFolders));
    m_proxy.sort(0, Qt::DescendingOrder);
    // The proxy stays the box's model for the tab's whole life; loadSettings changes only the
    // source behind it.
    ui->comboBoxMainCalendarName->setModel(&m_proxy);
    ui->comboBoxMainCalendarName->setItemDelegate(m_delegate);
    ui->comboBoxMainCalendarName->treeView()->setItemDelegate(m_delegate);

    LibUi::WrapAsPopupMenu2(*ui->timeEditWorkingHoursStart);
    LibUi::WrapAsPopupMenu2(*ui->timeEditWorkingHoursEnd);
    // The account, its store and its calendars are bound at every load: the settings window
    // builds its tabs before any account may be current.
}

CalendarSettingsTab::~CalendarSettingsTab()
{
    // Detaches the proxy from the calendar model while the tab is still whole, before its members
    // and child objects are destroyed one after another.
    m_proxy.setSourceModel(nullptr);
}

// Gives the text an editor should display for a preference: the account's value if own is true,
// otherwise the default. An empty result of either kind falls back to viewsValue, and without a
// store the answer is empty.
QString CalendarSettingsTab::shown(const QString& name, bool own) const
{
    if (!m_prefs)
        return QString();
    const QString value = own ? m_prefs->value(name) : m_prefs->defaultValue(name);
    return value.isEmpty() ? viewsValue(name) : value;
}

QString CalendarSettingsTab::viewsValue(const QString& name) const
{
    // A server that gives no value for the week's layout leaves the calendar's own defaults in
    // force (Monday first, Monday to Friday, 10:00 to 18:00): the tab shows what the views use.
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    // The account, its calendars manager or the settings may be missing; each case ends in an
    // empty string, which the callers must be able to show.
    auto* manager = agent ? agent->getPlugin<CalendarsManager>() : nullptr;
    const auto settings = manager ? manager->calendarSettings() : nullptr;
    if (!settings)
        return QString();
    if (name == WeekStart)
        return settings->weekStartString();
    if (name == WorkDays)
        return settings->serializeWorkDays();
    // Written in seconds since midnight like the stored preference, so 10:00 comes out as "36000"
    // and onDefaultWorkingHours need not know the source.
    if (name == WorkDayStart)
        return QString::number(settings->workDayStart());
    if (name == WorkDayEnd)
        return QString::number(settings->workDayEnd());
    // Other preferences, such as the reminders, have no counterpart in the calendar's settings and
    // stay empty.
    return QString();
}

// Common to the three reminders that have a cloud button. A missing value or any word other than
// "YES" shows as off.
void CalendarSettingsTab::showSwitch(Switcher* editor, const QString& name, bool own)
{
    editor->setEnabled(own);
    editor->setChecked(shown(name, own) == Yes);
}

void CalendarSettingsTab::onDefaultDaysPublish(bool own)
{
    ui->comboBoxPublishDays->setEnabled(own);
    // The value is looked up among the PublishDays entries. One that is not listed, "8" for
    // example, does not change the selection.
    const int index = ui->comboBoxPublishDays->findText(shown(PublishFreeBusy, own), Qt::MatchExactly);
    if (index >= 0)
        ui->comboBoxPublishDays->setCurrentIndex(index);
}

void CalendarSettingsTab::onDefaultFirstWorkingDay(bool own)
{
    ui->comboBoxWeekStart->setEnabled(own);
    // The day's enum value is used directly as the list index, which holds because the list starts
    // with Sunday at 0.
    ui->comboBoxWeekStart->setCurrentIndex(int(CalendarSettings::workDaysFromString(shown(WeekStart, own))));
}

void CalendarSettingsTab::onDefaultSendAlarmEmail(bool own)
{
    showSwitch(ui->checkBoxAlarmEmail, AlarmEMail, own);
}

void CalendarSettingsTab::onDefaultSendAlarmIm(bool own)
{
    showSwitch(ui->checkBoxAlarmIM, AlarmIM, own);
}

void CalendarSettingsTab::onDefaultSentAlarmPhoneCall(bool own)
{
    showSwitch(ui->checkBoxAlarmCall, AlarmCall, own);
}

// One button governs two preferences, the start and the end of the day, so both editors open,
// close and refill together.
void CalendarSettingsTab::onDefaultWorkingHours(bool own)
{
    ui->timeEditWorkingHoursStart->setEnabled(own);
    ui->timeEditWorkingHoursEnd->setEnabled(own);
    // Counts the stored seconds from midnight: "64800" gives 18:00. An empty or non-numeric text
    // converts to 0 and shows 00:00.
    ui->timeEditWorkingHoursStart->setTime(QTime(0, 0).addSecs(shown(WorkDayStart, own).toInt()));
    ui->timeEditWorkingHoursEnd->setTime(QTime(0, 0).addSecs(shown(WorkDayEnd, own).toInt()));
}

// Reads the XML written by workDaysValue, a root element with one child for each working day, and
// checks the matching boxes.
void CalendarSettingsTab::onDefaultWorkingDays(bool own)
{
    ui->frameWorkingDays->setEnabled(own);
    // Cleared before parsing, so no day of the earlier value survives. A text that is not valid
    // XML is logged and leaves all seven unchecked.
    for (LibUi::Checkbox* box : ui->dayBoxes)
        box->setChecked(false);
    const QString value = shown(WorkDays, own);
    QDomDocument document;
    QString error;
    int line = 0;
    int columnNumber = 0;
    if (!document.setContent(value, &error, &line, &columnNumber)) {
        qCritical().noquote() << QStringLiteral("invalid xml %1; Error %2; Line:%3; Column:%4")
                                     .arg(value, error)
                                     .arg(line)
                                     .arg(columnNumber);
        return;
    }
    // Takes the document's first node as the root, matching workDaysValue, which writes no XML
    // declaration before it.
    const QDomNodeList items = document.firstChild().childNodes();
    for (int i = 0; i < items.count(); ++i) {
        // Uses only the text inside each child, "Mon" for instance; the child's element name is
        // not examined. The resulting day number is the index of its box.
        const WeekDay day = CalendarSettings::workDaysFromString(items.at(i).firstChild().nodeValue());
        ui->dayBoxes[int(day)]->setChecked(true);
    }
}

// Selects the calendar that the preference names. It needs m_calendars, so loadSettings must have
// created the model before calling it.
void CalendarSettingsTab::onDefaultCalendarName(bool own)
{
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    LIB_ASSERT(agent, "Current XIMSS agent is not valid!");
    if (!agent)
        return;
    auto* calendarManager = agent->getPlugin<CalendarsManager>();
    LIB_ASSERT(calendarManager, "\u0421alendars manager is not valid!");
    if (!calendarManager)
        return;
    TreeComboBox* box = ui->comboBoxMainCalendarName;
    box->setEnabled(own);
    // An earlier call may have left the box editable to show an unlisted name as text; it returns
    // to a plain list before anything is selected.
    if (box->isEditable())
        box->setEditable(false);
    const QString text = shown(CalendarBox, own);
    // With no name or no model there is nothing to look up, and the selection is left as it is.
    if (text.isEmpty() || !m_calendars)
        return;
    // The index found belongs to the calendar model, while the box works on the proxy, so it has
    // to be mapped before it is selected.
    const QModelIndex found = m_calendars->mailboxItemIndex(text);
    if (found.isValid()) {
        box->selectIndex(m_proxy.mapFromSource(found));
        return;
    }
    // A name of no listed calendar selects none, so that Save keeps the name rather than
    // storing whichever calendar the list happened to show.
    box->setCurrentIndex(-1);
    // A default that names no calendar of the list is still shown, as text.
    if (text == shown(CalendarBox, false)) {
        // A combo box has a line edit only while it is editable, so this must come before the text
        // is set.
        box->setEditable(true);
        box->lineEdit()->setText(text);
    }
}

// Binds the tab to the account that is current now and refills the page from it. Without an
// account the page stays as it was.
void CalendarSettingsTab::loadSettings()
{
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!agent)
        return;
    auto* calendarManager = agent->getPlugin<CalendarsManager>();
    LIB_ASSERT(calendarManager, "calendarManager");
    // May be null. The cloud buttons then all come out unchecked, and saveSettings does nothing.
    m_prefs = agent->getPlugin<PrefSettingsManager>();

    // The calendar list needs the account's calendars manager. Without one the list is empty:
    // the calendars of the account loaded before must not be offered, nor saved, for this one.
    CalendarItemModel* previous = m_calendars;
    // The old model is kept until the proxy and the box have moved to the new one, and is deleted
    // only then; deleting it first would take the source away from a proxy still using it.
    m_calendars = calendarManager ? CalendarItemModel::createCalendarItemModel(agent, false, this) : nullptr;
    m_proxy.setSourceModel(m_calendars);
    ui->comboBoxMainCalendarName->setModel(&m_proxy);
    ui->comboBoxMainCalendarName->expandAll();
    delete previous;

    // Sets the button, then calls the slot itself. The button signals only a change of state, so a
    // button already in the right position would otherwise leave the previous account's value in
    // the editor. When the state does change the slot runs twice and shows the same value.
    const auto load = [this](QFontIconButton* button, const QString& name, void (CalendarSettingsTab::*slot)(bool)) {
        const bool own = m_prefs && !m_prefs->isDefault(name);
        button->setChecked(own);
        (this->*slot)(own);
    };
    load(ui->widgetDefaultMailCalendar, CalendarBox, &CalendarSettingsTab::onDefaultCalendarName);
    load(ui->widgetDefaultWorkingWeek, WorkDays, &CalendarSettingsTab::onDefaultWorkingDays);
    load(ui->widgetDefaultFirstWeekDay, WeekStart, &CalendarSettingsTab::onDefaultFirstWorkingDay);
    // The start alone decides the button for both hours, as saveSettings writes or resets the two
    // together.
    load(ui->widgetDefaultWorkingHours, WorkDayStart, &CalendarSettingsTab::onDefaultWorkingHours);
    load(ui->widgetDefaultAlarmIM, AlarmIM, &CalendarSettingsTab::onDefaultSendAlarmIm);
    load(ui->widgetDefaultAlarmEmail, AlarmEMail, &CalendarSettingsTab::onDefaultSendAlarmEmail);
    load(ui->widgetDefaultAlarmCall, AlarmCall, &CalendarSettingsTab::onDefaultSentAlarmPhoneCall);
    // Read straight from the store, as there is no button or default for it; with no store it
    // shows as off.
    ui->checkBoxAlarmMaerlune->setChecked(m_prefs && m_prefs->value(AlarmMaerlune) == Yes);
    load(ui->widgetDefaultDaysPublish, PublishFreeBusy, &CalendarSettingsTab::onDefaultDaysPublish);
}

// Produces the stored form of the checked days. With Monday and Tuesday checked, the WorkDays root
// holds two subValue elements with the texts Mon and Tue. With none checked the root is empty, and
// reading it back checks no box.
QString CalendarSettingsTab::workDaysValue() const
{
    QDomDocument document;
    QDomElement root = document.createElement(WorkDays);
    document.appendChild(root);
    for (const int day : WrittenDayOrder) {
        if (!ui->dayBoxes[day]->isChecked())
            continue;
        QDomElement item = document.createElement(QStringLiteral("subValue"));
        item.appendChild(document.createTextNode(QString::fromLatin1(DayNames[day])));
        root.appendChild(item);
    }
    // An indent of -1 writes everything without line breaks or blanks between the elements.
    return document.toString(-1);
}

// The button, not the editor, decides: checked stores the value as the account's own, unchecked
// drops the own value so that the default applies again. Needs a non-null m_prefs, which
// saveSettings checks before the first call.
void CalendarSettingsTab::write(QFontIconButton* button, const QString& name, const QString& value)
{
    if (button->isChecked())
        m_prefs->setValue(name, value, true);
    else
        resetToDefault(name);
}

void CalendarSettingsTab::resetToDefault(const QString& name)
{
    // A preference the store does not hold has no own value to remove.
    if (m_prefs->contains(name))
        m_prefs->setValueToDefault(name, true);
}

// Goes through the preferences one by one, and the cloud buttons decide what happens to each. It
// does nothing without a bound store or a current account.
void CalendarSettingsTab::saveSettings()
{
    if (!m_prefs || AgentManager::instance()->getCurrentAgent() == nullptr)
        return;
    // Handled apart from write(), because the box may have no calendar selected and must then
    // leave the stored name untouched.
    if (!ui->widgetDefaultMailCalendar->isChecked()) {
        resetToDefault(CalendarBox);
    } else {
        // With no selection the role gives no item, and the conversion yields a null pointer,
        // which the test below catches.
        const auto* item = ui->comboBoxMainCalendarName->selectedData(BaseMailboxItemModel::MailboxItemRole)
                               .value<BaseMailboxItem*>();
        // No calendar chosen, or a row without a folder behind it: the stored name stays.
        if (item && item->mailbox())
            m_prefs->setValue(CalendarBox, item->fullName(), true);
    }
    // The value is built from the boxes even when the button is unchecked; write() then ignores
    // it.
    write(ui->widgetDefaultWorkingWeek, WorkDays, workDaysValue());
    write(ui->widgetDefaultFirstWeekDay, WeekStart,
        CalendarSettings::workDaysToString(WeekDay(ui->comboBoxWeekStart->currentIndex())));
    // Both hours hang on the same button, so an account never gets its own start with a default
    // end through this page.
    write(
        ui->widgetDefaultWorkingHours, WorkDayStart, QString::number(secondsOf(ui->timeEditWorkingHoursStart->time())));
    write(ui->widgetDefaultWorkingHours, WorkDayEnd, QString::number(secondsOf(ui->timeEditWorkingHoursEnd->time())));
    write(ui->widgetDefaultAlarmEmail, AlarmEMail, ui->checkBoxAlarmEmail->isChecked() ? Yes : No);
    write(ui->widgetDefaultAlarmIM, AlarmIM, ui->checkBoxAlarmIM->isChecked() ? Yes : No);
    write(ui->widgetDefaultAlarmCall, AlarmCall, ui->checkBoxAlarmCall->isChecked() ? Yes : No);
    // The client's own reminders: kept in the account's store, never sent.
    m_prefs->setValue(AlarmMaerlune, ui->checkBoxAlarmMaerlune->isChecked() ? Yes : No, false);
    // The entry's text is stored as it stands, ready for the exact match on the next load.
    write(ui->widgetDefaultDaysPublish, PublishFreeBusy, ui->comboBoxPublishDays->currentText());
}

void CalendarSettingsTab::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // Renames the entries in place instead of refilling the list, which keeps the selected day
        // and its index.
        for (int day = 0; day < 7; ++day)
            ui->comboBoxWeekStart->setItemText(day, shortDayName(day));
    }
    QWidget::changeEvent(event);
}
