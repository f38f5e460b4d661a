// The long crash-consistency rounds of the modules beside mail (their CI tests run short
// ones): per module and scenario, the harness table's line (rounds, kills, lost, applied
// twice, side effects twice, stuck, stale, hangs, notices), and beside it the floor: the
// median time of an undisturbed round from the same start against the median of the
// disturbed ones, and below it the line of those undisturbed rounds (", no kill"). The counts
// are what matter; they must all be 0.
//
//     bench_modulecrash [scale] [module...]
//
// The modules after the scale ("contacts", "mail rules", "storage", "calendar", "tasks") choose the
// scenarios whose names begin with one of them, so that long runs can go side by side in separate
// processes; a whole scenario name chooses that one; without, every scenario runs.
// scale 1: per module (contacts, mail rules, storage, calendar, tasks), 10 rounds of contacts, mail rules and calendar
// replayed with no kill (every notice counts there too), 50 rounds with the session restored, 25 with a
// new session after each kill, 10 each of the answer held back 3 s and the client killed after
// 1 s (contacts: save, removal; mail rules and storage: rename, removal; calendar: publish, cancel; tasks:
// publish, decline), for tasks 10 whose offline storing is killed first, and per module 10 whose
// server, a program of its own, is killed (SIGKILL) 4 times under one client run and started
// again on its port and kept state; 0.1 for a try. Run
// it under cmake/run-with-secret-service.sh (the drivers keep their sessions in the desktop's secret store).

#include "../../tests/Forms/Tasks/Crash/TaskCrashHarness.h"
#include "../../tests/MailCommands/MailRules/Crash/RuleCrashHarness.h"
#include "../../tests/Management/Calendar/Crash/CalendarCrashHarness.h"
#include "../../tests/Management/Contacts/Crash/ContactCrashHarness.h"
#include "../../tests/Management/Storage/Crash/StorageCrashHarness.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

const QByteArray Fixture = R"({
    "server": { "domain": "example.test" },
    "accounts": [
        { "login": "alice", "password": "alice-password", "realName": "Alice Example" },
        { "login": "bob", "password": "bob-password", "realName": "Bob Example" }
    ]
})";

