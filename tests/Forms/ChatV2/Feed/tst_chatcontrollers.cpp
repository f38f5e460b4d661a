// The conversation pane's controllers against a real chat database and the loopback server:
// paging older messages out of the database, read marking of the newest seen message, the model
// holder, and the link-preview queue (order, single flight, what is never fetched).

#include "../Bridge/BridgeTestSupport.h"
#include "../PageServer.h"

#include "Forms/ChatV2/Database/AsyncMessageDbProvider.h"
#include "Forms/ChatV2/Database/DatabaseService.h"
#include "Forms/ChatV2/Synchronization/HistoryPage.h"
#include "Forms/ChatV2/WebSnippet/PreviewAddressPolicy.h"
#include "Forms/ChatV2/WebSnippet/WebSnippetData.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/ModelController.h"
#include "Forms/ChatV2/Widgets/Controllers/PagingController.h"
#include "Forms/ChatV2/Widgets/Controllers/ReadTimeoutController.h"
#include "Forms/ChatV2/Widgets/Controllers/WebSnippetController.h"

#include "Transactions/QtPromise/QPromise.h"

#include <QJsonArray>
#include <QStandardItemModel>

#include <QElapsedTimer>

#include <limits>

using namespace BridgeTest;
using ChatManagerTest::sentCommands;

namespace {

ChatV2::Message message(const QString& chat, qint64 id, const QString& from = QStringLiteral("bob@example.test"))
{
    ChatV2::Message m;
    m.chatName = chat;
    m.sender = ChatV2::User(from);
    m.id = id;
    m.date = QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC).addSecs(id * 60);
    m.body = QStringLiteral("message %1").arg(id);
    return m;
}

/// The ids of a model, in row order.
QList<qint64> ids(const MessageItemModel& model)
{
    QList<qint64> result;
    for (int row = 0; row < model.rowCount(); ++row) {
        result << model.index(row, 0).data(MessageItemModel::IdRole).toLongLong();
    }
    return result;
}

/// Waits until every page read asked of the chat's database so far has come back to the GUI
/// thread: a read queued now through the same provider and the same promise path comes back
/// after them.
bool pagesDelivered(Account& alice, const QString& chat)
{
    AsyncMessageDbProvider* provider = alice.bridge->database().messageProvider(chat);
    if (!provider) {
        return false;
    }
    bool back = false;
    QtPromise::resolve(provider->selectBefore(1, 1)).each([](const ChatV2::Message&) {}).then([&back] { back = true; });
    return MaerluneTest::waitFor([&back] { return back; });
}

/// A "messages" answer of the chat service holding messages of @p chat with the ids @p ids.
QJsonObject historyAnswer(const QString& chat, const QList<qint64>& ids)
{
    QJsonArray messages;
    for (const qint64 id : ids) {
        messages.append(QJsonObject { { QStringLiteral("chatName"), chat },
            { QStringLiteral("fromName"), QStringLiteral("bob@example.test") }, { QStringLiteral("msgID"), id },
            { QStringLiteral("date"), QStringLiteral("Thu, 01 Jan 2026 08:00:00 GMT") },
            { QStringLiteral("body"), QStringLiteral("message %1").arg(id) } });
    }
    return QJsonObject { { QStringLiteral("messages"), messages } };
}

QList<qint64> range(qint64 first, qint64 last)
{
    QList<qint64> result;
    for (qint64 id = first; id <= last; ++id) {
        result << id;
    }
    return result;
}

} // namespace

class TestChatControllers : public QObject
{
    Q_OBJECT

    std::unique_ptr<XimssTest::XimssTestServer> m_server;
    const QString m_bob = user(QStringLiteral("bob"));
    const QString m_carol = user(QStringLiteral("carol"));

    /// Stores the chats with bob and carol and @p count messages of bob's chat in the account's
    /// database, then starts the bridge offline on it.
    void startWithHistory(Account& alice, int count)
    {
        {
            DatabaseService service(alice.db, alice.pool.get());
            for (const QString& name : { m_bob, m_carol }) {
                ChatV2::ChatInfo info;
                info.setChatName(name);
                info.setDisplayName(name);
                service.onChatAdded(info);
            }
            QList<ChatV2::Message> messages;
            for (int id = 1; id <= count; ++id) {
                messages << message(m_bob, id);
            }
            service.onMessagesAdded(messages);
            messages.clear();
            for (int id = 1; id <= 30; ++id) {
                messages << message(m_carol, id);
            }
            service.onMessagesAdded(messages);
            alice.pool->waitForDone();
        }
        alice.start(true);
        QTRY_VERIFY(alice.database());
        QTRY_VERIFY(alice.chat(m_bob).messageModel()->rowCount() > 0);
    }

