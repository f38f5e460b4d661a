#include "Logging/LoggerRegistry.h"
#include "Logging/QDebugMessageHandler.h"
#include "Utils/Version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrune LTD"));
    QCoreApplication::setApplicationName(QStringLiteral("TolvaneRunner"));
    QCoreApplication::setApplicationVersion(Kestrune::applicationVersion());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Maerlune companion tool: packs and sends the client's logs"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);

    const QString dataDir = QDir::homePath() + QStringLiteral("/.Maerlune/");
    QDir().mkpath(dataDir);
    auto* registry = Kestrune::LoggerRegistry::instance();
    registry->setLevel(Kestrune::LoggerLevel::info);
    registry->registerLogger(std::string()); // console until the log folder is known
    QDebugMessageHandler::installMessageHandler();
    return 0;
}
