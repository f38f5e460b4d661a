/*
 * Builds the calendar page (toolbar, month picker, calendar tree, QML scene and side pane) and
 * keeps it on the current account. An account change deletes and remakes the account's calendar
 * and event models, while the tree's proxy and the aggregate model stay and only get a new source.
 * Requests made in the scene come back as signals of the aggregate model and are passed to the
 * event actions; the tree's own actions live in the folder actions. The scene can be missing or
 * not yet loaded, so every push to its root object checks for null first.
 */
#include "Forms/CalendarWidget/CalendarWidget.h"

#include "FolderTree/ExpandedFoldersSettings.h"
#include "Forms/CalendarWidget/CalendarEventMenu.h"
#include "Forms/CalendarWidget/CalendarFolderActions.h"
#include "Forms/CalendarWidget/CommonEventActions.h"
#include "Forms/CalendarWidget/EventNotifyBlocks.h"
#include "Forms/CalendarWidget/MaerluneSdk/EmbeddedModuleCalendarProvider.h"
#include "Forms/CalendarWidget/MaerluneSdk/EventComposeSdkImplementation.h"
#include "Forms/CalendarWidget/MaerluneSdk/EventTextFactories.h"
#include "Forms/CalendarWidget/Print/CalendarViewPrinterDialog.h"
#include "Forms/UtilityClasses/CalendarColorPickerWidget.h"
#include "Forms/UtilityClasses/CollapseButton.h"
#include "Forms/UtilityClasses/WidgetFocusHandler.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Application/ShellUi/HolidaysStyle.h"
#include "Application/ShellUi/QmlRegistration.h"
#include "Application/ShellUi/ShownNames.h"
#include "Calendar/CalendarEventItem.h"
#include "Calendar/CalendarSettings.h"
#include "Calendar/CalendarsManager.h"
#include "Calendar/Commands/EventCommands.h"
#include "Calendar/Database/CalendarEventDbProvider.h"
#include "Calendar/Models/CalendarAggregateModel.h"
#include "Calendar/Models/CalendarItemModel.h"
#include "Calendar/Models/EventModel.h"
#include "Contacts/Avatars/AvatarStorage.h"
#include "EmbeddedModuleMainWidget.h"
#include "Forms/CalendarWidget/EventComposer/EventComposerDialog.h"
#include "Forms/CalendarWidget/EventViewDialog.h"
#include "Forms/Common/QmlAvatars/CurrentAccountAvatars.h"
#include "Forms/ModulePages/MainSidebar.h"
#include "Forms/UtilityClasses/FolderRows/CalendarItemDelegate.h"
#include "Forms/UtilityClasses/QCalendarWidgetExt.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/SearchWidgets.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Settings/ApplicationSettings.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/Gui/Ui/ChatAvatarProvider.h"

#include <LibFontAwesome/Glyph.h>
#include <LibUi/ButtonGroup.h>
#include <LibUi/ContextMenuIcon.h>
#include <LibUi/PopupMenu.h>
#include <LibUi/ToolbarButton.h>
#include <LibUi/TranslatedTexts.h>

#include <QDebug>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QOpenGLContext>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtQml/qqml.h>

#include <memory>
#include <utility>

namespace {

LibFontAwesome::Glyph glyph(int codePoint)
{
    return static_cast<LibFontAwesome::Glyph>(codePoint);
}

/// The event composer's entry point for other modules, registered once for the process.
EventComposeSdkImplementation& composeEntry()
{
    // The initialiser runs once, at the first call. The static keeps a share of the object of its
    // own, so the returned reference stays valid as long as the process needs it.
    static const auto entry = [] {
        auto made = QSharedPointer<EventComposeSdkImplementation>::create();
        EventComposeSdk::Register(made);
        return made;
    }();
    return *entry;
}

/// The "My Calendar" column of the side panes, registered once for the process.
EmbeddedModuleCalendarProvider& embeddedCalendar()
{
    static const auto provider = [] {
        auto made = QSharedPointer<EmbeddedModuleCalendarProvider>::create();
        EmbeddedModuleRegistry::Instance()->add(made);
        return made;
    }();
    return *provider;
}

// Null without a current account, and also when the account has no calendar manager; callers check
// for it.
CalendarsManager* currentManager()
{
    auto* agent = AgentManager::instance()->getCurrentAgent();
    return agent ? agent->getPlugin<CalendarsManager>() : nullptr;
}

} // namespace

// Can be called any number of times: the work sits in the initialiser of a static, so a second
// page adds no second connection.
void CalendarWidget::registerEntries()
{
    static const bool registered = [] {
        const auto follow = [] {
            auto* agent = AgentManager::instance()->getCurrentAgent();
            embeddedCalendar().setAgent(agent);
            composeEntry().setAgent(agent);
        };
        // An account may already be current, and its change signal gone by, so the entries are set
        // once by hand before the connection takes over.
        follow();
        // The agent manager is sender and context at once, so the connection does not end with the
        // page that happened to make it. The signal's argument is ignored; the current agent is
        // read afresh.
        QObject::connect(AgentManager::instance(), &AgentManager::currentAgentChanged, AgentManager::instance(),
            [follow](const QString&) { follow(); });
        return true;
    }();
    Q_UNUSED(registered)
}

