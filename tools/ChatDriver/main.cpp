// A headless chat client: the real account registry, agent, chat core, chat database and chat
// bridge of one account under $HOME/.Maerlune/, without windows, driven from the command line.
// Tests start it, kill it at any moment and start it again; all it knows between two runs is
// what the client itself keeps on disk.
//
//   ChatDriver --port P [--login L] --mode sync
//       signs in and synchronises the chat list and every chat's history; done when all ended
//   ChatDriver --port P [--login L] --mode queue --plan FILE
//       stays offline, shows the stored chats and queues the plan's actions as the user would;
//       "QUEUED <n>" once their records are stored
//   ChatDriver --port P [--login L] --mode replay
//       starts from the database, signs in and runs the stored actions; done when none is left
//   ChatDriver --port P [--login L] --mode act --plan FILE
//       signs in and does the plan's actions at once (as bob or carol would), then waits for
//       each to be confirmed; "done" as for replay
//   --keep-session (any mode): ends without signing out, as a program shut down or killed does;
//       the next run takes up the same session
//   --ca FILE (any mode): the server speaks TLS with the throwaway authority in FILE (the demo
//       server of scripts/run.sh), trusted for that loopback port only
//
// Lines on standard output (or appended to the file of --report): "STATE <flags> PENDING <n>
// RECORDS <n>" every 100 ms, "PENDING <n>" whenever the number of queued actions changes,
// "DONE" when done, "EXITED" when the program has ended (a run without it hung).

#include "ChatPlan.h"

#include "Agent/AgentManager.h"
#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Agent/Connection/LoopbackTrust.h"
#include "Agent/DatabaseDir.h"
#include "Agent/XIMSSAgent.h"
#include "ChatV2/ChatManager.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/ChatViewMetaTypes.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Transactions/QtPromise/QPromise.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QSslCertificate>
#include <QThreadPool>
#include <QTimer>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

using Kestrune::Environment::XIMSSAgent;

namespace {

/// Where the lines for the harness go: standard output, or the file of --report.
int g_report = STDOUT_FILENO;

void say(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    [[maybe_unused]] const ssize_t written = ::write(g_report, bytes.constData(), size_t(bytes.size()));
}

/// The account's record, written once into the registry's accounts database.
bool ensureAccount(quint16 port, const QString& login, bool tls)
{
    AgentManager* registry = AgentManager::instance();
    if (!registry->init(DATABASE_DIR, false)) {
        return false;
    }
    const QString userName = login + QStringLiteral("@example.test");
    AgentConnectionDbProvider accounts(registry->dbEngine());
    const auto records = accounts.selectAll();
    if (accounts.isError()) {
        return false;
    }
    for (const auto& record : records) {
        if (record->getUserName() == userName) {
            return record->getSSL() == tls;
        }
    }
    auto info = QSharedPointer<XIMSSConnectionInfo>::create();
    info->setAuthData(QStringLiteral("127.0.0.1"), login, login + QStringLiteral("-password"), port);
    info->setUserName(userName);
    info->setSSL(tls);
    return accounts.insert(info);
}

SendActionPayload sending(const QString& chat, const QString& text)
{
    SendActionPayload payload;
    payload.chatName = chat;
    payload.text = text;
    return payload;
}

ForwardActionPayload forwarding(const QString& from, qint64 id, const QString& target)
{
    ForwardActionPayload payload;
    payload.targetChatName = target;
    payload.displayName = target;
    payload.fromChatName = from;
    payload.messageId = id;
    return payload;
}

class Driver : public QObject
{
public:
    enum class Mode { Sync, Queue, Replay, Act };

    Driver(Mode mode, const QString& planPath, bool keepSession)
        : m_mode(mode)
        , m_planPath(planPath)
        , m_keepSession(keepSession)
    {
        m_pool.setMaxThreadCount(1);
        m_pool.setExpiryTimeout(-1);
    }
    ~Driver() override
    {
        m_bridge.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_pool.waitForDone();
    }

