// The chat database service of one account on a real file: the bridge's chat and message
// events written through the right fronts, removed chats cleaned up in order, the cached and
// the private fronts, a null pool, the database removed while work is queued, and a restart
// that keeps the history.

#include "ChatDbTestSupport.h"

#include "Database/DatabaseUtils.h"
#include "Forms/ChatV2/Database/AsyncChatDbProvider.h"
#include "Forms/ChatV2/Database/AsyncMessageDbProvider.h"
#include "Forms/ChatV2/Database/DatabaseService.h"
#include "Forms/ChatV2/Database/FileViewDbProviderAsync.h"
#include "Forms/ChatV2/Database/SyncJournalDbProviderAsync.h"
#include "Forms/ChatV2/Database/TextObjectDbProviderAsync.h"
#include "LibCore/RunOnPool.h"

#include <QFile>
#include <QSemaphore>
#include <QTest>

using namespace ChatDbTest;

namespace {

// The display name is the chat name in upper case, so a test can tell the two columns apart when a
// row is read back: "team" is shown as "TEAM".
ChatV2::ChatInfo chat(const QString& name)
{
    ChatV2::ChatInfo info;
    info.setChatName(name);
    info.setDisplayName(name.toUpper());
    return info;
}

// Each field follows from the chat name and the id alone, so a test rebuilds the same message to
// compare a stored one with it: ("team", 30) has the body "team #30", the date 10:00:30 and the
// file "f30". With one attachment and one text object each, a stored message accounts for one row
// in File and one in TextObject.
ChatV2::Message message(const QString& chatName, qint64 id)
{
    ChatV2::Message m;
    m.chatName = chatName;
    m.id = id;
    m.sender = ChatV2::User(QStringLiteral("bob"), QStringLiteral("Bob"));
    m.date = QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::UTC).addSecs(id);
    m.body = QStringLiteral("%1 #%2").arg(chatName).arg(id);
    m.files = { ChatV2::Attachment {
        QStringLiteral("f%1").arg(id), 10, QStringLiteral("id%1").arg(id), QStringLiteral("text/plain") } };
    m.objects = { ChatV2::TextObject { ChatV2::TextObject::link, QStringLiteral("https://x.test"), 0, 3 } };
    return m;
}

} // namespace

class TestDatabaseService : public QObject
{
    Q_OBJECT

    Fixture m_f;

    QString sql(const QString& statement) { return m_f.sql(statement); }

private Q_SLOTS:
    void init() { m_f.init(); }
    void cleanup() { m_f.cleanup(); }

    void theCachedFrontIsKeptAndPrivateFrontsAreNew()
    {
        // The service is declared before the private fronts, so those are deleted first when the
        // test returns. They belong to the caller, hence the unique_ptr; the cached front stays a
        // plain pointer.
        DatabaseService service(m_f.db, m_f.pool.get());
        AsyncMessageDbProvider* cached = service.messageProvider(QStringLiteral("team"));
        QCOMPARE(service.messageProvider(QStringLiteral("team")), cached);
        QCOMPARE(service.getMessageProvider(QStringLiteral("team")), cached);
        std::unique_ptr<AsyncMessageDbProvider> first(service.createMessageProvider(QStringLiteral("team")));
        std::unique_ptr<AsyncMessageDbProvider> second(service.createMessageProvider(QStringLiteral("team")));
        QVERIFY(first.get() != cached && second.get() != cached && first != second);
        QCOMPARE(service.chatProvider(), service.chatProvider());
        QCOMPARE(service.syncJournalProvider(), service.syncJournalProvider());
    }

