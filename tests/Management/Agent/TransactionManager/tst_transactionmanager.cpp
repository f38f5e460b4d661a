#include "../Support/AgentTestSupport.h"

#include "Agent/Connection/TransactionManager.h"
#include "Transactions/OwnThread.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Utils/BackgroundWorker.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QThread>
#include <QTimer>

#include <memory>
#include <random>
#include <thread>
#include <vector>

using namespace AgentTest;
using XimssTest::Endpoint;
using XimssTest::Fault;

namespace {

constexpr RetryDelays TestRetryDelays { std::chrono::milliseconds(100), std::chrono::milliseconds(400) };

/// The manager wired as the account's agent wires it: on its own thread, with a background
/// worker that delivers each message to the transaction waiting for it, and a 150 ms tick
/// (started by connectTo() unless a test asks for none).
class ManagerRig
{
public:
    explicit ManagerRig(QSharedPointer<XIMSSConnectionInfo> info)
        : worker(BackgroundWorker::create())
        , manager(new TransactionManager(info, worker, nullptr))
    {
        worker->start();
        // Short pauses after failures, so that a test does not wait for the real back-off.
        manager->setRetryDelays(TestRetryDelays);
        thread.setObjectName(QStringLiteral("TransactionManagerThread"));
        manager->moveToThread(&thread);
        QObject::connect(
            manager, &TransactionManager::messagesReceived, manager,
            [this](const InMessages& messages) {
                worker->run([this, messages]() {
                    for (const QSharedPointer<InMessageBase>& message : messages) {
                        if (Transaction* transaction = manager->get(message->id())) {
                            transaction->processInMessage(message);
                        }
                    }
                });
            },
            Qt::DirectConnection);
        QObject::connect(&tick, &QTimer::timeout, manager, &TransactionManager::sendMessages);
        QObject::connect(
            manager, &TransactionManager::disconnected, manager, [this]() { ++disconnected; }, Qt::DirectConnection);
        tick.setInterval(150);
        thread.start();
    }

    ~ManagerRig()
    {
        tick.stop();
        // The manager may hand the worker jobs until it is gone: the worker is cancelled first
        // (it drops them) and deleted last.
        worker->cancel();
        worker->wait();
        onOwnThreadAndWait(manager, [this]() { delete manager; });
        delete worker;
        thread.quit();
        thread.wait();
    }

    enum class Tick { Running, None };

    void connectTo(QSharedPointer<XIMSSConnectionInfo> info, const QSqlDatabase& db, Tick withTick = Tick::Running)
    {
        onOwnThreadAndWait(manager, [this, info, db]() { manager->onConnect(info, db); });
        if (withTick == Tick::Running) {
            tick.start();
        }
    }

    /// Starts @p transactions in one event of the manager's thread, as code running there does.
    void startTogether(const QList<Transaction*>& transactions)
    {
        onOwnThreadAndWait(manager, [this, transactions]() {
            for (Transaction* transaction : transactions) {
                manager->start(transaction);
            }
        });
    }

    void disconnectNow()
    {
        tick.stop();
        onOwnThread(manager, [this]() { manager->onDisconnect(); });
    }

    BackgroundWorker* worker;
    TransactionManager* manager;
    QThread thread;
    QTimer tick;
    /// The manager's disconnected(), counted on its own thread.
    std::atomic_int disconnected { 0 };
};

/// A request the server acts on: "<mailboxCreate id="N" mailbox="name"/>".
class CreateFolder : public OutMessageBase
{
public:
    explicit CreateFolder(const QString& name)
        : OutMessageBase(QStringLiteral("mailboxCreate"))
        , m_name(name.toUtf8())
    {
    }
    void applyToXML(XMLNode element) const override { element.addAttribute("mailbox", m_name.constData()); }

private:
    QByteArray m_name;
};

/// A "noop" whose display name in log lines goes beyond ASCII.
class NamedNoop : public OutMessageBase
{
public:
    NamedNoop()
        : OutMessageBase(QStringLiteral("noop"))
    {
    }
    QString printableName() const override { return QStringLiteral("noop \u00abStra\u00dfe\u00bb"); }
};

QStringList ids(const XimssTest::RecordedRequest& request)
{
    QStringList result;
    for (const auto& element : request.ximssRequests()) {
        result << element.attribute(QStringLiteral("id"));
    }
    return result;
}

} // namespace

class TransactionManagerTest : public QObject
{
    Q_OBJECT

private:
    Server m_server;
    std::unique_ptr<AccountsDb> m_db;

private Q_SLOTS:
    void initTestCase() { QVERIFY(startWithAccountsDb(m_server, m_db)); }

