#include "CoreForm.h"

#include "AV/Camera/IVideoCaptureDevice.h"
#include "Agent/AgentManager.h"
#include "Agent/AgentSettings.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Application/Shell/Application.h"
#include "Application/Shell/ApplicationCustomStyle.h"
#include "Application/ShellUi/ApplicationUpdater.h"
#include "Application/ShellUi/LoadingForm.h"
#include "Calendar/CalendarsManager.h"
#include "CallsGui/FileTransfer/FileTransferHistoryWidget.h"
#include "CallsGui/History/CurrentCallHistory.h"
#include "CallsGui/History/HistoryWidget.h"
#include "CallsGui/Sessions/CallSessionStorage.h"
#include "CallsGui/Window/CallRing.h"
#include "CallsGui/Window/CallsWidget.h"
#include "Chat/DialogsManager.h"
#include "Conference/Rooms/ConferenceRoomProviders.h"
#include "CustomPluginSystem.h"
#include "Forms/CalendarWidget/CalendarWidget.h"
#include "Forms/CalendarWidget/EventNotifyBlocks.h"
#include "Forms/CalendarWidget/MaerluneSdk/EventTextFactories.h"
#include "Forms/ChatV2/Widgets/ChatV2Bridges.h"
#include "Forms/ChatV2/Widgets/ChatV2Widget.h"
#include "Forms/ContactsWidget/ContactsWidget.h"
#include "Forms/HomeWidget/HomeWidget.h"
#include "Forms/MailWidget/MailWidget.h"
#include "Forms/MailWidget/MailWriter/EmailComposeSdkImplementation.h"
#include "Forms/MailWidget/MailWriter/MailWriterWidgetController.h"
#include "Forms/Notification/NotificationManager.h"
#include "Forms/ProfileWidget/ProfileWidget.h"
#include "Forms/SettingsWidget/SettingsTabs/MailRulesTab/MailRulesTab.h"
#include "Forms/SettingsWidget/SettingsTabs/Notifications/NotificationTab.h"
#include "Forms/SettingsWidget/SettingsWidget.h"
#include "Forms/StorageWidget/StorageWidget.h"
#include "Forms/TalkTab/TalkWidget.h"
#include "Forms/Tasks/TaskPageServices.h"
#include "Forms/Tasks/TaskWidget.h"
#include "Forms/UtilityClasses/ContactActions.h"
#include "Forms/UtilityClasses/TransferActions.h"
#include "ICustomPlugin.h"
#include "Mail/MailManager.h"
#include "SDK/GlobalUrlHandler.h"
#include "Types/Agent/AgentModules.h"
#include "Types/Agent/XIMSSAlert.h"
#include "Types/Contacts/Peer.h"
#include "Types/Contacts/RosterPeer.h"
#include "Utils/Gui/AvatarGeneration.h"
#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/PixmapManipulation.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>
#include <LibUi/PlatformIntegration.h>
#include <LibUi/ToolbarButton.h>
#include <QtCore/QDebug>
#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>
#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QSessionManager>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>

#include <utility>

using Kestrune::Environment::XIMSSAgent;
using Type = MainSidebar::WidgetType;

namespace {

// The account's own card as the window shows it: its address and display name.
Peer profileOf(const XIMSSAgent* agent)
{
    const auto info = agent->getConnectionInfo();
    return info ? Peer(info->getUserName(), info->getRealName()) : Peer();
}

bool isReady(const XIMSSAgent* agent)
{
    return agent && agent->state() == XIMSSAgent::Authorized;
}

/// "xmpp:" links clicked anywhere in the application open in the talk page, as those of the
/// command line do; the desktop has no handler of its own for them.
class XmppUrlHandler : public GlobalUrlHandler::UrlHandler
{
public:
    explicit XmppUrlHandler(CoreForm* window)
        : m_window(window)
    {
    }

    bool handle(const QUrl& url, QWidget*) const override
    {
        if (url.scheme().compare(QLatin1String("xmpp"), Qt::CaseInsensitive) != 0 || !m_window)
            return false;
        m_window->handleXmpp(QStringLiteral("xmpp:") + url.toString(QUrl::RemoveScheme | QUrl::FullyEncoded));
        m_window->activateTalk();
        return true;
    }

private:
    QPointer<CoreForm> m_window;
};

} // namespace

void Ui_CoreForm::setupUi(QMainWindow* window)
{
    window->setObjectName(QStringLiteral("CoreForm"));
    window->setEnabled(true);
    window->resize(652, 529);
    window->setWindowTitle(QStringLiteral("Maerlune"));
    window->setWindowIcon(QIcon(QStringLiteral(":/Resources/Images/Logos/maerlune.svg")));
    centralWidget = new QWidget(window);
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    gridLayout = new QGridLayout(centralWidget);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    sidebar = new MainSidebar(centralWidget);
    sidebar->setMinimumSize(80, 0);
    sidebar->setMaximumSize(80, 16777215);
    // The window may be lower than all buttons: the sidebar then drops the texts.
    sidebar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    if (auto* layout = qobject_cast<QVBoxLayout*>(sidebar->layout())) {
        layout->setSpacing(4);
        layout->setContentsMargins(4, 8, 4, 8);
    }
    gridLayout->addWidget(sidebar, 0, 0);
    stackedWidget = new QStackedWidget(centralWidget);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    stackedWidget->setEnabled(true);
    gridLayout->addWidget(stackedWidget, 0, 1);
    window->setCentralWidget(centralWidget);
    QMetaObject::connectSlotsByName(window);
}

CoreForm* CoreForm::instance()
{
    // Guarded: the window is deleted when the program ends.
    static QPointer<CoreForm> window;
    static QMutex mutex;
    if (!window) {
        QMutexLocker locker(&mutex);
        if (!window)
            window = new CoreForm(nullptr);
    }
    return window;
}