// Falls back to Qt Quick's software renderer where no OpenGL context can be created. Qt wants the
// backend set before the first Quick window exists, so this has to run before buildUi makes the
// QQuickWidget.
void CalendarWidget::chooseSceneGraphBackend()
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

// The order of the steps matters: the widgets first, then the connections and the tree's selection
// model, then the current account's models, and the QML scene last, when everything it binds to
// exists.
CalendarWidget::CalendarWidget(QWidget* parent)
    : ModuleWidget(parent)
    , m_aggregate(new CalendarAggregateModel(this))
    , m_eventActions(new CommonEventActions(*this))
    , m_folderActions(new CalendarFolderActions(*this))
{
    // The side pane's calendar and the event composer follow the current account by
    // themselves, made at start or here for a page made alone.
    registerEntries();
    chooseSceneGraphBackend();
    setObjectName(QStringLiteral("CalendarWidget"));
    setProperty(MainSidebar::WidgetTypePropertyName, QVariant::fromValue(MainSidebar::WidgetType::Calendars));
    // The mail reader's blocks for calendar mails live as long as the process.
    EventNotifyBlockFactory::registerOnce();
    // The message list's preview lines and the reader's text of calendar mails.
    EventTextFactory::registerOnce();
    // The views' names from outside (the event tips).
    ShownNames::registerType();
    // Uncreatable types let QML use their names and enums, while an attempt to make one there
    // fails with the given message.
    QmlRegistration::add([] {
        qmlRegisterUncreatableType<CalendarWidget>(
            "CalendarWidget", 1, 0, "CalendarWidget", QStringLiteral("The calendar page is made by the main window"));
        qmlRegisterUncreatableType<EventProxyModelBase>(
            "CalendarWidget", 1, 0, "EventProxyModelBase", QStringLiteral("Made by the calendar model"));
    });
    // Fills the widget members that the connections and the folder actions' setters below use.
    buildUi();
    updatePalette();

    // From here on, each request of the scene arrives with its event item, and the slot hands that
    // item on to m_eventActions. Only eventDateChange brings more: the all-day flag and the new
    // begin and end.
    connect(m_aggregate, &CalendarAggregateModel::showCalendarEvent, this, &CalendarWidget::showEvent);
    connect(m_aggregate, &CalendarAggregateModel::editCalendarEvent, this, &CalendarWidget::editEvent);
    connect(m_aggregate, &CalendarAggregateModel::deleteCalendarEvent, this, &CalendarWidget::deleteEvent);
    connect(m_aggregate, &CalendarAggregateModel::copyCalendarEvent, this, &CalendarWidget::copyEvent);
    connect(m_aggregate, &CalendarAggregateModel::emailAllCalendarEvent, this, &CalendarWidget::convertEventToEmail);
    connect(m_aggregate, &CalendarAggregateModel::taskCalendarEvent, this, &CalendarWidget::convertEventToTask);
    connect(m_aggregate, &CalendarAggregateModel::acceptCalendarEvent, this, &CalendarWidget::acceptEvent);
    connect(m_aggregate, &CalendarAggregateModel::tentativeCalendarEvent, this, &CalendarWidget::tentativeEvent);
    connect(m_aggregate, &CalendarAggregateModel::declineCalendarEvent, this, &CalendarWidget::declineEvent);
    connect(m_aggregate, &CalendarAggregateModel::eventDateChange, this, &CalendarWidget::updateEventDate);
    m_folderActions->setTreeView(m_tree);
    m_folderActions->setDelegate(m_delegate);
    m_folderActions->setCreateEventButton(m_createButton);
    // The date is read when the entry is chosen, not now, so the new event falls on the day picked
    // at that moment.
    m_folderActions->setNewEventHandler([this] { createEvent(m_picker->selectedDate()); });
    m_eventMenu = new CalendarEventMenu(*this, *m_eventActions, *m_aggregate);
    // Must come before onAgentChanged below, which uses the selection model and the
    // expanded-folders keeper made here.
    initExpandedFolders();
    initShortcuts();
    // A click on a day has two receivers: the model moves its range of events, and the scene moves
    // its current date. QCalendarWidget emits clicked for the mouse only, so code that sets the
    // date has to tell both by itself.
    connect(m_picker, &QCalendarWidget::clicked, m_aggregate, &CalendarAggregateModel::setViewRange);
    connect(m_picker, &QCalendarWidget::clicked, this, &CalendarWidget::setCurrentDate);
    connect(AgentManager::instance(), &AgentManager::currentAgentChanged, this, &CalendarWidget::onAgentChanged);
    // The theme changes its colours after announcing the change.
    connect(ThemeManager::instance(), &ThemeManager::currentThemeChanged, this, &CalendarWidget::updatePalette,
        Qt::QueuedConnection);

    // Takes in the account that is already current. The scene has no root object yet, so what this
    // call sends to the scene is skipped and is sent again at the end of the constructor.
    onAgentChanged();

    // The context properties and the image provider are in place before setSource; otherwise the
    // bindings would meet undefined names on their first evaluation.
    QQmlContext* context = m_quick->engine()->rootContext();
    CalendarEventMenu::prepareScene(*context);
    // The engine takes ownership of the provider.
    m_quick->engine()->addImageProvider(
        QStringLiteral("avatar"), new ChatAvatarProvider(std::make_shared<CurrentAccountAvatars>()));
    context->setContextProperty(QStringLiteral("calendarWidget"), this);
    context->setContextProperty(QStringLiteral("calendarModel"), m_aggregate);
    context->setContextProperty(QStringLiteral("appSettings"), ApplicationSettings::instance());
    context->setContextProperty(QStringLiteral("$ThemeManager"), ThemeManager::instance());
    // Tells the views when the page's Quick widget loses the keyboard focus.
    context->setContextProperty(QStringLiteral("$FocusHandler"), new WidgetFocusHandler(m_quick, this));
    m_quick->setSource(QUrl(QStringLiteral("qrc:/QmlResources/CalendarView/CalendarView.qml")));
    // A scene that fails to load is only logged. The rest of the page goes on working, since
    // rootObject() is then null and the pushes to it are skipped.
    for (const auto& error : m_quick->errors()) {
        qWarning() << "Calendar view:" << error.toString();
    }
    // The last view, the folded column and the side pane come back as they were left.
    m_stateObjects = { this, m_collapseButton };
    // The destructor saves this same list, so a widget whose state should survive a restart has to
    // be added here.
    for (LibUi::AbstractButton* button : m_viewGroup->buttons()) {
        m_stateObjects << button;
    }
    m_stateObjects << m_contextButton;
    // The month view until the user has chosen another one.
    setCurrentView(m_currentView);
    // Restoring a checked view button can itself run setCurrentView through idToggled.
    GuiApplicationSettings::instance()->loadSettings(m_stateObjects, QStringLiteral("CalendarWidget"), false);
    // A negative id means that no view button is checked; the view set before the load then stays.
    if (m_viewGroup->checkedId() >= 0) {
        m_currentView = m_viewGroup->checkedId();
    }
    setCurrentView(m_currentView);
    // onAgentChanged ran before the scene was loaded, so the week start, work days and hours reach
    // its root object only with this call.
    updateCalendarSettings();
    // Selecting a date in code emits no clicked signal, hence the separate call for the scene on
    // the next line.
    m_picker->setSelectedDate(QDate::currentDate());
    setCurrentDate(QDate::currentDate());
}

