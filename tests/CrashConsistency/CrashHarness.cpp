/*
 * Drives a real mail client as a child process against an in-process XIMSS test server, kills one
 * or the other (or cuts replies) at seeded moments, and tallies what was lost, repeated or left
 * over. A scenario prepares a start state, then each round restores or rebuilds it, disturbs one
 * run, lets a later or the same run finish, and compares the result with the plan on the server
 * and with the client's SQLite store. Client and harness talk through a report file of text lines,
 * which Run turns into counters that the scenarios wait on. The scenarios share one temporary
 * folder, one server object, one port, one plan and one run counter, so they cannot overlap. The
 * server must stay alive until the checks of a round are over, because the plan check reads its
 * mailboxes directly.
 */
#include "CrashHarness.h"

#include "../Support/ScaledTimeouts.h"

#include <XimssTestServer/Fault.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include <csignal>
#include <sys/types.h>

namespace {

const QString Alice = QStringLiteral("alice");
// Has to agree with the login and domain in fixture(), and with where the client puts its store
// under HOME: verifyStore() opens exactly this file and reports a store that cannot be opened if
// it is not there.
const QString MailDbName = QStringLiteral("alice@example.test_mail.db");
const QString BigFolder = QStringLiteral("Big");

// The account's folders have to include those that verifyPlan() looks in and the one that
// syncWithKills() fills. A folder the server does not have is read as empty there, so every change
// expected in it would be counted as lost.
QByteArray fixture()
{
    return R"({
        "server": { "domain": "example.test",
                    "defaultPrefs": { "SentBox": "Sent", "DraftsBox": "Drafts", "TrashBox": "Trash",
                                      "JunkBox": "Junk", "DeleteMode": "Move To Trash" } },
        "accounts": [
            { "login": "alice", "password": "alice-password", "realName": "Alice Example",
              "mailboxes": [ { "name": "INBOX" }, { "name": "Drafts" }, { "name": "Sent" }, { "name": "Trash" },
                             { "name": "Junk" }, { "name": "Archive" }, { "name": "Saved" }, { "name": "Big" } ] },
            { "login": "bob", "password": "bob-password", "realName": "Bob Example" }
        ] })";
}

// Looks only at the part before the first blank line, or at everything when there is none, so body
// text cannot pass for a header. The match is case-sensitive, the first hit wins, and a folded
// header yields its first line only. Splitting at the line feed leaves a carriage return that
// trimmed() takes off. A header that is absent gives a null string, which callers then use as an
// ordinary key.
QString headerOf(const QByteArray& raw, const QByteArray& name)
{
    const int end = raw.indexOf("\r\n\r\n");
    const QByteArray head = end < 0 ? raw : raw.left(end);
    for (const QByteArray& line : head.split('\n')) {
        if (line.startsWith(name + ':')) {
            return QString::fromUtf8(line.mid(name.size() + 1).trimmed());
        }
    }
    return QString();
}

// Makes the target an exact copy of the files in the source. The old target goes first for two
// reasons: QFile::copy() refuses to overwrite, and a file left over from a killed run, such as a
// SQLite journal, must not end up beside a restored database. Empty directories are not carried
// over. A failure midway leaves a partial target behind.
bool copyTree(const QString& from, const QString& to)
{
    QDir(to).removeRecursively();
    if (!QDir().mkpath(to)) {
        return false;
    }
    // Hidden entries have to be included: the client keeps its store in a directory whose name
    // starts with a dot, and without this flag the snapshot would miss it.
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // The remainder keeps its leading slash, so a file "<from>/a/b" becomes "<to>/a/b". This
        // needs a source path without a trailing slash.
        const QString target = to + source.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(source, target)) {
            return false;
        }
    }
    return true;
}

/// The client's mail store, opened read-only for one look.
class Store
{
public:
    // Each instance takes a connection name of its own, because addDatabase() with a name already
    // in use replaces the existing connection. Callers must look at ok before they query; it stays
    // false when the file is missing or does not open.
    explicit Store(const QString& path)
        : m_name(QStringLiteral("crash-harness-%1").arg(++serial()))
    {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        ok = QFile::exists(path) && db.open();
    }
    ~Store()
    {
        db.close();
        // The member is itself a handle on the connection, so it has to be emptied before
        // removeDatabase(); otherwise Qt warns that the connection is still in use. For the same
        // reason any query made from db must be gone before the Store is.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    // Gives -1 when the statement fails or yields no row, which keeps a failed query apart from a
    // true count of zero. Callers that add the result to a tally clamp it with qMax() first.
    int count(const QString& sql, const QVariantList& values = {}) const
    {
        QSqlQuery query(db);
        query.prepare(sql);
        for (const QVariant& value : values) {
            query.addBindValue(value);
        }
        return query.exec() && query.next() ? query.value(0).toInt() : -1;
    }
    // Returns the first column of each row as text. A failed query gives an empty list, the same
    // as a query without rows.
    QStringList column(const QString& sql, const QVariantList& values = {}) const
    {
        QSqlQuery query(db);
        query.prepare(sql);
        for (const QVariant& value : values) {
            query.addBindValue(value);
        }
        QStringList found;
        if (query.exec()) {
            while (query.next()) {
                found << query.value(0).toString();
            }
        }
        return found;
    }

    QSqlDatabase db;
    bool ok = false;

private:
    static int& serial()
    {
        static int value = 0;
        return value;
    }
    QString m_name;
};

} // namespace

// One client process and what it printed.
struct CrashHarness::Run
{
    QProcess process;
    QFile report;
    // Holds the tail of the report that has no line end yet. The client may be caught in the
    // middle of a line: after "JOURNAL 12\nJOUR" the journal is 12 and "JOUR" waits here for the
    // rest.
    QByteArray pending;
    // Latest and first reported number of queued rows; -1 means nothing reported so far. The first
    // one is the base from which the scenarios work out the share at which they strike.
    int journal = -1;
    int firstJournal = -1;
    int rows = -1;
    bool done = false;
    bool exited = false;
    int notices = 0;
    QStringList noticeLines;