CoreForm::CoreForm(QWidget* parent)
    : QMainWindow(parent)
    , ui(new Ui_CoreForm)
{
    _trayMenu = new QMenu(this);
    ui->setupUi(this);
    setWindowFlags(Qt::Window);

    // Set by the start-up before its style sheet; a window made without it sets it here.
    ApplicationCustomStyle::install(ThemeManager::instance());

    m_notificationManager = new NotificationManager(nullptr);
    NotificationHost::setInstance(this);
    // The calendar blocks of the mail reader tell what they did through the pop-up notices.
    EventNotifyBlockFactory::setNoticeHandler(
        [notices = QPointer<NotificationManager>(m_notificationManager)](
            Kestrune::Environment::XIMSSAgent* agent, const QString& title, const QString& text) {
            if (notices)
                notices->showNotice(agent, title, text);
        });
    connect(this, &QObject::destroyed, [] { EventNotifyBlockFactory::setNoticeHandler({}); });

    // Made before any composer window exists, so that its question at exit comes before the
    // windows' own.
    m_mailWriterWidgetController = new MailWriterWidgetController(this);
    connect(this, &CoreForm::aboutToQuit, m_mailWriterWidgetController, &MailWriterWidgetController::onAboutToQuit,
        Qt::DirectConnection);
    const auto composer = QSharedPointer<EmailComposeSdkImplementation>::create();
    EmailComposeSdk::Register(composer);
    connect(this, &QObject::destroyed, [composer]() { EmailComposeSdk::Remove(composer); });
    ContactActions::instance().composeMail = &EmailComposeSdkImplementation::composeContactMail;
    connect(this, &QObject::destroyed, [] { ContactActions::instance().composeMail = nullptr; });
    ContactActions::instance().startChat = [this](XIMSSAgent*, const QString& peer) { startChat(peer); };
    connect(this, &QObject::destroyed, [] { ContactActions::instance().startChat = nullptr; });
    // The card editor of the contacts module for the contact widgets and the call history.
    ContactActions::instance().editContact
        = [this](QSharedPointer<Peer> contact) { return ContactsWidget::editContactModal(contact, this); };
    connect(this, &QObject::destroyed, [] { ContactActions::instance().editContact = nullptr; });
    const auto xmppLinks = QSharedPointer<XmppUrlHandler>::create(this);
    GlobalUrlHandler::Register(xmppLinks);
    connect(this, &QObject::destroyed, [xmppLinks] { GlobalUrlHandler::Remove(xmppLinks); });

    // The pages are made inside the page stack they end up in (their makers below): made
    // elsewhere and moved in, each of their widgets would resolve its style sheet a second time
    // (a third of the time the window took to build).
    // The Quick views' backend is chosen by the first page that makes one (its maker below):
    // the choice probes OpenGL, and the home and mail pages need none.
    // The home page (a web view, whose engine starts with it) is built when first shown, as the
    // pages below: only the page shown first is built at start.
    if (!deferPage(Type::Home))
        m_home = makeHomePage();
    // The settings, contacts and files pages are built when they are first shown: building
    // them took more than a third of the start. What the settings page applies at start
    // is applied without it.
    deferPage(Type::Settings);
    NotificationTab::applyStoredSettings(m_notificationManager);
    // The calendar page too (its view's QML and its event model). What it registers for the mail
    // reader is registered without it: the calendar blocks and texts of calendar mails, and the
    // counter-proposal a block opens, which makes the page.
    EventNotifyBlockFactory::registerOnce();
    EventTextFactory::registerOnce();
    // And the side panes' "My Calendar" and the event composer that other pages open.
    CalendarWidget::registerEntries();
    EventNotifyBlockFactory::setCounterHandler(
        [window = QPointer<CoreForm>(this)](const QSharedPointer<Kestrune::Calendars::CalendarEvent>& event,
            const QDateTime& start, const QDateTime& end) {
            CoreForm* self = window.data();
            if (!self)
                return;
            // The proposal opens over the calendar page, brought forward for it.
            self->activateCalendars();
            self->getCalendarWidget()->editCounterCalendarEvent(event, start, end);
        });
    connect(this, &QObject::destroyed, [] { EventNotifyBlockFactory::setCounterHandler({}); });
    if (!deferPage(Type::Calendars))
        m_calendar = makeCalendarPage();
    if (!deferPage(Type::Contacts))
        m_contacts = makeContactsPage();
    // The mail page too (its folder tree, message list and reader): the badge counts the inbox
    // without it, and a mail link, a message file or files to send make it.
    if (!deferPage(Type::Mails))
        m_mail = makeMailPage();
    if (!deferPage(Type::Files))
        m_storage = makeStoragePage();
    // The talk page too: its badge follows the account's messenger, and a dialog's notification
    // or an "xmpp:" link makes it.
    if (!deferPage(Type::Chats))
        m_talk = makeTalkPage();
    // The call history page and the calls window too: the ring (the incoming dialogs, the call
    // sounds) and the history's missed-call badge run from the start without them, and a call
    // started or accepted makes the calls window.
    m_callRing = new CallRing(this);
    m_currentCallHistory = new CurrentCallHistory(this);
    if (!deferPage(Type::CallHistory))
        m_callHistory = makeCallHistoryPage();
    // The tasks page too: its services keep the task bridges, count the badge and lend the task
    // pieces to the other modules from the start without it.
    m_taskServices = new TasksUi::TaskPageServices(this);
    if (!deferPage(Type::Tasks))
        m_tasks = makeTaskPage();
    // The chat page too (its QML conversation, the conference view): its bridges notify of new
    // messages and count the badge from the start without it, and lend the invitation links and
    // conference rooms to the other modules. A child made after the page stack, so it goes after
    // the pages that show it.
    m_chatBridges = new ChatV2Bridges(this);
    connect(m_chatBridges, &ChatV2Bridges::notifiedChatClicked, this,
        [this](const QString& chatName) { getChatV2Widget()->openNotifiedChat(chatName); });
    connect(m_chatBridges, &ChatV2Bridges::invitationLinkOpened, this,
        [this](const QString& chatName) { getChatV2Widget()->openLinkedChat(chatName); });
    if (!deferPage(Type::ChatsV2))
        m_chatV2 = makeChatPage();
    connect(m_callRing, &CallRing::callAccepted, this,
        [this](const QSharedPointer<CallSession>& session) { getCallsWidget()->showAcceptedCall(session); });
    connect(m_callRing, &CallRing::callHistoryRequested, this, &CoreForm::activateCallHistory);
    connect(m_currentCallHistory, &CurrentCallHistory::missedCallsChanged, this,
        [this](int count) { ui->sidebar->setBadgeValue(MainSidebar::WidgetType::CallHistory, count); });
    ui->sidebar->setBadgeValue(MainSidebar::WidgetType::CallHistory, m_currentCallHistory->missedCalls());
    ContactActions::instance().startCall = [this](XIMSSAgent*, QSharedPointer<Peer> contact, bool video) {
        // The contacts page and the contact card turn the window to the call history first.
        activateCallHistory();
        if (video)
            getCallsWidget()->startCallWithVideo(contact);
        else
            getCallsWidget()->startCallWithAudio(contact);
    };
    connect(this, &QObject::destroyed, [] { ContactActions::instance().startCall = nullptr; });
    ContactActions::instance().hasAudioDevice
        = [] { return CallSessionStorage::instance()->hasAvailableAudioDevice(); };
    connect(this, &QObject::destroyed, [] { ContactActions::instance().hasAudioDevice = nullptr; });
    TransferActions::instance().downloadStarted = [](HttpFileDownloader* downloader) {
        FileTransferHistoryWidget::instance()->addDownload(downloader, DownloadOnly, false);
    };
    connect(this, &QObject::destroyed, [] { TransferActions::instance().downloadStarted = nullptr; });
    TransferActions::instance().uploadStarted = [](XIMSSAgent* agent, UploadManager* upload) {
        FileTransferHistoryWidget::instance()->addUpload(agent, upload);
    };
    connect(this, &QObject::destroyed, [] { TransferActions::instance().uploadStarted = nullptr; });
    ContactActions::instance().hasCamera = [] { return AV::IVideoCaptureDevice::hasCameras(); };
    connect(this, &QObject::destroyed, [] { ContactActions::instance().hasCamera = nullptr; });

    if (auto* application = qobject_cast<Application*>(QCoreApplication::instance())) {
        connect(application, &Application::MacDockIconClicked, this, &CoreForm::applicationMacDockClicked);
        connect(application, &Application::MacDockQuitClicked, this, &CoreForm::onExit);
    }
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::commitDataRequest, this, &CoreForm::commitData, Qt::DirectConnection);

    m_profile = new ProfileWidget(this);
    m_conferenceRooms = std::make_unique<ConferenceRoomProviders>();

    AgentManager* agents = AgentManager::instance();
    connect(agents, &AgentManager::currentAgentChanged, this, &CoreForm::onAgentChanged);
    connect(agents, &AgentManager::agentAdded, this, &CoreForm::onAgentAdded);
    connect(agents, &AgentManager::StatusChanged, this, &CoreForm::updateProfileInfo);
    connect(agents, &AgentManager::ProfileUpdated, this, &CoreForm::updateProfileInfo);
    connect(agents, &AgentManager::currentAgentChanged, m_profile, &ProfileWidget::onAgentChanged);
    connect(m_chatBridges, &ChatV2Bridges::notification, m_notificationManager, &NotificationManager::onChatV2Message);
    qRegisterMetaType<NotificationError>("NotificationError");
    connect(agents, &AgentManager::error, m_notificationManager,
        qOverload<const NotificationError&>(&NotificationManager::onError), Qt::QueuedConnection);

    m_savedState.append(this);

    buildPageStack();
    wireSidebar();
    initialize();
    buildTrayMenu();
    onAgentChanged();

    connect(agents, &AgentManager::modulesChanged, this, &CoreForm::onModulesChanged);
}