    void chatEventsStoreRowsAndMessagesOfKnownChatsOnly()
    {
        DatabaseService service(m_f.db, m_f.pool.get());
        // An update of an unknown chat must act like an addition: it stores the row and also sets
        // up the cached front, without which the next message would be dropped like the
        // stranger's.
        service.onChatUpdated(chat(QStringLiteral("team"))); // never stored before
        service.onMessageAdded(message(QStringLiteral("team"), 1));
        service.onMessageAdded(message(QStringLiteral("stranger"), 2)); // no cached front
        // An empty batch has no chat to pick a front by and must pass without effect.
        service.onMessagesAdded({});
        QList<ChatV2::ChatInfo> chats;
        // The lambda fills a local by reference, so the chain is waited for before that local is
        // read.
        service.getChats().then([&chats](const QList<ChatV2::ChatInfo>& read) { chats = read; }).wait();
        QCOMPARE(chats.size(), 1);
        QCOMPARE(chats.first().displayName(), QStringLiteral("TEAM"));
        QCOMPARE(sql("SELECT group_concat(ChatName || ':' || Id) FROM Message;"), QStringLiteral("team:1"));
    }

    void messagesOfSeveralChatsAreStoredEachThroughItsOwnChat()
    {
        DatabaseService service(m_f.db, m_f.pool.get());
        service.onChatAdded(chat(QStringLiteral("a")));
        service.onChatAdded(chat(QStringLiteral("b")));
        service.onMessageAdded(message(QStringLiteral("b"), 7)); // stored before: must not be touched
        // The batch mixes the chats on purpose: it has to be split by chat name, so that 1 and 3
        // go through the front of "a" and 2 through the front of "b". Sent whole through the first
        // message's front, the rows could not match the lists below.
        service.onMessagesAdded(
            { message(QStringLiteral("a"), 1), message(QStringLiteral("b"), 2), message(QStringLiteral("a"), 3) });
        QCOMPARE(resultOf(service.getLastMessages(QStringLiteral("a"), 10)).size(), 2);
        // The inner SELECT sorts the rows because group_concat has no order of its own to rely on.
        // Id 7, stored before the batch, must still be there beside 2.
        QCOMPARE(sql("SELECT group_concat(ChatName || ':' || MessageId) FROM (SELECT * FROM File ORDER BY ChatName, "
                     "MessageId);"),
            QStringLiteral("a:1,a:3,b:2,b:7"));
        QCOMPARE(sql("SELECT group_concat(ChatName || ':' || MessageId) FROM (SELECT * FROM TextObject ORDER BY "
                     "ChatName, MessageId);"),
            QStringLiteral("a:1,a:3,b:2,b:7"));
        const ChatV2::Message read = resultOf(service.fetchMessage(QStringLiteral("b"), 2));
        QCOMPARE(read.files, message(QStringLiteral("b"), 2).files);
    }

    void aRemovedChatWithACachedFrontLosesRowMessagesPartsAndJournal()
    {
        DatabaseService service(m_f.db, m_f.pool.get());
        service.onChatAdded(chat(QStringLiteral("team")));
        service.onChatAdded(chat(QStringLiteral("other")));
        service.onMessagesAdded({ message(QStringLiteral("team"), 1), message(QStringLiteral("team"), 2) });
        // This message has the same id as one of team's, so a cleanup that matched rows by id
        // without the chat name would take it too and fail the checks below.
        service.onMessageAdded(message(QStringLiteral("other"), 1));
        resultOf(service.syncJournalProvider()->upsert(SyncRange { QStringLiteral("team"), 0, 2, true }));
        AsyncMessageDbProvider* before = service.messageProvider(QStringLiteral("team"));
        service.onChatRemoved(QStringLiteral("team"));
        // The journal is read right after the removal was asked for, with no pause between, so the
        // empty answer also shows that the read does not overtake the cleanup.
        QVERIFY(resultOf(service.syncJournalProvider()->select(QStringLiteral("team"))).isEmpty());
        QCOMPARE(sql("SELECT group_concat(Name) FROM Chat;"), QStringLiteral("other"));
        QCOMPARE(sql("SELECT group_concat(ChatName) FROM Message;"), QStringLiteral("other"));
        QCOMPARE(sql("SELECT group_concat(ChatName) FROM File;"), QStringLiteral("other"));
        QCOMPARE(sql("SELECT group_concat(ChatName) FROM TextObject;"), QStringLiteral("other"));
        // The chat can be asked for again after its removal: the front handed out then has to work
        // and find no history left over.
        AsyncMessageDbProvider* after = service.messageProvider(QStringLiteral("team"));
        Q_UNUSED(before)
        QVERIFY(resultOf(after->selectLast(10)).isEmpty());
    }

