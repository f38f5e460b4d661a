// The event and reply readers of FromJsonParser.

#include "ChatV2/FromJsonParser.h"

#include "ChatV2/ChatType.h"
#include "ChatV2/FromJsonParser_p.h"
#include "ChatV2/JsonHelpers.h"

#include <QJsonArray>

#include <algorithm>

namespace ChatV2 {

using namespace JsonRead;

namespace {

/// Every member of @p object with its value as text (non-text values read as empty text).
QMap<QString, QString> textMap(const QJsonObject& object)
{
    // Keys are kept even when their value is no text, so {"a": 5} gives "a" with empty text, and a
    // caller can still tell it from a key that was not sent.
    QMap<QString, QString> result;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        result.insert(it.key(), it.value().toString());
    }
    return result;
}

/// The first element of an id array, or @p defaultValue for an empty or missing one.
qint64 firstId(const QJsonValue& value, qint64 defaultValue)
{
    // toArray() gives an empty array for a missing key, null or a bare number, so these share the
    // default with []. From [17, 18] the result is 17, and from a plain 17 it is the default.
    const QJsonArray array = value.toArray();
    return array.isEmpty() ? defaultValue : JsonHelpers::toQInt64(array.first(), defaultValue);
}

/// Only arrays count here; each element an id with default 0, sorted ascending.
MessageIds sortedIds(const QJsonValue& value)
{
    MessageIds result;
    // A lone id outside an array is not taken as a list of one.
    if (!value.isArray()) {
        return result;
    }
    const QJsonArray array = value.toArray();
    result.reserve(array.size());
    for (const QJsonValue& element : array) {
        result.append(JsonHelpers::toQInt64(element, 0));
    }
    // The ascending order promised by ChatData is made here and does not depend on the server.
    // Duplicates stay: [9, 3, 3] becomes [3, 3, 9].
    std::sort(result.begin(), result.end());
    return result;
}

} // namespace

// The chat's own fields lie in the same object as "lastMsg" and the id lists, so one object is
// passed to the ChatInfo reader and then searched for the rest.
template <>
ChatData FromJsonParser::fromJson<ChatData>(const QJsonObject& object) const
{
    ChatData result;
    result.chat = fromJson<ChatInfo>(object);
    // Without a last message the record's default Message stays and the message reader does not
    // run.
    const auto last = object.constFind(QLatin1String("lastMsg"));
    if (last != object.constEnd()) {
        result.lastMessage = fromJson<Message>(last.value().toObject());
    }
    result.hiddenMessageIds = sortedIds(object.value(QLatin1String("hiddenMsgs")));
    result.deletedMessageIds = sortedIds(object.value(QLatin1String("deletedMsgs")));
    const QJsonValue edited = object.value(QLatin1String("editedMsgs"));
    if (edited.isArray()) {
        for (const QJsonValue& element : edited.toArray()) {
            const QJsonObject entry = element.toObject();
            // The map holds one date per id, so when an id occurs twice the later entry replaces
            // the earlier one.
            result.editedMessages.insert(int64(entry, QLatin1String("msgID")), date(entry, QLatin1String("editDate")));
        }
    }
    return result;
}

// Both texts are empty when missing, and on that rest hasError() and isNull() of the event: a
// reply with only an id counts as success, and an empty object as null.
template <>
ResponseEvent FromJsonParser::fromJson<ResponseEvent>(const QJsonObject& object) const
{
    ResponseEvent result;
    result.setId(text(object, QLatin1String("id")));
    result.setError(text(object, QLatin1String("error")));
    return result;
}

// Each element is a full chat object; one that is no object still takes its place in the list as a
// record read from an empty object.
template <>
ChatListEvent FromJsonParser::fromJson<ChatListEvent>(const QJsonObject& object) const
{
    ChatListEvent result;
    result.setId(text(object, QLatin1String("id")));
    QList<ChatData> data;
    JsonHelpers::readArray(object.value(QLatin1String("data")), data,
        [this](const QJsonValue& element) { return fromJson<ChatData>(element.toObject()); });
    result.setData(data);
    return result;
}