    // Takes whatever the client has added since the last call and consumes the complete lines. The
    // report is a plain file, so lines written before a SIGKILL can still be read afterwards. Both
    // DONE and a QUEUED line set done, so one condition serves the different modes; lines of other
    // kinds are dropped.
    void read()
    {
        if (report.isOpen()) {
            pending += report.readAll();
        }
        int end = 0;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            if (line.startsWith(QLatin1String("JOURNAL "))) {
                journal = line.mid(8).toInt();
                if (firstJournal < 0) {
                    firstJournal = journal;
                }
            } else if (line.startsWith(QLatin1String("ROWS "))) {
                rows = line.mid(5).toInt();
            } else if (line == QLatin1String("DONE") || line.startsWith(QLatin1String("QUEUED "))) {
                done = true;
            } else if (line == QLatin1String("EXITED")) {
                exited = true;
            } else if (line.startsWith(QLatin1String("NOTICE "))) {
                ++notices;
                noticeLines << line;
            }
        }
    }
    /// Reads until @p condition holds, the process ends or @p timeoutMs (scaled by the run's
    /// factor, as every wait of a test) pass.
    bool waitFor(const std::function<bool()>& condition, int timeoutMs)
    {
        timeoutMs = MaerluneTest::scaledTimeout(timeoutMs);
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            // The process can write its last lines and end between two polls. So they are read
            // once more and the condition decides, which means a run that ended without meeting it
            // returns false at once instead of using up the timeout.
            if (process.state() == QProcess::NotRunning) {
                read();
                return condition();
            }
            if (timer.elapsed() > timeoutMs) {
                return false;
            }
            // Serves as the poll interval: it returns after 10 ms, or earlier if the process ends,
            // and lets QProcess notice that end.
            process.waitForFinished(10);
            read();
        }
        return true;
    }
    // SIGKILL cannot be caught, so the client gets no chance to flush or close anything. Waiting
    // for the end keeps the next run from opening the store while this process still exists, and
    // the final read() picks up the last report lines.
    void kill()
    {
        // QProcess gives process id 0 when nothing is running, and kill() with 0 signals the
        // caller's whole process group, the test itself included. The check must therefore stay in
        // front of the call.
        if (process.state() != QProcess::NotRunning) {
            ::kill(pid_t(process.processId()), SIGKILL);
            process.waitForFinished(10000);
        }
        read();
    }
};

QString CrashHarness::Tally::summary(const QString& name) const
{
    // Each arg() fills the lowest-numbered placeholder still left, so the calls below must stay in
    // the order of the numbers. The last one turns milliseconds into seconds with one decimal:
    // 12340 is shown as 12.3.
    return QStringLiteral("%1: %2 round(s), %3 change(s), %4 kill(s), %5 server restart(s): %6 lost, %7 applied "
                          "twice, %8 stuck, %9 duplicate row(s), %10 stale row(s), %11 missing message(s), %12 "
                          "hang(s), %13 notice(s), %14 s")
        .arg(name)
        .arg(rounds)
        .arg(changes)
        .arg(kills)
        .arg(serverRestarts)
        .arg(lost)
        .arg(twice)
        .arg(stuck)
        .arg(duplicates)
        .arg(stale)
        .arg(missingMessages)
        .arg(hangs)
        .arg(notices)
        .arg(wallMs / 1000.0, 0, 'f', 1);
}

CrashHarness::CrashHarness(const QString& driver, std::function<void(const QString&)> log)
    : m_driver(driver)
    , m_log(std::move(log))
{
}

CrashHarness::~CrashHarness()
{
    stopServer();
}

void CrashHarness::say(const QString& line) const
{
    if (m_log) {
        m_log(line);
    }
}

// Replaces the server object. The assignment destroys any earlier server first, so the state file
// and the port are no longer held by it. A fresh start drops the saved state and loads the
// fixture; otherwise the accounts and mail have to come from the state file, so a start that is
// not fresh makes sense only while m_persistent is set.
bool CrashHarness::startServer(bool fresh)
{
    m_server = std::make_unique<XimssTest::XimssTestServer>();
    m_server->setRequestLogLimit(0);
    const QString state = m_dir.filePath(QStringLiteral("state.bin"));
    if (fresh) {
        QFile::remove(state);
        if (!m_server->loadFixtureJson(fixture())) {
            return false;
        }
    }
    QString error;
    if (m_persistent && !m_server->useStateFile(state, &error)) {
        say(QStringLiteral("state file: %1").arg(error));
        return false;
    }
    if (!m_server->listen(m_port)) {
        say(QStringLiteral("listen: %1").arg(m_server->errorString()));
        return false;
    }
    // Remembered so that the next start listens on the same port. A running client was given this
    // number on its command line and could not find the server again on another one.
    m_port = m_server->port();
    return true;
}

void CrashHarness::stopServer()
{
    m_server.reset();
}

bool CrashHarness::restartServer()
{
    stopServer();
    return startServer(false);
}

