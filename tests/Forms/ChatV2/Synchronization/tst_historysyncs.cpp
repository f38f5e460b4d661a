// The synchroniser of a chat the client knew, with its cleared-history, edited, hidden, deleted
// and pinned jobs against the loopback server: bob's edits, deletions and pins are made from
// his own chat core, alice's hiding and clearing from a second core of hers; each job's change
// is checked in the chat database and in the models, and every job ends, also when the
// database fails every step or the synchroniser goes while they run.

#include "SyncTestSupport.h"

#include "ChatV2/MessageEdit.h"
#include "Forms/ChatV2/Synchronization/HistoryPage.h"
#include "Forms/ChatV2/Synchronization/IMessageSync.h"

#include <QAbstractItemModelTester>
#include <QPointer>

#include <limits>

using namespace SyncTest;

namespace {

QStringList classNames(const QList<IMessageSync*>& jobs)
{
    QStringList names;
    for (const IMessageSync* job : jobs) {
        names << QString::fromLatin1(job->metaObject()->className());
    }
    return names;
}

/// The single-message requests among @p requests ("tillID/1/-1"), as their ids.
QStringList singleRequests(const QStringList& requests)
{
    QStringList ids;
    for (const QString& request : requests) {
        if (request.endsWith(QLatin1String("/1/-1"))) {
            ids << request.section(QLatin1Char(' '), 1).section(QLatin1Char('/'), 0, 0);
        }
    }
    return ids;
}

ChatV2::Message storedMessage(Local& local, const QString& chatName, qint64 id)
{
    for (const ChatV2::Message& message : local.stored(chatName)) {
        if (message.id == id) {
            return message;
        }
    }
    return {};
}

} // namespace

class TestHistorySyncs : public SyncTestCase
{
    Q_OBJECT

private:
    /// A second chat core of @p login, signed in.
    std::unique_ptr<Client> other(const QString& login, const QString& device = QString())
    {
        auto client = std::make_unique<Client>(m_server, login, device);
        [&]() { QVERIFY(client->signIn()); }();
        return client;
    }

    /// The first run of a chat the client did not know: its whole history arrives.
    void firstRun(const QString& chatName)
    {
        MessageSynchronizer& synchronizer
            = m_local->synchronize(m_alice->manager(), details(m_alice->manager(), chatName));
        QSignalSpy finished(&synchronizer, &MessageSynchronizer::finished);
        QVERIFY(finished.wait(30000));
        m_server.clearRequests();
    }

    /// A run of the known chat to its end; the history requests it made.
    QStringList runToEnd(const QString& chatName)
    {
        return SyncTestCase::runToEnd(details(m_alice->manager(), chatName));
    }

    template <typename T>
    void done(QFuture<T> future)
    {
        QVERIFY(ChatManagerTest::waitFor(future));
        QVERIFY2(!future.isCanceled(), "the command failed");
    }

    /// @p who edits the messages @p ids of @p chatName (as @p who names the chat) to "edited <id>".
    void edit(Client& who, const QString& chatName, const QList<qint64>& ids)
    {
        for (const qint64 id : ids) {
            ChatV2::MessageEdit edit;
            edit.setChat(chatName);
            edit.setId(id);
            edit.setBody(QStringLiteral("edited %1").arg(id));
            done(who.manager().editMessage(edit));
        }
    }

private Q_SLOTS:
    void initTestCase() { registerTypes(); }
    void init() { startServer(); }
    void cleanup() { stopAll(); }

