/*
 * Fills and drives a narrow calendar column: a title bar, a month label with a week strip, and a
 * QML scene fed by one aggregate model. The constructor builds the parts and their wiring once,
 * with no account; setAgent then supplies the event and calendar models, loads the scene and
 * follows the account's settings. A chosen day ends in setCurrentDate, which brings label, model
 * range, scene and strip to it. Requests on events leave the model as signals and run in
 * m_eventActions. The visible calendars are kept in the aggregate model, written by both the
 * settings and the selection menu.
 */
#include "Forms/CalendarWidget/MaerluneSdk/EmbeddedModuleCalendarWidget.h"

#include "Application/ShellUi/ShownNames.h"
#include "Forms/CalendarWidget/CalendarEventMenu.h"
#include "Forms/CalendarWidget/CalendarViews.h"
#include "Forms/CalendarWidget/CommonEventActions.h"

#include "Agent/XIMSSAgent.h"
#include "Calendar/CalendarSettings.h"
#include "Calendar/CalendarsManager.h"
#include "Calendar/Models/CalendarAggregateModel.h"
#include "Calendar/Models/CalendarItemModel.h"
#include "Calendar/Models/EventModel.h"
#include "Forms/CalendarWidget/EventComposer/EventComposerDialog.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QLabelClickable.h"
#include "Utils/DateUtils.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/Glyph.h>
#include <LibUi/CalendarCompactWidget.h>
#include <LibUi/PopupMenu.h>

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWidget>
#include <QVBoxLayout>

namespace {

// The icon colour is read from the theme once, when the button is made.
QFontIconButton* iconButton(QWidget* parent, int codePoint)
{
    auto* button = new QFontIconButton(parent);
    button->setFixedSize(24, 28);
    button->setIconSize(QSize(20, 20));
    button->setIcon(static_cast<LibFontAwesome::Glyph>(codePoint));
    button->setAutoRaise(true);
    button->setIconColor(ThemeManager::instance()->color(ColorName::TxtMain));
    return button;
}

// Null when the application has no top-level widget; the constructor then uses the column itself
// in its place.
QWidget* firstTopLevel()
{
    const auto windows = QApplication::topLevelWidgets();
    return windows.isEmpty() ? nullptr : windows.first();
}

} // namespace

