// The offline actions against the loopback server: alice's bridge on a real chat database file
// and a signed-in chat core. The send road (shown as 1578 while offline, sent under its braced
// id, replaced by the server's 501, its record gone), uploads before the send, a send that goes
// once however often it is executed, forwards under the action's identifier, and edits and
// deletions: accepted, refused for good (shown on the message), and tried again after a failure
// of the transport.

#include "OfflineActionsTestSupport.h"

#include "../../../Support/ChatClientRun.h"

#include "Forms/ChatV2/DataClasses/File/AttachmentItem.h"
#include "Forms/ChatV2/DataClasses/File/ChatAttachmentItemModel.h"
#include "Forms/ChatV2/DataClasses/File/DownloadTarget.h"
#include "Forms/ChatV2/Database/AsyncMessageDbProvider.h"
#include "Forms/ChatV2/OfflineActions/DeleteMessageOfflineAction.h"
#include "Forms/ChatV2/OfflineActions/EditMessageOfflineAction.h"
#include "Forms/ChatV2/OfflineActions/ForwardAction.h"
#include "Forms/ChatV2/OfflineActions/SendAction.h"
#include "Utils/FileSystemUtils.h"

#include <XimssTestServer/ScriptedReply.h>
#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QtTest/QtTest>

using namespace OfflineActionsTest;

namespace {

const QString Bob = QStringLiteral("bob@example.test");
const QString Plain = QStringLiteral("plain@example.test");

/// Alice and bob; their dialog holds 500 messages (bob's, and alice's last, just written); alice
/// owns the group "plain".
QByteArray fixture()
{
    QJsonArray messages;
    for (int id = 1; id <= 500; ++id) {
        QJsonObject message { { "from", id == 500 ? "alice" : "bob" }, { "body", QStringLiteral("m%1").arg(id) } };
        if (id == 500) {
            // Recent enough to be edited.
            message.insert("date", QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
        }
        messages.append(message);
    }
    const QJsonObject fixture {
        { "server", QJsonObject { { "domain", "example.test" }, { "messengerTaskName", "messenger" } } },
        { "accounts",
            QJsonArray {
                QJsonObject { { "login", "alice" }, { "password", "alice-password" }, { "realName", "Alice Example" } },
                QJsonObject { { "login", "bob" }, { "password", "bob-password" }, { "realName", "Bob Example" } } } },
        { "chats",
            QJsonArray { QJsonObject { { "users", QJsonArray { "alice", "bob" } }, { "messages", messages } },
                QJsonObject { { "group", "plain" }, { "subject", "Plain" }, { "owner", "alice" },
                    { "members", QJsonObject { { "bob", "member" } } } } } },
    };
    return QJsonDocument(fixture).toJson();
}

/// The JSON bodies of the chat commands named @p event that the server received, in order.
QList<QJsonObject> commands(const XimssTest::XimssTestServer& server, const QString& event)
{
    QList<QJsonObject> bodies;
    for (const auto& request : server.requests()) {
        for (const auto& element : request.ximssRequests()) {
            if (element.name() == QLatin1String("taskSendEvent")
                && element.attribute(QStringLiteral("eventName")) == event) {
                bodies << QJsonDocument::fromJson(element.text().toUtf8()).object();
            }
        }
    }
    return bodies;
}

/// The failure a future ended with, as text: "" for success, "cancelled", or the server's text.
QString outcome(QFuture<void> future)
{
    try {
        future.waitForFinished();
    } catch (const ChatV2::ResponseException& error) {
        return error.text();
    } catch (const IOfflineAction::CancelException&) {
        return QStringLiteral("cancelled");
    }
    return future.isCanceled() ? QStringLiteral("cancelled") : QString();
}

/// The sendMessage commands as "<body> <first file's upload id>", in the order the server got them.
QStringList sentBodiesAndUploads(const XimssTest::XimssTestServer& server)
{
    QStringList sent;
    for (const QJsonObject& body : commands(server, QStringLiteral("sendMessage"))) {
        const QString upload = body.value("files").toArray().first().toObject().value("uploadID").toString();
        sent << QString(body.value("body").toString() + QLatin1Char(' ') + upload).trimmed();
    }
    return sent;
}

/// The bodies of the newest @p count messages of alice's dialog with bob on the server, oldest first.
QStringList serverBodies(const XimssTest::XimssTestServer& server, int count)
{
    QStringList bodies;
    const auto messages = server.chat(QStringLiteral("alice"), Bob)->messages;
    for (int i = std::max(0, int(messages.size()) - count); i < messages.size(); ++i) {
        bodies << messages.at(i).body;
    }
    return bodies;
}

/// How many connections the chat core's message signal has (QObject::receivers is protected;
/// a pointer to it, named through a derived class, may be called on any object).
struct EchoListeners : QObject
{
    static int of(const ChatV2::ChatManager* manager)
    {
        const QByteArray signal = QByteArray::number(QSIGNAL_CODE)
            + QMetaMethod::fromSignal(&ChatV2::ChatManager::message).methodSignature();
        return (manager->*(&EchoListeners::receivers))(signal.constData());
    }
};

/// Alice's client: her agent and chat core on the loopback server, her bridge on a database file.
struct Alice
{
    explicit Alice(XimssTest::XimssTestServer& server)
        : accounts(QStringLiteral("actions-accounts"))
    {
        ChatV2::ChatManager::registerPlugin();
        AgentManager::instance()->init(home.path(), false);
        run = std::make_unique<ChatManagerTest::ChatClientRun>(server, accounts);
        account = std::make_unique<Bridge>(run->manager);
    }
    ~Alice()
    {
        account.reset();
        run.reset();
    }
    /// Signs in and waits until the bridge has synchronised the chat list.
    bool signIn()
    {
        return run->signInToChat()
            && MaerluneTest::waitFor(
                [this]() { return bridge()->syncState().testFlag(ChatManagerBridge::SyncStateFlag::Remote); }, 20000)
            && chats().hasChatItem(Bob);
    }
    ChatManagerBridge* bridge() { return account->bridge.get(); }
    ChatItemModel& chats() { return account->chats(); }
    MessageItemModel& messages(const QString& chat) { return account->messages(chat); }

    QTemporaryDir home;
    AgentTest::AccountsDb accounts;
    std::unique_ptr<ChatManagerTest::ChatClientRun> run;
    std::unique_ptr<Bridge> account;
};

/// A message to bob with @p text and a small text file of alice's; no file when it cannot be written.
SendActionPayload withNotes(Alice& alice, const QString& text)
{
    const QString notes = alice.home.filePath(QStringLiteral("notes.txt"));
    SendActionPayload payload;
    payload.chatName = Bob;
    payload.text = text;
    if (writeText(notes, "the notes")) {
        payload.filePaths = QStringList { notes };
    }
    return payload;
}

} // namespace

class tst_OfflineActionsOnline : public QObject
{
    Q_OBJECT

private:
    // A server of its own per test: its state and its request log start afresh.
    std::unique_ptr<XimssTest::XimssTestServer> m_owned;
    XimssTest::XimssTestServer& server() { return *m_owned; }

private Q_SLOTS:
    void initTestCase()
    {
        IOfflineAction::setRetryDelays(std::chrono::milliseconds(50), std::chrono::milliseconds(200));
    }

