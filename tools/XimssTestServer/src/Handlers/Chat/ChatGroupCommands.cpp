// Groups: creation, members and roles, settings, rights and parameters, the photo, invitation
// links and invitations.

#include "Handlers/Chat/ChatActions.h"
#include "Handlers/Chat/ChatCall.h"
#include "Handlers/Chat/ChatJson.h"
#include "XimssTestServer/ServerState.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QVersionNumber>

namespace XimssTest {

namespace {

/// The most users one "createGroup" names.
constexpr int MaxUsersPerGroupCreation = 200;

// The user's own value wins, even an empty one. A key found in neither map gives an empty string,
// which invite() treats as not allowed.
QString effectivePref(const ChatStore& store, const QString& user, const QString& key)
{
    const QMap<QString, QString> own = store.userPrefs.value(user);
    return own.contains(key) ? own.value(key) : store.defaultPrefs.value(key);
}

// The common part of the service messages about joining, adding, leaving and removal. The real
// name is looked up at the moment the operation is built.
QJsonObject userOperation(ServerState& state, const QString& type, const QString& user)
{
    return QJsonObject { { QStringLiteral("type"), type }, { QStringLiteral("userName"), user },
        { QStringLiteral("realName"), ChatJson::realName(state, user) } };
}

// Sends the count as it stands now, so the members map has to be changed before this call.
void membersChanged(ChatCall& call, const Chat& chat)
{
    ChatActions::chatUpdated(call.state(), call.outbox(), chat, chat.participants(),
        QJsonObject { { QStringLiteral("nMembers"), chat.members.size() } });
}

// Draws 16 characters from an alphabet of 57 that leaves out I, O, l, 0 and 1, which are easily
// mistaken for one another. Uniqueness is not checked here; addGroupInvite() draws again when the
// code is taken.
QString newInviteCode()
{
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString code;
    for (int i = 0; i < 16; ++i) {
        // sizeof counts the closing zero byte, 58 in all, so bounded(57) gives indexes 0 to 56 and
        // the terminator is not picked.
        code += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(int(sizeof(alphabet) - 1))]);
    }
    return code;
}

namespace ChatGroups {

/// The user becomes a member (joining by itself when @p joined, else added by @p actor).
void addMember(
    ServerState& state, ChatOutbox& outbox, Chat& chat, const QString& user, const QString& actor, bool joined)
{
    // The new member starts with the default role of ChatMember; setParticipantRole() changes it
    // later. Callers make sure that the user is not a member yet, since insert() would replace the
    // existing entry together with its role.
    ChatMember member;
    member.joined = QDateTime::currentDateTimeUtc();
    chat.members.insert(user, member);
    // A user who joins through a link may still have an open invitation. It ends here, so that
    // nobody is both invited and a member.
    chat.invitations.remove(user);
    ChatUserState& own = chat.userStates[user];
    // Has to be computed before postService() adds a message. With history allowed, reading starts
    // at id 1; otherwise, with a last id of 41, it starts at 42, which hides the older messages
    // but not the line about the joining.
    own.firstVisibleId = ChatJson::allowed(chat, QStringLiteral("showPrevHistory"), true) ? 1 : chat.lastId() + 1;
    // An invited user already has the chat in the list. Clearing the mark lets list() present it
    // again, now as a member's chat.
    own.listed = false;
    ChatActions::list(state, outbox, chat, user);
    ChatActions::postService(state, outbox, chat, joined ? user : actor,
        userOperation(state, joined ? QStringLiteral("userJoined") : QStringLiteral("userAdded"), user));
    ChatActions::chatUpdated(
        state, outbox, chat, chat.participants(), QJsonObject { { QStringLiteral("nMembers"), chat.members.size() } });
}

/// Adds the user at once when the user's "addToGroupDirectly" allows it; otherwise invites it.
void invite(ServerState& state, ChatOutbox& outbox, Chat& chat, const QString& user, const QString& actor)
{
    if (effectivePref(state.chat, user, QStringLiteral("addToGroupDirectly")) == QLatin1String("allow")) {
        addMember(state, outbox, chat, user, actor, false);
        return;
    }
    // The user is now in the invitations but not in the members, so no service message is posted
    // and the member count stays as it was. The chat is listed for the user all the same, so that
    // the invitation can be seen and answered with acceptInvitation() or declineInvitation().
    chat.invitations.insert(user, ChatInvitation { actor, QDateTime::currentDateTimeUtc() });
    chat.userStates[user].listed = false;
    ChatActions::list(state, outbox, chat, user);
}

} // namespace ChatGroups

