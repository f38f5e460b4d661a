#include "../../../Support/QueuedSpy.h"
#include "../Support/FolderTestSupport.h"

#include "Transactions/FolderViewRequests.h"

#include <XimssTestServer/Fault.h>
#include <XimssTestServer/ScriptedReply.h>

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

using namespace FolderTest;
using XimssTest::ScriptedReply;
using XimssTest::XmlElement;

namespace {

/// "from-till" of each browse request, with the kind of window ("UID" or "index").
QStringList windows(const Session& session)
{
    QStringList result;
    for (const XmlElement& browse : session.requests(QStringLiteral("folderBrowse"))) {
        for (const XmlElement& range : browse.children()) {
            result << QStringLiteral("%1 %2-%3")
                          .arg(range.name(), range.attribute(QStringLiteral("from")),
                              range.attribute(QStringLiteral("till")));
        }
    }
    return result;
}

/// The account's agent, keeping the folder windows the readers ask for.
class WatchedAgent : public XIMSSAgent
{
public:
    using XIMSSAgent::XIMSSAgent;
    /// The agent's threads end before the list goes: the worker may be adding to it.
    ~WatchedAgent() override { endThreads(); }
    void startTransaction(Transaction* transaction) override
    {
        if (dynamic_cast<tran_FolderBrowse*>(transaction)) {
            QMutexLocker locker(&m_lock);
            m_started << transaction;
        }
        XIMSSAgent::startTransaction(transaction);
    }
    /// Each lives until its answer has been handled. Windows are started on the agent's worker.
    QList<Transaction*> started() const
    {
        QMutexLocker locker(&m_lock);
        return m_started;
    }

private:
    mutable QMutex m_lock;
    QList<Transaction*> m_started;
};

} // namespace

class TestFolderReader : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Session> m_session;
    std::unique_ptr<WatchedAgent> m_agent;

    struct Spies
    {
        explicit Spies(TestReader* reader)
            : browseFinished(reader, &FolderReader::browseFinished)
            , packages(reader, &FolderReader::browsePackageFinished)
            , readFinished(reader, &FolderReader::readFinished)
            , syncFinished(reader, &FolderReader::syncFinished)
            , errors(reader, &FolderReader::error)
            , finished(reader, &FolderReaderInterface::finished)
        {
        }
        // The reader emits on the agent's worker.
        QueuedSpy browseFinished, packages, readFinished, syncFinished, errors, finished;
    };

    TestReader* reader(const QString& name)
    {
        return new TestReader(m_agent.get(), QSharedPointer<Mailbox>::create(name), this);
    }