template <>
ChatInfoEvent FromJsonParser::fromJson<ChatInfoEvent>(const QJsonObject& object) const
{
    ChatInfoEvent result;
    result.setId(text(object, QLatin1String("id")));
    // The chat lies one level down, under "info", while the id stays at the top. A missing "info"
    // gives a ChatData read from an empty object.
    result.setData(fromJson<ChatData>(object.value(QLatin1String("info")).toObject()));
    return result;
}

template <>
ChatNameEvent FromJsonParser::fromJson<ChatNameEvent>(const QJsonObject& object) const
{
    ChatNameEvent result;
    result.setId(text(object, QLatin1String("id")));
    // The name is completed like those of the chat list, so it can be compared with them directly.
    result.setName(appendDomain(text(object, QLatin1String("chatName"))));
    return result;
}

template <>
MessagesEvent FromJsonParser::fromJson<MessagesEvent>(const QJsonObject& object) const
{
    MessagesEvent result;
    // The id is read as a number here, unlike the text ids of the other replies in this file; -1
    // marks a reply whose id is missing.
    result.setId(int64(object, QLatin1String("id"), -1));
    QList<Message> messages;
    JsonHelpers::readArray(object.value(QLatin1String("messages")), messages,
        [this](const QJsonValue& element) { return fromJson<Message>(element.toObject()); });
    // The reply has no chat name of its own, so it is taken from the first message, where it is
    // already completed. A reply without messages leaves the name empty, and only the id then
    // tells what it answers.
    result.setChatName(messages.isEmpty() ? QString() : messages.first().chatName);
    result.setMessages(messages);
    return result;
}

template <>
SettingsEvent FromJsonParser::fromJson<SettingsEvent>(const QJsonObject& object) const
{
    SettingsEvent result;
    result.setId(text(object, QLatin1String("id")));
    // The chat name is inside "settings" and not beside the id, so the same inner object serves
    // both the name and the settings reader.
    const QJsonObject settings = object.value(QLatin1String("settings")).toObject();
    result.setChatName(appendDomain(text(settings, QLatin1String("chatName"))));
    result.setSettings(fromJson<Settings>(settings));
    return result;
}

// The user's values and the server's defaults are kept apart and not merged; a key missing from
// "custom" is simply not in that map, and choosing the default for it is left to the user of the
// event.
template <>
PrefsEvent FromJsonParser::fromJson<PrefsEvent>(const QJsonObject& object) const
{
    PrefsEvent result;
    result.setId(text(object, QLatin1String("id")));
    Prefs prefs;
    prefs.custom = textMap(object.value(QLatin1String("custom")).toObject());
    prefs.defaults = textMap(object.value(QLatin1String("default")).toObject());
    result.setPrefs(prefs);
    return result;
}

namespace {

/// Reads the objects "custom" and "default" of a rights or parameters reply for each of @p keys.
template <typename Event, typename Key, typename SetCustom, typename SetDefault>
Event readAllowTable(const QJsonObject& object, const QList<Key>& keys, SetCustom setCustom, SetDefault setDefault)
{
    // Rights and parameters replies have the same layout and differ only in key type and setters.
    // The setters come in as member function pointers, so one loop fills both kinds of event.
    Event result;
    result.setId(object.value(QLatin1String("id")).toString());
    const QJsonObject custom = object.value(QLatin1String("custom")).toObject();
    const QJsonObject defaults = object.value(QLatin1String("default")).toObject();
    // The loop runs over the known keys and not over the JSON: unknown words from the server are
    // ignored, and a key missing from either object is still set there, with empty text.
    for (const Key key : keys) {
        const QString word = GroupRightHelper::toString(key);
        (result.*setDefault)(key, defaults.value(word).toString());
        (result.*setCustom)(key, custom.value(word).toString());
    }
    return result;
}

} // namespace

