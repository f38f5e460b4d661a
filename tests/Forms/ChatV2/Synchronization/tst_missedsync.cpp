// The missed-message job against the loopback server: the history fetched newest first in
// ranges of at most a hundred ids, stored and shown, the journal resumed and merged, refused
// ranges kept apart for the next run, far ids built a batch at a time, and a chat or
// synchroniser that goes while requests run.

#include "SyncTestSupport.h"

#include "Database/DatabaseUtils.h"
#include "Forms/ChatV2/Synchronization/HistoryPage.h"
#include "Forms/ChatV2/Synchronization/MissedSync.h"
#include "LibCore/RunOnPool.h"

#include <QAbstractItemModelTester>
#include <QSqlError>
#include <QSqlQuery>

#include <limits>

using namespace SyncTest;

namespace {

SyncRange range(const QString& name, qint64 start, qint64 end, bool synced)
{
    return SyncRange { name, start, end, synced };
}

/// "150-250,50-150+" as journal rows of @p name.
QList<SyncRange> rows(const QString& name, const QString& text)
{
    QList<SyncRange> ranges;
    for (QString row : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const bool synced = row.endsWith(QLatin1Char('+'));
        row.remove(QLatin1Char('+'));
        ranges << range(name, row.section(QLatin1Char('-'), 0, 0).toLongLong(),
            row.section(QLatin1Char('-'), 1, 1).toLongLong(), synced);
    }
    return ranges;
}

QStringList prefixed(const QString& chat, const QStringList& requests)
{
    QStringList lines;
    for (const QString& request : requests) {
        lines << chat + QLatin1Char(' ') + request;
    }
    return lines;
}

} // namespace

class TestMissedSync : public SyncTestCase
{
    Q_OBJECT

    /// Caps the chat database's file at @p pages pages (0: the pages it has now) for the
    /// connection that the database's worker uses, which every write of the chat goes through.
    bool limitPages(qint64 pages)
    {
        const QSqlDatabase connection = m_local->connection;
        return waitedResult(LibCore::RunOnPool(m_local->pool.get(), [connection, pages]() {
            QSqlQuery sql(AppUtils::Database::CloneForCurrentThread(connection));
            qint64 limit = pages;
            if (limit == 0) {
                if (!sql.exec(QStringLiteral("PRAGMA page_count;")) || !sql.next()) {
                    return false;
                }
                limit = sql.value(0).toLongLong();
            }
            return sql.exec(QStringLiteral("PRAGMA max_page_count = %1;").arg(limit)) && sql.next()
                && sql.value(0).toLongLong() == limit;
        }));
    }

private Q_SLOTS:
    void initTestCase() { registerTypes(); }
    void init() { startServer(); }
    void cleanup() { stopAll(); }