// Checks everything before changing anything, so a failed command leaves no half-made group
// behind. Then it stores the group with the sender as owner, posts the first message and invites
// the others one by one.
void createGroup(ChatCall& call)
{
    const ChatLimits& limits = call.store().limits;
    const QString subject = call.text(QStringLiteral("subject")).trimmed();
    const QString description = call.text(QStringLiteral("description"));
    const QJsonArray users = call.body().value(QStringLiteral("users")).toArray();
    if (subject.isEmpty() || subject.size() > limits.maxGroupSubjectSize) {
        call.fail(QStringLiteral("illegal subject"));
        return;
    }
    if (description.size() > limits.maxGroupDescrSize) {
        call.fail(QStringLiteral("description is too long"));
        return;
    }
    // This counts the raw array, before the sender and repeated names are dropped below.
    if (users.size() > MaxUsersPerGroupCreation) {
        call.fail(QStringLiteral("too many users"));
        return;
    }
    if (ChatActions::listedChats(call.state(), call.user()) >= limits.maxUserChatsNumber) {
        call.fail(QStringLiteral("too many chats"));
        return;
    }
    QStringList invited;
    // One unknown name fails the whole command. The sender's own name and repeats are skipped
    // without an error: when bob names "ann", "ann" with the server's domain, and "bob", only ann
    // is invited, because knownUser() brings both spellings to one name.
    for (const QJsonValue& value : users) {
        const QString user = ChatActions::knownUser(call.state(), value.toString());
        if (user.isEmpty()) {
            call.fail(QStringLiteral("user not found"));
            return;
        }
        if (user != call.user() && !invited.contains(user)) {
            invited.append(user);
        }
    }
    ChatStore& store = call.store();
    QString name;
    // The counter moves on even when a name is taken, so if group-7 exists the next pass tries
    // group-8. Accounts are checked too, since find() looks for a group first and would hide the
    // dialog with a user of the same name.
    do {
        name = QStringLiteral("group-%1@%2").arg(store.nextGroupNumber++).arg(call.state().domain);
    } while (store.chats.contains(name) || call.state().findAccount(name));
    Chat group;
    group.name = name;
    group.group = true;
    group.subject = subject;
    group.description = description;
    group.created = QDateTime::currentDateTimeUtc();
    group.members.insert(call.user(), ChatMember { QStringLiteral("owner"), group.created });
    // The store holds a copy of the local group, so all further work goes through the reference to
    // the stored chat; changes to the local one would be lost.
    Chat& chat = store.chats.insert(name, group).value();
    // The owner's listing and the "groupCreated" message come before the invitations, so that this
    // message opens the group and any "userAdded" lines follow it.
    ChatActions::list(call.state(), call.outbox(), chat, call.user());
    ChatActions::postService(call.state(), call.outbox(), chat, call.user(),
        QJsonObject {
            { QStringLiteral("type"), QStringLiteral("groupCreated") }, { QStringLiteral("subject"), subject } });
    for (const QString& user : qAsConst(invited)) {
        ChatGroups::invite(call.state(), call.outbox(), chat, user, call.user());
    }
    call.reply(QStringLiteral("chatName"), QJsonObject { { QStringLiteral("chatName"), name } });
}

// Refuses dialogs. When call.chat() gives null, its own error is left in place.
Chat* group(ChatCall& call)
{
    Chat* chat = call.chat();
    if (chat && !chat->group) {
        call.fail(QStringLiteral("not a group"));
        return nullptr;
    }
    return chat;
}

/// The group, when the sender may do what @p right names in it.
Chat* groupAllowing(ChatCall& call, const QString& right)
{
    Chat* chat = group(call);
    if (chat && !call.may(*chat, right)) {
        call.fail(QStringLiteral("not permitted"));
        return nullptr;
    }
    return chat;
}