// The event type is given explicitly because it appears only as the return type; the key and
// setter types are deduced from the arguments. A new right has to be in allRights() to be read
// here.
template <>
GroupRightsEvent FromJsonParser::fromJson<GroupRightsEvent>(const QJsonObject& object) const
{
    return readAllowTable<GroupRightsEvent>(
        object, GroupRightHelper::allRights(), &GroupRightsEvent::setCustomRight, &GroupRightsEvent::setDefaultRight);
}

template <>
GroupParamsEvent FromJsonParser::fromJson<GroupParamsEvent>(const QJsonObject& object) const
{
    return readAllowTable<GroupParamsEvent>(
        object, GroupRightHelper::allParams(), &GroupParamsEvent::setCustomParam, &GroupParamsEvent::setDefaultParam);
}

// The reply groups users by state, in objects keyed by user name; the result is one flat list in
// which each atom carries its state.
template <>
MessageInfoEvent FromJsonParser::fromJson<MessageInfoEvent>(const QJsonObject& object) const
{
    MessageInfoEvent result;
    result.setId(text(object, QLatin1String("id")));
    const QJsonObject info = object.value(QLatin1String("info")).toObject();
    QList<MessageInfoAtom> atoms;
    // Appends one atom per user of a group. A missing group arrives as an empty object and adds
    // nothing.
    const auto addAll = [&](const QJsonObject& group, qint32 state) {
        for (auto it = group.constBegin(); it != group.constEnd(); ++it) {
            MessageInfoAtom atom;
            atom.state = state;
            atom.user = User(appendDomain(it.key()), text(it.value().toObject(), QLatin1String("realName")));
            atoms.append(atom);
        }
    };
    addAll(info.value(QLatin1String("ack")).toObject(), MessageInfoAtom::Delivered);
    // Read atoms follow the delivered ones. A user named in both groups gets two atoms, so "ack"
    // with anna and boris and "read" with anna gives three.
    addAll(info.value(QLatin1String("read")).toObject(), MessageInfoAtom::Read);
    result.setData(atoms);
    return result;
}

namespace {

// A template, because InviteInfo::Data and Pre105::InviteInfo are separate types that share these
// three field names. Renaming a field in one of them has to be done in the other as well.
template <typename Info>
void readInviteData(const QJsonObject& object, Info& info)
{
    info.inviteId = object.value(QLatin1String("inviteID")).toString();
    // Only a whole JSON number is taken; text or a fraction gives 0.
    info.nMembers = object.value(QLatin1String("nMembers")).toInt(0);
    info.subject = object.value(QLatin1String("subject")).toString();
}

} // namespace

// The result holds one of two things: a chat name when the reply has one, otherwise the data of
// the invitation.
template <>
InviteInfoEvent FromJsonParser::fromJson<InviteInfoEvent>(const QJsonObject& object) const
{
    InviteInfoEvent result;
    result.setId(text(object, QLatin1String("id")));
    InviteInfo info;
    const auto chatName = object.constFind(QLatin1String("chatName"));
    // The key's presence decides, even with an empty value, and it wins over invitation data sent
    // beside it, which is then not read.
    if (chatName != object.constEnd()) {
        info.result = appendDomain(chatName.value().toString());
    } else {
        InviteInfo::Data data;
        readInviteData(object, data);
        info.result = data;
    }
    result.setInviteInfo(info);
    return result;
}

// The older form has no choice to make: the invitation data is read in each case and "chatName" is
// not looked at.
template <>
Pre105::InviteInfoEvent FromJsonParser::fromJson<Pre105::InviteInfoEvent>(const QJsonObject& object) const
{
    Pre105::InviteInfoEvent result;
    result.setId(text(object, QLatin1String("id")));
    Pre105::InviteInfo info;
    readInviteData(object, info);
    result.setInviteInfo(info);
    return result;
}

template <>
MembersEvent FromJsonParser::fromJson<MembersEvent>(const QJsonObject& object) const
{
    MembersEvent result;
    result.setId(text(object, QLatin1String("id")));
    // "members" is an object keyed by user name, not an array; the Member list reader turns the
    // keys into names.
    result.setMembers(fromJson<QList<Member>>(object.value(QLatin1String("members")).toObject()));
    return result;
}

