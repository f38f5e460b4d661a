// The fake agent of the fast tier: every request is recorded as the server would see it;
// a canned reply is read by the request's own message classes a turn of the event loop
// later, on the test thread; a request without one waits until the test completes it; and
// what the server would push reaches the agent's own handling.

#include "../../../Support/FakeAgent.h"

#include "Storage/FileDirInfoTransaction.h"
#include "Transactions/SessionRequests.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

using namespace FakeTier;
using Kestrune::Storage::tran_FileDirInfo;

class TestFakeAgent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aCannedReplyIsReadByTheRequestOnTheTestThreadLater()
    {
        FakeAgent agent(FakeAgent::record(QStringLiteral("alice@example.test")));
        agent.answer(QStringLiteral("fileDirInfo"),
            FakeReply::success(
                { QStringLiteral("<fileDirInfo size=\"11\" files=\"2\" sizeLimit=\"5000\" filesLimit=\"10\"/>") }));
        QString seen;
        QThread* thread = nullptr;
        agent.startTransaction(new tran_FileDirInfo(QStringLiteral("docs"), this, [&](Transaction* done) {
            const auto* request = dynamic_cast<tran_FileDirInfo*>(done);
            seen = QStringLiteral("%1 %2/%3 %4/%5")
                       .arg(done->responseCode())
                       .arg(request->info().fileSize())
                       .arg(request->info().fileSizeLimit())
                       .arg(request->info().fileCount())
                       .arg(request->info().fileCountLimit());
            thread = QThread::currentThread();
        }));
        // Not at once: the answer comes as the server's would, after the caller returned.
        QVERIFY(seen.isEmpty());
        QTRY_COMPARE(seen, QStringLiteral("0 11/5000 2/10"));
        QCOMPARE(thread, QThread::currentThread());
        QCOMPARE(agent.requestForms(QStringLiteral("fileDirInfo")), QStringList { "directory=docs" });
        QCOMPARE(agent.held(), 0);
    }

    void aRequestWithoutAReplyWaitsUntilCompletedWithAnError()
    {
        FakeAgent agent(FakeAgent::record(QStringLiteral("alice@example.test")));
        QStringList outcomes;
        const auto record = [&outcomes](Transaction* done) {
            outcomes << QStringLiteral("%1 %2").arg(done->responseCode()).arg(done->responseText());
        };
        agent.startTransaction(new tran_Noop(this, record));
        agent.startTransaction(new tran_Noop(this, record));
        QCOMPARE(agent.held(QStringLiteral("noop")), 2);
        QCOMPARE(agent.requestNames(), (QStringList { "noop", "noop" }));
        QVERIFY(!agent.complete(QStringLiteral("bye"), FakeReply::success()));
        QVERIFY(agent.complete(QStringLiteral("noop"), FakeReply::error(5, QStringLiteral("busy"))));
        QCOMPARE(outcomes, QStringList { "5 busy" });
        QCOMPARE(agent.held(), 1);

        // From now on the tag is answered; what still waits stays until it is completed.
        agent.answer(QStringLiteral("noop"), FakeReply::success());
        agent.startTransaction(new tran_Noop(this, record));
        QTRY_COMPARE(outcomes, (QStringList { "5 busy", "0 " }));
        QCOMPARE(agent.held(), 1);
        agent.hold(QStringLiteral("noop"));
        agent.startTransaction(new tran_Noop(this, record));
        QCOMPARE(agent.held(), 2);
        agent.clearRequests();
        QVERIFY(agent.requests().isEmpty());
        // The agent goes with two requests unanswered: they are dropped, not completed.
    }

    void aPushedMessageReachesTheAgentsHandling()
    {
        FakeAgent agent(FakeAgent::record(QStringLiteral("alice@example.test")));
        QSignalSpy alerts(&agent, &Kestrune::Environment::XIMSSAgent::alert);
        // The agent's alert handler takes it on the agent's worker, as one from the listener.
        QVERIFY(agent.deliver(QStringLiteral("<alert gmtTime=\"20250101T120000Z\">Hello</alert>")));
        QTRY_COMPARE(alerts.count(), 1);
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("Unknown incoming message")));
        QVERIFY(!agent.deliver(QStringLiteral("<notAMessageOfOurs/>")));
    }
};

QTEST_GUILESS_MAIN(TestFakeAgent)
#include "tst_fakeagent.moc"
