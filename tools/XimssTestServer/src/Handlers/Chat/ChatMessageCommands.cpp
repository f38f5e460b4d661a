// Messages: sending, forwarding, editing, deleting, pinning, the read and delivery marks,
// delivery information and history.

#include "Handlers/Chat/ChatActions.h"
#include "Handlers/Chat/ChatCall.h"
#include "Handlers/Chat/ChatJson.h"
#include "XimssTestServer/ServerState.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <optional>

namespace XimssTest {

namespace {

/// The most messages one "getHistory" answers.
constexpr qint64 MaxHistoryPage = 1000;
/// The most messages one command deletes or forwards.
constexpr int MaxMessagesPerCommand = 1000;
/// The longest client-side message id kept.
constexpr int MaxSenderMsgIdChars = 256;

/// The message of @p sender with that client-side id, when the chat has one: a send or forward
/// that came again.
const ChatMessage* sentBefore(const Chat& chat, const QString& sender, const QString& senderMsgId)
{
    // Messages without a client-side id never match; otherwise any two of them would pass for the
    // same send.
    if (senderMsgId.isEmpty()) {
        return nullptr;
    }
    // Going backwards finds a repeat that follows soon after the first send in a few steps.
    for (auto it = chat.messages.crbegin(); it != chat.messages.crend(); ++it) {
        // Clients choose these ids, so two users may pick the same one and the sender has to match
        // too. A message deleted since then still matches, so a repeat does not bring it back.
        if (it->senderMsgId == senderMsgId && it->from == sender) {
            return &*it;
        }
    }
    return nullptr;
}

/// Tells the sender's requesting session about a message it sent before, as its first sending did.
void echo(ChatCall& call, const Chat& chat, const ChatMessage& message)
{
    // The event is built from the message as it is stored now, so an edit made in the meantime
    // shows in it.
    QJsonObject event = ChatJson::message(call.state(), chat, message, call.user());
    // ChatJson::message() does not write the client-side id; it is added here so that the client
    // can match the event with its own send.
    event.insert(QStringLiteral("senderMsgID"), message.senderMsgId);
    call.outbox().toSession(
        call.taskRef(), QStringLiteral("message"), QJsonDocument(event).toJson(QJsonDocument::Compact));
}

/// The files of a new message, each from the session's upload or the account's stored file,
/// kept in the service's file store; nullopt (the call failed) when one cannot be had.
std::optional<QJsonArray> takeFiles(ChatCall& call, const Chat& chat, const QJsonArray& files)
{
    // The work is done in two passes: the first finds and checks every file without touching the
    // store, the second gives out ids and stores. If the third of five files fails, nothing of the
    // first two is left behind.
    const ChatLimits& limits = call.store().limits;
    if (files.size() > limits.maxMsgFilesNumber) {
        call.fail(QStringLiteral("too many files"));
        return std::nullopt;
    }
    // Both can be null. Then an upload fails as "upload not found" and a stored file as "file not
    // found", while a message without files still goes through.
    const Session* session = call.state().findLiveSession(call.ximssSessionId());
    const Account* account = session ? call.state().findAccount(session->login) : nullptr;
    QJsonArray taken;
    QVector<ChatFile> contents;
    QVector<std::optional<ChatFile>> thumbnails; ///< the stored thumbnail of each file, if any
    for (const QJsonValue& value : files) {
        const QJsonObject file = value.toObject();
        ChatFile stored;
        stored.type = file.value(QStringLiteral("type")).toString();
        QString name = file.value(QStringLiteral("name")).toString();
        const QString uploadId = file.value(QStringLiteral("uploadID")).toString();
        if (!uploadId.isEmpty()) {
            // The default iterator only fills the place when there is no session; the test below
            // looks at the session first and never compares it.
            const auto upload
                = session ? session->uploads.constFind(uploadId) : decltype(session->uploads.constEnd())();
            if (!session || upload == session->uploads.constEnd()) {
                call.fail(QStringLiteral("upload not found"));
                return std::nullopt;
            }
            stored.data = upload->contents();
            // The type named in the request comes first, then the upload's own, and the generic
            // one further down is the last resort.
            if (stored.type.isEmpty()) {
                stored.type = QString::fromLatin1(upload->contentType);
            }
        } else {
            // A storage path may be written from the storage's root, with a leading "/" (the
            // client writes its own files so).
            QString source = file.value(QStringLiteral("src")).toString();
            // Only one slash is taken off: "/docs/a.txt" is looked up as "docs/a.txt".
            if (source.startsWith(QLatin1Char('/'))) {
                source.remove(0, 1);
            }
            const auto storedFile = account ? account->files.constFind(source) : decltype(account->files.constEnd())();
            // A path that is empty or ends in "/" does not name a file and is refused whatever the
            // lookup found.
            if (!account || source.isEmpty() || source.endsWith(QLatin1Char('/'))
                || storedFile == account->files.constEnd()) {
                call.fail(QStringLiteral("file not found"));
                return std::nullopt;
            }
            stored.data = storedFile->contents();
            // For "docs/a.txt" the name becomes "a.txt". An upload sent without a name keeps an
            // empty one.
            if (name.isEmpty()) {
                name = QFileInfo(source).fileName();
            }
        }
        // The size is that of the bytes at hand, not one claimed by the request; a file of exactly
        // the limit passes.
        if (stored.data.size() > limits.maxAttachmentSize) {
            call.fail(QStringLiteral("file is too large"));
            return std::nullopt;
        }
        if (stored.type.isEmpty()) {
            stored.type = QStringLiteral("application/octet-stream");
        }
        QJsonObject described { { QStringLiteral("name"), name }, { QStringLiteral("size"), stored.data.size() },
            { QStringLiteral("type"), stored.type } };
        // These are carried over only when the client sent them. Name, size and type are not in
        // this list because they were settled above.
        for (const char* key : { "width", "height", "thumbnail", "thumbnailType", "attr" }) {
            if (file.contains(QLatin1String(key))) {
                described.insert(QLatin1String(key), file.value(QLatin1String(key)));
            }
        }
        // A thumbnail named by an upload of the session is kept as a file of its own, which the
        // message names by its file id (as the main file); any other thumbnail text is kept as
        // it came.
        std::optional<ChatFile> thumbnail;
        const QString thumbnailUpload = file.value(QStringLiteral("thumbnail")).toString();
        const auto thumbnailFile = session && !thumbnailUpload.isEmpty() ? session->uploads.constFind(thumbnailUpload)
                                                                         : decltype(session->uploads.constEnd())();
        if (session && !thumbnailUpload.isEmpty() && thumbnailFile != session->uploads.constEnd()) {
            thumbnail = ChatFile();
            thumbnail->data = thumbnailFile->contents();
            thumbnail->type = file.value(QStringLiteral("thumbnailType")).toString();
            if (thumbnail->type.isEmpty()) {
                thumbnail->type = QString::fromLatin1(thumbnailFile->contentType);
            }
            // A thumbnail has the same limit as a main file, and one that is too large fails the
            // whole message.
            if (thumbnail->data.size() > limits.maxAttachmentSize) {
                call.fail(QStringLiteral("file is too large"));
                return std::nullopt;
            }
        }
        // The three lists grow together, with an empty optional where a file has no stored
        // thumbnail, so index i means the same file in each.
        taken.append(described);
        contents.append(stored);
        thumbnails.append(thumbnail);
    }
    // Stored only once every file could be had.
    const qint64 messageId = chat.lastId() + 1; // the message that ChatActions::post() adds next
    for (int i = 0; i < taken.size(); ++i) {
        const QString fileId = ChatActions::newFileId(call.store());
        QJsonObject described = taken.at(i).toObject();
        described.insert(QStringLiteral("fileID"), fileId);
        ChatFile stored = contents.at(i);
        // The helper page serves a file only if this chat and message id lead to a message the
        // user can see, so both must match the message posted next. With a last id of 41 the files
        // carry 42, and no other message may be added to the chat in between.
        stored.chat = chat.name;
        stored.messageId = messageId;
        call.store().files.insert(fileId, stored);
        if (thumbnails.at(i)) {
            ChatFile thumbnail = *thumbnails.at(i);
            thumbnail.chat = chat.name;
            thumbnail.messageId = messageId;
            const QString thumbnailId = ChatActions::newFileId(call.store());
            call.store().files.insert(thumbnailId, thumbnail);
            // The file id replaces the upload id, so the thumbnail can be fetched from the helper
            // page just like the main file.
            described.insert(QStringLiteral("thumbnail"), thumbnailId);
            described.insert(QStringLiteral("thumbnailType"), thumbnail.type);
        }
        taken[i] = described;
    }
    // An empty array is a success, for a message without files; only nullopt means failure.
    return taken;
}

// Returns true when both limits are kept. Otherwise the call has already failed, and callers just
// return.
bool checkText(ChatCall& call, const QString& body, const QJsonArray& objects)
{
    // QString counts UTF-16 units, so a character outside the basic plane, such as most emoji,
    // counts as two.
    if (body.size() > call.store().limits.maxMsgTextSize) {
        return call.fail(QStringLiteral("message is too long"));
    }
    if (objects.size() > call.store().limits.maxMsgObjectNumber) {
        return call.fail(QStringLiteral("too many text objects"));
    }
    return true;
}

// The files are taken last, after every other test, because takeFiles() puts them into the store;
// a refusal after that would leave files behind that belong to no message.
void sendMessage(ChatCall& call)
{
    Chat* chat = ChatActions::find(call.state(), call.user(), call.text(QStringLiteral("chatName")), true);
    // The lookup can give a group that the user does not belong to, hence the second test. Both
    // cases get the same answer.
    if (!chat || !chat->hasParticipant(call.user())) {
        call.fail(call.text(QStringLiteral("chatName")).isEmpty() ? QStringLiteral("chatName is required")
                                                                  : QStringLiteral("chat not found"));
        return;
    }
    const QString senderMsgId = call.text(QStringLiteral("senderMsgID"));
    // Refused and not shortened, since a cut id would no longer match the one the client knows.
    if (senderMsgId.size() > MaxSenderMsgIdChars) {
        call.fail(QStringLiteral("senderMsgID is too long"));
        return;
    }
    // This comes before the permission tests, so a repeated send is answered with its message even
    // if the right to send was taken away in the meantime.
    if (const ChatMessage* before = sentBefore(*chat, call.user(), senderMsgId)) {
        echo(call, *chat, *before);
        return;
    }
    const QString body = call.text(QStringLiteral("body"));
    const QJsonArray files = call.body().value(QStringLiteral("files")).toArray();
    const QJsonArray objects = call.body().value(QStringLiteral("objects")).toArray();
    // The right to send files counts on top of the right to send messages and does not replace it.
    if (!call.may(*chat, QStringLiteral("sendMessage"))
        || (!files.isEmpty() && !call.may(*chat, QStringLiteral("sendFiles")))) {
        call.fail(QStringLiteral("not permitted"));
        return;
    }
    if (!checkText(call, body, objects)) {
        return;
    }
    const qint64 replyId = call.number(QStringLiteral("replyID")).value_or(0);
    // 0, which a missing "replyID" also gives, means no reply. With a last id of 10, a reply to 10
    // passes and one to 11 fails.
    if (replyId < 0 || replyId > chat->lastId()) {
        call.fail(QStringLiteral("message not found"));
        return;
    }
    // A reply id counts as content, so a reply with no text is accepted.
    if (body.isEmpty() && files.isEmpty() && objects.isEmpty() && replyId == 0) {
        call.fail(QStringLiteral("message is empty"));
        return;
    }
    const std::optional<QJsonArray> taken = takeFiles(call, *chat, files);
    if (!taken) {
        return;
    }
    ChatMessage message;
    message.from = call.user();
    message.body = body;
    message.replyId = replyId;
    message.files = *taken;
    message.objects = objects;
    message.senderMsgId = senderMsgId;
    ChatActions::post(call.state(), call.outbox(), *chat, message);
}

// All the copies are prepared and checked before the first is posted, so one message that cannot
// be forwarded stops the whole command and not just the rest of it.
void forwardMessages(ChatCall& call)
{
    Chat* source = call.chat(QStringLiteral("fromChatName"));
    if (!source) {
        return;
    }
    // This is the name as the forwarding user knows it; for a dialog that is the other user's
    // name.
    const QString sourceName = ChatJson::chatName(*source, call.user());
    Chat* target = ChatActions::find(call.state(), call.user(), call.text(QStringLiteral("chatName")), true);
    if (!target || !target->hasParticipant(call.user())) {
        call.fail(QStringLiteral("chat not found"));
        return;
    }
    const QJsonArray ids = call.body().value(QStringLiteral("msgIDs")).toArray();
    const QJsonArray senderIds = call.body().value(QStringLiteral("senderMsgIDs")).toArray();
    // The client-side ids may be left out, but when given there must be one for each message, as
    // entry i belongs to copy i.
    if (ids.isEmpty() || ids.size() > MaxMessagesPerCommand
        || (!senderIds.isEmpty() && senderIds.size() != ids.size())) {
        call.fail(QStringLiteral("illegal msgIDs"));
        return;
    }
    // The parameter belongs to the source group, while the right tested next belongs to the target
    // chat. A dialog as the source has no such parameter to test.
    if (source->group && !ChatJson::allowed(*source, QStringLiteral("messageForwarding"), true)) {
        call.fail(QStringLiteral("forwarding is prohibited"));
        return;
    }
    if (!call.may(*target, QStringLiteral("sendMessage"))) {
        call.fail(QStringLiteral("not permitted"));
        return;
    }
    QVector<ChatMessage> copies;
    for (int i = 0; i < ids.size(); ++i) {
        const ChatMessage* original = source->message(ChatActions::messageId(ids.at(i)));
        // Deleted, service and invisible messages all fail like an unknown id.
        if (!original || original->deleted || !original->serviceOperation.isEmpty()
            || !ChatJson::visible(*source, *original, call.user())) {
            call.fail(QStringLiteral("message not found"));
            return;
        }
        ChatMessage copy;
        copy.from = call.user();
        copy.body = original->body;
        copy.files = original->files;
        copy.objects = original->objects;
        // Without client-side ids, at() gives an undefined value and the id becomes empty, which
        // sentBefore() never matches.
        copy.senderMsgId = senderIds.at(i).toString();
        // A forward of a forward keeps its first origin. If b forwards message 5 of a from chat X
        // and c then forwards b's copy, c's copy still names a, X and 5.
        copy.origFrom = original->origFrom.isEmpty() ? original->from : original->origFrom;
        copy.origChatName = original->origFrom.isEmpty() ? sourceName : original->origChatName;
        copy.origMsgId = original->origFrom.isEmpty() ? original->id : original->origMsgId;
        copies.append(copy);
    }
    // The loop works on copies and no longer touches the source's messages, so source and target
    // may be the same chat although its list grows here.
    for (ChatMessage copy : qAsConst(copies)) {
        // Only the copies posted before are skipped. If the first of three was already forwarded,
        // it is echoed and the other two are posted.
        if (const ChatMessage* before = sentBefore(*target, call.user(), copy.senderMsgId)) {
            echo(call, *target, *before);
            continue;
        }
        // The copy's files are the target chat's own (sharing their bytes with the originals).
        for (int i = 0; i < copy.files.size(); ++i) {
            QJsonObject file = copy.files.at(i).toObject();
            // The helper page serves a file only under the chat it is recorded for, so the
            // original's file id would not work in the target chat. Each file therefore gets a new
            // entry with an id of its own.
            ChatFile stored = call.store().files.value(file.value(QStringLiteral("fileID")).toString());
            stored.chat = target->name;
            // The last id is read anew for each copy, because every post before it adds a message:
            // with a last id of 20, the first copy's files carry 21 and the second's 22.
            stored.messageId = target->lastId() + 1;
            const QString fileId = ChatActions::newFileId(call.store());
            call.store().files.insert(fileId, stored);
            file.insert(QStringLiteral("fileID"), fileId);
            // A thumbnail the service keeps goes with its file.
            const auto thumbnail = call.store().files.constFind(file.value(QStringLiteral("thumbnail")).toString());
            // The thumbnail may also be plain text from the client that names no stored file. Only
            // a file of the source chat is copied; any other text stays as it is.
            if (thumbnail != call.store().files.constEnd() && thumbnail->chat == source->name) {
                // Taken by value before the insert below, which may move the entry that the
                // iterator points to.
                ChatFile copied = *thumbnail;
                copied.chat = target->name;
                copied.messageId = stored.messageId;
                const QString thumbnailId = ChatActions::newFileId(call.store());
                call.store().files.insert(thumbnailId, copied);
                file.insert(QStringLiteral("thumbnail"), thumbnailId);
            }
            copy.files[i] = file;
        }
        ChatActions::post(call.state(), call.outbox(), *target, copy);
    }
}

// Finds a message that the user can see and that is not deleted; the sender is not tested. Callers
// for whom it matters compare it themselves, as editMessage() and deleteMessages() do. On null the
// call has already failed.
ChatMessage* ownMessage(ChatCall& call, Chat& chat, qint64 id)
{
    ChatMessage* message = chat.message(id);
    if (!message || message->deleted || !ChatJson::visible(chat, *message, call.user())) {
        call.fail(QStringLiteral("message not found"));
        return nullptr;
    }
    return message;
}

/// The chat of "chatName" and its message of "msgID"; nulls (the call failed) when either is not there.
std::pair<Chat*, ChatMessage*> chatMessage(ChatCall& call)
{
    Chat* chat = call.chat();
    // A missing "msgID" becomes 0, and since ids start at 1 it ends as "message not found".
    ChatMessage* message = chat ? ownMessage(call, *chat, call.number(QStringLiteral("msgID")).value_or(0)) : nullptr;
    // Either both are set or both are null, so callers need to test only the message.
    return { message ? chat : nullptr, message };
}

void editMessage(ChatCall& call)
{
    const auto [chat, message] = chatMessage(call);
    if (!message) {
        return;
    }
    // Only the sender can edit, so not even an admin changes another user's text. Service messages
    // are never edited.
    if (message->from != call.user() || !message->serviceOperation.isEmpty()
        || !call.may(*chat, QStringLiteral("editMessage"))) {
        call.fail(QStringLiteral("not permitted"));
        return;
    }
    // The period runs from sending, not from the last edit, so editing does not extend it. With a
    // period of 600 seconds, an edit after 600 passes and one after 601 fails.
    if (message->date.secsTo(QDateTime::currentDateTimeUtc()) > call.store().limits.msgEditPeriod) {
        call.fail(QStringLiteral("edit period has expired"));
        return;
    }
    // Text and objects are replaced as a whole, so an edit that leaves out "objects" removes them.
    const QString body = call.text(QStringLiteral("body"));
    const QJsonArray objects = call.body().value(QStringLiteral("objects")).toArray();
    if (!checkText(call, body, objects)) {
        return;
    }
    // The edit keeps those of the message's files that it names.
    QSet<QString> kept;
    for (const QJsonValue& file : call.body().value(QStringLiteral("files")).toArray()) {
        kept.insert(file.toObject().value(QStringLiteral("fileID")).toString());
    }
    QJsonArray files;
    // Walking the message's own list keeps the stored order and descriptions, and an id that the
    // message does not have adds nothing. An edit without "files" drops them all.
    for (const QJsonValue& file : qAsConst(message->files)) {
        if (kept.contains(file.toObject().value(QStringLiteral("fileID")).toString())) {
            files.append(file);
        }
    }
    // Tested after the files are filtered, so an edit with no text or objects that names only
    // unknown files counts as empty.
    if (body.isEmpty() && files.isEmpty() && objects.isEmpty()) {
        call.fail(QStringLiteral("message is empty"));
        return;
    }
    // Every test lies behind, so a refused edit has changed nothing.
    message->body = body;
    message->objects = objects;
    message->files = files;
    message->editDate = QDateTime::currentDateTimeUtc();
    // Each participant gets an event of their own, because the two sides of a dialog know it by
    // different names.
    for (const QString& user : chat->participants()) {
        call.outbox().toUser(user, QStringLiteral("messageUpdated"),
            QJsonObject { { QStringLiteral("chatName"), ChatJson::chatName(*chat, user) },
                { QStringLiteral("msgIDs"), QJsonArray { message->id } }, { QStringLiteral("body"), body },
                { QStringLiteral("objects"), objects }, { QStringLiteral("files"), files },
                { QStringLiteral("editDate"), ChatJson::date(message->editDate) } });
    }
}

void deleteMessages(ChatCall& call)
{
    Chat* chat = call.chat();
    if (!chat) {
        return;
    }
    const QJsonArray ids = call.body().value(QStringLiteral("msgIDs")).toArray();
    if (ids.isEmpty() || ids.size() > MaxMessagesPerCommand) {
        call.fail(QStringLiteral("illegal msgIDs"));
        return;
    }
    const bool globally = call.flag(QStringLiteral("globally"));
    // The first pass only checks and collects: one bad id refuses the whole command before
    // anything has changed. The pointers stay good because no message is added until they have
    // been used.
    QVector<ChatMessage*> messages;
    for (const QJsonValue& id : ids) {
        ChatMessage* message = ownMessage(call, *chat, ChatActions::messageId(id));
        if (!message) {
            return;
        }
        // Users may remove any message they see for themselves; for everyone, only their own,
        // unless they are an admin of the chat.
        if (globally && message->from != call.user() && !call.isAdmin(*chat)) {
            call.fail(QStringLiteral("not permitted"));
            return;
        }
        messages.append(message);
    }
    QJsonArray done;
    for (ChatMessage* message : qAsConst(messages)) {
        // The message keeps its place and id and loses only its content. Taking it out of the list
        // would shift the later ones, and an id would no longer lead to its index.
        if (globally) {
            message->deleted = true;
            message->body.clear();
            message->files = QJsonArray();
            message->objects = QJsonArray();
            // The pins are kept as ids, so without this the chat would go on listing the deleted
            // message as pinned.
            chat->pins.removeAll(message->id);
        } else {
            // ChatJson::visible() looks this set up, so the message disappears for this user and
            // stays for the others.
            message->hiddenFor.insert(call.user());
        }
        done.append(message->id);
    }
    if (!globally) {
        // Hiding concerns only the caller's own sessions; a deletion for everyone is told to each
        // participant below.
        call.outbox().toUser(call.user(), QStringLiteral("messageRemoved"),
            QJsonObject { { QStringLiteral("chatName"), ChatJson::chatName(*chat, call.user()) },
                { QStringLiteral("msgIDs"), done } });
        return;
    }
    for (const QString& user : chat->participants()) {
        call.outbox().toUser(user, QStringLiteral("messageUpdated"),
            QJsonObject { { QStringLiteral("chatName"), ChatJson::chatName(*chat, user) },
                { QStringLiteral("msgIDs"), done }, { QStringLiteral("deleted"), true } });
    }
}

void pinMessage(ChatCall& call)
{
    const auto [chat, message] = chatMessage(call);
    if (!message) {
        return;
    }
    if (!call.may(*chat, QStringLiteral("pinMessage"))) {
        call.fail(QStringLiteral("not permitted"));
        return;
    }
    const bool pinned = call.flag(QStringLiteral("pinned"));
    // Nothing to change: a repeated pin neither lists the id twice nor posts another service
    // message.
    if (pinned == chat->pins.contains(message->id)) {
        return;
    }
    if (pinned) {
        chat->pins.append(message->id);
    } else {
        chat->pins.removeAll(message->id);
    }
    const qint64 id = message->id;
    // What the service message needs is copied now, so nothing below has to read the message
    // itself again. Its text is cut to the first 256 characters.
    const QJsonObject operation { { QStringLiteral("type"),
                                      pinned ? QStringLiteral("messagePinned") : QStringLiteral("messageUnpinned") },
        { QStringLiteral("msgID"), id }, { QStringLiteral("text"), message->body.left(256) },
        { QStringLiteral("hasFiles"), !message->files.isEmpty() } };
    for (const QString& user : chat->participants()) {
        call.outbox().toUser(user, QStringLiteral("messageUpdated"),
            QJsonObject { { QStringLiteral("chatName"), ChatJson::chatName(*chat, user) },
                { QStringLiteral("msgIDs"), QJsonArray { id } }, { QStringLiteral("pinned"), pinned } });
    }
    // This event carries the whole new list of pins, while the one above tells of the single
    // message; both follow the change to chat->pins.
    ChatActions::chatUpdated(call.state(), call.outbox(), *chat, chat->participants(),
        QJsonObject { { QStringLiteral("pinMsgs"), ChatJson::pins(*chat) } });
    ChatActions::postService(call.state(), call.outbox(), *chat, call.user(), operation);
}

/// "readMessage" and "ackMessage": the mark moves forward only, up to the chat's last message.
void mark(ChatCall& call, bool read)
{
    Chat* chat = call.chat();
    if (!chat) {
        return;
    }
    const std::optional<qint64> id = call.number(QStringLiteral("msgID"));
    if (!id || *id < 1 || *id > chat->lastId()) {
        call.fail(QStringLiteral("message not found"));
        return;
    }
    ChatUserState& own = chat->userStates[call.user()];
    const qint64 before = read ? own.readId : own.ackId;
    // An old or repeated mark is no error, it just ends without an event. With readId 8, marking 8
    // or 5 changes nothing.
    if (*id <= before) {
        return;
    }
    if (read) {
        own.readId = *id;
    }
    // Reading moves the delivery mark along but never back. With ackId 9, reading up to 6 leaves
    // it at 9; with ackId 4 it becomes 6.
    own.ackId = qMax(own.ackId, *id);
    // Delivery alone does not change the unread count, so the user gets this update only for
    // reading.
    if (read) {
        ChatActions::chatUpdated(call.state(), call.outbox(), *chat, { call.user() },
            QJsonObject { { QStringLiteral("userReadID"), own.readId }, { QStringLiteral("userAckID"), own.ackId },
                { QStringLiteral("nUnread"), ChatJson::unread(*chat, call.user()) } });
    }
    // Both kinds of mark reach this call, since the others' view of the chat depends on each.
    ChatActions::marksChanged(call.state(), call.outbox(), *chat, call.user());
}

void readMessage(ChatCall& call)
{
    mark(call, true);
}

void ackMessage(ChatCall& call)
{
    mark(call, false);
}

void getMessageInfo(ChatCall& call)
{
    const auto [chat, message] = chatMessage(call);
    if (!message) {
        return;
    }
    QJsonObject acked;
    QJsonObject read;
    for (const QString& user : chat->participants()) {
        // The sender is left out, as only the other participants' marks say anything about the
        // message.
        if (user == message->from) {
            continue;
        }
        const ChatUserState state = chat->userStates.value(user);
        const QJsonObject who { { QStringLiteral("realName"), ChatJson::realName(call.state(), user) } };
        // A user appears in one of the two lists at most, and one whose marks are both lower
        // appears in neither. For message 7, readId 5 with ackId 9 lands in "ack", and readId 7 in
        // "read".
        if (state.readId >= message->id) {
            read.insert(user, who);
        } else if (state.ackId >= message->id) {
            acked.insert(user, who);
        }
    }
    call.reply(QStringLiteral("messageInfo"),
        QJsonObject { { QStringLiteral("info"),
            QJsonObject { { QStringLiteral("ack"), acked }, { QStringLiteral("read"), read } } } });
}

/// The visible messages up to "tillID" (its newest when 0 or less), newest first, after
/// skipping "skip" of them, at most "limit"; answered oldest first. A skip of -1 answers the
/// message "tillID" alone.
void getHistory(ChatCall& call)
{
    Chat* chat = call.chat();
    if (!chat) {
        return;
    }
    // A missing limit becomes 0 and fails, so it has to be sent even when the skip asks for a
    // single message.
    const qint64 limit = call.number(QStringLiteral("limit")).value_or(0);
    if (limit < 1) {
        call.fail(QStringLiteral("limit must be greater than 0"));
        return;
    }
    qint64 till = call.number(QStringLiteral("tillID")).value_or(0);
    // An id past the end is not refused but also starts from the newest message.
    if (till <= 0 || till > chat->lastId()) {
        till = chat->lastId();
    }
    const qint64 skip = call.number(QStringLiteral("skip")).value_or(0);
    QJsonArray page;
    // Every negative skip takes this path, and the limit plays no part in it. A message that the
    // user cannot see gives an empty page and not a failure.
    if (skip < 0) {
        const ChatMessage* message = chat->message(till);
        if (message && ChatJson::visible(*chat, *message, call.user())) {
            page.append(ChatJson::message(call.state(), *chat, *message, call.user()));
        }
    } else {
        qint64 skipped = 0;
        // A larger limit is cut without a word: asking for 5000 messages gives at most 1000.
        const qint64 wanted = qMin(limit, MaxHistoryPage);
        for (qint64 id = till; id >= 1 && page.size() < wanted; --id) {
            const ChatMessage& message = chat->messages.at(int(id - 1));
            if (!ChatJson::visible(*chat, message, call.user())) {
                // Below the clear mark everything is cleared, so the walk can end there. A message
                // that is merely hidden may have visible ones before it and is only passed over.
                if (message.id <= chat->userStates.value(call.user()).clearId) {
                    break;
                }
                continue;
            }
            // Only visible messages use up the skip. With ids 1 to 10 all visible, "tillID" 0,
            // skip 2 and limit 3, the walk passes 10 and 9 and takes 8, 7 and 6, answered as 6, 7,
            // 8.
            if (skipped++ < skip) {
                continue;
            }
            page.prepend(ChatJson::message(call.state(), *chat, message, call.user()));
        }
    }
    call.reply(QStringLiteral("messages"), QJsonObject { { QStringLiteral("messages"), page } });
}

} // namespace

// Some command names are also words for member rights, but the table does not tie the two
// together: a handler has to test the right itself with call.may().
void registerChatMessageCommands(ChatCommandTable& table)
{
    table.insert(QStringLiteral("sendMessage"), sendMessage);
    table.insert(QStringLiteral("forwardMessages"), forwardMessages);
    table.insert(QStringLiteral("editMessage"), editMessage);
    table.insert(QStringLiteral("deleteMessages"), deleteMessages);
    table.insert(QStringLiteral("pinMessage"), pinMessage);
    table.insert(QStringLiteral("readMessage"), readMessage);
    table.insert(QStringLiteral("ackMessage"), ackMessage);
    table.insert(QStringLiteral("getMessageInfo"), getMessageInfo);
    table.insert(QStringLiteral("getHistory"), getHistory);
}

} // namespace XimssTest