CoreForm::~CoreForm()
{
    if (NotificationHost::instance() == this) {
        NotificationHost::setInstance(nullptr);
    }
    GuiApplicationSettings::instance()->saveSettings(m_savedState, false);
    for (QWidget* page : qAsConst(_pages)) {
        if (auto* undockable = qobject_cast<UndockWidget*>(page))
            disconnect(undockable, nullptr, this, nullptr);
        if (page->parentWidget() != ui->stackedWidget) {
            page->close();
            delete page;
        }
    }
    _pages.clear();
    _undockedWidgets.clear();
    delete m_notificationManager;
    delete m_finishing.data();
    delete m_calls;
    delete ui;
}

MainSidebar* CoreForm::sidebar() const
{
    return ui->sidebar;
}

QStackedWidget* CoreForm::stackedWidget() const
{
    return ui->stackedWidget;
}

MainSidebar::WidgetType CoreForm::typeOf(const QObject* page)
{
    const QVariant property = page ? page->property(MainSidebar::WidgetTypePropertyName) : QVariant();
    if (!property.isValid())
        return Type::None;
    if (property.userType() == qMetaTypeId<Type>())
        return property.value<Type>();
    return Type(property.toInt());
}

bool CoreForm::deferPage(Type type)
{
    if (type != Type::Settings
        && GuiApplicationSettings::instance()->value(UndockWidget::undockWidgetKey(type), false).toBool())
        return false;
    auto* placeholder = new QWidget(ui->stackedWidget);
    placeholder->setObjectName(QStringLiteral("%1Placeholder").arg(MainSidebar::toQString(type)));
    placeholder->setProperty(MainSidebar::WidgetTypePropertyName, QVariant::fromValue(type));
    m_placeholders.insert(type, placeholder);
    return true;
}

void CoreForm::replacePlaceholder(Type type, QWidget* page)
{
    QWidget* placeholder = m_placeholders.take(type);
    QStackedWidget* stack = ui->stackedWidget;
    const int index = stack->indexOf(placeholder);
    const bool shown = placeholder && stack->currentWidget() == placeholder;
    stack->insertWidget(index >= 0 ? index : stackIndexFor(placeholder), page);
    if (shown)
        stack->setCurrentWidget(page);
    const int listed = _pages.indexOf(placeholder);
    if (listed >= 0)
        _pages[listed] = page;
    if (placeholder)
        stack->removeWidget(placeholder);
    delete placeholder;
    if (auto* undockable = qobject_cast<UndockWidget*>(page)) {
        connect(undockable, &UndockWidget::undocked, this, &CoreForm::onUndocked);
        connect(undockable, &UndockWidget::visibleChanged, this, &CoreForm::onVisibleChanged);
    }
}

QWidget* CoreForm::pageOf(Type type)
{
    switch (type) {
    case Type::Home:
        return getHomeWidget();
    case Type::Mails:
        return getMailWidget();
    case Type::Chats:
        return getTalkWidget();
    case Type::ChatsV2:
        return getChatV2Widget();
    case Type::CallHistory:
        return getCallHistoryWidget();
    case Type::Contacts:
        return getContactsWidget();
    case Type::Calendars:
        return getCalendarWidget();
    case Type::Files:
        return getStorageWidget();
    case Type::Tasks:
        return getTaskWidget();
    case Type::Settings:
        return getSettingsWidget();
    default:
        return nullptr;
    }
}

SettingsWidget* CoreForm::getSettingsWidget()
{
    if (m_settings)
        return m_settings;
    // Made inside the stack, like the other pages.
    m_settings = new SettingsWidget(ui->stackedWidget);
    m_settings->notificationTab()->setNotificationManager(m_notificationManager);
    m_settings->mailRulesTab()->setNotificationManager(m_notificationManager);
    replacePlaceholder(Type::Settings, m_settings);
    m_settings->initialize();
    return m_settings;
}

template <typename Page>
Page* CoreForm::pageOnDemand(Page*& page, Type type, Page* (CoreForm::*make)())
{
    if (!page) {
        page = (this->*make)();
        replacePlaceholder(type, page);
    }
    return page;
}

HomeWidget* CoreForm::getHomeWidget()
{
    return pageOnDemand(m_home, Type::Home, &CoreForm::makeHomePage);
}

HomeWidget* CoreForm::makeHomePage()
{
    return new HomeWidget(ui->stackedWidget);
}

MailWidget* CoreForm::getMailWidget()
{
    return pageOnDemand(m_mail, Type::Mails, &CoreForm::makeMailPage);
}

MailWidget* CoreForm::makeMailPage()
{
    auto* page = new MailWidget(ui->stackedWidget);
    connect(page, &MailWidget::mailRuleRequested, this, [this](QSharedPointer<MailRule> rule) {
        activateSettings(int(SettingsTabType::MailRules));
        getSettingsWidget()->createNewMailRule(rule);
    });
    return page;
}