    void init()
    {
        m_owned = std::make_unique<XimssTest::XimssTestServer>();
        QVERIFY(m_owned->loadFixtureJson(fixture()));
        QVERIFY(m_owned->listen());
    }

    void cleanup() { m_owned.reset(); }

    void aSendWrittenOfflineIsReplacedByTheServersEcho()
    {
        // Given alice offline, her chat with bob as stored: its newest message is 500
        Alice alice(server());
        ChatItem& bob = *alice.chats().createItem(ChatModelsTest::chat(Bob));
        bob.messageModel()->createItem(ChatModelsTest::message(Bob, 500, QStringLiteral("alice@example.test")));
        QVERIFY(!alice.run->manager->isConnected());

        // When she writes to bob, the message shows at once as local 1578 and is stored
        SendActionPayload payload;
        payload.chatName = Bob;
        payload.text = QStringLiteral("written offline");
        SendAction* send = SendAction::CreateAndSaveToDatabase(alice.bridge(), payload);
        QCOMPARE(send->messageId(), qint64(1578));
        QVERIFY(alice.messages(Bob).messageItem(1578).isLocal());
        QCOMPARE(alice.account->sends().size(), 1);
        send->exec();
        QVERIFY(commands(server(), QStringLiteral("sendMessage")).isEmpty());

        // And once she is connected and it runs, it goes under its braced id
        QVERIFY(alice.signIn());
        send->exec();
        QTRY_VERIFY_WITH_TIMEOUT(send->future().isFinished(), 15000);
        const QList<QJsonObject> sent = commands(server(), QStringLiteral("sendMessage"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().value("senderMsgID").toString(), QLatin1Char('{') + send->uuid() + QLatin1Char('}'));
        QCOMPARE(sent.first().value("body").toString(), QStringLiteral("written offline"));

        // Then the server's 501 replaces the local item and the record is gone
        QCOMPARE(outcome(send->future()), QString());
        QTRY_VERIFY(alice.messages(Bob).hasMessageItem(501));
        QVERIFY(!alice.messages(Bob).hasMessageItem(1578));
        QVERIFY(!alice.messages(Bob).messageItem(501).isLocal());
        QCOMPARE(alice.messages(Bob).messageItem(501).text(), QStringLiteral("written offline"));
        QTRY_VERIFY(alice.account->sends().isEmpty());
        QCOMPARE(server().chat(QStringLiteral("alice"), Bob)->lastId(), qint64(501));
    }

    void aMessageWrittenOfflineKeepsTheTimeItWasWritten()
    {
        // Given alice offline, writing to bob
        Alice alice(server());
        ChatItem& bob = *alice.chats().createItem(ChatModelsTest::chat(Bob));
        bob.messageModel()->createItem(ChatModelsTest::message(Bob, 500, QStringLiteral("alice@example.test")));
        SendActionPayload payload;
        payload.chatName = Bob;
        payload.text = QStringLiteral("written offline");
        SendAction* send = SendAction::CreateAndSaveToDatabase(alice.bridge(), payload);
        const QDateTime written = alice.messages(Bob).messageItem(1578).date();
        QCOMPARE(alice.account->sends().value(0).writtenAt, written);

        // When she is connected some seconds later and it goes
        QTRY_VERIFY(QDateTime::currentDateTimeUtc() > written.addSecs(2));
        QVERIFY(alice.signIn());
        send->exec();
        QTRY_VERIFY_WITH_TIMEOUT(send->future().isFinished(), 15000);
        QTRY_VERIFY(alice.messages(Bob).hasMessageItem(501));
        const QDateTime reached = server().chat(QStringLiteral("alice"), Bob)->messages.last().date;
        QVERIFY(written.secsTo(reached) >= 2);

        // Then her feed shows it at the time she wrote it, not when it reached the server
        const QModelIndex row = alice.messages(Bob).index(alice.messages(Bob).messageItemIndex(501));
        QCOMPARE(row.data(MessageItemModel::DateRole).toDateTime(), written);
        // and so does her stored history, the service's date beside it
        AsyncMessageDbProvider* stored = alice.bridge()->database().messageProvider(Bob);
        QTRY_COMPARE(ChatDbTest::resultOf(stored->select(501)).writtenDate, written);
        const ChatV2::Message read = ChatDbTest::resultOf(stored->select(501));
        QCOMPARE(read.date.toSecsSinceEpoch(), reached.toSecsSinceEpoch());
        QCOMPARE(MessageItem(bob, read).date(), written);
        // a copy of the service's (a history page, a pin) changes neither
        ChatV2::Message servers = read;
        servers.writtenDate = QDateTime();
        alice.messages(Bob).replaceItem(501, servers);
        QCOMPARE(alice.messages(Bob).messageItem(501).date(), written);
        QVERIFY(ChatDbTest::resultOf(stored->upsert(servers)));
        QCOMPARE(ChatDbTest::resultOf(stored->select(501)).writtenDate, written);
    }

    void aSendExecutedAgainGoesOnceAndEndsOnce()
    {
        Alice alice(server());
        QVERIFY(alice.signIn());
        SendActionPayload payload;
        payload.chatName = Bob;
        payload.text = QStringLiteral("once");
        SendAction* send = SendAction::CreateAndSaveToDatabase(alice.bridge(), payload);
        const int listeners = EchoListeners::of(alice.run->manager);

        send->exec();
        send->exec();
        QCOMPARE(EchoListeners::of(alice.run->manager), listeners + 1);
        QTRY_VERIFY_WITH_TIMEOUT(send->future().isFinished(), 15000);
        send->exec();

        // Ended, it no longer listens
        QCOMPARE(EchoListeners::of(alice.run->manager), listeners);

        QCOMPARE(commands(server(), QStringLiteral("sendMessage")).size(), 1);
        QCOMPARE(server().chat(QStringLiteral("alice"), Bob)->lastId(), qint64(501));
        QTRY_VERIFY(alice.account->sends().isEmpty());
    }

    void aSendAfterARestartIsNotDoubled()
    {
        // Given a send the server took, whose echo the client never saw (the run ended first)
        SendActionPayload record;
        {
            Alice first(server());
            QVERIFY(first.signIn());
            SendActionPayload payload;
            payload.chatName = Bob;
            payload.text = QStringLiteral("sent before the kill");
            SendAction* send = SendAction::CreateAndSaveToDatabase(first.bridge(), payload);
            record = first.account->sends().first();
            QVERIFY(server().postChatMessage(QStringLiteral("alice"), Bob, QStringLiteral("sent before the kill")));
            // the server's copy carries the action's id as the first run sent it
            server().withState([&](XimssTest::ServerState& state) {
                for (XimssTest::Chat& chat : state.chat.chats) {
                    if (!chat.group && chat.lastId() == 501) {
                        chat.messages.last().senderMsgId = send->senderMessageId();
                    }
                }
            });
        }

        // When the next run restores and executes it
        Alice second(server());
        QVERIFY(second.signIn());
        SendAction* again = SendAction::Create(second.bridge(), record);
        again->exec();

        // Then the service answers with the first message's echo: done once, nothing doubled
        QTRY_VERIFY_WITH_TIMEOUT(again->future().isFinished(), 15000);
        QCOMPARE(outcome(again->future()), QString());
        QCOMPARE(server().chat(QStringLiteral("alice"), Bob)->lastId(), qint64(501));
    }

    void localFilesAreUploadedThenSentOnceWithTheirThumbnail()
    {
        // Given a text file and a picture of 1 MiB
        Alice alice(server());
        QVERIFY(alice.signIn());
        const QString text = alice.home.filePath(QStringLiteral("notes.txt"));
        const QString picture = alice.home.filePath(QStringLiteral("big.png"));
        QVERIFY(writeText(text, "the notes"));
        QVERIFY(writePicture(picture, 3000, 2000, 1048576));
        SendActionPayload payload;
        payload.chatName = Bob;
        payload.text = QStringLiteral("two files");
        payload.filePaths = QStringList { text, picture };

        // When the send runs
        SendAction* send = SendAction::CreateAndSaveToDatabase(alice.bridge(), payload);
        send->exec();

        // Then both files are uploaded before the one send, which carries their upload ids
        QTRY_VERIFY_WITH_TIMEOUT(send->future().isFinished(), 20000);
        QCOMPARE(outcome(send->future()), QString());
        const QList<QJsonObject> sent = commands(server(), QStringLiteral("sendMessage"));
        QCOMPARE(sent.size(), 1);
        const QJsonArray files = sent.first().value("files").toArray();
        QCOMPARE(files.size(), 2);
        for (const QJsonValue& file : files) {
            QVERIFY(!file.toObject().value("uploadID").toString().isEmpty());
            QVERIFY(!file.toObject().value("uploadID").toString().startsWith(QLatin1Char('/')));
        }
        QCOMPARE(files.at(1).toObject().value("width").toInt(), 3000);
        QCOMPARE(files.at(1).toObject().value("thumbnailType").toString(), QStringLiteral("image/jpeg"));
        QVERIFY(!files.at(1).toObject().value("thumbnail").toString().startsWith(QLatin1Char('/')));
        QVERIFY(!files.at(0).toObject().contains("thumbnail"));
        const XimssTest::ChatMessage stored = server().chat(QStringLiteral("alice"), Bob)->messages.last();
        QCOMPARE(stored.files.size(), 2);
        QCOMPARE(stored.files.at(0).toObject().value("size").toInt(), 9);
    }

    // The sender's feed knows a voice message's length from her recording: once sent, the
    // recording is the message's downloaded copy, and its row tells the length (it read
    // "00:00" until played, as the attachment carries no length).
    void aSentVoiceMessageKeepsItsRecordingAndTellsItsLength()
    {
        Alice alice(server());
        QVERIFY(alice.signIn());
        const QString recording = AppUtils::FileSystem::getTemporaryDirectory()
            + QStringLiteral("/voice-message--%1.wav").arg(QCoreApplication::applicationPid());
        QVERIFY(writeWave(recording, 1500));
        SendActionPayload payload;
        payload.chatName = Bob;
        payload.filePaths = QStringList { recording };

        SendAction* send = SendAction::CreateAndSaveToDatabase(alice.bridge(), payload);
        const QString moved = send->record().filePaths.first();
        send->exec();
        QTRY_VERIFY_WITH_TIMEOUT(send->future().isFinished(), 20000);
        QCOMPARE(outcome(send->future()), QString());

        QTRY_VERIFY(alice.messages(Bob).hasMessageItem(501));
        ChatAttachmentItemModel* files = alice.messages(Bob).messageItem(501).fileModel();
        QVERIFY(files);
        QAbstractItemModel* voice = files->voiceMessageModel();
        QVERIFY(voice);
        QCOMPARE(voice->rowCount(), 1);
        QTRY_COMPARE(voice->index(0, 0).data(ChatAttachmentItemModel::DurationRole).toLongLong(), qint64(1500));
        const QString kept = DownloadTarget::existingPathFor(Bob, files->items().first().toAttachment());
        QVERIFY(!kept.isEmpty());
        QVERIFY(!QFile::exists(moved));
    }

    void cancellingWhileUploadingStopsTheUploadAndSendsNothing()
    {
        // Given a send whose picture is being uploaded
        Alice alice(server());
        QVERIFY(alice.signIn());
        const QString picture = alice.home.filePath(QStringLiteral("big.png"));
        QVERIFY(writePicture(picture, 3000, 2000, 4 * 1048576));
        SendActionPayload payload;
        payload.chatName = Bob;
        payload.text = QStringLiteral("never mind");
        payload.filePaths = QStringList { picture };
        SendAction* send = SendAction::CreateAndSaveToDatabase(alice.bridge(), payload);
        const qint64 local = send->messageId();
        send->exec();
        QCOMPARE(alice.messages(Bob).messageItem(local).files().value(0).state(), FileState::Value::Upload);

        // When the user cancels it
        send->cancel();

        // Then the local item and the record go, the future says cancelled, and nothing is sent
        QCOMPARE(outcome(send->future()), QStringLiteral("cancelled"));
        QVERIFY(!alice.messages(Bob).hasMessageItem(local));
        QTRY_VERIFY(alice.account->sends().isEmpty());
        QTest::qWait(500);
        QVERIFY(commands(server(), QStringLiteral("sendMessage")).isEmpty());
        QCOMPARE(server().chat(QStringLiteral("alice"), Bob)->lastId(), qint64(500));
    }

    void aMissingLocalFileMarksTheMessageAndSendsNothing()
    {
        Alice alice(server());
        QVERIFY(alice.signIn());
        SendActionPayload payload;
        payload.chatName = Bob;
        payload.filePaths = QStringList { alice.home.filePath(QStringLiteral("gone.txt")) };
        SendAction* send = SendAction::CreateAndSaveToDatabase(alice.bridge(), payload);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("doesn't exist")));
        send->exec();