    // The awaited table against a plain map of the same entries: many numbered ids (the table
    // grows several times, entries collide and are taken out from the middle of their runs),
    // ids that are not canonical numbers beside the numbers they look like, and a take that
    // names another transaction.
    void theAwaitedTableKeepsWhatAPlainMapKeeps()
    {
        AwaitedRequests table;
        QHash<QString, Transaction*> model;
        std::vector<std::unique_ptr<Transaction>> owned;
        const auto make = [&owned]() {
            owned.push_back(std::make_unique<Transaction>(nullptr));
            return owned.back().get();
        };
        const auto check = [&table, &model]() {
            QCOMPARE(table.size(), model.size());
            for (auto it = model.cbegin(); it != model.cend(); ++it) {
                QCOMPARE(table.value(it.key()), it.value());
            }
            const auto entries = table.entries();
            QCOMPARE(entries.size(), model.size());
            for (const auto& [id, transaction] : entries) {
                QCOMPARE(model.value(id), transaction);
            }
        };
        std::mt19937 random(76);
        for (int i = 0; i < 3000; ++i) {
            // Ids of a few runs: counted up from where the clock stood, and near the top.
            const quint32 number = (i % 3 == 0) ? 0xFFFFFFFFU - quint32(random() % 500) : 1767200000U + quint32(i);
            const QString id = QString::number(number);
            Transaction* transaction = make();
            table.insert(id, transaction);
            model.insert(id, transaction);
            if (random() % 3 == 0 && !model.isEmpty()) {
                const QString gone = model.keys().at(int(random() % quint32(model.size())));
                QVERIFY(!table.take(gone, transaction == model.value(gone) ? nullptr : transaction));
                QVERIFY(table.take(gone, model.take(gone)));
                QVERIFY(!table.take(gone, transaction));
                QCOMPARE(table.value(gone), nullptr);
            }
        }
        check();
        const QStringList texts { QStringLiteral("0"), QStringLiteral("07"), QStringLiteral("7"),
            QStringLiteral("4294967295"), QStringLiteral("4294967296"), QStringLiteral("99999999999"),
            QStringLiteral("-7"), QStringLiteral("a&b\"<"), QStringLiteral("\u0667"), QString() };
        for (const QString& id : texts) {
            Transaction* transaction = make();
            table.insert(id, transaction);
            model.insert(id, transaction);
        }
        check();
        QVERIFY(table.take(QStringLiteral("7"), model.take(QStringLiteral("7"))));
        QCOMPARE(table.value(QStringLiteral("07")), model.value(QStringLiteral("07")));
        // Requests by their own ids: a number as made, and ids replaced by other texts.
        const auto own = [&owned](OutMessageBase* request) {
            owned.push_back(std::make_unique<Transaction>(request));
            return owned.back().get();
        };
        auto* numberedRequest = new OutMessageBase(QStringLiteral("noop"));
        auto* paddedRequest = new OutMessageBase(QStringLiteral("noop"));
        auto* replacedRequest = new OutMessageBase(QStringLiteral("noop"));
        paddedRequest->replaceID(QStringLiteral("0") + numberedRequest->id());
        // The text of a number kept apart: the table finds it by its number all the same.
        replacedRequest->replaceID(QStringLiteral("1767200001"));
        Transaction* numbered = own(numberedRequest);
        Transaction* padded = own(paddedRequest);
        Transaction* replaced = own(replacedRequest);
        for (Transaction* transaction : { numbered, padded, replaced }) {
            table.insert(transaction);
            model.insert(transaction->outMessageId(), transaction);
        }
        check();
        QVERIFY(table.take(replaced));
        model.remove(replaced->outMessageId());
        QVERIFY(!table.take(replaced));
        check();
        // Emptied, and used again.
        for (const QString& id : model.keys()) {
            QVERIFY(table.take(id, model.take(id)));
        }
        QVERIFY(table.isEmpty());
        QCOMPARE(table.value(QStringLiteral("1767200001")), nullptr);
        Transaction* again = make();
        table.insert(QStringLiteral("1767200001"), again);
        QCOMPARE(table.value(QStringLiteral("1767200001")), again);
    }

    void cleanup() { m_server.reset(); }

    void higherPriorityFirstThenSmallerId()
    {
        // Ids 1 to 11: "9" goes before "10", in number order, not text order.
        setNextTranId(1);
        OutcomeRecorder recorder;
        QList<Transaction*> created;
        for (int i = 0; i < 10; ++i) {
            created << recorder.make(QStringLiteral("noop"));
        }
        created << recorder.make(QStringLiteral("noop"), Transaction::High);
        QCOMPARE(created.first()->outMessageId(), QStringLiteral("1"));

        auto info = m_server.session();
        ManagerRig rig(info);
        for (auto it = created.crbegin(); it != created.crend(); ++it) {
            rig.manager->start(*it);
        }
        rig.connectTo(info, m_db->db);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count(), 11, 10000);

