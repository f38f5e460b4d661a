/*
 * Turns the JSON of the chat service into the records that events are built from. A document text
 * first passes through parseObject(), and its object then goes to the fromJson instance of the
 * wanted type, which calls further instances for nested values. Completing bare names is the one
 * step here that depends on the session, and it rests on a suffix worked out in the constructor.
 * The readers are const and build their results in locals, so they can run in whatever order is
 * needed. Bad input ends in empty values rather than in an error for the caller.
 */
#include "ChatV2/FromJsonParser.h"

#include "ChatV2/FromJsonParser_p.h"
#include "ChatV2/JsonHelpers.h"
#include "Logging/Logger.h"
#include "Logging/LoggerRegistry.h"

#include <QJsonArray>
#include <QJsonParseError>

namespace ChatV2 {

using namespace JsonRead;

namespace {

/// The account's network logger, named after the session's user.
Kestrune::Logger networkLogger(const Session& session)
{
    // The logger is looked up anew for each warning: for the user name "anna" the name asked for
    // is "network-anna".
    return Kestrune::LoggerRegistry::instance()->namedOrDefault(QStringLiteral("network-%1").arg(session.userName()));
}

} // namespace

// The session is copied in, and the suffix is taken from it once; later changes to the caller's
// session object do not reach the names completed here.
FromJsonParser::FromJsonParser(const Session& session)
    : m_session(session)
{
    // A null session leaves the suffix empty, and appendDomain() takes that as the sign to leave
    // names alone.
    if (!m_session.isNull()) {
        m_domainSuffix = QLatin1Char('@') + m_session.domain();
    }
}

QString FromJsonParser::appendDomain(const QString& name) const
{
    if (m_domainSuffix.isEmpty() || name.isEmpty() || name.contains(QLatin1Char('@'))) {
        return name;
    }
    return name + m_domainSuffix;
}

QJsonObject FromJsonParser::parseObject(const QByteArray& text) const
{
    // The size is checked before the parser runs, so a refused text costs no parsing. The limit
    // itself still passes: 67108864 bytes are read, 67108865 are refused.
    if (text.size() > MaxDocumentSize) {
        KLOG_WARNING(
            networkLogger(m_session), "Chat event of {} bytes refused: more than {}", text.size(), MaxDocumentSize);
        return QJsonObject();
    }
    // Qt reports an empty text as a parse error; returning first keeps it out of the log.
    if (text.isEmpty()) {
        return QJsonObject();
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    // The warning carries only the offset and Qt's description of the error, not the text itself.
    if (error.error != QJsonParseError::NoError) {
        KLOG_WARNING(networkLogger(m_session), "Chat event does not parse at {}: {}", error.offset,
            error.errorString().toStdString());
        return QJsonObject();
    }
    // A document that is an array parses without error, yet object() gives an empty object for it,
    // and nothing is logged.
    return document.object();
}

QJsonObject FromJsonParser::parseObject(const QString& text) const
{
    // Every UTF-16 unit takes at least one UTF-8 byte: what is too long here is too long there.
    if (text.size() > MaxDocumentSize) {
        // The count logged here is in UTF-16 units, which is why the message speaks of characters
        // and not of bytes.
        KLOG_WARNING(networkLogger(m_session), "Chat event of {} characters refused: more than {}", text.size(),
            MaxDocumentSize);
        return QJsonObject();
    }
    // The byte limit is applied once more after the conversion. 40 million Cyrillic letters pass
    // the check above, but take 80 million bytes in UTF-8 and are refused by the other overload.
    return parseObject(text.toUtf8());
}

// The type word goes through TextObject's own mapping; offset and length are taken as sent, since
// the body they refer to is not at hand here.
template <>
TextObject FromJsonParser::fromJson<TextObject>(const QJsonObject& object) const
{
    TextObject result;
    result.type = TextObject::typeFromString(text(object, QLatin1String("type")));
    result.src = text(object, QLatin1String("src"));
    result.offset = int64(object, QLatin1String("offset"));
    result.length = int64(object, QLatin1String("length"));
    return result;
}

template <>
Draft FromJsonParser::fromJson<Draft>(const QJsonObject& object) const
{
    Draft result;
    result.body = text(object, QLatin1String("body"));
    // Read without a report: a draft's reply id is often absent or null.
    bool ok = false;
    // Going through QVariant accepts both a number and numeric text: 42 and "42" both give 42.
    // Absent, null or other text ends as 0 in the next line.
    const qint64 replyId = object.value(QLatin1String("replyID")).toVariant().toLongLong(&ok);
    result.replyId = ok ? replyId : 0;
    result.date = date(object, QLatin1String("date"));
    // The lambda needs the parser itself because elements are read by its member template; an
    // element that is no object reads as an empty one.
    JsonHelpers::readArray(object.value(QLatin1String("objects")), result.objects,
        [this](const QJsonValue& element) { return fromJson<TextObject>(element.toObject()); });
    return result;
}

template <>
Invitation FromJsonParser::fromJson<Invitation>(const QJsonObject& object) const
{
    Invitation result;
    // Callers pass value.toObject(), so a JSON null or a value of the wrong type also arrives as
    // an empty object and gives the default record.
    if (object.isEmpty()) {
        return result;
    }
    result.inviter.setUserName(appendDomain(text(object, QLatin1String("byUserName"))));
    result.inviter.setRealName(text(object, QLatin1String("byRealName")));
    result.invited = date(object, QLatin1String("tInvited"));
    return result;
}

template <>
ConferenceData FromJsonParser::fromJson<ConferenceData>(const QJsonObject& object) const
{
    ConferenceData result;
    // As with an invitation, null and an empty object cannot be told apart here; both give the
    // default record.
    if (object.isEmpty()) {
        return result;
    }
    result.subject = text(object, QLatin1String("subject"));
    result.started = date(object, QLatin1String("tStarted"));
    return result;
}

// The user and state word fall back to empty text when missing, but the duration falls back to
// ChatState::DefaultDuration, so a state sent without one still has a length.
template <>
ChatState FromJsonParser::fromJson<ChatState>(const QJsonObject& object) const
{
    const User user(appendDomain(text(object, QLatin1String("userName"))), text(object, QLatin1String("realName")));
    return ChatState(user, int64(object, QLatin1String("duration"), ChatState::DefaultDuration),
        StateHelper::StateFromString(text(object, QLatin1String("state"))));
}

template <>
Attachment FromJsonParser::fromJson<Attachment>(const QJsonObject& object) const
{
    Attachment result;
    result.name = text(object, QLatin1String("name"));
    result.size = int64(object, QLatin1String("size"));
    result.fileId = text(object, QLatin1String("fileID"));
    result.type = text(object, QLatin1String("type"));
    // The flag is set only for this exact word; another "attr" value or none leaves the record's
    // default.
    if (object.value(QLatin1String("attr")).toString() == QLatin1String("audioMsg")) {
        result.audioMessage = true;
    }
    const QJsonValue width = object.value(QLatin1String("width"));
    const QJsonValue height = object.value(QLatin1String("height"));
    // Both sides must be present, or the dimensions keep their default. Null counts as present,
    // and toInt(0) turns what is not a whole JSON number into 0: width 640 with height null gives
    // 640 x 0.
    if (!width.isUndefined() && !height.isUndefined()) {
        result.dimensions = QSize(width.toInt(0), height.toInt(0));
    }
    const QJsonValue thumbnail = object.value(QLatin1String("thumbnail"));
    const QJsonValue thumbnailType = object.value(QLatin1String("thumbnailType"));
    // The thumbnail data and its type are only taken together, as one is of no use without the
    // other.
    if (!thumbnail.isUndefined() && !thumbnailType.isUndefined()) {
        result.thumbnail = Thumbnail(thumbnail.toString(), thumbnailType.toString());
    }
    return result;
}

// The keys are not checked against a list: whatever the server sends is kept under its own key, so
// new attributes get through without a change here.
template <>
ServiceOperation FromJsonParser::fromJson<ServiceOperation>(const QJsonObject& object) const
{
    ServiceOperation result;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString key = it.key();
        // These two keys hold user names and need the domain. Another key that carries a user name
        // has to be added here, or its bare name is stored.
        if (key == QLatin1String("userName") || key == QLatin1String("removedBy")) {
            result.setRawAttribute(key, appendDomain(it.value().toString()));
        } else {
            // toVariant() keeps the JSON type, so a number stays a number and a flag stays a flag.
            result.setRawAttribute(key, it.value().toVariant());
        }
    }
    return result;
}

// The reader serves whole messages, last messages of chats and new message events alike. Sender,
// chat and forward names are completed; the original sender's name gets this session's domain too
// when it comes bare.
template <>
Message FromJsonParser::fromJson<Message>(const QJsonObject& object) const
{
    Message result;
    result.chatName = appendDomain(text(object, QLatin1String("chatName")));
    result.sender
        = User(appendDomain(text(object, QLatin1String("fromName"))), text(object, QLatin1String("realName")));
    result.id = int64(object, QLatin1String("msgID"));
    result.date = date(object, QLatin1String("date"));
    result.body = text(object, QLatin1String("body"));
    result.replyId = int64(object, QLatin1String("replyID"));
    // The original sender, chat and id are filled only when the key is present, so an ordinary
    // message keeps the defaults of these fields.
    const auto forward = object.constFind(QLatin1String("fwdInfo"));
    if (forward != object.constEnd()) {
        const QJsonObject info = forward.value().toObject();
        result.origFrom = User(
            appendDomain(text(info, QLatin1String("origFromName"))), text(info, QLatin1String("origFromRealName")));
        result.origChatName = appendDomain(text(info, QLatin1String("origChatName")));
        result.origMsgId = int64(info, QLatin1String("origMsgID"));
    }
    // Unlike readArray, a single object is no list here.
    const QJsonValue files = object.value(QLatin1String("files"));
    if (files.isArray()) {
        const QJsonArray array = files.toArray();
        result.files.reserve(array.size());
        for (const QJsonValue& element : array) {
            result.files.append(fromJson<Attachment>(element.toObject()));
        }
    }
    const QJsonValue objects = object.value(QLatin1String("objects"));
    if (objects.isArray()) {
        const QJsonArray array = objects.toArray();
        result.objects.reserve(array.size());
        for (const QJsonValue& element : array) {
            result.objects.append(fromJson<TextObject>(element.toObject()));
        }
    }
    // Without the key the field keeps its default, so an unedited message gets no date assigned.
    const auto editDate = object.constFind(QLatin1String("editDate"));
    if (editDate != object.constEnd()) {
        result.editDate = date(editDate.value());
    }
    result.deleted = flag(object, QLatin1String("deleted"));
    result.pinned = flag(object, QLatin1String("pinned"));
    // Presence decides: a null value still assigns an operation, one without attributes.
    const auto operation = object.constFind(QLatin1String("serviceOperation"));
    if (operation != object.constEnd()) {
        result.serviceOperation = fromJson<ServiceOperation>(operation.value().toObject());
    }
    return result;
}

// Two kinds of keys are treated differently here. Names, ids and the last activity are set in each
// case, a missing one as the reader's fallback; the keys looked up with constFind reach their
// setter only when present and otherwise leave ChatInfo's own default.
template <>
ChatInfo FromJsonParser::fromJson<ChatInfo>(const QJsonObject& object) const
{
    ChatInfo result;
    result.setChatName(appendDomain(text(object, QLatin1String("chatName"))));
    // The key's presence makes a group, whatever it holds.
    const bool group = object.contains(QLatin1String("type"));
    result.setChatType(group ? ChatType::Group : ChatType::Dialog);
    // The name shown comes from a different key for each kind: an object with "type" and "subject"
    // set to "Build" shows "Build", one without "type" shows the other person's "realName".
    result.setDisplayName(text(object, group ? QLatin1String("subject") : QLatin1String("realName")));
    const auto end = object.constEnd();
    auto it = object.constFind(QLatin1String("nUnread"));
    if (it != end) {
        result.setUnread(JsonHelpers::toQInt64(it.value(), 0));
    }
    // The iterator is reused: each test assigns the next lookup and compares it in one go. For the
    // flags, toBool(false) accepts only a JSON true, so 1 or "true" reads as false.
    if ((it = object.constFind(QLatin1String("hidden"))) != end) {
        result.setHidden(it.value().toBool(false));
    }
    if ((it = object.constFind(QLatin1String("pinned"))) != end) {
        result.setPinned(it.value().toBool(false));
    }
    if ((it = object.constFind(QLatin1String("muted"))) != end) {
        result.setMuted(it.value().toBool(false));
    }
    result.setLastActivity(date(object, QLatin1String("tLastActivity")));
    result.setChatAckId(int64(object, QLatin1String("chatAckID")));
    result.setChatReadId(int64(object, QLatin1String("chatReadID")));
    result.setUserAckId(int64(object, QLatin1String("userAckID")));
    result.setUserReadId(int64(object, QLatin1String("userReadID")));
    result.setClearId(int64(object, QLatin1String("clearID")));
    result.setOldestId(int64(object, QLatin1String("oldestID")));
    if ((it = object.constFind(QLatin1String("pinMsgs"))) != end) {
        // Elements that cannot be read as ids take the default 0 here, while the message events
        // use -1.
        result.setPinnedMessages(ids(it.value(), 0));
    }
    if ((it = object.constFind(QLatin1String("draft"))) != end) {
        result.setDraft(fromJson<Draft>(it.value().toObject()));
    }
    if ((it = object.constFind(QLatin1String("nMembers"))) != end) {
        result.setMemberCount(JsonHelpers::toQInt64(it.value(), 0));
    }
    if ((it = object.constFind(QLatin1String("photoHash"))) != end) {
        result.setPhotoHash(it.value().toString());
    }
    if ((it = object.constFind(QLatin1String("invitation"))) != end) {
        result.setInvitation(fromJson<Invitation>(it.value().toObject()));
    }
    if ((it = object.constFind(QLatin1String("role"))) != end) {
        result.setRole(MemberRoleHelper::FromString(it.value().toString()));
    }
    if ((it = object.constFind(QLatin1String("fwdProhibited"))) != end) {
        result.setForwardProhibited(it.value().toBool(false));
    }
    if ((it = object.constFind(QLatin1String("restrictions"))) != end) {
        result.setRestrictions(restrictions(it.value()));
    }
    if ((it = object.constFind(QLatin1String("conference"))) != end) {
        result.setConferenceData(fromJson<ConferenceData>(it.value().toObject()));
    }
    if ((it = object.constFind(QLatin1String("nPeers"))) != end) {
        result.setNPeers(JsonHelpers::toQInt64(it.value(), 0));
    }
    return result;
}

// The invited user's own name is not in this object but is the key it is stored under, so the list
// reader below has to fill it in.
template <>
PendingInvitation FromJsonParser::fromJson<PendingInvitation>(const QJsonObject& object) const
{
    PendingInvitation result;
    result.inviter
        = User(appendDomain(text(object, QLatin1String("byUserName"))), text(object, QLatin1String("byRealName")));
    result.user.setRealName(text(object, QLatin1String("realName")));
    result.invited = date(object, QLatin1String("tInvited"));
    return result;
}

// The object maps user names to invitations. QJsonObject iterates by sorted key, so the list
// follows the names as sent, not the order in the text.
template <>
QList<PendingInvitation> FromJsonParser::fromJson<QList<PendingInvitation>>(const QJsonObject& object) const
{
    QList<PendingInvitation> result;
    result.reserve(object.size());
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        PendingInvitation invitation = fromJson<PendingInvitation>(it.value().toObject());
        // The key is completed after the record is read, as only this loop knows it.
        invitation.user.setUserName(appendDomain(it.key()));
        result.append(invitation);
    }
    return result;
}