// Starts one client on the shared home folder and returns without waiting for its work. The result
// owns the process and the open report; it is null when the program could not be started. After
// the call m_runs is the number of this run, which is what the log lookup after a hang relies on.
std::unique_ptr<CrashHarness::Run> CrashHarness::startDriver(const QStringList& arguments)
{
    auto run = std::make_unique<Run>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The client finds its store through HOME, so this keeps it out of the real user's files and
    // lets successive runs continue from what the previous one left on disk.
    environment.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
    run->process.setProcessEnvironment(environment);
    // The client's own output goes to a file of the harness, one per run ("client-<n>.log"),
    // kept with the folder after a hang (runToEnd()).
    run->process.setProcessChannelMode(QProcess::MergedChannels);
    // Uses m_runs + 1 because the counter is only raised for the report path below; log and report
    // of a run thus carry the same number. Swapping the two statements would pair them wrongly.
    run->process.setStandardOutputFile(
        m_dir.filePath(QStringLiteral("client-%1.log").arg(m_runs + 1)), QIODevice::Truncate);
    const QString reportPath = m_dir.filePath(QStringLiteral("report-%1.txt").arg(++m_runs));
    QFile::remove(reportPath);
    // Creates the report empty before the client starts, so that it can be opened for reading
    // right away. The client has to write into this very file: if it put a new one in its place,
    // the handle opened here would go on reading the old one.
    QFile(reportPath).open(QIODevice::WriteOnly);
    run->report.setFileName(reportPath);
    run->report.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    run->process.start(m_driver,
        QStringList { QStringLiteral("--port"), QString::number(m_port), QStringLiteral("--report"), reportPath }
            + arguments);
    if (!run->process.waitForStarted(10000)) {
        say(QStringLiteral("cannot start %1").arg(m_driver));
        return nullptr;
    }
    return run;
}

// Runs a client that nobody disturbs and expects two signs from it: done, then exited. Each
// failure is written to the tally here, so callers only need the result to decide whether to go
// on. A process that dies before both lines arrive is counted as a hang too, without waiting for
// the timeout.
bool CrashHarness::runToEnd(const QStringList& arguments, Tally& tally, const QString& what)
{
    std::unique_ptr<Run> run = startDriver(arguments);
    if (!run) {
        tally.problems << QStringLiteral("%1: the client did not start").arg(what);
        return false;
    }
    const bool done = run->waitFor([&run]() { return run->done; }, m_runTimeoutMs);
    const bool exited = done && run->waitFor([&run]() { return run->exited; }, 30000);
    countNotices(*run, tally, what);
    if (!done || !exited) {
        ++tally.hangs;
        tally.problems << QStringLiteral("%1: the client %2 (journal %3)")
                              .arg(
                                  what, done ? QStringLiteral("hung on its way out") : QStringLiteral("did not finish"))
                              .arg(run->journal);
        // Its files and logs, to look into.
        m_dir.setAutoRemove(false);
        tally.problems << QStringLiteral("the client's folder is kept: ") + m_dir.path();
        run->kill();
        tellTheEndOfTheClientsLog(m_runs);
        return false;
    }
    run->process.waitForFinished(10000);
    // The EXITED line is written while the process still exists. Waiting for its real end keeps
    // the next step from copying or opening the store too early.
    return true;
}

void CrashHarness::tellTheEndOfTheClientsLog(int run) const
{
    // The test's own folder goes with the test: what the client did last is told with the hang.
    QFile log(m_dir.filePath(QStringLiteral("client-%1.log").arg(run)));
    if (!log.open(QIODevice::ReadOnly)) {
        return;
    }
    const QList<QByteArray> lines = log.readAll().split('\n');
    // With 200 lines the loop starts at index 120; with fewer than 80 it starts at 0. Long lines
    // are cut to 400 characters.
    constexpr int Last = 80;
    say(QStringLiteral("the last lines of client run %1:").arg(run));
    for (int i = qMax(0, lines.size() - Last); i < lines.size(); ++i) {
        say(QStringLiteral("  | ") + QString::fromUtf8(lines.at(i)).left(400));
    }
}

// Adds the run's total, so it must be called once per run, after the reading that matters.
// runToEnd() does this itself; the scenarios call it only for runs they started with
// startDriver().
void CrashHarness::countNotices(const Run& run, Tally& tally, const QString& what) const
{
    // The plan expects no notice: each one the user would see is a finding of its round.
    tally.notices += run.notices;
    for (const QString& line : run.noticeLines) {
        tally.problems << QStringLiteral("%1: %2").arg(what, line);
    }
}

// Builds a start from nothing: empty client home, fresh server, seeded inbox, a plan over the
// Message-IDs found there, and one complete sync. The IDs are read back from the server because
// the plan names messages by them. The plan is also saved, since the client process reads it from
// disk while the harness checks against m_plan.
bool CrashHarness::prepareStart(int inbox, int changes, quint32 seed, Tally& tally)
{
    // syncWithKills() turns this off, so a scenario that runs after it on the same harness has to
    // turn it on again before the server starts.
    m_persistent = true;
    QDir(m_dir.filePath(QStringLiteral("home"))).removeRecursively();
    QDir(m_dir.filePath(QStringLiteral("snapshot"))).removeRecursively();
    if (!startServer(true) || !m_server->generateMessages(Alice, CrashPlan::Inbox, inbox, seed)) {
        return false;
    }
    QStringList ids;
    const auto box = m_server->mailbox(Alice, CrashPlan::Inbox); // a copy: the loop must not outlive it
    for (const auto& message : box->messages) {
        ids << headerOf(message.raw, "Message-ID");
    }
    m_plan = CrashPlan::make(ids, changes, seed);
    if (!m_plan.save(planPath())) {
        return false;
    }
    // The client reads every folder once.
    return runToEnd({ QStringLiteral("--mode"), QStringLiteral("sync") }, tally, QStringLiteral("first read"));
}

// Leaves a snapshot in which the client's journal holds the queued plan and the server has not
// seen it yet. Every round of the replay scenarios begins from that same point.
bool CrashHarness::prepareReplay(int inbox, int changes, quint32 seed, Tally& tally)
{
    // Then it queues the plan offline (it does not sign in).
    if (!prepareStart(inbox, changes, seed, tally) || !runToEnd(queueArguments(), tally, QStringLiteral("queueing"))) {
        return false;
    }
    return takeSnapshot();
}

// The plan is compared only when the last run finished. After an unfinished one, changes that are
// merely still queued would all be counted as lost. The store is checked in either case.
void CrashHarness::endRound(bool replayed, const QElapsedTimer& roundTimer, Tally& tally)
{
    if (replayed) {
        tally.roundMs << roundTimer.elapsed();
        verifyPlan(tally);
    }
    verifyStore(tally);
}

