/*
 * Builds the companion tool's command line from an account's connection data and hands it to
 * CrashHandler ahead of time. followCurrentAccount connects to the accounts manager, each change
 * runs prepareFor, and that passes the result of command() on to setReportCommand. The function
 * returned by callback() only launches what was prepared last.
 */
#include "Application/CrashHandler/CrashReport.h"

#include "Agent/AgentManager.h"
#include "Agent/DatabaseDir.h"
#include "Agent/XIMSSAgent.h"
#include "Application/CommandLineOptions.h"
#include "Application/CrashHandler/ReportType.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Utils/LanguageManager.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace CrashReport {

QStringList command(const QSharedPointer<XIMSSConnectionInfo>& info, bool flatpak, const QString& language,
    const QString& databaseDir, const QString& programFolder, Kestrune::ReportType type)
{
    if (info.isNull()) {
        return {};
    }
    QStringList result;
    if (flatpak) {
        result << QStringLiteral("flatpak-spawn") << QStringLiteral("TolvaneRunner");
    } else {
        result << QStringLiteral("%1/TolvaneRunner").arg(programFolder);
    }
    // Each option and each value is its own list entry and reaches the tool unsplit, so a folder
    // with spaces needs no quoting. Server mail.example.org with port 993 becomes the single entry
    // "mail.example.org:993".
    result << QStringLiteral("-l") << databaseDir << QStringLiteral("--locale") << language
           << QStringLiteral("--domain")
           << QStringLiteral("%1:%2").arg(info->getServer(), QString::number(info->getRemotePort()))
           << QStringLiteral("--login") << info->getLogin() << QStringLiteral("--type") << Kestrune::toQString(type);
    if (info->getSSL()) {
        result << QStringLiteral("--ssl");
    }
    // A demo client's tool reaches the same loopback server and needs its authority too.
    const QString demo = CommandLineOptions::instance()->demoFile();
    if (!demo.isEmpty()) {
        result << QStringLiteral("--demo") << demo;
    }
    return result;
}

void prepareFor(const QSharedPointer<XIMSSConnectionInfo>& info)
{
    const bool flatpak = CommandLineOptions::instance()->isSet(CommandLineOptions::flatpak);
    QStringList line = command(info, flatpak, LanguageManager::instance().currentLanguage(), DATABASE_DIR,
        QCoreApplication::applicationDirPath());
    // The line is empty only for a null info; clearing the command then keeps a crash from
    // reporting under the previous account.
    if (line.isEmpty()) {
        CrashHandler::setReportCommand(QString(), {});
        return;
    }
    // Splits the line for setReportCommand. Under Flatpak the program is flatpak-spawn, and
    // TolvaneRunner stays behind as its first argument.
    QString program = line.takeFirst();
    if (flatpak) {
        // The crash path cannot search PATH safely: it gets the full path now.
        const QString found = QStandardPaths::findExecutable(program);
        if (!found.isEmpty()) {
            program = found;
        }
    }
    CrashHandler::setReportCommand(program, line);
}

void followCurrentAccount()
{
    auto* manager = AgentManager::instance();
    const auto refresh = [manager] {
        // Without a current agent a null info is passed on, which clears the command.
        Kestrune::Environment::XIMSSAgent* agent = manager->getCurrentAgent();
        prepareFor(agent ? agent->getConnectionInfo() : QSharedPointer<XIMSSConnectionInfo>());
    };
    QObject::connect(manager, &AgentManager::currentAgentChanged, manager, refresh);
    QObject::connect(manager, &AgentManager::agentAdded, manager, refresh);
    // The signals report later changes only; this call covers an account that is already current.
    refresh();
}

CrashCallback callback()
{
    // The command is looked up when the crash happens, so the callback can be registered before
    // any command is prepared.
    return [] { CrashHandler::launchReportCommand(); };
}

} // namespace CrashReport
