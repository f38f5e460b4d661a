// Saves pictures of the main window's settings page, one per tab, and of the password,
// recovery-address, device-binding and certificate dialogs, in the light and the dark theme,
// for a person to look at. The accounts have no server: the access list and the other
// sessions are filled as a server's answers would fill them.
//
// Usage: SettingsScreenshots <folder>   (writes settings-<tab>-<light|dark>.png,
// change-password-<theme>.png, recovery-address-<theme>.png, bind-device-<theme>.png,
// key-password-<theme>.png, generate-certificate-<theme>.png, certificate-download-<theme>.png and
// settings-encryption-certificate-<theme>.png)

#include "AV/Camera/IVideoCaptureDevice.h"
#include "AV/Camera/TestPatternCamera.h"
#include "AV/Display/FrameDisplayer.h"
#include "AV/WebRtc/WebRtcVideoPlatform.h"
#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Calendar/CalendarsManager.h"
#include "ChatV2/ChatManager.h"
#include "Forms/MainWindow/CoreForm.h"
#include "Forms/ModulePages/MainSidebar.h"
#include "Forms/SettingsContract/ISettingsTab.h"
#include "Forms/SettingsWidget/Accounts/BindMobileDeviceDialog.h"
#include "Forms/SettingsWidget/Accounts/ChangePasswordWidget.h"
#include "Forms/SettingsWidget/Accounts/RecoveryPasswordEmailDialog.h"
#include "Forms/SettingsWidget/SettingsTabs/Acl/AccountACLSettingsTab.h"
#include "Forms/SettingsWidget/SettingsTabs/Certificate/CertificateDownloadDialog.h"
#include "Forms/SettingsWidget/SettingsTabs/Certificate/CertificateGenerateDialog.h"
#include "Forms/SettingsWidget/SettingsTabs/Certificate/CertificateSettingsTab.h"
#include "Forms/SettingsWidget/SettingsTabs/Certificate/CertificateViewForm.h"
#include "Forms/SettingsWidget/SettingsTabs/Certificate/SettingsPrivateKeyPasswordDialog.h"
#include "Forms/SettingsWidget/SettingsTabs/Devices/DevicesSettingsTab.h"
#include "Forms/SettingsWidget/SettingsTabs/Devices/OtherDevicesControlWidget.h"
#include "Forms/SettingsWidget/SettingsTabs/MailRulesTab/MailRuleEditorDialog.h"
#include "Forms/SettingsWidget/SettingsTabs/MailRulesTab/MailRulesTab.h"
#include "Forms/SettingsWidget/SettingsTabs/MultimediaSettingsTab.h"
#include "Forms/SettingsWidget/SettingsWidget.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Mail/Archiving/EmailArchivationSystem.h"
#include "Mail/MailManager.h"
#include "Mail/Rules/MailRules.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Types/Agent/AgentModules.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/Gui/Ui/ThemePalette.h"

#include <LibFontAwesome/FontAwesome.h>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