// Whether the user is added at once or only invited is decided in invite().
void addUserToGroup(ChatCall& call)
{
    Chat* chat = groupAllowing(call, QStringLiteral("inviteUsers"));
    if (!chat) {
        return;
    }
    const QString user = ChatActions::knownUser(call.state(), call.text(QStringLiteral("userName")));
    if (user.isEmpty()) {
        call.fail(QStringLiteral("user not found"));
        return;
    }
    // An open invitation counts as being in the group, so a second command cannot overwrite who
    // invited the user and when.
    if (chat->members.contains(user) || chat->invitations.contains(user)) {
        call.fail(QStringLiteral("user is already in the group"));
        return;
    }
    ChatGroups::invite(call.state(), call.outbox(), *chat, user, call.user());
}

void removeUserFromGroup(ChatCall& call)
{
    Chat* chat = group(call);
    if (!chat) {
        return;
    }
    // userName() only completes the name and does not ask for an account, so membership alone
    // decides below.
    const QString user = ChatActions::userName(call.state(), call.text(QStringLiteral("userName")));
    if (!chat->members.contains(user)) {
        call.fail(QStringLiteral("user is not a member"));
        return;
    }
    const QString role = chat->members.value(user).role;
    const QString ownRole = chat->members.value(call.user()).role;
    const bool self = user == call.user();
    // The owner cannot be removed, not even by itself, so ownership has to be handed over with
    // setParticipantRole() first. Any other member may leave. Removing somebody else takes an
    // admin, and removing an admin takes the owner: an admin who names another admin is refused.
    if (role == QLatin1String("owner")
        || (!self && (!call.isAdmin(*chat) || (role == QLatin1String("admin") && ownRole != QLatin1String("owner"))))) {
        call.fail(QStringLiteral("not permitted"));
        return;
    }
    QJsonObject operation
        = userOperation(call.state(), self ? QStringLiteral("userLeft") : QStringLiteral("userRemoved"), user);
    if (self) {
        // Leaving comes first and the message second. post() lists the chat for every participant,
        // so a user still among the members would get the chat back after unlist().
        chat->members.remove(user);
        ChatActions::unlist(call.state(), call.outbox(), *chat, user);
        ChatActions::postService(call.state(), call.outbox(), *chat, call.user(), operation);
    } else {
        // A removed member keeps the chat and reads in it that they were removed; they get
        // nothing of it after that line.
        operation.insert(QStringLiteral("removedBy"), call.user());
        ChatActions::postService(call.state(), call.outbox(), *chat, call.user(), operation);
        chat->members.remove(user);
    }
    membersChanged(call, *chat);
}

void setParticipantRole(ChatCall& call)
{
    Chat* chat = group(call);
    if (!chat) {
        return;
    }
    const QString user = ChatActions::userName(call.state(), call.text(QStringLiteral("userName")));
    const QString role = call.text(QStringLiteral("role"));
    if (role != QLatin1String("member") && role != QLatin1String("admin") && role != QLatin1String("owner")) {
        call.fail(QStringLiteral("unknown role"));
        return;
    }
    // Only the owner changes roles, and not its own; otherwise it could step down and leave the
    // group without an owner.
    if (chat->members.value(call.user()).role != QLatin1String("owner") || user == call.user()) {
        call.fail(QStringLiteral("not permitted"));
        return;
    }
    // Needed before the write below, because operator[] would create a member entry for a user who
    // is not in the group.
    if (!chat->members.contains(user)) {
        call.fail(QStringLiteral("user is not a member"));
        return;
    }
    chat->members[user].role = role;
    QStringList told { user };
    if (role == QLatin1String("owner")) {
        // There is one owner: the old one becomes an admin.
        chat->members[call.user()].role = QStringLiteral("admin");
        told.append(call.user());
    }
    // Only users whose role was set are told, each with its own: when ann hands the group over to
    // bob, bob gets "owner" and ann gets "admin".
    for (const QString& each : qAsConst(told)) {
        ChatActions::chatUpdated(call.state(), call.outbox(), *chat, { each },
            QJsonObject { { QStringLiteral("role"), chat->members.value(each).role } });
    }
}