private Q_SLOTS:
    void init()
    {
        m_session = std::make_unique<Session>();
        QVERIFY(m_session->start(fixture({ QStringLiteral("INBOX"), QStringLiteral("Trash") },
            QStringLiteral(R"({ "name": "Big", "generate": { "count": 120, "seed": 1 } },
                              { "name": "Grown", "generate": { "count": 179, "seed": 2 } })"))));
        m_session->info = m_session->server.record();
        m_session->info->setUserName(QStringLiteral("alice@example.test"));
        m_agent = std::make_unique<WatchedAgent>(m_session->accounts->db, m_session->info);
        m_agent->initializeAccountData(m_session->info);
        QVERIFY(Session::signIn(*m_agent));
    }
    void cleanup()
    {
        // The agent's worker ends before the readers go, as when the agent owns them.
        m_agent.reset();
        qDeleteAll(findChildren<TestReader*>());
        m_session.reset();
    }

    void firstOpenBrowsesPositionWindowsFromTheEndBackwards()
    {
        AgentTest::LogCapture log({ QStringLiteral("network-alice@example.test") });
        TestReader* big = reader(QStringLiteral("Big"));
        Spies spies(big);
        big->open();
        big->open(); // a second call while opening sends nothing
        QTRY_VERIFY_WITH_TIMEOUT(!spies.syncFinished.isEmpty(), 10000);

        const auto opens = m_session->requests(QStringLiteral("folderOpen"));
        QCOMPARE(opens.size(), 1);
        const XmlElement& open = opens.first();
        QCOMPARE(open.attribute(QStringLiteral("mailbox")), QStringLiteral("Big"));
        QCOMPARE(open.attribute(QStringLiteral("folder")), Mailbox::fetchViewName(QStringLiteral("Big")));
        QCOMPARE(open.attribute(QStringLiteral("mailboxClass")), QString());
        QVERIFY(open.hasAttribute(QStringLiteral("mailboxClass")));
        QCOMPARE(open.attribute(QStringLiteral("sortField")), QStringLiteral("INTERNALDATE"));
        QCOMPARE(open.attribute(QStringLiteral("sortOrder")), QStringLiteral("asc"));
        QCOMPARE(open.children().size(), 17);

        QCOMPARE(windows(*m_session), (QStringList { "index 69-119", "index 18-68", "index 0-17" }));
        QCOMPARE(log.count(QStringLiteral("Priority::Low) added")), 3);
        QCOMPARE(spies.packages.count(), 3);
        QCOMPARE(spies.browseFinished.count(), 1);
        QCOMPARE(spies.finished.count(), 1);
        QCOMPARE(big->details.size(), 120);
        const auto folder = big->folder();
        QCOMPARE(folder->getState(), Mailbox::Loaded);
        QCOMPARE(folder->getMessages(), 120);
        QCOMPARE(folder->getUidNext(), 121);
        QCOMPARE(folder->getLoadingIndex(), -1);
        QCOMPARE(m_session->requests(QStringLiteral("folderSync")).size(), 1);
    }

    void newItemsComeByUidWindowsBeforeOlderOnes()
    {
        TestReader* grown = reader(QStringLiteral("Grown"));
        grown->folder()->setUidNext(100);
        grown->setFilesCount(179);
        Spies spies(grown);
        grown->open();
        QTRY_VERIFY_WITH_TIMEOUT(!spies.browseFinished.isEmpty(), 10000);
        QCOMPARE(windows(*m_session), (QStringList { "UID 100-150", "UID 150-180" }));
        QCOMPARE(spies.packages.count(), 2);
        QCOMPARE(grown->folder()->getUidNext(), 180);
        QCOMPARE(grown->folder()->getState(), Mailbox::Loaded);
    }

    // A reader that lets a window more be on its way: the same windows in the same order, the
    // next one asked for with the one before it, each taken in turn as it completes.
    void windowsAskedForAheadComeInOrderAndAreTakenInTurn()
    {
        AgentTest::LogCapture log({ QStringLiteral("network-alice@example.test") });
        TestReader* big = reader(QStringLiteral("Big"));
        big->ahead = 1;
        Spies spies(big);
        QList<int> loadingIndexes;
        QList<int> askedBefore;
        connect(
            big, &FolderReader::browsePackageFinished, this,
            [&]() {
                loadingIndexes << big->folder()->getLoadingIndex();
                askedBefore << log.count(QStringLiteral("with Indexes ["));
            },
            Qt::DirectConnection);
        big->open();
        QTRY_VERIFY_WITH_TIMEOUT(!spies.syncFinished.isEmpty(), 10000);

        QCOMPARE(windows(*m_session), (QStringList { "index 69-119", "index 18-68", "index 0-17" }));
        // The second was asked for before the first came back; the third with the answer of the
        // first.
        QCOMPARE(askedBefore, (QList<int> { 2, 3, 3 }));
        QCOMPARE(loadingIndexes, (QList<int> { 68, 17, -1 }));
        QCOMPARE(spies.packages.count(), 3);
        QCOMPARE(spies.browseFinished.count(), 1);
        QCOMPARE(spies.errors.count(), 0);
        QCOMPARE(big->details.size(), 120);
        QCOMPARE(big->folder()->getState(), Mailbox::Loaded);
        QCOMPARE(m_session->requests(QStringLiteral("folderSync")).size(), 1);
    }

    // A failed window ends the walk: the window already on its way behind it is not taken
    // (the counters stay before the failed one), and the failure is reported once.
    void aFailedWindowEndsAWalkThatAskedAhead()
    {
        AgentTest::LogCapture log({ QStringLiteral("network-alice@example.test") });
        m_session->server.server.scriptReply(
            QStringLiteral("folderBrowse"), ScriptedReply::error(5, QStringLiteral("mailbox is locked")));
        TestReader* big = reader(QStringLiteral("Big"));
        big->ahead = 1;
        Spies spies(big);
        big->open();
        QTRY_VERIFY_WITH_TIMEOUT(!spies.errors.isEmpty(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(big->details.size(), 51, 10000); // the second window's reports came
        // A request sent now is answered after the second window's completion has been handled.
        big->folderSync();
        QTRY_VERIFY_WITH_TIMEOUT(!spies.syncFinished.isEmpty(), 10000);
        // A reader that looks ahead asks for its windows at the priority of its reads.
        QCOMPARE(log.count(QStringLiteral("Priority::Low) added")), 0);
        int normalWindows = 0;
        for (auto it = QRegularExpression(QStringLiteral("folderBrowse[^\n]*Priority::Normal\\) added"))
                           .globalMatch(log.text());
             it.hasNext(); it.next()) {
            ++normalWindows;
        }
        QCOMPARE(normalWindows, 2);
        QCOMPARE(spies.errors.count(), 1);
        QCOMPARE(spies.packages.count(), 0);
        QCOMPARE(windows(*m_session), (QStringList { "index 69-119", "index 18-68" }));
        QCOMPARE(big->folder()->getLoadingIndex(), 119);
        QCOMPARE(big->folder()->getState(), Mailbox::Loading);
    }

    void emptyFolderIsLoadedWithoutBrowsingAndCloses()
    {
        TestReader* trash = reader(QStringLiteral("Trash"));
        Spies spies(trash);
        trash->open();
        QTRY_VERIFY_WITH_TIMEOUT(!spies.readFinished.isEmpty(), 10000);
        QCOMPARE(spies.browseFinished.count(), 1);
        QCOMPARE(trash->folder()->getState(), Mailbox::Loaded);
        QVERIFY(windows(*m_session).isEmpty());

        trash->close();
        // The close is asked for at once; its answer can come before the next line runs.
        QVERIFY(trash->folder()->getState() == Mailbox::TryClose || trash->folder()->getState() == Mailbox::Closed);
        QTRY_COMPARE(trash->folder()->getState(), Mailbox::Closed);
        QCOMPARE(m_session->attributes(QStringLiteral("folderClose"), QStringLiteral("folder")),
            QStringList { Mailbox::fetchViewName(QStringLiteral("Trash")) });
    }

    void alreadyOpenedFolderIsReopened()
    {
        // Given the view open on the server (a reader whose record was lost, say).
        TestReader* first = reader(QStringLiteral("Trash"));
        QueuedSpy firstRead(first, &FolderReader::readFinished);
        first->open();
        QTRY_VERIFY_WITH_TIMEOUT(!firstRead.isEmpty(), 10000);

        TestReader* trash = reader(QStringLiteral("Trash"));
        Spies spies(trash);
        trash->open();
        QTRY_VERIFY_WITH_TIMEOUT(!spies.readFinished.isEmpty(), 10000);
        QCOMPARE(m_session->requests(QStringLiteral("folderOpen")).size(), 2);
        QCOMPARE(m_session->requests(QStringLiteral("folderReopen")).size(), 1);
        QCOMPARE(spies.errors.count(), 0);
        QCOMPARE(trash->folder()->getState(), Mailbox::Loaded);
    }

    void failuresReportTheActionAndTheFolder_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("header");
        QTest::addColumn<int>("state");
        QTest::newRow("open") << "folderOpen"
                              << "Failed to open mailbox" << int(Mailbox::Error);
        QTest::newRow("browse") << "folderBrowse"
                                << "Failed to browse mailbox" << int(Mailbox::Loading);
    }
    void failuresReportTheActionAndTheFolder()
    {
        QFETCH(QString, request);
        QFETCH(QString, header);
        QFETCH(int, state);
        m_session->server.server.scriptReply(request, ScriptedReply::error(5, QStringLiteral("mailbox is locked")));
        TestReader* big = reader(QStringLiteral("Big"));
        Spies spies(big);
        big->open();
        QTRY_VERIFY_WITH_TIMEOUT(!spies.errors.isEmpty(), 10000);
        const auto error = spies.errors.at(0).at(0).value<NotificationError>();
        QCOMPARE(error.header(), header);
        QCOMPARE(error.text(), QStringLiteral("Big"));
        QCOMPARE(int(big->folder()->getState()), state);
        QTest::qWait(100); // proves that no second error follows
        QCOMPARE(spies.errors.count(), 1);
        QCOMPARE(m_session->requests(QStringLiteral("folderBrowse")).size(),
            request == QLatin1String("folderBrowse") ? 1 : 0);
    }

    // A window this client stops itself (withdrawn while on its way, as when the account stops
    // under a large sync) is no failure of the folder: nothing is told, and the walk goes no
    // further. A real failure still is told (failuresReportTheActionAndTheFolder).
    void aWindowStoppedByTheClientIsNotReportedAsAFailure()
    {
        AgentTest::LogCapture log({ QStringLiteral("network-alice@example.test") });
        m_session->server.server.injectFault(
            XimssTest::Fault::hold().on(XimssTest::Endpoint::Sync).forTag(QStringLiteral("folderBrowse")));
        TestReader* big = reader(QStringLiteral("Big"));
        Spies spies(big);
        big->open();
        QTRY_COMPARE_WITH_TIMEOUT(m_session->server.server.heldReplies(), 1, 10000);
        QCOMPARE(m_agent->started().size(), 1);

        // Its answer is held: the window lives until the answer comes.
        m_agent->started().first()->cancel();
        m_session->server.server.releaseHeldReplies();
        QTRY_VERIFY_WITH_TIMEOUT(
            log.contains(QStringLiteral("was stopped for Mailbox")) || !spies.errors.isEmpty(), 10000);
        QTest::qWait(100); // proves that no error follows
        QCOMPARE(spies.errors.count(), 0);
        QVERIFY(!log.contains(QStringLiteral("has failed for Mailbox")));
        QVERIFY(log.contains(QStringLiteral("Transaction 'folderBrowse' was stopped for Mailbox 'Big' (Mail)")));
        QCOMPARE(spies.packages.count(), 0);
        QCOMPARE(windows(*m_session), (QStringList { "index 69-119" }));
        QCOMPARE(big->folder()->getLoadingIndex(), 119);
    }

    void reportModesMoveTheCounters_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QList<int>>("before"); // UID next, UID next on server, messages
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<QList<int>>("details");
        QTest::addColumn<QList<int>>("removed");
        const QList<int> complete { 180, 180, 10 };
        QTest::newRow("added to a complete copy") << R"(mode="added" UID="180")" << complete
                                                  << QList<int> { 181, 181, 11 } << QList<int> { 180 } << QList<int>();
        QTest::newRow("added below a complete copy")
            << R"(mode="added" UID="150")" << complete << complete << QList<int>() << QList<int>();
        QTest::newRow("added while browsing") << R"(mode="added" UID="150")" << QList<int> { 100, 180, 10 }
                                              << QList<int> { 100, 180, 10 } << QList<int> { 150 } << QList<int>();
        QTest::newRow("removed") << R"(mode="removed" UID="7")" << complete << QList<int> { 180, 180, 9 }
                                 << QList<int>() << QList<int> { 7 };
        QTest::newRow("removed without UID")
            << R"(mode="removed" UID="0")" << complete << complete << QList<int>() << QList<int>();
        QTest::newRow("updated") << R"(mode="updated" UID="7")" << complete << complete << QList<int> { 7 }
                                 << QList<int>();
        QTest::newRow("init") << R"(mode="init" UID="8")" << complete << complete << QList<int> { 8 } << QList<int>();
        QTest::newRow("no mode") << R"(UID="9")" << complete << complete << QList<int> { 9 } << QList<int>();
        QTest::newRow("attributes updated")
            << R"(mode="attrsUpdated" UID="7")" << complete << complete << QList<int>() << QList<int>();
    }
    void reportModesMoveTheCounters()
    {
        QFETCH(QString, xml);
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, after);
        QFETCH(QList<int>, details);
        QFETCH(QList<int>, removed);
        TestReader* inbox = reader(QStringLiteral("INBOX"));
        const auto folder = inbox->folder();
        folder->setUidNext(before[0]);
        folder->setUidNextServer(before[1]);
        folder->setMessages(before[2]);
        inbox->processFolderReport(report(QStringLiteral("<folderReport folder=\"x\" %1/>").arg(xml)));
        QCOMPARE((QList<int> { folder->getUidNext(), folder->getUidNextServer(), folder->getMessages() }), after);
        QCOMPARE(inbox->details, details);
        QCOMPARE(inbox->removed, removed);
    }

    // A message moved away by a command of this client leaves the local copy when the
    // command has seen it go, and the server's "removed" report of it comes in a later sync:
    // on a busy machine before that or after it. Either way the count drops once, and at the
    // first of the two (the mail list's status line reads it when the row goes).
    void aRemovalIsCountedOnceWhicheverOfItsReportAndItsLocalRemovalComesFirst_data()
    {
        QTest::addColumn<QStringList>("steps"); // "report N", "ahead N" (the command's removal)
        QTest::addColumn<QList<int>>("counts"); // messages after each step
        QTest::newRow("local removal, then its report") << QStringList { "ahead 7", "report 7" } << QList<int> { 9, 9 };
        QTest::newRow("report, then the local removal") << QStringList { "report 7", "ahead 7" } << QList<int> { 9, 9 };
        QTest::newRow("two syncs: the report again after both")
            << QStringList { "ahead 7", "report 7", "report 8", "ahead 8" } << QList<int> { 9, 9, 8, 8 };
        QTest::newRow("another message's report") << QStringList { "ahead 7", "report 8" } << QList<int> { 9, 8 };
    }
    void aRemovalIsCountedOnceWhicheverOfItsReportAndItsLocalRemovalComesFirst()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, counts);
        TestReader* inbox = reader(QStringLiteral("INBOX"));
        const auto folder = inbox->folder();
        folder->setUidNext(180);
        folder->setUidNextServer(180);
        folder->setMessages(10);
        QList<int> seen;
        for (const QString& step : steps) {
            const int uid = step.section(QLatin1Char(' '), 1).toInt();
            if (step.startsWith(QLatin1String("ahead"))) {
                inbox->countRemovedAhead(uid);
            } else {
                inbox->processFolderReport(
                    report(QStringLiteral(R"(<folderReport folder="x" mode="removed" UID="%1"/>)").arg(uid)));
            }
            seen << folder->getMessages();
        }
        QCOMPARE(seen, counts);
    }

    void notifyReportSynchronises()
    {
        TestReader* inbox = reader(QStringLiteral("INBOX"));
        QueuedSpy synced(inbox, &FolderReader::syncFinished);
        inbox->open();
        QTRY_VERIFY_WITH_TIMEOUT(!synced.isEmpty(), 10000);
        inbox->processFolderReport(report(QStringLiteral(R"(<folderReport folder="x" mode="notify"/>)")));
        QTRY_COMPARE(synced.count(), 2);
        QCOMPARE(m_session->attributes(QStringLiteral("folderSync"), QStringLiteral("folder")),
            (QStringList {
                Mailbox::fetchViewName(QStringLiteral("INBOX")), Mailbox::fetchViewName(QStringLiteral("INBOX")) }));
    }
};

QTEST_MAIN(TestFolderReader)
#include "tst_folderreader.moc"
