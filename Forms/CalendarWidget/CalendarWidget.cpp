#include "CalendarWidget/CalendarWidget.h"

#include "CalendarWidget/EventNotifyBlocks.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Calendar/CalendarEventItem.h"
#include "Calendar/CalendarSettings.h"
#include "Calendar/CalendarsManager.h"
#include "Calendar/Commands/EventCommands.h"
#include "Calendar/Models/CalendarAggregateModel.h"
#include "Calendar/Models/CalendarItemModel.h"
#include "Calendar/Models/EventModel.h"
#include "CalendarWidget/CalendarItemDelegate.h"
#include "CalendarWidget/EventViewDialog.h"
#include "ModulePages/MainSidebar.h"
#include "ShellUi/QmlRegistration.h"
#include "UtilityClasses/QCalendarWidgetExt.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/Glyph.h>
#include <LibUi/ButtonGroup.h>
#include <LibUi/ToolbarButton.h>

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QOpenGLContext>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtQml/qqml.h>

namespace {

LibFontAwesome::Glyph glyph(int codePoint)
{
    return static_cast<LibFontAwesome::Glyph>(codePoint);
}

CalendarsManager* currentManager()
{
    auto* agent = AgentManager::instance()->getCurrentAgent();
    return agent ? agent->getPlugin<CalendarsManager>() : nullptr;
}

} // namespace

// Where no OpenGL context can be made (a headless display), the views are drawn in
// software instead of failing.
static void chooseSceneGraphBackend()
{
    static const bool chosen = [] {
        QOpenGLContext probe;
        if (!probe.create()) {
            QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
        }
        return true;
    }();
    Q_UNUSED(chosen)
}

// Outside any namespace, as the resource initialiser must be.
static void initCalendarResources()
{
    Q_INIT_RESOURCE(CalendarViews);
}

CalendarWidget::CalendarWidget(QWidget* parent)
    : ModuleWidget(parent)
    , m_aggregate(new CalendarAggregateModel(this))
{
    initCalendarResources();
    chooseSceneGraphBackend();
    setObjectName(QStringLiteral("CalendarWidget"));
    setProperty(MainSidebar::WidgetTypePropertyName, QVariant::fromValue(MainSidebar::WidgetType::Calendars));
    // The mail reader's blocks for calendar mails live as long as the process.
    EventNotifyBlockFactory::registerOnce();
    QmlRegistration::add([] {
        qmlRegisterUncreatableType<CalendarWidget>(
            "CalendarWidget", 1, 0, "CalendarWidget", QStringLiteral("The calendar page is made by the main window"));
        qmlRegisterUncreatableType<EventProxyModelBase>(
            "CalendarWidget", 1, 0, "EventProxyModelBase", QStringLiteral("Made by the calendar model"));
    });
    updatePalette();
    buildUi();

    connect(m_aggregate, &CalendarAggregateModel::showCalendarEvent, this, &CalendarWidget::openEvent);
    connect(m_aggregate, &CalendarAggregateModel::eventDateChange, this, &CalendarWidget::updateEventDate);
    connect(m_picker, &QCalendarWidget::clicked, m_aggregate, &CalendarAggregateModel::setViewRange);
    connect(m_picker, &QCalendarWidget::clicked, this, &CalendarWidget::setCurrentDate);
    connect(AgentManager::instance(), &AgentManager::currentAgentChanged, this, &CalendarWidget::onAgentChanged);
    // The theme changes its colours after announcing the change.
    connect(ThemeManager::instance(), &ThemeManager::currentThemeChanged, this, &CalendarWidget::updatePalette,
        Qt::QueuedConnection);

    onAgentChanged();

    QQmlContext* context = m_quick->engine()->rootContext();
    context->setContextProperty(QStringLiteral("calendarWidget"), this);
    context->setContextProperty(QStringLiteral("calendarModel"), m_aggregate);
    m_quick->setSource(QUrl(QStringLiteral("qrc:/QmlResources/CalendarView/CalendarView.qml")));
    for (const auto& error : m_quick->errors()) {
        qWarning() << "Calendar view:" << error.toString();
    }
    setCurrentView(m_currentView);
    updateCalendarSettings();
    m_picker->setSelectedDate(QDate::currentDate());
    setCurrentDate(QDate::currentDate());
}

