// A headless mail client for the crash-consistency harness: the real account registry, agent,
// mail manager and journal of one account under $HOME/.Maerlune/, driven from the command
// line. The harness starts it, kills it at random moments and starts it again; everything it
// knows between two runs is what the client itself keeps on disk.
//
//   MailCrashDriver --port P --mode sync [--folder F]
//       signs in and reads every folder; done when all are loaded
//   MailCrashDriver --port P --mode queue --plan FILE [--kill-at K]
//       stays offline and queues the changes of the plan (see CrashPlan.h) that it does not
//       keep yet; "QUEUED <n>". With --kill-at it dies (SIGKILL) at the K-th change, between
//       the change's object write and its journal row
//   MailCrashDriver --port P --mode replay
//       signs in and replays the journal; done when nothing is left to send
//
// With --max-pages N the mail store may grow to N pages only, as on a full disk. Lines on
// standard output (or appended to the file of --report): "ROWS <messages of F>" and "JOURNAL <queued rows>" every 100
// ms, "NOTICE <header>: <text>" for each error the mail module reports, "DONE" when done, "EXITED" when the client has
// ended (the harness counts a run without it as a hang).

#include "CrashPlan.h"

#include "Agent/AgentManager.h"
#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Agent/DatabaseDir.h"
#include "Agent/XIMSSAgent.h"
#include "Database/NotificationError.h"
#include "Database/OfflineChangeReplay.h"
#include "Mail/EmailCommandMark.h"
#include "Mail/EmailCommandSend.h"
#include "Mail/EmailFolderCommands.h"
#include "Mail/MailCommandSynchronizer.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailManager.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Types/Mail/Mailbox.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QSqlQuery>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::EMail;
using Kestrune::Mail::Mailbox;

