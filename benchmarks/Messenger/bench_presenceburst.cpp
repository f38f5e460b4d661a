// A burst of 5,000 roster presences reaching a signed-in account that has 5,000 dialogs and the
// talk page's dialog list over them: the longest time the GUI thread goes without running a
// 5 ms timer while the burst is taken in (goal: never over 50 ms). Beside it, the same timer's
// longest gap over as long a time without a burst (the floor: what the loop itself allows).
// Rounds interleaved, medians of each round's longest gap. bench_presenceburst [count] [rounds]

#include "../BenchSession.h"
#include "../BenchStats.h"
#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Chat/Database/DialogsDbProvider.h"
#include "Chat/DialogListModel.h"
#include "Chat/DialogProxyModel.h"
#include "Chat/DialogsManager.h"
#include "Contacts/ContactsDatabase.h"
#include "MessengerBench.h"

#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/XimssTestServer.h>
#include <XimssTestServer/XmlElement.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using Kestrune::Messenger::Dialog;

namespace {

QString person(int number)
{
    return QStringLiteral("person%1@example.test").arg(number);
}

/// The longest gap between ticks of a 5 ms timer over @p milliseconds, in seconds; @p start
/// runs once the timer ticks.
double longestGap(int milliseconds, const std::function<void()>& start)
{
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&]() {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    tick.start(5);
    clock.start();
    start();
    while (clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return longest / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    QTemporaryDir home;
    ContactsDatabase::registerAccountPreparation();
    DialogsManager::registerPlugin();
    XimssTest::XimssTestServer server;
    if (!benchStartLoadServer(server, QStringLiteral(", \"generatedRoster\": %1").arg(count))) {
        return 1;
    }
    if (!AgentManager::instance()->init(home.filePath(QStringLiteral("data")), false)) {
        return 1;
    }
    const QSqlDatabase accounts = benchOpenAccounts(home.path(), QStringLiteral("accounts-bench"));
    auto agent = benchLoadAgent(accounts, server.port());
    agent->initializeAllPlugins();
    auto* dialogs = agent->getPlugin<DialogsManager>();
    if (!dialogs || !dialogs->isEnabled()) {
        std::fprintf(stderr, "no messenger\n");
        return 1;
    }
    {
        DialogsDbProvider table(dialogs->dbEngine());
        dialogs->dbEngine().transaction();
        for (int i = 1; i <= count; ++i) {
            table.insert(QVector<QSharedPointer<Dialog>> {
                QSharedPointer<Dialog>::create(ChatType::Chat, person(i), QStringLiteral("Person %1").arg(i)) });
        }
        dialogs->dbEngine().commit();
    }
    dialogs->initialize();
    agent->prepareState();
    if (!benchWaitSignedIn(agent.get())) {
        std::fprintf(stderr, "cannot sign in\n");
        return 1;
    }
    std::unique_ptr<DialogListModel> model(DialogListModel::createDialogListModel(agent.get(), nullptr));
    DialogProxyModel proxy;
    proxy.setFilterType(DialogProxyModel::Filter(DialogProxyModel::ActiveChats | DialogProxyModel::HiddenChats));
    proxy.setSourceModel(model.get());
    proxy.sort(0);
    for (int row = 0; row < proxy.rowCount(); ++row) {
        (void)proxy.index(row, 0).data(DialogListModel::NameRole);
    }
    // Whatever the sign-in still brings settles first.
    longestGap(3000, []() {});
    const QString session = agent->getConnectionInfo()->getSessionId();
    std::vector<double> burst, quiet;
    for (int round = 0; round < rounds; ++round) {
        burst.push_back(longestGap(3000, [&]() {
            server.withState([&](XimssTest::ServerState& state) {
                for (int i = 1; i <= count; ++i) {
                    XimssTest::XmlElement presence(QStringLiteral("presence"));
                    presence.setAttribute(QStringLiteral("peer"), person(i));
                    presence.addChild(XimssTest::XmlElement(QStringLiteral("presence"))
                                          .setText(round % 2 ? QStringLiteral("online") : QStringLiteral("away")));
                    state.queueMessage(session, presence);
                }
            });
        }));
        int waiting = 0;
        server.withState([&](XimssTest::ServerState& state) {
            const XimssTest::Session* live = state.findLiveSession(session);
            waiting = live ? live->queued.size() : -1;
        });
        if (waiting != 0) {
            std::fprintf(stderr, "the burst was not taken in: %d presences wait\n", waiting);
            return 1;
        }
        quiet.push_back(longestGap(3000, []() {}));
    }
    std::printf("%d presences to an account of %d dialogs with its dialog list, %d rounds, load %s\n", count, count,
        rounds, loadAverage().c_str());
    reportBesideFloor("longest GUI-thread gap during the burst", burst, quiet, 3);
    std::printf("%-44s median %8.1f ms (goal: never over 50 ms; worst round %.1f ms)\n", "longest gap during the burst",
        median(burst) * 1000, *std::max_element(burst.begin(), burst.end()) * 1000);
    return 0;
}
