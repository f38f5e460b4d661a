#pragma once

// What the chat view model tests share: an account's bridge without a server (its context
// holds alice's session), records built in a line, and the rows of a model as text.

#include "ChatV2/ChatInfo.h"
#include "ChatV2/Message.h"
#include "ChatV2/Session.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/ChatViewMetaTypes.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QStringList>

#include <memory>

namespace ChatModelsTest {

inline ChatV2::Session aliceSession()
{
    ChatV2::Session session;
    session.setPeer(QStringLiteral("alice@example.test"));
    session.setRealName(QStringLiteral("Alice Example"));
    session.setSessionId(QStringLiteral("session-1"));
    return session;
}

inline QDateTime at(int minute)
{
    return QDateTime(QDate(2026, 1, 2), QTime(9, 0), Qt::UTC).addSecs(minute * 60);
}

inline ChatV2::ChatInfo chat(
    const QString& name, ChatV2::ChatType type = ChatV2::ChatType::Dialog, const QString& displayName = QString())
{
    ChatV2::ChatInfo info;
    info.setChatName(name);
    info.setChatType(type);
    info.setDisplayName(displayName);
    return info;
}

inline ChatV2::Message message(const QString& chatName, qint64 id, const QString& from, const QString& body = QString())
{
    ChatV2::Message message;
    message.chatName = chatName;
    message.id = id;
    message.sender = ChatV2::User(from);
    message.body = body.isEmpty() ? QStringLiteral("message %1").arg(id) : body;
    message.date = at(int(id));
    return message;
}

/// A bridge of no server, its context holding alice's session.
struct Account
{
    Account()
    {
        ChatViewModels::registerMetaTypes();
        bridge = std::make_unique<ChatManagerBridge>(nullptr, QSqlDatabase(), nullptr);
        bridge->context().setSession(aliceSession());
    }
    ChatGlobalContext& context() { return bridge->context(); }
    ChatItemModel& chats() { return *bridge->chatModel(); }
    ChatItem& add(const ChatV2::ChatInfo& info) { return *chats().createItem(info); }

    std::unique_ptr<ChatManagerBridge> bridge;
};

/// Column 0 of every row of @p model under @p role, joined by ",".
inline QString column(const QAbstractItemModel& model, int role)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row) {
        values << model.index(row, 0).data(role).toString();
    }
    return values.join(QLatin1Char(','));
}

} // namespace ChatModelsTest
