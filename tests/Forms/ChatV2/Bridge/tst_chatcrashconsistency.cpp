// Crash consistency of the chat's offline actions: the real client (the headless ChatDriver) in
// child processes queues 100 mixed actions offline, is killed at random moments while it
// replays them and started again, and the server restarts under it once (its state file keeps
// chats and messages). In the end each action is done once, in the order the user made them,
// no offline record is left and no message is doubled, on the server and in the client's store.

#include "../../../../tools/ChatDriver/ChatPlan.h"
#include "../Database/ChatDbTestSupport.h"

#include <XimssTestServer/ChatStore.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

const QString Alice = QStringLiteral("alice@example.test");
const QString Bob = QStringLiteral("bob@example.test");
const QString Carol = QStringLiteral("carol@example.test");
constexpr int Seeds = 40;

QString seed(int i)
{
    return QStringLiteral("seed %1").arg(i, 2, 10, QLatin1Char('0'));
}

/// alice's dialogs with bob (her 40 seed messages) and with carol.
QByteArray fixture()
{
    QJsonArray seeds;
    for (int i = 1; i <= Seeds; ++i) {
        seeds.append(
            QJsonObject { { QStringLiteral("from"), QStringLiteral("alice") }, { QStringLiteral("body"), seed(i) },
                { QStringLiteral("date"),
                    QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC).addSecs(i).toString(Qt::ISODate) } });
    }
    QJsonArray accounts;
    for (const char* login : { "alice", "bob", "carol" }) {
        const QString name = QString::fromLatin1(login);
        accounts.append(QJsonObject {
            { QStringLiteral("login"), name }, { QStringLiteral("password"), name + QStringLiteral("-password") } });
    }
    const QJsonObject root {
        { QStringLiteral("server"),
            QJsonObject { { QStringLiteral("domain"), QStringLiteral("example.test") },
                { QStringLiteral("messengerTaskName"), QStringLiteral("messenger") },
                { QStringLiteral("chatService"),
                    QJsonObject { { QStringLiteral("version"), QStringLiteral("v1.0.5") } } } } },
        { QStringLiteral("accounts"), accounts },
        { QStringLiteral("chats"),
            QJsonArray { QJsonObject {
                             { QStringLiteral("users"), QJsonArray { QStringLiteral("alice"), QStringLiteral("bob") } },
                             { QStringLiteral("messages"), seeds } },
                QJsonObject {
                    { QStringLiteral("users"), QJsonArray { QStringLiteral("alice"), QStringLiteral("carol") } },
                    { QStringLiteral("messages"),
                        QJsonArray { QJsonObject { { QStringLiteral("from"), QStringLiteral("carol") },
                            { QStringLiteral("body"), QStringLiteral("hi alice") } } } } } } },
    };
    return QJsonDocument(root).toJson();
}

/// 100 actions in the user's order: sends to bob and carol, edits and deletions of seed
/// messages, forwards of seed messages to carol; every seed is touched at most once.
ChatPlan plan(quint32 seedValue)
{
    QRandomGenerator random(seedValue);
    QList<int> seeds;
    for (int i = 1; i <= Seeds; ++i) {
        seeds << i;
    }
    std::shuffle(seeds.begin(), seeds.end(), random);
    ChatPlan plan;
    int sends = 0;
    for (int n = 0; n < 100; ++n) {
        ChatPlan::Action action;
        const int pick = random.bounded(10);
        if (pick < 6 || seeds.isEmpty()) {
            action.kind = ChatPlan::Kind::Send;
            action.chat = random.bounded(4) == 0 ? Carol : Bob;
            action.text = QStringLiteral("m%1").arg(++sends, 3, 10, QLatin1Char('0'));
        } else {
            const QString target = seed(seeds.takeFirst());
            action.chat = Bob;
            action.text = target;
            if (pick < 8) {
                action.kind = ChatPlan::Kind::Edit;
                action.argument = target + QStringLiteral(" edited");
            } else if (pick < 9) {
                action.kind = ChatPlan::Kind::Delete;
                action.everyone = true;
            } else {
                action.kind = ChatPlan::Kind::Forward;
                action.argument = Carol;
            }
        }
        plan.actions << action;
    }
    return plan;
}