        QTRY_COMPARE(
            alice.messages(Bob).messageItem(send->messageId()).error(), MessageError::Value::FileDoesNotExists);
        QVERIFY(!send->future().isFinished());
        QVERIFY(commands(server(), QStringLiteral("sendMessage")).isEmpty());
        QCOMPARE(alice.account->sends().size(), 1);
    }

    void aRefusedSendIsMarkedAndKeepsItsRecord_data()
    {
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<MessageError::Value>("mark");
        // The server's own refusal of a reply to a message it does not have
        QTest::newRow("a reply to a missing message") << QString() << MessageError::Value::UnknownError;
        QTest::newRow("operation prohibited") << "operation prohibited" << MessageError::Value::OperationProhibited;
        QTest::newRow("file is not found") << "file is not found" << MessageError::Value::FileDoesNotExists;
        QTest::newRow("message text is too large")
            << "message text is too large" << MessageError::Value::CharacterLimit;
        QTest::newRow("any other text") << "Operation Prohibited" << MessageError::Value::UnknownError;
    }
    void aRefusedSendIsMarkedAndKeepsItsRecord()
    {
        // Given a send the server refuses
        QFETCH(QString, refusal);
        QFETCH(MessageError::Value, mark);
        Alice alice(server());
        QVERIFY(alice.signIn());
        SendActionPayload payload;
        payload.chatName = Bob;
        payload.text = QStringLiteral("refused");
        if (refusal.isEmpty()) {
            payload.replyTo = 9999;
        } else {
            server().refuseChatCommand(QStringLiteral("sendMessage"), refusal);
        }
        SendAction* send = SendAction::CreateAndSaveToDatabase(alice.bridge(), payload);

        send->exec();

        // Then the message shows the error, the record stays, and the future carries the text
        QTRY_VERIFY_WITH_TIMEOUT(send->future().isFinished(), 15000);
        QCOMPARE(outcome(send->future()), refusal.isEmpty() ? QStringLiteral("message not found") : refusal);
        QCOMPARE(alice.messages(Bob).messageItem(send->messageId()).error(), mark);
        QVERIFY(alice.messages(Bob).messageItem(send->messageId()).isLocal());
        QCOMPARE(alice.account->sends().size(), 1);
        // Not over: a later exec() sends it again
        QVERIFY(!send->isOver());
    }