    void theWholeHistoryArrivesNewestFirstInRangesOfAHundred()
    {
        // Given a chat the client did not know, with 250 messages on the server
        const ChatV2::ChatInfoEvent::Data data = details(m_alice->manager(), BobChat);
        QCOMPARE(data.lastMessage.id, 250);
        m_server.clearRequests();
        MessageSynchronizer& synchronizer = m_local->synchronize(m_alice->manager(), data);
        ChatItem& chat = m_local->chats.chatItem(BobChat);
        QAbstractItemModelTester tester(chat.messageModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy finished(&synchronizer, &MessageSynchronizer::finished);

        // then it gets the missed-message job alone, which has not ended in the constructor
        QCOMPARE(synchronizer.syncs().size(), 1);
        QVERIFY(qobject_cast<MissedSync*>(synchronizer.syncs().first()));
        QCOMPARE(finished.count(), 0);

        // and the history comes newest first, the oldest message included, one range at a time
        QVERIFY(finished.wait(30000));
        QCOMPARE(historyRequests(m_server),
            prefixed(BobChat, { QStringLiteral("250/100"), QStringLiteral("150/100"), QStringLiteral("50/50") }));
        QCOMPARE(m_local->storedIds(BobChat), idRange(1, 250));
        QCOMPARE(rowIds(*chat.messageModel()), idRange(1, 250));
        QCOMPARE(m_local->stored(BobChat).first().body, chat.messageModel()->messageItem(1).toMessage().body);
        // and the journal holds one merged range
        QCOMPARE(m_local->journalRows(BobChat), QStringLiteral("0-250+"));
        QCOMPARE(finished.count(), 1);
        QVERIFY(synchronizer.syncs().isEmpty());
    }

    void laterRunsFetchOnlyWhatIsNewAndMergeAgain()
    {
        ChatV2::ChatInfoEvent::Data data = details(m_alice->manager(), BobChat);
        runToEnd(data);
        QCOMPARE(m_local->journalRows(BobChat), QStringLiteral("0-250+"));

        // When bob writes three messages while the client is away (the model already shows
        // one of them), the next run asks for the three only
        for (int i = 0; i < 3; ++i) {
            QVERIFY(
                m_server.postChatMessage(QStringLiteral("bob"), QStringLiteral("alice"), QStringLiteral("new")) > 0);
        }
        data = details(m_alice->manager(), BobChat);
        QCOMPARE(data.lastMessage.id, 253);
        ChatV2::Message shown = data.lastMessage;
        ChatItem& chat = m_local->chats.chatItem(BobChat);
        chat.messageModel()->createItem(shown);
        const QStringList second = runToEnd(data);
        QCOMPARE(second.filter(QStringLiteral("/3")), QStringList { BobChat + QStringLiteral(" 253/3") });
        QCOMPARE(rowIds(*chat.messageModel()), idRange(1, 253));
        QCOMPARE(m_local->storedIds(BobChat), idRange(1, 253));
        QCOMPARE(m_local->journalRows(BobChat), QStringLiteral("0-253+"));

        // and a run with nothing new asks for nothing and writes the same single row again
        data = details(m_alice->manager(), BobChat);
        const QStringList third = runToEnd(data);
        QVERIFY2(third.filter(QRegularExpression(QStringLiteral("/\\d+$"))).isEmpty(), qPrintable(third.join(';')));
        QCOMPARE(m_local->journalRows(BobChat), QStringLiteral("0-253+"));
    }

    void theJournalDecidesWhatIsFetched_data()
    {
        QTest::addColumn<QString>("journal");
        QTest::addColumn<qint64>("last");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<QString>("merged");

        QTest::newRow("an empty journal")
            << QString() << qint64(250) << QStringList { "250/100", "150/100", "50/50" } << "0-250+";
        QTest::newRow("a span of exactly two hundred")
            << QString() << qint64(200) << QStringList { "200/100", "100/100" } << "0-200+";
        QTest::newRow("a span of two hundred and one")
            << QString() << qint64(201) << QStringList { "201/100", "101/100", "1/1" } << "0-201+";
        QTest::newRow("a merged range below the new messages")
            << "0-180+" << qint64(250) << QStringList { "250/70" } << "0-250+";
        QTest::newRow("an interrupted run: synced ranges are skipped")
            << "150-250,50-150+,0-50" << qint64(250) << QStringList { "250/100", "50/50" } << "0-250+";
        QTest::newRow("an interrupted run below new messages")
            << "100-200+,0-100" << qint64(250) << QStringList { "250/50", "100/100" } << "0-250+";
        QTest::newRow("a hole between recorded ranges is filled")
            << "200-250+,0-100+" << qint64(250) << QStringList { "200/100" } << "0-250+";
        QTest::newRow("a hole below the lowest recorded range is filled")
            << "120-250+" << qint64(250) << QStringList { "120/100", "20/20" } << "0-250+";
        QTest::newRow("a journal ahead of the server") << "0-300+" << qint64(250) << QStringList() << "0-300+";
    }
    void theJournalDecidesWhatIsFetched()
    {
        QFETCH(QString, journal);
        QFETCH(qint64, last);
        QFETCH(QStringList, requests);
        QFETCH(QString, merged);

        // Given the journal that an earlier run left, and the server's last message id
        if (!journal.isEmpty()) {
            QVERIFY(waitedResult(m_local->journal().upsert(rows(BobChat, journal))));
        }
        ChatV2::ChatInfoEvent::Data data = details(m_alice->manager(), BobChat);
        data.lastMessage.id = last;

        // the run asks for exactly the missing ranges, newest first, and merges the journal
        QCOMPARE(runToEnd(data), prefixed(BobChat, requests));
        QCOMPARE(m_local->journalRows(BobChat), merged);
    }

    void theSpanStartsJustBelowTheOldestMessage_data()
    {
        QTest::addColumn<qint64>("oldest");
        QTest::addColumn<qint64>("last");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<QString>("merged");

        const qint64 lowest = std::numeric_limits<qint64>::min();
        const qint64 highest = std::numeric_limits<qint64>::max();
        const qint64 far = qint64(1) << 62;
        QTest::newRow("an older part gone from the server")
            << qint64(101) << qint64(250) << QStringList { "250/100", "150/50" } << "100-250+";
        QTest::newRow("the oldest id at the lowest 64-bit value")
            << lowest << qint64(250) << QStringList { "250/100", "150/100", "50/50" } << "0-250+";
        QTest::newRow("ids near 2^62") << far - 249 << far
                                       << QStringList { QString::number(far) + "/100",
                                              QString::number(far - 100) + "/100", QString::number(far - 200) + "/50" }
                                       << QStringLiteral("%1-%2+").arg(far - 250).arg(far);
        QTest::newRow("ids up to the highest 64-bit value")
            << highest - 149 << highest
            << QStringList { QString::number(highest) + "/100", QString::number(highest - 100) + "/50" }
            << QStringLiteral("%1-%2+").arg(highest - 150).arg(highest);
    }
    void theSpanStartsJustBelowTheOldestMessage()
    {
        QFETCH(qint64, oldest);
        QFETCH(qint64, last);
        QFETCH(QStringList, requests);
        QFETCH(QString, merged);

        // Given the server's oldest and last message ids of a chat the client did not know
        ChatV2::ChatInfoEvent::Data data = details(m_alice->manager(), BobChat);
        data.chat.setOldestId(oldest);
        data.lastMessage.id = last;

        // then the whole span is asked for, the oldest message included, and merged
        QCOMPARE(runToEnd(data), prefixed(BobChat, requests));
        QCOMPARE(m_local->journalRows(BobChat), merged);
    }

    void aChatWithoutMessagesAsksForNothingAndEnds()
    {
        ChatV2::ChatInfoEvent::Data data = details(m_alice->manager(), BobChat);
        data.lastMessage = ChatV2::Message();
        ChatV2::ChatPointers pointers = data.chat.pointers();
        data.chat.setOldestId(0);
        QCOMPARE(runToEnd(data), QStringList());
        QCOMPARE(m_local->journalRows(BobChat), QString());
        QCOMPARE(m_local->storedIds(BobChat), QString());
        Q_UNUSED(pointers)
    }

    void aRefusedRangeKeepsTheRangesApartUntilTheNextRunFetchesIt()
    {
        // Given the server refuses the first history request
        const ChatV2::ChatInfoEvent::Data data = details(m_alice->manager(), BobChat);
        m_server.clearRequests();
        m_server.scriptReply(QStringLiteral("taskSendEvent"),
            XimssTest::ScriptedReply::error(512, QStringLiteral("history unavailable")));
        QTest::ignoreMessage(QtDebugMsg, "\"history unavailable\"");
        QTest::ignoreMessage(QtDebugMsg, "MissedSync [\"bob@example.test\"]: Compression failed");
        MessageSynchronizer& synchronizer = m_local->synchronize(m_alice->manager(), data);
        QSignalSpy finished(&synchronizer, &MessageSynchronizer::finished);

        // then the other ranges are stored and marked, the refused one is not, and the job
        // does not end
        QTRY_COMPARE_WITH_TIMEOUT(m_local->journalRows(BobChat), QStringLiteral("150-250,50-150+,0-50+"), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(m_local->storedIds(BobChat), idRange(1, 150), 30000);
        QCOMPARE(historyRequests(m_server),
            prefixed(BobChat, { QStringLiteral("250/100"), QStringLiteral("150/100"), QStringLiteral("50/50") }));
        QTest::qWait(200); // nothing more happens
        QCOMPARE(finished.count(), 0);
        QCOMPARE(synchronizer.syncs().size(), 1);

        // and the next connection's run asks for the refused range alone and merges the journal
        QCOMPARE(runToEnd(details(m_alice->manager(), BobChat)).filter(QStringLiteral("/100")),
            QStringList { BobChat + QStringLiteral(" 250/100") });
        QCOMPARE(m_local->journalRows(BobChat), QStringLiteral("0-250+"));
        QCOMPARE(m_local->storedIds(BobChat), idRange(1, 250));
    }

    void anUnansweredRangeEndsTheRunWithoutAskingForTheRest()
    {
        // Given a server that takes the first history request and never answers it
        const ChatV2::ChatInfoEvent::Data data = details(m_alice->manager(), BobChat);
        m_server.clearRequests();
        m_server.silenceChatCommand(QStringLiteral("getHistory"));
        HistoryPage::setTimeoutMs(MaerluneTest::scaledTimeout(1000));
        QTest::ignoreMessage(QtDebugMsg, "MissedSync [\"bob@example.test\"]: no answer for the messages up to 250");
        QTest::ignoreMessage(QtDebugMsg, "MissedSync [\"bob@example.test\"]: Compression failed");
        MessageSynchronizer& synchronizer = m_local->synchronize(m_alice->manager(), data);
        QSignalSpy incomplete(&synchronizer, &MessageSynchronizer::historyIncomplete);
        QSignalSpy finished(&synchronizer, &MessageSynchronizer::finished);

        // then, after the wait, the run ends incomplete without asking for the other ranges,
        // which stay in the journal unsynced with it
        QVERIFY(incomplete.wait(MaerluneTest::scaledTimeout(10000)));
        QCOMPARE(incomplete.first().first().toString(), BobChat);
        QCOMPARE(historyRequests(m_server), prefixed(BobChat, { QStringLiteral("250/100") }));
        QTRY_COMPARE(m_local->journalRows(BobChat), QStringLiteral("150-250,50-150,0-50"));
        QCOMPARE(finished.count(), 0);
        HistoryPage::setTimeoutMs(0);

        // and the next connection's run fetches them all and merges the journal
        QCOMPARE(runToEnd(details(m_alice->manager(), BobChat)).size(), 3);
        QCOMPARE(m_local->storedIds(BobChat), idRange(1, 250));
        QCOMPARE(m_local->journalRows(BobChat), QStringLiteral("0-250+"));
    }

    void aServerRefusingEveryRangeCostsOneBatchAndTheNextRunFetchesAll()
    {
        // Given carol's dialog whose history needs more than two batches of ranges, and a
        // server that refuses every history request
        const int count = int(MissedSync::RangeSize) * MissedSync::RangesPerBatch * 2 + 50;
        startServer(count);
        const ChatV2::ChatInfoEvent::Data data = details(m_alice->manager(), CarolChat);
        m_server.clearRequests();
        m_server.scriptReply(QStringLiteral("taskSendEvent"),
            XimssTest::ScriptedReply::error(512, QStringLiteral("history unavailable")).always());
        MessageSynchronizer& synchronizer = m_local->synchronize(m_alice->manager(), data);
        QSignalSpy finished(&synchronizer, &MessageSynchronizer::finished);

        // then the job asks for its first batch only, records it unsynced and does not end
        QTRY_COMPARE_WITH_TIMEOUT(historyRequests(m_server).size(), MissedSync::RangesPerBatch, 30000);
        QTest::qWait(300); // nothing more happens
        QCOMPARE(historyRequests(m_server).size(), MissedSync::RangesPerBatch);
        const QStringList rows = m_local->journalRows(CarolChat).split(QLatin1Char(','));
        QCOMPARE(rows.size(), MissedSync::RangesPerBatch);
        QCOMPARE(rows.filter(QStringLiteral("+")), QStringList());
        QCOMPARE(finished.count(), 0);

        // and the next run, the server answering again, fetches the whole history and merges
        m_server.clearScriptsAndFaults();
        QCOMPARE(runToEnd(details(m_alice->manager(), CarolChat)).size(), MissedSync::RangesPerBatch * 2 + 1);
        QCOMPARE(m_local->storedIds(CarolChat), idRange(1, count));
        QCOMPARE(m_local->journalRows(CarolChat), QStringLiteral("0-%1+").arg(count));
    }

    void aMergeTheDiskRefusesKeepsTheSyncedRangesForTheNextRun()
    {
        // Given a run whose merged journal row the disk refuses
        const ChatV2::ChatInfoEvent::Data data = details(m_alice->manager(), BobChat);
        QCOMPARE(m_local->journalRows(BobChat), QString());
        QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("refusing"));
        file.setDatabaseName(m_local->connection.databaseName());
        file.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        QVERIFY(file.open());
        QSqlQuery sql(file);
        QVERIFY2(sql.exec(QStringLiteral("CREATE TRIGGER RefuseMerge BEFORE INSERT ON SyncJournal "
                                         "WHEN NEW.Start = 0 AND NEW.End = 250 "
                                         "BEGIN SELECT RAISE(ABORT, 'disk full'); END;")),
            qPrintable(sql.lastError().text()));

        // then the job still ends, and the chat keeps its synced ranges: the deletion of the
        // ranges went back with the refused row
        runToEnd(data);
        QCOMPARE(m_local->storedIds(BobChat), idRange(1, 250));
        QCOMPARE(m_local->journalRows(BobChat), QStringLiteral("150-250+,50-150+,0-50+"));

        // and the next run, the disk mended, asks for nothing again and merges
        QVERIFY(sql.exec(QStringLiteral("DROP TRIGGER RefuseMerge;")));
        sql = QSqlQuery();
        file.close();
        file = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("refusing"));
        QCOMPARE(runToEnd(details(m_alice->manager(), BobChat)), QStringList());
        QCOMPARE(m_local->journalRows(BobChat), QStringLiteral("0-250+"));
    }