CalendarWidget::~CalendarWidget()
{
    // The state is read from the buttons, so it is saved while they still exist; child widgets are
    // destroyed later, by the base class.
    GuiApplicationSettings::instance()->saveSettings(m_stateObjects, false);
    // The views hold proxies of the aggregate model: they go first.
    delete m_quick;
    // Slots that run during the rest of the destruction test this pointer before they touch the
    // scene, so it must not keep the deleted address.
    m_quick = nullptr;
}

// Runs once, from the constructor, after the folder actions are made, because the tree's buttons
// are connected to them here. The models are not needed yet: the tree stays without one until
// initExpandedFolders.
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
    // Folds the left column (month picker and calendar tree) away; the checked button keeps
    // the normal text colour.
    m_collapseButton = new LibUi::ToolbarButton(toolbar);
    m_collapseButton->setObjectName(QStringLiteral("btnCollapseView"));
    makeCollapseButton(m_collapseButton);
    m_collapseButton->setToolTip(tr("Hide or show the calendars"));
    toolbarLayout->addWidget(m_collapseButton);
    m_search = new CalendarSearchWidget(toolbar);
    m_search->setObjectName(QStringLiteral("searchWidget"));
    m_search->setPlaceholderText(tr("Search Events"));
    toolbarLayout->addWidget(m_search);
    toolbarLayout->addStretch(1);
    // QT_TR_NOOP only marks the literals below for translation; the shown text is set through this
    // object. The label and the folder buttons are handled by retranslateUi instead.
    auto* texts = new LibUi::TranslatedTexts(this, "CalendarWidget");
    // Each call appends its button, so the order of the calls is the order in the toolbar, all of
    // them after the stretch that follows the search field.
    const auto makeButton = [texts, toolbar, toolbarLayout](const QString& name, const char* source, int codePoint) {
        auto* button = new LibUi::ToolbarButton(toolbar);
        button->setObjectName(name);
        texts->set(button, "text", source);
        button->setFontAwesomeIcon(glyph(codePoint));
        toolbarLayout->addWidget(button);
        return button;
    };
    m_createButton = makeButton(QStringLiteral("toolButtonCreateEvent"), QT_TR_NOOP("Create event"), 0xF271);
    // Without a chosen calendar a new event goes to the first one of the tree (the main
    // calendar); a chosen calendar that takes no new events turns the button off.
    connect(m_createButton, &LibUi::AbstractButton::clicked, this, [this] { createEvent(m_picker->selectedDate()); });
    m_viewGroup = new LibUi::ButtonGroup(this);
    m_viewGroup->setExclusive(true);
    // The ids are the CalendarView values. The same number serves as button id, as m_currentView
    // and as the scene's currentView property, so a new view needs one value that fits all three.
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
        auto* button = makeButton(QString::fromLatin1(view.name), view.text, view.glyph);
        button->setCheckable(true);
        m_viewGroup->setId(button, view.id);
    }
    // A switch from Month to Week reports Month as off and Week as on. Only the second report may
    // set the view, or the old one could win.
    connect(m_viewGroup, &LibUi::ButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) {
            setCurrentView(id);
        }
    });
    auto* print = makeButton(QStringLiteral("toolButtonPrint"), QT_TR_NOOP("Print"), 0xF02F);
    connect(print, &LibUi::AbstractButton::clicked, this, &CalendarWidget::printCurrentView);
    m_undockButton = makeButton(QStringLiteral("toolButtonUndock"), QT_TR_NOOP("Undock"), 0xF2D2);
    setUndockButton(m_undockButton);
    m_contextButton = makeButton(QStringLiteral("toolButtonContext"), QT_TR_NOOP("Context"), 0xE24F);
    m_contextButton->setCheckable(true);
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
    // A start value; updateCalendarSettings replaces it with the account's first week day.
    m_picker->setFirstDayOfWeek(Qt::Monday);
    m_picker->setGridVisible(false);
    m_picker->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    m_picker->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    leftLayout->addWidget(m_picker);
    auto* calendarsFrame = new QFrame(left);
    calendarsFrame->setMinimumHeight(32);
    auto* calendarsLayout = new QVBoxLayout(calendarsFrame);
    calendarsLayout->setContentsMargins(10, 0, 12, 0);
    m_calendarsLabel = new QLabel(calendarsFrame);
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
    // Made once and kept for the page's life. Only its source model changes with the account, so
    // the selection model and the connections on the proxy stay valid.
    m_calendarProxy = new CalendarItemProxyModel(this);
    m_delegate = new CalendarItemDelegate(true, this);
    m_tree->setItemDelegate(m_delegate);
    leftLayout->addWidget(m_tree, 1);
    auto* folderToolbar = new QFrame(left);
    folderToolbar->setObjectName(QStringLiteral("frameFolderToolbar"));
    folderToolbar->setMinimumHeight(42);
    auto* folderLayout = new QHBoxLayout(folderToolbar);
    folderLayout->setSpacing(8);
    folderLayout->setContentsMargins(16, 8, 16, 8);
    // The holiday card, shown only on the days of a holiday look.
    auto* gift = new QToolButton(folderToolbar);
    gift->setObjectName(QStringLiteral("toolButtonHolidayGift"));
    gift->setIconSize(QSize(26, 26));
    gift->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    gift->setAutoRaise(true);
    folderLayout->addWidget(gift);
    HolidaysStyle::instance()->restyleCardButton(gift);
    folderLayout->addStretch(1);
    const auto makeFolderButton = [folderToolbar, folderLayout](const QString& name, int codePoint) {
        auto* button = new QFontIconButton(folderToolbar);
        button->setObjectName(name);
        button->setIconSize(QSize(24, 24));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setIcon(glyph(codePoint));
        button->setAutoRaise(true);
        folderLayout->addWidget(button);
        return button;
    };
    auto* createCalendar = makeFolderButton(QStringLiteral("toolButtonCreateCalendar"), 0xF65E);
    m_createCalendarButton = createCalendar;
    connect(createCalendar, &QAbstractButton::clicked, m_folderActions, &CalendarFolderActions::actionCreateCalendar);
    auto* subscribe = makeFolderButton(QStringLiteral("toolButtonSubscribe"), 0xF509);
    m_subscribeButton = subscribe;
    connect(subscribe, &QAbstractButton::clicked, m_folderActions, &CalendarFolderActions::subscribeCalendar);
    // Writes to the label and both folder buttons, so it can run only after all three exist.
    retranslateUi();
    leftLayout->addWidget(folderToolbar);
    body->addWidget(left);
    // The checked state means folded, hence the negation. With the frame as context the connection
    // ends together with it.
    connect(
        m_collapseButton, &LibUi::AbstractButton::toggled, left, [left](bool folded) { left->setVisible(!folded); });

    m_quick = new QQuickWidget(this);
    m_quick->setObjectName(QStringLiteral("quickWidgetMain"));
    m_quick->setResizeMode(QQuickWidget::SizeRootObjectToView);
    body->addWidget(m_quick, 1);
    // Another module beside the views (never the calendar itself), shown by "Context".
    m_sidePane = new EmbeddedModuleMainWidget(this);
    m_sidePane->setObjectName(QStringLiteral("embeddedModule"));
    m_sidePane->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_sidePane->setFixedWidth(320);
    m_sidePane->setExcludedModule(EmbeddedModule::Calendar);
    m_sidePane->hide();
    body->addWidget(m_sidePane);
    // The signal goes out even when no module offers a pane and the pane therefore stays hidden.
    connect(m_contextButton, &LibUi::AbstractButton::toggled, this, [this](bool on) {
        updateSidePane();
        Q_EMIT toggleSidebar(on);
    });
    // "Context" restored as on at a start may come before the other modules offer their panes.
    connect(EmbeddedModuleRegistry::Instance(), &EmbeddedModuleRegistry::added, this, &CalendarWidget::updateSidePane);
    layout->addLayout(body, 1);
}

