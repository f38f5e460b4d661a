// Crash consistency of the chat's offline actions: the real client (the headless ChatDriver) in
// child processes queues 100 mixed actions offline, is killed at random moments while it
// replays them and started again, and the server restarts under it once (its state file keeps
// chats and messages). In the end each action is done once, in the order the user made them,
// no offline record is left and no message is doubled, on the server and in the client's store.
// And a client started again on its signed-in session reads the chats as they are now, not as
// the server answered its last run.

#include "../../../../tools/ChatDriver/ChatPlan.h"
#include "../Database/ChatDbTestSupport.h"

#include <XimssTestServer/ChatStore.h>
#include <XimssTestServer/ServerState.h>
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

/// alice's dialogs with bob (her 40 seed messages) and with carol; with @p group also her group
/// "team", where bob is a member.
QByteArray fixture(bool group = false)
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
        accounts.append(QJsonObject { { QStringLiteral("login"), name },
            { QStringLiteral("password"), QString(name + QStringLiteral("-password")) } });
    }
    QJsonArray chats { QJsonObject {
                           { QStringLiteral("users"), QJsonArray { QStringLiteral("alice"), QStringLiteral("bob") } },
                           { QStringLiteral("messages"), seeds } },
        QJsonObject { { QStringLiteral("users"), QJsonArray { QStringLiteral("alice"), QStringLiteral("carol") } },
            { QStringLiteral("messages"),
                QJsonArray { QJsonObject { { QStringLiteral("from"), QStringLiteral("carol") },
                    { QStringLiteral("body"), QStringLiteral("hi alice") } } } } } };
    if (group) {
        chats.append(QJsonObject { { QStringLiteral("group"), QStringLiteral("team") },
            { QStringLiteral("subject"), QStringLiteral("Team") }, { QStringLiteral("owner"), QStringLiteral("alice") },
            { QStringLiteral("members"), QJsonObject { { QStringLiteral("bob"), QStringLiteral("member") } } } });
    }
    const QJsonObject root {
        { QStringLiteral("server"),
            QJsonObject { { QStringLiteral("domain"), QStringLiteral("example.test") },
                { QStringLiteral("messengerTaskName"), QStringLiteral("messenger") },
                { QStringLiteral("chatService"),
                    // The seeds' dates are fixed: the edit period spans years, so that their
                    // edits stay allowed whenever the test runs.
                    QJsonObject { { QStringLiteral("version"), QStringLiteral("v1.0.5") },
                        { QStringLiteral("limits"),
                            QJsonObject { { QStringLiteral("msgEditPeriod"), 315360000 } } } } } } },
        { QStringLiteral("accounts"), accounts },
        { QStringLiteral("chats"), chats },
    };
    return QJsonDocument(root).toJson();
}

/// 100 actions in the user's order: sends to bob and carol, edits and deletions of seed
/// messages, forwards of seed messages to carol, and every tenth a new group with bob and
/// carol ("Group 00" to "Group 08", the last one made twice on purpose); every seed is touched
/// at most once.
QString groupSubject(int n)
{
    return QStringLiteral("Group %1").arg(n, 2, 10, QLatin1Char('0'));
}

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
        if (n % 10 == 9) {
            action.kind = ChatPlan::Kind::Group;
            action.chat = groupSubject(std::min(n / 10, 8));
            action.text = Bob + QLatin1Char(',') + Carol;
        } else if (pick < 6 || seeds.isEmpty()) {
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
    QByteArray unread;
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
    /// The last queue length the driver reported; -1 before any.
    int pending()
    {
        read();
        for (int i = lines.size() - 1; i >= 0; --i) {
            if (lines[i].startsWith(QLatin1String("PENDING "))) {
                return lines[i].mid(8).toInt();
            }
        }
        return -1;
    }
    void read()
    {
        unread += report.readAll();
        int end = 0;
        while ((end = unread.indexOf('\n')) >= 0) {
            lines << QString::fromUtf8(unread.left(end));
            unread.remove(0, end + 1);
        }
    }
};

} // namespace

class TestChatCrashConsistency : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<XimssTest::XimssTestServer> m_server;
    quint16 m_port = 0;
    int m_runs = 0;

    bool startServer(bool fresh, const QByteArray& json = fixture())
    {
        m_server = std::make_unique<XimssTest::XimssTestServer>();
        m_server->setRequestLogLimit(0);
        const QString state = dir().filePath(QStringLiteral("state.bin"));
        if (fresh && !m_server->loadFixtureJson(json)) {
            return false;
        }
        return m_server->useStateFile(state) && m_server->listen(m_port) && (m_port = m_server->port()) != 0;
    }

    std::unique_ptr<DriverRun> start(const QStringList& arguments)
    {
        auto run = std::make_unique<DriverRun>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), dir().filePath(QStringLiteral("home")));
        run->process.setProcessEnvironment(environment);
        run->process.setProcessChannelMode(QProcess::MergedChannels);
        // One log and one report a run: a failure's folder tells what each run did.
        ++m_runs;
        run->process.setStandardOutputFile(
            dir().filePath(QStringLiteral("client-%1.log").arg(m_runs)), QIODevice::Truncate);
        const QString reportPath = dir().filePath(QStringLiteral("report-%1.txt").arg(m_runs));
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
        const bool said = MaerluneTest::waitFor([&run, &line]() { return run->has(line); }, timeoutMs);
        const bool ended = MaerluneTest::waitFor(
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
        const QDir home(dir().filePath(QStringLiteral("home/.Maerlune")));
        const QStringList files = home.entryList({ QStringLiteral("*messenger_v2.db") }, QDir::Files);
        return files.isEmpty() ? QString() : home.filePath(files.first());
    }

    const QTemporaryDir& dir() const { return *m_home; }