    void aSendWhoseUploadTheServerLostUploadsAgainAndKeepsItsPlace()
    {
        // Given a message with a file whose upload the server no longer knows when the message
        // comes (uploads belong to the session that made them), and a message written after it
        Alice alice(server());
        QVERIFY(alice.signIn());
        server().refuseChatCommand(QStringLiteral("sendMessage"), QStringLiteral("upload not found"));
        const SendActionPayload first = withNotes(alice, QStringLiteral("with a file"));
        QVERIFY(!first.filePaths.isEmpty());
        SendActionPayload second;
        second.chatName = Bob;
        second.text = QStringLiteral("after it");

        // When both are sent
        alice.bridge()->sendMessage(first);
        alice.bridge()->sendMessage(second);

        // Then the file goes up again, the message follows with the new upload, and the later
        // message leaves after it: both reach bob once, in the user's order
        QTRY_VERIFY_WITH_TIMEOUT(alice.account->sends().isEmpty(), 20000);
        QTRY_VERIFY(alice.bridge()->pendingActions().isEmpty());
        const QStringList sent = sentBodiesAndUploads(server());
        QCOMPARE(sent.size(), 3);
        QVERIFY(sent.at(0).startsWith(QStringLiteral("with a file ")));
        QVERIFY(sent.at(1).startsWith(QStringLiteral("with a file ")));
        QVERIFY(sent.at(0) != sent.at(1));
        QCOMPARE(sent.at(2), QStringLiteral("after it"));
        QCOMPARE(serverBodies(server(), 2), QStringList({ "with a file", "after it" }));
    }

