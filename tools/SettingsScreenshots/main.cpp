// Saves pictures of the main window's settings page, one per tab, and of the password and
// recovery-address dialogs, in the light and the dark theme, for a person to look at.
//
// Usage: SettingsScreenshots <folder>   (writes settings-<tab>-<light|dark>.png,
// change-password-<theme>.png and recovery-address-<theme>.png)

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Mail/MailManager.h"
#include "Mail/Rules/MailRules.h"
#include "MailRules/MailRuleEditorDialog.h"
#include "MailRules/MailRulesTab.h"
#include "MainWindow/CoreForm.h"
#include "ModulePages/MainSidebar.h"
#include "Settings/GuiApplicationSettings.h"
#include "SettingsContract/ISettingsTab.h"
#include "SettingsWidget/Accounts/ChangePasswordWidget.h"
#include "SettingsWidget/Accounts/RecoveryPasswordEmailDialog.h"
#include "SettingsWidget/SettingsWidget.h"
#include "Types/Agent/AgentModules.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/Gui/ThemePalette.h"

#include <LibFontAwesome/FontAwesome.h>
#include <QtCore/QDir>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

namespace {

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

/// Three rules as a person might have them: one filing mail, one inactive, one without comment.
MailRules sampleRules()
{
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
    rules.update(invoices);
    auto newsletters = QSharedPointer<MailRule>::create(QStringLiteral("Newsletters"), MailRule::Priority::Inactive);
    newsletters->setComment(QStringLiteral("Switched off for now"));
    rules.update(newsletters);
    rules.update(QSharedPointer<MailRule>::create(QStringLiteral("Urgent"), MailRule::Priority::Highest));
    return rules;
}

void settle()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral("1.4.0"));
    if (argc < 2) {
        qWarning("Usage: SettingsScreenshots <folder>");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    QTemporaryDir home;
    GuiApplicationSettings::instance()->installApplicationSettings(
        QSharedPointer<QSettings>::create(home.filePath(QStringLiteral("gui.ini")), QSettings::IniFormat));
    LibFontAwesome::InitializeResources();
    ThemeManager::registerResources();
    MailManager::registerPlugin();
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
            | AgentModules::Module::Tasks | AgentModules::Module::Home | AgentModules::Module::ChatsV2);
        Q_EMIT AgentManager::instance()->createNewAgent(info)->authorized();
    }

    const QList<QPair<SettingsTabType, QString>> tabs = { { SettingsTabType::General, QStringLiteral("general") },
        { SettingsTabType::Modules, QStringLiteral("modules") }, { SettingsTabType::Home, QStringLiteral("home") },
        { SettingsTabType::Accounts, QStringLiteral("accounts") },
        { SettingsTabType::About, QStringLiteral("about") } };
    for (const QString& theme : { QStringLiteral("Light"), QStringLiteral("Space") }) {
        const QString suffix = theme == QLatin1String("Light") ? QStringLiteral("light") : QStringLiteral("dark");
        applyTheme(theme);
        CoreForm window;
        window.resize(1100, 720);
        window.sidebar()->buttonBy(MainSidebar::WidgetType::Settings)->click();
        for (const auto& tab : tabs) {
            window.getSettingsWidget()->activateSettingsTab(tab.first);
            settle();
            window.grab().save(QDir(folder).filePath(QStringLiteral("settings-%1-%2.png").arg(tab.second, suffix)));
        }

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
        MailRuleEditorDialog editor(rules.at(QStringLiteral("Invoices")), &window);
        editor.show();
        settle();
        editor.grab().save(QDir(folder).filePath(QStringLiteral("mail-rule-editor-%1.png").arg(suffix)));
        editor.hide();

        Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
        ChangePasswordWidget password(agent, &window);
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
    }
    return 0;
}