// Runs without an account: the models of an account and the QML source come with setAgent. The
// aggregate model is made in the initialiser list because the event menu takes a reference to it.
EmbeddedModuleCalendarWidget::EmbeddedModuleCalendarWidget(QWidget* parent)
    : LibUi::Frame(parent)
    , m_aggregate(new CalendarAggregateModel(this))
{
    // The style sheet below selects the column by this name; if the two differ, the column loses
    // its background rule.
    setObjectName(QStringLiteral("EmbeddedModuleCalendarWidget"));
    // Offered to QML as a CONSTANT property, which has no change signal, so it must be filled
    // before the scene is loaded.
    m_palette = CalendarEventMenu::viewColours();
    // The boxes and dialogs of the event actions belong to the main window.
    QWidget* owner = firstTopLevel();
    m_eventActions = new CommonEventActions(owner ? *owner : *this);
    if (owner) {
        // Owned by the main window's widget, it must not outlive this column's model.
        connect(this, &QObject::destroyed, m_eventActions, &QObject::deleteLater);
    }
    // Shares the actions and the model with the column, so both must exist by now.
    m_eventMenu = new CalendarEventMenu(*this, *m_eventActions, *m_aggregate);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* titleBar = new QFrame(this);
    titleBar->setFixedHeight(40);
    auto* titleLayout = new QHBoxLayout(titleBar);
    titleLayout->setContentsMargins(16, 0, 12, 0);
    titleLayout->setSpacing(4);
    auto* title = new QLabelClickable(titleBar);
    title->setText(tr("My Calendar"));
    QFont titleFont = QApplication::font();
    titleFont.setPixelSize(14);
    titleFont.setWeight(57);
    title->setFont(titleFont);
    // Kept because the selection menu opens under the title.
    m_title = title;
    auto* dropDown = iconButton(titleBar, 0xF107);
    auto* newEvent = iconButton(titleBar, 0xF271);
    newEvent->setToolTip(tr("Create event"));
    titleLayout->addWidget(title);
    titleLayout->addWidget(dropDown);
    titleLayout->addStretch(1);
    titleLayout->addWidget(newEvent);
    layout->addWidget(titleBar);

    auto* navigation = new QFrame(this);
    navigation->setFixedHeight(40);
    auto* navigationLayout = new QHBoxLayout(navigation);
    navigationLayout->setContentsMargins(8, 7, 8, 7);
    navigationLayout->setSpacing(0);
    auto* previous = iconButton(navigation, 0xF053);
    auto* today = iconButton(navigation, 0xF783);
    auto* next = iconButton(navigation, 0xF054);
    m_month = new QLabel(navigation);
    m_month->setFont(titleFont);
    navigationLayout->addWidget(previous);
    navigationLayout->addWidget(today);
    navigationLayout->addWidget(next);
    navigationLayout->addSpacing(8);
    navigationLayout->addWidget(m_month, 1);
    layout->addWidget(navigation);

    m_strip = new LibUi::CalendarCompactWidget(this);
    layout->addWidget(m_strip);
    layout->addSpacing(12);
    auto* sceneLayout = new QVBoxLayout;
    sceneLayout->setContentsMargins(0, 0, 12, 0);
    // The views' names from outside (the event tips).
    ShownNames::registerType();
    m_quick = new QQuickWidget(this);
    m_quick->setResizeMode(QQuickWidget::SizeRootObjectToView);
    m_quick->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    sceneLayout->addWidget(m_quick);
    // Stretch 1 hands the scene the height that the fixed rows above leave over.
    layout->addLayout(sceneLayout, 1);

    ThemeManager* theme = ThemeManager::instance();
    setAttribute(Qt::WA_StyledBackground, true);
    // Qualified, as this class has its own palette() that returns a QVariantMap and hides the one
    // of QWidget.
    QPalette colours = QWidget::palette();
    colours.setColor(QPalette::Window, theme->color(ColorName::BgLight));
    colours.setColor(QPalette::WindowText, theme->color(ColorName::TxtMain));
    QWidget::setPalette(colours);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("#EmbeddedModuleCalendarWidget { background-color: %1; } QLabel { color: %2; }"
                                 "QToolButton { background: transparent; border: none; }")
                      .arg(theme->colorString(ColorName::BgLight), theme->colorString(ColorName::TxtMain)));

    // Each request signalled by the aggregate model goes straight to the matching slot of the
    // actions. Both objects stay the same when the account changes, so these connections are made
    // once and setAgent need not touch them.
    connect(m_aggregate, &CalendarAggregateModel::showCalendarEvent, m_eventActions, &CommonEventActions::showEvent);
    connect(m_aggregate, &CalendarAggregateModel::editCalendarEvent, m_eventActions, &CommonEventActions::editEvent);
    connect(
        m_aggregate, &CalendarAggregateModel::deleteCalendarEvent, m_eventActions, &CommonEventActions::deleteEvent);
    connect(
        m_aggregate, &CalendarAggregateModel::copyCalendarEvent, m_eventActions, &CommonEventActions::duplicateEvent);
    connect(m_aggregate, &CalendarAggregateModel::emailAllCalendarEvent, m_eventActions,
        &CommonEventActions::convertEventToEmail);
    connect(m_aggregate, &CalendarAggregateModel::taskCalendarEvent, m_eventActions,
        &CommonEventActions::convertEventToTask);
    connect(
        m_aggregate, &CalendarAggregateModel::acceptCalendarEvent, m_eventActions, &CommonEventActions::acceptEvent);
    connect(m_aggregate, &CalendarAggregateModel::tentativeCalendarEvent, m_eventActions,
        &CommonEventActions::tentativeEvent);
    connect(
        m_aggregate, &CalendarAggregateModel::declineCalendarEvent, m_eventActions, &CommonEventActions::declineEvent);
    connect(
        m_aggregate, &CalendarAggregateModel::eventDateChange, m_eventActions, &CommonEventActions::updateEventDate);

    // The arrows drive the strip alone. Its pageChanged reaches only the month label, whereas a
    // clicked day or the today button goes through setCurrentDate and moves every part.
    connect(previous, &QAbstractButton::clicked, m_strip, &LibUi::CalendarCompactWidget::showPreviousWeek);
    connect(next, &QAbstractButton::clicked, m_strip, &LibUi::CalendarCompactWidget::showNextWeek);
    connect(today, &QAbstractButton::clicked, this, [this] { setCurrentDate(QDate::currentDate()); });
    connect(m_strip, &LibUi::CalendarCompactWidget::clicked, this, &EmbeddedModuleCalendarWidget::setCurrentDate);
    connect(
        m_strip, &LibUi::CalendarCompactWidget::pageChanged, this, &EmbeddedModuleCalendarWidget::updateDisplayedDate);
    connect(title, &QLabelClickable::clicked, this, &EmbeddedModuleCalendarWidget::showCalendarSelectionMenu);
    connect(dropDown, &QAbstractButton::clicked, this, &EmbeddedModuleCalendarWidget::showCalendarSelectionMenu);
    connect(newEvent, &QAbstractButton::clicked, this,
        [this] { EventComposerDialog::createEvent(m_agent, nullptr)->show(); });
}