// Open to each member, whatever the role. Invited users who have not accepted yet are not in this
// answer but in that of getSettings().
void getGroupMembers(ChatCall& call)
{
    Chat* chat = group(call);
    if (!chat) {
        return;
    }
    QJsonObject members;
    for (auto it = chat->members.cbegin(); it != chat->members.cend(); ++it) {
        members.insert(it.key(),
            QJsonObject { { QStringLiteral("realName"), ChatJson::realName(call.state(), it.key()) },
                { QStringLiteral("role"), it->role }, { QStringLiteral("tJoined"), ChatJson::date(it->joined) } });
    }
    call.reply(QStringLiteral("members"), QJsonObject { { QStringLiteral("members"), members } });
}

// Reading needs only a group the sender takes part in, while updateSettings() needs an admin.
void getSettings(ChatCall& call)
{
    Chat* chat = group(call);
    if (!chat) {
        return;
    }
    QJsonObject invites;
    for (auto it = chat->inviteCodes.cbegin(); it != chat->inviteCodes.cend(); ++it) {
        // The code at the end of the link is what resolveGroupInvite() and joinGroup() take as
        // "inviteID". QString() makes the sum a plain string even where + is set to give Qt's
        // string builder type.
        invites.insert(it.key(),
            QJsonObject { { QStringLiteral("link"),
                QString(call.state().baseUrl + QStringLiteral("/sys/imserver.wtlx?join=") + it.key()) } });
    }
    QJsonObject invited;
    for (auto it = chat->invitations.cbegin(); it != chat->invitations.cend(); ++it) {
        invited.insert(it.key(),
            QJsonObject { { QStringLiteral("byUserName"), it->by },
                { QStringLiteral("byRealName"), ChatJson::realName(call.state(), it->by) },
                { QStringLiteral("realName"), ChatJson::realName(call.state(), it.key()) },
                { QStringLiteral("tInvited"), ChatJson::date(it->invited) } });
    }
    call.reply(QStringLiteral("settings"),
        QJsonObject { { QStringLiteral("settings"),
            QJsonObject { { QStringLiteral("chatName"), chat->name }, { QStringLiteral("subject"), chat->subject },
                { QStringLiteral("description"), chat->description }, { QStringLiteral("invites"), invites },
                { QStringLiteral("invitedUsers"), invited } } } });
}

void updateSettings(ChatCall& call)
{
    Chat* chat = call.groupAsAdmin();
    if (!chat) {
        return;
    }
    // The settings are replaced as a whole, not merged: a missing subject fails the command, and a
    // missing description reads as empty and clears the old one.
    const QJsonObject settings = call.body().value(QStringLiteral("settings")).toObject();
    const QString subject = settings.value(QStringLiteral("subject")).toString().trimmed();
    const QString description = settings.value(QStringLiteral("description")).toString();
    const ChatLimits& limits = call.store().limits;
    if (subject.isEmpty() || subject.size() > limits.maxGroupSubjectSize) {
        call.fail(QStringLiteral("illegal subject"));
        return;
    }
    if (description.size() > limits.maxGroupDescrSize) {
        call.fail(QStringLiteral("description is too long"));
        return;
    }
    const QString oldSubject = chat->subject;
    chat->subject = subject;
    chat->description = description;
    // The subject is compared after trimming, so added outer spaces do not count as a change. A
    // new description alone is stored without an event; clients read it with getSettings().
    if (subject != oldSubject) {
        ChatActions::chatUpdated(call.state(), call.outbox(), *chat, chat->participants(),
            QJsonObject { { QStringLiteral("subject"), subject } });
        ChatActions::postService(call.state(), call.outbox(), *chat, call.user(),
            QJsonObject { { QStringLiteral("type"), QStringLiteral("subjectChanged") },
                { QStringLiteral("subject"), subject }, { QStringLiteral("oldSubject"), oldSubject } });
    }
}