QString CrashHarness::planPath() const
{
    return m_dir.filePath(QStringLiteral("plan.json"));
}

QStringList CrashHarness::queueArguments() const
{
    return { QStringLiteral("--mode"), QStringLiteral("queue"), QStringLiteral("--plan"), planPath() };
}

// Client home and server state are saved as a pair; restoring one without the other would give a
// client and a server that disagree from the start. The server is stopped first so that nothing
// uses its state file during the copy. It stays stopped: restoreSnapshot() brings it back.
bool CrashHarness::takeSnapshot()
{
    stopServer();
    return copyTree(m_dir.filePath(QStringLiteral("home")), m_dir.filePath(QStringLiteral("snapshot/home")))
        && QFile::copy(
            m_dir.filePath(QStringLiteral("state.bin")), m_dir.filePath(QStringLiteral("snapshot/state.bin")));
}

bool CrashHarness::restoreSnapshot()
{
    stopServer();
    // QFile::copy() does not overwrite, so the state left by the previous round has to go first.
    // The snapshot's own copy needs no such step because prepareStart() removes the whole snapshot
    // folder.
    QFile::remove(m_dir.filePath(QStringLiteral("state.bin")));
    return copyTree(m_dir.filePath(QStringLiteral("snapshot/home")), m_dir.filePath(QStringLiteral("home")))
        && QFile::copy(
            m_dir.filePath(QStringLiteral("snapshot/state.bin")), m_dir.filePath(QStringLiteral("state.bin")))
        && startServer(false);
}

// Disturbs the writing of the queue itself. The client is told at which change to die, so the kill
// falls on an exact point rather than on a moment picked from outside. The same plan is then
// queued again and replayed, and verifyPlan() shows whether the interrupted change got through
// exactly once. Each round needs a new start, because a round uses up the offline state it began
// with.
CrashHarness::Tally CrashHarness::queueWithKills(int rounds, int inbox, int changes, quint32 seed)
{
    Tally tally;
    QElapsedTimer wall;
    wall.start();
    QRandomGenerator random(seed);
    const QStringList replay { QStringLiteral("--mode"), QStringLiteral("replay") };
    for (int round = 1; round <= rounds; ++round) {
        if (!prepareStart(inbox, changes, seed + quint32(round), tally)) {
            tally.problems << QStringLiteral("round %1: the start could not be prepared").arg(round);
            break;
        }
        ++tally.rounds;
        tally.changes += m_plan.changes.size();
        QElapsedTimer roundTimer;
        roundTimer.start();
        // Every change of the plan is journalled (its message is there), so each passes the
        // kill point once.
        const int killAt = 1 + int(random.bounded(quint32(m_plan.changes.size())));
        std::unique_ptr<Run> run
            = startDriver(queueArguments() + QStringList { QStringLiteral("--kill-at"), QString::number(killAt) });
        if (!run) {
            tally.problems << QStringLiteral("round %1: the client did not start").arg(round);
            break;
        }
        // Here the expected outcome is that the wait fails: the client dies at its kill point
        // before it reports done. The kill() that follows then just reads the rest of the report,
        // or ends a client that is still running.
        run->waitFor([&run]() { return run->done; }, m_runTimeoutMs);
        run->kill();
        countNotices(*run, tally, QStringLiteral("round %1: queueing killed").arg(round));
        // A client that reported done, or that ended normally, never died at the chosen change.
        // Such a round proves nothing about the kill, so it is noted and left.
        if (run->done || run->process.exitStatus() != QProcess::CrashExit) {
            tally.problems
                << QStringLiteral("round %1: the queueing was not killed at change %2").arg(round).arg(killAt);
            continue;
        }
        ++tally.kills;
        say(QStringLiteral("round %1: killed between the two writes of change %2 of %3 (journal %4)")
                .arg(round)
                .arg(killAt)
                .arg(m_plan.changes.size())
                .arg(run->journal));
        run.reset();
        // The replay runs only if queueing again finished. The timer goes in by reference and is
        // read inside endRound(), so the time covers the killed run and both later ones.
        endRound(runToEnd(queueArguments(), tally, QStringLiteral("round %1: queueing again").arg(round))
                && runToEnd(replay, tally, QStringLiteral("round %1: replay").arg(round)),
            roundTimer, tally);
    }
    stopServer();
    tally.wallMs = wall.elapsed();
    return tally;
}