    bool start()
    {
        ChatV2::ChatManager::registerPlugin();
        ChatViewModels::registerMetaTypes();
        const bool planned = m_mode == Mode::Queue || m_mode == Mode::Act;
        const std::optional<ChatPlan> plan = planned ? ChatPlan::load(m_planPath) : ChatPlan();
        if (!plan) {
            say(QStringLiteral("NOTICE plan: cannot read %1").arg(m_planPath));
            return false;
        }
        m_plan = *plan;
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
            m_agent->initializeAllPlugins();
            attach(m_agent);
        } else if (!registry->init(DATABASE_DIR, true)) {
            return false;
        }
        if (!m_bridge) {
            return false;
        }
        auto* tick = new QTimer(this);
        connect(tick, &QTimer::timeout, this, [this]() { check(); });
        tick->start(100);
        // The queue's length as it changes, so that a harness can stop the program at a chosen
        // point of a replay.
        auto* watch = new QTimer(this);
        connect(watch, &QTimer::timeout, this, [this]() {
            const int pending = m_bridge->pendingActions().size();
            if (pending != m_lastPending && !m_finished) {
                m_lastPending = pending;
                say(QStringLiteral("PENDING %1").arg(pending));
            }
        });
        watch->start(2);
        return true;
    }

private:
    void attach(XIMSSAgent* agent)
    {
        if (m_bridge || !agent) {
            return;
        }
        m_agent = agent;
        ChatV2::ChatManager* manager = agent->getPlugin<ChatV2::ChatManager>();
        if (!manager) {
            return;
        }
        // As the chat page makes it for an account present at its start; a user who only acts
        // gets the bridge of an account added later.
        m_bridge = m_mode == Mode::Act
            ? std::make_unique<ChatManagerBridge>(manager, &m_pool)
            : std::make_unique<ChatManagerBridge>(manager, &m_pool, ChatManagerBridge::OfflineFlag {});
    }

    /// The message of @p chat with that body among the ones shown; 0 for none.
    qint64 messageId(const QString& chat, const QString& body) const
    {
        if (!m_bridge->chatModel()->hasChatItem(chat)) {
            return 0;
        }
        MessageItemModel* model = m_bridge->chatModel()->chatItem(chat).messageModel();
        for (int row = model->rowCount() - 1; row >= 0; --row) {
            const QModelIndex index = model->index(row, 0);
            if (index.data(MessageItemModel::PlainContentRole).toString() == body) {
                return index.data(MessageItemModel::IdRole).toLongLong();
            }
        }
        return 0;
    }

    /// Does the plan's actions through the bridge, as the user's clicks would; the number done.
    int runPlan()
    {
        int done = 0;
        for (const ChatPlan::Action& action : qAsConst(m_plan.actions)) {
            switch (action.kind) {
            case ChatPlan::Kind::Send:
                m_bridge->sendMessage(sending(action.chat, action.text));
                ++done;
                break;
            case ChatPlan::Kind::Edit:
                if (const qint64 id = messageId(action.chat, action.text)) {
                    m_bridge->editMessage({ action.chat, id, action.argument, {}, {} });
                    ++done;
                }
                break;
            case ChatPlan::Kind::Delete:
                if (const qint64 id = messageId(action.chat, action.text)) {
                    m_bridge->deleteMessages({ action.chat, { id }, action.everyone });
                    ++done;
                }
                break;
            case ChatPlan::Kind::Forward:
                if (const qint64 id = messageId(action.chat, action.text)) {
                    m_bridge->forwardMessages(forwarding(action.chat, id, action.argument));
                    ++done;
                }
                break;
            case ChatPlan::Kind::Type:
                m_bridge->manager()->setChatState(action.chat, ChatV2::State::Typing);
                ++done;
                break;
            case ChatPlan::Kind::Group:
                m_bridge->createGroup(action.chat, action.text.split(QLatin1Char(','), Qt::SkipEmptyParts));
                ++done;
                break;
            }
        }
        return done;
    }

    /// Counts the stored offline records (asynchronously: the count of the last finished read).
    void countRecords()
    {
        if (m_counting) {
            return;
        }
        m_counting = true;
        DatabaseService& db = m_bridge->database();
        auto total = std::make_shared<int>(0);
        const auto add = [total](const auto& records) { *total += records.size(); };
        QList<QtPromise::QPromise<void>> reads { QtPromise::resolve(db.fetchOfflineMessages()).then(add),
            QtPromise::resolve(db.fetchOfflineEditMessages()).then(add),
            QtPromise::resolve(db.fetchOfflineDeleteMessages()).then(add),
            QtPromise::resolve(db.fetchOfflineForwardMessages()).then(add),
            QtPromise::resolve(db.fetchOfflineChatCommands()).then(add) };
        QPointer<Driver> self(this);
        QtPromise::all(reads)
            .then([self, total]() {
                if (self) {
                    self->m_records = *total;
                }
            })
            .finally([self]() {
                if (self) {
                    self->m_counting = false;
                }
            });
    }