    void tryAgainSendsARefusedMessageOnceMore()
    {
        // Given a message with a file that the server refused ("Failed to send. Try again"), and
        // whose upload the server has forgotten since
        Alice alice(server());
        QVERIFY(alice.signIn());
        server().refuseChatCommand(QStringLiteral("sendMessage"), QStringLiteral("internal error"));
        const SendActionPayload payload = withNotes(alice, QStringLiteral("second try"));
        QVERIFY(!payload.filePaths.isEmpty());
        alice.bridge()->sendMessage(payload);
        QCOMPARE(alice.bridge()->pendingActions().size(), 1);
        const qint64 local = qobject_cast<SendAction*>(alice.bridge()->pendingActions().first())->messageId();
        QTRY_COMPARE_WITH_TIMEOUT(
            alice.messages(Bob).messageItem(local).error(), MessageError::Value::UnknownError, 20000);
        server().withState([](XimssTest::ServerState& state) {
            for (XimssTest::Session& session : state.sessions) {
                session.uploads.clear();
            }
        });

        // When the user clicks "Try again"
        alice.bridge()->retryLocalMessage(Bob, local);

        // Then the message goes once more, its file uploaded again, and the queue forgets it
        QTRY_VERIFY_WITH_TIMEOUT(alice.account->sends().isEmpty(), 20000);
        QTRY_VERIFY(alice.bridge()->pendingActions().isEmpty());
        QVERIFY(!alice.messages(Bob).hasMessageItem(local));
        QCOMPARE(serverBodies(server(), 1), QStringList({ "second try" }));
        QCOMPARE(sentBodiesAndUploads(server()).size(), 3);
    }