// Kills the client while it sends its queue to the server, then lets a second run finish the rest.
// The danger lies in changes that the server has carried out but the client has not yet struck off
// its journal: these must not be applied again. The start is prepared once and restored for each
// round.
CrashHarness::Tally CrashHarness::replayWithKills(int rounds, int inbox, int changes, quint32 seed)
{
    Tally tally;
    QElapsedTimer wall;
    wall.start();
    if (!prepareReplay(inbox, changes, seed, tally)) {
        tally.problems << QStringLiteral("the replay could not be prepared");
        return tally;
    }
    QRandomGenerator random(seed);
    const QStringList replay { QStringLiteral("--mode"), QStringLiteral("replay") };
    for (int round = 1; round <= rounds; ++round) {
        if (!restoreSnapshot()) {
            tally.problems << QStringLiteral("round %1: cannot restore the start").arg(round);
            break;
        }
        ++tally.rounds;
        tally.changes += m_plan.changes.size();
        QElapsedTimer roundTimer;
        roundTimer.start();
        // Every m_floorEvery-th round runs undisturbed, to give a time the disturbed rounds can be
        // held against. With 5 these are rounds 5, 10 and so on; 0 turns them off, and testing for
        // that first also avoids a division by zero.
        if (m_floorEvery > 0 && round % m_floorEvery == 0) {
            if (runToEnd(replay, tally, QStringLiteral("floor round %1").arg(round))) {
                tally.floorMs << roundTimer.elapsed();
                verifyPlan(tally);
            }
            verifyStore(tally);
            continue;
        }
        // Killed once the journal is down to a random share, a random moment later.
        std::unique_ptr<Run> run = startDriver(replay);
        if (!run) {
            tally.problems << QStringLiteral("round %1: the client did not start").arg(round);
            continue;
        }
        // Both numbers are drawn before the wait, so a round takes the same two draws whether or
        // not the kill comes in time, and the sequence for later rounds does not depend on timing.
        const double share = random.generateDouble();
        const int delayMs = random.bounded(40);
        // With 40 rows at first and a share of 0.25 the wait ends once 10 or fewer are left. Until
        // the first JOURNAL line both counters are -1, and the tests on them keep that from
        // looking like a drained queue. Done is part of the condition so that a fast client does
        // not use up the timeout.
        const bool reached = run->waitFor(
            [&]() {
                return run->done
                    || (run->firstJournal > 0 && run->journal >= 0 && run->journal <= run->firstJournal * share);
            },
            m_runTimeoutMs);
        if (reached && !run->done) {
            QThread::msleep(ulong(delayMs));
            run->kill();
            ++tally.kills;
            say(QStringLiteral("round %1: killed at %2 of %3 queued rows")
                    .arg(round)
                    .arg(run->journal)
                    .arg(run->firstJournal));
        } else {
            // The client was quicker than the kill, ended by itself or timed out. It gets time to
            // leave on its own, and kill() then makes sure that no process is left on the store
            // before the next run.
            run->waitFor([&run]() { return run->exited; }, 30000);
            run->kill();
        }
        countNotices(*run, tally, QStringLiteral("round %1, killed run").arg(round));
        endRound(runToEnd(replay, tally, QStringLiteral("round %1").arg(round)), roundTimer, tally);
    }
    stopServer();
    tally.wallMs = wall.elapsed();
    return tally;
}

// Here the client is never killed on purpose: one process has to live through all the restarts and
// still finish its queue in the same run. That is why a run that stops short counts as a hang even
// though a later run could complete the work.
CrashHarness::Tally CrashHarness::replayWithServerRestarts(
    int rounds, int inbox, int changes, quint32 seed, int restartsPerRound)
{
    Tally tally;
    QElapsedTimer wall;
    wall.start();
    if (!prepareReplay(inbox, changes, seed, tally)) {
        tally.problems << QStringLiteral("the replay could not be prepared");
        return tally;
    }
    QRandomGenerator random(seed ^ 0x5eed);
    const QStringList replay { QStringLiteral("--mode"), QStringLiteral("replay") };
    for (int round = 1; round <= rounds; ++round) {
        if (!restoreSnapshot()) {
            tally.problems << QStringLiteral("round %1: cannot restore the start").arg(round);
            break;
        }
        ++tally.rounds;
        tally.changes += m_plan.changes.size();
        QElapsedTimer roundTimer;
        roundTimer.start();
        if (m_floorEvery > 0 && round % m_floorEvery == 0) {
            if (runToEnd(replay, tally, QStringLiteral("floor round %1").arg(round))) {
                tally.floorMs << roundTimer.elapsed();
                verifyPlan(tally);
            }
            verifyStore(tally);
            continue;
        }
        std::unique_ptr<Run> run = startDriver(replay);
        if (!run) {
            continue;
        }
        for (int restart = 0; restart < restartsPerRound; ++restart) {
            // Splits the queue into equal bands, one per restart, and picks a random point in
            // each, so the shares fall from one restart to the next. With 4 restarts, the second
            // one (restart = 1) and a draw of 0.5 give 1 - 1.5 / 4 = 0.625: of 40 rows, 25 are
            // left when the server goes down.
            const double share = 1.0 - (restart + random.generateDouble()) / restartsPerRound;
            const bool reached = run->waitFor(
                [&]() {
                    return run->done
                        || (run->firstJournal > 0 && run->journal >= 0 && run->journal <= run->firstJournal * share);
                },
                m_runTimeoutMs);
            if (!reached || run->done) {
                break;
            }
            QThread::msleep(ulong(random.bounded(40)));
            if (!restartServer()) {
                tally.problems << QStringLiteral("round %1: the server did not come back").arg(round);
                break;
            }
            ++tally.serverRestarts;
            say(QStringLiteral("round %1: server restarted at %2 of %3 queued rows")
                    .arg(round)
                    .arg(run->journal)
                    .arg(run->firstJournal));
        }
        const bool done = run->waitFor([&run]() { return run->done; }, m_runTimeoutMs);
        const bool exited = done && run->waitFor([&run]() { return run->exited; }, 30000);
        countNotices(*run, tally, QStringLiteral("round %1").arg(round));
        if (!done || !exited) {
            ++tally.hangs;
            tally.problems << QStringLiteral("round %1: the replay %2 (journal %3)")
                                  .arg(round)
                                  .arg(done ? QStringLiteral("hung on its way out")
                                            : QStringLiteral("did not finish in the same run"))
                                  .arg(run->journal);
            run->kill();
            tellTheEndOfTheClientsLog(m_runs);
            // What was left is finished by a new run, so that the rest of the tally means something.
            runToEnd(replay, tally, QStringLiteral("round %1, after the hang").arg(round));
        } else {
            tally.roundMs << roundTimer.elapsed();
            run->process.waitForFinished(10000);
        }
        // Done after a hang as well, unlike in the other scenarios, because the extra run above
        // has been given the chance to finish what was left.
        verifyPlan(tally);
        verifyStore(tally);
    }
    stopServer();
    tally.wallMs = wall.elapsed();
    return tally;
}