namespace {

// Scans the theme list for the name, makes the match current and then restyles the application
// from it. The order matters: the style sheet and the palette are both taken from the current
// theme, so choosing it last would give the colours of the previous one. A name that matches
// nothing leaves the current theme as it was, and that theme is applied again.
void applyTheme(const QString& name)
{
    ThemeManager* themes = ThemeManager::instance();
    const auto schemes = themes->themes();
    for (int i = 0; i < schemes.size(); ++i)
        if (schemes.at(i).name() == name)
            themes->setCurrentTheme(i);
    // Set on the application and not on a window, so it also covers windows and dialogs created
    // later in the same turn of the theme loop.
    qApp->setStyleSheet(themes->applyTheme(QStringLiteral(":/QmlResources/Styles/main.css")));
    ThemePalette::applyCurrentThemeToKit();
}

/// Three rules as a person might have them: one filing mail, one inactive, one without comment.
MailRules sampleRules()
{
    // The rules exist only in memory; main() hands them to the rules tab with setRules() and
    // afterwards looks one up by the name "Invoices", so that name has to stay the same in both
    // places.
    MailRules rules;
    auto invoices = QSharedPointer<MailRule>::create(QStringLiteral("Invoices"), MailRule::Priority::_5);
    invoices->setComment(QStringLiteral("Bills from suppliers go to Projects"));
    invoices->addCondition(
        MailRule::Condition::create(QStringLiteral("Subject"), ConditionOperator::Is, QStringLiteral("Invoice*")));
    invoices->addCondition(
        MailRule::Condition::create(QStringLiteral("From"), ConditionOperator::In, QStringLiteral("*@supplier.test")));
    invoices->addAction(MailRule::Action::create(QStringLiteral("Store in"), QStringLiteral("$INBOX$")));
    invoices->addAction(MailRule::Action::create(QStringLiteral("Mark"), QStringLiteral("Flagged")));
    invoices->addAction(MailRule::Action::create(QStringLiteral("Stop Processing")));
    // update() is also the way a rule gets into an empty set here; each rule has its own name.
    rules.update(invoices);
    auto newsletters = QSharedPointer<MailRule>::create(QStringLiteral("Newsletters"), MailRule::Priority::Inactive);
    newsletters->setComment(QStringLiteral("Switched off for now"));
    rules.update(newsletters);
    rules.update(QSharedPointer<MailRule>::create(QStringLiteral("Urgent"), MailRule::Priority::Highest));
    return rules;
}

// Lets pending layout, paint and queued signal work finish before a picture is taken. Handling one
// event can post another, for example a resize that asks for a new layout, hence ten passes and
// not one. processEvents() does not wait for events to come, so anything that needs real time,
// such as a camera frame, needs a wait of its own.
void settle()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

/// The module tabs and their picture names.
QList<QPair<SettingsTabType, QString>> moduleTabs()
{
    // The second half of each pair becomes the middle of the picture's file name, so it should
    // hold only characters that a file name allows.
    return { { SettingsTabType::Calendar, QStringLiteral("calendar") },
        { SettingsTabType::Contacts, QStringLiteral("contacts") }, { SettingsTabType::ChatV2, QStringLiteral("chats") },
        { SettingsTabType::Dialer, QStringLiteral("dialer") },
        { SettingsTabType::Storage, QStringLiteral("file-storage") },
        { SettingsTabType::Multimedia, QStringLiteral("audio-video") },
        { SettingsTabType::Notification, QStringLiteral("notifications") } };
}

/// A few own preferences as a server would have them, so that the module tabs show values
/// beside switched-on cloud buttons.
void fillModulePreferences(Kestrune::Environment::XIMSSAgent* agent)
{
    // An agent without the preferences plugin is left as it is; its module tabs then simply get no
    // values from here.
    auto* prefs = agent->getPlugin<PrefSettingsManager>();
    if (!prefs)
        return;
    // Every value is passed as a string. A list such as WorkDays is written as XML with one
    // subValue element per entry, while single values are plain text.
    const QList<QPair<QString, QString>> values = {
        { QStringLiteral("WorkDays"),
            QStringLiteral("<WorkDays><subValue>Mon</subValue><subValue>Tue</subValue><subValue>Wed</subValue>"
                           "<subValue>Thu</subValue><subValue>Fri</subValue></WorkDays>") },
        { QStringLiteral("WeekStart"), QStringLiteral("Mon") },
        { QStringLiteral("WorkDayStart"), QStringLiteral("32400") },
        { QStringLiteral("WorkDayEnd"), QStringLiteral("64800") },
        { QStringLiteral("CalendarAlarmEMail"), QStringLiteral("YES") },
        { QStringLiteral("PublishFreeBusy"), QStringLiteral("60") },
        { QStringLiteral("ServerSearch"), QStringLiteral("YES") },
        { QStringLiteral("AlternativeContact"), QStringLiteral("+1 555 0100") },
    };
    for (const auto& value : values)
        prefs->setValue(value.first, value.second, false);
}

/// A microphone, speakers and the test-pattern camera, whatever the machine has.
void showSampleDevices(SettingsWidget* settings)
{
    // Works on one settings widget, so it has to be called again for each new window. The device
    // source is a function that the tab can call whenever it needs the lists; the lambda captures
    // nothing and can therefore outlive this call. The microphones and speakers are fixed names,
    // but the cameras are asked for at call time, which is why main() sets up the test-pattern
    // camera beforehand.
    auto* media = dynamic_cast<MultimediaSettingsTab*>(settings->tab(SettingsTabType::Multimedia));
    media->setDeviceSource([] {
        return MediaDevices { { QStringLiteral("Built-in Microphone"), QStringLiteral("USB Headset") },
            { QStringLiteral("Speakers") }, AV::IVideoCaptureDevice::actualCameraInfoList() };
    });
    // Has to follow setDeviceSource(), so that the tab fills its boxes with the source already in
    // place.
    media->loadSettings();
}

/// The access list as the server would answer it.
void fillAccessRights(SettingsWidget* settings)
{
    using namespace Kestrune::Environment;
    // The cast is not checked at run time: it relies on the AccountACL key belonging to an
    // AccountACLSettingsTab. If the tab's class changes, this line must change with it.
    auto* acl = static_cast<AccountACLSettingsTab*>(settings->tab(SettingsTabType::AccountACL));
    // The first right is wrapped in ACLTypes so that the "|" joins two rights into one flag set.
    // Bob gets two rights this way, the assistants just one.
    acl->addRule(QStringLiteral("bob@example.test"), ACLRecord(ACLTypes(ACLType::Delegate) | ACLType::Create));
    acl->addRule(QStringLiteral("assistants@example.test"), ACLRecord(ACLTypes(ACLType::CallControl)));
}

/// The account's sessions as the server would list them (the page asks again when shown).
void fillSessions(SettingsWidget* settings)
{
    // Call this after the Devices page has been activated and its events have run. Showing the
    // page starts a new request, so a list filled in earlier could be replaced. The list goes in
    // through onActiveSessionsRequested(), the widget's own entry point for it.
    auto* devices = static_cast<DevicesSettingsTab*>(settings->tab(SettingsTabType::Devices));
    QVector<XIMSSActiveSessionInfo> sessions;
    // The three entries differ in which fields they have: only the first carries isMySession, the
    // second has a browser but no versions, and the third names a device model. They are not
    // ordered by login time either, as the second has 1767265200 and the third 1767261600. A
    // typing error in the JSON would not stop the program: fromJson() then gives a null document,
    // whose object() is empty, and the session is built from no data.
    for (const char* json : {
             R"({"id":"a","isMySession":true,"protocol":"XIMSS","loginAddress":"192.0.2.5","loginTime":1767258000,
                 "sessionInfo":{"clientName":"Maerlune","platform":"debian","appVersion":"1.4.0","osVersion":"12"}})",
             R"({"id":"b","protocol":"HTTP","loginAddress":"192.0.2.11","loginTime":1767265200,
                 "sessionInfo":{"clientName":"Webmail","platform":"macos","browser":"Firefox"}})",
             R"({"id":"c","protocol":"XIMSS","loginAddress":"192.0.2.10","loginTime":1767261600,
                 "sessionInfo":{"clientName":"Maerlune Mobile","platform":"android","osVersion":"14",
                                "deviceModel":"Pixel 8","appVersion":"2.1"}})" })
        sessions << XIMSSActiveSessionInfo(QJsonDocument::fromJson(json).object());
    devices->otherDevices()->onActiveSessionsRequested(sessions);
}

