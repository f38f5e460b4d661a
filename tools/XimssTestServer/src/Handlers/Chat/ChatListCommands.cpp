// The chat list: listing and opening chats, the per-user flags, history clearing, typing and
// drafts.

#include "Handlers/Chat/ChatActions.h"
#include "Handlers/Chat/ChatCall.h"
#include "Handlers/Chat/ChatJson.h"
#include "XimssTestServer/ServerState.h"

#include <QJsonArray>

namespace XimssTest {

namespace {

void listChats(ChatCall& call)
{
    QJsonArray data;
    for (const Chat& chat : qAsConst(call.store().chats)) {
        const bool invited = chat.invitations.contains(call.user());
        // An invitation lists a chat just as taking part does, but in both cases the user's own
        // "listed" flag must be set.
        if ((chat.hasParticipant(call.user()) || invited) && chat.userStates.value(call.user()).listed) {
            data.append(ChatJson::chat(call.state(), chat, call.user()));
        }
    }
    call.reply(QStringLiteral("chatList"), QJsonObject { { QStringLiteral("data"), data } });
}

void getChat(ChatCall& call)
{
    const QString name = call.text(QStringLiteral("chatName"));
    Chat* chat = ChatActions::find(call.state(), call.user(), name);
    // An invited user gets the chat object without having joined, so this case is settled before
    // the lookup that the other handlers use.
    if (chat && chat->invitations.contains(call.user())) {
        call.reply(QStringLiteral("chatInfo"),
            QJsonObject { { QStringLiteral("info"), ChatJson::chat(call.state(), *chat, call.user()) } });
        return;
    }
    chat = call.chat();
    // A null from call.chat() ends the handler without another answer, here and in the handlers
    // below.
    if (chat) {
        call.reply(QStringLiteral("chatInfo"),
            QJsonObject { { QStringLiteral("info"), ChatJson::chat(call.state(), *chat, call.user()) } });
    }
}

void createChat(ChatCall& call)
{
    const QString name = call.text(QStringLiteral("chatName"));
    if (name.isEmpty()) {
        call.fail(QStringLiteral("chatName is required"));
        return;
    }
    Chat* chat = ChatActions::find(call.state(), call.user(), name, true);
    if (!chat) {
        call.fail(QStringLiteral("user not found"));
        return;
    }
    // Knowing a group's name is not enough to open it; an outsider is told that there is no such
    // chat.
    if (chat->group && !chat->hasParticipant(call.user())) {
        call.fail(QStringLiteral("chat not found"));
        return;
    }
    // The limit holds only for a chat that would be new to the list, so a user who has reached it
    // can still open a listed one. With a limit of 100, the user with 99 listed chats may add one
    // more and the user with 100 may not.
    if (!chat->userStates.value(call.user()).listed
        && ChatActions::listedChats(call.state(), call.user()) >= call.store().limits.maxUserChatsNumber) {
        call.fail(QStringLiteral("too many chats"));
        return;
    }
    ChatActions::list(call.state(), call.outbox(), *chat, call.user());
}

// The outcome depends on the chat and the caller's role: a dialog leaves only the caller's list,
// an owner's group goes for everyone, and any other member simply leaves the group.
void deleteChat(ChatCall& call)
{
    Chat* chat = call.chat();
    if (!chat) {
        return;
    }
    if (!chat->group) {
        // A dialog goes from the user's list with its history; the peer keeps both.
        ChatUserState& own = chat->userStates[call.user()];
        // Both users share one message list, so the history is cut by a mark and no message is
        // removed. With a last id of 12, the user will see only messages from 13 on if the dialog
        // comes back.
        own.clearId = chat->lastId();
        own.draft = QJsonObject();
        ChatActions::unlist(call.state(), call.outbox(), *chat, call.user());
        return;
    }
    if (chat->members.value(call.user()).role == QLatin1String("owner")) {
        // The owner deletes the group for everyone.
        const QString name = chat->name;
        // This runs while the group is still in the store, since unlist() needs the chat. Invited
        // users are included because the group can be on their lists as well.
        for (const QString& user : chat->participants() + chat->invitations.keys()) {
            ChatActions::unlist(call.state(), call.outbox(), *chat, user);
        }
        // Codes lead to a group by its name, so a code left behind would point at a missing group
        // or at a later one of the same name. erase() already gives the next entry, so only the
        // other branch steps on.
        for (auto it = call.store().inviteCodes.begin(); it != call.store().inviteCodes.end();) {
            if (it.value() == name) {
                it = call.store().inviteCodes.erase(it);
            } else {
                ++it;
            }
        }
        call.store().files.remove(chat->photoFileId);
        // The chat pointer must not be used after this, which is why the name was copied above.
        call.store().chats.remove(name);
        return;
    }
    // Anyone else leaves it.
    chat->members.remove(call.user());
    // The member is already gone at this point, so the count sent below is the reduced one: 4
    // after one of 5 has left.
    ChatActions::unlist(call.state(), call.outbox(), *chat, call.user());
    ChatActions::postService(call.state(), call.outbox(), *chat, call.user(),
        QJsonObject { { QStringLiteral("type"), QStringLiteral("userLeft") },
            { QStringLiteral("userName"), call.user() },
            { QStringLiteral("realName"), ChatJson::realName(call.state(), call.user()) } });
    ChatActions::chatUpdated(call.state(), call.outbox(), *chat, chat->participants(),
        QJsonObject { { QStringLiteral("nMembers"), chat->members.size() } });
}

/// The three list flags: "hidden", "pinned" and "muted", each told to the user's sessions.
void setFlag(ChatCall& call, const QString& key)
{
    Chat* chat = call.chat();
    if (!chat) {
        return;
    }
    // A missing value or the text "true" fails here and is not taken for "off".
    if (!call.body().value(key).isBool()) {
        call.fail(key + QStringLiteral(" is required"));
        return;
    }
    const bool on = call.flag(key);
    ChatUserState& own = chat->userStates[call.user()];
    if (key == QLatin1String("hidden")) {
        own.hidden = on;
    } else if (key == QLatin1String("pinned")) {
        own.pinned = on;
    } else {
        own.muted = on;
        const std::optional<qint64> duration = call.number(QStringLiteral("duration"));
        // Each call sets the end time anew. Without a positive duration, or when the mute is
        // switched off, it becomes null, which ChatJson::chat() reads as "no end"; a duration of
        // 3600 ends the mute in an hour.
        own.mutedUntil
            = on && duration && *duration > 0 ? QDateTime::currentDateTimeUtc().addSecs(*duration) : QDateTime();
    }
    ChatActions::chatUpdated(call.state(), call.outbox(), *chat, { call.user() }, QJsonObject { { key, on } });
}

void setChatHidden(ChatCall& call)
{
    setFlag(call, QStringLiteral("hidden"));
}

void pinChat(ChatCall& call)
{
    setFlag(call, QStringLiteral("pinned"));
}

void muteChat(ChatCall& call)
{
    setFlag(call, QStringLiteral("muted"));
}

void clearHistory(ChatCall& call)
{
    Chat* chat = call.chat();
    if (!chat) {
        return;
    }
    ChatUserState& own = chat->userStates[call.user()];
    // The messages stay for the other participants; only this user's mark moves.
    own.clearId = chat->lastId();
    // What was cleared counts as read too, so the read mark does not stay behind messages that the
    // user can no longer see.
    own.readId = qMax(own.readId, own.clearId);
    call.outbox().toUser(call.user(), QStringLiteral("messageRemoved"),
        QJsonObject { { QStringLiteral("chatName"), ChatJson::chatName(*chat, call.user()) },
            { QStringLiteral("removeAll"), true }, { QStringLiteral("msgIDs"), QJsonArray() } });
    // The count can be given as 0 without calling unread(), since no message lies above the new
    // clear mark.
    ChatActions::chatUpdated(call.state(), call.outbox(), *chat, { call.user() },
        QJsonObject { { QStringLiteral("clearID"), own.clearId }, { QStringLiteral("nUnread"), 0 } });
}

void setChatState(ChatCall& call)
{
    Chat* chat = call.chat();
    if (!chat) {
        return;
    }
    const QString state = call.text(QStringLiteral("state"));
    if (state != QLatin1String("typing") && state != QLatin1String("recording")) {
        call.fail(QStringLiteral("unknown state"));
        return;
    }
    // The state is only passed on to the others and not kept in the chat, so a chat object fetched
    // later does not show it.
    QStringList others = chat->participants();
    others.removeAll(call.user());
    ChatActions::chatUpdated(call.state(), call.outbox(), *chat, others,
        QJsonObject { { QStringLiteral("chatState"), ChatJson::chatState(call.state(), call.user(), state) } });
}

void editDraft(ChatCall& call)
{
    Chat* chat = call.chat();
    if (!chat) {
        return;
    }
    QJsonObject draft = call.body().value(QStringLiteral("draft")).toObject();
    // These are the limits that checkText() sets for messages, so a draft accepted here is not
    // refused for its text or objects when it is sent under the same limits.
    if (draft.value(QStringLiteral("body")).toString().size() > call.store().limits.maxMsgTextSize
        || draft.value(QStringLiteral("objects")).toArray().size() > call.store().limits.maxMsgObjectNumber) {
        call.fail(QStringLiteral("draft is too large"));
        return;
    }
    QJsonObject kept;
    // Anything else in the draft, files included, is dropped.
    for (const char* key : { "body", "objects", "replyID" }) {
        if (draft.contains(QLatin1String(key))) {
            kept.insert(QLatin1String(key), draft.value(QLatin1String(key)));
        }
    }
    // A draft with none of the kept keys has to stay empty, without even a date, because
    // ChatJson::chat() leaves out only an empty draft. Sending an empty or missing draft thus
    // clears the stored one.
    if (!kept.isEmpty()) {
        kept.insert(QStringLiteral("date"), ChatJson::date(QDateTime::currentDateTimeUtc()));
    }
    chat->userStates[call.user()].draft = kept;
    // A cleared draft goes out as an empty object, which tells the user's sessions to drop theirs.
    ChatActions::chatUpdated(
        call.state(), call.outbox(), *chat, { call.user() }, QJsonObject { { QStringLiteral("draft"), kept } });
}

} // namespace

// The handlers are local to this source file and are reached only through the table, so a new
// command needs an entry here.
void registerChatListCommands(ChatCommandTable& table)
{
    table.insert(QStringLiteral("listChats"), listChats);
    table.insert(QStringLiteral("getChat"), getChat);
    table.insert(QStringLiteral("createChat"), createChat);
    table.insert(QStringLiteral("deleteChat"), deleteChat);
    table.insert(QStringLiteral("setChatHidden"), setChatHidden);
    table.insert(QStringLiteral("pinChat"), pinChat);
    table.insert(QStringLiteral("muteChat"), muteChat);
    table.insert(QStringLiteral("clearHistory"), clearHistory);
    table.insert(QStringLiteral("setChatState"), setChatState);
    table.insert(QStringLiteral("editDraft"), editDraft);
}

} // namespace XimssTest