// Tests the case in which the client cannot know whether its request was carried out. Repeating
// blindly would show up as applied twice, giving up as lost or stuck. No process is killed, so
// each round is a single runToEnd().
CrashHarness::Tally CrashHarness::replayWithCutReplies(int rounds, int inbox, int changes, quint32 seed)
{
    Tally tally;
    QElapsedTimer wall;
    wall.start();
    if (!prepareReplay(inbox, changes, seed, tally)) {
        tally.problems << QStringLiteral("the replay could not be prepared");
        return tally;
    }
    QRandomGenerator random(seed ^ 0xc07);
    static const QStringList tags { QStringLiteral("messageSubmit"), QStringLiteral("messageAppend"),
        QStringLiteral("messageMove"), QStringLiteral("messageRemove"), QStringLiteral("messageMark"),
        QStringLiteral("messageCopy") };
    const QStringList replay { QStringLiteral("--mode"), QStringLiteral("replay") };
    for (int round = 1; round <= rounds; ++round) {
        if (!restoreSnapshot()) {
            tally.problems << QStringLiteral("round %1: cannot restore the start").arg(round);
            break;
        }
        ++tally.rounds;
        tally.changes += m_plan.changes.size();
        QElapsedTimer roundTimer;
        roundTimer.start();
        const bool floor = m_floorEvery > 0 && round % m_floorEvery == 0;
        // The server does each request and then loses the reply: a few times a tag, at random.
        for (const QString& tag : floor ? QStringList() : tags) {
            // The faults belong to the current server object, so they have to be set after
            // restoreSnapshot(), which replaces it. bounded(3) gives 0 to 2, hence one to three
            // cut replies per tag. A floor round loops over an empty list and gets none.
            m_server->injectFault(XimssTest::Fault::closeMidReply()
                                      .on(XimssTest::Endpoint::Sync)
                                      .forTag(tag)
                                      .times(1 + random.bounded(3)));
        }
        if (runToEnd(replay, tally, QStringLiteral("round %1").arg(round))) {
            (floor ? tally.floorMs : tally.roundMs) << roundTimer.elapsed();
            verifyPlan(tally);
        }
        verifyStore(tally);
    }
    stopServer();
    tally.wallMs = wall.elapsed();
    return tally;
}

// Kills the client while it reads a large folder, then checks that a second sync leaves no message
// out and stores none twice. The new mail arrives after the snapshot, so each round only has to
// put back the client's home; the server keeps running with the same folder throughout.
CrashHarness::Tally CrashHarness::syncWithKills(int rounds, int messages, quint32 seed)
{
    Tally tally;
    QElapsedTimer wall;
    wall.start();
    // The server keeps the folder in memory only: it is not restarted here.
    m_persistent = false;
    QDir(m_dir.filePath(QStringLiteral("home"))).removeRecursively();
    constexpr int Known = 10;
    if (!startServer(true) || !m_server->generateMessages(Alice, BigFolder, Known, seed)) {
        tally.problems << QStringLiteral("the server did not start");
        return tally;
    }
    const QStringList sync { QStringLiteral("--mode"), QStringLiteral("sync"), QStringLiteral("--folder"), BigFolder };
    // The client has read the folder; then the new mail comes, and each round reads it.
    if (!runToEnd(sync, tally, QStringLiteral("first read"))
        || !copyTree(m_dir.filePath(QStringLiteral("home")), m_dir.filePath(QStringLiteral("snapshot/home")))
        || !m_server->generateMessages(Alice, BigFolder, messages, seed + 1)) {
        tally.problems << QStringLiteral("the sync could not be prepared");
        return tally;
    }
    QRandomGenerator random(seed ^ 0x51c);
    for (int round = 1; round <= rounds; ++round) {
        if (!copyTree(m_dir.filePath(QStringLiteral("snapshot/home")), m_dir.filePath(QStringLiteral("home")))) {
            tally.problems << QStringLiteral("round %1: cannot restore the start").arg(round);
            break;
        }
        ++tally.rounds;
        QElapsedTimer roundTimer;
        roundTimer.start();
        if (m_floorEvery > 0 && round % m_floorEvery == 0) {
            if (runToEnd(sync, tally, QStringLiteral("floor round %1").arg(round))) {
                tally.floorMs << roundTimer.elapsed();
            }
            verifyStore(tally, BigFolder);
            continue;
        }
        std::unique_ptr<Run> run = startDriver(sync);
        if (!run) {
            continue;
        }
        // The rows already known are counted in, since the client reports its total. With 200 new
        // messages and a draw of 0.5 the threshold is 10 + 95 = 105. The factor 0.95 keeps it
        // below 200 of 210, so that some mail is still to come when the kill falls.
        const int threshold = Known + int(random.generateDouble() * messages * 0.95);
        const bool reached = run->waitFor([&]() { return run->done || run->rows >= threshold; }, m_runTimeoutMs);
        if (reached && !run->done) {
            QThread::msleep(ulong(random.bounded(40)));
            run->kill();
            ++tally.kills;
            say(QStringLiteral("round %1: killed with %2 of %3 messages stored")
                    .arg(round)
                    .arg(run->rows)
                    .arg(Known + messages));
        } else {
            run->kill();
        }
        countNotices(*run, tally, QStringLiteral("round %1").arg(round));
        if (runToEnd(sync, tally, QStringLiteral("round %1").arg(round))) {
            tally.roundMs << roundTimer.elapsed();
        }
        verifyStore(tally, BigFolder);
    }
    stopServer();
    tally.wallMs = wall.elapsed();
    return tally;
}

