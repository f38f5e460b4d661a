#pragma once

// What the history synchroniser tests share: the loopback server with alice's, bob's and
// carol's chats, alice's chat data as the bridge keeps it (a chat list model of a context of no
// account, the chat database on a real file with its one-thread pool), the server's details of
// a chat, and the journal, the stored messages, the model rows and the history requests as text.

#include "../../../Support/ChatClientRun.h"
#include "../../../Support/ChatDatabaseFiles.h"

#include "ChatV2/ChatInfo.h"
#include "ChatV2/ChatManager.h"
#include "ChatV2/Events.h"
#include "ChatV2/Message.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/ChatViewMetaTypes.h"
#include "Forms/ChatV2/Database/AsyncMessageDbProvider.h"
#include "Forms/ChatV2/Database/DatabaseService.h"
#include "Forms/ChatV2/Database/SyncJournalDbProviderAsync.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Forms/ChatV2/Synchronization/MessageSynchronizer.h"

#include <XimssTestServer/XimssTestServer.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace SyncTest {

inline const QString BobChat = QStringLiteral("bob@example.test");
inline const QString CarolChat = QStringLiteral("carol@example.test");
/// The dialog with bob as bob's core names it.
inline const QString AliceChat = QStringLiteral("alice@example.test");
inline const QString TeamChat = QStringLiteral("team@example.test");

/// The dialog with bob holds 250 messages, the dialog with carol @p carolMessages; the group
/// "team" (alice owns it, bob and carol are members) holds 12 with 3 and 5 pinned.
inline QByteArray fixture(int carolMessages = 3)
{
    return QStringLiteral(R"({
        "server": { "domain": "example.test", "messengerTaskName": "messenger",
                    "chatService": { "version": "v1.0.5", "limits": { "msgEditPeriod": 1000000000 } } },
        "accounts": [
            { "login": "alice", "password": "alice-password", "realName": "Alice Example" },
            { "login": "bob", "password": "bob-password", "realName": "Bob Example" },
            { "login": "carol", "password": "carol-password", "realName": "Carol Example" }
        ],
        "chats": [
            { "users": [ "alice", "bob" ], "generate": 250 },
            { "users": [ "alice", "carol" ], "generate": %1 },
            { "group": "team", "subject": "Team", "owner": "alice", "members": { "bob": "member", "carol": "member" },
              "generate": 12, "pins": [ 3, 5 ] }
        ]
    })")
        .arg(carolMessages)
        .toUtf8();
}

/// The "getHistory" commands the server received, in order, as "chat tillID/limit" with
/// "/skip" when the command carried one.
inline QStringList historyRequests(const XimssTest::XimssTestServer& server)
{
    QStringList requests;
    for (const auto& request : server.requests()) {
        for (const auto& element : request.ximssRequests()) {
            if (element.name() != QLatin1String("taskSendEvent")
                || element.attribute(QStringLiteral("eventName")) != QLatin1String("getHistory")) {
                continue;
            }
            const QJsonObject body = QJsonDocument::fromJson(element.text().toUtf8()).object();
            QString line = QStringLiteral("%1 %2/%3")
                               .arg(body.value(QStringLiteral("chatName")).toString())
                               .arg(body.value(QStringLiteral("tillID")).toVariant().toLongLong())
                               .arg(body.value(QStringLiteral("limit")).toVariant().toLongLong());
            if (body.contains(QStringLiteral("skip"))) {
                line += QStringLiteral("/%1").arg(body.value(QStringLiteral("skip")).toVariant().toLongLong());
            }
            requests << line;
        }
    }
    return requests;
}

/// A signed-in chat core of one user on the loopback server.
struct Client
{
    /// @p device tells two cores of one user apart.
    Client(XimssTest::XimssTestServer& server, const QString& login, const QString& device = QString())
        : accounts(QStringLiteral("sync-accounts-") + login + device)
        , run(server, accounts, login)
    {
    }
    bool signIn() { return run.manager && run.signInToChat(); }
    ChatV2::ChatManager& manager() { return *run.manager; }

    AgentTest::AccountsDb accounts;
    ChatManagerTest::ChatClientRun run;
};

/// The server's details of a chat for alice (an empty record when they do not come).
inline ChatV2::ChatInfoEvent::Data details(ChatV2::ChatManager& manager, const QString& chatName)
{
    const QFuture<ChatV2::ChatInfoEvent::Data> future = manager.getChat(chatName);
    if (!ChatManagerTest::waitFor(future) || future.resultCount() == 0) {
        return {};
    }
    return future.result();
}

template <typename T>
T waitedResult(QFuture<T> future)
{
    ChatManagerTest::waitFor(future);
    return future.resultCount() > 0 ? future.result() : T();
}

/// Alice's chat data as her bridge keeps it, on a database file of its own.
struct Local
{
    /// Without @p database the service has no pool: every database step fails at once.
    explicit Local(const QTemporaryDir& dir, const QString& peer = QStringLiteral("alice"), bool database = true)
        : connection(ChatDatabaseFiles::newConnection(dir, peer))
        , pool(ChatDatabaseFiles::newPool())
    {
        ChatViewModels::registerMetaTypes();
        ChatV2::Session session;
        session.setPeer(QStringLiteral("alice@example.test"));
        session.setRealName(QStringLiteral("Alice Example"));
        context.setSession(session);
        service = std::make_unique<DatabaseService>(connection, database ? pool.get() : nullptr);
    }
    ~Local()
    {
        synchronizers.clear();
        chats.removeAll();
        service.reset();
        pool->waitForDone();
        const QString name = connection.connectionName();
        connection = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }

    AsyncMessageDbProvider& messages(const QString& chatName) { return *service->messageProvider(chatName); }
    SyncJournalDbProviderAsync& journal() { return *service->syncJournalProvider(); }

    /// The chat's item, made (and stored) from @p info when it is not there yet.
    ChatItem& chat(const ChatV2::ChatInfo& info)
    {
        if (!chats.hasChatItem(info.chatName())) {
            service->onChatAdded(info);
        }
        return *chats.createItem(info);
    }

    /// What the bridge does with a chat's details: the item takes them (a new item for a chat
    /// it did not know), and a synchroniser starts with the record held before.
    MessageSynchronizer& synchronize(ChatV2::ChatManager& manager, const ChatV2::ChatInfoEvent::Data& data)
    {
        const QString name = data.chat.chatName();
        const ChatV2::ChatInfo before = chats.hasChatItem(name) ? chats.chatItem(name).info() : ChatV2::ChatInfo();
        ChatItem& item = chat(data.chat);
        item.setChat(data.chat);
        service->onChatUpdated(data.chat);
        synchronizers.push_back(
            std::make_unique<MessageSynchronizer>(manager, item, messages(name), journal(), before, data));
        return *synchronizers.back();
    }

    /// The chat's journal rows, highest start first, as "start-end" with "+" when synced.
    QString journalRows(const QString& chatName)
    {
        QStringList rows;
        for (const SyncRange& range : waitedResult(journal().select(chatName))) {
            rows << QStringLiteral("%1-%2%3").arg(range.start).arg(range.end).arg(range.synced ? "+" : "");
        }
        return rows.join(QLatin1Char(','));
    }
    /// The chat's stored messages, ascending.
    QList<ChatV2::Message> stored(const QString& chatName)
    {
        QList<ChatV2::Message> messages = waitedResult(this->messages(chatName).selectLast(1000000));
        std::reverse(messages.begin(), messages.end());
        return messages;
    }
    QString storedIds(const QString& chatName)
    {
        QStringList ids;
        for (const ChatV2::Message& message : stored(chatName)) {
            ids << QString::number(message.id);
        }
        return ids.join(QLatin1Char(','));
    }

    QSqlDatabase connection;
    std::unique_ptr<QThreadPool> pool;
    ChatGlobalContext context;
    ChatItemModel chats { context };
    std::unique_ptr<DatabaseService> service;
    std::vector<std::unique_ptr<MessageSynchronizer>> synchronizers;
};

/// What each history synchroniser test holds: the loopback server, alice's signed-in chat core
/// and her chat data, made new for every test function.
class SyncTestCase : public QObject
{
protected:
    XimssTest::XimssTestServer m_server;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Client> m_alice;
    std::unique_ptr<Local> m_local;

    static void registerTypes()
    {
        ChatViewModels::registerMetaTypes();
        ChatV2::ChatManager::registerPlugin();
    }

    /// The server from the fixture (carol's dialog holding @p carolMessages), alice signed in
    /// and her chat data new, no request recorded yet.
    void startServer(int carolMessages = 3)
    {
        m_local.reset();
        m_alice.reset();
        m_server.close();
        QVERIFY(m_server.loadFixtureJson(fixture(carolMessages)));
        QVERIFY(m_server.listen());
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(AgentManager::instance()->init(m_dir->path(), false));
        m_alice = std::make_unique<Client>(m_server, QStringLiteral("alice"));
        QVERIFY(m_alice->signIn());
        m_local = std::make_unique<Local>(*m_dir);
        m_server.clearRequests();
    }

    void stopAll()
    {
        m_local.reset();
        m_alice.reset();
        m_server.clearScriptsAndFaults();
    }

    /// Runs one synchroniser of the chat of @p data to its end; the history requests it made.
    QStringList runToEnd(const ChatV2::ChatInfoEvent::Data& data)
    {
        m_server.clearRequests();
        MessageSynchronizer& synchronizer = m_local->synchronize(m_alice->manager(), data);
        QSignalSpy finished(&synchronizer, &MessageSynchronizer::finished);
        [&]() { QVERIFY(finished.wait(30000)); }();
        return historyRequests(m_server);
    }
};

/// The ids of @p user's messages in @p chatName on the server, ascending.
inline QList<qint64> messagesOf(const XimssTest::XimssTestServer& server, const QString& chatName, const QString& user)
{
    QList<qint64> ids;
    const auto chat = server.chat(QStringLiteral("alice"), chatName);
    if (chat) {
        for (const auto& message : chat->messages) {
            if (message.from.section(QLatin1Char('@'), 0, 0) == user) {
                ids << message.id;
            }
        }
    }
    return ids;
}

/// The ids of the model's rows, ascending, joined by ",".
inline QString rowIds(const MessageItemModel& model)
{
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row) {
        ids << model.index(row, 0).data(257).toString();
    }
    return ids.join(QLatin1Char(','));
}

/// Ids from @p first to @p last, joined by ",".
inline QString idRange(qint64 first, qint64 last)
{
    QStringList ids;
    for (qint64 id = first; id <= last; ++id) {
        ids << QString::number(id);
    }
    return ids.join(QLatin1Char(','));
}

} // namespace SyncTest