namespace {

const QString Login = QStringLiteral("alice");
const QString UserName = QStringLiteral("alice@example.test");

/// Where the lines for the harness go: standard output, or the file of --report (the client's
/// own log echo shares standard output and may cut into a line).
int g_report = STDOUT_FILENO;

void say(const QString& line)
{
    // One write a line: the harness reads whole lines while they are written.
    const QByteArray bytes = line.toUtf8() + '\n';
    [[maybe_unused]] const ssize_t written = ::write(g_report, bytes.constData(), size_t(bytes.size()));
}

/// The account's record, written once into the registry's accounts database.
bool ensureAccount(quint16 port)
{
    AgentManager* registry = AgentManager::instance();
    if (!registry->init(DATABASE_DIR, false)) {
        return false;
    }
    AgentConnectionDbProvider accounts(registry->dbEngine());
    const auto records = accounts.selectAll();
    if (accounts.isError()) {
        return false;
    }
    for (const auto& record : records) {
        if (record->getUserName() == UserName) {
            return true;
        }
    }
    auto info = QSharedPointer<XIMSSConnectionInfo>::create();
    info->setAuthData(QStringLiteral("127.0.0.1"), Login, QStringLiteral("alice-password"), port);
    info->setUserName(UserName);
    info->setRealName(QStringLiteral("Alice Example"));
    info->setSSL(false);
    return accounts.insert(info);
}

/// A new message of alice, not stored yet.
QSharedPointer<EMail> newMessage(const CrashPlan::Change& change)
{
    auto email = QSharedPointer<EMail>::create(Kestrune::Mail::Address(UserName, QStringLiteral("Alice Example")));
    email->setTo(QStringLiteral("bob@example.test"));
    email->setSubject(change.subject);
    email->appendMime(Kestrune::Mail::MIME::asData(MimeType::Text, MimeSubtype::Plain,
        QStringLiteral("Planned change %1.").arg(change.subject).toUtf8(), QStringLiteral("utf-8")));
    return email;
}

/// Keeps a new message in @p folder together with its queued @p command (one transaction),
/// then runs the command.
bool keepAndRun(MailManager* manager, const QSharedPointer<EMail>& email, const QString& folder, EmailCommand* command)
{
    if (!manager->storeMailLocalFor(email, folder, command)) {
        return false;
    }
    command->exec();
    return true;
}

/// Whether a run killed before has kept the change already: the inbox message has as many
/// queued changes as the plan has made of it up to this one (@p earlier changes before it), or
/// the new message is in its folder.
bool isKept(MailManager* manager, const CrashPlan::Change& change, int earlier)
{
    MailDbProvider mails(manager->getDbEngine());
    const auto findIn = [&mails](const QString& folder, const auto& matches) {
        const auto messages = mails.selectByMailbox(folder);
        return std::find_if(messages.cbegin(), messages.cend(), matches) != messages.cend();
    };
    switch (change.kind) {
    case CrashPlan::Kind::Flag:
    case CrashPlan::Kind::Move:
    case CrashPlan::Kind::Remove:
    case CrashPlan::Kind::Copy: {
        MailOfflineChangesDbProvider journal(manager->getDbEngine());
        return findIn(CrashPlan::Inbox, [&](const auto& email) {
            return email->getMessageId() == change.messageId && journal.selectBy(email->getIID()).size() > earlier;
        });
    }
    case CrashPlan::Kind::Send:
    case CrashPlan::Kind::Draft:
    case CrashPlan::Kind::Save: {
        const QString folder = change.kind == CrashPlan::Kind::Send ? CrashPlan::Sent
            : change.kind == CrashPlan::Kind::Draft                 ? CrashPlan::Drafts
                                                                    : CrashPlan::Saved;
        return findIn(folder, [&](const auto& email) { return email->getSubject() == change.subject; });
    }
    }
    return false;
}

/// Queues one change of the plan, the @p earlier + 1-th of its message; false when its
/// message or folder is not there.
bool queue(MailManager* manager, const CrashPlan::Change& change, int earlier)
{
    if (isKept(manager, change, earlier)) {
        return true;
    }
    MailDbProvider mails(manager->getDbEngine());
    const auto stored = [&]() -> QSharedPointer<EMail> {
        for (const auto& email : mails.selectByMailbox(CrashPlan::Inbox)) {
            if (email->getMessageId() == change.messageId) {
                return email;
            }
        }
        return nullptr;
    };
    EmailCommand* command = nullptr;
    switch (change.kind) {
    case CrashPlan::Kind::Flag: {
        const auto email = stored();
        auto* mark = email ? manager->createEmailCommandT<EmailCommandMark>(email) : nullptr;
        if (mark) {
            mark->addFlag(Kestrune::Mail::EMailFlag::Flagged);
            mark->addFlag(Kestrune::Mail::EMailFlag::Seen);
        }
        command = mark;
        break;
    }
    case CrashPlan::Kind::Move: {
        const auto email = stored();
        auto* move = email ? manager->createEmailCommandT<EmailCommandMoveTo>(email) : nullptr;
        if (move) {
            move->setDestFolder(CrashPlan::Archive);
        }
        command = move;
        break;
    }
    case CrashPlan::Kind::Remove: {
        const auto email = stored();
        command = email ? manager->createEmailCommandT<EmailCommandRemove>(email) : nullptr;
        break;
    }
    case CrashPlan::Kind::Copy: {
        const auto email = stored();
        auto* copy = email ? manager->createEmailCommandT<EmailCommandCopyTo>(email) : nullptr;
        if (copy) {
            copy->setDestFolder(CrashPlan::Junk);
        }
        command = copy;
        break;
    }
    case CrashPlan::Kind::Send: {
        const auto email = newMessage(change);
        auto* send = manager->createEmailCommandT<EmailCommandSend>(email);
        send->setSaveFolder(CrashPlan::Sent);
        return keepAndRun(manager, email, CrashPlan::Sent, send);
    }
    case CrashPlan::Kind::Draft: {
        const auto email = newMessage(change);
        email->addFlags(Kestrune::Mail::EMailFlag::Draft);
        auto* draft = manager->createEmailCommandT<EmailCommandSaveDraft>(email);
        draft->setDraftUid(-1);
        return keepAndRun(manager, email, CrashPlan::Drafts, draft);
    }
    case CrashPlan::Kind::Save: {
        const auto email = newMessage(change);
        auto* save = manager->createEmailCommandT<EmailCommandSave>(email);
        return keepAndRun(manager, email, CrashPlan::Saved, save);
    }
    }
    if (!command) {
        return false;
    }
    command->exec();
    return true;
}

class Driver : public QObject
{
public:
    enum class Mode { Sync, Queue, Replay };

