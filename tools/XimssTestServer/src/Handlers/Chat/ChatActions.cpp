/*
 * Changes chats in the server state and queues the matching events in a ChatOutbox for the users
 * concerned. Names are first made full and matched to accounts, then lead to a group or a dialog.
 * A message goes through post, which stores it, brings the chat into each participant's list and
 * then sends the event; service messages take the same path. Presence is worked out from the chat
 * sessions on demand, so a session must be changed or removed before presenceChanged is called.
 */
#include "Handlers/Chat/ChatActions.h"

#include "Handlers/Chat/ChatJson.h"
#include "Handlers/Chat/ChatOutbox.h"
#include "XimssTestServer/ServerState.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QRandomGenerator>

namespace XimssTest {

namespace ChatActions {

QString userName(const ServerState& state, const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(QLatin1Char('@'))) {
        return trimmed;
    }
    return trimmed + QLatin1Char('@') + state.domain;
}

QString knownUser(ServerState& state, const QString& name)
{
    const QString full = userName(state, name);
    if (full.isEmpty()) {
        return QString();
    }
    const Account* account = state.findAccount(full);
    if (!account && full.endsWith(QLatin1Char('@') + state.domain)) {
        account = state.findAccount(full.section(QLatin1Char('@'), 0, 0));
    }
    // The account's own spelling wins, so that later comparisons and chat keys use one form of the
    // name.
    return account ? (account->userName.isEmpty() ? full : account->userName) : QString();
}

Chat& dialog(ServerState& state, const QString& a, const QString& b)
{
    const QString key = ChatStore::dialogKey(a, b);
    auto it = state.chat.chats.find(key);
    if (it == state.chat.chats.end()) {
        Chat chat;
        chat.name = key;
        // Stored in sorted order, so the pair looks the same whichever of the two opened the
        // dialog.
        chat.users = QStringList { qMin(a, b), qMax(a, b) };
        chat.created = QDateTime::currentDateTimeUtc();
        it = state.chat.chats.insert(key, chat);
    }
    return it.value();
}

// A group is matched by its own name; otherwise the name is taken as a person and leads to the
// viewer's dialog with them. Null for an unknown user, or for a dialog that does not exist when
// create is false.
Chat* find(ServerState& state, const QString& viewer, const QString& name, bool create)
{
    const QString full = userName(state, name);
    auto group = state.chat.chats.find(full);
    // A chat that is not a group does not count here, so a dialog cannot be reached by its
    // internal key.
    if (group != state.chat.chats.end() && group->group) {
        return &group.value();
    }
    const QString peer = knownUser(state, full);
    if (peer.isEmpty()) {
        return nullptr;
    }
    const QString key = ChatStore::dialogKey(viewer, peer);
    auto existing = state.chat.chats.find(key);
    if (existing != state.chat.chats.end()) {
        return &existing.value();
    }
    return create ? &dialog(state, viewer, peer) : nullptr;
}

void list(ServerState& state, ChatOutbox& outbox, Chat& chat, const QString& user)
{
    ChatUserState& own = chat.userStates[user];
    // Makes repeated calls quiet: one "chatAdded" until the chat is unlisted again.
    if (own.listed) {
        return;
    }
    own.listed = true;
    own.hidden = false;
    outbox.toUser(user, QStringLiteral("chatAdded"), ChatJson::chat(state, chat, user));
}

void unlist(ServerState& state, ChatOutbox& outbox, Chat& chat, const QString& user)
{
    Q_UNUSED(state);
    ChatUserState& own = chat.userStates[user];
    own.listed = false;
    outbox.toUser(user, QStringLiteral("chatRemoved"),
        QJsonObject { { QStringLiteral("chatName"), ChatJson::chatName(chat, user) } });
}

// Gives the message the next id and the current time, overwriting whatever the caller set: after
// id 7 it becomes 8. The returned reference points into the chat's message list, so use it before
// another message is appended.
ChatMessage& post(ServerState& state, ChatOutbox& outbox, Chat& chat, ChatMessage message)
{
    message.id = chat.lastId() + 1;
    message.date = QDateTime::currentDateTimeUtc();
    chat.messages.append(message);
    ChatMessage& stored = chat.messages.last();
    // The sender has read what it sent, and everything before.
    if (chat.hasParticipant(message.from)) {
        ChatUserState& sender = chat.userStates[message.from];
        sender.readId = stored.id;
        sender.ackId = stored.id;
    }
    const QStringList participants = chat.participants();
    for (const QString& user : participants) {
        ChatUserState& own = chat.userStates[user];
        // Listing comes before the message event, so a client knows the chat before it gets a
        // message for it. list also clears the hidden flag, which is why that case is an else.
        if (!own.listed) {
            list(state, outbox, chat, user);
        } else if (own.hidden) {
            own.hidden = false;
            chatUpdated(state, outbox, chat, { user }, QJsonObject { { QStringLiteral("hidden"), false } });
        }
        QJsonObject event = ChatJson::message(state, chat, stored, user);
        if (user == message.from) {
            // The sender's own id goes back to the sender alone, to match the event with what was
            // sent; the others get their unread count instead.
            if (!message.senderMsgId.isEmpty()) {
                event.insert(QStringLiteral("senderMsgID"), message.senderMsgId);
            }
        } else {
            event.insert(QStringLiteral("nUnread"), ChatJson::unread(chat, user));
        }
        outbox.toUser(user, QStringLiteral("message"), event);
    }
    return stored;
}

ChatMessage& postService(
    ServerState& state, ChatOutbox& outbox, Chat& chat, const QString& actor, const QJsonObject& operation)
{
    ChatMessage message;
    message.from = actor;
    message.serviceOperation = operation;
    return post(state, outbox, chat, message);
}

void chatUpdated(
    ServerState& state, ChatOutbox& outbox, const Chat& chat, const QStringList& users, const QJsonObject& fields)
{
    Q_UNUSED(state);
    for (const QString& user : users) {
        // A fresh copy per user, as the chat's name depends on who is looking.
        QJsonObject event = fields;
        event.insert(QStringLiteral("chatName"), ChatJson::chatName(chat, user));
        outbox.toUser(user, QStringLiteral("chatUpdated"), event);
    }
}

// The marks are worked out per recipient from the other participants' marks. The excepted user,
// typically the one whose mark moved, is told nothing.
void marksChanged(ServerState& state, ChatOutbox& outbox, const Chat& chat, const QString& except)
{
    for (const QString& user : chat.participants()) {
        if (user != except) {
            chatUpdated(state, outbox, chat, { user },
                QJsonObject { { QStringLiteral("chatReadID"), ChatJson::othersMark(chat, user, true) },
                    { QStringLiteral("chatAckID"), ChatJson::othersMark(chat, user, false) } });
        }
    }
}

int listedChats(const ServerState& state, const QString& user)
{
    int count = 0;
    for (const Chat& chat : state.chat.chats) {
        // value() reads without adding a user state to chats the user has nothing to do with.
        count += chat.userStates.value(user).listed ? 1 : 0;
    }
    return count;
}

// A forced presence overrides the sessions in both directions. Otherwise one session is enough,
// but it must be switched on and its XIMSS session still live.
bool online(ServerState& state, const QString& user)
{
    const auto forced = state.chat.forcedPresence.constFind(user);
    if (forced != state.chat.forcedPresence.constEnd()) {
        return forced.value();
    }
    for (const ChatSession& session : qAsConst(state.chat.sessions)) {
        if (session.userName == user && session.on && state.findLiveSession(session.ximssSessionId)) {
            return true;
        }
    }
    return false;
}

void presenceChanged(ServerState& state, ChatOutbox& outbox, const QString& user)
{
    const bool on = online(state, user);
    // The time is stored before the status is built from it, so peers see the moment the user went
    // offline. With another session still on, the user stays "on" and no time is written.
    if (!on) {
        state.chat.lastSeen.insert(user, QDateTime::currentDateTimeUtc());
    }
    const QString status = on ? QStringLiteral("on") : ChatJson::date(state.chat.lastSeen.value(user));
    for (const Chat& chat : qAsConst(state.chat.chats)) {
        if (chat.group || !chat.users.contains(user)) {
            continue;
        }
        const QString peer = ChatJson::chatName(chat, user);
        if (peer != user) {
            outbox.toUser(peer, QStringLiteral("userStatus"),
                QJsonObject { { QStringLiteral("userName"), user }, { QStringLiteral("status"), status } });
        }
    }
}

// The counterpart of presenceChanged: one session learns the state of all its user's dialog
// partners, instead of the partners learning about the user.
void tellPresenceOfPeers(ServerState& state, ChatOutbox& outbox, const QString& user, const QString& taskRef)
{
    for (const Chat& chat : qAsConst(state.chat.chats)) {
        if (chat.group || !chat.users.contains(user)) {
            continue;
        }
        const QString peer = ChatJson::chatName(chat, user);
        if (peer == user) {
            continue;
        }
        const bool on = online(state, peer);
        const QString status = on ? QStringLiteral("on") : ChatJson::date(state.chat.lastSeen.value(peer));
        outbox.toSession(taskRef, QStringLiteral("userStatus"),
            QJsonDocument(QJsonObject { { QStringLiteral("userName"), peer }, { QStringLiteral("status"), status } })
                .toJson(QJsonDocument::Compact));
    }
}

// The session is taken out first, so online no longer counts it. An unknown task gives an empty
// session and sends nothing, and so does one that was not switched on.
void endSession(ServerState& state, ChatOutbox& outbox, const QString& taskRef)
{
    const ChatSession session = state.chat.sessions.take(taskRef);
    if (!session.userName.isEmpty() && session.on) {
        presenceChanged(state, outbox, session.userName);
    }
}

void ximssSessionEnded(ServerState& state, const QString& ximssSessionId)
{
    if (const ChatSession* session = state.chat.sessionOfXimss(ximssSessionId)) {
        ChatOutbox outbox(state);
        endSession(state, outbox, session->taskRef);
    }
}

std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    // Beyond 2^53 a double no longer holds every whole number, and a cast of a larger one is
    // undefined.
    constexpr double Largest = 9007199254740992.0;
    if (value.isDouble()) {
        const double number = value.toDouble();
        // The range tests come first and shield the cast; NaN fails them as well. Then 3.0 gives
        // 3, while 3.5 differs from its cast and is refused.
        if (number >= -Largest && number <= Largest && number == static_cast<double>(static_cast<qint64>(number))) {
            return static_cast<qint64>(number);
        }
        return std::nullopt;
    }
    // Digits in a string are read as an integer directly, so ids above 2^53 keep their exact
    // value; "12a" gives nothing.
    if (value.isString()) {
        bool ok = false;
        const qint64 number = value.toString().toLongLong(&ok);
        return ok ? std::optional<qint64>(number) : std::nullopt;
    }
    return std::nullopt;
}

// An unreadable id turns into 0, which a caller cannot tell from a 0 that was sent.
qint64 messageId(const QJsonValue& value)
{
    return wholeNumber(value).value_or(0);
}

// The counter keeps ids apart and the random part makes them hard to predict: number 12 with 0xab
// gives "f12-0000ab".
QString newFileId(ChatStore& store)
{
    return QStringLiteral("f%1-%2")
        .arg(store.nextFileNumber++)
        .arg(QRandomGenerator::global()->generate() & 0xffffff, 6, 16, QLatin1Char('0'));
}

// The first 16 hex digits are 64 bits of the SHA-1, and equal data gives an equal hash.
QString photoHash(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex().left(16));
}

} // namespace ChatActions

} // namespace XimssTest