// The event is built in a single constructor call, so the limits and the error are gathered first.
template <>
SessionDataEvent FromJsonParser::fromJson<SessionDataEvent>(const QJsonObject& object) const
{
    SessionSettings limits;
    bool anyLimit = false;
    // Reads one limit and notes whether there was one at all. The test is has_value() and not the
    // number, so a field holding 0 counts as a limit given.
    const auto limit = [&](const char* key, std::optional<quint64>& field) {
        field = JsonHelpers::toUnsignedInt64(object.value(QLatin1String(key)));
        anyLimit = anyLimit || field.has_value();
    };
    limit("maxAttachmentSize", limits.maxAttachmentSize);
    limit("maxChatPhotoSize", limits.maxChatPhotoSize);
    limit("maxGroupDescrSize", limits.maxGroupDescrSize);
    limit("maxGroupSubjectSize", limits.maxGroupSubjectSize);
    limit("maxInvitesNumber", limits.maxInvitesNumber);
    limit("maxMsgFilesNumber", limits.maxMsgFilesNumber);
    limit("maxMsgObjectNumber", limits.maxMsgObjectNumber);
    limit("maxMsgTextSize", limits.maxMsgTextSize);
    limit("maxSessEventSize", limits.maxSessEventSize);
    limit("maxUserChatsNumber", limits.maxUserChatsNumber);
    limit("msgEditPeriod", limits.msgEditPeriod);
    // An optional keeps "no error key" apart from an error with empty text.
    std::optional<QString> error;
    const auto errorText = object.constFind(QLatin1String("error"));
    if (errorText != object.constEnd()) {
        error = errorText.value().toString();
    }
    // The limits are passed on only if at least one was read; with just "maxMsgTextSize" sent, the
    // settings are there and the other ten fields are empty. With none, the receiver gets nullopt
    // and not a record full of empty fields.
    return SessionDataEvent(appendDomain(text(object, QLatin1String("userName"))),
        text(object, QLatin1String("version")), flag(object, QLatin1String("confAvailable")),
        anyLimit ? std::optional<SessionSettings>(limits) : std::nullopt, error);
}

// Only the name is needed to find the chat; it is completed so that it matches the names of the
// chat list.
template <>
ChatRemovedEvent FromJsonParser::fromJson<ChatRemovedEvent>(const QJsonObject& object) const
{
    ChatRemovedEvent result;
    result.setChatName(appendDomain(text(object, QLatin1String("chatName"))));
    return result;
}

template <>
ChatAddedEvent FromJsonParser::fromJson<ChatAddedEvent>(const QJsonObject& object) const
{
    // The chat is read from the whole object and the message from its "lastMsg". There is no test
    // for presence here: without the key the message is read from an empty object.
    return ChatAddedEvent(
        fromJson<ChatInfo>(object), fromJson<Message>(object.value(QLatin1String("lastMsg")).toObject()));
}