CalendarWidget::~CalendarWidget()
{
    // The views hold proxies of the aggregate model: they go first.
    delete m_quick;
    m_quick = nullptr;
}

void CalendarWidget::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* toolbar = new QFrame(this);
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setFixedHeight(60);
    auto* toolbarLayout = new QHBoxLayout(toolbar);
    toolbarLayout->setContentsMargins(8, 0, 8, 0);
    toolbarLayout->setSpacing(8);
    toolbarLayout->addStretch(1);
    const auto makeButton = [toolbar, toolbarLayout](const QString& name, const QString& text, int codePoint) {
        auto* button = new LibUi::ToolbarButton(toolbar);
        button->setObjectName(name);
        button->setText(text);
        button->setFontAwesomeIcon(glyph(codePoint));
        toolbarLayout->addWidget(button);
        return button;
    };
    m_createButton = makeButton(QStringLiteral("toolButtonCreateEvent"), tr("Create event"), 0xF271);
    // New events need the event composer, which is not built yet.
    m_createButton->setEnabled(false);
    m_viewGroup = new LibUi::ButtonGroup(this);
    m_viewGroup->setExclusive(true);
    const struct
    {
        const char* name;
        const char* text;
        int glyph;
        int id;
    } views[] = {
        { "toolButtonListView", QT_TR_NOOP("List"), 0xF022, List },
        { "toolButtonDayView", QT_TR_NOOP("Day"), 0xF783, Day },
        { "toolButtonWeekView", QT_TR_NOOP("Week"), 0xF784, Week },
        { "toolButtonMonthView", QT_TR_NOOP("Month"), 0xF073, Month },
    };
    for (const auto& view : views) {
        auto* button = makeButton(QString::fromLatin1(view.name), tr(view.text), view.glyph);
        button->setCheckable(true);
        m_viewGroup->setId(button, view.id);
    }
    connect(m_viewGroup, &LibUi::ButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) {
            setCurrentView(id);
        }
    });
    m_undockButton = makeButton(QStringLiteral("toolButtonUndock"), tr("Undock"), 0xF2D2);
    setUndockButton(m_undockButton);
    layout->addWidget(toolbar);

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    auto* left = new QFrame(this);
    left->setObjectName(QStringLiteral("frameLeftSide"));
    left->setMaximumWidth(301);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    m_picker = new QCalendarWidgetExt(left);
    m_picker->setObjectName(QStringLiteral("calendarWidget"));
    m_picker->setFirstDayOfWeek(Qt::Monday);
    m_picker->setGridVisible(false);
    m_picker->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    m_picker->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    leftLayout->addWidget(m_picker);
    auto* calendarsFrame = new QFrame(left);
    calendarsFrame->setMinimumHeight(32);
    auto* calendarsLayout = new QVBoxLayout(calendarsFrame);
    calendarsLayout->setContentsMargins(10, 0, 12, 0);
    m_calendarsLabel = new QLabel(tr("Calendars"), calendarsFrame);
    m_calendarsLabel->setObjectName(QStringLiteral("lblCalendars"));
    QFont labelFont = m_calendarsLabel->font();
    labelFont.setPixelSize(14);
    labelFont.setWeight(57);
    m_calendarsLabel->setFont(labelFont);
    calendarsLayout->addWidget(m_calendarsLabel);
    leftLayout->addWidget(calendarsFrame);
    m_tree = new QTreeView(left);
    m_tree->setObjectName(QStringLiteral("treeViewCalendars"));
    m_tree->setFrameShape(QFrame::NoFrame);
    m_tree->setHeaderHidden(true);
    m_tree->setSortingEnabled(true);
    m_tree->sortByColumn(0, Qt::DescendingOrder);
    m_calendarProxy = new CalendarItemProxyModel(this);
    m_delegate = new CalendarItemDelegate(this);
    m_tree->setItemDelegate(m_delegate);
    leftLayout->addWidget(m_tree, 1);
    body->addWidget(left);

    m_quick = new QQuickWidget(this);
    m_quick->setObjectName(QStringLiteral("quickWidgetMain"));
    m_quick->setResizeMode(QQuickWidget::SizeRootObjectToView);
    body->addWidget(m_quick, 1);
    layout->addLayout(body, 1);
}