/// "groupRights" and "groupParams": the group's custom values and the defaults.
void getCustoms(ChatCall& call, bool parameters)
{
    Chat* chat = group(call);
    if (!chat) {
        return;
    }
    // "custom" holds only the words somebody has set, while "default" covers the whole word list,
    // so a client can take the custom value where there is one and the default otherwise.
    QJsonObject custom;
    QJsonObject defaults;
    const QMap<QString, QString>& values = parameters ? chat->params : chat->rights;
    for (const QString& word : parameters ? ChatJson::paramWords() : ChatJson::rightWords()) {
        if (values.contains(word)) {
            custom.insert(word, values.value(word));
        }
        // Everything is allowed by default except the parameter "guestMembers".
        defaults.insert(word,
            parameters && word == QLatin1String("guestMembers") ? QStringLiteral("prohibit") : QStringLiteral("allow"));
    }
    call.reply(parameters ? QStringLiteral("groupParams") : QStringLiteral("groupRights"),
        QJsonObject { { QStringLiteral("custom"), custom }, { QStringLiteral("default"), defaults } });
}

void updateCustoms(ChatCall& call, bool parameters)
{
    Chat* chat = call.groupAsAdmin();
    if (!chat) {
        return;
    }
    const QJsonObject changes
        = call.body().value(parameters ? QStringLiteral("params") : QStringLiteral("rights")).toObject();
    const QStringList& words = parameters ? ChatJson::paramWords() : ChatJson::rightWords();
    if (changes.isEmpty()) {
        call.fail(QStringLiteral("nothing to change"));
        return;
    }
    // This first pass only checks, so one bad entry leaves the group as it was: an unknown word
    // "x" fails the command with "illegal x", and no valid word beside it is stored. A value that
    // is not a string reads as empty and fails too.
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it) {
        const QString value = it.value().toString();
        if (!words.contains(it.key()) || (value != QLatin1String("allow") && value != QLatin1String("prohibit"))) {
            call.fail(QStringLiteral("illegal %1").arg(it.key()));
            return;
        }
    }
    // Words that are not named keep their values. Setting a word to its default still leaves an
    // entry, so getCustoms() goes on reporting it as custom.
    QMap<QString, QString>& values = parameters ? chat->params : chat->rights;
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it) {
        values.insert(it.key(), it.value().toString());
    }
    // Built after the new values are stored, because both forms are worked out from the chat
    // itself. For parameters the event reports only whether forwarding is prohibited, whichever
    // parameter was changed.
    const QJsonObject fields = parameters
        ? QJsonObject { { QStringLiteral("fwdProhibited"),
            !ChatJson::allowed(*chat, QStringLiteral("messageForwarding"), true) } }
        : QJsonObject { { QStringLiteral("restrictions"), ChatJson::restrictions(*chat) } };
    ChatActions::chatUpdated(call.state(), call.outbox(), *chat, chat->participants(), fields);
}

// The command table holds plain functions that take one ChatCall, so this wrapper and the next
// three each fix the flag that picks rights or parameters.
void getGroupRights(ChatCall& call)
{
    getCustoms(call, false);
}

void getGroupParams(ChatCall& call)
{
    getCustoms(call, true);
}

void updateGroupRights(ChatCall& call)
{
    updateCustoms(call, false);
}

void updateGroupParams(ChatCall& call)
{
    updateCustoms(call, true);
}