    void aRemovedChatWithoutACachedFrontKeepsItsMessages()
    {
        {
            DatabaseService first(m_f.db, m_f.pool.get());
            first.onChatAdded(chat(QStringLiteral("team")));
            first.onMessageAdded(message(QStringLiteral("team"), 1));
        }
        // The destroyed service may have left work on the pool. It has to finish before a second
        // service opens the same database, or the restart would be judged on half-written data.
        m_f.pool->waitForDone();
        DatabaseService service(m_f.db, m_f.pool.get()); // a restart: no front cached yet
        resultOf(service.syncJournalProvider()->upsert(SyncRange { QStringLiteral("team"), 0, 1, true }));
        // The chat's messages are cleaned up through its cached front, and this service has made
        // none for "team". The chat row and the journal entry go all the same, while the message
        // row stays, which the count of 1 below pins down.
        service.onChatRemoved(QStringLiteral("team"));
        QVERIFY(resultOf(service.syncJournalProvider()->select(QStringLiteral("team"))).isEmpty());
        QCOMPARE(sql("SELECT count() FROM Chat;"), QStringLiteral("0"));
        QCOMPARE(sql("SELECT count() FROM Message;"), QStringLiteral("1"));
    }

    void aRestartKeepsChatsHistoryLimitsAndOfflineActions()
    {
        {
            DatabaseService service(m_f.db, m_f.pool.get());
            service.onChatAdded(chat(QStringLiteral("team")));
            QList<ChatV2::Message> page;
            // Thirty messages are more than any read below asks for, so the limits of 10 and 5
            // really cut the result.
            for (qint64 id = 1; id <= 30; ++id) {
                page << message(QStringLiteral("team"), id);
            }
            service.onMessagesAdded(page);
            ChatV2::SessionSettings limits;
            limits.maxMsgTextSize = 4096;
            service.updateSessionSettings(limits);
            service.saveOfflineMessage(
                SendActionPayload { QStringLiteral("s1"), QStringLiteral("team"), QStringLiteral("later") });
            service.saveOfflineDeleteMessage(
                DeleteMessageOfflineActionData { QStringLiteral("d1"), QStringLiteral("team"), { 3 } });
        }
        m_f.pool->waitForDone();
        DatabaseService service(m_f.db, m_f.pool.get());
        QList<ChatV2::ChatInfo> chats;
        service.getChats().then([&chats](const QList<ChatV2::ChatInfo>& read) { chats = read; }).wait();
        QCOMPARE(chats.size(), 1);
        const auto last = resultOf(service.getLastMessages(QStringLiteral("team"), 10));
        QCOMPARE(last.size(), 10);
        // Messages come newest first, so the first of the last ten is 30. The whole message is
        // compared, with its attachment and text object, not just the id.
        QCOMPARE(last.first(), message(QStringLiteral("team"), 30));
        // The start id is exclusive and the read goes downwards: five messages before 21 are 20,
        // 19, 18, 17 and 16, so the last one is 16.
        QCOMPARE(resultOf(service.getMessages(QStringLiteral("team"), 21, 5)).last().id, 16);
        QCOMPARE(resultOf(service.getLastMessage(QStringLiteral("team"))).id, 30);
        QCOMPARE(resultOf(service.readSessionSettings()).maxMsgTextSize, std::optional<quint64>(4096));
        // value(0) gives a default record for an empty list, so a lost record fails the comparison
        // instead of reading out of range.
        QCOMPARE(resultOf(service.fetchOfflineMessages()).value(0).text, QStringLiteral("later"));
        QCOMPARE(resultOf(service.fetchOfflineDeleteMessages()).value(0).ids, QList<qint64> { 3 });
        // Nothing was saved of these two kinds, so a record here would mean that the kinds are
        // mixed up in storage.
        QVERIFY(resultOf(service.fetchOfflineEditMessages()).isEmpty());
        QVERIFY(resultOf(service.fetchOfflineForwardMessages()).isEmpty());
    }

