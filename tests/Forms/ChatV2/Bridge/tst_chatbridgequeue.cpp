// The bridge's offline start from its chat database and its queue of offline actions: what the
// start shows before the server answers, the user's order of the actions across kinds and
// restarts, one start of an action per connection, the cancellation of a pending send, and the
// guards of the commands.

#include "BridgeTestSupport.h"

#include "Forms/ChatV2/Database/AsyncMessageDbProvider.h"
#include "Forms/ChatV2/OfflineActions/ChatCommandOfflineAction.h"
#include "Forms/ChatV2/OfflineActions/IOfflineAction.h"
#include "Forms/ChatV2/OfflineActions/SendAction.h"

#include <limits>

using namespace BridgeTest;
using ChatManagerTest::sentCommands;

namespace {

ChatV2::ChatInfo storedChat(const QString& name, qint64 unread, const ChatV2::MessageIds& pinned = {})
{
    ChatV2::ChatInfo info;
    info.setChatName(name);
    info.setDisplayName(name);
    info.setUnread(unread);
    info.setPinnedMessages(pinned);
    return info;
}

ChatV2::Message storedMessage(const QString& chat, qint64 id)
{
    ChatV2::Message message;
    message.chatName = chat;
    message.id = id;
    message.body = QStringLiteral("%1 #%2").arg(chat).arg(id);
    message.sender = ChatV2::User(user("bob"), QStringLiteral("Bob Example"));
    message.date = QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC).addSecs(id);
    return message;
}

/// The commands that change messages, as "<command> <body or ids>", in the order the server got them.
QStringList messageCommands(const XimssTest::XimssTestServer& server)
{
    QStringList commands;
    for (const auto& request : server.requests()) {
        for (const auto& element : request.ximssRequests()) {
            const QString event = element.attribute(QStringLiteral("eventName"));
            if (element.name() != QLatin1String("taskSendEvent")
                || !QStringList({ QStringLiteral("sendMessage"), QStringLiteral("editMessage"),
                                    QStringLiteral("deleteMessages"), QStringLiteral("forwardMessages") })
                        .contains(event)) {
                continue;
            }
            const QJsonObject body = QJsonDocument::fromJson(element.text().toUtf8()).object();
            commands << event + QLatin1Char(' ')
                    + (body.contains(QStringLiteral("body"))
                            ? body.value(QStringLiteral("body")).toString()
                            : QString::fromUtf8(QJsonDocument(body.value(QStringLiteral("msgIDs")).toArray())
                                                    .toJson(QJsonDocument::Compact)));
        }
    }
    return commands;
}

/// The JSON of every chat command @p event the server got, in order.
QList<QJsonObject> chatCommands(const XimssTest::XimssTestServer& server, const QString& event)
{
    QList<QJsonObject> found;
    for (const auto& request : server.requests()) {
        for (const auto& element : request.ximssRequests()) {
            if (element.name() == QLatin1String("taskSendEvent")
                && element.attribute(QStringLiteral("eventName")) == event) {
                found << QJsonDocument::fromJson(element.text().toUtf8()).object();
            }
        }
    }
    return found;
}

/// The commands that change messages or chats, as "<command> <body, subject or message id>"
/// ("pinMessage 3 true"), in the order the server got them.
QStringList changeCommands(const XimssTest::XimssTestServer& server)
{
    QStringList commands;
    for (const auto& request : server.requests()) {
        for (const auto& element : request.ximssRequests()) {
            const QString event = element.attribute(QStringLiteral("eventName"));
            if (element.name() != QLatin1String("taskSendEvent")
                || !QStringList(
                    { QStringLiteral("sendMessage"), QStringLiteral("pinMessage"), QStringLiteral("createGroup") })
                        .contains(event)) {
                continue;
            }
            const QJsonObject body = QJsonDocument::fromJson(element.text().toUtf8()).object();
            QString what = body.value(QStringLiteral("body")).toString();
            if (event == QLatin1String("pinMessage")) {
                what = QStringLiteral("%1 %2")
                           .arg(body.value(QStringLiteral("msgID")).toVariant().toLongLong())
                           .arg(body.value(QStringLiteral("pinned")).toBool() ? "true" : "false");
            } else if (event == QLatin1String("createGroup")) {
                what = body.value(QStringLiteral("subject")).toString() + QLatin1Char(' ')
                    + body.value(QStringLiteral("users")).toVariant().toStringList().join(QLatin1Char('+'));
            }
            commands << event + QLatin1Char(' ') + what;
        }
    }
    return commands;
}

} // namespace