ContactsWidget* CoreForm::getContactsWidget()
{
    return pageOnDemand(m_contacts, Type::Contacts, &CoreForm::makeContactsPage);
}

ContactsWidget* CoreForm::makeContactsPage()
{
    auto* page = new ContactsWidget(ui->stackedWidget);
    connect(page, &ContactsWidget::callNumber, this, &CoreForm::startCallAudioWithConfirm);
    return page;
}

CalendarWidget* CoreForm::getCalendarWidget()
{
    return pageOnDemand(m_calendar, Type::Calendars, &CoreForm::makeCalendarPage);
}

CalendarWidget* CoreForm::makeCalendarPage()
{
    return new CalendarWidget(ui->stackedWidget);
}

StorageWidget* CoreForm::getStorageWidget()
{
    return pageOnDemand(m_storage, Type::Files, &CoreForm::makeStoragePage);
}

TalkWidget* CoreForm::getTalkWidget()
{
    return pageOnDemand(m_talk, Type::Chats, &CoreForm::makeTalkPage);
}

HistoryWidget* CoreForm::getCallHistoryWidget()
{
    return pageOnDemand(m_callHistory, Type::CallHistory, &CoreForm::makeCallHistoryPage);
}

HistoryWidget* CoreForm::makeCallHistoryPage()
{
    auto* page = new HistoryWidget(ui->stackedWidget, m_currentCallHistory);
    page->setCallsWidget([this] { return getCallsWidget(); });
    return page;
}

CallsWidget* CoreForm::getCallsWidget()
{
    if (!m_calls) {
        CalendarWidget::chooseSceneGraphBackend();
        // A window of its own, deleted with the main window.
        m_calls = new CallsWidget(nullptr, m_callRing);
        m_calls->setHostWindow(this);
        connect(m_calls, &CallsWidget::showRequested, this, &CoreForm::activateCalls);
        connect(m_calls, &CallsWidget::callHistoryRequested, this, &CoreForm::activateCallHistory);
        connect(m_calls, &CallsWidget::chatRequested, this, &CoreForm::startChat);
    }
    return m_calls;
}

TalkWidget* CoreForm::makeTalkPage()
{
    CalendarWidget::chooseSceneGraphBackend();
    auto* page = new TalkWidget(ui->stackedWidget);
    connect(page, &TalkWidget::callRequested, this, [this](QSharedPointer<Peer> peer, bool video) {
        activateCallHistory();
        if (video)
            getCallsWidget()->startCallWithVideo(peer);
        else
            getCallsWidget()->startCallWithAudio(peer);
    });
    return page;
}

TaskWidget* CoreForm::getTaskWidget()
{
    return pageOnDemand(m_tasks, Type::Tasks, &CoreForm::makeTaskPage);
}

TaskWidget* CoreForm::makeTaskPage()
{
    CalendarWidget::chooseSceneGraphBackend();
    auto* page = new TaskWidget(ui->stackedWidget, m_taskServices);
    page->setProperty(MainSidebar::WidgetTypePropertyName, QVariant::fromValue(Type::Tasks));
    // Tagged now, it loads its undock state.
    page->loadUndockState();
    return page;
}

ChatV2Widget* CoreForm::getChatV2Widget()
{
    return pageOnDemand(m_chatV2, Type::ChatsV2, &CoreForm::makeChatPage);
}

ChatV2Widget* CoreForm::makeChatPage()
{
    CalendarWidget::chooseSceneGraphBackend();
    auto* page = new ChatV2Widget(ui->stackedWidget, m_chatBridges);
    page->setProperty(MainSidebar::WidgetTypePropertyName, QVariant::fromValue(Type::ChatsV2));
    // Tagged now, it loads its undock state.
    page->loadUndockState();
    connect(page, &ChatV2Widget::startCall, this, [this](const QString& peer, const QString& name) {
        getCallsWidget()->startCallWithAudio(QSharedPointer<Peer>::create(peer, name.isEmpty() ? peer : name));
    });
    connect(page, &ChatV2Widget::callNumber, this, [this](const QString& number) {
        getCallsWidget()->startCallWithAudio(QSharedPointer<Peer>::create(number, QString()));
    });
    connect(page, &ChatV2Widget::requestVisibility, this, &CoreForm::activateChatV2);
    return page;
}

StorageWidget* CoreForm::makeStoragePage()
{
    auto* page = new StorageWidget(ui->stackedWidget);
    connect(
        page, &StorageWidget::copyLinkToClipboard, m_notificationManager, &NotificationManager::onCopyLinkToClipboard);
    return page;
}

void CoreForm::buildPageStack()
{
    QStackedWidget* stack = ui->stackedWidget;
    const auto placed = [this](Type type, QWidget* page) { return page ? page : m_placeholders.value(type); };
    for (QWidget* page : std::initializer_list<QWidget*> { placed(Type::Home, m_home), placed(Type::Mails, m_mail),
             placed(Type::Chats, m_talk), placed(Type::ChatsV2, m_chatV2), placed(Type::CallHistory, m_callHistory),
             placed(Type::Contacts, m_contacts), placed(Type::Calendars, m_calendar), placed(Type::Files, m_storage),
             placed(Type::Tasks, m_tasks) })
        stack->addWidget(page);
    for (ICustomPlugin* plugin : CustomPluginSystem::instance()->plugins()) {
        if (QWidget* widget = plugin->widget())
            stack->addWidget(widget);
    }
    stack->addWidget(m_placeholders.value(Type::Settings));

    for (int i = 0; i < stack->count(); ++i) {
        QWidget* page = stack->widget(i);
        if (page)
            _pages.append(page);
    }
    for (QWidget* page : QList<QWidget*>(_pages)) {
        if (auto* undockable = qobject_cast<UndockWidget*>(page)) {
            connect(undockable, &UndockWidget::undocked, this, &CoreForm::onUndocked);
            connect(undockable, &UndockWidget::visibleChanged, this, &CoreForm::onVisibleChanged);
            setUndocked(page, undockable->isUndocked());
        }
    }
}

