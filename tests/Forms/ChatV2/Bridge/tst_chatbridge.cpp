// The chat bridge against the loopback server: the chat list synchronisation at every
// connection, the server's chat and message events (bob's and carol's from chat cores of their
// own), the chat and group commands, the chat photos, and the bridge's end while work is
// still under way.

#include "BridgeTestSupport.h"

#include "Agent/Modules/Storage/UploadManager.h"
#include "ChatV2/MessageOut.h"
#include "Forms/ChatV2/Database/AsyncMessageDbProvider.h"
#include "Utils/Gui/ImageUtils.h"

#include <QFile>
#include <QPointer>

using namespace BridgeTest;
using ChatManagerTest::sentCommands;
using ChatManagerTest::waitFor;

class TestChatBridge : public QObject
{
    Q_OBJECT

    std::unique_ptr<XimssTest::XimssTestServer> m_server;

    void freshServer()
    {
        m_server = std::make_unique<XimssTest::XimssTestServer>();
        QVERIFY(m_server->loadFixtureJson(fixture()));
        QVERIFY(m_server->listen());
    }

    /// Stores chats in the account's database before its bridge exists.
    static void storeChats(Account& account, const QStringList& names)
    {
        DatabaseService service(account.db, account.pool.get());
        for (const QString& name : names) {
            ChatV2::ChatInfo info;
            info.setChatName(name);
            info.setDisplayName(name);
            service.onChatAdded(info);
        }
        account.pool->waitForDone();
    }

    /// The service ends alice's chat session; her next command finds it gone and she opens a
    /// new one.
private Q_SLOTS:
    void init() { freshServer(); }
    void cleanup() { m_server.reset(); }

    void listSyncKeepsTheServersChatsAndRemovesTheOthers()
    {
        // Given: local a, b, c (ann is unknown to the server), the server lists b, c, d and
        // the groups.
        Account alice(*m_server);
        storeChats(alice, { user("ann"), user("bob"), user("carol") });
        LogCapture log;
        alice.start(true);
        QTRY_VERIFY(alice.bridge->syncState().testFlag(ChatManagerBridge::SyncStateFlag::Database));
        QCOMPARE(alice.chatNames(), QStringList({ user("ann"), user("bob"), user("carol") }).join(QLatin1Char(',')));

        // When
        QVERIFY(alice.signIn());
        QVERIFY(alice.settle());

        // Then
        QCOMPARE(alice.chatNames(),
            QStringLiteral("bob@example.test,bobs@example.test,carol@example.test,dave@example.test,invites@example."
                           "test,project@example.test"));
        QCOMPARE(log.matching(QStringLiteral("Removed:")).join(QString()),
            QStringLiteral("D Removed: (\"ann@example.test\")"));
        QCOMPARE(log.matching(QStringLiteral("chat list sync finished")).size(), 1);
        QCOMPARE(alice.sql(QStringLiteral("SELECT count() FROM Chat WHERE Name = 'ann@example.test';")),
            QStringLiteral("0"));
        QCOMPARE(alice.sql(QStringLiteral("SELECT count() FROM Chat;")), QStringLiteral("6"));
        // Every chat's last message is listed and stored; every chat is idle again.
        QCOMPARE(alice.bodies(user("dave")), QStringLiteral("Yo"));
        QCOMPARE(alice.bodies(user("bob")), QStringLiteral("Hello Bob|Hello Alice"));
        for (ChatItem* item : alice.chats().chatItems()) {
            QCOMPARE(item->syncState(), ChatItem::Idle);
        }
        const QSignalSpy& states = *alice.states;
        QCOMPARE(states.size(), 2);
        QCOMPARE(states.at(0).at(0).value<ChatManagerBridge::SyncState>(),
            ChatManagerBridge::SyncState(ChatManagerBridge::SyncStateFlag::Database));
        QCOMPARE(states.at(1).at(0).value<ChatManagerBridge::SyncState>(),
            ChatManagerBridge::SyncStateFlag::Database | ChatManagerBridge::SyncStateFlag::Remote);
    }

    void aSecondConnectionSynchronisesAgainAndUpdatesTheChats()
    {
        Account alice(*m_server);
        alice.start();
        LogCapture log;
        QVERIFY(alice.signIn());
        QVERIFY(alice.settle());
        ChatItem* before = &alice.chat(user("bob"));
        alice.states->clear();
        // When: the chat session ends on the server and the client opens a new one.
        QVERIFY(alice.endChatSession());
        QTRY_COMPARE_WITH_TIMEOUT(alice.states->size(), 1, 20000);
        QVERIFY(alice.settle());
        // Then: the same items, updated, no chat twice.
        QCOMPARE(&alice.chat(user("bob")), before);
        QCOMPARE(alice.chats().rowCount(), 6);
        QCOMPARE(log.matching(QStringLiteral("chat list sync finished")).size(), 2);
    }