EmbeddedModuleCalendarWidget::~EmbeddedModuleCalendarWidget()
{
    // The scene holds proxies of the aggregate model: it goes first.
    delete m_quick;
    // setCurrentDate tests this pointer, so a late call finds null and not a deleted scene.
    m_quick = nullptr;
    delete m_calendars;
}

// Swaps the account in a fixed order: cut the old settings' signals, set the old models aside,
// install the new ones in the aggregate and the actions, and only then delete the old. A null
// agent leaves the column without events or calendars, with the scene still loaded if it was
// before.
void EmbeddedModuleCalendarWidget::setAgent(Kestrune::Environment::XIMSSAgent* agent)
{
    // The settings of the account before may live on; without this their changes would still act
    // on a column that shows another account.
    for (const auto& connection : qAsConst(m_agentConnections)) {
        disconnect(connection);
    }
    m_agentConnections.clear();
    m_agent = agent;
    // Put aside, not deleted yet: the event actions hold this model until they are given the next
    // one below.
    CalendarItemModel* previousCalendars = m_calendars;
    m_calendars = nullptr;
    // The event model of the account before goes once the aggregate has let it go.
    EventModel* previousEvents = m_aggregate->sourceModel();
    if (agent) {
        m_aggregate->setSourceModel(EventModel::create(agent, this));
        m_aggregate->setViewRange(QDate::currentDate());
        m_calendars = CalendarItemModel::createCalendarItemModel(agent, true, nullptr);
        // The context properties are set before setSource, since the scene looks these names up
        // while it loads.
        QQmlContext* context = m_quick->engine()->rootContext();
        CalendarEventMenu::prepareScene(*context);
        context->setContextProperty(QStringLiteral("calendarWidget"), this);
        context->setContextProperty(QStringLiteral("calendarModel"), m_aggregate);
        context->setContextProperty(QStringLiteral("$IsEmbeddedMode"), true);
        // Loaded for the first account only; for later ones the same scene stays and works with
        // the aggregate model's new source.
        if (!m_quick->rootObject()) {
            m_quick->setSource(QUrl(QStringLiteral("qrc:/QmlResources/CalendarView/CalendarView.qml")));
        }
        if (QQuickItem* root = m_quick->rootObject()) {
            root->setProperty("currentView", 1);
        }
        // Done outside the settings block, so the choice of calendars is applied even when the
        // account has no calendar manager or settings to listen to.
        updateVisibleCalendars();
        if (auto* manager = agent->getPlugin<CalendarsManager>(); manager && manager->calendarSettings()) {
            // applyWeek captures this shared pointer, which keeps the settings alive until the
            // connection is dropped by the next setAgent or by the end of the column.
            const QSharedPointer<Kestrune::Calendars::CalendarSettings> settings = manager->calendarSettings();
            m_agentConnections << connect(settings.data(),
                &Kestrune::Calendars::CalendarSettings::calendarSettingsUpdated, this,
                &EmbeddedModuleCalendarWidget::updateVisibleCalendars);
            // The week as the calendar settings say: first day, working days and hours.
            const auto applyWeek
                = [this, settings] { CalendarViews::updateQmlCalendarSettings(m_quick->rootObject(), settings); };
            m_agentConnections << connect(
                settings.data(), &Kestrune::Calendars::CalendarSettings::settingsUpdated, this, applyWeek);
            // The signal tells only of later changes, so the present values are applied by hand.
            applyWeek();
        }
    } else {
        m_aggregate->setSourceModel(nullptr);
    }
    m_eventActions->setAgent(agent);
    m_eventActions->setCalendarItemModel(m_calendars);
    // Only now have both the aggregate and the actions moved on to the new models, or to null, so
    // the old ones can go.
    delete previousCalendars;
    delete previousEvents;
    // Each change of account goes back to today. This also gives the date to a scene loaded just
    // above, which had no root object to receive an earlier one.
    setCurrentDate(QDate::currentDate());
    // Last, so that receivers find the new models and the date already in place.
    Q_EMIT agentChanged();
}

void EmbeddedModuleCalendarWidget::qmlSetCurrentDate(const QDateTime& date)
{
    Q_UNUSED(date)
}

