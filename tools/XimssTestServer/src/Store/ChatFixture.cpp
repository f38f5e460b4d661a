/*
 * Turns the JSON description of a chat service into the chats, files, limits and preferences of
 * the server's chat store. For each chat a new reader builds the group or dialog, then its
 * messages, then the state each user has in it, since the later steps check against the earlier
 * ones. Finished chats and file contents gather in local maps and are copied to the store once the
 * whole input has been read. The first bad value ends the load with false and a text for the
 * caller.
 */
#include "Store/ChatFixture.h"

#include "Handlers/Chat/ChatActions.h"
#include "Store/FileFixture.h"
#include "Store/GeneratedChatMedia.h"
#include "XimssTestServer/ServerState.h"

#include <QRandomGenerator>

namespace XimssTest {

namespace {

// Upper limit for the messages one chat may ask to have generated.
constexpr int MaxGenerated = 100000;

// Returns false in every case, so that a caller can report and leave in one statement. A null
// error pointer drops the text.
bool fail(QString* error, const QString& text)
{
    if (error) {
        *error = text;
    }
    return false;
}

// Overwrites just the limits that are present and leaves the others at the value they came in
// with. Fields are written one by one, so after a false result some may already be changed; the
// caller therefore passes a copy.
bool readLimits(const QJsonObject& limits, ChatLimits& into)
{
    const QList<QPair<const char*, qint64*>> fields { { "maxAttachmentSize", &into.maxAttachmentSize },
        { "maxChatPhotoSize", &into.maxChatPhotoSize }, { "maxGroupDescrSize", &into.maxGroupDescrSize },
        { "maxGroupSubjectSize", &into.maxGroupSubjectSize }, { "maxInvitesNumber", &into.maxInvitesNumber },
        { "maxMsgFilesNumber", &into.maxMsgFilesNumber }, { "maxMsgObjectNumber", &into.maxMsgObjectNumber },
        { "maxMsgTextSize", &into.maxMsgTextSize }, { "maxSessEventSize", &into.maxSessEventSize },
        { "maxUserChatsNumber", &into.maxUserChatsNumber }, { "msgEditPeriod", &into.msgEditPeriod } };
    for (const auto& field : fields) {
        const QJsonValue value = limits.value(QLatin1String(field.first));
        if (value.isUndefined()) {
            continue;
        }
        // A string such as "100" is refused, as is an explicit null, which is not the same as an
        // absent key. Zero is accepted.
        const std::optional<qint64> number = value.isDouble() ? ChatActions::wholeNumber(value) : std::nullopt;
        if (!number || *number < 0) {
            return false;
        }
        *field.second = *number;
    }
    return true;
}

// A value that is not a JSON string becomes an empty string here, so the number 5 must be written
// as "5" to be kept.
QMap<QString, QString> stringMap(const QJsonObject& object)
{
    QMap<QString, QString> map;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        map.insert(it.key(), it.value().toString());
    }
    return map;
}

/// Made-up message texts, the same for the same chat and number.
QString generatedBody(quint32 seed, int number)
{
    static const char* const words[] = { "meeting", "today", "draft", "review", "lunch", "plan", "numbers", "call",
        "tomorrow", "slides", "budget", "ready", "thanks", "later", "done" };
    // Each message gets a generator of its own, so its text depends on the seed and its number and
    // not on how many were made before it. The unsigned arithmetic may wrap, which is well
    // defined.
    QRandomGenerator random(seed + quint32(number) * 7919u);
    QString body;
    // Gives 2 to 11 words; the number added at the end tells apart texts that happen to draw the
    // same words.
    const int count = 2 + random.bounded(10);
    for (int i = 0; i < count; ++i) {
        body += (i ? QStringLiteral(" ") : QString()) + QLatin1String(words[random.bounded(int(std::size(words)))]);
    }
    return body + QStringLiteral(" #%1").arg(number);
}

// Reads one chat. An instance serves a single chat, because m_photo would otherwise carry over to
// the next; after a successful read the caller must collect that photo itself.
class ChatReader
{
public:
    ChatReader(ServerState& state, const QString& baseDir, QString* error)
        : m_state(state)
        , m_baseDir(baseDir)
        , m_error(error)
    {
    }

