#include "ApplicationArguments.h"
#include "Jobs.h"
#include "ToolResources.h"

#include "Agent/AgentManager.h"
#include "Agent/DatabaseDir.h"
#include "Logging/LoggerRegistry.h"
#include "Settings/ApplicationSettings.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/LanguageManager.h"
#include "Utils/SimpleFileIterator.h"
#include "Utils/Version.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QApplication>
#include <QDebug>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLocale>
#include <QSettings>
#include <QSqlDatabase>

namespace {

/// The meta types that queued signals of the core library carry.
void registerClasses()
{
    qRegisterMetaType<QSharedPointer<XIMSSConnectionInfo>>("QSharedPointer<XIMSSConnectionInfo>");
    qRegisterMetaType<QSqlDatabase>("QSqlDatabase");
}

/// A value of the client's own settings store, read before the application object exists.
QVariant clientSetting(const QString& key, const QVariant& fallback)
{
    QSettings client(QStringLiteral("Kestrune LTD"), QStringLiteral("Maerlune"));
    return client.value(key, fallback);
}

void loadFonts()
{
    qDebug() << "Initializing fonts...";
    LibFontAwesome::InitializeResources();
    const QString folder = QStringLiteral(":/Resources/fonts");
    if (!QFileInfo(folder).isDir()) {
        return; // the bundle carries no fonts of its own: the system's serve
    }
    SimpleFileIterator walker(folder, [](const QFileInfo& file) {
        const int id = QFontDatabase::addApplicationFont(file.filePath());
        if (id < 0) {
            qDebug().noquote() << QStringLiteral("\tFail {filename: %1}").arg(file.fileName());
            return;
        }
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        qDebug().noquote()
            << QStringLiteral("\tSuccess {filename: %1, family: %2}").arg(file.fileName(), families.value(0));
    });
    walker.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    // The client's look: its high-DPI choice and its colour theme.
    const bool highDpi = clientSetting(QStringLiteral("HighDpiScaling"), true).toBool();
    const int theme = clientSetting(QStringLiteral("SettingsWidget/Style"), 0).toInt();
    if (highDpi) {
        QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
        QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    }
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);

    QApplication app(argc, argv);
    QApplication::setApplicationVersion(Kestrune::applicationVersion());
    QApplication::setOrganizationName(QStringLiteral("Kestrune LTD"));
    QApplication::setApplicationName(QStringLiteral("TolvaneRunner"));
    initTolvaneRunnerResources();

    auto* registry = Kestrune::LoggerRegistry::instance();
    registry->setLevel(Kestrune::LoggerLevel::info);
    registry->setPath(DATABASE_DIR);
    registerClasses();

    const ApplicationArguments arguments = ApplicationArguments::parseArguments(app);

    if (arguments.locale().isEmpty()) {
        LanguageManager::instance().setCurrentLanguage(QLocale::system());
    } else {
        LanguageManager::instance().setCurrentLanguage(arguments.locale());
    }
    loadFonts();

    // Started by a demo client: the same loopback server, trusted the same way.
    const QString untrusted = Jobs::trustDemoServer(arguments);
    if (!untrusted.isEmpty()) {
        qCritical().noquote() << untrusted;
        return 1;
    }

    // The account registry loads the auditor plug-in from the "plugins" folder when it is made.
    AgentManager* accounts = AgentManager::instance();
    ApplicationSettings::instance()->installApplicationSettings(
        QSharedPointer<QSettings>::create(QStringLiteral("Kestrune LTD"), QStringLiteral("TolvaneRunner")));

    ThemeManager::registerResources();
    ThemeManager* themes = ThemeManager::instance();
    themes->setCurrentTheme(theme >= 0 && theme < themes->themes().size() ? theme : 0);
    app.setStyleSheet(themes->applyTheme(QStringLiteral(":/Resources/stylesheet/style.css")));

    switch (Jobs::select(arguments)) {
    case Jobs::Kind::ServerRewrite:
        return Jobs::rewriteServerName(arguments);
    case Jobs::Kind::ContactsConversion:
        return Jobs::convertContacts(arguments);
    case Jobs::Kind::Report:
        return Jobs::sendReport(arguments, accounts->getAuditor());
    case Jobs::Kind::AccountEntry:
        return Jobs::enterAccount(arguments);
    case Jobs::Kind::None:
        break;
    }
    qWarning().noquote() << "Nothing to do: give a log folder, a server rewrite or an account (see --help).";
    return 1;
}
