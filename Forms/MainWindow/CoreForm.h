#pragma once

#include "Application/CommandLineOptions.h"
#include "Forms/Notification/NotificationHost.h"

#include "Forms/ModulePages/MainSidebar.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <QtCore/QSize>
#include <QtCore/QVector>
#include <QtWidgets/QMainWindow>

#include <functional>
#include <memory>

class ConferenceRoomProviders;

class AgentModules;
class CalendarWidget;
class CallRing;
class CallsWidget;
class ChatV2Bridges;
namespace TasksUi {
class TaskPageServices;
}
class ChatV2Widget;
class ContactsWidget;
class CurrentCallHistory;
class HistoryWidget;
class HomeWidget;
class MailWidget;
class MailWriterWidgetController;
class NotificationManager;
class Peer;
class ProfileWidget;
class QAction;
class QGridLayout;
class QMenu;
class QSessionManager;
class QStackedWidget;
class SettingsWidget;
class LoadingForm;
class StorageWidget;
class TalkWidget;
class TaskWidget;
class UndockWidget;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The compiled form of the main window: the sidebar beside the page stack.
struct Ui_CoreForm
{
    QWidget* centralWidget = nullptr;
    QGridLayout* gridLayout = nullptr;
    MainSidebar* sidebar = nullptr;
    QStackedWidget* stackedWidget = nullptr;

    void setupUi(QMainWindow* window);
};

/// The application's main window: the sidebar on the left and a stack showing one
/// module page at a time (home, mail, talk, chat, call history, contacts, calendar,
/// storage, tasks, plug-in pages, settings). Pages can be undocked into windows of
/// their own and docked again, and are switched on and off by the current account's
/// modules. The window follows the current account (title, profile button,
/// connection indicator, badges) and routes every account's events to the
/// notification window. Closing it minimises it; the tray's "Exit" ends the program.
class CoreForm : public QMainWindow, public NotificationHost, public CommandLineActionTarget
{
    Q_OBJECT

public:
    /// The single main window, constructed on the first call.
    static CoreForm* instance();

    // What the notification cards ask of the window.
    void activateDialog(const QString& peer) override;
    bool isTalkDialogShown(const QString& peer) const override;
    void openEmail(Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<Kestrune::Mail::EMail> email) override;

    /// A main window; the program uses instance(), tests build their own.
    explicit CoreForm(QWidget* parent = nullptr);
    ~CoreForm() override;

    /// The home page, made when first asked for (it is not built at start unless shown first).
    HomeWidget* getHomeWidget();
    // The settings, contacts and files pages are built on their first use (until then a
    // blank page holds each one's place); the accessors build them.
    SettingsWidget* getSettingsWidget();
    /// The mail page, made when first asked for (it is not built at start unless shown first).
    MailWidget* getMailWidget();
    /// The open composer windows; asks about their changes when the program quits.
    MailWriterWidgetController* mailWriterWidgetController() const { return m_mailWriterWidgetController; }
    ContactsWidget* getContactsWidget();
    /// The calendar page, made when first asked for.
    CalendarWidget* getCalendarWidget();
    StorageWidget* getStorageWidget();
    /// The talk page, made when first asked for (its badge follows the account's messenger).
    TalkWidget* getTalkWidget();
    /// The chat page, made when first asked for (its bridges, notifications and badge run from
    /// the start without it: chatBridges()).
    ChatV2Widget* getChatV2Widget();
    ChatV2Bridges* chatBridges() const { return m_chatBridges; }
    /// The call history page, made when first asked for (its badge follows
    /// currentCallHistory() from the start).
    HistoryWidget* getCallHistoryWidget();
    CurrentCallHistory* currentCallHistory() const { return m_currentCallHistory; }
    /// The calls window, made when first asked for (a call started or accepted, Calls shown);
    /// the incoming calls ring without it (callRing()).
    CallsWidget* getCallsWidget();
    CallRing* callRing() const { return m_callRing; }
    /// The tasks page, made when first asked for.
    TaskWidget* getTaskWidget();
    TasksUi::TaskPageServices* taskServices() const { return m_taskServices; }
    MainSidebar* sidebar() const;
    NotificationManager* notificationManager() const { return m_notificationManager; }
    /// The "Finishing Maerlune..." window shown from the exit until the program ends.
    QWidget* finishingWindow() const;
    ProfileWidget* profileWidget() const { return m_profile; }
    QStackedWidget* stackedWidget() const;
    QMenu* trayMenu() const { return _trayMenu; }
    /// The pages in their canonical order.
    QList<QWidget*> pages() const { return _pages; }
    QVector<UndockWidget*> undockedWidgets() const { return _undockedWidgets; }

    void activateMail() override;
    void activateTalk() override;

    // What the command line asks of the pages (a start's own and a forwarded one).
    void handleXmpp(const QString& uri) override;
    void systemOpenURL(const QUrl& url) override;
    void startCallAudioWithConfirm(const QString& number) override;
    void openEmlFile(const QString& path) override;
    void createMailWithAttachment(const QStringList& paths) override;

    /// Lets every docked page finish before the program ends; runs once, however the
    /// program ends (Exit, a log-out, a signal, the session).
    void prepareQuit();
    /// The window's size at a first start on a screen whose available area is @p available:
    /// 85 % of it, at least 1024 × 700 where the screen has room, at most 1600 × 1000.
    static QSize firstStartSize(const QSize& available);
    /// Keeps what is unsaved without asking anything (the open composers become drafts), for
    /// an end of the program that nobody may be there to answer questions for: a signal, or a
    /// session that ends without interaction.
    void keepUnsavedWorkWithoutAsking();
    /// The same, first letting the files the composers are still uploading reach the server
    /// (for a while), so that the drafts keep them; then runs @p then. For a signal, which
    /// leaves time for that; a second one ends the wait.
    void keepUnsavedWorkWithoutAsking(std::function<void()> then);
    void activateChatV2() override;
    void activateCalendars();
    void activateCallHistory();
    void activateSettings();
    void activateSettings(int tab);
    void activateCalls();