    void aKnownChatGetsEveryJobAndAJobEndedInItsStartLeavesAtOnce()
    {
        firstRun(BobChat);
        firstRun(TeamChat);

        // The dialog has no pins: its pinned-message job ends inside start() and leaves the
        // list at once, the jobs after it... there are none; every other job still runs
        MessageSynchronizer& dialog = m_local->synchronize(m_alice->manager(), details(m_alice->manager(), BobChat));
        QCOMPARE(classNames(dialog.syncs()),
            (QStringList { "MissedSync", "HistoryClearSync", "EditedSync", "DeletedSync", "RedactedSync" }));
        // The group has pins: its pinned-message job waits for them
        MessageSynchronizer& team = m_local->synchronize(m_alice->manager(), details(m_alice->manager(), TeamChat));
        QCOMPARE(classNames(team.syncs()),
            (QStringList {
                "MissedSync", "HistoryClearSync", "EditedSync", "DeletedSync", "RedactedSync", "PinnedSync" }));
        QSignalSpy dialogEnded(&dialog, &MessageSynchronizer::finished);
        QSignalSpy teamEnded(&team, &MessageSynchronizer::finished);
        QVERIFY(dialogEnded.wait(30000));
        QTRY_COMPARE_WITH_TIMEOUT(teamEnded.count(), 1, 30000);
        QCOMPARE(dialogEnded.count(), 1);
        // and a chat never cleared, with nothing hidden, deleted or edited, keeps its history
        QCOMPARE(rowIds(*m_local->chats.chatItem(BobChat).messageModel()), idRange(1, 250));
        QCOMPARE(m_local->storedIds(BobChat), idRange(1, 250));
        QCOMPARE(rowIds(*m_local->chats.chatItem(TeamChat).pinnedModel()), QStringLiteral("3,5"));
    }

    void aJobEndingTwiceRemovesNothingMore()
    {
        firstRun(BobChat);
        MessageSynchronizer& synchronizer
            = m_local->synchronize(m_alice->manager(), details(m_alice->manager(), BobChat));
        QSignalSpy finished(&synchronizer, &MessageSynchronizer::finished);
        IMessageSync* missed = synchronizer.syncs().first();
        const int running = synchronizer.syncs().size();
        Q_EMIT missed->finished();
        Q_EMIT missed->finished();
        QCOMPARE(synchronizer.syncs().size(), running - 1);
        QCOMPARE(finished.count(), 0);
        QVERIFY(finished.wait(30000));
    }

    void theSynchronizerGoneTakesItsRunningJobsWithIt()
    {
        firstRun(TeamChat);
        // The first run brought the pins: the model starts empty again, so that a pin the gone
        // job would still add shows.
        m_local->chats.chatItem(TeamChat).pinnedModel()->removeAllMessages();
        auto& list = m_local->synchronizers;
        m_local->synchronize(m_alice->manager(), details(m_alice->manager(), TeamChat));
        QList<QPointer<IMessageSync>> jobs;
        for (IMessageSync* job : list.back()->syncs()) {
            jobs << job;
        }
        QCOMPARE(jobs.size(), 6);
        list.pop_back();
        for (const auto& job : qAsConst(jobs)) {
            QVERIFY(job.isNull());
        }
        // The answers on their way find nothing to act on
        QTest::qWait(500); // nothing more happens
        QCOMPARE(rowIds(*m_local->chats.chatItem(TeamChat).pinnedModel()), QString());
    }

    void aChatRemovedWhileEveryJobRunsEndsThemWithoutAWrite()
    {
        // Given a known group with pins, an edit, a hidden and a deleted message waiting
        firstRun(TeamChat);
        auto device = other(QStringLiteral("alice"), QStringLiteral("-phone"));
        done(device->manager().deleteMessages(TeamChat, { 4 }, false));
        auto bob = other(QStringLiteral("bob"));
        const QList<qint64> bobs = messagesOf(m_server, TeamChat, QStringLiteral("bob"));
        edit(*bob, TeamChat, { bobs.first() });
        done(bob->manager().deleteMessages(TeamChat, { bobs.last() }, true));
        QVERIFY(m_server.postChatMessage(QStringLiteral("bob"), TeamChat, QStringLiteral("new")) > 0);
        MessageSynchronizer& synchronizer
            = m_local->synchronize(m_alice->manager(), details(m_alice->manager(), TeamChat));
        QCOMPARE(synchronizer.syncs().size(), 6);
        QSignalSpy finished(&synchronizer, &MessageSynchronizer::finished);

        // When the chat is removed at once (its item deleted, its rows too), the synchroniser left
        m_local->chats.removeChat(TeamChat);
        m_local->service->onChatRemoved(TeamChat);

        // then every job ends, and none writes a row of the removed chat
        QVERIFY(finished.wait(30000));
        QTest::qWait(200); // nothing more happens
        QCOMPARE(m_local->storedIds(TeamChat), QString());
        QCOMPARE(m_local->journalRows(TeamChat), QString());
        QCOMPARE(finished.count(), 1);
    }