    void aFullDiskMarksNoRangeAndTheHistoryArrivesWholeWhenSpaceReturns()
    {
        // Given a chat database file that can grow no more: the worker's own connection may
        // use no page beyond those the file has (SQLite then answers "database or disk is full")
        const ChatV2::ChatInfoEvent::Data data = details(m_alice->manager(), BobChat);
        m_local->chat(data.chat);
        QCOMPARE(m_local->storedIds(BobChat), QString()); // the chat's tables are there
        QCOMPARE(m_local->journalRows(BobChat), QString());
        m_server.clearRequests();
        QCOMPARE(limitPages(0), true);
        QTest::ignoreMessage(
            QtWarningMsg, "MissedSync [\"bob@example.test\"]: the messages up to 250 were not stored; trying again");
        MessageSynchronizer& synchronizer = m_local->synchronize(m_alice->manager(), data);
        auto* job = qobject_cast<MissedSync*>(synchronizer.syncs().first());
        QVERIFY(job);
        job->setRetryInterval(50);
        QSignalSpy told(&synchronizer, &MessageSynchronizer::historyNotStored);
        QSignalSpy finished(&synchronizer, &MessageSynchronizer::finished);

        // then the refusal is told, no range is marked synced over rows that are not there,
        // and no further range is fetched while the writes are refused
        QVERIFY(told.wait(30000));
        QCOMPARE(told.first().first().toString(), BobChat);
        QTest::qWait(500); // nothing more happens: the same write is tried again meanwhile
        QCOMPARE(historyRequests(m_server), prefixed(BobChat, { QStringLiteral("250/100") }));
        QCOMPARE(m_local->journalRows(BobChat).count(QLatin1Char('+')), 0);
        QCOMPARE(m_local->storedIds(BobChat), QString());
        QCOMPARE(finished.count(), 0);

        // When space returns, the history is stored whole, marked and merged, told only once
        QCOMPARE(limitPages(1073741823), true);
        QVERIFY(finished.wait(30000));
        QCOMPARE(m_local->storedIds(BobChat), idRange(1, 250));
        QCOMPARE(rowIds(*m_local->chats.chatItem(BobChat).messageModel()), idRange(1, 250));
        QCOMPARE(m_local->journalRows(BobChat), QStringLiteral("0-250+"));
        QCOMPARE(told.count(), 1);
    }