    Driver(Mode mode, const QString& folder, int maxPages, const QString& planPath)
        : m_mode(mode)
        , m_folder(folder)
        , m_maxPages(maxPages)
        , m_planPath(planPath)
    {
    }

    bool start()
    {
        MailManager::registerPlugin();
        AgentManager* registry = AgentManager::instance();
        connect(registry, &AgentManager::agentAdded, this, [this](XIMSSAgent* agent) { attach(agent); });
        if (m_mode == Mode::Queue) {
            // Offline: the account is made, but never signs in.
            const auto records = AgentConnectionDbProvider(registry->dbEngine()).selectAll();
            if (records.isEmpty()) {
                return false;
            }
            m_agent = new XIMSSAgent(registry->dbEngine(), records.first(), this);
            m_agent->initializeAccountData(records.first());
            attach(m_agent);
            m_agent->initializeAllPlugins();
        } else if (!registry->init(DATABASE_DIR, true)) {
            return false;
        }
        if (!m_manager) {
            return false;
        }
        auto* tick = new QTimer(this);
        connect(tick, &QTimer::timeout, this, [this]() { check(); });
        tick->start(100);
        return true;
    }

private:
    void attach(XIMSSAgent* agent)
    {
        if (m_manager || !agent) {
            return;
        }
        m_agent = agent;
        m_manager = agent->getPlugin<MailManager>();
        if (!m_manager) {
            return;
        }
        connect(m_manager, &FolderManager::error, this, [](const NotificationError& notice) {
            say(QStringLiteral("NOTICE %1: %2").arg(notice.header(), notice.text()).simplified());
        });
        if (m_maxPages > 0) {
            QSqlQuery(m_manager->getDbEngine()).exec(QStringLiteral("PRAGMA max_page_count = %1;").arg(m_maxPages));
        }
    }

    int journalRows() const
    {
        QSqlQuery query(m_manager->getDbEngine());
        return query.exec(QStringLiteral("SELECT COUNT(*) FROM \"Mails_OfflineChanges\";")) && query.next()
            ? query.value(0).toInt()
            : -1;
    }

    /// Rows the client would still send: those without a lasting error.
    int replayableRows() const
    {
        MailOfflineChangesDbProvider journal(m_manager->getDbEngine());
        int count = 0;
        for (const auto& row : journal.select()) {
            const TransactionErrorInfo stored = row->errorInfo();
            count += stored.isEmpty() || stored.isBreakNetworkError() ? 1 : 0;
        }
        return journal.isError() ? -1 : count;
    }

    bool everyFolderLoaded() const
    {
        const auto folders = m_manager->mailboxes();
        if (folders.isEmpty()) {
            return false;
        }
        for (const auto& folder : folders) {
            if (folder->getState() != Mailbox::Loaded || m_manager->synchronizer()->isReplaying(folder->fullName())) {
                return false;
            }
        }
        return true;
    }

    void check()
    {
        if (m_finished) {
            return;
        }
        if (!m_folder.isEmpty()) {
            say(QStringLiteral("ROWS %1").arg(m_manager->mailboxCount(m_folder)));
        }
        say(QStringLiteral("JOURNAL %1").arg(journalRows()));
        if (m_mode == Mode::Queue) {
            queuePlan();
            return;
        }
        const bool idle = m_agent->state() == XIMSSAgent::Authorized && everyFolderLoaded()
            && m_manager->findChildren<EmailCommand*>(QString(), Qt::FindDirectChildrenOnly).isEmpty()
            && replayableRows() == 0;
        // Settled for half a second: a folder report may still bring work.
        m_idleTicks = idle ? m_idleTicks + 1 : 0;
        if (m_idleTicks >= 5) {
            finish(QStringLiteral("DONE"));
        }
    }

