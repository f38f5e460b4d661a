// Saves pictures of the main window with its sidebar in the light and the dark theme,
// and of the profile panel, for a person to look at.
//
// Usage: MainWindowScreenshots <folder>   (writes main-window-light.png,
// main-window-dark.png, profile-panel-light.png, profile-panel-dark.png and
// event-reminder-light.png, event-reminder-dark.png)

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Calendar/CalendarsManager.h"
#include "ChatV2/ChatManager.h"
#include "Forms/ChatV2/Widgets/ChatV2Bridges.h"
#include "Forms/ChatV2/Widgets/ChatV2Widget.h"
#include "Forms/MailWidget/MailWidget.h"
#include "Forms/MainWindow/CoreForm.h"
#include "Forms/Notification/NotificationManager.h"
#include "Forms/ProfileWidget/ProfileWidget.h"
#include "Mail/MailManager.h"
#include "Storage/StorageManager.h"
#include "Types/Agent/AgentModules.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/Gui/Ui/ThemePalette.h"

#include <LibFontAwesome/FontAwesome.h>
#include <QtCore/QDir>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolButton>

namespace {

// Makes the named theme current, then rebuilds the style sheet and the kit's palette. Neither of
// those calls is told a theme, so the index has to be set first. A name that matches no theme
// changes no index: the theme already in force is applied again, and no error is raised.
void applyTheme(const QString& name)
{
    ThemeManager* themes = ThemeManager::instance();
    const auto schemes = themes->themes();
    for (int i = 0; i < schemes.size(); ++i)
        if (schemes.at(i).name() == name)
            themes->setCurrentTheme(i);
    qApp->setStyleSheet(themes->applyTheme(QStringLiteral(":/QmlResources/Styles/main.css")));
    ThemePalette::applyCurrentThemeToKit();
}

// Lets queued work such as layout, repaints and queued signals run before a picture is taken. Ten
// passes give events posted by earlier handlers a turn too. It doesn't sleep, so a timer that
// isn't due yet stays pending.
void settle()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char* argv[])
{
    // Comes before the argument check because QApplication takes its own options out of argc and
    // argv. With "-platform offscreen out", argc drops from 4 to 2 and argv[1] is "out".
    QApplication app(argc, argv);
    if (argc < 2) {
        qWarning("Usage: MainWindowScreenshots <folder>");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    // Holds the settings file and the accounts folder, and is deleted with its contents when
    // main() returns.
    QTemporaryDir home;
    GuiApplicationSettings::instance()->installApplicationSettings(
        QSharedPointer<QSettings>::create(home.filePath(QStringLiteral("gui.ini")), QSettings::IniFormat));
    LibFontAwesome::InitializeResources();
    ThemeManager::registerResources();
    StorageManager::registerPlugin();
    MailManager::registerPlugin();
    CalendarsManager::registerPlugin();
    ChatV2::ChatManager::registerPlugin();
    AgentManager::instance()->init(home.filePath(QStringLiteral("accounts")), false);
    const QStringList accounts = { QStringLiteral("alice"), QStringLiteral("bob") };
    for (const QString& login : accounts) {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(QStringLiteral("example.test"), login, QStringLiteral("secret"), 0);
        info->setUserName(login + QStringLiteral("@example.test"));
        info->setRealName(
            login == QLatin1String("alice") ? QStringLiteral("Alice Example") : QStringLiteral("Bob Example"));
        // The first module is wrapped in Modules so that each | works on the flag set and not on
        // two bare enum values.
        info->setAvailableModules(AgentModules::Modules(AgentModules::Module::Mail) | AgentModules::Module::Chats
            | AgentModules::Module::Calls | AgentModules::Module::Contacts | AgentModules::Module::Calendars
            | AgentModules::Module::Files | AgentModules::Module::Tasks | AgentModules::Module::Home
            | AgentModules::Module::ChatsV2);
        // Emitted by hand in place of a finished login, so that whatever is connected to
        // authorized() runs for this account.
        Q_EMIT AgentManager::instance()->createNewAgent(info)->authorized();
    }

    // Each pass builds a new window after its theme is applied, while the accounts are shared by
    // both. Any name other than "Light" gets the suffix "dark", so a third theme would overwrite
    // the pictures of "Space".
    for (const QString& theme : { QStringLiteral("Light"), QStringLiteral("Space") }) {
        const QString suffix = theme == QLatin1String("Light") ? QStringLiteral("light") : QStringLiteral("dark");
        applyTheme(theme);
        CoreForm window;
        window.resize(1000, 960);
        // The mail page's badge counts the unseen messages of the account's inbox.
        if (MailManager* mail = MailManager::of(AgentManager::instance()->getCurrentAgent())) {
            auto inbox = QSharedPointer<Kestrune::Mail::Mailbox>::create(QStringLiteral("INBOX"));
            inbox->setUnseen(3);
            // The mailbox gets its count and is handed over before updateInboxCount(), which takes
            // no argument.
            mail->setMailboxes({ inbox });
            mail->updateInboxCount();
        }
        // No chat holds these messages: the number is sent straight through this window's bridges,
        // and again in each pass because the window is new.
        Q_EMIT window.chatBridges()->unreadCountChanged(128);
        window.sidebar()->buttonBy(MainSidebar::WidgetType::Mails)->click();
        settle();
        window.grab().save(QDir(folder).filePath(QStringLiteral("main-window-%1.png").arg(suffix)));

        // The same page again at a height of 560 instead of 960, to show the sidebar with little
        // room.
        window.resize(1000, 560);
        settle();
        window.grab().save(QDir(folder).filePath(QStringLiteral("main-window-low-%1.png").arg(suffix)));

        window.sidebar()->buttonProfile()->click();
        settle();
        ProfileWidget* panel = window.profileWidget();
        panel->grab().save(QDir(folder).filePath(QStringLiteral("profile-panel-%1.png").arg(suffix)));
        // The panel and later the status chooser are hidden again, so that neither is left open
        // for the reminder pictures.
        panel->hide();
        panel->onStatusClicked();
        settle();
        panel->statusSelector()->grab().save(
            QDir(folder).filePath(QStringLiteral("status-chooser-%1.png").arg(suffix)));
        panel->statusSelector()->hide();

        // An event reminder as the calendar module hands it over; its title is shown as text.
        if (auto* calendars = AgentManager::instance()->getCurrentAgent()->getPlugin<CalendarsManager>()) {
            auto event = QSharedPointer<Kestrune::Calendars::CalendarEvent>::create();
            event->setSummary(QStringLiteral("<b>Board</b> review"));
            // The start is 15 * 60 = 900 seconds ahead, the same number the alarm gets. Run at
            // 10:00, the event lasts from 10:15 to 11:15.
            const QDateTime start = QDateTime::currentDateTime().addSecs(15 * 60);
            event->setDateStart(start);
            event->setDateEnd(start.addSecs(3600));
            event->setAlarm(Kestrune::Calendars::Alarm(900));
            // Emitting the signal directly brings up the reminder without waiting for an alarm to
            // fall due.
            Q_EMIT calendars->showNotificationUpcommingEvents({ event });
            settle();
            window.grab().save(QDir(folder).filePath(QStringLiteral("event-reminder-%1.png").arg(suffix)));
            window.notificationManager()->grab().save(
                QDir(folder).filePath(QStringLiteral("event-reminder-card-%1.png").arg(suffix)));
        }
    }
    return 0;
}
