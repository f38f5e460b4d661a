#pragma once

// What the headless crash drivers share (the programs a crash-consistency test starts, kills
// with SIGKILL at random moments and starts again): their common command line, the report
// lines written one write each (the test reads whole lines while they are written, and a kill
// leaves no half-buffered line behind), and the kill point of the offline journal.
//
//   <driver> --port P --dir D --mode M [--report FILE] [--kill-at N]
//
// --kill-at N raises SIGKILL at the N-th change journalled, between its object write and its
// journal row (inside their one transaction). A driver ends its run with the line "EXITED".
// Its logs go to "logs/" in D.

#include "Agent/AgentManager.h"
#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Agent/XIMSSAgent.h"
#include "Database/NotificationError.h"
#include "Database/OfflineChangeReplay.h"
#include "Logging/LoggerRegistry.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QString>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <unistd.h>

namespace CrashDriver {

inline int& reportDescriptor()
{
    static int descriptor = STDOUT_FILENO;
    return descriptor;
}

/// Writes @p line to the report in one write.
inline void say(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    [[maybe_unused]] const ssize_t written = ::write(reportDescriptor(), bytes.constData(), size_t(bytes.size()));
}

/// The report line of a notice of the client to the user: "TOLD <header>: <text>".
inline void told(const NotificationError& notice)
{
    say(QStringLiteral("TOLD ") + notice.header() + QStringLiteral(": ") + notice.text());
}

/// Runs @p check every 100 ms while @p owner lives.
inline void every100ms(QObject* owner, std::function<void()> check)
{
    auto* tick = new QTimer(owner);
    QObject::connect(tick, &QTimer::timeout, owner, std::move(check));
    tick->start(100);
}

/// The common command line of a driver.
struct Options
{
    quint16 port = 0;
    QString dir;
    QString mode;
    int killAt = 0;
    QStringList extra; ///< the values of the driver's own options, in the order given
};

/// Reads the common options (and @p own, whose values land in Options::extra), opens the
/// report, and arms the kill point when --kill-at is given.
inline Options start(QCoreApplication& app, const QList<QCommandLineOption>& own = {})
{
    QCommandLineParser parser;
    const QCommandLineOption port(
        QStringLiteral("port"), QStringLiteral("The test server's port."), QStringLiteral("port"));
    const QCommandLineOption dir(QStringLiteral("dir"), QStringLiteral("The client's folder."), QStringLiteral("dir"));
    const QCommandLineOption mode(QStringLiteral("mode"), QStringLiteral("What the run does."), QStringLiteral("mode"));
    const QCommandLineOption report(
        QStringLiteral("report"), QStringLiteral("The file for the lines."), QStringLiteral("file"));
    const QCommandLineOption kill(QStringLiteral("kill-at"),
        QStringLiteral("Killed at the N-th change between its object and its journal row."), QStringLiteral("n"));
    parser.addOptions({ port, dir, mode, report, kill });
    parser.addOptions(own);
    parser.process(app);
    Options options;
    options.port = quint16(parser.value(port).toUInt());
    options.dir = parser.value(dir);
    options.mode = parser.value(mode);
    options.killAt = parser.value(kill).toInt();
    for (const QCommandLineOption& option : own) {
        options.extra << parser.value(option);
    }
    // The run's logs go with the client's files ("logs" in its folder), which a failed round
    // keeps; before, every driver of a test wrote the one network log beside the program, and
    // the module's own records went nowhere.
    Kestrune::LoggerRegistry::instance()->setPath(
        QDir(options.dir).filePath(QStringLiteral("logs")) + QLatin1Char('/'));
    if (parser.isSet(report)) {
        const int descriptor
            = ::open(QFile::encodeName(parser.value(report)).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (descriptor >= 0) {
            reportDescriptor() = descriptor;
        }
    }
    if (options.killAt > 0) {
        // Every journalled change passes the kill point once, on the thread that writes it.
        OfflineJournal::setKillPoint([killAt = options.killAt, passed = std::make_shared<std::atomic_int>(0)]() {
            if (++*passed == killAt) {
                ::raise(SIGKILL);
            }
        });
    }
    return options;
}

/// alice's account in the driver's folder: the accounts database, the registry of module
/// databases there, and her agent (not signed in) on the test server's port.
class Account
{
public:
    explicit Account(const Options& options)
    {
        m_accounts = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("accounts"));
        m_accounts.setDatabaseName(QDir(options.dir).filePath(QStringLiteral("accounts.db")));
        m_ok = m_accounts.open() && AgentConnectionDbProvider(m_accounts).prepare()
            && AgentManager::instance()->init(options.dir, false);
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(
            QStringLiteral("127.0.0.1"), QStringLiteral("alice"), QStringLiteral("alice-password"), options.port);
        info->setUserName(QStringLiteral("alice@example.test"));
        info->setSSL(false);
        m_agent = std::make_unique<Kestrune::Environment::XIMSSAgent>(m_accounts, info);
        m_agent->initializeAccountData(info);
    }
    ~Account() { m_agent.reset(); }
    Account(const Account&) = delete;
    Account& operator=(const Account&) = delete;

    bool ok() const { return m_ok; }
    Kestrune::Environment::XIMSSAgent* agent() const { return m_agent.get(); }
    /// Ends the agent before the rest (its modules' threads may hold the driver's objects).
    void end() { m_agent.reset(); }

private:
    QSqlDatabase m_accounts;
    std::unique_ptr<Kestrune::Environment::XIMSSAgent> m_agent;
    bool m_ok = false;
};

/// Whether a replay has settled: idle (signed in, nothing left) for half a second of 100 ms
/// ticks, so that an answer still on its way back is not missed.
class Settling
{
public:
    bool settled(bool idle)
    {
        m_ticks = idle ? m_ticks + 1 : 0;
        return m_ticks >= 5;
    }

private:
    int m_ticks = 0;
};

/// Runs @p Driver (made from the options; start() false when its module did not start) until
/// the application quits, then says "EXITED".
template <typename Driver>
int run(QCoreApplication& app, const Options& options, const QString& module)
{
    int status = 0;
    {
        Driver driver(options);
        if (!driver.start()) {
            say(QStringLiteral("NOTICE the %1 module did not start").arg(module));
            return 2;
        }
        // A killed run keeps its log up to its last 100 ms (the loggers' own flush comes
        // every 3 s, and a kill loses what they hold).
        every100ms(&app, []() { Kestrune::LoggerRegistry::instance()->flush(); });
        status = app.exec();
    }
    say(QStringLiteral("EXITED"));
    return status;
}

} // namespace CrashDriver