/// A self-signed certificate made with the openssl command, for the certificate view; empty
/// when openssl is missing.
QString sampleCertificate(const QTemporaryDir& folder)
{
    // The key and the certificate are written under relative names, so the working directory
    // decides where they land. It is the temporary folder, which takes both files with it when it
    // is removed.
    QProcess openssl;
    openssl.setWorkingDirectory(folder.path());
    // "-nodes" leaves the key without a passphrase and "-subj" gives the whole subject; without
    // them openssl would stop to ask for both on the terminal and the run would hang until the
    // time limit below.
    openssl.start(QStringLiteral("openssl"),
        { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
            QStringLiteral("-nodes"), QStringLiteral("-keyout"), QStringLiteral("sample.key"), QStringLiteral("-out"),
            QStringLiteral("sample.crt"), QStringLiteral("-days"), QStringLiteral("365"), QStringLiteral("-subj"),
            QStringLiteral("/CN=Alice Example/emailAddress=alice@example.test/O=Example Org/OU=Mail/ST=Berlin/C=DE") });
    // waitForFinished() is false when the program could not be started and also when it takes
    // longer than 60 seconds. It must come first, since the exit code means something only once
    // the process has ended.
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        return QString();
    QFile file(folder.filePath(QStringLiteral("sample.crt")));
    // PEM is plain ASCII, so the Latin-1 conversion loses nothing. An unreadable file gives the
    // same empty string as a failed openssl, and main() then leaves out the certificate picture.
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

/// The mail tabs, and the preferences they show as a server would have given them.
QList<QPair<SettingsTabType, QString>> mailTabs()
{
    // The auto-archive tab is taken here without rules, hence its picture name. main() visits it a
    // second time with rules and clears them afterwards, so that this entry is empty again in the
    // next theme.
    return { { SettingsTabType::Mail, QStringLiteral("mail") },
        { SettingsTabType::Identities, QStringLiteral("identities") },
        { SettingsTabType::MessageTags, QStringLiteral("message-tags") },
        { SettingsTabType::AnsweringMachine, QStringLiteral("answering-machine") },
        { SettingsTabType::TrustedAddresses, QStringLiteral("trusted-addresses") },
        { SettingsTabType::MessageTags, QStringLiteral("message-tags") },
        { SettingsTabType::SignatureAndFont, QStringLiteral("signature-and-font") },
        { SettingsTabType::Autoarchive, QStringLiteral("autoarchive-empty") } };
}

// Writes to the current agent only, unlike fillModulePreferences(), which main() calls for each
// account. It therefore needs at least one agent to exist and has to run after the login loop.
void fillMailPreferences()
{
    auto* prefs = AgentManager::instance()->getCurrentAgent()->getPlugin<PrefSettingsManager>();
    prefs->setValue(QStringLiteral("CanChangeTrustedAddresses"), QStringLiteral("YES"), false);
    prefs->setValue(QStringLiteral("TrustedAddresses"), QStringLiteral("example.org,partner.example"), false);
    prefs->setValue(QStringLiteral("UserFrom"), QStringLiteral("Alice Work <alice.work@example.test>"), false);
    prefs->setValue(QStringLiteral("UserFroms"),
        QStringLiteral("<UserFroms><subValue>Sales &lt;sales@example.test&gt;</subValue></UserFroms>"), false);
    prefs->setValue(QStringLiteral("LimitAttachSize"), QStringLiteral("20"), false);
    prefs->setValue(QStringLiteral("AutoNotifyWhenRead"), QStringLiteral("YES"), false);
    prefs->setValue(QStringLiteral("UseHTMLCompose"), QStringLiteral("YES"), false);
    prefs->setValue(
        QStringLiteral("HTMLSignatureData"), QStringLiteral("<p><b>Alice Example</b><br/>Maerlune team</p>"), false);
    // Two levels of subKey: the outer key is the tag's internal name, the inner ones hold its
    // colour and its title.
    prefs->setValue(QStringLiteral("MessageTags"),
        QStringLiteral("<MessageTags><subKey key=\"$CustomTag0\"><subKey key=\"color\">#2e7d32</subKey>"
                       "<subKey key=\"title\">Projects</subKey></subKey></MessageTags>"),
        false);
}

// Uses show() and not exec(), which would start a modal loop and wait for a person to close the
// dialog. The events have to run between show() and grab(), or the picture could be taken before
// the layout is done. Any text in the fields must be set by the caller beforehand.
void saveDialog(QWidget* dialog, const QString& path)
{
    dialog->show();
    settle();
    dialog->grab().save(path);
    dialog->hide();
}

} // namespace