template <>
Settings FromJsonParser::fromJson<Settings>(const QJsonObject& object) const
{
    Settings result;
    result.subject = text(object, QLatin1String("subject"));
    result.description = text(object, QLatin1String("description"));
    result.invitedUsers = fromJson<QList<PendingInvitation>>(object.value(QLatin1String("invitedUsers")).toObject());
    const QJsonObject invites = object.value(QLatin1String("invites")).toObject();
    for (auto it = invites.constBegin(); it != invites.constEnd(); ++it) {
        // Entries that are no objects are skipped, but an object without "link" still gives an
        // entry, with its id and an empty link.
        if (!it.value().isObject()) {
            continue;
        }
        InviteLink link;
        link.setId(it.key());
        link.setLink(it.value().toObject().value(QLatin1String("link")).toString());
        result.invites.append(link);
    }
    return result;
}

// The value under each user name comes in two forms: an object with role, real name and join date,
// or just the role word.
template <>
QList<Member> FromJsonParser::fromJson<QList<Member>>(const QJsonObject& object) const
{
    QList<Member> result;
    result.reserve(object.size());
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        Member member;
        member.setUserName(appendDomain(it.key()));
        if (it.value().isObject()) {
            const QJsonObject entry = it.value().toObject();
            // The real name is set only when sent; role and join date are set in each case.
            const auto realName = entry.constFind(QLatin1String("realName"));
            if (realName != entry.constEnd()) {
                member.setRealName(realName.value().toString());
            }
            member.setRole(MemberRoleHelper::FromString(text(entry, QLatin1String("role"))));
            member.setJoined(date(entry, QLatin1String("tJoined")));
        } else {
            // In the short form the value itself is the role, and real name and join date keep
            // Member's defaults.
            member.setRole(MemberRoleHelper::FromString(it.value().toString()));
        }
        result.append(member);
    }
    return result;
}

} // namespace ChatV2
