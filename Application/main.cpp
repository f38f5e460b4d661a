#include "CommandLineOptions.h"
#include "CoreForm.h"
#include "CrashHandler/CrashReport.h"
#include "Logging/LoggerRegistry.h"
#include "Logging/QDebugMessageHandler.h"
#include "Mail/MailManager.h"
#include "Settings/GuiApplicationSettings.h"
#include "Utils/Version.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QSharedPointer>

#include <memory>

namespace {

bool onlyAsksForInformation(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--version" || argument == "-v" || argument == "--help" || argument == "-h"
            || argument == "--help-all") {
            return true;
        }
    }
    return false;
}

void setUpLogging()
{
    const QString dataDir = QDir::homePath() + QStringLiteral("/.Maerlune/");
    QDir().mkpath(dataDir);
    auto* registry = Kestrune::LoggerRegistry::instance();
    registry->setLevel(Kestrune::LoggerLevel::info);
    registry->setPath(dataDir);
    registry->registerLogger(std::string("environment"));
    registry->registerLogger(std::string("database"));
    QDebugMessageHandler::installMessageHandler();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrune LTD"));
    QCoreApplication::setApplicationName(QStringLiteral("Maerlune"));
    QCoreApplication::setApplicationVersion(Kestrune::applicationVersion());

    // --version and --help need no display.
    std::unique_ptr<QCoreApplication> app;
    if (onlyAsksForInformation(argc, argv)) {
        app = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        app = std::make_unique<QApplication>(argc, argv);
    }

    // Help, version and bad options end the process here.
    CommandLineOptions::instance()->setProcess(*app);

    GuiApplicationSettings::instance()->installApplicationSettings(
        QSharedPointer<QSettings>::create(QSettings::NativeFormat, QSettings::UserScope,
            QCoreApplication::organizationName(), QCoreApplication::applicationName()));
    setUpLogging();
    CrashHandler::setCallback(CrashReport::callback());
    CrashReport::followCurrentAccount();
    // The module plug-ins every account agent holds, registered before any agent starts.
    MailManager::registerPlugin();
    if (!qobject_cast<QApplication*>(app.get())) {
        return 0;
    }
    CoreForm::instance();
    return app->exec();
}