    // Fills chat and adds its message files to the shared map. The order matters: participants
    // must be known before messages, and messages before pins and read positions. On false both
    // outputs may be partly filled and are to be dropped.
    bool read(const QJsonObject& object, Chat& chat, QMap<QString, ChatFile>& files)
    {
        // Set before anything else, because members and invitations copy this date and messages
        // without a date are counted from it.
        chat.created = QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
        if (object.contains(QStringLiteral("group"))) {
            if (!readGroup(object, chat)) {
                return false;
            }
        } else {
            const QJsonArray users = object.value(QStringLiteral("users")).toArray();
            const QString a = user(users.at(0));
            // A single user makes a dialog of that account with itself. The check that follows
            // also covers an empty list, for which at(0) yields an undefined value and no user.
            const QString b = users.size() > 1 ? user(users.at(1)) : a;
            if (users.isEmpty() || users.size() > 2 || a.isEmpty() || b.isEmpty()) {
                return fail(m_error, QStringLiteral("a dialog needs one or two known users"));
            }
            chat.name = ChatStore::dialogKey(a, b);
            // Sorted, so the order in which the fixture names the two users makes no difference.
            chat.users = QStringList { qMin(a, b), qMax(a, b) };
        }
        const QStringList participants = chat.participants();
        for (const QJsonValue& value : object.value(QStringLiteral("messages")).toArray()) {
            if (!readMessage(value.toObject(), chat, files)) {
                return false;
            }
        }
        // "generate": a count, or { "count": n, "media": true } (src/Store/GeneratedChatMedia.h).
        const QJsonValue generate = object.value(QStringLiteral("generate"));
        // A plain number has no members, so its media flag below comes out false. With no count at
        // all toInt gives 0 and nothing is generated.
        const QJsonValue countValue
            = generate.isObject() ? generate.toObject().value(QStringLiteral("count")) : generate;
        const bool media = generate.toObject().value(QStringLiteral("media")).toBool(false);
        const int count = countValue.toInt(0);
        // The type test is needed because toInt also gives 0 for a string, which would otherwise
        // pass as an empty request.
        if (count < 0 || count > MaxGenerated || (!countValue.isUndefined() && !countValue.isDouble())) {
            return fail(m_error, QStringLiteral("\"generate\" takes 0 to %1 messages").arg(MaxGenerated));
        }
        GeneratedChatMedia dresser;
        const quint32 seed = quint32(qHash(chat.name));
        // Generated messages follow the written ones at one-minute steps. In a chat with none, the
        // third is dated 09:03, three minutes after the creation time.
        const QDateTime start = chat.messages.isEmpty() ? chat.created : chat.messages.last().date;
        chat.messages.reserve(chat.messages.size() + count);
        for (int i = 1; i <= count; ++i) {
            ChatMessage message;
            message.id = chat.lastId() + 1;
            // Senders take turns. With two participants message 1 comes from the second and
            // message 2 from the first.
            message.from = participants.at(i % participants.size());
            message.date = start.addSecs(i * 60);
            message.body = generatedBody(seed, i);
            if (media) {
                dresser.dress(message, i, chat, files, m_state.chat);
            }
            chat.messages.append(message);
        }
        // "datesEndNow": true moves the chat's dates so that its last message came ten minutes ago
        // (a number: that many minutes ago), keeping the gaps between them.
        const QJsonValue endNow = object.value(QStringLiteral("datesEndNow"));
        // The number 0 counts as set and puts the last message at the present moment, which is why
        // isDouble is asked besides toBool.
        if (endNow.toBool() || endNow.isDouble()) {
            const qint64 minutes = endNow.isDouble() ? qint64(endNow.toDouble()) : 10;
            const QDateTime last = chat.messages.isEmpty() ? chat.created : chat.messages.last().date;
            // If the last message is at 09:05 and the target time is 12:05 on the same day, the
            // shift is 10800 seconds and a message of 09:01 moves to 12:01.
            const qint64 shift = last.secsTo(QDateTime::currentDateTimeUtc().addSecs(-60 * minutes));
            chat.created = chat.created.addSecs(shift);
            for (ChatMessage& message : chat.messages) {
                message.date = message.date.addSecs(shift);
            }
        }
        for (const QJsonValue& pin : object.value(QStringLiteral("pins")).toArray()) {
            const qint64 id = ChatActions::messageId(pin);
            // Checked after generation, so a pin may also name a generated message.
            if (!chat.message(id)) {
                return fail(m_error, QStringLiteral("chat %1 pins an unknown message").arg(chat.name));
            }
            chat.pins.append(id);
        }
        const QJsonObject read = object.value(QStringLiteral("read")).toObject();
        for (const QString& participant : participants) {
            ChatUserState& state = chat.userStates[participant];
            state.listed = true;
            // The last match wins, so a participant starts out having read up to the newest
            // message of their own. The "read" object below can replace this.
            for (const ChatMessage& message : qAsConst(chat.messages)) {
                if (message.from == participant) {
                    state.readId = message.id;
                }
            }
            state.ackId = state.readId;
        }
        for (auto it = read.constBegin(); it != read.constEnd(); ++it) {
            const QString who = user(it.key());
            if (!chat.hasParticipant(who)) {
                return fail(m_error, QStringLiteral("chat %1 has no participant %2").arg(chat.name, it.key()));
            }
            ChatUserState& state = chat.userStates[who];
            // Clamped to the ids the chat has: in a chat whose last id is 5, an id of 9 becomes 5.
            // The acknowledged position follows the read one.
            state.readId = qBound<qint64>(0, ChatActions::messageId(it.value()), chat.lastId());
            state.ackId = state.readId;
        }
        // Invited users are not members, yet the chat is marked as listed for them too.
        for (const QString& invited : chat.invitations.keys()) {
            chat.userStates[invited].listed = true;
        }
        // The list flags a participant has set: "muted", "hidden", "pinned", each a list of users.
        const QList<QPair<const char*, bool ChatUserState::*>> flags { { "muted", &ChatUserState::muted },
            { "hidden", &ChatUserState::hidden }, { "pinned", &ChatUserState::pinned } };
        for (const auto& flag : flags) {
            for (const QJsonValue& value : object.value(QLatin1String(flag.first)).toArray()) {
                const QString who = user(value);
                if (!chat.hasParticipant(who)) {
                    return fail(m_error,
                        QStringLiteral("chat %1: %2 names no participant %3")
                            .arg(chat.name, QLatin1String(flag.first), value.toString()));
                }
                // Indexing by participant changes the state built above, so the read position
                // stays. The member pointer picks which of the three flags to set.
                chat.userStates[who].*flag.second = true;
            }
        }
        return true;
    }

private:
    // An empty result stands for an unknown user. Callers test for it and quote the name as the
    // fixture wrote it.
    QString user(const QJsonValue& value) { return ChatActions::knownUser(m_state, value.toString()); }