// Runs in three stages: process-wide setup, two accounts with their preferences, then one turn per
// theme in which a new main window and its dialogs are built, filled and saved. The setup has to
// come before the accounts, and the accounts before the first window. Returns 2 when the folder
// argument is missing and 0 after the last theme.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Set before any window is built, so that whatever reads the version sees a fixed one. It
    // equals the appVersion that fillSessions() gives to the account's own session; change both
    // together.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.4.0"));
    if (argc < 2) {
        qWarning("Usage: SettingsScreenshots <folder>");
        return 2;
    }
    // The argument arrives in the system's local encoding, so a folder name with accents needs
    // this conversion. mkpath() also creates missing parent folders and accepts one that already
    // exists.
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    // Holds the settings file, the account folder and the openssl output, so the run works on its
    // own files and not on those of the person starting it. The folder is deleted when this object
    // goes, so it must stay in scope until the last window is closed.
    QTemporaryDir home;
    GuiApplicationSettings::instance()->installApplicationSettings(
        QSharedPointer<QSettings>::create(home.filePath(QStringLiteral("gui.ini")), QSettings::IniFormat));
    LibFontAwesome::InitializeResources();
    ThemeManager::registerResources();
    // Set before the video platform is installed and before showSampleDevices() asks for the
    // cameras, so that both find the variable in place.
    qputenv(AV::TestPatternCamera::EnvironmentVariable, "1");
    AV::installWebRtcVideoPlatform();
    // The plugin classes are registered before the loop below creates the first agent, so that
    // they are known by then.
    MailManager::registerPlugin();
    CalendarsManager::registerPlugin();
    ChatV2::ChatManager::registerPlugin();
    AgentManager::instance()->init(home.filePath(QStringLiteral("accounts")), false);
    for (const QString& login : { QStringLiteral("alice"), QStringLiteral("bob") }) {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(QStringLiteral("example.test"), login, QStringLiteral("secret"), 0);
        info->setUserName(login + QStringLiteral("@example.test"));
        info->setServerVersion(QStringLiteral("Tolvane 8.1"));
        info->setRealName(
            login == QLatin1String("alice") ? QStringLiteral("Alice Example") : QStringLiteral("Bob Example"));
        // The server offers no calls: the modules tab shows that row greyed.
        info->setAvailableModules(AgentModules::Modules(AgentModules::Module::Mail) | AgentModules::Module::Chats
            | AgentModules::Module::Contacts | AgentModules::Module::Calendars | AgentModules::Module::Files
            | AgentModules::Module::Tasks | AgentModules::Module::Home | AgentModules::Module::ChatsV2
            | AgentModules::Module::Prefs);
        // The connection info is filled in completely before the agent is created from it.
        Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->createNewAgent(info);
        // No login will take place, so the signal that reports one is emitted by hand; whatever is
        // connected to it then runs as after a real login. The preferences follow afterwards.
        Q_EMIT agent->authorized();
        fillModulePreferences(agent);
    }
    fillMailPreferences();
    // The account settings hear of the preferences by queued notices.
    QCoreApplication::processEvents();

    QList<QPair<SettingsTabType, QString>> tabs = { { SettingsTabType::General, QStringLiteral("general") },
        { SettingsTabType::Modules, QStringLiteral("modules") }, { SettingsTabType::Home, QStringLiteral("home") },
        { SettingsTabType::Accounts, QStringLiteral("accounts") }, { SettingsTabType::About, QStringLiteral("about") },
        { SettingsTabType::Devices, QStringLiteral("devices") },
        { SettingsTabType::AccountACL, QStringLiteral("access-rights") },
        { SettingsTabType::Certificate, QStringLiteral("encryption") } };
    // The rules tab is missing from this list on purpose of its separate steps further down, where
    // it is taken empty and filled.
    tabs << mailTabs() << moduleTabs();
    // Made once, ahead of the loop, because creating an RSA key takes time and both themes can
    // show the same certificate.
    const QString certificatePem = sampleCertificate(home);
    // The names must match those in ThemeManager's list, since applyTheme() searches by name.
    // "Space" is the dark one, and its files end in "dark".
    for (const QString& theme : { QStringLiteral("Light"), QStringLiteral("Space") }) {
        const QString suffix = theme == QLatin1String("Light") ? QStringLiteral("light") : QStringLiteral("dark");
        // Comes before the window is built, because widgets may take palette colours in their
        // constructors and would otherwise keep those of the previous theme.
        applyTheme(theme);
        // A new window for each theme, on the stack. The dialogs below are also on the stack and
        // have this window as parent, so they must be declared after it: they are then destroyed
        // first and take themselves off its child list. In the reverse order the window would
        // delete objects that it did not allocate.
        CoreForm window;
        window.resize(1100, 720);
        // Opens the settings page by the same click a person would make, before the calls below
        // reach into its tabs.
        window.sidebar()->buttonBy(MainSidebar::WidgetType::Settings)->click();
        fillAccessRights(window.getSettingsWidget());
        showSampleDevices(window.getSettingsWidget());
        for (const auto& tab : tabs) {
            window.getSettingsWidget()->activateSettingsTab(tab.first);
            settle();
            // The only tab filled inside the loop, because its page requests the list anew when it
            // is shown.
            if (tab.first == SettingsTabType::Devices) {
                fillSessions(window.getSettingsWidget());
                settle();
            }
            // For example, the pair for General in the "Space" theme gives
            // settings-general-dark.png.
            window.grab().save(QDir(folder).filePath(QStringLiteral("settings-%1-%2.png").arg(tab.second, suffix)));
        }

        // The camera test of the Audio and Video tab, showing the test-pattern camera.
        window.getSettingsWidget()->activateSettingsTab(SettingsTabType::Multimedia);
        auto* media
            = dynamic_cast<MultimediaSettingsTab*>(window.getSettingsWidget()->tab(SettingsTabType::Multimedia));
        // The second entry of the mode box is selected before the start button is clicked, so the
        // test starts with it.
        media->videoModeBox()->setCurrentIndex(1);
        media->startButton()->click();
        QElapsedTimer waited;
        waited.start();
        // Camera frames arrive over time, so settle() alone would be too quick. The loop ends with
        // the first picture in the preview or after 5000 ms, and the window is saved in either
        // case. Each pass handles events for at most about 20 ms, so both conditions are tested
        // often.
        while (media->preview()->pixmap().isNull() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        settle();
        window.grab().save(QDir(folder).filePath(QStringLiteral("settings-camera-test-%1.png").arg(suffix)));
        // Ends the camera test, so that it does not go on behind the following pictures.
        media->stopButton()->click();

        // The rules tab: without rules, with three, and the editor on one of them (the account
        // may use every action).
        if (MailManager* mail = MailManager::current())
            mail->setRulesAllowed(QStringLiteral("Any"));
        window.getSettingsWidget()->activateSettingsTab(SettingsTabType::MailRules);
        settle();
        window.grab().save(QDir(folder).filePath(QStringLiteral("settings-mail-rules-empty-%1.png").arg(suffix)));
        const MailRules rules = sampleRules();
        window.getSettingsWidget()->mailRulesTab()->setRules(rules);
        settle();
        window.grab().save(QDir(folder).filePath(QStringLiteral("settings-mail-rules-%1.png").arg(suffix)));
        // This rule has a comment, conditions and actions, so the editor has something to show in
        // each of those parts.
        MailRuleEditorDialog editor(rules.at(QStringLiteral("Invoices")), &window);
        editor.show();
        settle();
        editor.grab().save(QDir(folder).filePath(QStringLiteral("mail-rule-editor-%1.png").arg(suffix)));
        editor.hide();
        // The Encryption page showing one certificate.
        if (!certificatePem.isEmpty()) {
            window.getSettingsWidget()->activateSettingsTab(SettingsTabType::Certificate);
            settle();
            auto* encryption
                = static_cast<CertificateSettingsTab*>(window.getSettingsWidget()->tab(SettingsTabType::Certificate));
            // The plain Encryption page was already saved in the tab loop; this adds a view with
            // content. When openssl gave nothing, only this picture is left out.
            encryption->view()->setCertificate(QSharedPointer<Certificate>::create(certificatePem));
            settle();
            window.grab().save(
                QDir(folder).filePath(QStringLiteral("settings-encryption-certificate-%1.png").arg(suffix)));
        }

        // The auto-archive tab with two rules over sample folders.
        if (MailManager* mail = MailManager::current()) {
            // The archive rules below name INBOX/Newsletters and Projects as their sources, so
            // both must be among these folders.
            QVector<QSharedPointer<Kestrune::Mail::Mailbox>> folders;
            for (const char* name : { "INBOX", "INBOX/Newsletters", "Projects", "Sent" })
                folders << QSharedPointer<Kestrune::Mail::Mailbox>::create(QString::fromLatin1(name));
            mail->setMailboxes(folders);
            EAS::Helpers::writeSettings(AgentManager::instance()->getCurrentAgent(),
                { { QStringLiteral("INBOX/Newsletters"), QStringLiteral("MRLN-LOCAL-MAILBOX/Archive"), 30, false },
                    { QStringLiteral("Projects"), QStringLiteral("MRLN-LOCAL-MAILBOX/Archive"), 365, true } });
            window.getSettingsWidget()->activateSettingsTab(SettingsTabType::Autoarchive);
            // The tab was already visited in the loop while there were no rules, so it has to read
            // the settings again to show the two just written.
            window.getSettingsWidget()->tab(SettingsTabType::Autoarchive)->loadSettings();
            settle();
            window.grab().save(QDir(folder).filePath(QStringLiteral("settings-autoarchive-rules-%1.png").arg(suffix)));
            // The settings belong to the agent and outlive this window. Without this line the
            // second theme's settings-autoarchive-empty picture would show the two rules.
            EAS::Helpers::writeSettings(AgentManager::instance()->getCurrentAgent(), {});
        }

        Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
        ChangePasswordWidget password(agent, &window);
        // The two new passwords differ, so the picture shows the dialog with a mismatch typed in.
        password.currentPasswordEdit()->setText(QStringLiteral("old"));
        password.newPasswordEdit()->setText(QStringLiteral("new-one"));
        password.reenterPasswordEdit()->setText(QStringLiteral("new-two"));
        password.show();
        settle();
        password.grab().save(QDir(folder).filePath(QStringLiteral("change-password-%1.png").arg(suffix)));
        password.hide();
        RecoveryPasswordEmailDialog recovery(agent, &window);
        recovery.emailEdit()->setText(QStringLiteral("alice@backup.example"));
        recovery.show();
        settle();
        recovery.grab().save(QDir(folder).filePath(QStringLiteral("recovery-address-%1.png").arg(suffix)));
        recovery.hide();

        BindMobileDeviceDialog bind(agent, &window);
        saveDialog(&bind, QDir(folder).filePath(QStringLiteral("bind-device-%1.png").arg(suffix)));
        SettingsPrivateKeyPasswordDialog keyPassword(&window);
        keyPassword.passwordEdit()->setText(QStringLiteral("secret"));
        saveDialog(&keyPassword, QDir(folder).filePath(QStringLiteral("key-password-%1.png").arg(suffix)));
        CertificateGenerateDialog generate(&window);
        generate.passwordEdit()->setText(QStringLiteral("one"));
        generate.repeatEdit()->setText(QStringLiteral("two"));
        // Runs the OK handler directly, before the dialog is shown, with two unequal passwords in
        // the fields. The picture thus shows the state the handler leaves behind.
        generate.onOkButtonClicked();
        saveDialog(&generate, QDir(folder).filePath(QStringLiteral("generate-certificate-%1.png").arg(suffix)));
        CertificateDownloadDialog download(&window);
        // Nothing is downloaded; the error handler is called with a made-up message so that the
        // dialog shows its failure text.
        download.onException(QStringLiteral("Download failed: the server answered 403 Forbidden."));
        saveDialog(&download, QDir(folder).filePath(QStringLiteral("certificate-download-%1.png").arg(suffix)));
    }
    return 0;
}