    void aGapOverSeveralBatchesArrivesWhole()
    {
        // Given carol's dialog whose history needs more than two batches of ranges
        const int count = int(MissedSync::RangeSize) * MissedSync::RangesPerBatch * 2 + 50;
        startServer(count);
        const QStringList requests = runToEnd(details(m_alice->manager(), CarolChat));
        // then every range is asked for once, newest first, and every message arrives
        QCOMPARE(requests.size(), MissedSync::RangesPerBatch * 2 + 1);
        QCOMPARE(requests.first(), CarolChat + QStringLiteral(" %1/100").arg(count));
        QCOMPARE(requests.last(), CarolChat + QStringLiteral(" 50/50"));
        QCOMPARE(m_local->storedIds(CarolChat), idRange(1, count));
        QCOMPARE(m_local->chats.chatItem(CarolChat).messageModel()->rowCount(), count);
        QCOMPARE(m_local->journalRows(CarolChat), QStringLiteral("0-%1+").arg(count));
    }

    void aFarServerIdBuildsOneBatchOfRangesAtATime()
    {
        // Given a reply whose last message id is near 2^62
        ChatV2::ChatInfoEvent::Data data = details(m_alice->manager(), BobChat);
        const qint64 far = qint64(1) << 62;
        data.lastMessage.id = far;
        MessageSynchronizer& synchronizer = m_local->synchronize(m_alice->manager(), data);
        auto* job = qobject_cast<MissedSync*>(synchronizer.syncs().first());
        QVERIFY(job);

        // then while it runs, the job and the journal hold at most about two batches of ranges
        QTRY_VERIFY_WITH_TIMEOUT(historyRequests(m_server).size() > MissedSync::RangesPerBatch + 2, 30000);
        QVERIFY(job->ranges().size() <= 2 * MissedSync::RangesPerBatch);
        const QString journal = m_local->journalRows(BobChat);
        QVERIFY(journal.count(QLatin1Char(',')) < 2 * MissedSync::RangesPerBatch);
        QVERIFY2(journal.startsWith(QStringLiteral("%1-%2+").arg(far - 100).arg(far)), qPrintable(journal.left(80)));
        // and the requests go down from the far id without a hole
        const QStringList requests = historyRequests(m_server);
        for (int i = 0; i < MissedSync::RangesPerBatch + 2; ++i) {
            QCOMPARE(requests.at(i), BobChat + QStringLiteral(" %1/100").arg(far - 100 * i));
        }

        // When the synchroniser goes (as with its chat), nothing more is asked for
        m_local->synchronizers.clear();
        QTest::qWait(100);
        const int asked = historyRequests(m_server).size();
        QTest::qWait(300); // nothing more happens
        QCOMPARE(historyRequests(m_server).size(), asked);
    }