// The event carries changes, not a whole chat: apart from the chat name, a setter is called only
// for a key that was sent. Calling one for a missing key would report a change to an empty value
// that the server did not make.
template <>
ChatUpdatedEvent FromJsonParser::fromJson<ChatUpdatedEvent>(const QJsonObject& object) const
{
    ChatUpdatedEvent result;
    result.setChatName(appendDomain(text(object, QLatin1String("chatName"))));
    const auto end = object.constEnd();
    // The callable is a template parameter, as each lambda below has a type of its own. Presence
    // is the only test, so null is applied too, as the empty value of the wanted type.
    const auto present = [&](const char* key, auto apply) {
        const auto it = object.constFind(QLatin1String(key));
        if (it != end) {
            apply(it.value());
        }
    };
    const auto id = [](const QJsonValue& value) { return JsonHelpers::toQInt64(value, 0); };
    // Here the word itself is mapped to the chat type, whereas the ChatInfo reader only asks
    // whether the key exists.
    present("type", [&](const QJsonValue& v) { result.setChatType(ChatTypeHelper::fromString(v.toString())); });
    present("subject", [&](const QJsonValue& v) { result.setSubject(v.toString()); });
    present("hidden", [&](const QJsonValue& v) { result.setHidden(v.toBool(false)); });
    present("pinned", [&](const QJsonValue& v) { result.setPinned(v.toBool(false)); });
    present("muted", [&](const QJsonValue& v) { result.setMuted(v.toBool(false)); });
    present("photoHash", [&](const QJsonValue& v) { result.setPhotoHash(v.toString()); });
    present("chatState", [&](const QJsonValue& v) { result.setChatState(fromJson<ChatState>(v.toObject())); });
    // The message ids and the counts below share the id lambda, so both are read as 64-bit values
    // that fall back to 0.
    present("clearID", [&](const QJsonValue& v) { result.setClearId(id(v)); });
    present("oldestID", [&](const QJsonValue& v) { result.setOldestId(id(v)); });
    present("chatReadID", [&](const QJsonValue& v) { result.setChatReadId(id(v)); });
    present("chatAckID", [&](const QJsonValue& v) { result.setChatAckId(id(v)); });
    present("userReadID", [&](const QJsonValue& v) { result.setUserReadId(id(v)); });
    present("userAckID", [&](const QJsonValue& v) { result.setUserAckId(id(v)); });
    present("nUnread", [&](const QJsonValue& v) { result.setNUnread(id(v)); });
    present("nMembers", [&](const QJsonValue& v) { result.setNMembers(id(v)); });
    // The whole list is replaced, so an empty array sent by the server reaches the event as an
    // empty list, while a missing key leaves the setter uncalled.
    present("pinMsgs", [&](const QJsonValue& v) { result.setPinnedMessages(ids(v, 0)); });
    present("invitation", [&](const QJsonValue& v) { result.setInvitation(fromJson<Invitation>(v.toObject())); });
    present("role", [&](const QJsonValue& v) { result.setRole(MemberRoleHelper::FromString(v.toString())); });
    present("fwdProhibited", [&](const QJsonValue& v) { result.setFwdProhibited(v.toBool(false)); });
    present("restrictions", [&](const QJsonValue& v) { result.setRestrictions(restrictions(v)); });
    present(
        "conference", [&](const QJsonValue& v) { result.setConferenceData(fromJson<ConferenceData>(v.toObject())); });
    present("nPeers", [&](const QJsonValue& v) { result.setNPeers(id(v)); });
    return result;
}

template <>
DraftUpdatedEvent FromJsonParser::fromJson<DraftUpdatedEvent>(const QJsonObject& object) const
{
    DraftUpdatedEvent result;
    result.setChatName(appendDomain(text(object, QLatin1String("chatName"))));
    // The draft is set in each case: a missing or null "draft" gives one read from an empty
    // object, with an empty body and reply id 0.
    result.setDraft(fromJson<Draft>(object.value(QLatin1String("draft")).toObject()));
    return result;
}

// The message's fields and the event's own keys lie side by side in one object, so the same object
// is read twice.
template <>
MessageEvent FromJsonParser::fromJson<MessageEvent>(const QJsonObject& object) const
{
    MessageEvent result;
    result.setMessage(fromJson<Message>(object));
    // The event keeps its own copy of the chat name, equal to the one in the message since both
    // come from the same key.
    result.setChatName(appendDomain(text(object, QLatin1String("chatName"))));
    // The sender's id of the message is text, not a number, and is set only when sent.
    const auto sender = object.constFind(QLatin1String("senderMsgID"));
    if (sender != object.constEnd()) {
        result.setSenderMessageId(sender.value().toString());
    }
    const auto unread = object.constFind(QLatin1String("nUnread"));
    if (unread != object.constEnd()) {
        // Without the key the setter is not called, so a missing count is not reported as 0 by
        // this reader; a value that is no whole number does read as 0.
        result.setUnreadCount(unread.value().toInt(0));
    }
    return result;
}