void CoreForm::wireSidebar()
{
    MainSidebar* bar = ui->sidebar;
    bar->setObjectName(QStringLiteral("sidebar"));
    for (const Type type : { Type::Home, Type::Mails, Type::Chats, Type::ChatsV2, Type::CallHistory, Type::Contacts,
             Type::Calendars, Type::Files, Type::Tasks }) {
        if (QAbstractButton* button = bar->buttonBy(type))
            connect(button, &QAbstractButton::clicked, this,
                [this, type](bool checked) { setActiveWidget(pageOf(type), checked); });
    }
    if (QAbstractButton* button = bar->buttonBy(Type::Settings)) {
        connect(button, &QAbstractButton::toggled, this, [this](bool on) {
            if (!on && !m_settings)
                return;
            // A page built now has just read its tabs.
            const bool existed = m_settings != nullptr;
            SettingsWidget* page = getSettingsWidget();
            setActiveWidget(page, on);
            if (on && existed)
                page->updateSettings();
        });
    }
    for (ICustomPlugin* plugin : CustomPluginSystem::instance()->plugins()) {
        QToolButton* button = bar->buttonPlugin(plugin);
        if (!button)
            continue;
        QWidget* widget = plugin->widget();
        connect(button, &QAbstractButton::clicked, this, [this, widget] {
            if (widget && ui->stackedWidget->indexOf(widget) >= 0)
                ui->stackedWidget->setCurrentWidget(widget);
        });
    }
    if (QAbstractButton* checked = bar->checkedButton()) {
        const Type type = typeOf(checked);
        for (int i = 0; i < ui->stackedWidget->count(); ++i) {
            QWidget* page = ui->stackedWidget->widget(i);
            if (typeOf(page) != type)
                continue;
            setActiveWidget(m_placeholders.value(type) == page ? pageOf(type) : page, true);
            break;
        }
    }
}

QSize CoreForm::firstStartSize(const QSize& available)
{
    // Room for the window's frame and title bar, which the available area does not leave.
    const QSize room(available.width(), available.height() - 40);
    const auto fit
        = [](int space, int wished, int most) { return qMin(space, qMin(most, qMax(wished, space * 85 / 100))); };
    return QSize(fit(room.width(), 1024, 1600), fit(room.height(), 700, 1000));
}

void CoreForm::initialize()
{
    // A first start, with nothing saved: a size that fits the screen, centred on it. A saved
    // geometry replaces it below.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, firstStartSize(available.size()), available));
    }
    GuiApplicationSettings::instance()->loadSettings(m_savedState, QStringLiteral("CoreForm"), false);
    if (QToolButton* profile = ui->sidebar->buttonProfile())
        connect(profile, &QAbstractButton::clicked, this, &CoreForm::onProfileClicked);
    connect(m_profile, &ProfileWidget::quit, this, &CoreForm::onExit);
    m_notificationManager->show();
    for (XIMSSAgent* agent : AgentManager::instance()->getAgents())
        onAgentAdded(agent);
    updateWindowTitle();
    // The settings page read its tabs when it was made (initialize() in the constructor) and
    // reads them again whenever it is opened: no third reading before the window shows.
    checkApplicationUpdate();
    showNormal();
}

void CoreForm::buildTrayMenu()
{
    LIB_ASSERT(_trayMenu, "_trayMenu");
    if (!_trayMenu)
        return;
    m_trayShowHide = _trayMenu->addAction(QString());
    connect(m_trayShowHide, &QAction::triggered, this, &CoreForm::activeHideCoreWindow);
    _trayMenu->setDefaultAction(m_trayShowHide);
    m_trayExit = _trayMenu->addAction(QString());
    connect(m_trayExit, &QAction::triggered, this, &CoreForm::onExit);
    retranslateUi();
    LibUi::PlatformIntegration::Instance()->setTrayMenu(_trayMenu);
}

void CoreForm::onProfileClicked()
{
    m_profile->move(ui->stackedWidget->mapToGlobal(QPoint(0, 0)));
    m_profile->show();
}

void CoreForm::activateCoreWindow()
{
    if (!isVisible() || isMinimized())
        showNormal();
    activeWindow();
}

void CoreForm::activeWindow()
{
    activateWindow();
    raise();
}

void CoreForm::activeHideCoreWindow()
{
    if (!isVisible() || isMinimized()) {
        showNormal();
        activeWindow();
    } else {
        hide();
    }
}

void CoreForm::applicationMacDockClicked()
{
    if (!isActiveWindow() || isHidden() || isMinimized()) {
        showNormal();
        activeWindow();
    }
}

namespace {
void clickButton(MainSidebar* bar, Type type)
{
    if (QAbstractButton* button = bar->buttonBy(type))
        button->click();
}
} // namespace

void CoreForm::activateMail()
{
    clickButton(ui->sidebar, Type::Mails);
    activateCoreWindow();
}

void CoreForm::activateTalk()
{
    clickButton(ui->sidebar, Type::Chats);
    activateCoreWindow();
}

namespace {

/// Runs a page's action by name, so that a page that cannot do it yet is only logged.
template <typename Argument>
void callPage(QObject* page, const char* method, const char* argumentType, const Argument& argument)
{
    const QByteArray written = QByteArray(method) + '(' + argumentType + ')';
    const QByteArray signature = QMetaObject::normalizedSignature(written.constData());
    if (page && page->metaObject()->indexOfMethod(signature.constData()) >= 0
        && QMetaObject::invokeMethod(page, method, Qt::DirectConnection, QArgument<Argument>(argumentType, argument)))
        return;
    qWarning().noquote() << QStringLiteral("The page %1 cannot run %2 yet.")
                                .arg(page ? page->objectName() : QStringLiteral("(none)"),
                                    QString::fromLatin1(signature));
}

} // namespace

void CoreForm::handleXmpp(const QString& uri)
{
    callPage(getTalkWidget(), "handleXmpp", "QString", uri);
}

void CoreForm::systemOpenURL(const QUrl& url)
{
    getMailWidget()->systemOpenURL(url);
}

void CoreForm::startCallAudioWithConfirm(const QString& number)
{
    callPage(getCallsWidget(), "startCallAudioWithConfirm", "QString", number);
}

void CoreForm::openEmlFile(const QString& path)
{
    callPage(getMailWidget(), "openEmlFile", "QString", path);
}

void CoreForm::createMailWithAttachment(const QStringList& paths)
{
    getMailWidget()->createMailWithAttachment(paths);
}

void CoreForm::activateChatV2()
{
    clickButton(ui->sidebar, Type::ChatsV2);
    activateCoreWindow();
}

void CoreForm::activateCalendars()
{
    clickButton(ui->sidebar, Type::Calendars);
    activateCoreWindow();
}

void CoreForm::activateCallHistory()
{
    clickButton(ui->sidebar, Type::CallHistory);
    getCallHistoryWidget()->activateWindow();
    activateCoreWindow();
}

void CoreForm::activateSettings()
{
    clickButton(ui->sidebar, Type::Settings);
    activateCoreWindow();
}

void CoreForm::activateSettings(int tab)
{
    activateSettings();
    getSettingsWidget()->activateSettingsTab(tab);
}

void CoreForm::activateCalls()
{
    CallsWidget* calls = getCallsWidget();
    GuiApplicationSettings::instance()->loadSettings(calls, QStringLiteral("CallsWidget"), false);
    calls->show();
    // Raised as well: without a window manager activating alone leaves it under the main window.
    calls->raise();
    calls->activateWindow();
}