// Brings the pane in line with the "Context" button. It is called when the button toggles and
// again whenever a module registers, and can be repeated without harm.
void CalendarWidget::updateSidePane()
{
    const bool on = m_contextButton->isChecked();
    // A module is chosen only when the pane has none, so one that is already open there survives
    // switching the pane off and on.
    if (on && !m_sidePane->hasCurrentModule()) {
        // Takes the first registered provider that is not the calendar; the order of registration
        // decides which one that is.
        for (const auto& provider : EmbeddedModuleRegistry::Instance()->providers()) {
            if (provider->module() != EmbeddedModule::Calendar) {
                m_sidePane->setCurrentModule(provider->module());
                break;
            }
        }
    }
    // With the button on but no module to show, the pane stays hidden instead of leaving an empty
    // column. The next registration calls this again and can then open it.
    m_sidePane->setVisible(on && m_sidePane->hasCurrentModule());
}

// The one place where the view changes, whether the wish comes from a button, from a search or
// from the restored state. It brings the member, the button and the scene to the same value.
void CalendarWidget::setCurrentView(int view)
{
    m_currentView = view;
    // Checking the button emits idToggled, which calls this method again. For a change from Month
    // (3) to List (0), the nested call finds the List button checked, sets the scene and returns;
    // without the isChecked test the button would be set again for nothing.
    if (auto* button = m_viewGroup->button(view); button && !button->isChecked()) {
        button->setChecked(true);
    }
    if (QQuickItem* root = m_quick ? m_quick->rootObject() : nullptr) {
        root->setProperty("currentView", view);
    }
}