// The new photo is fetched and checked before the old one is touched, so a failed command leaves
// the current photo in place.
void setChatPhoto(ChatCall& call)
{
    Chat* chat = call.groupAsAdmin();
    if (!chat) {
        return;
    }
    const bool remove = call.flag(QStringLiteral("delete"));
    ChatFile photo;
    if (!remove) {
        const Session* session = call.state().findLiveSession(call.ximssSessionId());
        const QString uploadId = call.text(QStringLiteral("uploadID"));
        // Uploads belong to the XIMSS session behind the chat session. Without a live session the
        // iterator is default-constructed, and the test below stops at !session before comparing
        // it. decltype only names the type and does not evaluate the null pointer.
        const auto upload = session ? session->uploads.constFind(uploadId) : decltype(session->uploads.constEnd())();
        if (!session || uploadId.isEmpty() || upload == session->uploads.constEnd()) {
            call.fail(QStringLiteral("upload not found"));
            return;
        }
        if (upload->size() > call.store().limits.maxChatPhotoSize) {
            call.fail(QStringLiteral("photo is too large"));
            return;
        }
        photo.data = upload->contents();
        photo.type = call.text(QStringLiteral("type"));
        photo.chat = chat->name;
    } else if (chat->photoFileId.isEmpty()) {
        // Deleting a photo that is not there succeeds, with no event and no message.
        return;
    }
    // The old file goes both on deletion and on replacement. A replacement gets a new file id
    // instead of taking over the old one.
    call.store().files.remove(chat->photoFileId);
    if (remove) {
        chat->photoFileId.clear();
        chat->photoHash.clear();
    } else {
        chat->photoFileId = ChatActions::newFileId(call.store());
        chat->photoHash = ChatActions::photoHash(photo.data);
        call.store().files.insert(chat->photoFileId, photo);
    }
    // After a deletion the hash sent here is empty, which tells the participants that there is no
    // photo.
    ChatActions::chatUpdated(call.state(), call.outbox(), *chat, chat->participants(),
        QJsonObject { { QStringLiteral("photoHash"), chat->photoHash } });
    QJsonObject operation { { QStringLiteral("type"), QStringLiteral("photoChanged") } };
    if (remove) {
        operation.insert(QStringLiteral("deleted"), true);
    }
    ChatActions::postService(call.state(), call.outbox(), *chat, call.user(), operation);
}

void addGroupInvite(ChatCall& call)
{
    Chat* chat = groupAllowing(call, QStringLiteral("inviteUsers"));
    if (!chat) {
        return;
    }
    if (chat->inviteCodes.size() >= call.store().limits.maxInvitesNumber) {
        call.fail(QStringLiteral("too many invitation links"));
        return;
    }
    QString code;
    // The code has to be unique among all groups and not just in this one, as byInviteCode() finds
    // the group by the code alone.
    do {
        code = newInviteCode();
    } while (call.store().inviteCodes.contains(code));
    // A code lives in two maps that must change together: the group's, from the code to the user
    // who made it, and the store's, from the code to the group's name.
    chat->inviteCodes.insert(code, call.user());
    call.store().inviteCodes.insert(code, chat->name);
}

void removeGroupInvite(ChatCall& call)
{
    Chat* chat = groupAllowing(call, QStringLiteral("inviteUsers"));
    if (!chat) {
        return;
    }
    const QString code = call.text(QStringLiteral("inviteID"));
    // Removing from the group's own map first shows that the code belongs to this group. A code of
    // another group is refused, and its entry in the store stays.
    if (!chat->inviteCodes.remove(code)) {
        call.fail(QStringLiteral("invitation not found"));
        return;
    }
    call.store().inviteCodes.remove(code);
}

// Asks for no membership, since the code is meant for users outside the group. An unknown code and
// a code whose group is no longer in the store fail with the same error.
Chat* byInviteCode(ChatCall& call)
{
    const QString group = call.store().inviteCodes.value(call.text(QStringLiteral("inviteID")));
    const auto chat = call.store().chats.find(group);
    if (group.isEmpty() || chat == call.store().chats.end()) {
        call.fail(QStringLiteral("invitation not found"));
        return nullptr;
    }
    return &chat.value();
}

void resolveGroupInvite(ChatCall& call)
{
    Chat* chat = byInviteCode(call);
    if (!chat) {
        return;
    }
    // mid(1) drops the first character, so "v1.0.10" is read as 1.0.10. QVersionNumber compares
    // number by number and puts that after 1.0.5, where a comparison as text would put it before.
    const bool current = QVersionNumber::fromString(call.store().version.mid(1)) >= QVersionNumber(1, 0, 5);
    if (chat->members.contains(call.user())) {
        // A member is told the group it already is in.
        call.reply(current ? QStringLiteral("inviteInfo") : QStringLiteral("chatName"),
            QJsonObject { { QStringLiteral("chatName"), chat->name } });
        return;
    }
    // A user outside the group gets the subject and the member count, but not the chat's name;
    // joinGroup() gives that.
    call.reply(QStringLiteral("inviteInfo"),
        QJsonObject { { QStringLiteral("inviteID"), call.text(QStringLiteral("inviteID")) },
            { QStringLiteral("nMembers"), chat->members.size() }, { QStringLiteral("subject"), chat->subject } });
}