    void aForwardGoesUnderTheActionsIdentifierAndEndsOnItsEcho()
    {
        Alice alice(server());
        QVERIFY(alice.signIn());
        QTRY_VERIFY(alice.chats().hasChatItem(Plain));
        alice.bridge()->database().onMessageAdded(ChatModelsTest::message(Bob, 499, Bob, QStringLiteral("m499")));

        ForwardAction* forward = ForwardAction::CreateAndSaveToDatabase(
            alice.bridge(), ForwardActionPayload { {}, Plain, QStringLiteral("Plain"), Bob, 499 });
        QTRY_VERIFY(forward->messageId() > 0);
        forward->exec();
        forward->exec();

        QTRY_VERIFY_WITH_TIMEOUT(forward->future().isFinished(), 15000);
        QCOMPARE(outcome(forward->future()), QString());
        const QList<QJsonObject> sent = commands(server(), QStringLiteral("forwardMessages"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().value("msgIDs").toArray(), QJsonArray { 499 });
        QCOMPARE(sent.first().value("senderMsgIDs").toArray(), QJsonArray { forward->uuid() });
        QTRY_VERIFY(alice.account->forwards().isEmpty());
        QTRY_VERIFY(alice.messages(Plain).hasMessageItem(1));
        QVERIFY(!alice.messages(Plain).messageItem(1).isLocal());
        QVERIFY(!alice.messages(Plain).hasMessageItem(499 + 1078));
    }

    void aRepeatedExecListensForItsEchoOnce_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("a send") << "sendMessage";
        QTest::newRow("a forward") << "forwardMessages";
    }
    void aRepeatedExecListensForItsEchoOnce()
    {
        // Given a send or a forward that the server refuses, so that it waits for its echo
        QFETCH(QString, command);
        Alice alice(server());
        QVERIFY(alice.signIn());
        QTRY_VERIFY(alice.chats().hasChatItem(Plain));
        server().refuseChatCommand(command, QStringLiteral("operation prohibited"), -1);
        const int before = EchoListeners::of(alice.run->manager);
        IOfflineAction* action = nullptr;
        if (command == QLatin1String("sendMessage")) {
            SendActionPayload payload;
            payload.chatName = Bob;
            payload.text = QStringLiteral("refused every time");
            action = SendAction::CreateAndSaveToDatabase(alice.bridge(), payload);
        } else {
            alice.bridge()->database().onMessageAdded(ChatModelsTest::message(Bob, 499, Bob, QStringLiteral("m499")));
            action = ForwardAction::CreateAndSaveToDatabase(
                alice.bridge(), ForwardActionPayload { {}, Plain, QStringLiteral("Plain"), Bob, 499 });
        }

        // When it is executed again and again (as after every synchronisation), each time asking
        QTRY_VERIFY_WITH_TIMEOUT(
            [&]() {
                action->exec();
                return commands(server(), command).size() >= 3;
            }(),
            15000);

        // Then it listens for its echo through one connection only
        QCOMPARE(outcome(action->future()), QStringLiteral("operation prohibited"));
        QCOMPARE(EchoListeners::of(alice.run->manager), before + 1);
    }