void CalendarWidget::setCurrentView(int view)
{
    m_currentView = view;
    if (auto* button = m_viewGroup->button(view); button && !button->isChecked()) {
        button->setChecked(true);
    }
    if (QQuickItem* root = m_quick ? m_quick->rootObject() : nullptr) {
        root->setProperty("currentView", view);
    }
}

void CalendarWidget::onAgentChanged()
{
    for (const auto& connection : qAsConst(m_agentConnections)) {
        disconnect(connection);
    }
    m_agentConnections.clear();

    auto* agent = AgentManager::instance()->getCurrentAgent();
    auto* manager = agent ? agent->getPlugin<CalendarsManager>() : nullptr;
    m_tree->setModel(nullptr);
    m_calendarProxy->setSourceModel(nullptr);
    m_aggregate->setSourceModel(nullptr);
    delete m_calendarModel;
    m_calendarModel = nullptr;
    delete m_eventModel;
    m_eventModel = nullptr;
    if (!agent) {
        Q_EMIT agentChanged();
        return;
    }
    m_calendarModel = CalendarItemModel::createCalendarItemModel(agent, false, this);
    m_calendarProxy->setSourceModel(m_calendarModel);
    m_tree->setModel(m_calendarProxy);
    m_tree->sortByColumn(0, Qt::DescendingOrder);
    m_tree->expandAll();
    // Calendars arrive while the account synchronises; the views show each as it comes.
    m_agentConnections << connect(m_calendarModel, &QAbstractItemModel::rowsInserted, this, [this] {
        m_tree->expandAll();
        updateVisibleCalendars();
    });
    m_eventModel = EventModel::create(agent, this);
    m_aggregate->setSourceModel(m_eventModel);
    m_aggregate->setViewRange(m_picker->selectedDate());
    if (manager && manager->calendarSettings()) {
        m_agentConnections << connect(manager->calendarSettings().data(),
            &Kestrune::Calendars::CalendarSettings::settingsUpdated, this, &CalendarWidget::updateCalendarSettings);
        m_agentConnections << connect(manager->calendarSettings().data(),
            &Kestrune::Calendars::CalendarSettings::calendarSettingsUpdated, this,
            &CalendarWidget::updateVisibleCalendars);
    }
    if (manager) {
        m_agentConnections << connect(manager, &CalendarsManager::showNotificationTurnOnCalendar, this,
            &CalendarWidget::showNotificationTurnOnCalendar);
    }
    updateCalendarSettings();
    Q_EMIT agentChanged();
    setCurrentDate(m_picker->selectedDate());
}

void CalendarWidget::updateVisibleCalendars()
{
    // The tree's check boxes decide: a calendar without a stored entry is shown.
    m_aggregate->setVisibleCalendars(m_calendarModel ? m_calendarModel->selectedCalendars() : QSet<QString>());
}

void CalendarWidget::updateCalendarSettings()
{
    CalendarsManager* manager = currentManager();
    if (!manager || !manager->calendarSettings()) {
        return;
    }
    m_calendarProxy->invalidate();
    updateVisibleCalendars();
    const int weekStart = int(manager->calendarSettings()->weekStart());
    m_picker->setFirstDayOfWeek(weekStart == 0 ? Qt::Sunday : Qt::DayOfWeek(weekStart));
    updateQmlCalendarSettings(m_quick ? m_quick->rootObject() : nullptr, manager->calendarSettings());
}

void CalendarWidget::updateQmlCalendarSettings(
    QQuickItem* rootObject, const QSharedPointer<Kestrune::Calendars::CalendarSettings>& settings)
{
    if (!rootObject || !settings) {
        return;
    }
    const int weekStart = int(settings->weekStart());
    rootObject->setProperty("firstWeekDay", weekStart == 0 ? 6 : weekStart - 1);
    int workingWeek = 0;
    for (const auto day : settings->getWorkDays()) {
        workingWeek |= 1 << int(day);
    }
    rootObject->setProperty("workingWeek", workingWeek);
    rootObject->setProperty("beginWorkingTime", settings->workDayStart() / 60);
    rootObject->setProperty("endWorkingTime", settings->workDayEnd() / 60);
}

void CalendarWidget::setCurrentDate(const QDate& date)
{
    if (QQuickItem* root = m_quick ? m_quick->rootObject() : nullptr) {
        root->setProperty("currentDate", QDateTime(date, QTime(), Qt::LocalTime));
    }
}