    void bobsEditsReplaceTheStaleStoredCopiesOnly()
    {
        firstRun(TeamChat);
        const QList<qint64> bobs = messagesOf(m_server, TeamChat, QStringLiteral("bob"));
        QVERIFY(bobs.size() >= 4);
        // Given bob edits four of his messages from his own core
        auto bob = other(QStringLiteral("bob"));
        edit(*bob, TeamChat, bobs.mid(0, 4));
        const qint64 current = bobs.at(1);
        const qint64 notStored = bobs.at(2);
        const qint64 notShown = bobs.at(3);
        // while alice already holds the fresh copy of one, does not store another, and does
        // not show a third
        const QList<ChatV2::Message> fresh = waitedResult(m_alice->manager().getHistory(TeamChat, current, -1, 1));
        QCOMPARE(fresh.size(), 1);
        QVERIFY(fresh.first().editDate.isValid());
        QVERIFY(waitedResult(m_local->messages(TeamChat).upsert(fresh.first())));
        QVERIFY(waitedResult(m_local->messages(TeamChat).remove(notStored)));
        MessageItemModel& model = *m_local->chats.chatItem(TeamChat).messageModel();
        model.removeMessage(notShown);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

        // When the chat's details come again
        const QStringList requests = singleRequests(runToEnd(TeamChat));

        // then only the stale stored copies are asked for, one at a time in ascending order
        // (beside the pins, asked for by their own job)
        QStringList edited = requests;
        edited.removeAll(QStringLiteral("3"));
        edited.removeAll(QStringLiteral("5"));
        QCOMPARE(edited, (QStringList { QString::number(bobs.at(0)), QString::number(notShown) }));
        // and they are stored and shown fresh; the message not shown is only stored
        for (const qint64 id : { bobs.at(0), notShown }) {
            const ChatV2::Message stored = storedMessage(*m_local, TeamChat, id);
            QCOMPARE(stored.body, QStringLiteral("edited %1").arg(id));
            QVERIFY(stored.editDate.isValid());
        }
        QCOMPARE(model.messageItem(bobs.at(0)).toMessage().body, QStringLiteral("edited %1").arg(bobs.at(0)));
        QVERIFY(!model.hasMessageItem(notShown));
        QCOMPARE(storedMessage(*m_local, TeamChat, notStored).id, 0);
    }

    void aRefusedEditRequestIsLoggedAndTheJobStillEnds()
    {
        firstRun(BobChat);
        const QList<qint64> bobs = messagesOf(m_server, BobChat, QStringLiteral("bob"));
        auto bob = other(QStringLiteral("bob"));
        edit(*bob, AliceChat, bobs.mid(0, 2));
        // Given the server refuses the first request for an edited message (bob's edits bring
        // no new message, so the first chat command after the details is the edited job's)
        const ChatV2::ChatInfoEvent::Data data = details(m_alice->manager(), BobChat);
        m_server.clearRequests();
        m_server.scriptReply(QStringLiteral("taskSendEvent"),
            XimssTest::ScriptedReply::error(512, QStringLiteral("history unavailable")));
        QTest::ignoreMessage(QtDebugMsg, "EditedSync: \"history unavailable\"");
        MessageSynchronizer& synchronizer = m_local->synchronize(m_alice->manager(), data);
        QSignalSpy finished(&synchronizer, &MessageSynchronizer::finished);

        // then the next one is still asked for, the job ends, and only that copy is fresh
        QVERIFY(finished.wait(30000));
        QCOMPARE(singleRequests(historyRequests(m_server)),
            (QStringList { QString::number(bobs.at(0)), QString::number(bobs.at(1)) }));
        QCOMPARE(storedMessage(*m_local, BobChat, bobs.at(0)).editDate, QDateTime());
        QCOMPARE(storedMessage(*m_local, BobChat, bobs.at(1)).body, QStringLiteral("edited %1").arg(bobs.at(1)));
    }