    // Bob's dialog grows by 60 messages on the server ("message 3" to "message 62").
    bool bobPostsSixtyMore()
    {
        for (int i = 0; i < 60; ++i) {
            if (m_server->postChatMessage(
                    QStringLiteral("bob"), QStringLiteral("alice"), QStringLiteral("message %1").arg(i + 3))
                <= 0) {
                return false;
            }
        }
        return true;
    }

    /// bob posts sixty more messages and @p alice signs in with all 62 in her model.
    bool aliceSignsInWithBobsSixtyTwo(Account& alice)
    {
        if (!bobPostsSixtyMore()) {
            return false;
        }
        alice.start();
        if (!alice.signIn() || !alice.settle()) {
            return false;
        }
        MessageItemModel& model = *alice.chat(m_bob).messageModel();
        return MaerluneTest::waitFor([&]() { return ids(model).size() == 62; }, MaerluneTest::scaledTimeout(5000));
    }

    /// The feed of bob's dialog as it is opened while the sync has stored only 53 to 62, and 20
    /// ahead of it: a hole above 53.
    void showHoleUnderTheNewestPart(MessageItemModel& model)
    {
        model.removeAllMessages();
        for (qint64 id : { 20, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62 }) {
            model.createItem(message(m_bob, id));
        }
        model.markComplete(52, 62);
    }

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<XimssTest::XimssTestServer>();
        QVERIFY(m_server->loadFixtureJson(fixture()));
        QVERIFY(m_server->listen());
    }
    void cleanup() { m_server.reset(); }

    void linkPreviewsGoNewestFirstOneAtATimeAndOnlyForOneHttpLink()
    {
        Account alice(*m_server);
        startWithHistory(alice, 30);
        PageServer pages;
        for (const QByteArray& path : { QByteArray("/a"), QByteArray("/b"), QByteArray("/c"), QByteArray("/d") }) {
            PageServer::Answer answer;
            answer.body = "<html><head><title>page " + path + "</title></head><body>x</body></html>";
            pages.set(path, answer);
        }
        PreviewAddressPolicy::setAllowedTestPort(pages.port());
        ChatItem& bob = alice.chat(m_bob);
        MessageItemModel& model = *bob.messageModel();
        qint64 next = 1000;
        const auto withLinks = [&](const QStringList& links, bool forward = false) {
            ChatV2::Message m = message(m_bob, ++next);
            for (const QString& link : links) {
                ChatV2::TextObject object;
                object.type = ChatV2::TextObject::link;
                object.src = link;
                object.length = 1;
                m.objects << object;
            }
            if (forward) {
                m.origFrom = ChatV2::User(m_carol);
                m.origMsgId = 5;
                m.origChatName = m_carol;
            }
            return model.createItem(m);
        };
        const QString base = pages.base();
        const MessageItem a = withLinks({ base + QStringLiteral("/a") });
        const MessageItem b = withLinks({ base + QStringLiteral("/b") });
        const MessageItem c = withLinks({ base + QStringLiteral("/c") });

        WebSnippetController queue;
        queue.enqueue(withLinks({})); // no link
        queue.enqueue(withLinks({ base + QStringLiteral("/d"), base + QStringLiteral("/a") })); // two links
        queue.enqueue(withLinks({ base + QStringLiteral("/d") }, true)); // forwarded
        queue.enqueue(withLinks({ QStringLiteral("ftp://127.0.0.1/d") })); // not a page address
        queue.enqueue(withLinks({ QStringLiteral("mrln://message/3") }));
        QVERIFY(!queue.isFetching());
        QCOMPARE(queue.queuedCount(), 0);

        queue.enqueue(a); // fetched at once
        QVERIFY(queue.isFetching());
        queue.enqueue(b);
        queue.enqueue(c);
        queue.enqueue(b); // waiting already: queued once
        QCOMPARE(queue.queuedCount(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(!queue.isFetching() && queue.queuedCount() == 0, 10000);
        QTRY_COMPARE(pages.paths(), QStringList({ QStringLiteral("/a"), QStringLiteral("/c"), QStringLiteral("/b") }));
        QTRY_VERIFY(!b.webSnippet()->isNull());
        QCOMPARE(model.messageItem(c.id()).webSnippet()->title(), QStringLiteral("page /c"));

        // A stored preview is never fetched again.
        queue.enqueue(a);
        QVERIFY(!queue.isFetching());
        QCOMPARE(queue.queuedCount(), 0);
        PreviewAddressPolicy::setAllowedTestPort(0);
    }

    // The sender chooses a link object's range: one that the text does not show (no link on
    // the screen) gets no preview, so that no reader's client fetches the sender's page.
    void onlyALinkTheTextShowsIsPreviewed_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<bool>("previewed");
        const qint64 most = std::numeric_limits<qint64>::max();
        QTest::newRow("over the whole text") << "see it" << qint64(0) << qint64(6) << true;
        QTest::newRow("over a character of two bytes") << "\u00e9t\u00e9" << qint64(0) << qint64(2) << true;
        QTest::newRow("the longest length there is") << "see it" << qint64(0) << most << false;
        QTest::newRow("from the end, the longest length") << "see it" << qint64(6) << most << false;
        QTest::newRow("past the end") << "see it" << qint64(7) << qint64(1) << false;
        QTest::newRow("empty") << "see it" << qint64(2) << qint64(0) << false;
        QTest::newRow("before the start") << "see it" << qint64(-1) << qint64(3) << false;
        QTest::newRow("the lowest offset there is")
            << "see it" << std::numeric_limits<qint64>::min() << qint64(2) << false;
        QTest::newRow("inside a character") << "\u00e9t\u00e9" << qint64(1) << qint64(2) << false;
    }
    void onlyALinkTheTextShowsIsPreviewed()
    {
        QFETCH(QString, body);
        QFETCH(qint64, offset);
        QFETCH(qint64, length);
        QFETCH(bool, previewed);
        Account alice(*m_server);
        startWithHistory(alice, 3);
        PageServer pages;
        PageServer::Answer answer;
        answer.body = "<html><head><title>the sender's page</title></head><body>x</body></html>";
        pages.set("/p", answer);
        PreviewAddressPolicy::setAllowedTestPort(pages.port());
        ChatV2::Message m = message(m_bob, 500);
        m.body = body;
        ChatV2::TextObject link;
        link.type = ChatV2::TextObject::link;
        link.src = pages.base() + QStringLiteral("/p");
        link.offset = offset;
        link.length = length;
        m.objects << link;
        const MessageItem item = alice.chat(m_bob).messageModel()->createItem(m);
        QCOMPARE(item.links(), previewed ? QList<QString> { link.src } : QList<QString>());

        WebSnippetController queue;
        queue.enqueue(item);
        QCOMPARE(queue.isFetching(), previewed);
        QTRY_VERIFY_WITH_TIMEOUT(!queue.isFetching(), 10000);
        QCOMPARE(pages.paths(), previewed ? QStringList { QStringLiteral("/p") } : QStringList());
        PreviewAddressPolicy::setAllowedTestPort(0);
    }

    void modelControllerAnnouncesEveryModelChangeIncludingNone()
    {
        qRegisterMetaType<QAbstractItemModel*>();
        ModelController controller;
        QSignalSpy before(&controller, &ModelController::modelAboutToBeChanged);
        QSignalSpy changed(&controller, &ModelController::modelChanged);
        QStandardItemModel model;
        controller.setModel(&model);
        controller.setModel(nullptr);
        QCOMPARE(before.size(), 2);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.at(0).at(0).value<QAbstractItemModel*>(), &model);
        QCOMPARE(changed.at(1).at(0).value<QAbstractItemModel*>(), nullptr);
    }

    void pagingReadsOnePageOfOlderMessagesAtATimeUntilTheOldest()
    {
        Account alice(*m_server);
        startWithHistory(alice, 100);
        MessageItemModel& model = *alice.chat(m_bob).messageModel();
        const QList<qint64> shown = ids(model);
        QCOMPARE(shown.last(), 100);
        const qint64 first = shown.first();
        QVERIFY(first > 26);

        PagingController paging;
        paging.fetch(); // no chat: nothing
        QVERIFY(!paging.isLoading());
        paging.setChat(alice.chat(m_bob));
        paging.fetch();
        QVERIFY(paging.isLoading());
        paging.fetch(); // a page is in flight: this one does nothing
        QTRY_COMPARE(ids(model), range(first - 25, 100));
        QTRY_VERIFY(!paging.isLoading());

        // The next page starts from the new first message; paging goes on until id 1.
        for (int page = 0; page < 10 && ids(model).first() > 1; ++page) {
            const qint64 before = ids(model).first();
            paging.fetch();
            QTRY_VERIFY(ids(model).first() < before);
            QTRY_VERIFY(!paging.isLoading());
        }
        QCOMPARE(ids(model), range(1, 100));
        // Nothing older is stored: a further page comes back empty and changes nothing.
        paging.fetch();
        QTRY_VERIFY(!paging.isLoading());
        QCoreApplication::processEvents();
        QCOMPARE(ids(model), range(1, 100));
    }

    // A long chat whose history sync has stored only its newest part, and a pinned message far
    // below it: scrolling up reads the gap from the server (and stores it), never the pin
    // straight after the newest part.
    void pagingBelowTheSyncedPartFillsTheGapFromTheServer()
    {
        // Given bob's dialog with 62 messages on the server, alice's database holding 52..62
        // (the part the journal marks synced) and the pinned message 30 fetched ahead of it
        Account alice(*m_server);
        QVERIFY(aliceSignsInWithBobsSixtyTwo(alice));
        MessageItemModel& model = *alice.chat(m_bob).messageModel();
        alice.sql(QStringLiteral("DELETE FROM Message WHERE Id < 52 AND Id <> 30; DELETE FROM SyncJournal; "
                                 "INSERT INTO SyncJournal VALUES ('%1', 51, 62, 1);")
                      .arg(m_bob));
        model.removeMessagesLess(53);
        QCOMPARE(ids(model), range(53, 62));

        // When the user scrolls up, page by page
        PagingController paging;
        paging.setChat(alice.chat(m_bob));
        paging.fetch();
        QTRY_VERIFY(!paging.isLoading());
        // then the stored part comes first, without the pin beyond the gap
        QCOMPARE(ids(model), range(52, 62));
        paging.fetch();
        QTRY_VERIFY(!paging.isLoading());
        // and the gap below it comes from the server, whole, and is stored
        QCOMPARE(ids(model), range(27, 62));
        QCOMPARE(alice.sql(QStringLiteral("SELECT count() FROM Message WHERE ChatName = '%1' AND Id BETWEEN 27 AND 51;")
                               .arg(m_bob)),
            QStringLiteral("25"));
    }

    // A hole the feed shows (here below the newest part, with a message stored ahead of the
    // sync under it) is read from the server when asked, page by page, until it closes; a row
    // without a hole above it asks for nothing.
    void aShownHoleIsFilledFromTheServer()
    {
        Account alice(*m_server);
        QVERIFY(aliceSignsInWithBobsSixtyTwo(alice));
        MessageItemModel& model = *alice.chat(m_bob).messageModel();
        showHoleUnderTheNewestPart(model);
        QVERIFY(model.hasGapBefore(1));

        PagingController paging;
        paging.setChat(alice.chat(m_bob));
        paging.fillGap(62); // no hole above it
        QVERIFY(!paging.isLoading());
        paging.fillGap(53);
        QVERIFY(paging.isLoading());
        // The next hole, under the page that is being read, is asked for meanwhile: it comes
        // once the page is there.
        paging.fillGap(28);
        QTRY_COMPARE(ids(model), range(3, 62));
        QTRY_VERIFY(!paging.isLoading());
        for (int row = 0; row < model.rowCount(); ++row) {
            QVERIFY(!model.hasGapBefore(row));
        }
        QCOMPARE(alice.sql(QStringLiteral("SELECT count() FROM Message WHERE ChatName = '%1' AND Id BETWEEN 3 AND 52;")
                               .arg(m_bob)),
            QStringLiteral("50"));
    }

    // A hole's page that does not come as asked leaves the hole open and says so, instead of a
    // loading line for good (a page never answered) or a line that goes while the rows stay
    // missing (an answer of rows the client has); asked again, the hole fills.
    void aHoleWhosePageDoesNotComeStaysAndIsListedAsFailed_data()
    {
        QTest::addColumn<QString>("server");
        QTest::newRow("never answered") << QStringLiteral("silent");
        QTest::newRow("refused") << QStringLiteral("refuse");
        QTest::newRow("rows the client has, above the hole") << QStringLiteral("above");
        QTest::newRow("a row with the lowest id there is") << QStringLiteral("lowest");
    }
    void aHoleWhosePageDoesNotComeStaysAndIsListedAsFailed()
    {
        QFETCH(QString, server);
        Account alice(*m_server);
        QVERIFY(aliceSignsInWithBobsSixtyTwo(alice));
        MessageItemModel& model = *alice.chat(m_bob).messageModel();
        showHoleUnderTheNewestPart(model);
        const QList<qint64> before = ids(model);
        HistoryPage::setTimeoutMs(MaerluneTest::scaledTimeout(1000));
        const QString command = QStringLiteral("getHistory");
        if (server == QLatin1String("silent")) {
            m_server->silenceChatCommand(command);
        } else if (server == QLatin1String("refuse")) {
            m_server->refuseChatCommand(command, QStringLiteral("history unavailable"));
        } else if (server == QLatin1String("above")) {
            m_server->scriptChatAnswer(command, QStringLiteral("messages"), historyAnswer(m_bob, range(53, 62)));
        } else {
            m_server->scriptChatAnswer(
                command, QStringLiteral("messages"), historyAnswer(m_bob, { 52, std::numeric_limits<qint64>::min() }));
        }

        PagingController paging;
        QSignalSpy failed(&paging, &PagingController::failedGapsChanged);
        paging.setChat(alice.chat(m_bob));
        paging.fillGap(53);
        QVERIFY(paging.isLoading());
        QVERIFY(paging.failedGaps().isEmpty());

        // then the wait ends, the hole stays and its line is listed as failed
        QTRY_COMPARE_WITH_TIMEOUT(paging.failedGaps(), QVariantList { qint64(53) }, 10000);
        QVERIFY(!paging.isLoading());
        QCOMPARE(ids(model), before);
        QVERIFY(model.hasGapBefore(1));
        QCOMPARE(failed.size(), 1);

        // and asked again (the server answering now), the line loads and the hole fills
        paging.fillGap(53);
        QVERIFY(paging.failedGaps().isEmpty());
        QVERIFY(paging.isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(!paging.isLoading(), 10000);
        QCOMPARE(ids(model).mid(1, 26), range(28, 53));
        QVERIFY(!model.hasGapBefore(2));
        QVERIFY(paging.failedGaps().isEmpty());
        HistoryPage::setTimeoutMs(0);
    }

    // Offline no page can be had: a hole's line says so at once instead of loading for good.
    void offlineAHoleIsListedAsFailedAtOnce()
    {
        Account alice(*m_server);
        startWithHistory(alice, 100);
        MessageItemModel& model = *alice.chat(m_bob).messageModel();
        model.removeAllMessages();
        for (qint64 id : { 20, 53, 54, 55 }) {
            model.createItem(message(m_bob, id));
        }
        model.markComplete(52, 55);
        PagingController paging;
        paging.setChat(alice.chat(m_bob));
        paging.fillGap(54); // no hole above it
        QVERIFY(paging.failedGaps().isEmpty());
        paging.fillGap(53);
        QCOMPARE(paging.failedGaps(), QVariantList { qint64(53) });
        QVERIFY(!paging.isLoading());
        QVERIFY(model.hasGapBefore(1));
    }

    // The history sync's page that is never answered: the run ends without it after the wait,
    // and the chat says its history is incomplete instead of loading for good.
    void aHistorySyncWhosePageIsNeverAnsweredEndsIncomplete()
    {
        HistoryPage::setTimeoutMs(MaerluneTest::scaledTimeout(1000));
        m_server->silenceChatCommand(QStringLiteral("getHistory"), -1);
        QVERIFY(bobPostsSixtyMore());
        Account alice(*m_server);
        alice.start();
        QVERIFY(alice.signIn());
        ChatItem& bob = alice.chat(m_bob);
        QTRY_COMPARE_WITH_TIMEOUT(bob.syncState(), ChatItem::Incomplete, 10000);

        // The next connection's sync, answered, loads it whole.
        m_server->silenceChatCommand(QStringLiteral("getHistory"), 0);
        QVERIFY(alice.endChatSession());
        QTRY_COMPARE_WITH_TIMEOUT(bob.syncState(), ChatItem::Idle, 20000);
        QTRY_COMPARE(ids(*bob.messageModel()).size(), 62);
        HistoryPage::setTimeoutMs(0);
    }

    // A chat with a stored history whose details the server does not give at a reconnection
    // ("getChat" never answered, or refused) says after the wait that not all is loaded, and
    // keeps what it shows, instead of "loading" until some later sync; the next sync, answered,
    // ends it as usual.
    void aChatWhoseDetailsDoNotComeAtAReconnectionEndsIncomplete_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("never answered") << false;
        QTest::newRow("refused") << true;
    }
    void aChatWhoseDetailsDoNotComeAtAReconnectionEndsIncomplete()
    {
        QFETCH(bool, refused);
        Account alice(*m_server);
        QVERIFY(aliceSignsInWithBobsSixtyTwo(alice));
        ChatItem& bob = alice.chat(m_bob);
        QTRY_COMPARE(bob.syncState(), ChatItem::Idle);
        HistoryPage::setTimeoutMs(MaerluneTest::scaledTimeout(1000));
        const QString command = QStringLiteral("getChat");
        if (refused) {
            m_server->refuseChatCommand(command, QStringLiteral("chat unavailable"), -1);
        } else {
            m_server->silenceChatCommand(command, -1);
        }
        QVERIFY(alice.endChatSession());
        QTRY_COMPARE_WITH_TIMEOUT(bob.syncState(), ChatItem::Incomplete, 20000);
        QCOMPARE(ids(*bob.messageModel()).size(), 62);

        if (refused) {
            m_server->refuseChatCommand(command, QString());
        } else {
            m_server->silenceChatCommand(command, 0);
        }
        QVERIFY(bobPostsSixtyMore());
        QVERIFY(alice.endChatSession());
        QTRY_COMPARE_WITH_TIMEOUT(bob.syncState(), ChatItem::Idle, 20000);
        QTRY_COMPARE(ids(*bob.messageModel()).size(), 122);
        HistoryPage::setTimeoutMs(0);
    }

    void pagingStopsAtTheChatsOldestIdAndOnAnEmptyModel()
    {
        Account alice(*m_server);
        startWithHistory(alice, 100);
        ChatItem& bob = alice.chat(m_bob);
        const qint64 first = ids(*bob.messageModel()).first();

        // The server keeps nothing older than the first shown message: the end of paging.
        ChatV2::ChatInfo info = bob.info();
        info.setOldestId(first);
        bob.setChat(info);
        PagingController paging;
        paging.setChat(bob);
        paging.fetch();
        QVERIFY(!paging.isLoading());

        // An empty model: paging only extends history that is shown.
        bob.messageModel()->removeAllMessages();
        info.setOldestId(0);
        bob.setChat(info);
        paging.fetch();
        QVERIFY(!paging.isLoading());
    }

    void pagingAddsOnlyMissingMessagesInIdOrder()
    {
        Account alice(*m_server);
        startWithHistory(alice, 100);
        MessageItemModel& model = *alice.chat(m_bob).messageModel();
        const qint64 first = ids(model).first();
        // While the page is read, a jump puts one of its messages into the model.
        PagingController paging;
        paging.setChat(alice.chat(m_bob));
        paging.fetch();
        model.createItem(message(m_bob, first - 3));
        QTRY_VERIFY(!paging.isLoading());
        QTRY_COMPARE(ids(model), range(first - 25, 100));
    }

    void aPageThatArrivesAfterAChatChangeEntersNoModel()
    {
        Account alice(*m_server);
        startWithHistory(alice, 100);
        MessageItemModel& bob = *alice.chat(m_bob).messageModel();
        MessageItemModel& carol = *alice.chat(m_carol).messageModel();
        const QList<qint64> bobBefore = ids(bob);
        const QList<qint64> carolBefore = ids(carol);
        PagingController paging;
        paging.setChat(alice.chat(m_bob));
        paging.fetch();
        paging.setChat(alice.chat(m_carol));
        alice.pool->waitForDone();
        QVERIFY(pagesDelivered(alice, m_bob)); // the page's result and its continuation have run
        QCOMPARE(ids(bob), bobBefore);
        QCOMPARE(ids(carol), carolBefore);

        // The same after clear(), and after the controller itself is gone.
        paging.setChat(alice.chat(m_bob));
        paging.fetch();
        paging.clear();
        auto* gone = new PagingController;
        gone->setChat(alice.chat(m_bob));
        gone->fetch();
        delete gone;
        alice.pool->waitForDone();
        QVERIFY(pagesDelivered(alice, m_bob));
        QCOMPARE(ids(bob), bobBefore);
    }

    void readMarkingSendsOneCommandForTheNewestIdASecondAfterIt()
    {
        Account alice(*m_server);
        alice.start();
        QVERIFY(alice.signIn());
        // bob writes until his chat holds ids past 12.
        qint64 last = 0;
        while (last < 12) {
            last = m_server->postChatMessage(QStringLiteral("bob"), QStringLiteral("alice"), QStringLiteral("hi"));
            QVERIFY(last > 0);
        }
        ChatItem& bob = alice.chat(m_bob);
        QTRY_VERIFY(!bob.message(last).isNull());
        QVERIFY(bob.info().pointers().userReadId < 10);
        m_server->clearRequests();

        ReadTimeoutController reader;
        reader.setChat(&bob);
        QElapsedTimer clock;
        clock.start();
        reader.setMessageId(10);
        reader.setMessageId(11);
        reader.setMessageId(12);
        const qint64 lastReported = clock.elapsed();
        reader.setMessageId(11); // at or below the highest seen: nothing
        QCOMPARE(reader.highestSeenId(), 12);
        QVERIFY(reader.isArmed());
        QTRY_VERIFY_WITH_TIMEOUT(!sentCommands(*m_server, QStringLiteral("readMessage")).isEmpty(), 5000);
        QVERIFY(clock.elapsed() - lastReported >= ReadTimeoutController::DelayMs - 5);
        QTest::qWait(200); // and only one
        QCOMPARE(sentCommands(*m_server, QStringLiteral("readMessage")).size(), 1);
        QTRY_COMPARE(
            m_server->chat(QStringLiteral("alice"), m_bob)->userStates.value(user(QStringLiteral("alice"))).readId, 12);
    }

    void readMarkingIgnoresOldIdsNoChatAndMessagesThatLeftTheModel()
    {
        Account alice(*m_server);
        alice.start();
        QVERIFY(alice.signIn());
        qint64 last = 0;
        for (int i = 0; i < 3; ++i) {
            last = m_server->postChatMessage(QStringLiteral("bob"), QStringLiteral("alice"), QStringLiteral("hi"));
        }
        ChatItem& bob = alice.chat(m_bob);
        QTRY_VERIFY(!bob.message(last).isNull());
        m_server->clearRequests();

        ReadTimeoutController reader;
        reader.setMessageId(last); // no chat yet
        QVERIFY(!reader.isArmed());
        reader.setChat(&bob);
        reader.setMessageId(bob.info().pointers().userReadId); // at the read mark: nothing
        QVERIFY(!reader.isArmed());

        // setChat(nullptr) disarms a running timer; later reports are ignored.
        reader.setMessageId(last);
        QVERIFY(reader.isArmed());
        reader.setChat(nullptr);
        QVERIFY(!reader.isArmed());
        reader.setMessageId(last);
        QVERIFY(!reader.isArmed());

        // A message removed before the timer fires sends nothing.
        reader.setChat(&bob);
        reader.setMessageId(last);
        bob.messageModel()->removeMessage(last);
        QTest::qWait(ReadTimeoutController::DelayMs + 300);
        QVERIFY(!reader.isArmed());
        QVERIFY(sentCommands(*m_server, QStringLiteral("readMessage")).isEmpty());
    }
};

QTEST_MAIN(TestChatControllers)
#include "tst_chatcontrollers.moc"