// Tears down everything that belongs to the former account, then builds the same for the current
// one. It also runs with no account at all, and then leaves the views empty. agentChanged is
// emitted in both cases.
void CalendarWidget::onAgentChanged()
{
    // These connections lead from the former account's manager, settings and models. Left in
    // place, they would let an account in the background refresh this page, and would pile up with
    // each change.
    for (const auto& connection : qAsConst(m_agentConnections)) {
        disconnect(connection);
    }
    m_agentConnections.clear();

    auto* agent = AgentManager::instance()->getCurrentAgent();
    auto* manager = agent ? agent->getPlugin<CalendarsManager>() : nullptr;
    // The tree, the proxy and the aggregate model let go of the account's models before these are
    // deleted below.
    m_tree->setModel(nullptr);
    m_calendarProxy->setSourceModel(nullptr);
    m_aggregate->setSourceModel(nullptr);
    // A restore still waiting belonged to the former account; its late rows must not trigger a
    // load for the new one.
    m_expandPending = false;
    delete m_calendarModel;
    m_calendarModel = nullptr;
    delete m_eventModel;
    m_eventModel = nullptr;
    m_eventActions->setAgent(agent);
    // Both action objects are given null here, so that with no account they do not keep a pointer
    // to the deleted model.
    m_eventActions->setCalendarItemModel(nullptr);
    m_folderActions->setCalendarItemModel(nullptr);
    if (!agent) {
        // QTreeView gets a new selection model with every setModel, also with a null one, so the
        // folder actions have to take the tree again on this path too.
        m_folderActions->setTreeView(m_tree);
        Q_EMIT agentChanged();
        return;
    }
    m_calendarModel = CalendarItemModel::createCalendarItemModel(agent, false, this);
    // The proxy gets its source before the tree gets the proxy, so the tree meets the new
    // account's calendars in one go.
    m_calendarProxy->setSourceModel(m_calendarModel);
    m_eventActions->setCalendarItemModel(m_calendarModel);
    m_folderActions->setCalendarItemModel(m_calendarModel);
    setTreeModel();
    m_tree->sortByColumn(0, Qt::DescendingOrder);
    // Calendars arrive while the account synchronises; the views show each as it comes.
    m_agentConnections << connect(
        m_calendarModel, &QAbstractItemModel::rowsInserted, this, &CalendarWidget::updateVisibleCalendars);
    m_eventModel = EventModel::create(agent, this);
    m_aggregate->setSourceModel(m_eventModel);
    // The new source starts with the range of the day chosen in the picker, so an account change
    // does not move the user to another date.
    m_aggregate->setViewRange(m_picker->selectedDate());
    // An account can lack the manager or its settings. The tree and the events are set up all the
    // same, and the settings stay as they were.
    if (manager && manager->calendarSettings()) {
        // The two signals cost differently: settingsUpdated applies all settings again,
        // calendarSettingsUpdated only the set of shown calendars.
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
    // Also passes on the calendars that the model held from the start; the rowsInserted connection
    // above reports only those that come later.
    updateCalendarSettings();
    Q_EMIT agentChanged();
    // The folders the user left expanded for this account, and the current one. Before the
    // account's calendars are known they are restored as they come: a load over an empty tree
    // would forget them all.
    if (m_calendarProxy->rowCount() > 0) {
        m_expandedFolders->load();
    } else {
        m_expandPending = true;
    }
    // The scene gets the picker's date again, so that both show the same day after the change.
    setCurrentDate(m_picker->selectedDate());
}

void CalendarWidget::setTreeModel()
{
    // setModel installs a default selection model of its own, so setSelectionModel has to follow
    // it. Qt accepts the shared one because it works on the same proxy as the tree.
    m_tree->setModel(m_calendarProxy);
    // One selection model for every account: the expanded-folders keeper follows its current row.
    m_tree->setSelectionModel(m_selection);
    // The proxy is the same for every account, so the former account's selection and current row
    // are dropped explicitly.
    m_selection->clear();
    m_tree->setCurrentIndex(QModelIndex());
    // The tree's selection model was set again with its model.
    m_folderActions->setTreeView(m_tree);
}

void CalendarWidget::initExpandedFolders()
{
    // Bound to the proxy and not to an account's model, which is deleted on each account change.
    // The tree gets both before the keeper is made, since the keeper is handed the tree.
    m_selection = new QItemSelectionModel(m_calendarProxy, this);
    m_tree->setModel(m_calendarProxy);
    m_tree->setSelectionModel(m_selection);
    m_expandedFolders = new ExpandedFoldersSettings(QStringLiteral("CalendarWidget"), m_tree, this);
    m_expandedFolders->setFullNameRole(BaseMailboxItemModel::FullNameRole);
    // The renames and removals of every account's calendars keep the remembered names right.
    QPointer<ExpandedFoldersSettings> keeper(m_expandedFolders);
    // Used for the accounts that exist now and for each one added later. The weak pointer is
    // tested because the lambda does not own the keeper; an account without a calendar manager is
    // passed over.
    const auto subscribe = [keeper](Kestrune::Environment::XIMSSAgent* agent) {
        CalendarsManager* manager = agent ? agent->getPlugin<CalendarsManager>() : nullptr;
        if (keeper && manager) {
            keeper->subscribeFolderManager(manager, agent->peer());
        }
    };
    for (Kestrune::Environment::XIMSSAgent* agent : AgentManager::instance()->getAgents()) {
        subscribe(agent);
    }
    connect(AgentManager::instance(), &AgentManager::agentAdded, this, subscribe);
    connect(m_calendarProxy, &QAbstractItemModel::rowsInserted, this, &CalendarWidget::restoreExpandedRows);
}

// Called for each batch of rows the proxy gains. The first batch after an account change to an
// empty tree triggers the full restore; later batches are handled row by row.
void CalendarWidget::restoreExpandedRows(const QModelIndex& parent, int first, int last)
{
    if (m_expandPending) {
        // Cleared before the load, so that rows arriving from now on take the path for single
        // calendars below.
        m_expandPending = false;
        m_expandedFolders->load();
        return;
    }
    // A calendar the account learns of later opens as the user left it.
    const QSet<QString> expanded
        = m_expandedFolders->expandedFolders().folders(AgentManager::instance()->getCurrentAgentPeer());
    if (expanded.isEmpty()) {
        return;
    }
    // A stack in place of recursion. rowsInserted names only the topmost new rows, so calendars
    // nested under them have to be looked up here. With first 2 and last 3, rows 2 and 3 are
    // pushed, row 3 is taken first, and its children are handled before row 2.
    QVector<QModelIndex> pending;
    for (int row = first; row <= last; ++row) {
        pending << m_calendarProxy->index(row, 0, parent);
    }
    while (!pending.isEmpty()) {
        const QModelIndex index = pending.takeLast();
        if (expanded.contains(index.data(BaseMailboxItemModel::FullNameRole).toString())) {
            m_tree->expand(index);
        }
        // The children are visited even when their parent stays folded, so a remembered inner
        // folder is already open once the user unfolds the outer one.
        for (int row = 0; row < m_calendarProxy->rowCount(index); ++row) {
            pending << m_calendarProxy->index(row, 0, index);
        }
    }
}

// Without a calendar model the aggregate model gets an empty set.
void CalendarWidget::updateVisibleCalendars()
{
    // The tree's check boxes decide: a calendar without a stored entry is shown.
    m_aggregate->setVisibleCalendars(m_calendarModel ? m_calendarModel->selectedCalendars() : QSet<QString>());
}

// Applies the account's settings to the tree, the shown calendars, the picker and the scene.
// Without an account or its settings nothing changes, and the page keeps the values it has.
void CalendarWidget::updateCalendarSettings()
{
    CalendarsManager* manager = currentManager();
    if (!manager || !manager->calendarSettings()) {
        return;
    }
    // Makes the proxy filter and sort its rows again, as both may depend on the settings.
    m_calendarProxy->invalidate();
    updateVisibleCalendars();
    const int weekStart = int(manager->calendarSettings()->weekStart());
    // Qt counts Monday as 1 up to Sunday as 7 and has no 0, so a stored 0 is mapped to Sunday; 1
    // to 6 already fit, with 6 as Saturday.
    m_picker->setFirstDayOfWeek(weekStart == 0 ? Qt::Sunday : Qt::DayOfWeek(weekStart));
    // Before the scene is loaded the root is null and the call does nothing.
    updateQmlCalendarSettings(m_quick ? m_quick->rootObject() : nullptr, manager->calendarSettings());
}

void CalendarWidget::setCurrentDate(const QDate& date)
{
    if (QQuickItem* root = m_quick ? m_quick->rootObject() : nullptr) {
        // The scene takes a date with a time; a null QTime with a valid date gives midnight, here
        // in local time.
        root->setProperty("currentDate", QDateTime(date, QTime(), Qt::LocalTime));
    }
}

// The way back from the scene: the user moved to another day there, and the picker and the model
// follow. The scene itself is not told, as it already shows the date.
void CalendarWidget::qmlSetCurrentDate(const QDateTime& date)
{
    {
        // Keeps the picker's receivers from reacting to a change that came from the scene; the
        // model's range is therefore set directly below.
        const QSignalBlocker blocker(m_picker);
        m_picker->setSelectedDate(date.date());
    }
    m_aggregate->setViewRange(date.date());
}

void CalendarWidget::createEvent(const QDate& date)
{
    // The chosen day is joined with the present time of day before rounding, so the proposal lies
    // near the current hour even on another date. The event lasts 1800 seconds: a start at 15:00
    // ends at 15:30.
    const QDateTime start = AppUtils::Date::nextHour(QDateTime(date, QTime::currentTime()));
    createEvent(start, start.addSecs(1800), false);
}

void CalendarWidget::createEvent(const QDateTime& start, const QDateTime& end, bool isAllDay)
{
    // Falls back to the tree's first row when nothing is selected, so null means that no calendar
    // was found there either. That case is logged and shows no box.
    CalendarItem* calendar = m_folderActions->selectedCalendarItem();
    if (!calendar) {
        qWarning() << "No selected calendar item for a new event";
        return;
    }
    const auto folder = calendar->mailbox();
    if (!folder) {
        StyledMessageBox::information(
            this, tr("Error"), tr("To create an Event you need to select Calendar first."), QMessageBox::Ok);
        return;
    }
    // Rights are tested only on folders that carry shared rights; the account's own calendars pass
    // without them. For a shared one the Insert right is what counts.
    if (folder->hasSharedRights() && !folder->sharedRights().testFlag(Kestrune::Environment::ACLType::Insert)) {
        StyledMessageBox::information(
            this, tr("Error"), tr("Insufficient rights to create a calendar event!"), QMessageBox::Ok);
        return;
    }
    // The composer is shown without waiting for it, so the page stays usable while the event is
    // written.
    EventComposerDialog::createEvent(
        calendar, start, end, isAllDay, AgentManager::instance()->getCurrentAgent(), nullptr)
        ->show();
}

// Does nothing without a current account or its calendar settings.
void CalendarWidget::onSetCalendarChecked(const QString& calendarName)
{
    CalendarsManager* manager = currentManager();
    if (manager && manager->calendarSettings()) {
        manager->calendarSettings()->setCalendarSelection(calendarName, true);
    }
}

void CalendarWidget::showEvent(CalendarEventItem* item)
{
    m_eventActions->showEvent(item);
}

void CalendarWidget::editEvent(CalendarEventItem* item)
{
    m_eventActions->editEvent(item);
}

void CalendarWidget::deleteEvent(CalendarEventItem* item)
{
    m_eventActions->deleteEvent(item);
}

void CalendarWidget::copyEvent(CalendarEventItem* item)
{
    m_eventActions->duplicateEvent(item);
}

void CalendarWidget::convertEventToEmail(CalendarEventItem* item)
{
    m_eventActions->convertEventToEmail(item);
}

void CalendarWidget::convertEventToTask(CalendarEventItem* item)
{
    m_eventActions->convertEventToTask(item);
}

void CalendarWidget::acceptEvent(CalendarEventItem* item)
{
    m_eventActions->acceptEvent(item);
}

void CalendarWidget::tentativeEvent(CalendarEventItem* item)
{
    m_eventActions->tentativeEvent(item);
}

void CalendarWidget::declineEvent(CalendarEventItem* item)
{
    m_eventActions->declineEvent(item);
}

void CalendarWidget::updateEventDate(CalendarEventItem* item, bool allDay, const QDateTime& begin, const QDateTime& end)
{
    m_eventActions->updateEventDate(item, allDay, begin, end);
}

// Opens the composer on an event already stored, with the proposed times filled in. The event is
// looked up by its uid, first among the model's items and then in the account's database.
void CalendarWidget::editCounterCalendarEvent(const QSharedPointer<Kestrune::Calendars::CalendarEvent>& event,
    const QDateTime& dateTimeStart, const QDateTime& dateTimeEnd)
{
    // Without a model the list is an empty one of the same type; decltype does not evaluate its
    // operand, so the null pointer is not followed there.
    const auto events = m_eventModel ? m_eventModel->events() : decltype(m_eventModel->events())();
    CalendarEventItem* found = nullptr;
    for (CalendarEventItem* item : events) {
        // Items without an event are skipped, and a null proposal matches none, which ends in the
        // log message below.
        if (event && item && item->event() && item->event()->eventUid() == event->eventUid()) {
            found = item;
            break;
        }
    }
    // The views hold rows only for the weeks they cover, and none before the page's model has
    // taken the stored events in (a page made for this proposal, a moment ago): the stored
    // event itself is opened then. The composer reads the item only while it is made.
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    // Owns the item made from the database until the method returns, while found merely points to
    // it or to an item of the model. It must stay declared out here: inside the block below the
    // item would be gone before the composer reads it.
    std::unique_ptr<CalendarEventItem> stored;
    if (!found && event) {
        if (auto* manager = agent ? agent->getPlugin<CalendarsManager>() : nullptr) {
            if (const auto storedEvent = CalendarEventDbProvider(manager->getDbEngine()).eventBy(event->eventUid())) {
                stored = std::make_unique<CalendarEventItem>(agent, storedEvent);
                found = stored.get();
            }
        }
    }
    if (!found) {
        qCritical() << "Unable to find event!";
        return;
    }
    // The calendar comes from the found event, not from the tree's selection. The cast gives null
    // for a folder that is not a calendar, and the method then ends without a dialog.
    auto* calendar = m_calendarModel
        ? dynamic_cast<CalendarItem*>(m_calendarModel->mailboxItem(found->event()->calendarName()))
        : nullptr;
    if (!calendar) {
        return;
    }
    auto* dialog = EventComposerDialog::editEvent(calendar, found, false, agent, nullptr);
    // Set after the dialog has filled itself from the stored event, so the proposed times replace
    // the stored ones before the user sees them.
    dialog->setDateTime(dateTimeStart, dateTimeEnd);
    dialog->show();
}

void CalendarWidget::runEventAction(const QString& name)
{
    m_eventMenu->runNamed(name);
}

// Runs on each change of the search text and on each filter click. Clearing the field counts as a
// change too: it passes an empty text and leaves the page in the list view.
void CalendarWidget::applyFilterFromGui()
{
    // A search shows its results in the list.
    setCurrentView(List);
    m_aggregate->setSearchText(m_search->getLineEdit()->text(), m_search->filter());
}

void CalendarWidget::initShortcuts()
{
    auto* find = new QShortcut(QKeySequence(QStringLiteral("Ctrl+F")), this);
    find->setContext(Qt::WindowShortcut);
    connect(find, &QShortcut::activated, this, [this] { m_search->getLineEdit()->setFocus(); });
    connect(m_search->getLineEdit(), &QLineEdit::textChanged, this, &CalendarWidget::applyFilterFromGui);
    connect(m_search, &SearchWidgetBase::filterButtonClicked, this, &CalendarWidget::applyFilterFromGui);
    // The keys of the event menu's entries (and Backspace as Delete), named as the menu names them.
    const std::pair<const char*, const char*> keys[]
        = { { "Ctrl+O", "receive" }, { "Ctrl+C", "copy" }, { "Ctrl+E", "edit" }, { "Delete", "delete" },
              { "Backspace", "delete" }, { "Ctrl+A", "accept" }, { "Ctrl+T", "tentative" }, { "Ctrl+R", "reject" } };
    for (const auto& key : keys) {
        auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(key.first)), this);
        // The keys work wherever the focus is in the window. A focused line edit claims its own
        // editing keys first, so Ctrl+C or Delete in the search field edits the text and leaves
        // the event alone.
        shortcut->setContext(Qt::WindowShortcut);
        // The name is resolved once, here, and the shortcut keeps the resulting action. Delete and
        // Backspace both resolve to the same one.
        const CalendarEventMenu::Action action = CalendarEventMenu::actionNamed(QString::fromLatin1(key.second));
        connect(shortcut, &QShortcut::activated, this, [this, action] { m_eventMenu->runOnSelected(action); });
    }
}