qint64 median(QVector<qint64> values)
{
    if (values.isEmpty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const double scale = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 1.0;
    QStringList modules;
    for (int i = 2; i < argc; ++i) {
        modules << QString::fromLocal8Bit(argv[i]);
    }
    const auto chosen = [&modules](const QString& scenario) {
        return modules.isEmpty() || std::any_of(modules.cbegin(), modules.cend(), [&scenario](const QString& module) {
            return scenario == module || scenario.startsWith(module + QLatin1Char(','));
        });
    };
    const auto rounds = [scale](int full) { return std::max(1, int(full * scale + 0.5)); };
    XimssTest::XimssTestServer server;
    if (!server.loadFixtureJson(Fixture) || !server.listen()) {
        qCritical("The test server did not start");
        return 2;
    }
    QTextStream out(stdout);
    out << CrashTest::Tally::header() << " floor: median undisturbed round ms | median disturbed round ms |\n";
    out << "|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    out.flush();
    ContactCrash::Harness contacts(server, QStringLiteral(CONTACT_CRASH_DRIVER));
    RuleCrash::Harness rules(server, QStringLiteral(RULE_CRASH_DRIVER));
    using RoundOf = std::function<CrashTest::Tally(const CrashTest::Round&)>;
    const RoundOf contactRound = [&contacts](const CrashTest::Round& how) { return contacts.round(how); };
    const RoundOf ruleRound = [&rules](const CrashTest::Round& how) { return rules.round(how); };
    StorageCrash::Harness storage(server, QStringLiteral(STORAGE_CRASH_DRIVER));
    const RoundOf storageRound = [&storage](const CrashTest::Round& how) { return storage.round(how); };
    CalendarCrash::Harness calendar(server, QStringLiteral(CALENDAR_CRASH_DRIVER));
    const RoundOf calendarRound = [&calendar](const CrashTest::Round& how) { return calendar.round(how); };
    TaskCrash::Harness tasks(server, QStringLiteral(TASK_CRASH_DRIVER));
    const RoundOf taskRound = [&tasks](const CrashTest::Round& how) { return tasks.round(how); };
    struct Scenario
    {
        QString name;
        RoundOf round;
        int rounds;
        int kills;
        bool newSessions;
        QString delayedTag;
        int queueKill = 0;
        int serverKills = 0;
    };
    const QVector<Scenario> scenarios {
        { QStringLiteral("contacts, no kill"), contactRound, rounds(10), 0, false, QString() },
        { QStringLiteral("contacts, session restored"), contactRound, rounds(50), 4, false, QString() },
        { QStringLiteral("contacts, new sessions"), contactRound, rounds(25), 4, true, QString() },
        { QStringLiteral("contacts, save answered 3 s late, killed after 1 s"), contactRound, rounds(10), 0, false,
            QStringLiteral("contactAppend") },
        { QStringLiteral("contacts, removal answered 3 s late, killed after 1 s"), contactRound, rounds(10), 0, false,
            QStringLiteral("messageRemove") },
        { QStringLiteral("mail rules, no kill"), ruleRound, rounds(10), 0, false, QString() },
        { QStringLiteral("mail rules, session restored"), ruleRound, rounds(50), 4, false, QString() },
        { QStringLiteral("mail rules, new sessions"), ruleRound, rounds(25), 4, true, QString() },
        { QStringLiteral("mail rules, rename answered 3 s late, killed after 1 s"), ruleRound, rounds(10), 0, false,
            QStringLiteral("ruleRename") },
        { QStringLiteral("mail rules, removal answered 3 s late, killed after 1 s"), ruleRound, rounds(10), 0, false,
            QStringLiteral("ruleRemove") },
        { QStringLiteral("storage, session restored"), storageRound, rounds(50), 4, false, QString() },
        { QStringLiteral("storage, new sessions"), storageRound, rounds(25), 4, true, QString() },
        { QStringLiteral("storage, rename answered 3 s late, killed after 1 s"), storageRound, rounds(10), 0, false,
            QStringLiteral("fileRename") },
        { QStringLiteral("storage, removal answered 3 s late, killed after 1 s"), storageRound, rounds(10), 0, false,
            QStringLiteral("fileRemove") },
        { QStringLiteral("calendar, no kill"), calendarRound, rounds(10), 0, false, QString() },
        { QStringLiteral("calendar, session restored"), calendarRound, rounds(50), 4, false, QString() },
        { QStringLiteral("calendar, new sessions"), calendarRound, rounds(25), 4, true, QString() },
        { QStringLiteral("calendar, publish answered 3 s late, killed after 1 s"), calendarRound, rounds(10), 0, false,
            QStringLiteral("calendarPublish") },
        { QStringLiteral("calendar, cancel answered 3 s late, killed after 1 s"), calendarRound, rounds(10), 0, false,
            QStringLiteral("calendarCancel") },
        { QStringLiteral("tasks, session restored"), taskRound, rounds(50), 4, false, QString() },
        { QStringLiteral("tasks, new sessions"), taskRound, rounds(25), 4, true, QString() },
        { QStringLiteral("tasks, publish answered 3 s late, killed after 1 s"), taskRound, rounds(10), 0, false,
            QStringLiteral("calendarPublish") },
        { QStringLiteral("tasks, decline answered 3 s late, killed after 1 s"), taskRound, rounds(10), 0, false,
            QStringLiteral("calendarDecline") },
        { QStringLiteral("tasks, storing killed at 37, then 4 kills"), taskRound, rounds(10), 4, false, QString(), 37 },
        // The server itself killed (SIGKILL) under one client run and started again on its kept state.
        { QStringLiteral("contacts, server program killed"), contactRound, rounds(10), 0, false, QString(), 0, 4 },
        { QStringLiteral("mail rules, server program killed"), ruleRound, rounds(10), 0, false, QString(), 0, 4 },
        { QStringLiteral("storage, server program killed"), storageRound, rounds(10), 0, false, QString(), 0, 4 },
        { QStringLiteral("calendar, server program killed"), calendarRound, rounds(10), 0, false, QString(), 0, 4 },
        { QStringLiteral("tasks, server program killed"), taskRound, rounds(10), 0, false, QString(), 0, 4 },
    };
    bool clean = true;
    quint32 seed = 1;
    for (const Scenario& scenario : scenarios) {
        if (!chosen(scenario.name)) {
            continue;
        }
        CrashTest::Tally total;
        /// The floor's rounds: the same plan with no kill, which must end as clean.
        CrashTest::Tally quietTotal;
        QVector<qint64> disturbed;
        QVector<qint64> floor;
        for (int round = 0; round < scenario.rounds; ++round) {
            CrashTest::Round how;
            how.seed = seed++;
            how.kills = scenario.kills;
            how.newSessions = scenario.newSessions;
            how.delayedTag = scenario.delayedTag;
            how.queueKill = scenario.queueKill;
            how.serverKills = scenario.serverKills;
            QElapsedTimer timer;
            timer.start();
            const CrashTest::Tally tally = scenario.round(how);
            disturbed << timer.elapsed();
            total.add(tally);
            for (const QString& problem : tally.problems) {
                out << "  round " << round << ": " << problem << '\n';
            }
            if (round % 5 == 0) {
                // The floor: the same plan from the same start, replayed with nothing done to it.
                CrashTest::Round quiet;
                quiet.seed = how.seed;
                quiet.kills = 0;
                timer.restart();
                const CrashTest::Tally undisturbed = scenario.round(quiet);
                floor << timer.elapsed();
                quietTotal.add(undisturbed);
                for (const QString& problem : undisturbed.problems) {
                    out << "  round " << round << ", no kill: " << problem << '\n';
                }
            }
            out.flush();
        }
        clean = clean && total.clean() && quietTotal.clean();
        out << total.row(scenario.name) << ' ' << median(floor) << " | " << median(disturbed) << " |\n";
        out << quietTotal.row(scenario.name + QStringLiteral(", no kill")) << " | |\n";
        out.flush();
    }
    return clean ? 0 : 1;
}