    // Needs chat.created to be set already. Owner, members and invitations are read in that order,
    // as an invitation is checked against the members. A photo is left in m_photo, since the file
    // map is not passed in here.
    bool readGroup(const QJsonObject& object, Chat& chat)
    {
        chat.group = true;
        chat.name = ChatActions::userName(m_state, object.value(QStringLiteral("group")).toString());
        // Without a subject the group is titled with the part of its name before the @.
        chat.subject = object.value(QStringLiteral("subject")).toString(chat.name.section(QLatin1Char('@'), 0, 0));
        chat.description = object.value(QStringLiteral("description")).toString();
        // A group may not share its name with an account.
        if (chat.name.isEmpty() || m_state.findAccount(chat.name)) {
            return fail(m_error, QStringLiteral("group %1 needs a name that is no user's").arg(chat.name));
        }
        const QString owner = user(object.value(QStringLiteral("owner")));
        if (owner.isEmpty()) {
            return fail(m_error, QStringLiteral("group %1 needs a known owner").arg(chat.name));
        }
        chat.members.insert(owner, ChatMember { QStringLiteral("owner"), chat.created });
        const QJsonObject members = object.value(QStringLiteral("members")).toObject();
        for (auto it = members.constBegin(); it != members.constEnd(); ++it) {
            const QString member = user(it.key());
            const QString role = it.value().toString(QStringLiteral("member"));
            // A role that is absent or no string counts as "member". "owner" is refused, because
            // that role comes from the "owner" key alone.
            if (member.isEmpty() || (role != QLatin1String("member") && role != QLatin1String("admin"))) {
                return fail(m_error, QStringLiteral("group %1: member %2").arg(chat.name, it.key()));
            }
            chat.members.insert(member, ChatMember { role, chat.created });
        }
        const QJsonObject invitations = object.value(QStringLiteral("invitations")).toObject();
        for (auto it = invitations.constBegin(); it != invitations.constEnd(); ++it) {
            const QString invited = user(it.key());
            const QString by = user(it.value());
            // The inviter must belong to the group already, and the invited user must not.
            if (invited.isEmpty() || !chat.members.contains(by) || chat.members.contains(invited)) {
                return fail(m_error, QStringLiteral("group %1: invitation of %2").arg(chat.name, it.key()));
            }
            chat.invitations.insert(invited, ChatInvitation { by, chat.created });
        }
        for (const QJsonValue& code : object.value(QStringLiteral("invites")).toArray()) {
            if (code.toString().isEmpty() || m_state.chat.inviteCodes.contains(code.toString())) {
                return fail(m_error, QStringLiteral("group %1: invitation link %2").arg(chat.name, code.toString()));
            }
            // Links given in the fixture are credited to the owner. The store's own index from
            // code to chat is filled later, by loadChatFixture.
            chat.inviteCodes.insert(code.toString(), owner);
        }
        chat.rights = stringMap(object.value(QStringLiteral("rights")).toObject());
        chat.params = stringMap(object.value(QStringLiteral("params")).toObject());
        if (object.contains(QStringLiteral("photo"))) {
            const QJsonObject photo = object.value(QStringLiteral("photo")).toObject();
            const std::optional<QByteArray> data = fixtureContent(photo, m_baseDir, m_error);
            if (!data) {
                return false;
            }
            // The last field is 0 because the photo belongs to no message; files sent with a
            // message carry that message's id there.
            ChatFile file { *data, photo.value(QStringLiteral("type")).toString(QStringLiteral("image/png")), chat.name,
                0 };
            chat.photoFileId = ChatActions::newFileId(m_state.chat);
            chat.photoHash = ChatActions::photoHash(*data);
            m_photo = file;
        }
        return true;
    }