    void presenceIsToldAtConnectionAndForgottenWhenTheConnectionGoes()
    {
        // Given alice connected first, then bob
        Account alice(*m_server);
        alice.start();
        QVERIFY(alice.signIn());
        QVERIFY(alice.settle());
        Account bob(*m_server, QStringLiteral("bob"));
        bob.start();
        QVERIFY(bob.signIn());
        QVERIFY(bob.settle());

        // then each sees the other online: bob learns of alice when his session goes on
        QTRY_VERIFY_WITH_TIMEOUT(alice.bridge->context().status(user("bob")).isOnline(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(bob.bridge->context().status(user("alice")).isOnline(), 20000);

        // When the server goes, then neither shows the other online any more (the chat list
        // repaints the row), and each still shows itself online
        const auto onlineRows = [](Account& account) {
            QStringList rows;
            ChatItemModel& chats = account.chats();
            for (int row = 0; row < chats.rowCount(); ++row) {
                if (chats.index(row, 0).data(ChatItemModel::OnlineRole).toBool()) {
                    rows << chats.index(row, 0).data(ChatItemModel::ChatNameRole).toString();
                }
            }
            return rows;
        };
        QCOMPARE(onlineRows(alice), QStringList { user("bob") });
        QSignalSpy repainted(&alice.chats(), &QAbstractItemModel::dataChanged);
        m_server->close();
        QTRY_VERIFY_WITH_TIMEOUT(!alice.bridge->context().status(user("bob")).isOnline(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!bob.bridge->context().status(user("alice")).isOnline(), 30000);
        QVERIFY(alice.bridge->context().status(alice.bridge->context().session().userName()).isOnline());
        QCOMPARE(onlineRows(alice), QStringList());
        bool bobRepainted = false;
        for (const QList<QVariant>& change : qAsConst(repainted)) {
            const QModelIndex from = change.at(0).toModelIndex();
            const QModelIndex to = change.at(1).toModelIndex();
            for (int row = from.row(); row <= to.row(); ++row) {
                bobRepainted = bobRepainted
                    || alice.chats().index(row, 0).data(ChatItemModel::ChatNameRole).toString() == user("bob");
            }
        }
        QVERIFY(bobRepainted);
    }

    void aRefusedDetailReadStillEndsTheSyncAndLeavesTheChatIncomplete()
    {
        Account alice(*m_server);
        alice.start();
        QVERIFY(alice.signIn());
        QVERIFY(alice.settle());
        // Given: a chat the server does not give to alice, listed locally.
        ChatV2::ChatInfo ghost;
        ghost.setChatName(user("ghost"));
        alice.chats().createItem(ghost);
        alice.states->clear();
        // When: an update ends its invitation, so that its details are read again.
        ChatV2::ChatUpdatedEvent event;
        event.setChatName(user("ghost"));
        event.setInvitation(ChatV2::Invitation());
        Q_EMIT alice.run->manager->chatUpdate(event);
        // Then: the refusal ends the detail phase (Remote again); the chat shows what it has as
        // incomplete (not "loading") until a later sync.
        QTRY_COMPARE_WITH_TIMEOUT(alice.states->size(), 1, 15000);
        QCOMPARE(alice.chat(user("ghost")).syncState(), ChatItem::Incomplete);
        QCOMPARE(sentCommands(*m_server, QStringLiteral("getChat")).size(), 7);
    }

    void messageEventsOfUnlistedChatsWaitForTheListAndComeInOrder()
    {
        Account alice(*m_server);
        alice.start();
        LogCapture log;
        // Given: events that arrive before the chat list (bob's chat twice, and a chat that
        // the server never lists).
        const auto event = [](const QString& chat, qint64 id, const QString& body) {
            ChatV2::Message message;
            message.chatName = chat;
            message.id = id;
            message.body = body;
            message.sender = ChatV2::User(user("bob"), QStringLiteral("Bob Example"));
            message.date = QDateTime::currentDateTimeUtc();
            ChatV2::MessageEvent e;
            e.setChatName(chat);
            e.setMessage(message);
            return e;
        };
        Q_EMIT alice.run->manager->message(event(user("bob"), 901, QStringLiteral("first early")));
        Q_EMIT alice.run->manager->message(event(user("nobody"), 5, QStringLiteral("lost")));
        Q_EMIT alice.run->manager->message(event(user("bob"), 902, QStringLiteral("second early")));
        // An invalid one is not even kept.
        Q_EMIT alice.run->manager->message(event(QString(), 903, QStringLiteral("invalid")));
        QCOMPARE(log.matching(QStringLiteral("for this message is not found!")).size(), 3);
        // When
        QVERIFY(alice.signIn());
        QVERIFY(alice.settle());
        // Then: shown after the sync in arrival order; the unknown chat's event logged again
        // and dropped.
        QVERIFY(alice.bodies(user("bob")).endsWith(QStringLiteral("first early|second early")));
        QCOMPARE(log.matching(QStringLiteral("nobody@example.test\" for this message is not found!")).size(), 2);
        QVERIFY(!alice.chats().hasChatItem(user("nobody")));
        // A later sync does not bring the dropped one back.
        QVERIFY(alice.endChatSession());
        QTRY_VERIFY_WITH_TIMEOUT(alice.states->size() >= 2, 20000);
        QCOMPARE(log.matching(QStringLiteral("nobody@example.test\" for this message is not found!")).size(), 2);
    }

    // Bob typing and recording in a chat that alice's bridge took from the server's list (not
    // from an event or her database) reaches her context. (The chat had no context, and the
    // reports were dropped.)
    void typingAndRecordingReportsOfListedChatsReachTheContext()
    {
        Account alice(*m_server);
        alice.start();
        QVERIFY(alice.signIn());
        QVERIFY(alice.settle());
        QVERIFY(alice.bridge->chatModel()->hasChatItem(user("bob")));
        QVERIFY(m_server->setChatState(QStringLiteral("bob"), user("alice"), QStringLiteral("typing")));
        QTRY_VERIFY(!alice.bridge->context().typing(user("bob")).isEmpty());
        QVERIFY(m_server->setChatState(QStringLiteral("bob"), user("alice"), QStringLiteral("recording")));
        QTRY_VERIFY(!alice.bridge->context().recording(user("bob")).isEmpty());
    }

    void ownMessagesAndBobsChangesReachModelsAndDatabase()
    {
        Account alice(*m_server);
        alice.start();
        QVERIFY(alice.signIn());
        QVERIFY(alice.settle());
        Account bob(*m_server, QStringLiteral("bob"));
        QVERIFY(bob.run->signInToChat());
        QSignalSpy chatsStored(alice.bridge.get(), &ChatManagerBridge::chatUpdated);
        QSignalSpy messages(alice.bridge.get(), &ChatManagerBridge::messageAdded);

        // Alice's own message: the pointers move to it, nothing is unread.
        ChatV2::MessageOut own;
        own.chatName = user("bob");
        own.body = QStringLiteral("own words");
        QVERIFY(waitFor(alice.run->manager->sendMessage(own)));
        QTRY_COMPARE(messages.size(), 1);
        const qint64 ownId = messages.at(0).at(0).value<ChatV2::Message>().id;
        QCOMPARE(alice.chat(user("bob")).info().pointers().userReadId, ownId);
        QCOMPARE(alice.chat(user("bob")).info().pointers().userAckId, ownId);
        QCOMPARE(alice.chat(user("bob")).unreadCount(), 0);
        QVERIFY(!chatsStored.isEmpty());

        // Bob writes, edits, pins and deletes for everyone from his own core.
        ChatV2::MessageOut words;
        words.chatName = user("alice");
        words.body = QStringLiteral("from bob");
        QVERIFY(waitFor(bob.run->manager->sendMessage(words)));
        QTRY_COMPARE(messages.size(), 2);
        const qint64 bobsId = messages.at(1).at(0).value<ChatV2::Message>().id;
        QVERIFY(alice.bodies(user("bob")).endsWith(QStringLiteral("own words|from bob")));
        QCOMPARE(alice.sql(QStringLiteral("SELECT Body FROM Message WHERE Id = %1;").arg(bobsId)),
            QStringLiteral("from bob"));

        ChatV2::MessageEdit edit;
        edit.setChat(user("alice"));
        edit.setId(bobsId);
        edit.setBody(QStringLiteral("from bob, edited"));
        QVERIFY(waitFor(bob.run->manager->editMessage(edit)));
        QTRY_VERIFY(alice.bodies(user("bob")).endsWith(QStringLiteral("from bob, edited")));
        QTRY_COMPARE(alice.sql(QStringLiteral("SELECT Body FROM Message WHERE Id = %1;").arg(bobsId)),
            QStringLiteral("from bob, edited"));

        QVERIFY(waitFor(bob.run->manager->pinMessage(user("alice"), bobsId, true)));
        QTRY_COMPARE(
            alice.sql(QStringLiteral("SELECT IsPinned FROM Message WHERE Id = %1;").arg(bobsId)), QStringLiteral("1"));

        QVERIFY(waitFor(bob.run->manager->deleteMessages(user("alice"), { bobsId }, true)));
        QTRY_COMPARE(alice.sql(QStringLiteral("SELECT IsDeleted, Body FROM Message WHERE Id = %1;").arg(bobsId)),
            QStringLiteral("1|NULL"));
        QVERIFY(alice.chat(user("bob")).messageModel()->messageItem(bobsId).toMessage().deleted);
    }

    void chatEventsAddUpdateAndRemoveChatsInModelAndDatabase()
    {
        Account alice(*m_server);
        alice.start();
        QVERIFY(alice.signIn());
        QVERIFY(alice.settle());
        Account carol(*m_server, QStringLiteral("carol"));
        QVERIFY(carol.run->signInToChat());
        QSignalSpy added(alice.bridge.get(), &ChatManagerBridge::chatAddedV2);
        QSignalSpy removed(alice.bridge.get(), &ChatManagerBridge::chatRemoved);

        const QFuture<QString> group
            = carol.run->manager->createGroup(QStringLiteral("Carol's"), { user("alice") }, std::nullopt);
        QVERIFY(waitFor(group));
        const QString name = group.result();
        QTRY_COMPARE(added.size(), 1);
        QVERIFY(alice.chats().hasChatItem(name));
        QTRY_COMPARE(
            alice.sql(QStringLiteral("SELECT count() FROM Chat WHERE Name = '%1';").arg(name)), QStringLiteral("1"));

        QVERIFY(waitFor(carol.run->manager->deleteChat(name)));
        QTRY_COMPARE(removed.size(), 1);
        QVERIFY(!alice.chats().hasChatItem(name));
        QCOMPARE(
            alice.sql(QStringLiteral("SELECT count() FROM Chat WHERE Name = '%1';").arg(name)), QStringLiteral("0"));
        QCOMPARE(alice.bridge->runningSyncs(name), 0);

        // A removal of a chat the model does not hold still deletes what is stored of it.
        ChatV2::ChatRemovedEvent stray;
        stray.setChatName(QStringLiteral("stray"));
        {
            ChatV2::ChatInfo info;
            info.setChatName(QStringLiteral("stray"));
            alice.bridge->database().onChatAdded(info);
        }
        Q_EMIT alice.run->manager->chatRemove(stray);
        QCOMPARE(alice.sql(QStringLiteral("SELECT count() FROM Chat WHERE Name = 'stray';")), QStringLiteral("0"));
    }

    void aRejoinedGroupKeepsItsRestrictionsAcrossARestart()
    {
        // Given: bob is a member of alice's "project", where alice turns "Send Files" off.
        const QString project = user("project");
        Account bob(*m_server, QStringLiteral("bob"));
        bob.start();
        QVERIFY(bob.signIn());
        QVERIFY(bob.settle());
        QVERIFY(bob.chat(project).capabilities().canSendFiles());
        Account alice(*m_server);
        QVERIFY(alice.run->signInToChat());
        ChatV2::ChatManager& owner = *alice.run->manager;
        QVERIFY(waitFor(owner.updateGroupRights(project, ChatV2::GroupRight::SendFiles, false)));
        QTRY_VERIFY(!bob.chat(project).capabilities().canSendFiles());

        // When: alice removes him, he joins again by her link, and his client starts again.
        // He keeps the chat, reads there that he was removed, and can send nothing more.
        QSignalSpy removed(bob.bridge.get(), &ChatManagerBridge::chatRemoved);
        QSignalSpy capabilities(&bob.chat(project), &ChatItem::capabilitiesChanged);
        QVERIFY(waitFor(owner.removeUserFromGroup(project, user("bob"))));
        QTRY_VERIFY(bob.chat(project).isRemovedFromGroup());
        QCOMPARE(removed.size(), 0);
        QVERIFY(!capabilities.isEmpty());
        QVERIFY(!bob.chat(project).capabilities().canSendMessage());
        QCOMPARE(
            bob.chat(project).lastMessage().serviceOperation().type(), ChatV2::ServiceOperation::Type::UserRemoved);
        QVERIFY(waitFor(owner.addGroupInvite(project)));
        const QStringList codes = m_server->chat(user("alice"), project)->inviteCodes.keys();
        QCOMPARE(codes.size(), 1);
        QVERIFY(waitFor(bob.run->manager->joinGroup(codes.first())));
        QTRY_VERIFY(bob.chats().hasChatItem(project));
        QVERIFY(bob.settle());
        QVERIFY(!bob.chat(project).capabilities().canSendFiles());
        QVERIFY(bob.chat(project).capabilities().canSendMessage());

        bob.restart();
        QTRY_VERIFY(bob.database());
        QVERIFY(bob.chats().hasChatItem(project));
        QVERIFY2(!bob.chat(project).capabilities().canSendFiles(), "the stored row");
        QVERIFY(bob.signIn());
        QVERIFY(bob.settle());

        // Then: the restriction holds, stored and from the server's answers alike.
        QVERIFY2(!bob.chat(project).capabilities().canSendFiles(), "after the list synchronisation");
        QVERIFY(bob.chat(project).capabilities().canSendMessage());
        QCOMPARE(bob.sql(QStringLiteral("SELECT Restrictions FROM Chat WHERE Name = '%1';").arg(project)),
            QString::number(int(ChatV2::GroupRight::SendFiles)));
    }

    void aRemovedMemberCountsTheOthersAndReadsTheRemovalLine()
    {
        // Given: bob in alice's "project", all read.
        const QString project = user("project");
        Account bob(*m_server, QStringLiteral("bob"));
        bob.start();
        QVERIFY(bob.signIn());
        QVERIFY(bob.settle());
        const qint64 members = bob.chat(project).memberCount();
        QVERIFY(members > 1);
        Account alice(*m_server);
        QVERIFY(alice.run->signInToChat());

        // When: alice removes him.
        QSignalSpy counted(&bob.chat(project), &ChatItem::nMembersChanged);
        QVERIFY(waitFor(alice.run->manager->removeUserFromGroup(project, user("bob"))));
        QTRY_VERIFY(bob.chat(project).isRemovedFromGroup());

        // Then: he counts the members he last knew, without himself, and the header hears of it.
        QCOMPARE(bob.chat(project).memberCount(), members - 1);
        QVERIFY(!counted.isEmpty());
        QCOMPARE(counted.last().at(0).toLongLong(), members - 1);
        const ChatV2::MessageId line = bob.chat(project).lastMessage().id();
        QTRY_COMPARE(bob.chat(project).unreadCount(), qint64(1));

        // When he reads the line, the server no longer answers him for the chat: the read mark
        // and the badge move on his device, and the stored row follows.
        QSignalSpy updated(bob.bridge.get(), &ChatManagerBridge::chatUpdated);
        bob.bridge->readMessage(project, line);
        QCOMPARE(bob.chat(project).unreadCount(), qint64(0));
        QCOMPARE(bob.chat(project).info().pointers().userReadId, line);
        QVERIFY(!bob.chat(project).messageModel()->hasUnread());
        QCOMPARE(updated.size(), 1);
        QTRY_COMPARE(
            bob.sql(QStringLiteral("SELECT Unread FROM Chat WHERE Name = '%1';").arg(project)), QStringLiteral("0"));
        // Reading it again changes nothing.
        bob.bridge->readMessage(project, line);
        QCOMPARE(updated.size(), 1);
    }

    void anOwnedGroupIsDeletedOnlyAfterItsInvitationsAreRevoked()
    {
        Account alice(*m_server);
        alice.start();
        QVERIFY(alice.signIn());
        QVERIFY(alice.settle());
        m_server->clearRequests();
        alice.bridge->deleteChat(user("invites"));
        QTRY_VERIFY(!alice.chats().hasChatItem(user("invites")));
        QCOMPARE(sentCommands(*m_server).join(QLatin1Char(',')),
            QStringLiteral("getSettings,revokeInvitation,revokeInvitation,deleteChat"));
        QVERIFY(!m_server->chat(user("alice"), user("invites")).has_value());

        // A group alice only administers, and a dialog: the deletion alone.
        m_server->clearRequests();
        alice.bridge->deleteChat(user("bobs"));
        alice.bridge->deleteChat(user("dave"));
        QTRY_VERIFY(!alice.chats().hasChatItem(user("dave")));
        QCOMPARE(sentCommands(*m_server).join(QLatin1Char(',')), QStringLiteral("deleteChat,deleteChat"));
    }

    void createChatSendsOnlyForChatsNotListed()
    {
        Account alice(*m_server);
        alice.start();
        QVERIFY(alice.signIn());
        QVERIFY(alice.settle());
        m_server->clearRequests();
        LogCapture log;
        const QFuture<void> empty = alice.bridge->createChat(QString());
        QVERIFY(empty.isFinished() && empty.isCanceled());
        QCOMPARE(log.matching(QStringLiteral("Name cannot be empty!")).size(), 1);
        const QFuture<void> listed = alice.bridge->createChat(user("bob"));
        QVERIFY(listed.isFinished() && !listed.isCanceled());
        QVERIFY(sentCommands(*m_server).isEmpty());
        // Local only: gone from list and database, the server not told.
        QSignalSpy removed(alice.bridge.get(), &ChatManagerBridge::chatRemoved);
        alice.bridge->deleteLocalChat(QStringLiteral("unknown"));
        QCOMPARE(removed.size(), 0);
        alice.bridge->deleteLocalChat(user("carol"));
        QCOMPARE(removed.size(), 1);
        QVERIFY(!alice.chats().hasChatItem(user("carol")));
        QCOMPARE(alice.sql(QStringLiteral("SELECT count() FROM Chat WHERE Name = 'carol@example.test';")),
            QStringLiteral("0"));
        QVERIFY(sentCommands(*m_server).isEmpty());
    }

    void aGroupPhotoBecomesACentredSquareAvatarAndADialogWithoutOneKeepsItsPicture()
    {
        Account alice(*m_server);
        alice.start();
        LogCapture log;
        QVERIFY(alice.signIn());
        QVERIFY(alice.settle());
        QTRY_VERIFY(!alice.chat(user("project")).info().photo.isNull());
        const QPixmap photo = alice.chat(user("project")).info().photo;
        const qreal ratio = AppUtils::Image::devicePixelRatio();
        QCOMPARE(photo.size(), QSize(qRound(132 * ratio), qRound(132 * ratio)));
        QCOMPARE(photo.devicePixelRatio(), ratio);
        // The centred 300 x 300 square of the 400 x 300 stripes: red, green and blue all show,
        // green in the middle.
        const QImage image = photo.toImage();
        QCOMPARE(QColor(image.pixel(2, image.height() / 2)).red(), 255);
        QCOMPARE(QColor(image.pixel(image.width() / 2, image.height() / 2)).green(), 255);
        QCOMPARE(QColor(image.pixel(image.width() - 3, image.height() / 2)).blue(), 255);
        // Stored with the chat record.
        QTRY_COMPARE(
            alice.sql(QStringLiteral("SELECT Photo IS NOT NULL FROM Chat WHERE Name = 'project@example.test';")),
            QStringLiteral("1"));
        // The peers have no photo in their vCards: their pictures stay, the fetch says so.
        QTRY_VERIFY(!log.matching(QStringLiteral("Null photo for chat \"bob@example.test\"")).isEmpty());
        QVERIFY(alice.chat(user("bob")).info().photo.isNull());

        // Dropping a picture: only a listed chat changes.
        alice.bridge->removePhoto(QStringLiteral("unknown"));
        QVERIFY(!alice.chats().hasChatItem(QStringLiteral("unknown")));
        alice.bridge->removePhoto(user("project"));
        QVERIFY(alice.chat(user("project")).info().photo.isNull());
    }

    void aPhotoThatArrivesAfterItsChatLeftChangesNothing()
    {
        Account alice(*m_server);
        alice.start();
        QVERIFY(alice.signIn());
        QVERIFY(alice.settle());
        alice.bridge->removePhoto(user("project"));
        alice.bridge->fetchGroupPhoto(user("project"));
        alice.bridge->deleteLocalChat(user("project"));
        QVERIFY(alice.settle());
        QTest::qWait(50);
        QVERIFY(!alice.chats().hasChatItem(user("project")));
        QCOMPARE(alice.sql(QStringLiteral("SELECT count() FROM Chat WHERE Name = 'project@example.test';")),
            QStringLiteral("0"));
    }

    void aNewGroupPhotoIsUploadedAndSetOnTheServer()
    {
        Account alice(*m_server);
        alice.start();
        QVERIFY(alice.signIn());
        QVERIFY(alice.settle());
        LogCapture log;
        // Not an image: a warning, no upload.
        const QString text = alice.dir.filePath(QStringLiteral("note.txt"));
        QFile note(text);
        QVERIFY(note.open(QIODevice::WriteOnly));
        note.write("not a picture");
        note.close();
        m_server->clearRequests();
        alice.bridge->setChatPhoto(user("project"), text);
        QCOMPARE(log.matching(QStringLiteral("is not an image or it has been corrupted!")).size(), 1);
        alice.bridge->setChatPhoto(user("project"), alice.dir.filePath(QStringLiteral("missing.png")));
        QCOMPARE(log.matching(QStringLiteral("File must exist!")).size(), 1);
        alice.bridge->setChatPhoto(user("project"), false);
        QVERIFY(m_server->requests(XimssTest::Endpoint::SessionResource).isEmpty());
        QVERIFY(sentCommands(*m_server).isEmpty());

        // An image: uploaded, then set; the upload object is freed after the answer.
        const QString picture = alice.dir.filePath(QStringLiteral("new.png"));
        QFile png(picture);
        QVERIFY(png.open(QIODevice::WriteOnly));
        png.write(stripes(60, 40));
        png.close();
        alice.bridge->setChatPhoto(user("project"), picture);
        QTRY_COMPARE_WITH_TIMEOUT(log.matching(QStringLiteral("set photo success!")).size(), 1, 15000);
        QCOMPARE(sentCommands(*m_server).join(QLatin1Char(',')), QStringLiteral("setChatPhoto"));
        QTRY_VERIFY(alice.bridge->findChildren<UploadManager*>().isEmpty());

        // An upload that fails: nothing is set, and its object is freed all the same.
        m_server->clearRequests();
        UploadManager::setSimulatedFailure(QStringLiteral("connection lost"));
        alice.bridge->setChatPhoto(user("project"), picture);
        QCOMPARE(alice.bridge->findChildren<UploadManager*>().size(), 1);
        QTRY_VERIFY(alice.bridge->findChildren<UploadManager*>().isEmpty());
        UploadManager::setSimulatedFailure(QString());
        QVERIFY(m_server->waitSettled(MaerluneTest::scaledTimeout(10000)));
        QVERIFY(sentCommands(*m_server).isEmpty());
        QCOMPARE(log.matching(QStringLiteral("set photo success!")).size(), 1);
    }

    void aTemporaryPhotoFileGoesOnceItsUploadHasEnded()
    {
        Account alice(*m_server);
        alice.start();
        QVERIFY(alice.signIn());
        QVERIFY(alice.settle());
        LogCapture log;
        auto write = [&alice](const QString& name, const QByteArray& data) {
            const QString path = alice.dir.filePath(name);
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(data);
            return path;
        };
        // Uploaded and set: the file goes after the upload, a kept one stays.
        const QString temporary = write(QStringLiteral("photo-1.png"), stripes(60, 40));
        const QString kept = write(QStringLiteral("kept.png"), stripes(60, 40));
        alice.bridge->setChatPhoto(user("project"), temporary, ChatManagerBridge::PhotoFile::RemoveAfterUpload);
        QTRY_COMPARE_WITH_TIMEOUT(log.matching(QStringLiteral("set photo success!")).size(), 1, 15000);
        QTRY_VERIFY(!QFile::exists(temporary));
        alice.bridge->setChatPhoto(user("project"), kept, ChatManagerBridge::PhotoFile::Keep);
        QTRY_COMPARE_WITH_TIMEOUT(log.matching(QStringLiteral("set photo success!")).size(), 2, 15000);
        QTRY_VERIFY(alice.bridge->findChildren<UploadManager*>().isEmpty());
        QVERIFY(QFile::exists(kept));

        // A failed upload and a file that is no picture: the temporary file goes all the same.
        const QString failing = write(QStringLiteral("photo-2.png"), stripes(60, 40));
        UploadManager::setSimulatedFailure(QStringLiteral("connection lost"));
        alice.bridge->setChatPhoto(user("project"), failing, ChatManagerBridge::PhotoFile::RemoveAfterUpload);
        QTRY_VERIFY(alice.bridge->findChildren<UploadManager*>().isEmpty());
        UploadManager::setSimulatedFailure(QString());
        QVERIFY(!QFile::exists(failing));
        const QString text = write(QStringLiteral("photo-3.png"), "not a picture");
        alice.bridge->setChatPhoto(user("project"), text, ChatManagerBridge::PhotoFile::RemoveAfterUpload);
        QVERIFY(!QFile::exists(text));
        QCOMPARE(log.matching(QStringLiteral("set photo success!")).size(), 2);
    }

    void theBridgeEndsSafelyWhileItsSynchronisationRuns()
    {
        Account alice(*m_server);
        alice.start();
        QVERIFY(alice.run->signInToChat());
        // The chat list request is out, or its details: the bridge goes now.
        QTRY_VERIFY(!sentCommands(*m_server, QStringLiteral("listChats")).isEmpty());
        QPointer<ChatItemModel> model(alice.bridge->chatModel());
        alice.bridge.reset();
        // The model went empty before the context went, and goes itself at the next turn.
        QVERIFY(model);
        QCOMPARE(model->rowCount(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!model);
        // The replies that still come find no bridge.
        QVERIFY(m_server->waitSettled(MaerluneTest::scaledTimeout(10000)));
        QTest::qWait(100);
    }

    void aBridgeMadeWhileTheSessionIsUpListsTheServersChats_data()
    {
        QTest::addColumn<bool>("offline");
        QTest::newRow("from the database first") << true;
        QTest::newRow("from the server only") << false;
    }

    void aBridgeMadeWhileTheSessionIsUpListsTheServersChats()
    {
        QFETCH(bool, offline);
        // Given alice's chat session up, one that offers conferences, and the bridge that saw it
        // open gone as soon as it had asked for the chat list (nothing of it stored),
        m_server = std::make_unique<XimssTest::XimssTestServer>();
        QVERIFY(m_server->loadFixtureJson(fixture().replace(R"("chatService": { "version": "v1.0.5",)",
            R"("chatService": { "version": "v1.0.5", "conferences": true,)")));
        QVERIFY(m_server->listen());
        Account alice(*m_server);
        alice.start();
        QVERIFY(alice.run->signInToChat());
        QTRY_VERIFY(!sentCommands(*m_server, QStringLiteral("listChats")).isEmpty());
        alice.bridge.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_server->waitSettled(MaerluneTest::scaledTimeout(10000)));
        alice.pool->waitForDone();
        QCOMPARE(alice.run->manager->sessionStatus(), ChatV2::ChatManager::MessengerSessionStatus::Online);
        // when a new bridge is made over the same chat core and database,
        alice.start(offline);
        // then it synchronises the chat list as at a connection: every chat the server lists,
        // in the model and stored.
        QVERIFY(MaerluneTest::waitFor([&alice]() { return alice.remote(); }, 20000));
        QVERIFY(alice.settle());
        QCOMPARE(sentCommands(*m_server, QStringLiteral("listChats")).size(), 2);
        QCOMPARE(alice.chatNames(),
            QStringLiteral("bob@example.test,bobs@example.test,carol@example.test,dave@example.test,invites@example."
                           "test,project@example.test"));
        QCOMPARE(alice.sql(QStringLiteral("SELECT count() FROM Chat;")), QStringLiteral("6"));
        QCOMPARE(alice.bodies(user("bob")), QStringLiteral("Hello Bob|Hello Alice"));
        // and it offers the session's conferences, as the bridge before it did.
        QVERIFY(alice.bridge->hasConferences());
    }

    void removingAChatEndsItsSynchronisersAtOnce()
    {
        Account alice(*m_server);
        alice.start();
        QVERIFY(alice.run->signInToChat());
        // As soon as bob's chat has its synchroniser (it is made with the chat's details, before
        // the detail phase ends), the chat goes.
        int running = -1;
        int left = -1;
        connect(alice.bridge.get(), &ChatManagerBridge::syncStateChanged, this, [&]() {
            if (running >= 0) {
                return;
            }
            running = alice.bridge->runningSyncs(user("bob"));
            ChatV2::ChatRemovedEvent event;
            event.setChatName(user("bob"));
            Q_EMIT alice.run->manager->chatRemove(event);
            left = alice.bridge->runningSyncs(user("bob"));
        });
        QTRY_VERIFY_WITH_TIMEOUT(alice.remote(), 15000);
        QCOMPARE(running, 1);
        QCOMPARE(left, 0);
        QVERIFY(!alice.chats().hasChatItem(user("bob")));
        QVERIFY(alice.settle());
        QVERIFY(!alice.chats().hasChatItem(user("bob")));
    }
};

QTEST_MAIN(TestChatBridge)
#include "tst_chatbridge.moc"