// Works out from the plan where each message should be now and compares that with the server's
// mailboxes and submissions. Changes to inbox messages are followed by Message-ID; sent, drafted
// and saved messages are found by Subject. Each planned change is judged on its own, so one
// misplaced message can add to the tally once for every change it had. It needs a running m_server
// and a finished replay.
void CrashHarness::verifyPlan(Tally& tally)
{
    // A folder that does not exist is treated as an empty one, so its changes come out as lost
    // instead of the check failing on an empty optional.
    const auto folder
        = [this](const QString& name) { return m_server->mailbox(Alice, name).value_or(XimssTest::Mailbox()); };
    const XimssTest::Mailbox inbox = folder(CrashPlan::Inbox);
    QHash<QString, QHash<QString, int>> byId; // folder -> Message-ID -> copies
    QHash<QString, QHash<QString, int>> bySubject;
    const QStringList names { CrashPlan::Inbox, CrashPlan::Archive, CrashPlan::Trash, CrashPlan::Sent,
        CrashPlan::Drafts, CrashPlan::Saved, CrashPlan::Junk };
    QHash<QString, XimssTest::Mailbox> boxes;
    for (const QString& name : names) {
        boxes.insert(name, folder(name));
    }
    for (auto box = boxes.cbegin(); box != boxes.cend(); ++box) {
        for (const auto& message : box->messages) {
            ++byId[box.key()][headerOf(message.raw, "Message-ID")];
            ++bySubject[box.key()][headerOf(message.raw, "Subject")];
        }
    }
    QHash<QString, int> submitted;
    for (const auto& sent : m_server->sentMessages()) {
        ++submitted[headerOf(sent.raw, "Subject")];
    }
    // Zero copies means lost, one is right, more means applied twice. Callers that test a
    // condition instead of counting translate their answer into these values.
    const auto check = [&](int copies, const CrashPlan::Change& change, const QString& where) {
        const QString what = QStringLiteral("%1 %2%3 in %4")
                                 .arg(CrashPlan::kindName(change.kind), change.messageId, change.subject, where);
        if (copies == 0) {
            ++tally.lost;
            tally.problems << QStringLiteral("lost: %1").arg(what);
        } else if (copies > 1) {
            ++tally.twice;
            tally.problems << QStringLiteral("%1 times: %2").arg(copies).arg(what);
        }
    };
    // The inbox messages by what their changes, one after the other, leave: the folder they
    // end in, the flags they get there and the copies made in Junk.
    struct Outcome
    {
        QString folder = CrashPlan::Inbox;
        bool flagged = false;
        int copies = 0;
        QVector<CrashPlan::Change> changes;
    };
    QHash<QString, Outcome> outcomes;
    // Keeps the messages in plan order. Iterating over the hash instead would list the problems in
    // an order that can change from one process to the next.
    QStringList order;
    for (const CrashPlan::Change& change : m_plan.changes) {
        if (change.messageId.isEmpty()) {
            continue;
        }
        // Must be tested before the operator[] below, which inserts the entry and would make every
        // message look as if it had been seen.
        if (!outcomes.contains(change.messageId)) {
            order << change.messageId;
        }
        Outcome& outcome = outcomes[change.messageId];
        outcome.changes << change;
        switch (change.kind) {
        case CrashPlan::Kind::Flag:
            outcome.flagged = true;
            break;
        case CrashPlan::Kind::Move:
            // A later move or removal overrides an earlier one: a message first moved and then
            // removed is expected in Trash, and both changes are checked there.
            outcome.folder = CrashPlan::Archive;
            break;
        case CrashPlan::Kind::Remove:
            outcome.folder = CrashPlan::Trash;
            break;
        case CrashPlan::Kind::Copy:
            ++outcome.copies;
            break;
        default:
            break;
        }
    }
    for (const QString& messageId : qAsConst(order)) {
        const Outcome& outcome = outcomes.value(messageId);
        const auto& box = boxes[outcome.folder];
        const XimssTest::StoredMessage* there = nullptr;
        for (const auto& message : box.messages) {
            if (headerOf(message.raw, "Message-ID") == messageId) {
                there = &message;
            }
        }
        // Each change of the message once: it is in its last folder only, flagged there when
        // a change flagged it, and copied to Junk as many times as it was copied.
        for (const CrashPlan::Change& change : outcome.changes) {
            switch (change.kind) {
            case CrashPlan::Kind::Flag:
                // Yields only 1 or 0, since setting a flag twice leaves no trace. Both flags have
                // to be present on the copy in the message's last folder; a message that is not
                // there at all counts as a lost flag.
                check(there && there->hasFlag(QStringLiteral("Flagged")) && there->hasFlag(QStringLiteral("Seen")) ? 1
                                                                                                                   : 0,
                    change, outcome.folder);
                break;
            case CrashPlan::Kind::Move:
            case CrashPlan::Kind::Remove: {
                const int left = byId[CrashPlan::Inbox].value(messageId);
                // A copy still in the inbox means the move did not take full effect, so it is
                // counted as lost even if the target folder has the message too. Otherwise the
                // number found in the target decides.
                check(left == 0 ? byId[outcome.folder].value(messageId) : 0, change, outcome.folder);
                break;
            }
            case CrashPlan::Kind::Copy: {
                if (outcome.folder == CrashPlan::Inbox) {
                    // The message stays where it was.
                    check(byId[CrashPlan::Inbox].value(messageId), change, CrashPlan::Inbox);
                }
                // Its copies are made once each: n copies queued, n in Junk.
                const int made = byId[CrashPlan::Junk].value(messageId);
                // Turns the comparison into the values check() understands; the 2 stands for too
                // many, not for a number found. With two copies queued, one in Junk gives lost and
                // three give twice. As this runs for each Copy change, a shortfall there is
                // counted twice.
                check(made == outcome.copies ? 1 : (made < outcome.copies ? 0 : 2), change, CrashPlan::Junk);
                break;
            }
            default:
                break;
            }
        }
    }
    for (const CrashPlan::Change& change : m_plan.changes) {
        switch (change.kind) {
        case CrashPlan::Kind::Send:
            // A sent message has to be right in two places, once among the submissions and once in
            // the Sent folder. One that failed altogether therefore adds two to the lost count.
            check(submitted.value(change.subject), change, QStringLiteral("the submissions"));
            check(bySubject[CrashPlan::Sent].value(change.subject), change, CrashPlan::Sent);
            break;
        case CrashPlan::Kind::Draft:
            check(bySubject[CrashPlan::Drafts].value(change.subject), change, CrashPlan::Drafts);
            break;
        case CrashPlan::Kind::Save:
            check(bySubject[CrashPlan::Saved].value(change.subject), change, CrashPlan::Saved);
            break;
        default:
            break;
        }
    }
}