void CoreForm::setActiveWidget(QWidget* page, bool active)
{
    LIB_ASSERT(page, "widget");
    if (!page)
        return;
    if (auto* undockable = qobject_cast<UndockWidget*>(page)) {
        if (!active) {
            if (_undockedWidgets.contains(undockable))
                page->hide();
            return;
        }
        if (_undockedWidgets.contains(undockable)) {
            if (!page->isVisible())
                page->show();
            page->activateWindow();
            page->raise();
            return;
        }
    }
    if (ui->stackedWidget->indexOf(page) >= 0)
        ui->stackedWidget->setCurrentWidget(page);
}

int CoreForm::stackIndexFor(const QWidget* page) const
{
    int k = 0;
    for (QWidget* entry : _pages) {
        if (entry == page)
            break;
        if (k < ui->stackedWidget->count() && ui->stackedWidget->widget(k) == entry)
            ++k;
    }
    return k;
}

void CoreForm::setUndocked(QWidget* page, bool undocked)
{
    auto* undockable = qobject_cast<UndockWidget*>(page);
    if (!undockable)
        return;
    const bool inStack = ui->stackedWidget->indexOf(page) >= 0;
    if (!_undockedWidgets.contains(undockable) && !inStack)
        return;

    if (undocked) {
        if (!_undockedWidgets.contains(undockable))
            _undockedWidgets.append(undockable);
        const QSize size = page->size();
        ui->stackedWidget->removeWidget(page);
        page->setParent(nullptr);
        page->resize(qRound(size.width() * 0.85), qRound(size.height() * 0.85));
        QScreen* screen = windowHandle() ? windowHandle()->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            QRect frame(QPoint(0, 0), page->size());
            frame.moveCenter(screen->geometry().center());
            page->move(frame.topLeft());
        }
        if (LibUi::ToolbarButton* button = undockable->undockButton()) {
            const bool blocked = button->blockSignals(true);
            undockable->setUndockButtonChecked(true);
            undockable->setUndockedText(true);
            button->blockSignals(blocked);
        }
        // The sidebar learns first, so that the page's button leaves the one-checked group
        // before the shown window checks it.
        ui->sidebar->setUndockedStyleToButton(typeOf(page), true);
        GuiApplicationSettings::instance()->loadSettings(
            page, QString::fromLatin1(page->metaObject()->className()), false);
        page->show();
        return;
    } else {
        _undockedWidgets.removeOne(undockable);
        if (!inStack) {
            const int index = stackIndexFor(page);
            ui->stackedWidget->insertWidget(index, page);
        }
        ui->stackedWidget->setCurrentWidget(page);
    }
    ui->sidebar->setUndockedStyleToButton(typeOf(page), undocked);
}

void CoreForm::onUndocked(bool undocked)
{
    if (auto* page = qobject_cast<QWidget*>(sender()))
        setUndocked(page, undocked);
}

void CoreForm::onVisibleChanged(bool visible)
{
    auto* page = qobject_cast<QWidget*>(sender());
    if (!page)
        return;
    if (QAbstractButton* button = ui->sidebar->buttonBy(typeOf(page)))
        button->setChecked(visible);
}

void CoreForm::toggleModule(MainSidebar::WidgetType type, bool visible)
{
    ui->sidebar->setButtonVisible(type, visible);
    QWidget* found = nullptr;
    for (int i = 0; i < ui->stackedWidget->count() && !found; ++i) {
        if (typeOf(ui->stackedWidget->widget(i)) == type)
            found = ui->stackedWidget->widget(i);
    }
    for (UndockWidget* page : qAsConst(_undockedWidgets)) {
        if (!found && typeOf(page) == type)
            found = page;
    }
    if (found) {
        if (visible)
            return;
        const bool wasShown = found == ui->stackedWidget->currentWidget();
        ui->stackedWidget->removeWidget(found);
        if (wasShown) {
            m_pageLeftByModules = found;
            m_pageShownInstead = ui->stackedWidget->currentWidget();
        }
        found->setParent(nullptr);
        found->hide();
        if (auto* undockable = qobject_cast<UndockWidget*>(found)) {
            _undockedWidgets.removeOne(undockable);
            found->close();
        }
        return;
    }
    if (!visible)
        return;
    for (QWidget* page : qAsConst(_pages)) {
        if (typeOf(page) != type)
            continue;
        auto* undockable = qobject_cast<UndockWidget*>(page);
        if (undockable && undockable->isUndocked()) {
            _undockedWidgets.append(undockable);
            page->show();
        } else {
            ui->stackedWidget->insertWidget(stackIndexFor(page), page);
            // Back in its place, but shown only when its button is the checked one (the page
            // the person had chosen): modules that the server switches on never take the place
            // of the page being looked at.
            const QAbstractButton* checked = ui->sidebar->checkedButton();
            const bool leftByModules = page == m_pageLeftByModules && m_pageShownInstead
                && ui->stackedWidget->currentWidget() == m_pageShownInstead;
            if ((checked && typeOf(checked) == type) || leftByModules) {
                ui->stackedWidget->setCurrentWidget(page);
                if (QAbstractButton* button = ui->sidebar->buttonBy(type))
                    button->setChecked(true);
            }
            if (page == m_pageLeftByModules)
                m_pageLeftByModules.clear();
        }
        return;
    }
}

void CoreForm::prepareQuit()
{
    if (std::exchange(m_quitPrepared, true))
        return;
    const auto children = ui->stackedWidget->findChildren<ModuleWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (ModuleWidget* page : children)
        page->aboutToQuit();
    // "Convert to task" opens composers without the tasks page: they are asked too.
    if (!m_tasks)
        TasksUi::TaskPageServices::aboutToQuit();
}

void CoreForm::onExit()
{
    prepareQuit();
    close();
    Q_EMIT aboutToQuit();
    // The accounts end their sessions one by one; until the last has finished and the
    // program ends, a small window says what is going on.
    if (!m_finishing) {
        m_finishing = new LoadingForm(nullptr);
        m_finishing->setLabel(tr("Finishing Maerlune..."));
        connect(qApp, &QCoreApplication::aboutToQuit, m_finishing.data(), &QObject::deleteLater);
    }
    m_finishing->show();
    if (m_talk)
        m_talk->DetachAll();
    AgentManager* agents = AgentManager::instance();
    const bool noAccounts = agents->getAgents().isEmpty();
    agents->exit();
    // With no account nobody reports the end of a session, so nothing would end the program.
    if (noAccounts)
        QCoreApplication::quit();
}

QWidget* CoreForm::finishingWindow() const
{
    return m_finishing.data();
}

namespace {

void reportUnkeptDrafts(int lost)
{
    if (lost > 0)
        qCritical() << lost << "unsaved E-mail(s) could not be kept as drafts.";
}

} // namespace