void CalendarWidget::qmlSetCurrentDate(const QDateTime& date)
{
    {
        const QSignalBlocker blocker(m_picker);
        m_picker->setSelectedDate(date.date());
    }
    m_aggregate->setViewRange(date.date());
}

void CalendarWidget::createEvent(const QDate& date)
{
    const QDateTime start = AppUtils::Date::nextHour(QDateTime(date, QTime::currentTime()));
    createEvent(start, start.addSecs(1800), false);
}

void CalendarWidget::createEvent(const QDateTime& start, const QDateTime& end, bool isAllDay)
{
    // The event composer is not built yet.
    qInfo() << "New event asked for" << start << end << isAllDay;
}

void CalendarWidget::onSetCalendarChecked(const QString& calendarName)
{
    CalendarsManager* manager = currentManager();
    if (manager && manager->calendarSettings()) {
        manager->calendarSettings()->setCalendarSelection(calendarName, true);
    }
}

void CalendarWidget::openEvent(CalendarEventItem* item)
{
    if (!item || !item->event()) {
        return;
    }
    auto* calendar = m_calendarModel
        ? dynamic_cast<CalendarItem*>(m_calendarModel->mailboxItem(item->event()->calendarName()))
        : nullptr;
    auto* agent = item->agent() ? item->agent() : AgentManager::instance()->getCurrentAgent();
    auto* dialog = new EventViewDialog(calendar, item, agent, nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void CalendarWidget::updateEventDate(CalendarEventItem* item, bool allDay, const QDateTime& begin, const QDateTime& end)
{
    if (!item || !item->event()) {
        return;
    }
    if (item->parentEvent()) {
        // An occurrence is a copy of its series: storing it would replace the series.
        qWarning() << "An occurrence of a recurring event is not moved on its own";
        return;
    }
    auto* agent = item->agent() ? item->agent() : AgentManager::instance()->getCurrentAgent();
    auto* manager = agent ? agent->getPlugin<CalendarsManager>() : nullptr;
    if (!manager) {
        return;
    }
    const auto event = item->event();
    const QDateTime oldStart = event->dateStart();
    const QDateTime oldEnd = event->dateEnd();
    event->setIsAllDay(allDay);
    event->setDateStart(begin);
    event->setDateEnd(end);
    event->setSequence(event->sequence() + 1);
    event->applyDetails();
    if (auto* command = manager->createEventCommand<Kestrune::Calendars::CalendarEventPublishCommand>(
            event, !event->attendees().isEmpty(), QString(), oldStart, oldEnd)) {
        command->exec();
    }
}

void CalendarWidget::updatePalette()
{
    ThemeManager* theme = ThemeManager::instance();
    const auto colour = [theme](ColorName name) { return theme->color(name).name(QColor::HexArgb); };
    m_palette = {
        { QStringLiteral("background"), colour(ColorName::BgLight) },
        { QStringLiteral("backgroundAlt"), colour(ColorName::BgMedium) },
        { QStringLiteral("text"), colour(ColorName::TxtMain) },
        { QStringLiteral("textSecondary"), colour(ColorName::TxtMain50) },
        { QStringLiteral("textFaint"), colour(ColorName::TxtMain30) },
        { QStringLiteral("line"), colour(ColorName::FgLine) },
        { QStringLiteral("accent"), colour(ColorName::Accent) },
        { QStringLiteral("accentFaint"), colour(ColorName::Accent10) },
        { QStringLiteral("selected"), colour(ColorName::FgSelected20) },
        { QStringLiteral("error"), colour(ColorName::Error) },
    };
    // The page's own frames follow the theme as well.
    setStyleSheet(QStringLiteral("#toolbar { background-color: %1; }"
                                 "#frameLeftSide, #frameLeftSide QTreeView { background-color: %2; color: %3; }"
                                 "#lblCalendars { color: %3; }")
                      .arg(theme->colorString(ColorName::BgMedium), theme->colorString(ColorName::BgLight),
                          theme->colorString(ColorName::TxtMain)));
    if (m_calendarsLabel) {
        QPalette labelPalette = m_calendarsLabel->palette();
        labelPalette.setColor(QPalette::WindowText, theme->color(ColorName::TxtMain));
        m_calendarsLabel->setPalette(labelPalette);
    }
    Q_EMIT paletteChanged();
}