template <>
MessageUpdatedEvent FromJsonParser::fromJson<MessageUpdatedEvent>(const QJsonObject& object) const
{
    MessageUpdatedEvent result;
    result.setChatName(appendDomain(text(object, QLatin1String("chatName"))));
    // The id comes as an array, of which the first element is used; -1 stands for an empty or
    // missing one.
    result.setMessageId(firstId(object.value(QLatin1String("msgIDs")), -1));
    // An absent body and an empty one differ: {"body": ""} sets an empty text, while without the
    // key setBody() is not called.
    const auto body = object.constFind(QLatin1String("body"));
    if (body != object.constEnd()) {
        result.setBody(body.value().toString());
    }
    QList<TextObject> objects;
    JsonHelpers::readArray(object.value(QLatin1String("objects")), objects,
        [this](const QJsonValue& element) { return fromJson<TextObject>(element.toObject()); });
    // Unlike the body, objects and files are set in each case, so a missing key gives an empty
    // list just as an empty array does.
    result.setObjects(objects);
    QList<Attachment> files;
    JsonHelpers::readArray(object.value(QLatin1String("files")), files,
        [this](const QJsonValue& element) { return fromJson<Attachment>(element.toObject()); });
    result.setAttachments(files);
    result.setEditDate(date(object, QLatin1String("editDate")));
    return result;
}

template <>
MessagePinnedEvent FromJsonParser::fromJson<MessagePinnedEvent>(const QJsonObject& object) const
{
    MessagePinnedEvent result;
    result.setChatName(appendDomain(text(object, QLatin1String("chatName"))));
    result.setMessageId(firstId(object.value(QLatin1String("msgIDs")), -1));
    // One event serves both pinning and unpinning; a missing flag takes the reader's default.
    result.setPinned(flag(object, QLatin1String("pinned")));
    return result;
}

template <>
MessageRedactedEvent FromJsonParser::fromJson<MessageRedactedEvent>(const QJsonObject& object) const
{
    MessageRedactedEvent result;
    result.setChatName(appendDomain(text(object, QLatin1String("chatName"))));
    // The whole list of ids is taken here, not just the first; an element that cannot be read
    // becomes -1 and keeps its place.
    result.setMessageIds(ids(object.value(QLatin1String("msgIDs")), -1));
    return result;
}

template <>
MessageRemovedEvent FromJsonParser::fromJson<MessageRemovedEvent>(const QJsonObject& object) const
{
    MessageRemovedEvent result;
    result.setChatName(appendDomain(text(object, QLatin1String("chatName"))));
    // The flag and the ids are read independently, so an event may carry both; which one counts is
    // for the receiver to decide.
    const auto all = object.constFind(QLatin1String("removeAll"));
    if (all != object.constEnd()) {
        result.setRemoveAll(all.value().toBool(false));
    }
    result.setMessageIds(ids(object.value(QLatin1String("msgIDs")), -1));
    return result;
}

template <>
UserStatusEvent FromJsonParser::fromJson<UserStatusEvent>(const QJsonObject& object) const
{
    UserStatusEvent result;
    result.setUserName(appendDomain(text(object, QLatin1String("userName"))));
    const QString status = text(object, QLatin1String("status"));
    // "status" holds either the word "on" or the time the user was last online. The comparison is
    // exact, so another spelling is tried as a date.
    if (status == QLatin1String("on")) {
        result.setUserStatus(UserStatus(true));
    } else {
        // The service's usual date form is tried first, and ISO 8601 only if that gives no valid
        // date. When neither fits, as with an empty status, the user status is built from an
        // invalid date.
        QDateTime lastOnline = JsonHelpers::toDateTime(status);
        if (!lastOnline.isValid()) {
            // The service's other form of the last-online time.
            lastOnline = QDateTime::fromString(status, Qt::ISODateWithMs);
        }
        result.setUserStatus(UserStatus(lastOnline));
    }
    return result;
}

template <>
PrefsUpdatedEvent FromJsonParser::fromJson<PrefsUpdatedEvent>(const QJsonObject& object) const
{
    PrefsUpdatedEvent result;
    // The object has no "custom" level as the full reply does: its top-level keys are the
    // preferences, and each of them goes into the map.
    result.setPrefs(textMap(object));
    return result;
}

} // namespace ChatV2