    // Appends one message, but only after its sender and all its files have been accepted.
    bool readMessage(const QJsonObject& object, Chat& chat, QMap<QString, ChatFile>& files)
    {
        ChatMessage message;
        message.id = chat.lastId() + 1;
        message.from = user(object.value(QStringLiteral("from")));
        if (!chat.hasParticipant(message.from)) {
            return fail(m_error, QStringLiteral("a message of chat %1 is from no participant").arg(chat.name));
        }
        // A given date is converted to UTC. Without one, message 3 is dated three minutes after
        // the chat was created.
        message.date = object.contains(QStringLiteral("date"))
            ? QDateTime::fromString(object.value(QStringLiteral("date")).toString(), Qt::ISODate).toUTC()
            : chat.created.addSecs(message.id * 60);
        message.body = object.value(QStringLiteral("body")).toString();
        message.replyId = ChatActions::messageId(object.value(QStringLiteral("replyID")));
        message.objects = object.value(QStringLiteral("objects")).toArray();
        message.serviceOperation = object.value(QStringLiteral("serviceOperation")).toObject();
        message.senderMsgId = object.value(QStringLiteral("senderMsgID")).toString();
        for (const QJsonValue& value : object.value(QStringLiteral("files")).toArray()) {
            const QJsonObject file = value.toObject();
            const std::optional<QByteArray> data = fixtureContent(file, m_baseDir, m_error);
            if (!data) {
                return false;
            }
            const QString name = file.value(QStringLiteral("name")).toString();
            // An explicit type wins; otherwise it is derived from the file name.
            const QString type
                = file.value(QStringLiteral("type")).toString(QString::fromLatin1(contentTypeForName(name)));
            const QString fileId = ChatActions::newFileId(m_state.chat);
            // The content goes into the file map and the message keeps only a description. The
            // shared file id links the two, so both must use the same one.
            files.insert(fileId, ChatFile { *data, type, chat.name, message.id });
            QJsonObject described { { QStringLiteral("name"), name }, { QStringLiteral("size"), data->size() },
                { QStringLiteral("fileID"), fileId }, { QStringLiteral("type"), type } };
            // These optional properties are copied unchanged, and only when present, so that a
            // missing width does not turn up as null.
            for (const char* key : { "width", "height", "thumbnail", "thumbnailType", "attr" }) {
                if (file.contains(QLatin1String(key))) {
                    described.insert(QLatin1String(key), file.value(QLatin1String(key)));
                }
            }
            message.files.append(described);
        }
        chat.messages.append(message);
        return true;
    }

public:
    // Public so that loadChatFixture can store it under the chat's photoFileId. It stays empty for
    // a dialog or a group without a photo.
    std::optional<ChatFile> m_photo;

private:
    ServerState& m_state;
    QString m_baseDir;
    // May be null; fail() checks before writing.
    QString* m_error;
};

} // namespace