// Runs at construction and after each theme change, by which time the widgets of buildUi exist for
// findChildren to reach.
void CalendarWidget::updatePalette()
{
    ThemeManager* theme = ThemeManager::instance();
    m_palette = CalendarEventMenu::viewColours();
    // The page's own frames follow the theme as well.
    setStyleSheet(QStringLiteral("#toolbar { background-color: %1; }"
                                 "#frameLeftSide, #frameLeftSide QTreeView { background-color: %2; color: %3; }"
                                 "#lblCalendars { color: %3; }"
                                 "#frameFolderToolbar QToolButton { background: transparent; border: none; }")
                      .arg(theme->colorString(ColorName::BgMedium), theme->colorString(ColorName::BgLight),
                          theme->colorString(ColorName::TxtMain)));
    // Buttons without an icon of their own (text or picture buttons) take no icon colour.
    for (auto* button : findChildren<QFontIconButton*>()) {
        if (button->hasIconSettings()) {
            button->setIconColor(theme->color(ColorName::TxtMain));
        }
    }
    // The label also gets the colour through its palette, next to the style sheet's rule for it.
    if (m_calendarsLabel) {
        QPalette labelPalette = m_calendarsLabel->palette();
        labelPalette.setColor(QPalette::WindowText, theme->color(ColorName::TxtMain));
        m_calendarsLabel->setPalette(labelPalette);
    }
    // Emitted last, when m_palette and the widgets already hold the new colours, so receivers do
    // not pick up the old ones.
    Q_EMIT paletteChanged();
}