// Looks at the client's side of the round, in the database file it left behind, so no client may
// be running any more. Without a folder name it also looks for moved messages still listed in the
// inbox; with one it instead compares that folder with the server and leaves the plan's moves out
// of account.
void CrashHarness::verifyStore(Tally& tally, const QString& folderMustMatch)
{
    Store store(m_dir.filePath(QStringLiteral("home/.Maerlune/") + MailDbName));
    if (!store.ok) {
        tally.problems << QStringLiteral("the client's store cannot be opened");
        return;
    }
    const QStringList integrity = store.column(QStringLiteral("PRAGMA integrity_check;"));
    // SQLite answers with the single row "ok" when it finds nothing wrong, and with one row per
    // finding otherwise. A query that fails gives an empty list, which is reported here as well.
    if (integrity != QStringList { QStringLiteral("ok") }) {
        tally.problems << QStringLiteral("integrity: %1").arg(integrity.join(QLatin1Char(' ')));
    }
    const int journal = store.count(QStringLiteral("SELECT COUNT(*) FROM Mails_OfflineChanges;"));
    const int failed = store.count(QStringLiteral("SELECT COUNT(*) FROM Mails WHERE ObjectState = 8;"));
    // After a finished replay both numbers have to be zero. A count of -1 from a failed query also
    // lands here and is reported, while qMax() keeps it from lowering the tally.
    if (journal != 0 || failed != 0) {
        tally.stuck += qMax(journal, 0) + qMax(failed, 0);
        tally.problems << QStringLiteral("stuck: %1 journal row(s), %2 message(s) in error: %3")
                              .arg(journal)
                              .arg(failed)
                              .arg(store
                                       .column(QStringLiteral("SELECT Command || ' ' || IID || ' ' || ErrorInfo FROM "
                                                              "Mails_OfflineChanges LIMIT 3;"))
                                       .join(QStringLiteral("; ")));
    }
    // A message copied n times to Junk has n rows there.
    QHash<QString, int> copies;
    for (const CrashPlan::Change& change : m_plan.changes) {
        copies[change.messageId] += change.kind == CrashPlan::Kind::Copy ? 1 : 0;
    }
    int duplicates = 0;
    // Declared after the store, so it is destroyed before it; the connection cannot be removed
    // cleanly while a query still uses it.
    QSqlQuery grouped(store.db);
    if (grouped.exec(QStringLiteral("SELECT Mailbox, MessageID, COUNT(*) FROM Mails WHERE MessageID != '' "
                                    "GROUP BY Mailbox, MessageID HAVING COUNT(*) > 1;"))) {
        while (grouped.next()) {
            // Junk may hold as many rows of a message as copies were planned, and at least one.
            // With two planned copies, three rows count as one duplicate; in any other folder
            // three rows count as two.
            const int allowed = grouped.value(0).toString() == CrashPlan::Junk
                ? qMax(1, copies.value(grouped.value(1).toString()))
                : 1;
            duplicates += qMax(0, grouped.value(2).toInt() - allowed);
        }
    } else {
        duplicates = -1;
        tally.problems << QStringLiteral("the store's duplicates cannot be counted");
    }
    // Each group adds its rows beyond the first: three rows with one UID add 2, a single row adds
    // 0. SUM over no groups is NULL, which COALESCE turns into 0. Rows without a positive UID are
    // left out, as they would otherwise all clash with each other.
    const int uidClashes = store.count(QStringLiteral(
        "SELECT COALESCE(SUM(n - 1), 0) FROM (SELECT COUNT(*) AS n FROM Mails WHERE UID > 0 GROUP BY Mailbox, UID);"));
    if (duplicates > 0 || uidClashes > 0) {
        tally.duplicates += qMax(duplicates, 0) + qMax(uidClashes, 0);
        tally.problems << QStringLiteral("duplicates: %1 by Message-ID, %2 by UID").arg(duplicates).arg(uidClashes);
    }
    if (!folderMustMatch.isEmpty()) {
        QSet<int> server;
        const auto box = m_server->mailbox(Alice, folderMustMatch); // a copy: the loop must not outlive it
        for (const auto& message : box->messages) {
            server.insert(message.uid);
        }
        QSet<int> local;
        for (const QString& uid :
            store.column(QStringLiteral("SELECT UID FROM Mails WHERE Mailbox = ?;"), { folderMustMatch })) {
            local.insert(uid.toInt());
        }
        // Only messages that the server has and the store lacks are counted. Because these are
        // sets, a UID stored twice does not show here; the duplicate check above covers that.
        const int missing = int((server - local).size());
        if (missing > 0) {
            tally.missingMessages += missing;
            tally.problems << QStringLiteral("%1 of %2 messages of %3 missing in the store")
                                  .arg(missing)
                                  .arg(server.size())
                                  .arg(folderMustMatch);
        }
        return;
    }
    // Messages that a planned move or removal took out of the inbox, still listed there.
    QSet<QString> gone;
    for (const CrashPlan::Change& change : m_plan.changes) {
        if (change.kind == CrashPlan::Kind::Move || change.kind == CrashPlan::Kind::Remove) {
            gone.insert(change.messageId);
        }
    }
    // verifyPlan() sees that the server moved the message; this sees whether the client's own list
    // followed. Rows are counted, so a message listed twice in the inbox adds two.
    int stale = 0;
    for (const QString& id :
        store.column(QStringLiteral("SELECT MessageID FROM Mails WHERE Mailbox = ?;"), { CrashPlan::Inbox })) {
        stale += gone.contains(id) ? 1 : 0;
    }
    if (stale > 0) {
        tally.stale += stale;
        tally.problems << QStringLiteral("stale: %1 moved or removed message(s) still in the inbox").arg(stale);
    }
}