void CoreForm::keepUnsavedWorkWithoutAsking()
{
    reportUnkeptDrafts(m_mailWriterWidgetController ? m_mailWriterWidgetController->keepAllAsDrafts() : 0);
}

void CoreForm::keepUnsavedWorkWithoutAsking(std::function<void()> then)
{
    // Long enough for the files of a message being written; a service manager waits longer
    // before it kills the program.
    constexpr int UploadPatienceMs = 20000;
    if (!m_mailWriterWidgetController) {
        if (then)
            then();
        return;
    }
    m_mailWriterWidgetController->keepAllAsDraftsOnceUploaded(UploadPatienceMs, [then = std::move(then)](int lost) {
        reportUnkeptDrafts(lost);
        if (then)
            then();
    });
}

void CoreForm::commitData(QSessionManager& manager)
{
    if (manager.allowsInteraction()) {
        onExit();
        return;
    }
    if (manager.allowsErrorInteraction())
        qCritical() << "QSessionManager allowsErrorInteraction";
    keepUnsavedWorkWithoutAsking();
}

void CoreForm::keyPressEvent(QKeyEvent* event)
{
    QMainWindow::keyPressEvent(event);
}

void CoreForm::closeEvent(QCloseEvent* event)
{
    showMinimized();
    event->ignore();
}

void CoreForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        // The new language's locale for the widgets that name months and days themselves (the
        // calendars of the date fields, the mini month): a widget takes the default locale only
        // when it is made, so the open windows are told it again.
        const QLocale locale;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->locale() != locale)
                window->setLocale(locale);
        }
    }
    QMainWindow::changeEvent(event);
}

void CoreForm::retranslateUi()
{
    if (m_trayShowHide)
        m_trayShowHide->setText(tr("Show/Hide Maerlune"));
    if (m_trayExit)
        m_trayExit->setText(tr("Exit"));
    updateWindowTitle();
}

// The accounts.

void CoreForm::onAgentAdded(XIMSSAgent* agent)
{
    if (!agent)
        return;
    qRegisterMetaType<GenericInfo>("GenericInfo");
    qRegisterMetaType<NotificationError>("NotificationError");
    qRegisterMetaType<XIMSSAlert>("XIMSSAlert");
    qRegisterMetaType<QSharedPointer<Kestrune::Mail::EMail>>("QSharedPointer<Kestrune::Mail::EMail>");
    qRegisterMetaType<QVector<QSharedPointer<Kestrune::Mail::EMail>>>(
        "QVector<QSharedPointer<Kestrune::Mail::EMail> >");
    connect(agent, &XIMSSAgent::genericInfo, m_notificationManager,
        qOverload<const GenericInfo&>(&NotificationManager::onInfo), Qt::QueuedConnection);
    connect(agent, &XIMSSAgent::error, m_notificationManager,
        qOverload<const NotificationError&>(&NotificationManager::onError), Qt::QueuedConnection);
    connect(agent, &XIMSSAgent::alert, m_notificationManager, qOverload<const XIMSSAlert&>(&NotificationManager::alert),
        Qt::QueuedConnection);
    if (auto* mail = agent->getPlugin<MailManager>()) {
        connect(
            mail, &MailManager::emailAdded, m_notificationManager, &NotificationManager::onEmail, Qt::QueuedConnection);
        connect(mail, &MailManager::emailListAdded, m_notificationManager, &NotificationManager::onEmailList,
            Qt::QueuedConnection);
        // What the mail module found while the account was being set up (a damaged store),
        // before this window listened: the user must see it, so it is no banner the settings
        // may switch off.
        for (const NotificationError& notice : mail->takePendingNotices())
            m_notificationManager->showPermanentErrorNotice(agent, notice.header(), notice.text());
    }
    if (auto* calendars = agent->getPlugin<CalendarsManager>()) {
        // The client's own event reminders (while the account asks for them).
        connect(calendars, &CalendarsManager::showNotificationUpcommingEvents, m_notificationManager,
            &NotificationManager::onUpcommingEvents, Qt::QueuedConnection);
    }
    if (auto* dialogs = agent->getPlugin<DialogsManager>()) {
        qRegisterMetaType<QSharedPointer<Kestrune::Messenger::Dialog>>("QSharedPointer<Kestrune::Messenger::Dialog>");
        qRegisterMetaType<QVector<QSharedPointer<Kestrune::Messenger::DialogHistoryNote>>>(
            "QVector<QSharedPointer<Kestrune::Messenger::DialogHistoryNote> >");
        connect(dialogs, &DialogsManager::dialogNewMessage, m_notificationManager,
            &NotificationManager::onDialogMessage, Qt::QueuedConnection);
        connect(dialogs, &DialogsManager::chatInvite, m_notificationManager, &NotificationManager::onChatInvite,
            Qt::QueuedConnection);
    }
    if (auto* contacts = agent->getPlugin<ContactsManager>()) {
        qRegisterMetaType<QSharedPointer<RosterPeer>>();
        connect(contacts, &ContactsManager::subscribeRequestBy, m_notificationManager,
            &NotificationManager::onSubscribeRequest, Qt::QueuedConnection);
    }
}

void CoreForm::disconnectAgent()
{
    for (const QMetaObject::Connection& connection : qAsConst(_agentConnections))
        disconnect(connection);
    _agentConnections.clear();
}