    void offlineRecordsKeepTheUsersOrderAcrossKindsRewritesAndRestarts()
    {
        // Given: records whose identifiers sort against the order they were made in, of all
        // four kinds, one of them written again later (as an action rewrites its record).
        {
            DatabaseService service(m_f.db, m_f.pool.get());
            // The numbers run across all kinds: zz gets 1, mm 2, aa 3, bb 4 and cc 5. Sorted by
            // identifier instead, aa would come before zz.
            service.saveOfflineMessage(
                SendActionPayload { QStringLiteral("zz"), QStringLiteral("team"), QStringLiteral("first") });
            service.saveOfflineEditMessage(EditMessageOfflineActionData {
                QStringLiteral("mm"), QStringLiteral("team"), 4, QStringLiteral("second") });
            service.saveOfflineMessage(
                SendActionPayload { QStringLiteral("aa"), QStringLiteral("team"), QStringLiteral("third") });
            service.saveOfflineForwardMessage(ForwardActionPayload {
                QStringLiteral("bb"), QStringLiteral("team"), QStringLiteral("Team"), QStringLiteral("other"), 7 });
            service.saveOfflineDeleteMessage(
                DeleteMessageOfflineActionData { QStringLiteral("cc"), QStringLiteral("team"), { 3 } });
            // The same identifier again replaces the text and keeps number 1. If the rewrite took
            // a new number, it would become 6 and move behind aa.
            service.saveOfflineMessage(
                SendActionPayload { QStringLiteral("zz"), QStringLiteral("team"), QStringLiteral("first, rewritten") });
        }
        m_f.pool->waitForDone();
        // When: read back after a restart, and one more made then.
        DatabaseService service(m_f.db, m_f.pool.get());
        // The counter has to go on from the stored records of every kind: the highest is 5, held
        // by the delete record, so this one gets 6. Counting the send records alone would give 4
        // and clash with the forward record.
        service.saveOfflineMessage(
            SendActionPayload { QStringLiteral("00"), QStringLiteral("team"), QStringLiteral("sixth") });
        QStringList order;
        for (const auto& r : resultOf(service.fetchOfflineMessages())) {
            // The two strings go into one arg() call, so a percent sign in the identifier or the
            // text is not taken for a place marker.
            order << QStringLiteral("%1 %2 %3").arg(r.sequence).arg(r.uid, r.text);
        }
        order << QString::number(resultOf(service.fetchOfflineEditMessages()).value(0).sequence);
        order << QString::number(resultOf(service.fetchOfflineForwardMessages()).value(0).sequence);
        order << QString::number(resultOf(service.fetchOfflineDeleteMessages()).value(0).sequence);
        // Then: each kind comes in the order made, the numbers tell the order across kinds, a
        // rewrite keeps its place and a record made after the restart comes last.
        QCOMPARE(order.join(QLatin1Char('|')), QStringLiteral("1 zz first, rewritten|3 aa third|6 00 sixth|2|4|5"));
    }

    void aNullPoolRejectsChatsAndCancelsEveryFuture()
    {
        DatabaseService service(m_f.db, nullptr);
        bool cancelled = false;
        // Without a pool the promise is rejected with the cancel exception. The handler returns an
        // empty list because it must yield the type of the promise it recovers.
        service.getChats()
            .fail([&cancelled](const QtPromise::QPromiseCanceledException&) {
                cancelled = true;
                return QList<ChatV2::ChatInfo>();
            })
            .wait();
        QVERIFY(cancelled);
        const auto offline = service.fetchOfflineMessages();
        // Both states matter: a future that was cancelled but never finished would block whoever
        // waits for it.
        QVERIFY(offline.isCanceled() && offline.isFinished());
        service.onChatAdded(chat(QStringLiteral("team")));
        service.onChatRemoved(QStringLiteral("team"));
        // The file must not even exist: an event that opened the database on the calling thread,
        // for lack of a pool, would have created it.
        QVERIFY(!QFile::exists(m_f.db.databaseName()));
    }