        const auto sent = m_server.server.requests(Endpoint::Sync);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(ids(sent[0]), (QStringList { "11", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10" }));
        for (const Outcome& outcome : recorder.outcomes()) {
            QCOMPARE(outcome.code, 0);
        }
    }

    void packagesOfFifteenWithOneInFlight()
    {
        auto info = m_server.session();
        ManagerRig rig(info);
        rig.connectTo(info, m_db->db);
        // The first package is answered late; a second one posted meanwhile would need a
        // second connection, so one connection for both shows that the second waited.
        m_server.server.injectFault(Fault::delay(600).on(Endpoint::Sync));
        OutcomeRecorder recorder;
        QList<Transaction*> twenty;
        for (int i = 0; i < 20; ++i) {
            twenty << recorder.make(QStringLiteral("noop"));
        }
        rig.startTogether(twenty);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count(), 20, 10000);

        const auto sent = m_server.server.requests(Endpoint::Sync);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].ximssTags().size(), 15);
        QCOMPARE(sent[1].ximssTags().size(), 5);
        QCOMPARE(sent[1].connectionId, sent[0].connectionId);
        for (const Outcome& outcome : recorder.outcomes()) {
            QCOMPARE(outcome.code, 0);
        }
        // Server errors end a request with the server's number and text.
        m_server.server.scriptReply(QStringLiteral("noop"), XimssTest::ScriptedReply::error(5, QStringLiteral("busy")));
        Transaction* failing = recorder.make(QStringLiteral("noop"));
        const QString id = failing->outMessageId();
        rig.manager->start(failing);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.byId(id).code, 5, 10000);
        QCOMPARE(recorder.byId(id).text, QStringLiteral("busy"));
    }

    // What is left of the queue after a package was taken off keeps its order; requests that
    // arrive meanwhile are put in place among it, also ahead of it.
    void arrivalsDuringAPackageAreSortedIntoTheRest()
    {
        auto info = m_server.session();
        ManagerRig rig(info);
        rig.connectTo(info, m_db->db, ManagerRig::Tick::None);
        m_server.server.injectFault(Fault::delay(300).on(Endpoint::Sync));
        OutcomeRecorder recorder;
        QList<Transaction*> normal;
        QStringList normalIds;
        for (int i = 0; i < 17; ++i) {
            normal << recorder.make(QStringLiteral("noop"));
            normalIds << normal.last()->outMessageId();
        }
        rig.startTogether(normal);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.server.requests(Endpoint::Sync).size(), 1, 10000);

        Transaction* low = recorder.make(QStringLiteral("noop"), Transaction::Low);
        Transaction* high = recorder.make(QStringLiteral("noop"), Transaction::High);
        Transaction* later = recorder.make(QStringLiteral("noop"));
        const QStringList arrivalIds { low->outMessageId(), high->outMessageId(), later->outMessageId() };
        rig.startTogether({ low, high, later });
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count(), 20, 10000);

        const auto sent = m_server.server.requests(Endpoint::Sync);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(ids(sent[0]), normalIds.mid(0, 15));
        QCOMPARE(
            ids(sent[1]), (QStringList { arrivalIds[1], normalIds[15], normalIds[16], arrivalIds[2], arrivalIds[0] }));
        for (const Outcome& outcome : recorder.outcomes()) {
            QCOMPARE(outcome.code, 0);
        }
    }

    void idleConnectionSendsAtOnceAndBusyOneWhenTheReplySettles()
    {
        // No tick at all: whatever goes out is sent by the manager on its own.
        auto info = m_server.session();
        ManagerRig rig(info);
        rig.connectTo(info, m_db->db, ManagerRig::Tick::None);
        OutcomeRecorder recorder;
        Transaction* first = recorder.make(QStringLiteral("noop"));
        const QString firstId = first->outMessageId();
        rig.manager->start(first);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count(), 1, 10000);
        QCOMPARE(recorder.byId(firstId).code, 0);

        // Started while a package is in flight: they wait for it, then leave together.
        m_server.server.injectFault(Fault::delay(300).on(Endpoint::Sync));
        Transaction* slow = recorder.make(QStringLiteral("noop"));
        const QString slowId = slow->outMessageId();
        rig.manager->start(slow);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.server.requests(Endpoint::Sync).size(), 2, 10000);
        QStringList waitingIds;
        for (int i = 0; i < 3; ++i) {
            Transaction* waiting = recorder.make(QStringLiteral("noop"));
            waitingIds << waiting->outMessageId();
            rig.manager->start(waiting);
        }
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count(), 5, 10000);

        const auto sent = m_server.server.requests(Endpoint::Sync);
        QCOMPARE(sent.size(), 3);
        QCOMPARE(ids(sent[0]), QStringList { firstId });
        QCOMPARE(ids(sent[1]), QStringList { slowId });
        QCOMPARE(ids(sent[2]), waitingIds);
        for (const auto& request : sent) {
            // One kept-alive connection, and each package written in one piece: nothing of a
            // request waits for the server to acknowledge an earlier part of it.
            QCOMPARE(request.connectionId, sent[0].connectionId);
            QCOMPARE(request.request.reads, 1);
        }
        for (const Outcome& outcome : recorder.outcomes()) {
            QCOMPARE(outcome.code, 0);
        }
    }

    void badRequestEndsThePackageWith404()
    {
        auto info = m_server.session();
        ManagerRig rig(info);
        LogCapture log({ QStringLiteral("network-alice@127.0.0.1") });
        rig.connectTo(info, m_db->db);
        m_server.server.injectFault(Fault::status(400, "Bad Request").on(Endpoint::Sync).always());
        OutcomeRecorder recorder;
        rig.manager->start(recorder.make(QStringLiteral("noop")));
        rig.manager->start(recorder.make(QStringLiteral("noop")));
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count(), 2, 10000);
        for (const Outcome& outcome : recorder.outcomes()) {
            QCOMPARE(outcome.code, 404);
            QVERIFY2(outcome.text.startsWith(QStringLiteral("Network error(")), qPrintable(outcome.text));
            QVERIFY(!outcome.text.contains(info->getSessionId()));
        }
        // Both requests usually travel in one package; on a busy machine the send tick can
        // come between them. Either way every failed package ends all of its requests and
        // none is sent again.
        const int packages = m_server.server.requests(Endpoint::Sync).size();
        QVERIFY(packages == 1 || packages == 2);
        QVERIFY(log.contains(packages == 1 ? QStringLiteral("Failed package with 2 request(s):")
                                           : QStringLiteral("Failed package with 1 request(s):")));
    }

    // Every request has two records in the network log: one when it is started, with its log
    // form, and one when it ends, as completed or as failed with the server's code and text;
    // each package has one that names its requests. Display names go in as UTF-8. At warning
    // level none of them is written.
    void everyRequestIsRecordedWhenStartedAndWhenItEnds()
    {
        auto info = m_server.session();
        ManagerRig rig(info);
        const QString loggerName = QStringLiteral("network-alice@127.0.0.1");
        LogCapture log({ loggerName });
        rig.connectTo(info, m_db->db);
        OutcomeRecorder recorder;
        Transaction* named = new Transaction(Transaction::High, &recorder, recorder.callback(), new NamedNoop());
        Transaction* unknown = recorder.make(QStringLiteral("noSuchRequest"), Transaction::Low);
        const QString namedId = named->outMessageId();
        const QString unknownId = unknown->outMessageId();
        rig.startTogether({ named, unknown });
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count(), 2, 10000);
        const Outcome failed = recorder.byId(unknownId);
        QVERIFY(failed.code != 0);
        QCOMPARE(recorder.byId(namedId).code, 0);

        const QString namedText = QStringLiteral("noop \u00abStra\u00dfe\u00bb");
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("Failed: noSuchRequest")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("Completed: %1 (id: %2)").arg(namedText, namedId)), 10000);
        QVERIFY(log.containsAt(
            QStringLiteral("info"), QStringLiteral("%1 (%2, Priority::High) added!").arg(namedText, namedId)));
        QVERIFY(log.containsAt(
            QStringLiteral("info"), QStringLiteral("noSuchRequest (%1, Priority::Low) added!").arg(unknownId)));
        QVERIFY(log.containsAt(QStringLiteral("info"),
            QStringLiteral("Failed: noSuchRequest (id: %1, code: %2, response: %3)")
                .arg(unknownId, QString::number(failed.code), failed.text)));
        QCOMPARE(log.count(QStringLiteral("Completed: ")), 1);
        // Started in one go, they leave in one package, named in send order.
        QVERIFY(log.containsAt(QStringLiteral("info"),
            QStringLiteral("Preparing package with 2 request(s): %1, noSuchRequest").arg(namedText)));

        const auto backend = Kestrune::LoggerRegistry::instance()->registerLogger(loggerName).backend();
        const auto restoreLevel = qScopeGuard([backend, level = backend->level()]() { backend->set_level(level); });
        backend->set_level(spdlog::level::warn);
        Transaction* quiet = recorder.make(QStringLiteral("noop"));
        const QString quietId = quiet->outMessageId();
        rig.manager->start(quiet);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count(), 3, 10000);
        QCOMPARE(recorder.byId(quietId).code, 0);
        QVERIFY(!log.contains(quietId));
        QVERIFY(!log.contains(QStringLiteral("Preparing package with 1 request(s): noop")));
    }

    // A request whose id is no longer the number it was made as is recorded by that text, as it
    // goes on the wire, beside one that keeps its own.
    void requestsAreRecordedByTheIdsTheySendWithTheirOwnOrAnother()
    {
        auto info = m_server.session();
        ManagerRig rig(info);
        LogCapture log({ QStringLiteral("network-alice@127.0.0.1") });
        rig.connectTo(info, m_db->db);
        OutcomeRecorder recorder;
        Transaction* own = recorder.make(QStringLiteral("noop"));
        Transaction* renamed = recorder.make(QStringLiteral("noop"));
        renamed->outMessage()->replaceID(QStringLiteral("0") + renamed->outMessageId());
        const QString ownId = own->outMessageId();
        const QString renamedId = renamed->outMessageId();
        rig.startTogether({ own, renamed });
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count(), 2, 10000);
        for (const QString& id : { ownId, renamedId }) {
            QCOMPARE(recorder.byId(id).code, 0);
            QVERIFY(
                log.containsAt(QStringLiteral("info"), QStringLiteral("noop (%1, Priority::Normal) added!").arg(id)));
            QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("Completed: noop (id: %1)").arg(id)), 10000);
        }
    }

    void failedPackagesAreResentAfterGrowingPauses()
    {
        auto info = m_server.session();
        ManagerRig rig(info);
        LogCapture log({ QStringLiteral("network-alice@127.0.0.1") });
        rig.connectTo(info, m_db->db);
        m_server.server.injectFault(Fault::status(503, "Service Unavailable").on(Endpoint::Sync).times(2));
        OutcomeRecorder recorder;
        Transaction* transaction = recorder.make(QStringLiteral("noop"));
        const QString id = transaction->outMessageId();
        rig.manager->start(transaction);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count(), 1, 15000);

        QCOMPARE(recorder.byId(id).code, 0);
        const auto sent = m_server.server.requests(Endpoint::Sync);
        QCOMPARE(sent.size(), 3);
        for (const auto& request : sent) {
            QCOMPARE(ids(request), QStringList { id });
        }
        // The manager's own record of each post: the pauses double.
        const QVector<qint64> posts = log.times(QStringLiteral("Preparing package"));
        QCOMPARE(posts.size(), 3);
        // Qt's coarse timers may fire up to 5% early.
        const qint64 first = TestRetryDelays.first.count();
        QVERIFY2(posts[1] - posts[0] >= first * 95 / 100, qPrintable(QString::number(posts[1] - posts[0])));
        QVERIFY2(posts[2] - posts[1] >= 2 * first * 95 / 100, qPrintable(QString::number(posts[2] - posts[1])));

        // The pauses a manager uses unless told otherwise.
        const RetryDelays defaults { TransactionManager::FirstRetryDelay, TransactionManager::MaxRetryDelay };
        QCOMPARE(defaults.after(1), std::chrono::milliseconds(500));
        QCOMPARE(defaults.after(2), std::chrono::milliseconds(1000));
        QCOMPARE(defaults.after(6), std::chrono::milliseconds(16000));
        QCOMPARE(defaults.after(7), std::chrono::milliseconds(30000));
        QCOMPARE(defaults.after(100), std::chrono::milliseconds(30000));
    }

    void aPackageWithoutAnAnswerTimesOutAndIsPostedAgain()
    {
        auto info = m_server.session();
        ManagerRig rig(info);
        constexpr std::chrono::milliseconds Timeout { 400 };
        rig.manager->setPackageTimeout(Timeout);
        LogCapture log({ QStringLiteral("network-alice@127.0.0.1") });
        rig.connectTo(info, m_db->db);
        // The record names the session by its shortened id (as ReplyTimeout's own test checks).
        const QString timedOut = QStringLiteral("' has timed out!");

        // Two posts that are never answered: each is aborted when its own time is up and the
        // request goes again under its id; the third is answered.
        m_server.server.injectFault(Fault::noAnswer().on(Endpoint::Sync).times(2));
        OutcomeRecorder recorder;
        Transaction* first = recorder.make(QStringLiteral("noop"));
        const QString firstId = first->outMessageId();
        rig.manager->start(first);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count(), 1, 15000);
        QCOMPARE(recorder.byId(firstId).code, 0);
        QCOMPARE(m_server.server.requests(Endpoint::Sync).size(), 3);
        QCOMPARE(log.count(timedOut), 2);
        QVERIFY(log.containsAt(QStringLiteral("warning"), QStringLiteral("Request POST to session '")));
        const QVector<qint64> posts = log.times(QStringLiteral("Preparing package"));
        const QVector<qint64> expired = log.times(timedOut);
        QCOMPARE(posts.size(), 3);
        QCOMPARE(expired.size(), 2);
        // Coarse timers may fire up to 5% early.
        for (int i = 0; i < 2; ++i) {
            QVERIFY2(expired[i] - posts[i] >= Timeout.count() * 95 / 100,
                qPrintable(QString::number(expired[i] - posts[i])));
        }

        // A package sent while the timer still runs for the one before gets its whole time: the
        // timer waits on for it. Answered within it, it is not aborted; the next one, never
        // answered, is aborted when its own time is up.
        m_server.server.injectFault(Fault::delay(int(Timeout.count() * 3 / 4)).on(Endpoint::Sync).times(1));
        Transaction* second = recorder.make(QStringLiteral("noop"));
        const QString secondId = second->outMessageId();
        rig.manager->start(second);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count(), 2, 15000);
        QCOMPARE(recorder.byId(secondId).code, 0);
        QCOMPARE(m_server.server.requests(Endpoint::Sync).size(), 4);
        QCOMPARE(log.count(timedOut), 2);
        m_server.server.injectFault(Fault::noAnswer().on(Endpoint::Sync).times(1));
        rig.manager->start(recorder.make(QStringLiteral("noop")));
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count(), 3, 15000);
        const QVector<qint64> laterPosts = log.times(QStringLiteral("Preparing package"));
        const QVector<qint64> laterExpired = log.times(timedOut);
        QCOMPARE(laterPosts.size(), 6);
        QCOMPARE(laterExpired.size(), 3);
        QVERIFY2(laterExpired[2] - laterPosts[4] >= Timeout.count() * 95 / 100,
            qPrintable(QString::number(laterExpired[2] - laterPosts[4])));
        QCOMPARE(TransactionManager::PackageTimeout, std::chrono::milliseconds(60000));
    }

    void aRequestWhoseRepliesAreCutIsPostedUnderItsIdUntilAnswered()
    {
        auto info = m_server.session();
        ManagerRig rig(info);
        rig.connectTo(info, m_db->db);
        // The server creates the folder and loses the reply, more often than a bound on the
        // posts would allow; each post after the first meets the server's kept first answer.
        constexpr int Cuts = 7;
        m_server.server.injectFault(Fault::closeMidReply().on(Endpoint::Sync).times(Cuts));
        OutcomeRecorder recorder;
        Transaction* create = new Transaction(
            Transaction::Normal, &recorder, recorder.callback(), new CreateFolder(QStringLiteral("Projects")));
        const QString id = create->outMessageId();
        rig.manager->start(create);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count(), 1, 30000);

        QCOMPARE(recorder.byId(id).code, 0);
        const auto sent = m_server.server.requests(Endpoint::Sync);
        QCOMPARE(sent.size(), Cuts + 1);
        for (const auto& request : sent) {
            QCOMPARE(ids(request), QStringList { id });
        }
        QVERIFY(m_server.server.mailbox(QStringLiteral("alice"), QStringLiteral("Projects")).has_value());
    }

    void aRequestThatKeepsFailingIsPostedUntilTheDisconnect()
    {
        auto info = m_server.session();
        ManagerRig rig(info);
        rig.connectTo(info, m_db->db);
        m_server.server.injectFault(Fault::status(503, "Service Unavailable").on(Endpoint::Sync).always());
        OutcomeRecorder recorder;
        Transaction* transaction = recorder.make(QStringLiteral("noop"));
        const QString id = transaction->outMessageId();
        rig.manager->start(transaction);
        QTRY_VERIFY_WITH_TIMEOUT(m_server.server.requests(Endpoint::Sync).size() >= 8, 30000);
        QCOMPARE(recorder.count(), 0);

        rig.disconnectNow();
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count(), 1, 10000);
        // Ended by the disconnect: queued for its next post, or with its post in flight.
        const Outcome outcome = recorder.byId(id);
        QVERIFY2(outcome.code == 404 || outcome.code == 499, qPrintable(outcome.text));
        QVERIFY(outcome.text == QStringLiteral("Break prepare transaction because disconnected")
            || outcome.text == QStringLiteral("Stopped transaction"));
        for (const auto& request : m_server.server.requests(Endpoint::Sync)) {
            QCOMPARE(ids(request), QStringList { id });
        }
    }

    void orderlyDisconnectSendsTheQueuedHighRequests()
    {
        auto info = m_server.session();
        ManagerRig rig(info);
        rig.connectTo(info, m_db->db, ManagerRig::Tick::None);
        // A package in flight keeps the others queued until the disconnect.
        m_server.server.injectFault(Fault::delay(400).on(Endpoint::Sync));
        OutcomeRecorder recorder;
        Transaction* blocker = recorder.make(QStringLiteral("noop"));
        const QString blockerId = blocker->outMessageId();
        rig.manager->start(blocker);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.server.requests(Endpoint::Sync).size(), 1, 10000);
        Transaction* high = recorder.make(QStringLiteral("noop"), Transaction::High);
        const QString highId = high->outMessageId();
        rig.manager->start(recorder.make(QStringLiteral("noop")));
        rig.manager->start(high);
        rig.manager->start(recorder.make(QStringLiteral("noop"), Transaction::Low));

        rig.disconnectNow();
        QTRY_COMPARE_WITH_TIMEOUT(rig.disconnected.load(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count(), 4, 10000);
        QCOMPARE(recorder.byId(blockerId).code, 0);
        QCOMPARE(recorder.byId(highId).code, 0);
        for (const Outcome& outcome : recorder.outcomes()) {
            if (outcome.id != highId && outcome.id != blockerId) {
                QCOMPARE(outcome.code, 404);
                QCOMPARE(outcome.text, QStringLiteral("Break prepare transaction because disconnected"));
            }
        }
        const auto sent = m_server.server.requests(Endpoint::Sync);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(ids(sent[0]), QStringList { blockerId });
        QCOMPARE(ids(sent[1]), QStringList { highId });

        // Once stopping, a new request ends at once.
        Transaction* late = recorder.make(QStringLiteral("noop"));
        const QString lateId = late->outMessageId();
        rig.manager->start(late);
        QCOMPARE(recorder.byId(lateId).code, 499);
        QCOMPARE(recorder.byId(lateId).text, QStringLiteral("Stopped transaction"));
    }

    // A disconnect ends the queued requests as it should: nothing is logged as critical (every
    // Exit logged "Aborting sending transactions." as one), with requests queued or none.
    void anOrderlyDisconnectLogsNoCritical_data()
    {
        QTest::addColumn<int>("queued");
        QTest::newRow("none queued") << 0;
        QTest::newRow("two queued") << 2;
    }
    void anOrderlyDisconnectLogsNoCritical()
    {
        QFETCH(int, queued);
        LogCapture log({ QStringLiteral("network-alice@127.0.0.1") });
        auto info = m_server.session();
        ManagerRig rig(info);
        rig.connectTo(info, m_db->db, ManagerRig::Tick::None);
        OutcomeRecorder recorder;
        for (int i = 0; i < queued; ++i) {
            rig.manager->start(recorder.make(QStringLiteral("noop"), Transaction::Low));
        }
        rig.disconnectNow();
        QTRY_COMPARE_WITH_TIMEOUT(rig.disconnected.load(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count(), queued, 10000);
        QVERIFY(!log.containsAt(QStringLiteral("critical"), QString()));
    }

    void aRequestStartedWhileStoppingEndsOutsideTheQueueLock()
    {
        // Given a manager that is stopping: a new request ends with 499 within start().
        auto info = m_server.session();
        ManagerRig rig(info);
        rig.connectTo(info, m_db->db, ManagerRig::Tick::None);
        rig.disconnectNow();
        QTRY_COMPARE_WITH_TIMEOUT(rig.disconnected.load(), 1, 10000);
        OutcomeRecorder recorder;
        std::thread other;
        QSemaphore otherStarted;
        bool otherInTime = false;
        Transaction* first = request(QStringLiteral("noop"), Transaction::Normal, &recorder,
            [&rig, &recorder, &other, &otherStarted, &otherInTime](Transaction*) {
                // When its completion waits for another thread that starts a request (as a
                // completion does that takes the lock of a manager whose thread is in start()).
                other = std::thread([&rig, &recorder, &otherStarted]() {
                    rig.manager->start(recorder.make(QStringLiteral("noop")));
                    otherStarted.release();
                });
                otherInTime = otherStarted.tryAcquire(1, 10000);
            });

        rig.manager->start(first);
        other.join();

        // Then the other start() was not kept waiting for the queue lock, and both ended.
        QVERIFY2(otherInTime, "a completion ran under the queue lock, which another thread's start() waited for");
        QCOMPARE(recorder.count(), 1);
        QCOMPARE(recorder.outcomes().first().code, 499);
    }

    void disconnectStopsAPackageInFlight()
    {
        auto info = m_server.session();
        ManagerRig rig(info);
        rig.connectTo(info, m_db->db);
        m_server.server.injectFault(Fault::noAnswer().on(Endpoint::Sync));
        OutcomeRecorder recorder;
        rig.manager->start(recorder.make(QStringLiteral("noop")));
        QTRY_COMPARE_WITH_TIMEOUT(m_server.server.requests(Endpoint::Sync).size(), 1, 10000);

        rig.disconnectNow();
        QTRY_COMPARE_WITH_TIMEOUT(rig.disconnected.load(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count(), 1, 10000);
        QCOMPARE(recorder.outcomes().first().code, 499);
    }

    void aRequestCancelledWhileQueuedIsSentButEndsWith499()
    {
        auto info = m_server.session();
        ManagerRig rig(info);
        rig.connectTo(info, m_db->db, ManagerRig::Tick::None);
        // A package in flight keeps the two queued while one of them is cancelled.
        m_server.server.injectFault(Fault::delay(300).on(Endpoint::Sync));
        OutcomeRecorder recorder;
        rig.manager->start(recorder.make(QStringLiteral("noop")));
        QTRY_COMPARE_WITH_TIMEOUT(m_server.server.requests(Endpoint::Sync).size(), 1, 10000);
        Transaction* cancelled = recorder.make(QStringLiteral("noop"));
        Transaction* kept = recorder.make(QStringLiteral("noop"));
        const QString cancelledId = cancelled->outMessageId();
        const QString keptId = kept->outMessageId();
        rig.manager->start(cancelled);
        rig.manager->start(kept);
        cancelled->cancel();
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count(), 3, 10000);

        // Both went out; the server's response for the cancelled one found no transaction.
        const auto sent = m_server.server.requests(Endpoint::Sync);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(ids(sent[1]), (QStringList { cancelledId, keptId }));
        QCOMPARE(recorder.byId(cancelledId).code, 499);
        QCOMPARE(recorder.byId(cancelledId).text, QStringLiteral("Stopped transaction"));
        QCOMPARE(recorder.byId(keptId).code, 0);
        QVERIFY(rig.manager->get(cancelledId) == nullptr);
    }

    void connectWithoutARecordChangesNothing()
    {
        auto info = m_server.session();
        ManagerRig rig(info);
        OutcomeRecorder recorder;
        Transaction* transaction = recorder.make(QStringLiteral("noop"));
        const QString id = transaction->outMessageId();
        rig.manager->start(transaction);
        QTest::ignoreMessage(QtWarningMsg, "Input argument ' \"connection\" ' is null!");
        onOwnThreadAndWait(rig.manager, [&rig]() { rig.manager->onConnect({}, QSqlDatabase()); });

        // Still without a transport: the request waits, and is sent once a session is attached.
        QVERIFY(m_server.server.requests(Endpoint::Sync).isEmpty());
        QCOMPARE(recorder.count(), 0);
        rig.connectTo(info, m_db->db);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count(), 1, 10000);
        QCOMPARE(recorder.byId(id).code, 0);
    }

    void awaitedRequestsEndWhenTheSessionIsReplaced()
    {
        auto info = m_server.session();
        ManagerRig rig(info);
        rig.connectTo(info, m_db->db);
        // Delivered, but the answer holds no response: the request waits for one.
        m_server.server.injectFault(Fault::notXimss("<XIMSS/>").on(Endpoint::Sync));
        OutcomeRecorder recorder;
        Transaction* transaction = recorder.make(QStringLiteral("noop"));
        const QString id = transaction->outMessageId();
        rig.manager->start(transaction);
        QTRY_VERIFY_WITH_TIMEOUT(rig.manager->get(id) != nullptr, 10000);

        // The same session again (a restore) keeps it waiting; another session ends it.
        rig.connectTo(info, m_db->db);
        QVERIFY(rig.manager->get(id) != nullptr);
        info->setSessionId(m_server.server.openSession(QStringLiteral("alice")));
        rig.connectTo(info, m_db->db);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count(), 1, 10000);
        QCOMPARE(recorder.outcomes().first().code, 404);
        QVERIFY(rig.manager->get(id) == nullptr);
        // An expected end of a server's restart: logs tell it at info level, not as a failure.
        const TransactionErrorInfo ended(
            recorder.outcomes().first().code, recorder.outcomes().first().text, QStringLiteral("noop"));
        QVERIFY(ended.isCutBySessionEnd());
        QVERIFY(ended.isEndedByTheProgram());
        QVERIFY(!TransactionErrorInfo(404, QStringLiteral("Not found"), QStringLiteral("noop")).isEndedByTheProgram());
    }
};

QTEST_GUILESS_MAIN(TransactionManagerTest)
#include "tst_transactionmanager.moc"