void CalendarWidget::printCurrentView()
{
    // Only the list is tested for being empty; the day, week and month views go on to the dialog
    // even without events.
    if (m_currentView == List && m_aggregate->listView()->count() == 0) {
        StyledMessageBox::warning(this, tr("Calendar print"), tr("Nothing to print"), QMessageBox::Ok);
        return;
    }
    // The dialog works on the page's own aggregate model, so it starts from the same events,
    // search and shown calendars. exec() blocks until it closes, which lets it live on the stack.
    CalendarViewPrinterDialog dialog(CalendarView(m_currentView), m_aggregate, nullptr);
    dialog.setCurrentDate(m_picker->selectedDate());
    dialog.exec();
}

// Covers the texts that the TranslatedTexts object of buildUi does not set. It uses the label and
// both buttons unchecked.
void CalendarWidget::retranslateUi()
{
    m_calendarsLabel->setText(tr("Calendars"));
    m_createCalendarButton->setText(tr("Create calendar"));
    m_createCalendarButton->setToolTip(tr("Create calendar"));
    m_subscribeButton->setText(tr("Subscribe"));
    m_subscribeButton->setToolTip(tr("Subscribe to calendar"));
}

void CalendarWidget::changeEvent(QEvent* event)
{
    // The test on the label keeps retranslateUi from running before buildUi has made the widgets
    // it writes to. The base class still gets every event.
    if (event->type() == QEvent::LanguageChange && m_calendarsLabel)
        retranslateUi();
    QWidget::changeEvent(event);
}