void EmbeddedModuleCalendarWidget::createEvent(const QDate& date)
{
    Q_UNUSED(date)
}

void EmbeddedModuleCalendarWidget::createEvent(const QDateTime& start, const QDateTime& end, bool isAllDay)
{
    Q_UNUSED(start)
    Q_UNUSED(end)
    Q_UNUSED(isAllDay)
}

void EmbeddedModuleCalendarWidget::onSetCalendarChecked(const QString& calendarName)
{
    Q_UNUSED(calendarName)
}

void EmbeddedModuleCalendarWidget::runEventAction(const QString& name)
{
    m_eventMenu->runNamed(name);
}

// The one place that moves all four parts to a day. The model's range is set before the scene's
// date, so the model has been told of the day by the time the scene turns to it.
void EmbeddedModuleCalendarWidget::setCurrentDate(const QDate& date)
{
    updateDisplayedDate(date);
    m_aggregate->setViewRange(date);
    // There is no root object before the first account; the label, the model and the strip are set
    // all the same, and setAgent calls here again after loading.
    if (QQuickItem* root = m_quick ? m_quick->rootObject() : nullptr) {
        // The scene gets a date with time, so the day is passed as its local midnight.
        root->setProperty("currentDate", QDateTime(date, QTime(0, 0), Qt::LocalTime));
    }
    m_strip->setSelectedDate(date);
}

// Changes the label only. Paging the strip from a week in May to one in June shows June here while
// the selected day stays in May.
void EmbeddedModuleCalendarWidget::updateDisplayedDate(const QDate& date)
{
    m_month->setText(AppUtils::Date::monthTitle(QLocale(), date));
}

// Overwrites whatever the selection menu has set. It runs on a change of account and on each
// calendarSettingsUpdated; with no calendar model the visible set becomes empty.
void EmbeddedModuleCalendarWidget::updateVisibleCalendars()
{
    // The account's stored choice, as the calendar page shows it.
    m_aggregate->setVisibleCalendars(m_calendars ? m_calendars->selectedCalendars() : QSet<QString>());
}

// Null when there is no account. The menu is a child of the column, so one that the caller does
// not delete stays until the column goes.
LibUi::PopupMenu* EmbeddedModuleCalendarWidget::calendarSelectionMenu()
{
    if (!m_calendars) {
        return nullptr;
    }
    auto* menu = new LibUi::PopupMenu(this);
    // Stays open after a click, so several calendars can be switched in one visit.
    menu->setCloseOnTrigger(false);
    const QSet<QString> shown = m_aggregate->visibleCalendars();
    // The wildcard matches any name, -1 lifts the limit on hits and the recursive flag goes into
    // nested rows, so the result is a flat list of the whole tree.
    const QModelIndexList rows = m_calendars->match(m_calendars->index(0, 0), BaseMailboxItemModel::FullNameRole,
        QStringLiteral("*"), -1, Qt::MatchWildcard | Qt::MatchRecursive);
    for (const QModelIndex& row : rows) {
        auto* calendar
            = dynamic_cast<CalendarItem*>(row.data(BaseMailboxItemModel::MailboxItemRole).value<BaseMailboxItem*>());
        // The cast gives null for a row of another kind; such rows, and calendars with no mailbox
        // behind them, get no entry.
        if (!calendar || !calendar->mailbox()) {
            continue;
        }
        const QString name = calendar->fullName();
        QAction* action = menu->createAction(calendar->displayName());
        action->setCheckable(true);
        // Set before toggled is connected, otherwise filling the menu would already write to the
        // model.
        action->setChecked(shown.contains(name));
        // Only the column's own view: the account's stored choice is left as it is.
        connect(action, &QAction::toggled, this, [this, name](bool on) {
            // Read afresh at each toggle, not taken from the set the menu was built with. With A
            // and B shown, unticking A gives {B} and then ticking C gives {B, C}; starting from
            // the first set would bring A back.
            QSet<QString> visible = m_aggregate->visibleCalendars();
            if (on) {
                visible.insert(name);
            } else {
                visible.remove(name);
            }
            m_aggregate->setVisibleCalendars(visible);
        });
    }
    return menu;
}

void EmbeddedModuleCalendarWidget::showCalendarSelectionMenu()
{
    if (LibUi::PopupMenu* menu = calendarSelectionMenu()) {
        // The menu opens at the title's lower left corner. exec returns once it is closed, so the
        // toggles have run before the menu is deleted.
        menu->exec(m_title->mapToGlobal(QPoint(0, m_title->height())));
        delete menu;
    }
}