    void aChatNewToTheClientGetsItsPinsAtItsFirstRun()
    {
        // Given a group with pins 3 and 5 that this client has no record of (a first sign-in)
        MessageSynchronizer& synchronizer
            = m_local->synchronize(m_alice->manager(), details(m_alice->manager(), TeamChat));
        QVERIFY(classNames(synchronizer.syncs()).contains(QStringLiteral("PinnedSync")));
        QSignalSpy finished(&synchronizer, &MessageSynchronizer::finished);

        // When its first run ends, the pinned-message model holds them
        QVERIFY(finished.wait(30000));
        QCOMPARE(rowIds(*m_local->chats.chatItem(TeamChat).pinnedModel()), QStringLiteral("3,5"));
    }

    void bobsPinsReachThePinnedModelAndUnpinnedOnesLeaveIt()
    {
        firstRun(TeamChat);
        ChatItem& chat = m_local->chats.chatItem(TeamChat);
        MessageItemModel& pinned = *chat.pinnedModel();
        MessageItemModel& messages = *chat.messageModel();
        // Given the pinned-message model shows the pins alice knew, 3 and 5
        for (const qint64 id : { 3, 5 }) {
            pinned.createItem(messages.messageItem(id).toMessage());
        }
        QVERIFY(messages.messageItem(3).toMessage().pinned);
        QAbstractItemModelTester tester(&pinned, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // When bob unpins 3 and pins 7 and 9 from his own core, and alice does not show 9
        auto bob = other(QStringLiteral("bob"));
        done(bob->manager().pinMessage(TeamChat, 3, false));
        done(bob->manager().pinMessage(TeamChat, 7, true));
        done(bob->manager().pinMessage(TeamChat, 9, true));
        messages.removeMessage(9);

        const QStringList requests = singleRequests(runToEnd(TeamChat));

        // then every message pinned now is asked for, 5 again too, all at once
        QCOMPARE(requests, (QStringList { "5", "7", "9" }));
        // and the pinned model holds them once each, the unpinned one gone
        QCOMPARE(rowIds(pinned), QStringLiteral("5,7,9"));
        // the message model and the database mark 3 unpinned and 7 pinned; 9, not shown, is
        // stored pinned
        QVERIFY(!messages.messageItem(3).toMessage().pinned);
        QVERIFY(messages.messageItem(7).toMessage().pinned);
        QVERIFY(!messages.hasMessageItem(9));
        QVERIFY(!storedMessage(*m_local, TeamChat, 3).pinned);
        QVERIFY(storedMessage(*m_local, TeamChat, 7).pinned);
        QVERIFY(storedMessage(*m_local, TeamChat, 9).pinned);
    }

    void allPinsRemovedOnTheServerEndTheJobInsideItsStart()
    {
        firstRun(TeamChat);
        ChatItem& chat = m_local->chats.chatItem(TeamChat);
        for (const qint64 id : { 3, 5 }) {
            chat.pinnedModel()->createItem(chat.messageModel()->messageItem(id).toMessage());
        }
        auto bob = other(QStringLiteral("bob"));
        done(bob->manager().pinMessage(TeamChat, 3, false));
        done(bob->manager().pinMessage(TeamChat, 5, false));

        MessageSynchronizer& synchronizer
            = m_local->synchronize(m_alice->manager(), details(m_alice->manager(), TeamChat));
        // The pinned-message job ended in the constructor and left its changes behind
        QVERIFY(!classNames(synchronizer.syncs()).contains(QStringLiteral("PinnedSync")));
        QCOMPARE(rowIds(*chat.pinnedModel()), QString());
        QVERIFY(!chat.messageModel()->messageItem(3).toMessage().pinned);
        QVERIFY(!chat.messageModel()->messageItem(5).toMessage().pinned);
        QSignalSpy finished(&synchronizer, &MessageSynchronizer::finished);
        QVERIFY(finished.wait(30000));
        QVERIFY(!storedMessage(*m_local, TeamChat, 5).pinned);
        QCOMPARE(singleRequests(historyRequests(m_server)), QStringList());
    }

    void aPinnedMessageThatDoesNotComeKeepsItsJobWaiting()
    {
        firstRun(TeamChat);
        // Given bob pins a message that alice has hidden from another device
        auto device = other(QStringLiteral("alice"), QStringLiteral("-phone"));
        done(device->manager().deleteMessages(TeamChat, { 8 }, false));
        auto bob = other(QStringLiteral("bob"));
        done(bob->manager().pinMessage(TeamChat, 8, true));
        QTest::ignoreMessage(QtInfoMsg, "Message 8 in chat \"team@example.test\" doesn't exist in local history.");

        MessageSynchronizer& synchronizer
            = m_local->synchronize(m_alice->manager(), details(m_alice->manager(), TeamChat));
        QSignalSpy finished(&synchronizer, &MessageSynchronizer::finished);

        // then the other pins arrive and every other job ends, while the pinned-message job
        // waits for the message that does not come
        ChatItem& chat = m_local->chats.chatItem(TeamChat);
        QTRY_COMPARE_WITH_TIMEOUT(rowIds(*chat.pinnedModel()), QStringLiteral("3,5"), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(classNames(synchronizer.syncs()), QStringList { "PinnedSync" }, 30000);
        QTest::qWait(200); // nothing more happens
        QCOMPARE(finished.count(), 0);
    }

    // A chat whose history is stored, at a reconnection the server does not answer: the pinned
    // look-ups are waited for a bounded time, then the run ends incomplete ("Not all messages
    // loaded") instead of loading for good.
    void unansweredPinnedLookUpsEndTheRunIncomplete()
    {
        firstRun(TeamChat);
        const ChatV2::ChatInfoEvent::Data data = details(m_alice->manager(), TeamChat);
        m_server.clearRequests();
        m_server.silenceChatCommand(QStringLiteral("getHistory"));
        HistoryPage::setTimeoutMs(MaerluneTest::scaledTimeout(1000));
        MessageSynchronizer& synchronizer = m_local->synchronize(m_alice->manager(), data);
        QSignalSpy incomplete(&synchronizer, &MessageSynchronizer::historyIncomplete);
        QVERIFY(incomplete.wait(MaerluneTest::scaledTimeout(10000)));
        HistoryPage::setTimeoutMs(0);
        QCOMPARE(incomplete.first().first().toString(), TeamChat);
        QCOMPARE(singleRequests(historyRequests(m_server)), (QStringList { "3", "5" }));
    }

    void aHistoryClearedElsewhereGoesUpToTheClearPointer()
    {
        firstRun(BobChat);
        MessageItemModel& model = *m_local->chats.chatItem(BobChat).messageModel();
        // Given alice clears the dialog from another device, and bob then writes once more
        auto device = other(QStringLiteral("alice"), QStringLiteral("-phone"));
        done(device->manager().clearHistory(BobChat));
        QVERIFY(m_server.postChatMessage(QStringLiteral("bob"), QStringLiteral("alice"), QStringLiteral("after")) > 0);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

        runToEnd(BobChat);

        // then every message up to the clear pointer is gone from the database and the model,
        // from the model in one row removal; the new message stays
        QCOMPARE(m_local->storedIds(BobChat), QStringLiteral("251"));
        QCOMPARE(rowIds(model), QStringLiteral("251"));
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.first().at(1).toInt(), 0);
        QCOMPARE(removed.first().at(2).toInt(), 249);
    }

    void theClearPointerBoundsWhatGoes_data()
    {
        QTest::addColumn<qint64>("clearId");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("removedRows");

        QTest::newRow("never cleared") << qint64(0) << idRange(1, 250) << 0;
        QTest::newRow("cleared up to 100") << qint64(100) << idRange(101, 250) << 100;
        QTest::newRow("cleared up to the newest") << qint64(250) << QString() << 250;
        QTest::newRow("cleared beyond the newest") << qint64(1000) << QString() << 250;
        QTest::newRow("the highest 64-bit pointer") << std::numeric_limits<qint64>::max() << QString() << 250;
    }
    void theClearPointerBoundsWhatGoes()
    {
        QFETCH(qint64, clearId);
        QFETCH(QString, kept);
        QFETCH(int, removedRows);

        firstRun(BobChat);
        MessageItemModel& model = *m_local->chats.chatItem(BobChat).messageModel();
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        // Given the chat's details carry the clear pointer
        ChatV2::ChatInfoEvent::Data data = details(m_alice->manager(), BobChat);
        data.chat.setClearId(clearId);

        SyncTestCase::runToEnd(data);

        // then the messages up to and including it are gone from the database and the model,
        // from the model in one row removal
        QCOMPARE(m_local->storedIds(BobChat), kept);
        QCOMPARE(rowIds(model), kept);
        QCOMPARE(removed.count(), removedRows ? 1 : 0);
        if (removedRows) {
            QCOMPARE(removed.first().at(1).toInt(), 0);
            QCOMPARE(removed.first().at(2).toInt(), removedRows - 1);
        }
    }

    void hiddenMessagesGoAndDeletedOnesKeepTheirPlaceEmptied()
    {
        firstRun(BobChat);
        MessageItemModel& model = *m_local->chats.chatItem(BobChat).messageModel();
        const QList<qint64> bobs = messagesOf(m_server, BobChat, QStringLiteral("bob"));
        const qint64 shown = bobs.at(5);
        const qint64 notShown = bobs.at(6);
        const qint64 both = bobs.at(7);
        // Given alice hides two messages from another device, bob deletes three of his for
        // everyone (one of them hidden by alice too), and alice does not show one of them
        auto device = other(QStringLiteral("alice"), QStringLiteral("-phone"));
        done(device->manager().deleteMessages(BobChat, { 10, both }, false));
        auto bob = other(QStringLiteral("bob"));
        done(bob->manager().deleteMessages(AliceChat, { shown, notShown, both }, true));
        model.removeMessage(notShown);
        const ChatV2::Message before = storedMessage(*m_local, BobChat, shown);

        runToEnd(BobChat);

        // then the hidden messages are gone from the database and the model
        QVERIFY(!model.hasMessageItem(10));
        QVERIFY(!model.hasMessageItem(both));
        QCOMPARE(storedMessage(*m_local, BobChat, 10).id, 0);
        QCOMPARE(storedMessage(*m_local, BobChat, both).id, 0);
        // and the deleted ones keep id, sender and date but no content, marked deleted
        for (const qint64 id : { shown, notShown }) {
            const ChatV2::Message stored = storedMessage(*m_local, BobChat, id);
            QCOMPARE(stored.id, id);
            QVERIFY(stored.deleted);
            QCOMPARE(stored.body, QString());
            QVERIFY(stored.files.isEmpty());
            QVERIFY(stored.objects.isEmpty());
        }
        const ChatV2::Message stored = storedMessage(*m_local, BobChat, shown);
        QCOMPARE(stored.date, before.date);
        QCOMPARE(stored.sender.userName(), before.sender.userName());
        const ChatV2::Message row = model.messageItem(shown).toMessage();
        QVERIFY(row.deleted);
        QCOMPARE(row.body, QString());
        QCOMPARE(row.date, before.date);
        QVERIFY(!model.hasMessageItem(notShown));
    }

    void aDatabaseFailingEveryStepStillLetsEveryJobEnd()
    {
        // Given a database whose every step fails at once
        m_local = std::make_unique<Local>(*m_dir, QStringLiteral("alice-broken"), false);
        firstRun(TeamChat);
        MessageItemModel& model = *m_local->chats.chatItem(TeamChat).messageModel();
        QCOMPARE(model.rowCount(), 12);
        auto device = other(QStringLiteral("alice"), QStringLiteral("-phone"));
        done(device->manager().deleteMessages(TeamChat, { 4 }, false));
        auto bob = other(QStringLiteral("bob"));
        edit(*bob, TeamChat, { messagesOf(m_server, TeamChat, QStringLiteral("bob")).first() });

        // then a later run of the known chat still ends, with the models changed
        runToEnd(TeamChat);
        QVERIFY(!model.hasMessageItem(4));
    }
};

QTEST_MAIN(TestHistorySyncs)
#include "tst_historysyncs.moc"
