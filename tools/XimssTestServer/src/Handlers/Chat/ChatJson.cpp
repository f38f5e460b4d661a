/*
 * Turns stored chats, messages, invitations and typing states into the JSON objects that clients
 * receive. The widest function, chat(), starts from the viewer's own ChatUserState, adds the group
 * or dialog fields, and then walks the messages from newest to oldest to find the last one and
 * fill the id lists. The smaller functions supply names, marks, visibility and rights to it, and
 * the command handlers call several of them directly. The code relies on message ids running from
 * 1 without gaps, so that a message's index is its id minus 1. Chats are only read here, never
 * changed.
 */
#include "Handlers/Chat/ChatJson.h"

#include "XimssTestServer/ServerState.h"

#include <QJsonArray>

namespace XimssTest {

namespace ChatJson {

namespace {

/// The longest lists of hidden, deleted and edited messages a chat object carries: the newest.
constexpr int MaxListedIds = 1000;

} // namespace

// restrictions() walks this list, so a right that is missing here is never reported there, even
// when allowed() refuses it.
const QStringList& rightWords()
{
    static const QStringList words { QStringLiteral("editMessage"), QStringLiteral("inviteUsers"),
        QStringLiteral("pinMessage"), QStringLiteral("sendFiles"), QStringLiteral("sendMessage") };
    return words;
}

// Parameters share allowed() with the rights; its last argument chooses between chat.params and
// chat.rights.
const QStringList& paramWords()
{
    static const QStringList words { QStringLiteral("guestMembers"), QStringLiteral("messageForwarding"),
        QStringLiteral("showPrevHistory") };
    return words;
}

QJsonObject restrictions(const Chat& chat)
{
    QJsonObject object;
    for (const QString& word : rightWords()) {
        // A right that is allowed is left out and not written as "allow", so an empty object means
        // that nothing is taken away.
        if (!allowed(chat, word, false)) {
            object.insert(word, QStringLiteral("prohibit"));
        }
    }
    return object;
}

QJsonArray pins(const Chat& chat)
{
    QJsonArray ids;
    for (qint64 id : chat.pins) {
        ids.append(id);
    }
    return ids;
}

QString date(const QDateTime& time)
{
    // An invalid time gives an empty string, so callers can pass times that were never set.
    return time.isValid() ? time.toUTC().toString(Qt::RFC2822Date) : QString();
}

QString realName(ServerState& state, const QString& userName)
{
    const Account* account = state.findAccount(userName);
    return account ? account->realName : QString();
}

QString chatName(const Chat& chat, const QString& viewer)
{
    if (chat.group) {
        return chat.name;
    }
    // With users [a, b], a sees "b" and b sees "a"; a viewer who is neither gets the first.
    // value() gives an empty name for an entry that is not there.
    return chat.users.value(0) == viewer ? chat.users.value(1) : chat.users.value(0);
}

// A message deleted for everyone still counts as visible; callers that mind test its deleted flag
// themselves.
bool visible(const Chat& chat, const ChatMessage& message, const QString& viewer)
{
    const auto state = chat.userStates.constFind(viewer);
    // The clear mark itself is cut off, while the first visible id itself is shown. With clearId 5
    // and firstVisibleId 8 the first message shown is 8; with firstVisibleId 0 it is 6. A viewer
    // without a state has no bounds.
    if (state != chat.userStates.constEnd() && (message.id <= state->clearId || message.id < state->firstVisibleId)) {
        return false;
    }
    return !message.hiddenFor.contains(viewer);
}

qint64 unread(const Chat& chat, const QString& viewer)
{
    const ChatUserState state = chat.userStates.value(viewer);
    qint64 count = 0;
    // Nothing at or below either mark can be unread, so the count starts above the higher one.
    // With readId 3, clearId 5 and a last id of 8, only 6, 7 and 8 are looked at.
    for (qint64 id = qMax(state.readId, state.clearId) + 1; id <= chat.lastId(); ++id) {
        const ChatMessage& message = chat.messages.at(int(id - 1));
        if (message.from != viewer && !message.deleted && visible(chat, message, viewer)) {
            ++count;
        }
    }
    return count;
}

qint64 othersMark(const Chat& chat, const QString& viewer, bool read)
{
    qint64 mark = 0;
    for (const QString& user : chat.participants()) {
        if (user != viewer) {
            const ChatUserState state = chat.userStates.value(user);
            // Reading implies delivery, so a user with readId 7 and ackId 4 counts as delivered up
            // to 7. One user is enough to move the result, as the highest mark wins; with nobody
            // else in the chat it stays 0.
            mark = qMax(mark, read ? state.readId : qMax(state.ackId, state.readId));
        }
    }
    return mark;
}

bool allowed(const Chat& chat, const QString& word, bool parameter)
{
    const QString custom = (parameter ? chat.params : chat.rights).value(word);
    // Once a custom value is set, only the exact word "allow" grants; any other text refuses.
    if (!custom.isEmpty()) {
        return custom == QLatin1String("allow");
    }
    // Without a custom value everything is allowed except the parameter "guestMembers".
    return !(parameter && word == QLatin1String("guestMembers"));
}

QJsonObject message(ServerState& state, const Chat& chat, const ChatMessage& message, const QString& viewer)
{
    QJsonObject object { { QStringLiteral("chatName"), chatName(chat, viewer) },
        { QStringLiteral("fromName"), message.from }, { QStringLiteral("realName"), realName(state, message.from) },
        { QStringLiteral("msgID"), message.id }, { QStringLiteral("date"), date(message.date) } };
    // A deleted message keeps its sender, id and date, but the object ends here, so no files,
    // reply or forwarding origin go out with it.
    if (message.deleted) {
        object.insert(QStringLiteral("deleted"), true);
        object.insert(QStringLiteral("body"), QString());
        return object;
    }
    object.insert(QStringLiteral("body"), message.body);
    // From here on a field is written only when it is set, so a missing key means that there is
    // none.
    if (message.replyId > 0) {
        object.insert(QStringLiteral("replyID"), message.replyId);
    }
    if (!message.files.isEmpty()) {
        object.insert(QStringLiteral("files"), message.files);
    }
    if (!message.objects.isEmpty()) {
        object.insert(QStringLiteral("objects"), message.objects);
    }
    if (!message.serviceOperation.isEmpty()) {
        object.insert(QStringLiteral("serviceOperation"), message.serviceOperation);
    }
    if (message.editDate.isValid()) {
        object.insert(QStringLiteral("editDate"), date(message.editDate));
    }
    if (chat.pins.contains(message.id)) {
        object.insert(QStringLiteral("pinned"), true);
    }
    // A sender of origin is what marks a message as forwarded; the other origin fields are written
    // only along with it.
    if (!message.origFrom.isEmpty()) {
        object.insert(QStringLiteral("fwdInfo"),
            QJsonObject { { QStringLiteral("origFromName"), message.origFrom },
                { QStringLiteral("origFromRealName"), realName(state, message.origFrom) },
                { QStringLiteral("origChatName"), message.origChatName },
                { QStringLiteral("origMsgID"), message.origMsgId } });
    }
    return object;
}

QJsonObject invitation(ServerState& state, const Chat& chat, const QString& viewer)
{
    const auto it = chat.invitations.constFind(viewer);
    if (it == chat.invitations.constEnd()) {
        // An empty object stands for "not invited"; chat() then leaves the key out.
        return QJsonObject();
    }
    return QJsonObject { { QStringLiteral("byUserName"), it->by },
        { QStringLiteral("byRealName"), realName(state, it->by) }, { QStringLiteral("tInvited"), date(it->invited) } };
}

QJsonObject chatState(ServerState& state, const QString& user, const QString& word)
{
    // The word is written as it comes; setChatState() checks it beforehand.
    return QJsonObject { { QStringLiteral("userName"), user }, { QStringLiteral("realName"), realName(state, user) },
        { QStringLiteral("duration"), 5 }, { QStringLiteral("state"), word } };
}

QJsonObject chat(ServerState& state, const Chat& chat, const QString& viewer)
{
    // value() gives a default state for a viewer who has none and does not add one to the chat.
    const ChatUserState own = chat.userStates.value(viewer);
    QJsonObject object { { QStringLiteral("chatName"), chatName(chat, viewer) } };
    if (chat.group) {
        object.insert(QStringLiteral("type"), QStringLiteral("group"));
        object.insert(QStringLiteral("subject"), chat.subject);
        object.insert(QStringLiteral("nMembers"), chat.members.size());
        object.insert(QStringLiteral("role"), chat.members.value(viewer).role);
        if (!chat.photoHash.isEmpty()) {
            object.insert(QStringLiteral("photoHash"), chat.photoHash);
        }
        if (!allowed(chat, QStringLiteral("messageForwarding"), true)) {
            object.insert(QStringLiteral("fwdProhibited"), true);
        }
        object.insert(QStringLiteral("restrictions"), restrictions(chat));
        const QJsonObject invited = invitation(state, chat, viewer);
        if (!invited.isEmpty()) {
            object.insert(QStringLiteral("invitation"), invited);
        }
    } else {
        object.insert(QStringLiteral("realName"), realName(state, chatName(chat, viewer)));
    }
    object.insert(QStringLiteral("nUnread"), unread(chat, viewer));
    object.insert(QStringLiteral("hidden"), own.hidden);
    object.insert(QStringLiteral("pinned"), own.pinned);
    // A mute without an end time lasts until it is switched off. One with an end lapses here, when
    // it is read, while own.muted stays true.
    const bool muted = own.muted && (own.mutedUntil.isNull() || own.mutedUntil > QDateTime::currentDateTimeUtc());
    object.insert(QStringLiteral("muted"), muted);
    // The "chat" marks tell how far the others got, the "user" marks below how far the viewer did.
    object.insert(QStringLiteral("chatAckID"), othersMark(chat, viewer, false));
    object.insert(QStringLiteral("chatReadID"), othersMark(chat, viewer, true));
    object.insert(QStringLiteral("userAckID"), qMax(own.ackId, own.readId));
    object.insert(QStringLiteral("userReadID"), own.readId);
    object.insert(QStringLiteral("clearID"), own.clearId);
    // 0 says that the chat has no messages. Otherwise qMax() lifts a firstVisibleId of 0 to 1, the
    // lowest id there is; the clear mark is not counted in, as it goes out separately.
    object.insert(QStringLiteral("oldestID"), chat.messages.isEmpty() ? 0 : qMax<qint64>(1, own.firstVisibleId));
    object.insert(QStringLiteral("pinMsgs"), pins(chat));
    if (!own.draft.isEmpty()) {
        object.insert(QStringLiteral("draft"), own.draft);
    }
    // The conference counts as running while it has at least one peer.
    if (!chat.conferencePeers.isEmpty()) {
        object.insert(QStringLiteral("conference"),
            QJsonObject { { QStringLiteral("subject"), chat.conferenceSubject },
                { QStringLiteral("tStarted"), date(chat.conferenceStarted) } });
        object.insert(QStringLiteral("nPeers"), chat.conferencePeers.size());
    }

    QJsonArray hidden;
    QJsonArray deleted;
    QJsonArray edited;
    const ChatMessage* last = nullptr;
    // Walking from the newest means that a list which reaches its limit holds the newest ids, and
    // prepend() still leaves them in ascending order.
    for (int i = chat.messages.size() - 1; i >= 0; --i) {
        const ChatMessage& message = chat.messages.at(i);
        // Ids only fall from here, so after the first one outside the viewer's history all the
        // others are outside too.
        if (message.id <= own.clearId || message.id < own.firstVisibleId) {
            break;
        }
        // A hidden message goes into its own list only; it can be neither the last message nor
        // listed as deleted or edited.
        if (message.hiddenFor.contains(viewer)) {
            if (hidden.size() < MaxListedIds) {
                hidden.prepend(message.id);
            }
            continue;
        }
        // The last message may be a deleted one, which message() writes without its content.
        if (!last) {
            last = &message;
        }
        if (message.deleted && deleted.size() < MaxListedIds) {
            deleted.prepend(message.id);
        } else if (!message.deleted && message.editDate.isValid() && edited.size() < MaxListedIds) {
            edited.prepend(QJsonObject {
                { QStringLiteral("msgID"), message.id }, { QStringLiteral("editDate"), date(message.editDate) } });
        }
        // One full list is not enough to stop, as the others may still find older entries.
        if (hidden.size() >= MaxListedIds && deleted.size() >= MaxListedIds && edited.size() >= MaxListedIds) {
            break;
        }
    }
    // With no message to show, the creation time stands in for the last activity.
    object.insert(QStringLiteral("tLastActivity"), date(last ? last->date : chat.created));
    if (last) {
        object.insert(QStringLiteral("lastMsg"), message(state, chat, *last, viewer));
    }
    object.insert(QStringLiteral("hiddenMsgs"), hidden);
    object.insert(QStringLiteral("deletedMsgs"), deleted);
    object.insert(QStringLiteral("editedMsgs"), edited);
    return object;
}

} // namespace ChatJson

} // namespace XimssTest
