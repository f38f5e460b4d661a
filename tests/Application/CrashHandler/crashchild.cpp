// A small program that installs the crash handler as the client does and then crashes for
// real, waits for a signal, or aborts, as its first argument asks.

#include "Application/CrashHandler/CrashHandler.h"
#include "Application/CrashHandler/CrashReport.h"
#include "Logging/LoggerRegistry.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QCoreApplication>
#include <QSharedPointer>
#include <QTimer>

#include <cstdio>
#include <stdexcept>

namespace {

// A real fault: in a sanitizer build, the undefined-behaviour checks would stop the child at
// this write before it faults, and the crash handler would never see it.
[[gnu::noinline]] __attribute__((no_sanitize("undefined"))) void writeThroughNull(volatile int* pointer)
{
    *pointer = 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString mode = app.arguments().value(1);
    Kestrune::LoggerRegistry::instance()->setPath(qEnvironmentVariable("MAERLUNE_LOG_DIR"));
    CrashHandler::setCallback(CrashReport::callback());

    if (!mode.startsWith(QLatin1String("noaccount"))) {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setServer(QStringLiteral("mail.example"));
        info->setRemotePort(11024);
        info->setLogin(QStringLiteral("anna"));
        info->setSSL(mode.endsWith(QLatin1String("tls")));
        CrashReport::prepareFor(info);
    }

    if (mode.endsWith(QLatin1String("wait"))) {
        QTimer::singleShot(0, [] {
            std::puts("ready");
            std::fflush(stdout);
        });
        return app.exec();
    }
    if (mode.contains(QLatin1String("throw"))) {
        throw std::runtime_error("left uncaught");
    }
    writeThroughNull(nullptr);
    return 0;
}
