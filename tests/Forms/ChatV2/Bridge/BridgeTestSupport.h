#pragma once

// What the bridge tests share: the loopback server's chat fixture (alice, bob, carol and dave,
// three dialogs and three groups), one account's bridge over its signed-in chat core on a chat
// database file of its own, and the flattening of models and tables into text.

#include "../../../Support/ChatClientRun.h"
#include "../../../Support/LogCapture.h"
#include "../../../Support/ScaledTimeouts.h"
#include "../Database/ChatDbTestSupport.h"

#include "ChatV2/ChatManager.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/ChatViewMetaTypes.h"
#include "Forms/ChatV2/MessageItemModel.h"

#include <XimssTestServer/Endpoint.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <memory>

namespace BridgeTest {

inline QString user(const QString& login)
{
    return login + QStringLiteral("@example.test");
}

/// A PNG of @p width x @p height: the left third red, the middle green, the right third blue.
inline QByteArray stripes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int x = 0; x < width; ++x) {
        const QRgb colour = x < width / 3 ? qRgb(255, 0, 0) : x < 2 * width / 3 ? qRgb(0, 255, 0) : qRgb(0, 0, 255);
        for (int y = 0; y < height; ++y) {
            image.setPixel(x, y, colour);
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

/// Three dialogs of alice (bob with two messages, carol, dave), the group "project" alice owns
/// with a 400 x 300 photo, the group "invites" she owns with two pending invitations, and the
/// group "bobs" that bob owns.
inline QByteArray fixture()
{
    QFile file(QStringLiteral(MAERLUNE_TEST_DATA_DIR "/fixture.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        return QByteArray();
    }
    return file.readAll().replace("@PHOTO@", stripes(400, 300).toBase64());
}

/// One account's bridge over its chat core, on a chat database file of its own and a pool as the
/// chat page makes it. The bridge is made by start(), so that a test can fill the database
/// first; signIn() then connects the account.
struct Account
{
    Account(XimssTest::XimssTestServer& server, const QString& login = QStringLiteral("alice"))
        : server(server)
        , login(login)
        , accounts(login + QStringLiteral("-accounts"))
        , pool(ChatDbTest::newPool())
    {
        static QTemporaryDir agents;
        static const bool initialised = AgentManager::instance()->init(agents.path(), false);
        Q_UNUSED(initialised);
        ChatV2::ChatManager::registerPlugin();
        ChatViewModels::registerMetaTypes();
        run = std::make_unique<ChatManagerTest::ChatClientRun>(server, accounts, login);
        db = ChatDbTest::newConnection(dir, login);
    }
    ~Account()
    {
        bridge.reset();
        // The model goes at the next turn of the event loop, the database work on the pool.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pool->waitForDone();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName());
    }
    QString connectionName() const { return db.connectionName(); }
    QString file() const { return db.databaseName(); }

    void start(bool offline = false)
    {
        bridge = offline
            ? std::make_unique<ChatManagerBridge>(run->manager, db, pool.get(), ChatManagerBridge::OfflineFlag {})
            : std::make_unique<ChatManagerBridge>(run->manager, db, pool.get());
        states = std::make_unique<QSignalSpy>(bridge.get(), &ChatManagerBridge::syncStateChanged);
    }
    /// The process ends and starts again: a new chat core (not signed in) and a new bridge on
    /// the same chat database.
    void restart(bool offline = true)
    {
        bridge.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pool->waitForDone();
        run = std::make_unique<ChatManagerTest::ChatClientRun>(server, accounts, login);
        start(offline);
    }
    bool database() const { return bridge->syncState().testFlag(ChatManagerBridge::SyncStateFlag::Database); }
    /// Signs in and waits until the bridge's first chat list synchronisation has ended.
    bool signIn(int timeoutMs = 20000)
    {
        return run->signInToChat() && MaerluneTest::waitFor([this]() { return remote(); }, timeoutMs);
    }
    bool remote() const { return bridge->syncState().testFlag(ChatManagerBridge::SyncStateFlag::Remote); }
    /// The server ends the chat session; the next command makes the core open a new one, and
    /// with it comes a new connection of the bridge.
    bool endChatSession()
    {
        if (!server.endChatSession(run->ximssSessionId())) {
            return false;
        }
        run->manager->listChats();
        return true;
    }
    /// Waits until every synchroniser of every chat has ended and the database is idle.
    bool settle(int timeoutMs = 20000)
    {
        const bool idle = MaerluneTest::waitFor(
            [this]() {
                for (ChatItem* item : bridge->chatModel()->chatItems()) {
                    if (bridge->runningSyncs(item->chatName()) > 0) {
                        return false;
                    }
                }
                return true;
            },
            timeoutMs);
        pool->waitForDone();
        QCoreApplication::processEvents();
        return idle;
    }
    ChatItemModel& chats() { return *bridge->chatModel(); }
    ChatItem& chat(const QString& name) { return bridge->chatModel()->chatItem(name); }
    /// The chat names of the chat list model, in row order.
    QString chatNames()
    {
        QStringList names;
        for (ChatItem* item : chats().chatItems()) {
            names << item->chatName();
        }
        names.sort();
        return names.join(QLatin1Char(','));
    }
    /// The bodies of a chat's message model, in row order.
    QString bodies(const QString& name, bool pinned = false)
    {
        MessageItemModel* model = pinned ? chat(name).pinnedModel() : chat(name).messageModel();
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row) {
            texts << model->index(row, 0).data(MessageItemModel::PlainContentRole).toString();
        }
        return texts.join(QLatin1Char('|'));
    }
    QString sql(const QString& statement)
    {
        pool->waitForDone();
        return ChatDbTest::sqlite(file(), statement);
    }

    XimssTest::XimssTestServer& server;
    QString login;
    QTemporaryDir dir;
    AgentTest::AccountsDb accounts;
    std::unique_ptr<QThreadPool> pool;
    std::unique_ptr<ChatManagerTest::ChatClientRun> run;
    QSqlDatabase db;
    std::unique_ptr<ChatManagerBridge> bridge;
    std::unique_ptr<QSignalSpy> states;
};

using TestLog::LogCapture;

} // namespace BridgeTest