    void activeWindow();
    void activeHideCoreWindow();
    void applicationMacDockClicked();

    /// Shows (or, for an undocked page, hides) a page.
    void setActiveWidget(QWidget* page, bool active);
    /// Switches a module's page and sidebar button on or off.
    void toggleModule(MainSidebar::WidgetType type, bool visible);
    /// Moves a page into a window of its own, or back into the stack.
    void setUndocked(QWidget* page, bool undocked);

Q_SIGNALS:
    void aboutToQuit();

public Q_SLOTS:
    void activateCoreWindow() override;
    void startChat(const QString& email);
    void startGroupChat(const QList<Peer>& peers);
    void onExit();

    void onAgentAdded(Kestrune::Environment::XIMSSAgent* agent);
    void onAgentChanged();
    void disconnectAgent();
    void onModulesChanged(Kestrune::Environment::XIMSSAgent* agent, const AgentModules& modules);
    void onChatUnreadCountChanged(int count);
    void onChatV2UnreadCountChanged(qint64 value);
    void onMailUnreadCountChanged(int count);
    void onTasksOverdueCountChanged(int count);
    void setUnreadBadge();
    void updateProfileInfo();
    /// Shows the sidebar's no-connection button exactly while the current account is not signed in.
    void updateConnectionIndicator();
    void updateWindowTitle();
    /// The window's own texts (title, tray menu) in the current language; the pages
    /// retranslate themselves.
    void retranslateUi();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void onUndocked(bool undocked);
    void onVisibleChanged(bool visible);
    void onProfileClicked();
    void commitData(QSessionManager& manager);

private:
    void buildPageStack();
    void wireSidebar();
    void initialize();
    /// The daily update check, once an account exists.
    void checkApplicationUpdate();
    void buildTrayMenu();
    /// The page's "WidgetType", None when it has none.
    static MainSidebar::WidgetType typeOf(const QObject* page);
    /// Where a page returns in the stack: after the canonical neighbours that are in it.
    int stackIndexFor(const QWidget* page) const;
    /// Holds the place of the page of @p type until it is built, unless that page was left
    /// undocked at the last exit (it opens in its own window at once). True when it does.
    bool deferPage(MainSidebar::WidgetType type);
    /// Puts the just built @p page in its placeholder's place: in the stack (shown if the
    /// placeholder was), in the page list, and wired for undocking.
    void replacePlaceholder(MainSidebar::WidgetType type, QWidget* page);
    /// The page of a sidebar button's type, built if it was deferred.
    QWidget* pageOf(MainSidebar::WidgetType type);
    /// @p page, made by @p make and put in its placeholder's place when it does not exist yet.
    template <typename Page>
    Page* pageOnDemand(Page*& page, MainSidebar::WidgetType type, Page* (CoreForm::*make)());
    ContactsWidget* makeContactsPage();
    CalendarWidget* makeCalendarPage();
    StorageWidget* makeStoragePage();
    ChatV2Widget* makeChatPage();
    TaskWidget* makeTaskPage();
    TalkWidget* makeTalkPage();
    MailWidget* makeMailPage();
    HomeWidget* makeHomePage();
    HistoryWidget* makeCallHistoryPage();

    Ui_CoreForm* ui;
    QList<QMetaObject::Connection> _agentConnections;
    QList<QObject*> m_savedState;
    ProfileWidget* m_profile = nullptr;
    /// The audio-conference and external-system rooms of the event composer.
    std::unique_ptr<ConferenceRoomProviders> m_conferenceRooms;
    HomeWidget* m_home = nullptr;
    SettingsWidget* m_settings = nullptr;
    /// The places of the pages not built yet.
    QMap<MainSidebar::WidgetType, QWidget*> m_placeholders;
    ContactsWidget* m_contacts = nullptr;
    MailWidget* m_mail = nullptr;
    CalendarWidget* m_calendar = nullptr;
    StorageWidget* m_storage = nullptr;
    TalkWidget* m_talk = nullptr;
    ChatV2Widget* m_chatV2 = nullptr;
    ChatV2Bridges* m_chatBridges = nullptr;
    HistoryWidget* m_callHistory = nullptr;
    CurrentCallHistory* m_currentCallHistory = nullptr;
    CallsWidget* m_calls = nullptr;
    CallRing* m_callRing = nullptr;
    TaskWidget* m_tasks = nullptr;
    TasksUi::TaskPageServices* m_taskServices = nullptr;
    NotificationManager* m_notificationManager = nullptr;
    QPointer<LoadingForm> m_finishing;
    MailWriterWidgetController* m_mailWriterWidgetController = nullptr;
    QList<QWidget*> _pages;
    QVector<UndockWidget*> _undockedWidgets;
    QMenu* _trayMenu = nullptr;
    QAction* m_trayShowHide = nullptr;
    QAction* m_trayExit = nullptr;
    bool m_quitPrepared = false;
    /// The page that was shown when its module went, and the page shown in its place: the
    /// module's page comes back as the shown one while that stand-in is still shown.
    QPointer<QWidget> m_pageLeftByModules;
    QPointer<QWidget> m_pageShownInstead;
};