private Q_SLOTS:
    void init()
    {
        m_server.reset();
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        m_port = 0;
    }
    void cleanup()
    {
        m_server.reset();
        if (QTest::currentTestFailed() && m_home) {
            // The clients' logs and reports, their database and the server's state stay for
            // reading, beside the test (the test's own home and temporary folder go with it).
            const QString kept = QDir::current().absoluteFilePath(
                QStringLiteral("chatcrash-failed-%1")
                    .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"))));
            if (QProcess::execute(QStringLiteral("cp"), { QStringLiteral("-a"), m_home->path(), kept }) == 0) {
                qWarning().noquote() << "kept for reading:" << kept;
            }
        }
    }

    void aClientStartedAgainReadsItsGroupsRestrictionsAsTheyAreNow()
    {
        // Given: bob's client has synchronised alice's group "team" once and ended without
        // signing out, as a program shut down or killed does: its next start takes up the session.
        QVERIFY(startServer(true, fixture(true)));
        const QStringList bob { QStringLiteral("--login"), QStringLiteral("bob"), QStringLiteral("--mode"),
            QStringLiteral("sync") };
        const QString restrictions = QStringLiteral("SELECT Restrictions FROM Chat WHERE Name = 'team@example.test';");
        QVERIFY(runToEnd(bob + QStringList { QStringLiteral("--keep-session") }, QStringLiteral("DONE")));
        QCOMPARE(ChatDbTest::sqlite(database(), restrictions), QStringLiteral("0"));

        // When: alice turns "Send Files" off while it is not running, and it starts again (with
        // the same commands as in its last run, in the same order).
        m_server->withState([](XimssTest::ServerState& state) {
            state.chat.chats[QStringLiteral("team@example.test")].rights.insert(
                QStringLiteral("sendFiles"), QStringLiteral("prohibit"));
        });
        QVERIFY(runToEnd(bob, QStringLiteral("DONE")));

        // Then: it holds the restriction the server has now, not its last run's answer.
        // 16: the bit of "sendFiles" in the stored restrictions.
        QCOMPARE(ChatDbTest::sqlite(database(), restrictions), QStringLiteral("16"));
    }

    void queuedActionsAreDoneOnceInTheUsersOrderDespiteKillsAndAServerRestart()
    {
        QVERIFY(startServer(true));
        // The client's first run stores the chats; the second, offline, queues the plan.
        QVERIFY(runToEnd({ QStringLiteral("--mode"), QStringLiteral("sync") }, QStringLiteral("DONE")));
        const ChatPlan actions = plan(20261230);
        const QString planPath = dir().filePath(QStringLiteral("plan.txt"));
        QFile file(planPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(actions.toText().toUtf8());
        file.close();
        QVERIFY(runToEnd({ QStringLiteral("--mode"), QStringLiteral("queue"), QStringLiteral("--plan"), planPath },
            QStringLiteral("QUEUED 100")));
        QCOMPARE(ChatDbTest::sqlite(database(),
                     QStringLiteral(
                         "SELECT (SELECT count() FROM OfflineMessage) + (SELECT count() FROM OfflineEditMessage)"
                         " + (SELECT count() FROM OfflineDeleteMessage) + (SELECT count() FROM OfflineForwardMessage)"
                         " + (SELECT count() FROM OfflineChatCommand);")),
            QStringLiteral("100"));

        // Replays killed at random points: each run is stopped once its queue has shrunk to a
        // length drawn at random; the server restarts under the second run at such a point and
        // that run is killed at a further one.
        QRandomGenerator random(7);
        int kills = 0;
        bool restarted = false;
        const auto shrinksTo = [&random](DriverRun& run, int& restored) {
            // The restored actions are queued first (the length jumps up), then the replay
            // takes them off one by one.
            if (!MaerluneTest::waitFor([&run]() { return run.pending() > 0 || run.has(QStringLiteral("DONE")); }, 30000)
                || run.has(QStringLiteral("DONE"))) {
                return;
            }
            restored = std::max(restored, run.pending());
            const int target = restored > 1 ? 1 + int(random.bounded(quint32(restored - 1))) : 0;
            if (!MaerluneTest::waitFor(
                    [&run, target]() {
                        const int now = run.pending();
                        return (now >= 0 && now <= target) || run.has(QStringLiteral("DONE"));
                    },
                    60000)) {
                qWarning().noquote() << "the queue did not shrink to" << target
                                     << "in a minute; last lines:" << run.lines.mid(run.lines.size() - 4);
            }
        };
        for (int round = 0; round < 6; ++round) {
            const std::unique_ptr<DriverRun> run = start({ QStringLiteral("--mode"), QStringLiteral("replay") });
            QVERIFY(run);
            int restored = 0;
            shrinksTo(*run, restored);
            if (round == 1 && !run->has(QStringLiteral("DONE"))) {
                // The server goes and comes back on the same port, its state kept.
                m_server.reset();
                QVERIFY(startServer(false));
                restarted = true;
                restored = run->pending();
                shrinksTo(*run, restored);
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
        // Per chat, the ids of the messages of each body; a body's id tells where it landed.
        QMap<QString, QMap<QString, QList<qint64>>> seen;
        for (const XimssTest::Chat* chat : { &*bob, &*carol }) {
            for (const XimssTest::ChatMessage& message : chat->messages) {
                seen[chat == &*bob ? Bob : Carol][message.body] << message.id;
            }
        }
        // What lands in a chat (sends, forwarded copies) lands there in the plan's order.
        QMap<QString, qint64> lastLanded;
        QMap<QString, int> groupsPlanned;
        const auto landed = [&](const QString& chat, const QString& body, const QString& what) {
            const QList<qint64> ids = seen[chat].value(body);
            if (ids.size() != 1) {
                problems << QStringLiteral("%1 %2 %3 times").arg(body, what).arg(ids.size());
            } else if (ids.first() < lastLanded.value(chat)) {
                problems << QStringLiteral("%1 %2 out of order").arg(body, what);
            } else {
                lastLanded[chat] = ids.first();
            }
        };
        for (const ChatPlan::Action& action : actions.actions) {
            switch (action.kind) {
            case ChatPlan::Kind::Send:
                landed(action.chat, action.text, QStringLiteral("sent"));
                break;
            case ChatPlan::Kind::Edit:
                if (seen[Bob].value(action.argument).size() != 1 || seen[Bob].contains(action.text)) {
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
            case ChatPlan::Kind::Forward:
                landed(Carol, action.text, QStringLiteral("forwarded"));
                break;
            case ChatPlan::Kind::Type:
                break;
            case ChatPlan::Kind::Group:
                ++groupsPlanned[action.chat];
                break;
            }
        }
        // Each new group as often as it was made: once, "Group 08" twice.
        QMap<QString, int> groupsMade;
        m_server->withState([&groupsMade](XimssTest::ServerState& state) {
            for (const XimssTest::Chat& chat : qAsConst(state.chat.chats)) {
                if (chat.group && chat.subject.startsWith(QLatin1String("Group "))
                    && chat.members.value(Alice).role == QLatin1String("owner")) {
                    ++groupsMade[chat.subject];
                }
            }
        });
        if (groupsMade != groupsPlanned) {
            QStringList made;
            for (auto it = groupsMade.cbegin(); it != groupsMade.cend(); ++it) {
                made << QStringLiteral("%1 x%2").arg(it.key()).arg(it.value());
            }
            problems << QStringLiteral("groups made: %1").arg(made.join(QStringLiteral(", ")));
        }
        if (!problems.isEmpty()) {
            QStringList order;
            for (const XimssTest::ChatMessage& message : carol->messages) {
                order << QStringLiteral("%1:%2").arg(message.id).arg(message.body);
            }
            QStringList planned;
            for (const ChatPlan::Action& action : actions.actions) {
                if (action.chat == Carol || action.kind == ChatPlan::Kind::Forward) {
                    planned << action.text;
                }
            }
            qWarning().noquote() << "carol:" << order.join(QLatin1Char(' '))
                                 << "\nplan:" << planned.join(QLatin1Char(' '));
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1String("; "))));
        // The client's store: no record left, no message twice.
        QCOMPARE(ChatDbTest::sqlite(database(),
                     QStringLiteral(
                         "SELECT (SELECT count() FROM OfflineMessage) + (SELECT count() FROM OfflineEditMessage)"
                         " + (SELECT count() FROM OfflineDeleteMessage) + (SELECT count() FROM OfflineForwardMessage)"
                         " + (SELECT count() FROM OfflineChatCommand);")),
            QStringLiteral("0"));
        QCOMPARE(ChatDbTest::sqlite(database(),
                     QStringLiteral("SELECT count() FROM (SELECT ChatName, Body FROM Message WHERE Body LIKE 'm%' "
                                    "GROUP BY ChatName, Body HAVING count() > 1);")),
            QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(TestChatCrashConsistency)
#include "tst_chatcrashconsistency.moc"