    void anAcceptedEditEndsAndTakesItsRecord()
    {
        Alice alice(server());
        QVERIFY(alice.signIn());
        QTRY_VERIFY(alice.messages(Bob).hasMessageItem(500));
        auto* edit = EditMessageOfflineAction::Create(alice.bridge(),
            ChatManagerBridge::EditMessagePayload { Bob, 500, QStringLiteral("edited"), {}, {} }, alice.bridge());
        QCOMPARE(alice.messages(Bob).messageItem(500).text(), QStringLiteral("edited"));

        edit->exec();

        QTRY_VERIFY_WITH_TIMEOUT(edit->future().isFinished(), 15000);
        QCOMPARE(outcome(edit->future()), QString());
        QTRY_VERIFY(alice.account->edits().isEmpty());
        QCOMPARE(server().chat(QStringLiteral("alice"), Bob)->messages.last().body, QStringLiteral("edited"));
    }

    void aRefusedEditEndsForGoodAndShowsTheErrorOnItsMessage()
    {
        // Given an edit of bob's message, which alice may not edit
        Alice alice(server());
        QVERIFY(alice.signIn());
        QTRY_VERIFY(alice.messages(Bob).hasMessageItem(500));
        alice.messages(Bob).createItem(ChatModelsTest::message(Bob, 499, Bob, QStringLiteral("m499")));
        auto* edit = EditMessageOfflineAction::Create(alice.bridge(),
            ChatManagerBridge::EditMessagePayload { Bob, 499, QStringLiteral("not mine"), {}, {} }, alice.bridge());

        edit->exec();

        // Then the action ends refused: the message is as before, with the error; no record
        QTRY_VERIFY_WITH_TIMEOUT(edit->future().isFinished(), 15000);
        QCOMPARE(outcome(edit->future()), QStringLiteral("not permitted"));
        QVERIFY(edit->isRefused());
        QVERIFY(edit->isOver());
        QCOMPARE(alice.messages(Bob).messageItem(499).text(), QStringLiteral("m499"));
        QCOMPARE(alice.messages(Bob).messageItem(499).error(), MessageError::Value::UnknownError);
        QTRY_VERIFY(alice.account->edits().isEmpty());

        // And it is not asked again
        edit->exec();
        QTest::qWait(200);
        QCOMPARE(commands(server(), QStringLiteral("editMessage")).size(), 1);
    }

