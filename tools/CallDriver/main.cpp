// The headless call driver: one account's real calls client without windows, driven by a
// script on standard input (see CallDriver.h). The end-to-end tests start two of them.
//
//   CallDriver --port P --login alice [--microphone NAME] [--speaker NAME] [--domain D]
//
// The password comes from the environment variable CALL_DRIVER_PASSWORD (never from the
// command line, which other users of the machine can read).

#include "CallDriver.h"

#include "AV/WebRtc/WebRtcVideoPlatform.h"

#include "Types/Calls/ClientCodecs.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStandardPaths>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    AV::installWebRtcVideoPlatform();
    QCoreApplication::setApplicationName(QStringLiteral("CallDriver"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Headless calls client driven by a script."));
    parser.addHelpOption();
    const QCommandLineOption portOption(
        QStringLiteral("port"), QStringLiteral("The server's port."), QStringLiteral("port"));
    const QCommandLineOption hostOption(QStringLiteral("host"), QStringLiteral("The server's address."),
        QStringLiteral("host"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption loginOption(
        QStringLiteral("login"), QStringLiteral("The account."), QStringLiteral("login"));
    const QCommandLineOption domainOption(QStringLiteral("domain"), QStringLiteral("The account's domain."),
        QStringLiteral("domain"), QStringLiteral("example.test"));
    const QCommandLineOption microphoneOption(QStringLiteral("microphone"),
        QStringLiteral("The microphone's device name, or default."), QStringLiteral("name"), QStringLiteral("default"));
    const QCommandLineOption speakerOption(QStringLiteral("speaker"),
        QStringLiteral("The speaker's device name, or default."), QStringLiteral("name"), QStringLiteral("default"));
    parser.addOptions({ portOption, hostOption, loginOption, domainOption, microphoneOption, speakerOption });
    parser.process(app);

    CallDriver::Options options;
    options.host = parser.value(hostOption);
    options.port = quint16(parser.value(portOption).toUInt());
    options.login = parser.value(loginOption);
    options.domain = parser.value(domainOption);
    options.password = qEnvironmentVariable("CALL_DRIVER_PASSWORD");
    options.microphone = parser.value(microphoneOption);
    options.speaker = parser.value(speakerOption);
    options.databaseDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (options.port == 0 || options.login.isEmpty()) {
        CallDriver::say(QStringLiteral("ERROR --port and --login are needed"));
        return 2;
    }

    // The codecs the client offers, as the calls UI registers them at start-up.
    ClientCodecs::registerOnce();
    CallDriver driver(options);
    if (!driver.start()) {
        return 1;
    }
    return app.exec();
}