void joinGroup(ChatCall& call)
{
    Chat* chat = byInviteCode(call);
    if (!chat) {
        return;
    }
    // A member who joins again just gets the name. Calling addMember() here would reset the role
    // and the joining date and post "userJoined" once more.
    if (!chat->members.contains(call.user())) {
        ChatGroups::addMember(call.state(), call.outbox(), *chat, call.user(), call.user(), true);
    }
    call.reply(QStringLiteral("chatName"), QJsonObject { { QStringLiteral("chatName"), chat->name } });
}

Chat* invitedTo(ChatCall& call)
{
    // call.chat() refuses a sender who does not take part in the chat, so this goes to find()
    // directly and checks the invitation instead. As create stays false, an unknown name does not
    // make a dialog.
    Chat* chat = ChatActions::find(call.state(), call.user(), call.text(QStringLiteral("chatName")));
    if (!chat || !chat->invitations.contains(call.user())) {
        call.fail(QStringLiteral("invitation not found"));
        return nullptr;
    }
    return chat;
}

// addMember() removes the invitation itself and posts "userJoined" in the new member's name, the
// same as for joining by a link.
void acceptInvitation(ChatCall& call)
{
    if (Chat* chat = invitedTo(call)) {
        ChatGroups::addMember(call.state(), call.outbox(), *chat, call.user(), call.user(), true);
    }
}

void declineInvitation(ChatCall& call)
{
    if (Chat* chat = invitedTo(call)) {
        // No message goes to the group, just as invite() posted none when it made the invitation.
        chat->invitations.remove(call.user());
        ChatActions::unlist(call.state(), call.outbox(), *chat, call.user());
    }
}

void revokeInvitation(ChatCall& call)
{
    // The right to invite is enough to revoke; it does not matter who made the invitation.
    Chat* chat = groupAllowing(call, QStringLiteral("inviteUsers"));
    if (!chat) {
        return;
    }
    const QString user = ChatActions::userName(call.state(), call.text(QStringLiteral("userName")));
    if (!chat->invitations.remove(user)) {
        call.fail(QStringLiteral("invitation not found"));
        return;
    }
    // Takes back the listing that invite() made, as declineInvitation() does for a user who
    // refuses.
    ChatActions::unlist(call.state(), call.outbox(), *chat, user);
}

} // namespace

// The handlers are in an unnamed namespace, so other files reach them only through this table. The
// keys are the event names that select a command, and a new handler does nothing until it is
// entered here.
void registerChatGroupCommands(ChatCommandTable& table)
{
    table.insert(QStringLiteral("createGroup"), createGroup);
    table.insert(QStringLiteral("addUserToGroup"), addUserToGroup);
    table.insert(QStringLiteral("removeUserFromGroup"), removeUserFromGroup);
    table.insert(QStringLiteral("setParticipantRole"), setParticipantRole);
    table.insert(QStringLiteral("getGroupMembers"), getGroupMembers);
    table.insert(QStringLiteral("getSettings"), getSettings);
    table.insert(QStringLiteral("updateSettings"), updateSettings);
    table.insert(QStringLiteral("getGroupRights"), getGroupRights);
    table.insert(QStringLiteral("updateGroupRights"), updateGroupRights);
    table.insert(QStringLiteral("getGroupParams"), getGroupParams);
    table.insert(QStringLiteral("updateGroupParams"), updateGroupParams);
    table.insert(QStringLiteral("setChatPhoto"), setChatPhoto);
    table.insert(QStringLiteral("addGroupInvite"), addGroupInvite);
    table.insert(QStringLiteral("removeGroupInvite"), removeGroupInvite);
    table.insert(QStringLiteral("resolveGroupInvite"), resolveGroupInvite);
    table.insert(QStringLiteral("joinGroup"), joinGroup);
    table.insert(QStringLiteral("acceptInvitation"), acceptInvitation);
    table.insert(QStringLiteral("declineInvitation"), declineInvitation);
    table.insert(QStringLiteral("revokeInvitation"), revokeInvitation);
}

} // namespace XimssTest