    void aChatRemovedBeforeTheJournalAnsweredAsksForNothing()
    {
        // Given a run just started, its journal read on its way
        const ChatV2::ChatInfoEvent::Data data = details(m_alice->manager(), BobChat);
        m_server.clearRequests();
        MessageSynchronizer& synchronizer = m_local->synchronize(m_alice->manager(), data);
        QSignalSpy finished(&synchronizer, &MessageSynchronizer::finished);

        // When the chat is removed (its item deleted, its rows too) while the synchroniser stays
        m_local->chats.removeChat(BobChat);
        m_local->service->onChatRemoved(BobChat);

        // then the job ends without a request or a write
        QVERIFY(finished.wait(30000));
        QCOMPARE(historyRequests(m_server), QStringList());
        QCOMPARE(m_local->journalRows(BobChat), QString());
        QCOMPARE(m_local->storedIds(BobChat), QString());
    }

    void aChatRemovedBetweenTwoRangesAsksForNoOtherRange()
    {
        // Given a run whose first range has just been shown
        const ChatV2::ChatInfoEvent::Data data = details(m_alice->manager(), BobChat);
        m_server.clearRequests();
        MessageSynchronizer& synchronizer = m_local->synchronize(m_alice->manager(), data);
        QSignalSpy finished(&synchronizer, &MessageSynchronizer::finished);
        ChatItem& chat = m_local->chats.chatItem(BobChat);
        // When the chat is removed then, before the job's next turn, while the synchroniser stays
        connect(
            chat.messageModel(), &QAbstractItemModel::rowsInserted, this,
            [this]() {
                if (m_local->chats.hasChatItem(BobChat)) {
                    m_local->chats.removeChat(BobChat);
                    m_local->service->onChatRemoved(BobChat);
                }
            },
            Qt::QueuedConnection);

        // then the job asks for no other range, ends, and the chat's rows stay gone
        QVERIFY(finished.wait(30000));
        QCOMPARE(historyRequests(m_server), QStringList { BobChat + QStringLiteral(" 250/100") });
        QTest::qWait(100); // nothing more happens
        QCOMPARE(m_local->storedIds(BobChat), QString());
        QCOMPARE(m_local->journalRows(BobChat), QString());
    }

    void theDatabaseGoneAfterItsSynchronizersLeavesNoContinuationBehind()
    {
        // Given runs of every chat just started
        for (const QString& name : { BobChat, CarolChat, TeamChat }) {
            m_local->synchronize(m_alice->manager(), details(m_alice->manager(), name));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!historyRequests(m_server).isEmpty(), 30000);

        // When the bridge goes: its synchronisers first, then the chat items and the database
        m_local.reset();

        // then the answers on their way find nothing to act on
        QTest::qWait(500); // nothing more happens
        m_local = std::make_unique<Local>(*m_dir, QStringLiteral("alice-after"));
        QCOMPARE(m_local->chats.rowCount(), 0);
    }
};

QTEST_MAIN(TestMissedSync)
#include "tst_missedsync.moc"
