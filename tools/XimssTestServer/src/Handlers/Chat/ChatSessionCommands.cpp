// The session's own commands: preferences, the session status, the answer to a ping, closing,
// and the conference fields of a chat.

#include "Handlers/Chat/ChatActions.h"
#include "Handlers/Chat/ChatCall.h"
#include "Handlers/Chat/ChatJson.h"
#include "Handlers/Conference/RouterEvents.h"
#include "Handlers/Conference/ScriptedRouter.h"
#include "Handlers/Conference/SfuPeerLink.h"
#include "Handlers/Conference/SfuRouter.h"
#include "XimssTestServer/ServerState.h"

#include <QJsonArray>

namespace XimssTest {

namespace {

/// How many preferences a user may keep, and how long each key and value may be.
constexpr int MaxPrefs = 100;
// Applied to key and value separately, and counted in QString's UTF-16 units rather than bytes.
constexpr int MaxPrefText = 1024;

// Replies with the user's own preferences and the defaults as two separate objects. Nothing is
// merged, so a key present in both maps appears in both with its own value.
void getUserPrefs(ChatCall& call)
{
    QJsonObject custom;
    // value() gives an empty map for a user who has stored nothing, and unlike operator[] it adds
    // no entry to the store.
    const QMap<QString, QString> own = call.store().userPrefs.value(call.user());
    for (auto it = own.cbegin(); it != own.cend(); ++it) {
        custom.insert(it.key(), it.value());
    }
    QJsonObject defaults;
    for (auto it = call.store().defaultPrefs.cbegin(); it != call.store().defaultPrefs.cend(); ++it) {
        defaults.insert(it.key(), it.value());
    }
    call.reply(QStringLiteral("prefs"),
        QJsonObject { { QStringLiteral("custom"), custom }, { QStringLiteral("default"), defaults } });
}

// Checks the whole command in a first pass and writes in a second, so one illegal entry leaves the
// stored preferences as they were. An empty value is legal and is stored as an empty string.
void updateUserPrefs(ChatCall& call)
{
    const QJsonObject prefs = call.body().value(QStringLiteral("prefs")).toObject();
    QMap<QString, QString>& own = call.store().userPrefs[call.user()];
    for (auto it = prefs.constBegin(); it != prefs.constEnd(); ++it) {
        if (it.key().isEmpty() || it.key().size() > MaxPrefText || !it.value().isString()
            || it.value().toString().size() > MaxPrefText) {
            call.fail(QStringLiteral("illegal preference"));
            return;
        }
        if (!own.contains(it.key()) && own.size() >= MaxPrefs) {
            call.fail(QStringLiteral("too many preferences"));
            return;
        }
    }
    // A missing prefs, or one that is not an object, also arrives here as an empty object, since
    // toObject() returns that. The loop above had nothing to reject in it.
    if (prefs.isEmpty()) {
        call.fail(QStringLiteral("prefs is required"));
        return;
    }
    QJsonObject changed;
    for (auto it = prefs.constBegin(); it != prefs.constEnd(); ++it) {
        own.insert(it.key(), it.value().toString());
        changed.insert(it.key(), it.value().toString());
    }
    // The event carries just the keys of this command, not the full set, and goes to the sending
    // session as well as the user's other live ones.
    call.outbox().toUser(call.user(), QStringLiteral("prefsUpdated"), changed);
}

void setSessionStatus(ChatCall& call)
{
    const QString status = call.text(QStringLiteral("status"));
    if (status != QLatin1String("on") && status != QLatin1String("off")) {
        call.fail(QStringLiteral("unknown status"));
        return;
    }
    ChatSession* session = call.store().findSession(call.taskRef());
    if (!session) {
        return;
    }
    // Taken before the session's flag changes, so that the comparison below can tell whether the
    // user as a whole went online or offline. Presence is announced on such a change, not on every
    // status command.
    const bool wasOnline = ChatActions::online(call.state(), call.user());
    session->on = status == QLatin1String("on");
    if (wasOnline != ChatActions::online(call.state(), call.user())) {
        ChatActions::presenceChanged(call.state(), call.outbox(), call.user());
    }
    // Runs for every "on", even when the user's presence did not change, so a session that has
    // just switched on still learns the state of its peers.
    if (session->on) {
        ChatActions::tellPresenceOfPeers(call.state(), call.outbox(), call.user(), call.taskRef());
    }
}

void pong(ChatCall& call)
{
    if (ChatSession* session = call.store().findSession(call.taskRef())) {
        ++session->pongs;
    }
}

void closeSession(ChatCall& call)
{
    ChatActions::endSession(call.state(), call.outbox(), call.taskRef());
}

// Sends the conference fields to the chat's participants, including those who have not joined the
// conference. It reads conferencePeers as it stands, so the set must be updated first: after the
// last peer has gone it gives nPeers 0 and an empty conference object.
void conferenceChanged(ChatCall& call, const Chat& chat)
{
    QJsonObject fields { { QStringLiteral("nPeers"), chat.conferencePeers.size() } };
    fields.insert(QStringLiteral("conference"),
        chat.conferencePeers.isEmpty() ? QJsonObject()
                                       : QJsonObject { { QStringLiteral("subject"), chat.conferenceSubject },
                                           { QStringLiteral("tStarted"), ChatJson::date(chat.conferenceStarted) } });
    ChatActions::chatUpdated(call.state(), call.outbox(), chat, chat.participants(), fields);
}

// Joins the caller to the chat's conference, starting one if there is none. The checks come before
// the first change to the chat, so a refused join leaves its peers, subject and start time alone.
void joinConference(ChatCall& call)
{
    Chat* chat = call.chat();
    if (!chat) {
        return;
    }
    const QString mode = call.text(QStringLiteral("mode"));
    if (mode != QLatin1String("consume") && mode != QLatin1String("produce")) {
        call.fail(QStringLiteral("unknown mode"));
        return;
    }
    // "consume" can only enter a running conference; "produce" may also start one.
    if (mode == QLatin1String("consume") && chat->conferencePeers.isEmpty()) {
        call.fail(QStringLiteral("no conference"));
        return;
    }
    if (const QString error = ScriptedRouter::joinError(call); !error.isEmpty()) {
        call.fail(error);
        return;
    }
    if (SfuRouter::chosen(call) && !SfuRouter::prepare(call)) {
        return;
    }
    if (chat->conferencePeers.contains(call.user()) && SfuRouter::chosen(call)) {
        // Back after its client was gone (killed, or its connection lost): the others drop the
        // old participant, tiles and consumers, before the new one's tracks come.
        RouterEvents::toPeers(call, *chat, QStringLiteral("confEvent"),
            QJsonObject { { QStringLiteral("type"), QStringLiteral("peersLeft") },
                { QStringLiteral("peerIds"), QJsonArray { RouterEvents::shortName(call.user()) } } });
    }
    // Must be read before the insert below, after which the set is never empty. A user who comes
    // back as the sole remaining peer does not start a new conference: subject and start time
    // stay, and no confCreated is posted.
    const bool starts = chat->conferencePeers.isEmpty();
    if (starts) {
        // A subject that is too long is cut to the limit, not refused.
        chat->conferenceSubject = call.text(QStringLiteral("subject")).left(call.store().limits.maxGroupSubjectSize);
        chat->conferenceStarted = QDateTime::currentDateTimeUtc();
    }
    // The set ignores a user already in it, so coming back leaves nPeers the same. The insert
    // precedes conferenceChanged and the router's joined, which thus see the new peer in the chat.
    chat->conferencePeers.insert(call.user());
    conferenceChanged(call, *chat);
    if (starts) {
        ChatActions::postService(call.state(), call.outbox(), *chat, call.user(),
            QJsonObject { { QStringLiteral("type"), QStringLiteral("confCreated") },
                { QStringLiteral("subject"), chat->conferenceSubject } });
    }
    if (SfuRouter::chosen(call)) {
        SfuRouter::joined(call, *chat);
    } else {
        ScriptedRouter::joined(call, *chat);
    }
}

/// @p leavers leave @p chat's conference: the router lets them go and tells everyone.
void leaveUsers(ChatCall& call, Chat& chat, const QSet<QString>& leavers, bool all)
{
    if (all) {
        chat.conferencePeers.clear();
    } else {
        chat.conferencePeers.subtract(leavers);
    }
    // Called once the set has shrunk, so participants get the new count; the router is told
    // afterwards and receives the leavers separately, as they are no longer in the chat.
    conferenceChanged(call, chat);
    if (SfuRouter::chosen(call)) {
        SfuRouter::left(call, chat, leavers);
    } else {
        ScriptedRouter::left(call, chat, leavers);
    }
    // Tests the set rather than the all flag, so the last peer leaving normally also posts
    // confRemoved. The subject is still available here because it is kept until the next
    // conference overwrites it.
    if (chat.conferencePeers.isEmpty()) {
        ChatActions::postService(call.state(), call.outbox(), chat, call.user(),
            QJsonObject { { QStringLiteral("type"), QStringLiteral("confRemoved") },
                { QStringLiteral("subject"), chat.conferenceSubject } });
    }
}

void leaveConference(ChatCall& call)
{
    Chat* chat = call.chat();
    if (!chat) {
        return;
    }
    // A caller outside the conference gets past this check only with killConference, which removes
    // everyone.
    if (!chat->conferencePeers.contains(call.user()) && !call.flag(QStringLiteral("killConference"))) {
        call.fail(QStringLiteral("not in the conference"));
        return;
    }
    const bool all = call.flag(QStringLiteral("killConference"));
    // The conditional expression yields a temporary copy of the peers, not a reference to them.
    // leaveUsers can therefore clear the chat's set and still hand the full list of leavers to the
    // router.
    leaveUsers(call, *chat, all ? chat->conferencePeers : QSet<QString> { call.user() }, all);
}

void confSendEvent(ChatCall& call)
{
    Chat* chat = call.chat();
    const QJsonObject info = call.body().value(QStringLiteral("info")).toObject();
    // toString() gives an empty string for a missing op and for one that is not a string, so both
    // fail here.
    if (chat && info.value(QStringLiteral("op")).toString().isEmpty()) {
        call.fail(QStringLiteral("op is required"));
    } else if (chat && chat->conferencePeers.contains(call.user())) {
        // The router answers its participants only; others' operations change nothing.
        if (SfuRouter::chosen(call)) {
            SfuRouter::event(call, *chat, info);
        } else {
            ScriptedRouter::event(call, *chat, info);
        }
    }
}

} // namespace

namespace {

/// A connected client checks its transports every few seconds; one that has not for this
/// long is gone.
constexpr int SilentPeerSeconds = 6;

} // namespace

// Asks the SFU peer which participants have gone silent and takes them out of their conferences
// through the same path as leaveConference. It does nothing unless the "sfu" router is selected
// and its peer is usable.
void dropSilentConferencePeers(ServerState& state)
{
    if (!state.sfuPeer || state.sfuPeer->broken() || state.conferenceRouter != QLatin1String("sfu")) {
        return;
    }
    QString error;
    const std::optional<QJsonObject> silent = state.sfuPeer->request(
        QStringLiteral("silentPeers"), QJsonObject { { QStringLiteral("after"), SilentPeerSeconds } }, &error);
    // No answer means nothing is known about the peers, so nobody is dropped.
    if (!silent) {
        return;
    }
    for (const QJsonValue& value : silent->value(QStringLiteral("peers")).toArray()) {
        const QJsonObject entry = value.toObject();
        const auto chat = state.chat.chats.find(entry.value(QStringLiteral("room")).toString());
        if (chat == state.chat.chats.end()) {
            continue;
        }
        // The answer names peers by short name while the chat stores full user names, so each
        // stored name is shortened for the comparison. Matches are collected first because
        // leaveUsers changes the set being walked here.
        QSet<QString> leavers;
        for (const QString& user : chat->conferencePeers) {
            if (RouterEvents::shortName(user) == entry.value(QStringLiteral("peer")).toString()) {
                leavers.insert(user);
            }
        }
        if (leavers.isEmpty()) {
            continue;
        }
        // The participant's client is gone: as if it had left (the others' tiles go).
        ChatSession gone;
        // The empty check above makes this dereference valid. The name becomes call.user(), which
        // leaveUsers passes on with confRemoved if the conference ends.
        gone.userName = *leavers.cbegin();
        ChatCall call(state, gone, QString(), QJsonObject());
        // With all false just the leavers are subtracted: of three peers with one silent, two stay
        // and the conference goes on.
        leaveUsers(call, *chat, leavers, false);
        call.outbox().flush();
    }
}

// The handlers are local to this source file, so other code reaches them through this table.
// leaveUsers is not a command itself but the shared step behind leaveConference and
// dropSilentConferencePeers.
void registerChatSessionCommands(ChatCommandTable& table)
{
    table.insert(QStringLiteral("getUserPrefs"), getUserPrefs);
    table.insert(QStringLiteral("updateUserPrefs"), updateUserPrefs);
    table.insert(QStringLiteral("setSessionStatus"), setSessionStatus);
    table.insert(QStringLiteral("pong"), pong);
    table.insert(QStringLiteral("closeSession"), closeSession);
    table.insert(QStringLiteral("joinConference"), joinConference);
    table.insert(QStringLiteral("leaveConference"), leaveConference);
    table.insert(QStringLiteral("confSendEvent"), confSendEvent);
}

} // namespace XimssTest