class TestChatBridgeQueue : public QObject
{
    Q_OBJECT

    std::unique_ptr<XimssTest::XimssTestServer> m_server;

    /// Alice's first run: signed in and synchronised, so that her database holds the server's
    /// chats and messages; then the process ends and starts again without the server.
    void synchronisedThenOffline(Account& alice)
    {
        alice.start();
        QVERIFY(alice.signIn());
        QVERIFY(alice.settle());
        alice.restart();
        QTRY_VERIFY(alice.database());
    }
    /// Alice's next start, signed in: her queued actions have run, the server has nothing left
    /// to answer, and the requests seen since the start are the replay's.
    void replayedAfterARestart(Account& alice)
    {
        alice.restart();
        QTRY_VERIFY(alice.database());
        m_server->clearRequests();
        QVERIFY(alice.signIn());
        QTRY_VERIFY_WITH_TIMEOUT(alice.bridge->pendingActions().isEmpty(), 20000);
        QVERIFY(alice.settle());
    }
    qint64 idOf(Account& alice, const QString& chat, const QString& body)
    {
        MessageItemModel* model = alice.chat(chat).messageModel();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data(MessageItemModel::PlainContentRole).toString() == body) {
                return model->index(row, 0).data(MessageItemModel::IdRole).toLongLong();
            }
        }
        return 0;
    }

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<XimssTest::XimssTestServer>();
        QVERIFY(m_server->loadFixtureJson(fixture()));
        QVERIFY(m_server->listen());
    }
    void cleanup() { m_server.reset(); }

    void theOfflineStartShowsStoredChatsTheirNewestMessagesAndPins()
    {
        Account alice(*m_server);
        {
            DatabaseService service(alice.db, alice.pool.get());
            // 10 unread of 100: 50; 40 unread: 65; a few stored: all; an unread count beyond
            // an int: every stored message, never a count cut down to a small one.
            const QList<ChatV2::ChatInfo> chats { storedChat(QStringLiteral("ten"), 10),
                storedChat(QStringLiteral("forty"), 40, { 5, 7 }), storedChat(QStringLiteral("few"), 0),
                storedChat(QStringLiteral("huge"), qint64(1) << 40) };
            for (const ChatV2::ChatInfo& chat : chats) {
                service.onChatAdded(chat);
                const int stored = chat.chatName() == QLatin1String("few") ? 3 : 100;
                QList<ChatV2::Message> messages;
                for (qint64 id = 1; id <= stored; ++id) {
                    messages << storedMessage(chat.chatName(), id);
                }
                service.messageProvider(chat.chatName())->upsert(messages);
            }
            alice.pool->waitForDone();
        }
        alice.start(true);
        // The own user is known at once, before anything is read.
        QVERIFY(alice.bridge->chatModel()->rowCount() == 0);
        QTRY_VERIFY(alice.database());
        QStringList shown;
        for (ChatItem* item : alice.chats().chatItems()) {
            shown << QStringLiteral("%1:%2").arg(item->chatName()).arg(item->messageModel()->rowCount());
        }
        shown.sort();
        QCOMPARE(shown.join(QLatin1Char(',')), QStringLiteral("few:3,forty:65,huge:100,ten:50"));
        // The newest ones, in id order.
        QCOMPARE(
            alice.chat(QStringLiteral("ten")).messageModel()->index(0, 0).data(MessageItemModel::IdRole).toLongLong(),
            51);
        QCOMPARE(alice.bodies(QStringLiteral("forty"), true), QStringLiteral("forty #5|forty #7"));
        QCOMPARE(alice.chat(QStringLiteral("ten")).pinnedModel()->rowCount(), 0);
        QCOMPARE(alice.states->size(), 1);
    }

    void aStartWithoutStoredChatsSetsDatabaseAndAnOnlineBridgeNeverReadsStoredActions()
    {
        Account alice(*m_server);
        {
            DatabaseService service(alice.db, alice.pool.get());
            service.saveOfflineMessage(
                SendActionPayload { QStringLiteral("kept"), user("bob"), QStringLiteral("stored, not restored") });
            alice.pool->waitForDone();
        }
        // The online bridge: Remote only, the record stays, nothing of it is sent.
        alice.start(false);
        QVERIFY(alice.signIn());
        QVERIFY(alice.settle());
        QVERIFY(!alice.database());
        QVERIFY(alice.bridge->pendingActions().isEmpty());
        QCOMPARE(alice.sql(QStringLiteral("SELECT UID FROM OfflineMessage;")), QStringLiteral("kept"));
        QVERIFY(messageCommands(*m_server).isEmpty());
    }

    void actionsRunInTheUsersOrderAcrossKindsAndRestarts()
    {
        Account alice(*m_server);
        synchronisedThenOffline(alice);
        const qint64 hello = idOf(alice, user("bob"), QStringLiteral("Hello Bob"));
        QVERIFY(hello > 0);
        // Given: six actions of four kinds made offline; the forward reaches the core only after
        // reading its source, and the send after it must not overtake it.
        alice.bridge->sendMessage(SendActionPayload { QString(), user("bob"), QStringLiteral("one") });
        alice.bridge->editMessage({ user("bob"), hello, QStringLiteral("Hello Bob, edited"), {}, {} });
        alice.bridge->sendMessage(SendActionPayload { QString(), user("bob"), QStringLiteral("two") });
        alice.bridge->sendMessage(SendActionPayload { QString(), user("bob"), QStringLiteral("three") });
        alice.bridge->forwardMessages(
            ForwardActionPayload { QString(), user("carol"), QStringLiteral("Carol Example"), user("bob"), hello });
        alice.bridge->sendMessage(SendActionPayload { QString(), user("carol"), QStringLiteral("four") });
        QCOMPARE(alice.bridge->pendingActions().size(), 6);
        // Shown at once.
        QVERIFY(alice.bodies(user("bob")).endsWith(QStringLiteral("one|two|three")));
        QCOMPARE(
            alice.sql(QStringLiteral("SELECT count() FROM OfflineMessage; SELECT count() FROM OfflineEditMessage;")),
            QStringLiteral("4\n1"));

        // When: the process ends and starts again (still offline), then the server comes.
        alice.restart();
        QTRY_VERIFY(alice.database());
        QTRY_COMPARE(alice.bridge->pendingActions().size(), 6);
        QVERIFY(alice.bodies(user("bob")).endsWith(QStringLiteral("one|two|three")));
        m_server->clearRequests();
        QVERIFY(alice.signIn());

        // Then: each once, in the order made; no record left.
        QTRY_VERIFY2_WITH_TIMEOUT(alice.bridge->pendingActions().isEmpty(),
            qPrintable(messageCommands(*m_server).join(QLatin1Char(','))
                + QStringLiteral(" pending %1 %2")
                      .arg(alice.bridge->pendingActions().size())
                      .arg(alice.bridge->pendingActions().isEmpty()
                              ? QString()
                              : QString::fromLatin1(
                                  alice.bridge->pendingActions().first()->metaObject()->className()))),
            20000);
        QCOMPARE(messageCommands(*m_server).join(QLatin1Char(',')),
            QStringLiteral("sendMessage one,editMessage Hello Bob, edited,sendMessage two,sendMessage three,"
                           "forwardMessages [%1],sendMessage four")
                .arg(hello));
        QCOMPARE(
            alice.sql(QStringLiteral("SELECT count() FROM OfflineMessage; SELECT count() FROM OfflineEditMessage;")),
            QStringLiteral("0\n0"));
        const std::optional<XimssTest::Chat> chat = m_server->chat(user("alice"), user("bob"));
        QVERIFY(chat.has_value());
        QStringList bodies;
        for (const auto& message : chat->messages) {
            bodies << message.body;
        }
        QCOMPARE(bodies.join(QLatin1Char('|')), QStringLiteral("Hello Bob, edited|Hello Alice|one|two|three"));
        const std::optional<XimssTest::Chat> withCarol = m_server->chat(user("alice"), user("carol"));
        QVERIFY(withCarol.has_value());
        QStringList carols;
        for (const auto& message : withCarol->messages) {
            carols << message.body;
        }
        QCOMPARE(carols.join(QLatin1Char('|')), QStringLiteral("Hi|Hello Bob, edited|four"));
    }

    void aPinAndANewGroupMadeOfflineReachTheServerOnceInOrderAfterARestart()
    {
        Account alice(*m_server);
        synchronisedThenOffline(alice);
        const qint64 hello = idOf(alice, user("bob"), QStringLiteral("Hello Bob"));
        QVERIFY(hello > 0);
        // Given: a pin, an unpin and a new group made offline among sends, each stored at once
        alice.bridge->sendMessage(SendActionPayload { QString(), user("bob"), QStringLiteral("one") });
        alice.bridge->pinMessage(user("bob"), hello, true);
        alice.bridge->createGroup(QStringLiteral("Made offline"), { user("bob"), user("carol") });
        alice.bridge->sendMessage(SendActionPayload { QString(), user("bob"), QStringLiteral("two") });
        QCOMPARE(alice.bridge->pendingActions().size(), 4);
        QTRY_COMPARE(alice.sql(QStringLiteral("SELECT Kind, MsgID > 0, Members FROM OfflineChatCommand ORDER BY Seq;")),
            QStringLiteral("pin|1|NULL\ncreateGroup|1|[\"%1\",\"%2\"]").arg(user("bob"), user("carol")));

        // When: the process ends before it reconnects and starts again, then the server comes
        alice.restart();
        QTRY_VERIFY(alice.database());
        QTRY_COMPARE(alice.bridge->pendingActions().size(), 4);
        m_server->clearRequests();
        QVERIFY(alice.signIn());

        // Then: each reaches the server once, in the order made, and no record is left
        QTRY_VERIFY_WITH_TIMEOUT(alice.bridge->pendingActions().isEmpty(), 20000);
        QCOMPARE(changeCommands(*m_server),
            QStringList({ QStringLiteral("sendMessage one"), QStringLiteral("pinMessage %1 true").arg(hello),
                QStringLiteral("createGroup Made offline %1+%2").arg(user("bob"), user("carol")),
                QStringLiteral("sendMessage two") }));
        QCOMPARE(alice.sql(QStringLiteral("SELECT count() FROM OfflineChatCommand;")), QStringLiteral("0"));
        const std::optional<XimssTest::Chat> chat = m_server->chat(user("alice"), user("bob"));
        QVERIFY(chat.has_value());
        QVERIFY(chat->pins.contains(hello));

        // and a later start sends none of them again
        alice.restart();
        QTRY_VERIFY(alice.database());
        m_server->clearRequests();
        QVERIFY(alice.signIn());
        QVERIFY(alice.settle());
        QCOMPARE(changeCommands(*m_server), QStringList());
    }

    // New groups made offline whose creations an earlier run sent before it ended, without
    // hearing the answers: the next start finds the groups they made and makes none of them
    // again. A group made twice on purpose is made twice; an older group of the same subject
    // and members, and one of the same subject with other members, are not taken for one.
    // (Every stored creation was sent again and the server made a second group.)
    void aNewGroupAnEarlierRunMadeIsNotMadeAgain()
    {
        Account alice(*m_server);
        // A group of alice's as the server's "createGroup" makes it, @p age ago.
        const auto made = [this](const QString& subject, const QStringList& users, qint64 ageSecs = 0) {
            m_server->withState([&](XimssTest::ServerState& state) {
                XimssTest::Chat group;
                group.name = QStringLiteral("group-%1@example.test").arg(state.chat.nextGroupNumber++);
                group.group = true;
                group.subject = subject;
                group.created = QDateTime::currentDateTimeUtc().addSecs(-ageSecs);
                group.members.insert(user("alice"), XimssTest::ChatMember { QStringLiteral("owner"), group.created });
                group.userStates[user("alice")].listed = true;
                for (const QString& invited : users) {
                    group.invitations.insert(invited, XimssTest::ChatInvitation { user("alice"), group.created });
                    group.userStates[invited].listed = true;
                }
                state.chat.chats.insert(group.name, group);
            });
        };
        // A group of the same subject and members made a day before, and one made just now
        // with other members.
        made(QStringLiteral("Made once"), { user("bob") }, 86400);
        made(QStringLiteral("Made once"), { user("carol") });
        synchronisedThenOffline(alice);
        alice.bridge->createGroup(QStringLiteral("Made once"), { user("bob") });
        alice.bridge->createGroup(QStringLiteral("Made twice"), { user("bob"), user("carol") });
        alice.bridge->createGroup(QStringLiteral("Made twice"), { user("bob"), user("carol") });
        QTRY_COMPARE(alice.sql(QStringLiteral("SELECT count() FROM OfflineChatCommand;")), QStringLiteral("3"));
        // The earlier run's creations reached the server: "Made once" and the first of the two.
        made(QStringLiteral("Made once"), { user("bob") });
        made(QStringLiteral("Made twice"), { user("bob"), user("carol") });

        replayedAfterARestart(alice);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(changeCommands(*m_server),
            QStringList { QStringLiteral("createGroup Made twice %1+%2").arg(user("bob"), user("carol")) });
        QCOMPARE(alice.sql(QStringLiteral("SELECT count() FROM OfflineChatCommand;")), QStringLiteral("0"));
        QStringList groups;
        m_server->withState([&groups](XimssTest::ServerState& state) {
            for (const XimssTest::Chat& chat : qAsConst(state.chat.chats)) {
                if (chat.group && chat.subject.startsWith(QLatin1String("Made "))
                    && chat.members.value(user("alice")).role == QLatin1String("owner")) {
                    // Its users: those invited and those who are members already.
                    QStringList users = chat.invitations.keys() + chat.members.keys();
                    users.removeAll(user("alice"));
                    users.sort();
                    groups << chat.subject + QLatin1Char(' ') + users.join(QLatin1Char('+'));
                }
            }
        });
        groups.sort();
        QCOMPARE(groups,
            QStringList({ QStringLiteral("Made once %1").arg(user("bob")),
                QStringLiteral("Made once %1").arg(user("bob")), QStringLiteral("Made once %1").arg(user("carol")),
                QStringLiteral("Made twice %1+%2").arg(user("bob"), user("carol")),
                QStringLiteral("Made twice %1+%2").arg(user("bob"), user("carol")) }));
    }

    // A run that ended after a creation's group was found or made, once the same creation behind
    // it had been told so (its count of groups to pass over stored) but before the first record
    // went: the next start finds the first one's group again, and the second one takes the
    // other group; nothing is made again. (The first one told the second one a second time, so
    // it passed over both groups and made a third.)
    void aCreationFoundAgainAfterAStopTellsTheSameCreationsBehindItOnce()
    {
        Account alice(*m_server);
        synchronisedThenOffline(alice);
        alice.bridge->createGroup(QStringLiteral("Made twice"), { user("bob"), user("carol") });
        alice.bridge->createGroup(QStringLiteral("Made twice"), { user("bob"), user("carol") });
        QTRY_COMPARE(alice.sql(QStringLiteral("SELECT count() FROM OfflineChatCommand;")), QStringLiteral("2"));
        // Both reached the server, and the second record already passes over one group.
        for (int i = 0; i < 2; ++i) {
            m_server->withState([](XimssTest::ServerState& state) {
                XimssTest::Chat group;
                group.name = QStringLiteral("group-%1@example.test").arg(state.chat.nextGroupNumber++);
                group.group = true;
                group.subject = QStringLiteral("Made twice");
                group.created = QDateTime::currentDateTimeUtc();
                group.members.insert(user("alice"), XimssTest::ChatMember { QStringLiteral("owner"), group.created });
                group.userStates[user("alice")].listed = true;
                for (const QString& invited : { user("bob"), user("carol") }) {
                    group.invitations.insert(invited, XimssTest::ChatInvitation { user("alice"), group.created });
                    group.userStates[invited].listed = true;
                }
                state.chat.chats.insert(group.name, group);
            });
        }
        alice.sql(QStringLiteral("UPDATE OfflineChatCommand SET MsgID = MsgID + %1 WHERE rowid = "
                                 "(SELECT max(rowid) FROM OfflineChatCommand);")
                      .arg(qint64(1) << ChatCommandOfflineAction::CountShift));
        replayedAfterARestart(alice);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(changeCommands(*m_server), QStringList());
        QCOMPARE(alice.sql(QStringLiteral("SELECT count() FROM OfflineChatCommand;")), QStringLiteral("0"));
    }

    void anActionStartsOncePerConnection()
    {
        Account alice(*m_server);
        alice.start();
        QVERIFY(alice.signIn());
        QVERIFY(alice.settle());
        m_server->clearRequests();
        // A send the server refuses (a reply to a message it does not have): it stays queued,
        // its record kept, to be tried at the next connection.
        SendActionPayload refused { QString(), user("bob"), QStringLiteral("a reply to nothing") };
        refused.replyTo = 9999;
        alice.bridge->sendMessage(refused);
        QTRY_COMPARE(messageCommands(*m_server).size(), 1);
        QTRY_VERIFY(alice.bridge->pendingActions().first()->future().isFinished());
        // The end of a synchronisation within the same connection starts it no second time.
        alice.bridge->setSyncStateFlag(ChatManagerBridge::SyncStateFlag::Remote);
        QVERIFY(m_server->waitSettled(MaerluneTest::scaledTimeout(10000)));
        QCOMPARE(messageCommands(*m_server).size(), 1);
        QCOMPARE(alice.bridge->pendingActions().size(), 1);
    }

    void anEditRefusedForGoodLeavesTheQueue()
    {
        Account alice(*m_server);
        alice.start();
        QVERIFY(alice.signIn());
        QVERIFY(alice.settle());
        m_server->clearRequests();
        // Bob's message is not alice's to edit: the refusal is final, the record goes, and so
        // does the action.
        const qint64 bobs = idOf(alice, user("bob"), QStringLiteral("Hello Alice"));
        alice.bridge->editMessage({ user("bob"), bobs, QStringLiteral("not mine"), {}, {} });
        QTRY_COMPARE(messageCommands(*m_server).size(), 1);
        QTRY_VERIFY(alice.bridge->pendingActions().isEmpty());
        QTRY_COMPARE(alice.sql(QStringLiteral("SELECT count() FROM OfflineEditMessage;")), QStringLiteral("0"));
        QVERIFY(alice.bodies(user("bob")).contains(QStringLiteral("Hello Alice")));
        // A later connection sends nothing again.
        const int synchronised = alice.states->size();
        QVERIFY(alice.endChatSession());
        QTRY_VERIFY_WITH_TIMEOUT(alice.states->size() > synchronised, 20000);
        QVERIFY(m_server->waitSettled(MaerluneTest::scaledTimeout(10000)));
        QCOMPARE(messageCommands(*m_server).size(), 1);
    }

    void cancellingALocalMessageCancelsOnlyThatSend()
    {
        Account alice(*m_server);
        synchronisedThenOffline(alice);
        alice.bridge->sendMessage(SendActionPayload { QString(), user("bob"), QStringLiteral("to bob") });
        alice.bridge->sendMessage(SendActionPayload { QString(), user("carol"), QStringLiteral("to carol") });
        auto* toBob = qobject_cast<SendAction*>(alice.bridge->pendingActions().at(0));
        QVERIFY(toBob);
        const qint64 local = toBob->messageId();
        alice.bridge->deleteLocalMessage(user("carol"), local);
        alice.bridge->deleteLocalMessage(user("bob"), local + 1);
        alice.bridge->deleteLocalMessage(QStringLiteral("unknown"), local);
        QCOMPARE(alice.bridge->pendingActions().size(), 2);
        alice.bridge->deleteLocalMessage(user("bob"), local);
        QTRY_COMPARE(alice.bridge->pendingActions().size(), 1);
        QVERIFY(!alice.chat(user("bob")).messageModel()->hasMessageItem(local));
        QVERIFY(alice.bodies(user("carol")).endsWith(QStringLiteral("to carol")));
        QCOMPARE(alice.sql(QStringLiteral("SELECT Text FROM OfflineMessage;")), QStringLiteral("to carol"));
    }

    void commandsForUnknownChatsOrBadArgumentsChangeNothing()
    {
        Account alice(*m_server);
        synchronisedThenOffline(alice);
        LogCapture log;
        alice.bridge->sendMessage(SendActionPayload { QString(), QStringLiteral("nowhere"), QStringLiteral("lost") });
        QCOMPARE(log.matching(QStringLiteral("does not exist!")).size(), 1);
        QCOMPARE(
            log.matching(QStringLiteral("You should manually create a chat before sending a message to it!")).size(),
            1);
        alice.bridge->editMessage({ user("bob"), -1, QStringLiteral("x"), {}, {} });
        alice.bridge->editMessage({ QStringLiteral("nowhere"), 1, QStringLiteral("x"), {}, {} });
        alice.bridge->deleteMessages({ user("bob"), {}, false });
        alice.bridge->forwardMessages(ForwardActionPayload { QString(), QString(), QString(), user("bob"), 1 });
        QCOMPARE(log.matching(QStringLiteral("Message ID cannot be less null!")).size(), 1);
        QCOMPARE(log.matching(QStringLiteral("Messages cannot be empty!")).size(), 1);
        QCOMPARE(log.matching(QStringLiteral("Target chat name cannot be empty!")).size(), 1);
        QVERIFY(alice.bridge->pendingActions().isEmpty());
        QCOMPARE(alice.sql(QStringLiteral("SELECT (SELECT count() FROM OfflineMessage) + (SELECT count() FROM "
                                          "OfflineEditMessage) + (SELECT count() FROM OfflineDeleteMessage) + "
                                          "(SELECT count() FROM OfflineForwardMessage);")),
            QStringLiteral("0"));
    }

    void sendingClearsTheChatsDraftFirst()
    {
        Account alice(*m_server);
        synchronisedThenOffline(alice);
        ChatV2::Draft draft;
        draft.body = QStringLiteral("half written");
        ChatV2::DraftUpdatedEvent event;
        event.setChatName(user("bob"));
        event.setDraft(draft);
        alice.chat(user("bob")).processEvent(event);
        QVERIFY(alice.chat(user("bob")).hasDraft());
        alice.bridge->sendMessage(SendActionPayload { QString(), user("bob"), QStringLiteral("written") });
        QVERIFY(!alice.chat(user("bob")).hasDraft());
    }

    // A draft left while the server is away is kept in the chat's Draft column at once and
    // reaches the server with the next connection, also after a restart; two drafts left
    // before it send the last one. (The draft went only to the chat core, which dropped it
    // offline: after the restart the chat had no draft, and no "editDraft" ever went out.)
    void aDraftLeftOfflineIsKeptAcrossARestartAndSentAtTheNextConnection()
    {
        Account alice(*m_server);
        synchronisedThenOffline(alice);
        ChatV2::Draft first;
        first.body = QStringLiteral("first words");
        ChatV2::Draft last;
        last.body = QStringLiteral("typed while the server was away");
        alice.bridge->editDraft(user("bob"), first);
        alice.bridge->editDraft(user("bob"), last);
        QCOMPARE(alice.chat(user("bob")).draft().body, last.body);
        QTRY_VERIFY(alice.sql(QStringLiteral("SELECT Draft FROM Chat WHERE Name = '%1';").arg(user("bob")))
                        .contains(last.body));

        // The process ends before the server is back and starts again.
        alice.restart();
        QTRY_VERIFY(alice.database());
        QCOMPARE(alice.chat(user("bob")).draft().body, last.body);
        m_server->clearRequests();
        QVERIFY(alice.signIn());
        QTRY_VERIFY_WITH_TIMEOUT(alice.bridge->pendingActions().isEmpty(), 20000);
        QVERIFY(alice.settle());
        const QList<QJsonObject> sent = chatCommands(*m_server, QStringLiteral("editDraft"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(
            sent.first().value(QStringLiteral("draft")).toObject().value(QStringLiteral("body")).toString(), last.body);
        const std::optional<XimssTest::Chat> chat = m_server->chat(user("alice"), user("bob"));
        QVERIFY(chat.has_value());
        QCOMPARE(chat->userStates.value(user("alice")).draft.value(QStringLiteral("body")).toString(), last.body);
        // The synchronisation at the connection left the draft kept here.
        QCOMPARE(alice.chat(user("bob")).draft().body, last.body);
        QCOMPARE(alice.sql(QStringLiteral("SELECT count() FROM OfflineChatCommand;")), QStringLiteral("0"));
    }

    void aRestoredForwardsTargetSurvivesTheFirstSynchronisationOnly()
    {
        Account alice(*m_server);
        synchronisedThenOffline(alice);
        ChatV2::ChatInfo target;
        target.setChatName(QStringLiteral("elsewhere"));
        alice.bridge->database().onChatAdded(target);
        alice.bridge->database().saveOfflineForwardMessage(ForwardActionPayload {
            QStringLiteral("fw"), QStringLiteral("elsewhere"), QStringLiteral("Elsewhere"), user("bob"), 1 });
        alice.restart();
        QTRY_VERIFY(alice.database());
        QVERIFY(alice.chats().hasChatItem(QStringLiteral("elsewhere")));
        QVERIFY(alice.signIn());
        QVERIFY(alice.chats().hasChatItem(QStringLiteral("elsewhere")));
        // The next connection's synchronisation no longer spares it: the server does not list
        // it. (The forward, refused and still queued, shows itself there again afterwards.)
        LogCapture log;
        const int synchronised = alice.states->size();
        QVERIFY(alice.endChatSession());
        QTRY_VERIFY_WITH_TIMEOUT(alice.states->size() > synchronised, 20000);
        QCOMPARE(log.matching(QStringLiteral("Removed: (\"elsewhere\")")).size(), 1);
    }
};

QTEST_MAIN(TestChatBridgeQueue)
#include "tst_chatbridgequeue.moc"