    void queuePlan()
    {
        if (!m_queued) {
            // The folders come from the store; the plan waits until its folders are known.
            for (const QString& name : { CrashPlan::Inbox, CrashPlan::Sent, CrashPlan::Drafts, CrashPlan::Saved }) {
                if (!m_manager->reader(name)) {
                    return;
                }
            }
            const std::optional<CrashPlan> plan = CrashPlan::load(m_planPath);
            if (!plan) {
                say(QStringLiteral("NOTICE plan: cannot read %1").arg(m_planPath));
                finish(QStringLiteral("FAILED"));
                return;
            }
            for (int i = 0; i < plan->changes.size(); ++i) {
                m_queuedCount += queue(m_manager, plan->changes.at(i), plan->earlierOfSameMessage(i)) ? 1 : 0;
            }
            m_queued = true;
            return;
        }
        // Each command fails at once (not signed in) and deletes itself: then it is journalled.
        if (m_manager->findChildren<EmailCommand*>(QString(), Qt::FindDirectChildrenOnly).isEmpty()) {
            finish(QStringLiteral("QUEUED %1").arg(m_queuedCount));
        }
    }

    void finish(const QString& line)
    {
        m_finished = true;
        say(line);
        if (m_mode == Mode::Queue) {
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            return;
        }
        // As the program quits: each account ends its session, and the registry quits the
        // event loop when the last one has gone.
        AgentManager::instance()->exit();
    }

    Mode m_mode;
    QString m_folder;
    int m_maxPages = 0;
    QString m_planPath;
    QPointer<XIMSSAgent> m_agent;
    QPointer<MailManager> m_manager;
    int m_idleTicks = 0;
    bool m_queued = false;
    int m_queuedCount = 0;
    bool m_finished = false;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("MailCrashDriver"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Headless mail client of the crash-consistency harness."));
    parser.addHelpOption();
    const QCommandLineOption portOption(
        QStringLiteral("port"), QStringLiteral("The test server's port."), QStringLiteral("port"));
    const QCommandLineOption modeOption(
        QStringLiteral("mode"), QStringLiteral("sync, queue or replay."), QStringLiteral("mode"));
    const QCommandLineOption planOption(
        QStringLiteral("plan"), QStringLiteral("The plan of changes to queue."), QStringLiteral("file"));
    const QCommandLineOption folderOption(
        QStringLiteral("folder"), QStringLiteral("The folder whose messages are counted."), QStringLiteral("name"));
    const QCommandLineOption reportOption(QStringLiteral("report"),
        QStringLiteral("Append the lines for the harness to this file instead of standard output."),
        QStringLiteral("file"));
    const QCommandLineOption pagesOption(
        QStringLiteral("max-pages"), QStringLiteral("Pages the mail store may have."), QStringLiteral("n"));
    const QCommandLineOption killOption(QStringLiteral("kill-at"),
        QStringLiteral("Die at the n-th change queued, between its two writes."), QStringLiteral("n"));
    parser.addOptions({ portOption, modeOption, planOption, folderOption, pagesOption, reportOption, killOption });
    parser.process(app);
    const int killAt = parser.value(killOption).toInt();
    int passed = 0;
    if (killAt > 0) {
        OfflineJournal::setKillPoint([&passed, killAt]() {
            if (++passed == killAt) {
                ::raise(SIGKILL);
            }
        });
    }
    if (parser.isSet(reportOption)) {
        const int report
            = ::open(QFile::encodeName(parser.value(reportOption)).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (report >= 0) {
            g_report = report;
        }
    }

    const QString modeName = parser.value(modeOption);
    const Driver::Mode mode = modeName == QLatin1String("queue") ? Driver::Mode::Queue
        : modeName == QLatin1String("replay")                    ? Driver::Mode::Replay
                                                                 : Driver::Mode::Sync;
    if (!ensureAccount(quint16(parser.value(portOption).toUInt()))) {
        say(QStringLiteral("NOTICE driver: cannot set up the account"));
        return 2;
    }
    int status = 0;
    {
        Driver driver(mode, parser.value(folderOption), parser.value(pagesOption).toInt(), parser.value(planOption));
        if (!driver.start()) {
            say(QStringLiteral("NOTICE driver: the mail module did not start"));
            return 2;
        }
        status = app.exec();
    }
    // A hang on the way out shows as a missing "EXITED".
    say(QStringLiteral("EXITED"));
    return status;
}