// Expects the accounts to be in the state already, since users are looked up there. Chats refer to
// their files by id, so both maps must reach the store together.
bool loadChatFixture(
    const QJsonObject& service, const QJsonArray& chats, const QString& baseDir, ServerState& state, QString* error)
{
    ChatStore& store = state.chat;
    // A copy, so that a bad limit leaves the store's limits untouched.
    ChatLimits limits = store.limits;
    if (!readLimits(service.value(QStringLiteral("limits")).toObject(), limits)) {
        return fail(error, QStringLiteral("the chat service's limits must be numbers of 0 or more"));
    }
    QMap<QString, Chat> read;
    QMap<QString, ChatFile> files;
    for (const QJsonValue& value : chats) {
        Chat chat;
        ChatReader reader(state, baseDir, error);
        if (!reader.read(value.toObject(), chat, files)) {
            return false;
        }
        // Names are compared after reading, because a dialog's name is worked out from its users.
        if (read.contains(chat.name)) {
            return fail(error, QStringLiteral("two chats are named %1").arg(chat.name));
        }
        if (reader.m_photo) {
            files.insert(chat.photoFileId, *reader.m_photo);
        }
        read.insert(chat.name, chat);
    }
    store.limits = limits;
    // Settings the service leaves out keep the value the store has.
    store.version = service.value(QStringLiteral("version")).toString(store.version);
    store.conferencesAvailable = service.value(QStringLiteral("conferences")).toBool(store.conferencesAvailable);
    const QJsonObject defaults = service.value(QStringLiteral("defaultPrefs")).toObject();
    for (auto it = defaults.constBegin(); it != defaults.constEnd(); ++it) {
        store.defaultPrefs.insert(it.key(), it.value().toString());
    }
    const QJsonObject userPrefs = service.value(QStringLiteral("userPrefs")).toObject();
    for (auto it = userPrefs.constBegin(); it != userPrefs.constEnd(); ++it) {
        const QString user = ChatActions::knownUser(state, it.key());
        if (user.isEmpty()) {
            return fail(error, QStringLiteral("chat preferences of an unknown user %1").arg(it.key()));
        }
        // Merges into the user's preferences: keys given here replace the old values and the
        // others remain.
        store.userPrefs[user].insert(stringMap(it.value().toObject()));
    }
    for (auto it = read.cbegin(); it != read.cend(); ++it) {
        // A chat of the same name already in the store is replaced.
        store.chats.insert(it.key(), it.value());
        for (auto code = it->inviteCodes.cbegin(); code != it->inviteCodes.cend(); ++code) {
            // Maps each link code to its chat's name; readGroup consults this index to refuse
            // codes that are taken.
            store.inviteCodes.insert(code.key(), it.key());
        }
    }
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        store.files.insert(it.key(), it.value());
    }
    return true;
}

} // namespace XimssTest