    void check()
    {
        if (m_finished) {
            return;
        }
        countRecords();
        const ChatManagerBridge::SyncState state = m_bridge->syncState();
        const int pending = m_bridge->pendingActions().size();
        say(QStringLiteral("STATE %1 PENDING %2 RECORDS %3").arg(int(state)).arg(pending).arg(m_records));
        const bool stored = state.testFlag(ChatManagerBridge::SyncStateFlag::Database);
        const bool remote = state.testFlag(ChatManagerBridge::SyncStateFlag::Remote);
        if (m_mode == Mode::Queue) {
            if (!stored) {
                return;
            }
            if (m_queued < 0) {
                m_queued = runPlan();
                m_records = -1;
                return;
            }
            if (m_records >= m_queued) {
                finish(QStringLiteral("QUEUED %1").arg(m_queued));
            }
            return;
        }
        if (m_mode == Mode::Act && remote && m_queued < 0) {
            m_queued = runPlan();
            return;
        }
        bool syncing = false;
        for (ChatItem* item : m_bridge->chatModel()->chatItems()) {
            syncing = syncing || m_bridge->runningSyncs(item->chatName()) > 0;
        }
        const bool idle = remote && (m_mode == Mode::Act || stored) && !syncing && pending == 0 && m_records == 0;
        m_idleTicks = idle ? m_idleTicks + 1 : 0;
        if (m_idleTicks >= 5) {
            finish(QStringLiteral("DONE"));
        }
    }

    void finish(const QString& line)
    {
        m_finished = true;
        say(line);
        if (m_mode == Mode::Queue || m_keepSession) {
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            return;
        }
        AgentManager::instance()->exit();
    }

    Mode m_mode;
    QString m_planPath;
    bool m_keepSession = false;
    ChatPlan m_plan;
    QThreadPool m_pool;
    QPointer<XIMSSAgent> m_agent;
    std::unique_ptr<ChatManagerBridge> m_bridge;
    int m_queued = -1;
    int m_records = -1;
    bool m_counting = false;
    int m_idleTicks = 0;
    bool m_finished = false;
    int m_lastPending = -1;
};

} // namespace

int main(int argc, char** argv)
{
    // The chat records carry pictures (the chat database builds them on its worker): a GUI
    // application without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    // Killed at any moment: what it logged so far is in its log, not in a buffer.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QCoreApplication::setApplicationName(QStringLiteral("ChatDriver"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Headless chat client of the chat tests."));
    parser.addHelpOption();
    const QCommandLineOption portOption(
        QStringLiteral("port"), QStringLiteral("The test server's port."), QStringLiteral("port"));
    const QCommandLineOption loginOption(
        QStringLiteral("login"), QStringLiteral("The account (alice unless given)."), QStringLiteral("login"));
    const QCommandLineOption modeOption(
        QStringLiteral("mode"), QStringLiteral("sync, queue, replay or act."), QStringLiteral("mode"));
    const QCommandLineOption planOption(
        QStringLiteral("plan"), QStringLiteral("The plan of actions."), QStringLiteral("file"));
    const QCommandLineOption reportOption(QStringLiteral("report"),
        QStringLiteral("Append the lines for the harness to this file instead of standard output."),
        QStringLiteral("file"));
    const QCommandLineOption caOption(QStringLiteral("ca"),
        QStringLiteral("The server speaks TLS with this authority (PEM), trusted for its loopback port only."),
        QStringLiteral("file"));
    const QCommandLineOption keepSessionOption(
        QStringLiteral("keep-session"), QStringLiteral("End without signing out; the next run takes up the session."));
    parser.addOptions({ portOption, loginOption, modeOption, planOption, reportOption, caOption, keepSessionOption });
    parser.process(app);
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
        : modeName == QLatin1String("act")                       ? Driver::Mode::Act
                                                                 : Driver::Mode::Sync;
    const QString login = parser.isSet(loginOption) ? parser.value(loginOption) : QStringLiteral("alice");
    const quint16 port = quint16(parser.value(portOption).toUInt());
    const bool tls = parser.isSet(caOption);
    if (tls) {
        const QList<QSslCertificate> authorities = QSslCertificate::fromPath(parser.value(caOption), QSsl::Pem);
        if (authorities.isEmpty() || !XIMSS::LoopbackTrust::trust(port, authorities)) {
            say(QStringLiteral("NOTICE driver: cannot trust the authority in %1").arg(parser.value(caOption)));
            return 2;
        }
    }
    if (!ensureAccount(port, login, tls)) {
        say(QStringLiteral("NOTICE driver: cannot set up the account"));
        return 2;
    }
    int status = 0;
    {
        Driver driver(mode, parser.value(planOption), parser.isSet(keepSessionOption));
        if (!driver.start()) {
            say(QStringLiteral("NOTICE driver: the chat module did not start"));
            return 2;
        }
        status = app.exec();
    }
    say(QStringLiteral("EXITED"));
    return status;
}