    void theDatabaseRemovedWhileWorkIsQueuedGoesAfterThatWork()
    {
        QSemaphore hold;
        // This task occupies the worker until the semaphore is released, so the write, the removal
        // and the late write all queue up behind it in a known order.
        m_f.pool->start([&hold]() { hold.acquire(); });
        auto service = std::make_unique<DatabaseService>(m_f.db, m_f.pool.get());
        service->onChatAdded(chat(QStringLiteral("team")));
        const QFuture<bool> written
            = service->messageProvider(QStringLiteral("team"))->upsert(message(QStringLiteral("team"), 1));
        // The path is copied now, since the handle that knows it is dropped on the next line.
        const QString path = m_f.db.databaseName();
        m_f.db = QSqlDatabase(); // the page's handle; the service holds its own until the removal
        QFuture<void> removed = service->removeDatabase();
        QFuture<bool> late = service->chatProvider()->upsert(chat(QStringLiteral("late")));
        // The release has to come before the first wait below; the other way round, the test would
        // wait for work that is stuck behind the semaphore.
        hold.release();
        QVERIFY(resultOf(written)); // ran before the removal
        removed.waitForFinished();
        QVERIFY(!removed.isCanceled());
        QVERIFY(!QFile::exists(path));
        // SQLite keeps its write-ahead log in this file beside the database, and it has to go as
        // well.
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
        QVERIFY(!resultOf(late)); // after the removal: a failing statement, logged
        service.reset(); // releases its fronts on the worker
        m_f.pool->waitForDone();
        // Checked a second time because the late write and the release of the fronts ran after the
        // removal, and neither may bring the file back.
        QVERIFY(!QFile::exists(path));
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("alice%1_messenger_v2").arg(m_f.run)));
    }

    void theServiceReleasesItsFrontsAndTheirProviders()
    {
        {
            DatabaseService service(m_f.db, m_f.pool.get());
            service.onChatAdded(chat(QStringLiteral("team")));
            service.saveOfflineMessage(SendActionPayload { QStringLiteral("s1"), QStringLiteral("team") });
            service.updateSessionSettings(ChatV2::SessionSettings());
            // The result is not needed: this call and the next make the service create these
            // fronts too, so that their release is covered as well.
            service.syncJournalProvider();
            service.getOfflineForwardMessageDbProvider();
        }
        // Once the service is gone, nothing holds the worker's connection: it is removed quietly.
        QStringList warnings;
        {
            WarningCapture capture;
            // The connection's name depends on the thread that asks for it, so the lookup and the
            // removal run on the pool. Qt warns when a connection is removed while a query or
            // handle still uses it, which is how a front left behind would show up.
            LibCore::RunOnPool(m_f.pool.get(), [database = m_f.db]() {
                const QString clone = AppUtils::Database::ConnectionNameForCurrentThread(database);
                QSqlDatabase::removeDatabase(clone);
            }).waitForFinished();
            warnings = capture.warnings();
        }
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
        // One row in each table proves that the fronts really did write, so the silence above is
        // not that of a service that did nothing.
        QCOMPARE(sql("SELECT count() FROM Chat; SELECT count() FROM OfflineMessage;"), QStringLiteral("1\n1"));
    }

    void removingADatabaseWhoseFileCannotBeDeletedWarns()
    {
        QSqlDatabase nowhere
            = QSqlDatabase::addDatabase(QStringLiteral("SQLITECIPHER"), QStringLiteral("nowhere_messenger_v2"));
        // The folder "missing" is not created here, so there is no file to delete and the removal
        // fails.
        nowhere.setDatabaseName(m_f.dir.filePath(QStringLiteral("missing/nowhere_messenger_v2.db")));
        WarningCapture capture;
        {
            DatabaseService service(nowhere, m_f.pool.get());
            nowhere = QSqlDatabase();
            service.removeDatabase().waitForFinished();
        }
        // The capture outlives the service, and the pool is drained before the warnings are read,
        // so those raised during the release count too.
        m_f.pool->waitForDone();
        const QStringList warnings = capture.warnings();
        const QString expected = QStringLiteral("Failed to remove database file \"%1\"")
                                     .arg(m_f.dir.filePath(QStringLiteral("missing/nowhere_messenger_v2.db")));
        // The list is searched for the exact message, quotes round the path included; other
        // warnings beside it do not fail the test.
        QVERIFY2(warnings.contains(expected), qPrintable(warnings.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestDatabaseService)
#include "tst_databaseservice.moc"
