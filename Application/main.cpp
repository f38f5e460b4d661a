#include "AV/WebRtc/WebRtcVideoPlatform.h"
#include "Agent/Connection/DesktopSecrets.h"
#include "Agent/DatabaseDir.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "CommandLineOptions.h"
#include "Conference/WindowNative/ConferenceMediaInstall.h"
#include "CrashHandler/CrashHandler.h"
#include "CrashHandler/CrashReport.h"
#include "Logging/LoggerRegistry.h"
#include "Logging/QDebugMessageHandler.h"
#include "Shell/Application.h"
#include "ShellUi/QmlRegistration.h"
#include "SpellcheckManager.h"
#include "Startup/Startup.h"
#include "Startup/StartupSteps.h"
#include "Startup/StartupTiming.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/Version.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QNetworkProxyFactory>
#include <QSettings>
#include <QSharedPointer>
#include <QSplashScreen>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QThread>
#include <QTimer>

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
    auto* registry = Kestrune::LoggerRegistry::instance();
    registry->setLevel(Kestrune::LoggerLevel::info);
    // The console shows what needs attention; the log files keep the detail.
    registry->setConsoleLevel(Kestrune::LoggerLevel::warning);
    registry->setPath(DATABASE_DIR);
    registry->registerLogger(std::string("environment"));
    registry->registerLogger(std::string("database"));
    QDebugMessageHandler::installMessageHandler();
}

void setIdentity()
{
    QCoreApplication::setApplicationVersion(Kestrune::applicationVersion());
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrune LTD"));
    QCoreApplication::setApplicationName(QStringLiteral("Maerlune"));
    QGuiApplication::setDesktopFileName(QStringLiteral("maerlune"));
}

void setNetworkDefaults()
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::AutoVerifyPeer);
    QSslConfiguration::setDefaultConfiguration(tls);
    qInfo().noquote() << "OpenSSL Version (Build):  " + QSslSocket::sslLibraryBuildVersionString();
    qInfo().noquote() << "OpenSSL Version (Runtime):" + QSslSocket::sslLibraryVersionString();
    QNetworkProxyFactory::setUseSystemConfiguration(false);
}

} // namespace

int main(int argc, char* argv[])
{
    StartupTiming::mark("main");
    // Set in the environment, so before any thread starts (setenv races with other threads' getenv).
    StartupSteps::useScriptInterpreter();
    // Cameras, screens and the frame conversions of call video come from the WebRTC library.
    AV::installWebRtcVideoPlatform();
    // The conference window's media: the WebRTC engine over PulseAudio.
    ConferenceMedia::installConferenceMedia();
    // The preparation before the application object: without the UTF-8 codec it is skipped.
    bool dataFolderReady = true;
    QString settingsFile;
    if (StartupSteps::setLocaleCodec()) {
        // The data folder is made before the settings and the logs need it; the user hears
        // of a failure once a message box can be shown.
        // The user's data is the user's alone (also a folder that an earlier release made open).
        dataFolderReady = AppUtils::FileSystem::makeOwnerOnlyFolder(DATABASE_DIR);
        const auto settings = QSharedPointer<QSettings>::create(
            QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kestrune LTD"), QStringLiteral("Maerlune"));
        settingsFile = settings->fileName();
        GuiApplicationSettings::instance()->installApplicationSettings(settings);
        if (GuiApplicationSettings::instance()->value(QStringLiteral("HighDpiScaling"), true).toBool()) {
            QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
            QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
        }
        StartupSteps::registerCoreResources();
    }
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);

    // The identity names the single-instance lock, so it is set before the application object.
    setIdentity();
    StartupSteps::makeUserFoldersPrivate(settingsFile);

    // --version and --help need no display and no single-instance lock.
    if (onlyAsksForInformation(argc, argv)) {
        QCoreApplication app(argc, argv);
        CommandLineOptions::instance()->setProcess(app);
        return 0;
    }

    QStringList restartArguments;
    int exitCode = 0;
    {
        Application app(argc, argv);
        StartupTiming::mark("object");
        QApplication::setQuitOnLastWindowClosed(false);
        setUpLogging();
        CrashHandler::setCallback(CrashReport::callback());
        QThread::currentThread()->setObjectName(QStringLiteral("MainThread"));
        if (!QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/plugins")))
            qCritical() << "Create plugins directory failed!";

        // Help, version and bad options end the process here, before any hand-over.
        CommandLineOptions::instance()->setProcess(app);

        Startup startup(app);
        startup.listenForSecondStarts();
        if (startup.forwardIfSecondary())
            return 0;
        StartupTiming::mark("application");
        // The accounts' passwords come from the desktop's secret store: the connection to it
        // is made on a worker while the look, the QML types and the splash screen are set up.
        DesktopSecrets::prepare();
        // The first image read loads Qt's image format plug-ins: the icon is read on a worker too.
        StartupSteps::readApplicationIcon();

        if (!dataFolderReady)
            StartupSteps::reportDataFolderFailure(DATABASE_DIR);
        setNetworkDefaults();

        // Look and language.
        StartupSteps::loadFonts();
        StartupSteps::applyTheme();
        StartupTiming::mark("look");
        StartupSteps::setApplicationIcon();
        qmlRegistration();
        StartupTiming::mark("qml");
        StartupSteps::setLanguage();
        StartupTiming::mark("language");
        StartupSteps::setDevicePixelRatio();
        const std::unique_ptr<QSplashScreen> splash = StartupSteps::showSplash();
        StartupTiming::mark("splash");

        StartupSteps::openLocalStores();
        CrashReport::followCurrentAccount();
        // The module plug-ins every account agent holds, registered before any agent starts.
        StartupSteps::registerAccountModules();

        // The spelling service; its dictionary takes a good part of a second to load and loads
        // when a text box first checks spelling, not during the start.
        SpellcheckManager::instance();
        if (startup.openWindows(DATABASE_DIR, splash.get()) != 0)
            return CrashHandler::quitWasSignalled() ? 0 : 1;
        StartupTiming::mark("shown");
        StartupSteps::connectShutdown();
        // A quit signal during the start ended only the loops that ran then; the main loop
        // would reset it: the orderly end runs once the loop starts.
        if (CrashHandler::quitWasSignalled())
            QTimer::singleShot(0, &app, [] { CrashHandler::runQuitRequest(); });
        exitCode = QApplication::exec();
        if (startup.restartRequested())
            restartArguments = QCoreApplication::arguments();
    }
    // The old application object has let go of the single-instance lock by now, so the
    // fresh process becomes the running instance.
    if (!restartArguments.isEmpty())
        Startup::startAgain(restartArguments);
    return exitCode;
}