void CoreForm::onAgentChanged()
{
    disconnectAgent();
    AgentManager* agents = AgentManager::instance();
    XIMSSAgent* agent = agents->getCurrentAgent();
    m_conferenceRooms->setAgent(agent);
    if (!agent || !agents->getContactsManager())
        return;
    updateProfileInfo();
    if (auto* dialogs = agent->getPlugin<DialogsManager>())
        _agentConnections.append(connect(dialogs, &DialogsManager::changedUnreadMessages, this,
            [this] { onChatUnreadCountChanged(TalkWidget::unreadMessages()); }));
    _agentConnections.append(connect(m_chatBridges, &ChatV2Bridges::unreadCountChanged, this,
        [this](int value) { onChatV2UnreadCountChanged(value); }));
    // The inbox's count, whether the mail page is made or not: the page's list asks for it, and
    // without the page the folder list and the inbox's own changes give it (on a first start
    // nothing else did until the page was made or the program started again).
    if (auto* mail = MailManager::of(agent)) {
        const auto recount = [this] { onMailUnreadCountChanged(MailWidget::inboxUnreadCount()); };
        const auto inInbox = [recount](const QSharedPointer<Kestrune::Mail::EMail>& email) {
            if (email && email->getMailboxName() == QLatin1String("INBOX"))
                recount();
        };
        _agentConnections.append(connect(mail, &MailManager::inboxCountRequested, this, recount));
        _agentConnections.append(connect(mail, &FolderManager::finishedReadingMailboxes, this, recount));
        _agentConnections.append(connect(mail, &MailManager::folderStateChanged, this, [recount](const QString& name) {
            if (name == QLatin1String("INBOX"))
                recount();
        }));
        _agentConnections.append(connect(mail, &MailManager::emailAdded, this, inInbox));
        _agentConnections.append(connect(mail, &MailManager::emailUpdated, this, inInbox));
        _agentConnections.append(connect(mail, &MailManager::emailRemoved, this, inInbox));
        _agentConnections.append(connect(mail, &MailManager::emailListAdded, this,
            [inInbox](const QVector<QSharedPointer<Kestrune::Mail::EMail>>& emails) {
                if (!emails.isEmpty())
                    inInbox(emails.first());
            }));
    }
    _agentConnections.append(connect(
        m_taskServices, &TasksUi::TaskPageServices::unreadCountChanged, this, &CoreForm::onTasksOverdueCountChanged));
    onChatUnreadCountChanged(TalkWidget::unreadMessages());
    onChatV2UnreadCountChanged(m_chatBridges->unreadCount());
    onMailUnreadCountChanged(MailWidget::inboxUnreadCount());
    onTasksOverdueCountChanged(m_taskServices->unreadCount());
    // The indicator follows the account's connection, not only its profile: a restart shows
    // it until the stored session is back.
    for (const auto change :
        { &XIMSSAgent::authorized, &XIMSSAgent::connected, &XIMSSAgent::reconnected, &XIMSSAgent::disconnected }) {
        _agentConnections.append(connect(agent, change, this, &CoreForm::updateConnectionIndicator));
    }
    _agentConnections.append(connect(agent, &XIMSSAgent::connectionError, this, &CoreForm::updateConnectionIndicator));
    onModulesChanged(agent, AgentModules(agent->modules()));
    if (agent->state() == XIMSSAgent::Authorized)
        checkApplicationUpdate();
}

void CoreForm::checkApplicationUpdate()
{
    // The updater checks at most once a calendar day and offers a newer version itself.
    if (!AgentManager::instance()->getAgents().isEmpty())
        ApplicationUpdater::instance()->checkUpdateDaily(true);
}

void CoreForm::onModulesChanged(XIMSSAgent* agent, const AgentModules& modules)
{
    if (!agent || agent != AgentManager::instance()->getCurrentAgent())
        return;
    using Module = AgentModules::Module;
    toggleModule(Type::Home, modules.hasModule(Module::Home));
    toggleModule(Type::CallHistory, modules.hasModule(Module::Calls));
    toggleModule(Type::Chats, modules.hasModule(Module::Chats));
    toggleModule(Type::ChatsV2, modules.hasModule(Module::ChatsV2));
    toggleModule(Type::Tasks, modules.hasModule(Module::Tasks));
}

void CoreForm::onChatUnreadCountChanged(int count)
{
    ui->sidebar->setBadgeValue(Type::Chats, count);
    setUnreadBadge();
}

void CoreForm::onChatV2UnreadCountChanged(qint64 value)
{
    ui->sidebar->setBadgeValue(Type::ChatsV2, int(value));
    setUnreadBadge();
}

void CoreForm::onMailUnreadCountChanged(int count)
{
    ui->sidebar->setBadgeValue(Type::Mails, count);
    setUnreadBadge();
}

void CoreForm::onTasksOverdueCountChanged(int count)
{
    ui->sidebar->setBadgeValue(Type::Tasks, count);
    setUnreadBadge();
}

void CoreForm::setUnreadBadge()
{
    const int total = TalkWidget::unreadMessages() + MailWidget::inboxUnreadCount() + m_chatBridges->unreadCount()
        + m_taskServices->unreadCount();
    LibUi::PlatformIntegration::Instance()->setApplicationCounter(total);
    LibUi::PlatformIntegration::Instance()->setTrayIconIndicator(total > 0);
}

void CoreForm::updateProfileInfo()
{
    AgentManager* agents = AgentManager::instance();
    XIMSSAgent* agent = agents->getCurrentAgent();
    if (!agent || !agents->getContactsManager())
        return;
    const Peer profile = profileOf(agent);
    QPixmap avatar = AvatarGeneration::GenerateAvatar(profile.getPeer(), profile.getDisplayName(), true);
    const int status = agent->settings() ? int(agent->settings()->status()) : 0;
    avatar = AppUtils::Image::drawStatusOverAvatar(avatar, status);
    if (QToolButton* button = ui->sidebar->buttonProfile())
        button->setIcon(QIcon(PixmapManipulation::Scale(avatar, button->iconSize())));
    updateConnectionIndicator();
    updateWindowTitle();
}

void CoreForm::updateConnectionIndicator()
{
    XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (QAbstractButton* indicator = ui->sidebar->buttonBy(Type::ConnectionStatus))
        indicator->setVisible(agent && !isReady(agent));
}

void CoreForm::updateWindowTitle()
{
    AgentManager* agents = AgentManager::instance();
    XIMSSAgent* agent = agents->getCurrentAgent();
    if (!agent || !agents->getContactsManager())
        return;
    const Peer profile = profileOf(agent);
    setWindowTitle(
        QStringLiteral("Maerlune | %1 %2<%3>").arg(tr("Peer:"), profile.getDisplayName(), profile.getPeer()));
}

void CoreForm::startChat(const QString& email)
{
    XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!agent)
        return;
    if (agent->hasModule(AgentModules::Module::ChatsV2)) {
        getChatV2Widget()->startChat(email);
        activateChatV2();
    } else if (agent->hasModule(AgentModules::Module::Chats)) {
        getTalkWidget()->ActivateDialog(email);
        activateTalk();
    }
}

void CoreForm::startGroupChat(const QList<Peer>& peers)
{
    XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!agent)
        return;
    if (agent->hasModule(AgentModules::Module::ChatsV2)) {
        activateChatV2();
        QList<QPair<QString, QString>> pairs;
        for (const Peer& peer : peers)
            pairs.append({ peer.getPeer(), peer.getDisplayName() });
        getChatV2Widget()->startGroup(pairs);
    } else if (agent->hasModule(AgentModules::Module::Chats)) {
        activateTalk();
    }
}

void CoreForm::activateDialog(const QString& peer)
{
    getTalkWidget()->ActivateDialog(peer);
    activateTalk();
}

bool CoreForm::isTalkDialogShown(const QString& peer) const
{
    // The user reads the dialog when the talk page shows it in an active window.
    return m_talk && !peer.isEmpty() && m_talk->getSelectedDialogPeer().compare(peer, Qt::CaseInsensitive) == 0
        && m_talk->isVisible() && m_talk->window()->isActiveWindow();
}

void CoreForm::openEmail(Kestrune::Environment::XIMSSAgent* /*agent*/, QSharedPointer<Kestrune::Mail::EMail> /*email*/)
{
    // Reduced: the message is not opened in a reader window (MailReaderWidget); the
    // mail page only comes forward.
    activateMail();
}