    void aRefusedDeletionBringsTheMessagesBackWithTheError()
    {
        Alice alice(server());
        QVERIFY(alice.signIn());
        alice.messages(Bob).createItem(ChatModelsTest::message(Bob, 499, Bob, QStringLiteral("m499")));
        auto* wipe = DeleteMessageOfflineAction::Create(
            alice.bridge(), ChatManagerBridge::DeleteMessagesPayload { Bob, { 499 }, true }, alice.bridge());
        QVERIFY(alice.messages(Bob).messageItem(499).isDeleted());

        wipe->exec();

        QTRY_VERIFY_WITH_TIMEOUT(wipe->future().isFinished(), 15000);
        QCOMPARE(outcome(wipe->future()), QStringLiteral("not permitted"));
        QVERIFY(!alice.messages(Bob).messageItem(499).isDeleted());
        QCOMPARE(alice.messages(Bob).messageItem(499).error(), MessageError::Value::UnknownError);
        QTRY_VERIFY(alice.account->deletions().isEmpty());
        QVERIFY(!server().chat(QStringLiteral("alice"), Bob)->messages.at(498).deleted);
    }

    void aDeletionOfMessagesAlreadyGoneEndsAsDone_data()
    {
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<QString>("requests");
        QTest::newRow("the one message gone") << QList<qint64> { 7777 } << "7777";
        // The service deletes none of them when one is gone: asked one at a time, the rest go
        QTest::newRow("one of three gone") << QList<qint64> { 498, 7777, 499 } << "498,7777,499 498 7777 499";
    }
    void aDeletionOfMessagesAlreadyGoneEndsAsDone()
    {
        QFETCH(QList<qint64>, ids);
        QFETCH(QString, requests);
        Alice alice(server());
        QVERIFY(alice.signIn());
        auto* deletion = DeleteMessageOfflineAction::Create(
            alice.bridge(), ChatManagerBridge::DeleteMessagesPayload { Bob, ids, false }, alice.bridge());
        deletion->exec();
        QTRY_VERIFY_WITH_TIMEOUT(deletion->future().isFinished(), 15000);
        QCOMPARE(outcome(deletion->future()), QString());
        QVERIFY(!deletion->isRefused());
        QTRY_VERIFY(alice.account->deletions().isEmpty());

        QStringList asked;
        for (const QJsonObject& command : commands(server(), QStringLiteral("deleteMessages"))) {
            QStringList named;
            for (const QJsonValue& id : command.value("msgIDs").toArray()) {
                named << QString::number(qint64(id.toDouble()));
            }
            asked << named.join(',');
        }
        QCOMPARE(asked.join(' '), requests);
        XimssTest::Chat stored = *server().chat(QStringLiteral("alice"), Bob);
        for (const qint64 id : ids) {
            if (const XimssTest::ChatMessage* message = stored.message(id)) {
                QVERIFY2(
                    message->hiddenFor.contains(QStringLiteral("alice@example.test")), qPrintable(QString::number(id)));
            }
        }
    }

    void anEditWhoseTransportFailedIsTriedAgainAfterAPause()
    {
        // Given the next chat command lost in the transport (the core gives up at once)
        Alice alice(server());
        QVERIFY(alice.signIn());
        ChatV2::ChatManager::RetryPolicy policy = alice.run->manager->retryPolicy();
        policy.commandAttempts = 1;
        alice.run->manager->setRetryPolicy(policy);
        QTRY_VERIFY(alice.messages(Bob).hasMessageItem(500));
        server().scriptReply(QStringLiteral("taskSendEvent"), XimssTest::ScriptedReply::error(512, "server is busy"));

        // When the edit runs once
        auto* edit = EditMessageOfflineAction::Create(alice.bridge(),
            ChatManagerBridge::EditMessagePayload { Bob, 500, QStringLiteral("edited later"), {}, {} }, alice.bridge());
        edit->exec();

        // Then it asks again by itself and is accepted
        QTRY_VERIFY_WITH_TIMEOUT(edit->future().isFinished(), 15000);
        QCOMPARE(outcome(edit->future()), QString());
        QCOMPARE(commands(server(), QStringLiteral("editMessage")).size(), 2);
        QCOMPARE(server().chat(QStringLiteral("alice"), Bob)->messages.last().body, QStringLiteral("edited later"));
        QTRY_VERIFY(alice.account->edits().isEmpty());
    }
};

QTEST_MAIN(tst_OfflineActionsOnline)
#include "tst_offlineactionsonline.moc"
