// The chat service's commands: the process-wide ids, each command's JSON (one golden table per
// family), the "taskSendEvent" envelope with its escaping, and what an execution records.

#include "../../../Support/FakeAgent.h"
#include "../../Agent/Support/AgentTestSupport.h"
#include "../ChatTestSupport.h"

#include "ChatV2/Commands/ChatCommands.h"
#include "ChatV2/Commands/ConferenceCommands.h"
#include "ChatV2/Commands/GroupCommands.h"
#include "ChatV2/Commands/MessageCommands.h"
#include "ChatV2/Commands/SessionCommands.h"
#include "ChatV2/Commands/TaskSendEvent.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QThread>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>
#include <set>
#include <vector>

using namespace ChatV2;
using FakeTier::FakeAgent;
using FakeTier::FakeReply;

namespace {

using Factory = std::function<NetworkCommandBase*()>;

struct CommandCase
{
    const char* name;
    Factory make;
    const char* eventName;
    /// The request's JSON with the command's id written as "N".
    const char* json;
};

/// The command's JSON as it goes out, its own id replaced by "N".
QString golden(const NetworkCommandBase& command)
{
    QString text = command.jsonText();
    text.replace(QStringLiteral("\"id\":\"%1\"").arg(command.id()), QStringLiteral("\"id\":\"N\""));
    return text;
}

/// The character data of the request element: the JSON the server reads.
QString elementText(const QString& xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            return reader.readElementText();
        }
    }
    return QString();
}

TextObject mention()
{
    return TextObject { TextObject::mention, QStringLiteral("bob@example.test"), 0, 4 };
}

void addRows(const std::vector<CommandCase>& cases)
{
    QTest::addColumn<Factory>("make");
    QTest::addColumn<QString>("eventName");
    QTest::addColumn<QString>("json");
    for (const CommandCase& row : cases) {
        QTest::newRow(row.name) << row.make << QString::fromLatin1(row.eventName) << QString::fromUtf8(row.json);
    }
}

constexpr qint64 big = 9007199254740993LL;

} // namespace

Q_DECLARE_METATYPE(Factory)

class TestChatCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // First, while no command exists yet in this process.
    void commandIdsCountOnFromTheProgramsStartTimeAcrossTypesAndThreads()
    {
        // The first id is the time of the program's first command in microseconds (a later run
        // starts above every id of this one), then one more a command, whatever its type.
        ListChatsCommand first(nullptr, QString());
        const qint64 start = first.id().toLongLong();
        QVERIFY(start > QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch() * 1000);
        QVERIFY(start <= QDateTime::currentMSecsSinceEpoch() * 1000 + 1);
        PongCommand second(nullptr, QString());
        QCOMPARE(second.id(), QString::number(start + 1));

        std::vector<std::unique_ptr<QThread>> threads;
        std::vector<QStringList> seen(4);
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back(QThread::create([&seen, t]() {
                for (int i = 0; i < 500; ++i) {
                    GetChatCommand command(nullptr, QString(), QStringLiteral("c"));
                    seen[t] << command.id();
                }
            }));
            threads.back()->start();
        }
        for (auto& thread : threads) {
            QVERIFY(thread->wait(10000));
        }
        std::set<QString> distinct;
        for (const QStringList& ids : seen) {
            distinct.insert(ids.begin(), ids.end());
        }
        QCOMPARE(distinct.size(), std::size_t(2000));
        QCOMPARE(GetChatCommand(nullptr, QString(), QString()).id(), QString::number(start + 2002));
    }

    void chatCommandsWriteTheirBodies_data()
    {
        Draft draft;
        draft.body = QStringLiteral("later");
        draft.objects = { mention() };
        draft.replyId = big;
        addRows({
            { "chat list: only the id", [] { return new ListChatsCommand(nullptr, {}); }, "listChats",
                R"({"id":"N"})" },
            { "get chat", [] { return new GetChatCommand(nullptr, {}, "bob@x"); }, "getChat",
                R"({"chatName":"bob@x","id":"N"})" },
            { "create chat", [] { return new CreateChatCommand(nullptr, {}, "bob@x"); }, "createChat",
                R"({"chatName":"bob@x","id":"N"})" },
            { "delete chat", [] { return new DeleteChatCommand(nullptr, {}, "bob@x"); }, "deleteChat",
                R"({"chatName":"bob@x","id":"N"})" },
            { "hide chat", [] { return new SetChatHiddenCommand(nullptr, {}, "bob@x", true); }, "setChatHidden",
                R"({"chatName":"bob@x","hidden":true,"id":"N"})" },
            { "unpin chat", [] { return new PinChatCommand(nullptr, {}, "bob@x", false); }, "pinChat",
                R"({"chatName":"bob@x","id":"N","pinned":false})" },
            { "mute without duration", [] { return new MuteChatCommand(nullptr, {}, "bob@x", true, std::nullopt); },
                "muteChat", R"({"chatName":"bob@x","id":"N","muted":true})" },
            { "mute for 0 seconds", [] { return new MuteChatCommand(nullptr, {}, "bob@x", true, 0); }, "muteChat",
                R"({"chatName":"bob@x","duration":0,"id":"N","muted":true})" },
            { "clear history", [] { return new ClearHistoryCommand(nullptr, {}, "bob@x"); }, "clearHistory",
                R"({"chatName":"bob@x","id":"N"})" },
            { "recording", [] { return new SetChatStateCommand(nullptr, {}, "bob@x", State::Recording); },
                "setChatState", R"({"chatName":"bob@x","id":"N","state":"recording"})" },
            { "new photo", [] { return new SetChatPhotoCommand(nullptr, {}, "g@x", "up-1", "image/png"); },
                "setChatPhoto", R"({"chatName":"g@x","id":"N","type":"image/png","uploadID":"up-1"})" },
            { "photo removed", [] { return new SetChatPhotoCommand(nullptr, {}, "g@x", true); }, "setChatPhoto",
                R"({"chatName":"g@x","delete":true,"id":"N"})" },
            { "empty draft", [] { return new EditDraftCommand(nullptr, {}, "bob@x", Draft()); }, "editDraft",
                R"({"chatName":"bob@x","draft":{},"id":"N"})" },
            { "draft", [draft] { return new EditDraftCommand(nullptr, {}, "bob@x", draft); }, "editDraft",
                R"({"chatName":"bob@x","draft":{"body":"later","objects":[{"length":4,"offset":0,"src":"bob@example.test","type":"mention"}],"replyID":9007199254740993},"id":"N"})" },
        });
    }
    void chatCommandsWriteTheirBodies() { checkBody(); }

    void messageCommandsWriteTheirBodies_data()
    {
        MessageOut plain;
        plain.chatName = QStringLiteral("bob@x");
        MessageOut full = plain;
        full.body = QStringLiteral("see <this> & \"that\"");
        full.senderMessageId = QStringLiteral("c-7");
        full.replyId = 0;
        AttachmentOut upload;
        upload.name = QStringLiteral("a.png");
        upload.uploadId = QStringLiteral("up-1");
        upload.source = QStringLiteral("ignored");
        upload.mimeType = QStringLiteral("image/png");
        upload.size = QSize(640, 480);
        AttachmentOut stored;
        stored.name = QStringLiteral("v.ogg");
        stored.mimeType = QStringLiteral("audio/ogg");
        stored.voiceMessage = true;
        stored.thumbnail = Thumbnail(QStringLiteral("T"), QStringLiteral("image/jpeg"));
        full.files = { upload, stored };
        full.textObjects = { mention() };

        MessageEdit edit;
        edit.setChat(QStringLiteral("g@x"));
        edit.setId(big);
        edit.setBody(QStringLiteral("fixed"));
        MessageEdit editFiles = edit;
        Attachment kept;
        kept.name = QStringLiteral("a.png");
        kept.fileId = QStringLiteral("f1");
        kept.size = 10;
        kept.type = QStringLiteral("image/png");
        editFiles.setAttachments({ kept, Attachment() });
        editFiles.setTextObjects({ TextObject() });

        Message received;
        received.chatName = QStringLiteral("bob@x");
        received.id = big;
        received.body = QStringLiteral("not sent");
        addRows({
            { "message with a body only", [plain] { return new SendMessageCommand(nullptr, {}, plain); }, "sendMessage",
                R"({"body":"","chatName":"bob@x","id":"N"})" },
            { "message with every part", [full] { return new SendMessageCommand(nullptr, {}, full); }, "sendMessage",
                "{\"body\":\"see <this> & "
                "\\\"that\\\"\",\"chatName\":\"bob@x\",\"files\":[{\"height\":480,\"name\":\"a.png\",\"type\":\"image/"
                "png\",\"uploadID\":\"up-1\",\"width\":640},{\"attr\":\"audioMsg\",\"name\":\"v.ogg\",\"src\":\"\","
                "\"thumbnail\":\"T\",\"thumbnailType\":\"image/jpeg\",\"type\":\"audio/"
                "ogg\"}],\"id\":\"N\",\"objects\":[{\"length\":4,\"offset\":0,\"src\":\"bob@example.test\",\"type\":"
                "\"mention\"}],\"replyID\":0,\"senderMsgID\":\"c-7\"}" },
            { "edit without files and objects", [edit] { return new EditMessageCommand(nullptr, {}, edit); },
                "editMessage", R"({"body":"fixed","chatName":"g@x","id":"N","msgID":9007199254740993})" },
            { "edit keeping files in their stored form",
                [editFiles] { return new EditMessageCommand(nullptr, {}, editFiles); }, "editMessage",
                R"({"body":"fixed","chatName":"g@x","files":[{"fileID":"f1","name":"a.png","size":10,"type":"image/png"},{}],"id":"N","msgID":9007199254740993,"objects":[{}]})" },
            { "delete for oneself",
                [] {
                    return new DeleteMessagesCommand(nullptr, {}, "g@x", { 3, big }, false);
                },
                "deleteMessages", R"({"chatName":"g@x","id":"N","msgIDs":[3,9007199254740993]})" },
            { "delete for everyone", [] { return new DeleteMessagesCommand(nullptr, {}, "g@x", { 3 }, true); },
                "deleteMessages", R"({"chatName":"g@x","globally":true,"id":"N","msgIDs":[3]})" },
            { "forward: target as chatName, source as fromChatName",
                [] {
                    return new ForwardMessagesCommand(nullptr, {}, "from@x", { 5, big }, { "s-5", "s-6" }, "to@x");
                },
                "forwardMessages",
                R"({"chatName":"to@x","fromChatName":"from@x","id":"N","msgIDs":[5,9007199254740993],"senderMsgIDs":["s-5","s-6"]})" },
            { "read up to", [] { return new ReadMessageCommand(nullptr, {}, "g@x", big); }, "readMessage",
                R"({"chatName":"g@x","id":"N","msgID":9007199254740993})" },
            { "ack keeps only chat and id", [received] { return new AckMessageCommand(nullptr, {}, received); },
                "ackMessage", R"({"chatName":"bob@x","id":"N","msgID":9007199254740993})" },
            { "unpin message", [] { return new PinMessageCommand(nullptr, {}, "g@x", 4, false); }, "pinMessage",
                R"({"chatName":"g@x","id":"N","msgID":4,"pinned":false})" },
            { "message info", [] { return new GetMessageInfoCommand(nullptr, {}, "g@x", 4); }, "getMessageInfo",
                R"({"chatName":"g@x","id":"N","msgID":4})" },
            { "history without skip", [] { return new GetHistoryCommand(nullptr, {}, "g@x", big, 0, 50); },
                "getHistory", R"({"chatName":"g@x","id":"N","limit":50,"tillID":9007199254740993})" },
            { "history skipping 20", [] { return new GetHistoryCommand(nullptr, {}, "g@x", 100, 20, 50); },
                "getHistory", R"({"chatName":"g@x","id":"N","limit":50,"skip":20,"tillID":100})" },
            { "history, short form", [] { return new GetHistoryCommand(nullptr, {}, "g@x", 100, 10); }, "getHistory",
                R"({"chatName":"g@x","id":"N","limit":10,"tillID":100})" },
        });
    }
    void messageCommandsWriteTheirBodies() { checkBody(); }

    void groupCommandsWriteTheirBodies_data()
    {
        addRows({
            { "group without description",
                [] {
                    return new CreateGroupCommand(nullptr, {}, "Team", { "bob@x", "carol@x" }, std::nullopt);
                },
                "createGroup", R"({"id":"N","subject":"Team","users":["bob@x","carol@x"]})" },
            { "group with an empty description",
                [] { return new CreateGroupCommand(nullptr, {}, "Team", {}, QString()); }, "createGroup",
                R"({"description":"","id":"N","subject":"Team","users":[]})" },
            { "add user", [] { return new AddUserToGroupCommand(nullptr, {}, "g@x", "bob@x"); }, "addUserToGroup",
                R"({"chatName":"g@x","id":"N","userName":"bob@x"})" },
            { "remove user", [] { return new RemoveUserFromGroupCommand(nullptr, {}, "g@x", "bob@x"); },
                "removeUserFromGroup", R"({"chatName":"g@x","id":"N","userName":"bob@x"})" },
            { "make administrator",
                [] { return new SetParticipantRoleCommand(nullptr, {}, "g@x", "bob@x", MemberRole::Admin); },
                "setParticipantRole", R"({"chatName":"g@x","id":"N","role":"admin","userName":"bob@x"})" },
            { "members", [] { return new GetGroupMembersCommand(nullptr, {}, "g@x"); }, "getGroupMembers",
                R"({"chatName":"g@x","id":"N"})" },
            { "rights", [] { return new GroupRightsCommand(nullptr, {}, "g@x"); }, "getGroupRights",
                R"({"chatName":"g@x","id":"N"})" },
            { "params", [] { return new GetGroupParamsCommand(nullptr, {}, "g@x"); }, "getGroupParams",
                R"({"chatName":"g@x","id":"N"})" },
            { "sending files switched off",
                [] { return new UpdateGroupRightsCommand(nullptr, {}, "g@x", GroupRight::SendFiles, false); },
                "updateGroupRights", R"({"chatName":"g@x","id":"N","rights":{"sendFiles":"prohibit"}})" },
            { "previous history switched on",
                [] { return new UpdateGroupParamsCommand(nullptr, {}, "g@x", GroupParam::ShowPrevHistory, true); },
                "updateGroupParams", R"({"chatName":"g@x","id":"N","params":{"showPrevHistory":"allow"}})" },
            { "settings of any chat are the group's", [] { return new GetSettingsCommand(nullptr, {}, "bob@x"); },
                "getSettings", R"({"chatName":"bob@x","id":"N","type":"group"})" },
            { "update settings",
                [] { return new UpdateSettingsCommand(nullptr, {}, "g@x", SettingsOut("New", QString())); },
                "updateSettings",
                R"({"chatName":"g@x","id":"N","settings":{"description":"","subject":"New"},"type":"group"})" },
            { "new link", [] { return new AddGroupInviteCommand(nullptr, {}, "g@x"); }, "addGroupInvite",
                R"({"chatName":"g@x","id":"N"})" },
            { "remove link", [] { return new RemoveGroupInviteCommand(nullptr, {}, "g@x", "k1"); }, "removeGroupInvite",
                R"({"chatName":"g@x","id":"N","inviteID":"k1"})" },
            { "resolve link", [] { return new ResolveGroupInviteCommand(nullptr, {}, "k1"); }, "resolveGroupInvite",
                R"({"id":"N","inviteID":"k1"})" },
            { "join by link", [] { return new JoinGroupCommand(nullptr, {}, "k1"); }, "joinGroup",
                R"({"id":"N","inviteID":"k1"})" },
            { "accept", [] { return new AcceptInvitationCommand(nullptr, {}, "g@x"); }, "acceptInvitation",
                R"({"chatName":"g@x","id":"N"})" },
            { "decline", [] { return new DeclineInvitationCommand(nullptr, {}, "g@x"); }, "declineInvitation",
                R"({"chatName":"g@x","id":"N"})" },
            { "revoke", [] { return new RevokeInvitationCommand(nullptr, {}, "g@x", "bob@x"); }, "revokeInvitation",
                R"({"chatName":"g@x","id":"N","userName":"bob@x"})" },
        });
    }
    void groupCommandsWriteTheirBodies() { checkBody(); }

    void sessionAndConferenceCommandsWriteTheirBodies_data()
    {
        QJsonObject info { { "op", "stale" }, { "transportId", "t1" },
            { "dtls", QJsonObject { { "role", "client" } } } };
        addRows({
            { "session on", [] { return new SetSessionStatusCommand(nullptr, {}, SessionStatus::On); },
                "setSessionStatus", R"({"id":"N","status":"on"})" },
            { "pong: only the id", [] { return new PongCommand(nullptr, {}); }, "pong", R"({"id":"N"})" },
            { "preferences: only the id", [] { return new GetUserPrefsCommand(nullptr, {}); }, "getUserPrefs",
                R"({"id":"N"})" },
            { "one preference",
                [] {
                    return new UpdateUserPrefsCommand(nullptr, {}, { { "addToGroupDirectly", "prohibit" } });
                },
                "updateUserPrefs", R"({"id":"N","prefs":{"addToGroupDirectly":"prohibit"}})" },
            { "close session", [] { return new CloseSessionCommand(nullptr, {}); }, "closeSession", R"({"id":"N"})" },
            { "start a conference",
                [] {
                    return new JoinConferenceCommand(nullptr, {}, "g@x", ConferenceMode::Produce, QString("Standup"));
                },
                "joinConference",
                R"({"chatName":"g@x","id":"N","mode":"produce","subject":"Standup","type":"conference"})" },
            { "join a conference",
                [] { return new JoinConferenceCommand(nullptr, {}, "g@x", ConferenceMode::Consume, std::nullopt); },
                "joinConference", R"({"chatName":"g@x","id":"N","mode":"consume","type":"conference"})" },
            { "the op given wins over the data's",
                [info] { return new ConfSendEventCommand(nullptr, {}, "g@x", "restartIce", info); }, "confSendEvent",
                R"({"chatName":"g@x","id":"N","info":{"dtls":{"role":"client"},"op":"restartIce","transportId":"t1"}})" },
            { "leave", [] { return new LeaveConferenceCommand(nullptr, {}, "g@x", false); }, "leaveConference",
                R"({"chatName":"g@x","id":"N"})" },
            { "end for everyone", [] { return new LeaveConferenceCommand(nullptr, {}, "g@x", true); },
                "leaveConference", R"({"chatName":"g@x","id":"N","killConference":true})" },
        });
    }
    void sessionAndConferenceCommandsWriteTheirBodies() { checkBody(); }

    void theRequestEscapesTheJsonAndNamesItsTask()
    {
        GetChatCommand command(nullptr, QStringLiteral("task-1"), QStringLiteral("a<b&c\"d"));
        std::unique_ptr<Transaction> transaction(command.prepareTransaction(false));
        QVERIFY(dynamic_cast<TaskSendEvent*>(transaction.get()));
        QCOMPARE(transaction->priority(), Transaction::Normal);
        const QString xml = transaction->outMessageText();
        const QString requestId = transaction->outMessageId();
        QCOMPARE(xml,
            QStringLiteral("<taskSendEvent id=\"%1\" taskRef=\"task-1\" eventName=\"getChat\">"
                           "{&quot;chatName&quot;:&quot;a&lt;b&amp;c\\&quot;d&quot;,&quot;id&quot;:&quot;%2&quot;}"
                           "</taskSendEvent>")
                .arg(requestId, command.id()));
        QCOMPARE(elementText(xml), command.jsonText());
        QCOMPARE(transaction->outMessage()->printableName(), QStringLiteral("taskSendEvent(event=getChat)"));
    }

    void aResentCommandKeepsItsIdAndTakesTheNewTask()
    {
        FakeAgent agent(FakeAgent::record(QStringLiteral("alice@example.test")));
        agent.answer(QStringLiteral("taskSendEvent"), FakeReply::error(10005, QStringLiteral("Canceled")));
        ListChatsCommand command(&agent, QStringLiteral("old-task"));
        QSignalSpy finished(&command, &NetworkCommandBase::finished);

        command.exec(false);
        QVERIFY(finished.wait());
        QCOMPARE(command.errorCode(), 10005);
        QCOMPARE(command.errorText(), QStringLiteral("Canceled"));

        agent.answer(QStringLiteral("taskSendEvent"), FakeReply::success());
        command.setTaskRef(QStringLiteral("new-task"));
        command.exec(false);
        QVERIFY(finished.wait());
        QCOMPARE(finished.count(), 2);
        QCOMPARE(command.errorCode(), 0);
        QVERIFY(command.errorText().isEmpty());

        const auto requests = agent.requests(QStringLiteral("taskSendEvent"));
        QCOMPARE(requests.size(), 2);
        QVERIFY(requests.at(0).id != requests.at(1).id);
        QStringList seen;
        for (const auto& request : requests) {
            QStringList attributes;
            for (const auto& attribute : request.attributes) {
                attributes << attribute.first + QLatin1Char('=') + attribute.second;
            }
            seen << attributes.join(QLatin1Char(' ')) + QLatin1Char(' ') + elementText(request.text);
        }
        const QString json = QStringLiteral("{\"id\":\"%1\"}").arg(command.id());
        QCOMPARE(seen,
            QStringList(
                { "taskRef=old-task eventName=listChats " + json, "taskRef=new-task eventName=listChats " + json }));
    }

    void aCommandOnItsOwnConnectionEndsOnceWithTheWholeReply()
    {
        // Given the loopback server, whose reply to the request carries a data message first
        AgentTest::Server server;
        QVERIFY(server.server.loadFixtureJson(AgentTest::fixture()));
        QVERIFY(server.server.listen());
        server.server.scriptReply(QStringLiteral("taskSendEvent"),
            XimssTest::ScriptedReply::success({ XimssTest::XmlElement(QStringLiteral("alert")).setText("a") }));
        FakeAgent agent(server.session());
        GetGroupMembersCommand command(&agent, QStringLiteral("task-1"), QStringLiteral("g@x"));
        QSignalSpy finished(&command, &NetworkCommandBase::finished);

        // When it goes on a connection of its own
        command.exec(true);

        // Then the command hears of it once, after the response; the account's queue saw nothing
        QVERIFY(finished.wait());
        QCOMPARE(command.errorCode(), 0);
        QCOMPARE(agent.requests().size(), 0);
        const auto sent = server.server.requests(XimssTest::Endpoint::Sync);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().ximssTags(), QStringList { QStringLiteral("taskSendEvent") });
        const XimssTest::XmlElement request = sent.first().ximssRequests().first();
        QCOMPARE(request.attribute(QStringLiteral("eventName")), QStringLiteral("getGroupMembers"));
        QCOMPARE(request.attribute(QStringLiteral("taskRef")), QStringLiteral("task-1"));
        QCOMPARE(request.text(), command.jsonText());

        // And a refusal reaches the command as its error
        server.server.scriptReply(QStringLiteral("taskSendEvent"),
            XimssTest::ScriptedReply::error(512, QStringLiteral("illegal command parameter")));
        command.exec(true);
        QVERIFY(finished.wait());
        QCOMPARE(finished.count(), 2);
        QCOMPARE(command.errorCode(), 512);
        QCOMPARE(command.errorText(), QStringLiteral("illegal command parameter"));
    }

    void onlyItsOwnTransactionsCompleteACommand()
    {
        PongCommand command(nullptr, QString());
        QSignalSpy finished(&command, &NetworkCommandBase::finished);
        command.onFinished(nullptr);
        tran_TaskSendEvent foreign(Transaction::Normal, nullptr, {},
            new tran_TaskSendEvent::OutMsg_TaskSendEvent(
                QStringLiteral("taskSendEvent"), QString(), QStringLiteral("pong"), QString()));
        foreign.setResponseCode(500);
        command.onFinished(&foreign);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(command.errorCode(), 0);

        std::unique_ptr<Transaction> own(command.prepareTransaction(false));
        own->setResponseCode(500);
        own->setResponseText(QStringLiteral("async Object not found"));
        command.onFinished(own.get());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(command.errorCode(), 500);
        QCOMPARE(command.errorText(), QStringLiteral("async Object not found"));
    }

private:
    void checkBody()
    {
        QFETCH(Factory, make);
        QFETCH(QString, eventName);
        QFETCH(QString, json);
        std::unique_ptr<NetworkCommandBase> command(make());
        QCOMPARE(command->eventName(), eventName);
        QCOMPARE(golden(*command), json);
        // Qt's object form carries the same keys, the id apart.
        QJsonObject expected = QJsonDocument::fromJson(json.toUtf8()).object();
        expected.remove(QStringLiteral("id"));
        QCOMPARE(command->toQJsonObject().keys(), expected.keys());
    }
};

QTEST_GUILESS_MAIN(TestChatCommands)
#include "tst_chatcommands.moc"