/// One run of the driver, its report lines read as they come.
struct DriverRun
{
    QProcess process;
    QFile report;
    QByteArray pending;
    QStringList lines;

    bool has(const QString& prefix)
    {
        read();
        for (const QString& line : qAsConst(lines)) {
            if (line.startsWith(prefix)) {
                return true;
            }
        }
        return false;
    }
    void read()
    {
        pending += report.readAll();
        int end = 0;
        while ((end = pending.indexOf('\n')) >= 0) {
            lines << QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
        }
    }
};

} // namespace

class TestChatCrashConsistency : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<XimssTest::XimssTestServer> m_server;
    quint16 m_port = 0;
    int m_runs = 0;

    bool startServer(bool fresh)
    {
        m_server = std::make_unique<XimssTest::XimssTestServer>();
        m_server->setRequestLogLimit(0);
        const QString state = m_dir.filePath(QStringLiteral("state.bin"));
        if (fresh && !m_server->loadFixtureJson(fixture())) {
            return false;
        }
        return m_server->useStateFile(state) && m_server->listen(m_port) && (m_port = m_server->port()) != 0;
    }

    std::unique_ptr<DriverRun> start(const QStringList& arguments)
    {
        auto run = std::make_unique<DriverRun>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
        run->process.setProcessEnvironment(environment);
        run->process.setProcessChannelMode(QProcess::MergedChannels);
        run->process.setStandardOutputFile(m_dir.filePath(QStringLiteral("client.log")), QIODevice::Truncate);
        const QString reportPath = m_dir.filePath(QStringLiteral("report-%1.txt").arg(++m_runs));
        QFile(reportPath).open(QIODevice::WriteOnly);
        run->report.setFileName(reportPath);
        run->report.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        run->process.start(QStringLiteral(CHAT_DRIVER),
            QStringList { QStringLiteral("--port"), QString::number(m_port), QStringLiteral("--report"), reportPath }
                + arguments);
        return run->process.waitForStarted(10000) ? std::move(run) : nullptr;
    }

    /// Runs the driver until it says @p line and has ended.
    bool runToEnd(const QStringList& arguments, const QString& line, int timeoutMs = 90000)
    {
        const std::unique_ptr<DriverRun> run = start(arguments);
        if (!run) {
            return false;
        }
        const bool said = QTest::qWaitFor([&run, &line]() { return run->has(line); }, timeoutMs);
        const bool ended = QTest::qWaitFor(
            [&run]() { return run->process.state() == QProcess::NotRunning && run->has(QStringLiteral("EXITED")); },
            20000);
        if (!said || !ended) {
            run->process.kill();
            run->process.waitForFinished();
            qWarning().noquote() << "driver" << arguments << "did not end with" << line
                                 << "; last lines:" << run->lines.mid(run->lines.size() - 3);
        }
        return said && ended;
    }

    QString database() const
    {
        const QDir home(m_dir.filePath(QStringLiteral("home/.Maerlune")));
        const QStringList files = home.entryList({ QStringLiteral("*messenger_v2.db") }, QDir::Files);
        return files.isEmpty() ? QString() : home.filePath(files.first());
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void queuedActionsAreDoneOnceInTheUsersOrderDespiteKillsAndAServerRestart()
    {
        QVERIFY(startServer(true));
        // The client's first run stores the chats; the second, offline, queues the plan.
        QVERIFY(runToEnd({ QStringLiteral("--mode"), QStringLiteral("sync") }, QStringLiteral("DONE")));
        const ChatPlan actions = plan(20261230);
        const QString planPath = m_dir.filePath(QStringLiteral("plan.txt"));
        QFile file(planPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(actions.toText().toUtf8());
        file.close();
        QVERIFY(runToEnd({ QStringLiteral("--mode"), QStringLiteral("queue"), QStringLiteral("--plan"), planPath },
            QStringLiteral("QUEUED 100")));
        QCOMPARE(
            ChatDbTest::sqlite(database(),
                QStringLiteral(
                    "SELECT (SELECT count() FROM OfflineMessage) + (SELECT count() FROM OfflineEditMessage)"
                    " + (SELECT count() FROM OfflineDeleteMessage) + (SELECT count() FROM OfflineForwardMessage);")),
            QStringLiteral("100"));

        // Replays killed at random moments; the server restarts under the second one.
        QRandomGenerator random(7);
        int kills = 0;
        bool restarted = false;
        for (int round = 0; round < 4; ++round) {
            const std::unique_ptr<DriverRun> run = start({ QStringLiteral("--mode"), QStringLiteral("replay") });
            QVERIFY(run);
            const int after = 300 + int(random.bounded(2500));
            QElapsedTimer clock;
            clock.start();
            QTest::qWaitFor(
                [&]() { return run->has(QStringLiteral("DONE")) || clock.elapsed() > after; }, after + 1000);
            if (round == 1 && !restarted) {
                // The server goes and comes back on the same port, its state kept.
                m_server.reset();
                QVERIFY(startServer(false));
                restarted = true;
                QTest::qWaitFor([&]() { return run->has(QStringLiteral("DONE")); }, 500 + int(random.bounded(1500)));
            }
            if (run->has(QStringLiteral("DONE"))) {
                run->process.waitForFinished(20000);
                break;
            }
            run->process.kill();
            run->process.waitForFinished(10000);
            ++kills;
        }
        QVERIFY(restarted);
        QVERIFY(kills > 0);
        QVERIFY(runToEnd({ QStringLiteral("--mode"), QStringLiteral("replay") }, QStringLiteral("DONE")));

        // What the server holds: every send once, in the plan's order; each edit and deletion
        // applied; every forward once.
        const std::optional<XimssTest::Chat> bob = m_server->chat(Alice, Bob);
        const std::optional<XimssTest::Chat> carol = m_server->chat(Alice, Carol);
        QVERIFY(bob && carol);
        QStringList problems;
        QMap<QString, QList<qint64>> seen;
        for (const auto* chat : { &*bob, &*carol }) {
            for (const XimssTest::ChatMessage& message : chat->messages) {
                seen[message.body] << message.id;
            }
        }
        qint64 lastSend = 0;
        for (const ChatPlan::Action& action : actions.actions) {
            switch (action.kind) {
            case ChatPlan::Kind::Send: {
                const QList<qint64> ids = seen.value(action.text);
                if (ids.size() != 1) {
                    problems << QStringLiteral("%1 sent %2 times").arg(action.text).arg(ids.size());
                } else if (ids.first() < lastSend) {
                    problems << QStringLiteral("%1 out of order").arg(action.text);
                } else {
                    lastSend = ids.first();
                }
                break;
            }
            case ChatPlan::Kind::Edit:
                if (seen.value(action.argument).size() != 1 || seen.contains(action.text)) {
                    problems << QStringLiteral("%1 not edited once").arg(action.text);
                }
                break;
            case ChatPlan::Kind::Delete:
                for (const XimssTest::ChatMessage& message : bob->messages) {
                    if (message.body == action.text && !message.deleted) {
                        problems << QStringLiteral("%1 not deleted").arg(action.text);
                    }
                }
                break;
            case ChatPlan::Kind::Forward: {
                int copies = 0;
                for (const XimssTest::ChatMessage& message : carol->messages) {
                    copies += message.body == action.text ? 1 : 0;
                }
                if (copies != 1) {
                    problems << QStringLiteral("%1 forwarded %2 times").arg(action.text).arg(copies);
                }
                break;
            }
            case ChatPlan::Kind::Type:
                break;
            }
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1String("; "))));
        // The client's store: no record left, no message twice.
        QCOMPARE(
            ChatDbTest::sqlite(database(),
                QStringLiteral(
                    "SELECT (SELECT count() FROM OfflineMessage) + (SELECT count() FROM OfflineEditMessage)"
                    " + (SELECT count() FROM OfflineDeleteMessage) + (SELECT count() FROM OfflineForwardMessage);")),
            QStringLiteral("0"));
        QCOMPARE(ChatDbTest::sqlite(database(),
                     QStringLiteral("SELECT count() FROM (SELECT ChatName, Body FROM Message WHERE Body LIKE 'm%' "
                                    "GROUP BY ChatName, Body HAVING count() > 1);")),
            QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(TestChatCrashConsistency)
#include "tst_chatcrashconsistency.moc"
